// Questions to the loaded map: inline models, the box hull, leaves and their
// contents, visibility rows, and areas joined through open portals.
//
// The record's tables were checked at load; numbers that callers pass in
// (leaves, clusters, areas, portals) are checked here.
#include "bytes.h"
#include "cm_local.h"

#include <cstdlib>
#include <cstring>

// Answers questions about the map in cm: which leaf a point or box is in, what a leaf contains,
// which clusters see or hear each other, and which areas are joined. Point and box queries walk
// the node tree from a head node down to leaves, and a negative node number ends the walk. The box
// hull lets a plain box be queried like a model once CM_HeadnodeForBox has set its planes. Area
// answers compare flood numbers, so a change of portal state is followed by
// CM_FloodAreaConnections.
int c_pointcontents;

namespace {

cvar_s *map_noareas;

// Gives the area and all it reaches through open portals the same number. Meeting that number
// again ends a loop of portals. A different number from the same round means a portal is listed on
// one side only: if area 2 lists an open portal to area 1 but not the reverse, area 1 gets 1, then
// area 2 gets 2 and runs into it.
void FloodArea_r(maparea_s *area, int floodnum)
{
    if (area->floodvalid == cm.floodvalid) {
        if (area->floodnum == floodnum)
            return;
        if (CM_Loading())
            CM_LoadError("FloodArea_r: reflooded");
        Com_Error(ERR_DROP, "FloodArea_r: reflooded");
    }
    area->floodnum = floodnum;
    area->floodvalid = cm.floodvalid;
    const mapareaportal_s *p = &cm.areaportals[area->firstareaportal];
    for (int i = 0; i < area->numareaportals; i++, p++)
        if (cm.portalopen[p->portalnum])
            FloodArea_r(&cm.areas[p->otherarea], floodnum);
}

int PointLeafnum_r(const vec3_t p, int num)
{
    while (num >= 0) {
        const mapnode_s *node = &cm.nodes[num];
        const plane_s   *plane = node->plane;
        float d = plane->type < 3 ? p[plane->type] - plane->dist : DotProduct(plane->normal, p) - plane->dist;
        // A point exactly on the plane has d = 0 and goes to the front child.
        num = d < 0 ? node->children[1] : node->children[0];
    }
    c_pointcontents++;
    return -1 - num;
}

struct boxquery_s {
    const float *mins, *maxs;
    int         *list;
    // Leaves beyond maxcount are dropped without notice, so a count equal to maxcount may mean a
    // cut list.
    int          count, maxcount;
    // The first node whose plane splits the box, or -1 if the box lies in a single leaf.
    int          topnode;
};

void BoxLeafnums_r(boxquery_s &q, int nodenum)
{
    for (;;) {
        if (nodenum < 0) {
            if (q.count < q.maxcount)
                q.list[q.count++] = -1 - nodenum;
            return;
        }
        const mapnode_s *node = &cm.nodes[nodenum];
        int              s = BoxOnPlaneSide(q.mins, q.maxs, node->plane);
        if (s == 1) {
            nodenum = node->children[0];
        } else if (s == 2) {
            nodenum = node->children[1];
        } else {
            // Set before going down, so the highest splitting node wins and deeper ones leave it
            // alone.
            if (q.topnode == -1)
                q.topnode = nodenum;
            // Only the front side recurses; the back side goes on in this loop.
            BoxLeafnums_r(q, node->children[0]);
            nodenum = node->children[1];
        }
    }
}

// Nonzero bytes are copied, and a zero byte is followed by the length of a run of zeros. With 40
// clusters a row has 5 bytes, and the input 5, 0, 3, 128 unpacks to 5, 0, 0, 0, 128.
void DecompressVis(const byte *in, byte *out)
{
    int row = (cm.numclusters + 7) >> 3;
    if (!cm.numvisibility) {
        memset(out, 0xff, row);
        return;
    }
    const byte *end = cm.visibility + cm.numvisibility;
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
        // If the data ends right after the zero byte, the run length counts as 0 and the next
        // round ends the row.
        int c = in + 1 < end ? in[1] : 0;
        in += 2;
        if (c > out_end - out_p) {
            c = static_cast<int>(out_end - out_p);
            Com_DPrintf("warning: Vis decompression overrun\n");
        }
        memset(out_p, 0, c);
        out_p += c;
    }
}

// which: 0 for the visible set, 1 for the hearable one
byte *ClusterRow(int cluster, int which, byte *row)
{
    if (cluster < 0 || cluster >= cm.numclusters) {
        memset(row, 0, (cm.numclusters + 7) >> 3);
        return row;
    }
    const byte *in = cm.visibility;
    if (cm.numvisibility && cluster < cm.vis_numclusters) {
        ByteReader offsets(cm.visibility, static_cast<size_t>(cm.numvisibility));
        // Skips the cluster count and the pairs before this one: for cluster 2 and which = 1 the
        // offset is at 4 + 16 + 4 = 24.
        offsets.Seek(4 + 8 * static_cast<size_t>(cluster) + 4 * which);
        in = cm.visibility + offsets.I32();
    }
    DecompressVis(in, row);
    return row;
}

}  // namespace

void CM_InitQueries() { map_noareas = Cvar_Get("map_noareas", "0", 0); }

// ---------------------------------------------------------------------------
// Models and the box hull

inlinemodel_s *CM_InlineModel(const char *name)
{
    if (!name || name[0] != '*')
        Com_Error(ERR_DROP, "CM_InlineModel: bad name");
    long num = strtol(name + 1, nullptr, 10);
    // "*1" is the first name accepted. Model 0 is the world and is refused, as is text without
    // digits, which strtol turns into 0.
    if (num < 1 || num >= cm.numcmodels)
        Com_Error(ERR_DROP, "CM_InlineModel: bad number");
    return &cm.cmodels[num];
}

int CM_NumClusters() { return cm.numclusters; }

int CM_NumInlineModels() { return cm.numcmodels; }

// The table is not cleared between maps, so the count decides whether its text belongs to the
// current one.
const char *CM_EntityString() { return cm.numentitychars ? cm.entitystring : ""; }

std::span<const surface_s> CM_Surfaces() { return {cm.surfaces, static_cast<size_t>(cm.numtexinfo)}; }

// There is one hull for all callers, and each call overwrites the box of the last one. For an x
// range of -16 to 16 the first four distances are 16, -16, -16 and 16; a plane facing down the
// axis takes the negated value.
int CM_HeadnodeForBox(const vec3_t mins, const vec3_t maxs)
{
    plane_s *p = cm.box_planes;
    p[0].dist = maxs[0];
    p[1].dist = -maxs[0];
    p[2].dist = mins[0];
    p[3].dist = -mins[0];
    p[4].dist = maxs[1];
    p[5].dist = -maxs[1];
    p[6].dist = mins[1];
    p[7].dist = -mins[1];
    p[8].dist = maxs[2];
    p[9].dist = -maxs[2];
    p[10].dist = mins[2];
    p[11].dist = -mins[2];
    return cm.box_headnode;
}

// ---------------------------------------------------------------------------
// Leaves and contents

int CM_PointLeafnum(const vec3_t p)
{
    if (!cm.numplanes)
        return 0;
    return PointLeafnum_r(p, 0);
}

int CM_BoxLeafnums_headnode(const vec3_t mins, const vec3_t maxs, int *list, int listsize, int headnode, int *topnode)
{
    boxquery_s q = {mins, maxs, list, 0, listsize, -1};
    // Here headnode is not looked at, since no entry of the node table belongs to the map.
    if (!cm.numnodes) {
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
    return CM_BoxLeafnums_headnode(mins, maxs, list, listsize, cm.cmodels[0].headnode, topnode);
}

int CM_PointContents(const vec3_t p, int headnode)
{
    if (!cm.numnodes)
        return 0;
    return cm.leafs[PointLeafnum_r(p, headnode)].contents;
}

int CM_TransformedPointContents(const vec3_t p, int headnode, const vec3_t origin, const vec3_t angles)
{
    vec3_t p_l;
    VectorSubtract(p, origin, p_l);
    // The box hull is never turned, whatever the angles say.
    if (headnode != cm.box_headnode && (angles[0] || angles[1] || angles[2])) {
        vec3_t forward, right, up, temp;
        AngleVectors(angles, forward, right, up);
        VectorCopy(p_l, temp);
        p_l[0] = DotProduct(temp, forward);
        // The model's y axis points left, hence the minus sign. With a yaw of 90 degrees, a point
        // 10 units along world y from the origin becomes x = 10, y = 0.
        p_l[1] = -DotProduct(temp, right);
        p_l[2] = DotProduct(temp, up);
    }
    return CM_PointContents(p_l, headnode);
}

// Gives the answer of the hull without writing to its planes. The max side is outside and the min
// side inside: for -16 to 16 around 100, the coordinate 116 is out and 84 is in. Changes to the
// chain in InitBoxHull must be repeated here.
int CM_BoxPointContents(const vec3_t p, const vec3_t origin, const vec3_t mins, const vec3_t maxs)
{
    if (!cm.numnodes)
        return 0;
    c_pointcontents++;
    // The hull's chain with its walk's own sums: below each max plane, and
    // not below each min plane, leads on; anything else is the empty leaf.
    for (int i = 0; i < 3; i++) {
        const float d = p[i] - origin[i];
        if (!(d - maxs[i] < 0) || d - mins[i] < 0)
            return cm.leafs[cm.emptyleaf].contents;
    }
    return cm.leafs[cm.box_leaf].contents;
}

int CM_LeafContents(int leafnum)
{
    if (leafnum < 0 || leafnum >= cm.numleafs)
        Com_Error(ERR_DROP, "CM_LeafContents: bad number");
    return cm.leafs[leafnum].contents;
}

int CM_LeafCluster(int leafnum)
{
    if (leafnum < 0 || leafnum >= cm.numleafs)
        Com_Error(ERR_DROP, "CM_LeafCluster: bad number");
    return cm.leafs[leafnum].cluster;
}

int CM_LeafArea(int leafnum)
{
    if (leafnum < 0 || leafnum >= cm.numleafs)
        Com_Error(ERR_DROP, "CM_LeafArea: bad number");
    return cm.leafs[leafnum].area;
}

// ---------------------------------------------------------------------------
// Visibility

byte *CM_ClusterPVS(int cluster) { return ClusterRow(cluster, 0, cm_tables.pvsrow); }

// The two sets have a buffer each, so one row of both can be held at once, but the next call for
// the same set overwrites its row.
byte *CM_ClusterPHS(int cluster) { return ClusterRow(cluster, 1, cm_tables.phsrow); }

qboolean CM_HeadnodeVisible(int nodenum, const byte *visbits)
{
    for (;;) {
        if (nodenum < 0) {
            int cluster = cm.leafs[-1 - nodenum].cluster;
            if (cluster == -1)
                return false;
            // Cluster 19 is bit 3 of byte 2.
            return (visbits[cluster >> 3] & (1 << (cluster & 7))) != 0;
        }
        const mapnode_s *node = &cm.nodes[nodenum];
        if (CM_HeadnodeVisible(node->children[0], visbits))
            return true;
        nodenum = node->children[1];
    }
}

// ---------------------------------------------------------------------------
// Areas and portals

void CM_FloodAreaConnections()
{
    // Raising the round number makes all earlier marks stale at once, so no area has to be
    // cleared.
    cm.floodvalid++;
    int floodnum = 0;
    // Area 0 is not a starting point; it keeps its number unless an open portal leads to it.
    for (int i = 1; i < cm.numareas; i++) {
        maparea_s *area = &cm.areas[i];
        if (area->floodvalid == cm.floodvalid)
            continue;
        floodnum++;
        FloodArea_r(area, floodnum);
    }
}

void CM_SetAreaPortalState(int portalnum, qboolean open)
{
    // a portal number equal to the count is past the last portal too
    if (portalnum < 0 || portalnum >= cm.numareaportals)
        Com_Error(ERR_DROP, "areaportal > numareaportals");
    cm.portalopen[portalnum] = open;
    CM_FloodAreaConnections();
}

qboolean CM_AreasConnected(int area1, int area2)
{
    if (map_noareas && map_noareas->value)
        return true;
    if (area1 < 0 || area1 >= cm.numareas || area2 < 0 || area2 >= cm.numareas)
        Com_Error(ERR_DROP, "area > numareas");
    return cm.areas[area1].floodnum == cm.areas[area2].floodnum;
}

int CM_WriteAreaBits(byte *buffer, int area)
{
    int bytes = (cm.numareas + 7) >> 3;
    if (map_noareas && map_noareas->value) {
        memset(buffer, 0xff, bytes);
        return bytes;
    }
    memset(buffer, 0, bytes);
    int floodnum = cm.areas[area].floodnum;
    // Area 0 as the viewpoint gets the bits of all areas. Otherwise area 9, if connected, sets bit
    // 1 of byte 1.
    for (int i = 0; i < cm.numareas; i++)
        if (!area || cm.areas[i].floodnum == floodnum)
            buffer[i >> 3] |= 1 << (i & 7);
    return bytes;
}

// The saved state: every portal-open flag as a little-endian 32-bit field.
void CM_WritePortalState(FILE *f)
{
    byte out[4 * MAX_MAP_AREAPORTALS];
    for (int i = 0; i < MAX_MAP_AREAPORTALS; i++) {
        uint32_t v = static_cast<uint32_t>(cm.portalopen[i]);
        out[4 * i] = static_cast<byte>(v);
        out[4 * i + 1] = static_cast<byte>(v >> 8);
        out[4 * i + 2] = static_cast<byte>(v >> 16);
        out[4 * i + 3] = static_cast<byte>(v >> 24);
    }
    fwrite(out, 1, sizeof(out), f);
}

void CM_ReadPortalState(FILE *f)
{
    byte in[4 * MAX_MAP_AREAPORTALS];
    FS_Read(in, sizeof(in), f);
    ByteReader r(in, sizeof(in));
    for (int &open : cm.portalopen)
        open = r.I32();
    // The flood numbers are not part of the saved state and must be worked out again from the
    // flags.
    CM_FloodAreaConnections();
}
