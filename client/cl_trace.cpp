// The client's picture of the world for traces and contents: the loaded map
// and the solid entities of the current snapshot. Entity boxes come from the
// packed solid word and brush entities from the map's inline models; a
// model index without a clip model is skipped, so no snapshot value reaches
// the collision code unchecked.
#include "cl_view.h"
#include "qcommon/cmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A trace here runs in two stages: the world is traced first, then CL_ClipMoveToEntities compares
// each solid snapshot entity with that result and overwrites it when the entity's fraction is
// equal or smaller. The trace passed to the entity stage must therefore already be filled in.
// These three globals act as hidden arguments to that stage: the callers set them just before it
// and clear them afterwards, since a value left set would change which entities the next trace
// sees. Point contents have no nearest hit to choose, so world and brush entities are simply ORed
// together.
int CL_PlayermoveHack, CL_CameraMonsterHack, CL_CameraWaterHack;

namespace {

// Cannot be confused with a sensible box: decoded as one, 31 gives half 248, down 0 and up -32, a
// top below its bottom.
constexpr int SOLID_BRUSH = 31;

const entstate_s &FrameEntity(int i)
{
    // The list is a ring, so the mask wraps the index; this needs MAX_PARSE_ENTITIES to be a power
    // of two.
    return cl_parse_entities[(cl.frame.parse_entities + i) & (MAX_PARSE_ENTITIES - 1)];
}

inlinemodel_s *BrushModel(const entstate_s &ent)
{
    static_assert(MAX_MODELS > 255, "a model index byte always names a slot");
    return cl.model_clip[ent.modelindex];
}

bool BoxesMeet(const vec3_t amin, const vec3_t amax, const vec3_t bmin, const vec3_t bmax)
{
    // Strict comparisons make boxes that merely touch count as meeting.
    for (int i = 0; i < 3; i++)
        if (amin[i] > bmax[i] || amax[i] < bmin[i])
            return false;
    return true;
}

}  // namespace

void CL_ClipMoveToEntities(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr)
{
    vec3_t move_min, move_max;
    for (int i = 0; i < 3; i++) {
        // The extra unit on each side keeps near contacts in. A move from x 0 to 100 with a box of
        // -16 to 16 covers -17 to 117.
        move_min[i] = std::min(start[i], end[i]) + mins[i] - 1;
        move_max[i] = std::max(start[i], end[i]) + maxs[i] + 1;
    }

    for (int i = 0; i < cl.frame.num_entities; i++) {
        const entstate_s &ent = FrameEntity(i);
        int               solid = static_cast<unsigned short>(ent.bbox_packed);
        if (!solid)
            continue;
        // The player's own entity is skipped, or the move would collide with itself. The creature
        // filter is not consulted during player movement.
        if (CL_PlayermoveHack) {
            if (ent.entity_number == cl.playernum + 1)
                continue;
        } else if (CL_CameraMonsterHack && (ent.effect_flags & EF_CREATURE)) {
            continue;
        }

        int          headnode;
        const float *angles = vec3_origin;
        if (solid == SOLID_BRUSH) {
            inlinemodel_s *model = BrushModel(ent);
            if (!model)
                continue;
            // This early test ignores the entity's angles, so the box is widened instead. If the
            // origin lies within the model's bounds, no corner is farther away than about 1.733
            // times the longest side, which 1.75 covers. A longest side of 64 gives a slack of
            // 112.
            float slack = 0;
            for (int k = 0; k < 3; k++)
                slack = std::max({slack, model->maxs[k] - model->mins[k]});
            slack *= 1.75f;
            vec3_t bmin, bmax;
            for (int k = 0; k < 3; k++) {
                bmin[k] = ent.origin[k] + model->mins[k] - slack;
                bmax[k] = ent.origin[k] + model->maxs[k] + slack;
            }
            if (!BoxesMeet(bmin, bmax, move_min, move_max))
                continue;
            headnode = model->headnode;
            angles = ent.angles;
        } else {
            // Five bits of half width, five of depth below the origin and six of height, in steps
            // of 8. For example 8290 is 2 + (3 << 5) + (8 << 10): half 16, down 24, up 32.
            float  half = 8.0f * static_cast<float>(solid & 31);
            float  down = 8.0f * static_cast<float>((solid >> 5) & 31);
            float  up = 8.0f * static_cast<float>(solid >> 10) - 32;
            vec3_t bmins = {-half, -half, -down}, bmaxs = {half, half, up};
            vec3_t wmin, wmax;
            for (int k = 0; k < 3; k++) {
                wmin[k] = ent.origin[k] + bmins[k];
                wmax[k] = ent.origin[k] + bmaxs[k];
            }
            if (!BoxesMeet(wmin, wmax, move_min, move_max))
                continue;
            headnode = CM_HeadnodeForBox(bmins, bmaxs);
        }

        trace_s trace;
        int     mask = CL_CameraWaterHack ? MASK_PLAYER_SOLID | CONTENTS_WATER : MASK_PLAYER_SOLID;
        CM_TransformedBoxTrace(start, end, mins, maxs, headnode, mask, ent.origin, angles, &trace);
        if (trace.fraction <= tr->fraction) {
            *tr = trace;
            tr->from_world = 0;
            // the entity state stands in for an edict, as the effects library expects
            tr->ent = reinterpret_cast<edict_s *>(const_cast<entstate_s *>(&ent));
        }
    }
}

void CL_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, int brushmask, int flags,
              trace_s *t)
{
    if (!mins)
        mins = vec3_origin;
    if (!maxs)
        maxs = vec3_origin;

    if (flags & CL_TRACE_WORLD) {
        CM_BoxTrace(start, end, mins, maxs, 0, brushmask, t);
        t->ent = t->fraction < 1.0f ? CL_WORLD_HIT : nullptr;
        // A start inside world solid is final; entities are not tried.
        if (t->allsolid || t->startsolid)
            return;
    } else {
        *t = trace_s{};
    }

    if (flags & CL_TRACE_ENTITIES) {
        // Only these two bits of brushmask affect the entity stage, which otherwise uses
        // MASK_PLAYER_SOLID.
        CL_CameraMonsterHack = (brushmask & CONTENTS_CAMERA_SOLID) != 0;
        CL_CameraWaterHack = (brushmask & CONTENTS_WATER) != 0;
        CL_ClipMoveToEntities(start, mins, maxs, end, t);
        CL_CameraMonsterHack = CL_CameraWaterHack = 0;
    }
}

int CL_PMpointcontents(const vec3_t point)
{
    int contents = CM_PointContents(point, 0);
    for (int i = 0; i < cl.frame.num_entities; i++) {
        const entstate_s &ent = FrameEntity(i);
        if (static_cast<unsigned short>(ent.bbox_packed) != SOLID_BRUSH)
            continue;
        if (inlinemodel_s *model = BrushModel(ent))
            contents |= CM_TransformedPointContents(point, model->headnode, ent.origin, ent.angles);
    }
    return contents;
}

void CL_PMTrace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *t)
{
    // Only a trace with both bounds null stops at liquids; one with either bound given passes
    // through them.
    if (!mins && !maxs) {
        CL_CameraWaterHack = 1;
        CM_BoxTrace(start, end, vec3_origin, vec3_origin, 0, MASK_PLAYER_SOLID | MASK_LIQUID, t);
    } else {
        CL_CameraWaterHack = 0;
        CM_BoxTrace(start, end, mins ? mins : vec3_origin, maxs ? maxs : vec3_origin, 0, MASK_PLAYER_SOLID, t);
    }
    t->ent = t->fraction < 1.0f ? CL_WORLD_HIT : nullptr;
    // As on the server: the movement's wall test believes only the world.
    t->from_world = 1;
    // Unlike CL_Trace, a move that merely starts in solid still gets the entity stage.
    if (!t->allsolid) {
        CL_PlayermoveHack = 1;
        CL_ClipMoveToEntities(start, mins ? mins : vec3_origin, maxs ? maxs : vec3_origin, end, t);
    }
    CL_PlayermoveHack = CL_CameraWaterHack = 0;
}

qboolean CL_InCameraPVS(const vec3_t point)
{
    // Without area bits every point counts as visible.
    if (!cl.refdef.area_bits)
        return true;
    int area = CM_LeafArea(CM_PointLeafnum(point));
    if (area < 0 || area >= MAX_AREA_BYTES * 8)
        return false;
    // One bit per area: area 10 is byte 1, mask 4.
    return (cl.refdef.area_bits[area >> 3] & (1 << (area & 7))) != 0;
}
