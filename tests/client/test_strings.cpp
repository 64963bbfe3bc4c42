// The message tables: how lines end, sounds after "#", "@" as a line break,
// the 1000-entry limit and the lookups by number.
#include "client_fixture.h"
#include "game/player/p_obituary.h"
#include "game/world/g_rope_messages.h"
#include "player/p_local.h"

#include <vector>

using nvtest::Capture;
using nvtest::ClientTest;
using ClientStrings = nvtest::ClientTest;

namespace {

// An expected slot of the parsed table, found by its number, which counts lines from 1. A null
// text demands that the slot stays null, while "" demands a line that exists but carries no text,
// as "#misc/hi.wav" gives.
struct entry_s {
    int         number;
    const char *text;  // none: no entry
    const char *wav;
};

struct table_case_s {
    const char          *what;
    std::string          file;
    std::vector<entry_s> entries;
};

}  // namespace

TEST(MessageTables, LinesAreReadWhateverTheirEnds)
{
    const table_case_s cases[] = {
        {"carriage return and line feed",
         "one\r\ntwo\r\n",
         {{1, "one", nullptr}, {2, "two", nullptr}, {3, nullptr, nullptr}}},
        {"line feeds only", "one\ntwo\n", {{1, "one", nullptr}, {2, "two", nullptr}}},
        {"carriage returns only", "one\rtwo\r", {{1, "one", nullptr}, {2, "two", nullptr}}},
        {"a last line without an end", "one\r\ntwo", {{1, "one", nullptr}, {2, "two", nullptr}}},
        {"a sound after the text", "hello#misc/hi.wav\r\n", {{1, "hello", "misc/hi.wav"}}},
        {"only a sound", "#misc/hi.wav\r\n", {{1, "", "misc/hi.wav"}}},
        {"an empty line", "\r\nsecond\r\n", {{1, "", nullptr}, {2, "second", nullptr}}},
        {"line breaks in the text only", "a@b#c@d.wav\r\n", {{1, "a\nb", "c@d.wav"}}},
        {"two sounds marks", "t#s1#s2\r\n", {{1, "t", "s1#s2"}}},
    };
    for (const table_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> image(c.file.begin(), c.file.end());
        // This zero lies one past the length given to SetupStrings. In "one\r\ntwo" the last text
        // runs up to the final counted byte, so there is no line end in the file that could be
        // turned into its terminator.
        image.push_back(0);
        // Numbers start at 1, so the highest one needs a slot more than the count. The vector
        // value-initialises its elements, which is why a null text below means that the parser
        // filled nothing in.
        std::vector<msgstring_s> table(MAX_MESSAGESTRINGS + 1);
        SetupStrings(image.data(), table.data(), static_cast<int>(c.file.size()));
        for (const entry_s &e : c.entries) {
            SCOPED_TRACE(e.number);
            if (!e.text) {
                EXPECT_EQ(table[e.number].text, nullptr);
                continue;
            }
            ASSERT_NE(table[e.number].text, nullptr);
            EXPECT_STREQ(table[e.number].text, e.text);
            // A line without a sound has to leave a null pointer, not an empty name.
            if (e.wav)
                EXPECT_STREQ(table[e.number].wav, e.wav);
            else
                EXPECT_EQ(table[e.number].wav, nullptr);
        }
    }
}

TEST(MessageTables, StopAtTheThousandthLine)
{
    // Five lines more than the table takes, each naming its own number, so that a shift by one
    // would show in slot 1000.
    std::string file;
    for (int i = 1; i <= 1005; i++)
        file += "line " + std::to_string(i) + "\r\n";
    std::vector<char> image(file.begin(), file.end());
    image.push_back(0);
    std::vector<msgstring_s> table(MAX_MESSAGESTRINGS + 1);
    // The capture has to exist before the parse, because the notice about the limit is printed
    // during it.
    nvtest::Capture          cap;
    SetupStrings(image.data(), table.data(), static_cast<int>(file.size()));
    EXPECT_STREQ(table[1000].text, "line 1000");
    EXPECT_NE(cap.Text().find("Too many strings"), std::string::npos);
}

TEST_F(ClientStrings, MessageNumbersUseTheirLowThirteenBits)
{
    // Thirteen bits hold 0 to 8191, so 8193 = 8192 + 1 comes down to message 1. 1001 passes
    // through that mask unchanged and is null because the table has no such entry.
    Start();
    ASSERT_NE(CL_GetGameString(1), nullptr);
    EXPECT_STREQ(CL_GetGameString(1), "Game message 1");
    EXPECT_STREQ(CL_GetGameString(8193), "Game message 1");
    EXPECT_EQ(CL_GetGameString(0), nullptr);
    EXPECT_EQ(CL_GetGameString(1001), nullptr);
    EXPECT_STREQ(CL_GetLevelString(2), "Two Rooms and the Pool");
    EXPECT_EQ(CL_GetLevelWav(2), nullptr);
}

TEST_F(ClientStrings, AMissingMessageTableLeavesItsNumbersWithoutTexts)
{
    // The tables load during Start, so both the capture and the changed file name must be in place
    // by then. The game table still answers afterwards: one failed load does not empty the other.
    Capture cap;
    Start({"+set", "file_levelmsg", "missing.txt"});
    EXPECT_NE(cap.Text().find("Unable to load missing.txt"), std::string::npos);
    EXPECT_EQ(CL_GetLevelString(1), nullptr);
    EXPECT_STREQ(CL_GetGameString(1), "Game message 1");
}

// A pickup or a refused use shows the item's line from the demo table; a
// placeholder there reaches the player as "Game message 48".
TEST_F(ClientStrings, EveryItemPickupAndRefusalHasItsOwnText)
{
    Start();
    InitItems();
    for (int i = 1; i < num_items; i++) {
        const item_s *item = GetItemByIndex(i);
        for (short msg : {item->msg_pickup, item->msg_nouse}) {
            if (msg == 0)
                continue;
            const char *text = CL_GetGameString(static_cast<unsigned>(msg));
            ASSERT_NE(text, nullptr) << item->classname << " " << msg;
            // With a start position of 0, rfind can match at the very beginning only, so this is a
            // prefix test: "Game message 48" gives 0 and fails, a real line gives npos.
            EXPECT_EQ(std::string(text).rfind("Game message", 0), std::string::npos)
                << item->classname << " names message " << msg << ": " << text;
        }
    }
}

// A deathmatch death picks one of three obituary lines by its cause; each one
// the game can pick, and the line for a death with no cause of its own, is text.
TEST_F(ClientStrings, EveryObituaryTheGameCanPickHasItsOwnText)
{
    Start();
    for (int mod = 0; mod <= 43; mod++) {
        const obituary_s o = ObituaryFor(mod);
        for (int first : {o.by_other, o.by_self ? o.by_self : 268}) {
            // The three choices are consecutive numbers, so 268 covers 268, 269 and 270.
            for (int k = 0; first && k < 3; k++) {
                const char *text = CL_GetGameString(static_cast<unsigned>(first + k));
                ASSERT_NE(text, nullptr) << "cause " << mod << " message " << first + k;
                EXPECT_EQ(std::string(text).rfind("Game message", 0), std::string::npos)
                    << "cause " << mod << " names message " << first + k;
            }
        }
    }
}

// The chicken hung from a rope answers blows and uses with lines of its own.
TEST_F(ClientStrings, EveryLineTheRopesChickenSaysHasItsOwnText)
{
    using namespace rope_messages;
    Start();
    std::vector<int> lines = {MSG_WRONG, MSG_RIGHT, MSG_DONE, MSG_AFTER};
    for (int k = 0; k < STAGES; k++)
        lines.push_back(MSG_STAGE + k);
    for (int k = 0; k < JOKE_USES; k++)
        lines.push_back(MSG_JOKE_USE + k);
    // Unlike the two counts above, this range includes both its ends, so the comparison is <= and
    // not <.
    for (int k = TAUNT_LOW; k <= TAUNT_HIGH; k++)
        lines.push_back(MSG_TAUNT + k);
    for (int msg : lines) {
        const char *text = CL_GetGameString(static_cast<unsigned>(msg));
        ASSERT_NE(text, nullptr) << msg;
        EXPECT_EQ(std::string(text).rfind("Game message", 0), std::string::npos) << "message " << msg;
    }
}
