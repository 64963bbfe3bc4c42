// Point contents, traces and box growing against the world and the
// entities linked in it (sv_area.cpp finds the entities near a box).
#include "sv_world_local.h"

#include <cmath>
#include <cstring>
#include <utility>

// Answers what lies at a point and what a moving box hits, asking the world's collision tree first
// and then the solid entities found nearby. Point queries OR contents together, while traces keep
// the nearest hit in one trace_s that starts as the world's own result. SV_Trace and
// SV_TraceBoundingForm fill a moveclip_s, have SweptBounds size its box and pass it to
// SV_ClipMoveToEntities. SV_ResizeBoundingForm is built on SV_Trace and relinks the entity once
// the new box fits.
constexpr int MAX_TOUCH = MAX_NETWORKABLE_EDICTS;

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
    // The box hull is shared, so this tree is good only until the next call for a box entity; use
    // it before asking again.
    return CM_HeadnodeForBox(ent->box_min, ent->box_max);
}

static int WorldHeadnode() { return sv.models[1] ? sv.models[1]->headnode : 0; }

int SV_PointContents(const vec3_t p)
{
    int contents = CM_PointContents(p, WorldHeadnode());

    edict_s *touch[MAX_TOUCH];
    // -1 sends the call to the plain walk below, whether sv_plainareas asked for it or more than
    // MAX_TOUCH entities were found. Zero is a real answer: only the world's contents count.
    int      num = sv_plainareas ? -1 : SV_PointEdicts(p, touch, MAX_TOUCH);
    if (num >= 0) {
        // The contents merge, so the order they are found in does not matter.
        for (int i = 0; i < num; i++) {
            const edict_s *hit = touch[i];
            if (hit->solid == SOLID_BSP)
                contents |= CM_TransformedPointContents(p, SV_HullForEntity(hit), hit->entstate.origin,
                                                        hit->entstate.angles);
            else
                contents |= CM_BoxPointContents(p, hit->entstate.origin, hit->box_min, hit->box_max);
        }
        return contents;
    }

    // Too many to hold (the full list's note is printed), or the plain walk.
    num = SV_AreaEdicts(p, p, touch, MAX_TOUCH, AREA_SOLID);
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

// Working state of one trace. The vectors are held by pointer, so it must not outlive the call
// that filled it; trace is both the best result so far and the output.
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

// True when the mover's box, swept from start to end, stays more than a
// unit clear of the box entity: its box trace would come back whole (the
// trace's own margin is a thirty-second of a unit), so it need not be run.
static bool SweepMissesBox(const moveclip_s *clip, const edict_s *touch)
{
    constexpr double MARGIN = 1, FAR = 1 << 20;  // beyond FAR float error could outgrow the margin
    // t0 to t1 is the part of the move, 0 at start and 1 at end, in which the boxes may overlap on
    // the axes seen so far. Each axis can only narrow it; once it is empty they never meet.
    double           t0 = 0, t1 = 1;
    for (int i = 0; i < 3; i++) {
        const double s = clip->start[i], e = clip->end[i], o = touch->entstate.origin[i];
        // The test is negated so that a NaN coordinate fails it too and the full trace is run.
        if (!(std::fabs(s) < FAR && std::fabs(e) < FAR && std::fabs(o) < FAR))
            return false;
        if (!(clip->mins[i] <= clip->maxs[i] && touch->box_min[i] <= touch->box_max[i]))
            return false;
        // Growing the box by the mover's extents lets the mover count as a point. With the entity
        // at 100 and both boxes running from -16 to 16, lo is 67 and hi 133; a move from 0 to 50
        // gives a = 1.34, beyond t1 = 1, so it misses.
        const double lo = o + touch->box_min[i] - clip->maxs[i] - MARGIN;
        const double hi = o + touch->box_max[i] - clip->mins[i] + MARGIN;
        const double d = e - s;
        if (d == 0) {
            if (s < lo || s > hi)
                return true;
            continue;
        }
        double a = (lo - s) / d, b = (hi - s) / d;
        if (a > b)
            std::swap(a, b);
        if (a > t0)
            t0 = a;
        if (b < t1)
            t1 = b;
        if (t0 > t1)
            return true;
    }
    return false;
}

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
        // The quick test knows only unrotated boxes, so brush models take the full trace, as
        // everything does under sv_plainareas.
        if (!sv_plainareas && touch->solid != SOLID_BSP && SweepMissesBox(clip, touch))
            continue;

        int          headnode = SV_HullForEntity(touch);
        const float *angles = touch->solid == SOLID_BSP ? touch->entstate.angles : vec3_origin;
        trace_s      trace;
        CM_TransformedBoxTrace(clip->start, clip->end, clip->mins, clip->maxs, headnode, clip->contentmask,
                               touch->entstate.origin, angles, &trace);

        // A start inside the entity replaces the result whatever its fraction. Otherwise only a
        // strictly nearer hit does, so on a tie the earlier one, the world's included, stays.
        if (trace.allsolid || trace.startsolid || trace.fraction < result->fraction) {
            trace.ent = touch;
            trace.from_world = 0;
            // The copy overwrites the whole result, so a startsolid found earlier, in the world or
            // another entity, is saved and put back.
            bool was_startsolid = result->startsolid;
            *result = trace;
            if (was_startsolid)
                result->startsolid = 1;
        } else if (clip->form && trace.startsolid) {
            result->startsolid = 1;
        }
    }
}

// Adds mins to the lower end of the move and maxs to the higher, plus one unit each way. A move
// from 0 to 100 with a box of -16 to 16 gives -17 to 117, and so does the move back.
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

    // MASK_WORLD_ONLY is an instruction to this function, so it is stripped before the collision
    // code sees the mask; the early return below tests the unstripped value.
    int mask = contentmask & ~MASK_WORLD_ONLY;
    CM_BoxTrace(start, end, mins, maxs, 0, mask, tr);
    tr->from_world = 1;
    tr->ent = ge->entities;

    if (contentmask & MASK_WORLD_ONLY)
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
    // The world already blocks the move at its start and no entity can stop it sooner, so the
    // entity pass is skipped.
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
    // The work is done on copies, so a failure leaves the entity's box and origin as they were.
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
        // Points into the working box, so a finished side is part of the box swept for the later
        // sides, and the side order can change the outcome.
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

        // The blocked part of the growth is won by shifting the origin. If max x is to grow by 8
        // and the sweep stops at 0.75, push is 2 and x drops by 2. If min z is to fall by 16 on a
        // standing entity, fraction is 0 and push is -16, so the origin rises by 16.
        if (fraction < 1) {
            // Make room by moving the other way.
            float  push = (1 - fraction) * delta;
            vec3_t to;
            VectorCopy(pos, to);
            to[axis] -= push;
            SV_Trace(pos, mins, maxs, to, self, self->clip_mask, &last);
            // The shift has to be clear all the way; a partial one would leave the grown box
            // overlapping what blocked it.
            if (last.fraction != 1) {
                ok = false;
                break;
            }
            pos[axis] -= push;
        }
        *current = intent;
    }

    // Handed back on failure too, so the caller can see the last trace run. It is all zeros when
    // no side needed one.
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
        // Strictly closer than dist, so a client at exactly that distance does not count. The
        // first one found settles the answer.
        if (VectorSeparation(origin, cl->edict->entstate.origin) < dist)
            return true;
    }
    return false;
}
