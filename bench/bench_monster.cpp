// Creature thinking: a hundred awake test creatures chasing a player
// across the forged arena, each game frame seeing, steering and stepping
// every one of them. The whole frame is timed, on a level that holds only
// the creatures and the player. Real kinds chasing and crowded round a
// player: rats alone, and a mixed crowd of rats, plague elves and heavier
// kinds that shoot and dodge. Route planning on a full network of 256
// buoys: the path search alone, and a whole plan with its reach searches.
#include "bench_engine.h"
#include "game/monster/m_monster.h"
#include "qcommon/qcommon.h"
#include "server/server.h"
#include "tests/support/test_creature.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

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

// ---------------------------------------------------------------------------
// Real kinds round a player

struct crowd_kind_s {
    const char *classname;
    int         count;
};

struct crowd_s {
    const char  *name;
    crowd_kind_s kinds[6];
};

const crowd_s crowds[] = {
    {"rats", {{"monster_rat", 100}}},
    {"mixed",
     {{"monster_rat", 40},
      {"monster_plagueElf", 30},
      {"monster_assassin", 10},
      {"monster_imp", 10},
      {"monster_plague_ssithra", 10}}},
};

// Where the crowd gathers: open floor between the raised centre and the
// pillars.
constexpr float CROWD_X = 420, CROWD_Y = 160;

struct crowd_scene_s {
    int                    crowd = -1;
    edict_s               *player = nullptr;
    std::vector<edict_s *> creatures;
};

// The creatures' forged models in the user folder, once: their kinds read
// frame counts and parts from them.
bool WriteCreatureModels()
{
    static int written = -1;
    if (written >= 0)
        return written == 1;
    written = 0;
    for (auto &[name, model] : forge::DemoCreatureModels()) {
        forge::Bytes image;
        if (!forge::WriteFlexModel(model, image) || !forge::WriteFile(std::string(FS_Userdir()) + "/" + name, image))
            return false;
    }
    written = 1;
    return true;
}

// A fresh level with the crowd spread in a ring round the player, every
// creature hunting it; a few frames run so that all have started.
crowd_scene_s &CrowdScene(int crowd)
{
    static crowd_scene_s scene;
    if (scene.crowd == crowd)
        return scene;
    scene = crowd_scene_s{};
    scene.crowd = crowd;
    SV_ClearWorld();
    // No server keeps configstrings or sends sounds here.
    gi.modelindex = gi.soundindex = gi.imageindex = [](const char *) { return 1; };
    gi.configstring = [](int, const char *) {};
    gi.sound = [](edict_s *, chan_t, int, float, float, float) {};
    // The world is solid ground, which walkers need to stand on.
    ge->SpawnEntities("svbench", "{\n\"classname\" \"worldspawn\"\n}\n", "", false);
    ge->ConstructEntities();
    gi.cvar_set("deactivate_buoys", "1");  // the arena has none
    scene.player = Quarry();
    VectorSet(scene.player->entstate.origin, CROWD_X, CROWD_Y, 24);
    gi.linkentity(scene.player);

    std::mt19937                          rng(76);
    std::uniform_real_distribution<float> angle(0, 2 * static_cast<float>(M_PI));
    std::uniform_real_distribution<float> dist(160, 700);
    for (const crowd_kind_s &k : crowds[crowd].kinds)
        for (int n = 0; k.classname && n < k.count;) {
            const float a = angle(rng), d = dist(rng);
            edict_s    *c = G_Spawn();
            c->classname = const_cast<char *>(k.classname);
            VectorSet(c->entstate.origin, CROWD_X + d * std::cos(a), CROWD_Y + d * std::sin(a), 40);
            c->entstate.angles[YAW] = c->ideal_yaw = a * 180 / static_cast<float>(M_PI) + 180;
            ED_CallSpawn(c);
            if (!c->in_use)
                continue;
            trace_s tr;
            gi.trace(c->entstate.origin, c->box_min, c->box_max, c->entstate.origin, c, MASK_MONSTERSOLID, &tr);
            if (tr.startsolid || std::fabs(c->entstate.origin[0]) > 980 || std::fabs(c->entstate.origin[1]) > 980) {
                G_FreeEdict(c);
                continue;
            }
            c->takedamage = 0;  // stray hits between them leave the crowd whole
            scene.creatures.push_back(c);
            n++;
        }
    for (int i = 0; i < 3; i++)
        ge->RunFrame();
    for (edict_s *c : scene.creatures)
        if (c->in_use) {
            c->enemy = scene.player;
            FoundTarget(c, false);
        }
    return scene;
}

// One game frame with the player walking a circle of 200 round the crowd's
// spot (chasing) or standing in it (crowded). Each phase first runs two
// hundred frames (20 seconds of game time) so the crowd has caught up.
void BM_GameFrameCrowd(benchmark::State &state)
{
    if (!nvbench::StartServerEngine() || !WriteCreatureModels()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    nvbench::GameOnArena();
    const int      crowd = static_cast<int>(state.range(0));
    const bool     crowded = state.range(1) != 0;
    crowd_scene_s &scene = CrowdScene(crowd);
    edict_s       *player = scene.player;
    static float   angle;
    auto           frame = [&] {
        if (crowded) {
            VectorSet(player->entstate.origin, CROWD_X, CROWD_Y, 24);
        } else {
            angle += 0.03f;
            VectorSet(player->entstate.origin, CROWD_X + 200 * std::cos(angle), CROWD_Y + 200 * std::sin(angle), 24);
        }
        gi.linkentity(player);
        player->health = 100000000;
        ge->RunFrame();
        SV_ClearWorldEffects();
    };
    static int warmed = -1;
    if (warmed != static_cast<int>(state.range(0) * 2 + state.range(1))) {
        warmed = static_cast<int>(state.range(0) * 2 + state.range(1));
        for (int i = 0; i < 200; i++)
            frame();
    }

    for (auto _ : state)
        frame();

    int alive = 0, near = 0;
    for (const edict_s *c : scene.creatures) {
        if (!c->in_use || c->health <= 0)
            continue;
        alive++;
        vec3_t d;
        VectorSubtract(c->entstate.origin, player->entstate.origin, d);
        near += VectorLength(d) < 160;
    }
    state.counters["alive"] = alive;
    state.counters["near"] = near;  // within 160 units of the player
    state.SetLabel(std::string(crowds[crowd].name) + (crowded ? " crowded" : " chasing"));
}
BENCHMARK(BM_GameFrameCrowd)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"mixed", "crowded"})
    ->Unit(benchmark::kMicrosecond);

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
