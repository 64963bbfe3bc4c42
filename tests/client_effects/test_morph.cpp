// The polymorph: an egg's flight by its bytes with a trail closing in on its
// path, the ring of six riding their entities (bad numbers get none, the
// flash only at full detail), the green burst by detail, and the feathers
// that tumble up, then float and swing down.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxMorph = nvtest::FxFullDetailTest;

namespace {

using nvtest::CountOfType;

// The ring's eggs hang on their entities' own lists, and the ring test counts over all of those
// lists, so an egg left from one case would add to the next case's count.
void ClearOwned()
{
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        RemoveEffectList(&cl_entities[i].effects);
}

}  // namespace

// Each case parses one egg onto an owner, then moves it by hand and calls its update directly, so
// the length of the trail rests on known numbers and not on frame time.
TEST_F(FxMorph, AnEggFliesByItsBytesAndLeavesATrailAlongItsPath)
{
    // The angle bytes split the circle into 255 steps, not 256, which is why the directions lie
    // slightly off the axes: yaw 64 is 64 * 2pi / 255 = 1.577 radians, with a cosine of -0.0062.
    // Pitch 32 is 0.788 radians upward, with a sine of 0.7093.
    struct {
        const char *what;
        int         yaw, pitch, flags;
        vec3_t      dir;
        float       speed;
    } cases[] = {
        {"east", 0, 0, 0, {1, 0, 0}, 400},
        {"north, slow", 64, 0, FXF_OPTION1, {-0.0062f, 1, 0}, 200},
        {"climbing west", 128, 32, 0, {-0.7049f, -0.0087f, 0.7093f}, 400},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        clentity_s &owner = cl_entities[4];
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_MORPH_MISSILE, c.flags, at, "bb", c.yaw, c.pitch);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *egg = owner.effects;
        ASSERT_NE(egg, nullptr);
        vec3_t v;
        // Dividing by the expected speed gives a unit vector only if the speed is right, which the
        // next check covers. The result is also the axis the trail is measured along below.
        VectorScale(egg->velocity, 1.0f / c.speed, v);
        EXPECT_NEAR(VectorLength(egg->velocity), c.speed, 0.05f);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(v[i], c.dir[i], 2e-3f);
        EXPECT_FLOAT_EQ(egg->r.scale, 3.0f);
        EXPECT_NE(egg->r.model, nullptr);
        ASSERT_NE(egg->dlight, nullptr);
        EXPECT_EQ(egg->dlight->color[1], 255);
        EXPECT_EQ(egg->dlight->color[0], 0) << "green";

        // Moved on by a tenth of a second, the trail steps back to where it was.
        VectorMA(egg->r.origin, 0.1f, egg->velocity, egg->r.origin);
        const float pitch = egg->r.angles[PITCH];
        ASSERT_TRUE(egg->update(egg, &owner));
        EXPECT_NEAR(egg->r.angles[PITCH], pitch - 0.7f, 1e-5f) << "it tumbles";
        ASSERT_NE(clientEnts, nullptr);
        // The egg sits on its owner's list, so the head of clientEnts is the trail it has just
        // made.
        const client_entity_s *trail = clientEnts;
        EXPECT_EQ(trail->effect_id, FX_MORPH_MISSILE);
        EXPECT_TRUE(trail->flags & CEF_NO_DRAW);
        EXPECT_EQ(nvtest::CountParticles(trail), GetScaledCount(7));
        for (const client_particle_s *p = trail->particles; p; p = p->next) {
            // A scatter of up to 8 on each axis reaches at most 8 * sqrt(3) = 13.86 along any
            // direction. At speed 400 the egg moved 40 units, so the projections must lie between
            // about -53.86 and 13.86.
            EXPECT_LE(DotProduct(p->origin, v), 8 * std::sqrt(3.0f) + 1e-2f) << "behind the egg";
            EXPECT_GE(DotProduct(p->origin, v), -0.1f * c.speed - 8 * std::sqrt(3.0f));
        }
        // The step above moved r.origin alone, so equality here shows that the update itself
        // brought origin up to the new place.
        EXPECT_FLOAT_EQ(egg->origin[0], egg->r.origin[0]);
    }
}

TEST_F(FxMorph, TheRingsSixEggsRideTheirEntitiesAndBadNumbersGetNone)
{
    struct {
        const char *what;
        // Six numbers in a row start here, and entity 0 counts as bad. From -2 they run to 3, and
        // -2, -1 and 0 are turned away, which leaves three eggs.
        short       first;  // the eggs' numbers follow
        float       detail;
        int         eggs;
        bool        flash;
    } cases[] = {
        {"six good numbers", 20, 2, 6, true},
        {"past the table", short(MAX_NETWORKABLE_EDICTS - 2), 2, 2, true},
        {"from the world on", -2, 2, 3, true},
        {"lower detail: no flash", 20, 1, 6, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        ClearOwned();
        Cvar_Set("r_detail", c.detail == 2 ? "2" : "1");
        const vec3_t at = {0, 0, 0};
        short        n[6];
        for (int i = 0; i < 6; i++)
            n[i] = short(c.first + i);
        PF_WriteEffect(nullptr, FX_MORPH_MISSILE_INITIAL, 0, at, "bssssss", 0, n[0], n[1], n[2], n[3], n[4], n[5]);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        int eggs = 0;
        // The whole table is searched, so an egg put on a wrong entity is counted too.
        for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
            for (client_entity_s *e = cl_entities[i].effects; e; e = e->next) {
                eggs++;
                EXPECT_NEAR(VectorLength(e->velocity), 400, 0.05f);
                EXPECT_NEAR(e->velocity[2], 0, 1e-3f) << "level";
                ASSERT_NE(e->dlight, nullptr);
                EXPECT_FLOAT_EQ(e->dlight->intensity, 110);
                // The heading is checked just in the cases that start at 20: the first egg flies
                // along +x and the second is turned by pi / 3, a sixth of the circle.
                if (i == 20) {
                    EXPECT_NEAR(e->velocity[0], 400, 0.05f);
                }
                if (i == 21) {
                    EXPECT_NEAR(std::atan2(e->velocity[1], e->velocity[0]), 1.0471975f, 1e-4f) << "60 degrees on";
                }
            }
        EXPECT_EQ(eggs, c.eggs);
        EXPECT_EQ(CountOfType(clientEnts, FX_MORPH_MISSILE_INITIAL), c.flash ? 1 : 0);
    }
    Cvar_Set("r_detail", "2");
}

TEST_F(FxMorph, TheBurstIsGreenAndSizedByDetail)
{
    // The life is in milliseconds and is expected both as the entity's update period and as the
    // duration of its particles, so the two have to change together.
    struct {
        const char *detail;
        int         life;
        float       largest;
    } cases[] = {{"2", 600, 10}, {"1", 500, 8}, {"0", 400, 7}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.detail);
        fxe.Clear();
        Cvar_Set("r_detail", c.detail);
        const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
        PF_WriteEffect(nullptr, FX_MORPH_EXPLODE, 0, at, "d", up);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        ASSERT_NE(clientEnts, nullptr);
        EXPECT_EQ(clientEnts->update_period, c.life);
        ASSERT_NE(clientEnts->dlight, nullptr);
        EXPECT_GT(clientEnts->dlight->d_intensity, 0) << "a light that grows";
        // The expected count is worked out after r_detail is set, so it scales with the case.
        EXPECT_EQ(nvtest::CountParticles(clientEnts), GetScaledCount(40));
        for (const client_particle_s *p = clientEnts->particles; p; p = p->next) {
            EXPECT_EQ(p->duration, c.life);
            EXPECT_LE(p->scale, c.largest);
            EXPECT_GE(p->color[1], 200);
            EXPECT_EQ(p->color[0], p->color[2]);
            EXPECT_GE(p->velocity[2], 0) << "thrown along the direction";
        }
    }
    Cvar_Set("r_detail", "2");
}

TEST_F(FxMorph, FeathersTumbleUpThenFloatAndSwingDownAndFadeAtTheEnd)
{
    // The small burst runs last, and its one or two feathers stay on clientEnts for the part
    // driven by hand below.
    for (int flags : {0, FXF_OPTION1}) {
        SCOPED_TRACE(flags);
        fxe.Clear();
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_CHICKEN_EXPLODE, flags, at, nullptr);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        const int feathers = CountOfType(clientEnts, FX_CHICKEN_EXPLODE);
        if (flags) {
            EXPECT_GE(feathers, 1);
            EXPECT_LE(feathers, 2);
        } else {
            EXPECT_EQ(feathers, 20);
        }
        for (client_entity_s *f = clientEnts; f; f = f->next) {
            EXPECT_EQ(f->r.flags, RF_ALPHA);
            EXPECT_GT(f->velocity[2], 2) << "rising";
        }
    }

    // One feather by hand: it tumbles while rising and never swings.
    client_entity_s *f = clientEnts;
    ASSERT_NE(f, nullptr);
    f->velocity[2] = 50;
    f->r.angles[PITCH] = 0;
    // Word 9 is the pitch added by each tumbling update; fixing it at 0.5 makes the angles below
    // exact.
    SetWordF(f, 9, 0.5f);
    const vec3_t start = {f->r.origin[0], f->r.origin[1], f->r.origin[2]};
    ASSERT_TRUE(f->update(f, nullptr));
    EXPECT_FLOAT_EQ(f->r.angles[PITCH], 0.5f);
    EXPECT_EQ(f->r.origin[0], start[0]) << "no swing while rising";

    // Falling, its pitch jumps over the window 1.1..1.3 and it keeps tumbling.
    f->velocity[2] = 0;
    f->r.angles[PITCH] = 1.0f;
    // The window is tested before the step is added: 1.0 is still short of it, so the pitch goes
    // to 1.5 and the feather falls on without floating.
    ASSERT_TRUE(f->update(f, nullptr));
    EXPECT_FLOAT_EQ(f->r.angles[PITCH], 1.5f);
    EXPECT_FLOAT_EQ(f->velocity[2], -13);
    // Landing inside it, it floats: pitch 1.2 and then swings side to side.
    f->r.angles[PITCH] = 1.15f;
    // Here 1.15 is already inside, so the pitch is set to 1.2 and the step is left out, which
    // would have given 1.65. The 15 in effect_data[0] then counts down by one with the next
    // update.
    ASSERT_TRUE(f->update(f, nullptr));
    EXPECT_FLOAT_EQ(f->r.angles[PITCH], 1.2f);
    EXPECT_EQ(f->effect_data[0], 15);
    const float x = f->r.origin[0];
    ASSERT_TRUE(f->update(f, nullptr));
    EXPECT_EQ(f->effect_data[0], 14);
    EXPECT_NE(f->r.origin[0], x);
    EXPECT_FLOAT_EQ(f->r.angles[PITCH], 1.2f);

    // 170 updates in all, fading over the last nine.
    f->effect_data[11] = 10;
    f->alpha = 1;
    int lived = 0;
    // With 10 left in effect_data[11], nine updates keep the feather and the tenth returns false.
    // Alpha has then lost 0.9, so the feather goes at 0.1 and not at zero.
    while (f->update(f, nullptr))
        lived++;
    EXPECT_EQ(lived, 9);
    EXPECT_NEAR(f->alpha, 0.1f, 1e-4f);
}
