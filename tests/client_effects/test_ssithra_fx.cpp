// The ssithras' effects through the stream: each arrow rides its entity
// with its light and sheds a trail that thins; each impact throws its
// pieces with the last one lit, the power one with stone chunks; the
// exploding arrow's burst, its line that flickers once grown and burns out
// when its arrow sticks, and the charge's streaks that gather into their
// point; an unknown kind is reported, an arrow without its entity refused,
// and the stream stays in step.
#include "client_effects/fx_meffects.h"
#include "support/fx_fixture.h"

#include <cmath>

using FxSsithra = nvtest::FxFullDetailTest;

namespace {

// Writes one arrow message and takes its bytes back, so that a test can give it an owner or join
// several into a block. Kinds 0 and 1 are arrows, with v as their velocity; 2 and 3 are impacts,
// with v as a direction.
std::vector<byte> Arrow127(int flags, const vec3_t at, int kind, const vec3_t v)
{
    PF_WriteEffect(nullptr, FX_SSITHRA_ARROW, flags, at, "bv", kind, v);
    return nvtest::TakeWorldEffects();
}

// Same idea for the exploding arrow's family, where sub decides what v means: a direction for the
// burst, a velocity for the line, and the gathering point itself for the charge.
std::vector<byte> MEffect(int flags, const vec3_t at, int sub, const vec3_t v)
{
    PF_WriteEffect(nullptr, FX_M_EFFECTS, flags, at, "bv", sub, v);
    return nvtest::TakeWorldEffects();
}

// Counts the effects of one type that stand free in the world, on clientEnts; it releases nothing.
// An arrow that rides its entity is on the entity's list and so isn't counted.
int Free(int type)
{
    int n = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next)
        n += e->effect_id == type;
    return n;
}

}  // namespace

TEST_F(FxSsithra, EachArrowRidesItsEntityLitAndShedsATrailThatThins)
{
    struct {
        const char *what;
        int         kind;
        byte        light[3];
        float       intensity, scale;
        bool        power;
    } cases[] = {
        {"the plain arrow", 0, {255, 64, 32}, 120, 1.0f, false},
        {"the power arrow", 1, {255, 0, 0}, 160, 1.5f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        clentity_s &owner = cl_entities[7];
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 40}, v = {450, 0, 0};
        ASSERT_TRUE(ParseBuffer(&owner, Arrow127(FXF_AT_OWNER, at, c.kind, v), 1));
        client_entity_s *arrow = owner.effects;
        ASSERT_NE(arrow, nullptr);
        // The arrow comes alone: its trail is made by its updates, not by the message.
        EXPECT_EQ(arrow->next, nullptr);
        EXPECT_TRUE(arrow->flags & FXF_FREE_MOVE);
        // The message carried just the owner flag, so this one was set from the kind when the
        // arrow was made.
        EXPECT_EQ(bool(arrow->flags & FXF_OPTION2), c.power);
        EXPECT_NEAR(arrow->velocity[0], 450, 1);
        EXPECT_FLOAT_EQ(arrow->r.scale, c.scale);
        ASSERT_NE(arrow->dlight, nullptr);
        EXPECT_EQ(arrow->dlight->color[0], c.light[0]);
        EXPECT_EQ(arrow->dlight->color[1], c.light[1]);
        EXPECT_FLOAT_EQ(arrow->dlight->intensity, c.intensity);
        EXPECT_EQ(arrow->update_period, 100) << "the first trail after 100 ms";

        EXPECT_EQ(arrow->update(arrow, &owner), 1);
        // The first update shortens the wait from 100 ms to 20, so the trail is dense once it has
        // begun.
        EXPECT_EQ(arrow->update_period, 20);
        EXPECT_FLOAT_EQ(arrow->r.angles[ROLL], 10) << "it turns about its length";
        EXPECT_GE(Free(FX_SSITHRA_ARROW), 3);
        EXPECT_LE(Free(FX_SSITHRA_ARROW), 7);
        for (client_entity_s *p = clientEnts; p; p = p->next) {
            // The flight is along +x, so thrown back means a negative x. The power arrow's pieces
            // must leave at least about twice as fast as the plain one's.
            EXPECT_LT(p->velocity[0], c.power ? -99 : -49) << "thrown back along the flight";
            EXPECT_EQ(p->update_period, 1000);
            if (c.power)
                EXPECT_EQ(p->r.flags & (RF_BLEND_ADD | RF_LIGHT_FULL), RF_BLEND_ADD | RF_LIGHT_FULL);
            else
                EXPECT_EQ(p->r.color[0], 75);
        }
        // Enough updates for the counter in effect_data[0] to reach its limit of 9 and stop there.
        // The list is then emptied, so that a single further update shows the thinned trail: one
        // or two pieces where the first update gave three to seven.
        for (int i = 0; i < 30; i++)
            arrow->update(arrow, &owner);
        EXPECT_EQ(arrow->effect_data[0], 9) << "the trail settles";
        RemoveEffectList(&clientEnts);
        arrow->update(arrow, &owner);
        EXPECT_GE(Free(FX_SSITHRA_ARROW), 1);
        EXPECT_LE(Free(FX_SSITHRA_ARROW), 2);
        RemoveEffectList(&owner.effects);
    }
}

TEST_F(FxSsithra, EachImpactThrowsItsPiecesAndLightsTheLastOne)
{
    struct {
        const char *what;
        int         kind;
        int         least, most;
        byte        light[3];
        float       intensity;
        bool        chunks;
    } cases[] = {
        {"the plain arrow's impact", 2, 8, 12, {255, 64, 32}, 150, false},
        {"the power arrow's impact", 3, 12, 16, {255, 0, 0}, 200, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t at = {100, 0, 40}, dir = {-1, 0, 0};
        ASSERT_TRUE(ParseMessage(nvtest::Block({Arrow127(0, at, c.kind, dir)})));
        EXPECT_GE(Free(FX_SSITHRA_ARROW), c.least);
        EXPECT_LE(Free(FX_SSITHRA_ARROW), c.most);
        int lit = 0;
        for (client_entity_s *p = clientEnts; p; p = p->next) {
            // Skips the stone chunks, which have another type, and the pieces without a light, so
            // the checks below apply to the lit piece.
            if (p->effect_id != FX_SSITHRA_ARROW || !p->dlight)
                continue;
            lit++;
            EXPECT_TRUE(VectorCompare(p->velocity, vec3_origin)) << "the lit piece stands";
            EXPECT_EQ(p->update_period, 500);
            EXPECT_EQ(p->dlight->color[1], c.light[1]);
            EXPECT_FLOAT_EQ(p->dlight->intensity, c.intensity);
        }
        EXPECT_EQ(lit, 1);
        // Any effect beyond the arrow's own type must be a chunk. Comparing with the expected bool
        // also proves that the plain impact makes none.
        EXPECT_EQ(CountEffects(clientEnts) > Free(FX_SSITHRA_ARROW), c.chunks) << "stone chunks";
    }
}

TEST_F(FxSsithra, AnUnknownKindIsReportedAnArrowWithoutItsEntityRefusedAndTheStreamStaysInStep)
{
    Cvar_Set("developer", "1");
    nvtest::Capture cap;
    const vec3_t    at = {0, 0, 0}, v = {1, 0, 0};
    // The order matters: the two messages that make nothing come first and a good impact last. If
    // either left bytes unread or took too many, the impact would be read from the wrong place.
    ASSERT_TRUE(ParseMessage(nvtest::Block({Arrow127(0, at, 9, v), Arrow127(0, at, 0, v), Arrow127(0, at, 2, v)})));
    const std::string said = cap.Text();
    EXPECT_NE(said.find("Unknown effect type (9) for FXSsithraArrow"), std::string::npos) << said;
    EXPECT_NE(said.find("FXSsithraArrow: arrow needs an owner"), std::string::npos) << said;
    EXPECT_EQ(FX_SpawnCount(FX_SSITHRA_ARROW), 3) << "all three read";
    // The range of 8 to 12 is that of one plain impact, so a piece count above it would mean that
    // a rejected message had made something.
    EXPECT_GE(Free(FX_SSITHRA_ARROW), 8) << "only the impact made anything";
    EXPECT_LE(Free(FX_SSITHRA_ARROW), 12);
}

// The burst's holder lights yellow for a quarter second, throwing puffs and
// streaks or rubble each 20 ms; the small burst is sparks and a sound.
TEST_F(FxSsithra, TheExplodingArrowBurstsUnderAYellowLightAndTheSmallOneSparks)
{
    RegisterClientEffects();
    const vec3_t at = {100, 0, 40}, dir = {0, 0, 1};
    ASSERT_TRUE(ParseMessage(nvtest::Block({MEffect(0, at, FX_M_MSSITHRA_EXPLODE, dir)})));
    // The message makes the holder alone; the flash, puffs and streaks come from its update.
    ASSERT_EQ(CountEffects(clientEnts), 1);
    client_entity_s *holder = clientEnts;
    ASSERT_NE(holder->dlight, nullptr);
    EXPECT_EQ(holder->dlight->color[2], 0);
    EXPECT_FLOAT_EQ(holder->dlight->intensity, 100);
    EXPECT_FLOAT_EQ(holder->dlight->d_intensity, -50);
    EXPECT_TRUE(holder->flags & CEF_NO_DRAW);
    EXPECT_EQ(holder->update(holder, nullptr), 1);
    // The holder is on the same list as what it throws, so it is taken off the count. That leaves
    // 4 to 6: a flash, three puffs and up to two more.
    const int pieces = CountEffects(clientEnts) - 1;
    EXPECT_GE(pieces, 1 + 3) << "a flash and three puffs at the least";
    EXPECT_LE(pieces, 1 + 3 + 2);
    // Ten milliseconds past the 250 the holder lives, so the next update must return 0.
    cl.time += 260;
    EXPECT_EQ(holder->update(holder, nullptr), 0) << "it ends after a quarter second";

    fxe.Clear();
    ASSERT_TRUE(ParseMessage(nvtest::Block({MEffect(FXF_OPTION1, at, FX_M_MSSITHRA_EXPLODE, dir)})));
    int sparks = 0;
    // The sparks are particles hanging on effects, not effects of their own, so they are summed
    // over the whole list.
    for (client_entity_s *e = clientEnts; e; e = e->next)
        sparks += nvtest::ParticlesOf(e);
    EXPECT_GT(sparks, 0) << "sparks";
}

// The line grows at 8 a second (16 for the big one) and flickers within its
// band once grown; once its arrow carries a stuck bit it sparks once, goes
// out and smokes.
TEST_F(FxSsithra, TheArrowsLineGrowsFlickersAndBurnsOutOnceItsArrowSticks)
{
    RegisterClientEffects();
    struct {
        const char *what;
        int         flags;
        // The exploding arrow doubles all three: growth 16 for 8, and a band of 8 to 12 for 4 to
        // 6.
        float       rate, low, high;
        unsigned    stuck;
    } cases[] = {
        {"a ssithra's arrow", FXF_AT_OWNER, 8, 4, 6, EF_ARROW_STUCK},
        {"an exploding arrow", FXF_AT_OWNER | FXF_OPTION1, 16, 8, 12, EF_MARROW_STUCK},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        clentity_s &owner = cl_entities[9];
        RemoveEffectList(&owner.effects);
        // A plain assignment, which also drops the stuck bit set at the end of the previous case;
        // with it left on, the new line would go out at once.
        owner.current.effect_flags = EF_OWNED_EFFECTS;
        VectorSet(owner.current.origin, 100, 0, 40);
        VectorCopy(owner.current.origin, owner.lerp_origin);
        const vec3_t at = {0, 0, 0}, v = {600, 0, 0};
        ASSERT_TRUE(ParseBuffer(&owner, MEffect(c.flags, at, FX_M_MSSITHRA_ARROW, v), 1));
        client_entity_s *line = owner.effects;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->r.root_joint, SPRITE_LINE);
        EXPECT_FLOAT_EQ(line->d_scale, c.rate);
        // Starts above the band, at 7 for the first case, so the line counts as grown without
        // waiting and the first pass must bring it back inside.
        line->r.scale = c.high + 1;
        // Several passes, as the flicker may give a different size each time and every one has to
        // stay in the band.
        for (int i = 0; i < 12; i++) {
            line->add_to_view(line, &owner);
            EXPECT_GE(line->r.scale, c.low);
            EXPECT_LE(line->r.scale, c.high);
            EXPECT_GE(line->alpha, 0.5f);
        }
        EXPECT_EQ(line->update(line, &owner), 1);
        EXPECT_FALSE(line->flags & CEF_NO_DRAW) << "burns while its arrow flies";
        owner.current.effect_flags |= c.stuck;
        // Still returns 1 although the line is no longer drawn: the effect must outlive its own
        // light.
        EXPECT_EQ(line->update(line, &owner), 1);
        EXPECT_TRUE(line->flags & CEF_NO_DRAW) << "gone out";
        // The sparks are free in the world, while the line is on its owner's list, so anything
        // found here was thrown by the line.
        EXPECT_GT(CountEffects(clientEnts), 0) << "its sparks";
        RemoveEffectList(&owner.effects);
    }
}

// Six streaks brighten as their far ends fly back into the point, under a
// fading light.
TEST_F(FxSsithra, TheChargeGathersItsStreaksIntoThePoint)
{
    RegisterClientEffects();
    const vec3_t at = {0, 0, 0}, point = {50, 20, 40};
    ASSERT_TRUE(ParseMessage(nvtest::Block({MEffect(0, at, FX_M_MSSITHRA_ARROW_CHARGE, point)})));
    int streaks = 0, lights = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        // The light is an effect of its own beside the streaks, so it is counted apart and skips
        // the checks for lines.
        if (e->dlight) {
            lights++;
            EXPECT_FLOAT_EQ(e->dlight->intensity, 200);
            continue;
        }
        streaks++;
        EXPECT_EQ(e->r.root_joint, SPRITE_LINE);
        EXPECT_TRUE(e->flags & CEF_END_MOVES);
        EXPECT_GT(e->d_alpha, 0) << "brightening";
        const vec3_t end = {e->r.end_x, e->r.prev_weight, e->r.end_z};
        vec3_t       back;
        // Moves the far end on by half a second at its own velocity. An end 30 units away must
        // therefore travel at 60 units a second toward the point.
        VectorMA(end, 0.5f, e->velocity2, back);
        EXPECT_LT(Distance(back, point), 0.01f) << "the end meets the point after half a second";
    }
    EXPECT_EQ(streaks, 6);
    EXPECT_EQ(lights, 1);
}
