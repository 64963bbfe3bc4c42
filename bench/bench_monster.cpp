// Creature thinking: a hundred awake test creatures chasing a player
// across the forged arena, each game frame seeing, steering and stepping
// every one of them. The whole frame is timed, on a level that holds only
// the creatures and the player.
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

}  // namespace
