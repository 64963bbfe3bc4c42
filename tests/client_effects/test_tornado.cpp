// The tornado: the ball sparkles until its owner's whirl bit is set and then
// goes within two updates, the whirlwind's spiral by detail while the bit is
// set and none while it is clear, and the burst.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

using FxTornado = nvtest::FxFullDetailTest;

TEST_F(FxTornado, TheBallSparklesUntilTheWhirlStartsThenGoes)
{
    clentity_s &owner = cl_entities[12];
    // The ball must end the same way whether it sparkled first or was made with the bit already
    // set.
    for (bool whirl_from_start : {false, true}) {
        SCOPED_TRACE(whirl_from_start);
        owner.current.effect_flags = whirl_from_start ? EF_TORNADO : 0;
        client_entity_s *ball = OwnedEffect(owner, FX_TORNADO_BALL);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->r.flags, RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA);
        EXPECT_TRUE(ball->flags & CEF_THINK_IN_VIEW);
        int updates = 0;
        if (!whirl_from_start) {
            for (; updates < 3; updates++)
                ASSERT_TRUE(ball->update(ball, &owner));
            // No particle comes from the making itself: three updates of GetScaledCount(4) account
            // for the whole count.
            EXPECT_EQ(nvtest::CountParticles(ball), 3 * GetScaledCount(4));
            EXPECT_EQ(ball->update_period, 150);
            for (const client_particle_s *p = ball->particles; p; p = p->next) {
                EXPECT_TRUE(p->type & PFL_ADDITIVE);
                // Sideways sparkles are allowed, so the bound is zero with a little slack for
                // rounding.
                EXPECT_GE(p->velocity[2], -1e-3f) << "upwards";
            }
            owner.current.effect_flags = EF_TORNADO;
        }
        // Taken before the two closing updates, so that a sparkle made by either would show as a
        // difference.
        const int made = nvtest::CountParticles(ball);
        // Ending takes two calls: the first hides the ball by setting alpha to 0 and still returns
        // true, the second returns false so that the caller can remove it.
        EXPECT_TRUE(ball->update(ball, &owner)) << "it vanishes";
        EXPECT_FLOAT_EQ(ball->alpha, 0);
        EXPECT_FALSE(ball->update(ball, &owner)) << "and goes one update later";
        EXPECT_EQ(nvtest::CountParticles(ball), made) << "no sparkle once whirling";
        RemoveEffectList(&owner.effects);
    }
    owner.current.effect_flags = 0;
}

TEST_F(FxTornado, TheWhirlwindSpiralsByDetailWhileItsBitIsSet)
{
    // More detail means shorter periods, faster growth and a slower fade; the light comes only at
    // detail 2.
    struct {
        const char *detail;
        int         period;
        float       d_scale, d_alpha;
        bool        light;
    } cases[] = {{"0", 150, 2, -220, false}, {"1", 100, 4, -200, false}, {"2", 60, 6, -180, true}};
    clentity_s &owner = cl_entities[13];
    for (auto &c : cases) {
        SCOPED_TRACE(c.detail);
        Cvar_Set("r_detail", c.detail);
        owner.current.effect_flags = 0;
        client_entity_s *wind = OwnedEffect(owner, FX_TORNADO, FXF_AT_OWNER);
        ASSERT_NE(wind, nullptr);
        EXPECT_EQ(wind->update_period, c.period);
        EXPECT_EQ(wind->dlight != nullptr, c.light);
        // The flag given at creation must not stay on the effect, while the need for an owner must
        // be recorded.
        EXPECT_FALSE(wind->flags & FXF_AT_OWNER);
        EXPECT_TRUE(wind->flags & CEF_NEEDS_OWNER);

        // An idle update has to return true, or the whirlwind would be removed before its bit is
        // ever set.
        ASSERT_TRUE(wind->update(wind, &owner));
        EXPECT_EQ(nvtest::CountParticles(wind), 0) << "idle while the bit is clear";
        owner.current.effect_flags = EF_TORNADO;
        ASSERT_TRUE(wind->update(wind, &owner));
        EXPECT_EQ(nvtest::CountParticles(wind), GetScaledCount(5));
        for (const client_particle_s *p = wind->particles; p; p = p->next) {
            // Comparing the masked value with both bits demands both; a plain truth test would
            // pass with either.
            EXPECT_EQ(p->type & (PFL_MOVE_CYL_Z | PFL_NEARFAR_CULL), PFL_MOVE_CYL_Z | PFL_NEARFAR_CULL);
            EXPECT_FLOAT_EQ(p->d_scale, c.d_scale);
            // Pulsing particles rise from alpha 1 at twice the rate at which the others fall from
            // 192: at detail 2 that is +360 against -180.
            if (p->type & PFL_PULSE_ALPHA) {
                EXPECT_EQ(p->color[3], 1) << "starts unseen";
                EXPECT_FLOAT_EQ(p->d_alpha, -2 * c.d_alpha);
            } else {
                EXPECT_EQ(p->color[3], 192);
                EXPECT_FLOAT_EQ(p->d_alpha, c.d_alpha);
            }
            // For this motion origin[0] holds a radius, not an x coordinate, so it is the same for
            // each particle wherever it is on the circle.
            EXPECT_FLOAT_EQ(p->origin[0], 8) << "radius 8 about the tornado";
            EXPECT_FLOAT_EQ(p->acceleration[0], 80);
        }
    }
    Cvar_Set("r_detail", "2");
    owner.current.effect_flags = 0;
    // The winds of the three rows are released together. Each row counted only the particles of
    // its own wind, so the earlier ones didn't disturb it.
    RemoveEffectList(&owner.effects);
}

TEST_F(FxTornado, TheBurstSparklesImplodesAndFlashes)
{
    const vec3_t at = {0, 0, 0};
    PF_WriteEffect(nullptr, FX_TORNADO_BALL_EXPLODE, 0, at, nullptr);
    // The server's writer makes the bytes and the client's parser reads them back, so both ends
    // are exercised.
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    const client_entity_s *holder = nullptr, *halo = nullptr;
    // The burst makes two entities with no owner, told apart by the effect id: the one that
    // carries it holds the particles, the other is the halo.
    for (const client_entity_s *e = clientEnts; e; e = e->next)
        (e->effect_id == FX_TORNADO_BALL_EXPLODE ? holder : halo) = e;
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(holder->update_period, 1400);
    EXPECT_EQ(halo->update_period, 250);
    EXPECT_EQ(halo->r.frame, 1);
    const int n = GetScaledCount(20);
    int       points = 0;
    for (const client_particle_s *p = holder->particles; p; p = p->next)
        if (p->type == PARTICLE_POINT) {
            points++;
            // Origins are relative to the holder, so an acceleration against the origin points at
            // the centre.
            EXPECT_LT(DotProduct(p->origin, p->acceleration), 0) << "falls into the centre";
            EXPECT_GE(VectorLength(p->origin), 40 - 1e-3f);
        }
    // Three in four particles are points: with n at 20 that is 60 of 80.
    EXPECT_EQ(points, 3 * n);
    EXPECT_EQ(nvtest::CountParticles(holder), 4 * n);
}
