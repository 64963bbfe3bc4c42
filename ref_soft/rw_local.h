// What the software renderer's lifecycle and frame driver share on top of
// r_local.h: the video driver's table, the screen-sized buffers, the
// renderer's variables, the frame state and the entries of the later stages.
// Not for other modules; the client reaches the renderer by its export table.
#pragma once

#include "r_local.h"

#include "qcommon/ref_api.h"
#include "qcommon/vid_api.h"

#include <cstdint>

extern vid_export_s *RSW_videx;

// The frame buffer record (vid) and its pixel format (pixfmt) are r_local.h's;
// SWimp_ReadLFB points them at the driver's surface.
constexpr unsigned GREEN_MASK_565 = 0x7E0;

// The renderer's state between calls.
struct swstate_s {
    bool     swimp_up;  // the display is open
    int      sw_state;  // the last mode applied
    bool     MMXActive;
    bool     mmx_fetched;
    int16_t *d_pzbuffer;       // width x height depth values
    byte    *real_warpbuffer;  // width x height x 4
    byte    *r_warpbuffer;
};
extern swstate_s sw;

struct cvarrow_s {
    cvar_s    **var;
    const char *name;
    const char *value;
    int         flags;
};
extern cvar_s *sw_polymodelstats, *sw_allow_modex, *sw_clearcolor, *sw_drawflat, *sw_draworder, *sw_maxedges,
    *sw_maxsurfs, *sw_mipcap, *sw_mipscale, *sw_reportedgeout, *sw_reportsurfout, *sw_surfcacheoverride, *sw_reporthash,
    *sw_waterwarp, *r_speeds, *r_fullbright, *r_drawentities, *r_drawworld, *r_dspeeds, *r_lightlevel, *r_lerpmodels,
    *r_novis, *r_nocull, *r_farclipdist, *vid_fullscreen, *vid_gamma, *vid_brightness, *vid_contrast, *vid_mode,
    *menus_active, *cl_camera_under_surface, *c_asm, *sw_nolightmaps, *cpu_mmx;

// Per-map limits of the edge scan. The surface array is addressed from its
// first element: index 0 is the "no surface" dummy, 1 the background.
struct scanlimits_s {
    int   surface_count;
    int   edge_count;
    void *surface_block;  // heap block when the count passes the stack's
    void *edge_block;
    int   highest_surfaces, highest_edges;
    int   view_cluster;
};
extern scanlimits_s r_limits;
constexpr int       SCANSURF_BYTES = 64;  // one surface record of the edge scan
constexpr int       SCANEDGE_BYTES = 32;

// Tables built once at start-up.
extern byte lit_tab[256];

// Lifecycle (r_main.cpp, rw_imp.cpp).
int  RSW_R_Init(void *a, void *b);
void RSW_R_Shutdown();
void RSW_R_BeginFrame(float separation);
void R_InitGraphics(int width, int height);
void SetupMMX();
void R_initlight_tab();
int  SWimp_Init(void *a, void *b);
void SWimp_EndFrame();
void SWimp_SetMode();
void SWimp_Shutdown();
void SWimp_AppActivate(qboolean active);
// Refreshes vid and the pixel format from the driver; false when the lock fails.
bool SWimp_ReadLFB();

// Frame driver (r_frame.cpp).
struct model_s;
int  RSW_R_RenderFrame(viewdef_s *view);
void RSW_R_DrawEntitiesOnList();
void RSW_R_DrawNullModel();
// Draws one entity by its model's kind, as the opaque and alpha passes do.
void R_DrawEntity(rentity_s *ent);

struct framestate_s {
    viewdef_s  r_newrefdef;
    vec3_t     vieworg, viewangles;  // the rasteriser's view
    rentity_s *currententity;
    model_s   *currentmodel;
    vec3_t     r_entorigin, modelorg;
    int        PixelsDrawn;
    int        flash;  // this view's flash colour
    float r_time1, rw_time1, rw_time2, db_time1, db_time2, se_time1, se_time2, de_time1, de_time2, dp_time1, dp_time2,
        da_time1, da_time2;
    int c_surf;  // surface-cache blocks built since the last r_speeds line
};
extern framestate_s rf;

// Screenshots (r_screenshot.cpp).
void R_ScreenShot_f();

// Entries of the later stages, called by the lifecycle and the frame driver
// (r_stage_stubs.cpp until each stage's own file replaces them).
void RSW_R_MarkLeaves();
void RSW_R_PushDlights(model_s *model);
void R_DrawSprite();
void RSW_Draw_BookPic(int x, int y, const char *name, float zoom);
void RSW_R_DrawFlexModel();
void sort_draw_surf_and_entities();
void R_DrawParticles(int count, const rparticle_s *particles, bool additive);
// A list the frame will draw, set up on the particle helpers ("sw_threads")
// while the world is drawn, once the view is set; R_DrawParticles then
// only blends it. A started list the frame does not draw is dropped.
void R_StartParticles(int count, const rparticle_s *particles, bool additive);
void R_DropStartedParticles();
// The helpers long lists are drawn with, started or stopped as the variable asks.
int R_ParticleHelpers();
// Ends the particle helper threads; the next list starts them again.
void R_StopParticleThreads();
void RSW_R_SetLightLevel();
void R_PrintAliasStats_Counts();
void R_InitCaches(int width, int height);
void D_FlushCaches();
void D_FreeCaches();
void R_SelectSpanDrawers(bool fast, bool mmx, bool is565);
void RSW_R_FillExports(ref_export_s &re);
