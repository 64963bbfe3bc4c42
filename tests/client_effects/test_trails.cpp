// Motes under water, corpse removal, the leader's and the feet's trails,
// and ropes from the server's writer: how many motes each detail makes and
// where they stay, the ring a removed corpse leaves, trails that end with
// their signal, and ropes free and held, with entity numbers and kinds from
// the stream checked.
#include "qcommon/references.h"
#include "support/fx_fixture.h"
#include "support/fx_world.h"

#include <cmath>

namespace {

template <typename... Args> std::vector<byte> Effect(int type, int flags, const vec3_t at, const char *fmt, Args... a)
{
    // The effect is written for the world and taken back as raw bytes, which a test can then put
    // in a message block or in an entity's buffer.
    PF_WriteEffect(nullptr, type, flags, at, fmt, a...);
    return nvtest::TakeWorldEffects();
}

float EndX(const rentity_s &r) { return r.end_x; }
float EndZ(const rentity_s &r) { return r.end_z; }

}  // namespace

// Fixture for effects that follow the player: entity 1 starts with no effect flags at the origin,
// the effects are registered afresh at full detail, and teardown frees any references a test
// attached.
class FxTrails : public nvtest::FxTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines after it use the client state it prepares.
        // Old effects are cleared before registering.
        FxTest::SetUp();
        Cvar_Set("r_detail", "2");
        fxe.Clear();
        RegisterClientEffects();
        player.current.entity_number = 1;
        player.current.effect_flags = 0;
        VectorClear(player.lerp_origin);
    }
    void TearDown() override
    {
        Cvar_Set("cl_camera_under_surface", "0");
        // A test may have hung references on the player. They are freed and the pointer cleared
        // before the base teardown, so that nothing is left pointing at them.
        if (player.reference_info)
            LERPedReferences_delete(static_cast<LERPedReferences_s *>(player.reference_info));
        player.reference_info = nullptr;
        FxTest::TearDown();
    }
    // Runs the effects for ms in steps of step, clearing the culled mark before each one so that
    // the player's effects count as in view. A remainder is rounded up: 100 in steps of 30 runs
    // four.
    void Seen(int ms, int step)
    {
        for (int t = 0; t < ms; t += step) {
            for (client_entity_s *e = player.effects; e; e = e->next)
                e->flags &= ~CEF_CULLED;
            nvtest::RunEffects(step, step);
        }
    }
    // Bound to the global entity slot, so flags and positions set through it are what the effects
    // themselves read.
    clentity_s &player = cl_entities[1];
};

TEST_F(FxTrails, MotesSurroundTheEyeUnderWaterByDetailAndGoWhenItSurfaces)
{
    struct {
        const char *detail;
        int         motes;
    } cases[] = {{"0", 0}, {"1", 150}, {"2", 300}};
    // Away from the origin, so motes seeded round the world's centre would fail the distance
    // check.
    VectorSet(cl.refdef.view_origin, 100, 200, 300);
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "detail " << c.detail);
        Cvar_Set("r_detail", c.detail);
        fxe.Clear();
        ASSERT_TRUE(ParseBuffer(&player, Effect(FX_WATER_PARTICLES, 0, vec3_origin, nullptr), 1));
        ASSERT_EQ(CountEffects(player.effects), 2) << "the motes and the bubbles";
        Seen(300, 100);
        EXPECT_EQ(nvtest::CountParticles(player.effects), 0) << "dry";
        Cvar_Set("cl_camera_under_surface", "1");
        Seen(100, 100);
        int motes = 0;
        // Both effects are searched, and the point type tells the motes from the bubbles.
        for (client_entity_s *e = player.effects; e; e = e->next)
            for (client_particle_s *p = e->particles; p; p = p->next)
                if (p->type == PARTICLE_POINT) {
                    motes++;
                    // The motes fill a cube reaching 100 units each way from the eye, so a corner
                    // is 100 * sqrt(3), about 173, away; the extra unit allows for movement in the
                    // step.
                    EXPECT_LE(Distance(p->origin, cl.refdef.view_origin), 100 * std::sqrt(3.0f) + 1);
                }
        EXPECT_EQ(motes, c.motes);
        // The eye moves on: the motes far behind are seeded again round it.
        VectorSet(cl.refdef.view_origin, 1000, 200, 300);
        Seen(100, 100);
        for (client_entity_s *e = player.effects; e; e = e->next)
            for (client_particle_s *p = e->particles; p; p = p->next)
                if (p->type == PARTICLE_POINT) {
                    // The eye jumped 900 units, which leaves each mote out of range. Reseeded ones
                    // start 100 units from the eye, not spread through the cube.
                    EXPECT_NEAR(Distance(p->origin, cl.refdef.view_origin), 100, 0.5f);
                }
        Cvar_Set("cl_camera_under_surface", "0");
        Seen(100, 100);
        motes = 0;
        for (client_entity_s *e = player.effects; e; e = e->next)
            for (client_particle_s *p = e->particles; p; p = p->next)
                motes += p->type == PARTICLE_POINT;
        EXPECT_EQ(motes, 0) << "freed on surfacing";
        EXPECT_EQ(CountEffects(player.effects), 2) << "both stay with the player";
        // The eye goes back so that the next detail starts from the same place.
        VectorSet(cl.refdef.view_origin, 100, 200, 300);
    }
}

TEST_F(FxTrails, ARemovedCorpseLeavesARingOfAtLeastEightAndIsGoneIn600ms)
{
    for (const char *detail : {"0", "2"}) {
        SCOPED_TRACE(detail);
        Cvar_Set("r_detail", detail);
        fxe.Clear();
        ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_CORPSE_REMOVE, 0, vec3_origin, nullptr)})));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        int ring = 0;
        // Only the low seven bits of the type are compared, so flags in the higher bits don't hide
        // a ring particle.
        for (client_particle_s *p = clientEnts->particles; p; p = p->next)
            if ((p->type & 0x7f) == 36) {
                ring++;
                EXPECT_NEAR(std::hypot(p->velocity[0], p->velocity[1]), 120, 1e-2f);
            }
        // The lower bound matters at detail 0, where scaling alone could thin the ring too far.
        EXPECT_GE(ring, 8);
        EXPECT_LE(ring, 20);
        // 580 ms is just short of the end and 40 more makes 620, so the two checks bracket the 600
        // ms.
        nvtest::RunEffects(580, 20);
        EXPECT_NE(clientEnts, nullptr);
        nvtest::RunEffects(40, 20);
        EXPECT_EQ(clientEnts, nullptr);
    }
}

TEST_F(FxTrails, TheLeaderCirclesAndFeetTrailsEndWithTheirSignal)
{
    ASSERT_TRUE(ParseBuffer(&player, Effect(FX_LEADER, 0, vec3_origin, nullptr), 1));
    ASSERT_EQ(CountEffects(player.effects), 1);
    // Two steps of 60 ms give two thinks, and two particles from each make the four.
    Seen(120, 60);
    EXPECT_EQ(nvtest::CountParticles(player.effects), 4) << "two each think, opposite each other";

    fxe.Clear();
    // The player holds these references from here on, and TearDown frees them.
    auto *refs = LERPedReferences_new(0);
    player.reference_info = refs;
    // Slots 2 and 3 are the feet: five units to either side and 20 below the player's origin.
    VectorSet(refs->references[2].origin, 0, 5, -20);
    VectorSet(refs->references[3].origin, 0, -5, -20);
    player.current.effect_flags = EF_SPEED;
    ASSERT_TRUE(ParseBuffer(&player, Effect(FX_FEET_TRAIL, 0, vec3_origin, nullptr), 1));
    ASSERT_EQ(CountEffects(player.effects), 2);
    for (int t = 0; t < 500; t += 50) {
        // The stamp is in seconds while cl.time is in milliseconds. It is renewed each step so
        // that the references count as current.
        refs->last_update = float(cl.time) * 0.001f;
        // The trail needs movement: ten steps of 10 units carry the player 100 units.
        player.lerp_origin[0] += 10;
        Seen(50, 50);
    }
    EXPECT_GT(nvtest::CountParticles(player.effects), 0) << "a glowing trail behind the feet";
    player.current.effect_flags = 0;
    // Clearing the signal stops new particles, but the effects must outlive the ones already
    // drawn.
    Seen(100, 50);
    EXPECT_EQ(CountEffects(player.effects), 2) << "its particles finish first";
    Seen(1600, 50);
    EXPECT_EQ(player.effects, nullptr);
}

TEST_F(FxTrails, AFreeRopeHangsFromItsTopToItsMovingEnd)
{
    clentity_s &end = cl_entities[20];
    VectorSet(end.current.origin, 0, 0, -128);
    const vec3_t top = {0, 0, 0}, b = {0, 0, -64}, c = {0, 0, -128};
    for (int kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        fxe.Clear();
        // The parameters are two entity numbers, the kind and three points. The first number, 1,
        // is the player, whose held bit hides the rope below; the second, 20, is the moving end.
        ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_ROPE, 0, top, "ssbvvv", 1, 20, kind, top, b, c)})));
        ASSERT_EQ(CountEffects(clientEnts), 1);
        client_entity_s *rope = clientEnts;
        EXPECT_EQ(rope->r.root_joint, SPRITE_LINE);
        ASSERT_NE(rope->r.model, nullptr);
        EXPECT_NE(*rope->r.model, nullptr) << "its segment sprite is in the data";
        // The radius is twice the sum of the distances from the top to the other two points, here
        // 384, which leaves room for the rope to swing.
        EXPECT_FLOAT_EQ(rope->radius, 2 * (64 + 128));
        nvtest::RunEffects(34, 17);
        EXPECT_FALSE(rope->flags & CEF_NO_DRAW);
        EXPECT_NEAR(EndZ(rope->r), -128, 1e-3f);
        // The rope is 128 units long, and 128 / 64 is 2.
        EXPECT_NEAR(rope->r.tile_count, 2.0f, 1e-3f) << "a texture every 64 units";
        // The end swings: the drawn end follows within two samples.
        VectorSet(end.current.origin, 40, 0, -120);
        nvtest::RunEffects(250, 10);
        EXPECT_NEAR(EndX(rope->r), 40, 1e-3f);
        // Held, it hides; the held pieces show instead.
        player.current.effect_flags = EF_ROPE_HELD;
        nvtest::RunEffects(17, 17);
        EXPECT_TRUE(rope->flags & CEF_NO_DRAW);
        player.current.effect_flags = 0;
        nvtest::RunEffects(17, 17);
        EXPECT_FALSE(rope->flags & CEF_NO_DRAW) << "released, it shows again";
        // The end is put back so that the next kind starts from a straight rope.
        VectorSet(end.current.origin, 0, 0, -128);
    }
    // Kinds 0 to 3 are valid, so 4 is the first bad one and 255 the largest a byte holds. End 0
    // and end 5000 are refused as entity numbers.
    for (auto bad : {std::pair{4, 20}, std::pair{255, 20}, std::pair{0, 0}, std::pair{0, 5000}}) {
        SCOPED_TRACE(testing::Message() << "kind " << bad.first << " end " << bad.second);
        fxe.Clear();
        // A bad rope drops only itself: the parse still succeeds, and the corpse effect behind it
        // can start only if the rope's parameters were read in full.
        ASSERT_TRUE(ParseMessage(nvtest::Block({Effect(FX_ROPE, 0, top, "ssbvvv", 1, bad.second, bad.first, top, b, c),
                                                Effect(FX_CORPSE_REMOVE, 0, vec3_origin, nullptr)})));
        EXPECT_EQ(CountEffects(clientEnts), 1) << "refused, and the next effect made";
    }
}

TEST_F(FxTrails, AHeldRopeIsSixPiecesOnTheHolderUntilTheGrabEnds)
{
    clentity_s &end = cl_entities[20];
    VectorSet(end.current.origin, 0, 0, -200);
    VectorSet(player.lerp_origin, 0, 0, -100);
    const vec3_t top = {0, 0, 0}, b = {0, 0, -64}, c = {0, 0, -200};
    // The held bit is set before the parse, so the pieces begin with the grab already under way.
    player.current.effect_flags = EF_ROPE_HELD;
    ASSERT_TRUE(ParseBuffer(&player, Effect(FX_ROPE, FXF_OPTION1, top, "ssbvvv", 1, 20, 0, top, b, c), 1));
    ASSERT_EQ(CountEffects(player.effects), 6);
    float lowest = 0;
    int   above_hands = 0;
    for (client_entity_s *e = player.effects; e; e = e->next) {
        // The ends are worked out when a piece is placed in the view, so this call has to come
        // before they are read.
        e->add_to_view(e, &player);
        lowest = std::fmin(lowest, EndZ(e->r));
        // The hands are 32 units above the holder's origin: -100 + 32 = -68.
        above_hands += std::fabs(EndZ(e->r) - (-68)) < 1e-3f;
    }
    EXPECT_EQ(above_hands, 1) << "the top piece ends at the hands";
    // Four quarters of the 108 units from below the hands to the end, each
    // leaning a tenth more toward the anchor above.
    EXPECT_NEAR(lowest, -92 - 27 * (1 + 0.9f + 0.8f + 0.7f), 0.05f) << "the tail curves up from the rope's end";
    nvtest::RunEffects(3000, 100);
    EXPECT_EQ(CountEffects(player.effects), 6) << "kept while held";

    // Let go: each piece goes at its next update once a second has passed.
    player.current.effect_flags = 0;
    // 1100 ms in steps of 100 passes the second with one more update for the pieces to go in.
    nvtest::RunEffects(1100, 100);
    EXPECT_EQ(player.effects, nullptr);

    // A grab that never comes: hidden once the second has passed.
    fxe.Clear();
    ASSERT_TRUE(ParseBuffer(&player, Effect(FX_ROPE, FXF_OPTION1, top, "ssbvvv", 1, 20, 0, top, b, c), 1));
    ASSERT_EQ(CountEffects(player.effects), 6);
    // Only the clock moves and no update runs, so the pieces still exist and add_to_view by itself
    // must hide them.
    cl.time += 1001;
    for (client_entity_s *e = player.effects; e; e = e->next) {
        e->add_to_view(e, &player);
        EXPECT_TRUE(e->flags & CEF_NO_DRAW);
    }
}
