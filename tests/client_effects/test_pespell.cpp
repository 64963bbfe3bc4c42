// The plague elves' spells: each ball rides its spell unseen, lit by
// detail, and sheds a trail that thins to its settled strength; each burst
// throws its pieces with the last one standing lit; the guard's star
// sparkles on its spell; an unknown kind is reported and the stream stays
// in step.
#include "support/fx_fixture.h"

#include <cmath>

using FxPESpell = nvtest::FxTest;

namespace {

// The checks mask a piece's flags with this and compare with the whole, so a piece missing even
// one of the four bits fails.
constexpr uint32_t GLOW = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;

// Encodes one spell effect as the server would and hands back its bytes, so a test can parse them
// on an owner or inside a message. The payload is a kind byte and then a vector: a ball's velocity
// for kinds 0, 2 and 4, a burst's direction for 1, 3 and 5.
std::vector<byte> Written(int flags, const vec3_t at, int kind, const vec3_t v)
{
    PF_WriteEffect(nullptr, FX_PE_SPELL, flags, at, "bv", kind, v);
    return nvtest::TakeWorldEffects();
}

// Tells the elf's green from the guard's colours by range, since the channels vary a little from
// piece to piece. For a guard's kind the tests expect false, which proves no more than that the
// colour lies outside this range.
bool Green(const byte c[4]) { return c[0] >= 40 && c[0] <= 60 && c[1] >= 245 && c[2] >= 95 && c[2] <= 105; }

// The free pieces made since the list was last emptied.
std::vector<client_entity_s *> Pieces()
{
    std::vector<client_entity_s *> out;
    // A ball or star parsed on an owner hangs on that owner's list, not on clientEnts, so the
    // count holds what a spell has shed and not the spell itself.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        if (e->effect_id == FX_PE_SPELL)
            out.push_back(e);
    return out;
}

}  // namespace

// Parses each ball on an owner and then calls its update by hand, so the number of trail steps is
// exact and no frame loop is needed.
TEST_F(FxPESpell, EachBallRidesItsSpellUnseenAndShedsATrailThatThins)
{
    cls.desired_detail = 1;
    struct {
        const char *what;
        int         kind;
        byte        light[3];
        bool        green;
    } cases[] = {
        {"the elf's green ball", 0, {255, 160, 32}, true},
        {"the guard's indigo ball", 2, {119, 0, 255}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *detail : {"2", "1"}) {
            SCOPED_TRACE(std::string("r_detail ") + detail);
            Cvar_Set("r_detail", detail);
            fxe.Clear();
            clentity_s &owner = cl_entities[7];
            // The ball of the pass before hangs here. It has to go, because the test takes the
            // head of this list as the new ball and expects nothing after it.
            RemoveEffectList(&owner.effects);
            const vec3_t at = {0, 0, 40}, v = {400, 0, 0};
            ASSERT_TRUE(ParseBuffer(&owner, Written(FXF_AT_OWNER, at, c.kind, v), 1));
            client_entity_s *ball = owner.effects;
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->next, nullptr);
            EXPECT_TRUE(ball->flags & CEF_NO_DRAW);
            EXPECT_TRUE(ball->flags & FXF_FREE_MOVE) << "it flies by its own velocity";
            EXPECT_NEAR(ball->velocity[0], 400, 1);
            EXPECT_FLOAT_EQ(ball->radius, 128);
            if (detail[0] == '2') {
                ASSERT_NE(ball->dlight, nullptr);
                EXPECT_EQ(ball->dlight->color[0], c.light[0]);
                EXPECT_EQ(ball->dlight->color[2], c.light[2]);
                EXPECT_FLOAT_EQ(ball->dlight->intensity, 120);
            } else {
                EXPECT_EQ(ball->dlight, nullptr) << "no light at low detail";
            }

            // The first update: 31 strength gives 3 to 7 pieces, thrown back.
            EXPECT_EQ(ball->update(ball, &owner), 1);
            EXPECT_EQ(ball->update_period, 20);
            std::vector<client_entity_s *> first = Pieces();
            // Detail 1 makes three quarters of the pieces, cut to whole numbers: 3 * 0.75 = 2.25
            // gives at least 2, and 7 * 0.75 = 5.25 gives at most 5. At detail 2 the range stays 3
            // to 7.
            const float                    scale = detail[0] == '1' ? 0.75f : 1.0f;
            EXPECT_GE(int(first.size()), std::max(1, int(3 * scale)));
            EXPECT_LE(int(first.size()), int(7 * scale));
            for (client_entity_s *p : first) {
                EXPECT_EQ(p->r.flags & GLOW, GLOW);
                EXPECT_NE(p->r.model, nullptr);
                // The ball flies along +x at 400, so a negative x velocity means the piece is left
                // behind it.
                EXPECT_LT(p->velocity[0], -49) << "thrown back along the flight";
                EXPECT_GE(p->r.scale, 0.25f);
                EXPECT_LE(p->r.scale, 0.3f);
                EXPECT_LT(p->d_alpha, 0);
                EXPECT_EQ(Green(p->r.color), c.green);
                EXPECT_LT(Distance(p->r.origin, ball->r.origin), 9);
            }

            // Settled at 9: one or two pieces an update.
            for (int i = 0; i < 30; i++)
                ball->update(ball, &owner);
            // The first slot of effect_data holds the trail's strength. By now 31 updates have
            // run, enough to bring it from 31 down to 9.
            EXPECT_EQ(ball->effect_data[0], 9);
            // Empties the trail so that the next count covers a single update. The ball survives
            // this, as it is on the owner's list.
            RemoveEffectList(&clientEnts);
            ball->update(ball, &owner);
            EXPECT_GE(Pieces().size(), 1u);
            EXPECT_LE(Pieces().size(), 2u);
        }
    }
}

// Bursts are sent in a message with no owner, so their pieces land on clientEnts, where Pieces
// finds them. All the checks run right after the parse, before any update has moved or shrunk a
// piece.
TEST_F(FxPESpell, EachBurstThrowsItsPiecesAndLightsTheLastOne)
{
    cls.desired_detail = 1;
    Cvar_Set("r_detail", "2");
    struct {
        const char *what;
        int         kind;
        byte        light[3];
        bool        green;
        float       scale_lo, scale_hi;
    } cases[] = {
        {"the elf's burst", 1, {255, 160, 32}, true, 0.8f, 1.6f},
        {"the guard's burst", 3, {119, 0, 255}, false, 0.8f, 1.6f},
        {"the guard's star burst", 5, {17, 102, 255}, false, 1.0f, 1.8f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t at = {100, 0, 40}, dir = {-1, 0, 0};
        ASSERT_TRUE(ParseMessage(nvtest::Block({Written(0, at, c.kind, dir)})));
        std::vector<client_entity_s *> pieces = Pieces();
        ASSERT_GE(pieces.size(), 8u);
        ASSERT_LE(pieces.size(), 12u);
        int lit = 0;
        for (client_entity_s *p : pieces) {
            EXPECT_EQ(p->r.flags & GLOW, GLOW);
            EXPECT_NE(p->r.model, nullptr);
            EXPECT_GE(p->r.scale, c.scale_lo);
            EXPECT_LE(p->r.scale, c.scale_hi);
            EXPECT_FLOAT_EQ(p->d_scale, -2.0f);
            EXPECT_EQ(Green(p->r.color), c.green);
            EXPECT_LT(Distance(p->r.origin, at), 1e-3f);
            // The light is what tells the two sorts of piece apart. The lit one stands still and
            // has a period of 500, while the flying ones have 1000.
            if (p->dlight) {
                lit++;
                EXPECT_EQ(p->update_period, 500);
                EXPECT_TRUE(VectorCompare(p->velocity, vec3_origin)) << "the lit piece stands";
                EXPECT_EQ(p->dlight->color[0], c.light[0]);
                EXPECT_EQ(p->dlight->color[2], c.light[2]);
                EXPECT_FLOAT_EQ(p->dlight->intensity, 150);
            } else {
                EXPECT_EQ(p->update_period, 1000);
                // 32 along the direction, then up to 64 either way on each axis
                EXPECT_LE(p->velocity[0], -32 + 64 + 1e-3f);
                // The direction's x is -1, so the range is -32 - 64 = -96 to -32 + 64 = 32. The
                // extra thousandth allows for rounding.
                EXPECT_GE(p->velocity[0], -32 - 64 - 1e-3f);
            }
        }
        // Exactly one, whatever number of pieces between 8 and 12 the burst threw.
        EXPECT_EQ(lit, 1);
    }
}

TEST_F(FxPESpell, TheGuardsStarSparklesOnItsSpell)
{
    clentity_s  &owner = cl_entities[9];
    const vec3_t at = {0, 0, 40}, v = {400, 0, 0};
    // Puts the owner at the point the effect is written for, since the star takes its place from
    // the entity it is linked to.
    VectorCopy(at, owner.lerp_origin);
    RemoveEffectList(&owner.effects);
    ASSERT_TRUE(ParseBuffer(&owner, Written(FXF_AT_OWNER, at, 4, v), 1));
    // Kept in a variable before the update, because the update adds plasma to this same list and
    // the head may then be another entity.
    client_entity_s *star = owner.effects;
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->r.scale, 0.8f);
    EXPECT_EQ(star->add_to_view, LinkedEntityUpdatePlacement) << "it rides its spell";
    EXPECT_EQ(star->update(star, &owner), 1);
    EXPECT_EQ(star->effect_id, FX_PE_SPELL) << "the watcher's star, carried by the spell's id";
    int holders = 0, sparkles = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        // The sparkles are particles hung on an undrawn entity in clientEnts, so the drawn ones
        // are passed over. One update must make a single such holder.
        if (!(e->flags & CEF_NO_DRAW))
            continue;
        holders++;
        for (client_particle_s *p = e->particles; p; p = p->next) {
            sparkles++;
            // The low seven bits of the type give the sprite number. The bit above them is masked
            // off so that it cannot upset the comparison.
            const uint32_t sprite = p->type & 0x7f;
            EXPECT_TRUE(sprite == 22 || sprite == 37 || sprite == 31) << sprite;
            EXPECT_GE(p->scale, 2.5f);
            EXPECT_LE(p->scale, 3.0f);
            EXPECT_GT(p->duration, 0);
        }
    }
    EXPECT_EQ(holders, 1);
    EXPECT_GE(sparkles, 3);
    EXPECT_LE(sparkles, 7);
    // The update picks the scale anew, within 0.15 either way of the 0.8 the star was made with.
    EXPECT_GE(star->r.scale, 0.65f);
    EXPECT_LE(star->r.scale, 0.95f);
    EXPECT_GE(CountEffects(owner.effects), 2) << "a lick of plasma on the spell too";
    RemoveEffectList(&owner.effects);
}

TEST_F(FxPESpell, AnUnknownKindIsReportedMakesNothingAndTheStreamStaysInStep)
{
    cls.desired_detail = 1;
    nvtest::Capture   cap;
    const vec3_t      at = {0, 0, 0}, v = {1, 0, 0};
    // The unknown kind goes first and the good burst right behind it in one block. If the reader
    // skipped the vector after the unknown kind, the burst would be read from the wrong byte and
    // its pieces would not appear.
    std::vector<byte> bad = Written(0, at, 9, v), good = Written(0, at, 1, v);
    ASSERT_TRUE(ParseMessage(nvtest::Block({bad, good})));
    EXPECT_NE(cap.Text().find("Unknown effect type (9) for FXPESpell"), std::string::npos) << cap.Text();
    EXPECT_GE(Pieces().size(), 8u) << "the burst after it is read whole";
    // The count goes by effects that arrived, not by entities made, so the unknown kind counts
    // too.
    EXPECT_EQ(FX_SpawnCount(FX_PE_SPELL), 2);
}
