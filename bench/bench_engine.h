// The engine pieces the benchmarks stand on, and the demo arena forged for
// them.
#pragma once

struct game_export_s;

namespace nvbench {

// Brings up arguments, zone, command buffer, commands, console variables and
// the file system once per process, with base and user folder one temporary
// folder that is removed at exit; false when that folder cannot be made.
bool StartEngine();

// Compiles data/maps/arena.map to maps/<name>.bsp in the user folder, once a
// name; false, with the forge's log on standard error, when it does not
// compile.
bool ForgeArena(const char *name);

// StartEngine, the arena forged as "svbench", the node allocator and the
// level messages a game needs, once per process.
bool StartServerEngine();

// The game module on the svbench arena, started once and shared by every
// game-frame case; made the server's current game (`ge`).
game_export_s *GameOnArena();

}  // namespace nvbench
