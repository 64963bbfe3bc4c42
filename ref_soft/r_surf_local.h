// Surface drawing of the world pass: the span drawers for lit, sky,
// turbulent and background surfaces, the surface cache of lit texture
// blocks, the light maps and dynamic lights that feed it, and the sky box.
// Usage: the scan hands each surface to D_DrawSurface; the frame driver
// marks dynamic lights with RSW_R_PushDlights before the world pass.
#pragma once

#include "r_world_local.h"

#include <cstdint>

constexpr int FACE_SKYBOX = 0x80;

// ---------------------------------------------------------------------------
// Gradients of the surface being drawn

extern float           d_ziorigin, d_zistepu, d_zistepv;        // 1/z for texturing
extern float           d_ziorigin_z, d_zistepu_z, d_zistepv_z;  // 1/z written to depth
extern float           d_sdivzorigin, d_sdivzstepu, d_sdivzstepv;
extern float           d_tdivzorigin, d_tdivzstepu, d_tdivzstepv;
extern int             sadjust, tadjust, bbextents, bbextentt;  // 16.16
extern const uint16_t *cacheblock;
extern int             cachewidth;
extern vec3_t          transformed_modelorg, world_transformed_modelorg;

// The per-surface dispatcher: the default of `d_drawsurface`.
void D_DrawSurface(const scansurf_s *surf);
// Once per batch of surfaces, around the calls of `d_drawsurface`.
void D_BeginSurfaces();
void D_EndSurfaces();

int  D_MipLevelForScale(float scale);
void D_CalcGradients(const mapface_s *face, int miplevel);
void D_FlatFillSurface(const scansurf_s *surf, int colour);
void D_DrawSpans16_16_ga(const span_s *spans);
void D_DrawZSpans_16_ga(const span_s *spans);
void D_DrawSpans16(const span_s *spans);
// Texels wrap inside the texture, `cachewidth` wide and `texheight` tall
// (both powers of two).
void Turbulent8(const span_s *spans, int texheight);

// Depth of the background (1/z = -0.9) and of the sky.
constexpr uint16_t BACKGROUND_DEPTH = 0x8CCC;
constexpr uint16_t SKY_DEPTH = 0;

// ---------------------------------------------------------------------------
// The surface cache

struct cachedsurf_s {
    cachedsurf_s  *next;   // following block in address order; null for the last
    cachedsurf_s **owner;  // the face's slot pointing here; null when free
    int            lightadj[MAX_LIGHTSTYLES_FACE];
    int            dlight;
    int            size;   // header and texels, bytes, a multiple of 4
    int            width;  // 0 for a free block
    int            height;
    float          mipscale;
    const image_s *image;
    uint16_t      *data() { return reinterpret_cast<uint16_t *>(this + 1); }
};

struct surfcachestats_s {
    int built;    // blocks built since the counter was cleared
    int evicted;  // blocks taken from a face for another
    int pool_bytes;
};
extern surfcachestats_s sc_stats;

// The pool for a screen of this size ("sw_surfcacheoverride" gives bytes).
void          R_InitCaches(int width, int height);
void          D_FlushCaches();
void          D_FreeCaches();
cachedsurf_s *D_SCAlloc(int width, int size);
cachedsurf_s *D_CacheSurface(mapface_s *face, int miplevel);
image_s      *RSW_R_TextureAnimation(const maptexinfo_s *tex, int frame);
// Light-style scale of slot `style` of the view: 128 x its white value.
int R_LightAdjust(int style);

// ---------------------------------------------------------------------------
// Lighting

// Samples of the face being built, sized for the largest block.
constexpr int MAX_BLOCKLIGHTS = ((MAX_LIGHT_EXTENT >> 4) + 1) * ((MAX_LIGHT_EXTENT >> 4) + 1);
extern int    blocklights[MAX_BLOCKLIGHTS];
extern int    r_dlightframecount;
extern float  pointcolor[3];

// The light form of the block builders: direct (large is bright) unless
// "asm_light" is 0.
bool R_DirectLight();
void RSW_R_PushDlights(model_s *model);
void RSW_R_BuildLightMap(const mapface_s *face, const int lightadj[MAX_LIGHTSTYLES_FACE]);
void RSW_R_LightPoint(const vec3_t point, vec3_t colour);
void RSW_R_SetLightLevel();

// ---------------------------------------------------------------------------
// The sky box

// Appends the cube to the world model being loaded (room is reserved).
void R_InitSkyBox(model_s *world);
void RSW_R_SetSky(const char *name, float rotate, const vec3_t axis);
void R_EmitSkyBox();
