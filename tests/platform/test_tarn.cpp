// The porting utility library: preference files, options, paths.
#include "platform/tarn.h"
#include "support/engine_fixture.h"

#include <sys/stat.h>

using nvtest::WriteFile;

namespace {

// Every test gets a fresh temporary folder as HOME, so the preference files and folders the
// library works with lie there. The library is driven through plain functions with no handle: its
// preference table, options and paths are process-wide. Tests that need an empty table therefore
// call tarn_clearconfig themselves, as SetUp does not. Where preferences are loaded,
// tarn_initpaths runs first, then tarn_initconfig, and tarn_parseargs last so that options win.
class TarnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = nvtest::MakeTempDir("tarnhome");
        setenv("HOME", home.c_str(), 1);
        // The data path test sets this variable, and a set value wins over the program's folder,
        // so it must be gone before the next test.
        unsetenv("NIGHTVEIL_DATA");
        tarn_setgamename("nightveil");
    }
    // Takes the whole tree, including the .tarn folders that the library itself created below it.
    void TearDown() override { std::filesystem::remove_all(home); }

    std::filesystem::path home;
};

// ---------------------------------------------------------------------------
// Preference files

TEST_F(TarnTest, PreferenceFileLines)
{
    // The line is 8 characters of key and equals sign, 8200 of value and a newline, which is well
    // past the limit of 8191 characters.
    std::string overlong = "longkey=" + std::string(8200, 'v') + "\n";
    // what lies past the line limit is not a line of its own
    std::string tail_line = std::string(8191, 'x') + "tail=set\n";
    // The two long lines stand just before the last one, so reading "last" also shows that the
    // rest of a long line is skipped up to its newline. The last line has no newline and must
    // still count.
    WriteFile(home / "prefs.txt", " one=1\n"
                                  "  two=2\n"
                                  "   three=3\n"
                                  "\tfour = 4 \r\n"
                                  "five=\n"
                                  "=six\n"
                                  "seven\n"
                                  "#eight=8\n"
                                  "nine=a=b\n"
                                  "Ten=first\n"
                                  "TEN=second\n"
                                  "eleven  =  spaced value  \n"
                                  "twelve=   \n" +
                                      tail_line + overlong + "last=line without newline");
    tarn_clearconfig();
    // With a default that no line contains, a key that was never set differs visibly from one with
    // a value, and the string compare never meets a null pointer.
    tarn_configdefault("<missing>");
    tarn_readconfigfile((home / "prefs.txt").c_str());

    struct {
        const char *key, *value;
    } cases[] = {
        {"one", "1"},
        {"two", "2"},
        {"three", "3"},
        {"four", "4"},
        {"five", "<missing>"},  // an empty value sets nothing
        {"six", "<missing>"},
        {"seven", "<missing>"},
        {"#eight", "8"},  // no comments: the number sign is part of the key
        {"eight", "<missing>"},
        {"nine", "a=b"},
        {"ten", "second"},  // keys without regard to case, later wins
        {"eleven", "spaced value"},
        {"twelve", "<missing>"},
        {"tail", "<missing>"},
        {"last", "line without newline"},
    };
    for (auto &c : cases)
        EXPECT_STREQ(tarn_getconfig_str(c.key), c.value) << c.key;
    // The key part counts towards the limit: 8191 - 8 leaves 8183 of the 8200 v's.
    EXPECT_EQ(strlen(tarn_getconfig_str("longkey")), 8191u - strlen("longkey="));
}

// Both files are read and merged key by key. A key in only one of them comes through, and for a
// key in both the game's own folder has the last word.
TEST_F(TarnTest, PreferenceFolderFileWinsOverHomeFile)
{
    WriteFile(home / ".tarn/userprofile.txt", "shared=home\nhomeonly=h\n");
    // The shared key is in capitals here, so the override also depends on keys matching without
    // regard to case.
    WriteFile(home / ".tarn/nightveil/userprofile.txt", "SHARED=game\ngameonly=g\n");
    EXPECT_EQ(tarn_getconfig_str("anything"), nullptr);  // no default before the files are read
    tarn_initpaths("nightveil");
    tarn_initconfig();
    EXPECT_STREQ(tarn_getconfig_str("shared"), "game");
    EXPECT_STREQ(tarn_getconfig_str("homeonly"), "h");
    EXPECT_STREQ(tarn_getconfig_str("gameonly"), "g");
    // Loading the files has changed the answer for a missing key from null to an empty string;
    // passing null to tarn_configdefault below turns it back.
    EXPECT_STREQ(tarn_getconfig_str("absent"), "");
    tarn_configdefault(nullptr);
    EXPECT_EQ(tarn_getconfig_str("absent"), nullptr);
}

TEST_F(TarnTest, TypedValues)
{
    tarn_clearconfig();
    // False is the short list: "0", "false", "no", "off" in either case, and the empty value.
    // Other text counts as true, even a word with no such meaning.
    struct {
        const char *value;
        bool        b;
    } bools[] = {{"1", true},      {"yes", true},    {"on", true},  {"anything", true}, {"0", false},
                 {"false", false}, {"FALSE", false}, {"No", false}, {"oFF", false},     {"", false}};
    for (auto &c : bools) {
        // The same key is set again for each value, so an insert must replace the older value. The
        // lookup uses another case than the insert.
        tarn_insertconfig("flag", c.value);
        EXPECT_EQ(tarn_getconfig_bool("FLAG"), c.b) << c.value;
    }
    EXPECT_FALSE(tarn_getconfig_bool("nothing"));

    // Digits are read up to the first character that does not belong to the number, so trailing
    // text is no error and gives 42.
    tarn_insertconfig("n", "42abc");
    tarn_insertconfig("f", "2.5");
    EXPECT_EQ(tarn_getconfig_int("n"), 42);
    EXPECT_FLOAT_EQ(tarn_getconfig_float("f"), 2.5f);
    // A key that is not set reads as zero for the number getters, just as it reads as false above.
    EXPECT_EQ(tarn_getconfig_int("nothing"), 0);
    EXPECT_EQ(tarn_getconfig_float("nothing"), 0.0f);
}

// ---------------------------------------------------------------------------
// Options

std::vector<char *> Argv(std::vector<std::string> &args)
{
    // The result points into the strings of args, so args must outlive it and must not be changed
    // while it is in use.
    std::vector<char *> v;
    // The reference matters: a copy per round would leave pointers to strings that are already
    // destroyed.
    for (auto &a : args)
        v.push_back(a.data());
    // A null ends the list as it does for main. It is not part of the count passed to
    // tarn_parseargs, but the loop over the leftover arguments relies on it.
    v.push_back(nullptr);
    return v;
}

TEST_F(TarnTest, OptionsByPrefixLetterOrFullName)
{
    // Long names may be cut short while they still fit one option, with one dash or two. "-nos"
    // can only be nosound, while "--no" would also fit nocdrom and is refused in a later test.
    struct {
        const char *option, *key;
    } cases[] = {
        {"--nocd", "nocdrom"}, {"-nocdrom", "nocdrom"}, {"-c", "nocdrom"},        {"--nosound", "nosound"},
        {"-nos", "nosound"},   {"-s", "nosound"},       {"--full", "fullscreen"}, {"-w", "windowed"},
    };
    for (auto &c : cases) {
        // Several cases set the same key, so without the clear the "1" left by "--nocd" would let
        // "-nocdrom" pass even if it did nothing.
        tarn_clearconfig();
        std::vector<std::string> args = {"nightveil", c.option};
        auto                     argv = Argv(args);
        tarn_parseargs(2, argv.data(), nullptr);
        // However the option is spelled, the value lands under its full name.
        EXPECT_STREQ(tarn_getconfig_str(c.key), "1") << c.option;
    }
}

TEST_F(TarnTest, OptionsOverridePreferencesAndOtherArgumentsKeepTheirOrder)
{
    WriteFile(home / ".tarn/nightveil/userprofile.txt", "NoSound = off\n");
    tarn_initpaths("nightveil");
    tarn_initconfig();
    // The file's "off" has to be in effect first, or the check after parsing would not show that
    // the option replaced it.
    EXPECT_FALSE(tarn_getconfig_bool("nosound"));

    std::vector<std::string> args = {"nightveil", "+set", "a", "1", "-s", "+map", "x", "--nocd"};
    auto                     argv = Argv(args);
    tarn_parseargs(static_cast<int>(args.size()), argv.data(), nullptr);
    EXPECT_TRUE(tarn_getconfig_bool("nosound"));
    EXPECT_TRUE(tarn_getconfig_bool("nocdrom"));

    // Options are skipped wherever they stand after parsing, so the parser may move them. What
    // must hold is the order of the rest, because "a" and "1" have meaning only behind their
    // "+set".
    std::vector<std::string> rest;
    for (int i = 1; argv[i]; i++)
        if (argv[i][0] != '-')
            rest.push_back(argv[i]);
    EXPECT_EQ(rest, (std::vector<std::string>{"+set", "a", "1", "+map", "x"}));
}

using TarnDeathTest = TarnTest;

TEST_F(TarnDeathTest, UnknownOptionsFailHelpAndVersionSucceed)
{
    // An unknown name, an unknown letter and an ambiguous prefix end with status 1. Help and
    // version end with 0, also when given as a prefix such as "--vers".
    struct {
        const char *option;
        int         status;
    } cases[] = {
        {"--bogus", 1}, {"-x", 1}, {"--no", 1},  // "--no" could be nosound or nocdrom
        {"--he", 0},    {"-v", 0}, {"--vers", 0},
    };
    for (auto &c : cases) {
        std::vector<std::string> args = {"nightveil", c.option};
        auto                     argv = Argv(args);
        // The statement runs in a child process, so its exit does not end the test run. The empty
        // pattern accepts whatever is written to stderr.
        EXPECT_EXIT(tarn_parseargs(2, argv.data(), nullptr), ::testing::ExitedWithCode(c.status), "") << c.option;
    }
}

// The table holds sixteen options. Six are built in, so of the twelve registered here ten fit and
// the last two are dropped without an error.
TEST_F(TarnTest, UsageListsEveryOptionUpToSixteen)
{
    // The name is a temporary string that is gone after the call, and the usage text is printed
    // later, so the library has to keep its own copy. Capital letters keep clear of the built-in
    // lower-case ones.
    for (int i = 0; i < 12; i++)
        tarn_registeroption(("extra" + std::to_string(i)).c_str(), static_cast<char>('A' + i), "An extra option");
    ::testing::internal::CaptureStdout();
    tarn_printusage("prog", "More text\n");
    std::string out = ::testing::internal::GetCapturedStdout();

    // The tabs line up the descriptions: after the leading tab "[-h | --help]" ends at column 21
    // and needs two more to reach 32, while "[-v | --version]" ends at 24 and needs one.
    std::string lines = "Usage: prog [options]\n"
                        "\t[-h | --help]\t\tDisplay this help message\n"
                        "\t[-v | --version]\tDisplay the game version\n"
                        "\t[-f | --fullscreen]\tRun the game fullscreen\n"
                        "\t[-w | --windowed]\tRun the game in a window\n"
                        "\t[-s | --nosound]\tDo not access the soundcard\n"
                        "\t[-c | --nocdrom]\tDo not access the CD-ROM\n";
    for (int i = 0; i < 10; i++)
        lines += std::string("\t[-") + static_cast<char>('A' + i) + " | --extra" + std::to_string(i) +
                 "]\tAn extra option\n";
    lines += "More text\n\n";
    // Without this the unsigned subtraction below could wrap, and substr would throw. Only the end
    // of the output is compared, as the banner before it is not spelled out here.
    ASSERT_GE(out.size(), lines.size());
    EXPECT_EQ(out.substr(out.size() - lines.size()), lines);
    EXPECT_EQ(out.find("extra10"), std::string::npos);
    // four lines of banner and an empty line come first
    EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(out.find("Usage:")), '\n'), 5);
}

// ---------------------------------------------------------------------------
// Paths

std::filesystem::path ThisProgram() { return std::filesystem::canonical("/proc/self/exe"); }

void MakeProgram(const std::filesystem::path &p)
{
    WriteFile(p, "#!/bin/sh\n");
    // The file needs its execute bit to count as a program in the PATH search.
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
}

TEST_F(TarnTest, DataPathFromTheProgramOrTheEnvironment)
{
    // The argument is a link. Its own folder would be /proc/self, so the expected result shows
    // that the link is followed to the real program.
    tarn_initpaths("/proc/self/exe");
    EXPECT_EQ(std::string(tarn_getdatapath()), ThisProgram().parent_path().string());

    // found along PATH: a "~" entry starts at the home folder, and a folder
    // of the program's name is no program
    MakeProgram(home / "bin/nvprog");
    // A folder normally has execute bits too, so a search that tested only for permission would
    // stop here.
    std::filesystem::create_directories(home / "decoy/nvprog");
    // Copied into a string before PATH is changed, because setenv may invalidate what getenv
    // returned.
    std::string oldpath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ("/nonexistent:" + (home / "decoy").string() + ":~/bin").c_str(), 1);
    tarn_initpaths("nvprog");
    setenv("PATH", oldpath.c_str(), 1);
    // The temporary folder may itself be reached through links, so the expected path is resolved
    // as well.
    EXPECT_EQ(std::string(tarn_getdatapath()), std::filesystem::canonical(home / "bin").string());

    // The variable wins over the program's folder, and its value is taken as it stands, though the
    // folder need not exist.
    setenv("NIGHTVEIL_DATA", "/some/data", 1);
    tarn_initpaths("/proc/self/exe");
    EXPECT_STREQ(tarn_getdatapath(), "/some/data");
}

TEST_F(TarnTest, PreferenceFoldersAreCreatedPrivate)
{
    ::testing::internal::CaptureStderr();
    tarn_initpaths("nightveil");
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string tarn = (home / ".tarn").string() + "/";
    // The outer folder has to come first, as the inner one is made inside it. Each creation is
    // reported once.
    EXPECT_EQ(err, "Creating Tarn preferences directory: " + tarn + "\n" +
                       "Creating nightveil preferences directory: " + tarn + "nightveil\n");
    EXPECT_EQ(std::string(tarn_getprefpath()), tarn + "nightveil");
    for (auto p : {home / ".tarn", home / ".tarn/nightveil"}) {
        struct stat st;
        // An assert, because st holds nothing usable when stat fails.
        ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits and leaves the permissions: all for the owner, none
        // for group and others.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }

    // a second start finds them and says nothing
    ::testing::internal::CaptureStderr();
    tarn_initpaths("nightveil");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(TarnTest, MountPointOfAMissingDevice)
{
    // The old text shows that a failing call empties the buffer instead of leaving what was there.
    char buf[128] = "junk";
    EXPECT_EQ(tarn_getmountpoint(nullptr, buf, sizeof(buf)), -1);
    EXPECT_STREQ(buf, "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tarn_getmountpoint("/dev/no-such-cdrom", buf, sizeof(buf)), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("realpath() on your CD-ROM failed"), std::string::npos);
}

}  // namespace
