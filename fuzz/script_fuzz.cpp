// Compiled scene scripts against the script loader and interpreter. An input
// that begins with the version word is loaded as it is; any other input is
// the statements of a file, after the version word. Each input is run by a
// few uses and frames of waits and signals in a hosted game; it either ends
// in a script error or runs as far as it goes, and nothing outlives it.
#include "game/g_local.h"
#include "platform/tarn.h"
#include "qcommon/qcommon.h"
#include "script/script.h"
#include "server/server.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

std::string temp_dir;
std::string script_path;
int         first_free;  // entities from here on are the script's own

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ThrowError(const char *fmt, ...)
{
    char    text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    throw ScriptError(text);
}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;

    temp_dir = nvtest::TempFolder("script-fuzz");
    if (temp_dir.empty())
        abort();
    nvtest::UsePrivateFolders(temp_dir + "/home", temp_dir + "/data");
    std::filesystem::create_directories(temp_dir + "/data/base/maps");
    std::filesystem::create_directories(temp_dir + "/data/base/ds");
    script_path = temp_dir + "/data/base/ds/fuzz.os";
    if (!nvtest::ForgeRoom(temp_dir + "/data",
                           forge::Entity({{"classname", "path_corner"}, {"targetname", "spot"}, {"origin", "8 8 8"}})))
        abort();
    nvtest::KeepCrashHandlers keep;
    nvtest::StartProgram({"script_fuzz", "+set", "dedicated", "1", "+set", "ip", "127.0.0.1", "+set", "port", "0",
                          "+set", "gamespyport", "0", "+set", "hideconprint", "1"});
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);
    // a script error would end the hosted game; here it ends the input
    gi.error = ThrowError;
    first_free = globals.entity_count;
}

// Frees what the input spawned, so that every input starts from the level.
void Tidy()
{
    ShutdownScripts(true);
    for (int i = first_free; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use)
            G_FreeEdict(e);
        e->reuse_time = 0;
    }
    level.time = 1.0f;
}

void RunInput(const uint8_t *data, size_t size)
{
    // A script without the version word gets it in front.
    const size_t head = size < 4 || memcmp(data, "\3\0\0\0", 4) ? 4 : 0;
    forge::Bytes file(head + size, 0);
    if (head)
        file[0] = 3;
    std::copy(data, data + size, file.begin() + head);
    if (!forge::WriteFile(script_path, file))
        abort();

    CScript *s = new CScript("ds/fuzz.os", &g_edicts[0]);
    Scripts.push_back(s);
    for (const char *p : {"3", "2.5 1", "spot", "text"})
        s->SetParameter(p);
    edict_s *spot = G_Find(nullptr, FOFS(targetname), "spot");
    for (int use = 0; use < 3; use++) {
        s->AddEvent(new ExecuteEvent(level.time, spot, &g_edicts[0]));
        for (int frame = 0; frame < 4; frame++) {
            ProcessScripts();
            move_signaler(spot);
            rotate_signaler(&g_edicts[0]);
            animate_signaler(spot);
            level.time += 0.1f;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    try {
        RunInput(data, size);
    } catch (const ScriptError &) {
        // the script error ends the script's game, as it would the hosted one
    } catch (const abortframe_s &) {
        // an error of the game around the script
    }
    Tidy();
    return 0;
}
