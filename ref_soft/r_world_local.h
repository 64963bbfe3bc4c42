// The world pass of the software renderer: the visible set and tree walk
// (r_bsp.cpp), face emission into clipped screen edges (r_edge.cpp) and the
// edge scan into spans of the nearest surface (r_scan.cpp). Usage: after the
// view set-up, R_DrawWorld(view) marks, walks, scans and hands each
// surface's spans to `d_drawsurface`.
#pragma once

#include "r_local.h"

#include <cstdint>
#include <span>

// ---------------------------------------------------------------------------
// What the world pass reads of the client's view

// A brush entity: the frame driver fills one per entity of the view whose
// model slot holds a model; other kinds are skipped here.
struct worldentity_s {
    model_s *model;
    vec3_t   origin;
    vec3_t   angles;  // radians: pitch, yaw, roll
    int      frame;   // steps its faces' texture animation
};

struct worldview_s {
    const byte                    *area_bits;  // null: every area visible
    float                          time;       // seconds
    int                            view_flags;
    std::span<const worldentity_s> entities;
};

// ---------------------------------------------------------------------------
// Records of the edge scan

constexpr int FACE_BACKGROUND = 0x40;
constexpr int BMODEL_FULLY_CLIPPED = 0x10;
constexpr int MAXSPANS = 3000;
// Surfaces are named by 16-bit indexes in the edges; edge indexes sit in the
// map edges' cache word below its marker values.
constexpr int MAX_SCAN_SURFACES = 65535;
constexpr int MAX_SCAN_EDGES = 1 << 20;

// Edge-cache markers: clipped away in the frame in the low bits; never reuse.
constexpr uint32_t EDGE_CACHE_CLIPPED = 0x80000000u;
constexpr uint32_t EDGE_CACHE_NEVER = 0x7FFFFFFFu;

struct span_s {
    int     u, v, count;
    span_s *pnext;
};

struct scansurf_s {
    scansurf_s          *next, *prev;  // the surface stack of a scan line
    span_s              *spans;
    int                  key;  // draw order, smaller nearer
    int                  last_u;
    int                  spanstate;  // leading minus trailing edges crossed on the line
    int                  flags;
    mapface_s           *face;
    const worldentity_s *entity;  // null for the world
    float                nearzi;
    int                  insubmodel;
    float                d_ziorigin, d_zistepu, d_zistepv;
};

struct scanedge_s {
    int         u;       // 12.20 column, biased so the integer part is the first pixel at or right of it
    int         u_step;  // 12.20 per scan line
    scanedge_s *prev, *next;
    uint16_t    surfs[2];  // [0] trailing (right) edge of, [1] leading (left) edge of; 0 none
    scanedge_s *nextremove;
    float       nearzi;
    mapedge_s  *owner;
};

struct bmodeledge_s {
    mapvertex_s  *v[2];
    bmodeledge_s *pnext;
};

// ---------------------------------------------------------------------------
// State of the world pass, rebuilt every frame

extern scanedge_s          *r_edges, *edge_p, *edge_max;
extern int                  r_numallocatededges;
extern scansurf_s          *surfaces, *surface_p, *surf_max;
extern int                  r_cnumsurfs;
extern scanedge_s          *newedges[MAXHEIGHT];
extern scanedge_s          *removeedges[MAXHEIGHT];
extern int                  r_currentkey, r_currentbkey;
extern int                  insubmodel;
extern model_s             *currentmodel;
extern const worldentity_s *currententity;
extern mapvertex_s         *r_pcurrentvertbase;
extern vec3_t               r_entorigin;
extern float                entity_rotation[3][3];
extern int                  r_clipflags;
extern int                  r_visframecount;
extern int                  r_worldframe;  // animation frame of world textures
extern int                  c_drawnode;
extern mapface_s           *r_alpha_surfaces;
extern const byte          *r_areabits;
extern int                  rw_time1, rw_time2, db_time1, db_time2, se_time1;

// Draws one surface's collected spans: the surface drawer by default
// (r_surf_local.h), the flat one or a test's recorder when put here.
using surfacedrawer_t = void (*)(const scansurf_s *surf);
extern surfacedrawer_t d_drawsurface;
void                   D_DrawFlatSurface(const scansurf_s *surf);
uint16_t               D_FlatColour(const scansurf_s *surf);

// ---------------------------------------------------------------------------
// Entries

void R_WorldInit();  // console variables
// The pools for a new map from "sw_maxedges" and "sw_maxsurfs", and a view
// cluster that forces the visible set to be rebuilt.
void R_WorldNewMap();
void R_WorldShutdown();

void RSW_R_MarkLeaves();
// The whole edge stage: pools, world, brush entities, scan and drawing.
void R_EdgeDrawing(const worldview_s &view);
// Marks the visible set and runs the edge stage.
void R_DrawWorld(const worldview_s &view);

// The stages of R_EdgeDrawing, for the benchmark's separate timings: false
// when the view cannot be drawn (no world, or outside the frame buffer).
bool R_BeginEdgeDrawing(const worldview_s &view);
void R_RenderWorld(const worldview_s &view);
void R_DrawBEntitiesOnList(const worldview_s &view);

void       RSW_R_RecursiveWorldNode(mapnode_s *node, int clipflags);
void       RotatedBBox(const vec3_t mins, const vec3_t maxs, const vec3_t angles, vec3_t outmins, vec3_t outmaxs);
int        R_BmodelCheckBBox(const float *minmaxs);
mapnode_s *R_FindTopnode(const vec3_t mins, const vec3_t maxs);
void       R_RotateBmodel(const vec3_t angles);
void       R_EntityRotate(vec3_t v);

// Face emission
void R_RenderFace(mapface_s *face, int clipflags);
void R_RenderBmodelFace(bmodeledge_s *edges, mapface_s *face);

// The scan
void R_BeginEdgeFrame();
void R_ScanEdges();
void R_SurfacePatch();
void D_DrawSurfaces();
