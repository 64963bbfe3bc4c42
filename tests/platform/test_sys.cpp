// The Linux system layer: wildcard listing, processor information, the
// clock, the signal table, and game modules found along the search folders.
#include "platform/sys_local.h"
#include "support/engine_fixture.h"

#include <unistd.h>

#include <algorithm>

using nvtest::WriteFile;

namespace {

// Calls the system layer directly inside the test process, using temporary folders and made-up
// files where it would read real ones. Cases that end the process run inside EXPECT_EXIT, which
// checks the exit code and error text of a child and leaves the test runner alive. The search and
// the clock are state shared by the whole process, so a test that opens a search must close it and
// a test that holds the clock must let it go before the next one runs.
TEST(Wildcard, ShellRulesWithCase)
{
    // Both "!" and "^" negate a set, and a "]" right after the opening bracket is a member of it.
    // Letter case counts inside ranges too, so "Apple" lies outside a-c. An escaped hyphen is a
    // plain character: "[a\\-z]" holds just a, - and z, and m does not match.
    struct {
        const char *pattern, *name;
        bool        match;
    } cases[] = {
        {"*", "anything", true},
        {"*", "", true},
        {"*.cfg", "config.cfg", true},
        {"*.cfg", "config.cfgx", false},
        {"*.cfg", "CONFIG.CFG", false},  // with case
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"?at", "cat", true},
        {"?at", "at", false},
        {"[!a-c]*", "apple", false},
        {"[!a-c]*", "cherry", false},
        {"[!a-c]*", "date", true},
        {"[^a-c]*", "banana", false},
        {"[^a-c]*", "Apple", true},
        {"[abx]y", "xy", true},
        {"[a-c0-9]", "7", true},
        {"[a-c0-9]", "d", false},
        {"[]]", "]", true},
        {"[", "[", true},  // an unclosed bracket is literal
        {"\\*", "*", true},
        {"\\*", "a", false},
        {"a\\?", "a?", true},
        {"a\\?", "ab", false},
        {"[a\\-z]", "-", true},
        {"[a\\-z]", "m", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(Sys_WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// Gives each test a fresh folder of six files. List and Paths both sort their results, so the
// order in which the file system returns names does not matter.
class FindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = nvtest::MakeTempDir("find");
        for (const char *n : {"apple", "banana", "cherry", "date", "Egg", ".hidden"})
            WriteFile(dir / n, "x");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> List(const std::string &path)
    {
        std::vector<std::string> names;
        for (const char *s = Sys_FindFirst(path.c_str(), 0, 0); s; s = Sys_FindNext(0, 0))
            names.push_back(s);
        // Closed even when nothing matched, because a search left open would make the next
        // Sys_FindFirst end the program.
        Sys_FindClose();
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> Paths(std::vector<std::string> names)
    {
        for (auto &n : names)
            n = (dir / n).string();
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
};

TEST_F(FindTest, PatternsAndFolders)
{
    auto all = Paths({"apple", "banana", "cherry", "date", "Egg", ".hidden"});
    // A leading dot gets no special treatment, so ".hidden" matches like any other name, and "Egg"
    // matches because its capital lies outside a-c.
    EXPECT_EQ(List((dir / "[!a-c]*").string()), Paths({"date", "Egg", ".hidden"}));
    EXPECT_EQ(List((dir / "*.*").string()), all);  // "*.*" is "*"
    // a path without "/" is a folder, listed whole
    std::filesystem::current_path(dir.parent_path());
    std::string              bare = dir.filename().string();
    std::vector<std::string> relative;
    // Written in byte order, the point before capitals and capitals before small letters, because
    // List sorts that way and this list is not sorted again.
    for (const char *n : {".hidden", "Egg", "apple", "banana", "cherry", "date"})
        relative.push_back(bare + "/" + n);
    EXPECT_EQ(List(bare), relative);
    EXPECT_EQ(List((dir / "?a*").string()), Paths({"banana", "date"}));
    EXPECT_EQ(List((dir / "none*").string()), std::vector<std::string>{});
    // a folder that cannot be opened leaves no search open
    EXPECT_EQ(Sys_FindFirst((dir / "missing/*").c_str(), 0, 0), nullptr);
    // This also proves the line above: had the failed search stayed open, the call would end the
    // program. A path without wildcards finds the file itself.
    EXPECT_NE(Sys_FindFirst((dir / "apple").c_str(), 0, 0), nullptr);
    Sys_FindClose();
}

TEST_F(FindTest, PathsThatDoNotFitAreLeftOut)
{
    // folder + "/" + name: 127 characters fit, 128 do not
    std::string fits(MAX_OSPATH - 2 - dir.string().size(), 'l');
    WriteFile(dir / fits, "x");
    WriteFile(dir / (fits + "l"), "x");
    EXPECT_EQ(List((dir / "l*").string()), Paths({fits}));
}

using FindDeathTest = FindTest;

// Both searches run in the child, so the one left open does not reach the test process. GoogleTest
// runs suites whose names end in DeathTest before the others.
TEST_F(FindDeathTest, SecondSearchWithoutCloseIsFatal)
{
    EXPECT_EXIT(
        {
            Sys_FindFirst((dir / "*").c_str(), 0, 0);
            Sys_FindFirst((dir / "*").c_str(), 0, 0);
        },
        ::testing::ExitedWithCode(1), "Sys_BeginFind without close");
}

TEST(CpuInfo, ReadFromTheProcessorText)
{
    auto dir = nvtest::MakeTempDir("cpu");
    // The second processor has another maker and speed, which must not replace those of the first.
    WriteFile(dir / "cpuinfo", "processor\t: 0\n"
                               "vendor_id\t: AuthenticAMD\n"
                               "cpu family\t: 6\n"
                               "model\t\t: 8\n"
                               "model name\t: AMD Athlon(tm) XP\n"
                               "cpu MHz\t\t: 1466.532\n"
                               "flags\t\t: fpu de tsc cx8 cmov mmx 3dnowext 3dnow\n"
                               "processor\t: 1\n"
                               "vendor_id\t: GenuineIntel\n"
                               "cpu MHz\t\t: 99\n");
    cpuinfo_s info;
    // The fraction is dropped, not rounded: 1466.532 gives 1466, both as the result and in
    // `speed`.
    EXPECT_EQ(Sys_ReadCpuInfo((dir / "cpuinfo").c_str(), &info), 1466);
    EXPECT_EQ(info.maker, 1);
    EXPECT_EQ(info.type, 0);
    EXPECT_EQ(info.speed, 1466);
    // The cast makes the comparison unsigned, since the highest bit is among those expected. The
    // line has eight flag words but only seven bits are set.
    EXPECT_EQ(static_cast<unsigned>(info.features), 0x1u | 0x4u | 0x10u | 0x100u | 0x8000u | 0x800000u | 0x80000000u);
    // The value keeps its line end, and the "model name" line, which begins with the same word,
    // must not overwrite it.
    EXPECT_STREQ(info.model, "8\n");
    EXPECT_STREQ(info.name, "");

    // a text without the lines: an unknown maker, no features, no speed
    WriteFile(dir / "empty", "processor\t: 0\n");
    // The same struct is passed again, so these checks also show that the values of the earlier
    // text do not linger.
    EXPECT_EQ(Sys_ReadCpuInfo((dir / "empty").c_str(), &info), 0);
    EXPECT_EQ(info.maker, 3);
    EXPECT_EQ(info.features, 0);
    EXPECT_STREQ(info.model, "unknown\n");

    // nothing to read at all
    EXPECT_EQ(Sys_ReadCpuInfo((dir / "missing").c_str(), &info), -1);
    EXPECT_EQ(info.maker, -1);
    EXPECT_EQ(info.type, -1);
    EXPECT_EQ(info.speed, -1);
    std::filesystem::remove_all(dir);
}

TEST(Clock, StartsWithinTheFirstSecondAndNeverGoesBack)
{
    int first = Sys_Milliseconds();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000);
    int prev = Sys_Milliseconds();
    // Must repeat the value that the last Sys_Milliseconds call returned.
    EXPECT_EQ(Sys_CurrentMilliseconds(), prev);
    for (int i = 0; i < 1000; i++) {
        int now = Sys_Milliseconds();
        ASSERT_GE(now, prev);
        prev = now;
    }
}

// A test that drives the frames holds the clock: it reads the same until
// stepped, then exactly the steps, and let go it runs on without going back.
TEST(Clock, AHeldClockMovesOnlyByItsStepsAndRunsOnWhenLetGo)
{
    Sys_HoldClock(true);
    int held = Sys_Milliseconds();
    usleep(20000);
    EXPECT_EQ(Sys_Milliseconds(), held) << "time stood still while held";
    Sys_StepClock(100);
    EXPECT_EQ(Sys_Milliseconds(), held + 100);
    Sys_WaitUntil(held + 5000, false);  // returns at once: nothing moves the clock
    Sys_StepClock(1);
    int last = Sys_Milliseconds();
    EXPECT_EQ(last, held + 101);
    // Also needed for later tests, which would otherwise find a clock that stands still.
    Sys_HoldClock(false);
    int now = Sys_Milliseconds();
    EXPECT_GE(now, last);
    EXPECT_LT(now, last + 1000) << "no jump";
    usleep(20000);
    // usleep sleeps for at least 20000 microseconds, so the clock must have gained 20 ms or more;
    // a slow machine only adds to that.
    EXPECT_GE(Sys_Milliseconds(), now + 20) << "runs again";
}

TEST(Signals, TableRows)
{
    int handled = 0;
    for (const sigrow_s *row = sys_signals; row->number != -1; row++) {
        // Each row stands at the index equal to its signal number, and a row numbered -1 ends the
        // table.
        EXPECT_EQ(row->number, static_cast<int>(row - sys_signals));
        if (row->handler)
            handled++;
    }
    EXPECT_EQ(handled, 10);
    // Ten signals are listed and ten handlers were counted above, so together the checks prove
    // that no other row has one.
    for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 11, 15})
        EXPECT_NE(Sys_SignalRow(s)->handler, nullptr) << s;
    for (int s : {0, 9, 10, 12, 13, 14, 16, 17, 19, 28, 31})
        EXPECT_EQ(Sys_SignalRow(s)->handler, nullptr) << s;
    // a broken pipe shows as a failed write, not as a signal
    EXPECT_EQ(Sys_SignalRow(13)->flags, SIGF_IGNORE);
    EXPECT_STREQ(Sys_SignalRow(6)->name, "SIGIOT/SIGABRT");
    EXPECT_STREQ(Sys_SignalRow(11)->description, "Segmentation violation (ANSI)");
    // A number beyond the table gives null, so callers must check the row before using it for an
    // arbitrary signal.
    EXPECT_EQ(Sys_SignalRow(40), nullptr);
}

// The handler runs on top of whatever the process was doing, so it only
// records a termination request; the main loop then shuts down, and a second
// signal while that runs ends the process at once.
class SignalTest : public nvtest::EngineTest {};

TEST_F(SignalTest, ATerminationSignalIsRecordedAndTheMainLoopQuits)
{
    // In this style the child runs the test program again from the start, so each one starts its
    // own engine before reaching its statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    StartEngine();
    auto handler = Sys_SignalRow(SIGINT)->handler;
    ASSERT_NE(handler, nullptr);
    // The handler is called as a plain function and no signal is delivered. Exit code 7 can only
    // come from the line after the call, which proves that the handler returned.
    EXPECT_EXIT(
        {
            handler(SIGINT);
            fputs("the handler returned\n", stderr);
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "Internal signal handler called...\n(.|\n)*the handler returned");
    EXPECT_EXIT(
        {
            handler(SIGINT);
            Sys_CheckSignals();
        },
        ::testing::ExitedWithCode(0), "SIGINT: attempting graceful exit");
    // The second call must not return: it ends the process with 128 + 2 = 130. Code 7 would mean
    // that both calls came back.
    EXPECT_EXIT(
        {
            handler(SIGINT);
            handler(SIGINT);
            _exit(7);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "SIGINT: had to abort during exit!");
}

class GameDllTest : public nvtest::EngineTest {};

TEST_F(GameDllTest, FoundAlongTheSearchFolders)
{
    std::filesystem::copy_file(NV_TEST_GAMEDLL, data / "base/testgame.so");
    StartEngine();
    void *handle = nullptr;
    Sys_LoadGameDll("testgame", &handle);
    ASSERT_NE(handle, nullptr);
    auto entry = reinterpret_cast<int (*)()>(Sys_GetAddress(handle, "nvtest_game_entry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 3);
    // Unloading takes the address of the handle so that it can clear it, which leaves no stale
    // handle behind.
    Sys_UnloadGameDll("testgame", &handle);
    EXPECT_EQ(handle, nullptr);
}

using GameDllDeathTest = GameDllTest;

TEST_F(GameDllDeathTest, MissingModuleEndsTheProgram)
{
    // The engine is started inside the child only, so its fatal exit leaves nothing to shut down
    // in the test process.
    EXPECT_EXIT(
        {
            StartEngine();
            void *handle = nullptr;
            Sys_LoadGameDll("nosuchgame", &handle);
        },
        ::testing::ExitedWithCode(1), "Failed to load any DLL nosuchgame");
}

}  // namespace
