// What the software renderer's files share: the kept import table, the frame
// buffer the video driver describes and its pixel format, the renderer's
// variables, the frame state and the entries of the stages each file owns.
// Not for other modules; the client reaches the renderer by its export table.
#pragma once

#include "qcommon/ref_api.h"
#include "qcommon/vid_api.h"

#include <cstdint>

extern ref_import_s  ri;
extern vid_export_s *RSW_videx;

// The frame buffer as the driver reports it. Pixel (x, y) lives at
// buffer + y * rowbytes + x * bytes_per_pixel.
struct viddef_s {
    int   width, height;
    byte *buffer;
    byte *colormap;  // stays null
    int   rowbytes;
    int   bytes_per_pixel;
};
extern viddef_s vid;

// Shifts and masks that pack 8-bit colour into the 16-bit output.
struct pixfmt_s {
    int      red_dwn_16, grn_dwn_16, blu_dwn_16;     // left, left, right shifts of 8-bit fields
    int      red_dwn_16_3;                           // red field position
    int      red_pdwn_16, grn_pdwn_16, blu_pdwn_16;  // right shifts of a 0x00RRGGBB word
    int      red_pup_16, grn_pup_16, blu_pup_16;
    uint16_t red_pand_16, grn_pand_16, blu_pand_16;
    int      r_b_swap;
};
constexpr pixfmt_s PIXFMT_565 = {8, 3, 3, 11, 8, 5, 3, 0, 5, 11, 0xF800, 0x7E0, 0x1F, 11};
constexpr pixfmt_s PIXFMT_555 = {7, 2, 3, 10, 9, 6, 3, 1, 6, 11, 0x7C00, 0x3E0, 0x1F, 10};
constexpr unsigned GREEN_MASK_565 = 0x7E0;
extern pixfmt_s    pixfmt;
extern bool        arewe565;

inline uint16_t R_PackColour(int red, int green, int blue)
{
    return static_cast<uint16_t>(((red << pixfmt.red_dwn_16) & pixfmt.red_pand_16) |
                                 ((green << pixfmt.grn_dwn_16) & pixfmt.grn_pand_16) |
                                 ((blue >> pixfmt.blu_dwn_16) & pixfmt.blu_pand_16));
}

// The renderer's state between calls.
struct swstate_s {
    bool     swimp_up;  // the display is open
    int      sw_state;  // the last mode applied
    bool     mmx_active;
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
constexpr int NUMSTACKSURFACES = 1000;
constexpr int NUMSTACKEDGES = 2000;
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
extern int  intsintable[1280];
extern byte lit_tab[256];

// Lifecycle (r_main.cpp, rw_imp.cpp).
int  RSW_R_Init(void *a, void *b);
void RSW_R_Shutdown();
void RSW_R_BeginFrame(float separation);
void R_InitGraphics(int width, int height);
void R_NewMap();
void SetupMMX();
void R_InitTurb();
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
    int r_polycount, r_drawnpolycount, c_faceclip, c_surf, r_amodels_drawn, r_outofsurfaces, r_outofedges;
};
extern framestate_s rf;

// Screenshots (r_screenshot.cpp).
void R_ScreenShot_f();

// The model record as the frame driver reads it; the model cache owns it.
enum modkind_t { MODKIND_BAD = 0, MODKIND_BRUSH = 1, MODKIND_SPRITE = 2, MODKIND_FLEX = 5, MODKIND_BOOK = 6 };
struct model_s {
    char      name[MAX_QPATH];
    int       registration;
    modkind_t type;
};
extern model_s *r_worldmodel;

// Entries of the later stages, called by the lifecycle and the frame driver
// (r_stage_stubs.cpp until each stage's own file replaces them).
void RSW_R_SetupFrame();
void RSW_R_MarkLeaves();
void R_warp_tex();
void RSW_R_PushDlights(model_s *model);
void R_EdgeDrawing();
void R_DrawSprite();
void RSW_R_DrawFlexModel();
void sort_draw_surf_and_entities();
void R_DrawParticles(int count, const rparticle_s *particles, bool additive);
void RSW_R_SetLightLevel();
void R_PrintAliasStats_Counts();
void R_DisplayHashTable();
void R_BuildGammaTable();
void R_InitImages();
void R_ShutdownImages();
void RSW_Mod_Init();
void RSW_Mod_FreeAll();
void RSW_Draw_InitLocal();
void RSW_ShutdownFonts();
void D_InitCaches(int width, int height);
void D_FlushCaches();
void D_FreeCaches();
void R_SelectSpanDrawers(bool fast, bool mmx, bool is565);
void RSW_Mod_Modellist_f();
void R_ImageList_f();
void RSW_Draw_Fill(int x, int y, int w, int h, int blue, int green, int red);
void RSW_R_FillExports(ref_export_s &re);
