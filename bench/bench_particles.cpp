// The view's full particle list at 640x480 in the gallery, beside the same
// frames without it: 4,096 blood particles as the software renderer gets
// them, and 4,096 of the fountain's large drops (tests/support/particle_scene.h,
// the scenes the frame-hash test checks). Timed as the client's
// "timerefresh" times a frame: 128 views turning a full circle at the
// scene's spot, the world-only turn and the particle turn one after the
// other in each iteration, so both meet the same load; also one frame
// facing the particles, each way. The renderer may draw particles on
// helper threads, so the rates are wall-clock ones, and the processor time
// of every thread of the process is set beside them. The counters are
// medians: the turn's world_fps, frame_fps and their ratio, the same ratio
// in processor time (cpu_ratio), and the facing frame's ratio and the
// particles' own cost there (eight frames each way).
#include "tests/support/frame_path.h"
#include "tests/support/particle_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int  kWidth = 640, kHeight = 480, kViews = 128;
constexpr char kMap[] = "fxgallery";  // its own name: other cases load the demo gallery

bool Loaded(benchmark::State &state)
{
    if (r_worldmodel && std::strcmp(r_worldmodel->name, "maps/fxgallery.bsp") == 0 && particle_image)
        return true;
    std::string why;
    if (!nvtest::LoadWorldMap(kMap, nvtest::FrameMapSource("gallery"), &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    RSW_R_SetSky("desert", 0, vec3_origin);
    RSW_Draw_InitLocal();
    return true;
}

double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct cost_s {
    double wall, cpu;  // seconds a view
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// range(0): 0 blood, 1 fountain; range(1): the MMX drawers. `helpers`: the
// particle helper threads ("sw_threads"), -1 for the default.
void ParticleFrame(benchmark::State &state, int helpers_wanted)
{
    if (!Loaded(state))
        return;
    static const nvtest::particlescene_s scenes[] = {nvtest::BloodScene(), nvtest::FountainScene()};
    const nvtest::particlescene_s       &scene = scenes[state.range(0)];
    const bool                           mmx = state.range(1) != 0;
    std::vector<uint16_t>                frame(size_t(kWidth) * kHeight);
    std::vector<int16_t>                 depth(size_t(kWidth) * kHeight);
    R_ParticleHelpers();  // the variable made with its default
    const std::string before = Cvar_VariableString("sw_threads");
    if (helpers_wanted >= 0)
        Cvar_Set("sw_threads", std::to_string(helpers_wanted).c_str());
    const std::string helpers = std::to_string(R_ParticleHelpers());
    nvtest::UseFrameVariant(nvtest::kFrameVariants[mmx ? 1 : 0], kWidth, kHeight);
    R_LoadParticles();
    // Seconds a view, each drawn as the frame driver draws it: turning, or
    // all facing the particles.
    auto draw = [&](const std::vector<rparticle_s> *particles, int views, bool turn) {
        const double t0 = Seconds(CLOCK_MONOTONIC), c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < views; i++) {
            nvtest::camera_s c = scene.camera;
            c.angles[1] += turn ? float(i) * (360.0f / float(views)) : 0;
            std::fill(depth.begin(), depth.end(), int16_t(0));
            R_SetFrameBuffer(frame.data(), kWidth, kHeight, kWidth, true);
            R_SetDepthBuffer(depth.data());
            nvtest::DrawParticleFrame(nvtest::ViewAt(c, 0, 0, kWidth, kHeight), particles);
        }
        benchmark::DoNotOptimize(frame.data());
        return cost_s{(Seconds(CLOCK_MONOTONIC) - t0) / views, (Seconds(CLOCK_PROCESS_CPUTIME_ID) - c0) / views};
    };
    draw(&scene.particles, kViews, true);  // the cache warm, as in a game
    std::vector<double> world, full, world_cpu, full_cpu, world_facing, full_facing;
    for (auto _ : state) {
        const cost_s w = draw(nullptr, kViews, true), f = draw(&scene.particles, kViews, true);
        world.push_back(w.wall), world_cpu.push_back(w.cpu);
        full.push_back(f.wall), full_cpu.push_back(f.cpu);
        world_facing.push_back(draw(nullptr, 8, false).wall);
        full_facing.push_back(draw(&scene.particles, 8, false).wall);
        state.SetIterationTime(full.back() * kViews);
    }
    R_SetDepthBuffer(nullptr);
    nvtest::LeaveFrameVariant();
    Cvar_Set("sw_threads", before.c_str());
    const double w = Median(world), f = Median(full), wf = Median(world_facing), ff = Median(full_facing);
    state.counters["world_fps"] = 1 / w;
    state.counters["frame_fps"] = 1 / f;
    state.counters["ratio"] = w / f;
    state.counters["cpu_ratio"] = Median(world_cpu) / Median(full_cpu);
    state.counters["facing_ratio"] = wf / ff;
    state.counters["facing_particles_us"] = (ff - wf) * 1e6;
    state.SetLabel(std::string(scene.name) + ", " + std::to_string(scene.particles.size()) + " particles" +
                   (mmx ? " mmx" : " plain") + ", " + helpers + " helpers");
}
// The renderer as it starts, with its helpers where the machine has the
// cores, and the same frames on one thread.
void BM_ParticleFrame(benchmark::State &state) { ParticleFrame(state, -1); }
void BM_ParticleFrameOneThread(benchmark::State &state) { ParticleFrame(state, 0); }
BENCHMARK(BM_ParticleFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fountain", "mmx"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ParticleFrameOneThread)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fountain", "mmx"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
