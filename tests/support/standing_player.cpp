// The standing player's world: the loaded map through the collision code.
#include "standing_player.h"

#include "qcommon/cmodel.h"

namespace nvtest {

namespace {

// Runs the movement code against the loaded map. Place fills a fresh pmove_s and hands it
// WorldTrace and WorldContents, which query the collision model, so a map must be loaded first.
// World hits carry the marker's address as their entity.
constexpr int POINT_MASK = MASK_PLAYER_SOLID | MASK_LIQUID;
constexpr int HULL_MASK = MASK_PLAYER_SOLID;

// Only the address is of use: one char stands behind it, so no edict field may be read through the
// pointer.
char world_marker;

}  // namespace

edict_s *WorldMarker() { return reinterpret_cast<edict_s *>(&world_marker); }

void WorldTrace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr)
{
    bool point = !mins && !maxs;
    CM_BoxTrace(start, end, point ? vec3_origin : mins, point ? vec3_origin : maxs, 0, point ? POINT_MASK : HULL_MASK,
                tr);
    if (tr->fraction < 1 || tr->startsolid) {
        tr->ent = WorldMarker();
        tr->from_world = 1;
    }
}

int WorldContents(const vec3_t point) { return CM_PointContents(point, 0); }

void standing_player_s::Place(const vec3_t at, const vec3_t mins, const vec3_t maxs, bool intent, const vec3_t imin,
                              const vec3_t imax)
{
    pm = pmove_s{};
    for (int i = 0; i < 3; i++) {
        origin[i] = at[i];
        velocity[i] = 0;
        // Held in eighths of a unit, cut toward zero: 40.3 becomes 322, or 40.25, while the float
        // origin keeps 40.3.
        pm.state.origin[i] = static_cast<short>(at[i] * 8);
    }
    VectorCopy(mins, pm.box_min);
    VectorCopy(maxs, pm.box_max);
    VectorCopy(imin, intent_min);
    VectorCopy(imax, intent_max);
    if (intent) {
        pm.intent_min = intent_min;
        pm.intent_max = intent_max;
    }
    pm.state.gravity = 800;
    pm.swim_height = 15;
    pm.trace = WorldTrace;
    pm.pointcontents = WorldContents;
    // These point into this object, so a copy would still refer to the original's vectors.
    pm.full_origin = origin;
    pm.full_velocity = velocity;
}

}  // namespace nvtest
