// Benchmarks of flexible-model drawing: 20 creature models of about 800
// triangles interpolated, lit, projected and rasterised into a 640 x 480
// frame, and the player model's frame blending alone.
#include "ref_soft/r_fm_local.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Writes the model to a file image in memory and loads that, so the benchmarks run on what the
// renderer's own loader produces.
bool LoadForged(const forge::FlexModel &src, fmodel_s &m)
{
    forge::Bytes image;
    std::string  error;
    return forge::WriteFlexModel(src, image, &error) && FM_LoadModel("bench", image, m, error);
}

void BM_DrawTwentyModels(benchmark::State &state)
{
    constexpr int   W = 640, H = 480;
    static fmodel_s model;
    // A triangle count of zero marks the static model as not yet loaded, so repeated calls of the
    // benchmark reuse it.
    if (model.num_tris == 0 && !LoadForged(forge::DemoCreatureModel(20, 20), model)) {
        state.SkipWithError("the creature model did not load");
        return;
    }
    forge::FmSkin         data = forge::DemoCreatureSkin();
    // The skin only points into data, which must therefore outlive the timed loop.
    fmskin_s              skin{data.pixels.data(), data.palette.data(), data.width, data.height, false};
    const fmskin_s       *skins[1] = {&skin};
    std::vector<uint16_t> pixels(size_t(W * H));
    std::vector<int16_t>  depth(size_t(W * H));
    fmframebuf_s          fb{pixels.data(), W, H, W, true};
    fmdepthbuf_s          zb{depth.data(), W};
    fmview_s              view{};
    vec3_t                eye = {-260, 0, 30}, angles = {0, 0, 0};
    FM_SetupView(view, eye, angles, 90, W, H);
    SetupSpanRoutines(false, true);  // without them the triangles are set up but never filled

    std::vector<fmentity_s> ents(20);
    for (size_t i = 0; i < ents.size(); i++) {
        // Four rows of five, 60 units apart in depth and 55 sideways: model 7 stands at x = 60, y
        // = 0, and the rows lie 260 to 440 units in front of the eye.
        VectorSet(ents[i].origin, float(i / 5) * 60, float(int(i % 5) - 2) * 55, 0);
        VectorCopy(ents[i].origin, ents[i].prev_origin);
        ents[i].angles[1] = float(i) * 0.3f;
    }
    int frame = 0, pixels_drawn = 0;
    for (auto _ : state) {
        // Reset to the lowest value each frame; otherwise depths left by the last frame could hide
        // this frame's triangles and shrink the work measured.
        std::fill(depth.begin(), depth.end(), int16_t(-32768));
        fmdrawstats_s stats;
        for (auto &e : ents) {
            // Neighbouring frames at half weight keep both poses in the blend; after the last
            // frame the pair wraps round to frame 0.
            e.prev_frame = frame % model.num_frames;
            e.frame = (frame + 1) % model.num_frames;
            e.prev_weight = 0.5f;
            RSW_R_DrawFlexModel(fb, zb, view, model, {skins, 1}, e, &stats);
        }
        frame++;
        // Overwritten each time, so the counter reports the last frame, not a sum over the run.
        pixels_drawn = stats.pixels_drawn;
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["triangles"] = double(model.num_tris) * 20;
    state.counters["pixels"] = pixels_drawn;
}
BENCHMARK(BM_DrawTwentyModels)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrameLerp(benchmark::State &state)
{
    static fmodel_s model;
    if (model.num_tris == 0 && !LoadForged(forge::DemoPlayerModel(), model)) {
        state.SkipWithError("the player model did not load");
        return;
    }
    fmview_s   view{};
    fmentity_s e;
    e.frame = 10;
    e.prev_frame = 9;
    for (auto _ : state) {
        // The result is a reference, so its first vertex is read before the next call can change
        // it.
        const fmlerp_s &fl = RSW_FrameLerp(model, e, view, 0.3f);
        benchmark::DoNotOptimize(fl.verts[0][0]);
    }
}
BENCHMARK(BM_PlayerFrameLerp);

}  // namespace
