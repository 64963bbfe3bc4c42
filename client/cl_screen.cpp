// The screen of each frame: the view sized inside the screen, the border
// cleared only where something changed, the HUD, and the overlays in their
// fixed order (network icon, player names, cinematic bars, centre print,
// console, pause text, loading screen); with the centre print, obituary
// texts, the loading plaque and the render timing. Slot numbers and texts
// from the server are checked here.
#include "cl_local.h"
#include "cl_view.h"
#include "console.h"
#include "menu.h"
#include "platform/cdaudio.h"
#include "qcommon/dmflags.h"
#include "qcommon/fx_api.h"  // the effects library's world-map table

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

// The centre print now held. SCR_CenterPrint fills it and SCR_CheckDrawCenterString draws it for
// as long as scr.centre_time_off stays above zero.
centreprint_s scr_centre;
int           scr_loading_step;
// The view's rectangle in screen pixels. CalcVrect recomputes it for each eye before TileClear and
// DrawNet read it.
screenrect_s  scr_vrect;

namespace {

// A box in inclusive pixel coordinates. The starting values are inside out, so the first point
// added sets all four edges, and an untouched box has y2 below y1, which TileClear takes as
// nothing to clear.
struct dirty_s {
    int x1 = 9999, y1 = 9999, x2 = -9999, y2 = -9999;
};

// State shared by the drawing code and the loading plaque. The boxes in old_dirty are those of the
// last two clears, newest first.
struct screen_s {
    bool    initialized;
    dirty_s dirty, old_dirty[2];
    float   centre_time_off;  // seconds the centre print still shows
    bool    loading;          // a level is loading
    bool    draw_loading;     // the loading screen is drawn
    int     bar_width;        // pixels of the loading bar
} scr;

// The step count at which the loading bar is full; UpdateLoading holds larger steps to it.
constexpr int LOADING_STEPS = 6;

cvar_s *viewsize, *scr_showpause, *scr_centertime, *scr_drawall, *scr_item_paused, *scr_item_loading, *shownames;

// 128 views turning a full circle, in one frame with an argument, else one
// frame each.
void TimeRefresh_f()
{
    if (cls.state != ca_active || !cl.refresh_prepared || !re.RenderFrame || !re.BeginFrame || !re.EndFrame)
        return;
    constexpr int VIEWS = 128;
    int           start = Sys_Milliseconds();
    // The loop overwrites the yaw of the live view, so it is kept here and put back at the end.
    float         yaw = cl.refdef.view_angles[YAW];
    bool          one_frame = Cmd_Argc() == 2;
    int           coverage = 0;
    if (one_frame)
        re.BeginFrame(0);
    for (int i = 0; i < VIEWS; i++) {
        // Steps of 2.8125 degrees: view 32 looks along 90, and view 127 stops one step short of
        // the full circle.
        cl.refdef.view_angles[YAW] = static_cast<float>(i) * (360.0f / VIEWS);
        if (!one_frame)
            re.BeginFrame(0);
        coverage = re.RenderFrame(&cl.refdef);
        if (!one_frame)
            re.EndFrame();
    }
    if (one_frame)
        re.EndFrame();
    cl.refdef.view_angles[YAW] = yaw;
    // a clock that did not move still gives a rate, not a division by zero
    float seconds = std::max(Sys_Milliseconds() - start, 1) / 1000.0f;
    Com_Printf("SCR_TimeRefresh: %d pixels, %f seconds (%f fps)\n", coverage, seconds, VIEWS / seconds);
}

// No limit is applied here. CalcVrect pulls the value back into 30..100 when the next frame is
// drawn, so a step up from 100 stores 110 only until then.
void SizeUp_f() { Cvar_SetValue("viewsize", viewsize->value + 10); }
void SizeDown_f() { Cvar_SetValue("viewsize", viewsize->value - 10); }
void Loading_f() { SCR_BeginLoadingPlaque(); }

// Passes a sky name, a rotation and an axis to the renderer. A missing rotation counts as 0, and
// the axis stays straight up unless all three of its numbers are given.
void Sky_f()
{
    if (Cmd_Argc() < 2) {
        Com_Printf("Usage: sky <basename> <rotate> <axis x y z>\n");
        return;
    }
    float  rotate = Cmd_Argc() > 2 ? static_cast<float>(atof(Cmd_Argv(2))) : 0;
    vec3_t axis = {0, 0, 1};
    // Six arguments are the command itself, the name, the rotation and x, y, z. With any other
    // count the axis numbers are ignored as a whole, so a half-typed axis is not mixed with the
    // default.
    if (Cmd_Argc() == 6)
        for (int i = 0; i < 3; i++)
            axis[i] = static_cast<float>(atof(Cmd_Argv(3 + i)));
    if (re.SetSky)
        re.SetSky(Cmd_Argv(1), rotate, axis);
}

void GammaUp_f()
{
    float g = Cvar_VariableValue("vid_gamma");
    if (g < 4)
        Cvar_SetValue("vid_gamma", g + 0.1f);
}

void GammaDown_f()
{
    float g = Cvar_VariableValue("vid_gamma");
    if (g > 0.1f)
        Cvar_SetValue("vid_gamma", g - 0.1f);
}

// Turns the viewsize percentage into a centred rectangle. The cvar itself is corrected first, so
// the stored setting is also brought into 30..100.
void CalcVrect()
{
    if (viewsize->value < 30)
        Cvar_Set("viewsize", "30");
    if (viewsize->value > 100)
        Cvar_Set("viewsize", "100");
    int size = static_cast<int>(viewsize->value);
    // Width is rounded down to a multiple of 8 and height to an even number. At 1024 x 768 and
    // viewsize 70, 716 becomes 712 and 537 becomes 536, which puts the corner at 156, 116.
    scr_vrect.width = (viddef.width * size / 100) & ~7;
    scr_vrect.height = (viddef.height * size / 100) & ~1;
    scr_vrect.x = (viddef.width - scr_vrect.width) / 2;
    scr_vrect.y = (viddef.height - scr_vrect.height) / 2;
}

// How much of the screen's height the console covers: all of it until the level is active and
// prepared, half while it is open in play, otherwise none.
float ConsoleFraction()
{
    if (cls.state == ca_disconnected || cls.state == ca_connecting || cls.state != ca_active || !cl.refresh_prepared)
        return 1.0f;
    return cls.key_dest == key_console ? 0.5f : 0.0f;
}

// Repaints the border around a reduced view, but only inside the box that covers what was drawn
// this time and in the two clears before. CalcVrect must have run first, since the strips are cut
// along scr_vrect.
void TileClear()
{
    if (scr_drawall->value)
        SCR_DirtyScreen();
    // No border is visible in these cases. The dirty box is neither used nor reset on this path,
    // so it goes on growing and is cleared in full once a border shows again.
    if (ConsoleFraction() == 1.0f || viewsize->value == 100 || cl.cinematictime > 0)
        return;

    // Joining the two older boxes means a spot drawn on once is wiped again in the next two
    // clears, which also reaches it when the renderer alternates between buffers.
    dirty_s clear = scr.dirty;
    for (const dirty_s &old : scr.old_dirty) {
        clear.x1 = std::min(clear.x1, old.x1);
        clear.y1 = std::min(clear.y1, old.y1);
        clear.x2 = std::max(clear.x2, old.x2);
        clear.y2 = std::max(clear.y2, old.y2);
    }
    // The older box must move down before the newer one overwrites it.
    scr.old_dirty[1] = scr.old_dirty[0];
    scr.old_dirty[0] = scr.dirty;
    scr.dirty = dirty_s{};

    // Rows under the console are left out, as it will cover them: at height 480 with the console
    // half down, clearing starts at row 240.
    clear.y1 = std::max(clear.y1, static_cast<int>(viddef.height * ConsoleFraction()));
    if (clear.y2 <= clear.y1 || !re.Draw_TileClear)
        return;

    // Up to four strips are tiled: above, below, left and right of the view. With a 448 x 336 view
    // at 96, 72 on a dirty 640 x 480 screen, the top strip is rows 0 to 71 and the bottom one 408
    // to 479. The sides then take only rows 72 to 407, in columns 0 to 95 and 544 to 639.
    const char         *tile = "misc/backtile.m8";
    const screenrect_s &v = scr_vrect;
    if (clear.y1 < v.y) {
        int bottom = std::min(clear.y2, v.y - 1);
        re.Draw_TileClear(clear.x1, clear.y1, clear.x2 - clear.x1 + 1, bottom - clear.y1 + 1, tile);
        // The box shrinks after each strip, so the later strips do not paint the same corners
        // again.
        clear.y1 = v.y;
    }
    if (clear.y2 >= v.y + v.height) {
        int top = std::max(clear.y1, v.y + v.height);
        re.Draw_TileClear(clear.x1, top, clear.x2 - clear.x1 + 1, clear.y2 - top + 1, tile);
        clear.y2 = v.y + v.height - 1;
    }
    if (clear.x1 < v.x) {
        int right = std::min(clear.x2, v.x - 1);
        re.Draw_TileClear(clear.x1, clear.y1, right - clear.x1 + 1, clear.y2 - clear.y1 + 1, tile);
        clear.x1 = v.x;
    }
    if (clear.x2 >= v.x + v.width) {
        int left = std::max(clear.x1, v.x + v.width);
        re.Draw_TileClear(left, clear.y1, clear.x2 - left + 1, clear.y2 - clear.y1 + 1, tile);
    }
}

// Shows the network icon once more than 62 sent packets are unacknowledged, just short of the
// CMD_BACKUP commands the client keeps.
void DrawNet()
{
    if (cls.netchan.out_sequence - cls.netchan.in_acked <= 62 || !re.Draw_Pic)
        return;
    re.Draw_Pic(scr_vrect.x + 16, scr_vrect.y + 16, "misc/net.m8");
}

void DrawCinematicBars()
{
    if (cls.key_dest == key_console || !CL_CurrentPlayerState().cinematic_freeze || !re.Draw_Fill)
        return;
    // The bars scale with the screen but differ in height: at 480 rows the top one is 48 and the
    // bottom one 64, at 1080 they are 108 and 144.
    int b = viddef.height * 64 / 480;
    re.Draw_Fill(0, 0, viddef.width, viddef.height / 10, 0, 0, 0);
    re.Draw_Fill(0, viddef.height - b, viddef.width, b, 0, 0, 0);
}

}  // namespace

// Splits text at newlines and wraps lines wider than the given columns. The pieces are views into
// the caller's text: they are not null-terminated and hold only while that text lives. Empty lines
// are kept, and empty text gives one empty line.
std::vector<std::string_view> SCR_CentreLines(std::string_view text, int columns)
{
    std::vector<std::string_view> lines;
    // A width of zero would cut nothing off a long line and the inner loop would not end.
    columns = std::max(columns, 1);
    for (;;) {
        size_t           end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A line too wide goes on below rather than off the screen's edge.
        while (line.size() > static_cast<size_t>(columns)) {
            // The search includes the position just past the limit, so a word that fits exactly
            // stays whole: at 5 columns "hello world" is cut at index 5 into "hello" and "world".
            size_t cut = line.rfind(' ', static_cast<size_t>(columns));
            bool   in_word = cut == std::string_view::npos || cut == 0;
            lines.push_back(line.substr(0, in_word ? columns : cut));
            // The space at the cut is dropped. A word with no usable space before the limit is
            // split at the limit and loses no character.
            line.remove_prefix(in_word ? columns : cut + 1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

void SCR_CheckDrawCenterString()
{
    scr.centre_time_off -= cls.frametime;
    if (scr.centre_time_off <= 0)
        return;
    const std::vector<std::string_view> lines = SCR_CentreLines(scr_centre.text, std::min(60, viddef.width / 8));
    const int                           count = static_cast<int>(lines.size());
    // Mode 1 sits low on the screen, any other mode a little above the middle.
    float                               at = scr_centre.mode == 1 ? 0.9f : 0.4f;
    // The block moves up by half its lines, rounded down: three lines at height 480 start at 192 -
    // 8 = 184.
    int                                 y = static_cast<int>(viddef.height * at - static_cast<float>(count / 2 * 8));
    for (std::string_view line : lines) {
        int n = static_cast<int>(line.size());
        int x = (viddef.width - 8 * n) / 2;
        // Both corners of each line are marked, so TileClear can wipe the text from the border in
        // later frames.
        SCR_AddDirtyPoint(x, y);
        // The length has to be passed, because the line is a view that ends inside the longer
        // text.
        DrawString(x, y, line.data(), Con_PaletteColour(scr_centre.colour), static_cast<unsigned>(n));
        y += 8;
        SCR_AddDirtyPoint(x + 8 * n, y);
    }
}

namespace {

// The big-font text with its backing picture, on the 640 x 480 screen.
void DrawBanner(const char *item)
{
    if (!re.BF_Strlen || !re.Draw_StretchPic || !re.Draw_BigFont)
        return;
    char text[66];
    text[0] = 3;  // the second big font
    // At most 63 characters and the terminator are copied after the font byte, which stays within
    // the 66 bytes.
    Q_strncpyz(text + 1, item, 64);
    int w = re.BF_Strlen(text);
    int x = (640 - w) >> 1;
    // The backing reaches 16 pixels past the text on either side: a width of 100 puts the text at
    // 270 and a picture 132 wide at 254.
    re.Draw_StretchPic(x - 16, 48, w + 32, 48, "misc/textback.m32", 1.0f, true);
    re.Draw_BigFont(x, 80, text, 1.0f);
}

// Draws the pause text, and also ends a pause that is not allowed: with several clients or no
// local server the cvar is set back to 0.
void DrawPause()
{
    if (!scr_showpause->value || !paused->value)
        return;
    if (Cvar_VariableValue("maxclients") > 1 || !Com_ServerState()) {
        Cvar_SetValue("paused", 0);  // pausing belongs to a local single-player game
        return;
    }
    DrawBanner(scr_item_paused->string);
}

}  // namespace

// The level number is the server's text: only a row the library's table
// holds is read, and rows 0 and 1 carry no map.
const levelmap_s *M_WorldMapRow()
{
    if (!fxlib_active || !fxe.GetLMI || !fxe.GetLMIMax)
        return nullptr;
    const int n = atoi(cl.configstrings[CS_LEVEL_NUMBER]);
    // An empty or non-numeric string also lands here, since atoi gives 0 for it.
    if (n <= 1)
        return nullptr;
    if (n >= fxe.GetLMIMax()) {
        Com_DPrintf("Error : Invalid map index\n");
        return nullptr;
    }
    const auto *rows = static_cast<const levelmap_s *>(fxe.GetLMI());
    return rows ? &rows[n] : nullptr;
}

// Draws the level's own map book, or the general world map when M_WorldMapRow finds no row. A row
// that names no book draws nothing.
void M_Map_Draw_World()
{
    if (!re.Draw_BookPic)
        return;
    if (const levelmap_s *row = M_WorldMapRow()) {
        if (row->world_book)
            re.Draw_BookPic(viddef.width, viddef.height, row->world_book, cls.menu_zoom);
        return;
    }
    re.Draw_BookPic(viddef.width, viddef.height, "book/back/b_worldmap.bk", cls.menu_zoom);
}

namespace {

// The world map with the loading text and bar, for a local single-player game only; a remote
// server, coop or deathmatch shows none of it.
void DrawLoading()
{
    if (!scr.draw_loading || strcmp(cls.servername, "localhost") || Cvar_VariableValue("coop") ||
        Cvar_VariableValue("deathmatch"))
        return;
    // A menu left open across the load keeps its own book size and fade.
    const float alpha = cls.menu_alpha, zoom = cls.menu_zoom;
    // The map is drawn at cls.menu_zoom, so full size has to be set for the call and the menu's
    // values restored after it.
    cls.menu_alpha = cls.menu_zoom = 1.0f;
    M_Map_Draw_World();
    cls.menu_alpha = alpha;
    cls.menu_zoom = zoom;
    DrawBanner(scr_item_loading->string);
    if (!re.Draw_StretchPic)
        return;
    re.Draw_StretchPic(49, 432, 70, 16, "icons/breath2.m8", 1.0f, true);
    // The bar is at most 64 pixels wide, from 52 to 116, and so stays within the 70-pixel picture
    // that starts at 49.
    re.Draw_StretchPic(52, 432, scr.bar_width, 16, "icons/breath.m8", 1.0f, true);
}

// Chooses between a full console, the half-height one and the notify lines. The menu case has to
// come first, because ConsoleFraction also gives 1 when no level is running.
void DrawConsole()
{
    if (!con.initialized)
        return;
    Con_CheckResize();
    float f = ConsoleFraction();
    // Menus over no game (the credits at the end, the main menu before the
    // attract demo is in) stand on an empty screen, not on the console.
    if (cls.key_dest == key_menu && (cls.state != ca_active || !cl.refresh_prepared)) {
        if (re.Draw_Fill)
            re.Draw_Fill(0, 0, viddef.width, viddef.height, 0, 0, 0);
        SCR_DirtyScreen();
        return;
    }
    if (cls.state == ca_disconnected || cls.state == ca_connecting) {
        Con_DrawConsole(1.0f);
    } else if (cls.state != ca_active || !cl.refresh_prepared) {
        Con_DrawConsole(1.0f);
        SCR_DirtyScreen();
    } else if (f > 0) {
        Con_DrawConsole(f);
    } else if (cls.key_dest == key_game || cls.key_dest == key_message) {
        Con_DrawNotify();
    }
}

// The name of the player with this 1-based client number, or none.
const char *ClientName(int number)
{
    if (number < 1 || number > MAX_CLIENTS)
        return nullptr;
    return cl.clientinfo[number - 1].name;
}

}  // namespace

// The result refers to the client's live frame, not to a copy, so its contents change when another
// snapshot is read.
const playerstate_s &CL_CurrentPlayerState()
{
    // before the first valid frame a blank state draws an empty HUD
    static const playerstate_s blank{};
    return cl.frame.valid ? cl.frame.playerstate : blank;
}

// The names of the players this player sees, over their heads; slots come
// from the snapshot and the configstrings, so both are held to the client
// array.
void SCR_DrawNames(const playerstate_s &ps)
{
    if (!shownames || !shownames->value || !re.Draw_Name)
        return;
    // The count is text from the server, so it is clamped before it bounds the loop over
    // clientinfo.
    int                 count = std::clamp(atoi(cl.configstrings[CS_MAXCLIENTS]), 0, MAX_CLIENTS);
    // The height of the name above the player's origin: shownames 1 gives 32 units, 2 gives 0.
    float               raise = 64 - 32 * shownames->value;
    // A player must be both reported as in view and present in the frame being shown. Bit i in
    // either mask stands for slot i, entity i + 1.
    unsigned            seen = static_cast<unsigned>(ps.players_in_view) & cl.player_present;
    int                 dm = ps.deathmatch_flags;
    // playernum is -1 during a cinematic level, so the base record stands in for the player's own.
    const clientinfo_s *self = cl.playernum >= 0 && cl.playernum < MAX_CLIENTS ? &cl.clientinfo[cl.playernum]
                                                                               : &cl.baseclientinfo;
    for (int i = 0; i < count; i++) {
        if (!cl.configstrings[CS_PLAYERSKINS + i][0] || !(seen & (1u << i)))
            continue;
        const clientinfo_s &ci = cl.clientinfo[i];
        uint32_t            colour = Con_PaletteColour(static_cast<int>(Cvar_VariableValue("colour_names")));
        if (dm & (DF_MODELTEAMS | DF_SKINTEAMS)) {
            // When both team flags are set, the model decides and the skin is not compared.
            bool team = dm & DF_MODELTEAMS ? !Q_stricmp(ci.model_name, self->model_name)
                                           : !Q_stricmp(ci.skin_name, self->skin_name);
            colour = Con_PaletteColour(team ? 2 : 1);
        }
        vec3_t at = {ci.origin[0], ci.origin[1], ci.origin[2] + raise};
        re.Draw_Name(at, ci.name, colour);
    }
}

// Registers the cvars and commands. Several cvars are not kept in a pointer, as they are looked up
// by name where they are used, such as the graph switches in SCR_UpdateScreen.
void SCR_Init()
{
    viewsize = Cvar_Get("viewsize", "100", CVAR_ARCHIVE);
    Cvar_Get("scr_showturtle", "0", 0);
    scr_showpause = Cvar_Get("scr_showpause", "1", 0);
    scr_centertime = Cvar_Get("scr_centertime", "2.5", 0);
    Cvar_Get("scr_printspeed", "8", 0);
    Cvar_Get("scr_netgraph", "0", 0);
    Cvar_Get("scr_timegraph", "0", 0);
    Cvar_Get("scr_debuggraph", "0", 0);
    Cvar_Get("scr_graphheight", "112", 0);
    Cvar_Get("scr_graphscale", "0.2", 0);
    scr_drawall = Cvar_Get("scr_drawall", "0", 0);
    Cvar_Get("scr_statbar", "1", 0);
    scr_item_paused = Cvar_Get("scr_item_paused", "Paused", 0);
    scr_item_loading = Cvar_Get("scr_item_loading", "Loading", 0);
    Cvar_Get("r_fog", "0", 0);
    Cvar_Get("r_fog_density", "0", 0);
    Cvar_Get("gl_lostfocus_broken", "0", 0);
    shownames = Cvar_Get("shownames", "0", CVAR_ARCHIVE);
    Cmd_AddCommand("timerefresh", TimeRefresh_f);
    Cmd_AddCommand("loading", Loading_f);
    Cmd_AddCommand("sizeup", SizeUp_f);
    Cmd_AddCommand("sizedown", SizeDown_f);
    Cmd_AddCommand("sky", Sky_f);
    Cmd_AddCommand("vid_gamma_up", GammaUp_f);
    Cmd_AddCommand("vid_gamma_down", GammaDown_f);
    // Set last: SCR_UpdateScreen draws nothing before this, so the cvar pointers are in place by
    // the first frame.
    scr.initialized = true;
}

// Recomputes the rectangle and hands it out, with the whole screen as the answer before SCR_Init.
// Width and height are given as at least 1, though scr_vrect itself may hold 0 on a tiny screen.
void SCR_ViewRect(int *x, int *y, int *width, int *height)
{
    if (viewsize)
        CalcVrect();
    else
        scr_vrect = {0, 0, viddef.width, viddef.height};
    *x = scr_vrect.x;
    *y = scr_vrect.y;
    *width = std::max(scr_vrect.width, 1);
    *height = std::max(scr_vrect.height, 1);
}

// Grows this frame's dirty box to take in one pixel. Code that draws over the border marks two
// opposite corners of what it drew.
void SCR_AddDirtyPoint(int x, int y)
{
    dirty_s &d = scr.dirty;
    d.x1 = std::min(d.x1, x);
    d.x2 = std::max(d.x2, x);
    d.y1 = std::min(d.y1, y);
    d.y2 = std::max(d.y2, y);
}

void SCR_DirtyScreen()
{
    SCR_AddDirtyPoint(0, 0);
    SCR_AddDirtyPoint(viddef.width - 1, viddef.height - 1);
}

void UpdateLoading(int step)
{
    scr_loading_step = step;
    // Integer arithmetic over 64 pixels: step 3 gives 32, step 2 gives 21, and step 6 or more
    // gives the full 64.
    scr.bar_width = std::min(step, LOADING_STEPS) * 64 / LOADING_STEPS;
    SCR_UpdateScreen();
}

bool SCR_LoadingShown() { return scr.draw_loading; }

bool SCR_Loading() { return scr.loading; }

// Silences the old level, draws the loading screen once and then stops screen updates until
// SCR_EndLoadingPlaque.
void SCR_BeginLoadingPlaque()
{
    S_StopAllSounds();
    cl.sound_prepared = false;
    CDAudio_Stop();
    // Set before the early return, so SCR_Loading reports a load even when the plaque is not put
    // up, as in developer mode or with the console open.
    scr.loading = true;
    if (cls.disable_screen || Cvar_VariableValue("developer") || cls.key_dest == key_console)
        return;
    if (cl.cinematictime <= 0)
        scr.draw_loading = true;
    scr.bar_width = 0;
    // The plaque has to be drawn before disable_screen is set, as SCR_UpdateScreen returns at once
    // afterwards.
    SCR_UpdateScreen();
    cls.disable_screen = 1;
    cls.disable_servercount = cl.servercount;
}

void SCR_EndLoadingPlaque()
{
    cls.disable_screen = 0;
    scr.loading = false;
    scr.draw_loading = false;
    Con_ClearNotify();
}

// One frame: the view inside its rectangle once the level is prepared,
// the HUD and the overlays, presented by the renderer once for both eyes.
void SCR_UpdateScreen()
{
    if (!reflib_active || cls.disable_screen || !scr.initialized || !re.BeginFrame || viddef.width <= 0)
        return;
    cvar_s *sep_var = Cvar_Get("cl_stereo_separation", "0.4", CVAR_ARCHIVE);
    if (sep_var->value > 1)
        Cvar_SetValue("cl_stereo_separation", 1);
    else if (sep_var->value < 0)
        Cvar_SetValue("cl_stereo_separation", 0);
    float separation[2] = {0, 0};
    int   eyes = 1;
    if (Cvar_VariableValue("cl_stereo")) {
        eyes = 2;
        // The two eyes sit half the separation to either side: 0.4 gives -0.2 and 0.2. Without
        // stereo a single pass runs with 0.
        separation[0] = -sep_var->value / 2;
        separation[1] = sep_var->value / 2;
    }

    CL_HandleFog();
    const playerstate_s &ps = CL_CurrentPlayerState();
    bool                 playing = cls.state == ca_active && cl.refresh_prepared;
    for (int eye = 0; eye < eyes; eye++) {
        re.BeginFrame(separation[eye]);
        if (SCR_DrawCinematic()) {
            // the film player draws the frames; only the menu or console goes over them
            if (cls.key_dest == key_menu)
                M_Draw();
            else if (cls.key_dest == key_console)
                DrawConsole();
            // A film frame skips the view, the HUD and the overlays, but EndFrame after the loop
            // still presents it.
            continue;
        }
        CalcVrect();
        TileClear();
        if (playing) {
            V_RenderView(separation[eye]);
        } else if (re.RenderFrame) {
            // With no level ready, an empty 90-degree view without a world is still rendered, so
            // the console and menus have a frame beneath them.
            viewdef_s view{};
            view.width = viddef.width;
            view.height = viddef.height;
            view.fov_x = view.fov_y = 90;
            view.time = static_cast<float>(cl.time) * 0.001f;
            view.view_flags = RDF_NO_WORLD;
            re.RenderFrame(&view);
        }
        if (playing) {
            SCR_DrawStats(ps);
            SCR_DrawLayout(ps);
        }
        DrawNet();
        if (playing)
            SCR_DrawNames(ps);
        DrawCinematicBars();
        SCR_CheckDrawCenterString();
        if (Cvar_VariableValue("scr_timegraph"))
            SCR_DebugGraph(static_cast<float>(pixelsdrawn), -1);
        if (Cvar_VariableValue("scr_debuggraph") || Cvar_VariableValue("scr_timegraph") ||
            Cvar_VariableValue("scr_netgraph"))
            SCR_DrawDebugGraph();
        // From here on the order decides what covers what: the console hides the HUD, the loading
        // screen hides the console, and the menu lies on top.
        DrawConsole();
        DrawPause();
        DrawLoading();
        M_Draw();
    }
    re.EndFrame();
}

// Stores the text and works out how long it stays up, then logs it to the console. A new print
// replaces the one showing.
void SCR_CenterPrint(const char *text, int colour, int mode)
{
    if (!text)
        return;
    Q_strncpyz(scr_centre.text, text, sizeof(scr_centre.text));
    scr_centre.colour = colour;
    scr_centre.mode = mode;
    scr_centre.count++;

    float base = scr_centertime ? scr_centertime->value : 2.5f;
    scr.centre_time_off = base;
    // The base time covers ten characters a second. Each newline adds 0.8 seconds and each other
    // character past the allowance 0.2, so at 2.5 seconds 25 characters are free and a single line
    // of 30 stays for 3.5.
    int free_chars = static_cast<int>(10 * base);
    int j = 1;
    for (const char *s = text; *s; s++, j++) {
        if (*s == '\n') {
            scr.centre_time_off += 0.8f;
        } else if (j > free_chars) {
            scr.centre_time_off += 0.2f;
        }
    }
    Com_ColourPrintf(colour, "%s\n", text);
    // This comes after the console print, so the same text does not also stand in the notify
    // lines.
    Con_ClearNotify();
}

// Zero or less once the print has run out, as the countdown does not stop at zero.
float SCR_CentreTimeLeft() { return scr.centre_time_off; }

// Builds an obituary by putting player names in place of the markers %1 and %2, where a and b are
// 1-based client numbers. Text without markers is copied as it is.
void CreateObituary(char *out, size_t size, char *format, int a, int b)
{
    const char *p1 = strstr(format, "%1");
    const char *p2 = strstr(format, "%2");
    if (!p1 && !p2) {
        Q_strncpyz(out, format, size);
        return;
    }
    const char *na = ClientName(a), *nb = ClientName(b);
    // A marker whose client number is out of range leaves out untouched, so the caller must have
    // put a usable string there beforehand.
    if ((p1 && !na) || (p2 && !nb))
        return;
    // The names are passed in the order the markers appear: for "%2 was shot by %1" the arguments
    // are b's name, then a's.
    bool a_first = !p2 || (p1 && p1 < p2);

    // The format comes from a message table: only the markers become
    // conversions, every other '%' prints as itself.
    char   safe[512];
    size_t n = 0;
    // A pass writes at most two characters, and the bound keeps room for them and the terminator;
    // longer text is cut.
    for (const char *s = format; *s && n + 3 < sizeof(safe); s++) {
        if (*s == '%' && (s[1] == '1' || s[1] == '2')) {
            safe[n++] = '%';
            safe[n++] = 's';
            s++;
            continue;
        }
        if (*s == '%')
            safe[n++] = '%';
        safe[n++] = *s;
    }
    safe[n] = 0;
    if (p1 && p2)
        snprintf(out, size, safe, a_first ? na : nb, a_first ? nb : na);
    else
        snprintf(out, size, safe, p1 ? na : nb);
}

void SCR_ObituaryPrint(const char *text, int slot1, int slot2, int colour)
{
    if (!text)
        return;
    // One byte more than CreateObituary may fill: its text is at most 255 characters, so the
    // newline and terminator added below take the last two places. The preset text is what prints
    // when a name cannot be found.
    char out[257] = "Invalid obituary\n";
    char work[256];
    Q_strncpyz(work, text, sizeof(work));
    CreateObituary(out, 256, work, slot1, slot2);
    size_t len = strlen(out);
    out[len] = '\n';
    out[len + 1] = 0;
    Com_ColourPrintf(colour, "%s", out);
}
