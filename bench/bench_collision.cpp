// Collision and movement hot paths through the demo arena: box traces and
// player movement steps.
#include "bench_engine.h"
#include "qcommon/cmodel.h"
#include "qcommon/pmove.h"
#include "support/standing_player.h"
#include "support/startup.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Compiles the demo arena into the private data folder and loads it; false
// when the map source cannot be compiled.
bool LoadArena()
{
    static int loaded = -1;
    if (loaded >= 0)
        return loaded == 1;
    loaded = 0;
    if (!nvbench::StartEngine() || !nvbench::ForgeArena("arena"))
        return false;
    unsigned sum;
    CM_LoadMap("maps/arena.bsp", false, &sum);
    loaded = 1;
    return true;
}

struct Segment {
    vec3_t start, end;
};

// Player-sized moves of up to 256 units from points spread over the arena.
std::vector<Segment> ArenaSegments(int count)
{
    std::vector<Segment>                  segs(count);
    std::mt19937                          rng(1234);
    std::uniform_real_distribution<float> xy(-1000, 1000), z(40, 400), d(-256, 256);
    for (Segment &s : segs) {
        VectorSet(s.start, xy(rng), xy(rng), z(rng));
        VectorSet(s.end, s.start[0] + d(rng), s.start[1] + d(rng), s.start[2] + d(rng) * 0.25f);
    }
    return segs;
}

// Traces of the box over the arena's segments, one an iteration.
void TraceArena(benchmark::State &state, const vec3_t mins, const vec3_t maxs, int mask)
{
    if (!LoadArena()) {
        state.SkipWithError("the arena map did not compile");
        return;
    }
    std::vector<Segment> segs = ArenaSegments(4096);
    size_t               i = 0;
    for (auto _ : state) {
        const Segment &s = segs[i++ & 4095];
        trace_s        tr;
        CM_BoxTrace(s.start, s.end, mins, maxs, 0, mask, &tr);
        benchmark::DoNotOptimize(tr.fraction);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BoxTraceArena(benchmark::State &state)
{
    vec3_t mins = {-14, -14, -34}, maxs = {14, 14, 25};
    TraceArena(state, mins, maxs, 0x2010003);
}
BENCHMARK(BM_BoxTraceArena);

void BM_PointTraceArena(benchmark::State &state) { TraceArena(state, vec3_origin, vec3_origin, 0x201003b); }
BENCHMARK(BM_PointTraceArena);

// A player running and turning across the arena, one 50 ms command a step.
void BM_PmoveStep(benchmark::State &state)
{
    if (!LoadArena()) {
        state.SkipWithError("the arena map did not compile");
        return;
    }
    bool                      full = state.range(0) != 0;
    const vec3_t              origin = {-600, -600, 200};
    nvtest::standing_player_s player;
    player.Place(origin);
    pmove_s &pm = player.pm;

    int n = 0;
    for (auto _ : state) {
        memset(&pm.cmd, 0, sizeof(pm.cmd));
        pm.cmd.msec = 50;
        pm.cmd.forward_move = 300;
        pm.cmd.side_move = (n / 40) % 2 ? 100 : 0;
        pm.cmd.angles[YAW] = pm.cmd.aim_angles[YAW] = static_cast<short>(n * 700);
        pm.cmd.up_move = n % 37 == 0 ? 200 : 0;
        Pmove(&pm, full);
        n++;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PmoveStep)->Arg(1)->Arg(0)->ArgName("full");

}  // namespace
