// Full particle lists as the effects make them, seen in the gallery: blood
// splashes as the software renderer gets them (mostly points, with puffs and
// mist), and a fountain's spray of large drops. Each fills the view's list of
// 4,096 with particles at ages spread over their lives, from a fixed seed,
// so every run draws the same frame. Beside them, the sprites the effects
// use (facing, oriented and line sprites; blended, added and paletted) in
// the alpha list. The frame-hash test and the particle benchmarks share it,
// so what is timed is what is checked.
#pragma once

#include "ref_world.h"
#include "ref_soft/rw_local.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace nvtest {

constexpr float kFxGravity = 675;  // the effects' default gravity

// One kind of particle an effect throws: its picture or a point, colour,
// life, growth, fade, launch speeds (about the effect's origin) and the
// share of the list it takes.
struct particlekind_s {
    uint32_t type;
    byte     colour[4];
    float    life;  // seconds
    float    scale, d_scale_lo, d_scale_hi;
    float    d_alpha_lo, d_alpha_hi;  // a second; 0 and 0 fade over the life
    float    spread, vz_lo, vz_hi;    // x and y in [-spread, spread]
    float    gravity;                 // of the effects' gravity
    int      share;
};

struct particlescene_s {
    const char              *name;
    camera_s                 camera;
    std::vector<rparticle_s> particles;  // the view's opaque list; nothing here adds
};

// `count` particles of `kinds` by their shares, thrown from `origins` in turn.
inline std::vector<rparticle_s> ThrowParticles(const std::vector<particlekind_s>       &kinds,
                                               const std::vector<std::array<float, 3>> &origins, int count,
                                               uint32_t seed)
{
    std::mt19937 rng(seed);
    auto         between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int          shares = 0;
    for (const particlekind_s &k : kinds)
        shares += k.share;
    std::vector<rparticle_s> out;
    for (int i = 0; int(out.size()) < count; i++) {
        int    pick = i % shares;
        size_t k = 0;
        while (pick >= kinds[k].share)
            pick -= kinds[k++].share;
        const particlekind_s       &kind = kinds[k];
        const std::array<float, 3> &from = origins[size_t(i / shares) % origins.size()];
        // the client fades a particle over 0.8 to 1 of its life and drops it at alpha 0
        const float d_alpha = kind.d_alpha_lo == 0 && kind.d_alpha_hi == 0 ? -255 / (between(0.8f, 1) * kind.life)
                                                                           : between(kind.d_alpha_lo, kind.d_alpha_hi);
        const float life = std::min(kind.life, d_alpha < 0 ? -float(kind.colour[3]) / d_alpha : kind.life);
        const float t = between(0, life * 0.98f);
        const float v[3] = {between(-kind.spread, kind.spread), between(-kind.spread, kind.spread),
                            between(kind.vz_lo, kind.vz_hi)};
        rparticle_s p{};
        for (int a = 0; a < 3; a++)
            p.origin[a] = from[a] + v[a] * t;
        p.origin[2] -= 0.5f * kind.gravity * kFxGravity * t * t;
        std::copy(kind.colour, kind.colour + 3, p.color);
        p.color[3] = byte(std::clamp(int(kind.colour[3]) + int(t * d_alpha), 1, 255));
        p.scale = kind.scale + between(kind.d_scale_lo, kind.d_scale_hi) * t;
        p.type = kind.type;
        out.push_back(p);
    }
    return out;
}

// Blood from a crowd of wounds in the gallery's first hall: nine red points
// in twelve, two growing puffs and one fast-spreading mist.
inline particlescene_s BloodScene()
{
    constexpr float                   s = 4 * 8 + 16;  // the spray of a splash of 8
    const std::vector<particlekind_s> kinds = {
        {12 | PARTICLE_POINT, {255, 0, 0, 255}, 0.65f, 1, -1, -1, 0, 0, s, 2 * s, 4 * s, 0.5f, 6},
        {17 | PARTICLE_POINT, {255, 0, 0, 255}, 0.65f, 2, -2, -2, 0, 0, s, 2 * s, 4 * s, 0.5f, 3},
        {25, {255, 255, 255, 255}, 1.0f, 1, 4, 8, -512, -256, s, s, 2 * s, 0.25f, 2},
        {56, {255, 255, 255, 255}, 0.5f, 4, 48, 64, -1024, -512, s, 0, s, 0, 1},
    };
    std::vector<std::array<float, 3>> wounds;
    for (int i = 0; i < 12; i++)
        wounds.push_back({-1120.0f + 30 * float(i % 4), -1510.0f + 45 * float(i / 4), 30.0f + 10 * float(i % 3)});
    return {"blood",
            {"blood before the gallery's start", {-1300, -1450, 60}, {0, 0, 0}},
            ThrowParticles(kinds, wounds, MAX_VIEW_PARTICLES, 76)};
}

// The gallery's fountain seen from beside its basin: large white drops
// growing as they rise and fall back, all the list holds.
inline particlescene_s FountainScene()
{
    // its jet straight up at 300 a second, drops landing 10 below the nozzle
    const float                       life = (300 + std::sqrt(300.0f * 300 + 2 * kFxGravity * 10)) / kFxGravity;
    const std::vector<particlekind_s> kinds = {{27, {255, 255, 255, 255}, life, 8, 16, 16, 0, 0, 16, 284, 316, 1, 1}};
    std::vector<std::array<float, 3>> nozzle;
    for (int i = 0; i < 16; i++)
        nozzle.push_back({900.0f + float(i % 4) * 2 - 3, -1450.0f + float(i / 4) * 2 - 3, 10.0f + float(i % 3) * 3});
    return {"fountain",
            {"the fountain from beside its basin", {760, -1450, 60}, {-10, 0, 0}},
            ThrowParticles(kinds, nozzle, MAX_VIEW_PARTICLES, 58)};
}

// Sprites in the alpha list, far to near as the client sends them, with the
// model slots their entities point at.
struct spritescene_s {
    camera_s                 camera;
    std::array<model_s *, 4> models{};  // halo, flare, splat, rope
    std::vector<rentity_s>   sprites;
    std::vector<rentity_s *> alpha;
};

// Empty model slots when the effects' files did not forge.
inline spritescene_s SpriteScene()
{
    spritescene_s                                     scene;
    std::vector<std::pair<std::string, forge::Bytes>> files;
    if (forge::DemoEffectFiles(files))
        for (auto &[name, data] : files)
            RefFiles::Files()[name] = std::move(data);
    scene.camera = {"sprites about the fountain", {760, -1450, 60}, {-10, 0, 0}};
    const char *const names[] = {"sprites/fx/halo.sp2", "sprites/lens/flare1.sp2", "sprites/fx/ysplat.sp2",
                                 "sprites/fx/segment_rope.sp2"};
    for (size_t i = 0; i < scene.models.size(); i++)
        scene.models[i] = RSW_R_RegisterModel(names[i]);
    std::mt19937  rng(64);
    auto          between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    constexpr int kSprites = 96;
    scene.sprites.resize(kSprites);
    for (int i = 0; i < kSprites; i++) {
        rentity_s &e = scene.sprites[size_t(i)];
        const int  kind = i % 4;
        e.model = &scene.models[size_t(kind)];
        // one draw a statement or a braced list: the order of a call's arguments is the compiler's
        const float at[3] = {between(820, 980), between(-1530, -1370), between(15, 110)};
        VectorCopy(at, e.origin);
        e.frame = i;
        e.scale = between(0.3f, 1.5f);
        e.color[0] = byte(between(128, 255));
        e.color[1] = byte(between(128, 255));
        e.color[2] = 255;
        e.color[3] = byte(between(64, 255));
        e.flags = RF_ALPHA | (i % 8 == 5 ? RF_BLEND_ADD : 0);
        if (kind == 1)
            e.flags = RF_BLEND_ADD | (i % 8 == 1 ? RF_DEPTH_OFF : 0);
        if (kind == 2) {
            e.flags |= RF_SPRITE_ORIENTED | RF_TEXTURE_ALPHA;
            const float angles[3] = {between(-1.5f, 1.5f), between(0, 6.28f), between(0, 6.28f)};
            VectorCopy(angles, e.angles);
        }
        if (kind == 3) {
            e.root_joint = 3;
            VectorCopy(e.origin, e.prev_origin);
            e.end_x = e.origin[0] + between(-60, 60);
            e.prev_weight = e.origin[1] + between(-60, 60);
            e.end_z = e.origin[2] + between(-40, 40);
            e.scale = between(2, 8);
            e.end_scale = between(2, 8);
            e.tile_count = between(1, 6);
        }
        vec3_t d;
        VectorSubtract(e.origin, scene.camera.origin, d);
        e.depth = VectorLength(d);
    }
    std::sort(scene.sprites.begin(), scene.sprites.end(),
              [](const rentity_s &a, const rentity_s &b) { return a.depth > b.depth; });
    for (rentity_s &e : scene.sprites)
        scene.alpha.push_back(&e);
    return scene;
}

// The frame as the frame driver draws it: the view, the particles started
// on the helper threads, the world, the translucent merge, then the view's
// particles.
inline void DrawParticleFrame(const viewparms_s &v, const std::vector<rparticle_s> *particles,
                              std::vector<rentity_s *> *sprites = nullptr)
{
    RSW_R_SetupFrame(v);
    if (particles)
        R_StartParticles(int(particles->size()), particles->data(), false);
    R_DrawWorld(worldview_s{nullptr, v.time, v.rdflags, {}});
    VectorCopy(v.vieworg, rf.vieworg);
    rf.r_newrefdef = viewdef_s{};
    if (sprites) {
        rf.r_newrefdef.alpha_entities = sprites->data();
        rf.r_newrefdef.alpha_entity_count = int(sprites->size());
    }
    sort_draw_surf_and_entities();
    rf.r_newrefdef = viewdef_s{};
    if (particles)
        R_DrawParticles(int(particles->size()), particles->data(), false);
}

}  // namespace nvtest
