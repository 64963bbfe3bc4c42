// World links: a small static tree of half-space splits over the world's
// bounds holds every solid and trigger entity, so that box queries and
// traces look only at the entities near them.
#include "sv_world_local.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

struct areanode_s {
    int         axis;  // -1 at a leaf
    float       dist;
    areanode_s *children[2];  // 0 the upper half, 1 the lower
    link_s      trigger_edicts;
    link_s      solid_edicts;
    vec3_t      mins, maxs;  // the part of the world it splits
};

constexpr int AREA_DEPTH = 4;
constexpr int AREA_NODES = 32;
constexpr int MAX_LINK_LEAFS = 128;

static areanode_s sv_areanodes[AREA_NODES];
static int        sv_numareanodes;

// Each node's lists again, packed in the same order with the boxes their
// entities were linked with: a box query reads a few cache lines a node
// instead of every entity record it passes.
// Column-wise, so that a query tests four boxes a step.
struct areaslots_s {
    std::vector<float>     box[6];  // min x, y, z, max x, y, z
    std::vector<edict_s *> ents;

    void Clear()
    {
        for (auto &b : box)
            b.clear();
        ents.clear();
    }
    void Push(const edict_s *ent)
    {
        for (int i = 0; i < 3; i++) {
            box[i].push_back(ent->abs_min[i]);
            box[3 + i].push_back(ent->abs_max[i]);
        }
        ents.push_back(const_cast<edict_s *>(ent));
    }
    bool Drop(const edict_s *ent)
    {
        for (size_t i = 0; i < ents.size(); i++)
            if (ents[i] == ent) {
                for (auto &b : box)
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
                ents.erase(ents.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
};

static areaslots_s sv_areaslots[AREA_NODES][2];  // [node][AREA_SOLID - 1 or AREA_TRIGGERS - 1]
bool               sv_plainareas;

// A crowd in one node would still cost every query the whole list, so each
// list is also kept in a grid of cells over the node's floor plan. An entity
// is filed once, in the cell of its box's low corner, with the number of its
// link; one that reaches past the next cell goes on the node's wide list. A
// query reads the cells its box covers and the row and column below them,
// and sorts what it finds back into link order, which is the lists' order.
constexpr float AREA_CELL = 32;        // units a side, at least
constexpr int   AREA_CELLS = 64;       // cells an axis, at most
constexpr int   AREA_GRID_CROWD = 16;  // fewer entities than this: the packed scan is as quick

// Four entries, column-wise for a four-wide test; free lanes hold a box
// that no query meets.
struct areablock_s {
    float              box[6][4];  // min x, y, z, max x, y, z
    edict_s           *ents[4];
    unsigned long long seq[4];  // of the link
};

struct areacell_s {
    std::vector<areablock_s> blocks;
    int                      count = 0;

    void Add(const edict_s *ent, unsigned long long seq)
    {
        if (count % 4 == 0) {
            areablock_s &b = blocks.emplace_back();
            for (int lane = 0; lane < 4; lane++)
                Free(b, lane);
        }
        areablock_s &b = blocks[static_cast<size_t>(count / 4)];
        const int    lane = count % 4;
        for (int i = 0; i < 3; i++) {
            b.box[i][lane] = ent->abs_min[i];
            b.box[3 + i][lane] = ent->abs_max[i];
        }
        b.ents[lane] = const_cast<edict_s *>(ent);
        b.seq[lane] = seq;
        count++;
    }
    // The order in a cell means nothing: the last entry fills the hole.
    void Drop(unsigned long long seq)
    {
        for (int k = 0; k < count; k++) {
            areablock_s &b = blocks[static_cast<size_t>(k / 4)];
            if (b.seq[k % 4] != seq)
                continue;
            areablock_s &last = blocks[static_cast<size_t>((count - 1) / 4)];
            const int    from = (count - 1) % 4;
            for (int i = 0; i < 6; i++)
                b.box[i][k % 4] = last.box[i][from];
            b.ents[k % 4] = last.ents[from];
            b.seq[k % 4] = last.seq[from];
            Free(last, from);
            if (--count % 4 == 0)
                blocks.pop_back();
            return;
        }
    }
    static void Free(areablock_s &b, int lane)
    {
        constexpr float FAR = 1e30f;
        for (int i = 0; i < 3; i++) {
            b.box[i][lane] = FAR;
            b.box[3 + i][lane] = -FAR;
        }
        b.ents[lane] = nullptr;
        b.seq[lane] = 0;
    }
};

struct areagrid_s {
    float                   origin[2], scale[2];  // cells per unit
    int                     size[2];
    float                   last[2];  // size - 1, for Cell
    std::vector<areacell_s> cells;    // size[0] * size[1], row by row
    areacell_s              wide;     // reaching past the next cell, or a box past all numbers
    // The solid list again, each entry in every cell its box covers, so that
    // a point reads its own cell only.
    std::vector<areacell_s> points;

    int Cell(int axis, float v) const
    {
        float t = (v - origin[axis]) * scale[axis];
        if (!(t > 0))
            return 0;
        if (t > last[axis])
            return size[axis] - 1;
        return static_cast<int>(t);
    }
};

// Where an entity's grid entry is, found again by its number.
struct arealink_s {
    int                node = -1;  // -1 when in no grid
    int                list = 0;
    int                cell = -1;  // -1 on the wide list
    unsigned long long seq = 0;
    int                points[2] = {};  // cells covered past the low corner's, on x and y
};

static areagrid_s              sv_areagrids[AREA_NODES][2];
static std::vector<arealink_s> sv_arealinks;  // by entity number
static unsigned long long      sv_linkseq;
static bool                    sv_gridoff;  // an entity was outside the entity table: scan only

static edict_s *EntityOfLink(link_s *l)
{
    return reinterpret_cast<edict_s *>(reinterpret_cast<byte *>(l) - offsetof(edict_s, area_link));
}

// ---------------------------------------------------------------------------
// List primitives

static void ClearLink(link_s *l) { l->prev = l->next = l; }

static void RemoveLink(link_s *l)
{
    l->next->prev = l->prev;
    l->prev->next = l->next;
}

static void InsertLinkBefore(link_s *l, link_s *before)
{
    l->next = before;
    l->prev = before->prev;
    l->prev->next = l;
    l->next->prev = l;
}

// ---------------------------------------------------------------------------
// The tree

static areanode_s *SV_CreateAreaNode(int depth, const vec3_t mins, const vec3_t maxs)
{
    const int   nodenum = sv_numareanodes++;
    areanode_s *anode = &sv_areanodes[nodenum];
    ClearLink(&anode->trigger_edicts);
    ClearLink(&anode->solid_edicts);
    VectorCopy(mins, anode->mins);
    VectorCopy(maxs, anode->maxs);
    for (areagrid_s &grid : sv_areagrids[nodenum]) {
        for (int i = 0; i < 2; i++) {
            const float extent = maxs[i] - mins[i];
            grid.size[i] = extent >= AREA_CELL * AREA_CELLS ? AREA_CELLS
                           : extent > AREA_CELL             ? static_cast<int>(extent / AREA_CELL)
                                                            : 1;
            grid.origin[i] = mins[i];
            grid.scale[i] = extent > 0 ? static_cast<float>(grid.size[i]) / extent : 0;
            grid.last[i] = static_cast<float>(grid.size[i] - 1);
        }
        grid.cells.assign(static_cast<size_t>(grid.size[0] * grid.size[1]), {});
        grid.points.assign(&grid == &sv_areagrids[nodenum][0] ? grid.cells.size() : 0, {});
        grid.wide = {};
    }

    if (depth == AREA_DEPTH) {
        anode->axis = -1;
        anode->children[0] = anode->children[1] = nullptr;
        return anode;
    }

    vec3_t size;
    VectorSubtract(maxs, mins, size);
    anode->axis = size[0] > size[1] ? 0 : 1;
    anode->dist = 0.5f * (maxs[anode->axis] + mins[anode->axis]);

    vec3_t mins1, maxs1, mins2, maxs2;
    VectorCopy(mins, mins1);
    VectorCopy(mins, mins2);
    VectorCopy(maxs, maxs1);
    VectorCopy(maxs, maxs2);
    maxs1[anode->axis] = mins2[anode->axis] = anode->dist;

    anode->children[0] = SV_CreateAreaNode(depth + 1, mins2, maxs2);
    anode->children[1] = SV_CreateAreaNode(depth + 1, mins1, maxs1);
    return anode;
}

void SV_ClearWorld()
{
    memset(sv_areanodes, 0, sizeof(sv_areanodes));
    sv_numareanodes = 0;
    for (auto &lists : sv_areaslots)
        for (auto &slots : lists)
            slots.Clear();
    for (auto &lists : sv_areagrids)
        for (auto &grid : lists) {
            grid.cells.clear();
            grid.points.clear();
            grid.wide = {};
        }
    sv_arealinks.assign(sv_arealinks.size(), arealink_s{});
    sv_gridoff = false;
    if (sv.models[1])
        SV_CreateAreaNode(0, sv.models[1]->mins, sv.models[1]->maxs);
    else
        SV_CreateAreaNode(0, vec3_origin, vec3_origin);
}

// ---------------------------------------------------------------------------
// Linking

// The deepest node that holds the whole box.
static int NodeForBox(const float *mins, const float *maxs)
{
    areanode_s *node = sv_areanodes;
    while (node->axis != -1) {
        if (mins[node->axis] > node->dist)
            node = node->children[0];
        else if (maxs[node->axis] < node->dist)
            node = node->children[1];
        else
            break;
    }
    return static_cast<int>(node - sv_areanodes);
}

static bool Finite(const float *v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

static arealink_s *AreaLinkOf(const edict_s *ent)
{
    constexpr int LIMIT = 1 << 16;
    const auto    offset = reinterpret_cast<const byte *>(ent) - reinterpret_cast<const byte *>(ge->entities);
    if (offset < 0 || offset % ge->entity_size || offset / ge->entity_size >= LIMIT)
        return nullptr;
    const size_t n = static_cast<size_t>(offset / ge->entity_size);
    if (n >= sv_arealinks.size())
        sv_arealinks.resize(n + 1);
    return &sv_arealinks[n];
}

static void GridLink(const edict_s *ent, int node, int list)
{
    if (sv_gridoff)
        return;
    arealink_s *link = AreaLinkOf(ent);
    if (!link) {
        sv_gridoff = true;  // it could not be found again to be taken out
        return;
    }
    areagrid_s &grid = sv_areagrids[node][list];
    link->node = node;
    link->list = list;
    link->seq = ++sv_linkseq;
    const int x = grid.Cell(0, ent->abs_min[0]), y = grid.Cell(1, ent->abs_min[1]);
    if (!Finite(ent->abs_min) || !Finite(ent->abs_max) || grid.Cell(0, ent->abs_max[0]) > x + 1 ||
        grid.Cell(1, ent->abs_max[1]) > y + 1) {
        link->cell = -1;
        grid.wide.Add(ent, link->seq);
        return;
    }
    link->cell = y * grid.size[0] + x;
    grid.cells[static_cast<size_t>(link->cell)].Add(ent, link->seq);
    if (grid.points.empty())
        return;
    // None for a box inside out: it holds no point.
    link->points[0] = grid.Cell(0, ent->abs_max[0]) - x;
    link->points[1] = grid.Cell(1, ent->abs_max[1]) - y;
    for (int j = 0; j <= link->points[1]; j++)
        for (int i = 0; i <= link->points[0]; i++)
            grid.points[static_cast<size_t>(link->cell + j * grid.size[0] + i)].Add(ent, link->seq);
}

static void GridUnlink(const edict_s *ent)
{
    arealink_s *link = AreaLinkOf(ent);
    if (!link || link->node < 0)
        return;
    areagrid_s &grid = sv_areagrids[link->node][link->list];
    if (link->cell < 0) {
        grid.wide.Drop(link->seq);
    } else {
        grid.cells[static_cast<size_t>(link->cell)].Drop(link->seq);
        if (!grid.points.empty())
            for (int j = 0; j <= link->points[1]; j++)
                for (int i = 0; i <= link->points[0]; i++)
                    grid.points[static_cast<size_t>(link->cell + j * grid.size[0] + i)].Drop(link->seq);
    }
    link->node = -1;
}

void SV_UnlinkEdict(edict_s *ent)
{
    if (!ent->area_link.prev)
        return;  // not linked anywhere
    RemoveLink(&ent->area_link);
    ent->area_link.prev = ent->area_link.next = nullptr;

    if (!sv_numareanodes)
        return;
    GridUnlink(ent);
    // Its box has not moved since it was linked, so it is in that box's
    // node; every list is searched only for one linked before the world
    // was cleared, which is in none.
    const int node = NodeForBox(ent->abs_min, ent->abs_max);
    if (sv_areaslots[node][0].Drop(ent) || sv_areaslots[node][1].Drop(ent))
        return;
    for (auto &lists : sv_areaslots)
        for (auto &slots : lists)
            if (slots.Drop(ent))
                return;
}

static short PackedBox(const edict_s *ent)
{
    if (ent->solid == SOLID_BBOX && !(ent->server_flags & SVF_DEADMONSTER)) {
        int x = ClampI(static_cast<int>(ent->box_max[0] / 8), 1, 31);
        int zd = ClampI(static_cast<int>(-ent->box_min[2] / 8), 1, 31);
        int zu = ClampI(static_cast<int>((ent->box_max[2] + 32) / 8), 1, 63);
        return static_cast<short>((zu << 10) | (zd << 5) | x);
    }
    if (ent->solid == SOLID_BSP)
        return 31;
    return 0;
}

void SV_LinkEdict(edict_s *ent)
{
    if (ent->area_link.prev)
        SV_UnlinkEdict(ent);

    if (ent == ge->entities)
        return;  // the world is never linked
    if (!ent->in_use)
        return;

    VectorSubtract(ent->box_max, ent->box_min, ent->box_size);
    ent->entstate.bbox_packed = PackedBox(ent);

    const float *origin = ent->entstate.origin;
    const float *angles = ent->entstate.angles;
    if (ent->solid == SOLID_BSP && (angles[0] || angles[1] || angles[2])) {
        // A rotated brush model: a cube that holds it at any angle.
        float max = 0;
        for (int i = 0; i < 3; i++) {
            float v = std::fabs(ent->box_min[i]);
            if (v > max)
                max = v;
            v = std::fabs(ent->box_max[i]);
            if (v > max)
                max = v;
        }
        max *= 1.75f;
        for (int i = 0; i < 3; i++) {
            ent->abs_min[i] = origin[i] - max;
            ent->abs_max[i] = origin[i] + max;
        }
    } else {
        VectorAdd(origin, ent->box_min, ent->abs_min);
        VectorAdd(origin, ent->box_max, ent->abs_max);
    }
    // Entities that merely touch count as touching.
    for (int i = 0; i < 3; i++) {
        ent->abs_min[i] -= 1;
        ent->abs_max[i] += 1;
    }

    ent->cluster_count = 0;
    ent->area1 = ent->area2 = 0;

    int leafs[MAX_LINK_LEAFS];
    int clusters[MAX_LINK_LEAFS];
    int topnode = -1;
    int num_leafs = CM_BoxLeafnums(ent->abs_min, ent->abs_max, leafs, MAX_LINK_LEAFS, &topnode);

    for (int i = 0; i < num_leafs; i++) {
        clusters[i] = CM_LeafCluster(leafs[i]);
        int area = CM_LeafArea(leafs[i]);
        if (!area)
            continue;
        if (ent->area1 && ent->area1 != area) {
            if (ent->area2 && ent->area2 != area && sv.state == ss_loading)
                Com_DPrintf("Object touching 3 areas at %f %f %f\n", ent->abs_min[0], ent->abs_min[1], ent->abs_min[2]);
            ent->area2 = area;
        } else {
            ent->area1 = area;
        }
    }

    if (num_leafs >= MAX_LINK_LEAFS) {
        ent->cluster_count = -1;
        ent->head_node = topnode;
    } else {
        for (int i = 0; i < num_leafs; i++) {
            if (clusters[i] == -1)
                continue;
            int j = 0;
            while (j < i && clusters[j] != clusters[i])
                j++;
            if (j < i)
                continue;  // an earlier leaf had this cluster
            if (ent->cluster_count == static_cast<int>(sizeof(ent->clusters) / sizeof(ent->clusters[0]))) {
                ent->cluster_count = -1;
                ent->head_node = topnode;
                break;
            }
            ent->clusters[ent->cluster_count++] = clusters[i];
        }
    }

    if (ent->link_count == 0)
        VectorCopy(ent->entstate.origin, ent->entstate.prev_origin);
    ent->link_count++;

    if (ent->solid == SOLID_NOT || !sv_numareanodes)
        return;

    const int  node = NodeForBox(ent->abs_min, ent->abs_max);
    const bool trigger = ent->solid == SOLID_TRIGGER;
    InsertLinkBefore(&ent->area_link, trigger ? &sv_areanodes[node].trigger_edicts : &sv_areanodes[node].solid_edicts);
    sv_areaslots[node][trigger].Push(ent);
    GridLink(ent, node, trigger);
}

void SV_UsePlainAreaSearch(bool plain)
{
    sv_plainareas = plain;
    CM_UsePlainBoxHullTrace(plain);
}

// ---------------------------------------------------------------------------
// Box queries

namespace {

struct AreaQuery {
    const float        *mins;
    const float        *maxs;
    int                 type;
    edict_s           **list;   // array results, or
    SinglyLinkedList_s *slist;  // list results
    int                 count;
    int                 capacity;
    const char         *overflow_message;
    // Set up once a query for every node it visits:
    __m128 qmin[3], qmax[3];  // the box, four times over
    bool   gridded;           // a box the grids can answer
};

}  // namespace

static AreaQuery area;

// Field by field: the four-wide boxes are filled by AreaSearch, and clearing
// them first showed in every trace.
static void StartQuery(const float *mins, const float *maxs, int type, edict_s **list, SinglyLinkedList_s *slist,
                       int capacity, const char *overflow_message)
{
    area.mins = mins;
    area.maxs = maxs;
    area.type = type;
    area.list = list;
    area.slist = slist;
    area.count = 0;
    area.capacity = capacity;
    area.overflow_message = overflow_message;
}

static void SV_AreaEdicts_r(areanode_s *node)
{
    link_s *start = area.type == AREA_SOLID ? &node->solid_edicts : &node->trigger_edicts;

    for (link_s *l = start->next, *next; l != start; l = next) {
        next = l->next;
        edict_s *check = EntityOfLink(l);
        if (check->solid == SOLID_NOT)
            continue;
        if (check->abs_min[0] > area.maxs[0] || check->abs_min[1] > area.maxs[1] || check->abs_min[2] > area.maxs[2] ||
            check->abs_max[0] < area.mins[0] || check->abs_max[1] < area.mins[1] || check->abs_max[2] < area.mins[2])
            continue;
        if (area.count == area.capacity) {
            Com_Printf("%s", area.overflow_message);
            return;  // this node and those below it are done
        }
        if (area.list)
            area.list[area.count] = check;
        else
            SLList_Push(area.slist, SLList_Pointer(check));
        area.count++;
    }

    if (node->axis == -1)
        return;
    if (area.maxs[node->axis] > node->dist)
        SV_AreaEdicts_r(node->children[0]);
    if (area.mins[node->axis] < node->dist)
        SV_AreaEdicts_r(node->children[1]);
}

// One hit of a query, in order; false once the list is full.
[[gnu::always_inline]] static inline bool AreaHit(edict_s *check)
{
    if (check->solid == SOLID_NOT)
        return true;  // switched off since it was linked
    if (area.count == area.capacity) {
        Com_Printf("%s", area.overflow_message);
        return false;
    }
    if (area.list)
        area.list[area.count] = check;
    else
        SLList_Push(area.slist, SLList_Pointer(check));
    area.count++;
    return true;
}

struct areahit_s {
    unsigned long long seq;
    edict_s           *ent;
};

// Which of four boxes meet lo..hi, as lane bits; row(r) gives the four
// boxes' row r (min x, y, z, max x, y, z).
template <class Row>
[[gnu::always_inline]] static inline unsigned LaneHits(Row row, const __m128 lo[3], const __m128 hi[3])
{
    __m128 miss = _mm_setzero_ps();
    for (int i = 0; i < 3; i++) {
        miss = _mm_or_ps(miss, _mm_cmpgt_ps(_mm_loadu_ps(row(i)), hi[i]));
        miss = _mm_or_ps(miss, _mm_cmplt_ps(_mm_loadu_ps(row(3 + i)), lo[i]));
    }
    return ~static_cast<unsigned>(_mm_movemask_ps(miss)) & 15u;
}

[[gnu::always_inline]] static inline unsigned BlockHits(const areablock_s &b, const __m128 lo[3], const __m128 hi[3])
{
    return LaneHits([&](int r) { return b.box[r]; }, lo, hi);
}

// The entries of a cell whose boxes meet the query's. Inline: most cells a
// query reads are empty or nearly so, and the call cost more than the test.
[[gnu::always_inline]] static inline void CellHits(const areacell_s &cell, const __m128 qmin[3], const __m128 qmax[3],
                                                   std::vector<areahit_s> &found)
{
    for (const areablock_s &b : cell.blocks) {
        for (unsigned hits = BlockHits(b, qmin, qmax); hits; hits &= hits - 1) {
            const int lane = __builtin_ctz(hits);
            found.push_back({b.seq[lane], b.ents[lane]});
        }
    }
}

// A node's hits through its grid, in link order. False when the grid would
// not be quicker than the packed scan, or could not give the same answer
// (a box past all numbers or inside out); *full when the list filled up.
static bool GridScan(int nodenum, int list, int n, bool *full)
{
    if (!area.gridded || n < AREA_GRID_CROWD)
        return false;
    const areagrid_s &grid = sv_areagrids[nodenum][list];
    // An entity filed in the row or column below can reach into the box.
    const int x0 = std::max(grid.Cell(0, area.mins[0]) - 1, 0), y0 = std::max(grid.Cell(1, area.mins[1]) - 1, 0);
    const int x1 = grid.Cell(0, area.maxs[0]), y1 = grid.Cell(1, area.maxs[1]);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) * 4 > n)
        return false;

    static std::vector<areahit_s> found;
    found.clear();
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            CellHits(grid.cells[static_cast<size_t>(y * grid.size[0] + x)], area.qmin, area.qmax, found);
    CellHits(grid.wide, area.qmin, area.qmax, found);

    // Few hits a query: sorted by insertion.
    for (size_t i = 1; i < found.size(); i++) {
        const areahit_s h = found[i];
        size_t          j = i;
        for (; j > 0 && found[j - 1].seq > h.seq; j--)
            found[j] = found[j - 1];
        found[j] = h;
    }
    for (const areahit_s &h : found)
        if (!AreaHit(h.ent)) {
            *full = true;
            break;
        }
    return true;
}

// The same walk over the packed lists or their grids: the same entities in
// the same order.
static void SV_AreaSlots_r(int nodenum)
{
    const areanode_s  &node = sv_areanodes[nodenum];
    const int          list = area.type == AREA_SOLID ? 0 : 1;
    const areaslots_s &slots = sv_areaslots[nodenum][list];
    const float       *mins = area.mins, *maxs = area.maxs;
    const int          n = static_cast<int>(slots.ents.size());
    const __m128      *qmin = area.qmin, *qmax = area.qmax;
    bool               full = false;

    if (n == 0) {
        // nothing here
    } else if (GridScan(nodenum, list, n, &full)) {
        if (full)
            return;  // this node and those below it are done
    } else {
        for (int base = 0; base < n; base += 4) {
            // Lanes past the end are masked off below.
            unsigned hits;
            if (base + 4 <= n) {
                hits = LaneHits([&](int r) { return &slots.box[r][base]; }, qmin, qmax);
            } else {
                hits = 0;
                for (int k = base; k < n; k++) {
                    const bool miss = slots.box[0][k] > maxs[0] || slots.box[1][k] > maxs[1] ||
                                      slots.box[2][k] > maxs[2] || slots.box[3][k] < mins[0] ||
                                      slots.box[4][k] < mins[1] || slots.box[5][k] < mins[2];
                    hits |= miss ? 0u : 1u << (k - base);
                }
            }
            for (; hits; hits &= hits - 1)
                if (!AreaHit(slots.ents[base + __builtin_ctz(hits)]))
                    return;  // this node and those below it are done
        }
    }

    if (node.axis == -1)
        return;
    if (maxs[node.axis] > node.dist)
        SV_AreaSlots_r(static_cast<int>(node.children[0] - sv_areanodes));
    if (mins[node.axis] < node.dist)
        SV_AreaSlots_r(static_cast<int>(node.children[1] - sv_areanodes));
}

static void AreaSearch()
{
    if (sv_plainareas) {
        SV_AreaEdicts_r(sv_areanodes);
        return;
    }
    for (int i = 0; i < 3; i++) {
        area.qmin[i] = _mm_set1_ps(area.mins[i]);
        area.qmax[i] = _mm_set1_ps(area.maxs[i]);
    }
    area.gridded = !sv_gridoff && Finite(area.mins) && Finite(area.maxs) && area.mins[0] <= area.maxs[0] &&
                   area.mins[1] <= area.maxs[1] && area.mins[2] <= area.maxs[2];
    SV_AreaSlots_r(0);
}

// ---------------------------------------------------------------------------
// Point queries

// The entries of a block whose boxes hold p, as lane bits.
[[gnu::always_inline]] static inline unsigned PointHits(const float *const box[6], int base, const __m128 pv[3])
{
    return LaneHits([&](int r) { return box[r] + base; }, pv, pv);
}

[[gnu::always_inline]] static inline bool PointCell(const areacell_s &cell, const __m128 pv[3], edict_s **list,
                                                    int *count, int maxcount)
{
    for (const areablock_s &b : cell.blocks) {
        for (unsigned hits = BlockHits(b, pv, pv); hits; hits &= hits - 1) {
            edict_s *check = b.ents[__builtin_ctz(hits)];
            if (check->solid == SOLID_NOT)
                continue;
            if (*count == maxcount)
                return false;
            list[(*count)++] = check;
        }
    }
    return true;
}

int SV_PointEdicts(const vec3_t p, edict_s **list, int maxcount)
{
    if (!sv_numareanodes)
        return 0;
    const __m128 pv[3] = {_mm_set1_ps(p[0]), _mm_set1_ps(p[1]), _mm_set1_ps(p[2])};
    const bool   gridded = !sv_gridoff && Finite(p);
    int          count = 0;
    // A point goes down one branch: the one whose side of the split it is
    // on, and none when it lies on the split.
    for (int nodenum = 0;;) {
        const areanode_s  &node = sv_areanodes[nodenum];
        const areaslots_s &slots = sv_areaslots[nodenum][0];
        const int          n = static_cast<int>(slots.ents.size());
        if (gridded && n >= AREA_GRID_CROWD) {
            const areagrid_s &grid = sv_areagrids[nodenum][0];
            const size_t      cell = static_cast<size_t>(grid.Cell(1, p[1]) * grid.size[0] + grid.Cell(0, p[0]));
            if (!PointCell(grid.points[cell], pv, list, &count, maxcount) ||
                !PointCell(grid.wide, pv, list, &count, maxcount))
                return -1;
        } else if (n) {
            const float *const box[6] = {slots.box[0].data(), slots.box[1].data(), slots.box[2].data(),
                                         slots.box[3].data(), slots.box[4].data(), slots.box[5].data()};
            for (int base = 0; base < n; base += 4) {
                unsigned hits;
                if (base + 4 <= n) {
                    hits = PointHits(box, base, pv);
                } else {
                    hits = 0;
                    for (int k = base; k < n; k++) {
                        const bool miss = box[0][k] > p[0] || box[1][k] > p[1] || box[2][k] > p[2] ||
                                          box[3][k] < p[0] || box[4][k] < p[1] || box[5][k] < p[2];
                        hits |= miss ? 0u : 1u << (k - base);
                    }
                }
                for (; hits; hits &= hits - 1) {
                    edict_s *check = slots.ents[static_cast<size_t>(base + __builtin_ctz(hits))];
                    if (check->solid == SOLID_NOT)
                        continue;
                    if (count == maxcount)
                        return -1;
                    list[count++] = check;
                }
            }
        }
        if (node.axis == -1)
            break;
        if (p[node.axis] > node.dist)
            nodenum = static_cast<int>(node.children[0] - sv_areanodes);
        else if (p[node.axis] < node.dist)
            nodenum = static_cast<int>(node.children[1] - sv_areanodes);
        else
            break;
    }
    return count;
}

int SV_AreaEdicts(const vec3_t mins, const vec3_t maxs, edict_s **list, int maxcount, int areatype)
{
    if (!sv_numareanodes || !list || maxcount <= 0)
        return 0;
    StartQuery(mins, maxs, areatype, list, nullptr, maxcount, "SV_AreaEdicts: MAXCOUNT\n");
    AreaSearch();
    return area.count;
}

int SV_FindEntitiesInBounds(const vec3_t mins, const vec3_t maxs, SinglyLinkedList_s *list, int areatype)
{
    if (!sv_numareanodes || !list)
        return 0;
    StartQuery(mins, maxs, areatype, nullptr, list, MAX_NETWORKABLE_EDICTS,
               "SV_AreaEdicts: area_count >= MAX_NETWORKABLE_EDICTS\n");
    AreaSearch();
    return area.count;
}
