// The client frame's rate gates and the time they hand on, the stall rule, the particle detail scale,
// the drop, and the client state each sound update hands the module. Time is the frame's msec argument only.
#include "client_fixture.h"
#include "client/cl_view.h"
#include "client/sound.h"

using nvtest::ClientTest;
using ClFrame = nvtest::ClientTest;

TEST_F(ClFrame, FrameGatesHoldTheFrameRate)
{
    Start();
    struct case_s {
        const char *what;
        connstate_t state;
        const char *timedemo;
        int         msec;
        int         engine_frames;
        int         client_frames;
    } cases[] = {
        {"30 per second at 10 ms frames: every fourth", ca_disconnected, "0", 10, 40, 10},
        {"connected: at most ten a second", ca_connected, "0", 50, 40, 20},
        {"timedemo: every engine frame", ca_disconnected, "1", 10, 40, 40},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("timedemo", c.timedemo);
        cls.state = c.state;
        ClientFrame(1000);  // spends what earlier cases left
        int before = cls.framecount, camera = CameraFocusTime;
        for (int i = 0; i < c.engine_frames; i++) {
            cls.state = c.state;
            cls.netchan.last_received_time = Sys_Milliseconds();
            ClientFrame(c.msec);
        }
        EXPECT_EQ(cls.framecount - before, c.client_frames);
        // The camera's blend timer gets every ms the gates held back.
        EXPECT_EQ(CameraFocusTime - camera, c.engine_frames * c.msec);
    }
}

TEST_F(ClFrame, ParticleDetailFollowsTheFrameRate)
{
    Start();
    struct case_s {
        float frametime;
        float scale;
    } cases[] = {{0.05f, 1.0f}, {0.1f, 0.5f}, {0.025f, 1.5f}, {0.01f, 2.0f}, {0.5f, 0.25f}};
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.frametime);
        float scale = 0;
        for (int i = 0; i < 16; i++)
            scale = HandleDesired(c.frametime);
        EXPECT_NEAR(scale, c.scale, 1e-5f);
    }
}

TEST_F(ClFrame, ALongStallDoesNotCountAsServerSilence)
{
    Start();
    cls.state = ca_connected;
    cls.netchan.last_received_time = -1000000;
    int before = Sys_Milliseconds();
    ClientFrame(6000);
    EXPECT_GE(cls.netchan.last_received_time, before);
    EXPECT_EQ(cls.state, ca_connected);
    EXPECT_NEAR(cls.frametime, 0.2f, 1e-6f) << "capped by cl_minfps";
}

TEST_F(ClFrame, DroppingWhileDisconnectedChangesNothing)
{
    Start();
    ASSERT_EQ(cls.state, ca_disconnected);
    cls.disable_screen = 1;
    CL_Drop();
    EXPECT_EQ(cls.state, ca_disconnected);
    EXPECT_EQ(cls.disable_screen, 1);
}

// The tests' wait for a level to play is bounded, looks before each frame,
// and says what it still missed, and on which map, when it runs out.
TEST_F(ClFrame, AWaitForPlayStopsAtItsLimitAndNamesWhatWasMissing)
{
    Start();
    int  frames = 0;
    auto frame = [&] {
        frames++;
        EngineFrame();
    };
    ::testing::AssertionResult idle = nvtest::RunUntilPlaying(frame, {.limit = 4});
    EXPECT_FALSE(idle);
    EXPECT_EQ(frames, 4) << "no level: every frame of the limit runs";
    EXPECT_EQ(std::string(idle.message()), "waited 4 frames for an active client (no, state " +
                                               std::to_string(ca_disconnected) +
                                               ") with the level's refresh prepared (no)");

    ::testing::AssertionResult unplayed = PlayMap("tworooms", {.limit = 0});
    EXPECT_FALSE(unplayed) << "the command alone does not bring the level up";
    EXPECT_EQ(std::string(unplayed.message()).rfind("map tworooms: waited 0 frames for an active client (no", 0), 0u)
        << unplayed.message();
    ASSERT_TRUE(FramesUntilPlaying());
    frames = 0;
    EXPECT_TRUE(nvtest::RunUntilPlaying(frame));
    EXPECT_EQ(frames, 0) << "a client that plays already waits for nothing";

    ::testing::AssertionResult never =
        nvtest::RunUntilPlaying(frame, {.limit = 3, .also = [] { return false; }, .what = "a door that never opens"});
    EXPECT_FALSE(never);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(std::string(never.message()),
              "waited 3 frames for an active client (yes) with the level's refresh prepared "
              "(yes) and a door that never opens (no)");
}

// The main loop sleeps for the wait Qcommon_MsecUntilDue names; a loop that
// fed the engine every millisecond instead would have seen nothing happen
// before the wait ends: no client or server frame, no packet sent or read.
TEST_F(ClFrame, TheMainLoopsWaitsEndWhenTheNextFrameOrPacketFallsDue)
{
    Start();
    Run("map tworooms\n");
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active; }));
    struct seen_s {
        int  client_frames, server_time, client_sent, server_read, server_sent;
        bool operator==(const seen_s &) const = default;
    };
    auto seen = [] {
        const netchan_s &at_server = svs.clients[0].netchan;
        return seen_s{cls.framecount, static_cast<int>(sv.time), cls.netchan.out_sequence, at_server.in_sequence,
                      at_server.out_sequence};
    };
    int waits = 0, ended_by_something = 0, elapsed = 0;
    while (elapsed < 3000) {
        qboolean server_packets;
        int      due = Qcommon_MsecUntilDue(&server_packets);
        EXPECT_TRUE(server_packets);
        seen_s before = seen();
        for (int ms = 1; ms < due; ms++) {
            Qcommon_Frame(1);
            ASSERT_EQ(seen(), before) << ms << " ms into a wait of " << due << " at " << elapsed;
        }
        Qcommon_Frame(1);
        elapsed += due;
        waits++;
        if (!(seen() == before))
            ended_by_something++;
    }
    // Waits end where something happens, and are long: the loop idles.
    EXPECT_GE(ended_by_something * 10, waits * 9) << ended_by_something << " of " << waits;
    EXPECT_GE(elapsed / waits, 10) << waits << " waits";
}

TEST_F(ClFrame, EachSoundUpdateHandsTheModuleTheFramesEntitiesAndSounds)
{
    Start();
    cl.playernum = 3;
    cl.frame.valid = true;
    cl.frame.servertime = 1200;
    cl.frame.num_entities = 7;
    cl.frame.parse_entities = 1019;
    cl.sound_prepared = true;
    const vec3_t forward = {1, 0, 0}, right = {0, -1, 0}, up = {0, 0, 1};
    S_Update(vec3_origin, forward, right, up);
    EXPECT_EQ(snd_cl.playernum, 3);
    EXPECT_EQ(snd_cl.frame_servertime, 1200);
    EXPECT_EQ(snd_cl.frame_num_entities, 7) << "the looping sounds ride on these";
    EXPECT_EQ(snd_cl.frame_parse_entities, 1019);
    EXPECT_TRUE(snd_cl.sound_prepped);
    EXPECT_EQ(snd_cl.sound_precache, cl.sound_precache);
    EXPECT_EQ(snd_cl_parse_entities, cl_parse_entities);

    cl.frame.valid = false;
    S_Update(vec3_origin, forward, right, up);
    EXPECT_EQ(snd_cl.frame_num_entities, 0) << "no frame, no entities";
}
