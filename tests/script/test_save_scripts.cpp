// The script blocks of a saved game: a waiting script and the globals come
// back as they stood, a value held by two slots in both, and damaged blocks
// are refused whole before anything running changes.
#include "script_fixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using nvtest::ScriptTest;

// Works on the game's own Scripts list, which SaveScripts and LoadScripts use without being handed
// a script, and not on the fixture's lower-case scripts vector.
class ScriptSave : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // A fixed start time makes the wait's end a known number: 10 plus the script's 2 seconds
        // is 12.
        level.time = 10.0f;
    }

    // The script must go into Scripts, or the save would not see it.
    CScript *Listed(const std::string &source)
    {
        // The source is compiled with two different names, then each "baat" in the bytes becomes
        // "beat". Both names have four letters, so nothing else in the file moves. Writing the
        // bound as i + 4 <= size also keeps a file shorter than four bytes from wrapping the
        // unsigned sum.
        forge::Bytes bytes = Compile(source);
        // the compiler gives a name one slot; a file may declare it in two
        for (size_t i = 0; i + 4 <= bytes.size(); i++)
            if (!memcmp(&bytes[i], "baat", 4))
                bytes[i + 1] = 'e';
        nvtest::WriteFile(data / "base" / "ds" / "saved.os", std::string(bytes.begin(), bytes.end()));
        CScript *s = new CScript("ds/saved.os", G_Entity(0));
        Scripts.push_back(s);
        return s;
    }

    // Hides the fixture's Load, which loads a script from bytes; LoadSource still calls that one.
    // The globals flag must match the one the block was saved with.
    static bool Load(const std::vector<uint8_t> &block, bool globals, bool commit, std::string &why)
    {
        size_t used = 0;
        return LoadScripts(block, globals, commit, why, used);
    }
};

// Slots 0, 1 and 2 are shared, beat and baat. At the wait the stack holds 41 and the field
// reference, since wait_time has taken the 2. Afterwards beat, by then 5 from the later
// declaration, is added to shared: 7 + 5 = 12.
const char *const kWaiting = "global int shared = 7\n"
                             "local int beat = 3\n"
                             "local int baat = 5\n"  // made "beat" below: a second slot, one value
                             "field origin vector\n"
                             "local entity world = 0\n"
                             "push int 41\n"
                             "push field world origin\n"
                             "push float 2\n"
                             "wait_time\n"
                             "push var beat\n"
                             "push var shared\n"
                             "add_assign\n"
                             "stop\n";

TEST_F(ScriptSave, AWaitingScriptAndItsGlobalsComeBackAsTheyStood)
{
    CScript *s = Listed(kWaiting);
    s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
    // Think is called directly instead of running game frames, so level.time stays at 10 while the
    // script reaches its wait.
    s->Think();
    ASSERT_EQ(s->GetRunState(), SCRIPT_WAITING_TIME);
    const int position = s->GetPosition();

    std::vector<uint8_t> globals, scripts;
    // Both blocks are written before either is loaded, so they describe the same moment. The
    // globals are loaded first because the script's slot 0 has to link to the restored shared.
    SaveScripts(globals, true);
    SaveScripts(scripts, false);
    std::string why;
    ASSERT_TRUE(Load(globals, true, true, why)) << why;
    ASSERT_TRUE(Load(scripts, false, true, why)) << why;

    ASSERT_EQ(Scripts.size(), 1u);
    // From here on the script is taken from the list, since the load replaced what s pointed to.
    CScript *back = Scripts[0];
    EXPECT_EQ(back->GetRunState(), SCRIPT_WAITING_TIME);
    EXPECT_EQ(back->GetPosition(), position);
    EXPECT_EQ(back->StackSize(), 2u) << "the integer and the field reference";
    EXPECT_EQ(back->EventCount(), 1u);
    ASSERT_NE(back->VarSlot(1), nullptr);
    // This compares pointers: two separate variables that both held 5 would fail.
    EXPECT_EQ(back->VarSlot(1), back->VarSlot(2)) << "a value held by two slots comes back in both";
    EXPECT_EQ(back->VarSlot(1)->GetIntValue(), 5);
    EXPECT_EQ(back->VarSlot(0), FindGlobal("shared")) << "the global link names the restored global";

    level.time = 12.0f;
    back->Think();
    EXPECT_EQ(back->GetRunState(), SCRIPT_FINISHED);
    EXPECT_EQ(FindGlobal("shared")->GetIntValue(), 12) << "7 + 5 after the wait";
}

TEST_F(ScriptSave, ADamagedBlockIsRefusedAndTheRunningScriptsStay)
{
    CScript *s = Listed(kWaiting);
    s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
    s->Think();
    std::vector<uint8_t> good;
    SaveScripts(good, false);
    // the layout: version, count, id 13, name (2048), run state, wait mode, length, position, ...
    const size_t length_at = 12 + 2048 + 8, position_at = length_at + 4;
    // Overwrites four bytes in place; memcpy allows any offset. By the layout above, the name
    // starts at 12, the run state is at 2060, the length at 2068 and the position at 2072.
    auto         poke = [](std::vector<uint8_t> &b, size_t at, int32_t v) { memcpy(b.data() + at, &v, 4); };
    // Each error is only a part of the expected message, so it can stop before numbers that depend
    // on the compiled file's length. The name case copies 11 bytes: ten characters and the
    // terminator.
    struct {
        const char                                 *what;
        std::function<void(std::vector<uint8_t> &)> damage;
        const char                                 *error;
    } cases[] = {
        {"another version", [&](auto &b) { poke(b, 0, 3); }, "its script block has the version 3, not 2"},
        {"cut short", [](auto &b) { b.resize(b.size() - 5); }, "its script block is cut short"},
        {"a file of another length", [&](auto &b) { poke(b, length_at, 9999); }, "script ds/saved.os is"},
        {"a position past the file", [&](auto &b) { poke(b, position_at, 1 << 20); }, "script ds/saved.os stands at"},
        {"a name out of the scripts' folder", [](auto &b) { memcpy(b.data() + 12, "../../x.os", 11); },
         "a saved script names the file \"../../x.os\""},
        {"a record that is no script", [&](auto &b) { poke(b, 8, 12); }, "a script record does not start as one"},
        {"a run state past the table", [&](auto &b) { poke(b, 12 + 2048, 9); }, "has the run state 9"},
        {"a count past the block", [&](auto &b) { poke(b, 4, 1 << 30); }, "its script block has 1073741824 scripts"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so one case's damage can't cause the next one's error.
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        std::string why;
        EXPECT_FALSE(Load(bad, false, false, why));
        EXPECT_NE(why.find(c.error), std::string::npos) << why;
        ASSERT_EQ(Scripts.size(), 1u);
        EXPECT_EQ(Scripts[0], s) << "the running script was replaced";
    }
}

// A record whose restore id names no kind builds nothing, and as its length
// is then unknown the block is refused whole: the running scripts and
// globals stay, even when the load was meant to replace them.
TEST_F(ScriptSave, ARecordOfNoKnownKindYieldsNoObjectAndTheLoadChangesNothing)
{
    CScript *s = Listed(kWaiting);
    s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
    s->Think();
    // Kept as a pointer, so the loop can tell the same global from an equal one built anew.
    Variable *shared = FindGlobal("shared");
    ASSERT_NE(shared, nullptr);
    std::vector<uint8_t> scripts, globals;
    SaveScripts(scripts, false);
    SaveScripts(globals, true);
    const char  *local = "beat";
    // Finds the first "beat" in the block and steps back over the four-byte id before it. Were the
    // name missing, search would give the end, local_at would be size - 4, and the assertion below
    // would stop the test.
    const size_t local_at = std::search(scripts.begin(), scripts.end(), local, local + 4) - scripts.begin() -
                            4;  // its id
    ASSERT_LT(local_at + 8, scripts.size());
    auto poke = [](std::vector<uint8_t> &b, size_t at, int32_t v) { memcpy(b.data() + at, &v, 4); };
    // Offset 8 follows the version and the count, so it is the first record's id in either block.
    // Ids 99, 0, -1 and 15 name no kind, while 11 and 13 are known kinds in the wrong place and
    // give a different message.
    const struct {
        const char *what;
        bool        globals;
        size_t      at;
        int32_t     id;
        const char *error;
    } cases[] = {
        {"a script of id 99", false, 8, 99, "a script record has the restore id 99, which names no kind"},
        {"a script of the table's end id 0", false, 8, 0, "a script record has the restore id 0"},
        {"a local of id -1", false, local_at, -1, "a script value has the restore id -1"},
        {"a local that is an event", false, local_at, 11, "a script value does not start as one (restore id 11)"},
        {"a global of id 15", true, 8, 15, "a script value has the restore id 15"},
        {"a global that is a script", true, 8, 13, "a script value does not start as one (restore id 13)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = c.globals ? globals : scripts;
        poke(bad, c.at, c.id);
        std::string why;
        // Commit is true here, so only the refusal itself keeps the running scripts and globals in
        // place.
        EXPECT_FALSE(Load(bad, c.globals, true, why));
        EXPECT_NE(why.find(c.error), std::string::npos) << why;
        ASSERT_EQ(Scripts.size(), 1u);
        EXPECT_EQ(Scripts[0], s) << "the running script was replaced";
        EXPECT_EQ(FindGlobal("shared"), shared) << "the running globals were replaced";
    }
    std::string why;
    // Loading the unpatched block shows that the changed id alone caused the refusals.
    EXPECT_TRUE(Load(scripts, false, true, why)) << "the undamaged block still loads: " << why;
}

TEST_F(ScriptSave, AGameWithoutScriptsWritesEmptyBlocks)
{
    std::vector<uint8_t> globals, scripts;
    // Drops any globals left from starting the game, so that the count written is zero.
    GlobalVariables.clear();
    SaveScripts(globals, true);
    SaveScripts(scripts, false);
    // Two four-byte integers, low byte first: the version 2 and the count 0.
    const std::vector<uint8_t> empty = {2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(globals, empty);
    EXPECT_EQ(scripts, empty);
}

}  // namespace
