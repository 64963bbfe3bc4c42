// The collision model: loading a compiled map's collision lumps, the box hull,
// leaf/cluster/visibility/area queries and box traces.
//
// A map file comes from outside: every count, index and offset is checked
// before it is used, and a bad one drops the load with the map's name. The
// node graph must be a forest of bounded depth, so that no walk can loop or
// run the stack out.
#include "cmodel.h"
#include "common.h"
#include "cvar.h"
#include "files.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// Copies a map's records into fixed global tables and answers spatial questions by walking them.
// CM_LoadMap fills the tables lump by lump, cross-checks them, appends a reusable box hull and
// floods the areas; the queries then read what it left. Point and box queries descend from a head
// node to leaves, while a trace also clips against the brushes those leaves list. Traces,
// visibility rows and the box hull keep their state in shared globals, so calls must not overlap,
// and a later call can overwrite what an earlier one returned.
int c_traces, c_brush_traces, c_pointcontents;

namespace {

// A child that is 0 or more indexes map_nodes. Otherwise the leaf is -1 - child, so -1 is leaf 0
// and -5 is leaf 4.
struct mapnode_s {
    plane_s *plane;
    int      children[2];  // negative: -1 - leaf number
};

// The leaf's brushes are the numleafbrushes entries of map_leafbrushes from firstleafbrush on;
// those entries in turn index map_brushes. A cluster of -1 means the leaf belongs to no cluster.
struct mapleaf_s {
    int            contents;
    int            cluster;
    int            area;
    unsigned short firstleafbrush;
    unsigned short numleafbrushes;
};

// A convex solid: a point is inside when it is in front of none of the sides' planes. The sides
// are the run of numsides entries in map_brushsides starting at firstbrushside.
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

// floodnum names the connected group the area fell in, and has meaning only while floodvalid
// equals the global of the same name. Bumping that global therefore discards the old groups
// without clearing each area.
struct maparea_s {
    int numareaportals;
    int firstareaportal;
    int floodnum;
    int floodvalid;
};

// One direction of a passage: it sits in the list of the area it leaves and names the area it
// enters. portalnum selects the switch in portalopen, which several records can share.
struct mapareaportal_s {
    int portalnum;
    int otherarea;
};

// On-disk header
constexpr int BSPVERSION = 38;
constexpr int HEADER_LUMPS = 19;
// Two 4-byte fields, of which the loader reads the second as the version, then an offset and a
// length for each lump: 8 + 19 * 8 = 160 bytes.
constexpr int HEADER_SIZE = 8 + HEADER_LUMPS * 8;

enum {
    LUMP_ENTITIES = 0,
    LUMP_PLANES = 1,
    LUMP_VISIBILITY = 3,
    LUMP_NODES = 4,
    LUMP_TEXINFO = 5,
    LUMP_LEAFS = 8,
    LUMP_LEAFBRUSHES = 10,
    LUMP_MODELS = 13,
    LUMP_BRUSHES = 14,
    LUMP_BRUSHSIDES = 15,
    LUMP_AREAS = 17,
    LUMP_AREAPORTALS = 18,
};

// Deeper trees than this are refused: the sweeps recurse once per level.
constexpr int MAX_TREE_DEPTH = 4096;

// Traces stop this far short of a surface, so that rounding does not leave the end point on or
// behind the plane it hit.
constexpr float DIST_EPSILON = 0.03125f;

// The tables, sized for the format's limits
char            map_name[MAX_QPATH];
unsigned        last_checksum;

int             numplanes;
plane_s         map_planes[MAX_MAP_PLANES];
int             numnodes;
mapnode_s       map_nodes[MAX_MAP_NODES];
int             numleafs;
mapleaf_s       map_leafs[MAX_MAP_LEAFS];
// solidleaf is set to 0 by the loader, which insists that leaf 0 is solid. emptyleaf is the first
// leaf with no contents; the box hull sends everything outside the box there.
int             emptyleaf, solidleaf;
int             numleafbrushes;
unsigned short  map_leafbrushes[MAX_MAP_LEAFBRUSHES];
int             numbrushes;
mapbrush_s      map_brushes[MAX_MAP_BRUSHES];
int             numbrushsides;
mapbrushside_s  map_brushsides[MAX_MAP_BRUSHSIDES];
int             numtexinfo;
surface_s       map_surfaces[MAX_MAP_TEXINFO];
int             numcmodels;
inlinemodel_s   map_cmodels[MAX_MAP_MODELS];
int             numareas;
maparea_s       map_areas[MAX_MAP_AREAS];
int             numareaportals;
mapareaportal_s map_areaportals[MAX_MAP_AREAPORTALS];
int             numclusters;
int             numvisibility;
byte            map_visibility[MAX_MAP_VISIBILITY];
int             vis_numclusters;  // clusters the visibility offsets cover
int             numentitychars;
// The extra byte holds the terminator when the entity text fills the whole allowance.
char            map_entitystring[MAX_MAP_ENTSTRING + 1];

// Indexed by portal number, nonzero for open. A change here has no effect on area queries until
// FloodAreaConnections runs.
int  portalopen[MAX_MAP_AREAPORTALS];
int  floodvalid;

cvar_s *map_noareas;

// CM_ClusterPVS and CM_ClusterPHS return pointers to these rows. Each has its own, so one of each
// can be held together, but a second call of the same kind overwrites the first.
byte pvsrow[MAX_MAP_LEAFS / 8];
byte phsrow[MAX_MAP_LEAFS / 8];

// The box hull, placed after the loaded map's records
int        box_headnode;
plane_s   *box_planes = map_planes;
mapbrush_s *box_brush;
mapleaf_s  *box_leaf;

// Loading state: what an error must undo
const byte *cmod_base;
void       *cmod_buffer;
bool        cmod_loading;
char        cmod_loadname[MAX_QPATH];

// ---------------------------------------------------------------------------
// Little-endian field readers

inline int32_t ReadInt(const byte *p)
{
    // The bytes are widened to unsigned before shifting, because a high byte shifted left by 24
    // would not fit a signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t  ReadShort(const byte *p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
inline uint16_t ReadUShort(const byte *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline float    ReadFloat(const byte *p)
{
    // Goes through the integer reader and memcpy, so the value comes out right whatever the host's
    // byte order and the record's alignment.
    uint32_t u = static_cast<uint32_t>(ReadInt(p));
    float    f;
    memcpy(&f, &u, sizeof(f));
    return f;
}

void ClearCounts()
{
    // Setting the counts to zero is enough to retire a map, since the queries test counts before
    // using the tables; the old records stay in memory until overwritten. The emptied map_name
    // also stops CM_LoadMap from reusing them.
    numplanes = numnodes = numleafs = numcmodels = numvisibility = numentitychars = 0;
    numleafbrushes = numbrushes = numbrushsides = numtexinfo = numareas = numareaportals = 0;
    numclusters = vis_numclusters = 0;
    emptyleaf = -1;
    map_entitystring[0] = 0;
    map_name[0] = 0;
}

// A load failure leaves no partial map behind.
[[noreturn]] void PRINTF_LIKE(1, 2) LoadError(const char *fmt, ...)
{
    // The message is formatted before anything is released, so arguments that point into the file
    // buffer are still readable.
    char    msg[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof(msg), fmt, ap);
    va_end(ap);

    // The buffer is null once CM_LoadMap has freed it, so an error raised later in the load, such
    // as one from InitBoxHull, does not free it twice.
    if (cmod_buffer)
        FS_FreeFile(cmod_buffer);
    cmod_buffer = nullptr;
    cmod_base = nullptr;
    cmod_loading = false;
    ClearCounts();
    Com_Error(ERR_DROP, "%s (%s)", msg, cmod_loadname);
}

struct lump_s {
    int fileofs, filelen;
};
// Filled and range-checked by CM_LoadMap before any loader runs, which is why the loaders can add
// fileofs to the base without checking it again.
lump_s header_lumps[HEADER_LUMPS];

// The lump's records, with the count checked against the record size
const byte *LumpRecords(int lump, int recsize, int *count)
{
    const lump_s &l = header_lumps[lump];
    // A length that is not a whole number of records is refused; 77 bytes of 76-byte records would
    // otherwise leave one byte over.
    if (l.filelen % recsize)
        LoadError("MOD_LoadBmodel: funny lump size");
    *count = l.filelen / recsize;
    return cmod_base + l.fileofs;
}

// ---------------------------------------------------------------------------
// Lump loaders, in load order

void LoadSurfaces()
{
    int         count;
    const byte *in = LumpRecords(LUMP_TEXINFO, 76, &count);
    if (count < 1)
        LoadError("Map with no surfaces");
    if (count > MAX_MAP_TEXINFO)
        LoadError("Map has too many surfaces");
    numtexinfo = count;
    for (int i = 0; i < count; i++, in += 76) {
        surface_s *out = &map_surfaces[i];
        // The record holds 32 name bytes that need not end in a zero. Clearing first makes
        // whatever room the field has beyond them read as zeros.
        memset(out->name, 0, sizeof(out->name));
        memcpy(out->name, in + 40, 32);
        out->flags = ReadInt(in + 32);
        out->value = ReadInt(in + 36);
    }
}

void LoadLeafs()
{
    int         count;
    const byte *in = LumpRecords(LUMP_LEAFS, 28, &count);
    if (count < 1)
        LoadError("Map with no leafs");
    if (count > MAX_MAP_LEAFS)
        LoadError("Map has too many leafs");
    numleafs = count;
    // The file stores no cluster count among the leaves, so it is derived as the highest cluster
    // seen plus one: clusters -1, 0 and 4 give 5. The visibility row length follows from it.
    numclusters = 0;
    for (int i = 0; i < count; i++, in += 28) {
        mapleaf_s *out = &map_leafs[i];
        out->contents = ReadInt(in);
        out->cluster = ReadShort(in + 4);
        out->area = ReadShort(in + 6);
        out->firstleafbrush = ReadUShort(in + 24);
        out->numleafbrushes = ReadUShort(in + 26);
        // -1 is the one negative value with a meaning. Anything lower would slip past the tests
        // for -1 and become a negative index.
        if (out->cluster < -1)
            LoadError("Map leaf %i has bad cluster %i", i, out->cluster);
        if (out->cluster >= numclusters)
            numclusters = out->cluster + 1;
    }
    if (map_leafs[0].contents != CONTENTS_SOLID)
        LoadError("Map leaf 0 is not CONTENTS_SOLID");
    solidleaf = 0;
    emptyleaf = -1;
    // The search starts at 1 because leaf 0 has just been shown to be solid. InitBoxHull cannot
    // build its tree without an empty leaf.
    for (int i = 1; i < numleafs; i++) {
        if (!map_leafs[i].contents) {
            emptyleaf = i;
            break;
        }
    }
    if (emptyleaf == -1)
        LoadError("Map does not have an empty leaf");
}

void LoadLeafBrushes()
{
    int         count;
    const byte *in = LumpRecords(LUMP_LEAFBRUSHES, 2, &count);
    if (count < 1)
        LoadError("Map with no leafbrushes");
    if (count > MAX_MAP_LEAFBRUSHES)
        LoadError("Map has too many leafbrushes");
    numleafbrushes = count;
    for (int i = 0; i < count; i++, in += 2)
        map_leafbrushes[i] = ReadUShort(in);
}

void LoadPlanes()
{
    int         count;
    const byte *in = LumpRecords(LUMP_PLANES, 20, &count);
    if (count < 1)
        LoadError("Map with no planes");
    if (count > MAX_MAP_PLANES)
        LoadError("Map has too many planes");
    numplanes = count;
    for (int i = 0; i < count; i++, in += 20) {
        plane_s *out = &map_planes[i];
        // Bit j is set when normal[j] is negative, so (-0.6, 0, -0.8) gives 1 + 4 = 5. This
        // records the normal's octant once instead of on every box test.
        int      bits = 0;
        for (int j = 0; j < 3; j++) {
            out->normal[j] = ReadFloat(in + 4 * j);
            if (out->normal[j] < 0)
                bits |= 1 << j;
        }
        out->dist = ReadFloat(in + 12);
        out->type = static_cast<byte>(ReadInt(in + 16) & 0xff);
        out->signbits = static_cast<byte>(bits);
        out->pad[0] = out->pad[1] = 0;
    }
}

void LoadBrushes()
{
    int         count;
    const byte *in = LumpRecords(LUMP_BRUSHES, 12, &count);
    if (count > MAX_MAP_BRUSHES)
        LoadError("Map has too many brushes");
    numbrushes = count;
    for (int i = 0; i < count; i++, in += 12) {
        mapbrush_s *out = &map_brushes[i];
        out->firstbrushside = ReadInt(in);
        out->numsides = ReadInt(in + 4);
        out->contents = ReadInt(in + 8);
        // CM_BoxTrace raises its counter before tracing, so a brush marked 0 has not been seen by
        // the first trace.
        out->checkcount = 0;
    }
}

void LoadBrushSides()
{
    int         count;
    const byte *in = LumpRecords(LUMP_BRUSHSIDES, 4, &count);
    if (count > MAX_MAP_BRUSHSIDES)
        LoadError("Map has too many brushsides");
    numbrushsides = count;
    for (int i = 0; i < count; i++, in += 4) {
        mapbrushside_s *out = &map_brushsides[i];
        int planenum = ReadUShort(in);
        // Read as signed, so a stored 0xffff becomes -1 and is refused by the lower bound below.
        int texinfo = ReadShort(in + 2);
        if (planenum >= numplanes)
            LoadError("Bad brushside planenum");
        if (texinfo < 0 || texinfo >= numtexinfo)
            LoadError("Bad brushside texinfo");
        // Sides keep pointers into the plane and surface tables, so both lumps must be loaded
        // before this one.
        out->plane = &map_planes[planenum];
        out->surface = &map_surfaces[texinfo];
    }
    // the sides every brush names must exist
    for (int i = 0; i < numbrushes; i++) {
        const mapbrush_s *b = &map_brushes[i];
        // The sum is taken in 64 bits, since two large positive ints could wrap negative and pass
        // the test. An empty run at the very end is allowed.
        if (b->firstbrushside < 0 || b->numsides < 0 ||
            static_cast<int64_t>(b->firstbrushside) + b->numsides > numbrushsides)
            LoadError("Map brush %i has bad sides", i);
    }
}

void LoadSubmodels()
{
    int         count;
    const byte *in = LumpRecords(LUMP_MODELS, 48, &count);
    if (count < 1)
        LoadError("Map with no models");
    if (count > MAX_MAP_MODELS)
        LoadError("Map has too many models");
    numcmodels = count;
    for (int i = 0; i < count; i++, in += 48) {
        inlinemodel_s *out = &map_cmodels[i];
        for (int j = 0; j < 3; j++) {
            // The bounds are widened by one unit on each side, so a model stored as -16 to 16 is
            // kept as -17 to 17.
            out->mins[j] = ReadFloat(in + 4 * j) - 1;
            out->maxs[j] = ReadFloat(in + 12 + 4 * j) + 1;
            out->origin[j] = ReadFloat(in + 24 + 4 * j);
        }
        // Not checked here because the nodes are loaded after the models; CheckCrossReferences
        // tests it once both are in.
        out->headnode = ReadInt(in + 36);
    }
}

// Accepts an index into map_nodes or an encoded leaf. With 4 leaves, -4 is leaf 3 and passes,
// while -5 is leaf 4 and fails. It needs numnodes and numleafs, so leaves must be loaded first.
bool ChildInRange(int c) { return c >= 0 ? c < numnodes : (-1 - static_cast<int64_t>(c)) < numleafs; }

void LoadNodes()
{
    int         count;
    const byte *in = LumpRecords(LUMP_NODES, 28, &count);
    if (count < 1)
        LoadError("Map has no nodes");
    if (count > MAX_MAP_NODES)
        LoadError("Map has too many nodes");
    numnodes = count;
    for (int i = 0; i < count; i++, in += 28) {
        mapnode_s *out = &map_nodes[i];
        int planenum = ReadInt(in);
        if (planenum < 0 || planenum >= numplanes)
            LoadError("Map node %i has bad plane %i", i, planenum);
        out->plane = &map_planes[planenum];
        out->children[0] = ReadInt(in + 4);
        out->children[1] = ReadInt(in + 8);
    }
    // Range alone does not make the graph fit to walk. The loops and shared children that can
    // remain are refused in CheckCrossReferences.
    for (int i = 0; i < count; i++)
        for (int j = 0; j < 2; j++)
            if (!ChildInRange(map_nodes[i].children[j]))
                LoadError("Map node %i has bad child %i", i, map_nodes[i].children[j]);
}

void LoadAreas()
{
    int         count;
    const byte *in = LumpRecords(LUMP_AREAS, 8, &count);
    if (count > MAX_MAP_AREAS)
        LoadError("Map has too many areas");
    numareas = count;
    for (int i = 0; i < count; i++, in += 8) {
        maparea_s *out = &map_areas[i];
        out->numareaportals = ReadInt(in);
        out->firstareaportal = ReadInt(in + 4);
        // The global floodvalid is raised before each flood, so a zero here marks the area as not
        // yet reached.
        out->floodvalid = 0;
        out->floodnum = 0;
    }
}

void LoadAreaPortals()
{
    int         count;
    const byte *in = LumpRecords(LUMP_AREAPORTALS, 8, &count);
    if (count > MAX_MAP_AREAPORTAL_RECORDS)
        LoadError("Map has too many areaportals");
    numareaportals = count;
    for (int i = 0; i < count; i++, in += 8) {
        mapareaportal_s *out = &map_areaportals[i];
        out->portalnum = ReadInt(in);
        out->otherarea = ReadInt(in + 4);
        if (out->portalnum < 0 || out->portalnum >= MAX_MAP_AREAPORTALS)
            LoadError("Map areaportal %i has bad portal number %i", i, out->portalnum);
        if (out->otherarea < 0 || out->otherarea >= numareas)
            LoadError("Map areaportal %i has bad area %i", i, out->otherarea);
    }
    // The areas were stored before the portal count was known, so their runs are checked here,
    // again with a 64-bit sum.
    for (int i = 0; i < numareas; i++) {
        const maparea_s *a = &map_areas[i];
        if (a->firstareaportal < 0 || a->numareaportals < 0 ||
            static_cast<int64_t>(a->firstareaportal) + a->numareaportals > numareaportals)
            LoadError("Map area %i has bad portals", i);
    }
}

void LoadVisibility()
{
    const lump_s &l = header_lumps[LUMP_VISIBILITY];
    if (l.filelen > MAX_MAP_VISIBILITY)
        LoadError("Map has too large visibility lump (%i > %i)", l.filelen, MAX_MAP_VISIBILITY);
    numvisibility = l.filelen;
    vis_numclusters = 0;
    // A map without visibility data is accepted; DecompressVis then reports every cluster as
    // visible.
    if (!numvisibility)
        return;
    memcpy(map_visibility, cmod_base + l.fileofs, numvisibility);
    if (numvisibility < 4)
        LoadError("Map has a bad visibility lump");
    int n = ReadInt(map_visibility);
    // The lump starts with a count and two offsets per cluster, so 10 clusters need 4 + 80 = 84
    // bytes. Multiplying in 64 bits keeps a huge count from wrapping to a small one.
    if (n < 0 || 4 + 8 * static_cast<int64_t>(n) > numvisibility)
        LoadError("Map has a bad visibility cluster count %i", n);
    vis_numclusters = n;
    // the offsets stay little-endian in the copy and are read field by field
    for (int i = 0; i < 2 * n; i++) {
        int ofs = ReadInt(map_visibility + 4 + 4 * i);
        // An offset equal to the lump's size passes. DecompressVis finds no bytes there and fills
        // the row with zeros.
        if (ofs < 0 || ofs > numvisibility)
            LoadError("Map has a bad visibility offset %i", ofs);
    }
}

void LoadEntityString()
{
    const lump_s &l = header_lumps[LUMP_ENTITIES];
    if (l.filelen > MAX_MAP_ENTSTRING)
        LoadError("Map has too large entity lump");
    numentitychars = l.filelen;
    memcpy(map_entitystring, cmod_base + l.fileofs, numentitychars);
    map_entitystring[numentitychars] = 0;
}

// References between lumps loaded at different times
void CheckCrossReferences()
{
    for (int i = 0; i < numleafs; i++) {
        const mapleaf_s *leaf = &map_leafs[i];
        if (leaf->firstleafbrush + leaf->numleafbrushes > numleafbrushes)
            LoadError("Map leaf %i has bad leafbrushes", i);
        // A map with no areas lump may still have leaves in area 0, which is why the bound is
        // never below 1.
        if (leaf->area < 0 || leaf->area >= (numareas > 0 ? numareas : 1))
            LoadError("Map leaf %i has bad area %i", i, leaf->area);
        // Leaves outside any cluster hold -1 and pass. The rest must have a pair of offsets in the
        // visibility table, or ClusterRow would have no row to read for them.
        if (numvisibility && leaf->cluster >= vis_numclusters)
            LoadError("Map leaf %i has cluster %i beyond the visibility data", i, leaf->cluster);
    }
    for (int i = 0; i < numleafbrushes; i++)
        if (map_leafbrushes[i] >= numbrushes)
            LoadError("Map leafbrush %i has bad brush %i", i, map_leafbrushes[i]);
    for (int i = 0; i < numcmodels; i++)
        if (!ChildInRange(map_cmodels[i].headnode))
            LoadError("Map model %i has bad headnode %i", i, map_cmodels[i].headnode);

    // The nodes must form trees: one parent at most, no cycles, bounded depth.
    static byte parents[MAX_MAP_NODES];
    static int  stack_node[MAX_MAP_NODES];
    static int  stack_depth[MAX_MAP_NODES];
    memset(parents, 0, numnodes);
    for (int i = 0; i < numnodes; i++) {
        for (int j = 0; j < 2; j++) {
            int c = map_nodes[i].children[j];
            // The count is tested before it is raised, so the second reference to a node already
            // fails and the byte cannot wrap.
            if (c >= 0 && parents[c]++)
                LoadError("Map node %i has more than one parent", c);
        }
    }
    int visited = 0;
    // Nodes nobody refers to are the roots, and there can be several, since each model has its own
    // head node. This walk uses its own stack, so a deep tree is measured without recursing.
    for (int root = 0; root < numnodes; root++) {
        if (parents[root])
            continue;
        int sp = 0;
        stack_node[sp] = root;
        stack_depth[sp++] = 1;
        while (sp) {
            sp--;
            int n = stack_node[sp], d = stack_depth[sp];
            visited++;
            if (d > MAX_TREE_DEPTH)
                LoadError("Map node tree is too deep");
            for (int j = 0; j < 2; j++) {
                int c = map_nodes[n].children[j];
                if (c >= 0) {
                    // With at most one parent per node, each node is pushed at most once, so the
                    // stack arrays cannot overflow.
                    stack_node[sp] = c;
                    stack_depth[sp++] = d + 1;
                }
            }
        }
    }
    // Each node of a closed loop has a parent inside the loop, so no root leads to it and it goes
    // uncounted. For example, nodes 3 and 4 naming each other leave visited two short.
    if (visited != numnodes)
        LoadError("Map node tree has a cycle");
}

void InitBoxHull()
{
    // The hull borrows unused slots just past the map's own records, so a map that fills a table
    // to its limit is refused. The counts are not raised, which keeps the hull out of range checks
    // such as the one in CM_LeafContents.
    if (numnodes + 6 > MAX_MAP_NODES || numbrushes + 1 > MAX_MAP_BRUSHES ||
        numleafbrushes + 1 > MAX_MAP_LEAFBRUSHES || numbrushsides + 6 > MAX_MAP_BRUSHSIDES ||
        numplanes + 12 > MAX_MAP_PLANES || numleafs + 1 > MAX_MAP_LEAFS)
        LoadError("Not enough room for box tree");

    box_headnode = numnodes;
    box_planes = &map_planes[numplanes];

    box_brush = &map_brushes[numbrushes];
    box_brush->numsides = 6;
    box_brush->firstbrushside = numbrushsides;
    box_brush->contents = CONTENTS_ENTITY;
    box_brush->checkcount = 0;

    box_leaf = &map_leafs[numleafs];
    box_leaf->contents = CONTENTS_ENTITY;
    box_leaf->cluster = -1;
    box_leaf->area = 0;
    box_leaf->firstleafbrush = static_cast<unsigned short>(numleafbrushes);
    box_leaf->numleafbrushes = 1;

    map_leafbrushes[numleafbrushes] = static_cast<unsigned short>(numbrushes);

    // Builds a chain of six nodes, two per axis. Even i tests the maximum and odd i the minimum;
    // the outer side leads to the empty leaf and the inner side to the next node. After i = 5 the
    // inner side is the box leaf, encoded as -1 - numleafs.
    for (int i = 0; i < 6; i++) {
        int side = i & 1;
        int axis = i >> 1;

        mapbrushside_s *s = &map_brushsides[numbrushsides + i];
        // Nodes use the plane that points along the positive axis, but a brush side must face
        // outward. For i = 1, the minimum on x, the node takes plane 2 and the side takes plane 3,
        // which points along -x.
        s->plane = &box_planes[i * 2 + side];
        s->surface = &nullsurface;

        mapnode_s *c = &map_nodes[box_headnode + i];
        c->plane = &box_planes[i * 2];
        c->children[side] = -1 - emptyleaf;
        c->children[side ^ 1] = i != 5 ? box_headnode + i + 1 : -1 - numleafs;

        plane_s *p = &box_planes[i * 2];
        VectorClear(p->normal);
        p->normal[axis] = 1;
        p->dist = 0;
        p->type = static_cast<byte>(axis);
        p->signbits = 0;

        p = &box_planes[i * 2 + 1];
        VectorClear(p->normal);
        p->normal[axis] = -1;
        p->dist = 0;
        // Types below 3 let the walks read one coordinate in place of a dot product. That shortcut
        // assumes a normal of +1, so these negative planes get 3 and up.
        p->type = static_cast<byte>(3 + axis);
        p->signbits = static_cast<byte>(1 << axis);
    }
}

// Spreads floodnum through open portals, stopping at areas that already carry it. Meeting an area
// with another number means the links are not symmetric: if area 2 opens into 1 but 1 has no way
// back, 1 is group 1, and 2 then reaches it as group 2.
void FloodArea_r(maparea_s *area, int floodnum)
{
    if (area->floodvalid == floodvalid) {
        if (area->floodnum == floodnum)
            return;
        if (cmod_loading)
            LoadError("FloodArea_r: reflooded");
        Com_Error(ERR_DROP, "FloodArea_r: reflooded");
    }
    // The area is marked before its portals are followed, so two areas that lead to each other do
    // not recurse forever.
    area->floodnum = floodnum;
    area->floodvalid = floodvalid;
    const mapareaportal_s *p = &map_areaportals[area->firstareaportal];
    for (int i = 0; i < area->numareaportals; i++, p++)
        if (portalopen[p->portalnum])
            FloodArea_r(&map_areas[p->otherarea], floodnum);
}

void FloodAreaConnections()
{
    floodvalid++;
    int floodnum = 0;
    // Area 0 is not used as a starting point. It keeps the floodnum 0 given at load unless an open
    // portal leads into it.
    for (int i = 1; i < numareas; i++) {
        maparea_s *area = &map_areas[i];
        if (area->floodvalid == floodvalid)
            continue;
        floodnum++;
        FloodArea_r(area, floodnum);
    }
}

}  // namespace

// A zeroed surface shared by the box hull's sides and by traces that hit nothing, so that a trace
// result has a surface to point at in both cases.
surface_s nullsurface;

// ---------------------------------------------------------------------------
// Loading

inlinemodel_s *CM_LoadMap(const char *name, qboolean clientload, unsigned *checksum)
{
    map_noareas = Cvar_Get("map_noareas", "0", 0);
    cvar_s *flushmap = Cvar_Get("flushmap", "0", 0);

    // The map already in the tables is reused by name. A client load always takes this path when
    // the names match, while a nonzero flushmap makes other loads read the file again.
    if (name && map_name[0] && !strcmp(map_name, name) && (clientload || !flushmap->value)) {
        *checksum = last_checksum;
        // A non-client reload of the same map starts with every portal closed. A client load must
        // leave the portals alone, since their state is shared.
        if (!clientload) {
            memset(portalopen, 0, sizeof(portalopen));
            FloodAreaConnections();
        }
        return &map_cmodels[0];
    }

    // From here on the old map is gone, even if the new file cannot be read.
    ClearCounts();

    if (!name || !name[0]) {
        // the null map: one empty leaf, one cluster, one area
        numleafs = 1;
        numclusters = 1;
        numareas = 1;
        // With no planes or nodes counted, the queries take their early exits: points fall in leaf
        // 0, contents are 0 and traces hit nothing. Only the first records are cleared because
        // nothing else is reached.
        memset(&map_leafs[0], 0, sizeof(map_leafs[0]));
        memset(&map_areas[0], 0, sizeof(map_areas[0]));
        memset(&map_cmodels[0], 0, sizeof(map_cmodels[0]));
        *checksum = 0;
        return &map_cmodels[0];
    }

    // Kept apart from map_name, which must stay empty until the load succeeds, so that errors can
    // still name the file.
    Q_strncpyz(cmod_loadname, name, sizeof(cmod_loadname));
    void *buf;
    int   length = FS_LoadFile(name, &buf);
    if (!buf)
        Com_Error(ERR_DROP, "Couldn`t load %s", name);

    cmod_buffer = buf;
    cmod_base = static_cast<const byte *>(buf);
    cmod_loading = true;

    last_checksum = static_cast<unsigned>(LittleLong(static_cast<int>(Com_BlockChecksum(buf, length))));
    *checksum = last_checksum;

    if (length < HEADER_SIZE)
        LoadError("Map file is too short for a header");
    int version = ReadInt(cmod_base + 4);
    if (version != BSPVERSION)
        LoadError("CMod_LoadBrushModel: %s has wrong version number (%i should be %i)", name, version, BSPVERSION);
    for (int i = 0; i < HEADER_LUMPS; i++) {
        lump_s &l = header_lumps[i];
        l.fileofs = ReadInt(cmod_base + 8 + 8 * i);
        l.filelen = ReadInt(cmod_base + 12 + 8 * i);
        // The end of each lump is computed in 64 bits, so an offset and length near the int limit
        // cannot wrap around and appear to lie inside the file.
        if (l.fileofs < 0 || l.filelen < 0 || static_cast<int64_t>(l.fileofs) + l.filelen > length)
            LoadError("Map lump %i lies outside the file", i);
    }

    // The order matters: sides need planes, surfaces and brushes; nodes need planes and leaves;
    // area portals need areas. The cross-checks come last because they compare tables loaded at
    // different times.
    LoadSurfaces();
    LoadLeafs();
    LoadLeafBrushes();
    LoadPlanes();
    LoadBrushes();
    LoadBrushSides();
    LoadSubmodels();
    LoadNodes();
    LoadAreas();
    LoadAreaPortals();
    LoadVisibility();
    LoadEntityString();
    CheckCrossReferences();

    // Every lump has been copied out by now. The pointer is cleared at once because InitBoxHull
    // can still fail through LoadError.
    FS_FreeFile(cmod_buffer);
    cmod_buffer = nullptr;
    cmod_base = nullptr;

    // Placed after all lumps because the hull's position depends on their final counts and on
    // emptyleaf.
    InitBoxHull();
    memset(portalopen, 0, sizeof(portalopen));
    FloodAreaConnections();

    cmod_loading = false;
    // The name is recorded only once everything has succeeded, so a failed load can never match
    // the reuse test above.
    Q_strncpyz(map_name, name, sizeof(map_name));
    return &map_cmodels[0];
}

inlinemodel_s *CM_InlineModel(const char *name)
{
    if (!name || name[0] != '*')
        Com_Error(ERR_DROP, "CM_InlineModel: bad name");
    // "*3" selects model 3. Text without digits parses as 0 and is refused together with "*0",
    // because model 0 is the world that CM_LoadMap returns.
    long num = strtol(name + 1, nullptr, 10);
    if (num < 1 || num >= numcmodels)
        Com_Error(ERR_DROP, "CM_InlineModel: bad number");
    return &map_cmodels[num];
}

int CM_NumClusters() { return numclusters; }

int CM_NumInlineModels() { return numcmodels; }

const char *CM_EntityString() { return map_entitystring; }

// Reshapes the one shared hull to the given box and returns its fixed head node. Trace or query
// against it before calling again, because the next call moves the same planes.
int CM_HeadnodeForBox(const vec3_t mins, const vec3_t maxs)
{
    // Planes come in opposing pairs, so each bound is stored once as is and once negated. An x
    // range of -16 to 16 gives 16, -16, -16, 16 for the first four distances.
    box_planes[0].dist = maxs[0];
    box_planes[1].dist = -maxs[0];
    box_planes[2].dist = mins[0];
    box_planes[3].dist = -mins[0];
    box_planes[4].dist = maxs[1];
    box_planes[5].dist = -maxs[1];
    box_planes[6].dist = mins[1];
    box_planes[7].dist = -mins[1];
    box_planes[8].dist = maxs[2];
    box_planes[9].dist = -maxs[2];
    box_planes[10].dist = mins[2];
    box_planes[11].dist = -mins[2];
    return box_headnode;
}

// ---------------------------------------------------------------------------
// Leaves, clusters, visibility, areas

static int PointLeafnum_r(const vec3_t p, int num)
{
    while (num >= 0) {
        const mapnode_s *node = &map_nodes[num];
        const plane_s   *plane = node->plane;
        // For an axial plane the normal is 1 on one axis, so the distance is just that coordinate
        // minus dist. A point exactly on the plane gives 0 and goes to the front child.
        float d = plane->type < 3 ? p[plane->type] - plane->dist : DotProduct(plane->normal, p) - plane->dist;
        num = d < 0 ? node->children[1] : node->children[0];
    }
    c_pointcontents++;
    return -1 - num;
}

int CM_PointLeafnum(const vec3_t p)
{
    // With no map loaded, or the null map, there is no tree to walk and the answer is leaf 0.
    if (!numplanes)
        return 0;
    return PointLeafnum_r(p, 0);
}

namespace {

struct boxquery_s {
    const float *mins, *maxs;
    int         *list;
    int          count, maxcount;
    // The first node whose plane the box straddles, or -1 if the box went down to a single leaf
    // without being split.
    int          topnode;
};

void BoxLeafnums_r(boxquery_s &q, int nodenum)
{
    for (;;) {
        if (nodenum < 0) {
            // Once the list is full further leaves are dropped without notice, so a result equal
            // to the list size may be incomplete.
            if (q.count < q.maxcount)
                q.list[q.count++] = -1 - nodenum;
            return;
        }
        const mapnode_s *node = &map_nodes[nodenum];
        // The helper returns 1 for wholly in front, 2 for wholly behind and 3 when the box touches
        // both sides.
        int s = BoxOnPlaneSide(q.mins, q.maxs, node->plane);
        if (s == 1) {
            nodenum = node->children[0];
        } else if (s == 2) {
            nodenum = node->children[1];
        } else {
            if (q.topnode == -1)
                q.topnode = nodenum;
            // Only one side recurses; the other continues in the loop, which saves stack on deep
            // trees.
            BoxLeafnums_r(q, node->children[0]);
            nodenum = node->children[1];
        }
    }
}

}  // namespace

int CM_BoxLeafnums_headnode(const vec3_t mins, const vec3_t maxs, int *list, int listsize, int headnode,
                            int *topnode)
{
    boxquery_s q = {mins, maxs, list, 0, listsize, -1};
    if (!numnodes) {
        // no tree: everything is in the one empty leaf
        if (listsize > 0)
            list[q.count++] = 0;
    } else {
        BoxLeafnums_r(q, headnode);
    }
    if (topnode)
        *topnode = q.topnode;
    return q.count;
}

int CM_BoxLeafnums(const vec3_t mins, const vec3_t maxs, int *list, int listsize, int *topnode)
{
    return CM_BoxLeafnums_headnode(mins, maxs, list, listsize, map_cmodels[0].headnode, topnode);
}

int CM_PointContents(const vec3_t p, int headnode)
{
    if (!numnodes)
        return 0;
    return map_leafs[PointLeafnum_r(p, headnode)].contents;
}

int CM_TransformedPointContents(const vec3_t p, int headnode, const vec3_t origin, const vec3_t angles)
{
    vec3_t p_l;
    VectorSubtract(p, origin, p_l);
    // The box hull is exempt from rotation: its planes are always aligned with the world's axes,
    // whatever angles are passed.
    if (headnode != box_headnode && (angles[0] || angles[1] || angles[2])) {
        vec3_t forward, right, up, temp;
        AngleVectors(angles, forward, right, up);
        // The offset is projected on the model's axes from a copy, because each line overwrites a
        // component the next still needs. With forward (0,1,0), right (1,0,0) and up (0,0,1), the
        // offset (0,10,0) becomes (10,0,0). The y axis points left, hence the minus on right.
        VectorCopy(p_l, temp);
        p_l[0] = DotProduct(temp, forward);
        p_l[1] = -DotProduct(temp, right);
        p_l[2] = DotProduct(temp, up);
    }
    return CM_PointContents(p_l, headnode);
}

int CM_LeafContents(int leafnum)
{
    if (leafnum < 0 || leafnum >= numleafs)
        Com_Error(ERR_DROP, "CM_LeafContents: bad number");
    return map_leafs[leafnum].contents;
}

int CM_LeafCluster(int leafnum)
{
    if (leafnum < 0 || leafnum >= numleafs)
        Com_Error(ERR_DROP, "CM_LeafCluster: bad number");
    return map_leafs[leafnum].cluster;
}

int CM_LeafArea(int leafnum)
{
    if (leafnum < 0 || leafnum >= numleafs)
        Com_Error(ERR_DROP, "CM_LeafArea: bad number");
    return map_leafs[leafnum].area;
}

// Expands one row of a bit per cluster. A nonzero byte is copied, and a zero byte is followed by
// the number of zero bytes it stands for. With 37 clusters a row is 5 bytes, and 0F 00 03 80
// expands to 0F 00 00 00 80.
static void DecompressVis(const byte *in, byte *out)
{
    int row = (numclusters + 7) >> 3;
    if (!numvisibility) {
        memset(out, 0xff, row);
        return;
    }
    const byte *end = map_visibility + numvisibility;
    byte       *out_p = out;
    byte       *out_end = out + row;
    while (out_p < out_end) {
        if (in >= end) {
            // a row cut short by the end of the data sees nothing more
            Com_DPrintf("warning: Vis decompression overrun\n");
            memset(out_p, 0, out_end - out_p);
            return;
        }
        if (*in) {
            *out_p++ = *in++;
            continue;
        }
        // The count may be missing at the end of the data and is then taken as 0. A zero count
        // writes nothing, but the input still advances, so the loop ends.
        int c = in + 1 < end ? in[1] : 0;
        in += 2;
        // A run longer than what is left of the row is cut to fit, which keeps the write inside
        // the caller's buffer.
        if (c > out_end - out_p) {
            c = static_cast<int>(out_end - out_p);
            Com_DPrintf("warning: Vis decompression overrun\n");
        }
        memset(out_p, 0, c);
        out_p += c;
    }
}

static byte *ClusterRow(int cluster, int which, byte *row)
{
    // Covers leaves with cluster -1: from outside every cluster nothing is visible, so the row is
    // all zeros.
    if (cluster < 0 || cluster >= numclusters) {
        memset(row, 0, (numclusters + 7) >> 3);
        return row;
    }
    const byte *in = map_visibility;
    // Each cluster has two offsets after the count, picked by which. Cluster 3 with which = 1
    // reads at 4 + 24 + 4 = 32.
    if (numvisibility && cluster < vis_numclusters)
        in = map_visibility + ReadInt(map_visibility + 4 + 8 * cluster + 4 * which);
    DecompressVis(in, row);
    return row;
}

byte *CM_ClusterPVS(int cluster) { return ClusterRow(cluster, 0, pvsrow); }

byte *CM_ClusterPHS(int cluster) { return ClusterRow(cluster, 1, phsrow); }

// True when some leaf below the node lies in a cluster whose bit is set in the row. It stops at
// the first such leaf, and recurses only into the front child.
qboolean CM_HeadnodeVisible(int nodenum, const byte *visbits)
{
    for (;;) {
        if (nodenum < 0) {
            int cluster = map_leafs[-1 - nodenum].cluster;
            if (cluster == -1)
                return false;
            // Cluster 10 is bit 2 of byte 1.
            return (visbits[cluster >> 3] & (1 << (cluster & 7))) != 0;
        }
        const mapnode_s *node = &map_nodes[nodenum];
        if (CM_HeadnodeVisible(node->children[0], visbits))
            return true;
        nodenum = node->children[1];
    }
}

void CM_SetAreaPortalState(int portalnum, qboolean open)
{
    // a portal number equal to the count is past the last portal too
    if (portalnum < 0 || portalnum >= numareaportals)
        Com_Error(ERR_DROP, "areaportal > numareaportals");
    // The switch alone does not change what CM_AreasConnected reports. Groups are rebuilt from
    // scratch because closing one portal may or may not separate two areas, depending on other
    // routes.
    portalopen[portalnum] = open;
    FloodAreaConnections();
}

qboolean CM_AreasConnected(int area1, int area2)
{
    // The variable is null until the first CM_LoadMap, hence the pointer test. When it is set,
    // areas are ignored as barriers.
    if (map_noareas && map_noareas->value)
        return true;
    if (area1 < 0 || area1 >= numareas || area2 < 0 || area2 >= numareas)
        Com_Error(ERR_DROP, "area > numareas");
    return map_areas[area1].floodnum == map_areas[area2].floodnum;
}

// Writes a bit for each area in the same flooded group and returns the byte count, so 10 areas
// take 2 bytes. Area 0 is treated as seeing every area.
int CM_WriteAreaBits(byte *buffer, int area)
{
    int bytes = (numareas + 7) >> 3;
    if (map_noareas && map_noareas->value) {
        memset(buffer, 0xff, bytes);
        return bytes;
    }
    memset(buffer, 0, bytes);
    int floodnum = map_areas[area].floodnum;
    for (int i = 0; i < numareas; i++)
        if (!area || map_areas[i].floodnum == floodnum)
            buffer[i >> 3] |= 1 << (i & 7);
    return bytes;
}

void CM_WritePortalState(FILE *f)
{
    byte out[sizeof(portalopen)];
    for (int i = 0; i < MAX_MAP_AREAPORTALS; i++) {
        // Each switch is written as four little-endian bytes, so saved data does not depend on the
        // host. The block has a fixed size, whatever number of portals the map uses.
        uint32_t v = static_cast<uint32_t>(portalopen[i]);
        out[4 * i] = static_cast<byte>(v);
        out[4 * i + 1] = static_cast<byte>(v >> 8);
        out[4 * i + 2] = static_cast<byte>(v >> 16);
        out[4 * i + 3] = static_cast<byte>(v >> 24);
    }
    fwrite(out, 1, sizeof(out), f);
}

void CM_ReadPortalState(FILE *f)
{
    byte in[sizeof(portalopen)];
    FS_Read(in, sizeof(in), f);
    for (int i = 0; i < MAX_MAP_AREAPORTALS; i++)
        portalopen[i] = ReadInt(in + 4 * i);
    // The groups are not part of the saved data, so they must be rebuilt from the switches just
    // read.
    FloodAreaConnections();
}

// ---------------------------------------------------------------------------
// Traces

namespace {

// Inputs of the trace in progress, set by CM_BoxTrace and read by the helpers below instead of
// being passed down the recursion.
vec3_t   trace_start, trace_end;
vec3_t   trace_mins, trace_maxs;
vec3_t   trace_extents;
trace_s *trace_trace;
int      trace_contents;
bool     trace_ispoint;
int      checkcount;

// Clips the move from p1 to p2 against one convex brush. It tracks the last entry through a side
// and the first exit; the brush is hit if the entry comes before the exit and nearer than the best
// hit so far.
void ClipBoxToBrush(const vec3_t mins, const vec3_t maxs, const vec3_t p1, const vec3_t p2, trace_s *trace,
                    const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    c_brush_traces++;

    float                 enterfrac = -1, leavefrac = 1;
    const plane_s        *clipplane = nullptr;
    const mapbrushside_s *leadside = nullptr;
    bool                  getout = false, startout = false;

    for (int i = 0; i < brush->numsides; i++) {
        const mapbrushside_s *side = &map_brushsides[brush->firstbrushside + i];
        const plane_s        *plane = side->plane;

        float dist;
        if (!trace_ispoint) {
            vec3_t ofs;
            // Moves the plane outward by the box's reach, so the box can be treated as a point.
            // For normal (1,0,0), dist 100 and mins x -16, the plane shifts to 116, where the
            // box's low edge touches 100.
            for (int j = 0; j < 3; j++)
                ofs[j] = plane->normal[j] < 0 ? maxs[j] : mins[j];
            dist = plane->dist - DotProduct(ofs, plane->normal);
        } else {
            dist = plane->dist;
        }
        float d1 = DotProduct(p1, plane->normal) - dist;
        float d2 = DotProduct(p2, plane->normal) - dist;

        if (d2 > 0)
            getout = true;
        if (d1 > 0)
            startout = true;
        if (d1 > 0 && d2 >= d1)
            return;  // entirely in front of this side
        // The whole move stays behind this side, so the side neither admits nor releases it; the
        // others decide.
        if (d1 <= 0 && d2 <= 0)
            continue;

        if (d1 > d2) {
            // Entering: the fraction is taken slightly before the plane. With d1 = 100 and d2 =
            // -100 it is 99.96875 / 200, about 0.49984, so the box stops 0.03125 short.
            float f = (d1 - DIST_EPSILON) / (d1 - d2);
            if (f > enterfrac) {
                enterfrac = f;
                clipplane = plane;
                leadside = side;
            }
        } else {
            // Leaving: both the numerator and the divisor are usually negative here. With d1 = -50
            // and d2 = 50 it is -49.96875 / -100, about 0.4997, slightly before the true exit.
            float f = (d1 + DIST_EPSILON) / (d1 - d2);
            if (f < leavefrac)
                leavefrac = f;
        }
    }

    // The start was in front of no side, so it lies inside the brush. Fraction and plane are left
    // as they were; callers must look at startsolid and allsolid.
    if (!startout) {
        trace->startsolid = 1;
        if (!getout)
            trace->allsolid = 1;
        return;
    }
    // An enterfrac above -1 proves that some side was entered, so clipplane and leadside are set
    // when they are used below.
    if (enterfrac < leavefrac && enterfrac > -1 && enterfrac < trace->fraction) {
        // A start closer to the plane than the epsilon gives a negative fraction, which would put
        // the end point behind the start.
        if (enterfrac < 0)
            enterfrac = 0;
        trace->fraction = enterfrac;
        trace->plane = *clipplane;
        trace->surface = leadside->surface;
        trace->contents = brush->contents;
    }
}

void TestBoxInBrush(const vec3_t mins, const vec3_t maxs, const vec3_t p1, trace_s *trace,
                    const mapbrush_s *brush)
{
    if (!brush->numsides)
        return;
    for (int i = 0; i < brush->numsides; i++) {
        const plane_s *plane = map_brushsides[brush->firstbrushside + i].plane;
        vec3_t         ofs;
        for (int j = 0; j < 3; j++)
            ofs[j] = plane->normal[j] < 0 ? maxs[j] : mins[j];
        float dist = plane->dist - DotProduct(ofs, plane->normal);
        // Being in front of one side is enough to be outside. A box that just touches the plane
        // gives 0 and still counts as inside.
        if (DotProduct(p1, plane->normal) - dist > 0)
            return;
    }
    trace->startsolid = trace->allsolid = 1;
    // A zero fraction also stops ForLeafBrushes from looking at more brushes.
    trace->fraction = 0;
    trace->contents = brush->contents;
}

// The brushes of a leaf that this trace should look at, each once.
template <typename Visit>
void ForLeafBrushes(int leafnum, Visit visit)
{
    const mapleaf_s *leaf = &map_leafs[leafnum];
    bool camera = (trace_contents & CONTENTS_CAMERA_SOLID) != 0;
    // The leaf's contents act as a filter for its brushes: if no requested bit is present, none of
    // them is looked at.
    if (!(leaf->contents & trace_contents))
        return;
    if (camera && ((leaf->contents & CONTENTS_CAMERA_PASS) || !leaf->numleafbrushes))
        return;
    for (int k = 0; k < leaf->numleafbrushes; k++) {
        mapbrush_s *b = &map_brushes[map_leafbrushes[leaf->firstleafbrush + k]];
        // A brush can be listed in several leaves. Marking it with the current trace number clips
        // it once, however many of those leaves the trace enters.
        if (b->checkcount == checkcount)
            continue;
        b->checkcount = checkcount;
        if (!(b->contents & trace_contents))
            continue;
        if (camera && (b->contents & CONTENTS_CAMERA_PASS))
            continue;
        visit(b);
        // Nothing can be nearer than fraction 0, so the remaining brushes are skipped.
        if (!trace_trace->fraction)
            return;
    }
}

void TraceToLeaf(int leafnum)
{
    ForLeafBrushes(leafnum, [](const mapbrush_s *b) {
        ClipBoxToBrush(trace_mins, trace_maxs, trace_start, trace_end, trace_trace, b);
    });
}

void TestInLeaf(int leafnum)
{
    ForLeafBrushes(leafnum,
                   [](const mapbrush_s *b) { TestBoxInBrush(trace_mins, trace_maxs, trace_start, trace_trace, b); });
}

// Walks the tree along a piece of the move, near side first. p1f and p2f are the piece's ends as
// fractions of the whole move, which lets a hit found earlier rule out pieces that begin beyond
// it.
void RecursiveHullCheck(int num, float p1f, float p2f, const vec3_t p1_in, const vec3_t p2_in)
{
    vec3_t p1, p2;
    VectorCopy(p1_in, p1);
    VectorCopy(p2_in, p2);

    for (;;) {
        if (trace_trace->fraction <= p1f)
            return;  // already hit something nearer
        if (num < 0) {
            TraceToLeaf(-1 - num);
            return;
        }

        const mapnode_s *node = &map_nodes[num];
        const plane_s   *plane = node->plane;
        float            t1, t2, offset;
        if (plane->type < 3) {
            t1 = p1[plane->type] - plane->dist;
            t2 = p2[plane->type] - plane->dist;
            // The box's reach along the plane's normal. It widens the plane into a slab, and a
            // move that stays clear of the slab needs only one child.
            offset = trace_extents[plane->type];
        } else {
            t1 = DotProduct(plane->normal, p1) - plane->dist;
            t2 = DotProduct(plane->normal, p2) - plane->dist;
            if (trace_ispoint)
                offset = 0;
            else
                offset = std::fabs(trace_extents[0] * plane->normal[0]) +
                         std::fabs(trace_extents[1] * plane->normal[1]) +
                         std::fabs(trace_extents[2] * plane->normal[2]);
        }

        if (t1 >= offset && t2 >= offset) {
            num = node->children[0];
            continue;
        }
        if (t1 < -offset && t2 < -offset) {
            num = node->children[1];
            continue;
        }

        // split, putting the crossing point on the near side
        int   side;
        float frac, frac2;
        if (t1 < t2) {
            float idist = 1.0f / (t1 - t2);
            side = 1;
            frac2 = (t1 + offset + DIST_EPSILON) * idist;
            frac = (t1 - offset + DIST_EPSILON) * idist;
        } else if (t1 > t2) {
            float idist = 1.0f / (t1 - t2);
            side = 0;
            // The pieces overlap by the slab's width. With t1 = 100, t2 = -100 and offset 16, the
            // near piece runs to about 0.580 and the far piece starts at about 0.420, so brushes
            // touching the box from either side are not missed.
            frac2 = (t1 - offset - DIST_EPSILON) * idist;
            frac = (t1 + offset + DIST_EPSILON) * idist;
        } else {
            // The move runs parallel to the plane inside the slab, so both children get the whole
            // piece and the division by zero is avoided.
            side = 0;
            frac = 1;
            frac2 = 0;
        }

        if (frac < 0)
            frac = 0;
        if (frac > 1)
            frac = 1;
        // frac is relative to this piece, so it is rescaled to the whole move. A piece from 0.5 to
        // 1 split at 0.5 gives 0.75.
        float  midf = p1f + (p2f - p1f) * frac;
        vec3_t mid;
        for (int i = 0; i < 3; i++)
            mid[i] = p1[i] + frac * (p2[i] - p1[i]);
        RecursiveHullCheck(node->children[side], p1f, midf, p1, mid);

        if (frac2 < 0)
            frac2 = 0;
        if (frac2 > 1)
            frac2 = 1;
        // Uses the original p1f and p1, so both may be replaced only after the new midpoint has
        // been worked out.
        midf = p1f + (p2f - p1f) * frac2;
        for (int i = 0; i < 3; i++)
            mid[i] = p1[i] + frac2 * (p2[i] - p1[i]);
        num = node->children[side ^ 1];
        p1f = midf;
        VectorCopy(mid, p1);
    }
}

// Solves M·x = b by LU decomposition with implicit scaled partial pivoting;
// false when M is singular.
bool SolveLinear3(double M[3][3], const double b[3], double x[3])
{
    // M is overwritten with its factors, so the caller cannot use it again afterwards. Pivots and
    // rows smaller than this count as zero.
    constexpr double TINY = 1e-15;
    int              index[3];
    double           scale[3];
    for (int i = 0; i < 3; i++) {
        double big = 0;
        for (int j = 0; j < 3; j++)
            if (std::fabs(M[i][j]) > big)
                big = std::fabs(M[i][j]);
        if (big < TINY)
            return false;
        // Each row's largest entry is used to compare pivots fairly, so a row of large numbers is
        // not chosen merely for its size.
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < 3; j++) {
        for (int i = 0; i < j; i++) {
            double sum = M[i][j];
            for (int k = 0; k < i; k++)
                sum -= M[i][k] * M[k][j];
            M[i][j] = sum;
        }
        double big = 0;
        int    imax = j;
        for (int i = j; i < 3; i++) {
            double sum = M[i][j];
            for (int k = 0; k < j; k++)
                sum -= M[i][k] * M[k][j];
            M[i][j] = sum;
            double dum = scale[i] * std::fabs(sum);
            // Among the rows from j down, the one whose candidate is largest relative to its row
            // becomes the pivot row.
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < 3; k++) {
                double t = M[imax][k];
                M[imax][k] = M[j][k];
                M[j][k] = t;
            }
            // Row j is finished after this step, so only the scale of the row moved down has to be
            // kept.
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (std::fabs(M[j][j]) < TINY)
            return false;
        // Stores the multipliers below the diagonal. The last column has nothing below it.
        if (j != 2) {
            double inv = 1.0 / M[j][j];
            for (int i = j + 1; i < 3; i++)
                M[i][j] *= inv;
        }
    }
    for (int i = 0; i < 3; i++)
        x[i] = b[i];
    // Forward substitution, applying the recorded row swaps to b along the way. The lower factor
    // has ones on its diagonal, so no division is needed.
    for (int i = 0; i < 3; i++) {
        int    ip = index[i];
        double sum = x[ip];
        x[ip] = x[i];
        for (int j = 0; j < i; j++)
            sum -= M[i][j] * x[j];
        x[i] = sum;
    }
    // Back substitution from the last unknown upward; the diagonal entries were shown above not to
    // be near zero.
    for (int i = 2; i >= 0; i--) {
        double sum = x[i];
        for (int j = i + 1; j < 3; j++)
            sum -= M[i][j] * x[j];
        x[i] = sum / M[i][i];
    }
    return true;
}

}  // namespace

void CM_BoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs, int headnode,
                 int brushmask, trace_s *result)
{
    // A new number makes the marks left on brushes by earlier traces stale without visiting them.
    checkcount++;
    c_traces++;

    trace_trace = result;
    memset(result, 0, sizeof(*result));
    // The result starts as a clean miss, and each brush hit can only lower the fraction.
    result->fraction = 1;
    result->surface = &nullsurface;

    if (!numnodes)
        return;  // no map: nothing can be hit

    trace_contents = brushmask;
    VectorCopy(start, trace_start);
    VectorCopy(end, trace_end);
    VectorCopy(mins, trace_mins);
    VectorCopy(maxs, trace_maxs);

    // A move of zero length has no direction to clip along, so it asks only whether the box sits
    // inside a brush.
    if (start[0] == end[0] && start[1] == end[1] && start[2] == end[2]) {
        // position test
        int    leafs[1024];
        vec3_t c1, c2;
        for (int i = 0; i < 3; i++) {
            // One unit is added all round so that leaves the box merely touches are searched too.
            c1[i] = start[i] + mins[i] - 1;
            c2[i] = start[i] + maxs[i] + 1;
        }
        int topnode;
        int n = CM_BoxLeafnums_headnode(c1, c2, leafs, 1024, headnode, &topnode);
        for (int i = 0; i < n; i++) {
            TestInLeaf(leafs[i]);
            if (result->allsolid)
                break;
        }
        VectorCopy(start, result->endpos);
        return;
    }

    if (!mins[0] && !mins[1] && !mins[2] && !maxs[0] && !maxs[1] && !maxs[2]) {
        trace_ispoint = true;
        VectorClear(trace_extents);
    } else {
        trace_ispoint = false;
        // The reach is symmetric, using the larger of the two sides: mins z -24 and maxs z 32 give
        // 32. That can visit leaves needlessly, but the brush test uses the exact box.
        for (int i = 0; i < 3; i++)
            trace_extents[i] = -mins[i] > maxs[i] ? -mins[i] : maxs[i];
    }

    RecursiveHullCheck(headnode, 0, 1, start, end);

    if (result->fraction == 1) {
        // Copied rather than computed, so an unobstructed move ends exactly at the requested
        // point, free of rounding.
        VectorCopy(end, result->endpos);
    } else {
        for (int i = 0; i < 3; i++)
            result->endpos[i] = start[i] + result->fraction * (end[i] - start[i]);
    }
}

// Traces against a model that has been moved and turned by bringing the move into the model's
// frame, tracing there and converting the result back.
void CM_TransformedBoxTrace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs,
                            int headnode, int brushmask, const vec3_t origin, const vec3_t angles,
                            trace_s *result)
{
    vec3_t start_l, end_l;
    VectorSubtract(start, origin, start_l);
    VectorSubtract(end, origin, end_l);

    bool rotated = headnode != box_headnode && (angles[0] || angles[1] || angles[2]);
    if (!rotated) {
        CM_BoxTrace(start_l, end_l, mins, maxs, headnode, brushmask, result);
    } else {
        vec3_t forward, right, up;
        AngleVectors(angles, forward, right, up);
        auto toLocal = [&](const vec3_t v, vec3_t out) {
            vec3_t t;
            VectorCopy(v, t);
            out[0] = DotProduct(t, forward);
            out[1] = -DotProduct(t, right);
            out[2] = DotProduct(t, up);
        };
        // Input and output may be the same vector here, because toLocal works from its own copy.
        toLocal(start_l, start_l);
        toLocal(end_l, end_l);

        vec3_t lmins, lmaxs;
        // The three bits of k choose the low or high bound per axis, which visits all eight
        // corners. The traced box is the upright one around the turned corners, so a 32-unit
        // square turned by 45 degrees becomes about 45 wide and can hit earlier than the true
        // shape.
        for (int k = 0; k < 8; k++) {
            vec3_t corner = {(k & 1) ? mins[0] : maxs[0], (k & 2) ? mins[1] : maxs[1], (k & 4) ? mins[2] : maxs[2]};
            vec3_t c;
            toLocal(corner, c);
            for (int j = 0; j < 3; j++) {
                if (!k || c[j] < lmins[j])
                    lmins[j] = c[j];
                if (!k || c[j] > lmaxs[j])
                    lmaxs[j] = c[j];
            }
        }
        CM_BoxTrace(start_l, end_l, lmins, lmaxs, headnode, brushmask, result);

        // the hit normal back to world space
        double M[3][3], b[3], n[3];
        // The rows are the same axes toLocal uses, so M times the world normal equals the local
        // normal. Solving for the former undoes the rotation. After a miss the normal is zero and
        // stays zero.
        for (int j = 0; j < 3; j++) {
            M[0][j] = forward[j];
            M[1][j] = -right[j];
            M[2][j] = up[j];
            b[j] = result->plane.normal[j];
        }
        if (SolveLinear3(M, b, n)) {
            for (int j = 0; j < 3; j++)
                result->plane.normal[j] = static_cast<float>(n[j]);
        } else {
            VectorClear(result->plane.normal);
        }
        // Pulls a hit back by one percent of its distance, so 0.5 becomes 0.495. A complete miss
        // keeps exactly 1, so callers can still recognise it.
        if (result->fraction != 1)
            result->fraction *= 0.99f;
    }

    // Recomputed from the world-space start and end, because the inner trace left an end point in
    // the model's frame.
    for (int i = 0; i < 3; i++)
        result->endpos[i] = start[i] + result->fraction * (end[i] - start[i]);
}
