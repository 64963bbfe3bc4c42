// The least of the screen and menus that the client calls so far: the
// loading plaque, centre prints and obituaries kept as text and echoed to
// the console, the dirty rectangle, a frame of HUD and console, and key
// destinations for the menu keys. The screen and menu issues replace these.
#include "cl_local.h"
#include "cl_view.h"
#include "console.h"

#include <algorithm>
#include <cstring>

centreprint_s scr_centre;
int           scr_loading_step;

namespace {

struct dirty_s {
    int x1 = 9999, y1 = 9999, x2 = -9999, y2 = -9999;
} scr_dirty;

}  // namespace

const playerstate_s &CL_CurrentPlayerState()
{
    // before the first valid frame a blank state draws an empty HUD
    static const playerstate_s blank{};
    return cl.frame.valid ? cl.frame.playerstate : blank;
}

void SCR_AddDirtyPoint(int x, int y)
{
    if (x < scr_dirty.x1)
        scr_dirty.x1 = x;
    if (x > scr_dirty.x2)
        scr_dirty.x2 = x;
    if (y < scr_dirty.y1)
        scr_dirty.y1 = y;
    if (y > scr_dirty.y2)
        scr_dirty.y2 = y;
}

void SCR_BeginLoadingPlaque()
{
    cls.disable_screen = 1;
    cls.disable_servercount = cl.servercount;
}

void SCR_EndLoadingPlaque()
{
    cls.disable_screen = 0;
}

void SCR_ViewRect(int *x, int *y, int *width, int *height)
{
    *x = 0;
    *y = 0;
    *width = std::max(viddef.width, 1);
    *height = std::max(viddef.height, 1);
}

// The loading bar's step of the level preparation; each step is a redraw.
void UpdateLoading(int step)
{
    scr_loading_step = step;
}

// One frame: the world from the camera once the level is prepared (a blank
// view before), the HUD, then the console or its notify lines, presented
// by the renderer.
void SCR_UpdateScreen()
{
    if (!reflib_active || cls.disable_screen || !con.initialized || !re.BeginFrame || viddef.width <= 0)
        return;
    re.BeginFrame(0);
    const playerstate_s &ps = CL_CurrentPlayerState();
    bool                 playing = cls.state == ca_active && cl.refresh_prepared;
    if (playing) {
        V_RenderView(0);
    } else {
        viewdef_s view{};
        view.width = viddef.width;
        view.height = viddef.height;
        view.fov_x = view.fov_y = 90;
        view.time = static_cast<float>(cl.time) * 0.001f;
        view.view_flags = RDF_NO_WORLD;
        if (re.RenderFrame)
            re.RenderFrame(&view);
    }

    if (playing) {
        SCR_DrawStats(ps);
        SCR_DrawLayout(ps);
    }
    Con_CheckResize();
    if (cls.state == ca_disconnected || cls.state == ca_connecting || !playing)
        Con_DrawConsole(1.0f);
    else if (cls.key_dest == key_console)
        Con_DrawConsole(0.5f);
    else if (cls.key_dest == key_game || cls.key_dest == key_message)
        Con_DrawNotify();
    re.EndFrame();
}

void SCR_CenterPrint(const char *text, int colour, int mode)
{
    Q_strncpyz(scr_centre.text, text, sizeof(scr_centre.text));
    scr_centre.colour = colour;
    scr_centre.mode = mode;
    scr_centre.count++;
    Com_ColourPrintf(colour, "%s\n", text);
}

void SCR_ObituaryPrint(const char *text, int slot1, int slot2, int colour)
{
    // the obituary names its two players by slot; drawing them comes later
    Com_ColourPrintf(colour, "%s\n", text);
}

void M_Menu_Main_f() { cls.key_dest = key_menu; }

void M_Keydown(int key)
{
    if (key == K_ESCAPE)
        M_ForceMenuOff();
}

void M_ForceMenuOff()
{
    if (cls.key_dest == key_menu)
        cls.key_dest = key_game;
}
