// The HUD layout language drawn through a recording renderer: pictures,
// numbers, bars and texts where the program puts them, the status bar from
// the configstrings, and hostile programs whose bad operands draw nothing.
#include "client_fixture.h"
#include "draw_recorder.h"
#include "client/cl_hud.h"
#include "client/console.h"
#include "ref_soft/rw_local.h"

#include <algorithm>
#include <optional>

using nvtest::ClientTest;
using ClientLayout = nvtest::ClientTest;
using nvtest::DrawRecorder;

// The programs the game publishes in its status-bar configstring.
extern const char *single_statusbar;
extern const char *dm_statusbar;

namespace {

// The recorded calls as short lines: "pic name x y alpha", "stretch name x y
// w h" and "text x y colour-index 'characters'" for each run of characters.
std::vector<std::string> Render()
{
    // Walks the recorder's calls in drawing order, so the lines compare by order as well as by
    // content. Pictures and stretches give one line per call, while a run of characters is folded
    // into a single line.
    std::vector<std::string> out;
    const auto              &calls = DrawRecorder::Calls();
    // The character branch below advances i past the calls it folds in, so a run is not reported
    // again one character at a time.
    for (size_t i = 0; i < calls.size(); i++) {
        const nvtest::drawcall_s &d = calls[i];
        if (d.kind == "pic") {
            out.push_back("pic " + d.name + " " + std::to_string(d.x) + " " + std::to_string(d.y) +
                          (d.alpha < 1 ? " dim" : ""));
        } else if (d.kind == "stretch") {
            out.push_back("stretch " + d.name + " " + std::to_string(d.x) + " " + std::to_string(d.y) + " " +
                          std::to_string(d.w) + " " + std::to_string(d.h) + (d.alpha < 1 ? " dim" : ""));
        } else if (d.kind == "char") {
            std::string text(1, static_cast<char>(d.c));
            // d stays on the first character of the run, so the next one must lie 8 pixels further
            // right for each character gathered: after 'h' at x 170 comes 178, then 186. A gap,
            // another row or another colour ends the run. That is why 'Score: ' at 192 and '10' at
            // 192 + 7 * 8 = 248 come out as two lines: their colours differ.
            while (i + 1 < calls.size() && calls[i + 1].kind == "char" && calls[i + 1].y == d.y &&
                   calls[i + 1].colour == d.colour && calls[i + 1].x == d.x + 8 * static_cast<int>(text.size()))
                text += static_cast<char>(calls[++i].c);
            // a colour shows as the first palette entry that has it
            int colour = -1;
            // Counting down makes the lowest matching index the one that stays. Colour 26 equals
            // colour 7, for instance, so it is reported as 7. A colour that matches none of the
            // entries 0 to 32 is reported as -1.
            for (int c = 32; c >= 0; c--)
                if (Con_PaletteColour(c) == d.colour)
                    colour = c;
            out.push_back("text " + std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(colour) +
                          " '" + text + "'");
        } else {
            // A call of another kind still leaves a line, so an unexpected drawing call fails the
            // comparison instead of vanishing.
            out.push_back(d.kind);
        }
    }
    return out;
}

// Joins the lines into one string, so that a failed EXPECT_EQ shows a line by line difference. An
// empty list gives "", which is what the cases that draw nothing compare with.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\n";
    return s;
}

// Runs layout programs against a started client whose renderer is replaced by the recorder. Tests
// set statistics in ps, call Draw and compare the returned lines; the picture slots filled in
// SetUp are the ones their statistics refer to.
class LayoutTest : public ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        Start();
        rec.emplace();  // after start-up, which installs the renderer
        // The status bar needs a prepared refresh: with refresh_prepared false SCR_DrawStats draws
        // nothing, as a test below checks.
        cls.state = ca_active;
        cl.refresh_prepared = true;
        // A picture statistic counts from CS_IMAGES, so a statistic holding 4 names
        // icons/health.m8, 5 the bar's fill and 6 its frame.
        Q_strncpyz(cl.configstrings[CS_IMAGES + 4], "icons/health.m8", MAX_CONFIGSTRING_CHARS);
        Q_strncpyz(cl.configstrings[CS_IMAGES + 5], "bar/fill.m8", MAX_CONFIGSTRING_CHARS);
        Q_strncpyz(cl.configstrings[CS_IMAGES + 6], "bar/frame.m8", MAX_CONFIGSTRING_CHARS);
        Q_strncpyz(cl.configstrings[CS_NAME], "Level One", MAX_CONFIGSTRING_CHARS);
        Q_strncpyz(cl.clientinfo[2].name, "Bob", sizeof(cl.clientinfo[2].name));
    }
    void TearDown() override
    {
        cls.state = ca_disconnected;  // nothing was connected
        ClientTest::TearDown();
    }

    // Runs a program and returns what it drew.
    std::vector<std::string> Draw(const std::string &program)
    {
        // Without this the lines of an earlier program would be returned along with this one's.
        // The statistics in ps are not reset here; a caller that wants them at zero does that
        // itself.
        rec->Clear();
        SCR_ExecuteLayoutString(program.c_str(), ps);
        return Render();
    }

    // Optional because the fixture object is constructed before SetUp runs, while the recorder may
    // only be built after Start().
    std::optional<DrawRecorder> rec;
    playerstate_s               ps{};
};

// One statistic to set before a program runs. The value is an int here and is narrowed to short
// when stored, so patterns such as 0x8004 are written as a cast to short in the tables.
struct stat_s {
    int index, value;
};

// One program with the statistics it reads, the rest being zero, and the lines it must draw. An
// empty list means that it must draw nothing.
struct layout_case_s {
    const char              *what;
    std::vector<stat_s>      stats;
    const char              *program;
    std::vector<std::string> drawn;
};

}  // namespace

// On the 640 x 480 screen yb -48 gives y = 432 and xr -100 gives x = 540. Digits start 3 right of
// and 16 below the position; 87 has two digits in a field of three, so it begins at 60 + 3 + 8 =
// 71. The hstring counts from the corner of a centred 320 x 240 area, 160 + 10 and 120 + 20, and
// leaves the position there. yp 8 then adds to it, which puts the last picture at 170 148.
TEST_F(LayoutTest, AProgramPutsPicturesNumbersAndTextsWhereItSays)
{
    ps.stats[1] = 87;
    ps.stats[4] = 4;
    ps.stats[5] = 1234;
    auto drawn = Draw("xl 16 yb -48 pic 4  xl 60 hnum  xr -100 yt 10 num 3 5  hstring 10 20 3 \"hello\"  yp 8 "
                      "picn misc/x.m8");
    std::vector<std::string> expected = {
        "pic icons/health.m8 16 432", "pic menu/num_8.m32 71 448", "pic menu/num_7.m32 79 448",
        "pic menu/num_1.m32 543 26",  "pic menu/num_2.m32 551 26", "pic menu/num_3.m32 559 26",
        "text 170 140 3 'hello'",     "pic misc/x.m8 170 148",
    };
    EXPECT_EQ(Joined(drawn), Joined(expected));
}

// The if case shows that guards do not nest: the skip ends at the first endif, so 'c' is drawn
// although an outer guard still seems open. For pici, the 4 in statistic 17 switches it on, and
// the top bit of the picture statistic marks it lit: 0x8004 is picture 4, lit, and plain 4 is the
// same picture dimmed.
TEST_F(LayoutTest, EachTokenDrawsAsTheLanguageDefinesIt)
{
    // A bar reads three statistics in a row: fill picture, frame picture and percent. At -50 the
    // width 20 doubles to 40, the fill is half of that, 20, and the frame reaches 3 beyond both
    // ends: x 97, width 46. The 8 x 40 bar at 25 percent is 10 high and starts at 100 + 40 - 10 =
    // 130. gbar puts width and height before those three, so 30 at 50 percent gives 15.
    const layout_case_s cases[] = {
        {"num 3 5 with 1234 keeps the first three digits",
         {{5, 1234}},
         "num 3 5",
         {"pic menu/num_1.m32 3 16", "pic menu/num_2.m32 11 16", "pic menu/num_3.m32 19 16"}},
        {"num is red at zero", {{5, 0}}, "num 1 5", {"pic menu/num_red0.m32 -19 16"}},
        {"hnum shows health below -99 as a red -99",
         {{1, -150}},
         "hnum",
         {"pic menu/num_neg.m32 3 16", "pic menu/num_red9.m32 11 16", "pic menu/num_red9.m32 19 16"}},
        {"arm draws nothing without armour", {{35, 0}}, "arm", {}},
        {"am draws nothing without an ammunition picture", {{2, 0}, {3, 50}}, "am", {}},
        {"am shows a negative count as a red 0", {{2, 1}, {3, -5}}, "am", {"pic menu/num_red0.m32 19 16"}},
        {"a bar at percent -50 is twice as wide and half full",
         {{6, 5}, {7, 6}, {8, -50}},
         "xl 100 yt 50 bar 6 20 10",
         {"stretch bar/frame.m8 97 50 46 10", "stretch bar/fill.m8 100 50 20 10"}},
        {"an upright bar fills from the bottom",
         {{6, 5}, {7, 0}, {8, 25}},
         "xl 10 yt 100 bar 6 8 40",
         {"stretch bar/fill.m8 10 130 8 10"}},
        {"gbar takes its box from the statistics",
         {{10, 30}, {11, 6}, {12, 5}, {13, 0}, {14, 50}},
         "xl 0 yt 0 gbar 10",
         {"stretch bar/fill.m8 0 0 15 6"}},
        {"if with a zero statistic skips to the first endif",
         {{6, 0}},
         "if 6 string 0 0 7 a if 9 string 0 8 7 b endif string 0 16 7 c endif string 0 24 7 d",
         {"text 0 16 7 'c'", "text 0 24 7 'd'"}},
        {"if with a statistic set runs what it guards", {{6, 1}}, "if 6 string 0 0 7 a endif", {"text 0 0 7 'a'"}},
        {"pici with the flag clear draws nothing and leaves its operand",
         {{17, 0}, {18, 4}},
         "pici yt 40 pic 18",
         {"pic icons/health.m8 0 40"}},
        {"pici with the flag set dims an unlit picture",
         {{17, 4}, {18, 4}},
         "pici 18",
         {"stretch icons/health.m8 0 0 32 32 dim"}},
        {"pici draws a lit picture fully",
         {{17, 4}, {18, static_cast<short>(0x8004)}},
         "pici 18",
         {"pic icons/health.m8 0 0"}},
        {"hstring moves the position for the tokens after it",
         {},
         "hstring 10 20 7 a picn p.m8",
         {"text 170 140 7 'a'", "pic p.m8 170 140"}},
        {"client does not move the position",
         {},
         "xl 5 yt 6 client 0 0 2 10 20 30 picn p.m8",
         {"text 192 120 32 'Bob'", "text 192 128 25 'Score: '", "text 248 128 7 '10'" /* 26 is white too */,
          "text 192 136 25 'Ping:  20'", "text 192 144 25 'Time:  30'", "pic p.m8 5 6"}},
        {"aclient draws one line", {}, "aclient 0 8 3 2 5 6 7", {"text 160 128 3 'Bob               5     6     7'"}},
        {"tm draws the team and its score",
         {},
         "tm 0 0 12 Red",
         {"text 192 120 23 'Team Red '", "text 192 128 7 'Score 12'"}},
        {"xc 40 with statistic 22 = 4 gives x = 280", {{22, 4}}, "xc 40 picn p.m8", {"pic p.m8 280 0"}},
        {"stat_string draws the configstring a statistic names",
         {{9, CS_NAME}},
         "xl 8 yt 8 stat_string 9",
         {"text 8 8 7 'Level One'"}},
        {"numbers out of range and words read as 0", {}, "xl 99999999999999999999 yt word picn p.m8", {"pic p.m8 0 0"}},
        {"unknown tokens and numbers are ignored", {}, "frobnicate 12 endif picn p.m8", {"pic p.m8 0 0"}},
    };
    // The cases share one client, and those without a position token expect to draw at 0 0 after
    // others have moved elsewhere. The position therefore has to start afresh with each program.
    for (const layout_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case set; a leftover statistic could make a picture or bar
        // appear in a case that expects none.
        ps = playerstate_s{};
        for (const stat_s &s : c.stats)
            ps.stats[s.index] = static_cast<short>(s.value);
        EXPECT_EQ(Joined(Draw(c.program)), Joined(c.drawn)) << c.program;
    }
}

TEST_F(LayoutTest, TheGamesStatusBarsDrawABossLifeMeterAlongTheTopWhileItHasAWidth)
{
    Q_strncpyz(cl.configstrings[CS_IMAGES + 7], "icons/powerup.m8", MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(cl.configstrings[CS_IMAGES + 8], "icons/lifebar_back.m8", MAX_CONFIGSTRING_CHARS);
    // The left edge of the meter's fill: with a width of 640 it is 320 - 160 + 51 = 211.
    const int x = viddef.width / 2 - 160 + 51;
    // The status bars may draw other things too, so the lines are filtered down to the two
    // pictures that the meter uses.
    auto      meter = [&](const char *program) {
        std::vector<std::string> lines;
        for (const std::string &l : Draw(program))
            if (l.find("powerup") != std::string::npos || l.find("lifebar") != std::string::npos)
                lines.push_back(l);
        return Joined(lines);
    };
    for (const char *program : {single_statusbar, dm_statusbar}) {
        ps = playerstate_s{};
        // In the order gbar reads them: width, height, fill picture, frame picture, percent. Half
        // of 218 is the fill's 109, and the frame is 218 + 6 = 224 wide, starting 3 to the left.
        const short shown[5] = {218, 16, 7, 8, 50};
        std::copy(shown, shown + 5, ps.stats + STAT_LIFEBAR);
        EXPECT_EQ(meter(program), Joined({"stretch icons/lifebar_back.m8 " + std::to_string(x - 3) + " 16 224 16",
                                          "stretch icons/powerup.m8 " + std::to_string(x) + " 16 109 16"}));
        // The height and both pictures stay set, so the meter disappears because of the zero width
        // and percent and not for want of a picture.
        ps.stats[STAT_LIFEBAR] = 0;  // what 0 of 0 writes
        ps.stats[STAT_LIFEBAR + 4] = 0;
        EXPECT_EQ(meter(program), "");
    }
}

TEST_F(LayoutTest, HostileOperandsDrawNothing)
{
    // There are 48 statistics, so 47 is the last: bar 46 would take its percent from 48, and gbar
    // 44 reaches 48 with its fifth value. Two cases still draw. A bad frame is left out while the
    // good fill stays, and the huge bar is 1000000 * 32767 / 100 = 327670000 wide, which fits in
    // 32 bits although the product before the division does not.
    const layout_case_s cases[] = {
        {"a picture statistic past the 48", {}, "pic 48", {}},
        {"a negative picture statistic", {}, "pic -1", {}},
        {"a picture number past the picture slots", {{4, 300}}, "pic 4", {}},
        {"the largest picture number", {{4, 0x7FFF}}, "pic 4", {}},
        {"a lit picture past the slots", {{17, 4}, {18, static_cast<short>(0xFFFF)}}, "pici 18", {}},
        {"a number statistic past the 48", {}, "num 3 48", {}},
        {"a bar whose percent is past the 48", {{46, 5}}, "bar 46 10 10", {}},
        {"a bar at a negative statistic", {}, "bar -1 10 10", {}},
        {"a bar whose fill picture is negative", {{6, -3}, {8, 50}}, "bar 6 10 10", {}},
        {"a bar whose frame is past the slots",
         {{6, 5}, {7, 5000}, {8, 100}},
         "bar 6 20 10",
         {"stretch bar/fill.m8 0 0 20 10"}},
        {"a huge bar", {{6, 5}, {8, 32767}}, "bar 6 1000000 1000000", {"stretch bar/fill.m8 0 0 327670000 1000000"}},
        {"a gbar reaching past the 48", {}, "gbar 44", {}},
        {"an if on a statistic past the 48 hides what it guards", {}, "if 48 picn p.m8 endif", {}},
        {"an if on a negative statistic", {}, "if -3 picn p.m8 endif", {}},
        {"a string colour past the palette", {}, "string 0 0 33 hi", {}},
        {"a negative string colour", {}, "string 0 0 -1 hi", {}},
        {"an hstring colour far past the palette", {}, "hstring 0 0 1000 hi", {}},
        {"an aclient colour past the palette", {}, "aclient 0 0 40 2 0 0 0", {}},
        {"a program cut off inside a token", {}, "string 0", {}},
    };
    for (const layout_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        ps = playerstate_s{};
        for (const stat_s &s : c.stats)
            ps.stats[s.index] = static_cast<short>(s.value);
        EXPECT_EQ(Joined(Draw(c.program)), Joined(c.drawn)) << c.program;
    }
}

// Unlike the operands above, which are passed over, a bad client slot or statistic text ends the
// connection: the program is abandoned by an exception after an error is printed.
TEST_F(LayoutTest, BadSlotsAndStatisticTextsDropTheConnection)
{
    struct drop_case_s {
        const char *what;
        int         stat9;
        const char *program;
        const char *error;
    };
    const drop_case_s cases[] = {
        {"a client slot of 32", 0, "client 0 0 32 0 0 0", "client >= MAX_CLIENTS"},
        {"a negative client slot", 0, "client 0 0 -1 0 0 0", "client >= MAX_CLIENTS"},
        {"a negative aclient slot", 0, "aclient 0 0 7 -2 0 0 0", "client >= MAX_CLIENTS"},
        {"an aclient slot far too large", 0, "aclient 0 0 7 4000 0 0 0", "client >= MAX_CLIENTS"},
        {"a stat_string statistic past the 48", 0, "stat_string 48", "Bad stat_string index"},
        {"a stat_string past the configstrings", MAX_CONFIGSTRINGS, "stat_string 9", "Bad stat_string index"},
        {"a negative stat_string", -1, "stat_string 9", "Bad stat_string index"},
    };
    for (const drop_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, so that none depends on the state the previous drop left
        // behind.
        cls.state = ca_active;
        cl.refresh_prepared = true;
        ps = playerstate_s{};
        ps.stats[9] = static_cast<short>(c.stat9);
        rec->Clear();
        // Must exist before the program runs, or the error text would be missed. It lives for one
        // case, so an earlier case's message cannot satisfy the search.
        nvtest::Capture cap;
        bool            dropped = false;
        // Catching abortframe_s here lets the loop go on to the next case. If the program returns
        // normally, dropped stays false and the case fails.
        try {
            SCR_ExecuteLayoutString(c.program, ps);
        } catch (const abortframe_s &) {
            dropped = true;
        }
        EXPECT_TRUE(dropped);
        // The exception is the same for both errors, so the text shows which check refused the
        // operand.
        EXPECT_NE(cap.Text().find(c.error), std::string::npos);
        EXPECT_TRUE(rec->Of("char").empty());
    }
}

TEST_F(LayoutTest, TheStatusBarRunsOnThroughItsConfigstringsAndTheLayoutOnlyWhenAsked)
{
    // a program longer than one slot, stored as the parser stores it
    std::string program = "xl 0 yt 0 picn first.m8 " + std::string(60, ' ') + "xl 8 yt 8 picn second.m8";
    // The program has 24 + 60 + 24 = 108 characters. If it fitted in one slot, the test would not
    // show that reading carries on into the next.
    ASSERT_GT(program.size(), static_cast<size_t>(MAX_CONFIGSTRING_CHARS));
    // A copy bounded by the slot size, as used for the other strings, would cut the program at the
    // first slot. The + 1 brings the terminator along, which ends the program in a later slot.
    memcpy(cl.configstrings[CS_STATUSBAR], program.c_str(), program.size() + 1);
    Q_strncpyz(cl.layout, "xl 16 yt 16 picn layout.m8", sizeof(cl.layout));

    rec->Clear();
    // Statistic 17 is still 0, so SCR_DrawLayout adds nothing although cl.layout holds a program.
    // The expected lines are the status bar's alone.
    SCR_DrawStats(ps);
    SCR_DrawLayout(ps);
    EXPECT_EQ(Joined(Render()), Joined({"pic first.m8 0 0", "pic second.m8 8 8"}));

    // The value 1 in statistic 17 asks for the layout; in the same statistic the value 4 lets pici
    // draw.
    ps.stats[17] = 1;
    rec->Clear();
    SCR_DrawLayout(ps);
    EXPECT_EQ(Joined(Render()), Joined({"pic layout.m8 16 16"}));

    ps.cinematic_freeze = 1;
    rec->Clear();
    SCR_DrawStats(ps);
    EXPECT_TRUE(Render().empty()) << "no status bar while a scene holds the world";

    // The freeze is lifted first, so the empty result below can come from refresh_prepared alone.
    ps.cinematic_freeze = 0;
    cl.refresh_prepared = false;
    rec->Clear();
    SCR_DrawStats(ps);
    EXPECT_TRUE(Render().empty()) << "nothing before the level's refresh is prepared";
}

// Uses the plain client fixture because it needs the software renderer itself: the pixels are read
// back from vid.buffer, which a recorder would leave untouched.
TEST_F(ClientLayout, ADimmedPictureIsDrawnAtItsOwnSizeIntoTheFrameBuffer)
{
    Start();
    ASSERT_NE(vid.buffer, nullptr);
    Q_strncpyz(cl.configstrings[CS_IMAGES + 4], "icons/i_health.m8", MAX_CONFIGSTRING_CHARS);
    int w = 0, h = 0;
    // The rectangle checked below assumes 32 x 32, so the picture's size is confirmed first. The
    // renderer is given the path with its pics/ folder, while the configstring goes without it.
    re.Draw_GetPicSize(&w, &h, "pics/icons/i_health.m8");
    ASSERT_EQ(w, 32) << "the demo's icon";
    cls.state = ca_active;
    cl.refresh_prepared = true;
    struct dim_case_s {
        const char *what;
        short       stat;
    } cases[] = {{"lit", static_cast<short>(0x8004)}, {"dimmed", 4}};
    for (const dim_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        re.BeginFrame(0);
        // Starts from an all-zero frame, so a pixel that is not zero was painted by the program.
        // The fill spans rowpixels and not width, as a row in memory can be longer than the
        // visible one.
        std::fill(vid.buffer, vid.buffer + static_cast<size_t>(vid.rowpixels) * vid.height, uint16_t{0});
        playerstate_s ps{};
        ps.stats[17] = 4;
        ps.stats[18] = c.stat;
        SCR_ExecuteLayoutString("xl 40 yt 20 pici 18", ps);
        // Counts the non-zero pixels of a rectangle whose right and bottom edges are excluded.
        auto painted = [](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y < y1; y++)
                for (int x = x0; x < x1; x++)
                    n += vid.buffer[static_cast<size_t>(y) * vid.rowpixels + x] != 0;
            return n;
        };
        // The icon at 40 20 ends before 72 52. More than half of its 1024 pixels must be set,
        // which leaves room for transparent or black ones; a picture drawn at a quarter of its
        // size would reach 256 at most and fail.
        EXPECT_GT(painted(40, 20, 72, 52), 32 * 32 / 2) << "the icon covers its 32 x 32";
        EXPECT_EQ(painted(0, 0, vid.width, 20) + painted(0, 52, vid.width, vid.height), 0) << "and nothing else";
        re.EndFrame();
    }
    cls.state = ca_disconnected;  // nothing was connected
}
