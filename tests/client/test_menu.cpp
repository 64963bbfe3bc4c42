// The menu pages drawn through a recording renderer: where each page puts
// its title and items, where key sequences lead, and what choosing an item
// does (a new game, a load or save of a slot, quitting).
#include "menu_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

TEST_F(Menus, EachPageDrawsItsTitleAndItemsWhereTheyStand)
{
    struct page_s {
        const char              *command;
        const char              *title;
        int                      title_y;
        std::vector<std::string> items;
        int                      first_y, step;  // 0: the game page's own steps
    } pages[] = {
        {"menu_main",
         "Main",
         96,
         {"Game", "Multiplayer", "Options", "Video Settings", "Sound Settings", "Maps/Objectives", "Quit"},
         128,
         32},
        {"menu_game", "Game", 121, {"Tutorial", "Easy", "Medium", "Hard", "Load Game", "Save Game", "Credits"}, 145, 0},
        {"menu_info", "Maps/Objectives", 171, {"Map of Vethmoor", "City Map", "Objective"}, 195, 40},
        {"menu_quit", "Quit", 201, {"Yes", "No"}, 225, 20},
        {"menu_loadgame", "Load Game", 141, std::vector<std::string>(8, "<*****>"), 165, 20},
    };
    const int game_ys[] = {0, 40, 60, 80, 120, 140, 180};
    for (const page_s &p : pages) {
        SCOPED_TRACE(p.command);
        Open(p.command);
        ASSERT_EQ(menu_state, MS_SHOWN);
        DrawPage();
        auto books = recorder->Of("book");
        ASSERT_FALSE(books.empty());
        EXPECT_EQ(books[0].name, "book/back/b_conback8.bk");
        EXPECT_EQ(Title(), p.title);
        std::vector<bigcall_s> items = Items();
        ASSERT_EQ(items.size(), p.items.size());
        for (size_t i = 0; i < items.size(); i++) {
            SCOPED_TRACE(p.items[i]);
            EXPECT_EQ(items[i].text.substr(1), p.items[i]);
            int y = p.first_y + (p.step ? p.step * static_cast<int>(i) : game_ys[i]);
            EXPECT_EQ(items[i].y, y);
            // centred on the left side of the book
            EXPECT_EQ(items[i].x, (320 - FakeStrlen(items[i].text.c_str())) / 2 + 16);
        }
        M_ForceMenuOff();
    }
}

int  action_runs;
void CountRun(menuitem_s *) { action_runs++; }

// One page of every kind the framework steps: a slider, a choice list, a
// digits-only field and a silent action, through the standard keys.
TEST_F(Menus, ItemsStepWrapAndEditByTheStandardKeys)
{
    static const char *const choices[] = {"a", "b", "c", nullptr};
    slideritem_s             slider{};
    slider.generic.kind = MIK_SLIDER;
    slider.minvalue = 0;
    slider.maxvalue = 100;
    slider.curvalue = 99;
    spinitem_s spin{};
    spin.generic.kind = MIK_SPIN;
    spin.generic.y = 20;
    spin.itemnames = choices;
    fielditem_s field{};
    field.generic.kind = MIK_FIELD;
    field.generic.y = 60;
    field.generic.flags = MIF_DIGITS_ONLY;
    field.length = 4;
    field.visible_length = 3;
    menuitem_s silent{};
    silent.kind = MIK_ACTION;
    silent.y = 100;
    silent.flags = MIF_SILENT;
    silent.callback = CountRun;
    menuitem_s loud = silent;
    loud.y = 120;
    loud.flags = 0;

    menupage_s page{};
    for (menuitem_s *item : {&slider.generic, &spin.generic, &field.generic, &silent, &loud})
        Menu_AddItem(&page, item);
    Menu_Center(&page);
    EXPECT_EQ(page.y, (470 - 120) / 2);
    menu_state = MS_SHOWN;

    auto key = [&](int k) {
        const char *sound = Default_MenuKey(&page, k);
        return std::string(sound ? sound : "");
    };
    struct step_s {
        const char *what;
        int         cursor_before, key;
        const char *sound;
        int         cursor_after;
    } steps[] = {
        {"Up on the first item wraps to the last", 0, K_UPARROW, "misc/menu2.wav", 4},
        {"Down on the last item wraps to the first", 4, K_DOWNARROW, "misc/menu2.wav", 0},
        {"a slider steps by one", 0, K_RIGHTARROW, "misc/menu4.wav", 0},
        {"and stops at its top", 0, K_RIGHTARROW, "misc/menu4.wav", 0},
        {"a choice list at its first choice stays on Left", 1, K_LEFTARROW, "misc/menu4.wav", 1},
        {"a letter in a digits-only field goes on and does nothing", 2, 'x', "", 2},
        {"a keypad digit is a digit", 2, K_KP_END, "", 2},
        {"a silent action plays nothing", 3, K_ENTER, "", 3},
        {"an action sounds", 4, K_ENTER, "misc/menu1.wav", 4},
    };
    for (const step_s &st : steps) {
        SCOPED_TRACE(st.what);
        page.cursor = st.cursor_before;
        EXPECT_EQ(key(st.key), st.sound);
        EXPECT_EQ(page.cursor, st.cursor_after);
    }
    EXPECT_EQ(slider.curvalue, 100);
    EXPECT_EQ(spin.curvalue, 0);
    EXPECT_STREQ(field.buffer, "1");
    EXPECT_EQ(action_runs, 2);

    page.cursor = 1;
    for (int i = 0; i < 5; i++)
        key(K_RIGHTARROW);
    EXPECT_EQ(spin.curvalue, 2) << "the last choice stays on Right";
    page.cursor = 2;
    for (int k : {'2', '3', '4', '5'})
        key(k);
    EXPECT_STREQ(field.buffer, "123") << "the length limit holds the terminator";
    key(K_BACKSPACE);
    EXPECT_STREQ(field.buffer, "12");

    // nothing is taken while the page fades
    menu_state = MS_APPEARING;
    page.cursor = 0;
    EXPECT_EQ(key(K_DOWNARROW), "");
    EXPECT_EQ(page.cursor, 0);
}

struct keycase_s {
    std::vector<int> keys;
    const char      *title;  // "" when the menus closed
    const char      *item;
};

std::ostream &operator<<(std::ostream &o, const keycase_s &c)
{
    for (int k : c.keys)
        o << Key_KeynumToString(k) << " ";
    return o << "-> " << (*c.title ? c.title : "closed");
}

constexpr int D = K_DOWNARROW;

// Each sequence starts on a fresh main page: cursors survive reopening.
class MenuKeys : public Menus, public ::testing::WithParamInterface<keycase_s> {};

TEST_P(MenuKeys, ASequenceOfKeysEndsOnItsPageAndItem)
{
    const keycase_s &c = GetParam();
    Open("menu_main");
    for (int k : c.keys)
        Press(k);
    if (!*c.title) {
        EXPECT_NE(cls.key_dest, key_menu);
        return;
    }
    ASSERT_EQ(cls.key_dest, key_menu);
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Selected(), c.item);
}

INSTANTIATE_TEST_SUITE_P(Sequences, MenuKeys,
                         ::testing::ValuesIn(std::vector<keycase_s>{
                             {{}, "Main", "Game"},
                             {{K_DOWNARROW}, "Main", "Multiplayer"},
                             {{K_UPARROW}, "Main", "Quit"},
                             {{D, D, D, D, D, D, D}, "Main", "Game"},
                             {{K_TAB, K_MOUSE1}, "Main", "Game"},
                             {{K_ENTER}, "Game", "Tutorial"},
                             {{K_ENTER, K_UPARROW}, "Game", "Credits"},
                             {{K_ENTER, K_DOWNARROW, K_TAB, K_KP_DOWNARROW}, "Game", "Hard"},
                             {{K_ENTER, K_ESCAPE}, "Main", "Game"},
                             {{K_UPARROW, K_ENTER}, "Quit", "Yes"},
                             {{K_UPARROW, K_ENTER, K_DOWNARROW, K_DOWNARROW}, "Quit", "Yes"},
                             {{K_UPARROW, K_ENTER, 'n'}, "Main", "Quit"},
                             {{D, D, D, D, D, K_ENTER}, "Maps/Objectives", "Map of Vethmoor"},
                             {{D, D, D, D, D, K_ENTER, K_UPARROW}, "Maps/Objectives", "Objective"},
                             {{D, D, D, D, D, K_ENTER, K_ESCAPE}, "Main", "Maps/Objectives"},
                             {{K_ENTER, D, D, D, D, K_ENTER}, "Load Game", "<*****>"},
                             // an empty slot loads nothing and closes the menus
                             {{K_ENTER, D, D, D, D, K_ENTER, K_ENTER}, "", ""},
                             // no server runs: the save page does not open
                             {{K_ENTER, D, D, D, D, D, K_ENTER}, "Game", "Save Game"},
                             {{K_ESCAPE}, "", ""},
                             {{K_ENTER, K_ESCAPE, K_ESCAPE}, "", ""},
                             // the main page's other entries open their pages
                             {{D, K_ENTER}, "Multiplayer", "Join Server"},
                             {{D, D, K_ENTER}, "Options", "Action Keys"},
                             {{D, D, D, K_ENTER}, "Video Settings", "Renderer"},
                             {{D, D, D, D, K_ENTER}, "Sound Settings", "Sound System"},
                             {{D, K_ENTER, D, K_ENTER, K_ESCAPE}, "Multiplayer", "Start Server"},
                         }));

void WriteFile(const std::filesystem::path &p, const std::string &bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string Comment(const std::string &text) { return text + std::string(64 - text.size(), '\0') + "rest"; }

TEST_F(Menus, TheLoadAndSavePagesListTheSlotsAndLoadOrSaveThem)
{
    WriteFile(SlotFolder(0) / "server.ssv", Comment("ENTERING\ntworooms"));
    WriteFile(SlotFolder(1) / "server.ssv", Comment("12:30 12/19\ntworooms"));
    WriteFile(SlotFolder(2) / "server.ssv", "short");  // no room for a comment
    WriteFile(SlotFolder(3) / "server.ssv", Comment("13:00 12/19\ntworooms"));
    WriteFile(SlotFolder(3) / "tworooms.sav", "");  // an empty file spoils the slot
    WriteFile(SlotFolder(4) / "server.ssv", std::string(80, 'x'));
    Cmd_RemoveCommand("load");
    Cmd_RemoveCommand("save");
    Cmd_AddCommand("load", Probe);
    Cmd_AddCommand("save", Probe);

    std::string printed = Run("menu_loadgame\n");
    EXPECT_NE(printed.find("Folder save3 contains invalid files.... deleting"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(SlotFolder(3) / "server.ssv"));
    Steady();
    std::vector<bigcall_s> rows = Items();
    // a two-sided row: time on the left page, level on the right; a comment
    // without an end is cut to the label's 64 bytes, its selector byte included
    std::vector<std::pair<std::string, int>> expect = {
        {"ENTERING", 16}, {"tworooms", 304},          {"12:30 12/19", 16}, {"tworooms", 304}, {"<*****>", 16},
        {"<*****>", 16},  {std::string(62, 'x'), 16}, {"<*****>", 16},     {"<*****>", 16},   {"<*****>", 16},
    };
    ASSERT_EQ(rows.size(), expect.size());
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(expect[i].first);
        EXPECT_EQ(rows[i].text.substr(1), expect[i].first);
        // placed by the whole label's width; the slot's 63 characters and the
        // selector are wider than the page and start at the screen's edge
        // (the font draws nothing of a text that begins off the screen)
        int width = rows[i].text.size() > 60 ? 640 : FakeStrlen(rows[i].text.c_str());
        EXPECT_EQ(rows[i].x, std::max(0, (320 - width) / 2 + expect[i].second));
    }

    // slot 1 loads and closes the menus without a sound of its own
    Press(K_DOWNARROW);
    Press(K_ENTER);
    Cbuf_Execute();
    EXPECT_EQ(probe_log, "load save1\n");
    EXPECT_NE(cls.key_dest, key_menu);

    // an empty slot closes the menus and loads nothing
    probe_log.clear();
    Open("menu_loadgame");
    Press(K_DOWNARROW);
    Press(K_ENTER);
    Cbuf_Execute();
    EXPECT_EQ(probe_log, "");
    EXPECT_NE(cls.key_dest, key_menu);

    // without a running server the save page does not open
    Open("menu_savegame");
    EXPECT_NE(cls.key_dest, key_menu);
}

TEST_F(Menus, ANewGameFromTheGamePageStartsTheDemoMapAtItsSkill)
{
    Open("menu_game");
    Press(K_DOWNARROW);
    Press(K_DOWNARROW);
    Press(K_DOWNARROW);  // Hard
    Press(K_ENTER);
    EXPECT_EQ(Cvar_VariableValue("skill"), 3);
    EXPECT_EQ(cls.key_dest, key_game);
    Frames(40);
    EXPECT_NE(Com_ServerState(), 0);
    EXPECT_STREQ(sv.name, "tworooms");
    EXPECT_EQ(Cvar_VariableValue("maxclients"), 1);

    // with a game running the save page opens and saves slot j + 1
    Cmd_RemoveCommand("save");
    Cmd_AddCommand("save", Probe);
    Open("menu_savegame");
    ASSERT_EQ(cls.key_dest, key_menu);
    EXPECT_EQ(Title(), "Save Game");
    EXPECT_EQ(Items().size(), 7u);
    Press(K_ENTER);
    Cbuf_Execute();
    EXPECT_EQ(probe_log, "save save1\n");
}

TEST_F(Menus, AGameSavedFromTheSavePageLoadsFromTheLoadPage)
{
    Open("menu_game");
    Press(K_DOWNARROW);
    Press(K_ENTER);  // Easy
    Frames(40);
    ASSERT_STREQ(sv.name, "tworooms");

    Open("menu_savegame");
    ASSERT_EQ(cls.key_dest, key_menu);
    nvtest::Capture saving;
    Press(K_ENTER);  // slot 1
    Frames(5);
    ASSERT_TRUE(std::filesystem::exists(SlotFolder(1) / "server.ssv")) << saving.Text();
    // the level start's autosave fills slot 0; the rows below read slot 1
    std::filesystem::remove_all(SlotFolder(0));

    Open("menu_loadgame");
    std::vector<bigcall_s> rows = Items();
    ASSERT_GE(rows.size(), 3u);
    // slot 0 is empty; slot 1 shows the save's time and, on the right, the level
    EXPECT_EQ(rows[0].text.substr(1), "<*****>");
    EXPECT_NE(rows[1].text.substr(1), "<*****>");
    EXPECT_EQ(rows[2].text.substr(1), "Two Rooms and the Pool");  // the level title
    EXPECT_EQ(rows[2].x, (320 - FakeStrlen(rows[2].text.c_str())) / 2 + 304);

    nvtest::Capture cap;
    Press(K_DOWNARROW);
    Press(K_ENTER);
    Frames(40);
    EXPECT_NE(cls.key_dest, key_menu);
    EXPECT_NE(Com_ServerState(), 0);
    EXPECT_STREQ(sv.name, "tworooms");
    EXPECT_EQ(cap.Text().find("ERROR"), std::string::npos) << cap.Text();
}

TEST_F(Menus, YesOnTheQuitPageQuits)
{
    Open("menu_quit");
    EXPECT_EXIT(Press(K_ENTER), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(Press('y'), ::testing::ExitedWithCode(0), "");
    Press(K_ESCAPE);
    EXPECT_NE(cls.key_dest, key_menu);
}

// The user's quick-menus setting survives an opening that switched no
// video mode; one that did gets both the mode and the setting back.
TEST_F(Menus, ClosingTheMenusRestoresOnlyWhatOpeningThemChanged)
{
    Cvar_Set("vid_ref", "soft");
    Cvar_Set("vid_mode", "3");
    Cvar_Set("vid_menu_mode", "3");
    Cvar_Set("quick_menus", "2");
    Open("menu_main");
    Press(K_ESCAPE);
    Steady();
    EXPECT_NE(cls.key_dest, key_menu);
    EXPECT_EQ(Cvar_VariableValue("quick_menus"), 2);
    EXPECT_EQ(Cvar_VariableValue("vid_mode"), 3);

    Cvar_Set("vid_mode", "1");
    Cvar_Set("quick_menus", "0.5");
    Open("menu_main");
    EXPECT_EQ(Cvar_VariableValue("vid_mode"), 3);
    EXPECT_EQ(Cvar_VariableValue("quick_menus"), 1);
    Press(K_ESCAPE);
    for (int i = 0; i < 200 && cls.key_dest == key_menu; i++) {
        M_Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(cls.key_dest, key_menu);
    EXPECT_EQ(Cvar_VariableValue("vid_mode"), 1);
    EXPECT_FLOAT_EQ(Cvar_VariableValue("quick_menus"), 0.5f);
}

// A page asked for while it cannot open is refused with the reason, at
// developer level, so a page that never came can be told from one never asked.
TEST_F(Menus, ARefusedPageSaysWhyAtDeveloperLevel)
{
    Cvar_Set("developer", "1");
    struct case_s {
        const char *what;
        void (*before)();
        const char *why;
    } cases[] = {
        {"a level loads", [] { SCR_BeginLoadingPlaque(); }, "a level is loading"},
        {"the main page has only begun to open",
         [] {
             Cbuf_AddText("menu_main\n");
             Cbuf_Execute();
         },
         "a page is opening or closing"},
        {"a scene holds the view",
         [] {
             cl.frame.valid = true;
             cl.frame.playerstate.cinematic_freeze = 1;
         },
         "a scene holds the view"},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const int   depth = M_MenuDepth();
        std::string out = Run("menu_options\n");
        EXPECT_NE(out.find(std::string("M_PushMenu: page refused: ") + c.why), std::string::npos) << out;
        EXPECT_EQ(M_MenuDepth(), depth) << "nothing pushed";
        SCR_EndLoadingPlaque();
        M_ForceMenuOff();
        cl.frame = {};
    }
    Cvar_Set("developer", "0");
    EXPECT_EQ(Run("menu_main\n").find("refused"), std::string::npos) << "a page that opens says nothing";
}

// Credits opened with no game behind them, as the end of the game opens
// them, end at the main menu over the attract demo, however they close;
// opened from the game page they go back to it.
TEST_F(Menus, CreditsWithNoGameBehindThemEndAtTheMainMenuOverTheAttractDemo)
{
    Cmd_AddCommand("demo_loop", Probe);
    struct case_s {
        const char *what;
        bool        from_game_page;
        void (*close)();
        const char *title_after;  // "" when the menus closed
        bool        demo_loop;
    } cases[] = {
        {"scrolled to their end", false, [] { cls.realtime += 30000; }, "", true},
        {"Escape", false, [] { Key_Event(K_ESCAPE, true, 0), Key_Event(K_ESCAPE, false, 0); }, "", true},
        {"the console key", false, [] { Key_Event('`', true, 0), Key_Event('`', false, 0); }, "", true},
        {"Escape, from the game page", true, [] { Key_Event(K_ESCAPE, true, 0), Key_Event(K_ESCAPE, false, 0); },
         "Game", false},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cls.state, ca_disconnected);
        probe_log.clear();
        if (c.from_game_page)
            Open("menu_game");
        Open("menu_credits");
        ASSERT_EQ(M_MenuDepth(), c.from_game_page ? 2 : 1);
        c.close();
        for (int i = 0; i < 400 && (menu_state != MS_SHOWN || M_MenuDepth() > (c.from_game_page ? 1 : 0)) &&
                        cls.key_dest == key_menu;
             i++) {
            M_Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Cbuf_Execute();
        EXPECT_EQ(probe_log, c.demo_loop ? "demo_loop \n" : "");
        if (*c.title_after) {
            EXPECT_EQ(Title(), c.title_after);
        } else {
            EXPECT_NE(cls.key_dest, key_menu);
        }
        M_ForceMenuOff();
        cls.key_dest = key_game;
        Cbuf_Execute();
        EXPECT_EQ(probe_log, c.demo_loop ? "demo_loop \n" : "") << "once only";
    }
}

// The program started with no arguments at all, as a new player starts it:
// the demo configuration picks the renderer the demo ships, opens the main
// menu and plays the attract demo the build recorded under it, with nothing
// unknown printed on the way. An earlier game's autosave is never touched.
class BareStart : public nvtest::ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        std::filesystem::path demo = std::filesystem::path(nvtest::BuildDir()) / "data/base/demos/loop.vqd";
        ASSERT_TRUE(std::filesystem::exists(demo)) << demo << " (the demo_data target)";
        std::filesystem::create_directories(data / "base/demos");
        std::filesystem::copy_file(demo, data / "base/demos/loop.vqd");
        nvtest::WriteFile(Autosave() / "server.ssv", kEarlierGame);
    }

    static constexpr const char *kEarlierGame = "the autosave of an earlier game";

    std::filesystem::path Autosave() const { return home / ".tarn/nightveil/save/save0"; }

    void ExpectAutosaveUntouched() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(Autosave()))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"server.ssv"});
        std::ifstream in(Autosave() / "server.ssv", std::ios::binary);
        std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, kEarlierGame);
    }

    bool DemoPlaying() const { return sv.state == ss_demo && cls.state == ca_active && cl.attractloop; }

    static void Steady()
    {
        for (int i = 0; i < 400 && menu_state != MS_SHOWN; i++) {
            M_Draw();
            if (i > 8)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static void Press(int key)
    {
        Key_Event(key, true, 0);
        Key_Event(key, false, 0);
        Cbuf_Execute();
    }
};

TEST_F(BareStart, OpensTheMainMenuOverTheAttractDemoAndPrintsNoUnknownCommand)
{
    nvtest::Capture cap;
    nvtest::StartProgram({"nightveil"});
    EXPECT_EQ(cls.key_dest, key_menu) << "the console or the game has the keys";
    ASSERT_TRUE(FramesUntil([this] { return DemoPlaying(); })) << cap.Text();
    EXPECT_EQ(cap.Text().find("Unknown command"), std::string::npos) << cap.Text();
    EXPECT_STREQ(Cvar_VariableString("vid_ref"), "soft");
    EXPECT_STREQ(sv.name, "loop.vqd");
    EXPECT_EQ(cls.key_dest, key_menu) << "the menu stays open while the demo loads";
    int first = cl.frame.serverframe;
    Frames(10);
    EXPECT_GT(cl.frame.serverframe, first) << "the demo goes on under the menu";
    EXPECT_EQ(cls.menu_zoom, 1.0f) << "the book at full size once the demo's level is in";
    ExpectAutosaveUntouched();

    Cvar_Set("quick_menus", "2");  // the pages' fades at once
    Steady();
    EXPECT_EQ(m_display_menudepth, 0) << "the main page, the first one";
    // Its first item leads one page deeper, to the game page, whose first
    // item starts the first level.
    Press(K_ENTER);
    Steady();
    EXPECT_EQ(m_display_menudepth, 1) << "the game page";
    Press(K_ENTER);
    ASSERT_TRUE(FramesUntil([] { return sv.state == ss_game && cls.state == ca_active; })) << cap.Text();
    EXPECT_STREQ(sv.name, "tworooms");
    EXPECT_FALSE(cl.attractloop);
    EXPECT_NE(cls.key_dest, key_menu);
}

TEST_F(BareStart, TheAttractDemoPlaysAgainFromItsStartWhenItEnds)
{
    nvtest::StartProgram({"nightveil"});
    ASSERT_TRUE(FramesUntil([this] { return DemoPlaying(); }));
    const int spawn_count = svs.spawn_count;
    // A frame a demo block: the recording is about a minute long.
    ASSERT_TRUE(FramesUntil([&] { return svs.spawn_count != spawn_count && DemoPlaying(); }, 1500));
    EXPECT_STREQ(sv.name, "loop.vqd");
    int first = cl.frame.serverframe;
    Frames(10);
    EXPECT_GT(cl.frame.serverframe, first);
    ExpectAutosaveUntouched();
}

}  // namespace
