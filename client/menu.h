// The menu pages: the framework's page stack and transitions, the item
// records the pages are lists of, and the drawing both share. Pages open
// through their console commands; the screen and keys call M_Draw and
// M_Keydown.
#pragma once

#include "client.h"
#include "qcommon/fx_api.h"  // the world-map rows

constexpr int MAX_MENU_DEPTH = 8;
constexpr int MAX_MENU_ITEMS = 64;

enum menustate_t {
    MS_APPEAR,
    MS_APPEARING,
    MS_SHOWN,
    MS_VANISH,
    MS_VANISHING,
    MS_OPEN,
    MS_CLOSE,
    MS_ZOOMING_IN,
    MS_ZOOMING_OUT
};

enum menuitemkind_t { MIK_SLIDER, MIK_FIELD, MIK_ACTION, MIK_SPIN, MIK_KEYBIND, MIK_SKIN };

constexpr unsigned MIF_DIGITS_ONLY = 0x04, MIF_INLINE = 0x08, MIF_TWO_SIDED = 0x10, MIF_SILENT = 0x20;

struct menupage_s;
struct menuitem_s {
    int         kind;
    int         y;
    const char *name;
    int         width;
    menupage_s *parent;
    int         index;
    unsigned    flags;
    void (*callback)(menuitem_s *item);
};

struct slideritem_s {
    menuitem_s generic;
    float      minvalue, maxvalue, curvalue, range;
};

struct fielditem_s {
    menuitem_s generic;
    char       buffer[80];
    int        cursor;
    int        length;  // including the terminator
    int        visible_length;
    int        visible_offset;
};

struct spinitem_s {
    menuitem_s         generic;
    int                curvalue;
    const char *const *itemnames;  // ends with a null
};

struct menupage_s {
    int         y;
    int         cursor;
    int         count;
    menuitem_s *items[MAX_MENU_ITEMS];
};

using menudraw_f = void (*)();
using menukey_f = const char *(*)(int key);

// The framework (menu.cpp).
void        M_Init();
void        M_Draw();
void        M_PushMenu(menudraw_f draw, menukey_f key);
void        M_PopMenu();
void        M_SetNextMenu(menudraw_f draw, menukey_f key);
void        MenuUnsetMode();
int         M_GetMenuX(int width);
int         M_GetMenuY(const menupage_s *page);
float       M_GetMenuAlpha();
float       M_GetFraction(int start);
const char *Default_MenuKey(menupage_s *page, int key);
void        M_DrawBackground();  // the book at the current zoom
bool        M_DrawPageFrame(menupage_s *page, const char *title_var, bool adjust = true);
void        M_FormatLabel(char *out, int font, const char *var);  // out holds 64 bytes
int         M_MenuDepth();
bool        M_PageSettling();  // a page is opening or closing: pushes are refused until it settles
// Commands queued once, when the menus next close, by their fade or at once:
// what follows a page that must not leave the player at a bare console.
void        M_WhenMenusClose(const char *commands);
extern int  m_display_menudepth;
extern int  menu_state;
extern char m_generic_texts[6][64];  // no, yes, off, on, low, high

// Small characters on a 320 x 240 grid centred in the screen; a
// message-table text; a frame of width x lines cells.
void M_DrawCharacter(int x, int y, int c, uint32_t colour);
void M_Print(int x, int y, int message, uint32_t colour);
void M_DrawTextBox(int x, int y, int width, int lines);
// A notice shown at once and held for half a second while the client works.
void M_ShowNotice(int lines, int message, uint32_t colour);

// Items (menu_items.cpp). Menu_InitItem fills the common fields; the label,
// 64 bytes, is the font-1 selector byte and the variable's text (or left as
// it is when `var` is null).
void        Menu_InitItem(menuitem_s *item, int kind, int y, char *label, const char *var, unsigned flags = 0,
                          void (*callback)(menuitem_s *) = nullptr);
void        Menu_AddItem(menupage_s *page, menuitem_s *item);
void        Menu_Center(menupage_s *page);
menuitem_s *Menu_ItemAtCursor(menupage_s *page);
void        Menu_AdjustCursor(menupage_s *page, int direction);
bool        Menu_SelectItem(menupage_s *page);
void        Menu_SlideItem(menupage_s *page, int direction);
void        Menu_Draw(menupage_s *page);
void        Draw_MenuString(int x, int y, const char *text, float alpha, bool selected);
bool        Field_Key(fielditem_s *field, int key);
int         M_RealX(int x);
int         M_RealY(int y);

// The key pages' state, read by the key-binding rows' drawing.
extern int bind_grab, doubletap;
void       M_FindKeysForCommand(int row, int keys[2]);

// Client commands the pages run.
void M_SaveCfg();        // "savecfg"
void M_SndRestart();     // "snd_restart"
int  IN_SetMouseMode();  // the mouse's mode from "in_mouse"

// The world map, shared with the loading screen (cl_screen.cpp).
const levelmap_s *M_WorldMapRow();
void              M_Map_Draw_World();

// Pages (menu_pages.cpp, menu_info.cpp).
void M_InitPages();
void M_InitInfoPages();
void M_Menu_Game_f();
void M_Menu_LoadGame_f();
void M_Menu_SaveGame_f();
void M_Menu_Credits_f();
void M_Menu_Quit_f();
void M_Menu_Info_f();
void M_InitOptionPages();
void M_InitMultiplayerPages();
void M_Menu_Video_f();
void M_Menu_Options_f();
void M_Menu_Multiplayer_f();
// Every server-info reply the client hears: the join page's list.
void M_AddToServerList(const netaddr_s &address, const char *info);
// The map list "<m_dmlist or m_cooplist>.lst" of the start-server page:
// titles and file names; the count, 0 when none.
int M_LoadMapNames(bool coop);
// A map or spawn name that may go into a command: [A-Za-z0-9_-], not empty.
bool M_PlainMapName(const char *name);
