// Server and game hot paths: entity traces through a forged arena full of
// linked entities, and game frames over many idle and many moving entities.
#include "bench_engine.h"
#include "game/g_local.h"
#include "server/server.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A server on the arena whose game is a plain entity array.
struct TraceWorld {
    game_export_s        exports{};
    // The exports hold a raw pointer into this vector, so it must not be resized once they are
    // filled in.
    std::vector<edict_s> entities;
};

// Builds the world on the first call and keeps it for the life of the process; later calls ignore
// count and only point ge back at it, as other benchmarks change that global.
TraceWorld *ArenaWithEntities(int count)
{
    static TraceWorld *world;
    if (world) {
        ge = &world->exports;
        return world;
    }
    world = new TraceWorld;
    // Slot 0 stands for the world, so the boxes take slots 1 to count.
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
    std::mt19937                          rng(77);
    const float                          *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]);
    for (int i = 1; i <= count; i++) {
        edict_s *e = &world->entities[i];
        // Draws again until the point has no contents at all. Only the origin is tested, so a box
        // may still reach into a wall.
        do
            VectorSet(e->entstate.origin, x(rng), y(rng), z(rng));
        while (CM_PointContents(e->entstate.origin, 0) != 0);
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->entstate.entity_number = static_cast<short>(i);
        VectorSet(e->box_min, -16, -16, -24);
        VectorSet(e->box_max, 16, 16, 32);
        // Linking comes last because it files the entity by the origin, box and solidity set
        // above.
        SV_LinkEdict(e);
    }
    return world;
}

// Sweeps a player-sized box along 4,096 segments prepared before timing, so the loop pays for no
// random numbers. The fixed seed gives every run the same segments.
void BM_SV_TraceArena256(benchmark::State &state)
{
    if (!nvbench::StartServerEngine()) {
        state.SkipWithError("the arena did not compile");
        return;
    }
    TraceWorld *world = ArenaWithEntities(256);

    struct Segment {
        vec3_t start, end;
    };
    std::vector<Segment>                  segs(4096);
    std::mt19937                          rng(1234);
    const float                          *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]), d(-512, 512);
    for (Segment &s : segs) {
        VectorSet(s.start, x(rng), y(rng), z(rng));
        // An end lies up to 512 units from its start along x and y, but only up to 128 along z.
        VectorSet(s.end, s.start[0] + d(rng), s.start[1] + d(rng), s.start[2] + d(rng) * 0.25f);
    }

    vec3_t boxmin = {-14, -14, -34}, boxmax = {14, 14, 25};
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask works because the segment count is a power of two: i = 4096 wraps to segment 0.
        const Segment &s = segs[i++ & 4095];
        trace_s        tr;
        SV_Trace(s.start, boxmin, boxmax, s.end, nullptr, 0x2010003, &tr);
        // A trace that reports slot 0 met no linked entity, so it is not counted.
        hits += tr.ent != world->exports.entities;
        benchmark::DoNotOptimize(tr.fraction);
    }
    state.counters["entity_hits"] = benchmark::Counter(static_cast<double>(hits) / i);
}
BENCHMARK(BM_SV_TraceArena256);

void NeverDue(edict_s *) {}

void BM_GameFrame512Idle(benchmark::State &state)
{
    if (!nvbench::StartServerEngine()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    // The library may call this function several times while it settles on an iteration count;
    // without the flag each call would add another 512 entities.
    static bool spawned;
    nvbench::GameOnArena();
    if (!spawned) {
        spawned = true;
        for (int i = 0; i < 512; i++) {
            edict_s *e = G_Spawn();
            e->classname = const_cast<char *>("idle");
            e->think = G_CB(NeverDue);
            // So far ahead of the level time that the think never falls due; a frame pays for
            // looking at the entity, not for running it.
            e->think_time = 1e9f;
        }
    }

    for (auto _ : state)
        ge->RunFrame();
    state.counters["entities"] = ge->entity_count;
}
BENCHMARK(BM_GameFrame512Idle);

// Movers kept moving by their own game logic, as creatures and thrown
// things are: a kick every second, a turn, or a bounce back off a wall.
std::mt19937 mover_rng(99);

// Replaces the velocity with up to 300 units a second either way along x and y and 50 to 350
// upwards, then sets its own next call, without which the mover would be kicked only once.
void Kick(edict_s *self)
{
    std::uniform_real_distribution<float> d(-300, 300);
    VectorSet(self->velocity, d(mover_rng), d(mover_rng), d(mover_rng) * 0.5f + 200);
    self->think_time = level.time + 1.0f;
}

void BounceBack(edict_s *self, edict_s *, plane_s *plane, surface_s *)
{
    if (plane)
        VectorMA(self->velocity, -2 * DotProduct(self->velocity, plane->normal), plane->normal, self->velocity);
    self->velocity[0] = -self->velocity[0];
}

void BM_GameFrame256Moving(benchmark::State &state)
{
    if (!nvbench::StartServerEngine()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    static bool spawned;
    nvbench::GameOnArena();
    if (!spawned) {
        spawned = true;
        const float                          *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
        std::uniform_real_distribution<float> x(mins[0] + 64, maxs[0] - 64), y(mins[1] + 64, maxs[1] - 64), z(32, 256),
            d(-300, 300);
        // Indexed by i % 4 like the switch below, so the two must stay in step; each case gets 64
        // of the 256 movers.
        static const int kinds[4] = {PHYSICSTYPE_STEP, PHYSICSTYPE_FLY, PHYSICSTYPE_FLY, PHYSICSTYPE_MISSILE};
        for (int i = 0; i < 256; i++) {
            edict_s *e = G_Spawn();
            e->classname = const_cast<char *>("mover");
            e->movetype = kinds[i % 4];
            e->solid = SOLID_BBOX;
            e->clip_mask = CONTENTS_SOLID | CONTENTS_ENTITY;
            do
                VectorSet(e->entstate.origin, x(mover_rng), y(mover_rng), z(mover_rng));
            while (CM_PointContents(e->entstate.origin, 0) != 0);
            VectorSet(e->box_min, -8, -8, -8);
            VectorSet(e->box_max, 8, 8, 8);
            VectorSet(e->velocity, d(mover_rng), d(mover_rng), 0);
            switch (i % 4) {
            case 0:  // crates kicked about
                e->think = G_CB(Kick);
                // Staggers the first kicks so they don't all land in one frame: i = 0 waits 0.1
                // seconds, i = 4 waits 0.5 and i = 12 waits 0.3. Kick then repeats a second later,
                // which keeps the spread.
                e->think_time = level.time + 0.1f * (i % 10 + 1);
                break;
            case 1:  // thrown things that bounce for ever
                e->elasticity = 1.9f;
                break;
            case 2:  // flyers turning now and then
                e->gravity_scale = 0;
                e->think = G_CB(Kick);
                e->think_time = level.time + 0.1f * (i % 10 + 1);
                break;
            default:  // projectiles bouncing between walls
                e->touch = G_CB(BounceBack);
                break;
            }
            // Done after the origin, box and solidity are set, since linking reads them.
            gi.linkentity(e);
        }
    }

    // The movers are not put back between runs, so each run goes on from where the last one left
    // them.
    for (auto _ : state) {
        ge->RunFrame();
        SV_ClearWorldEffects();  // the server empties the list after sending
    }
    // Taken from the game's own count, not from the 256 spawned here.
    state.counters["entities"] = ge->entity_count;
}
BENCHMARK(BM_GameFrame256Moving);

}  // namespace
