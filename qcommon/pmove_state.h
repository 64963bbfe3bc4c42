// The movement part of the player state: the 36-byte record the player
// state carries and the values of its kind and flag fields. Include it to
// read or code the state; running a move needs pmove.h.
#pragma once

#include "q_shared.h"

// move_kind
enum {
    PM_NORMAL = 0,
    PM_NOCLIP = 1,
    PM_NOINPUT = 2,  // 2 and 3: the command's moves are ignored
    PM_NOINPUT2 = 3,
    PM_FROZEN = 4,  // 4 and 5: only the view angles are computed
    PM_FROZEN2 = 5,
};

// move_flags (0x01, 0x40 and 0x80 belong to the game, the player library and
// the client; the movement keeps them)
constexpr int PMF_STANDING = 0x01;  // the lower sequence stands: the body turns with the aim
constexpr int PMF_ON_GROUND = 0x04;
constexpr int PMF_TIME_LAND = 0x08;    // landing pause: no jump until the timer runs out
constexpr int PMF_TIME_FROZEN = 0x10;  // frozen pause: view yaw only
constexpr int PMF_HOLD = 0x40;         // an animation or a teleport places the player: the move is thrown away
constexpr int PMF_NO_YAW = 0x80;       // the command's yaw does not turn the player

// swim_flags
constexpr int SWIMF_SURFACE = 0x01;  // swimming at the surface
constexpr int SWIMF_DIVING = 0x02;
constexpr int SWIMF_NO_DIVE = 0x04;  // set outside movement
constexpr int SWIMF_UNDER = 0x08;    // fully under water
constexpr int SWIMF_NO_PULL = 0x10;  // set outside movement: skip the surface pull once

// move_events (bits 0 and 1 are this run's; the others are kept)
constexpr int PMEV_FACING_WALL = 0x01;
constexpr int PMEV_STEEP_SLIDE = 0x02;

// The movement part of the player state (36 bytes).
struct pmove_state_s {
    int   move_kind;
    short origin[3];    // eighths of a unit
    short velocity[3];  // eighths of a unit per second
    byte  move_flags;
    byte  swim_flags;
    byte  move_events;
    byte  move_time;  // pause timer in units of 8 ms
    short gravity;
    short angle_offsets[3];         // short angles added to the command's view angles
    short camera_angle_offsets[3];  // kept for the camera
};
static_assert(sizeof(pmove_state_s) == 36, "the movement state is 36 bytes");

// A sent origin or velocity in units. The sender truncates toward zero into
// eighths; the middle of the eighth it came from is where the reader and the
// sender both go on from. (The eighth itself would put a player who hovers a
// fraction above the floor on it, where the ground test and the step-up
// differ.)
inline float PM_FromEighths(short v) { return (v + (v > 0 ? 0.5f : v < 0 ? -0.5f : 0.0f)) * 0.125f; }
