// One start-up for the tests, the benchmarks and the fuzz targets, so none of
// them builds the engine its own way: temporary folders removed at exit, the
// engine's lower services on one folder, the network core, the whole program
// on a private home and data folder, and a forged room. Nothing here
// needs the test library; a player standing in the loaded map for the
// movement code is support/standing_player.h.
#pragma once

#include <signal.h>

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

// TempFolder(tag) with the private home and data folders in it
// (UsePrivateFolders) and the forged demo pack from `demo_data` (the
// demo_data target's folder) in the data's base folder. The folder; a start
// that cannot make it ends the process with a message, as fuzz targets do.
std::string PrivateDemoFolders(const char *tag, const char *demo_data);

// Keeps the process's crash handlers (faults, abort, interrupt, termination)
// while it lives: the engine puts in its own as it starts and loads the
// game, and a fuzzer's and the address checker's must stay so that a crash
// is reported with its input.
class KeepCrashHandlers {
public:
    KeepCrashHandlers();
    ~KeepCrashHandlers();
    KeepCrashHandlers(const KeepCrashHandlers &) = delete;
    KeepCrashHandlers &operator=(const KeepCrashHandlers &) = delete;

private:
    struct sigaction saved_[7];
};

// Console text run at once, and engine frames of 100 ms; a drop error ends
// the command or the frame, as it ends the engine's own frame.
void RunText(const std::string &text);
void RunFrames(int n);

// A hollow room with a player start, plus `extra` entities, forged to
// `data`/base/maps/room.bsp with the level messages a game needs; false when
// the map does not compile or a file cannot be written.
bool ForgeRoom(const std::string &data, const std::string &extra = "");

// The mixer running on a 16-bit stereo device description of the caller's
// own (two device blocks), which blocks are painted into by calling the
// device callback directly; `chunk` is the device's submission chunk.
void StartMemoryMixer(int chunk);

}  // namespace nvtest
