// The video settings page: one page per renderer with the same eight items;
// the renderer choice says which is shown and whose values are applied. Most
// changes take effect when the page is left, and only what changed since it
// was opened restarts the video.
#include "cl_local.h"
#include "menu.h"

#include <cstring>

namespace {

// Lets the player change the renderer, mode, picture and detail settings. VID_MenuInit records the
// current values in v and then builds both pages from the console variables, so it must run before
// the draw and key functions are used. Slider callbacks write their variables at once and, for
// most settings, copy the value to the hidden page. Leaving the page runs ApplyChanges, which
// writes the remaining choices, compares the results with the recorded values and raises
// vid_refresh_required where a restart is needed.
constexpr int SOFT_PAGE = 0, GL_PAGE = 1;

// The widgets of one page. Callbacks receive a pointer to an item's generic part and cast it back
// to the whole spin or slider item, which relies on generic being its first member.
struct videopage_s {
    menupage_s   page;
    spinitem_s   driver, mode, fullscreen;
    slideritem_s size, gamma, brightness, contrast, detail;
    // Text storage for the items: 0 is the driver, 1 the mode, 2 to 6 the sliders in order, 7 the
    // full-screen switch.
    char         labels[8][64];
};

struct video_s {
    videopage_s pages[2];
    // Index of the page being shown, SOFT_PAGE or GL_PAGE; the draw, key and apply code all go
    // through it.
    int         current;
    bool        set_up;  // the first set-up's variables exist
    // Values recorded when the page was opened, the baseline for deciding on a restart.
    float       gamma, brightness, contrast, detail, picmip, skinmip;
    char        gl_driver[MAX_QPATH];
} v;

const char *const kDriverNames[] = {"Software", "OpenGL", nullptr};
const char *const kModeNames[] = {"320 240", "400 300",  "512 384",   "640 480",   "800 600",
                                  "960 720", "1024 768", "1280 1024", "1600 1200", nullptr};
// Filled by VID_MenuInit from the loaded texts, with a null end mark like the other name lists.
const char       *yesno[3];

// Maps the detail level to the two mip variables: level 0 gives 1 and 2, level 1 gives 0 and 1,
// levels 2 and 3 both give 0 and 0. A level outside 0..3 leaves them as they were.
void SetMips(int detail)
{
    static const float mips[4][2] = {{1, 2}, {0, 1}, {0, 0}, {0, 0}};
    if (detail < 0 || detail > 3)
        return;
    Cvar_SetValue("gl_picmip", mips[detail][0]);
    Cvar_SetValue("gl_skinmip", mips[detail][1]);
}

// Finds the page the item is not on by comparing its parent's address, so the item must already
// have been added to a page.
videopage_s &Other(menuitem_s *item) { return item->parent == &v.pages[0].page ? v.pages[1] : v.pages[0]; }

// Both driver items and v.current change together, so the next draw shows the chosen renderer's
// page. The renderer itself is switched only later, in ApplyChanges.
void Driver_Changed(menuitem_s *item)
{
    int choice = reinterpret_cast<spinitem_s *>(item)->curvalue;
    v.pages[0].driver.curvalue = v.pages[1].driver.curvalue = v.current = choice;
    if (choice == SOFT_PAGE) {
        v.pages[0].mode.curvalue = static_cast<int>(Cvar_VariableValue("sw_mode"));
        v.pages[0].detail.curvalue = 1;
    }
}

void Mode_Changed(menuitem_s *item)
{
    if (item->parent != &v.pages[SOFT_PAGE].page)
        return;
    int mode = reinterpret_cast<spinitem_s *>(item)->curvalue;
    Cvar_SetValue("sw_mode", static_cast<float>(mode));
    Cvar_SetValue("vid_mode", static_cast<float>(mode));
}

float Slid(menuitem_s *item) { return reinterpret_cast<slideritem_s *>(item)->curvalue; }

// The slider runs from 3 to 10, so viewsize runs from 30 to 100.
void Size_Changed(menuitem_s *item) { Cvar_SetValue("viewsize", Slid(item) * 10); }

// The scale is reversed: slider 4 gives (16 - 4) / 16 = 0.75, and BuildPage turns 0.75 back into
// 4. The copy to the other page keeps the setting when the driver is switched.
void Gamma_Changed(menuitem_s *item)
{
    Other(item).gamma.curvalue = Slid(item);
    Cvar_SetValue("vid_gamma", (16 - Slid(item)) * 0.0625f);
}

void Brightness_Changed(menuitem_s *item)
{
    Other(item).brightness.curvalue = Slid(item);
    Cvar_SetValue("vid_brightness", Slid(item) * 0.0625f);
}

void Contrast_Changed(menuitem_s *item)
{
    Other(item).contrast.curvalue = Slid(item);
    Cvar_SetValue("vid_contrast", Slid(item) * 0.0625f);
}

void Detail_Changed(menuitem_s *item)
{
    Other(item).detail.curvalue = Slid(item);
    Cvar_SetValue("r_detail", Slid(item));
    // The slider value is truncated, so 2.6 selects level 2.
    SetMips(static_cast<int>(Slid(item)));
}

void ApplyChanges()
{
    // Detail_Changed has already written these, so a difference from the opening values means new
    // textures are needed. Going from level 1 to 2 changes gl_skinmip from 1 to 0 and restarts;
    // going from 2 to 3 changes neither.
    if (Cvar_VariableValue("gl_picmip") != v.picmip || Cvar_VariableValue("gl_skinmip") != v.skinmip)
        vid_refresh_required = true;
    videopage_s &cur = v.pages[v.current], &other = v.pages[v.current ^ 1];
    other.fullscreen.curvalue = cur.fullscreen.curvalue;
    other.brightness.curvalue = cur.brightness.curvalue;
    other.driver.curvalue = cur.driver.curvalue;

    if (Cvar_VariableValue("vid_fullscreen") != cur.fullscreen.curvalue) {
        // With always_grab set, a changed switch ends at full screen whichever way it was turned,
        // and the item is corrected to match.
        if (static_cast<int>(Cvar_VariableValue("always_grab"))) {
            Com_Printf("Forcing fullscreen mode (always_grab is set)!\n");
            cur.fullscreen.curvalue = 1;
            Cvar_SetValue("vid_fullscreen", 1);
        } else {
            Cvar_SetValue("vid_fullscreen", static_cast<float>(cur.fullscreen.curvalue));
            // Full screen starts at the origin, so a window position left from before is cleared.
            if (cur.fullscreen.curvalue) {
                Cvar_SetValue("vid_xpos", 0);
                Cvar_SetValue("vid_ypos", 0);
            }
            vid_refresh_required = true;
        }
    }

    Cvar_SetValue("vid_gamma", (16 - cur.gamma.curvalue) * 0.0625f);
    Cvar_SetValue("vid_brightness", cur.brightness.curvalue * 0.0625f);
    Cvar_SetValue("vid_contrast", cur.contrast.curvalue * 0.0625f);
    if (cur.driver.curvalue == SOFT_PAGE) {
        if (Cvar_VariableValue("m_origmode") != cur.mode.curvalue) {
            Cvar_SetValue("m_origmode", static_cast<float>(cur.mode.curvalue));
            Cvar_SetValue("vid_mode", static_cast<float>(cur.mode.curvalue));
            vid_refresh_required = true;
        }
        // Q_stricmp returns nonzero when the names differ, so this branch runs only if another
        // renderer is set.
        if (Q_stricmp(Cvar_VariableString("vid_ref"), "soft")) {
            Cvar_Set("vid_ref", "soft");
            vid_refresh_required = true;
        }
    } else if (Q_stricmp(Cvar_VariableString("vid_ref"), "glx")) {
        Cvar_Set("vid_ref", "glx");
        // Puts back the library name that VID_PreMenuInit saved, so it is in place when the
        // renderer loads.
        Cvar_Set("gl_driver", v.gl_driver);
        vid_refresh_required = true;
    }
    // Tested after the page's values are written, so the final settings are what is compared with
    // those at opening.
    if (Cvar_VariableValue("vid_gamma") != v.gamma || Cvar_VariableValue("vid_brightness") != v.brightness ||
        Cvar_VariableValue("vid_contrast") != v.contrast)
        vid_refresh_required = true;
}

void VID_MenuDraw()
{
    videopage_s &cur = v.pages[v.current];
    M_DrawBackground();
    if (cls.menu_alpha == 0 || !re.Draw_BigFont || !re.BF_Strlen)
        return;
    char title[64];
    M_FormatLabel(title, 3, "m_banner_video");
    re.Draw_BigFont(M_GetMenuX(re.BF_Strlen(title)), M_GetMenuY(&cur.page), title, cls.menu_alpha);
    Menu_AdjustCursor(&cur.page, 1);
    Menu_Draw(&cur.page);
}

const char *VID_MenuKey(int key)
{
    if (menu_state != MS_SHOWN)
        return nullptr;
    menupage_s *page = &v.pages[v.current].page;
    switch (key) {
    case K_ENTER:
    case K_ESCAPE:
    case K_KP_ENTER:
        // Enter and Escape take the same path: when Menu_SelectItem returns zero, the settings are
        // applied and the page closes. No key here discards changes.
        if (!Menu_SelectItem(page)) {
            S_StopAllSounds_Sounding();
            ApplyChanges();
            M_PopMenu();
        }
        return nullptr;
    case K_UPARROW:
    case K_KP_UPARROW:
        // The cursor may step outside the list for a moment; Menu_AdjustCursor gets the direction
        // of travel to settle it on an item.
        page->cursor--;
        Menu_AdjustCursor(page, -1);
        return "misc/menu2.wav";
    case K_DOWNARROW:
    case K_KP_DOWNARROW:
        page->cursor++;
        Menu_AdjustCursor(page, 1);
        return "misc/menu2.wav";
    case K_LEFTARROW:
    case K_KP_LEFTARROW:
        S_StopAllSounds_Sounding();
        Menu_SlideItem(page, -1);
        return nullptr;
    case K_RIGHTARROW:
    case K_KP_RIGHTARROW:
        S_StopAllSounds_Sounding();
        Menu_SlideItem(page, 1);
        return nullptr;
    default:
        return nullptr;
    }
}

// Fills one page from the current variables. It can be repeated, since the item count starts again
// from zero.
void BuildPage(videopage_s &p, int index)
{
    p.page.count = 0;
    p.driver.generic = {};
    Menu_InitItem(&p.driver.generic, MIK_SPIN, 0, p.labels[0], "m_item_driver", 0, Driver_Changed);
    p.driver.itemnames = kDriverNames;
    p.driver.curvalue = index;
    Menu_InitItem(&p.mode.generic, MIK_SPIN, 40, p.labels[1], "m_item_vidmode", 0, Mode_Changed);
    p.mode.itemnames = kModeNames;
    // The mode list has nine names, so the stored index is held to 0..8; a stored 12 shows as
    // "1600 1200".
    p.mode.curvalue = std::min(std::max(static_cast<int>(Cvar_VariableValue("m_origmode")), 0), 8);
    struct {
        slideritem_s &s;
        int           y;
        // Holds the label's text name, not a console variable; the variable's value is already
        // converted in value.
        const char   *var;
        float         lo, hi, value;
        unsigned      flags;
        void (*cb)(menuitem_s *);
    } sliders[] = {
        {p.size, 80, "m_item_screensize", 3, 10, Cvar_VariableValue("viewsize") * 0.1f, 0, Size_Changed},
        {p.gamma, 120, "m_item_gamma", 0, 16, 16 - Cvar_VariableValue("vid_gamma") * 16, MIF_SILENT, Gamma_Changed},
        {p.brightness, 160, "m_item_brightness", 0, 16, Cvar_VariableValue("vid_brightness") * 16, MIF_SILENT,
         Brightness_Changed},
        {p.contrast, 200, "m_item_contrast", 1.6f, 14.4f, Cvar_VariableValue("vid_contrast") * 16, MIF_SILENT,
         Contrast_Changed},
        {p.detail, 240, "m_item_detail", 0, 3, static_cast<float>(static_cast<int>(Cvar_VariableValue("r_detail"))), 0,
         Detail_Changed},
    };
    int label = 2;
    for (auto &s : sliders) {
        Menu_InitItem(&s.s.generic, MIK_SLIDER, s.y, p.labels[label++], s.var, s.flags, s.cb);
        s.s.minvalue = s.lo;
        s.s.maxvalue = s.hi;
        s.s.curvalue = s.value;
    }
    // This item has no callback; its value is read only when ApplyChanges runs.
    Menu_InitItem(&p.fullscreen.generic, MIK_SPIN, 300, p.labels[7], "m_item_fullscreen", MIF_INLINE);
    p.fullscreen.itemnames = yesno;
    p.fullscreen.curvalue = Cvar_VariableValue("vid_fullscreen") != 0;
    for (menuitem_s *i : {&p.driver.generic, &p.mode.generic, &p.size.generic, &p.gamma.generic, &p.brightness.generic,
                          &p.contrast.generic, &p.detail.generic, &p.fullscreen.generic})
        Menu_AddItem(&p.page, i);
    Menu_Center(&p.page);
}

}  // namespace

// Creates the variables the page depends on and brings v.current in line with vid_ref. Steps
// guarded by set_up happen on the first call only; the rest repeat at every opening.
void VID_PreMenuInit()
{
    Q_strncpyz(v.gl_driver, Cvar_Get("gl_driver", "libGL.so", CVAR_ARCHIVE)->string, sizeof(v.gl_driver));
    if (!v.set_up) {
        Cvar_Get("vid_ref", "soft", CVAR_ARCHIVE);
        vid_refresh_required = true;
    }
    Cvar_Get("sw_mode", "0", CVAR_ARCHIVE);
    Cvar_Get("gl_mode", "4", CVAR_ARCHIVE);
    if (!v.set_up) {
        bool soft = !strcmp(Cvar_VariableString("vid_ref"), "soft");
        // The starting mode comes from the chosen renderer's own variable, which is why sw_mode
        // and gl_mode are created first.
        Cvar_Get("vid_mode", Cvar_VariableString(soft ? "sw_mode" : "gl_mode"), 0);
        v.current = soft ? SOFT_PAGE : GL_PAGE;
        Cvar_FullSet("gl_ext_palettedtexture", "0", CVAR_ARCHIVE | CVAR_NOSET);
        vid_refresh_required = true;
        v.set_up = true;
    }
    if (!Cvar_FindVar("viewsize"))
        Cvar_Get("viewsize", "100", CVAR_ARCHIVE);
    // 30 matches the screen size slider's lower end of 3.
    if (Cvar_VariableValue("viewsize") < 30)
        Cvar_Set("viewsize", "30");
    const char *ref = Cvar_VariableString("vid_ref");
    // A vid_ref that is neither name leaves the page choice unchanged.
    if (!Q_stricmp(ref, "soft"))
        v.current = v.pages[0].driver.curvalue = v.pages[1].driver.curvalue = SOFT_PAGE;
    else if (!Q_stricmp(ref, "glx"))
        v.current = v.pages[0].driver.curvalue = v.pages[1].driver.curvalue = GL_PAGE;
    if (Cvar_VariableValue("vid_fullscreen")) {
        Cvar_SetValue("vid_xpos", 0);
        Cvar_SetValue("vid_ypos", 0);
    }
    SetMips(static_cast<int>(Cvar_VariableValue("r_detail")));
}

void VID_MenuInit()
{
    // Must come before the values are recorded: it sets the mip variables from r_detail, and
    // recording older ones would look like a change on leaving.
    VID_PreMenuInit();
    v.gamma = Cvar_VariableValue("vid_gamma");
    v.brightness = Cvar_VariableValue("vid_brightness");
    v.contrast = Cvar_VariableValue("vid_contrast");
    v.detail = Cvar_VariableValue("r_detail");
    v.picmip = Cvar_VariableValue("gl_picmip");
    v.skinmip = Cvar_VariableValue("gl_skinmip");
    // Clamped before BuildPage reads it, so the detail slider starts within its range.
    Cvar_SetValue("r_detail", ClampCvar(0, 3, Cvar_VariableValue("r_detail")));
    yesno[0] = m_generic_texts[0];
    yesno[1] = m_generic_texts[1];
    yesno[2] = nullptr;
    BuildPage(v.pages[0], 0);
    BuildPage(v.pages[1], 1);
    // BuildPage set each driver item to its own page's index; this makes both name the renderer in
    // use.
    v.pages[0].driver.curvalue = v.pages[1].driver.curvalue = v.current;
}

void M_Menu_Video_f()
{
    // Run at each opening, so changes are measured from this visit and the items show current
    // values.
    VID_MenuInit();
    M_PushMenu(VID_MenuDraw, VID_MenuKey);
}
