// The refresh timed as the game's "timerefresh" times it: 128 views turning
// a full circle at the player start of tworooms, arena and gallery, the world
// and forged creatures drawn (tests/support/frame_path.h), at 320x240,
// 640x480 and 1280x1024, after one untimed turn as in a game. Each iteration
// draws the turn with the drawers and the cache size as they stood before
// the speed-up and with today's, so both figures and their ratio come from
// the same moments of one run; the counters are medians over the
// iterations, timed in the thread's own processor time.
#include "bench/start/start_drawers.h"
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

// The pool the cache had before: 3 MB up to 64000 pixels, 3 bytes a pixel
// more beyond.
int StartPoolBytes(int w, int h) { return w * h <= 64000 ? 0x300000 : 3 * w * h + 2953728; }

// The thread's own processor time: other work on the machine stays out of
// the figures.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct turn_s {
    double   seconds;
    int      blocks;
    uint64_t last_frame;  // hash of the last view
};

// One full turn after one untimed turn, drawn the old way or today's; the
// blocks are those the timed turn had to build again.
turn_s Turn(nvtest::FrameScene &scene, const nvtest::framespot_s &spot, bool start)
{
    if (start)
        Cvar_Set("sw_surfcacheoverride", std::to_string(StartPoolBytes(scene.width, scene.height)).c_str());
    R_InitCaches(scene.width, scene.height);
    Cvar_Set("sw_surfcacheoverride", "0");
    d_drawsurface = start ? nvstart::D_DrawSurface : D_DrawSurface;
    (start ? nvstart::SetupSpanRoutines : SetupSpanRoutines)(false, true);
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
    d_drawsurface = D_DrawSurface;
    SetupSpanRoutines(false, true);
    benchmark::DoNotOptimize(scene.pixels.data());
    return {t1 - t0, sc_stats.built, nvtest::FrameHash(scene)};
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
    std::vector<double>        before, after;
    int                        blocks_before = 0, blocks_after = 0;
    for (auto _ : state) {
        const turn_s old_turn = Turn(scene, spot, true);
        const turn_s new_turn = Turn(scene, spot, false);
        before.push_back(old_turn.seconds);
        after.push_back(new_turn.seconds);
        blocks_before = old_turn.blocks;
        blocks_after = new_turn.blocks;
        state.SetIterationTime(new_turn.seconds);
        if (old_turn.last_frame != new_turn.last_frame) {
            state.SkipWithError("the old and the new drawers' pictures differ");
            break;
        }
    }
    nvtest::LeaveFrameVariant();
    const double b = Median(before), a = Median(after);
    state.counters["before_fps"] = kViews / b;
    state.counters["after_fps"] = kViews / a;
    state.counters["ratio"] = b / a;
    state.counters["blocks_before"] = blocks_before;
    state.counters["blocks_after"] = blocks_after;
    state.SetLabel(std::string(nvtest::FrameMaps()[size_t(map)].map) + " " + std::to_string(w) + "x" +
                   std::to_string(h));
}
BENCHMARK(BM_TimeRefresh)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

}  // namespace
