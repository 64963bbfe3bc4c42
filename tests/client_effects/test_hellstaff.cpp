// The hellstaff: the bolt's flight and ten-second life, its hit, and the
// powered laser along the beam for any direction (length 0 still makes a
// spark), with its scorch and burn ring.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

using FxHellstaff = nvtest::FxFullDetailTest;

namespace {

using nvtest::CountOfType;

// Counts the entities that pass all three tests: effect id -1, not drawn, and carrying a light.
// Anything drawn or unlit on the same list is left out.
int Holders(const client_entity_s *list)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->effect_id == -1 && (list->flags & CEF_NO_DRAW) && list->dlight;
    return n;
}

// Finds the burn by its update period of 1000 among the undrawn entities with id -1. It returns
// the first match, or null when there is none, and the burn test relies on that null for the cases
// that must not burn.
const client_entity_s *Burn()
{
    for (const client_entity_s *e = clientEnts; e; e = e->next)
        if (e->effect_id == -1 && (e->flags & CEF_NO_DRAW) && e->update_period == 1000)
            return e;
    return nullptr;
}

}  // namespace

TEST_F(FxHellstaff, TheBoltFliesAtItsSpeedAndIsGoneAfterTenSeconds)
{
    // The option flag halves the bolt's speed from 1000 to 500; everything else checked here must
    // be the same for both.
    for (int flags : {0, FXF_OPTION1}) {
        SCOPED_TRACE(flags);
        clentity_s &owner = cl_entities[9];
        // The head of this list is taken to be the bolt below, so nothing may be left on it from
        // before.
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 0}, along = {1, 0, 0};
        PF_WriteEffect(nullptr, FX_HELLBOLT, flags, at, "t", along);
        ASSERT_TRUE(ParseBuffer(&owner, nvtest::TakeWorldEffects(), 1));
        client_entity_s *bolt = owner.effects;
        ASSERT_NE(bolt, nullptr);
        EXPECT_NEAR(bolt->velocity[0], flags ? 500 : 1000, 1e-2f);
        EXPECT_EQ(bolt->r.flags, RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA);
        EXPECT_FLOAT_EQ(bolt->r.scale, 0.5f);
        EXPECT_EQ(bolt->r.color[0], 255);
        EXPECT_EQ(bolt->r.color[1], 128);
        EXPECT_EQ(bolt->r.color[2], 64);
        ASSERT_NE(bolt->dlight, nullptr);
        EXPECT_FLOAT_EQ(bolt->dlight->intensity, 120);
        // The two runs bracket the end of the bolt's life: it must still be there at 9900 ms and
        // be gone by 10100 ms.
        nvtest::RunEffects(9900, 100);
        EXPECT_NE(owner.effects, nullptr);
        nvtest::RunEffects(200, 100);
        EXPECT_EQ(owner.effects, nullptr) << "at most ten seconds";
    }
}

TEST_F(FxHellstaff, TheBoltsHitFlaresWithEightSparksAndScorchesOnlyWhenAsked)
{
    nvtest::FxWorld world;
    // A wall through x = 40 that faces back along -x. The hit is sent towards +x, so the scorch
    // mark has a surface to land on.
    world.Plane(40, 0, 0, -1, 0, 0);
    for (int flags : {0, FXF_OPTION1}) {
        SCOPED_TRACE(flags);
        fxe.Clear();
        const vec3_t at = {0, 0, 0}, into = {1, 0, 0};
        PF_WriteEffect(nullptr, FX_HELLBOLT_EXPLODE, flags, at, "d", into);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        ASSERT_EQ(Holders(clientEnts), 1);
        EXPECT_EQ(nvtest::CountParticles(clientEnts), 8);
        EXPECT_EQ(CountOfType(clientEnts, FX_SCORCHMARK), flags ? 1 : 0);
    }
}

TEST_F(FxHellstaff, TheLaserRunsAlongItsBeamForAnyDirection)
{
    // The length is sent in units of eight, so 32 is a beam of 256 units. The expected sparks are
    // half the length sent, one for every 16 units (32 gives 16, 10 gives 5), but never fewer than
    // one.
    struct {
        const char *what;
        vec3_t      dir;
        int         length;  // in eights
        int         sparks;
    } cases[] = {
        {"level", {1, 0, 0}, 32, 16},
        {"upwards", {0.6f, 0, 0.8f}, 32, 16},
        {"downwards", {0, -0.6f, -0.8f}, 32, 16},
        {"straight down", {0, 0, -1}, 10, 5},
        {"no length: one spark at the origin", {1, 0, 0}, 0, 1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t at = {10, 20, 30};
        PF_WriteEffect(nullptr, FX_HELLSTAFF_POWER, 0, at, "tb", c.dir, c.length);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        int                    beams = 0;
        const client_entity_s *core = nullptr;
        for (const client_entity_s *e = clientEnts; e; e = e->next) {
            // Only line sprites are beams. A line starts at prev_origin and ends at (end_x,
            // prev_weight, end_z), so prev_weight holds the y of the end.
            if (e->r.root_joint != SPRITE_LINE)
                continue;
            beams++;
            EXPECT_EQ(e->r.flags & (RF_BLEND_ADD | RF_BLEND_EXTRA), RF_BLEND_ADD | RF_BLEND_EXTRA);
            const vec3_t end = {e->r.end_x, e->r.prev_weight, e->r.end_z};
            vec3_t       run;
            VectorSubtract(end, e->r.prev_origin, run);
            EXPECT_NEAR(VectorLength(run), c.length * 8, 0.05f);
            // A beam of length 0 has no direction to compare. For the others, a flipped axis fails
            // clearly: (0.6, 0, 0.8) against (0.6, 0, -0.8) gives a dot product of -0.28.
            if (c.length) {
                VectorNormalize(run);
                EXPECT_GT(DotProduct(run, c.dir), 0.999f) << "along the beam, not mirrored";
            }
            // The sparks hang on the core and not on the glow, which is how the two lines are told
            // apart.
            if (e->particles)
                core = e;
        }
        EXPECT_EQ(beams, 2) << "the core and its glow";
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(nvtest::OwnParticles(core), c.sparks);
        for (const client_particle_s *p = core->particles; p; p = p->next) {
            vec3_t d;
            VectorSubtract(p->origin, at, d);
            // Particle origins are world positions here, so the beam's start is subtracted before
            // measuring. With length 0 the single spark must sit on the start itself.
            EXPECT_LE(VectorLength(d), c.length * 8 + 1e-3f) << "on the beam, in the world";
        }
    }
}

TEST_F(FxHellstaff, TheBurnRingsTheBeamAndBendsBackTowardTheShooter)
{
    nvtest::FxWorld world;
    // A floor at z = -100, just past the end of the downward beam, so that the scorching case has
    // something to mark.
    world.Plane(0, 0, -100, 0, 0, 1);
    struct {
        const char *what;
        int         type, flags;
        bool        burn, scorch;
    } cases[] = {
        {"the laser, plain", FX_HELLSTAFF_POWER, 0, false, false},
        {"the laser, burning", FX_HELLSTAFF_POWER, FXF_OPTION1, true, false},
        {"the laser, scorching", FX_HELLSTAFF_POWER, FXF_OPTION2, false, true},
        {"a burn of its own", FX_HELLSTAFF_POWER_BURN, 0, true, false},
    };
    const vec3_t down = {0, 0, -1};
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        const vec3_t at = {0, 0, 0};
        if (c.type == FX_HELLSTAFF_POWER)
            PF_WriteEffect(nullptr, FX_HELLSTAFF_POWER, c.flags, at, "tb", down, 12);  // 96 units: 4 short of the floor
        else
            PF_WriteEffect(nullptr, FX_HELLSTAFF_POWER_BURN, c.flags, at, "t", down);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        EXPECT_EQ(CountOfType(clientEnts, FX_SCORCHMARK), c.scorch ? 1 : 0);
        const client_entity_s *burn = Burn();
        ASSERT_EQ(burn != nullptr, c.burn);
        // The cases without a burn end here, since the remaining checks read through the pointer.
        if (!burn)
            continue;
        // The laser's burn sits at the far end of the beam, 12 * 8 = 96 units down, while a burn
        // sent on its own stays at the origin it was sent with.
        EXPECT_NEAR(burn->r.origin[2], c.type == FX_HELLSTAFF_POWER ? -96 : 0, 1e-3f);
        EXPECT_EQ(nvtest::OwnParticles(burn), 9);
        for (const client_particle_s *p = burn->particles; p; p = p->next) {
            // The beam points down -z, so a z speed of +8 is against it. The sideways speed of 32
            // lies in the xy plane, which is square to this beam; a beam in another direction
            // would need other axes here.
            EXPECT_NEAR(p->velocity[2], 8, 1e-3f) << "back up the beam";
            EXPECT_NEAR(std::hypot(p->velocity[0], p->velocity[1]), 32, 1e-3f) << "a ring about its axis";
        }
    }
}
