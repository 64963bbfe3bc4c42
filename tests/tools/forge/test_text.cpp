// Message tables: CR LF line ends, sound paths, line breaks and the limits.
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

namespace {

// Checks that message tables come out with CR LF after each line, whether built from entries of
// text and sound path or from plain text. The tests also pin down that a limit is inclusive and
// that a refusal returns false.
TEST(Messages, WritesOneCrLfLinePerEntry)
{
    std::string out, error;
    ASSERT_TRUE(forge::WriteMessages({{"Welcome", ""}, {"Two\nlines", "misc/talk.wav"}, {"", ""}},
                                     forge::kLevelMessageMax, out, &error))
        << error;
    // A line break inside the text is written as "@" and "#" sets off the sound path. The empty
    // entry still takes a line, so entries after it would keep their numbers.
    EXPECT_EQ(out, "Welcome\r\nTwo@lines#misc/talk.wav\r\n\r\n");
}

TEST(Messages, RefusesWhatALineCannotHold)
{
    std::string out, error;
    // A "#" in the text would be taken for the start of a sound path.
    EXPECT_FALSE(forge::WriteMessages({{"50 # off", ""}}, 10, out, &error));
    EXPECT_NE(error.find("message 1"), std::string::npos);
    EXPECT_FALSE(forge::WriteMessages({{"ok", "a\nb"}}, 10, out, &error));
    // 1000 entries are one too many for a level but fit the game's table.
    std::vector<forge::Message> many(1000, {"x", ""});
    EXPECT_FALSE(forge::WriteMessages(many, forge::kLevelMessageMax, out, &error));
    EXPECT_NE(error.find("at most 999"), std::string::npos);
    EXPECT_TRUE(forge::WriteMessages(many, forge::kGameMessageMax, out, &error));
}

TEST(Messages, FromTextEndsEveryLineWithCrLf)
{
    struct Case {
        const char *in, *out;
    };
    // A lone CR, a lone LF and a CR LF pair each count as one line end. Empty text stays empty and
    // does not become a blank line.
    const Case cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},  // the last line gets its line end
        {"a\rb\r\n", "a\r\nb\r\n"},
        {"", ""},
    };
    for (auto &c : cases) {
        std::string out, error;
        ASSERT_TRUE(forge::MessagesFromText(c.in, 999, out, &error)) << error;
        EXPECT_EQ(out, c.out) << c.in;
    }
    std::string big, out, error;
    for (int i = 0; i < 1000; i++)
        big += "line\n";
    EXPECT_FALSE(forge::MessagesFromText(big, 999, out, &error));
    EXPECT_TRUE(forge::MessagesFromText(big, 1000, out, &error));
}

}  // namespace
