// Items' looks from their effects: the model, scale, spin, bob and sparks
// each kind gets, the motes circling a defensive spell, kinds from the
// stream past their tables showing nothing, and the player's persistent
// effect by detail.
#include "support/fx_fixture.h"

#include <algorithm>
#include <cmath>

using FxPickup = nvtest::FxTest;

namespace {

// Writes an item's effect in the layout its type is read with: health has no payload, a puzzle
// piece has a kind and angles, the others have a kind byte. The kind is therefore ignored for
// health, whose big and small forms differ by FXF_OPTION1. A wrong layout here would put every
// effect after it out of step.
std::vector<byte> ItemEffect(int type, int flags, int kind)
{
    const vec3_t origin = {0, 0, 0};
    const vec3_t angles = {0, 90, 0};
    if (type == FX_HEALTH_PICKUP)
        PF_WriteEffect(nullptr, type, flags, origin, nullptr);
    else if (type == FX_PUZZLE_PICKUP)
        PF_WriteEffect(nullptr, type, flags, origin, "bv", kind, angles);
    else
        PF_WriteEffect(nullptr, type, flags, origin, "b", kind);
    return nvtest::TakeWorldEffects();
}

}  // namespace

// Parses each item on an entity, finds its look and runs two thinks by hand, so spin, bob and
// sparks can be checked against exact numbers.
TEST_F(FxPickup, EachItemKindGetsItsModelScaleSpinAndSparks)
{
    struct {
        const char *what;
        int         type, flags, kind;
        // The spin is in radians for each think: 0.0872665 is 5 degrees and 0.2617994 is 15. The
        // town key does not turn.
        float       scale, spin;
        int         skin;
        bool        drawn;
        int         sparks;  // 0 none, 1 points
        int         orbiters = 0;
    } cases[] = {
        {"half mana", FX_AMMO_PICKUP, 0, 0, 1.0f, 0.0872665f, 1, true, 1},
        {"full mana", FX_AMMO_PICKUP, 0, 1, 1.25f, 0.0872665f, 1, true, 1},
        {"red-rain arrows", FX_AMMO_PICKUP, 0, 7, 1.0f, 0.0872665f, 0, true, 0},
        {"teleport", FX_DEFENSE_PICKUP, 0, 3, 1.25f, 0.0872665f, 0, true, 0, 4},
        {"small health", FX_HEALTH_PICKUP, 0, 0, 1.5f, 0.2617994f, 0, true, 1},
        {"big health", FX_HEALTH_PICKUP, FXF_OPTION1, 0, 1.0f, 0.2617994f, 0, true, 1},
        {"no weapon", FX_WEAPON_PICKUP, 0, 0, 0.5f, 0.2617994f, 0, false, 0},
        {"hellstaff", FX_WEAPON_PICKUP, 0, 2, 0.5f, 0.2617994f, 0, true, 1},
        {"town key", FX_PUZZLE_PICKUP, 0, 19, 1.5f, 0, 1, true, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        clentity_s &owner = cl_entities[4];
        // The effect itself is written with a zero origin, so finding the look at 50, 60, 70 later
        // shows that it takes its place from the entity.
        VectorSet(owner.current.origin, 50, 60, 70);
        ASSERT_TRUE(ParseBuffer(&owner, ItemEffect(c.type, c.flags, c.kind), 1));
        // The look comes first, so it is last in the list.
        client_entity_s *e = owner.effects;
        ASSERT_NE(e, nullptr);
        int made = 1;
        for (; e->next; e = e->next)
            made++;
        EXPECT_EQ(made, 1 + c.orbiters) << "one look per item";
        EXPECT_FLOAT_EQ(e->r.scale, c.scale);
        EXPECT_EQ(e->r.skin_index, c.skin);
        // The "no weapon" kind still makes a look and is updated like the rest, but it is flagged
        // not to be drawn.
        EXPECT_EQ((e->flags & CEF_NO_DRAW) == 0, c.drawn);
        EXPECT_FLOAT_EQ(e->alpha, 0.8f);
        EXPECT_EQ(e->r.flags & (RF_ALPHA | RF_LIGHT_PULSE), RF_ALPHA | RF_LIGHT_PULSE);
        EXPECT_EQ((e->r.flags & RF_BLEND_ADD) != 0, c.type == FX_HEALTH_PICKUP);

        const float yaw = e->r.angles[YAW];
        ASSERT_NE(e->update, nullptr);
        for (int think = 0; think < 2; think++)
            e->update(e, &owner);
        EXPECT_NEAR(e->r.angles[YAW] - yaw, 2 * c.spin, 1e-5f);
        EXPECT_NEAR(e->r.origin[0], 50, 1e-4f) << "it sits on its item";
        // After two thinks the bob stands at the cosine of 10 degrees times 6, about 5.91, which
        // puts the look at a height of about 75.91.
        EXPECT_NEAR(e->r.origin[2], 70 + std::cos(0.17453292f) * 6, 1e-3f) << "bobbing";
        int sparks = 0;
        for (client_particle_s *p = e->particles; p; p = p->next)
            sparks++;
        // Two thinks leave two sparks, one for each.
        EXPECT_EQ(sparks, c.sparks ? 2 : 0);
        // The particle pointer is tested as well because a failed EXPECT above does not stop the
        // test, and the colour would then be read through null.
        if (c.type == FX_HEALTH_PICKUP && c.sparks && e->particles) {
            const byte *col = e->particles->color;
            if (c.flags & FXF_OPTION1)
                EXPECT_GE(col[0], 210) << "big health sparks red and blue";
            else
                EXPECT_LE(col[0], 120) << "small health sparks blue";
            EXPECT_GE(col[2], 210);
        }
    }
}

TEST_F(FxPickup, FourMotesCircleEachDefensiveSpellAndFadeInWithIt)
{
    clentity_s &owner = cl_entities[4];
    for (int kind = 0; kind < 6; kind++) {
        SCOPED_TRACE(kind);
        fxe.Clear();
        RemoveEffectList(&owner.effects);
        owner.flags = 0;
        VectorSet(owner.current.origin, 50, 60, 70);
        ASSERT_TRUE(ParseBuffer(&owner, ItemEffect(FX_DEFENSE_PICKUP, 0, kind), 1));
        // The motes are recognised by having an add_to_view; the look has none. The list is
        // gathered once, before time moves, and used for all the later checks.
        std::vector<client_entity_s *> motes;
        for (client_entity_s *e = owner.effects; e; e = e->next)
            if (e->add_to_view)
                motes.push_back(e);
        ASSERT_EQ(motes.size(), 4u);
        client_entity_s *m = motes[0];
        ASSERT_NE(m->r.model, nullptr);
        EXPECT_EQ(m->r.flags & (RF_BLEND_ADD | RF_BLEND_EXTRA), RF_BLEND_ADD | RF_BLEND_EXTRA);
        EXPECT_TRUE(m->flags & CEF_NEEDS_OWNER) << "hidden with its item";
        EXPECT_FLOAT_EQ(m->alpha, 0.1f);

        // A second on: each mote is 10 units from the bobbing look, lit, and
        // its heading has turned by its rates, 180 to 360 degrees a second on
        // each axis.
        client_entity_s *look = owner.effects;
        while (look->next)
            look = look->next;
        // The heading is noted before the clock moves. Twenty steps of 50 ms make exactly one
        // second, so the turn since then should equal the rate itself.
        const float pitch = m->direction[PITCH], yaw = m->direction[YAW];
        for (int t = 0; t < 20; t++) {
            cl.time += 50;
            for (client_entity_s *e = owner.effects; e; e = e->next)
                e->update(e, &owner);
            UpdateEffects(&owner.effects, &owner);
        }
        for (client_entity_s *e : motes) {
            // Places the mote for the present time. Without this call the distance to the look
            // would be measured from wherever the mote was last put.
            e->add_to_view(e, &owner);
            EXPECT_NEAR(Distance(e->r.origin, look->r.origin), 10, 1e-3f);
            EXPECT_GT(e->alpha, 0.9f);
        }
        const float was[2] = {pitch, yaw};
        for (int axis : {PITCH, YAW}) {
            const float rate = m->velocity2[axis];
            EXPECT_GE(std::fabs(rate), 180.0f);
            EXPECT_LE(std::fabs(rate), 360.0f);
            // Headings are compared around the circle, and the rate may have either sign. An
            // offset of 359.995 is as good as 0.005, so the smaller of the offset and 360 minus it
            // is what must be near zero. The index is 0 for pitch and 1 for yaw.
            const float off = std::fmod(std::fabs(m->direction[axis] - (was[axis == YAW] + rate)), 360.0f);
            EXPECT_NEAR(std::min(off, 360 - off), 0, 1e-2f);
        }
    }
}

TEST_F(FxPickup, KindsPastTheirTablesShowNothingAndTheStreamStaysInStep)
{
    struct {
        // Six is the first value after the defensive kinds 0 to 5, and 20 comes right after the
        // town key's 19. The large values 200 and 255 would turn negative if the byte were read as
        // signed, and so slip under a check of the upper bound alone.
        int type, kind;
    } cases[] = {{FX_AMMO_PICKUP, 9},   {FX_AMMO_PICKUP, 255},  {FX_DEFENSE_PICKUP, 6},
                 {FX_WEAPON_PICKUP, 9}, {FX_PUZZLE_PICKUP, 20}, {FX_PUZZLE_PICKUP, 200}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.type << " kind " << c.kind);
        fxe.Clear();
        clentity_s       &owner = cl_entities[4];
        std::vector<byte> bytes = ItemEffect(c.type, 0, c.kind);
        // A valid mana item follows the bad one in the same buffer. It can be read properly only
        // if the bad effect's whole payload was consumed, including a puzzle piece's angles.
        std::vector<byte> next = ItemEffect(FX_AMMO_PICKUP, 0, 2);
        bytes.insert(bytes.end(), next.begin(), next.end());
        ASSERT_TRUE(ParseBuffer(&owner, bytes, 2));
        ASSERT_NE(owner.effects, nullptr) << "the next effect still parses";
        EXPECT_EQ(owner.effects->next, nullptr) << "and only it made anything";
    }
}

// The effect first makes a bare holder, whose add_to_view waits for the player's model and then
// attaches the rest. The test calls it by hand, once without a model and once with.
TEST_F(FxPickup, ThePlayersPersistentEffectAttachesByDetailOnceThePlayerModelShows)
{
    struct {
        const char      *detail;
        std::vector<int> ids;  // besides the holder
    } cases[] = {{"0", {143}},
                 {"1", {56, 56, 56, 143}},
                 {"2", {56, 56, 56, 119, 119, 143}}};  // body and two feet; motes and bubbles
    for (auto &c : cases) {
        SCOPED_TRACE(c.detail);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        clentity_s &player = cl_entities[1];
        player.current.modelindex = 0;
        PF_WriteEffect(nullptr, FX_PLAYER_PERSISTANT, 0, vec3_origin, nullptr);
        ASSERT_TRUE(ParseBuffer(&player, nvtest::TakeWorldEffects(), 1));
        ASSERT_NE(player.effects, nullptr);
        client_entity_s *holder = player.effects;
        ASSERT_NE(holder->add_to_view, nullptr);
        holder->add_to_view(holder, &player);
        EXPECT_EQ(CountEffects(player.effects), 1) << "not before the model shows";
        // Any nonzero model index would seem enough from the first half; after this call the
        // holder drops its add_to_view, so the parts are attached a single time.
        player.current.modelindex = 255;
        holder->add_to_view(holder, &player);
        EXPECT_EQ(holder->add_to_view, nullptr);
        EXPECT_EQ(holder->ref_mask & 0x7f, 0x7f);
        std::vector<int> ids;
        for (client_entity_s *e = player.effects; e; e = e->next)
            if (e != holder)
                ids.insert(ids.begin(), e->effect_id);
        // Sorted so that the order in which the parts are attached does not matter. The expected
        // lists must therefore be kept in rising order, with repeats written out: three of 56 at
        // detail 1 and above, two of 119 at detail 2.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
        EXPECT_FLOAT_EQ(Cvar_VariableValue("clfx_gravity"), 675.0f);
    }
}
