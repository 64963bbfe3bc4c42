// Tokeniser, info strings, bounded formatting, angles and random numbers.
#include "qcommon/q_shared.h"

#include <climits>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the shared text, number, path and geometry helpers on fixed inputs and compares the
// results, mostly at the edges of what they accept. ParseAll turns a text into a token list for
// the tokeniser tests. The info string tests reroute console printing into last_print, a global
// that grows until it is cleared, so refusals can be checked by their message. The random number
// test depends on the generator's state from process start, so it is sensitive to what ran before
// it.
std::vector<std::string> ParseAll(const char *text)
{
    std::vector<std::string> out;
    const char              *p = text;
    for (;;) {
        const char *tok = COM_Parse(&p);
        // The end shows in the null cursor, not in an empty token: a quoted empty string is a
        // valid token and has to be kept.
        if (!p)
            break;
        out.push_back(tok);
    }
    return out;
}

// The text is a borrowed pointer, so strings built at run time must outlive the table.
struct ParseCase {
    const char              *text;
    std::vector<std::string> tokens;
};

TEST(ComParse, SplitsTokens)
{
    // Lengths around the token limit: 127 characters are kept, while 128 in quotes or 130 bare
    // give an empty token and parsing goes on behind them.
    std::string     word130(130, 'w');
    std::string     word127(127, 'k');
    std::string     longline = word130 + " next";
    std::string     keepline = word127 + " next";
    std::string     quoted128 = "\"" + std::string(128, 'q') + "\" after";
    const ParseCase cases[] = {
        {"", {}},
        {"   \t\n ", {}},
        {"one two  three", {"one", "two", "three"}},
        {"// a comment\n\"quoted text\" x", {"quoted text", "x"}},
        {"a//b", {"a//b"}},
        {"\"unterminated quote", {"unterminated quote"}},
        {"\"\" empty", {"", "empty"}},
        {"high\xc3\xa9split", {"high", "split"}},
        {longline.c_str(), {"", "next"}},
        {keepline.c_str(), {word127, "next"}},
        {quoted128.c_str(), {"", "after"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseAll(c.text), c.tokens) << "input: " << c.text;
}

TEST(ComParse, NullCursorStaysNull)
{
    // The result is an empty string and not null, so a caller may read the token before it looks
    // at the cursor.
    const char *p = nullptr;
    EXPECT_STREQ(COM_Parse(&p), "");
    EXPECT_EQ(p, nullptr);
}

std::string last_print;
void        RecordPrint(const char *fmt, ...)
{
    char    buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    // Appends, so that several messages from one call are all kept.
    last_print += buf;
}

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        last_print.clear();
        Set_Com_Printf(RecordPrint);
    }
    // Without this, later tests would go on printing into last_print.
    void TearDown() override { Set_Com_Printf(nullptr); }
    char info[MAX_INFO_STRING] = {};
};

TEST_F(InfoTest, SetReadRemove)
{
    Info_SetValueForKey(info, "name", "player");
    Info_SetValueForKey(info, "skin", "male/a");
    EXPECT_STREQ(info, "\\name\\player\\skin\\male/a");
    EXPECT_STREQ(Info_ValueForKey(info, "skin"), "male/a");
    EXPECT_STREQ(Info_ValueForKey(info, "missing"), "");
    // two results can be used together
    const char *a = Info_ValueForKey(info, "name");
    // A single static result buffer would let this call overwrite the text that a points to.
    const char *b = Info_ValueForKey(info, "skin");
    EXPECT_STREQ(a, "player");
    EXPECT_STREQ(b, "male/a");

    // setting an existing key moves it to the end
    Info_SetValueForKey(info, "name", "other");
    EXPECT_STREQ(info, "\\skin\\male/a\\name\\other");

    // an empty value only removes
    Info_SetValueForKey(info, "skin", "");
    EXPECT_STREQ(info, "\\name\\other");
    Info_RemoveKey(info, "name");
    EXPECT_STREQ(info, "");
}

TEST_F(InfoTest, RefusesBadKeysAndValues)
{
    struct Case {
        std::string key, value, message;
    };
    const Case cases[] = {
        {"a\\b", "v", "Can't use keys or values with a \\\n"},
        {"k", "v\\w", "Can't use keys or values with a \\\n"},
        {"a;b", "v", "Can't use keys or values with a semicolon\n"},
        {"a\"b", "v", "Can't use keys or values with a \"\n"},
        {"k", "v\"w", "Can't use keys or values with a \"\n"},
        {std::string(64, 'k'), "v", "Keys and values must be < 64 characters.\n"},
        {"k", std::string(64, 'v'), "Keys and values must be < 64 characters.\n"},
    };
    // An entry already in place shows that a refusal leaves the string as it was.
    Info_SetValueForKey(info, "keep", "me");
    for (const auto &c : cases) {
        last_print.clear();
        Info_SetValueForKey(info, c.key.c_str(), c.value.c_str());
        EXPECT_EQ(last_print, c.message) << c.key << " = " << c.value;
        EXPECT_STREQ(info, "\\keep\\me");
    }
    // a value of 63 characters is fine; a semicolon in a value is allowed
    Info_SetValueForKey(info, "k", std::string(63, 'v').c_str());
    EXPECT_EQ(std::string(Info_ValueForKey(info, "k")), std::string(63, 'v'));
    Info_SetValueForKey(info, "s", "a;b");
    EXPECT_STREQ(Info_ValueForKey(info, "s"), "a;b");
}

TEST_F(InfoTest, NeverExceedsTheBuffer)
{
    // The pairs take 66 characters each for key0 to key9 and 67 for key10 to key19, 1330 in all,
    // which is more than the buffer holds.
    std::string value(60, 'x');
    for (int i = 0; i < 20; i++)
        Info_SetValueForKey(info, ("key" + std::to_string(i)).c_str(), value.c_str());
    EXPECT_LE(strlen(info), static_cast<size_t>(MAX_INFO_STRING - 1));
    EXPECT_NE(last_print.find("Info string length exceeded\n"), std::string::npos);
}

TEST_F(InfoTest, DropsControlCharactersAndValidates)
{
    // The literal is split because a hex escape takes in every hex digit that follows: b and c
    // would otherwise become part of the number.
    Info_SetValueForKey(info, "n",
                        "a\x01"
                        "b\x1f"
                        "c");
    EXPECT_STREQ(Info_ValueForKey(info, "n"), "abc");
    EXPECT_TRUE(Info_Validate("\\a\\b"));
    EXPECT_FALSE(Info_Validate("\\a\\b\"c"));
    EXPECT_FALSE(Info_Validate("\\a\\b;c"));
}

TEST(ComSprintf, CutsAndTerminates)
{
    char buf[8];
    // Filled with a visible letter, so that a missing terminator would show in the comparison.
    memset(buf, 'z', sizeof(buf));
    testing::internal::CaptureStderr();
    Com_sprintf(buf, sizeof(buf), "%s", "0123456789");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(buf, "0123456");
    // The 10 is the full length of the text, not the 7 characters that were kept.
    EXPECT_NE(err.find("Com_sprintf: overflow of 10 in 8"), std::string::npos);

    Com_sprintf(buf, sizeof(buf), "%d", 42);
    EXPECT_STREQ(buf, "42");
}

TEST(Va, CutsLongText)
{
    std::string big(5000, 'a');
    const char *r = va("%s", big.c_str());
    EXPECT_EQ(strlen(r), 1023u);
}

TEST(Angles, ModAndLerp)
{
    EXPECT_NEAR(anglemod(-90), 270, 0.01);
    EXPECT_NEAR(anglemod(360), 0, 0.01);
    // a server's clock of years, and values that are not numbers
    EXPECT_NEAR(anglemod(360.0f * 65536 + 90), 90, 2) << "wrapped, not lost past the integers";
    // Floats of this size, about 23.6 million, lie 2 apart, hence the wide tolerance.
    EXPECT_NEAR(anglemod(-360.0f * 65536 - 90), 270, 2);
    EXPECT_EQ(anglemod(INFINITY), 0);
    EXPECT_EQ(anglemod(NAN), 0);
    // Unlike anglemod, this one leaves a full turn at 360 instead of 0.
    EXPECT_NEAR(anglemod_old(-360), 360, 0.001);
    EXPECT_NEAR(anglemod_old(725), 5, 0.001);
    // Takes the short way round: from 350 to 10 is +20, so halfway is 360, and the result is not
    // wrapped back to 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 0.001);
    EXPECT_NEAR(LerpAngle(10, 350, 0.5f), 0, 0.001);
}

TEST(Numbers, ClampApproachLog)
{
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp(1, 4, 2), 4);  // min above max gives min
    EXPECT_EQ(ClampI(7, 1, 5), 5);
    EXPECT_EQ(Approach(0, 10, 3), 3);
    EXPECT_EQ(Approach(0, -10, 3), -3);
    EXPECT_EQ(Approach(9, 10, 3), 9);  // step covers the distance: unchanged
    EXPECT_EQ(Q_log2(1), 0);
    EXPECT_EQ(Q_log2(8), 3);
    // Rounds down between powers of two.
    EXPECT_EQ(Q_log2(9), 3);
}

TEST(Random, FixedSeedAndBounds)
{
    // the generator is one fixed sequence from start-up
    uint32_t s = 0x89ABCDEFu;
    // One step of the generator; the shift by 17 leaves 15 bits, 0 to 32767, so a request for that
    // whole range returns the raw draw.
    s = s * 214013u + 2531011u;
    int first = static_cast<int>(s >> 17);
    // Holds only if nothing in this process has drawn a number earlier.
    EXPECT_EQ(irand(0, 32767), first);

    for (int i = 0; i < 1000; i++) {
        EXPECT_EQ(irand(0, 0), 0);
        int v = irand(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        float f = flrand(2, 5);
        EXPECT_GE(f, 2);
        // The upper end is excluded here, while irand may return its upper bound.
        EXPECT_LT(f, 5);
    }
    EXPECT_EQ(flrand(1, 1), 1);
}

TEST(ByteOrder, SwapsAndGuardsNaN)
{
    Swap_Init();
    // The expected values are those of a little-endian host, where the Big functions swap and the
    // Little ones change nothing.
    EXPECT_EQ(BigShort(0x0102), 0x0201);
    EXPECT_EQ(BigShort(static_cast<short>(0x00ff)), static_cast<short>(0xff00));
    EXPECT_EQ(LittleShort(0x1234), 0x1234);
    EXPECT_EQ(BigLong(0x01020304), 0x04030201);
    EXPECT_EQ(LittleLong(0x01020304), 0x01020304);
    EXPECT_EQ(LittleFloat(1.5f), 1.5f);
    // Swapping twice restores the value. The swapped bits in between must not form a NaN, which
    // the guard would turn into 0.
    EXPECT_EQ(BigFloat(BigFloat(2.25f)), 2.25f);
    EXPECT_EQ(LittleFloat(NAN), 0.0f);
}

TEST(Geometry, BoxOnPlaneSide)
{
    vec3_t  mins = {-1, -1, -1}, maxs = {1, 1, 1};
    plane_s axial = {{0, 0, 1}, 0, PLANE_Z, 0, {}};
    EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &axial), 3);
    axial.dist = -1;
    // The plane only touches the bottom face, and that counts as wholly in front, 1, not as
    // crossing, 3. Touching the top face gives 2 in the same way.
    EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &axial), 1);
    axial.dist = 1;
    EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &axial), 2);

    // a general plane agrees with the sign-free form
    const float r = std::sqrt(0.5f);
    for (float d : {-3.0f, -1.0f, 0.0f, 1.0f, 3.0f}) {
        // The sign bits are 2 because only the y part of the normal is negative. The box reaches
        // about 1.41 along this normal, so -3 and 3 miss it and the other distances cut it.
        plane_s p = {{r, -r, 0}, d, PLANE_ANYZ, 2, {}};
        EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &p), BoxOnPlaneSide2(mins, maxs, &p)) << d;
    }
}

TEST(PathNames, Helpers)
{
    char out[64];
    EXPECT_STREQ(COM_SkipPath("maps/base1.bsp"), "base1.bsp");
    COM_StripExtension("maps/base1.bsp", out);
    EXPECT_STREQ(out, "maps/base1");
    // The extension is cut to 7 characters.
    EXPECT_STREQ(COM_FileExtension("file.longextension"), "longext");
    EXPECT_STREQ(COM_FileExtension("noext"), "");
    COM_FileBase("a/b/name.ext", out);
    EXPECT_STREQ(out, "name");
    COM_FileBase("name", out);
    // A name without an extension gives an empty base, not the name itself.
    EXPECT_STREQ(out, "");
    COM_FilePath("a/b/name.ext", out);
    EXPECT_STREQ(out, "a/b");
    strcpy(out, "dir.d/file");
    COM_DefaultExtension(out, ".cfg");
    // The dot in the directory name does not count as an extension; the second call finds one and
    // adds nothing.
    EXPECT_STREQ(out, "dir.d/file.cfg");
    COM_DefaultExtension(out, ".cfg");
    EXPECT_STREQ(out, "dir.d/file.cfg");
}

}  // namespace

// Numbers from outside: a text that is one finite number, the rest refused;
// integer sums and texts held at the ends of the range.
TEST(Numbers, OutsideNumbersAreTakenOnlyWhenFiniteAndIntegersSaturate)
{
    // The last rows probe the float range: 3.4e38 still fits, while 1e39 would be finite as a
    // double but not as a float.
    const struct {
        const char *text;
        bool        taken;
        float       value;
    } numbers[] = {{"1.5", true, 1.5f},       {"1", true, 1},          {"0.5", true, 0.5f},
                   {"-3", true, -3},          {" 2", true, 2},         {"2\n", true, 2},
                   {"-2e3", true, -2000},     {"-2e3x", false, 0},     {"", false, 0},
                   {" ", false, 0},           {"word", false, 0},      {"1 2", false, 0},
                   {"3.4e38", true, 3.4e38f}, {"nan", false, 0},       {"NaN", false, 0},
                   {"inf", false, 0},         {"-Infinity", false, 0}, {"1e39", false, 0},
                   {"-1e39", false, 0}};
    for (const auto &n : numbers) {
        SCOPED_TRACE(n.text);
        // A value that no row expects, so that a write on refusal would show.
        float v = -7;
        EXPECT_EQ(Q_ParseFinite(n.text, &v), n.taken);
        EXPECT_EQ(Q_FiniteText(n.text), n.taken);
        EXPECT_FLOAT_EQ(v, n.taken ? n.value : -7) << "a refused number leaves the value alone";
    }
    vec3_t v = {9, 9, 9};
    EXPECT_TRUE(Q_ParseFiniteVector("1 -2.5 3", v));
    EXPECT_FLOAT_EQ(v[1], -2.5f);
    EXPECT_TRUE(Q_ParseFiniteVector("4 5", v));
    EXPECT_FLOAT_EQ(v[2], 0) << "the missing parts are 0";
    EXPECT_FALSE(Q_ParseFiniteVector("1 nan 3", v));
    EXPECT_FALSE(Q_ParseFiniteVector("1 2 1e40", v));
    // Both refused texts begin with a valid 1, so the 4 from the last accepted text shows that no
    // part is stored early.
    EXPECT_FLOAT_EQ(v[0], 4) << "a refused vector leaves the value alone";

    EXPECT_EQ(Q_SaturatedAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(Q_SaturatedAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Q_SaturatedAdd(-5, 3), -2);
    EXPECT_EQ(Q_SaturatedInt(1e12), INT_MAX);
    EXPECT_EQ(Q_SaturatedInt(-1e12), INT_MIN);
    EXPECT_EQ(Q_SaturatedInt(NAN), 0);
    // Cuts toward zero; rounding down would give -8.
    EXPECT_EQ(Q_SaturatedInt(-7.9), -7);
    EXPECT_EQ(Q_ParseSaturatedInt("99999999999"), INT_MAX);
    EXPECT_EQ(Q_ParseSaturatedInt("-99999999999"), INT_MIN);
    // Trailing text is ignored here, whereas Q_ParseFinite refuses it.
    EXPECT_EQ(Q_ParseSaturatedInt("42abc"), 42);
}
