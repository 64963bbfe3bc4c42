// Player movement through forged maps, in both precisions.
#include "qcommon/pmove.h"
#include "support/collision_fixture.h"
#include "support/standing_player.h"
#include "support/startup.h"

#include <cmath>

using namespace nvtest;

namespace {

// World hits name a marker entity, as client prediction does, so that ground
// and step decisions treat them as entity hits.
edict_s *const WORLD = WorldMarker();

const vec3_t    PLAYER_MIN = {-14, -14, -34};
const vec3_t    PLAYER_MAX = {14, 14, 25};
constexpr float FLOOR_Z = 34.125f;  // standing on the room's floor

short Angle(float degrees) { return static_cast<short>(static_cast<int>(degrees * 65536 / 360) & 0xffff); }

struct Command {
    int   msec = 50;
    float yaw = 0;
    int   forward = 0, side = 0, up = 0;
    float pitch = 0;
};

// One player and its movement record, kept between commands as a caller does.
struct Player : standing_player_s {
    bool full;

    Player(const Vec3 &at, bool full_precision, bool with_intent = true) : full(full_precision)
    {
        const vec3_t where = {static_cast<float>(at[0]), static_cast<float>(at[1]), static_cast<float>(at[2])};
        Place(where, PLAYER_MIN, PLAYER_MAX, with_intent);
    }

    void Run(const Command &c)
    {
        memset(&pm.cmd, 0, sizeof(pm.cmd));
        pm.cmd.msec = static_cast<byte>(c.msec);
        pm.cmd.angles[YAW] = pm.cmd.aim_angles[YAW] = Angle(c.yaw);
        pm.cmd.angles[PITCH] = Angle(c.pitch);
        pm.cmd.forward_move = static_cast<short>(c.forward);
        pm.cmd.side_move = static_cast<short>(c.side);
        pm.cmd.up_move = static_cast<short>(c.up);
        Pmove(&pm, full);
    }
    void Run(const Command &c, int times)
    {
        for (int i = 0; i < times; i++)
            Run(c);
    }
    // Position in units, whichever precision runs.
    float At(int axis) const { return full ? origin[axis] : pm.state.origin[axis] * 0.125f; }
    float Speed(int axis) const { return full ? velocity[axis] : pm.state.velocity[axis] * 0.125f; }
};

class PmoveTest : public CollisionTest {
protected:
    // A room with extra brushes; each map its own name, as a reload of the
    // same name keeps the loaded map.
    void Room(const std::string &extra = "", const std::string &name = "pm")
    {
        Forge(name, World(RoomBrushes() + extra));
        Load(name);
    }
};

TEST_F(PmoveTest, WalkingIntoAWallStopsAtIt)
{
    Room();
    for (bool full : {true, false}) {
        Player p({150, 0, FLOOR_Z}, full);
        p.Run({50, 0, 300}, 30);
        EXPECT_NEAR(p.At(0), 256 - 14, 0.2f) << full;
        EXPECT_NEAR(p.At(1), 0, 0.01f);
        EXPECT_NEAR(p.At(2), FLOOR_Z, 0.2f);
        EXPECT_EQ(p.Speed(0), 0);
        EXPECT_EQ(p.pm.groundentity, WORLD);
        EXPECT_TRUE(p.pm.state.move_flags & PMF_ON_GROUND);
        EXPECT_TRUE(p.pm.state.move_events & PMEV_FACING_WALL);
        EXPECT_GT(p.pm.touch_count, 0);

        // walking at the wall at a slant slides along it
        p.Run({50, 45, 300}, 10);
        EXPECT_GT(p.At(1), 50) << full;
        EXPECT_NEAR(p.At(0), 256 - 14, 0.2f);
    }
}

TEST_F(PmoveTest, StandingStillStaysExactlyStill)
{
    Room();
    Player p({0, 0, FLOOR_Z}, true);
    p.Run({50, 0, 0}, 5);
    EXPECT_EQ(p.velocity[0], 0);
    EXPECT_EQ(p.velocity[1], 0);
    EXPECT_EQ(p.velocity[2], 0);
    EXPECT_FLOAT_EQ(p.origin[0], 0);
    EXPECT_NEAR(p.origin[2], FLOOR_Z, 0.2f);
    EXPECT_FALSE(p.pm.state.move_events & PMEV_FACING_WALL);
}

TEST_F(PmoveTest, StepsUpToTheStepHeightOnly)
{
    struct Case {
        int  height;
        bool climbs;
    } cases[] = {{16, true}, {PM_STEPHEIGHT, true}, {PM_STEPHEIGHT + 1, false}};
    for (auto &c : cases) {
        Room(forge::BoxBrush({64, -256, 0}, {256, 256, double(c.height)}), "step" + std::to_string(c.height));
        for (bool full : {true, false}) {
            Player p({0, 0, FLOOR_Z}, full);
            p.Run({50, 0, 300}, 20);
            if (c.climbs) {
                EXPECT_NEAR(p.At(2), FLOOR_Z + c.height, 0.25f) << c.height << " " << full;
                EXPECT_GT(p.At(0), 100) << c.height;
            } else {
                EXPECT_NEAR(p.At(2), FLOOR_Z, 0.25f) << c.height << " " << full;
                EXPECT_NEAR(p.At(0), 64 - 14, 0.2f) << c.height;
                EXPECT_EQ(p.Speed(0), 0);
            }
        }
    }
}

TEST_F(PmoveTest, FallingLandsOnTheFloor)
{
    Room();
    for (bool full : {true, false}) {
        Player p({0, 0, 200}, full);
        p.Run({50}, 2);
        EXPECT_LT(p.Speed(2), -50);
        EXPECT_EQ(p.pm.groundentity, nullptr);
        EXPECT_FALSE(p.pm.state.move_flags & PMF_ON_GROUND);
        p.Run({50}, 20);
        EXPECT_NEAR(p.At(2), FLOOR_Z, 0.2f) << full;
        EXPECT_EQ(p.pm.groundentity, WORLD);
        EXPECT_TRUE(p.pm.state.move_flags & PMF_ON_GROUND);
        EXPECT_NEAR(p.Speed(2), 0, 0.2f);
    }
}

TEST_F(PmoveTest, LandingPauseAndJumps)
{
    Room();
    struct Case {
        float vz;
        int   pause;
    } cases[] = {{-150, 0}, {-300, 25}, {-500, 18}};
    for (auto &c : cases) {
        // a unit above the floor, so the ground check finds it before the move does
        Player p({0, 0, FLOOR_Z + 1}, true);
        p.velocity[2] = c.vz;
        p.Run({1});
        EXPECT_TRUE(p.pm.state.move_flags & PMF_ON_GROUND) << c.vz;
        EXPECT_EQ(p.pm.state.move_time, c.pause) << c.vz;
        EXPECT_EQ((p.pm.state.move_flags & PMF_TIME_LAND) != 0, c.pause != 0) << c.vz;
        if (!c.pause)
            continue;
        // no jump during the pause; the timer counts 8 ms units
        for (int i = 1; i < c.pause; i++) {
            p.Run({8, 0, 0, 0, 127});
            ASSERT_LE(p.velocity[2], 0) << i;
        }
        EXPECT_EQ(p.pm.state.move_time, 1);
        p.Run({8, 0, 0, 0, 127});
        EXPECT_EQ(p.pm.state.move_time, 0);
        EXPECT_FALSE(p.pm.state.move_flags & PMF_TIME_LAND);
        EXPECT_GT(p.velocity[2], 250);
        EXPECT_EQ(p.pm.groundentity, nullptr);
    }
}

TEST_F(PmoveTest, SwimmingFloatsAtTheSurface)
{
    Room(forge::BoxBrush({-256, -256, 0}, {256, 256, 128}, "demo/water", CONTENTS_WATER));
    for (bool full : {true, false}) {
        // head above the water, feet in it
        Player p({0, 0, 113}, full);
        p.Run({50}, 20);
        EXPECT_TRUE(p.pm.state.swim_flags & SWIMF_SURFACE) << full;
        EXPECT_TRUE(p.pm.water_depth == 1 || p.pm.water_depth == 2) << p.pm.water_depth;
        EXPECT_EQ(p.pm.water_contents & CONTENTS_WATER, CONTENTS_WATER);
        EXPECT_NEAR(p.pm.water_height, 15, 1.5f);
        EXPECT_NEAR(p.At(2), 128 - 15, 1.5f);
        // swimming forward moves along the surface
        float x = p.At(0);
        p.Run({50, 0, 300}, 10);
        EXPECT_GT(p.At(0), x + 20);
        EXPECT_NEAR(p.At(2), 128 - 15, 1.5f);
    }
}

TEST_F(PmoveTest, CompactFormFollowsFullPrecision)
{
    Room(forge::BoxBrush({64, 64, 0}, {128, 256, 16}) + forge::BoxBrush({-128, -200, 0}, {-64, -100, 96}));
    const Command route[] = {{50, 0, 300}, {50, 90, 300}, {40, 200, 250, 100}, {50, 300, 300}, {30, 45, 300, 0, 20}};

    // command by command from the same start, the compact result stays
    // within its eighth-unit snapping of the full one
    Player compact({-20, -30, FLOOR_Z}, false);
    float  worst = 0;
    for (int n = 0; n < 100; n++) {
        Player full({0, 0, 0}, true);
        full.pm = compact.pm;
        full.pm.full_origin = full.origin;
        full.pm.full_velocity = full.velocity;
        full.pm.intent_min = full.intent_min;
        full.pm.intent_max = full.intent_max;
        VectorCopy(compact.intent_min, full.intent_min);
        VectorCopy(compact.intent_max, full.intent_max);
        for (int i = 0; i < 3; i++) {
            full.origin[i] = compact.pm.state.origin[i] * 0.125f;
            full.velocity[i] = compact.pm.state.velocity[i] * 0.125f;
        }
        const Command &c = route[(n / 12) % 5];
        full.Run(c);
        compact.Run(c);
        for (int i = 0; i < 3; i++) {
            float d = std::fabs(compact.At(i) - full.At(i));
            worst = std::max(worst, d);
            ASSERT_LE(d, 0.25f) << "command " << n << " axis " << i;
        }
    }
    EXPECT_GT(worst, 0);  // the route did exercise the snapping

    // run apart on flat ground, the two never drift more than the snapping adds up to
    const Command flat[] = {{50, 0, 300}, {50, 270, 300}};
    Player        a({-20, -30, FLOOR_Z}, true), b({-20, -30, FLOOR_Z}, false);
    for (int n = 0; n < 60; n++) {
        const Command &c = flat[(n / 12) % 2];
        a.Run(c);
        b.Run(c);
        for (int i = 0; i < 3; i++)
            ASSERT_LE(std::fabs(a.At(i) - b.At(i)), 0.125f * (n + 1)) << n;
    }
    EXPECT_GT(std::fabs(a.At(1) - -30), 100);  // the route went somewhere
}

TEST_F(PmoveTest, SlopesHoldOrSlide)
{
    // a 45 degree ramp rising to +x, and a steep one (normal z 0.3) rising to -x
    const double s45 = std::sqrt(0.5);
    std::string  ramp = forge::PlaneBrush(
         {{{0, 0, -1}, 0}, {{1, 0, 0}, 200}, {{0, 1, 0}, 100}, {{0, -1, 0}, 100}, {{-s45, 0, s45}, 0}});
    const double nz = 0.3, nx = std::sqrt(1 - nz * nz);
    std::string  steep = forge::PlaneBrush(
         {{{0, 0, -1}, 0}, {{-1, 0, 0}, 200}, {{0, 1, 0}, -150}, {{0, -1, 0}, 250}, {{nx, 0, nz}, -nx * 120}});
    Room(ramp + steep);

    // on the ramp: settles and then does not creep
    Player p({100, 0, 160}, true);
    p.Run({50}, 20);
    float x = p.origin[0], z = p.origin[2];
    EXPECT_EQ(p.pm.groundentity, WORLD);
    EXPECT_NEAR(p.pm.ground_plane.normal[2], s45, 1e-3f);
    p.Run({50}, 10);
    EXPECT_NEAR(p.origin[0], x, 0.01f);
    EXPECT_NEAR(p.origin[2], z, 0.01f);

    // on the steep face: slides down and says so
    Player q({-140, -200, 150}, true);
    bool   slid = false;
    for (int n = 0; n < 30; n++) {
        q.Run({50});
        slid |= (q.pm.state.move_events & PMEV_STEEP_SLIDE) != 0;
    }
    EXPECT_TRUE(slid);
    EXPECT_GT(q.origin[0], -140);  // carried down the face toward +x
}

TEST_F(PmoveTest, StuckBoxShrinksAndGrowsBack)
{
    Room();
    // two units into the east wall
    Player p({256 - 14 + 2, 0, FLOOR_Z}, true);
    p.Run({50});
    trace_s tr;
    CM_BoxTrace(p.origin, p.origin, p.pm.box_min, p.pm.box_max, 0, HULL_MASK, &tr);
    EXPECT_FALSE(tr.startsolid);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(p.intent_min[i], PLAYER_MIN[i]);
        EXPECT_FLOAT_EQ(p.intent_max[i], PLAYER_MAX[i]);
    }
    p.Run({50}, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(p.pm.box_min[i], PLAYER_MIN[i]) << i;
        EXPECT_FLOAT_EQ(p.pm.box_max[i], PLAYER_MAX[i]) << i;
    }
    EXPECT_LE(p.origin[0], 256 - 14);

    // without an intent box the shrunk box stays
    Player q({256 - 14 + 2, 0, FLOOR_Z}, true, false);
    q.Run({50}, 3);
    EXPECT_LT(q.pm.box_max[0], PLAYER_MAX[0]);
    EXPECT_GT(q.pm.box_min[0], PLAYER_MIN[0]);
}

TEST_F(PmoveTest, GrowingDownOnTheGroundLiftsTheOrigin)
{
    Room();
    Player p({0, 0, 20.125f}, true);
    p.pm.box_min[2] = -20;  // crouched box; the intent is the full one
    p.Run({50});
    EXPECT_EQ(p.pm.groundentity, WORLD);
    p.Run({50});
    EXPECT_FLOAT_EQ(p.pm.box_min[2], PLAYER_MIN[2]);
    EXPECT_NEAR(p.origin[2], FLOOR_Z, 0.2f);
}

TEST_F(PmoveTest, NoclipFliesThroughWalls)
{
    Room();
    Player p({200, 0, 64}, false);
    p.pm.state.move_kind = PM_NOCLIP;
    p.Run({50, 0, 300}, 10);
    EXPECT_GT(p.At(0), 300);
    EXPECT_EQ(p.pm.touch_count, 0);
}

TEST_F(PmoveTest, FrozenKindsAndEmptyCommandsOnlyTurn)
{
    Room(forge::BoxBrush({-256, -256, 0}, {256, 256, 128}, "demo/water", CONTENTS_WATER));
    struct Case {
        const char *what;
        int         kind, msec;
    } cases[] = {{"kind 4", PM_FROZEN, 50}, {"kind 5", PM_FROZEN2, 50}, {"0 ms", PM_NORMAL, 0}};
    for (auto &c : cases) {
        for (bool full : {true, false}) {
            Player p({0, 0, 113}, full);
            // swimming at the surface, where a move divides by the frame time
            p.pm.water_depth = 2;
            p.pm.water_contents = CONTENTS_WATER;
            p.pm.state.swim_flags = SWIMF_SURFACE;
            p.pm.state.move_time = 5;
            p.pm.state.move_flags = PMF_TIME_LAND;
            p.velocity[0] = 17;
            p.pm.state.velocity[0] = 17 * 8;
            p.pm.state.move_kind = c.kind;
            p.Run({c.msec, 90, 300, 0, 127});
            EXPECT_NEAR(p.pm.view_angles[YAW], 90, 0.01f) << c.what;
            EXPECT_FLOAT_EQ(p.At(0), 0) << c.what << " " << full;
            EXPECT_FLOAT_EQ(p.At(2), 113) << c.what << " " << full;
            EXPECT_FLOAT_EQ(p.Speed(0), 17) << c.what << " " << full;
            EXPECT_EQ(p.pm.state.move_time, 5) << c.what;
            EXPECT_EQ(p.pm.state.move_flags, PMF_TIME_LAND) << c.what;
            EXPECT_EQ(p.pm.state.swim_flags, SWIMF_SURFACE) << c.what;
            EXPECT_FALSE(std::isnan(p.pm.water_height)) << c.what;
        }
    }
}

TEST_F(PmoveTest, ViewAngles)
{
    Room();
    Player p({0, 0, FLOOR_Z}, true);
    p.pm.state.angle_offsets[YAW] = Angle(30);
    Command c{50, 170, 0, 0, 0, 120};
    p.Run(c);
    EXPECT_NEAR(p.pm.view_angles[YAW], -160, 0.01f);  // wraps into -180..180
    EXPECT_FLOAT_EQ(p.pm.view_angles[PITCH], 89);

    // frozen: pitch and roll 0, yaw the plain sum
    p.pm.state.move_flags |= PMF_TIME_FROZEN;
    p.pm.state.move_time = 100;
    p.Run(c);
    EXPECT_NEAR(p.pm.view_angles[YAW], 200, 0.01f);
    EXPECT_EQ(p.pm.view_angles[PITCH], 0);
}

TEST_F(PmoveTest, CurrentsCarryTheSwimmer)
{
    Room(forge::BoxBrush({-256, -256, 0}, {256, 256, 128}, "demo/water", CONTENTS_WATER | CONTENTS_CURRENT_0));
    Player p({0, 0, 60}, true);
    p.Run({50}, 10);
    EXPECT_EQ(p.pm.water_depth, 3);
    EXPECT_TRUE(p.pm.water_contents & CONTENTS_CURRENT_0);
    EXPECT_GT(p.origin[0], 20);
    EXPECT_NEAR(p.origin[1], 0, 0.01f);
}

TEST_F(PmoveTest, PositionsAndSpeedsBeyondTheCompactFormStopAtItsEnds)
{
    // an unsealed map with one block: open space all round, so that a
    // command can carry the player anywhere
    forge::MapOptions open;
    open.fill_outside = false;
    Forge("open", World(forge::BoxBrush({-16, -16, -16}, {16, 16, 0})), open);
    Load("open");
    const float big = 3e9f, nan = std::nanf("");
    struct Case {
        const char *what;
        bool        full;
        int         kind;
        Vec3        origin, velocity;  // units; the compact form takes eighths of them
        int         forward;
        short       want_origin[2], want_velocity[2];  // x and y of the compact state
    } cases[] = {
        {"huge position", true, PM_NORMAL, {big, -big, 64}, {0, 0, 0}, 0, {32767, -32768}, {0, 0}},
        {"huge speed", true, PM_NORMAL, {0, 0, 64}, {1e12, -1e12, 0}, 0, {32767, -32768}, {32767, -32768}},
        {"position beyond every integer", true, PM_NORMAL, {1e30, -1e30, 64}, {0, 0, 0}, 0, {32767, -32768}, {0, 0}},
        {"no number", true, PM_NORMAL, {nan, 0, 64}, {0, nan, 0}, 0, {0, 0}, {0, 0}},
        {"no number in noclip", true, PM_NOCLIP, {nan, big, 64}, {0, 0, 0}, 0, {0, 32767}, {0, 0}},
        // the compact form moving off its edge must not come back on the far side
        {"walking off the edge",
         false,
         PM_NORMAL,
         {4095, -4095, 64},
         {4000, -4000, 0},
         0,
         {32767, -32768},
         {32000, -32000}},
        {"flying off the edge", false, PM_NOCLIP, {4095, 0, 64}, {0, 0, 0}, 300, {32767, 0}, {0, 0}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Player p({0, 0, 0}, c.full);
        for (int i = 0; i < 3; i++) {
            p.origin[i] = static_cast<float>(c.origin[i]);
            p.velocity[i] = static_cast<float>(c.velocity[i]);
            if (!c.full) {
                p.pm.state.origin[i] = static_cast<short>(c.origin[i] * 8);
                p.pm.state.velocity[i] = static_cast<short>(c.velocity[i] * 8);
            }
        }
        p.pm.state.move_kind = c.kind;
        p.Run({50, 0, c.forward});
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(p.pm.state.origin[i], c.want_origin[i]) << "origin " << i;
            EXPECT_EQ(p.pm.state.velocity[i], c.want_velocity[i]) << "velocity " << i;
        }
    }
}

}  // namespace
