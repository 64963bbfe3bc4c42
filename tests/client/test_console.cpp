// The console: its line wrap and resize, the notify and input lines, the
// dropped-down drawing, the edit line's history and completion, the toggle,
// and "condump" kept to bare names under the user folder.
#include "client_fixture.h"
#include "draw_recorder.h"
#include "client/cl_view.h"
#include "client/console.h"

#include <filesystem>
#include <fstream>
#include <set>

using nvtest::ClientTest;
using ClientConsole = nvtest::ClientTest;
using nvtest::DrawRecorder;

namespace {

// Line n of the ring without its trailing blanks.
std::string Line(int n)
{
    // In C++ the remainder keeps the sign of n, so the ring size is added and the remainder taken
    // again: with 334 lines, -1 becomes slot 333.
    int         slot = ((n % con.totallines) + con.totallines) % con.totallines;
    std::string s(con.text + slot * con.linewidth, static_cast<size_t>(con.linewidth));
    // On an all-blank line the search returns npos, and npos + 1 wraps to 0, so the whole string
    // is erased and the result is empty.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void Type(const std::string &text)
{
    for (char c : text) {
        // The cast keeps characters above 127 from turning into negative key numbers where char is
        // signed.
        Key_Event(static_cast<unsigned char>(c), true, 0);
        Key_Event(static_cast<unsigned char>(c), false, 0);
    }
}

void Press(int key)
{
    Key_Event(key, true, 0);
    Key_Event(key, false, 0);
}

void Resize(int width)
{
    // Con_CheckResize takes the width from viddef, so a test can change the line width without
    // opening a window.
    viddef.width = width;
    Con_CheckResize();
}

std::set<std::filesystem::path> FilesUnder(const std::filesystem::path &root)
{
    // Holds directories as well as files, and being sorted it compares equal whatever order the
    // iterator visits them in.
    std::set<std::filesystem::path> files;
    for (const auto &e : std::filesystem::recursive_directory_iterator(root))
        files.insert(e.path());
    return files;
}

}  // namespace

TEST_F(ClientConsole, PrintedTextWrapsByWordsAndCarriageReturnsRewriteTheLine)
{
    struct wrap_case_s {
        const char              *what;
        std::string              text;
        std::vector<std::string> newest;  // the last lines, oldest first
    };
    // Worked out for 38 columns. Thirty a's, a blank and ten b's need 41, so the b's move down
    // whole. A word of 38 c's is as wide as the line and stays put: 35 fit after "ab " and three
    // spill over. Of 45 d's, 38 fill the first line and seven the next.
    const wrap_case_s cases[] = {
        {"a carriage return starts the line afresh", "abc\rxy\n", {"xy"}},
        {"a word that does not fit moves whole",
         std::string(30, 'a') + " " + std::string(10, 'b') + "\n",
         {std::string(30, 'a'), std::string(10, 'b')}},
        {"a word of exactly the line width does not move first",
         "ab " + std::string(38, 'c') + "\n",
         {"ab " + std::string(35, 'c'), "ccc"}},
        {"a word longer than the line breaks at its end",
         std::string(45, 'd') + "\n",
         {std::string(38, 'd'), std::string(7, 'd')}},
        {"two newlines leave a blank line", "one\n\ntwo\n", {"one", "", "two"}},
    };
    Start();
    Resize(320);
    ASSERT_EQ(con.linewidth, 38);
    for (const wrap_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Ends whatever line earlier output left open, so each case starts at the first column.
        Con_Print("\n");
        Con_Print(c.text.c_str());
        int n = static_cast<int>(c.newest.size());
        // Each text ends in a newline, yet con.current still stands on the line just ended. With
        // three expected lines the loop reads current - 2, current - 1 and current.
        for (int i = 0; i < n; i++)
            EXPECT_EQ(Line(con.current - (n - 1) + i), c.newest[static_cast<size_t>(i)]) << "line " << i;
    }
}

TEST_F(ClientConsole, AWiderScreenKeepsTheNewestLinesWithTheirColours)
{
    Start();
    ASSERT_EQ(con.linewidth, 78);  // no video yet
    for (int i = 0; i < 500; i++)
        Com_ColourPrintf(i % 33, "line %d\n", i);
    Resize(800);
    ASSERT_EQ(con.linewidth, 98);
    ASSERT_EQ(con.totallines, 334);
    EXPECT_EQ(con.current, 333);
    for (int i = 0; i < 334; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Line(con.current - i), "line " + std::to_string(499 - i));
        EXPECT_EQ(con.colours[con.current - i], Con_PaletteColour((499 - i) % 33));
    }
}

TEST_F(ClientConsole, ExtremeScreenWidthsStayInsideTheColourTableAndTheEditLine)
{
    struct width_case_s {
        const char *what;
        int         width;
        int         linewidth;
    };
    // The widths follow width / 8 - 2, held between 38 and 255: 640 gives 78, 100 would give 10
    // and is raised to 38, 2063 gives 255, and 2064 would give 256 and is cut to 255. Width 0 gets
    // 78.
    const width_case_s cases[] = {
        {"no video", 0, 78},          {"a tiny window", 100, 38},           {"the narrowest full width", 320, 38},
        {"a common width", 640, 78},  {"the widest full width", 2063, 255}, {"one pixel wider", 2064, 255},
        {"a huge window", 8000, 255},
    };
    Start();
    cls.key_dest = key_console;
    for (const width_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Resize(c.width);
        ASSERT_EQ(con.linewidth, c.linewidth);
        EXPECT_LE(con.totallines, CON_MAXLINES);
        EXPECT_LE(con.totallines * con.linewidth, CON_TEXTSIZE);

        for (int cursor : {10, 200, 255}) {
            SCOPED_TRACE(cursor);
            // The edit lines form a ring of 32. The sentinel goes into the one after the current
            // line, where a write running past the end would land.
            int next = (edit_line + 1) & 31;
            strcpy(key_lines[next], ">sentinel");
            // Filling the whole line first leaves letters beyond the terminator, so drawing can't
            // count on finding zeros or blanks there.
            memset(key_lines[edit_line], 'a', sizeof(key_lines[edit_line]));
            key_lines[edit_line][0] = '>';
            key_lines[edit_line][cursor] = 0;
            key_linepos = cursor;
            con.vislines = 240;
            DrawRecorder rec(c.width, 480);
            Con_DrawInput();
            EXPECT_STREQ(key_lines[next], ">sentinel");
            // The terminator must still be at the cursor after drawing, whatever was drawn in its
            // place, or the line would run on into the leftover letters.
            EXPECT_EQ(key_lines[edit_line][cursor], 0);
            EXPECT_LE(rec.Of("char").size(), static_cast<size_t>(con.linewidth));
        }
        Key_ClearTyping();
    }
}

TEST_F(ClientConsole, NotifyLinesLastTheirTimeToTheMillisecond)
{
    Start();
    cls.key_dest = key_game;
    Cvar_Set("con_notifytime", "3");
    // The clock is set by hand before the print, so the line's age is known exactly: with a notify
    // time of 3 seconds it still shows at 103000 and is gone at 103001.
    cls.realtime = 100000;
    Con_Print("\n");
    // Drops the lines printed during start-up, so that the one printed next is at the top row.
    Con_ClearNotify();
    Con_Print("notify me\n");
    struct time_case_s {
        const char *what;
        int         now;
        bool        shown;
    };
    const time_case_s cases[] = {
        {"just printed", 100000, true},
        {"exactly the notify time old", 103000, true},
        {"a millisecond older", 103001, false},
    };
    for (const time_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        cls.realtime = c.now;
        DrawRecorder rec;
        Con_DrawNotify();
        EXPECT_EQ(rec.TextAt(0).rfind("notify me", 0) == 0, c.shown) << rec.TextAt(0);
    }
}

TEST_F(ClientConsole, TheChatLineFollowsTheNotifyLines)
{
    Start();
    cls.realtime = 50000;
    Con_Print("\n");
    Con_ClearNotify();
    Con_Print("someone spoke\n");
    cls.key_dest = key_message;
    strcpy(chat_buffer, "hello");
    chat_team = false;
    DrawRecorder rec;
    Con_DrawNotify();
    EXPECT_EQ(rec.TextAt(0).rfind("someone spoke", 0), 0u) << rec.TextAt(0);
    // The notify line takes row 0, so the chat line falls on row 8. Its label starts at x = 8 and
    // its four characters are 8 wide, so the text begins at 40 and both are recorded as a single
    // run.
    auto row = rec.Texts()[8];
    ASSERT_EQ(row.size(), 1u) << "the text follows the label at x = 40";
    EXPECT_EQ(row[0].x, 8);
    EXPECT_EQ(row[0].text.substr(0, 9), "say:hello");
    EXPECT_EQ(row[0].colour, Con_PaletteColour(static_cast<int>(Cvar_VariableValue("colour_chat"))));
}

TEST_F(ClientConsole, TheDroppedConsoleSlidesItsPictureAndDrawsTheNewestLinesAboveTheInput)
{
    Start();
    cls.key_dest = key_console;
    Con_Print("\nnewest line\n");
    DrawRecorder rec;
    Resize(640);
    // Half of 480 is 240, so the full-height picture is drawn at -240 and its lower half shows.
    // The other rows are counted up from that edge: version at 228, input at 224, newest line at
    // 216.
    Con_DrawConsole(0.5f);

    auto pics = rec.Of("stretch");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].name, "misc/conback.m8");
    EXPECT_EQ(pics[0].y, -240);
    EXPECT_EQ(pics[0].h, 480);
    EXPECT_TRUE(pics[0].virtual_screen);
    EXPECT_EQ(rec.TextAt(228), "Nightveil: 1.06a");
    // The version text has 16 characters of 8 pixels and ends 8 pixels short of the right edge,
    // which puts it at 504.
    EXPECT_EQ(rec.Texts()[228][0].x, 640 - 16 * 8 - 8);
    EXPECT_EQ(rec.TextAt(216).rfind("newest line", 0), 0u) << rec.TextAt(216);
    EXPECT_EQ(rec.TextAt(224).substr(0, 1), ">");

    rec.Clear();
    Con_Print("a\nb\nc\n");
    // Before scrolling, c, b and a stand at 216, 208 and 200. Page up goes back two lines, which
    // would bring a to 216, but the marker takes that row and a is drawn at 208.
    Press(K_PGUP);
    Con_DrawConsole(0.5f);
    std::string marker = rec.TextAt(216);
    EXPECT_EQ(marker.substr(0, 4), " ^  ") << marker;
    EXPECT_EQ(rec.TextAt(208).substr(0, 1), "a") << "two lines back, one row lower";
}

TEST_F(ClientConsole, WhileTheNextServerIsNamedTheConsoleStaysBlackForFiveMoreFrames)
{
    Start();
    DrawRecorder rec;
    Cvar_Set("nextserver", "map2");
    Con_DrawConsole(0.5f);
    ASSERT_EQ(rec.Of("fill").size(), 1u);
    EXPECT_EQ(rec.Of("fill")[0].w, 640);
    EXPECT_TRUE(rec.Of("stretch").empty());

    Cvar_Set("nextserver", "");
    // The count runs in draws of the console, not in time: five more calls after the name is
    // cleared draw no picture, and the sixth draws it.
    for (int frame = 0; frame < 5; frame++) {
        SCOPED_TRACE(frame);
        rec.Clear();
        Con_DrawConsole(0.5f);
        EXPECT_TRUE(rec.Of("stretch").empty());
    }
    rec.Clear();
    Con_DrawConsole(0.5f);
    EXPECT_EQ(rec.Of("stretch").size(), 1u);

    Cvar_Set("developer", "1");
    Cvar_Set("nextserver", "map3");
    rec.Clear();
    Con_DrawConsole(0.5f);
    EXPECT_EQ(rec.Of("stretch").size(), 1u) << "a developer sees the console";
}

TEST_F(ClientConsole, TheEditLineRecallsHistoryAndCompletesCommands)
{
    struct edit_case_s {
        const char      *what;
        std::string      typed;
        std::vector<int> keys;
        const char      *line;
    };
    // The three words are entered anew for each case, so "three" is the newest whatever went
    // before. Three times up reaches "one", and one down from there gives "two". Completion puts a
    // slash in front and a blank behind.
    const edit_case_s cases[] = {
        {"up recalls the newest line", "", {K_UPARROW}, ">three"},
        {"up twice the one before", "", {K_UPARROW, K_UPARROW}, ">two"},
        {"down comes back", "", {K_UPARROW, K_UPARROW, K_UPARROW, K_DOWNARROW}, ">two"},
        {"down past the newest empties the line", "", {K_UPARROW, K_DOWNARROW}, ">"},
        {"backspace removes the last character", "abc", {K_BACKSPACE}, ">ab"},
        {"tab completes a command", "togglecons", {K_TAB}, ">/toggleconsole "},
        {"tab completes a variable", "con_notify", {K_TAB}, ">/con_notifytime "},
    };
    Start();
    cls.key_dest = key_console;
    for (const edit_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *l : {"one", "two", "three"}) {
            Type(l);
            Press(K_ENTER);
        }
        // Runs the entered words now, so they don't stay queued into the key presses under test.
        Cbuf_Execute();
        Type(c.typed);
        for (int k : c.keys)
            Press(k);
        EXPECT_STREQ(key_lines[edit_line], c.line);
        Key_ClearTyping();
    }
}

TEST_F(ClientConsole, TheConsoleKeyOpensTheConsoleWhereTypedCommandsRun)
{
    Start();
    cls.state = ca_active;
    cls.key_dest = key_game;
    Press('`');
    ASSERT_EQ(cls.key_dest, key_console);
    Type("set typed_var 5");
    Press(K_ENTER);
    // Enter only hands the line to the command buffer; the variable is set when the buffer runs.
    Cbuf_Execute();
    EXPECT_EQ(Cvar_VariableValue("typed_var"), 5);
    Press('`');
    EXPECT_EQ(cls.key_dest, key_game);
    // The active state was set by hand with no server behind it, so it is put back before the
    // fixture takes over.
    cls.state = ca_disconnected;
}

TEST_F(ClientConsole, TheToggleSkipsAFrozenSceneWaitsOutALoadAndOpensTheMenuWhenDisconnected)
{
    Start();
    // The disconnected case has to stay last: it leaves the keys with the menu, and the toggle
    // after the loop starts from there.
    struct toggle_case_s {
        const char *what;
        connstate_t state;
        bool        freeze, loading;
        keydest_t   want;
        bool        skip;
    } cases[] = {
        {"a scene freezes the world", ca_active, true, false, key_game, true},
        {"a level is loading", ca_active, false, true, key_game, false},
        {"playing", ca_active, false, false, key_console, false},
        {"disconnected", ca_disconnected, false, false, key_menu, false},
    };
    for (const toggle_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        cls.state = c.state;
        cls.key_dest = key_game;
        cls.cinematic_skip = false;
        // The freeze flag is set together with the frame's validity, so the other cases have
        // neither. A frozen scene keeps the keys in the game and asks for a skip; a load keeps
        // them there and asks for nothing.
        cl.frame.valid = c.freeze;
        cl.frame.playerstate.cinematic_freeze = c.freeze;
        if (c.loading)
            SCR_BeginLoadingPlaque();
        std::string out = Run("toggleconsole\n");
        EXPECT_EQ(out.find("Unknown command"), std::string::npos) << out;
        EXPECT_EQ(cls.key_dest, c.want);
        EXPECT_EQ(static_cast<bool>(cls.cinematic_skip), c.skip);
        SCR_EndLoadingPlaque();
    }
    // from the menu stand-in the toggle hands the keys to the console
    Run("toggleconsole\n");
    EXPECT_EQ(cls.key_dest, key_console);
    // The client's state is global, so the frame, the skip request and the key destination are
    // cleared again for whatever runs next.
    cl.frame = {};
    cls.cinematic_skip = false;
    cls.key_dest = key_game;
}

TEST_F(ClientConsole, ConsoleDumpsGoOnlyToBareNamesUnderTheUserFolder)
{
    Start();
    std::filesystem::path userdir = FS_Userdir();
    Con_Print("\ncondump marker   \n");

    const char *refused[] = {"../escaped", "sub/name", "..", "a\\b", "/tmp/abs", "x:y"};
    // Taken before the refused names are tried, so the comparison after the loop shows a file
    // created anywhere under the home folder, not just where a dump belongs.
    auto        before = FilesUnder(home);
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        std::string out = Run(std::string("condump \"") + name + "\"\n");
        EXPECT_NE(out.find("is not a bare file name"), std::string::npos) << out;
    }
    EXPECT_EQ(FilesUnder(home), before);
    // This name would land one level above the user folder, so that spot is looked at by itself.
    EXPECT_FALSE(std::filesystem::exists(userdir.parent_path() / "escaped.txt"));

    EXPECT_NE(Run("condump\n").find("usage: condump <filename>"), std::string::npos);
    std::string out = Run("condump dump1\n");
    EXPECT_NE(out.find("Dumped console text to"), std::string::npos) << out;
    std::ifstream in(userdir / "dump1.txt");
    ASSERT_TRUE(in) << userdir / "dump1.txt";
    std::string line, first;
    bool        marker = false;
    std::getline(in, first);
    EXPECT_FALSE(first.empty()) << "leading blank lines are skipped";
    // Back to the start, so the loop checks the first line for trailing blanks too. The marker was
    // printed with three of them and must come back without.
    in.seekg(0);
    while (std::getline(in, line)) {
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
        marker = marker || line == "condump marker";
    }
    EXPECT_TRUE(marker);

    // A bare name is shorter than a game path.
    std::string longest(MAX_QPATH - 1, 'n'), overlong(MAX_QPATH, 'n');
    // The limit applies to the name as typed: MAX_QPATH characters are refused and one fewer is
    // accepted, even though ".txt" then makes the file's own name longer.
    EXPECT_NE(Run("condump " + overlong + "\n").find("is not a bare file name"), std::string::npos);
    EXPECT_NE(Run("condump " + longest + "\n").find("Dumped console text to"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(userdir / (longest + ".txt")));
}

// A level started from the console of a single-player game: the new level
// takes the keys, so the pause the open console held ends with it.
TEST_F(ClientConsole, ALevelStartedFromTheConsoleRunsUnpaused)
{
    Start({"+map", "tworooms"});
    ASSERT_TRUE(FramesUntilPlaying({.limit = 400}));
    for (const char *command : {"map room\n", "map tworooms\n"}) {
        SCOPED_TRACE(command);
        // The toggle opens the console only if the keys are with the game, so this is set again
        // for the second map.
        cls.key_dest = key_game;
        Run("toggleconsole\n");
        ASSERT_EQ(cls.key_dest, key_console);
        ASSERT_EQ(Cvar_VariableValue("paused"), 1);
        // Nothing here closes the console, so the return of the keys and the end of the pause must
        // come from the level starting.
        Run(command);
        Frames(60);
        ASSERT_TRUE(nvtest::ClientPlays());
        EXPECT_EQ(cls.key_dest, key_game);
        EXPECT_EQ(Cvar_VariableValue("paused"), 0);
        // A cleared variable alone would not prove that the game moves, so the server's frame
        // number must also rise by more than three.
        int start = cl.frame.serverframe;
        EXPECT_TRUE(FramesUntil([&] { return cl.frame.serverframe > start + 3; }, 200)) << "the level runs";
    }
}
