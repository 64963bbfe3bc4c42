#include "bench_engine.h"

#include "qcommon/qcommon.h"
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

    char        tmpl[] = "/tmp/nv-bench-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir)
        return false;
    static std::string temp_dir = dir;
    atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(temp_dir, ignored);
    });

    static std::string args[] = {"bench", "-basedir", temp_dir, "-userdir", temp_dir};
    static char       *argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    COM_InitArgv(5, argv);
    Z_Init();
    Cbuf_Init();
    Cmd_Init();
    Cvar_Init();
    FS_InitFilesystem();
    started = 1;
    return true;
}

bool ForgeArena(const char *name)
{
    // a benchmark function is called more than once: forge each name once
    static std::map<std::string, bool> forged;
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

}  // namespace nvbench
