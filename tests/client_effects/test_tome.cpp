// The companions: the book and the torch circle the player while their bit
// is set and spiral in once it clears; the book goes even if its bit comes
// back, the torch pauses where it is.
#include "support/fx_fixture.h"

#include <cmath>

using FxTome = nvtest::FxFullDetailTest;

namespace {

float Reach(const client_entity_s *e, const clentity_s &owner)
{
    // Height is left out because the companions also bob up and down. An owner at x 100 and a book
    // at x 120 on the same y give 20.
    return std::hypot(e->r.origin[0] - owner.lerp_origin[0], e->r.origin[1] - owner.lerp_origin[1]);
}

}  // namespace

TEST_F(FxTome, TheCompanionsCircleWhileTheirBitIsSetAndSpiralInOnceItClears)
{
    struct {
        const char *what;
        int         type;
        unsigned    bit;
        float       radius;
        int         homing;  // updates from the bit clearing to the end
    } cases[] = {
        {"the tome", FX_TOME_OF_POWER, EF_POWERUP, 20, 30},
        {"the torch", FX_PLAYER_TORCH, EF_LIGHT, 38, 50},
    };
    clentity_s &owner = cl_entities[1];
    // Off the origin, so a companion circling the world's centre instead of its owner would fail.
    VectorSet(owner.lerp_origin, 100, 200, 0);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        owner.current.effect_flags = c.bit;
        client_entity_s *e = OwnedEffect(owner, c.type);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->dlight, nullptr);
        // Twenty updates at 100 ms cover two seconds of circling.
        for (int i = 0; i < 20; i++) {
            cl.time += 100;
            ASSERT_TRUE(e->update(e, &owner));
            // The position is measured after add_to_view, so the update and the placing are
            // checked as a pair.
            e->add_to_view(e, &owner);
            EXPECT_NEAR(Reach(e, owner), c.radius, 1e-2f);
            // The book stays within 12 units of height 15, the torch within 16 of height 25.
            EXPECT_GE(e->r.origin[2], c.type == FX_TOME_OF_POWER ? 3 : 9);
            EXPECT_LE(e->r.origin[2], c.type == FX_TOME_OF_POWER ? 27 : 41);
        }
        if (c.type == FX_TOME_OF_POWER) {
            EXPECT_GE(e->dlight->intensity, 130);
            EXPECT_LE(e->dlight->intensity, 170) << "the light pulses";
        }

        owner.current.effect_flags = 0;
        int   lived = 0;
        float last = c.radius;
        // The update runs before the cap is tested, and only updates that return true are counted.
        // At 100 ms each, 30 is three seconds and 50 is five.
        while (e->update(e, &owner) && lived < 100) {
            cl.time += 100;
            lived++;
            e->add_to_view(e, &owner);
            EXPECT_LE(Reach(e, owner), last + 1e-3f) << "spiralling in";
            last = Reach(e, owner);
        }
        EXPECT_EQ(lived, c.homing);
        EXPECT_LT(e->d_alpha, 0) << "fading";
        RemoveEffectList(&owner.effects);
    }
    owner.current.effect_flags = 0;
}

TEST_F(FxTome, TheBookGoesEvenIfItsBitReturnsButTheTorchWaits)
{
    clentity_s &owner = cl_entities[1];
    for (int type : {FX_TOME_OF_POWER, FX_PLAYER_TORCH}) {
        SCOPED_TRACE(type);
        const unsigned bit = type == FX_TOME_OF_POWER ? EF_POWERUP : EF_LIGHT;
        // The bit is clear from the start, so the homing count already runs down in the first five
        // updates.
        owner.current.effect_flags = 0;
        client_entity_s *e = OwnedEffect(owner, type);
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 5; i++)
            ASSERT_TRUE(e->update(e, &owner));
        // This slot holds the updates left. The clock stands still in this test, so the count
        // depends on calls and not on time.
        const intptr_t left = e->effect_data[11];
        owner.current.effect_flags = bit;
        int lived = 0;
        // The cap is tested first here, so a torch that never ends gets exactly 200 updates.
        while (lived < 200 && e->update(e, &owner))
            lived++;
        if (type == FX_TOME_OF_POWER) {
            // The update that reaches the end returns false and isn't counted: 10 left would give
            // nine true results.
            EXPECT_EQ(lived, left - 1) << "the book still vanishes";
        } else {
            EXPECT_EQ(lived, 200) << "the torch stops counting";
            EXPECT_EQ(e->effect_data[11], left);
        }
        RemoveEffectList(&owner.effects);
    }
    owner.current.effect_flags = 0;
}
