// The flying fist: the ball by its options (speed, powered model, light,
// hidden when plain), the trail's strength running down and its puffs
// thrown back along the flight, and the burst with its last puff holding the
// light at the impact.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxFist = nvtest::FxFullDetailTest;

namespace {

using nvtest::CountOfType;

}  // namespace

TEST_F(FxFist, TheBallFliesByItsOptionsAndItsTrailRunsDownTo9)
{
    // The options act separately: FXF_OPTION1 halves the speed, FXF_OPTION2 gives the model, the
    // stronger light and a colour without green, and FXF_OPTION3 takes the powered scale from 1.5
    // to 1.0 and halves the puffs' top speed.
    struct {
        const char *what;
        int         flags;
        float       speed;
        bool        drawn;  // the powered ball has a model; the plain one is only its trail
        float       scale, light;
        byte        green;
        float       max_back;  // fastest puff, units per second backwards
    } cases[] = {
        {"plain", 0, 1000, false, 1.0f, 120, 64, 400},
        {"reflected", FXF_OPTION1, 500, false, 1.0f, 120, 64, 400},
        {"powered", FXF_OPTION2, 1000, true, 1.5f, 160, 0, 400},
        {"powered and weak", FXF_OPTION2 | FXF_OPTION3, 1000, true, 1.0f, 160, 0, 200},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        clentity_s &owner = cl_entities[7];
        RemoveEffectList(&owner.effects);
        // The flight is along +y only, so velocity[1] holds the whole speed and a puff thrown back
        // has a negative y velocity.
        const vec3_t at = {0, 0, 0}, along = {0, 1, 0};
        PF_WriteEffect(nullptr, FX_FLYING_FIST, c.flags, at, "t", along);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *fist = owner.effects;
        ASSERT_NE(fist, nullptr);
        EXPECT_NEAR(fist->velocity[1], c.speed, 1e-2f);
        EXPECT_TRUE(fist->flags & FXF_FREE_MOVE) << "it flies on by itself";
        EXPECT_EQ((fist->flags & CEF_NO_DRAW) == 0, c.drawn);
        EXPECT_EQ(fist->r.model != nullptr, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(fist->r.skin_index, 1);
            EXPECT_FLOAT_EQ(fist->r.scale, c.scale);
        }
        ASSERT_NE(fist->dlight, nullptr);
        EXPECT_FLOAT_EQ(fist->dlight->intensity, c.light);
        EXPECT_EQ(fist->dlight->color[0], 255);
        EXPECT_EQ(fist->dlight->color[1], c.green);

        int puffs = 0;
        // Only the fist's own update runs, so no puff ages or is removed, and the growth of the
        // list is exactly what one step made.
        for (int step = 1; step <= 30; step++) {
            const int before = CountOfType(clientEnts, FX_FLYING_FIST);
            ASSERT_TRUE(fist->update(fist, &owner));
            EXPECT_EQ(fist->update_period, 20);
            const int made = CountOfType(clientEnts, FX_FLYING_FIST) - before;
            puffs += made;
            // effect_data[11] holds the trail's strength, which loses one per update whatever the
            // clock says: 32 - 23 = 9.
            if (step == 23) {
                EXPECT_EQ(fist->effect_data[11], 9) << "32 down to 9 in 23 steps";
            }
            // Once the strength has run down, a step makes one or two puffs. The weak ball is left
            // out because it may skip a step, so only its total is checked to be above zero.
            if (step > 23 && !(c.flags & FXF_OPTION3)) {
                EXPECT_GE(made, 1);
                EXPECT_LE(made, 2);
            }
        }
        EXPECT_GT(puffs, 0);
        for (client_entity_s *p = clientEnts; p; p = p->next) {
            if (p->effect_id != FX_FLYING_FIST)
                continue;
            EXPECT_LT(p->velocity[1], 0) << "thrown back along the flight";
            EXPECT_GE(p->velocity[1], -c.max_back - 1e-2f);
            EXPECT_LT(p->d_alpha, 0);
            // RF_LIGHT_FULL may cover several bits, so the comparison asks for all of them and not
            // just for one.
            EXPECT_EQ(p->r.flags & RF_LIGHT_FULL, RF_LIGHT_FULL);
        }
    }
}

TEST_F(FxFist, TheBurstEndsWithAPuffThatStaysWithTheLight)
{
    // FXF_OPTION3 dims the light by a fifth, from 150 to 120 or from 200 to 160, and leaves the
    // number of puffs alone. Only FXF_OPTION1 leaves a scorch mark, although the wall is there in
    // every case.
    struct {
        const char *what;
        int         flags;
        int         lo, hi;  // puffs
        float       light;
        byte        green;
        bool        chunks, scorch;
    } cases[] = {
        {"plain", 0, 8, 12, 150, 64, false, false},
        {"plain, small", FXF_OPTION3, 8, 12, 120, 64, false, false},
        {"powered", FXF_OPTION2, 12, 16, 200, 0, true, false},
        {"powered, small", FXF_OPTION2 | FXF_OPTION3, 12, 16, 160, 0, true, false},
        {"against a wall", FXF_OPTION1, 8, 12, 150, 64, false, true},
    };
    nvtest::FxWorld world;
    // A surface 40 units below the impact that faces up, so the downward flight runs straight into
    // it.
    world.Plane(0, 0, -40, 0, 0, 1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        // The fist sends its flight direction, into the wall.
        const vec3_t at = {0, 0, 0}, into = {0, 0, -1};
        PF_WriteEffect(nullptr, FX_FLYING_FIST_EXPLODE, c.flags, at, "d", into);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        int              puffs = 0, lit = 0, chunks = 0;
        client_entity_s *last = nullptr;
        for (client_entity_s *e = clientEnts; e; e = e->next) {
            // Scorch marks are skipped first, because the next test takes every entity with
            // another id for a stone chunk.
            if (e->effect_id == FX_SCORCHMARK)
                continue;
            if (e->effect_id != FX_FLYING_FIST_EXPLODE) {
                chunks++;
                continue;
            }
            puffs++;
            // The light marks the last puff. It lives 500 ms against 1000 for the others, and
            // exactly one puff may carry it.
            if (e->dlight) {
                lit++;
                last = e;
            } else {
                EXPECT_EQ(e->update_period, 1000);
            }
        }
        EXPECT_GE(puffs, c.lo);
        EXPECT_LE(puffs, c.hi);
        ASSERT_EQ(lit, 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->update_period, 500);
        EXPECT_FLOAT_EQ(VectorLength(last->velocity), 0) << "it stays at the impact";
        EXPECT_FLOAT_EQ(last->dlight->intensity, c.light);
        EXPECT_EQ(last->dlight->color[1], c.green);
        EXPECT_FLOAT_EQ(last->dlight->d_intensity, -50);
        EXPECT_EQ(chunks > 0, c.chunks) << "stone chunks when powered";
        EXPECT_EQ(CountOfType(clientEnts, FX_SCORCHMARK), c.scorch ? 1 : 0);
    }
}
