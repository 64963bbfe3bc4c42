// The refresh timed as the game's "timerefresh" times it: 128 views turning
// a full circle at the player start of tworooms, arena and gallery, the world
// and forged creatures drawn (tests/support/frame_path.h), at 320x240,
// 640x480 and 1280x1024, after one untimed turn as in a game. The counters
// are medians over the iterations, timed in the thread's own processor time;
// bench/compare.py sets them beside another commit's, run turn about.
#include "tests/support/frame_path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kViews = 128;
const int     kSizes[][2] = {{320, 240}, {640, 480}, {1280, 1024}};

bool UseMap(int map, benchmark::State &state)
{
    static int loaded = -1;
    if (loaded == map)
        return true;
    const char *name = nvtest::FrameMaps()[size_t(map)].map;
    std::string why;
    if (!nvtest::LoadWorldMap(name, nvtest::DemoMapSource(name), &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    RSW_R_SetSky("desert", 0, vec3_origin);
    loaded = map;
    return true;
}

// The thread's own processor time: other work on the machine stays out of
// the figures.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct turn_s {
    double seconds;
    int    blocks;
};

// One full turn after one untimed turn from an empty cache; the blocks are
// those the timed turn had to build again.
turn_s Turn(nvtest::FrameScene &scene, const nvtest::framespot_s &spot)
{
    R_InitCaches(scene.width, scene.height);
    auto turn = [&] {
        for (int i = 0; i < kViews; i++) {
            nvtest::camera_s c = nvtest::FrameCamera(spot, 0);
            c.angles[1] = float(i) * 2.8125f;
            scene.Draw(c);
        }
    };
    turn();  // as in a game, where the view has been turning before the command
    sc_stats.built = 0;
    const double t0 = ThreadSeconds();
    turn();
    const double t1 = ThreadSeconds();
    benchmark::DoNotOptimize(scene.pixels.data());
    return {t1 - t0, sc_stats.built};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// range(0) map, range(1) size
void BM_TimeRefresh(benchmark::State &state)
{
    const int map = int(state.range(0)), w = kSizes[state.range(1)][0], h = kSizes[state.range(1)][1];
    if (!UseMap(map, state))
        return;
    nvtest::FrameScene scene(w, h, true);
    if (!scene.model_ok) {
        state.SkipWithError("the creature model did not load");
        return;
    }
    nvtest::UseFrameVariant(nvtest::kFrameVariants[0], w, h);
    const nvtest::framespot_s &spot = nvtest::FrameMaps()[size_t(map)].spots[0];
    std::vector<double>        seconds;
    int                        blocks = 0;
    for (auto _ : state) {
        const turn_s turn = Turn(scene, spot);
        seconds.push_back(turn.seconds);
        blocks = turn.blocks;
        state.SetIterationTime(turn.seconds);
    }
    nvtest::LeaveFrameVariant();
    state.counters["fps"] = kViews / Median(seconds);
    state.counters["blocks"] = blocks;
    state.SetLabel(std::string(nvtest::FrameMaps()[size_t(map)].map) + " " + std::to_string(w) + "x" +
                   std::to_string(h));
}
BENCHMARK(BM_TimeRefresh)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
