// The server frame on a clock the test drives: when game ticks run, how real
// time is pulled back, pause and skipped scenes; client time-outs, pings,
// movement time and user info.
#include "server_fixture.h"

namespace {

using nvtest::Capture;
using nvtest::Fake;
using nvtest::ServerTest;

class FrameTest : public ServerTest {};

TEST_F(FrameTest, TheFirstTickOfALevelRunsAtTwoHundred)
{
    StartServer();
    // A tick runs once real time has reached the game time. The step of 50 ms brings real time to
    // 150, past the 100 just set, so a tick runs; the next 10 ms reach only 160 of 200 and run
    // none.
    struct {
        int      msec;
        int      frames;  // game frames run so far
        unsigned time;    // game time after the frame
        int      real;    // real time after the frame
    } steps[] = {
        {100, 0, 200, 100},  // no tick due
        {100, 1, 100, 100},  // due at 200: time becomes 100, real time pulled back
        {50, 2, 200, 150},   // due again at once
        {10, 2, 200, 160},  {40, 3, 300, 200},
    };
    for (auto s : steps) {
        SV_Frame(s.msec);
        EXPECT_EQ(Fake().frames, s.frames) << "after +" << s.msec;
        EXPECT_EQ(sv.time, s.time);
        EXPECT_EQ(svs.real_time, s.real);
    }
}

TEST_F(FrameTest, RealTimeFarBehindIsRaised)
{
    StartServer({"+set", "showclamp", "1"});
    // Only the game time is moved, which leaves real time about five seconds behind. It is raised
    // to 5000 - 100 = 4900, still short of the game time, so no tick runs.
    sv.time = 5000;
    Capture cap;
    SV_Frame(1);
    EXPECT_EQ(svs.real_time, 4900);
    EXPECT_EQ(Fake().frames, 0);
    EXPECT_NE(cap.Text().find("sv lowclamp\n"), std::string::npos);
}

TEST_F(FrameTest, OneTickPerFrameAndRealTimeNeverStaysAhead)
{
    StartServer({"+set", "showclamp", "1"});
    Capture cap;
    // Five seconds would be worth 50 ticks of 100 ms. One runs, and the rest of the time is thrown
    // away, not caught up later.
    SV_Frame(5000);
    EXPECT_EQ(Fake().frames, 1);
    EXPECT_EQ(sv.time, 100u);
    EXPECT_EQ(svs.real_time, 100);
    EXPECT_NE(cap.Text().find("sv highclamp\n"), std::string::npos);
}

TEST_F(FrameTest, PauseStopsTheWorldOfASinglePlayerGameOnly)
{
    StartServer({"+set", "paused", "1"});
    struct {
        int clients;
        int frames;
    } cases[] = {{1, 0}, {2, 3}};
    for (auto c : cases) {
        // Setting a latched variable in the ordinary way would wait for the next game, so the
        // value is forced in here with its flags kept.
        Cvar_FullSet("maxclients", va("%i", c.clients), CVAR_SERVERINFO | CVAR_LATCH);
        // Both cases start from zero, so the counts after three frames of 100 ms can be compared
        // directly.
        Fake().frames = 0;
        sv.time = 0;
        sv.frame_num = 0;
        svs.real_time = 0;
        for (int i = 0; i < 3; i++)
            SV_Frame(100);
        EXPECT_EQ(Fake().frames, c.frames) << c.clients << " clients";
        EXPECT_EQ(sv.frame_num, 3);  // the clock goes on either way
        EXPECT_EQ(sv.time, 300u);
    }
}

TEST_F(FrameTest, ASkippedSceneRunsToItsEndWithinOneFrame)
{
    StartServer({"+set", "sv_jumpcinematic", "1", "+set", "sv_cinematicfreeze", "1"});
    // The hook runs inside the game frame and ends the scene in the fifth one, which must stop the
    // skipping there.
    Fake().on_frame = [] {
        if (Fake().frames == 5)
            Cvar_Set("sv_cinematicfreeze", "0");  // the scene ends
    };
    SV_Frame(200);
    EXPECT_EQ(Fake().frames, 5);
    // The extra game frames do not count as server frames, so the server's clock moves by one tick
    // only.
    EXPECT_EQ(sv.frame_num, 1);
}

TEST_F(FrameTest, ASkippedSceneThatNeverEndsDoesNotHoldTheServer)
{
    StartServer({"+set", "sv_jumpcinematic", "1", "+set", "sv_cinematicfreeze", "1"});
    Capture cap;
    SV_Frame(200);
    EXPECT_GT(Fake().frames, 1);
    // The upper bound shows that the skipping gives up by itself, as nothing here ever clears the
    // freeze.
    EXPECT_LE(Fake().frames, 3001);
    EXPECT_EQ(Cvar_VariableValue("sv_jumpcinematic"), 0.0f);
    EXPECT_NE(cap.Text().find("Skipped scene did not end"), std::string::npos);
    int frames = Fake().frames;
    // With the skip switched off, an ordinary frame runs a single game frame again although the
    // scene is still frozen.
    SV_Frame(100);
    EXPECT_EQ(Fake().frames, frames + 1);
}

TEST_F(FrameTest, SilentClientsAreDroppedAndZombiesFreed)
{
    StartServer({"+set", "timeout", "10", "+set", "zombietime", "2"});
    MakeClients(3);
    svs.clients[0].state = cs_spawned;  // silent since 0
    svs.clients[1].state = cs_zombie;   // dropped at 0
    svs.clients[2].state = cs_connected;
    svs.real_time = 1500;

    // This time lies ahead of the clock, so the first check pulls it back to 1500. At 11000 the
    // limit is 11000 - 10000 = 1000, and the client stays.
    svs.clients[2].last_message = 9000;
    SV_CheckTimeouts();
    EXPECT_EQ(svs.clients[1].state, cs_zombie);  // not yet two seconds

    // Client 0 has now been silent for 11 s of the 10 allowed, and the zombie is well past its 2
    // s.
    svs.real_time = 11000;
    SV_CheckTimeouts();
    EXPECT_EQ(svs.clients[0].state, cs_free);  // timed out: freed at once
    EXPECT_EQ(Fake().disconnects, 1);
    EXPECT_GT(svs.clients[0].netchan.message.cur_size, 0);  // svc_disconnect waits to go out
    EXPECT_EQ(svs.clients[1].state, cs_free);
    EXPECT_EQ(svs.clients[2].state, cs_connected);
}

TEST_F(FrameTest, ALastMessageFromBeforeALevelChangeIsBroughtBack)
{
    StartServer({"+set", "timeout", "10"});
    MakeClients(1);
    svs.clients[0].state = cs_connected;
    // Left as it is, this time would keep a silent client from timing out until the clock passed
    // 60000.
    svs.clients[0].last_message = 50000;
    svs.real_time = 100;
    SV_CheckTimeouts();
    EXPECT_EQ(svs.clients[0].last_message, 100);
    EXPECT_EQ(svs.clients[0].state, cs_connected);
}

TEST_F(FrameTest, PingsAndMovementTime)
{
    StartServer({"+set", "maxclients", "2"});
    MakeClients(2);
    svs.clients[0].state = cs_spawned;
    svs.clients[1].state = cs_spawned;
    // Only samples above zero count: (40 + 60 + 80) / 3 = 60. The 0 and the -5 enter neither the
    // sum nor the divisor.
    int samples[] = {0, 40, -5, 60, 80};
    for (int i = 0; i < 5; i++)
        svs.clients[0].frame_latency[i] = samples[i];
    SV_CalcPings();
    EXPECT_EQ(svs.clients[0].ping, 60);
    EXPECT_EQ(Fake().clients[0].ping, 60);
    // A client without samples gets 0, so the average must not divide by their number here.
    EXPECT_EQ(svs.clients[1].ping, 0);

    sv.frame_num = 16;
    SV_GiveMsec();
    EXPECT_EQ(svs.clients[0].command_msec, 1800);
    // Almost used up, so a refill at frame 17 would show.
    svs.clients[0].command_msec = 5;
    sv.frame_num = 17;
    SV_GiveMsec();
    EXPECT_EQ(svs.clients[0].command_msec, 5);
}

TEST_F(FrameTest, UserInfoSetsNameRateAndMessageLevel)
{
    StartServer();
    MakeClients(1);
    // The rate is kept between 100 and 15000, and 5000 stands in when none is given. Text that is
    // no number counts as 0 and is raised to 100.
    struct {
        const char *userinfo;
        int         rate;
        int         level;
    } cases[] = {
        {"\\name\\Corvus\\rate\\50", 100, 0},
        {"\\name\\Corvus\\rate\\99999", 15000, 0},
        {"\\name\\Corvus", 5000, 0},
        {"\\name\\Corvus\\rate\\junk\\msg\\2", 100, 2},
    };
    for (auto c : cases) {
        svclient_s *cl = &svs.clients[0];
        // Cleared so that a level left by another case cannot decide the result.
        cl->message_level = 0;
        Q_strncpyz(cl->userinfo, c.userinfo, sizeof(cl->userinfo));
        SV_UserinfoChanged(cl);
        EXPECT_STREQ(cl->name, "Corvus");
        EXPECT_EQ(cl->rate, c.rate) << c.userinfo;
        EXPECT_EQ(cl->message_level, c.level) << c.userinfo;
    }
}

TEST_F(FrameTest, EntityEffectBlocksGoBackAtTheEndOfTheFrame)
{
    StartServer();
    ResMngr_Con(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE, 256, "server/sv_FXBufMngr");
    effects_buffer_s *fx = &EDICT_NUM(3)->entstate.effect_buffer;
    fx->data = static_cast<byte *>(ResMngr_AllocateResource(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
    fx->size = ENTITY_FX_BUF_BLOCK_SIZE;
    fx->position = 10;
    fx->count = 1;
    // Kept aside because the frame clears the pointer, and it is needed to recognise the block
    // when it is handed out again.
    byte *block = fx->data;
    // 200 ms are needed for the first tick of the level to run.
    SV_Frame(200);
    EXPECT_EQ(fx->data, nullptr);
    EXPECT_EQ(fx->count, 0);
    // The block is the next one handed out.
    EXPECT_EQ(ResMngr_AllocateResource(&sv_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE), block);
    ResMngr_Des(&sv_FXBufMngr);
}

}  // namespace
