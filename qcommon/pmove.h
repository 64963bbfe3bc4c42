// Player movement: one user command's worth of movement for one player box,
// run by the game on the server (full precision) and by client prediction
// (the compact form in eighths of a unit). Include it only to run a move;
// code that reads or sends the state itself needs pmove_state.h.
#pragma once

#include "cmodel.h"
#include "pmove_state.h"
#include "q_shared.h"

struct edict_s;

constexpr int PM_MAXTOUCH = 32;
constexpr int PM_STEPHEIGHT = 18;

// The trace callback: with both box vectors absent it is a point trace that
// also stops at liquid surfaces; the caller chooses the mask and the entity
// to ignore.
typedef void (*pm_trace_t)(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *result);
typedef int (*pm_pointcontents_t)(const vec3_t point);

struct pmove_s {
    pmove_state_s      state;  // in/out
    usercmd_s          cmd;
    int                snap_initial;  // set by callers; movement does not read it
    int                speed_boost;   // forward x 1.65, speed cap 600
    int                high_speed;    // air move cap 600 without the multiplier
    float              water_height;  // out: height of the water surface above the origin
    float              swim_height;   // in: where a swimmer floats at the surface
    int                touch_count;
    edict_s           *touch_ents[PM_MAXTOUCH];
    float              eye_height;   // carried for the caller
    vec3_t             view_angles;  // out
    float             *full_origin;  // full precision in/out
    float             *full_velocity;
    vec3_t             box_min, box_max;         // in/out
    float             *intent_min, *intent_max;  // may be absent
    edict_s           *groundentity;
    surface_s         *ground_surface;
    plane_s            ground_plane;
    int                ground_contents;
    int                water_contents;
    int                water_depth;  // 0 dry, 1 feet, 2 waist, 3 head under
    float              momentum;     // 0..1
    pm_trace_t         trace;
    pm_pointcontents_t pointcontents;
    edict_s           *self;
};

// Runs one command. With full precision, position and velocity come from and
// go to full_origin and full_velocity (and the compact state); otherwise they
// come from the compact state and are snapped back into it.
void Pmove(pmove_s *pm, qboolean full_precision);

// The server's rules for the entities a full-precision move meets: whether
// the box may step onto or stand on an entity (its solid kind is a box or a
// brush model), and the entity's struck-by callback. Unset, any entity a
// trace names is steppable and nothing is called.
extern qboolean (*pm_entity_steppable)(edict_s *ent);
extern void (*pm_entity_struck)(edict_s *ent, trace_s *trace);
