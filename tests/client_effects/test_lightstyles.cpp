// Light styles as the library builds them from their configstrings, steps
// them by tenths of a second of client time and hands them to the view, and
// the world-map table the menus and the loading screen read.
#include "support/fx_fixture.h"

#include <cstring>
#include <string>
#include <vector>

using nvtest::FxTest;
using FxLightStyles = nvtest::FxTest;

namespace {

// One twelfth as a float. A letter is worth its distance from 'a' times this, so 'a' is 0, 'm'
// (12) is 1 and 'z' (25) about 2.08.
constexpr float kLetter = 0.0833333358f;

// The library is given only the index and takes the letters from the configstring, so the string
// must be in its slot before the call.
void SetStyle(int index, const char *text)
{
    Q_strncpyz(cl.configstrings[CS_LIGHTS + index], text, MAX_CONFIGSTRING_CHARS);
    fxe.SetLightstyle(index);
}

// One frame at client time `ms`: the update pass, then the view pass.
const lightstyle_s &FrameAt(int ms, int index)
{
    // The update pass picks the values for this time and the view pass copies them into
    // cls.r_lightstyles; the other way round the view would get the values of the frame before.
    // The reference is into that live array, and the next frame overwrites it.
    cl.time = ms;
    fxe.UpdateEffects();
    fxe.AddEffects(false);
    return cls.r_lightstyles[index];
}

// The drop error's text, or empty when the call returned.
template <typename F> std::string DropOf(F call)
{
    nvtest::Capture cap;
    try {
        call();
    } catch (const abortframe_s &) {
        return cap.Text();
    }
    return {};
}

}  // namespace

TEST_F(FxLightStyles, AStyleStepsThroughItsLettersEachTenthOfASecond)
{
    // Times and values run in parallel and must be equally long, as one index reads both. In the
    // last row 400 ms is tenth 4, and 4 modulo 3 letters picks 'b', worth one twelfth; 600 ms
    // wraps to 'a' again.
    struct Case {
        const char        *what;
        const char        *text;
        std::vector<int>   times;
        std::vector<float> values;
    } cases[] = {
        {"an empty string is full light", "", {0, 100, 250}, {1, 1, 1}},
        {"one letter holds its value", "m", {1000, 1100}, {12 * kLetter, 12 * kLetter}},
        {"az alternates dark and double", "az", {1000, 1100, 1200, 1299}, {0, 25 * kLetter, 0, 0}},
        {"the letter is the tenth modulo the length", "abc", {300, 400, 500, 600}, {0, kLetter, 2 * kLetter, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a row would inherit the tenth at which the row before it last stepped;
        // client time even goes back here, from 1299 to 300.
        fxe.Clear();
        SetStyle(7, c.text);
        for (size_t i = 0; i < c.times.size(); i++) {
            SCOPED_TRACE(c.times[i]);
            const lightstyle_s &l = FrameAt(c.times[i], 7);
            for (float channel : l.rgb)
                EXPECT_FLOAT_EQ(channel, c.values[i]);
            EXPECT_FLOAT_EQ(l.white, l.rgb[0] + l.rgb[1] + l.rgb[2]);
        }
    }
    EXPECT_NEAR(25 * kLetter, 2.08f, 0.01f) << "'z' is about double brightness";
}

TEST_F(FxLightStyles, TwoFramesInTheSameTenthSeeTheSameValues)
{
    SetStyle(3, "a");
    EXPECT_FLOAT_EQ(FrameAt(1000, 3).white, 0);
    // The library has the new letter now, yet 1099 is still tenth 10 and the view keeps what was
    // stepped at 1000. At 1100 'z' gives 3 x 25 / 12 = 6.25.
    SetStyle(3, "z");
    EXPECT_FLOAT_EQ(FrameAt(1099, 3).white, 0) << "not stepped again within the tenth";
    EXPECT_FLOAT_EQ(FrameAt(1100, 3).white, 3 * 25 * kLetter) << "the next tenth takes the new letters";
}

TEST_F(FxLightStyles, ClearingForgetsEveryStyleAndStepsAgainAtOnce)
{
    SetStyle(0, "a");
    SetStyle(255, "b");
    EXPECT_FLOAT_EQ(FrameAt(2000, 0).white, 0);
    // Client time stays at 2000, so a clear that kept the last stepped tenth would still show 0.
    // The letters are still in the configstrings, but the library does not go back to them by
    // itself.
    fxe.Clear();
    EXPECT_FLOAT_EQ(FrameAt(2000, 0).white, 3) << "no style is full light, even within the same tenth";
    EXPECT_FLOAT_EQ(cls.r_lightstyles[255].white, 3);
}

TEST_F(FxLightStyles, EveryStyleReachesTheViewsArray)
{
    for (int i = 0; i < 256; i++)
        SetStyle(i, i % 2 ? "a" : "");
    FrameAt(500, 0);
    for (int i = 0; i < 256; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(cls.r_lightstyles[i].white, i % 2 ? 0 : 3);
    }
}

TEST_F(FxLightStyles, AStyleOfSixtyThreeLettersIsTakenAndOneThatFillsItsSlotDrops)
{
    const std::string longest(63, 'y');
    EXPECT_EQ(DropOf([&] { SetStyle(9, longest.c_str()); }), "");
    EXPECT_FLOAT_EQ(FrameAt(700, 9).rgb[0], 24 * kLetter);

    // The wire cannot bring 64 letters; a slot without its end can still be there.
    char *slot = cl.configstrings[CS_LIGHTS + 10];
    // Written straight into the slot, because SetStyle would cut the text to 63 letters and
    // terminate it.
    memset(slot, 'b', MAX_CONFIGSTRING_CHARS);
    std::string error = DropOf([] { fxe.SetLightstyle(10); });
    EXPECT_NE(error.find("svc_lightstyle length=64"), std::string::npos) << error;
    // Gives the slot an end again without telling the library, so the full light below comes from
    // the style it had before the refusal.
    slot[0] = 0;
    EXPECT_FLOAT_EQ(FrameAt(800, 10).rgb[0], 1) << "the refused style is left as it was";
}

TEST_F(FxLightStyles, AViewEntryOutsideTheStylesDropsAndAGoodOneIsStoredWithItsWhite)
{
    for (int index : {-1, 256, 100000}) {
        SCOPED_TRACE(index);
        std::string error = DropOf([=] { V_AddLightStyle(index, 1, 1, 1); });
        EXPECT_NE(error.find("Bad light style " + std::to_string(index)), std::string::npos) << error;
    }
    V_AddLightStyle(42, 0.25f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(cls.r_lightstyles[42].rgb[1], 0.5f);
    EXPECT_FLOAT_EQ(cls.r_lightstyles[42].white, 1.75f);
}

// The City Map and the loading screen draw these books: each is forged.
TEST_F(FxLightStyles, EveryBookOfTheWorldMapTableIsInTheDemoData)
{
    const auto *rows = static_cast<const levelmap_s *>(fxe.GetLMI());
    for (int i = 0; i < fxe.GetLMIMax(); i++)
        for (const char *book : {rows[i].world_book, rows[i].region_book}) {
            if (!book)
                continue;
            SCOPED_TRACE(std::to_string(i) + " " + book);
            EXPECT_GT(FS_LoadFile(book, nullptr), 0);
        }
}

TEST_F(FxLightStyles, TheWorldMapTableHasARowForEachMapWithItsBooksObjectivesAndPoints)
{
    ASSERT_NE(fxe.GetLMI, nullptr);
    ASSERT_EQ(fxe.GetLMIMax(), 26);
    const auto *rows = static_cast<const levelmap_s *>(fxe.GetLMI());
    // A sample of the rows, in which kind 2 comes with x and y, kind 1 with points and kinds 0 and
    // 4 with neither. The field points counts x, y pairs: row 6 has 6, so 12 numbers, and its last
    // y is at index 2 x 6 - 1 = 11.
    struct Case {
        int         row;
        int         region, kind;
        const char *region_book;
        int         objective, x, y, points;
        int         first_x, last_y;
    } cases[] = {
        {2, 1, 2, "book/back/b_ssmap.bk", 0, 187, 191, 0, 0, 0},
        {5, 1, 0, "book/back/b_ssmap.bk", 0, 0, 0, 0, 0, 0},
        {6, 2, 1, nullptr, 315, 0, 0, 6, 196, 219},
        {7, 3, 2, "book/back/b_andmap.bk", 0, 232, 218, 0, 0, 0},
        {11, 4, 1, nullptr, 314, 0, 0, 9, 243, 234},
        {12, 4, 1, nullptr, 316, 0, 0, 11, 299, 305},
        {13, 5, 2, "book/back/b_hivemap.bk", 0, 332, 307, 0, 0, 0},
        {17, 5, 0, "book/back/b_hivemap.bk", 0, 0, 0, 0, 0, 0},
        {18, 6, 1, nullptr, 317, 0, 0, 6, 387, 293},
        {19, 6, 1, nullptr, 317, 0, 0, 6, 387, 269},
        {20, 6, 0, nullptr, 318, 0, 0, 0, 0, 0},
        {21, 7, 2, nullptr, 319, 405, 268, 0, 0, 0},
        {24, 7, 0, nullptr, 319, 0, 0, 0, 0, 0},
        {25, 0, 4, nullptr, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const levelmap_s &r = rows[c.row];
        EXPECT_EQ(r.region, c.region);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_STREQ(r.world_book, "book/back/b_worldmap.bk");
        if (c.region_book)
            EXPECT_STREQ(r.region_book, c.region_book);
        else
            EXPECT_EQ(r.region_book, nullptr);
        EXPECT_EQ(r.objective, c.objective);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        ASSERT_EQ(r.point_count, c.points);
        // A null pointer and a count of zero must go together; a failure stops the test here,
        // before the reads below go through the pointer.
        ASSERT_EQ(r.points == nullptr, c.points == 0);
        if (c.points) {
            EXPECT_EQ(r.points[0], c.first_x);
            EXPECT_EQ(r.points[2 * c.points - 1], c.last_y);
        }
    }
    // Rows with no books at all are part of the table, so a reader has to test both pointers for
    // null.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row].world_book, nullptr);
        EXPECT_EQ(rows[row].region_book, nullptr);
        EXPECT_EQ(rows[row].point_count, 0);
    }
}
