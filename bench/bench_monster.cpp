// Creature thinking: a hundred awake test creatures chasing a player
// across the forged arena, each game frame seeing, steering and stepping
// every one of them. The whole frame is timed, on a level that holds only
// the creatures and the player. Route planning on a full network of 256
// buoys: the path search alone, and a whole plan with its reach searches.
#include "bench_engine.h"
#include "server/server.h"
#include "tests/support/test_creature.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

namespace tc = nvtest::creature;

// What the creatures hunt, in the player's slot: it walks a circle round the
// arena's middle. It has no client record, so the frame spends nothing on a
// player's own view and HUD.
edict_s *Quarry()
{
    edict_s *p = &g_edicts[1];
    G_InitEdict(p);
    p->client = nullptr;
    p->classname = const_cast<char *>("player");
    p->health = p->health_max = 100000000;
    p->takedamage = 1;
    p->seen_light = 100;
    p->eye_height = 25;
    p->solid = SOLID_BBOX;
    p->clip_mask = MASK_MONSTERSOLID;
    VectorSet(p->entstate.origin, 0, 0, 24);
    VectorSet(p->box_min, -16, -16, -24);
    VectorSet(p->box_max, 16, 16, 32);
    gi.linkentity(p);
    return p;
}

void BM_GameFrame100CreaturesChasing(benchmark::State &state)
{
    if (!nvbench::StartServerEngine()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    nvbench::GameOnArena();
    static edict_s               *player;
    static std::vector<edict_s *> creatures;
    if (!player) {
        // A fresh level and world: the other game-frame cases' entities go.
        SV_ClearWorld();
        ge->SpawnEntities("svbench", "", "", false);
        ge->ConstructEntities();
        player = Quarry();
        gi.modelindex = [](const char *) { return 1; };  // no server keeps configstrings here
        std::mt19937                          rng(39);
        std::uniform_real_distribution<float> xy(-900, 900);
        while (creatures.size() < 100) {
            vec3_t  at = {xy(rng), xy(rng), 26};
            trace_s tr;
            vec3_t  mins = {-16, -16, -24}, maxs = {16, 16, 32};
            gi.trace(at, mins, maxs, at, nullptr, MASK_MONSTERSOLID, &tr);
            if (tr.startsolid)
                continue;
            edict_s *c = tc::Spawn(at, 0);
            c->enemy = player;  // awake from the start, hunting the player
            creatures.push_back(c);
        }
        for (int i = 0; i < 5; i++)
            ge->RunFrame();
    }

    float angle = 0;
    for (auto _ : state) {
        angle += 0.02f;
        VectorSet(player->entstate.origin, 300 * std::cos(angle), 300 * std::sin(angle), 24);
        gi.linkentity(player);
        player->health = 100000000;
        ge->RunFrame();
        SV_ClearWorldEffects();
    }
    int awake = 0;
    for (const edict_s *c : creatures)
        awake += c->in_use && c->monsterinfo.awake && c->enemy == player;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_GameFrame100CreaturesChasing)->Unit(benchmark::kMicrosecond);

// 16 x 16 buoys 120 units apart over the arena's floor, each linked to its
// row neighbours and to one neighbour above or below, as in a brick wall:
// three links at most, every buoy reachable.
constexpr int GRID = 16;

void BrickNetwork()
{
    level.buoy_count = GRID * GRID;
    for (int r = 0; r < GRID; r++)
        for (int c = 0; c < GRID; c++) {
            buoy_s &b = level.buoys[r * GRID + c];
            b = buoy_s{};
            b.id = r * GRID + c;
            b.jump_target_id = -1;
            VectorSet(b.origin, -900.0f + 120 * c, -900.0f + 120 * r, 24);
            const int up = (r + c) % 2 ? r - 1 : r + 1;
            b.next[0] = c > 0 ? b.id - 1 : -1;
            b.next[1] = c + 1 < GRID ? b.id + 1 : -1;
            b.next[2] = up >= 0 && up < GRID ? up * GRID + c : -1;
        }
}

edict_s *Planner(int mintel)
{
    if (!nvbench::StartServerEngine())
        return nullptr;
    nvbench::GameOnArena();
    static edict_s *planner;
    if (!planner) {
        SV_ClearWorld();
        ge->SpawnEntities("svbench", "", "", false);
        ge->ConstructEntities();
        gi.modelindex = [](const char *) { return 1; };
        const vec3_t at = {-890, -890, 26};
        planner = tc::Spawn(at, 0, mintel);
        planner->enemy = Quarry();
        VectorSet(planner->enemy->entstate.origin, 890, 890, 24);
        gi.linkentity(planner->enemy);
    }
    BrickNetwork();
    gi.cvar_set("deactivate_buoys", "0");  // the bare arena's first mood switched them off
    planner->monsterinfo.mintel = mintel;
    return planner;
}

void BM_BuoyPathSearch256(benchmark::State &state)
{
    edict_s *self = Planner(64);
    if (!self) {
        state.SkipWithError("the engine did not start");
        return;
    }
    const int goal = static_cast<int>(state.range(0));
    int       found = 0;
    for (auto _ : state) {
        self->monsterinfo.last_buoy = -1;
        found += find_next_buoy(self, 0, goal) != nullptr;
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
// A goal ten links away, and the far corner thirty away, where the
// expansion budget ends most searches.
BENCHMARK(BM_BuoyPathSearch256)->Arg(5 * GRID + 5)->Arg(GRID *GRID - 1)->Unit(benchmark::kMicrosecond);

void BM_BuoyRoutePlan256(benchmark::State &state)
{
    edict_s *self = Planner(64);
    if (!self) {
        state.SkipWithError("the engine did not start");
        return;
    }
    int planned = 0;
    for (auto _ : state) {
        self->monsterinfo.last_buoy = self->monsterinfo.current_buoy = -1;
        self->monsterinfo.route_enemy = nullptr;
        planned += MG_MakeNormalConnection(self, false, false);
    }
    state.counters["planned"] = benchmark::Counter(planned, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuoyRoutePlan256)->Unit(benchmark::kMicrosecond);

}  // namespace
