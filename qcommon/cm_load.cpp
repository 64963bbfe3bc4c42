// Loading a compiled map's collision lumps into the map record, and the box
// hull placed after them. A map file comes from outside: every count, index,
// offset and float is checked before it is used, and a bad one drops the load
// with the map's name and leaves the empty record. The node graph must be a
// forest of bounded depth, so that no walk can loop or run the stack out.
#include "bytes.h"
#include "cm_local.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Loads a compiled map into cm and the tables behind it, where the queries and traces find it.
// CM_LoadMap reads the whole file, lets ReadHeader note in the shared load record where the lumps
// lie, then runs the lump loaders in a fixed order. Each loader may use the counts and tables
// filled before it; references to lumps that come later wait for CheckCrossReferences. The buffer
// is then freed and InitBoxHull adds its records behind the map's own. CM_LoadError does not
// return, so the code after a check can rely on what was checked.
cmodel_tables_s cm_tables;
// Its pointers lead into cm_tables, so assigning a fresh record resets counts and flags but leaves
// the table entries as they were.
cmodel_map_s    cm;
// The sides of the box hull point here, as no texinfo of the map belongs to them.
surface_s       nullsurface;

namespace {

// Deeper trees than this are refused: the sweeps recurse once per level.
constexpr int MAX_TREE_DEPTH = 4096;

struct lump_s {
    int fileofs, filelen;
};

// The file being loaded: what an error must free, and where its lumps lie.
struct loadstate_s {
    // Set while a load runs, from the moment the buffer is held until the areas are flooded;
    // FloodArea_r asks for it through CM_Loading.
    bool        active;
    // A copy of its own, because CM_LoadError still needs the name after it has emptied cm.
    char        name[MAX_QPATH];
    void       *buffer;
    const byte *base;
    lump_s      lumps[HEADER_LUMPS];
};
loadstate_s load;

// The lump's records, with the count checked against the record size.
ByteReader LumpRecords(int lump, int recsize, int *count)
{
    const lump_s &l = load.lumps[lump];
    // A remainder means a broken record: with 12-byte records, 36 bytes give a count of 3 and 40
    // bytes are refused. An empty lump passes with count 0, so loaders that need a record test for
    // that themselves.
    if (l.filelen % recsize)
        CM_LoadError("MOD_LoadBmodel: funny lump size");
    *count = l.filelen / recsize;
    // No bounds test is needed here, since ReadHeader has placed the range inside the file.
    return ByteReader(load.base + l.fileofs, static_cast<size_t>(l.filelen));
}

ByteReader LumpBytes(int lump)
{
    const lump_s &l = load.lumps[lump];
    return ByteReader(load.base + l.fileofs, static_cast<size_t>(l.filelen));
}

bool Finite(const float *v, int n)
{
    // NaN compares false with everything and would slip through ordinary range tests, so it has to
    // be asked for directly.
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Lump loaders, in load order

void LoadSurfaces()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_TEXINFO, BSP_TEXINFO_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map with no surfaces");
    // The limit is tested before the first write, because the table is a fixed array.
    if (count > MAX_MAP_TEXINFO)
        CM_LoadError("Map has too many surfaces");
    cm.numtexinfo = count;
    for (int i = 0; i < count; i++) {
        surface_s *out = &cm.surfaces[i];
        in.Skip(32);  // texture axes: the renderer's
        out->flags = in.I32();
        out->value = in.I32();
        // The table may still hold a name from the previous map, so the field is cleared before
        // the copy.
        memset(out->name, 0, sizeof(out->name));
        std::span<const byte> name = in.Bytes(BSP_TEXNAME_SIZE);
        memcpy(out->name, name.data(), name.size());
        in.Skip(4);  // next frame of an animation
    }
}

void LoadLeafs()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_LEAFS, BSP_LEAF_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map with no leafs");
    if (count > MAX_MAP_LEAFS)
        CM_LoadError("Map has too many leafs");
    cm.numleafs = count;
    cm.numclusters = 0;
    for (int i = 0; i < count; i++) {
        mapleaf_s *out = &cm.leafs[i];
        out->contents = in.I32();
        // Read as signed, so that 0xffff becomes -1, a leaf in no cluster.
        out->cluster = in.I16();
        out->area = in.I16();
        in.Skip(16);  // box and faces
        out->firstleafbrush = static_cast<unsigned short>(in.U16());
        out->numleafbrushes = static_cast<unsigned short>(in.U16());
        if (out->cluster < -1)
            CM_LoadError("Map leaf %i has bad cluster %i", i, out->cluster);
        // The count follows from the highest number seen: leaves in clusters -1, 0 and 4 give 5,
        // even if 1 to 3 never occur.
        if (out->cluster >= cm.numclusters)
            cm.numclusters = out->cluster + 1;
    }
    if (cm.leafs[0].contents != CONTENTS_SOLID)
        CM_LoadError("Map leaf 0 is not CONTENTS_SOLID");
    cm.solidleaf = 0;
    cm.emptyleaf = -1;
    // The first leaf with contents 0 is taken. InitBoxHull needs it as the place where every way
    // out of the box ends.
    for (int i = 1; i < cm.numleafs; i++) {
        if (!cm.leafs[i].contents) {
            cm.emptyleaf = i;
            break;
        }
    }
    if (cm.emptyleaf == -1)
        CM_LoadError("Map does not have an empty leaf");
}

void LoadLeafBrushes()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_LEAFBRUSHES, BSP_LEAFBRUSH_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map with no leafbrushes");
    if (count > MAX_MAP_LEAFBRUSHES)
        CM_LoadError("Map has too many leafbrushes");
    cm.numleafbrushes = count;
    // The brushes are not loaded yet, so CheckCrossReferences checks these numbers later.
    for (int i = 0; i < count; i++)
        cm.leafbrushes[i] = static_cast<unsigned short>(in.U16());
}

void LoadPlanes()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_PLANES, BSP_PLANE_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map with no planes");
    if (count > MAX_MAP_PLANES)
        CM_LoadError("Map has too many planes");
    cm.numplanes = count;
    for (int i = 0; i < count; i++) {
        plane_s *out = &cm.planes[i];
        int      bits = 0;
        for (int j = 0; j < 3; j++) {
            out->normal[j] = in.F32();
            // One bit for each negative component: (-0.6, 0, 0.8) gives 1 and (0, -0.6, -0.8)
            // gives 6.
            if (out->normal[j] < 0)
                bits |= 1 << j;
        }
        out->dist = in.F32();
        // A value below 3 names an axis, and PointLeafnum_r then reads one coordinate instead of
        // taking a dot product.
        out->type = static_cast<byte>(in.I32() & 0xff);
        out->signbits = static_cast<byte>(bits);
        out->pad[0] = out->pad[1] = 0;
        if (!Finite(out->normal, 3) || !std::isfinite(out->dist))
            CM_LoadError("Map plane %i is not finite", i);
    }
}

// The renderer's, but a point that is no number is the map's fault whoever reads it.
void CheckVertices()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_VERTEXES, BSP_VERTEX_SIZE, &count);
    for (int i = 0; i < count; i++) {
        // Values in a braced list are evaluated from left to right, so the three reads stay in
        // file order.
        float v[3] = {in.F32(), in.F32(), in.F32()};
        if (!Finite(v, 3))
            CM_LoadError("Map vertex %i is not finite", i);
    }
}

void LoadBrushes()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_BRUSHES, BSP_BRUSH_SIZE, &count);
    // A count of zero passes here but not the whole load: there is at least one leafbrush, and
    // CheckCrossReferences wants it to name an existing brush.
    if (count > MAX_MAP_BRUSHES)
        CM_LoadError("Map has too many brushes");
    cm.numbrushes = count;
    for (int i = 0; i < count; i++) {
        mapbrush_s *out = &cm.brushes[i];
        // The range of sides is only stored here; LoadBrushSides checks it once the sides are
        // counted.
        out->firstbrushside = in.I32();
        out->numsides = in.I32();
        out->contents = in.I32();
        // A fresh record counts traces from 0 again, so a mark left by the previous map could
        // match a new trace's number.
        out->checkcount = 0;
    }
}

void LoadBrushSides()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_BRUSHSIDES, BSP_BRUSHSIDE_SIZE, &count);
    if (count > MAX_MAP_BRUSHSIDES)
        CM_LoadError("Map has too many brushsides");
    cm.numbrushsides = count;
    for (int i = 0; i < count; i++) {
        mapbrushside_s *out = &cm.brushsides[i];
        // Plane numbers are read unsigned and texinfo numbers signed, so only the second needs a
        // test for negative values.
        int             planenum = static_cast<int>(in.U16());
        int             texinfo = in.I16();
        if (planenum >= cm.numplanes)
            CM_LoadError("Bad brushside planenum");
        if (texinfo < 0 || texinfo >= cm.numtexinfo)
            CM_LoadError("Bad brushside texinfo");
        out->plane = &cm.planes[planenum];
        out->surface = &cm.surfaces[texinfo];
    }
    // the sides every brush names must exist
    for (int i = 0; i < cm.numbrushes; i++) {
        const mapbrush_s *b = &cm.brushes[i];
        // The sum is taken in 64 bits, as two large values from the file could wrap around in an
        // int and pass.
        if (b->firstbrushside < 0 || b->numsides < 0 ||
            static_cast<int64_t>(b->firstbrushside) + b->numsides > cm.numbrushsides)
            CM_LoadError("Map brush %i has bad sides", i);
    }
}

void LoadSubmodels()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_MODELS, BSP_MODEL_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map with no models");
    if (count > MAX_MAP_MODELS)
        CM_LoadError("Map has too many models");
    // Model 0 is the world: CM_LoadMap returns it, and CM_BoxLeafnums starts at its head node.
    cm.numcmodels = count;
    for (int i = 0; i < count; i++) {
        inlinemodel_s *out = &cm.cmodels[i];
        vec3_t         mins, maxs;
        for (float &v : mins)
            v = in.F32();
        for (float &v : maxs)
            v = in.F32();
        for (float &v : out->origin)
            v = in.F32();
        // The nodes come later, so CheckCrossReferences checks this one.
        out->headnode = in.I32();
        in.Skip(8);  // faces
        if (!Finite(mins, 3) || !Finite(maxs, 3) || !Finite(out->origin, 3))
            CM_LoadError("Map model %i has bounds or origin that are not finite", i);
        // a unit of room, so that a box touching the model's face counts
        for (int j = 0; j < 3; j++) {
            // A model that spans 0 to 64 on an axis is stored as -1 to 65.
            out->mins[j] = mins[j] - 1;
            out->maxs[j] = maxs[j] + 1;
        }
    }
}

// Negative children are leaves, stored as -1 - leaf: -1 is leaf 0 and -6 is leaf 5. Both counts
// must be set before this is called, so LoadLeafs has to run before LoadNodes.
bool ChildInRange(int c) { return c >= 0 ? c < cm.numnodes : (-1 - static_cast<int64_t>(c)) < cm.numleafs; }

void LoadNodes()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_NODES, BSP_NODE_SIZE, &count);
    if (count < 1)
        CM_LoadError("Map has no nodes");
    if (count > MAX_MAP_NODES)
        CM_LoadError("Map has too many nodes");
    cm.numnodes = count;
    for (int i = 0; i < count; i++) {
        mapnode_s *out = &cm.nodes[i];
        int        planenum = in.I32();
        if (planenum < 0 || planenum >= cm.numplanes)
            CM_LoadError("Map node %i has bad plane %i", i, planenum);
        out->plane = &cm.planes[planenum];
        out->children[0] = in.I32();
        out->children[1] = in.I32();
        in.Skip(16);  // box and faces
    }
    // Children may have higher or lower numbers than their parent. This test only keeps them
    // inside the tables; CheckNodeTrees rules out loops.
    for (int i = 0; i < count; i++)
        for (int j = 0; j < 2; j++)
            if (!ChildInRange(cm.nodes[i].children[j]))
                CM_LoadError("Map node %i has bad child %i", i, cm.nodes[i].children[j]);
}

void LoadAreas()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_AREAS, BSP_AREA_SIZE, &count);
    if (count > MAX_MAP_AREAS)
        CM_LoadError("Map has too many areas");
    cm.numareas = count;
    for (int i = 0; i < count; i++) {
        maparea_s *out = &cm.areas[i];
        out->numareaportals = in.I32();
        out->firstareaportal = in.I32();
        // CM_FloodAreaConnections raises cm.floodvalid to at least 1 before comparing, so 0 means
        // not yet reached.
        out->floodvalid = 0;
        out->floodnum = 0;
    }
}

void LoadAreaPortals()
{
    int        count;
    ByteReader in = LumpRecords(LUMP_AREAPORTALS, BSP_AREAPORTAL_SIZE, &count);
    if (count > MAX_MAP_AREAPORTAL_RECORDS)
        CM_LoadError("Map has too many areaportals");
    cm.numareaportals = count;
    for (int i = 0; i < count; i++) {
        mapareaportal_s *out = &cm.areaportals[i];
        out->portalnum = in.I32();
        out->otherarea = in.I32();
        // The number indexes cm.portalopen, which has exactly this many entries. Records that
        // share a number open and close together.
        if (out->portalnum < 0 || out->portalnum >= MAX_MAP_AREAPORTALS)
            CM_LoadError("Map areaportal %i has bad portal number %i", i, out->portalnum);
        if (out->otherarea < 0 || out->otherarea >= cm.numareas)
            CM_LoadError("Map areaportal %i has bad area %i", i, out->otherarea);
    }
    for (int i = 0; i < cm.numareas; i++) {
        const maparea_s *a = &cm.areas[i];
        if (a->firstareaportal < 0 || a->numareaportals < 0 ||
            static_cast<int64_t>(a->firstareaportal) + a->numareaportals > cm.numareaportals)
            CM_LoadError("Map area %i has bad portals", i);
    }
}

void LoadVisibility()
{
    ByteReader lump = LumpBytes(LUMP_VISIBILITY);
    if (lump.Size() > MAX_MAP_VISIBILITY)
        CM_LoadError("Map has too large visibility lump (%i > %i)", static_cast<int>(lump.Size()), MAX_MAP_VISIBILITY);
    cm.numvisibility = static_cast<int>(lump.Size());
    // Without data this stays 0, and DecompressVis fills each row as if everything were visible.
    cm.vis_numclusters = 0;
    if (!cm.numvisibility)
        return;
    std::span<const byte> bytes = lump.Bytes(lump.Size());
    memcpy(cm.visibility, bytes.data(), bytes.size());
    // the offsets stay little-endian in the copy and are read field by field
    ByteReader in(cm.visibility, bytes.size());
    int        n = in.I32();
    if (!in.Ok())
        CM_LoadError("Map has a bad visibility lump");
    // The count is followed by two 32-bit offsets per cluster, so 10 clusters need 4 + 80 = 84
    // bytes. The 64-bit product keeps a huge count from wrapping.
    if (n < 0 || 4 + 8 * static_cast<int64_t>(n) > cm.numvisibility)
        CM_LoadError("Map has a bad visibility cluster count %i", n);
    cm.vis_numclusters = n;
    for (int i = 0; i < 2 * n; i++) {
        int ofs = in.I32();
        // An offset equal to the size passes; DecompressVis finds no bytes there and fills the row
        // with zeros.
        if (ofs < 0 || ofs > cm.numvisibility)
            CM_LoadError("Map has a bad visibility offset %i", ofs);
    }
}

void LoadEntityString()
{
    ByteReader lump = LumpBytes(LUMP_ENTITIES);
    if (lump.Size() > MAX_MAP_ENTSTRING)
        CM_LoadError("Map has too large entity lump");
    std::span<const byte> text = lump.Bytes(lump.Size());
    cm.numentitychars = static_cast<int>(text.size());
    memcpy(cm.entitystring, text.data(), text.size());
    // The table is one byte longer than the largest lump allowed, which leaves room for this
    // terminator.
    cm.entitystring[cm.numentitychars] = 0;
}

// The nodes must form trees: one parent at most, no cycles, bounded depth.
void CheckNodeTrees()
{
    static byte parents[MAX_MAP_NODES];
    static int  stack_node[MAX_MAP_NODES];
    static int  stack_depth[MAX_MAP_NODES];
    memset(parents, 0, cm.numnodes);
    for (int i = 0; i < cm.numnodes; i++) {
        for (int j = 0; j < 2; j++) {
            int c = cm.nodes[i].children[j];
            // The old count is tested, then raised: the first parent sees 0 and passes, the second
            // sees 1 and drops the load. With one parent at most, the walk below pushes no node
            // twice, so its stacks cannot overflow.
            if (c >= 0 && parents[c]++)
                CM_LoadError("Map node %i has more than one parent", c);
        }
    }
    int visited = 0;
    for (int root = 0; root < cm.numnodes; root++) {
        if (parents[root])
            continue;
        int sp = 0;
        stack_node[sp] = root;
        stack_depth[sp++] = 1;
        while (sp) {
            sp--;
            int n = stack_node[sp], d = stack_depth[sp];
            visited++;
            // A root is level 1, so a chain of 4096 nodes passes and one of 4097 is refused.
            if (d > MAX_TREE_DEPTH)
                CM_LoadError("Map node tree is too deep");
            for (int j = 0; j < 2; j++) {
                int c = cm.nodes[n].children[j];
                if (c >= 0) {
                    stack_node[sp] = c;
                    stack_depth[sp++] = d + 1;
                }
            }
        }
    }
    // Nodes in a cycle all have their one parent inside it, so no root leads there. If 0 and 1 are
    // each other's child, neither is a root and visited stays 0 instead of 2.
    if (visited != cm.numnodes)
        CM_LoadError("Map node tree has a cycle");
}

// References between lumps loaded at different times
void CheckCrossReferences()
{
    for (int i = 0; i < cm.numleafs; i++) {
        const mapleaf_s *leaf = &cm.leafs[i];
        if (leaf->firstleafbrush + leaf->numleafbrushes > cm.numleafbrushes)
            CM_LoadError("Map leaf %i has bad leafbrushes", i);
        // A map without area records may still have leaves, and they must then be in area 0.
        if (leaf->area < 0 || leaf->area >= (cm.numareas > 0 ? cm.numareas : 1))
            CM_LoadError("Map leaf %i has bad area %i", i, leaf->area);
        // Where there is visibility data, this keeps cm.numclusters within vis_numclusters, so
        // ClusterRow has offsets for each cluster it accepts.
        if (cm.numvisibility && leaf->cluster >= cm.vis_numclusters)
            CM_LoadError("Map leaf %i has cluster %i beyond the visibility data", i, leaf->cluster);
    }
    for (int i = 0; i < cm.numleafbrushes; i++)
        if (cm.leafbrushes[i] >= cm.numbrushes)
            CM_LoadError("Map leafbrush %i has bad brush %i", i, cm.leafbrushes[i]);
    for (int i = 0; i < cm.numcmodels; i++)
        if (!ChildInRange(cm.cmodels[i].headnode))
            CM_LoadError("Map model %i has bad headnode %i", i, cm.cmodels[i].headnode);
    CheckNodeTrees();
}

void InitBoxHull()
{
    // A map that fills one of these tables to its limit got through its loader but is refused
    // here, as the hull needs free entries behind it.
    if (cm.numnodes + BOX_HULL_NODES > MAX_MAP_NODES || cm.numbrushes + BOX_HULL_BRUSHES > MAX_MAP_BRUSHES ||
        cm.numleafbrushes + BOX_HULL_LEAFBRUSHES > MAX_MAP_LEAFBRUSHES ||
        cm.numbrushsides + BOX_HULL_BRUSHSIDES > MAX_MAP_BRUSHSIDES ||
        cm.numplanes + BOX_HULL_PLANES > MAX_MAP_PLANES || cm.numleafs + BOX_HULL_LEAFS > MAX_MAP_LEAFS)
        CM_LoadError("Not enough room for box tree");

    // The map's counts are not raised for the hull, so checks against them, as in CM_LeafContents,
    // do not accept the box leaf.
    cm.box_headnode = cm.numnodes;
    cm.box_planes = &cm.planes[cm.numplanes];

    mapbrush_s *box_brush = &cm.brushes[cm.numbrushes];
    box_brush->numsides = 6;
    box_brush->firstbrushside = cm.numbrushsides;
    box_brush->contents = CONTENTS_ENTITY;
    box_brush->checkcount = 0;

    cm.box_leaf = cm.numleafs;
    mapleaf_s *box_leaf = &cm.leafs[cm.numleafs];
    box_leaf->contents = CONTENTS_ENTITY;
    box_leaf->cluster = -1;
    box_leaf->area = 0;
    box_leaf->firstleafbrush = static_cast<unsigned short>(cm.numleafbrushes);
    box_leaf->numleafbrushes = 1;

    cm.leafbrushes[cm.numleafbrushes] = static_cast<unsigned short>(cm.numbrushes);

    // The nodes form a chain, two per axis. Even i tests the max plane, where the front is
    // outside; odd i tests the min plane, where the back is outside. Outside leads to the empty
    // leaf, inside to the next node and at last to the box leaf. For i = 3 the axis is 1, the node
    // uses plane 6, the brush side plane 7, children[1] is the empty leaf and children[0] is node
    // box_headnode + 4.
    for (int i = 0; i < 6; i++) {
        int side = i & 1;
        int axis = i >> 1;

        mapbrushside_s *s = &cm.brushsides[cm.numbrushsides + i];
        s->plane = &cm.box_planes[i * 2 + side];
        s->surface = &nullsurface;

        mapnode_s *c = &cm.nodes[cm.box_headnode + i];
        c->plane = &cm.box_planes[i * 2];
        c->children[side] = -1 - cm.emptyleaf;
        c->children[side ^ 1] = i != 5 ? cm.box_headnode + i + 1 : -1 - cm.numleafs;

        plane_s *p = &cm.box_planes[i * 2];
        VectorClear(p->normal);
        p->normal[axis] = 1;
        // The distances are placeholders until CM_HeadnodeForBox writes all twelve for a given
        // box.
        p->dist = 0;
        p->type = static_cast<byte>(axis);
        p->signbits = 0;

        p = &cm.box_planes[i * 2 + 1];
        VectorClear(p->normal);
        p->normal[axis] = -1;
        p->dist = 0;
        p->type = static_cast<byte>(3 + axis);
        p->signbits = static_cast<byte>(1 << axis);
    }
}

void ReadHeader(const char *name, int length)
{
    if (length < BSP_HEADER_SIZE)
        CM_LoadError("Map file is too short for a header");
    ByteReader in(load.base, static_cast<size_t>(length));
    in.Skip(4);  // the identification is not checked
    int version = in.I32();
    if (version != BSP_VERSION)
        CM_LoadError("CMod_LoadBrushModel: %s has wrong version number (%i should be %i)", name, version, BSP_VERSION);
    for (int i = 0; i < HEADER_LUMPS; i++) {
        lump_s &l = load.lumps[i];
        l.fileofs = in.I32();
        l.filelen = in.I32();
        // Summed in 64 bits, as a large offset and length would wrap in an int. A lump that ends
        // exactly at the end of the file passes.
        if (l.fileofs < 0 || l.filelen < 0 || static_cast<int64_t>(l.fileofs) + l.filelen > length)
            CM_LoadError("Map lump %i lies outside the file", i);
    }
}

void FreeFile()
{
    // InitBoxHull can fail after the buffer is gone, and this test then prevents a second free.
    if (load.buffer)
        FS_FreeFile(load.buffer);
    load.buffer = nullptr;
    load.base = nullptr;
}

}  // namespace

[[noreturn]] void CM_LoadError(const char *fmt, ...)
{
    char    msg[MAX_PRINT_MSG];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(msg, sizeof(msg), fmt, ap);
    va_end(ap);

    FreeFile();
    load.active = false;
    // This also empties cm.name, so the next CM_LoadMap cannot take a half-loaded map for a
    // finished one.
    cm = cmodel_map_s{};
    Com_Error(ERR_DROP, "%s (%s)", msg, load.name);
}

bool CM_Loading() { return load.active; }

inlinemodel_s *CM_LoadMap(const char *name, qboolean clientload, unsigned *checksum)
{
    CM_InitQueries();
    cvar_s *flushmap = Cvar_Get("flushmap", "0", 0);

    // A client load reuses a map of the same name whatever flushmap says; otherwise a set flushmap
    // forces a fresh load.
    if (name && cm.name[0] && !strcmp(cm.name, name) && (clientload || !flushmap->value)) {
        *checksum = cm.checksum;
        // Only a load that is not for a client starts the portals over; a client load must leave
        // their state alone, as the record is shared.
        if (!clientload) {
            cm.portalopen = {};
            CM_FloodAreaConnections();
        }
        return &cm.cmodels[0];
    }

    cm = cmodel_map_s{};

    if (!name || !name[0]) {
        // the null map: one empty leaf, one cluster, one area
        cm.numleafs = 1;
        cm.numclusters = 1;
        cm.numareas = 1;
        // The tables keep entries of earlier maps, so those the null map uses are cleared by hand.
        // It has no nodes or planes, and the point and box queries answer without a walk.
        memset(&cm.leafs[0], 0, sizeof(cm.leafs[0]));
        memset(&cm.areas[0], 0, sizeof(cm.areas[0]));
        memset(&cm.cmodels[0], 0, sizeof(cm.cmodels[0]));
        *checksum = 0;
        return &cm.cmodels[0];
    }

    Q_strncpyz(load.name, name, sizeof(load.name));
    void *buf;
    int   length = FS_LoadFile(name, &buf);
    // No buffer is held and load.active is still false, so there is nothing for CM_LoadError to
    // undo.
    if (!buf)
        Com_Error(ERR_DROP, "Couldn`t load %s", name);

    load.buffer = buf;
    load.base = static_cast<const byte *>(buf);
    load.active = true;

    unsigned sum = static_cast<unsigned>(LittleLong(static_cast<int>(Com_BlockChecksum(buf, length))));
    *checksum = sum;

    ReadHeader(name, length);
    LoadSurfaces();
    LoadLeafs();
    LoadLeafBrushes();
    LoadPlanes();
    CheckVertices();
    LoadBrushes();
    LoadBrushSides();
    LoadSubmodels();
    LoadNodes();
    LoadAreas();
    LoadAreaPortals();
    LoadVisibility();
    LoadEntityString();
    CheckCrossReferences();
    // What is kept has been copied into the tables, so nothing refers to the buffer any more.
    FreeFile();

    InitBoxHull();
    cm.portalopen = {};
    CM_FloodAreaConnections();

    load.active = false;
    cm.checksum = sum;
    // The name is set last because the reuse test above relies on it: it stands only for a
    // complete map.
    Q_strncpyz(cm.name, name, sizeof(cm.name));
    return &cm.cmodels[0];
}
