// The phoenix arrow's speed, trail and wing beat; the explosion's pieces by
// detail, its flame emitter and scorch mark; the powered explosion's fire
// columns rising from a floor or growing both ways in mid air.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <vector>

// With the effects' models registered, as at a map's load.
class FxPhoenix : public nvtest::FxTest {
protected:
    // The base fixture must be up before the effects register their models. The arrow test relies
    // on this when it looks through r.model and expects a loaded model there.
    void SetUp() override
    {
        FxTest::SetUp();
        RegisterClientEffects();
    }
    // Puts a fresh arrow on the owner and returns it, freeing the one before, so a pointer from an
    // earlier call must not be used again. Only a unit direction is sent, so the speed the tests
    // read is the effect's own choice. EXPECT is used because googletest's ASSERT cannot return
    // from a function with a result; after a failed parse the result may be null.
    client_entity_s *Arrow(clentity_s &owner, int flags)
    {
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 0}, east = {1, 0, 0};
        PF_WriteEffect(nullptr, FX_PHOENIX_MISSILE, flags, at, "t", east);
        EXPECT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        return owner.effects;
    }
};

TEST_F(FxPhoenix, TheArrowFliesByItsOptionsAndTrailsSmokeAndSparks)
{
    // FXF_OPTION3 halves the speed from 640 to 320, and FXF_OPTION1 leaves it alone. A puff's life
    // grows by 300 ms for each level of detail: 1400, 1700, 2000. The light is there from detail 1
    // up.
    struct {
        const char *what;
        int         flags;
        const char *detail;
        float       speed;
        int         puff_life;
        bool        light;
    } cases[] = {
        {"plain", 0, "2", 640, 2000, true},
        {"reflected", FXF_OPTION3, "2", 320, 2000, true},
        {"powered and reflected", FXF_OPTION1 | FXF_OPTION3, "2", 320, 2000, true},
        {"detail 1", 0, "1", 640, 1700, true},
        {"detail 0", 0, "0", 640, 1400, false},
    };
    clentity_s &owner = cl_entities[6];
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("r_detail", c.detail);
        // Clears the puffs of the case before, so the single entity counted after the update is
        // this arrow's.
        RemoveEffectList(&clientEnts);
        client_entity_s *arrow = Arrow(owner, c.flags);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->velocity[0], c.speed, 0.5f);
        EXPECT_EQ(arrow->dlight != nullptr, c.light);
        EXPECT_EQ(arrow->r.frame, 0);
        ASSERT_NE(arrow->r.model, nullptr);
        EXPECT_NE(*arrow->r.model, nullptr);

        ASSERT_EQ(arrow->update(arrow, &owner), 1);
        ASSERT_EQ(CountEffects(clientEnts), 1) << "one puff a step";
        EXPECT_EQ(clientEnts->update_period, c.puff_life);
        EXPECT_EQ(nvtest::ParticlesOf(clientEnts), 4);
        EXPECT_TRUE(clientEnts->flags & CEF_ABSOLUTE_PARTS);
        // The powered arrow's puff is two and a half times the size of the plain one's; reflection
        // does not change it.
        EXPECT_FLOAT_EQ(clientEnts->r.scale, (c.flags & FXF_OPTION1) ? 0.625f : 0.25f);
    }
    // The cvar and the entity table are global and outlive this loop, so both are put back for
    // whatever runs next.
    Cvar_Set("r_detail", "2");
    RemoveEffectList(&owner.effects);
}

TEST_F(FxPhoenix, TheWingsOpenThenBeatBetweenFramesSevenAndThree)
{
    clentity_s      &owner = cl_entities[6];
    client_entity_s *arrow = Arrow(owner, 0);
    ASSERT_NE(arrow, nullptr);
    std::vector<int> frames;
    for (int step = 0; step < 36; step++) {
        // The frame follows the clock and not the number of calls, so the time has to move on
        // before each update.
        cl.time += 25;
        ASSERT_EQ(arrow->update(arrow, &owner), 1);
        frames.push_back(arrow->r.frame);
    }
    // A step every 25 ms: open to 6 by 325 ms, then 7 5 4 3 2 and 3 3 4 5 6 by 50 ms.
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 5, 5, 4, 4,
                                       3, 3, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 5, 5, 4, 4, 3, 3};
    // Entry i is the frame at (i + 1) * 25 ms. Frame 7 comes at entries 13 and 29, which is 350
    // and 750 ms, so one full beat takes 400 ms. Comparing the whole list at once shows the full
    // sequence when it fails.
    EXPECT_EQ(frames, expected);

    // The powered arrow does not beat its wings.
    client_entity_s *powered = Arrow(owner, FXF_OPTION1);
    // Twenty steps make 500 ms, well past the 350 ms at which a plain arrow's wings reach frame 7.
    for (int step = 0; step < 20; step++) {
        cl.time += 25;
        ASSERT_EQ(powered->update(powered, &owner), 1);
        EXPECT_EQ(powered->r.frame, 0);
    }
    RemoveEffectList(&owner.effects);
}

TEST_F(FxPhoenix, TheExplosionsPiecesFollowTheDetailAndItsEmitterMakesNineFlames)
{
    struct {
        const char *detail;
        int         small_balls;
    } cases[] = {{"0", 0}, {"1", 2}, {"2", 3}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.detail);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, dir = {1, 0, 0}, normal = {0, 0, 1};
        PF_WriteEffect(nullptr, FX_PHOENIX_EXPLODE, FXF_TO_ALL, at, "td", dir, normal);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        int              balls = 0, lit = 0, halos = 0;
        client_entity_s *emitter = nullptr;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            // The pieces share one effect id, so they are told apart by their update function.
            // Whatever is neither a ball nor a halo is taken to be the flame emitter.
            if (e->update == FXPhoenixExplosionBallThink) {
                balls++;
                lit += e->dlight != nullptr;
            } else if (e->update == RemoveSelfAI) {
                halos++;
            } else {
                emitter = e;
            }
        }
        EXPECT_EQ(balls, c.small_balls + 1);
        EXPECT_EQ(lit, 1) << "the big ball alone is lit";
        EXPECT_EQ(halos, 1);
        ASSERT_NE(emitter, nullptr);
        const int before = CountEffects(clientEnts);
        int       updates = 0;
        // The emitter is driven by hand until it returns 0, with no owner because it stands free
        // in the world. Nine calls return nonzero and the tenth ends it. Nothing is removed from
        // the list meanwhile, so the growth in the count is the flames alone.
        while (emitter->update(emitter, nullptr))
            updates++;
        EXPECT_EQ(updates, 9);
        EXPECT_EQ(CountEffects(clientEnts) - before, 9) << "one flame each";
    }
    Cvar_Set("r_detail", "2");
}

TEST_F(FxPhoenix, PoweredColumnsRiseFromAFloorOrGrowBothWaysInMidAir)
{
    struct {
        const char *what;
        bool        floor;  // 40 below the explosion
    } cases[] = {{"on a floor", true}, {"in mid air", false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the floor of the first is gone in the second and the
        // explosion finds nothing below it.
        nvtest::FxWorld world;
        if (c.floor)
            world.Plane(0, 0, -40, 0, 0, 1);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, dir = {1, 0, 0}, normal = {0, 0, 1};
        PF_WriteEffect(nullptr, FX_PHOENIX_EXPLODE, FXF_TO_ALL | FXF_OPTION1, at, "td", dir, normal);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        client_entity_s *ball = nullptr;
        int              flares = 0, flames = 0;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            if (e->update == FXPhoenixExplosionBallThink)
                ball = e;
            else if (e->update == RemoveSelfAI)
                flares++;
            else
                flames++;
        }
        ASSERT_NE(ball, nullptr);
        EXPECT_FLOAT_EQ(ball->velocity2[0], 0) << "the powered ball does not spin";
        // Worked out with the effect's own scaling, so the numbers follow the detail in force. If
        // nothing were scaled down, there would be 11 columns of 8 particles, 88 in all.
        const int columns = GetScaledCount(7) + 4, per_column = GetScaledCount(4) + 4;
        EXPECT_EQ(flares, columns);
        EXPECT_EQ(flames, 2);
        // The total is the same in both cases: a column growing both ways shares out its particles
        // and does not add more.
        EXPECT_EQ(nvtest::ParticlesOf(ball), columns * per_column);
        int down = 0;
        for (client_particle_s *p = ball->particles; p; p = p->next) {
            // With a floor the particles start on it, at -40; in mid air they start at the
            // explosion's own height.
            EXPECT_NEAR(p->origin[2], c.floor ? -40 : 0, 1e-3f);
            down += p->velocity[2] < 0;
        }
        if (c.floor) {
            EXPECT_EQ(down, 0) << "a column rises from the floor";
        } else {
            EXPECT_GT(down, 0) << "in mid air a column also grows down";
        }
    }
}

// The second direction is the one the arrow flew, into what it struck.
TEST_F(FxPhoenix, AScorchMarkComesWithEitherExplosion)
{
    nvtest::FxWorld world;
    // A wall 20 units behind the explosion, facing +x. The flight direction of -x leads straight
    // into it, which gives the mark a surface to lie on.
    world.Plane(-20, 0, 0, 1, 0, 0);
    for (int powered : {0, FXF_OPTION1}) {
        SCOPED_TRACE(powered);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, normal = {1, 0, 0}, flight = {-1, 0, 0};
        // FXF_OPTION3 is set in both passes, and only the power changes. The vectors are the
        // struck surface's normal and then the flight, so swapping them would point the second one
        // away from the wall.
        PF_WriteEffect(nullptr, FX_PHOENIX_EXPLODE, FXF_TO_ALL | FXF_OPTION3 | powered, at, "td", normal, flight);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        EXPECT_EQ(nvtest::CountOfType(clientEnts, FX_SCORCHMARK), 1);
        EXPECT_GT(CountEffects(clientEnts), 3) << "and the explosion";
    }
}
