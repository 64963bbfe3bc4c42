// The software renderer's entry and lifecycle: the export table, start-up
// and shut-down, its variables and commands, the per-frame mode and gamma
// check, the buffers sized by the screen and the per-map edge limits. It
// trusts the import table it is given and the driver's surface description.
#include "r_world_local.h"
#include "ref_soft.h"
#include "rw_local.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Set by RSW_GetRefAPI, together with ri, before the loader can call any export.
vid_export_s *RSW_videx;
swstate_s     sw;
scanlimits_s  r_limits;
byte          lit_tab[256];

// Null until fetched. RSW_R_Register fills those listed in cvar_table; sw_nolightmaps is fetched
// by RSW_R_BeginFrame and cpu_mmx by SetupMMX, so neither may be read before the first frame
// begins.
cvar_s *sw_polymodelstats, *sw_allow_modex, *sw_clearcolor, *sw_drawflat, *sw_draworder, *sw_maxedges, *sw_maxsurfs,
    *sw_mipcap, *sw_mipscale, *sw_reportedgeout, *sw_reportsurfout, *sw_surfcacheoverride, *sw_reporthash,
    *sw_waterwarp, *r_speeds, *r_fullbright, *r_drawentities, *r_drawworld, *r_dspeeds, *r_lightlevel, *r_lerpmodels,
    *r_novis, *r_nocull, *r_farclipdist, *vid_fullscreen, *vid_gamma, *vid_brightness, *vid_contrast, *vid_mode,
    *menus_active, *cl_camera_under_surface, *c_asm, *sw_nolightmaps, *cpu_mmx;

namespace {

// Registered in this order at start-up.
const cvarrow_s cvar_table[] = {
    {&sw_polymodelstats, "sw_polymodelstats", "0", 0},
    {&sw_allow_modex, "sw_allow_modex", "1", CVAR_ARCHIVE},
    {&sw_clearcolor, "sw_clearcolor", "2", 0},
    {&sw_drawflat, "sw_drawflat", "0", 0},
    {&sw_draworder, "sw_draworder", "0", 0},
    {&sw_maxedges, "sw_maxedges", "x", 0},
    {&sw_maxsurfs, "sw_maxsurfs", "0", 0},
    {&sw_mipcap, "sw_mipcap", "0", 0},
    {&sw_mipscale, "sw_mipscale", "1", 0},
    {&sw_reportedgeout, "sw_reportedgeout", "0", 0},
    {&sw_reportsurfout, "sw_reportsurfout", "0", 0},
    {&sw_surfcacheoverride, "sw_surfcacheoverride", "0", 0},
    {&sw_reporthash, "sw_reporthash", "0", 0},
    {&sw_waterwarp, "sw_waterwarp", "1", 0},
    {&r_speeds, "r_speeds", "0", 0},
    {&r_fullbright, "r_fullbright", "0", 0},
    {&r_drawentities, "r_drawentities", "1", 0},
    {&r_drawworld, "r_drawworld", "1", 0},
    {&r_dspeeds, "r_dspeeds", "0", 0},
    {&r_lightlevel, "r_lightlevel", "0", 0},
    {&r_lerpmodels, "r_lerpmodels", "1", 0},
    {&r_novis, "r_novis", "0", 0},
    {&r_nocull, "r_nocull", "0", 0},
    {&r_farclipdist, "r_farclipdist", "4096.0", 0},
    {&vid_fullscreen, "vid_fullscreen", "1", CVAR_ARCHIVE},
    {&vid_gamma, "vid_gamma", "0.5", 0},
    {&vid_brightness, "vid_brightness", "0.5", 0},
    {&vid_contrast, "vid_contrast", "0.5", 0},
    {&vid_mode, "vid_mode", "3", CVAR_ARCHIVE},
    {&menus_active, "menus_active", "0", 0},
    {&cl_camera_under_surface, "cl_camera_under_surface", "0", 0},
    {&c_asm, "c_asm", "0", CVAR_ARCHIVE},
};

struct command_s {
    const char *name;
    void (*function)();
};
// R_UnRegister names these commands by hand: one added here needs a matching line there, or the
// console keeps a pointer into an unloaded renderer.
const command_s commands[] = {
    {"modellist", RSW_Mod_Modellist_f},
    {"screenshot", R_ScreenShot_f},
    {"imagelist", R_ImageList_f},
};

void RSW_R_Register()
{
    for (const cvarrow_s &row : cvar_table)
        *row.var = ri.Cvar_Get(row.name, row.value, row.flags);
    for (const command_s &c : commands)
        ri.Cmd_AddCommand(c.name, c.function);
    // Comes after the loop because the gamma, brightness and contrast variables must exist by
    // then.
    RSW_InitGammaTable();
}

void R_UnRegister()
{
    ri.Cmd_RemoveCommand("screenshot");
    ri.Cmd_RemoveCommand("modellist");
    ri.Cmd_RemoveCommand("imagelist");
}

void FreeScreenBuffers()
{
    // The drawers' pointer is dropped before the memory behind it is freed. R_InitGraphics sets
    // the new one once its allocation has succeeded.
    R_SetDepthBuffer(nullptr);
    free(sw.d_pzbuffer);
    sw.d_pzbuffer = nullptr;
    // r_warpbuffer may point at the last row inside this block, so only real_warpbuffer is ever
    // passed to free.
    free(sw.real_warpbuffer);
    sw.real_warpbuffer = sw.r_warpbuffer = nullptr;
}

void FreeScanLimits()
{
    free(r_limits.surface_block);
    free(r_limits.edge_block);
    r_limits.surface_block = r_limits.edge_block = nullptr;
}

// Answers -1 to every query without reading its arguments; it fills the FindSurface slot of the
// export table.
int RSW_FindSurface(const vec3_t, const vec3_t, void *) { return -1; }

}  // namespace

void R_initlight_tab()
{
    // Entries 0 to 149 stay 0; the other 106 climb from 0 to 255 in 105 equal steps of about 2.43.
    // Entry 150 is 0, 151 is 2, 152 is 4 and 153 is 7.
    memset(lit_tab, 0, 150);
    const float r = 255.0f / 105.0f;
    float       level = 0;
    for (int i = 150; i < 256; i++) {
        // the float sum itself, cut: it lands a hair under 51 and 68 and a
        // hair over 255
        int v = static_cast<int>(level);
        lit_tab[i] = static_cast<byte>(v > 255 ? 255 : v);
        level += r;
    }
}

void SetupMMX()
{
    // The variable is looked up once per start, but its value is read on each call, so a change
    // takes effect at the next frame. RSW_R_Shutdown clears the flag so that a restart looks it up
    // again.
    if (!sw.mmx_fetched) {
        cpu_mmx = ri.Cvar_Get("cpu_mmx", "0", 0);
        sw.mmx_fetched = true;
    }
    sw.MMXActive = cpu_mmx->value != 0;
    R_SelectSpanDrawers(true, sw.MMXActive, pixfmt.is565);
}

void R_InitGraphics(int width, int height)
{
    vid.width = width;
    vid.height = height;
    // Old buffers and caches go before the new ones are made, so a mode change neither leaks them
    // nor holds both sizes at once.
    FreeScreenBuffers();
    D_FreeCaches();

    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // calloc may return null for zero elements, which the check below would take for lack of
    // memory; a screen without pixels therefore still asks for one element.
    sw.d_pzbuffer = static_cast<int16_t *>(calloc(pixels ? pixels : 1, sizeof(int16_t)));
    sw.real_warpbuffer = static_cast<byte *>(calloc(pixels ? pixels : 1, 4));
    if (!sw.d_pzbuffer || !sw.real_warpbuffer)
        ri.VID_Error(ERR_FATAL, "R_InitGraphics: no memory for %dx%d screen buffers", width, height);
    R_SetDepthBuffer(sw.d_pzbuffer);
    // full screen warps from the first row, a window from its last
    sw.r_warpbuffer = sw.real_warpbuffer;
    // At 640x480 in a window the offset is 479 * 640 * 4 = 1226240 bytes, the start of the last
    // row. A height of 0 is kept out because height - 1 would wrap to a huge size.
    if (!vid_fullscreen->value && height > 0)
        sw.r_warpbuffer += static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 4;

    R_InitCaches(width, height);
    R_initlight_tab();
    SetupMMX();
}

void R_NewMap()
{
    // Registration may run before the lifecycle registered the variables.
    if (!sw_maxsurfs)
        sw_maxsurfs = ri.Cvar_Get("sw_maxsurfs", "0", 0);
    if (!sw_maxedges)
        sw_maxedges = ri.Cvar_Get("sw_maxedges", "x", 0);
    // No cluster has this number, so the last map's cluster cannot be mistaken for the current
    // one.
    r_limits.view_cluster = -1;
    FreeScanLimits();

    int surfaces = static_cast<int>(sw_maxsurfs->value);
    // The count is raised only after its block exists, so a failed allocation leaves the default
    // count beside a null block. Values up to NUMSTACKSURFACES, zero and negatives included,
    // allocate nothing.
    r_limits.surface_count = NUMSTACKSURFACES;
    if (surfaces > NUMSTACKSURFACES) {
        r_limits.surface_block = calloc(static_cast<size_t>(surfaces), SCANSURF_BYTES);
        if (!r_limits.surface_block)
            ri.VID_Error(ERR_DROP, "R_NewMap: no memory for %d surfaces", surfaces);
        r_limits.surface_count = surfaces;
    }

    int edges = static_cast<int>(sw_maxedges->value);
    // Same rule as for the surfaces: a block is made only above NUMSTACKEDGES.
    r_limits.edge_count = NUMSTACKEDGES;
    if (edges > NUMSTACKEDGES) {
        r_limits.edge_block = calloc(static_cast<size_t>(edges), SCANEDGE_BYTES);
        if (!r_limits.edge_block)
            ri.VID_Error(ERR_DROP, "R_NewMap: no memory for %d edges", edges);
        r_limits.edge_count = edges;
    }
    r_limits.highest_surfaces = r_limits.highest_edges = 0;
    D_FlushCaches();  // blocks of the last map's faces
    // The edge scan takes its pools from the variables again at its next view.
    R_WorldShutdown();
}

void RSW_R_BeginFrame(float)
{
    // Gamma alone needs only new tables; a changed mode or fullscreen setting takes the other
    // branch, which rebuilds the screen buffers.
    if (!vid_mode->modified && !vid_fullscreen->modified) {
        if (vid_gamma->modified || vid_brightness->modified || vid_contrast->modified) {
            RSW_InitGammaTable();
            R_GammaAffect();
            vid_gamma->modified = vid_brightness->modified = vid_contrast->modified = false;
        }
    } else {
        ri.Cvar_SetValue("win_ignore_destroy", 1);
        while (vid_mode->modified || vid_fullscreen->modified) {
            SWimp_SetMode();
            // Must follow SWimp_SetMode, since the buffers are sized from what vid holds once the
            // mode is set.
            R_InitGraphics(vid.width, vid.height);
            sw.sw_state = static_cast<int>(vid_mode->value);
            vid_fullscreen->modified = vid_mode->modified = vid_gamma->modified = false;
        }
        ri.Cvar_SetValue("win_ignore_destroy", 0);
    }
    sw_nolightmaps = ri.Cvar_Get("sw_nolightmaps", "0", 0);
    SetupMMX();
}

int RSW_R_Init(void *a, void *b)
{
    // Must come first: the steps below and RSW_R_BeginFrame read variables that are null until
    // this has run.
    RSW_R_Register();
    R_SetPixelFormat(true);  // until the display says otherwise
    R_InitImages();
    RSW_Mod_Init();
    R_ViewInit();
    RSW_Draw_InitLocal();
    R_InitTurb();

    if (!SWimp_Init(a, b))
        return -1;  // no display: the loader falls back or stops with the reason

    // The flag sends RSW_R_BeginFrame into its mode branch even if the variable outlived an
    // earlier renderer with its flag cleared.
    vid_fullscreen->modified = true;  // a fresh start always sizes the screen buffers
    RSW_R_BeginFrame(0);
    ri.VID_Printf(0, "Refresh: using ref_soft version: SOFT 2.0\n");
    return 1;
}

void RSW_R_Shutdown()
{
    RSW_Draw_Cin_Shutdown();  // a film still playing stops before its screen goes
    // Particle threads are stopped before the depth buffer is detached and freed.
    R_StopParticleThreads();
    RSW_ShutdownFonts();
    R_SetDepthBuffer(nullptr);
    free(sw.d_pzbuffer);
    sw.d_pzbuffer = nullptr;
    // Flushed while the world's faces still exist, since cached blocks point back at them.
    // RSW_Mod_FreeAll below flushes once more for a loaded world, by then with the caches already
    // freed.
    D_FlushCaches();
    D_FreeCaches();
    free(sw.real_warpbuffer);
    sw.real_warpbuffer = sw.r_warpbuffer = nullptr;
    FreeScanLimits();
    R_UnRegister();
    RSW_Mod_FreeAll();
    R_ShutdownImages();
    SWimp_Shutdown();
    sw.mmx_fetched = false;
}

ref_export_s RSW_GetRefAPI(ref_import_s imports)
{
    // Copied first, because every call in the renderer to the engine goes through ri.
    ri = imports;
    RSW_videx = imports.vidx;

    // Value-initialised, so a slot that nobody fills is null and not garbage.
    ref_export_s re{};
    re.api_version = REF_API_VERSION;
    re.Init = RSW_R_Init;
    re.Shutdown = RSW_R_Shutdown;
    re.RenderFrame = RSW_R_RenderFrame;
    re.BeginFrame = RSW_R_BeginFrame;
    re.EndFrame = SWimp_EndFrame;
    re.AppActivate = SWimp_AppActivate;
    re.FindSurface = RSW_FindSurface;
    RSW_R_FillExports(re);  // registration, 2D drawing and cinematics
    return re;
}
