// Runs the game module against an import table of the test's own: the
// engine's cvars, zone and files, with recorders for what the game asks the
// server to do.
#pragma once

#include "game/g_local.h"
#include "support/engine_fixture.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace nvtest {

// The game's drop error, as the test sees it.
struct GameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct GameRecord {
    std::vector<std::string>         errors;
    std::vector<std::string>         commands;
    std::vector<std::pair<int, int>> portals;          // (portal, open)
    std::vector<std::pair<int, int>> removed_effects;  // (effect, remover)
    std::vector<int>                 effects;          // effect ids created
    std::vector<int>                 obituaries;       // message numbers
    int                              links = 0, unlinks = 0;
    int                              point_contents = 0;  // what pointcontents answers
    std::map<int, std::string>       configstrings;
    std::vector<std::string>         centerprints;         // texts, and "level N" for level messages
    edict_s                         *trace_hit = nullptr;  // what traces run into (none: fraction 1)
};

inline GameRecord &Record()
{
    static GameRecord r;
    return r;
}

inline std::string Format(const char *fmt, va_list args)
{
    char buf[4096];
    vsnprintf(buf, sizeof(buf), fmt, args);
    return buf;
}

inline void FakeError(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string msg = Format(fmt, args);
    va_end(args);
    Record().errors.push_back(msg);
    throw GameError(msg);
}

inline void FakeDprintf(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Com_Printf("%s", Format(fmt, args).c_str());
    va_end(args);
}

inline void FakeCprintf(edict_s *, int, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Com_Printf("%s", Format(fmt, args).c_str());
    va_end(args);
}

inline int FakeCreateEffect(edict_s *, int type, int, const vec3_t, const char *, ...)
{
    Record().effects.push_back(type);
    return 0;
}

inline void FakeCenterprintf(edict_s *, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Record().centerprints.push_back(Format(fmt, args));
    va_end(args);
}

// The entities whose boxes (origin + box) touch the given box: solid ones or
// triggers, as the server's area query answers.
inline int FakeBoxEdicts(const vec3_t mins, const vec3_t maxs, edict_s **list, int maxcount, int areatype)
{
    int n = 0;
    for (int i = 1; i < globals.entity_count && n < maxcount; i++) {  // the world is never linked
        edict_s *e = &g_edicts[i];
        if (!e->in_use || e->solid == SOLID_NOT)
            continue;
        if ((areatype == AREA_TRIGGERS) != (e->solid == SOLID_TRIGGER))
            continue;
        bool touches = true;
        for (int j = 0; j < 3; j++)
            if (e->entstate.origin[j] + e->box_min[j] > maxs[j] || e->entstate.origin[j] + e->box_max[j] < mins[j])
                touches = false;
        if (touches)
            list[n++] = e;
    }
    return n;
}

inline void FakeTrace(const vec3_t start, const vec3_t, const vec3_t, const vec3_t end, edict_s *, int, trace_s *tr)
{
    memset(tr, 0, sizeof(*tr));
    tr->ent = Record().trace_hit;
    tr->fraction = tr->ent ? 0.5f : 1.0f;
    VectorCopy(end, tr->endpos);
}

inline game_import_s MakeImports()
{
    game_import_s gi_{};
    gi_.configstring = [](int index, const char *text) { Record().configstrings[index] = text ? text : ""; };
    gi_.centerprintf = FakeCenterprintf;
    gi_.levelmsg_centerprintf = [](edict_s *, short msg) {
        Record().centerprints.push_back("level " + std::to_string(msg));
    };
    gi_.sound = [](edict_s *, chan_t, int, float, float, float) {};
    gi_.imageindex = [](const char *) { return 0; };
    gi_.modelindex = [](const char *) { return 1; };
    gi_.soundindex = [](const char *) { return 1; };
    gi_.BoxEdicts = FakeBoxEdicts;
    gi_.trace = FakeTrace;
    gi_.inPVS = [](const vec3_t, const vec3_t) -> qboolean { return true; };
    gi_.dprintf = FakeDprintf;
    gi_.cprintf = FakeCprintf;
    gi_.error = FakeError;
    gi_.Obituary = [](int, short msg, short, short) { Record().obituaries.push_back(msg); };
    gi_.linkentity = [](edict_s *) { Record().links++; };
    gi_.unlinkentity = [](edict_s *) { Record().unlinks++; };
    gi_.SetAreaPortalState = [](int portal, qboolean open) { Record().portals.push_back({portal, open}); };
    gi_.RemovePersistantEffect = [](int fx, int from) -> qboolean {
        Record().removed_effects.push_back({fx, from});
        return true;
    };
    gi_.CreateEffect = FakeCreateEffect;
    gi_.pointcontents = [](const vec3_t) { return Record().point_contents; };
    gi_.AddCommandString = [](const char *text) { Record().commands.push_back(text); };
    gi_.TagMalloc = Z_TagMalloc;
    gi_.TagFree = Z_Free;
    gi_.FreeTags = Z_FreeTags;
    gi_.cvar = Cvar_Get;
    gi_.cvar_set = Cvar_Set;
    gi_.cvar_setvalue = Cvar_SetValue;
    gi_.cvar_forceset = Cvar_ForceSet;
    gi_.cvar_variablevalue = Cvar_VariableValue;
    gi_.argc = Cmd_Argc;
    gi_.argv = [](int n) { return Cmd_Argv(n); };
    gi_.args = Cmd_Args;
    gi_.FS_LoadFile = FS_LoadFile;
    gi_.FS_FreeFile = FS_FreeFile;
    return gi_;
}

// The engine up, a level-message table in the data folder, the game
// started and a level built (world only).
class GameTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Record() = GameRecord{};
        WriteFile(data / "base" / "levelmsg.txt", "The first level\r\nThe second level#misc/gong.wav\r\n");
    }

    void TearDown() override
    {
        if (started)
            ShutdownGame();
        EngineTest::TearDown();
    }

    // The game started and, unless told otherwise, a level built: the world
    // and the body queue.
    void StartGame(std::vector<std::string> extra = {}, bool build_level = true)
    {
        StartEngine(std::move(extra));
        imports = MakeImports();
        GetGameAPI(&imports);
        InitGame();
        started = true;
        if (!build_level)
            return;
        SpawnEntities("testmap", "{\n\"classname\" \"worldspawn\"\n}\n", "", false);
        ConstructEntities();
    }

    // Runs frames until the level time reaches `t` (one frame at least).
    void RunUntil(float t)
    {
        do
            G_RunFrame();
        while (level.time < t - 0.001f);
    }

    game_import_s imports{};
    bool          started = false;
};

}  // namespace nvtest
