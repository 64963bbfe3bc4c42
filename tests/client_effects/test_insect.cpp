// The insect warriors' effect through the stream: each sub-type makes its
// entities on its owner or free, with its lights; a byte past the last, a
// missing owner or a caster number outside the table makes nothing and the
// stream stays in step; the reference holder waits for its first view pass;
// the blade's trail lays a piece per two units of swing, one for a swing
// too short to space, and ends past its cap, and its pieces fade with their
// colours in place; the staff bolt trails as it moves and ends on a jump;
// the globe's sparks leave the caster's hands only while the globe feeds,
// thrown along the globe's heading.
#include "qcommon/references.h"
#include "support/fx_fixture.h"

#include <cmath>

namespace {

constexpr int INSECT = 12, CASTER = 13;

class FxInsect : public nvtest::FxFullDetailTest {
protected:
    LERPedReferences_s *refs = nullptr, *caster_refs = nullptr;
    clentity_s         &owner = cl_entities[INSECT];
    clentity_s         &caster = cl_entities[CASTER];

    void SetUp() override
    {
        FxFullDetailTest::SetUp();
        RegisterClientEffects();
        for (clentity_s *e : {&owner, &caster}) {
            RemoveEffectList(&e->effects);
            *e = clentity_s{};
            e->current.effect_flags |= EF_OWNED_EFFECTS;
        }
        owner.current.entity_number = INSECT;
        caster.current.entity_number = CASTER;
        VectorSet(owner.lerp_origin, 100, 0, 40);
        VectorCopy(owner.lerp_origin, owner.prev_lerp_origin);
        VectorCopy(owner.lerp_origin, owner.current.origin);
        VectorSet(caster.lerp_origin, 80, 0, 40);
        refs = LERPedReferences_new(1);
        caster_refs = LERPedReferences_new(1);
        owner.reference_info = refs;
        caster.reference_info = caster_refs;
        VectorSet(caster_refs->references[0].origin, 0, 10, 0);
        VectorSet(caster_refs->references[1].origin, 0, -10, 0);
        Fresh();
    }
    void TearDown() override
    {
        for (clentity_s *e : {&owner, &caster}) {
            RemoveEffectList(&e->effects);
            e->reference_info = nullptr;
        }
        LERPedReferences_delete(refs);
        LERPedReferences_delete(caster_refs);
        FxFullDetailTest::TearDown();
    }
    void Fresh() { refs->last_update = caster_refs->last_update = float(cl.time) * 0.001f; }

    // Sends sub-type `sub` with `v`, on the insect or free; false when refused.
    bool Send(int sub, const vec3_t v, bool owned, int flags = 0)
    {
        const vec3_t at = {100, 0, 40};
        PF_WriteEffect(nullptr, FX_I_EFFECTS, flags | (owned ? FXF_AT_OWNER : 0), at, "bv", sub, v);
        const auto bytes = nvtest::TakeWorldEffects();
        return owned ? ParseBuffer(&owner, bytes, 1) : ParseMessage(nvtest::Block({bytes}));
    }

    static int Lights(const client_entity_s *list)
    {
        int n = 0;
        for (; list; list = list->next)
            n += list->dlight != nullptr;
        return n;
    }
    // Drawn entities must have a picture the demo data holds.
    static int Pictureless(const client_entity_s *list)
    {
        int n = 0;
        for (; list; list = list->next)
            if (!(list->flags & CEF_NO_DRAW))
                n += !list->r.model || !*list->r.model;
        return n;
    }
};

}  // namespace

TEST_F(FxInsect, EachSubTypeMakesItsEntitiesWithTheirLights)
{
    const vec3_t up = {0, 0, 1}, across = {0, 300, 0}, who = {float(CASTER), 0, 0};
    struct Case {
        const char  *what;
        int          sub;
        const float *v;
        bool         owned;
        int          on_owner, free_lo, free_hi, lights;
    } cases[] = {
        {"sword trail", FX_I_SWORD, up, true, 1, 0, 0, 0},
        {"spear", FX_I_SPEAR, across, true, 1, 0, 0, 1},
        {"spear impact", FX_I_SP_MSL_HIT, up, false, 0, 8, 8, 1},
        {"globe", FX_I_GLOBE, who, true, 2, 1, 1, 1},
        {"globe sparks", FX_I_GLOW, who, true, 1, 0, 0, 0},
        {"staff bolt", FX_I_STAFF, up, true, 1, 0, 0, 1},
        {"staff burst", FX_I_ST_MSL_HIT, up, false, 0, 8, 12, 1},
        {"reference holder", FX_I_READY_REFS, up, true, 1, 0, 0, 0},
        {"homing spear", FX_I_SPEAR2, up, true, 2, 0, 0, 1},
        {"homing spear impact", FX_I_SP_MSL_HIT2, up, false, 0, 9, 9, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&owner.effects);
        FX_ResetSpawnCounts();
        ASSERT_TRUE(Send(c.sub, c.v, c.owned));
        EXPECT_EQ(FX_SpawnCount(FX_I_EFFECTS), 1);
        EXPECT_EQ(CountEffects(owner.effects), c.on_owner);
        EXPECT_GE(CountEffects(clientEnts), c.free_lo);
        EXPECT_LE(CountEffects(clientEnts), c.free_hi);
        EXPECT_EQ(Lights(owner.effects) + Lights(clientEnts), c.lights);
        EXPECT_EQ(Pictureless(owner.effects) + Pictureless(clientEnts), 0);
    }

    // The spear flies on by its own velocity while it rides its entity.
    fxe.Clear();
    RemoveEffectList(&owner.effects);
    ASSERT_TRUE(Send(FX_I_SPEAR, across, true));
    ASSERT_NE(owner.effects, nullptr);
    EXPECT_TRUE(owner.effects->flags & FXF_FREE_MOVE);
    EXPECT_NEAR(owner.effects->velocity[1], 300, 1);
}

TEST_F(FxInsect, BadBytesOwnersAndCastersMakeNothingAndTheStreamStaysInStep)
{
    const vec3_t up = {0, 0, 1};
    struct Case {
        const char *what;
        int         sub;
        vec3_t      v;
        bool        owned;
    } cases[] = {
        {"a byte past the last", NUM_I_EFFECTS, {0, 0, 1}, true},
        {"the byte 255", 255, {0, 0, 1}, true},
        {"a spear without its entity", FX_I_SPEAR, {0, 0, 1}, false},
        {"a holder without its entity", FX_I_READY_REFS, {0, 0, 1}, false},
        {"sparks of the world", FX_I_GLOW, {0, 0, 0}, true},
        {"sparks of a negative number", FX_I_GLOW, {-3, 0, 0}, true},
        {"sparks past the table", FX_I_GLOW, {float(MAX_NETWORKABLE_EDICTS) + 10, 0, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&owner.effects);
        // The bad effect, then a good free one after it in the same block.
        const vec3_t at = {100, 0, 40};
        PF_WriteEffect(nullptr, FX_I_EFFECTS, c.owned ? FXF_AT_OWNER : 0, at, "bv", c.sub, c.v);
        auto first = nvtest::TakeWorldEffects();
        PF_WriteEffect(nullptr, FX_I_EFFECTS, 0, at, "bv", FX_I_SP_MSL_HIT2, up);
        auto second = nvtest::TakeWorldEffects();
        if (c.owned) {
            first.insert(first.end(), second.begin(), second.end());
            ASSERT_TRUE(ParseBuffer(&owner, first, 2));
        } else {
            ASSERT_TRUE(ParseMessage(nvtest::Block({first, second})));
        }
        EXPECT_EQ(CountEffects(owner.effects), 0);
        EXPECT_EQ(CountEffects(clientEnts), 9) << "only the impact after it";
    }
}

TEST_F(FxInsect, TheHolderWaitsForItsFirstViewThenKeepsTheReferencesForTheOwnersLife)
{
    const vec3_t zero = {0, 0, 0};
    ASSERT_TRUE(Send(FX_I_READY_REFS, zero, true));
    client_entity_s *h = owner.effects;
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->flags & CEF_NO_DRAW);
    EXPECT_EQ(h->update, nullptr);
    ASSERT_NE(h->add_to_view, nullptr);
    h->add_to_view(h, &owner);
    EXPECT_EQ(h->ref_mask & 0x1f, 0x1f);
    EXPECT_EQ(h->add_to_view, nullptr);
    ASSERT_NE(h->update, nullptr);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(h->update(h, &owner), 1);
}

TEST_F(FxInsect, TheBladeTrailSpacesItsPiecesAndEndsPastItsCap)
{
    struct Case {
        const char *what;
        vec3_t      swing;  // the blade point's move between two frames
        int         result, pieces;
    } cases[] = {
        {"a still blade", {0, 0, 0}, 1, 0},
        {"a swing of twenty units", {0, 20, 0}, 1, 11},
        {"a swing too short to space", {0.5f, 0.5f, 0}, 1, 2},
        {"a swing past the cap", {0, 90, 0}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        VectorSet(refs->oldReferences[1].origin, 20, 0, 10);
        VectorAdd(refs->oldReferences[1].origin, c.swing, refs->references[1].origin);
        Fresh();
        const vec3_t zero = {0, 0, 0};
        ASSERT_TRUE(Send(FX_I_SWORD, zero, true));
        client_entity_s *trail = owner.effects;
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->update(trail, &owner), c.result);
        const int pieces = CountEffects(owner.effects) - 1;
        EXPECT_EQ(pieces, c.pieces);
        for (client_entity_s *p = owner.effects; p; p = p->next) {
            if (p == trail)
                continue;
            EXPECT_TRUE(std::isfinite(p->origin[0]) && std::isfinite(p->origin[1]) && std::isfinite(p->origin[2]));
            EXPECT_FALSE(p->flags & CEF_NO_DRAW);
        }
    }

    // The trail ends with its 180 ms, and at once without valid references.
    RemoveEffectList(&owner.effects);
    const vec3_t zero = {0, 0, 0};
    ASSERT_TRUE(Send(FX_I_SWORD, zero, true));
    client_entity_s *trail = owner.effects;
    cl.time += 200;
    Fresh();
    EXPECT_EQ(trail->update(trail, &owner), 0);
    RemoveEffectList(&owner.effects);
    ASSERT_TRUE(Send(FX_I_SWORD, zero, true));
    trail = owner.effects;
    VectorSet(refs->references[1].origin, 20, 4, 10);
    Fresh();
    owner.current.render_flags |= RF_REFERENCES_OFF;
    EXPECT_EQ(trail->update(trail, &owner), 0);
    owner.current.render_flags &= ~RF_REFERENCES_OFF;

    // Without references nothing is made at all.
    RemoveEffectList(&owner.effects);
    owner.reference_info = nullptr;
    ASSERT_TRUE(Send(FX_I_SWORD, zero, true));
    EXPECT_EQ(owner.effects, nullptr);
    owner.reference_info = refs;
}

TEST_F(FxInsect, ABladePieceFadesWithItsColoursInPlaceForHalfASecond)
{
    VectorSet(refs->oldReferences[1].origin, 20, 0, 10);
    VectorSet(refs->references[1].origin, 20, 4, 10);
    Fresh();
    cl.frame.servertime = cl.time;
    const vec3_t zero = {0, 0, 0};
    ASSERT_TRUE(Send(FX_I_SWORD, zero, true));
    client_entity_s *trail = owner.effects;
    ASSERT_EQ(trail->update(trail, &owner), 1);
    client_entity_s *piece = owner.effects != trail ? owner.effects : trail->next;
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->update, nullptr);
    // A colour whose green and blue differ shows whether they stay put.
    piece->color[0] = 200, piece->color[1] = 100, piece->color[2] = 20;
    cl.time += 150;  // 250 ms old: half faded
    ASSERT_EQ(piece->update(piece, &owner), 1);
    EXPECT_NEAR(piece->r.color[0], 100, 2);
    EXPECT_NEAR(piece->r.color[1], 50, 2);
    EXPECT_NEAR(piece->r.color[2], 10, 2);
    EXPECT_EQ(piece->r.frame, 1);
    cl.time += 300;  // 550 ms old
    EXPECT_EQ(piece->update(piece, &owner), 0);
}

TEST_F(FxInsect, TheStaffBoltTrailsAsItMovesAndEndsOnAJump)
{
    struct Case {
        const char *what;
        float       moved;
        int         result, lo, hi;
    } cases[] = {
        {"standing still", 0, 1, 0, 0},
        {"forty units", 40, 1, 5, 5},
        {"less than a step", 3, 1, 1, 1},
        {"a jump past the cap", 400, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        RemoveEffectList(&owner.effects);
        const vec3_t zero = {0, 0, 0};
        ASSERT_TRUE(Send(FX_I_STAFF, zero, true));
        client_entity_s *bolt = owner.effects;
        ASSERT_NE(bolt, nullptr);
        VectorCopy(owner.lerp_origin, bolt->origin);
        owner.lerp_origin[0] += c.moved;
        EXPECT_EQ(bolt->update(bolt, &owner), c.result);
        EXPECT_GE(CountEffects(clientEnts), c.lo);
        EXPECT_LE(CountEffects(clientEnts), c.hi);
        for (client_entity_s *t = clientEnts; t; t = t->next)
            EXPECT_TRUE(std::isfinite(t->r.origin[0]) && std::isfinite(t->r.origin[1]));
        if (c.result) {
            EXPECT_FLOAT_EQ(bolt->origin[0], owner.lerp_origin[0]) << "it keeps following";
        }
        owner.lerp_origin[0] = 100;
    }
}

// The globe's heading is the owner's state angles, in degrees: a spark
// leaves at 175 units a second along it, give or take 25 on each axis, the
// hands mirroring one axis each.
TEST_F(FxInsect, SparksAreThrownAlongTheGlobesHeadingInDegrees)
{
    struct Case {
        float yaw;
        float fx, fy;  // the heading's forward
    } cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {-90, 0, -1}};
    const vec3_t who = {float(CASTER), 0, 0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.yaw);
        RemoveEffectList(&owner.effects);
        RemoveEffectList(&clientEnts);
        VectorSet(owner.current.angles, 0, c.yaw, 0);
        owner.current.effect_flags |= EF_INSECT_GLOW;
        ASSERT_TRUE(Send(FX_I_GLOW, who, true));
        client_entity_s *glow = owner.effects;
        ASSERT_NE(glow, nullptr);
        for (int hand = 0; hand < 2; hand++) {
            SCOPED_TRACE(hand ? "the right hand" : "the left hand");
            ASSERT_EQ(glow->update(glow, &owner), 1);
            client_entity_s *spark = owner.effects;
            ASSERT_NE(spark, glow);
            // The spark has homed once on the globe since it was thrown.
            vec3_t thrown;
            for (int k = 0; k < 3; k++)
                thrown[k] = (spark->velocity[k] / 0.265f - 6 * (owner.lerp_origin[k] - spark->r.origin[k])) / 3;
            const float x = hand ? -thrown[0] : thrown[0], y = hand ? thrown[1] : -thrown[1];
            EXPECT_NEAR(x, 175 * c.fx, 25.5f);
            EXPECT_NEAR(y, 175 * c.fy, 25.5f);
        }
    }
}

TEST_F(FxInsect, SparksLeaveTheCastersHandsOnlyWhileTheGlobeFeedsThenHomeAndEnd)
{
    const vec3_t who = {float(CASTER), 0, 0};
    ASSERT_TRUE(Send(FX_I_GLOW, who, true));
    client_entity_s *glow = owner.effects;
    ASSERT_NE(glow, nullptr);

    // Not feeding: no spark.
    owner.current.effect_flags &= ~EF_INSECT_GLOW;
    EXPECT_EQ(glow->update(glow, &owner), 1);
    EXPECT_EQ(CountEffects(owner.effects), 1);

    // Feeding: one spark a tick, from each hand by turns.
    owner.current.effect_flags |= EF_INSECT_GLOW;
    EXPECT_EQ(glow->update(glow, &owner), 1);
    ASSERT_EQ(CountEffects(owner.effects), 2);
    client_entity_s *first = owner.effects != glow ? owner.effects : glow->next;
    EXPECT_NEAR(first->r.origin[1], 10, 0.5f) << "the left hand first";
    EXPECT_EQ(glow->update(glow, &owner), 1);
    ASSERT_EQ(CountEffects(owner.effects), 3);
    bool right = false;
    for (client_entity_s *s = owner.effects; s; s = s->next)
        right |= s != glow && std::fabs(s->r.origin[1] + 10) < 0.5f;
    EXPECT_TRUE(right) << "then the right";

    // Stale caster references: it waits.
    caster.current.render_flags |= RF_REFERENCES_OFF;
    EXPECT_EQ(glow->update(glow, &owner), 1);
    EXPECT_EQ(CountEffects(owner.effects), 3);
    caster.current.render_flags &= ~RF_REFERENCES_OFF;

    // A spark homes on the globe and ends at its sixteenth count.
    int ticks = 0;
    while (first->update(first, &owner) && ticks < 40)
        ticks++;
    EXPECT_EQ(ticks, 13);
    EXPECT_GT(CountEffects(clientEnts), 0) << "it leaves glints";
}
