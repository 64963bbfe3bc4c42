// A player standing in the loaded map for the movement code, as client
// prediction runs it: world hits on a marker entity, the world's trace and
// contents, and the player's record ready for Pmove.
#pragma once

#include "qcommon/pmove.h"

namespace nvtest {

// World hits name this marker entity, as client prediction does, so that
// ground and step decisions treat them as entity hits.
edict_s *WorldMarker();
// The loaded map as the movement code asks it: a point trace when both box
// vectors are absent, the player's hull masks otherwise.
void WorldTrace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr);
int  WorldContents(const vec3_t point);

inline constexpr float PLAYER_BOX_MINS[3] = {-14, -14, -34};
inline constexpr float PLAYER_BOX_MAXS[3] = {14, 14, 25};

// A player standing still at a point of the loaded map, ready for Pmove: its
// box, the box it means to grow back to (unless `intent` is off), gravity
// 800, swim height 15 and the world's trace and contents. Kept between
// commands as a caller keeps it; not to be copied once placed.
struct standing_player_s {
    pmove_s pm{};
    vec3_t  origin{}, velocity{};
    vec3_t  intent_min{}, intent_max{};

    void Place(const vec3_t at, const vec3_t mins = PLAYER_BOX_MINS, const vec3_t maxs = PLAYER_BOX_MAXS,
               bool intent = true, const vec3_t imin = PLAYER_BOX_MINS, const vec3_t imax = PLAYER_BOX_MAXS);
};

}  // namespace nvtest
