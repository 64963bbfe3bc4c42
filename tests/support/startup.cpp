// The shared start-up. Folders are made under /tmp and removed at exit; a
// start that cannot make its folder or its map reports it to the caller.
#include "startup.h"

#include "platform/tarn.h"
#include "qcommon/cmodel.h"
#include "qcommon/qcommon.h"
#include "qcommon/sllist.h"
#include "snd_sdl/snd_local.h"
#include "tools/forge/forge.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace nvtest {

namespace {

// Brings up as much of the engine as a caller needs, on folders made for the run. TempFolder lists
// each folder here for one exit handler to remove; UsePrivateFolders puts the home and data paths
// in the environment, so it goes before StartProgram. StartServices, StartNetCore and StartProgram
// are separate ways in, from the lower services up to the whole engine, after which RunText and
// RunFrames drive it.
std::vector<std::string> &Removed()
{
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

std::string TempFolder(const char *tag)
{
    std::string       tmpl = std::string("/tmp/nv-") + tag + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        return "";
    // An empty list means the first folder, so the handler is registered once. This call to
    // Removed() also builds the static list before atexit runs; exit work goes in reverse order,
    // so the handler still finds the list alive.
    if (Removed().empty())
        atexit([] {
            for (const std::string &f : Removed()) {
                std::error_code ignored;
                std::filesystem::remove_all(f, ignored);
            }
        });
    Removed().push_back(buf.data());
    return buf.data();
}

void StartServices(const char *program, const std::string &folder)
{
    // Static because argv points into these strings and must outlast the call; a second call
    // replaces both.
    static std::vector<std::string> args;
    static std::vector<char *>      argv;
    args = {program, "-basedir", folder, "-userdir", folder};
    argv.clear();
    for (std::string &a : args)
        argv.push_back(a.data());
    COM_InitArgv(static_cast<int>(argv.size()), argv.data());
    Z_Init();
    Cbuf_Init();
    Cmd_Init();
    Cvar_Init();
    FS_InitFilesystem();
}

void StartNetCore()
{
    Z_Init();
    Cbuf_Init();
    Cmd_Init();
    Cvar_Init();
    InitNodeMngr();
    NET_Init();
    Netchan_Init();
}

void UsePrivateFolders(const std::string &home, const std::string &data)
{
    std::error_code ec;
    std::filesystem::create_directories(data + "/base", ec);
    std::filesystem::create_directories(home + "/.tarn/nightveil", ec);
    setenv("HOME", home.c_str(), 1);
    setenv("NIGHTVEIL_DATA", data.c_str(), 1);
}

void StartProgram(std::vector<std::string> args)
{
    static std::vector<std::string> kept;
    static std::vector<char *>      argv;
    kept = std::move(args);
    argv.clear();
    for (std::string &a : kept)
        argv.push_back(a.data());
    // The closing null is not counted: two arguments give an argc of 2 and three entries in argv.
    argv.push_back(nullptr);
    tarn_setgamename("nightveil");
    tarn_initpaths("nightveil");
    tarn_initconfig();
    Qcommon_Init(static_cast<int>(kept.size()), argv.data());
}

std::string PrivateDemoFolders(const char *tag, const char *demo_data)
{
    std::string temp = TempFolder(tag);
    if (temp.empty()) {
        fprintf(stderr, "%s: no temporary folder\n", tag);
        abort();
    }
    UsePrivateFolders(temp + "/home", temp + "/data");
    std::error_code ec;
    // UsePrivateFolders reports no failure itself; a data folder it could not make shows up here
    // as a failed copy.
    std::filesystem::copy_file(std::string(demo_data) + "/base/vemro-0.pak", temp + "/data/base/vemro-0.pak", ec);
    if (ec) {
        fprintf(stderr, "no demo pack in %s (the demo_data target)\n", demo_data);
        abort();
    }
    return temp;
}

namespace {
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM};
}

KeepCrashHandlers::KeepCrashHandlers()
{
    static_assert(std::size(CrashSignals) == sizeof(saved_) / sizeof(saved_[0]));
    // With a null new action, sigaction only reads the current handler and changes nothing.
    for (size_t i = 0; i < std::size(CrashSignals); i++)
        sigaction(CrashSignals[i], nullptr, &saved_[i]);
}

KeepCrashHandlers::~KeepCrashHandlers()
{
    for (size_t i = 0; i < std::size(CrashSignals); i++)
        sigaction(CrashSignals[i], &saved_[i], nullptr);
}

void RunText(const std::string &text)
{
    Cbuf_AddText(text.c_str());
    try {
        Cbuf_Execute();
    } catch (const abortframe_s &) {
    }
}

void RunFrames(int n)
{
    // A frame cut short by a drop still counts, so n is the number of attempts.
    for (int i = 0; i < n; i++) {
        try {
            Qcommon_Frame(100);
        } catch (const abortframe_s &) {
        }
    }
}

bool ForgeRoom(const std::string &data, const std::string &extra)
{
    std::string world = forge::HollowRoom({-256, -256, 0}, {256, 256, 192}, 16);
    std::string src = forge::Entity({{"classname", "worldspawn"}}, world) +
                      forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 40"}}) + extra;
    forge::MapResult map = forge::CompileMap(src, "room");
    // Each step runs only if the one before succeeded: a map that does not compile writes no file.
    return map.ok && forge::WriteFile(data + "/base/maps/room.bsp", map.bsp) &&
           forge::WriteFile(data + "/base/levelmsg.txt", std::string("A room\r\n"));
}

void StartMemoryMixer(int chunk)
{
    SND_RegisterVariables();
    // Cleared first so that nothing of an earlier device remains, and filled in before
    // SND_StartMixer, which starts on this description.
    snd.dma = dma_s{};
    snd.dma.channels = 2;
    snd.dma.samplebits = 16;
    snd.dma.speed = SND_SPEED;
    snd.dma.samples = 2 * SND_BLOCK_FRAMES;
    snd.dma.submission_chunk = chunk;
    SND_StartMixer();
    SND_StopAllSounds();
}

}  // namespace nvtest
