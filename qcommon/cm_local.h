// Inside the collision model: the one record of the loaded map, shared by the
// loader (cm_load.cpp), the queries (cm_query.cpp) and the traces
// (cm_trace.cpp). Everything in the record was checked at load, so the
// queries and traces index its tables without further checks.
#pragma once

#include "cmodel.h"
#include "common.h"
#include "cvar.h"
#include "files.h"

#include <array>

struct mapnode_s {
    plane_s *plane;
    int      children[2];  // negative: -1 - leaf number
};

struct mapleaf_s {
    int            contents;
    int            cluster;
    int            area;
    unsigned short firstleafbrush;
    unsigned short numleafbrushes;
};

struct mapbrush_s {
    int contents;
    int numsides;
    int firstbrushside;
    int checkcount;  // the trace that last clipped this brush
};

struct mapbrushside_s {
    plane_s   *plane;
    surface_s *surface;
};

struct maparea_s {
    int numareaportals;
    int firstareaportal;
    int floodnum;
    int floodvalid;
};

struct mapareaportal_s {
    int portalnum;
    int otherarea;
};

// The tables, sized for the format's limits. Only the counts of the map
// record say which of their entries hold the map, so they are never cleared;
// their addresses are handed out (surfaces in traces, inline models, rows)
// and stay valid across loads.
struct cmodel_tables_s {
    plane_s         planes[MAX_MAP_PLANES];
    mapnode_s       nodes[MAX_MAP_NODES];
    mapleaf_s       leafs[MAX_MAP_LEAFS];
    unsigned short  leafbrushes[MAX_MAP_LEAFBRUSHES];
    mapbrush_s      brushes[MAX_MAP_BRUSHES];
    mapbrushside_s  brushsides[MAX_MAP_BRUSHSIDES];
    surface_s       surfaces[MAX_MAP_TEXINFO];
    inlinemodel_s   cmodels[MAX_MAP_MODELS];
    maparea_s       areas[MAX_MAP_AREAS];
    mapareaportal_s areaportals[MAX_MAP_AREAPORTAL_RECORDS];
    byte            visibility[MAX_MAP_VISIBILITY];
    char            entitystring[MAX_MAP_ENTSTRING + 1];
    byte            pvsrow[MAX_MAP_LEAFS / 8];
    byte            phsrow[MAX_MAP_LEAFS / 8];
};
extern cmodel_tables_s cm_tables;

// The loaded map. A load starts from and a failed load returns to the empty
// record (cm = cmodel_map_s{}), which nothing can hit.
struct cmodel_map_s {
    char     name[MAX_QPATH] = {};  // empty: no map, or the null map
    unsigned checksum = 0;

    // the tables, and how much of each the map fills (the box hull lies just
    // past the map's own records)
    plane_s         *planes = cm_tables.planes;
    mapnode_s       *nodes = cm_tables.nodes;
    mapleaf_s       *leafs = cm_tables.leafs;
    unsigned short  *leafbrushes = cm_tables.leafbrushes;
    mapbrush_s      *brushes = cm_tables.brushes;
    mapbrushside_s  *brushsides = cm_tables.brushsides;
    surface_s       *surfaces = cm_tables.surfaces;
    inlinemodel_s   *cmodels = cm_tables.cmodels;
    maparea_s       *areas = cm_tables.areas;
    mapareaportal_s *areaportals = cm_tables.areaportals;
    byte            *visibility = cm_tables.visibility;
    char            *entitystring = cm_tables.entitystring;
    int              numplanes = 0, numnodes = 0, numleafs = 0, numleafbrushes = 0, numbrushes = 0, numbrushsides = 0;
    int numtexinfo = 0, numcmodels = 0, numareas = 0, numareaportals = 0, numvisibility = 0, numentitychars = 0;

    int numclusters = 0;
    int vis_numclusters = 0;  // clusters the visibility offsets cover
    int emptyleaf = -1, solidleaf = 0;

    int      box_headnode = 0;
    int      box_leaf = 0;
    plane_s *box_planes = cm_tables.planes;

    std::array<int, MAX_MAP_AREAPORTALS> portalopen = {};
    int                                  floodvalid = 0;
    int                                  checkcount = 0;  // of the last trace
};
extern cmodel_map_s cm;

// The variables the queries read; made at every load.
void CM_InitQueries();
// Numbers the areas that open portals join; during a load a conflict is the
// map's fault and drops the load.
void CM_FloodAreaConnections();
// Drops the load in progress: the map's name added, the record emptied.
[[noreturn]] void CM_LoadError(const char *fmt, ...) PRINTF_LIKE(1, 2);
bool              CM_Loading();
