// The least of the screen, console and menus that the client calls so far:
// the loading plaque, centre prints and obituaries kept as text and echoed
// to the console output, and key destinations for the console and menu
// keys. The screen, console and menu issues replace these.
#include "cl_local.h"

#include <cstring>

centreprint_s scr_centre;

void Con_Print(const char *text)
{
    // no console buffer yet: text reaches standard output and the log only
}

void Con_ToggleConsole_f()
{
    Key_ClearStates();
    cls.key_dest = cls.key_dest == key_console ? key_game : key_console;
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

// One frame: the view (without a world until the world's drawing data
// loads), then the 2D layer, presented by the renderer.
void SCR_UpdateScreen()
{
    if (!reflib_active || cls.disable_screen || !re.BeginFrame || viddef.width <= 0)
        return;
    re.BeginFrame(0);
    viewdef_s view{};
    view.width = viddef.width;
    view.height = viddef.height;
    view.fov_x = view.fov_y = 90;
    view.time = static_cast<float>(cl.time) * 0.001f;
    view.view_flags = RDF_NO_WORLD;
    re.RenderFrame(&view);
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
