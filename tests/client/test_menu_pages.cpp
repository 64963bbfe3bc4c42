// The options, multiplayer and video pages: each drawn with its items, key
// bindings made on a key page and kept in config.cfg, the settings each page
// writes, the start-server page starting a server on the chosen map and the
// join page finding a real server by its "info" reply and joining it.
#include "menu_fixture.h"
#include "client/cl_hud.h"
#include "qcommon/dmflags.h"
#include "ref_soft/rw_local.h"
#include "support/udp_peer.h"
#include "tools/forge/forge.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Gives a file's bytes unchanged. A file that cannot be opened gives an empty string, so a caller
// sees the loss as a failed search or an empty failure message.
std::string ReadAll(const std::filesystem::path &p)
{
    std::ifstream     in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Helpers on top of the Menus fixture: Labels() turns the recorded drawing calls into plain text,
// and CursorTo() steers by what Selected() reports, so the tests name items by label and not by
// position.
class MenuPages : public Menus {
protected:
    // The labels of one frame's items, in drawing order, without their font byte.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        // The first character of a recorded text is its font byte. substr(1) throws on an empty
        // string, so this counts on Items() giving only non-empty texts.
        for (const bigcall_s &c : Items())
            out.push_back(c.text.substr(1));
        return out;
    }

    // Moves the cursor of the shown page to the item whose label starts with `label`.
    bool CursorTo(const std::string &label)
    {
        // rfind(label, 0) == 0 is a prefix test, so a row that draws its value after its name is
        // found by the name alone. The limit of 64 presses makes a missing item end in false
        // instead of an endless loop.
        for (int i = 0; i < 64; i++) {
            if (Selected().rfind(label, 0) == 0)
                return true;
            Press(K_DOWNARROW);
        }
        return false;
    }

    std::filesystem::path Userdir() const { return FS_Userdir(); }
};

}  // namespace

TEST_F(MenuPages, EachPageDrawsItsTitleAndItems)
{
    struct page_s {
        const char              *command, *title;
        std::vector<std::string> items;  // each drawn label starts with these, in order
    } pages[] = {
        {"menu_options",
         "Options",
         {"Action Keys", "Move Keys", "Shortcut Keys", "Doubletap Keys", "Mouse Config", "Camera Config",
          "More Options", "Load Config", "Save Named Config", "Save As Default", "Reset to Defaults"}},
        {"menu_action_keys",
         "Action Keys",
         {"Attack", "Defend", "Action", "Look Up", "Look Down", "Center View", "Mouselook", "Keyboardlook",
          "Look Around", "Next Weapon", "Previous Weapon", "Next Defence", "Previous Defence"}},
        {"menu_dt_keys",
         "Doubletap Keys",
         {"Flip Left", "Flip Right", "Flip Forward", "Flip Back", "Roll Left", "Roll Right", "Roll Forward",
          "Roll Back", "Quick Turn", "Spin Attack"}},
        {"menu_mousecfg",
         "Mouse Config",
         {"Freelook : ", "Mouse Horizontal Speed", "Mouse Vertical Speed", "Invert Mouse : "}},
        {"menu_cameracfg", "Camera Config", {"Camera Stiffness"}},
        {"menu_sound", "Sound Settings", {"Sound System", "Effects Volume", "CD Music : ", "Sound Quality : "}},
        {"menu_multiplayer", "Multiplayer", {"Join Server", "Start Server", "Player Config", "Download Options"}},
        {"menu_startserver",
         "Start Server",
         {"Initial Map", "Rules", "Deathmatch", "Time Limit", "Frag Limit", "Max Players", "Hostname",
          "Deathmatch Flags", "Start the Slaughter"}},
        {"menu_dmoptions",
         "Deathmatch Flags",
         {"Weapons Stay : ", "Allow Shrines : ", "All Shrines Chaos : ", "Allow Health : ", "Offensive Weapons : ",
          "Defensive Spells : ", "Infinite Mana : ", "No Names : ", "Force Respawn : ", "Allow Exit : ", "Same Map : ",
          "Show Leader : ", "Team Play : ", "Friendly Fire : ", "Dismemberment : "}},
        {"menu_download",
         "Download Options",
         {"Allow Downloads : ", "Download Maps : ", "New Player Skins : ", "Download Models : ", "Download Sounds : "}},
        {"menu_video",
         "Video Settings",
         {"Renderer", "Video Resolution", "Screen Size", "Gamma", "Brightness", "Contrast", "Detail Level",
          "Fullscreen : "}},
    };
    Cvar_Set("vid_mode", "3");
    for (const page_s &p : pages) {
        SCOPED_TRACE(p.command);
        Open(p.command);
        ASSERT_EQ(cls.key_dest, key_menu);
        ASSERT_EQ(menu_state, MS_SHOWN);
        EXPECT_EQ(Title(), p.title);
        auto   labels = Labels();
        // The position only moves forward, so the wanted labels must come in this order, though
        // others may stand between them. With labels A, X, B and wanted A, B, the position goes 0,
        // 1, then past X to 2. A missing label runs it to the end, and the labels wanted after it
        // then fail too.
        size_t at = 0;
        for (const std::string &want : p.items) {
            while (at < labels.size() && labels[at].rfind(want, 0) != 0)
                at++;
            EXPECT_LT(at, labels.size()) << "no item \"" << want << "\" in its place";
            at++;
        }
        M_ForceMenuOff();
    }
}

// The Alt-Tab row exists only where it can matter; without it the joystick
// row takes its place.
TEST_F(MenuPages, TheMoreOptionsPageHasNoAltTabRowForTheSoftwareRendererInFullScreen)
{
    struct {
        const char *fullscreen;
        bool        alttab;
    } cases[] = {{"0", true}, {"1", false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.fullscreen);
        Cvar_Set("vid_ref", "soft");
        Cvar_Set("vid_fullscreen", c.fullscreen);
        Open("menu_misc");
        auto labels = Labels();
        bool found = false;
        for (auto &l : labels)
            found = found || l.rfind("Disable Alt-Tab", 0) == 0;
        EXPECT_EQ(found, c.alttab);
        M_ForceMenuOff();
    }
}

TEST_F(MenuPages, AKeyBoundOnTheActionKeysPageIsWrittenToConfigCfgAndReadBack)
{
    // Frees each key whose command begins with the seven characters of "+attack", so that the key
    // bound next is the only one the Attack row can find.
    for (int k = 0; k < 256; k++)
        if (keybindings[k] && !strncmp(keybindings[k], "+attack", 7))
            Key_SetBinding(k, "");
    Key_SetBinding('k', "+attackwhirl");  // a longer command counts as the row's
    Open("menu_action_keys");
    ASSERT_TRUE(CursorTo("Attack"));
    Press(K_BACKSPACE);
    // An unbound key may hold a null pointer or an empty string, and both count as unbound here.
    EXPECT_TRUE(!keybindings[int('k')] || !keybindings[int('k')][0]) << "unbinding matches the command as a prefix";

    // The steps build on each other: each one starts with the bindings the last one left. The row
    // goes from j, to j and l, to m alone, and the cancelled grab must leave m in place.
    struct step_s {
        const char      *what;
        std::vector<int> keys;
        std::vector<int> bound;  // the keys of "+attack" afterwards
    } steps[] = {
        {"Enter, then a key binds it", {K_ENTER, 'j'}, {'j'}},
        {"a second key keeps the first", {K_ENTER, 'l'}, {'j', 'l'}},
        {"a third key removes both old ones first", {K_ENTER, 'm'}, {'m'}},
        {"Escape cancels the grab", {K_ENTER, K_ESCAPE}, {'m'}},
    };
    for (const step_s &st : steps) {
        SCOPED_TRACE(st.what);
        for (int k : st.keys)
            Press(k);
        std::vector<int> bound;
        // Walking the keys by number gives the bound ones in rising order, which is why the
        // expected lists are written that way. The comparison is exact here, unlike the prefix
        // match used for the clearing above.
        for (int k = 0; k < 256; k++)
            if (keybindings[k] && !strcmp(keybindings[k], "+attack"))
                bound.push_back(k);
        EXPECT_EQ(bound, st.bound);
    }
    EXPECT_EQ(cls.key_dest, key_menu) << "the cancelled grab leaves the page open";
    EXPECT_EQ(Title(), "Action Keys");

    CL_WriteConfiguration();
    std::string cfg = ReadAll(Userdir() / "config.cfg");
    EXPECT_NE(cfg.find("bind m \"+attack\""), std::string::npos) << cfg;
    // The binding is taken away in memory first, so only running the saved file can bring it back.
    Key_SetBinding('m', "");
    Run("exec config.cfg\n");
    ASSERT_TRUE(keybindings[int('m')]);
    EXPECT_STREQ(keybindings[int('m')], "+attack");
}

TEST_F(MenuPages, AKeyRowNamesBothOfItsKeys)
{
    for (int k = 0; k < 256; k++)
        if (keybindings[k] && !strncmp(keybindings[k], "+attack", 7))
            Key_SetBinding(k, "");
    // In the second case 'e' is bound first and yet shown last, so the row's order does not follow
    // the order of binding.
    const struct {
        const char *what;
        int         first, second;
        const char *shown;
    } cases[] = {
        {"two letters", 'e', 'f', "e or f"},
        {"a named key and a letter", 'e', K_ENTER, "Enter or e"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Key_SetBinding(c.first, "+attack");
        Key_SetBinding(c.second, "+attack");
        Open("menu_action_keys");
        // The keys are drawn as a text of their own beside the label, so the test looks through
        // all the big-font calls for the exact text, with the font byte 2 in front.
        DrawPage();
        bool found = false;
        for (const bigcall_s &call : BigCalls())
            found |= call.text == std::string("\x02") + c.shown;
        EXPECT_TRUE(found) << c.shown;
        M_ForceMenuOff();
        // Both keys are freed before the next case. Otherwise 'f' would still hold the command
        // when 'e' and Enter are tried, and the row would have three keys for its two places.
        Key_SetBinding(c.first, "");
        Key_SetBinding(c.second, "");
    }
}

TEST_F(MenuPages, TheDoubletapPageReadsAndWritesOnlyDoubletapBindings)
{
    // The same command is put on a key of the normal table, as a decoy that the double-tap row
    // must not pick up.
    Key_SetBinding('f', "+flip_left");
    Open("menu_dt_keys");
    ASSERT_TRUE(CursorTo("Flip Left"));
    // Enter starts the grab and the next key is taken as the new binding. It has to land in
    // keybindings_double and leave the same key of the normal table empty.
    Press(K_ENTER);
    Press('g');
    ASSERT_TRUE(keybindings_double[int('g')]);
    EXPECT_STREQ(keybindings_double[int('g')], "+flip_left");
    EXPECT_TRUE(!keybindings[int('g')] || !keybindings[int('g')][0]);
    int keys[2];
    // Looks up the keys of row 0 of the open page, Flip Left. The array always needs room for two
    // keys, and -1 marks a place without one.
    M_FindKeysForCommand(0, keys);
    EXPECT_EQ(keys[0], 'g') << "the normal table's 'f' is not the double-tap row's";
    EXPECT_EQ(keys[1], -1);
}

// Every change writes its variable at once; a table of pages, the item, the
// keys pressed on it and the variable afterwards.
TEST_F(MenuPages, TheSettingsPagesWriteTheirVariables)
{
    struct case_s {
        const char      *page, *item;
        std::vector<int> keys;
        const char      *var;
        float            value;
    } cases[] = {
        {"menu_mousecfg", "Mouse Horizontal Speed", {K_RIGHTARROW}, "mouse_sensitivity_x", 0},
        {"menu_mousecfg", "Invert Mouse", {K_RIGHTARROW}, "m_pitch", 0},
        {"menu_cameracfg", "Camera Stiffness", {K_LEFTARROW, K_LEFTARROW}, "cl_camera_dampfactor", 0},
        {"menu_misc", "Always run", {K_RIGHTARROW}, "cl_run", 1},
        {"menu_misc", "Violence Level", {K_LEFTARROW}, "blood_level", 0},
        {"menu_sound", "Effects Volume", {K_LEFTARROW}, "s_volume", 0},
        {"menu_download", "Download Maps", {K_RIGHTARROW}, "allow_download_maps", 1},
        {"menu_dmoptions", "Weapons Stay", {K_RIGHTARROW}, "dmflags", 1},
    };
    // Known values are set before a page opens, each with room to move in the direction its case
    // presses. A volume already at 0, for example, could not show a press of Left.
    Cvar_Set("mouse_sensitivity_x", "3");
    Cvar_Set("m_pitch", "0.022");
    Cvar_Set("cl_camera_dampfactor", "0.5");
    Cvar_Set("cl_run", "0");
    Cvar_Set("blood_level", "2");
    Cvar_Set("s_volume", "0.7");
    Cvar_Set("allow_download_maps", "0");
    Cvar_Set("dmflags", "0");
    // Entry i belongs to case i, so a new case needs its value at the same index. One Right takes
    // the mouse speed from 3 to 3.25, two Lefts take the stiffness from 0.5 to 0.48, one Left
    // takes the volume from 0.7 to 0.6, and inverting the mouse only changes the sign of m_pitch.
    const float expected[] = {3.25f, -0.022f, 0.48f, 1, 1, 0.6f, 1, 1};
    for (size_t i = 0; i < std::size(cases); i++) {
        const case_s &c = cases[i];
        SCOPED_TRACE(std::string(c.page) + " " + c.item);
        Open(c.page);
        ASSERT_TRUE(CursorTo(c.item));
        for (int k : c.keys)
            Press(k);
        // The small tolerance is needed because steps such as 0.7 to 0.6 have no exact
        // floating-point form.
        EXPECT_NEAR(Cvar_VariableValue(c.var), expected[i], 1e-4);
        M_ForceMenuOff();
    }
}

TEST_F(MenuPages, WithDmflags0TheFlagsPageShowsOnlyTheClearMeansYesFlagsAsYes)
{
    Cvar_Set("dmflags", "0");
    Open("menu_dmoptions");
    // A flag row reads as name, " : ", then value. The separator is three characters long, and
    // adding 4 to its place also passes the one character that stands before the value. Rows
    // without a separator are left out.
    std::vector<std::string> yes;
    for (const std::string &l : Labels())
        if (l.find(" : ") != std::string::npos && l.substr(l.find(" : ") + 4) == "Yes")
            yes.push_back(l.substr(0, l.find(" : ")));
    // With no bit set, these three rows read Yes, so setting their bit is what turns them off. The
    // other rows read Yes only when their bit is set. The list is in drawing order.
    EXPECT_EQ(yes, (std::vector<std::string>{"Allow Shrines", "Allow Health", "Defensive Spells"}));
}

// Team play is one row over two bits: each choice sets its own bit and
// clears the other, and the row shows whichever bit is set.
TEST_F(MenuPages, TheTeamPlayRowSetsOneOfItsTwoBitsAndKeepsTheOthers)
{
    const struct {
        int         presses;  // Right on the row from "disabled"
        int         bits;
        const char *shown;
    } cases[] = {{1, DF_SKINTEAMS, "by skin"}, {2, DF_MODELTEAMS, "by model"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Starts with both team bits set, a state the row itself cannot produce, to fix how it is
        // read: as the first choice, "by skin".
        Cvar_SetValue("dmflags", static_cast<float>(DF_WEAPONS_STAY | DF_TEAMPLAY));
        Open("menu_dmoptions");
        ASSERT_TRUE(CursorTo("Team Play"));
        EXPECT_NE(Selected().find("by skin"), std::string::npos) << "both bits read as the first choice";
        M_ForceMenuOff();

        // With neither team bit set the row starts at "disabled", so one Right reaches "by skin"
        // and a second "by model". The weapons bit is set beside them to show that changing the
        // row leaves other flags alone.
        Cvar_SetValue("dmflags", static_cast<float>(DF_WEAPONS_STAY));
        Open("menu_dmoptions");
        ASSERT_TRUE(CursorTo("Team Play"));
        for (int i = 0; i < c.presses; i++)
            Press(K_RIGHTARROW);
        EXPECT_EQ(static_cast<int>(Cvar_VariableValue("dmflags")), DF_WEAPONS_STAY | c.bits);
        M_ForceMenuOff();

        // The page is opened afresh, so the text shown must come from the bits stored in dmflags
        // and not from what the earlier page remembered of the presses.
        Open("menu_dmoptions");
        ASSERT_TRUE(CursorTo("Team Play"));
        EXPECT_NE(Selected().find(c.shown), std::string::npos) << Selected();
        M_ForceMenuOff();
    }
}

// The video page changes its variables as it goes and restarts the video on
// leaving only for what changed since it was opened.
TEST_F(MenuPages, TheVideoPageRestartsTheVideoOnlyForWhatChanged)
{
    Cvar_Set("vid_gamma", "0.5");
    Cvar_ForceSet("always_grab", "0");
    Cvar_Set("vid_fullscreen", "0");
    Open("menu_video");
    // Cleared once the page is open, so that only the act of leaving can set it again.
    vid_refresh_required = false;
    Press(K_ESCAPE);
    EXPECT_FALSE(vid_refresh_required) << "leaving without a change";
    EXPECT_NE(cls.key_dest, key_menu);

    struct {
        int   presses;  // Right on the gamma slider, negative: Left
        // Right lowers the variable and Left raises it. The second slide starts where the first
        // ended, at 0, and its 16 presses cross the whole range to 1. The first needs only half
        // that range, from 0.5 to 0, so the presses left over must stay at the end.
        float gamma;
    } slides[] = {{16, 0}, {-16, 1}};
    for (auto &s : slides) {
        Open("menu_video");
        ASSERT_TRUE(CursorTo("Gamma"));
        for (int i = 0; i < std::abs(s.presses); i++)
            Press(s.presses > 0 ? K_RIGHTARROW : K_LEFTARROW);
        EXPECT_FLOAT_EQ(Cvar_VariableValue("vid_gamma"), s.gamma);
        // Cleared after the sliding and before Escape, so the check below shows that leaving the
        // page asks for the restart.
        vid_refresh_required = false;
        Press(K_ESCAPE);
        EXPECT_TRUE(vid_refresh_required) << "a changed gamma restarts the video";
    }

    // always_grab holds full screen
    Cvar_Set("vid_fullscreen", "1");
    Cvar_ForceSet("always_grab", "1");
    Open("menu_video");
    ASSERT_TRUE(CursorTo("Fullscreen"));
    // Tries to switch full screen off while always_grab is set. Leaving the page must bring the
    // variable back to 1 and print the message, so the capture has to begin before Escape.
    Press(K_LEFTARROW);
    nvtest::Capture cap;
    Press(K_ESCAPE);
    EXPECT_NE(cap.Text().find("Forcing fullscreen mode (always_grab is set)!"), std::string::npos);
    EXPECT_EQ(Cvar_VariableValue("vid_fullscreen"), 1);
}

// Leaving the page restarts the video in a running game: the menus it came
// from stay open, and the game is paused only while they are.
TEST_F(MenuPages, AVideoRestartOnLeavingThePageKeepsTheMenusAndThePauseTogether)
{
    ASSERT_TRUE(PlayMap("tworooms", {.limit = 200}));
    Cvar_Set("vid_gamma", "0.5");
    // Two pages are opened one over the other, so Escape on the video page has the options page to
    // go back to.
    Open("menu_options");
    Open("menu_video");
    EXPECT_EQ(Cvar_VariableValue("paused"), 1);
    ASSERT_TRUE(CursorTo("Gamma"));
    Press(K_RIGHTARROW);
    Press(K_ESCAPE);
    // Escape only raises the request. The restart itself happens in the frames run below, which is
    // why the flag is still set here and clear after them.
    ASSERT_TRUE(vid_refresh_required);
    Frames(5);
    Steady();
    EXPECT_FALSE(vid_refresh_required);
    EXPECT_EQ(cls.key_dest, key_menu) << "the page it came from is still open";
    EXPECT_EQ(Cvar_VariableValue("paused"), 1);
    // the restarted renderer's entries in place of the fixture's recorders
    re.Draw_BigFont = [](int x, int y, const char *text, float alpha) { BigCalls().push_back({x, y, text, alpha}); };
    re.BF_Strlen = FakeStrlen;
    EXPECT_EQ(Title(), "Options");
    Press(K_ESCAPE);
    Frames(2);
    EXPECT_NE(cls.key_dest, key_menu);
    EXPECT_EQ(Cvar_VariableValue("paused"), 0) << "the menus closed, the game runs";
}

TEST_F(MenuPages, TheLoadConfigPageListsOnlyBareCfgNamesOfTheUserFolderAndExecsThem)
{
    // The user folder is the userdir variable when that is set and FS_Userdir() when it is empty.
    std::filesystem::path user = Cvar_VariableString("userdir")[0] ? Cvar_VariableString("userdir") : FS_Userdir();
    std::filesystem::create_directories(user);
    // Only mine.cfg may be listed: the second name has a blank, the third a semicolon, which
    // separates console commands, and the last is no .cfg file. The contents are all alike, so the
    // list itself has to show that the others were left out.
    for (const char *name : {"mine.cfg", "bad name.cfg", "semi;quit.cfg", "notes.txt"})
        std::ofstream(user / name) << "set menu_probe 7\n";
    Open("menu_loadcfg");
    ASSERT_EQ(cls.key_dest, key_menu);
    DrawPage();
    std::set<std::string> texts;  // a selected item is drawn three times
    for (const bigcall_s &c : BigCalls())
        if (!c.text.empty() && c.text[0] == '~')
            texts.insert(c.text);
    EXPECT_EQ(texts, (std::set<std::string>{"~mine"}));
    ASSERT_TRUE(CursorTo("~mine") || Selected().empty());
    Press(K_ENTER);
    // Runs whatever Enter put into the command buffer, so the variable is set before it is read.
    Cbuf_Execute();
    EXPECT_EQ(Cvar_VariableValue("menu_probe"), 7);
}

// The start-server page runs a server of several players on the chosen map.
TEST_F(MenuPages, TheStartServerPageStartsAServerOnTheChosenMap)
{
    Open("menu_startserver");
    ASSERT_EQ(Title(), "Start Server");
    // The page opens with the cursor on its first item, Initial Map, so Right changes the map
    // without any moving first.
    Press(K_RIGHTARROW);  // the second map of dm.lst
    ASSERT_TRUE(CursorTo("Start the Slaughter"));
    Press(K_ENTER);
    bool running = FramesUntil([] { return cls.state == ca_active; }, 200);
    ASSERT_TRUE(running);
    // The first model string after CS_MODELS names the level's own file, so it tells which map the
    // client is really in.
    EXPECT_STREQ(cl.configstrings[CS_MODELS + 1], "maps/tworooms.bsp");
    EXPECT_EQ(Cvar_VariableValue("deathmatch"), 1);
    EXPECT_EQ(Cvar_VariableValue("maxclients"), 8);
}

// Map names and a missing list: only plain names reach a command; no list
// is a message on the multiplayer page, never a dropped game.
TEST_F(MenuPages, TheStartServerPageRefusesBadMapNamesAndSaysWhenTheListIsMissing)
{
    std::filesystem::path base = data / "base";
    // Each line is a map name and a title, and the name may be quoted or bare. The first two names
    // are refused, for the semicolon and for the path, so the load below counts one map. The
    // variable holds the list's name without its .lst ending.
    std::ofstream(base / "odd.lst") << "\"tworooms;quit\" \"Evil\"\n\"../x\" \"Climb\"\ntworooms \"Good\"\n";
    Cvar_Set("m_dmlist", "odd");
    nvtest::Capture cap;
    ASSERT_EQ(M_LoadMapNames(false), 1);
    EXPECT_NE(cap.Text().find("refused map name tworooms;quit"), std::string::npos) << cap.Text();
    for (const char *name : {"tworooms", "a-b_9"})
        EXPECT_TRUE(M_PlainMapName(name)) << name;
    // Each refused name could change the command it is put into: a semicolon starts another
    // command, a quote ends the quoted argument, a dollar sign introduces a spawn point, and dots
    // and slashes lead to another folder.
    for (const char *name : {"", "a b", "x;quit", "../x", "a\"b", "a$b"})
        EXPECT_FALSE(M_PlainMapName(name)) << name;

    // No such list exists, so Enter must leave the multiplayer page in front and have it draw the
    // reason, naming the file with its ending.
    Cvar_Set("m_dmlist", "absent");
    Open("menu_multiplayer");
    ASSERT_TRUE(CursorTo("Start Server"));
    Press(K_ENTER);
    EXPECT_EQ(Title(), "Multiplayer") << "the page does not open";
    bool said = false;
    DrawPage();
    for (const bigcall_s &c : BigCalls())
        said = said || c.text.find("Could not open absent.lst") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(MenuPages, CooperativeRulesLimitThePlayersAndStartAChainMapAtItsSpawn)
{
    std::filesystem::path base = data / "base";
    std::filesystem::create_directories(base / "maps");
    // The map's content does not matter, because the command that would load it is replaced below
    // by a probe that only logs it.
    std::ofstream(base / "maps" / "canyon.bsp") << "x";
    std::ofstream(base / "chain.lst") << "canyon \"The Canyon\"\n";
    Cvar_Set("m_cooplist", "chain");
    Cmd_RemoveCommand("gamemap");
    Cmd_AddCommand("gamemap", Probe);
    Open("menu_startserver");
    ASSERT_TRUE(CursorTo("Rules"));
    Press(K_RIGHTARROW);
    EXPECT_EQ(Cvar_VariableValue("coop"), 0) << "nothing is set before the start";
    ASSERT_TRUE(CursorTo("Start the Slaughter"));
    Press(K_ENTER);
    Cbuf_Execute();
    // The chosen map goes to gamemap with a star in front and its spawn point, kellcaves, after
    // the dollar sign.
    EXPECT_NE(probe_log.find("gamemap \"*canyon$kellcaves\""), std::string::npos) << probe_log;
    // Cooperative rules start with 4 players, where the deathmatch start above gives 8.
    EXPECT_EQ(Cvar_VariableValue("maxclients"), 4);
    EXPECT_EQ(Cvar_VariableValue("coop"), 1);
}

TEST_F(MenuPages, TheJoinPageListsServersByTheirInfoRepliesOnceEach)
{
    Open("menu_multiplayer");
    Run("menu_joinserver\n");
    Steady();
    netaddr_s a{}, b{};
    NET_StringToAdr("127.0.0.1:1000", &a);
    NET_StringToAdr("127.0.0.1:1001", &b);
    M_AddToServerList(a, "   Hall one  tworooms 1/8");
    // The two replies come from different ports and differ in their leading blanks. They still
    // make one row, so rows are compared by their trimmed text and not by address.
    M_AddToServerList(b, "Hall one  tworooms 1/8");  // the same text: one row
    // These eight names and "Hall one" make nine different replies for eight rows. "Hall one"
    // takes row 0 and "Hall 2" row 1, so "Hall 8" fills row 7 and "Hall 9" finds no place.
    for (int i = 2; i <= 9; i++)
        M_AddToServerList(b, ("Hall " + std::to_string(i)).c_str());
    auto                     labels = Labels();
    // The first two labels are the page's own items, and the server rows follow them.
    std::vector<std::string> rows(labels.begin() + 2, labels.end());
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "Hall one  tworooms 1/8") << "leading blanks are not shown";
    EXPECT_EQ(rows[7], "Hall 8") << "a ninth reply is ignored";
}

namespace {

// A real dedicated server in its own process on the demo data.
class MenuJoin : public MenuPages {
protected:
    // The server is killed and waited for before its home folder is removed, since its log lies in
    // there and a running server could still write to it. The error code keeps a failed removal
    // from throwing out of the teardown.
    void TearDown() override
    {
        server.Signal(SIGKILL);
        server.WaitForExit(5);
        MenuPages::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(server_home, ec);
    }

    // Starts the server with a fresh home folder and a free port. True means that the process was
    // started, not that it is ready to answer, so the test has to keep asking.
    bool StartServer()
    {
        server_home = nvtest::MakeTempDir("srvhome");
        std::filesystem::create_directories(server_home / ".tarn/nightveil");
        port = nvtest::FreePort();
        // Copied into a string because setenv may invalidate the pointer getenv gave. HOME is
        // changed only around the start: the child inherits the new value, and the test process
        // gets its own back.
        std::string home_env = getenv("HOME");
        setenv("HOME", server_home.c_str(), 1);
        bool ok = server.StartLogged({"+set", "dedicated", "1", "+set", "port", std::to_string(port), "+set",
                                      "gamespyport", "0", "+set", "hostname", "MenuHall", "+map", "tworooms"},
                                     (server_home / "server.log").string());
        setenv("HOME", home_env.c_str(), 1);
        return ok && port > 0;
    }

    std::filesystem::path server_home;
    nvtest::Spawned       server;
    int                   port = 0;
};

}  // namespace

TEST_F(MenuJoin, TheJoinPageListsALocalServerFromItsInfoReplyAndJoinsIt)
{
    ASSERT_TRUE(StartServer());
    // Gives the join page the spawned server's address to ask.
    Cvar_Set("adr0", ("127.0.0.1:" + std::to_string(port)).c_str());
    bool listed = false;
    // The server may still be loading when the page first asks, so the page is closed and opened
    // again up to 40 times. The sleeps alone allow 20 times 20 ms for each opening, 16 seconds in
    // all. Once the server is listed the page stays open for the cursor.
    for (int tries = 0; tries < 40 && !listed; tries++) {
        Open("menu_joinserver");
        for (int i = 0; i < 20 && !listed; i++) {
            ClientFrame(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (const std::string &l : Labels())
                listed = listed || l.find("MenuHall") != std::string::npos;
        }
        if (!listed)
            M_ForceMenuOff();
    }
    ASSERT_TRUE(listed) << ReadAll(server_home / "server.log");
    ASSERT_TRUE(CursorTo("MenuHall"));
    Press(K_ENTER);
    bool active = false;
    for (int i = 0; i < 400 && !active; i++) {
        ClientFrame(100);
        // The server is a separate process and needs real time to answer, which running client
        // frames one after another would not give it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        active = cls.state == ca_active;
    }
    EXPECT_TRUE(active) << ReadAll(server_home / "server.log");
    EXPECT_STREQ(cl.configstrings[CS_MODELS + 1], "maps/tworooms.bsp");
}

// Skins are the folders' "*_i.m8" icons whose big picture is 256 x 256.
TEST_F(MenuPages, ThePlayerPageListsTheSkinsWhosePictureIs256By256AndSetsTheChosenOne)
{
    std::filesystem::path male = data / "base" / "players" / "male";
    std::filesystem::create_directories(male);
    // The files hold no real pictures. They only have to be found by name, and the replaced size
    // function below decides what each one measures.
    for (const char *name : {"Guard", "Small", "Warden"}) {
        std::ofstream(male / (std::string(name) + ".m8")) << "x";
        std::ofstream(male / (std::string(name) + "_i.m8")) << "x";
    }
    // Icons measure 32, the big picture of Small 128 and the others 256. Small therefore has its
    // icon but fails the size rule, which leaves Guard and Warden in the list.
    re.Draw_GetPicSize = [](int *w, int *h, const char *name) {
        std::string n = name;
        bool        icon = n.find("_i.m8") != std::string::npos;
        *w = *h = icon ? 32 : n.find("Small") != std::string::npos ? 128 : 256;
    };
    Cvar_Set("skin", "male/Warden");
    Cvar_Set("name", "Tester");
    Open("menu_playerconfig");
    ASSERT_EQ(Title(), "Player Config");
    // Opening the page copies the current skin to skin_temp, where the choice is kept while the
    // page is open. After Escape the chosen skin must stand in skin itself.
    EXPECT_STREQ(Cvar_VariableString("skin_temp"), "male/Warden");
    std::set<std::string> texts;
    DrawPage();
    for (const bigcall_s &c : BigCalls())
        texts.insert(c.text);
    EXPECT_TRUE(texts.count("male/Warden")) << "the current skin is the choice";
    ASSERT_TRUE(CursorTo("Skin"));
    Press(K_LEFTARROW);
    EXPECT_STREQ(Cvar_VariableString("skin_temp"), "male/Guard");
    // Left on the first skin stays there and does not wrap round to Warden.
    Press(K_LEFTARROW);
    EXPECT_STREQ(Cvar_VariableString("skin_temp"), "male/Guard") << "Small is not listed; Guard is the first";
    DrawPage();
    auto icons = recorder->Of("stretch");
    ASSERT_FALSE(icons.empty());
    // The last stretched picture of the frame is the icon of the chosen skin, so its path must
    // have followed the cursor.
    EXPECT_EQ(icons.back().name, "/players/male/Guard_i.m8");
    Press(K_ESCAPE);
    EXPECT_STREQ(Cvar_VariableString("skin"), "male/Guard");
    EXPECT_STREQ(Cvar_VariableString("name"), "Tester");
}

// The gallery gives its mission at the start; the client's objectives page
// shows the level message the player state names.
TEST_F(MenuPages, AMissionGivenInTheGalleryShowsOnTheObjectivesPage)
{
    Run("map gallery\n");
    // Being in the game is not enough: the mission's number arrives with a player state, so the
    // wait lasts until it is no longer zero.
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active && CL_CurrentPlayerState().view_short_1 != 0; }, 200));
    EXPECT_EQ(CL_CurrentPlayerState().view_short_1, 8);
    EXPECT_EQ(CL_CurrentPlayerState().view_short_2, 0);

    Open("menu_objectives");
    DrawPage();
    // The text is drawn one character at a time. Dropping the blanks makes the search independent
    // of spacing and line breaks, which is why the words are looked for run together.
    std::string drawn;
    for (const auto &c : recorder->Of("char"))
        if (c.c != ' ')
            drawn += static_cast<char>(c.c);
    EXPECT_NE(drawn.find("Crossthegallery"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Noobjectives"), std::string::npos);
}

// The map pages the forge makes and the world-map table the menus read them
// by agree: a demo level whose row has a region page stands on that page,
// and every region description the City Map shows in place of a page is a
// text a player can read.
TEST_F(MenuPages, TheCityMapOfEveryDemoLevelIsItsRegionsPageOrADescription)
{
    Run("map tworooms\n");  // the effects library comes with a level
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_active && fxlib_active; }, 200));
    const auto *rows = static_cast<const levelmap_s *>(fxe.GetLMI());
    const int   count = fxe.GetLMIMax();
    for (const forge::MapPlace &p : forge::DemoMapPlaces()) {
        SCOPED_TRACE(p.map);
        if (p.number >= count) {
            EXPECT_EQ(p.region_book, nullptr) << "no row, no region page";
            continue;
        }
        const levelmap_s &row = rows[p.number];
        // Either both sides name a region page or neither does. This must stop the test on a
        // mismatch, because the lines below compare and load the page by that name.
        ASSERT_EQ(row.region_book == nullptr, p.region_book == nullptr);
        if (!row.region_book)
            continue;
        EXPECT_STREQ(row.region_book, p.region_book);
        char *book = nullptr;
        int   size = FS_LoadFile(row.region_book, reinterpret_cast<void **>(&book));
        ASSERT_GT(size, 0);
        const std::string picture = forge::MapLabelPicture(p);
        // The string is built with the file's length, so the search does not rely on a zero byte
        // at the end. The page must hold the picture that labels this level.
        EXPECT_NE(std::string(book, size_t(size)).find(picture), std::string::npos) << "the level on its region page";
        FS_FreeFile(book);
    }
    for (int i = 2; i < count; i++) {
        // A zero objective means that the row has no description to check.
        if (!rows[i].objective)
            continue;
        SCOPED_TRACE(i);
        const char *text = CL_GetGameString(static_cast<unsigned>(rows[i].objective));
        ASSERT_TRUE(text);
        // A text that starts with "Game message", or has 30 characters or fewer, does not count as
        // a description.
        EXPECT_EQ(std::string(text).rfind("Game message", 0), std::string::npos) << text;
        EXPECT_GT(strlen(text), 30u) << text;
    }
}

namespace {

struct letter_s {
    int x, y, c;
};

std::vector<letter_s> &Letters()
{
    // The list lives outside the test because NoteChar is installed as a plain function pointer
    // and cannot capture anything.
    static std::vector<letter_s> letters;
    return letters;
}

// The renderer's own character function, kept while NoteChar takes its place. It must be stored
// before the swap, or NoteChar would have nothing valid to pass the call on to.
void (*real_draw_char)(int, int, int, uint32_t);

// The software renderer's own drawing, with each small character's cell noted.
void NoteChar(int x, int y, int c, uint32_t colour)
{
    // The mask keeps the low byte, which is the glyph's number from 0 to 255 in the character
    // sheet.
    Letters().push_back({x, y, c & 255});
    real_draw_char(x, y, c, colour);
}

// A frame-buffer pixel's relative luminance, 0 to 1, from its colour fields.
double Luminance(uint16_t p)
{
    auto field = [p](uint32_t mask) {
        // Isolates the lowest set bit of the mask, so that a field of any width and place scales
        // to 0 to 1. For mask 0xF800 it is 0x0800, and a pixel of 0x8000 gives 16 of 31, about
        // 0.52. The next line turns that sRGB value into linear light.
        uint32_t low = mask & ~(mask - 1);
        double   v = double((p & mask) / low) / double(mask / low);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so a white pixel comes out as 1 and a black one as 0.
    return 0.2126 * field(pixfmt.red_mask) + 0.7152 * field(pixfmt.grn_mask) + 0.0722 * field(pixfmt.blu_mask);
}

}  // namespace

// The pages that letter a text in small characters over the menu book, drawn
// by the software renderer: each glyph's face must stand out of the dark rim
// round it, or the words run together into blots on the page.
TEST_F(MenuPages, TheTextPagesLetterTheirWordsSoTheyStandOutOfTheGlyphsRims)
{
    recorder.reset();  // the real renderer draws into the frame buffer
    ASSERT_NE(vid.buffer, nullptr);
    forge::PictureFile sheet;
    {
        char *file = nullptr;
        int   size = FS_LoadFile("pics/misc/conchars.m32", reinterpret_cast<void **>(&file));
        ASSERT_GT(size, 0);
        std::string  error;
        // The bytes are copied before the file is freed, because the picture is read from the
        // copy.
        forge::Bytes bytes(file, file + size);
        FS_FreeFile(file);
        ASSERT_TRUE(forge::ReadPicture(bytes, sheet, &error)) << error;
        // texel_alpha counts on rows of 16 glyphs, each 8 texels wide.
        ASSERT_EQ(sheet.width, 128);
    }
    // Gives the alpha of one texel of a glyph: the high four bits of the number choose the row and
    // the low four the column, with four bytes to a texel and alpha last. The top left texel of
    // 'A', number 65, lies in row 4, column 1, at x 8 and y 32, so its alpha is byte 16419.
    auto texel_alpha = [&](int c, int x, int y) {
        return sheet.texels[(size_t((c >> 4) * 8 + y) * 128 + size_t((c & 15) * 8 + x)) * 4 + 3];
    };

    const struct {
        const char *what, *map, *page;
    } pages[] = {
        {"the objectives of the gallery", "gallery", "menu_objectives"},
        {"the help page", "assassins", "menu_help"},
        {"the City Map of a level without a region page", "assassins", "menu_city_map"},
    };
    std::string level;
    for (const auto &p : pages) {
        SCOPED_TRACE(p.what);
        // Two of the pages use the same level, which is then loaded only once.
        if (level != p.map) {
            level = p.map;
            Run("map " + level + "\n");
            const std::string bsp = "maps/" + level + ".bsp";
            // After the first level the client may still be active in the old one, so the wait
            // also compares the map's name. Without that it could end before the new level is
            // there.
            ASSERT_TRUE(FramesUntil(
                [&] { return cls.state == ca_active && fxlib_active && bsp == cl.configstrings[CS_MODELS + 1]; }, 200));
        }
        Open(p.page);
        ASSERT_EQ(menu_state, MS_SHOWN);
        // Drops the cells of the page before, which would otherwise be measured against this
        // page's pixels.
        Letters().clear();
        real_draw_char = re.Draw_Char;
        re.Draw_Char = NoteChar;
        re.BeginFrame(0);
        M_Draw();
        re.Draw_Char = real_draw_char;
        EXPECT_EQ(cls.menu_alpha, 1.0f) << "steady";

        // The faces' and the rims' light, each over the whole text.
        double face = 0, rim = 0;
        int    faces = 0, rims = 0;
        for (const letter_s &l : Letters())
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) {
                    // Alpha sorts the texels: 0 is outside the glyph, 255 is its face, and what
                    // lies between is the rim. Cells that reach over the edge of the screen are
                    // cut off there, so no pixel outside the buffer is read.
                    const int a = texel_alpha(l.c, x, y);
                    if (!a || l.x + x < 0 || l.x + x >= vid.width || l.y + y < 0 || l.y + y >= vid.height)
                        continue;
                    // Rows are rowpixels apart, which may be more than the visible width. The
                    // pixels are read before EndFrame, while the buffer holds the frame just
                    // drawn.
                    const double lit = Luminance(vid.buffer[size_t(l.y + y) * size_t(vid.rowpixels) + size_t(l.x + x)]);
                    (a == 255 ? face : rim) += lit;
                    (a == 255 ? faces : rims)++;
                }
        re.EndFrame();
        M_ForceMenuOff();
        // Both counts are checked before they are divided by. The first check also catches a page
        // that drew hardly any text, whose average would mean little.
        ASSERT_GT(faces, 200) << "a text was lettered";
        ASSERT_GT(rims, 0);
        face /= faces, rim /= rims;
        // The usual contrast ratio of lighter to darker, each raised by 0.05, so it does not
        // matter which of the two is the lighter. A face at 0.5 with a rim at 0.05 gives 0.55 /
        // 0.10 = 5.5 and passes, while a face at 0.3 gives 3.5 and fails.
        const double contrast = (std::max(face, rim) + 0.05) / (std::min(face, rim) + 0.05);
        EXPECT_GE(contrast, 4.5) << "faces at " << face << ", rims at " << rim;
    }
}
