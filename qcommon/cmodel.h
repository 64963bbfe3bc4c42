// The collision model: the loaded map's planes, node tree, leaves, brushes,
// areas and visibility; point, box and area queries; box traces.
#pragma once

#include "q_shared.h"
#include "qfiles.h"  // the map limits

#include <cstdio>
#include <span>

struct edict_s;

// Contents bits of brushes and leaves, and of trace masks.
constexpr int CONTENTS_SOLID = 0x1;
constexpr int CONTENTS_WINDOW = 0x2;
constexpr int CONTENTS_LAVA = 0x8;
constexpr int CONTENTS_SLIME = 0x10;
constexpr int CONTENTS_WATER = 0x20;
constexpr int CONTENTS_PLAYER_CLIP = 0x10000;   // clip brushes that stop players
constexpr int CONTENTS_MONSTER_CLIP = 0x20000;  // clip brushes that stop creatures
constexpr int CONTENTS_CURRENT_0 = 0x40000;
constexpr int CONTENTS_CURRENT_90 = 0x80000;
constexpr int CONTENTS_CURRENT_180 = 0x100000;
constexpr int CONTENTS_CURRENT_270 = 0x200000;
constexpr int CONTENTS_CURRENT_UP = 0x400000;
constexpr int CONTENTS_CURRENT_DOWN = 0x800000;
constexpr int CONTENTS_ENTITY = 0x2000000;  // every entity box in a trace
constexpr int CONTENTS_DEADBOX = 0x4000000;
constexpr int CONTENTS_CAMERA_SOLID = 0x20000000;
constexpr int CONTENTS_CAMERA_PASS = 0x40000000;
// In a trace's content mask: the world alone, past every entity.
constexpr int MASK_WORLD_ONLY = static_cast<int>(0x80000000u);
constexpr int MASK_LIQUID = CONTENTS_WATER | CONTENTS_LAVA | CONTENTS_SLIME;
// What stops a living player's box, and a creature's.
constexpr int MASK_PLAYER_SOLID = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_PLAYER_CLIP | CONTENTS_ENTITY;
constexpr int MASK_MONSTERSOLID = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_MONSTER_CLIP | CONTENTS_ENTITY;
// A dead player's: no entity stops it.
constexpr int MASK_DEAD_PLAYER_SOLID = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_PLAYER_CLIP;
constexpr int MASK_CURRENT = CONTENTS_CURRENT_0 | CONTENTS_CURRENT_90 | CONTENTS_CURRENT_180 | CONTENTS_CURRENT_270 |
                             CONTENTS_CURRENT_UP | CONTENTS_CURRENT_DOWN;

// Surface flags (bits 24..31 hold the surface material index).
constexpr int SURF_SLICK = 0x2;
constexpr int SURF_SKY = 0x4;

struct surface_s {
    char name[40];
    int  flags;
    int  value;
};

struct inlinemodel_s {
    vec3_t mins, maxs;
    vec3_t origin;  // for sounds or lights
    int    headnode;
};

struct trace_s {
    byte       allsolid;    // the whole move lies inside solid
    byte       startsolid;  // the start is inside a brush
    byte       moved;       // left 0 by traces; the creature step code uses it
    byte       from_world;  // the server's trace: the result stands from the world
    float      fraction;    // 1 when nothing was hit
    vec3_t     endpos;
    plane_s    plane;
    surface_s *surface;
    int        contents;
    edict_s   *ent;
};

// ---------------------------------------------------------------------------
// Loading

inlinemodel_s *CM_LoadMap(const char *name, qboolean clientload, unsigned *checksum);
inlinemodel_s *CM_InlineModel(const char *name);
int            CM_NumClusters();
int            CM_NumInlineModels();
const char    *CM_EntityString();
// The loaded map's surface records (texture names, flags, values).
std::span<const surface_s> CM_Surfaces();
int                        CM_HeadnodeForBox(const vec3_t mins, const vec3_t maxs);
// The surface traces report when nothing was hit.
extern surface_s nullsurface;

// ---------------------------------------------------------------------------
// Leaves, clusters, visibility, areas

int CM_PointLeafnum(const vec3_t p);
int CM_BoxLeafnums(const vec3_t mins, const vec3_t maxs, int *list, int listsize, int *topnode);
int CM_BoxLeafnums_headnode(const vec3_t mins, const vec3_t maxs, int *list, int listsize, int headnode, int *topnode);
int CM_PointContents(const vec3_t p, int headnode);
int CM_TransformedPointContents(const vec3_t p, int headnode, const vec3_t origin, const vec3_t angles);

// What CM_TransformedPointContents(p, CM_HeadnodeForBox(mins, maxs), origin,
// angles) gives, without setting the box hull up.
int CM_BoxPointContents(const vec3_t p, const vec3_t origin, const vec3_t mins, const vec3_t maxs);

int      CM_LeafContents(int leafnum);
int      CM_LeafCluster(int leafnum);
int      CM_LeafArea(int leafnum);
byte    *CM_ClusterPVS(int cluster);
byte    *CM_ClusterPHS(int cluster);
qboolean CM_HeadnodeVisible(int nodenum, const byte *visbits);
void     CM_SetAreaPortalState(int portalnum, qboolean open);
qboolean CM_AreasConnected(int area1, int area2);
int      CM_WriteAreaBits(byte *buffer, int area);
void     CM_WritePortalState(FILE *f);
void     CM_ReadPortalState(FILE *f);

// ---------------------------------------------------------------------------
// Traces

void CM_BoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs, int headnode,
                 int brushmask, trace_s *result);
void CM_TransformedBoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs, int headnode,
                            int brushmask, const vec3_t origin, const vec3_t angles, trace_s *result);
// Box hull traces take the general walk through the hull's nodes: slower,
// with the same results.
void CM_UsePlainBoxHullTrace(bool plain);

// Statistics printed by "showtrace" (traces, brush clips, point lookups).
extern int c_traces, c_brush_traces, c_pointcontents;
