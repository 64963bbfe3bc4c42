// The magic missile's flight, growth and trail and its burst; the blast's
// five rays of puffs by length; the meteors' orbit by slot, their trail by
// distance and detail (a still meteor leaves none) and their burst.
#include "support/fx_fixture.h"

#include <cmath>

// With the effects' models registered, as at a map's load.
class FxMagicMissile : public nvtest::FxTest {
protected:
    // The base fixture goes first, then the models are registered. The meteor test below checks
    // that its model pointer has been filled, which rests on this step.
    void SetUp() override
    {
        FxTest::SetUp();
        RegisterClientEffects();
    }
};

TEST_F(FxMagicMissile, TheMissileFliesGrowsOnceAndShedsSparksToBothSidesAndAStreak)
{
    struct {
        const char *what;
        int         flags;
        float       speed;
    } cases[] = {{"fast", 0, 1500}, {"slow", FXF_OPTION1, 750}};
    clentity_s &owner = cl_entities[8];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEffectList(&owner.effects);
        RemoveEffectList(&clientEnts);
        const vec3_t at = {0, 0, 0};
        // The angle travels as a short with 65536 to the full turn, so 16384 is 90 degrees.
        PF_WriteEffect(nullptr, FX_MAGIC_MISSILE, c.flags, at, "ss", 16384, 0);  // yaw 90: along +y
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *m = owner.effects;
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->velocity[1], c.speed, 0.5f);
        EXPECT_NEAR(m->velocity[0], 0, 0.5f);
        EXPECT_FLOAT_EQ(m->r.scale, 0.4f);
        ASSERT_NE(m->dlight, nullptr);
        // A return of 1 keeps the missile alive. After this first update the scale has gone from
        // 0.4 to 0.8 and d_scale is 0, so it grows no further; the same call lays the trail
        // counted next.
        ASSERT_EQ(m->update(m, &owner), 1);
        EXPECT_FLOAT_EQ(m->r.scale, 0.8f);
        EXPECT_FLOAT_EQ(m->d_scale, 0);

        int   sparks = 0, streaks = 0;
        float side = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (e->r.root_joint == SPRITE_LINE) {
                streaks++;
                EXPECT_TRUE(e->flags & CEF_END_MOVES);
                EXPECT_NEAR(e->velocity2[1], c.speed * 0.5f, 0.5f) << "its far end trails behind";
            } else {
                sparks++;
                EXPECT_LE(e->r.origin[1], 1e-3f) << "behind the missile";
                // The missile flies along +y, so x is sideways. Two sparks at 64 and -64 add up to
                // 0; both on the same side would give 128 or -128.
                side += e->velocity[0];
                EXPECT_NEAR(std::fabs(e->velocity[0]), 64, 0.5f) << "right x 2 x 32";
            }
        }
        EXPECT_EQ(sparks, 2);
        EXPECT_EQ(streaks, 1);
        EXPECT_NEAR(side, 0, 1e-3f) << "one to each side";
        // No client time has passed, so nothing of the first trail has ended: 3 entities and 3
        // more make 6.
        ASSERT_EQ(m->update(m, &owner), 1);
        EXPECT_EQ(CountEffects(clientEnts), 6) << "the trail again";
    }
    RemoveEffectList(&owner.effects);
}

TEST_F(FxMagicMissile, TheMissileBurstsIntoTwelveSparksAndALitFlash)
{
    const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
    PF_WriteEffect(nullptr, FX_MAGIC_MISSILE_EXPLODE, 0, at, "d", up);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    int sparks = 0, lights = 0;
    for (client_entity_s *e = clientEnts; e; e = e->next) {
        if (e->dlight) {
            lights++;
            EXPECT_FLOAT_EQ(e->velocity[2], 256) << "the flash drifts off the surface";
            EXPECT_FLOAT_EQ(e->dlight->d_intensity, -50);
        } else {
            sparks++;
            EXPECT_LT(e->acceleration[2], 0) << "sparks fall";
            // Up to 200 either way around the drift of 32, so from -168 to 232: a spark may start
            // downward.
            EXPECT_NEAR(e->velocity[2], 32, 200.01f);
        }
    }
    EXPECT_EQ(sparks, 12);
    EXPECT_EQ(lights, 1);
}

TEST_F(FxMagicMissile, BlastRaysHaveAPuffEvery40UnitsUpTo41AndAFlashAtTheirEnd)
{
    // A ray has one puff at its start and one for each full 40 units: 1000 / 40 + 1 = 26. By that
    // sum 3000 would give 76, but it is held to 41. A negative length gives no puffs, yet its five
    // flashes are still made.
    struct {
        short length;
        int   puffs;
    } cases[] = {{0, 1}, {39, 1}, {40, 2}, {1000, 26}, {1599, 40}, {1600, 41}, {3000, 41}, {-100, 0}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.length);
        fxe.Clear();
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_BLAST, 0, at, "sssssss", 0, 0, c.length, c.length, c.length, c.length, c.length);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        int   puffs = 0, flashes = 0;
        float min_yaw = 1e9f, max_yaw = -1e9f;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (e->particles) {
                flashes++;
                EXPECT_EQ(nvtest::ParticlesOf(e), 9);
                // The flash's size follows the length as sent, not the capped row of puffs: 3000
                // gives 4 and -100 gives 0.9.
                EXPECT_NEAR(e->r.scale, float(c.length) * 0.001f + 1.0f, 1e-4f);
                // At length 0 a ray ends where it starts and has no yaw to measure. The longer
                // ones must lie at -7, -3.5, 0, 3.5 and 7 degrees, of which the two outer ones are
                // checked.
                if (c.length > 0) {
                    const float yaw = std::atan2(e->r.origin[1], e->r.origin[0]) * 180 / float(M_PI);
                    min_yaw = std::fmin(min_yaw, yaw);
                    max_yaw = std::fmax(max_yaw, yaw);
                }
            } else {
                puffs++;
            }
        }
        EXPECT_EQ(flashes, 5);
        EXPECT_EQ(puffs, 5 * c.puffs);
        if (c.length > 0) {
            EXPECT_NEAR(min_yaw, -7, 0.01f);
            EXPECT_NEAR(max_yaw, 7, 0.01f) << "the rays fan out 3.5 degrees apart";
        }
    }
}

TEST_F(FxMagicMissile, MeteorsCircleTheirCasterAQuarterTurnApartBySlot)
{
    clentity_s &owner = cl_entities[3];
    VectorSet(owner.lerp_origin, 50, 60, 70);
    owner.flags |= CENTF_VALID;
    RemoveEffectList(&owner.effects);
    const vec3_t at = {0, 0, 0};
    // Rows 19 to 22 differ only in their id; the option bits give the slot.
    const int rows[4] = {19, 22, 20, 21}, bits[4] = {0, FXF_OPTION1, FXF_OPTION2, FXF_OPTION1 | FXF_OPTION2};
    for (int i = 0; i < 4; i++) {
        PF_WriteEffect(nullptr, rows[i], FXF_AT_OWNER | bits[i], at, nullptr);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
    }
    float angle[4] = {};
    for (client_entity_s *e = owner.effects; e; e = e->next) {
        e->add_to_view(e, &owner);
        // The slot is read from the entity itself, so the walk does not rely on the order of the
        // list.
        const int slot = int(WordF(e, 7));
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 4);
        // Measured from the caster at (50, 60, 70): a circle of radius 30 in the plane, with up to
        // 10 of rise or fall.
        const float dx = e->r.origin[0] - 50, dy = e->r.origin[1] - 60;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 30, 1e-3f);
        EXPECT_LE(std::fabs(e->r.origin[2] - 70), 10 + 1e-3f);
        angle[slot] = std::atan2(dy, dx);
        ASSERT_NE(e->r.model, nullptr);
        EXPECT_NE(*e->r.model, nullptr) << "the meteor model is in the demo data";
        EXPECT_NE(e->dlight, nullptr);
    }
    for (int s = 1; s < 4; s++) {
        // Angles jump at pi, so the difference is brought back into one turn: from 3.0 to -1.712
        // is -4.712 as it stands, and 1.571, a quarter turn, after the remainder.
        const float d = std::remainder(angle[s] - angle[s - 1], 2 * float(M_PI));
        EXPECT_NEAR(d, float(M_PI) / 2, 1e-3f) << "slot " << s;
    }
    RemoveEffectList(&owner.effects);
}

TEST_F(FxMagicMissile, AMeteorsTrailIsSpacedByDetailAndSkipsJumpsAndStandstills)
{
    // At detail 2 the spacing is 6, so 30 units leave 30 / 6 = 5 particles. A shorter move still
    // leaves one and no move leaves none. 60 units, ten spacings, are still a trail, while 66
    // count as a jump.
    struct {
        const char *what;
        const char *detail;
        float       moved;
        int         particles;
    } cases[] = {
        {"one spacing at detail 2", "2", 6, 1}, {"five spacings", "2", 30, 5}, {"sparser below detail 2", "1", 30, 3},
        {"short of a spacing", "2", 4, 1},      {"ten spacings", "2", 60, 10}, {"a jump", "2", 66, 0},
        {"a jump at detail 1", "1", 99, 0},     {"standing still", "2", 0, 0}, {"detail 0", "0", 30, 0},
    };
    clentity_s &owner = cl_entities[3];
    owner.flags |= CENTF_VALID;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the effect is read, since whether the meteor gets a light is settled by the
        // time it is made.
        Cvar_Set("r_detail", c.detail);
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, FX_METEOR_TRAVEL, FXF_AT_OWNER, at, nullptr);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *m = owner.effects;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->dlight != nullptr, c.detail[0] != '0') << "meteors are lit from detail 1";
        // The trail runs from origin, the place before, to r.origin, the place now. Setting both
        // by hand fixes the distance moved, and each particle must lie between the two.
        VectorClear(m->origin);
        VectorSet(m->r.origin, c.moved, 0, 0);
        ASSERT_EQ(m->update(m, &owner), 1);
        EXPECT_EQ(nvtest::ParticlesOf(m), c.particles);
        for (client_particle_s *p = m->particles; p; p = p->next) {
            EXPECT_TRUE(std::isfinite(p->origin[0]));
            EXPECT_GE(p->origin[0], -1e-3f);
            EXPECT_LE(p->origin[0], c.moved + 1e-3f);
        }
    }
    Cvar_Set("r_detail", "2");

    // A caster gone from the server takes his meteor with him.
    client_entity_s *m = owner.effects;
    // The last row's meteor is still on the list, as a row clears only what the row before it
    // left. Without the flag its update returns 0, the sign that it has ended.
    owner.flags &= ~CENTF_VALID;
    EXPECT_EQ(m->update(m, &owner), 0);
    RemoveEffectList(&owner.effects);
}

TEST_F(FxMagicMissile, TheMeteorBurstsIntoParticlesAndOnOptionIntoStone)
{
    struct {
        const char *what;
        int         flags;
        const char *detail;
        bool        chunks, light;
    } cases[] = {
        {"burst", 0, "2", false, true},
        {"with stone", FXF_OPTION1, "2", true, true},
        {"detail 0", 0, "0", false, false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, up = {0, 0, 1};
        PF_WriteEffect(nullptr, FX_METEOR_EXPLODE, c.flags, at, "d", up);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        client_entity_s *holder = nullptr;
        int              others = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next)
            if (e->effect_id == FX_METEOR_EXPLODE && (e->flags & CEF_NO_DRAW))
                holder = e;
            else
                others++;
        ASSERT_NE(holder, nullptr);
        // The count is scaled by r_detail, so it is compared through the same function under the
        // same setting. Of the stone only its presence is checked, not the number of pieces.
        EXPECT_EQ(nvtest::ParticlesOf(holder), GetScaledCount(12));
        EXPECT_EQ(holder->dlight != nullptr, c.light);
        EXPECT_EQ(others > 0, c.chunks);
    }
    Cvar_Set("r_detail", "2");
}
