// The world pass on the forged demo maps, textured and lit, at 320x240,
// 640x480 and 1280x960 along a fixed camera path, with the plain or the MMX
// drawers: the world walk (visible set, tree walk, brush entities, edge
// emission), the edge scan (spans) and surface drawing (surface cache, span
// drawers) timed apart, the cache blocks built per frame, and whole frames
// per second; bench/compare.py sets them beside another commit's.
#include "ref_soft/r_surf_local.h"
#include "ref_soft/rw_local.h"
#include "tests/support/ref_world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

const char *const kMaps[] = {"room", "tworooms", "arena"};
const int         kSizes[][2] = {{320, 240}, {640, 480}, {1280, 960}};

// A walk through each map: the same cameras every run.
const std::vector<nvtest::camera_s> &Path(int map)
{
    static const std::vector<nvtest::camera_s> paths[] = {
        {{"", {-128, 0, 60}, {0, 0, 0}},
         {"", {0, 0, 80}, {20, 40, 0}},
         {"", {-240, -240, 200}, {-30, 45, 0}},
         {"", {150, 150, 100}, {10, 225, 0}}},
        {{"", {-400, 0, 60}, {0, 0, 0}},
         {"", {-200, 0, 60}, {0, 0, 0}},
         {"", {-60, 0, 60}, {-10, 0, 0}},
         {"", {200, 0, 120}, {10, 20, 0}},
         {"", {500, 100, 150}, {20, 200, 0}}},
        {{"", {0, 0, 124}, {0, 90, 0}},
         {"", {-900, -900, 100}, {-10, 45, 0}},
         {"", {500, 300, 300}, {30, 210, 0}},
         {"", {700, -700, 60}, {5, 135, 0}}},
    };
    return paths[map];
}

bool UseMap(int map, benchmark::State &state)
{
    static int loaded = -1;
    if (loaded == map)
        return true;
    std::string why;
    if (!nvtest::LoadWorldMap(kMaps[map], nvtest::DemoMapSource(kMaps[map]), &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    loaded = map;
    return true;
}

using Clock = std::chrono::steady_clock;

// Seconds spent in surface drawing, summed around each surface.
double          surface_seconds;
surfacedrawer_t timed_drawer = D_DrawSurface;
void            TimedSurface(const scansurf_s *surf)
{
    auto t0 = Clock::now();
    timed_drawer(surf);
    surface_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs the pass for each camera of the path; `walk`, `scan` and `surf` add
// up the seconds of the three stages.
void Frame(const nvtest::camera_s &c, int w, int h, double *walk, double *scan, double *surf)
{
    viewparms_s v = nvtest::ViewAt(c, 0, 0, w, h);
    RSW_R_SetupFrame(v);
    worldview_s wv{nullptr, 0, 0, {}};
    auto        t0 = Clock::now();
    RSW_R_MarkLeaves();
    if (!R_BeginEdgeDrawing(wv))
        return;
    R_RenderWorld(wv);
    R_DrawBEntitiesOnList(wv);
    auto t1 = Clock::now();
    surface_seconds = 0;
    d_drawsurface = TimedSurface;
    R_ScanEdges();
    d_drawsurface = D_DrawSurface;
    auto t2 = Clock::now();
    *walk += std::chrono::duration<double>(t1 - t0).count();
    *scan += std::chrono::duration<double>(t2 - t1).count() - surface_seconds;
    *surf += surface_seconds;
}

enum class Stage { walk, scan, surfaces, frame };

void Run(benchmark::State &state, Stage stage)
{
    const int map = int(state.range(0)), w = kSizes[state.range(1)][0], h = kSizes[state.range(1)][1];
    if (!UseMap(map, state))
        return;
    const bool mmx = state.range(2) != 0;
    timed_drawer = D_DrawSurface;
    std::vector<uint16_t> frame(size_t(w) * h);
    std::vector<int16_t>  depth(size_t(w) * h);
    R_SetFrameBuffer(frame.data(), w, h, w, true);
    R_SetDepthBuffer(depth.data());
    R_InitCaches(w, h);
    sw.MMXActive = mmx;
    R_SelectSpanDrawers(true, mmx, true);
    double  walk = 0, scan = 0, surf = 0;
    int64_t frames = 0;
    sc_stats.built = 0;
    for (auto _ : state) {
        double a = 0, b = 0, c = 0;
        for (const nvtest::camera_s &cam : Path(map)) {
            Frame(cam, w, h, &a, &b, &c);
            frames++;
        }
        walk += a;
        scan += b;
        surf += c;
        state.SetIterationTime(stage == Stage::walk       ? a
                               : stage == Stage::scan     ? b
                               : stage == Stage::surfaces ? c
                                                          : a + b + c);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(double(frames) / (walk + scan + surf));
    state.counters["walk_us"] = benchmark::Counter(walk * 1e6 / double(frames));
    state.counters["scan_us"] = benchmark::Counter(scan * 1e6 / double(frames));
    state.counters["surf_us"] = benchmark::Counter(surf * 1e6 / double(frames));
    state.counters["blocks"] = benchmark::Counter(double(sc_stats.built) / double(frames));
    state.SetLabel(std::string(kMaps[map]) + " " + std::to_string(w) + "x" + std::to_string(h) +
                   (mmx ? " mmx" : " plain"));
    timed_drawer = D_DrawSurface;
    R_SetDepthBuffer(nullptr);
    D_FreeCaches();
    sw.MMXActive = false;
}

void BM_WorldWalk(benchmark::State &state) { Run(state, Stage::walk); }
void BM_WorldScan(benchmark::State &state) { Run(state, Stage::scan); }
void BM_WorldSurfaces(benchmark::State &state) { Run(state, Stage::surfaces); }
void BM_WorldFrame(benchmark::State &state) { Run(state, Stage::frame); }

void Args(benchmark::internal::Benchmark *b)
{
    for (int m = 0; m < 3; m++)
        for (int s = 0; s < 3; s++)
            for (int mmx = 0; mmx < 2; mmx++)
                b->Args({m, s, mmx});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WorldWalk)->Apply(Args);
BENCHMARK(BM_WorldScan)->Apply(Args);
BENCHMARK(BM_WorldSurfaces)->Apply(Args);
BENCHMARK(BM_WorldFrame)->Apply(Args);

}  // namespace
