// The forge command line and the demo data set the build makes with it.
#include "bsp_check.h"
#include "support/run_binary.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using nvtest::BuildDir;
using Result = nvtest::RunResult;

// Runs build/forge with the words of `args`.
Result Forge(const std::string &args)
{
    // Words are split at white space and quotes have no meaning, so a path with a blank in it
    // would arrive as two arguments. An empty string runs the command with no arguments at all.
    std::istringstream       in(args);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    return nvtest::RunCommand(BuildDir() + "/forge", words);
}

// Gives each test an empty folder that is removed afterwards. The process id in its name keeps
// test processes that run at the same time out of each other's files.
class ForgeCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("forge-cmd-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void        TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string &name) const { return (dir / name).string(); }
    fs::path    dir;
};

TEST_F(ForgeCommand, BadArgumentsPrintTheUsage)
{
    // Covers a missing command, an unknown one, and known ones with missing or unexpected
    // arguments. Status 2 is kept for these usage errors; work that was understood but failed ends
    // with 1, as the tests below expect.
    for (const char *args :
         {"", "bogus", "map", "map only-one.map", "map a.map b.bsp --fast", "pak", "text a", "list", "sounds"}) {
        Result r = Forge(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("usage: forge <command>"), std::string::npos) << args << ": " << r.out;
    }
}

TEST_F(ForgeCommand, CompilesAMap)
{
    // A hollow room is a floor, a ceiling and four walls, which is where the 6 brushes in the
    // expected output come from.
    std::string src = forge::Entity({{"classname", "worldspawn"}}, forge::HollowRoom({0, 0, 0}, {256, 256, 128})) +
                      forge::Entity({{"classname", "info_player_start"}, {"origin", "128 128 32"}});
    ASSERT_TRUE(forge::WriteFile(P("room.map"), src));
    Result r = Forge(P("room.map") + " " + P("maps/room.bsp"));
    EXPECT_EQ(r.status, 2);  // no command
    // Nothing here creates the maps folder, so the command has to make it for the output file.
    r = Forge("map " + P("room.map") + " " + P("maps/room.bsp"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("6 brushes"), std::string::npos) << r.out;
    forge::Bytes bsp;
    ASSERT_TRUE(forge::ReadFile(P("maps/room.bsp"), bsp));
    bspcheck::Map m;
    ASSERT_TRUE(m.Load(bsp));
    m.Check();
    // The message is built only when the check fails, so problems[0] is not touched while the list
    // is empty.
    EXPECT_TRUE(m.problems.empty()) << m.problems[0];

    // The first plane point is valid and `oops` stands where the second should open, on the fourth
    // line of the text. That is the line number the error has to carry.
    ASSERT_TRUE(forge::WriteFile(P("bad.map"), "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) oops\n}\n}\n"));
    r = Forge("map " + P("bad.map") + " " + P("bad.bsp"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(P("bad.map") + ":4: error: expected '(' to start a plane point, found 'oops'"),
              std::string::npos)
        << r.out;
    // A failed compile must not leave an output file that a later step could take for a good map.
    EXPECT_FALSE(fs::exists(P("bad.bsp")));
    r = Forge("map " + P("missing.map") + " " + P("x.bsp"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot open"), std::string::npos) << r.out;
}

TEST_F(ForgeCommand, PacksAFolderAndWritesTables)
{
    ASSERT_TRUE(forge::WriteFile(P("src/default.cfg"), "set a 1\n"));
    // Four bytes are no real map; packing is expected to store files as they are without looking
    // inside.
    ASSERT_TRUE(forge::WriteFile(P("src/maps/x.bsp"), "IBSP"));
    ASSERT_TRUE(forge::WriteFile(P("levels.txt"), "First level\nSecond level#misc/talk.wav\n"));
    // The text and sound steps write into src, so they must run before the folder is packed.
    Result r = Forge("text " + P("levels.txt") + " " + P("src/levelmsg.txt") + " 999");
    ASSERT_EQ(r.status, 0) << r.out;
    r = Forge("sounds " + P("src/sound"));
    ASSERT_EQ(r.status, 0) << r.out;
    r = Forge("pak " + P("src") + " " + P("out/vemro-0.pak"));
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<forge::PackEntry> entries;
    std::string                   error;
    ASSERT_TRUE(forge::ReadPackFile(P("out/vemro-0.pak"), entries, &error)) << error;
    std::map<std::string, std::string> files;
    // Entry names are relative to the packed folder. Looking up a missing name below adds an empty
    // string, so it fails as a wrong text.
    for (auto &e : entries)
        files[e.name] = std::string(e.data.begin(), e.data.end());
    EXPECT_EQ(files["default.cfg"], "set a 1\n");
    EXPECT_EQ(files["maps/x.bsp"], "IBSP");
    // The table gets CR LF line ends although the source has bare line feeds, and the part after #
    // is kept.
    EXPECT_EQ(files["levelmsg.txt"], "First level\r\nSecond level#misc/talk.wav\r\n");
    EXPECT_EQ(files.count("sound/doors/gendoorstart.wav"), 1u);

    r = Forge("list " + P("out/vemro-0.pak"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("levelmsg.txt"), std::string::npos);
    r = Forge("list " + P("levels.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("not a pack file"), std::string::npos) << r.out;
}

// Reads the pack the build has made, so the demo data must be built before this test runs.
TEST(DemoData, PackHoldsWhatTheGameNeeds)
{
    std::vector<forge::PackEntry> entries;
    std::string                   error;
    ASSERT_TRUE(forge::ReadPackFile(BuildDir() + "/data/base/vemro-0.pak", entries, &error)) << error;
    std::map<std::string, forge::Bytes> files;
    for (auto &e : entries)
        files[e.name] = e.data;
    for (const char *name :
         {"default.cfg", "levelmsg.txt", "gamemsg.txt", "maps/room.bsp", "maps/tworooms.bsp", "maps/arena.bsp",
          "textures/general/notex.m8", "pics/misc/conchars.m32", "pics/misc/font1.fnt", "pics/misc/font2.m32",
          "pics/misc/aparticle.m8", "textures/demo/wall.m8", "pics/skies/desertrt.m8"})
        EXPECT_EQ(files.count(name), 1u) << name;
    int sounds = 0;
    for (auto &[name, data] : files) {
        // rfind with start 0 can only match at the beginning, which makes it a test for the
        // prefix.
        if (name.rfind("sound/", 0) == 0) {
            sounds++;
            forge::Wave w;
            EXPECT_TRUE(forge::ReadWave(data, w, &error)) << name << ": " << error;
        }
        if (name.rfind("maps/", 0) == 0) {
            bspcheck::Map m;
            // Check needs loaded tables, so a map that cannot be read ends the test here.
            ASSERT_TRUE(m.Load(data)) << name;
            m.Check();
            EXPECT_TRUE(m.problems.empty()) << name << ": " << m.problems[0];
        }
    }
    EXPECT_GE(sounds, 4);
    // Message tables: every line ends in CR LF, within the entry limits.
    for (const char *name : {"levelmsg.txt", "gamemsg.txt"}) {
        std::string t(files[name].begin(), files[name].end());
        // A table missing from the pack shows up as empty text, and stopping here keeps size() - 2
        // from wrapping below zero.
        ASSERT_FALSE(t.empty()) << name;
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << name;
        for (size_t i = 0; i < t.size(); i++) {
            if (t[i] == '\n') {
                ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << name << " has a bare line feed";
            }
        }
        // The text was shown to end in a line feed, so counting line feeds counts the entries.
        size_t lines = std::count(t.begin(), t.end(), '\n');
        EXPECT_LE(lines, std::string(name) == "levelmsg.txt" ? 999u : 1000u);
    }
}

}  // namespace
