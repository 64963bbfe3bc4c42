// Printing, redirection, the console log and the three error kinds.
#include "qcommon/cmodel.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

using nvtest::Capture;

namespace {

// Opened in binary so that line ends are compared as written. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::filesystem::path &p)
{
    std::ifstream     in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ErrorTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
        // The errors are raised from inside console commands, so they happen in the middle of a
        // frame, while the command buffer is being run.
        Cmd_AddCommand("zz_drop", [] { Com_Error(ERR_DROP, "boom %d", 7); });
        Cmd_AddCommand("zz_disconnect", [] { Com_Error(ERR_DISCONNECT, "gone"); });
    }
};

TEST_F(ErrorTest, DropAbandonsTheFrameAndTheNextOneRuns)
{
    Capture cap;
    // Both commands are queued together. The drop leaves the frame before the echo is reached, but
    // the echo stays in the buffer and runs in the next frame.
    Cbuf_AddText("zz_drop\necho after\n");
    Qcommon_Frame(10);
    EXPECT_EQ(cap.Text(), "*********************************\nERROR: boom 7\n"
                          "*********************************\n");
    Qcommon_Frame(10);
    // Text returns only the output since the last call, so the error banner is not repeated here.
    // The echo command puts a blank after each word.
    EXPECT_EQ(cap.Text(), "after \n");

    // a later drop is handled the same way, not as a recursive error
    Cbuf_AddText("zz_drop\n");
    Qcommon_Frame(10);
    EXPECT_NE(cap.Text().find("ERROR: boom 7"), std::string::npos);
}

TEST_F(ErrorTest, DisconnectPrintsNothing)
{
    Capture cap;
    Cbuf_AddText("zz_disconnect\necho next\n");
    Qcommon_Frame(10);
    // A disconnect ends the frame just as a drop does, so the echo must not show up yet.
    EXPECT_EQ(cap.Text(), "");
    Qcommon_Frame(10);
    EXPECT_EQ(cap.Text(), "next \n");
}

TEST_F(ErrorTest, HiddenPrintingStillDrops)
{
    // With this set neither the error banner nor the echo is printed. Both frames still have to
    // return normally.
    Cvar_Set("hideconprint", "1");
    Capture cap;
    Cbuf_AddText("zz_drop\necho hidden\n");
    Qcommon_Frame(10);
    Qcommon_Frame(10);
    EXPECT_EQ(cap.Text(), "");
}

// The buffer has room for one character and its terminator, so printing the first error's message
// forces a flush. The flush function raises an error of its own while the first is still being
// handled.
char tiny[2];
void FlushRaisesError(int, char *) { Com_Error(ERR_DROP, "second"); }

TEST_F(ErrorTest, RecursiveErrorIsFatal)
{
    // The body runs in a child process, because the exit would otherwise end the whole test
    // program. The message must give the first error, "boom 7", and not the one raised while
    // handling it.
    EXPECT_EXIT(
        {
            Com_BeginRedirect(1, tiny, sizeof(tiny), FlushRaisesError);
            Cbuf_AddText("zz_drop\n");
            Qcommon_Frame(10);
        },
        ::testing::ExitedWithCode(1), "recursive error after: boom 7\nExiting Nightveil...");
}

TEST_F(ErrorTest, ErrorCommandIsFatal)
{
    EXPECT_EXIT(
        {
            Cbuf_AddText("error \"it broke\"\n");
            Qcommon_Frame(10);
        },
        ::testing::ExitedWithCode(1), "it broke\nExiting Nightveil...");
    // Without an argument the message is empty. The ^ makes sure that nothing stands before the
    // line break.
    EXPECT_EXIT(
        {
            Cbuf_AddText("error\n");
            Qcommon_Frame(10);
        },
        ::testing::ExitedWithCode(1), "^\nExiting Nightveil...");
}

// The flush callback is a plain function and cannot carry state, so the pieces are collected here.
std::vector<std::string> flushes;
void                     RecordFlush(int target, char *buffer)
{
    EXPECT_EQ(target, 5);
    // Stored as a string of its own, because the same buffer is filled again after the flush.
    flushes.push_back(buffer);
}

class PrintTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
        // The list outlives a test, so pieces from an earlier one would be counted without this.
        flushes.clear();
    }
};

TEST_F(PrintTest, RedirectFlushesBeforeATextThatWouldNotFit)
{
    char buf[1024];
    Com_BeginRedirect(5, buf, sizeof(buf), RecordFlush);
    // Two texts make 800 characters and fit into 1024. The third would make 1200, so the 800 are
    // flushed first and the buffer then holds the third text alone.
    std::string t(400, 'a');
    Com_Printf("%s", t.c_str());
    Com_Printf("%s", t.c_str());
    EXPECT_TRUE(flushes.empty());
    Com_Printf("%s", t.c_str());
    ASSERT_EQ(flushes.size(), 1u);
    EXPECT_EQ(flushes[0].size(), 800u);
    EXPECT_EQ(std::string(buf), t);
    // Ending the redirection hands over what is still in the buffer, which makes the second flush.
    Com_EndRedirect();
    EXPECT_EQ(flushes.size(), 2u);
}

TEST_F(PrintTest, TextLongerThanTheBufferGoesInPieces)
{
    // Only 64 bytes are announced as the buffer. The 16 behind them are filled with a marker that
    // shows any write past the end.
    char buf[64 + 16];
    memset(buf, '#', sizeof(buf));
    Com_BeginRedirect(5, buf, 64, RecordFlush);
    std::string text;
    // A running alphabet, so that a lost, doubled or misplaced piece changes the joined text.
    for (int i = 0; i < 300; i++)
        text += static_cast<char>('a' + i % 26);
    Com_Printf("ab");
    Com_Printf("%s", text.c_str());
    Com_EndRedirect();
    std::string all;
    for (auto &f : flushes) {
        // One of the 64 bytes is needed for the terminator.
        EXPECT_LE(f.size(), 63u);
        all += f;
    }
    EXPECT_EQ(all, "ab" + text);
    for (int i = 64; i < 80; i++)
        EXPECT_EQ(buf[i], '#');  // nothing written past the buffer
}

TEST_F(PrintTest, IncompleteRedirectIsIgnored)
{
    char buf[16];
    // A redirection needs a size, a flush function and a target other than 0. Each call lacks one
    // of them, so the text must still reach standard output.
    Com_BeginRedirect(5, buf, 0, RecordFlush);
    Com_BeginRedirect(5, buf, sizeof(buf), nullptr);
    Com_BeginRedirect(0, buf, sizeof(buf), RecordFlush);
    testing::internal::CaptureStdout();
    Com_Printf("plain\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\n");
}

TEST_F(PrintTest, FormattedTextIsCut)
{
    testing::internal::CaptureStdout();
    // One call prints at most 4095 characters, and the rest of the 6000 is cut off without an
    // error.
    std::string big(6000, 'z');
    Com_Printf("%s", big.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(4095, 'z'));
}

TEST_F(PrintTest, DeveloperText)
{
    testing::internal::CaptureStdout();
    Com_DPrintf("hidden\n");
    Cvar_Set("developer", "1");
    Com_DPrintf("shown\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\n");
}

TEST_F(PrintTest, ConsoleLog)
{
    auto log = home / ".tarn/nightveil/vqconsole.log";
    testing::internal::CaptureStdout();
    Cvar_Set("logfile", "2");
    Com_Printf("first\n");
    EXPECT_EQ(ReadAll(log), "first\n");  // flushed after each text
    Cvar_Set("logfile", "0");
    Com_Printf("not logged\n");
    // Turning the log on again within the same run adds to the file, so "first" must survive.
    Cvar_Set("logfile", "2");
    Com_Printf("second\n");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadAll(log), "first\nsecond\n");
}

class ComFrame : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // a client engine starts the renderer, which needs its start-up pictures
        UseDemoData();
        // the working folder is not where output goes
        std::filesystem::create_directories(home / "work");
        // With the working folder apart from the user folder, a file opened by a bare name would
        // land in the wrong place and be noticed.
        ASSERT_EQ(chdir((home / "work").c_str()), 0);
        StartEngine({"+set", "dedicated", "0"});
    }
};

TEST_F(ComFrame, FrameTimeScalingAndStatsLog)
{
    Cvar_Set("log_stats", "1");
    Cvar_Set("log_stats", "0");
    Cvar_Set("log_stats", "1");  // several changes in one frame open it once
    // The time logged is the frame time after scaling: 50 * 2 gives 100, and 50 * 0.01 is raised
    // to 1 so that time does not stand still. A timescale of 0 leaves 50 as it is. A fixedtime
    // replaces the frame time and is cut to a whole number, so 0.5 gives 0 and 20 gives 20.
    struct Case {
        const char *timescale, *fixedtime;
        int         msec;
    };
    const Case cases[] = {
        {"1", "0", 50}, {"0.01", "0", 50}, {"2", "0", 50}, {"0", "0", 50}, {"1", "0.5", 50}, {"1", "20", 50},
    };
    for (const auto &c : cases) {
        Cvar_Set("timescale", c.timescale);
        Cvar_Set("fixedtime", c.fixedtime);
        Qcommon_Frame(c.msec);
    }
    Cvar_Set("log_stats", "0");
    // Changing the variable takes effect in a frame. This one runs with the log off and adds no
    // row.
    Qcommon_Frame(1);
    std::filesystem::path stats = std::filesystem::path(FS_Userdir()) / "stats.log";
    EXPECT_FALSE(std::filesystem::exists(home / "work/stats.log"));
    EXPECT_EQ(ReadAll(stats), "entities,dlights,parts,frame time\n"
                              "0,0,0,50\n0,0,0,1\n0,0,0,100\n0,0,0,50\n0,0,0,0\n0,0,0,20\n");

    // switching it on again starts the file afresh
    Cvar_Set("fixedtime", "0");
    Cvar_Set("log_stats", "1");
    Qcommon_Frame(1);
    Cvar_Set("log_stats", "0");
    Qcommon_Frame(1);
    EXPECT_EQ(ReadAll(stats), "entities,dlights,parts,frame time\n0,0,0,1\n");
}

TEST_F(ComFrame, ShowTraceCounters)
{
    Cvar_Set("showtrace", "1");
    // The counters are filled by hand, so the printed line does not depend on what the frame
    // itself traces. They must be back at zero after it, or the next frame's figures would include
    // these.
    c_traces = 3;
    c_pointcontents = 12;
    Capture cap;
    Qcommon_Frame(1);
    EXPECT_EQ(cap.Text(), "   3 traces    12 points\n");
    EXPECT_EQ(c_traces, 0);
    EXPECT_EQ(c_pointcontents, 0);
}

}  // namespace
