// The translucent pass at 640x480 on the demo map, looking through its glass
// window: the world alone, then the world with 20,000 particles (half points,
// half textured, half of those additive) and 200 sprites merged far to near
// with the glass, each as frames per second, with the plain or MMX drawers.
#include "ref_soft/r_poly_local.h"
#include "ref_soft/r_surf_local.h"
#include "ref_soft/rw_local.h"
#include "tests/support/ref_world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480, kParticles = 20000, kSprites = 200;

const nvtest::camera_s kCamera{"room A at the window", {-420, 120, 100}, {0, 10, 0}};

// A failed load leaves the flag unset, so the next case tries again and reports its own error.
bool Loaded(benchmark::State &state)
{
    static bool loaded = false;
    if (loaded)
        return true;
    std::string why;
    if (!nvtest::LoadWorldMap("tworooms", nvtest::DemoMapSource("tworooms"), &why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    RSW_Draw_InitLocal();
    loaded = true;
    return true;
}

// A cloud of particles and a field of sprites spread through room A before the camera.
struct scene_s {
    std::vector<rparticle_s> opaque, additive;
    std::vector<rentity_s>   sprites;
    // Pointers into sprites in drawing order; resizing or sorting sprites after the constructor
    // has run would break them.
    std::vector<rentity_s *> alpha;
    // Each sprite's model field holds the address of this member, not its value, so a scene must
    // stay where it was built.
    model_s                 *halo = nullptr;
    explicit scene_s(model_s *sprite) : halo(sprite)
    {
        // The fixed seed keeps the cloud the same from run to run, so timings can be compared.
        std::mt19937                          rng(7);
        std::uniform_real_distribution<float> x(-380, -140), y(-200, 240), z(10, 240);
        for (int i = 0; i < kParticles; i++) {
            rparticle_s p{{x(rng), y(rng), z(rng)}, {255, byte(i & 255), 64, 200}, 2.0f, 0};
            // Odd indices become points; even ones take an even type from 0 to 60, so i = 64 gives
            // type 2. Every fourth particle, from index 2, goes to the additive list: 5000 there,
            // and 10000 points with 5000 textured ones in the other.
            p.type = i % 2 ? PARTICLE_POINT : uint32_t(i % 62);
            (i % 4 == 2 ? additive : opaque).push_back(p);
        }
        sprites.resize(kSprites);
        for (int i = 0; i < kSprites; i++) {
            rentity_s &e = sprites[size_t(i)];
            e.model = &halo;
            VectorSet(e.origin, x(rng), y(rng), z(rng));
            e.scale = 0.6f;
            e.frame = i;
            e.color[0] = e.color[1] = e.color[2] = 255;
            e.color[3] = 192;
            e.flags = RF_ALPHA | (i % 2 ? RF_BLEND_ADD : 0);
            vec3_t d;
            VectorSubtract(e.origin, kCamera.origin, d);
            e.depth = VectorLength(d);
        }
        // Farthest first, because blending builds on what is already in the frame. The camera
        // never moves, so one sort by distance serves every frame.
        std::sort(sprites.begin(), sprites.end(),
                  [](const rentity_s &a, const rentity_s &b) { return a.depth > b.depth; });
        for (rentity_s &e : sprites)
            alpha.push_back(&e);
    }
};

void BM_AlphaFrame(benchmark::State &state)
{
    if (!Loaded(state))
        return;
    const bool            full = state.range(0) != 0, mmx = state.range(1) != 0;
    std::vector<uint16_t> frame(size_t(kWidth) * kHeight);
    std::vector<int16_t>  depth(size_t(kWidth) * kHeight);
    R_SetFrameBuffer(frame.data(), kWidth, kHeight, kWidth, true);
    R_SetDepthBuffer(depth.data());
    R_InitCaches(kWidth, kHeight);
    sw.MMXActive = mmx;
    R_SelectSpanDrawers(true, mmx, true);
    // Static, so the sprite is registered and the scene built once, and the entity pointers stay
    // valid from case to case.
    static scene_s    scene(RSW_R_RegisterModel("sprites/fx/halo.sp2"));
    const viewparms_s v = nvtest::ViewAt(kCamera, 0, 0, kWidth, kHeight);

    int64_t frames = 0;
    for (auto _ : state) {
        nvtest::DrawWorldView(v);
        VectorCopy(v.vieworg, rf.vieworg);
        rf.r_newrefdef = viewdef_s{};
        if (full) {
            rf.r_newrefdef.alpha_entities = scene.alpha.data();
            rf.r_newrefdef.alpha_entity_count = int(scene.alpha.size());
        }
        // Needed in both modes, since the glass is drawn here even when the entity list is empty.
        sort_draw_surf_and_entities();
        if (full) {
            R_DrawParticles(int(scene.opaque.size()), scene.opaque.data(), false);
            R_DrawParticles(int(scene.additive.size()), scene.additive.data(), true);
        }
        frames++;
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(full ? "world, glass, 20000 particles, 200 sprites" : "world and glass only") +
                   (mmx ? " mmx" : " plain"));
    rf.r_newrefdef = viewdef_s{};
    // The depth vector is freed on return, so the renderer must drop its pointer first.
    R_SetDepthBuffer(nullptr);
    D_FreeCaches();
    sw.MMXActive = false;
}

BENCHMARK(BM_AlphaFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->ArgNames({"particles_and_sprites", "mmx"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
