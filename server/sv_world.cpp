// World links: a small static tree of half-space splits over the world's
// bounds holds every solid and trigger entity, so that box queries and
// traces look only at the entities near them.
#include "server.h"

#include <cmath>
#include <cstddef>
#include <cstring>

struct areanode_s {
    int         axis;  // -1 at a leaf
    float       dist;
    areanode_s *children[2];  // 0 the upper half, 1 the lower
    link_s      trigger_edicts;
    link_s      solid_edicts;
};

constexpr int AREA_DEPTH = 4;
constexpr int AREA_NODES = 32;
constexpr int MAX_LINK_LEAFS = 128;
constexpr int MAX_TOUCH = MAX_NETWORKABLE_EDICTS;
constexpr int TRACE_WORLD_ONLY = static_cast<int>(0x80000000u);

static areanode_s sv_areanodes[AREA_NODES];
static int        sv_numareanodes;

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
    areanode_s *anode = &sv_areanodes[sv_numareanodes++];
    ClearLink(&anode->trigger_edicts);
    ClearLink(&anode->solid_edicts);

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
    if (sv.models[1])
        SV_CreateAreaNode(0, sv.models[1]->mins, sv.models[1]->maxs);
    else
        SV_CreateAreaNode(0, vec3_origin, vec3_origin);
}

// ---------------------------------------------------------------------------
// Linking

void SV_UnlinkEdict(edict_s *ent)
{
    if (!ent->area_link.prev)
        return;  // not linked anywhere
    RemoveLink(&ent->area_link);
    ent->area_link.prev = ent->area_link.next = nullptr;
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

    // The deepest node that holds the whole box.
    areanode_s *node = sv_areanodes;
    while (node->axis != -1) {
        if (ent->abs_min[node->axis] > node->dist)
            node = node->children[0];
        else if (ent->abs_max[node->axis] < node->dist)
            node = node->children[1];
        else
            break;
    }

    InsertLinkBefore(&ent->area_link, ent->solid == SOLID_TRIGGER ? &node->trigger_edicts : &node->solid_edicts);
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
};

}  // namespace

static AreaQuery area;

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

int SV_AreaEdicts(const vec3_t mins, const vec3_t maxs, edict_s **list, int maxcount, int areatype)
{
    if (!sv_numareanodes || !list || maxcount <= 0)
        return 0;
    area = AreaQuery{mins, maxs, areatype, list, nullptr, 0, maxcount, "SV_AreaEdicts: MAXCOUNT\n"};
    SV_AreaEdicts_r(sv_areanodes);
    return area.count;
}

int SV_FindEntitiesInBounds(const vec3_t mins, const vec3_t maxs, SinglyLinkedList_s *list, int areatype)
{
    if (!sv_numareanodes || !list)
        return 0;
    area = AreaQuery{mins,
                     maxs,
                     areatype,
                     nullptr,
                     list,
                     0,
                     MAX_NETWORKABLE_EDICTS,
                     "SV_AreaEdicts: area_count >= MAX_NETWORKABLE_EDICTS\n"};
    SV_AreaEdicts_r(sv_areanodes);
    return area.count;
}

// ---------------------------------------------------------------------------
// Point contents

// The collision tree of an entity: a brush model's own, or the shared box
// hull set to the entity's box.
static int SV_HullForEntity(const edict_s *ent)
{
    if (ent->solid == SOLID_BSP) {
        inlinemodel_s *model = sv.models[ent->entstate.modelindex];
        if (!model)
            Com_Error(ERR_DROP, "MOVETYPE_PUSH with a non bsp model");
        return model->headnode;
    }
    return CM_HeadnodeForBox(ent->box_min, ent->box_max);
}

static int WorldHeadnode() { return sv.models[1] ? sv.models[1]->headnode : 0; }

int SV_PointContents(const vec3_t p)
{
    int contents = CM_PointContents(p, WorldHeadnode());

    edict_s *touch[MAX_TOUCH];
    int      num = SV_AreaEdicts(p, p, touch, MAX_TOUCH, AREA_SOLID);
    for (int i = 0; i < num; i++) {
        edict_s     *hit = touch[i];
        int          headnode = SV_HullForEntity(hit);
        const float *angles = hit->solid == SOLID_BSP ? hit->entstate.angles : vec3_origin;
        contents |= CM_TransformedPointContents(p, headnode, hit->entstate.origin, angles);
    }
    return contents;
}

int SV_DeterminePointContents(const vec3_t p)
{
    int contents = CM_PointContents(p, WorldHeadnode());

    SinglyLinkedList_s list;
    SLList_DefaultCon(&list);
    SV_FindEntitiesInBounds(p, p, &list, AREA_SOLID);
    while (!SLList_IsEmpty(&list)) {
        auto *hit = static_cast<edict_s *>(SLList_Pop(&list).t_void_p);
        int   headnode = SV_HullForEntity(hit);
        contents |= CM_TransformedPointContents(p, headnode, hit->entstate.origin, hit->entstate.angles);
    }
    SLList_Des(&list);
    return contents;
}

// ---------------------------------------------------------------------------
// Traces

namespace {

struct moveclip_s {
    vec3_t       boxmins, boxmaxs;  // the swept box
    const float *mins, *maxs;
    const float *start, *end;
    trace_s     *trace;
    edict_s     *passedict;
    int          contentmask;
    bool         form;  // a bounding-form trace
};

}  // namespace

static void SV_ClipMoveToEntities(moveclip_s *clip)
{
    edict_s *touchlist[MAX_TOUCH];
    int      num = SV_AreaEdicts(clip->boxmins, clip->boxmaxs, touchlist, MAX_TOUCH, AREA_SOLID);
    trace_s *result = clip->trace;
    edict_s *pass = clip->passedict;

    for (int i = 0; i < num; i++) {
        edict_s *touch = touchlist[i];
        if (touch->solid == SOLID_NOT)
            continue;
        if (touch == pass)
            continue;
        if (result->allsolid)
            return;
        if (pass) {
            if (touch->owner == pass)
                continue;  // its own missiles
            if (pass->owner == touch)
                continue;  // its owner
            if (clip->form && pass->owner && touch->owner && touch->owner == pass->owner)
                continue;  // a sibling of the same owner
        }
        if (!(clip->contentmask & CONTENTS_DEADBOX) && (touch->server_flags & SVF_DEADMONSTER))
            continue;

        int          headnode = SV_HullForEntity(touch);
        const float *angles = touch->solid == SOLID_BSP ? touch->entstate.angles : vec3_origin;
        trace_s      trace;
        CM_TransformedBoxTrace(clip->start, clip->end, clip->mins, clip->maxs, headnode, clip->contentmask,
                               touch->entstate.origin, angles, &trace);

        if (trace.allsolid || trace.startsolid || trace.fraction < result->fraction) {
            trace.ent = touch;
            trace.from_world = 0;
            bool was_startsolid = result->startsolid;
            *result = trace;
            if (was_startsolid)
                result->startsolid = 1;
        } else if (clip->form && trace.startsolid) {
            result->startsolid = 1;
        }
    }
}

static void SweptBounds(moveclip_s *clip)
{
    for (int i = 0; i < 3; i++) {
        if (clip->end[i] > clip->start[i]) {
            clip->boxmins[i] = clip->start[i] + clip->mins[i] - 1;
            clip->boxmaxs[i] = clip->end[i] + clip->maxs[i] + 1;
        } else {
            clip->boxmins[i] = clip->end[i] + clip->mins[i] - 1;
            clip->boxmaxs[i] = clip->start[i] + clip->maxs[i] + 1;
        }
    }
}

void SV_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *passedict,
              int contentmask, trace_s *tr)
{
    if (!mins)
        mins = vec3_origin;
    if (!maxs)
        maxs = vec3_origin;

    int mask = contentmask & ~TRACE_WORLD_ONLY;
    CM_BoxTrace(start, end, mins, maxs, 0, mask, tr);
    tr->from_world = 1;
    tr->ent = ge->entities;

    if (contentmask & TRACE_WORLD_ONLY)
        return;

    moveclip_s clip;
    clip.mins = mins;
    clip.maxs = maxs;
    clip.start = start;
    clip.end = end;
    clip.trace = tr;
    clip.passedict = passedict;
    clip.contentmask = mask;
    clip.form = false;
    SweptBounds(&clip);
    SV_ClipMoveToEntities(&clip);
}

void SV_TraceBoundingForm(formtrace_s *ft)
{
    trace_s *tr = &ft->trace;
    CM_BoxTrace(ft->start, ft->end, ft->box_min, ft->box_max, 0, ft->clip_mask, tr);
    tr->ent = ge->entities;
    if (tr->fraction == 0)
        return;

    moveclip_s clip;
    clip.mins = ft->box_min;
    clip.maxs = ft->box_max;
    clip.start = ft->start;
    clip.end = ft->end;
    clip.trace = tr;
    clip.passedict = ft->passent;
    clip.contentmask = ft->clip_mask;
    clip.form = true;
    SweptBounds(&clip);
    SV_ClipMoveToEntities(&clip);
}

// ---------------------------------------------------------------------------
// Growing a box toward the box the entity wants

qboolean SV_ResizeBoundingForm(edict_s *self, formtrace_s *ft)
{
    vec3_t mins, maxs, pos;
    VectorCopy(self->box_min, mins);
    VectorCopy(self->box_max, maxs);
    VectorCopy(self->entstate.origin, pos);

    trace_s last;
    memset(&last, 0, sizeof(last));

    // Side order: min x, max y, min y, max x, min z, max z.
    static const struct {
        int  axis;
        bool is_max;
    } sides[6] = {{0, false}, {1, true}, {1, false}, {0, true}, {2, false}, {2, true}};

    bool ok = true;
    for (const auto &side : sides) {
        int    axis = side.axis;
        float *current = side.is_max ? &maxs[axis] : &mins[axis];
        float  intent = side.is_max ? self->intent_max[axis] : self->intent_min[axis];
        float  delta = intent - *current;
        bool   grows = side.is_max ? delta > 0 : delta < 0;
        if (!grows) {
            *current = intent;
            continue;
        }

        float fraction;
        if (axis == 2 && !side.is_max && self->groundentity) {
            fraction = 0;  // standing on something: the floor blocks growth downward
        } else {
            vec3_t to;
            VectorCopy(pos, to);
            to[axis] += delta;
            SV_Trace(pos, mins, maxs, to, self, self->clip_mask, &last);
            if (last.allsolid) {
                Com_Printf("self %d, trace allsolid in Box_BoundingForm_Resize\n", self->entstate.entity_number);
                ok = false;
                break;
            }
            if (last.startsolid) {
                Com_Printf("self %d, trace startsolid in Box_BoundingForm_Resize\n", self->entstate.entity_number);
                ok = false;
                break;
            }
            fraction = last.fraction;
        }

        if (fraction < 1) {
            // Make room by moving the other way.
            float  push = (1 - fraction) * delta;
            vec3_t to;
            VectorCopy(pos, to);
            to[axis] -= push;
            SV_Trace(pos, mins, maxs, to, self, self->clip_mask, &last);
            if (last.fraction != 1) {
                ok = false;
                break;
            }
            pos[axis] -= push;
        }
        *current = intent;
    }

    ft->trace = last;
    if (!ok)
        return false;

    VectorCopy(pos, self->entstate.origin);
    VectorCopy(self->intent_min, self->box_min);
    VectorCopy(self->intent_max, self->box_max);
    SV_LinkEdict(self);
    return true;
}

// ---------------------------------------------------------------------------

qboolean SV_Check_Distance(const vec3_t origin, float dist)
{
    if (!svs.clients)
        return false;
    for (int i = 0; i < static_cast<int>(sv_maxclients->value); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_spawned || !cl->edict)
            continue;
        if (VectorSeparation(origin, cl->edict->entstate.origin) < dist)
            return true;
    }
    return false;
}
