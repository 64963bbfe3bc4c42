// The teleport: arriving bursts points out and leaving draws them in, red or
// green by the option, as many as detail allows; the pad's swirl is culled
// by distance at every detail.
#include "support/fx_fixture.h"
#include "support/fx_world.h"

using FxTeleport = nvtest::FxFullDetailTest;

TEST_F(FxTeleport, ArrivingBurstsOutAndLeavingFallsInByColourAndDetail)
{
    struct {
        const char *what;
        int         type, flags;
        const char *detail;
        float       scale;
        bool        green;
    } cases[] = {
        {"arriving", FX_PLAYER_TELEPORT_IN, 0, "2", 1.8f, false},
        {"arriving, green", FX_PLAYER_TELEPORT_IN, FXF_OPTION1, "2", 1.8f, true},
        {"arriving at detail 0", FX_PLAYER_TELEPORT_IN, 0, "0", 1.8f, false},
        {"leaving", FX_PLAYER_TELEPORT_OUT, 0, "2", 0.5f, false},
        {"leaving at detail 1, green", FX_PLAYER_TELEPORT_OUT, FXF_OPTION1, "1", 0.5f, true},
    };
    clentity_s &owner = cl_entities[1];
    // These point at the model slots, so the final comparison shows which sprite was chosen
    // without needing it loaded. Later rows overwrite earlier ones, so it compares the two leaving
    // effects.
    model_s   **red_sprite = nullptr, **green_sprite = nullptr;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The detail must be set before the effect is made, as the points are created with it. The
        // expected GetScaledCount(250) then follows the same setting.
        Cvar_Set("r_detail", c.detail);
        client_entity_s *flash = OwnedEffect(owner, c.type, c.flags);
        ASSERT_NE(flash, nullptr);
        EXPECT_FLOAT_EQ(flash->r.scale, c.scale);
        EXPECT_EQ(flash->d_scale > 0, c.type == FX_PLAYER_TELEPORT_OUT) << "the leaving flash grows";
        EXPECT_EQ(flash->add_to_view, LinkedEntityUpdatePlacement) << "it stays on the player";
        EXPECT_EQ(flash->r.flags, RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL);
        EXPECT_EQ(nvtest::CountParticles(flash), GetScaledCount(250));
        for (const client_particle_s *p = flash->particles; p; p = p->next) {
            EXPECT_EQ(p->type, PARTICLE_POINT);
            // The chosen channel, 0 for red or 1 for green, is full, and the other two are equal,
            // so the tint runs from pure colour to white.
            EXPECT_EQ(p->color[c.green ? 1 : 0], 255);
            EXPECT_EQ(p->color[c.green ? 0 : 1], p->color[2]);
            if (c.type == FX_PLAYER_TELEPORT_IN) {
                // The small slack covers rounding, as the speed is the length of a computed
                // vector.
                EXPECT_GE(VectorLength(p->velocity), 370 - 1e-2f);
                // A negative dot product means the acceleration points against the motion.
                EXPECT_LT(DotProduct(p->velocity, p->acceleration), 0) << "slows as it goes out";
            } else {
                EXPECT_EQ(p->color[3], 1) << "fades in";
                // Leaving points start in a shell 60 to 70 units from the flash's own origin, and
                // an acceleration opposed to that offset pulls them to the centre.
                EXPECT_GE(VectorLength(p->origin), 60 - 1e-2f);
                EXPECT_LE(VectorLength(p->origin), 70 + 1e-2f);
                EXPECT_LT(DotProduct(p->origin, p->acceleration), 0) << "falls into the player";
            }
        }
        (c.green ? green_sprite : red_sprite) = flash->r.model;
        // The flash is removed so that the next row starts with an owner that has no effects.
        RemoveEffectList(&owner.effects);
    }
    EXPECT_NE(red_sprite, green_sprite) << "the option takes the second sprite";
    Cvar_Set("r_detail", "2");
}

TEST_F(FxTeleport, ThePadSwirlsCulledByDistanceAtEveryDetail)
{
    clentity_s &owner = cl_entities[30];
    for (const char *detail : {"0", "1", "2"}) {
        SCOPED_TRACE(detail);
        Cvar_Set("r_detail", detail);
        client_entity_s *pad = OwnedEffect(owner, FX_TELEPORT_PAD);
        ASSERT_NE(pad, nullptr);
        EXPECT_FLOAT_EQ(pad->r.origin[2], 10);
        EXPECT_TRUE(pad->flags & CEF_THINK_IN_VIEW);
        // The updates are called directly, with no step that ages the particles, so those from the
        // four calls pile up and can be counted together.
        for (int i = 0; i < 4; i++)
            ASSERT_TRUE(pad->update(pad, &owner));
        int sphere = 0, cylinder = 0;
        for (const client_particle_s *p = pad->particles; p; p = p->next) {
            EXPECT_TRUE(p->type & PFL_NEARFAR_CULL);
            // The motion kind is a field within the type, so it is masked out before comparing;
            // each comparison adds 0 or 1.
            sphere += (p->type & PFL_MOVE_MASK) == PFL_MOVE_SPHERE;
            cylinder += (p->type & PFL_MOVE_MASK) == PFL_MOVE_CYL_Z;
        }
        // Each update makes GetScaledCount(2) particles of either motion, so four updates give
        // four times that of each.
        EXPECT_EQ(sphere, 4 * GetScaledCount(2));
        EXPECT_EQ(cylinder, sphere);
        RemoveEffectList(&owner.effects);
    }
    // Later tests expect full detail, so the setting goes back to 2.
    Cvar_Set("r_detail", "2");
}
