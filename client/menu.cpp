// The menu framework: the stack of up to eight pages, the transition machine
// that zooms the book and fades page contents, the two sides of the book,
// the standard page's keys and sounds, and the menu variables. Keys are
// taken only while a page is steady, so a fade never sees half a page.
#include "menu.h"
#include "cl_hud.h"
#include "cl_local.h"
#include "cl_view.h"
#include "sound.h"

#include <chrono>
#include <cstring>
#include <thread>

// Pushing or popping a page only records what should come next; M_Draw then carries it out, moving
// at most one state per call. M_PushMenu and M_PopMenu edit the stack in m and set menu_state, the
// old page fades out, and m.next replaces m.shown when the new one appears. Page draw functions
// read cls.menu_zoom and cls.menu_alpha to follow the transition, while keys go to m.shown, the
// page on screen. M_Init has to run before the rest, because M_Draw and the opening path
// dereference quick_menus.
int  m_display_menudepth;
// One of the MS_ states. M_Draw advances it, while push, pop and M_ForceMenuOff set it directly to
// start or abandon a transition.
int  menu_state;
// Shared labels in the fixed order no, yes, off, on, low, high, each with a font byte in front.
// They are refilled whenever the menus open from an empty stack, so a changed variable shows at
// the next opening.
char m_generic_texts[6][64];

namespace {

// A page is identified by this pair of functions. Both null means no page, which Draw and
// M_Keydown test for.
struct layer_s {
    menudraw_f draw;
    menukey_f  key;
};

// Entries 0 to depth - 1 of layers are live. next and shown differ during a change of page: the
// outgoing page keeps drawing from shown until MS_APPEAR copies next over it. inhibit is set when
// a push is accepted or the book closes, and makes M_PushMenu refuse further pages.
struct menus_s {
    int     depth;
    layer_s layers[MAX_MENU_DEPTH];
    layer_s next, shown;
    int     alpha_start, zoom_start;
    bool    inhibit;
    float   orig_quickmenus;
    bool    quickmenus_recorded;  // MenuSetMode raised the mode and recorded quick_menus
    char    after_close[64];      // commands for when the menus are next all closed
} m;

cvar_s *quick_menus;

// Name and default of every title, choice and label the pages read.
struct menuvar_s {
    const char *name, *value;
};
// M_Init registers these as variables and labels are looked up by name when formatted, so a name
// here must match the string a page passes to M_FormatLabel or M_DrawPageFrame.
constexpr menuvar_s kMenuVars[] = {
    {"m_banner_main", "Main"},
    {"m_banner_game", "Game"},
    {"m_banner_quit", "Quit"},
    {"m_banner_address", "Address Book"},
    {"m_banner_options", "Options"},
    {"m_banner_join", "Join Server"},
    {"m_banner_load", "Load Game"},
    {"m_banner_save", "Save Game"},
    {"m_banner_multi", "Multiplayer"},
    {"m_banner_video", "Video Settings"},
    {"m_banner_sound", "Sound Settings"},
    {"m_banner_startserver", "Start Server"},
    {"m_banner_dmopt", "Deathmatch Flags"},
    {"m_banner_action_keys", "Action Keys"},
    {"m_banner_move_keys", "Move Keys"},
    {"m_banner_short_keys", "Shortcut Keys"},
    {"m_banner_dt_keys", "Doubletap Keys"},
    {"m_banner_credits", "Credits"},
    {"m_banner_loadcfg", "Load Config"},
    {"m_banner_savecfg", "Save Named Config"},
    {"m_banner_pconfig", "Player Config"},
    {"m_banner_download", "Download Options"},
    {"m_banner_worldmap", "Map of Vethmoor"},
    {"m_banner_citymap", "City Map"},
    {"m_banner_objectives", "Objective"},
    {"m_banner_mousecfg", "Mouse Config"},
    {"m_banner_cameracfg", "Camera Config"},
    {"m_banner_misc", "More Options"},
    {"m_banner_info", "Maps/Objectives"},
    {"m_generic_yes", "Yes"},
    {"m_generic_no", "No"},
    {"m_generic_high", "High"},
    {"m_generic_low", "Low"},
    {"m_generic_on", "On"},
    {"m_generic_off", "Off"},
    {"m_generic_violence0", "No Blood"},
    {"m_generic_violence1", "No Gibbing"},
    {"m_generic_violence2", "Normal"},
    {"m_generic_violence3", "Ultraviolent"},
    {"m_generic_crosshair0", "None"},
    {"m_generic_crosshair1", "Cross"},
    {"m_generic_crosshair2", "Circle"},
    {"m_generic_crosshair3", "Symbol"},
    {"m_item_tutorial", "Tutorial"},
    {"m_item_easy", "Easy"},
    {"m_item_medium", "Medium"},
    {"m_item_hard", "Hard"},
    {"m_item_nightmare", "Insane"},
    {"m_item_none", "No objectives have been written"},
    {"m_item_cameracombat", "Combat Camera"},
    {"m_item_helpscreen", "Help Screen"},
    {"m_item_nomap", "No Map Available"},
    {"m_item_driver", "Renderer"},
    {"m_item_vidmode", "Video Resolution"},
    {"m_item_screensize", "Screen Size"},
    {"m_item_gamma", "Gamma"},
    {"m_item_brightness", "Brightness"},
    {"m_item_contrast", "Contrast"},
    {"m_item_detail", "Detail Level"},
    {"m_item_fullscreen", "Fullscreen"},
    {"m_item_palettedtextures", "Paletted Textures"},
    {"m_item_refresh", "Refresh Server List"},
    {"m_item_begin", "Start the Slaughter"},
    {"m_item_startmap", "Initial Map"},
    {"m_item_rules", "Rules"},
    {"m_item_timelimit", "Time Limit"},
    {"m_item_fraglimit", "Frag Limit"},
    {"m_item_maxplayers", "Max Players"},
    {"m_item_hostname", "Hostname"},
    {"m_item_deathmatch", "Deathmatch"},
    {"m_item_coop", "Cooperative"},
    {"m_item_mousespeedx", "Mouse Horizontal Speed"},
    {"m_item_mousespeedy", "Mouse Vertical Speed"},
    {"m_item_alwaysrun", "Always run"},
    {"m_item_mouseinvert", "Invert Mouse"},
    {"m_item_lookspring", "Lookspring"},
    {"m_item_freelook", "Freelook"},
    {"m_item_crosshair", "Crosshair"},
    {"m_item_noalttab", "Disable Alt-Tab"},
    {"m_item_joystick", "Use Joystick"},
    {"m_item_defaults", "Reset to Defaults"},
    {"m_item_autotarget", "Auto Target"},
    {"m_item_caption", "Captioning"},
    {"m_item_violence", "Violence Level"},
    {"m_item_yawspeed", "Key Turn Speed"},
    {"m_item_console", "Go to console"},
    {"m_item_snddll", "Sound System"},
    {"m_item_effectsvol", "Effects Volume"},
    {"m_item_cdmusic", "CD Music"},
    {"m_item_soundquality", "Sound Quality"},
    {"m_item_name", "Name"},
    {"m_item_skin", "Skin"},
    {"m_item_shownames", "Show Player Names"},
    {"m_item_autoweapon", "Auto Weapon Change"},
    {"m_item_cameradamp", "Camera Stiffness"},
};

// Odd depths give 0 and even depths 1, so successive pages alternate sides: the first page is on
// side 0, the second on side 1. It runs when a page is swapped in, not when depth changes, so an
// outgoing page fades on its own side.
void SetSide() { m_display_menudepth = (m.depth & 1) ^ 1; }

void Draw()
{
    if (m.shown.draw)
        m.shown.draw();
}

void MenuGenericInit()
{
    static const char *const names[6] = {"m_generic_no", "m_generic_yes", "m_generic_off",
                                         "m_generic_on", "m_generic_low", "m_generic_high"};
    for (int i = 0; i < 6; i++)
        M_FormatLabel(m_generic_texts[i], 2, names[i]);
    Cvar_Set("menus_active", "1");
    // Registered here because MenuSetMode, called next, compares it with vid_mode.
    Cvar_Get("vid_menu_mode", "3", 0);
}

// Raises the video mode for the menus under the "soft" renderer, and only upwards: with
// vid_menu_mode 3, a vid_mode of 1 becomes 3, while 3 or 4 is left alone. m_origmode is stored
// before the early return because MenuUnsetMode compares against it whether or not the mode was
// raised.
void MenuSetMode()
{
    Cvar_SetValue("m_origmode", Cvar_VariableValue("vid_mode"));
    if (Q_stricmp(Cvar_VariableString("vid_ref"), "soft") ||
        Cvar_VariableValue("vid_menu_mode") <= Cvar_VariableValue("vid_mode"))
        return;
    Cvar_SetValue("vid_mode", Cvar_VariableValue("vid_menu_mode"));
    m.orig_quickmenus = quick_menus->value;
    m.quickmenus_recorded = true;
    // A value of at least 1 makes M_Draw skip the book zoom while the raised mode is in use.
    if (quick_menus->value < 1)
        Cvar_Set("quick_menus", "1.0");
}

bool Disconnected() { return cls.state == ca_disconnected; }

}  // namespace

// out must hold 64 bytes: one for the font, then up to 62 characters and the terminator. Longer
// text is cut.
void M_FormatLabel(char *out, int font, const char *var)
{
    out[0] = static_cast<char>(font);
    Q_strncpyz(out + 1, Cvar_VariableString(var), 63);
}

// Coordinates are on a 320 by 240 area centred in the view. At 640 by 480 the offsets are 160 and
// 120, so (8, 72) lands at (168, 192).
void M_DrawCharacter(int x, int y, int c, uint32_t colour)
{
    if (re.Draw_Char)
        re.Draw_Char(x + (viddef.width - 320) / 2, y + (viddef.height - 240) / 2, c, colour);
}

void M_Print(int x, int y, int message, uint32_t colour)
{
    // A null string prints nothing, because the loop tests the pointer as well as the character.
    const char *text = CL_GetGameString(static_cast<unsigned>(message));
    for (int cx = x; text && *text; text++) {
        if (*text == '\n') {
            cx = x;
            y += 8;
            continue;
        }
        // The cast to byte keeps characters above 127 positive when widened to int.
        M_DrawCharacter(cx, y, static_cast<byte>(*text), colour);
        cx += 8;
    }
}

// width and lines count the 8-unit cells inside the border, so the whole box is two cells larger
// each way. Width 36 covers 38 cells, or 304 units.
void M_DrawTextBox(int x, int y, int width, int lines)
{
    constexpr uint32_t box = 0xFFFFFFFF;
    auto               row = [&](int cy, int left, int middle, int right) {
        M_DrawCharacter(x, cy, left, box);
        for (int i = 1; i <= width; i++)
            M_DrawCharacter(x + 8 * i, cy, middle, box);
        M_DrawCharacter(x + 8 * (width + 1), cy, right, box);
    };
    row(y, 18, 19, 20);
    for (int l = 1; l <= lines; l++)
        row(y + 8 * l, 21, 22, 23);
    row(y + 8 * (lines + 1), 24, 25, 26);
}

// Blocks the calling thread for half a second. EndFrame comes before the sleep so that the box is
// presented during the wait. The text starts at y 80, the first row inside a box whose border is
// at 72.
void M_ShowNotice(int lines, int message, uint32_t colour)
{
    M_DrawTextBox(8, 72, 36, lines);
    M_Print(32, 80, message, colour);
    S_StopAllSounds_Sounding();
    if (re.EndFrame)
        re.EndFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

int   M_MenuDepth() { return m.depth; }
float M_GetMenuAlpha() { return cls.menu_alpha; }

// Progress since start in milliseconds, reaching 1 after 250: 125 ms gives 0.5. The clamp returns
// exactly 1, which lets M_Draw compare zoom and alpha with 1 and 0 by equality.
float M_GetFraction(int start)
{
    float f = static_cast<float>(Sys_Milliseconds() - start) * 0.004f;
    return f > 1 ? 1.0f : f;
}

// Centres width within a 320-unit page, then shifts to the current side: a title 100 wide starts
// at 126 on side 0 and at 414 on side 1.
int M_GetMenuX(int width) { return (320 - width) / 2 + ((m_display_menudepth & 1) ? 304 : 16); }
int M_GetMenuY(const menupage_s *page) { return page->y - 24; }

// A quick-menus value recorded only when the mode was raised is the only one
// written back, so an opening that switched nothing leaves the user's
// setting alone.
void MenuUnsetMode()
{
    // A page that changes vid_mode for good must also update m_origmode, or closing the menus puts
    // the old mode back.
    if (Cvar_VariableValue("m_origmode") != Cvar_VariableValue("vid_mode"))
        Cvar_SetValue("vid_mode", Cvar_VariableValue("m_origmode"));
    if (!m.quickmenus_recorded)
        return;
    Cvar_SetValue("quick_menus", m.orig_quickmenus);
    m.quickmenus_recorded = false;
}

void M_SetNextMenu(menudraw_f draw, menukey_f key)
{
    // Pauses only a one-client game whose server runs locally; M_ForceMenuOff lifts the pause.
    if (Cvar_VariableValue("maxclients") == 1 && Com_ServerState())
        Cvar_Set("paused", "1");
    // Opening a page already on the stack cuts back to it instead of stacking a copy: with A, B, C
    // open, pushing A leaves depth 1. Searching before the limit check lets this work on a full
    // stack too.
    for (int i = 0; i < m.depth; i++)
        if (m.layers[i].draw == draw && m.layers[i].key == key) {
            m.depth = i + 1;
            return;
        }
    if (m.depth >= MAX_MENU_DEPTH)
        Com_Error(ERR_FATAL, "M_PushMenu: MAX_MENU_DEPTH");
    m.layers[m.depth++] = {draw, key};
}

void M_PushMenu(menudraw_f draw, menukey_f key)
{
    // the key that would open a menu skips a film instead
    if (cl.cinematictime > 0) {
        SCR_FinishCinematic();
        return;
    }
    const char *refused = SCR_Loading()                              ? "a level is loading"
                          : m.inhibit                                ? "a page is opening or closing"
                          : CL_CurrentPlayerState().cinematic_freeze ? "a scene holds the view"
                                                                     : nullptr;
    if (refused) {
        Com_DPrintf("M_PushMenu: page refused: %s\n", refused);
        return;
    }
    // Stays set until MS_APPEAR, so a second push cannot replace next while the first is still
    // under way.
    m.inhibit = true;
    m.next = {draw, key};
    // Depth must be tested before M_SetNextMenu raises it, since zero is what tells a fresh
    // opening from a change of page.
    if (!m.depth) {
        menu_state = MS_OPEN;
        MenuGenericInit();
        MenuSetMode();
    } else {
        menu_state = MS_VANISH;
    }
    cls.key_dest = key_menu;
    M_SetNextMenu(draw, key);
}

// Requires an open page. The popped page stays in shown and fades out; if it was the last, next
// becomes empty and the zero depth later steers MS_VANISHING to MS_CLOSE.
void M_PopMenu()
{
    if (m.depth < 1)
        Com_Error(ERR_FATAL, "M_PopMenu: depth < 1");
    m.depth--;
    m.next = m.depth ? m.layers[m.depth - 1] : layer_s{};
    menu_state = MS_VANISH;
}

bool M_PageSettling() { return m.inhibit; }

// Holds one pending string of at most 63 characters. A later call replaces it, and an empty string
// cancels it.
void M_WhenMenusClose(const char *commands) { Q_strncpyz(m.after_close, commands, sizeof(m.after_close)); }

// Drops the whole stack at once, with no fade or zoom. M_Draw also ends its normal closing here,
// so the pause, key state and pending commands are handled in one place.
void M_ForceMenuOff()
{
    m.shown = {};
    m.depth = 0;
    m.next = {};
    menu_state = MS_APPEAR;
    // Input is handed back to the game only if the menus held it, so another destination such as
    // the console keeps it.
    if (cls.key_dest == key_menu)
        cls.key_dest = key_game;
    Key_ClearStates();
    SCR_StopCinematic();
    Cvar_Set("paused", "0");
    Cvar_Set("menus_active", "0");
    m.inhibit = false;
    // Cleared once queued, so the commands run for one closing only.
    if (m.after_close[0]) {
        Cbuf_AddText(m.after_close);
        m.after_close[0] = 0;
    }
}

void M_Draw()
{
    if (cls.key_dest != key_menu)
        return;
    SCR_DirtyScreen();
    // 0 plays the zoom and the fades, any other value skips the zoom, and above 1 each fade also
    // ends after a single frame.
    const float quick = quick_menus->value;
    switch (menu_state) {
    case MS_OPEN:
        m.zoom_start = Sys_Milliseconds();
        m.shown = m.next;
        cls.menu_zoom = cls.menu_alpha = 0;
        SetSide();
        // The zoom needs a connection as well as quick at 0; otherwise the book appears at full
        // size.
        menu_state = (quick == 0 && !Disconnected()) ? MS_ZOOMING_IN : MS_APPEAR;
        break;
    case MS_ZOOMING_IN:
        cls.menu_zoom = M_GetFraction(m.zoom_start);
        Draw();
        if (cls.menu_zoom == 1)
            menu_state = MS_APPEAR;
        break;
    case MS_APPEAR:
        // From here another page may be pushed, even though this one is still fading in.
        m.inhibit = false;
        m.alpha_start = Sys_Milliseconds();
        cls.menu_alpha = 0;
        cls.menu_zoom = 1;
        m.shown = m.next;
        SetSide();
        Draw();
        menu_state = MS_APPEARING;
        break;
    case MS_APPEARING:
        cls.menu_alpha = M_GetFraction(m.alpha_start);
        Draw();
        if (cls.menu_alpha == 1 || quick > 1)
            menu_state = MS_SHOWN;
        break;
    case MS_SHOWN:
        cls.menu_alpha = 1;
        Draw();
        break;
    case MS_VANISH:
        m.alpha_start = Sys_Milliseconds();
        cls.menu_alpha = 1;
        Draw();
        menu_state = MS_VANISHING;
        break;
    case MS_VANISHING:
        cls.menu_alpha = 1 - M_GetFraction(m.alpha_start);
        Draw();
        // Depth was already updated by the push or pop, so it tells whether another page follows
        // or the book closes.
        if (cls.menu_alpha == 0 || quick > 1)
            menu_state = m.depth ? MS_APPEAR : MS_CLOSE;
        break;
    case MS_CLOSE:
        // Refuses new pages while the book zooms out; M_ForceMenuOff releases this at the end.
        m.inhibit = true;
        m.zoom_start = Sys_Milliseconds();
        cls.menu_zoom = 1;
        Draw();
        if (quick != 0 || Disconnected()) {
            M_ForceMenuOff();
            MenuUnsetMode();
        } else {
            menu_state = MS_ZOOMING_OUT;
        }
        break;
    case MS_ZOOMING_OUT:
        cls.menu_zoom = 1 - M_GetFraction(m.zoom_start);
        Draw();
        if (cls.menu_zoom == 0) {
            M_ForceMenuOff();
            MenuUnsetMode();
        }
        break;
    default:
        menu_state = MS_SHOWN;
        break;
    }
}

// Passes the key on in every state; the check for a steady page is in Default_MenuKey. The page's
// handler returns a sound name, or null for silence.
void M_Keydown(int key)
{
    if (!m.shown.key)
        return;
    if (const char *sound = m.shown.key(key))
        S_StartLocalSound(sound);
}

void M_DrawBackground()
{
    if (re.Draw_BookPic)
        re.Draw_BookPic(viddef.width, viddef.height, "book/back/b_conback8.bk", cls.menu_zoom);
}

// Returns false when only the background was drawn, telling the page to skip its own contents. The
// book is drawn first, before the alpha test, so it stays visible while zooming with alpha at 0.
bool M_DrawPageFrame(menupage_s *page, const char *title_var, bool adjust)
{
    M_DrawBackground();
    if (cls.menu_alpha == 0 || !re.Draw_BigFont || !re.BF_Strlen)
        return false;
    char title[64];
    M_FormatLabel(title, 3, title_var);
    re.Draw_BigFont(M_GetMenuX(re.BF_Strlen(title)), M_GetMenuY(page), title, cls.menu_alpha);
    if (adjust)
        Menu_AdjustCursor(page, 1);
    Menu_Draw(page);
    return true;
}

namespace {

bool IsSelectKey(int key)
{
    constexpr int JOY1 = 203, JOY4 = 206, AUX1 = 217, AUX32 = 248;
    return key == K_ENTER || key == K_KP_ENTER || (key >= K_MOUSE1 && key <= K_MOUSE3) ||
           (key >= JOY1 && key <= JOY4) || (key >= AUX1 && key <= AUX32);
}

}  // namespace

const char *Default_MenuKey(menupage_s *page, int key)
{
    if (menu_state != MS_SHOWN)
        return nullptr;
    // An edit field gets the key first, and one it accepts goes no further and makes no sound. The
    // cast relies on a MIK_FIELD item sitting at the start of its fielditem_s.
    menuitem_s *item = Menu_ItemAtCursor(page);
    if (item && item->kind == MIK_FIELD && Field_Key(reinterpret_cast<fielditem_s *>(item), key))
        return nullptr;
    switch (key) {
    case K_ESCAPE:
        M_PopMenu();
        return "misc/menu3.wav";
    case K_UPARROW:
    case K_KP_UPARROW:
        // The cursor takes a raw step that may leave the valid range, then Menu_AdjustCursor is
        // told the direction of travel.
        page->cursor--;
        Menu_AdjustCursor(page, -1);
        return "misc/menu2.wav";
    case K_TAB:
    case K_DOWNARROW:
    case K_KP_DOWNARROW:
        page->cursor++;
        Menu_AdjustCursor(page, 1);
        return "misc/menu2.wav";
    case K_LEFTARROW:
    case K_KP_LEFTARROW:
        Menu_SlideItem(page, -1);
        return "misc/menu4.wav";
    case K_RIGHTARROW:
    case K_KP_RIGHTARROW:
        Menu_SlideItem(page, 1);
        return "misc/menu4.wav";
    default:
        break;
    }
    if (!IsSelectKey(key))
        return nullptr;
    // Read before selecting, as the item's action may change the page.
    bool silent = item && (item->flags & MIF_SILENT);
    // Menu_SelectItem must stay on the left of the &&, or silent items would never be activated.
    return Menu_SelectItem(page) && !silent ? "misc/menu1.wav" : nullptr;
}

void M_Init()
{
    quick_menus = Cvar_Get("quick_menus", "0", 0);
    Cvar_Get("m_dmlist", "dm", 0);
    Cvar_Get("m_cooplist", "coop", 0);
    Cvar_Get("m_origmode", "3", 0);
    // Cvar_Get keeps the value of a variable that already exists, so these texts are only
    // defaults.
    for (const menuvar_s &v : kMenuVars)
        Cvar_Get(v.name, v.value, 0);
    M_InitPages();
    M_InitInfoPages();
    M_InitOptionPages();
    M_InitMultiplayerPages();
}
