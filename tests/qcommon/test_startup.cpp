// The real program: option screening, start-up order, late commands, the
// dedicated console on standard input, and quitting.
#include "support/run_binary.h"

using nvtest::RunProgram;

namespace {

class StartupTest : public nvtest::EngineTest {
protected:
    // Points the program at the fixture's own home and data folders, so the scripts a test writes
    // there are the ones it finds, and the config.cfg it leaves can be read back afterwards.
    std::string Env() const { return nvtest::FolderEnv(home, data); }
};

TEST_F(StartupTest, HelpEndsAtOnce)
{
    // Both spellings are compared against the whole output, so a single start-up line printed
    // before the options are screened would fail the test.
    for (const char *h : {"-h", "--help"}) {
        auto r = RunProgram({h}, "", Env());
        EXPECT_EQ(r.status, 0) << h;
        EXPECT_EQ(r.out, "Please see the README file for detailed information\n") << h;
    }
}

TEST_F(StartupTest, VersionText)
{
    auto r = RunProgram({"-v"}, "", Env());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Nightveil 1.06a Linux Demo\nBuilt with glibc-2.1\n");
}

TEST_F(StartupTest, UnknownOptionFails)
{
    auto r = RunProgram({"--bogus"}, "", Env());
    // Only a non-zero status is asked for, and the usage text is searched in pieces, so other
    // options can be added to it without touching this test.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Usage: "), std::string::npos);
    EXPECT_NE(r.out.find("[-c | --nocdrom]"), std::string::npos);
}

TEST_F(StartupTest, StartsRunsLateCommandsAndQuits)
{
    // Standard input is empty here, so the late "+quit" is what has to end the run.
    auto r = RunProgram({"+set", "dedicated", "1", "+set", "developer", "1", "+quit"}, "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    auto banner = r.out.find("\n========================== Nightveil ===========================\n\n");
    auto ready = r.out.find("\nNightveil fully initialized\n\n");
    auto bye = r.out.find("\nThanks for playing Nightveil!\n\n");
    // These must stop the test before the order is compared: npos is the largest size_t, so a
    // missing farewell would still pass as coming after the ready line.
    ASSERT_NE(banner, std::string::npos) << r.out;
    ASSERT_NE(ready, std::string::npos) << r.out;
    ASSERT_NE(bye, std::string::npos) << r.out;
    EXPECT_LT(banner, ready);
    EXPECT_LT(ready, bye);
    // late commands suppress dedicated.cfg
    EXPECT_EQ(r.out.find("dedicated.cfg"), std::string::npos);
}

TEST_F(StartupTest, DedicatedConsoleReadsStandardInput)
{
    // The variable that the command line may set is refused once the console is reading, and the
    // following lines must still run after that refusal.
    auto r = RunProgram({"+set", "dedicated", "1"}, "set dedicated 0\necho typed\nquit\n", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("dedicated is write protected.\n"), std::string::npos) << r.out;
    // The blank before the newline is part of what echo prints; it also keeps a plain copy of the
    // input line "echo typed" from matching.
    EXPECT_NE(r.out.find("typed \n"), std::string::npos);
    EXPECT_NE(r.out.find("Thanks for playing Nightveil!"), std::string::npos);
    // no "+" commands: the dedicated script is looked for
    EXPECT_NE(r.out.find("dedicated.cfg"), std::string::npos);
}

TEST_F(StartupTest, ScriptsAndSetOrder)
{
    nvtest::WriteFile(data / "base/default.cfg", "set zz_order default\necho default ran\n");
    nvtest::WriteFile(home / ".tarn/nightveil/config.cfg", "set zz_order config\n");
    // Both scripts and the command line set the same variable, each to its own name. The late echo
    // must show "cmdline", so the command line has to win over default.cfg and config.cfg whatever
    // order they run in.
    auto r = RunProgram({"+set", "dedicated", "1", "+set", "zz_order", "cmdline", "+echo", "$zz_order", "+quit"}, "",
                        Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Executing global default.cfg\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("default ran"), std::string::npos);
    EXPECT_NE(r.out.find("cmdline \n"), std::string::npos) << r.out;
}

TEST_F(StartupTest, WindowOptionsWarnAndGoOn)
{
    auto r = RunProgram({"-w", "+set", "dedicated", "1", "+quit"}, "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("The -w option is not supported in this game.\n"
                         "Please use the vid_fullscreen Cvar to select.\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("Thanks for playing"), std::string::npos);
}

TEST_F(StartupTest, NoCdromPrefix)
{
    // The usage text lists --nocdrom; this shortened form has to be accepted as a prefix of it
    // instead of ending in the usage message.
    auto r = RunProgram({"--nocd", "+set", "dedicated", "1", "+quit"}, "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Nightveil fully initialized"), std::string::npos);
}

TEST_F(StartupTest, TooManyArgumentsIsFatal)
{
    // Three real arguments are padded with 57 fillers to reach 60. The exact limit is not pinned
    // down, only that this many ends the program with status 1.
    std::vector<std::string> args = {"+set", "dedicated", "1"};
    while (args.size() < 60)
        args.push_back("+x");
    auto r = RunProgram(args, "", Env());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("argc > MAX_NUM_ARGVS\nExiting Nightveil..."), std::string::npos) << r.out;
}

// The folders the README names are taken from the command line without a
// complaint, and kept.
TEST_F(StartupTest, TheFoldersFromTheCommandLineAreTakenSilently)
{
    std::string user = (home / "chosen").string();
    // A variable's name typed alone prints its value, which shows that the folders were kept as
    // well as accepted.
    auto        r = RunProgram({"+set", "dedicated", "1", "+set", "userdir", user, "+set", "basedir", data.string()},
                               "userdir\nbasedir\nquit\n", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("write protected"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"userdir\" is \"" + user + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"basedir\" is \"" + data.string() + "\""), std::string::npos) << r.out;
}

TEST_F(StartupTest, QuitWritesArchivedVariables)
{
    auto r = RunProgram({"+set", "dedicated", "1", "+set", "allow_download", "0", "+quit"}, "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    // RunProgram has already returned the exit status, so the file is complete by now. If it was
    // never written, the stream yields nothing and the search below fails on an empty string.
    std::ifstream     in(home / ".tarn/nightveil/config.cfg");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("set allow_download \"0\"\n"), std::string::npos) << ss.str();
}

}  // namespace
