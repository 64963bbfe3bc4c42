/*
 * Builds the benchmarks' shared engine state in layers, each kept in function statics so that
 * repeated calls cost nothing. The start-up functions mark themselves failed before they begin, so
 * a failure is remembered and not retried. GameOnArena does not start the layers below it:
 * StartServerEngine must have succeeded first, since that forges the svbench map loaded here.
 */
#include "bench_engine.h"

#include "game/g_local.h"
#include "qcommon/qcommon.h"
#include "server/server.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace nvbench {

bool StartEngine()
{
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    const std::string dir = nvtest::TempFolder("bench");
    if (dir.empty())
        return false;
    nvtest::StartServices("bench", dir);
    started = 1;
    return true;
}

bool ForgeArena(const char *name)
{
    // a benchmark function is called more than once: forge each name once
    static std::map<std::string, bool> forged;
    // The entry starts as false, and first is true only when the name is new; a second call for
    // "svbench" returns the stored result.
    auto [it, first] = forged.try_emplace(name, false);
    if (!first)
        return it->second;
    std::string      out = std::string(FS_Userdir()) + "/maps/" + name + ".bsp";
    forge::MapResult m = forge::CompileMapFile(NV_SOURCE_DIR "/data/maps/arena.map", out);
    if (!m.ok)
        fprintf(stderr, "%s", m.Log().c_str());
    it->second = m.ok;
    return m.ok;
}

bool StartServerEngine()
{
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    if (!StartEngine() || !ForgeArena("svbench"))
        return false;
    InitNodeMngr();
    if (!forge::WriteFile(std::string(FS_Userdir()) + "/levelmsg.txt", std::string("The arena\r\n")))
        return false;
    started = 1;
    return true;
}

game_export_s *GameOnArena()
{
    static game_export_s *game_module;
    if (!game_module) {
        if (!sv.models[1]) {  // the movers trace against the arena
            unsigned checksum;
            sv.models[1] = CM_LoadMap("maps/svbench.bsp", false, &checksum);
            SV_ClearWorld();
        }
        SV_StartGameModule(GetGameAPI);
        game_module = ge;
        ge->SpawnEntities("svbench", "", "", false);
        ge->ConstructEntities();
    }
    // Set on each call, so the shared game becomes current again even if ge was changed in
    // between.
    ge = game_module;
    return ge;
}

}  // namespace nvbench
