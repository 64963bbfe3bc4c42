// One start-up for the tests, the benchmarks and the fuzz targets, so none of
// them builds the engine its own way: temporary folders removed at exit, the
// engine's lower services on one folder, the network core, the whole program
// on a private home and data folder, a forged room, and a player standing in
// the loaded map for the movement code. Nothing here needs the test library.
#pragma once

#include "qcommon/pmove.h"

#include <string>
#include <vector>

namespace nvtest {

// "/tmp/nv-<tag>-XXXXXX", made now and removed with everything in it when
// the process exits; empty when it cannot be made.
std::string TempFolder(const char *tag);

// Arguments (the program name, then base and user folder both `folder`),
// zone, command buffer, commands, console variables and the file system.
void StartServices(const char *program, const std::string &folder);

// Zone, command buffer, commands, console variables, the node allocator, the
// sockets and the channel layer: what the network code stands on.
void StartNetCore();

// Points the porting library at `home` and `data` (made with their game
// folders), as a fresh machine's user would have them.
void UsePrivateFolders(const std::string &home, const std::string &data);

// The porting library's paths and settings, then the engine with `args`
// (the first is the program name). The arguments are kept for the process.
void StartProgram(std::vector<std::string> args);

// A hollow room with a player start, plus `extra` entities, forged to
// `data`/base/maps/room.bsp with the level messages a game needs; false when
// the map does not compile or a file cannot be written.
bool ForgeRoom(const std::string &data, const std::string &extra = "");

// The mixer running on a 16-bit stereo device description of the caller's
// own (two device blocks), which blocks are painted into by calling the
// device callback directly; `chunk` is the device's submission chunk.
void StartMemoryMixer(int chunk);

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
