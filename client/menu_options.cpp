// The options pages: the four key-binding pages over one table of commands,
// the mouse, camera, more-options and sound pages (each item reads its
// console variable when the page is built and writes it on every change),
// and the configuration commands. The load-configuration list runs "exec"
// on names found on disk, so only bare names of .cfg files are listed.
#include "cl_local.h"
#include "console.h"
#include "menu.h"

#include <cctype>
#include <cmath>
#include <cstring>

// M_InitOptionPages registers the label texts and the menu commands and fills the shared choice
// lists, so it has to run before a page is opened. A page's opening function then sets the item
// count to zero, refills file-level item objects, centres the page and pushes it with a draw and a
// key function. Key presses go from there to Default_MenuKey or to the page's own handling, and
// item callbacks write console variables or queue command text. The four key pages share one page
// object: key_shown picks the slice of the command table, doubletap the binding table, and
// bind_grab is 1 while the next key press is awaited.
int bind_grab, doubletap;

namespace {

// --- the key-binding table ---

struct bindname_s {
    // The command is the text that gets bound and compared, label is the name of the console
    // variable holding the shown text, and text is that variable's default.
    const char *command, *label, *text;
};
// The order matters: kKeyPages cuts this table into slices by index, so a row added in the middle
// shifts the pages after it. "+quickturn" stands at 24 and again at 47 because the movement page
// and the double-tap page both offer it.
constexpr bindname_s kBindNames[] = {
    {"+attack", "m_item_attack", "Attack"},
    {"+defend", "m_item_defend", "Defend"},
    {"+action", "m_item_action", "Action"},
    {"+lookup", "m_item_lookup", "Look Up"},
    {"+lookdown", "m_item_lookdown", "Look Down"},
    {"centerview", "m_item_centerview", "Center View"},
    {"+mlook", "m_item_mouselook", "Mouselook"},
    {"+klook", "m_item_keyboardlook", "Keyboardlook"},
    {"+lookaround", "m_item_lookaround", "Look Around"},
    {"weapnext", "m_item_nextweapon", "Next Weapon"},
    {"weapprev", "m_item_prevweapon", "Previous Weapon"},
    {"defnext", "m_item_nextdef", "Next Defence"},
    {"defprev", "m_item_prevdef", "Previous Defence"},
    {"+forward", "m_item_walkforward", "Walk Forward"},
    {"+back", "m_item_backpedal", "Back Pedal"},
    {"+left", "m_item_turnleft", "Turn Left"},
    {"+right", "m_item_turnright", "Turn Right"},
    {"+creep", "m_item_creep", "Creep"},
    {"+speed", "m_item_run", "Run"},
    {"+moveleft", "m_item_stepleft", "Step Left"},
    {"+moveright", "m_item_stepright", "Step Right"},
    {"+strafe", "m_item_sidestep", "Sidestep"},
    {"+moveup", "m_item_up", "Up / Jump"},
    {"+movedown", "m_item_down", "Down / Crouch"},
    {"+quickturn", "m_item_quickturn", "Quick Turn"},
    {"menu_help", "m_item_helpscreen", "Help Screen"},
    {"use *powerup", "m_item_powerup", "Power Up"},
    {"use *ring", "m_item_bluering", "Ring of Repulsion"},
    {"use *meteor", "m_item_meteor", "Meteor Swarm"},
    {"use *morph", "m_item_morph", "Polymorph"},
    {"use *tele", "m_item_teleport", "Teleport"},
    {"use *lshield", "m_item_shield", "Lightning Shield"},
    {"use *tornado", "m_item_tornado", "Whirlwind"},
    {"+inventory", "m_item_inventory", "Inventory"},
    {"menu_objectives", "m_banner_objectives", "Objective"},
    {"menu_world_map", "m_banner_worldmap", "Map of Vethmoor"},
    {"menu_city_map", "m_banner_citymap", "City Map"},
    {"messagemode", "m_item_messagemode", "Say (Talk)"},
    {"score", "m_item_frags", "Frags (Score)"},
    {"+flip_left", "m_item_flipleft", "Flip Left"},
    {"+flip_right", "m_item_flipright", "Flip Right"},
    {"+flip_forward", "m_item_flipforward", "Flip Forward"},
    {"+flip_back", "m_item_flipback", "Flip Back"},
    {"+roll_left", "m_item_rollleft", "Roll Left"},
    {"+roll_right", "m_item_rollright", "Roll Right"},
    {"+roll_forward", "m_item_rollforward", "Roll Forward"},
    {"+roll_back", "m_item_rollback", "Roll Back"},
    {"+quickturn", "m_item_quickturn", "Quick Turn"},
    {"+spinattack", "m_item_spinattack", "Spin Attack"},
};
// The slices in kKeyPages are 0-12, 13-24, 25-38 and 39-48, which use up exactly 49 rows. When
// this count changes, first and rows there must change with it.
static_assert(std::size(kBindNames) == 49);

struct keypage_s {
    const char *command, *title;
    int         first, rows;
    bool        doubletap;
};
constexpr keypage_s kKeyPages[] = {
    {"menu_action_keys", "m_banner_action_keys", 0, 13, false},
    {"menu_move_keys", "m_banner_move_keys", 13, 12, false},
    {"menu_short_keys", "m_banner_short_keys", 25, 14, false},
    {"menu_dt_keys", "m_banner_dt_keys", 39, 10, true},
};

// Equal to the longest page, the 14 short keys. OpenKeyPage stops at this bound, so a longer page
// would lose its last rows unless this grows too.
constexpr int MAX_KEY_ROWS = 14;

menupage_s       keys_page;
menuitem_s       key_items[MAX_KEY_ROWS];
char             key_labels[MAX_KEY_ROWS][64];
const keypage_s *key_shown = &kKeyPages[0];

// Reading goes through this one switch, so matching and key lookup follow the page that was opened
// last.
char *const *BindingTable() { return doubletap ? keybindings_double : keybindings; }

// Turns a row of the shown page into its command: row 2 of the double-tap page is 39 + 2 = 41,
// "+flip_forward". The range check is against the whole table, not the page, and gives null
// outside it.
const char *RowCommand(int row)
{
    int i = key_shown->first + row;
    return i >= 0 && i < static_cast<int>(std::size(kBindNames)) ? kBindNames[i].command : nullptr;
}

bool BindingMatches(int key, const char *command)
{
    // Only the first strlen(command) characters are compared, so a key bound to "+attack; wait"
    // still counts as a key for "+attack". A null or emptied binding does not match.
    const char *b = BindingTable()[key];
    return b && !strncmp(b, command, strlen(command));
}

// Clears the command from every key that matches, not just from the two that M_FindKeysForCommand
// can report.
void UnbindCommand(const char *command)
{
    for (int k = 0; k < 256; k++)
        if (BindingMatches(k, command)) {
            if (doubletap)
                Key_SetDoubleBinding(k, "");
            else
                Key_SetBinding(k, "");
        }
}

void Keys_Draw()
{
    m_display_menudepth = 0;
    M_DrawPageFrame(&keys_page, key_shown->title);
}

const char *Keys_MenuKey(int key)
{
    menuitem_s *item = Menu_ItemAtCursor(&keys_page);
    const char *command = item ? RowCommand(item->index) : nullptr;
    // A pending grab comes before normal handling, so keys such as Enter or the arrows can be
    // bound instead of moving the menu.
    if (bind_grab) {
        if (key != K_ESCAPE && key != '`' && command) {
            char line[256];
            // The binding is made by a console command rather than a direct call. Both names are
            // quoted because a command may hold a blank, as in "use *ring".
            snprintf(line, sizeof(line), "%s \"%s\" \"%s\"\n", doubletap ? "bind_double" : "bind",
                     Key_KeynumToString(key), command);
            Cbuf_InsertText(line);
        }
        // Whatever key arrived, the grab is over. Escape and the backquote end it without binding
        // anything.
        bind_grab = 0;
        return nullptr;
    }
    if (menu_state == MS_SHOWN && command) {
        if (key == K_ENTER || key == K_KP_ENTER) {
            int keys[2];
            M_FindKeysForCommand(item->index, keys);
            // A second key found means the command already has at least two, so its keys are
            // cleared before a new one is taken. With one key or none, the old binding stays and
            // the new key is added to it.
            if (keys[1] >= 0)
                UnbindCommand(command);
            bind_grab = 1;
            return nullptr;
        }
        if (key == K_BACKSPACE || key == K_DEL || key == K_KP_DEL) {
            UnbindCommand(command);
            return nullptr;
        }
    }
    return Default_MenuKey(&keys_page, key);
}

// Rebuilds the shared page object for one slice of the table. Since the four pages use the same
// items and labels, only the one opened last is valid.
void OpenKeyPage(const keypage_s &page)
{
    key_shown = &page;
    // Must be set along with key_shown before the page is used, because key lookup, clearing and
    // binding all depend on the pair.
    doubletap = page.doubletap;
    bind_grab = 0;
    keys_page.count = 0;
    for (int i = 0; i < page.rows && i < MAX_KEY_ROWS; i++) {
        Menu_InitItem(&key_items[i], MIK_KEYBIND, 20 * i, key_labels[i], kBindNames[page.first + i].label, MIF_INLINE);
        // Keys_MenuKey passes this index to RowCommand, so it is the row within the page and not
        // the index in kBindNames.
        key_items[i].index = i;
        Menu_AddItem(&keys_page, &key_items[i]);
    }
    Menu_Center(&keys_page);
    M_PushMenu(Keys_Draw, Keys_MenuKey);
}

template <int N> void OpenKeys() { OpenKeyPage(kKeyPages[N]); }

// --- shared choice lists ---

const char *yesno_names[3], *offon_names[3], *lowhigh_names[3];

// Takes the texts in pairs, 0 and 1 for yesno_names, 2 and 3 for offon_names, 4 and 5 for
// lowhigh_names, and ends each list with null. Only pointers are kept, so m_generic_texts must
// stay in place.
void FillGenericChoices()
{
    const char **lists[3] = {yesno_names, offon_names, lowhigh_names};
    for (int i = 0; i < 3; i++) {
        lists[i][0] = m_generic_texts[2 * i];
        lists[i][1] = m_generic_texts[2 * i + 1];
        lists[i][2] = nullptr;
    }
}

// The limited value is also written back, so opening a page corrects the variable itself: a
// freelook of 3 becomes 1. Callers that use the result as a list index rely on this range.
float Clamped(const char *var, float lo, float hi)
{
    float v = std::min(std::max(Cvar_VariableValue(var), lo), hi);
    Cvar_SetValue(var, v);
    return v;
}

// The item keeps the pointer to names and does not copy the list, so the list must outlive the
// page and end with null. The value in current is an index into it.
void InitSpin(spinitem_s &s, int y, char *label, const char *var, const char *const *names, int current, unsigned flags,
              void (*cb)(menuitem_s *))
{
    Menu_InitItem(&s.generic, MIK_SPIN, y, label, var, flags, cb);
    s.itemnames = names;
    s.curvalue = current;
}

void InitSlider(slideritem_s &s, int y, char *label, const char *var, float lo, float hi, float current,
                void (*cb)(menuitem_s *), unsigned flags = 0)
{
    Menu_InitItem(&s.generic, MIK_SLIDER, y, label, var, flags, cb);
    s.minvalue = lo;
    s.maxvalue = hi;
    s.curvalue = current;
}

// The callbacks receive a pointer to the generic part. The cast back to the whole item holds only
// while generic is the first member, and only for an item of the matching kind.
int   Choice(menuitem_s *item) { return reinterpret_cast<spinitem_s *>(item)->curvalue; }
float Value(menuitem_s *item) { return reinterpret_cast<slideritem_s *>(item)->curvalue; }

// --- options page ---

menupage_s options_page;
menuitem_s options_items[11];
char       options_labels[11][64];

void Options_SaveNamed(menuitem_s *)
{
    M_SaveCfg();
    M_ShowNotice(1, 311, 0xFFFFFFFF);
}

void Options_SaveDefault(menuitem_s *)
{
    CL_SaveNamedCfg("config");
    M_ShowNotice(1, 311, 0xFFFFFFFF);
}

void Options_Defaults(menuitem_s *)
{
    // The text is executed at once rather than left in the buffer, so the defaults are applied
    // before the callback returns.
    Cbuf_AddText("exec default.cfg\n");
    Cbuf_Execute();
}

template <int N> void Options_KeyPage(menuitem_s *) { OpenKeys<N>(); }
// Opens a page through its registered command, which lets the table below refer to pages defined
// further down. The newline ends the command, and the name must match the list in
// M_InitOptionPages.
void                  Options_Run(const char *command)
{
    Cbuf_AddText(command);
    Cbuf_Execute();
}

// The step from 120 to 180 leaves a gap that sets the configuration entries apart from the page
// entries. The entry count must agree with options_items, options_labels and the loop in
// M_Menu_Options_f.
constexpr struct {
    int         y;
    const char *label;
    void (*action)(menuitem_s *);
} kOptionItems[11] = {
    {0, "m_banner_action_keys", Options_KeyPage<0>},
    {20, "m_banner_move_keys", Options_KeyPage<1>},
    {40, "m_banner_short_keys", Options_KeyPage<2>},
    {60, "m_banner_dt_keys", Options_KeyPage<3>},
    {80, "m_banner_mousecfg", [](menuitem_s *) { Options_Run("menu_mousecfg\n"); }},
    {100, "m_banner_cameracfg", [](menuitem_s *) { Options_Run("menu_cameracfg\n"); }},
    {120, "m_banner_misc", [](menuitem_s *) { Options_Run("menu_misc\n"); }},
    {180, "m_banner_loadcfg", [](menuitem_s *) { Options_Run("menu_loadcfg\n"); }},
    {200, "m_banner_savecfg", Options_SaveNamed},
    {220, "m_banner_savedefaultcfg", Options_SaveDefault},
    {240, "m_item_defaults", Options_Defaults},
};

void        Options_Draw() { M_DrawPageFrame(&options_page, "m_banner_options"); }
const char *Options_Key(int key) { return Default_MenuKey(&options_page, key); }

// --- mouse page ---

menupage_s   mouse_page;
spinitem_s   mouse_mode, mouse_freelook, mouse_invert;
slideritem_s mouse_x, mouse_y;
char         mouse_labels[5][64];
const char  *mouse_mode_names[] = {"none", "grab", nullptr};

void Mouse_Mode(menuitem_s *item)
{
    // Choice 1 is "grab" in mouse_mode_names. Choosing "none" is refused while always_grab is 1:
    // in_mouse is then left as it was and a message is printed.
    if (Choice(item) == 1) {
        Cvar_FullSet("in_mouse", "grab", CVAR_ARCHIVE | CVAR_NOSET);
    } else if (Cvar_VariableValue("always_grab") == 1) {
        printf("always grab is set to %d\n", static_cast<int>(Cvar_VariableValue("always_grab")));
        Com_Printf("Mouse not released when always_grab is 1!\n");
    } else {
        Cvar_FullSet("in_mouse", "none", CVAR_ARCHIVE | CVAR_NOSET);
    }
    IN_SetMouseMode();
}

void Mouse_Freelook(menuitem_s *item)
{
    Cvar_SetValue("freelook", static_cast<float>(Choice(item)));
    // Turning freelook on switches cl_camera_combat off. Turning it off leaves that variable
    // alone.
    if (Cvar_VariableValue("freelook"))
        Cvar_SetValue("cl_camera_combat", 0);
}

void        Mouse_Draw() { M_DrawPageFrame(&mouse_page, "m_banner_mousecfg"); }
const char *Mouse_Key(int key) { return Default_MenuKey(&mouse_page, key); }

void M_Menu_Mouse_f()
{
    mouse_page.count = 0;
    // This row has no label variable, so null is passed below and the text has to be in the buffer
    // already.
    Q_strncpyz(mouse_labels[0], "Mouse Mode", 64);
    InitSpin(mouse_mode, 0, mouse_labels[0], nullptr, mouse_mode_names,
             !strcmp(Cvar_VariableString("in_mouse"), "grab") ? 1 : 0, MIF_INLINE, Mouse_Mode);
    InitSpin(mouse_freelook, 20, mouse_labels[1], "m_item_freelook", yesno_names,
             static_cast<int>(Clamped("freelook", 0, 1)), MIF_INLINE, Mouse_Freelook);
    // The slider runs at four times the variable, giving steps of a quarter: a sensitivity of 3.5
    // shows as 14, and 14 * 0.25 writes 3.5 back. The limits 1 and 25 become 4 and 100.
    InitSlider(mouse_x, 40, mouse_labels[2], "m_item_mousespeedx", 4, 100, Clamped("mouse_sensitivity_x", 1, 25) * 4,
               [](menuitem_s *i) { Cvar_SetValue("mouse_sensitivity_x", Value(i) * 0.25f); });
    InitSlider(mouse_y, 80, mouse_labels[3], "m_item_mousespeedy", 4, 100, Clamped("mouse_sensitivity_y", 1, 25) * 4,
               [](menuitem_s *i) { Cvar_SetValue("mouse_sensitivity_y", Value(i) * 0.25f); });
    // Only the sign of m_pitch tells whether the mouse is inverted. The callback flips that sign
    // and keeps the size, so 0.022 becomes -0.022 and the user's pitch speed survives.
    InitSpin(mouse_invert, 120, mouse_labels[4], "m_item_mouseinvert", yesno_names,
             Cvar_VariableValue("m_pitch") < 0 ? 1 : 0, MIF_INLINE,
             [](menuitem_s *) { Cvar_SetValue("m_pitch", -Cvar_VariableValue("m_pitch")); });
    for (menuitem_s *i :
         {&mouse_mode.generic, &mouse_freelook.generic, &mouse_x.generic, &mouse_y.generic, &mouse_invert.generic})
        Menu_AddItem(&mouse_page, i);
    Menu_Center(&mouse_page);
    M_PushMenu(Mouse_Draw, Mouse_Key);
}

// --- camera page ---

menupage_s   camera_page;
slideritem_s camera_damp;
char         camera_label[64];

void        Camera_Draw() { M_DrawPageFrame(&camera_page, "m_banner_cameracfg"); }
const char *Camera_Key(int key) { return Default_MenuKey(&camera_page, key); }

void M_Menu_Camera_f()
{
    camera_page.count = 0;
    // The variable runs from 0 to 1 and the slider from 0 to 100, so 0.25 shows as 25 and is
    // written back as 25 * 0.01.
    InitSlider(camera_damp, 0, camera_label, "m_item_cameradamp", 0, 100, Clamped("cl_camera_dampfactor", 0, 1) * 100,
               [](menuitem_s *i) { Cvar_SetValue("cl_camera_dampfactor", Value(i) * 0.01f); });
    Menu_AddItem(&camera_page, &camera_damp.generic);
    Menu_Center(&camera_page);
    M_PushMenu(Camera_Draw, Camera_Key);
}

// --- more-options page ---

menupage_s misc_page;
spinitem_s misc_crosshair, misc_run, misc_autoaim, misc_autoweapon, misc_caption, misc_lookspring, misc_noalttab,
    misc_joystick, misc_violence;
slideritem_s misc_yawspeed;
menuitem_s   misc_console;
char         misc_labels[11][64];
char         crosshair_texts[4][64], violence_texts[4][64];
const char  *crosshair_names[5], *violence_names[5];

void SetFromChoice(const char *var, menuitem_s *item) { Cvar_SetValue(var, static_cast<float>(Choice(item))); }

void Misc_Console(menuitem_s *)
{
    // During the attract loop only "killserver" is queued, and the console is not opened by this
    // call.
    if (cl.attractloop) {
        Cbuf_AddText("killserver\n");
        return;
    }
    Key_ClearTyping();
    Con_ClearNotify();
    M_ForceMenuOff();
    // Set last, after the menu has been shut, so that closing the menu cannot take the keyboard
    // focus away from the console again.
    cls.key_dest = key_console;
}

void        Misc_Draw() { M_DrawPageFrame(&misc_page, "m_banner_misc"); }
const char *Misc_Key(int key) { return Default_MenuKey(&misc_page, key); }

void M_Menu_Misc_f()
{
    // The position of a text in its list is the value of the variable, for crosshair and
    // blood_level alike. Both are therefore limited to 0-3 below before they are used as indexes.
    for (int i = 0; i < 4; i++) {
        char name[32];
        snprintf(name, sizeof(name), "m_generic_crosshair%d", i);
        M_FormatLabel(crosshair_texts[i], 2, name);
        crosshair_names[i] = crosshair_texts[i];
        snprintf(name, sizeof(name), "m_generic_violence%d", i);
        M_FormatLabel(violence_texts[i], 2, name);
        violence_names[i] = violence_texts[i];
    }
    crosshair_names[4] = violence_names[4] = nullptr;
    int blood = static_cast<int>(Clamped("blood_level", 0, 3));
    // Makes sure the variable exists before the page reads it; a value already set is kept.
    Cvar_Get("win_noalttab", "0", CVAR_ARCHIVE);
    int  run = static_cast<int>(Clamped("cl_run", 0, 1));
    int  lookspring = static_cast<int>(Clamped("lookspring", 0, 1));
    int  autoaim = static_cast<int>(Clamped("cl_doautoaim", 0, 1));
    int  crosshair = static_cast<int>(Clamped("crosshair", 0, 3));
    // The row is left out only when the "soft" renderer runs full screen. Q_stricmp gives nonzero
    // for a different name, so any other renderer is enough to show it.
    bool alttab_row = Q_stricmp(Cvar_VariableString("vid_ref"), "soft") || !Cvar_VariableValue("vid_fullscreen");
    // The number of rows above the joystick row. With 7 the last four items sit at 140, 160, 200
    // and 260; with 6 they move up to 120, 140, 180 and 240 and close the gap.
    int  n = alttab_row ? 7 : 6;

    misc_page.count = 0;
    InitSpin(misc_crosshair, 0, misc_labels[0], "m_item_crosshair", crosshair_names, crosshair, MIF_INLINE,
             [](menuitem_s *i) { SetFromChoice("crosshair", i); });
    InitSpin(misc_run, 20, misc_labels[1], "m_item_alwaysrun", yesno_names, run, MIF_INLINE,
             [](menuitem_s *i) { SetFromChoice("cl_run", i); });
    InitSpin(misc_autoaim, 40, misc_labels[2], "m_item_autotarget", yesno_names, autoaim, MIF_INLINE,
             [](menuitem_s *i) { SetFromChoice("cl_doautoaim", i); });
    InitSpin(misc_autoweapon, 60, misc_labels[3], "m_item_autoweapon", yesno_names,
             Cvar_VariableValue("autoweapon") != 0, MIF_INLINE, [](menuitem_s *i) { SetFromChoice("autoweapon", i); });
    InitSpin(misc_caption, 80, misc_labels[4], "m_item_caption", yesno_names,
             Cvar_VariableValue("cl_showcaptions") != 0, MIF_INLINE,
             [](menuitem_s *i) { SetFromChoice("cl_showcaptions", i); });
    // Toggles the variable from its present value instead of reading the choice, which works
    // because the list has just two entries.
    InitSpin(misc_lookspring, 100, misc_labels[5], "m_item_lookspring", yesno_names, lookspring, MIF_INLINE,
             [](menuitem_s *) { Cvar_SetValue("lookspring", Cvar_VariableValue("lookspring") == 0 ? 1.0f : 0.0f); });
    InitSpin(misc_noalttab, 120, misc_labels[6], "m_item_noalttab", yesno_names,
             Cvar_VariableValue("win_noalttab") != 0, MIF_INLINE,
             [](menuitem_s *i) { SetFromChoice("win_noalttab", i); });
    // Any value other than "none" shows as yes, while choosing yes always writes "some".
    InitSpin(misc_joystick, 20 * n, misc_labels[7], "m_item_joystick", yesno_names,
             strcmp(Cvar_VariableString("in_joystick"), "none") != 0, MIF_INLINE,
             [](menuitem_s *i) { Cvar_Set("in_joystick", Choice(i) ? "some" : "none"); });
    // One slider step is 15 units of cl_yawspeed, so 210 shows as 14 and the top step of 20 writes
    // 300.
    InitSlider(misc_yawspeed, 20 * n + 20, misc_labels[8], "m_item_yawspeed", 0, 20,
               Cvar_VariableValue("cl_yawspeed") / 15,
               [](menuitem_s *i) { Cvar_SetValue("cl_yawspeed", Value(i) * 15); });
    InitSpin(misc_violence, 20 * n + 60, misc_labels[9], "m_item_violence", violence_names, blood, 0,
             [](menuitem_s *i) { SetFromChoice("blood_level", i); });
    Menu_InitItem(&misc_console, MIK_ACTION, 20 * n + 120, misc_labels[10], "m_item_console", 0, Misc_Console);

    for (menuitem_s *i : {&misc_crosshair.generic, &misc_run.generic, &misc_autoaim.generic, &misc_autoweapon.generic,
                          &misc_caption.generic, &misc_lookspring.generic})
        Menu_AddItem(&misc_page, i);
    // The item was filled in above in either case, but it must not join the page when the row is
    // hidden, since the joystick row then takes its position at 120.
    if (alttab_row)
        Menu_AddItem(&misc_page, &misc_noalttab.generic);
    for (menuitem_s *i : {&misc_joystick.generic, &misc_yawspeed.generic, &misc_violence.generic, &misc_console})
        Menu_AddItem(&misc_page, i);
    Menu_Center(&misc_page);
    M_PushMenu(Misc_Draw, Misc_Key);
}

// --- sound page ---

menupage_s   sound_page;
spinitem_s   sound_dll, sound_cd, sound_quality;
slideritem_s sound_volume;
char         sound_labels[4][64];
char         sound_start_dll[64];
const char  *snddll_names[] = {"Auto Detect", "Default Sound", nullptr};

void Sound_Quality(menuitem_s *item)
{
    // Read before the writes below, because the old value decides whether a restart is needed.
    float was = Cvar_VariableValue("s_loadas8bit");
    bool  high = Choice(item) == 1;
    Cvar_SetValue("s_khz", high ? 22 : 11);
    Cvar_SetValue("s_loadas8bit", high ? 0 : 1);
    // No restart when the sample format did not change. Going from low to high turns 1 into 0, so
    // the notice is shown and then the sound system restarts.
    if (Cvar_VariableValue("s_loadas8bit") == was)
        return;
    M_ShowNotice(3, 312, Con_PaletteColour(7));
    M_SndRestart();
}

void Sound_Draw() { M_DrawPageFrame(&sound_page, "m_banner_sound"); }

// These keys close the sound page instead of acting on the item under the cursor. The two numeric
// ranges take in 4 joystick and 32 auxiliary keys.
bool LeavesSoundPage(int key)
{
    constexpr int JOY1 = 203, JOY4 = 206, AUX1 = 217, AUX32 = 248;
    return key == K_ENTER || key == K_ESCAPE || key == K_KP_ENTER || (key >= K_MOUSE1 && key <= K_MOUSE3) ||
           (key >= JOY1 && key <= JOY4) || (key >= AUX1 && key <= AUX32);
}

const char *Sound_Key(int key)
{
    if (menu_state != MS_SHOWN || !LeavesSoundPage(key))
        return Default_MenuKey(&sound_page, key);
    // A changed driver is applied here, once, on leaving. Stepping through the choices only writes
    // snd_dll, and returning to the starting choice causes no restart.
    if (Q_stricmp(Cvar_VariableString("snd_dll"), sound_start_dll))
        M_SndRestart();
    M_PopMenu();
    return nullptr;
}

}  // namespace

void M_Menu_Sound_f()
{
    // Remembers the driver in use when the page opens, for the comparison in Sound_Key.
    Q_strncpyz(sound_start_dll, Cvar_VariableString("snd_dll"), sizeof(sound_start_dll));
    sound_page.count = 0;
    // Only "snd_sdl.so" selects the second entry; any other driver name shows as the first.
    InitSpin(sound_dll, 0, sound_labels[0], "m_item_snddll", snddll_names,
             !Q_stricmp(Cvar_VariableString("snd_dll"), "snd_sdl.so") ? 1 : 0, 0,
             [](menuitem_s *i) { Cvar_Set("snd_dll", Choice(i) ? "snd_sdl.so" : ""); });
    InitSlider(sound_volume, 60, sound_labels[1], "m_item_effectsvol", 0, 10, Cvar_VariableValue("s_volume") * 10,
               [](menuitem_s *i) { Cvar_SetValue("s_volume", Value(i) * 0.1f); });
    // The variable has the opposite sense of the row: "on" is choice 1 and writes 0 to cd_nocd.
    InitSpin(sound_cd, 100, sound_labels[2], "m_item_cdmusic", offon_names, Cvar_VariableValue("cd_nocd") == 0,
             MIF_INLINE, [](menuitem_s *i) { Cvar_SetValue("cd_nocd", Choice(i) ? 0.0f : 1.0f); });
    InitSpin(sound_quality, 120, sound_labels[3], "m_item_soundquality", lowhigh_names,
             Cvar_VariableValue("s_loadas8bit") == 0, MIF_INLINE, Sound_Quality);
    for (menuitem_s *i : {&sound_dll.generic, &sound_volume.generic, &sound_cd.generic, &sound_quality.generic})
        Menu_AddItem(&sound_page, i);
    Menu_Center(&sound_page);
    M_PushMenu(Sound_Draw, Sound_Key);
}

namespace {

// --- load-configuration page ---

constexpr int MAX_CONFIGS = 16;

menupage_s loadcfg_page;
menuitem_s loadcfg_items[MAX_CONFIGS];
// Names without ".cfg", serving both as item labels and as the source of the "exec" line. A
// leading "~" marks a file from the user folder.
char       config_names[MAX_CONFIGS][64];
int        config_count;

// A name that can be handed to "exec": letters, digits, "_", "-" and ".",
// no folder, no blank, no separator of commands.
bool PlainConfigName(const char *name)
{
    // Refusing a leading dot keeps out hidden files and names such as "..".
    if (!name[0] || name[0] == '.')
        return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold. "~" is not accepted, so a file's own name cannot be mistaken for one carrying the
    // user-folder mark.
    for (const char *p = name; *p; p++)
        if (!isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-' && *p != '.')
            return false;
    return true;
}

// The files of one folder's "*.cfg" listing, as bare names, `prefix` before each.
void CollectConfigs(const char *pattern, const char *prefix)
{
    // The limit of 16 is shared by both folders, so the second one only gets the places the first
    // has left.
    for (const char *s = Sys_FindFirst(pattern, 0, 0); s && config_count < MAX_CONFIGS; s = Sys_FindNext(0, 0)) {
        const char *base = strrchr(s, '/');
        base = base ? base + 1 : s;
        size_t n = strlen(base);
        // Needs at least one character before the extension, so a file called just ".cfg" is
        // skipped. The extension is compared without regard to case.
        if (n <= 4 || Q_stricmp(base + n - 4, ".cfg"))
            continue;
        char name[64];
        // Leaves room for the prefix and the closing zero: with "~" the stem may have up to 62
        // characters, without a prefix 63.
        if (n - 4 >= sizeof(name) - strlen(prefix))
            continue;  // a name that does not fit is left out, not cut
        snprintf(name, sizeof(name), "%s%.*s", prefix, static_cast<int>(n - 4), base);
        if (!PlainConfigName(name + strlen(prefix)))
            continue;
        Q_strncpyz(config_names[config_count++], name, 64);
    }
    // Reached on every path, even when nothing was found, so that the search is closed before
    // Find_Configs starts the next one.
    Sys_FindClose();
}

int Find_Configs()
{
    config_count = 0;
    char pattern[MAX_OSPATH];
    if (const char *dir = FS_GetPath("config")) {
        // A result as large as the buffer means the pattern was cut, and the folder is then
        // skipped rather than searched under a wrong path.
        if (snprintf(pattern, sizeof(pattern), "%s/config/*.cfg", dir) < static_cast<int>(sizeof(pattern)))
            CollectConfigs(pattern, "");
    }
    const char *user = Cvar_VariableString("userdir");
    if (!user[0])
        user = FS_Userdir();
    if (snprintf(pattern, sizeof(pattern), "%s/*.cfg", user) < static_cast<int>(sizeof(pattern))) {
        char folder[MAX_OSPATH];
        // The trailing slash makes FS_CreatePath create the last folder too, as it creates the
        // parts that end in a slash. This text is shorter than the pattern that has just fitted,
        // so it cannot be cut.
        snprintf(folder, sizeof(folder), "%s/", user);
        FS_CreatePath(folder);
        CollectConfigs(pattern, "~");
    }
    return config_count;
}

void LoadCfg_Select(menuitem_s *item)
{
    const char *name = config_names[item->index];
    char        line[128];
    // "~duel" becomes "exec duel.cfg" and "duel" becomes "exec config/duel.cfg". The command is
    // only queued here, and the page is popped before this function returns.
    if (name[0] == '~')
        snprintf(line, sizeof(line), "exec %s.cfg\n", name + 1);
    else
        snprintf(line, sizeof(line), "exec config/%s.cfg\n", name);
    Cbuf_AddText(line);
    M_PopMenu();
}

void        LoadCfg_Draw() { M_DrawPageFrame(&loadcfg_page, "m_banner_loadcfg", false); }
const char *LoadCfg_Key(int key) { return Default_MenuKey(&loadcfg_page, key); }

void M_Menu_LoadCfg_f()
{
    // With no usable file the page is not opened at all. The folders are listed again on each
    // opening, so new files appear.
    if (!Find_Configs())
        return;
    loadcfg_page.count = 0;
    for (int i = 0; i < config_count; i++) {
        // The stored name is itself the label buffer, hence the null label name. The index set
        // next leads LoadCfg_Select back to the same entry.
        Menu_InitItem(&loadcfg_items[i], MIK_ACTION, 20 * i, config_names[i], nullptr, 0, LoadCfg_Select);
        loadcfg_items[i].index = i;
        Menu_AddItem(&loadcfg_page, &loadcfg_items[i]);
    }
    Menu_Center(&loadcfg_page);
    M_PushMenu(LoadCfg_Draw, LoadCfg_Key);
}

}  // namespace

// Gives the two lowest key numbers bound to a row of the shown key page, with -1 for a missing
// one. The result depends on key_shown and doubletap, so it is meaningful only for the key page
// opened last.
void M_FindKeysForCommand(int row, int keys[2])
{
    keys[0] = keys[1] = -1;
    const char *command = RowCommand(row);
    if (!command)
        return;
    int found = 0;
    for (int k = 0; k < 256 && found < 2; k++)
        if (BindingMatches(k, command))
            keys[found++] = k;
}

void M_Menu_Options_f()
{
    Cvar_Get("m_banner_savedefaultcfg", "Save As Default", 0);
    options_page.count = 0;
    for (int i = 0; i < 11; i++) {
        Menu_InitItem(&options_items[i], MIK_ACTION, kOptionItems[i].y, options_labels[i], kOptionItems[i].label, 0,
                      kOptionItems[i].action);
        Menu_AddItem(&options_page, &options_items[i]);
    }
    Menu_Center(&options_page);
    M_PushMenu(Options_Draw, Options_Key);
}

void M_InitOptionPages()
{
    // Cvar_Get keeps a variable that already exists, so translated labels loaded earlier win over
    // these defaults and the repeated "+quickturn" label does no harm.
    for (const bindname_s &b : kBindNames)
        Cvar_Get(b.label, b.text, 0);
    // Until this has run the shared lists hold only null pointers, and the yes/no, off/on and
    // low/high rows would have no texts.
    FillGenericChoices();
    static const struct {
        const char *name;
        void (*f)();
    } commands[] = {
        {"menu_options", M_Menu_Options_f},  {"menu_action_keys", OpenKeys<0>}, {"menu_move_keys", OpenKeys<1>},
        {"menu_short_keys", OpenKeys<2>},    {"menu_dt_keys", OpenKeys<3>},     {"menu_mousecfg", M_Menu_Mouse_f},
        {"menu_cameracfg", M_Menu_Camera_f}, {"menu_misc", M_Menu_Misc_f},      {"menu_sound", M_Menu_Sound_f},
        {"menu_loadcfg", M_Menu_LoadCfg_f},  {"menu_video", M_Menu_Video_f},
    };
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.f);
}
