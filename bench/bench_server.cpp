// Server and game hot paths: entity traces through a forged arena full of
// linked entities, and game frames over many idle entities.
#include "bench_engine.h"
#include "game/g_local.h"
#include "server/server.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The engine pieces the server and the game use and the arena as "svbench",
// brought up once.
bool StartServerEngine()
{
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    if (!nvbench::StartEngine() || !nvbench::ForgeArena("svbench"))
        return false;
    InitNodeMngr();
    if (!forge::WriteFile(std::string(FS_Userdir()) + "/levelmsg.txt", std::string("The arena\r\n")))
        return false;
    started = 1;
    return true;
}

// A server on the arena whose game is a plain entity array.
struct TraceWorld {
    game_export_s        exports{};
    std::vector<edict_s> entities;
};

TraceWorld *ArenaWithEntities(int count)
{
    static TraceWorld *world;
    if (world) {
        ge = &world->exports;
        return world;
    }
    world = new TraceWorld;
    world->entities.assign(count + 1, edict_s{});
    world->exports.api_version = GAME_API_VERSION;
    world->exports.entities = world->entities.data();
    world->exports.entity_size = sizeof(edict_s);
    world->exports.entity_count = count + 1;
    ge = &world->exports;

    unsigned checksum;
    sv.models[1] = CM_LoadMap("maps/svbench.bsp", false, &checksum);
    SV_ClearWorld();

    // Creature-sized boxes on empty points of the arena.
    std::mt19937 rng(77);
    const float *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]);
    for (int i = 1; i <= count; i++) {
        edict_s *e = &world->entities[i];
        do
            VectorSet(e->entstate.origin, x(rng), y(rng), z(rng));
        while (CM_PointContents(e->entstate.origin, 0) != 0);
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->entstate.entity_number = static_cast<short>(i);
        VectorSet(e->box_min, -16, -16, -24);
        VectorSet(e->box_max, 16, 16, 32);
        SV_LinkEdict(e);
    }
    return world;
}

void BM_SV_TraceArena256(benchmark::State &state)
{
    if (!StartServerEngine()) {
        state.SkipWithError("the arena did not compile");
        return;
    }
    TraceWorld *world = ArenaWithEntities(256);

    struct Segment {
        vec3_t start, end;
    };
    std::vector<Segment> segs(4096);
    std::mt19937          rng(1234);
    const float          *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]),
        d(-512, 512);
    for (Segment &s : segs) {
        VectorSet(s.start, x(rng), y(rng), z(rng));
        VectorSet(s.end, s.start[0] + d(rng), s.start[1] + d(rng), s.start[2] + d(rng) * 0.25f);
    }

    vec3_t boxmin = {-14, -14, -34}, boxmax = {14, 14, 25};
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Segment &s = segs[i++ & 4095];
        trace_s        tr;
        SV_Trace(s.start, boxmin, boxmax, s.end, nullptr, 0x2010003, &tr);
        hits += tr.ent != world->exports.entities;
        benchmark::DoNotOptimize(tr.fraction);
    }
    state.counters["entity_hits"] = benchmark::Counter(static_cast<double>(hits) / i);
}
BENCHMARK(BM_SV_TraceArena256);

void NeverDue(edict_s *) {}

void BM_GameFrame512Idle(benchmark::State &state)
{
    if (!StartServerEngine()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    static game_export_s *game_module;
    if (!game_module) {
        SV_StartGameModule(GetGameAPI);
        game_module = ge;
        ge->SpawnEntities("svbench", "", "", false);
        ge->ConstructEntities();
        for (int i = 0; i < 512; i++) {
            edict_s *e = G_Spawn();
            e->classname = const_cast<char *>("idle");
            e->think = NeverDue;
            e->think_time = 1e9f;
        }
    }
    ge = game_module;

    for (auto _ : state)
        ge->RunFrame();
    state.counters["entities"] = ge->entity_count;
}
BENCHMARK(BM_GameFrame512Idle);

}  // namespace
