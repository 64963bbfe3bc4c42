// The translucent polygon path: one convex polygon in world space, clipped
// to the view, projected and drawn row by row over the finished world by one
// span routine, which tests depth and blends. Sprites, particles and the
// translucent world faces of the alpha merge draw through it.
// Usage: fill r_polydesc and r_clip_verts[0], then R_ClipAndDrawPoly (or
// the same members of a context of one's own).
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
    // 32-bit texels: R_AlphaHull of their picture, or null to draw every span whole
    const uint16_t *alpha_hull;
    // The caller has shown every vertex inside the four view planes, so the
    // clip's inside tests are left out.
    bool inside_view;
};

constexpr int MAX_POLY_VERTS = 70;        // each clip buffer
constexpr int MAX_POLY_CLIPPED = 68;      // more after a clip plane is an error
constexpr int MAX_POLY_ROWS = MAXHEIGHT;  // taller polygons are skipped

// Spans kept to be drawn later instead of at once, in the order made: the
// particle helpers set up on several threads and blend band by band after
// (r_part.cpp). A polygon's segments (spans drawn a piece at a time) come
// first, then its whole spans; each group runs down the screen.
struct keptpoly_s {
    spanroutine_t routine;
    drawspan_s    shared;                   // what the spans share: textures, palette, alpha, depth step
    int           first, segments, wholes;  // entries first .. first + segments + wholes - 1
    int           top, bottom;              // the rows of its entries
};
struct spanrecord_s {
    spanentry_s *spans;
    int         *rows;  // each entry's screen row
    int          span_room, span_count;
    keptpoly_s  *polys;
    int          poly_room, poly_count;
    bool         full;  // something did not fit: the caller drops what its item added
};

// One polygon's way through the stages. The sprite, world and particle
// paths share the main thread's (`r_poly`); a helper thread has its own.
struct polyspan_s {
    int u, v, count;
};
struct wholespan_s {  // a span drawn in one segment: where it lies and its walk
    int32_t u, v, count;
    int32_t s, t, sstep, tstep, izi;
};
// The view as the stages read it, copied when a polygon or a list is
// started: drawing a turned brush model turns the globals for a while, and
// a helper sets particles up while the world is drawn.
struct polyview_s {
    vec3_t      origin, right, up, forward;
    clipplane_s planes[4];
};
polyview_s R_CurrentPolyView();
bool       R_SamePolyView(const polyview_s &a, const polyview_s &b);  // bit for bit

struct polyctx_s {
    polyview_s      view;
    polydesc_s      desc;
    float           clip_verts[2][MAX_POLY_VERTS][5];  // x, y, z, s, t
    const uint32_t *pal;                               // the palette the palette routines read
    float           scaleS = 1, scaleT = 1;            // the s and t axes divided while a sprite or particle is drawn
    spanrecord_s   *record;                            // null: drawn at once

    // the stages' own
    int           clip_current;  // the buffer holding the polygon
    polyvert_s    projected[MAX_POLY_VERTS + 1];
    float         sdivzstepu, sdivzstepv, sdivzorigin;
    float         tdivzstepu, tdivzstepv, tdivzorigin;
    float         zistepu, zistepv, ziorigin;
    int           sadjust, tadjust, bbextents, bbextentt;
    int           alpha;
    spanroutine_t spanner;
    bool          wrap;
    int           hull_level;   // -1 every span drawn whole, ALPHA_HULL_LEVELS none changes a pixel
    int           top, bottom;  // vertex indexes
    polyspan_s    spans[MAX_POLY_ROWS + 1];
    wholespan_s   whole[MAX_POLY_ROWS + 1];
    spanentry_s   list[MAX_POLY_ROWS + 1];
    int           list_rows[MAX_POLY_ROWS + 1];  // the list's rows, while it is recorded
};

extern polyctx_s r_poly;
// The main thread's description, clip buffers, palette and axis scales.
extern polydesc_s &r_polydesc;
extern float (&r_clip_verts)[2][MAX_POLY_VERTS][5];
extern const uint32_t *&pal;
extern float           &s_scaleS, &s_scaleT;

// The alpha hull of a 32-bit picture (r_poly_hull.cpp): where its texels
// reach each of ALPHA_HULL_LEVELS alpha floors. Null for other pictures.
constexpr int   ALPHA_HULL_LEVELS = 19;
const uint16_t *R_AlphaHull(image_s *image);
// The level to cut by for a floor from R_Alpha32Floor: -1 when every texel
// may change a pixel, ALPHA_HULL_LEVELS when none does.
int R_HullLevel(int floor);
// The first and last texel rows holding a texel of the level; first > last
// when there is none.
void R_HullRows(const uint16_t *hull, int level, int *first, int *last);
// Cuts a span to the pixels whose texels may reach the level in the rows it
// crosses, counting the rest as drawn; false when none is left.
bool R_TrimToHull(const uint16_t *hull, int level, int texheight, drawspan_s &ds);
// The same for a list of spans with this depth step, keeping what is left in
// order (and `rows` beside it, when given); the count kept.
int R_TrimSpansToHull(const uint16_t *hull, int level, int texheight, int32_t izistep, spanentry_s *list, int n,
                      int *rows = nullptr);

// flags: RF_BLEND_ADD and RF_DEPTH_OFF are read; colour carries the alpha in
// its top byte. The first form works in `r_poly`.
void R_ClipAndDrawPoly(uint32_t flags, uint32_t colour, int is32, int iswarp);
void R_ClipAndDrawPoly(polyctx_s &c, uint32_t flags, uint32_t colour, int is32, int iswarp);
// Fills the description and buffer 0 for a face of the world model.
void R_BuildPolygonFromSurface(mapface_s *face);
int  R_ClipPolyFace(int count, const clipplane_s *plane);

// Sprites, books and particles (r_sprite.cpp, r_part.cpp).
void RSW_Mod_LoadSpriteModel(model_s *mod, const byte *buffer, int length);
void RSW_Mod_LoadBookModel(model_s *mod, const byte *buffer, int length);
void RSW_Mod_RegisterSpriteModel(model_s *mod);  // frame pictures of a sprite or book into its skins
