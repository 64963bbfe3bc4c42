// Save slots as players meet them, with build/nightveil as a dedicated coop
// server on the demo maps: a save made on one level loads in a fresh
// program on any other, whatever creatures the two hold; a save that fails
// at any file, or that is killed at any point, leaves the slot it was to
// replace loadable as it was.
#include "game/g_local.h"
#include "server/server.h"
#include "support/engine_fixture.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nvtest::FileFault;
using nvtest::ServerProcess;

class SaveSlotTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseDemoData();
    }

    fs::path Saves() const { return home / ".tarn/nightveil/save"; }

    // A program on `level` that saves into `slot` and quits.
    void SaveOn(const std::string &level, const std::string &slot)
    {
        ServerProcess p;
        ASSERT_TRUE(p.Start(nvtest::FreePort(), {"+map", level}));
        ASSERT_TRUE(p.WaitFor("Server initialized.")) << p.log;
        p.Type("save " + slot + "\n");
        ASSERT_TRUE(p.WaitFor("Done.")) << p.log;
        EXPECT_TRUE(p.Quit()) << p.log;
    }

    // The level a fresh program on `level` runs after loading `slot`, or
    // what it said instead.
    std::string LoadedFrom(const std::string &level, const std::string &slot)
    {
        ServerProcess p;
        if (!p.Start(nvtest::FreePort(), {"+map", level}) || !p.WaitFor("Server initialized."))
            return "no start: " + p.log;
        p.Type("load " + slot + "\n");
        p.Type("status\n");
        std::string loaded = p.WaitFor("map              : ") && p.WaitFor("\n") ? "" : "no status: " + p.log;
        size_t      at = p.log.rfind("map              : ");
        if (loaded.empty())
            loaded = p.log.substr(at + 19, p.log.find('\n', at) - at - 19);
        if (p.log.find("can't be loaded") != std::string::npos || p.log.find("No such savegame") != std::string::npos)
            loaded = "refused: " + p.log;
        p.Quit();
        return loaded;
    }

    // Nothing of a cut copy is left beside the slots.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(Saves()))
            if (e.path().filename().string()[0] == '.')
                out.push_back(e.path().filename().string());
        return out;
    }
};

// A class's moves were known only once one of its creatures had spawned,
// so a save with rats loaded on a level without any was refused.
TEST_F(SaveSlotTest, ASaveMadeOnOneLevelLoadsFromAnyOther)
{
    const struct {
        const char *saved_on, *loaded_from;
    } cases[] = {
        {"tworooms", "room"},  // rats, from a level without creatures
        {"lair", "arena"},     // rats, elves, bees and guards, from a level of chickens
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.saved_on) + " from " + c.loaded_from);
        SaveOn(c.saved_on, c.saved_on);
        EXPECT_EQ(LoadedFrom(c.loaded_from, c.saved_on), c.saved_on);
    }
}

// A slot whose level files were swapped for those of a save on another map
// is refused by "load", naming both maps; the level that runs goes on, and
// the slot's files and the work slot are as they were.
TEST_F(SaveSlotTest, ALevelFileOfAnotherMapInASlotIsRefusedByNameAndNothingIsLost)
{
    SaveOn("tworooms", "mixed");
    SaveOn("lair", "other");
    const fs::path mixed = Saves() / "mixed", other = Saves() / "other", kept = home / "kept";
    fs::copy(mixed, kept);
    const struct {
        const char              *what;
        std::vector<std::string> swapped;  // extensions taken from the other save
    } cases[] = {
        {"the game's level file", {".sav"}},
        {"the server's level file", {".sv2"}},
        {"both level files", {".sav", ".sv2"}},
    };
    using files_t = std::map<std::string, std::string>;  // name, bytes
    auto contents = [](const fs::path &dir) {
        files_t out;
        for (const auto &e : fs::directory_iterator(dir)) {
            std::ifstream f(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        }
        return out;
    };
    // The names of the files that came, went or changed.
    auto changed = [](const files_t &a, const files_t &b) {
        std::string names;
        for (const auto &[name, bytes] : a)
            if (!b.count(name) || b.at(name) != bytes)
                names += " " + name;
        for (const auto &[name, bytes] : b)
            if (!a.count(name))
                names += " " + name;
        return names;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(mixed);
        fs::copy(kept, mixed);
        for (const std::string &ext : c.swapped)
            fs::copy_file(other / ("lair" + ext), mixed / ("tworooms" + ext), fs::copy_options::overwrite_existing);
        const files_t before = contents(mixed);

        ServerProcess p;
        ASSERT_TRUE(p.Start(nvtest::FreePort(), {"+map", "room"}));
        ASSERT_TRUE(p.WaitFor("Server initialized.")) << p.log;
        const files_t work = contents(Saves() / "current");
        const size_t  started = p.log.size();
        p.Type("load mixed\n");
        p.Type("status\n");
        ASSERT_TRUE(p.WaitFor("map              : ") && p.WaitFor("\n")) << p.log;
        const std::string said = p.log.substr(started);
        EXPECT_NE(said.find("can't be loaded: it is a level of the map \"lair\", not of \"tworooms\"."),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("map              : room"), std::string::npos) << "the running level went: " << said;
        EXPECT_EQ(said.find("Server initialized."), std::string::npos) << "a level was started: " << said;
        EXPECT_EQ(changed(work, contents(Saves() / "current")), "") << "the work slot changed";
        p.Quit();
        EXPECT_EQ(changed(before, contents(mixed)), "") << "the refused slot changed";
    }
    fs::remove_all(mixed);
    fs::copy(kept, mixed);
    EXPECT_EQ(LoadedFrom("room", "mixed"), "tworooms") << "the slot as it was saved loads";
}

// The slot's files are copied beside it and swapped in whole: a copy whose
// file fails as on a full disk says so and keeps the old slot.
TEST_F(SaveSlotTest, ASaveThatFailsAtAnyFileLeavesTheOldSlotLoadable)
{
    SaveOn("tworooms", "slot1");
    for (int at = 1;; at++) {
        SCOPED_TRACE("the rename " + std::to_string(at) + " of the copy fails");
        ASSERT_LT(at, 20) << "the save never got through";
        std::string log;
        {
            FileFault     fault("slot1", at, "fail", "");
            ServerProcess p;
            ASSERT_TRUE(p.Start(nvtest::FreePort(), {"+map", "room"}));
            ASSERT_TRUE(p.WaitFor("Server initialized.")) << p.log;
            p.Type("save slot1\n");
            ASSERT_TRUE(p.ReadUntil(
                [&] {
                    return p.log.find("Done.") != std::string::npos ||
                           p.log.find("nothing was saved") != std::string::npos;
                },
                20000))
                << p.log;
            p.Quit();
            log = p.log;
        }
        if (log.find("Done.") != std::string::npos) {
            EXPECT_GT(at, 4) << "a save writes four files and swaps them in";
            EXPECT_EQ(LoadedFrom("gallery", "slot1"), "room") << "the save that got through replaced the slot";
            break;
        }
        EXPECT_NE(log.find("nothing was saved"), std::string::npos) << log;
        EXPECT_EQ(LoadedFrom("gallery", "slot1"), "tworooms");
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
}

// kill -9 at each file of the copy, before and after its rename: the slot
// is the old one whole, or from the swap on the new one whole.
TEST_F(SaveSlotTest, ASaveKilledAtAnyPointLeavesTheOldSlotLoadable)
{
    SaveOn("tworooms", "slot1");
    const fs::path mark = home / "stopped";
    for (const char *kind : {"stop", "stop-after"}) {
        for (int at = 1;; at++) {
            SCOPED_TRACE(std::string(kind) + " at the rename " + std::to_string(at) + " of the copy");
            ASSERT_LT(at, 20) << "the save never got through";
            fs::remove(mark);
            bool stopped = false;
            {
                FileFault     fault("slot1", at, kind, mark.string());
                ServerProcess p;
                ASSERT_TRUE(p.Start(nvtest::FreePort(), {"+map", "room"}));
                ASSERT_TRUE(p.WaitFor("Server initialized.")) << p.log;
                p.Type("save slot1\n");
                p.ReadUntil([&] { return fs::exists(mark) || p.log.find("Done.") != std::string::npos; }, 20000);
                stopped = fs::exists(mark);
                if (stopped)
                    EXPECT_TRUE(p.Kill());
                else
                    EXPECT_TRUE(p.Quit()) << p.log;
            }
            std::string loaded = LoadedFrom("gallery", "slot1");
            if (!stopped) {
                EXPECT_GT(at, 4) << "a save writes four files and swaps them in";
                EXPECT_EQ(loaded, "room");
                break;
            }
            // Only the swap itself, once made, shows the new slot.
            EXPECT_TRUE(loaded == "tworooms" || (loaded == "room" && !strcmp(kind, "stop-after"))) << loaded;
            if (loaded == "room")
                SaveOn("tworooms", "slot1");  // the old slot again for the next point
        }
    }
    SaveOn("room", "slot1");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << "a later save clears what a killed one left";
}

}  // namespace
