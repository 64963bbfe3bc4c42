// Demo recording and playback: the client records a level it is in, the file
// has the block layout the server plays, and "demomap" plays it back to the
// same client with the same frames. Bad demo files end or drop the demo.
#include "client_fixture.h"
#include "support/full_disk.h"

#include <fstream>

namespace {

class DemoTest : public nvtest::ClientTest {
protected:
    // A local game on the demo map with the client reading frames; the
    // snapshot code makes the client active, and until it does the test does.
    void JoinLocalGame()
    {
        Start();
        Run("map tworooms\n");
        ASSERT_TRUE(FramesUntil([] { return cls.state >= ca_connected && cl.frames_read > 2; }));
        cls.state = ca_active;
    }

    std::filesystem::path DemoPath(const std::string &name)
    {
        return std::filesystem::path(FS_Userdir()) / "demos" / (name + ".vqd");
    }

    // The server frames the client reads over the next engine frames. With
    // `recorded`, only those a recording keeps: frames read while it still
    // waits for an uncompressed one never reach the file.
    std::vector<int> FramesSeen(int engine_frames, bool recorded = false)
    {
        std::vector<int> seen;
        for (int i = 0; i < engine_frames; i++) {
            int before = cl.frames_read;
            Frames(1);
            // Server data clears the count: that alone is no frame.
            if (cl.frames_read != before && cl.frames_read > 0 && !(recorded && cls.demowaiting))
                seen.push_back(cl.serverframe);
        }
        return seen;
    }

    static std::vector<byte> ReadAll(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::vector<byte>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The server count a demo of the current level carries; spawn counts use
    // 31 bits, so the offset wraps.
    static int DemoServercount() { return static_cast<int>(static_cast<uint32_t>(cl.servercount) + 0x10000u); }

    static int Long(const std::vector<byte> &b, size_t at)
    {
        return static_cast<int>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
                                static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }
};

TEST_F(DemoTest, RecordRefusesWithoutAGameOrWithABadName)
{
    Start();
    struct record_case_s {
        const char *what;
        const char *command;
        const char *printed;
    } cases[] = {
        {"no name", "record\n", "record <demoname>\n"},
        {"two names", "record a b\n", "record <demoname>\n"},
        {"not in a level", "record x\n", "You must be in a level to record.\n"},
        {"stop while idle", "stop\n", "Not recording a demo.\n"},
    };
    for (const record_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.command), c.printed);
    }
    cls.state = ca_active;
    for (const char *name : {"../x", "a/b", "..", "x;quit"}) {
        SCOPED_TRACE(name);
        std::string out = Run(std::string("record \"") + name + "\"\n");
        EXPECT_NE(out.find("Bad demo name"), std::string::npos) << out;
        EXPECT_FALSE(cls.demorecording);
    }
    cls.state = ca_disconnected;
}

TEST_F(DemoTest, ADemoCutByAFullDiskNeverTakesTheNameOfAGoodOne)
{
    JoinLocalGame();
    nvtest::WriteFile(DemoPath("full"), "an older demo");
    std::string out;
    {
        nvtest::FullDisk full(1024);
        Run("record full\n");
        Frames(5);
        out = Run("stop\n");
    }
    EXPECT_NE(out.find("Couldn't write " + DemoPath("full").string() + ".\n"), std::string::npos) << out;
    std::vector<byte> kept = ReadAll(DemoPath("full"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "an older demo");
    for (const auto &e : std::filesystem::directory_iterator(DemoPath("full").parent_path()))
        EXPECT_NE(e.path().filename().string().rfind("full.vqd.", 0), 0u) << "temporary file left: " << e.path();
}

TEST_F(DemoTest, ARecordedDemoHasTheHeaderBlocksTheMessagesAndTheEndMarker)
{
    JoinLocalGame();
    std::string out = Run("record layout\n");
    EXPECT_NE(out.find("recording to " + DemoPath("layout").string()), std::string::npos) << out;
    EXPECT_EQ(Run("record again\n"), "Allready recording.\n");
    Frames(5);
    EXPECT_EQ(Run("stop\n"), "Stopped demo.\n");
    EXPECT_FALSE(cls.demorecording);

    std::vector<byte> demo = ReadAll(DemoPath("layout"));
    ASSERT_GE(demo.size(), 8u);
    // server data first: protocol, spawn count moved out of the server's range, attract loop
    int first = Long(demo, 0);
    ASSERT_GT(first, 10);
    EXPECT_EQ(demo[4], 11);
    EXPECT_EQ(Long(demo, 5), 51);
    EXPECT_EQ(Long(demo, 9), DemoServercount());
    EXPECT_EQ(demo[13], 1);

    size_t at = 0;
    int    blocks = 0;
    bool   precache = false;
    for (;;) {
        ASSERT_LE(at + 4, demo.size());
        int length = Long(demo, at);
        at += 4;
        if (length == -1)
            break;
        ASSERT_GE(length, 0);
        ASSERT_LE(length, MAX_MSGLEN);
        ASSERT_LE(at + length, demo.size());
        std::string text(reinterpret_cast<const char *>(demo.data() + at), static_cast<size_t>(length));
        precache |= text.find(std::string("\x0aprecache -1\n", 13)) != std::string::npos;
        at += length;
        blocks++;
    }
    EXPECT_EQ(at, demo.size()) << "the end marker ends the file";
    EXPECT_TRUE(precache) << "the header asks for a precache that begins nothing";
    EXPECT_GE(blocks, 1 + 4) << "a header and a message per frame";
}

TEST_F(DemoTest, RecordingStopsWhenTheMapChanges)
{
    JoinLocalGame();
    Run("record change\n");
    Frames(2);
    std::string out = RunCaught("changing\n");
    EXPECT_NE(out.find("Stopped demo."), std::string::npos) << out;
    EXPECT_FALSE(cls.demorecording);
    std::vector<byte> demo = ReadAll(DemoPath("change"));
    ASSERT_GE(demo.size(), 4u);
    EXPECT_EQ(Long(demo, demo.size() - 4), -1);
}

TEST_F(DemoTest, ADemoPlayedBackWithDemomapShowsTheSameFrames)
{
    JoinLocalGame();
    Run("record round\n");
    std::vector<int> live = FramesSeen(12, true);
    Run("stop\n");
    ASSERT_GE(live.size(), 10u);
    // Frames read while the recording waits are not in it; it begins with
    // the uncompressed one the client asked for.
    EXPECT_LE(cl.frames[live.front() & CL_UPDATE_MASK].deltaframe, 0) << "the demo starts on an uncompressed frame";
    std::string level = cl.configstrings[CS_NAME];
    int         servercount = DemoServercount();

    RunCaught("demomap round.vqd\n");
    std::vector<int> played;
    for (int i = 0; i < 100 && played.size() < live.size(); i++) {
        std::vector<int> more = FramesSeen(1);
        played.insert(played.end(), more.begin(), more.end());
    }
    EXPECT_TRUE(sv.attract_loop);
    EXPECT_TRUE(cl.attractloop) << "the demo's server data says it is played back";
    EXPECT_EQ(cl.servercount, servercount) << "the live server count moved out of the server's way";
    EXPECT_EQ(cl.configstrings[CS_NAME], level);
    EXPECT_EQ(played, live);
}

TEST_F(DemoTest, ADemoWhoseHeaderAndFirstFramesArriveTogetherLoadsItsMapAndPlays)
{
    JoinLocalGame();
    Run("record together\n");
    Frames(12);
    Run("stop\n");

    nvtest::Capture cap;
    RunCaught("demomap together.vqd\n");
    // The server runs two frames to each client frame, so the header's
    // precache is still queued when the first snapshots are read.
    bool prepared_before_active = true;
    int  frames_played = 0;
    for (int i = 0; i < 60 && sv.state == ss_demo; i++) {
        try {
            SV_Frame(100);
            SV_Frame(100);
        } catch (const abortframe_s &) {
        }
        ClientFrame(100);
        if (cls.state == ca_active && cl.attractloop) {
            prepared_before_active &= cl.refresh_prepared;
            frames_played++;
        }
    }
    std::string text = cap.Text();
    EXPECT_EQ(text.find("bad number"), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_GT(frames_played, 3) << text;
    EXPECT_TRUE(prepared_before_active) << "active before the demo's map was loaded";
    EXPECT_NE(sv.state, ss_demo) << "the demo played to its end marker";
}

}  // namespace
