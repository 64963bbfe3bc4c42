// The translucent polygon path: one convex polygon in world space, clipped
// to the view, projected and drawn row by row over the finished world by one
// span routine, which tests depth and blends. Sprites, particles and the
// translucent world faces of the alpha merge draw through it.
// Usage: fill r_polydesc and r_clip_verts[0], then R_ClipAndDrawPoly.
#pragma once

#include "r_span.h"
#include "r_world_local.h"

#include <cstdint>

struct polyvert_s {
    float u, v, s, t, zi;
};

struct polydesc_s {
    int         numverts;
    polyvert_s *verts;
    const void *texture;  // 8-bit indexes, 16-bit screen pixels or 32-bit colours
    int         texwidth, texheight;
    vec3_t      taxis, saxis, normal;
    float       dist;
    float       soffset, toffset;  // s and t at the world origin, when `st_from_axes`
    vec3_t      eye;
    int         is32;
    int         is16;          // texels are screen pixels (a face's lit block or warp texture)
    bool        st_from_axes;  // the clip vertices carry no s and t of their own
};

constexpr int MAX_POLY_VERTS = 70;        // each clip buffer
constexpr int MAX_POLY_CLIPPED = 68;      // more after a clip plane is an error
constexpr int MAX_POLY_ROWS = MAXHEIGHT;  // taller polygons are skipped

extern polydesc_s r_polydesc;
extern float      r_clip_verts[2][MAX_POLY_VERTS][5];  // x, y, z, s, t
// The palette the palette routines read; sprites and particles set it.
extern const uint32_t *pal;
// Divide the s and t axes while a sprite or particle is drawn; else 1.
extern float s_scaleS, s_scaleT;

// flags: RF_BLEND_ADD and RF_DEPTH_OFF are read; colour carries the alpha in
// its top byte.
void R_ClipAndDrawPoly(uint32_t flags, uint32_t colour, int is32, int iswarp);
// Fills the description and buffer 0 for a face of the world model.
void R_BuildPolygonFromSurface(mapface_s *face);
int  R_ClipPolyFace(int count, const clipplane_s *plane);
// The routine the choice table gives, or null when nothing is drawn.
spanroutine_t R_PolySpanRoutine(uint32_t flags, int alpha, int is32, int iswarp, int is16);

// Sprites, books and particles (r_sprite.cpp, r_part.cpp).
void RSW_Mod_LoadSpriteModel(model_s *mod, const byte *buffer, int length);
void RSW_Mod_LoadBookModel(model_s *mod, const byte *buffer, int length);
void RSW_Mod_RegisterSpriteModel(model_s *mod);  // frame pictures of a sprite or book into its skins
