// The main, game, load and save pages. Save slots are the folders
// save0..save7 under the user folder's save/; a slot's comment is the first
// 64 bytes of its server.ssv, which comes from disk and is read bounded.
#include "cl_hud.h"
#include "cl_local.h"
#include "menu.h"

#include <cstdio>
#include <cstring>

namespace {

// Opens the menu pages and turns the player's choices into console text. Each opener fills its
// page's items where the page has any, then pushes a pair of draw and key functions that serve the
// page while it is up. The main page instead draws straight from a table and keeps its own cursor.
// The load and save pages share slot texts and valid flags, so Create_Savestrings has to run
// before FillSlot copies them into rows. Item callbacks mostly queue commands with Cbuf_AddText or
// open another page.
constexpr int  MAIN_ITEMS = 7;
constexpr int  SAVE_SLOTS = 8;
constexpr int  SAVE_COMMENT = 64;
constexpr char EMPTY_SLOT[] = "<*****>";

// Row of kMainEntries that is highlighted, kept within 0..6 by Main_Key. Opening the page does not
// reset it, so the last choice is still marked next time.
int main_cursor;

// Each entry's title and the command that opens its page.
constexpr struct {
    const char *title, *command;
} kMainEntries[MAIN_ITEMS] = {
    {"m_banner_game", "menu_game"},   {"m_banner_multi", "menu_multiplayer"}, {"m_banner_options", "menu_options"},
    {"m_banner_video", "menu_video"}, {"m_banner_sound", "menu_sound"},       {"m_banner_info", "menu_info"},
    {"m_banner_quit", "menu_quit"},
};

void Main_Draw()
{
    M_DrawBackground();
    // The renderer's table may lack the font entries, so both pointers are tested before any text
    // is measured or drawn; the background is drawn regardless.
    if (cls.menu_alpha == 0 || !re.Draw_BigFont || !re.BF_Strlen)
        return;
    char text[64];
    M_FormatLabel(text, 3, "m_banner_main");
    re.Draw_BigFont(M_GetMenuX(re.BF_Strlen(text)), 96, text, cls.menu_alpha);
    for (int i = 0; i < MAIN_ITEMS; i++) {
        M_FormatLabel(text, 2, kMainEntries[i].title);
        Draw_MenuString(M_GetMenuX(re.BF_Strlen(text)), 128 + 32 * i, text, cls.menu_alpha, i == main_cursor);
    }
}

const char *Main_Key(int key)
{
    if (menu_state != MS_SHOWN)
        return nullptr;
    switch (key) {
    case K_ENTER:
    case K_KP_ENTER: {
        // pages not built in this client leave the main page shown
        const char *command = kMainEntries[main_cursor].command;
        if (Cmd_Exists(command)) {
            Cbuf_AddText(command);
            // The newline ends the command in the buffer, so text queued later is not joined to
            // it.
            Cbuf_AddText("\n");
        }
        return "misc/menu1.wav";
    }
    case K_ESCAPE:
        M_PopMenu();
        return "misc/menu3.wav";
    case K_UPARROW:
    case K_KP_UPARROW:
        // The cursor wraps: up from row 0 gives row 6, and down from row 6 gives row 0.
        if (--main_cursor < 0)
            main_cursor = MAIN_ITEMS - 1;
        return "misc/menu2.wav";
    case K_DOWNARROW:
    case K_KP_DOWNARROW:
        if (++main_cursor >= MAIN_ITEMS)
            main_cursor = 0;
        return "misc/menu2.wav";
    default:
        return nullptr;
    }
}

// --- game page ---

menupage_s game_page;
menuitem_s game_items[7];
char       game_labels[7][64];

// Closes the menu and queues one line that drops any running server and then runs script, itself a
// console command. The skill is forced at once, before that queued line can start the new game.
void StartGame(const char *skill, const char *script)
{
    Cvar_ForceSet("skill", skill);
    cl.servercount = -1;
    M_ForceMenuOff();
    MenuUnsetMode();
    Cvar_SetValue("deathmatch", 0);
    Cvar_SetValue("coop", 0);
    char text[128];
    Com_sprintf(text, sizeof(text), "loading ; killserver ; wait ; deathmatch 0 ; maxclients 1 ; %s\n", script);
    Cbuf_AddText(text);
    cls.key_dest = key_game;
}

void Game_Tutorial(menuitem_s *) { StartGame("0", "tutorial"); }
void Game_Easy(menuitem_s *) { StartGame("0", "newgame"); }
void Game_Medium(menuitem_s *) { StartGame("1", "newgame"); }
void Game_Hard(menuitem_s *) { StartGame("3", "newgame"); }
void Game_Load(menuitem_s *) { M_Menu_LoadGame_f(); }
void Game_Save(menuitem_s *) { M_Menu_SaveGame_f(); }
void Game_Credits(menuitem_s *) { M_Menu_Credits_f(); }

constexpr struct {
    int         y;
    const char *label;
    void (*action)(menuitem_s *);
} kGameItems[7] = {
    {0, "m_item_tutorial", Game_Tutorial},   {40, "m_item_easy", Game_Easy},    {60, "m_item_medium", Game_Medium},
    {80, "m_item_hard", Game_Hard},          {120, "m_banner_load", Game_Load}, {140, "m_banner_save", Game_Save},
    {180, "m_banner_credits", Game_Credits},
};

void        Game_Draw() { M_DrawPageFrame(&game_page, "m_banner_game"); }
const char *Game_Key(int key) { return Default_MenuKey(&game_page, key); }

// --- save slots ---

char m_savestrings[SAVE_SLOTS][SAVE_COMMENT];
// 1 only when a full comment was read from the slot's file; LoadSlot refuses to queue a load
// without it.
int  m_savevalid[SAVE_SLOTS];

// Wipes the whole slot folder if one file in it is empty. The search stops at the first
// zero-length file, and files that can't be opened are passed over without counting as invalid.
void ValidateFiles(const char *folder)
{
    char pattern[MAX_OSPATH];
    Com_sprintf(pattern, sizeof(pattern), "%s/save/%s/*.*", FS_Userdir(), folder);
    bool invalid = false;
    for (const char *s = Sys_FindFirst(pattern, 0, 0); s && !invalid; s = Sys_FindNext(0, 0)) {
        FILE *f = fopen(s, "rb");
        if (!f)
            continue;
        fseek(f, 0, SEEK_END);
        invalid = ftell(f) == 0;
        fclose(f);
    }
    // The search is closed on both outcomes, and before the wipe starts deleting what it was
    // listing.
    Sys_FindClose();
    if (!invalid)
        return;
    Com_Printf("Folder %s contains invalid files.... deleting\n", folder);
    SV_WipeSavegame(folder);
}

// A server file too short to hold its comment is not a saved game: the
// slot reads as empty rather than stopping the program.
void Create_Savestrings()
{
    for (int i = 0; i < SAVE_SLOTS; i++) {
        char folder[16];
        Com_sprintf(folder, sizeof(folder), "save%i", i);
        // Slot 0 is never checked, so opening a page can't wipe save0. For the others the check
        // comes before server.ssv is opened, so a wiped slot then reads as empty.
        if (i)
            ValidateFiles(folder);
        char path[MAX_OSPATH];
        Com_sprintf(path, sizeof(path), "%s/save/%s/server.ssv", FS_Userdir(), folder);
        // The slot starts out as empty, so each early continue below leaves a complete and
        // consistent entry.
        m_savevalid[i] = 0;
        Q_strncpyz(m_savestrings[i], EMPTY_SLOT, SAVE_COMMENT);
        FILE *f = fopen(path, "rb");
        if (!f)
            continue;
        char   comment[SAVE_COMMENT];
        size_t got = fread(comment, 1, sizeof(comment), f);
        fclose(f);
        if (got < sizeof(comment))
            continue;
        // The file need not hold a terminator within its 64 bytes; forcing one at index 63 bounds
        // the copy that follows and leaves at most 63 characters.
        comment[SAVE_COMMENT - 1] = 0;
        Q_strncpyz(m_savestrings[i], comment, SAVE_COMMENT);
        m_savevalid[i] = 1;
    }
}

menupage_s load_page, save_page;
menuitem_s load_items[SAVE_SLOTS], save_items[SAVE_SLOTS - 1];
// One byte longer than a comment, for the leading byte FillSlot writes. Load and save items both
// point into this storage, so it must outlive the pages.
char       slot_labels[SAVE_SLOTS][SAVE_COMMENT + 1];

// Rebuilds one row from the slot's current text. The slot number goes into index, which is what
// the callbacks read, so a row's position on its page need not equal its slot.
void FillSlot(menuitem_s &item, int y, int slot, void (*action)(menuitem_s *))
{
    slot_labels[slot][0] = 2;
    Q_strncpyz(slot_labels[slot] + 1, m_savestrings[slot], SAVE_COMMENT);
    item = {};
    item.kind = MIK_ACTION;
    item.y = y;
    item.name = slot_labels[slot];
    // With no font function to measure the text, the width falls back to 0.
    item.width = re.BF_Strlen ? re.BF_Strlen(item.name) : 0;
    item.index = slot;
    item.flags = MIF_TWO_SIDED | MIF_SILENT;
    item.callback = action;
}

// An empty slot queues nothing, but the menu closes either way.
void LoadSlot(menuitem_s *item)
{
    if (m_savevalid[item->index]) {
        char text[32];
        Com_sprintf(text, sizeof(text), "load save%i\n", item->index);
        Cbuf_AddText(text);
    }
    M_ForceMenuOff();
    MenuUnsetMode();
}

// The index is 1 to 7 here, since the save page has no row for slot 0; its first row queues "save
// save1".
void SaveSlot(menuitem_s *item)
{
    char text[32];
    Com_sprintf(text, sizeof(text), "save save%i\n", item->index);
    Cbuf_AddText(text);
    M_ForceMenuOff();
    MenuUnsetMode();
}

void Load_Draw()
{
    m_display_menudepth = 0;
    M_DrawPageFrame(&load_page, "m_banner_load", false);
}

void Save_Draw()
{
    m_display_menudepth = 0;
    M_DrawPageFrame(&save_page, "m_banner_save", false);
}

const char *Load_Key(int key)
{
    // Keeps both pages on the same slot, before the key is handled and the page may go. Load row 5
    // is slot 5, which is save row 4; load row 0 has no counterpart, so it maps to save row 0.
    if (key == K_ENTER || key == K_KP_ENTER || key == K_ESCAPE)
        save_page.cursor = std::max(load_page.cursor - 1, 0);
    return Default_MenuKey(&load_page, key);
}

const char *Save_Key(int key)
{
    if (key == K_ENTER || key == K_KP_ENTER || key == K_ESCAPE)
        load_page.cursor = save_page.cursor + 1;
    return Default_MenuKey(&save_page, key);
}

void M_Menu_Main_f_impl()
{
    // During a frozen cinematic the menu request becomes a request to skip it, and no page opens.
    if (CL_CurrentPlayerState().cinematic_freeze) {
        cls.cinematic_skip = true;
        return;
    }
    M_PushMenu(Main_Draw, Main_Key);
}

}  // namespace

void M_Menu_Main_f() { M_Menu_Main_f_impl(); }

void M_Menu_Game_f()
{
    // Items are added afresh on every opening; without this reset they would pile up behind the
    // old ones.
    game_page.count = 0;
    for (int i = 0; i < 7; i++) {
        menuitem_s &item = game_items[i];
        M_FormatLabel(game_labels[i], 2, kGameItems[i].label);
        item = {};
        item.kind = MIK_ACTION;
        item.y = kGameItems[i].y;
        item.name = game_labels[i];
        item.width = re.BF_Strlen ? re.BF_Strlen(item.name) : 0;
        item.callback = kGameItems[i].action;
        Menu_AddItem(&game_page, &item);
    }
    Menu_Center(&game_page);
    M_PushMenu(Game_Draw, Game_Key);
}

void M_Menu_LoadGame_f()
{
    Create_Savestrings();
    load_page.count = 0;
    for (int i = 0; i < SAVE_SLOTS; i++) {
        FillSlot(load_items[i], 20 * i, i, LoadSlot);
        Menu_AddItem(&load_page, &load_items[i]);
    }
    Menu_Center(&load_page);
    M_PushMenu(Load_Draw, Load_Key);
}

void M_Menu_SaveGame_f()
{
    // Saving needs a running server and no frozen cinematic; otherwise the page doesn't open.
    if (!Com_ServerState() || CL_CurrentPlayerState().cinematic_freeze)
        return;
    Create_Savestrings();
    save_page.count = 0;
    for (int j = 0; j < SAVE_SLOTS - 1; j++) {
        // Row j stands for slot j + 1, so the seven rows cover save1 to save7.
        FillSlot(save_items[j], 20 * j, j + 1, SaveSlot);
        Menu_AddItem(&save_page, &save_items[j]);
    }
    Menu_Center(&save_page);
    M_PushMenu(Save_Draw, Save_Key);
}

// Registers the console commands; Main_Key finds "menu_game" through Cmd_Exists only once this has
// run.
void M_InitPages()
{
    static const struct {
        const char *name;
        void (*f)();
    } commands[] = {{"menu_main", M_Menu_Main_f},
                    {"menu_game", M_Menu_Game_f},
                    {"menu_loadgame", M_Menu_LoadGame_f},
                    {"menu_savegame", M_Menu_SaveGame_f}};
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.f);
}
