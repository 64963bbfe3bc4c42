// Whole frames along a fixed camera path over three demo maps: the world
// pass with the sky, then forged creatures in front of the camera drawn
// opaque, translucent, added and from a 32-bit skin, into one frame and
// depth buffer. The frame-hash test and the refresh benchmark share it, so
// what is timed is what is checked.
#pragma once

#include "ref_world.h"
#include "ref_soft/r_fm_local.h"
#include "ref_soft/r_surf_local.h"
#include "ref_soft/rw_local.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace nvtest {

struct framespot_s {
    vec3_t origin;
    float  pitch;
};

struct framemap_s {
    const char              *map;
    std::vector<framespot_s> spots;
};

// Each spot is seen turning a full circle in kFrameTurns views.
constexpr int kFrameTurns = 8;

inline const std::array<framemap_s, 3> &FrameMaps()
{
    static const std::array<framemap_s, 3> maps = {{
        {"tworooms", {{{-400, 0, 60}, 0}, {{-60, 0, 60}, -10}, {{200, 0, 120}, 10}, {{500, 100, 150}, 20}}},
        {"arena", {{{0, 0, 124}, 0}, {{-900, -900, 100}, -10}, {{500, 300, 300}, 30}, {{700, -700, 60}, 5}}},
        {"gallery", {{{-1300, -1450, 60}, 0}, {{-1000, -1000, 120}, 15}, {{-1200, -950, 40}, -5}}},
    }};
    return maps;
}

inline camera_s FrameCamera(const framespot_s &spot, int turn)
{
    camera_s c{"", {spot.origin[0], spot.origin[1], spot.origin[2]}, {spot.pitch, turn * 360.0f / kFrameTurns, 0}};
    return c;
}

// A frame and depth buffer with the creature model and its skins.
struct FrameScene {
    int                   width, height;
    bool                  is565;
    std::vector<uint16_t> pixels;
    std::vector<int16_t>  depth;
    fmodel_s              model;
    forge::FmSkin         skin8 = forge::DemoCreatureSkin();
    std::vector<uint32_t> texels32;
    fmskin_s              skin{}, skin32{};
    bool                  model_ok = false;

    FrameScene(int w, int h, bool k565) : width(w), height(h), is565(k565), pixels(size_t(w) * h), depth(size_t(w) * h)
    {
        forge::Bytes image;
        std::string  error;
        model_ok = forge::WriteFlexModel(forge::DemoCreatureModel(12, 12), image, &error) &&
                   FM_LoadModel("frame_path", image, model, error);
        skin = {skin8.pixels.data(), skin8.palette.data(), skin8.width, skin8.height, false};
        // the same picture with an alpha that varies over it
        texels32.resize(skin8.pixels.size());
        for (size_t i = 0; i < texels32.size(); i++)
            texels32[i] = (skin8.palette[skin8.pixels[i]] & 0xFFFFFF) | uint32_t(96 + (i * 7) % 160) << 24;
        skin32 = {reinterpret_cast<const uint8_t *>(texels32.data()), nullptr, skin8.width, skin8.height, true};
    }

    // The world pass and the creatures for one camera.
    void Draw(const camera_s &c)
    {
        // as the frame driver does: the depth cleared, the pixels left to the world
        std::fill(depth.begin(), depth.end(), int16_t(0));
        R_SetFrameBuffer(pixels.data(), width, height, width, is565);
        R_SetDepthBuffer(depth.data());
        DrawWorldView(ViewAt(c, 0, 0, width, height));
        if (model_ok)
            DrawCreatures(c);
        R_SetDepthBuffer(nullptr);
    }

    void DrawCreatures(const camera_s &c)
    {
        fmview_s view{};
        FM_SetupView(view, c.origin, c.angles, 90, width, height);
        view.light_point = [](const vec3_t, vec3_t colour, void *) { VectorSet(colour, 0.7f, 0.6f, 0.5f); };
        const fmframebuf_s fb{pixels.data(), width, height, width, is565};
        const fmdepthbuf_s zb{depth.data(), width};
        const fmskin_s    *plain[1] = {&skin}, *wide[1] = {&skin32};
        struct kind_s {
            float    right, ahead;
            int      alpha;
            uint32_t flags;
            bool     is32;
        };
        const kind_s kinds[] = {{-70, 140, 255, 0, false},
                                {0, 200, 128, 0, false},
                                {70, 140, 255, RF_BLEND_ADD, false},
                                {30, 90, 255, 0, true}};
        for (size_t k = 0; k < std::size(kinds); k++) {
            const kind_s &kind = kinds[k];
            fmentity_s    e;
            for (int i = 0; i < 3; i++)
                e.origin[i] = c.origin[i] + view.vpn[i] * kind.ahead + view.vright[i] * kind.right;
            e.origin[2] -= 20;
            VectorCopy(e.origin, e.prev_origin);
            e.angles[1] = float(k) * 0.7f;
            e.frame = int(k) % model.num_frames;
            e.prev_frame = (int(k) + 1) % model.num_frames;
            e.prev_weight = 0.25f;
            e.color[3] = uint8_t(kind.alpha);
            e.flags = kind.flags;
            RSW_R_DrawFlexModel(fb, zb, view, model, {kind.is32 ? wide : plain, 1}, e);
        }
    }
};

// The drawer sets and pixel layouts the frames are drawn with.
struct framevariant_s {
    const char *name;
    bool        mmx;
    bool        is565;
    bool        direct_light;  // "asm_light"
};
constexpr framevariant_s kFrameVariants[] = {
    {"plain565", false, true, true},
    {"mmx565", true, true, true},
    {"plain555", false, false, true},
    {"inverted565", false, true, false},
};

// Selects the variant's drawers and empties the cache it was built for.
inline void UseFrameVariant(const framevariant_s &v, int width, int height)
{
    Cvar_Set("asm_light", v.direct_light ? "1" : "0");
    R_SetPixelFormat(v.is565);
    R_GammaAffect();  // sky and warp textures hold output pixels
    sw.MMXActive = v.mmx;
    R_SelectSpanDrawers(true, v.mmx, v.is565);
    R_InitCaches(width, height);
}

inline void LeaveFrameVariant()
{
    D_FreeCaches();
    sw.MMXActive = false;
    Cvar_Set("asm_light", "1");
    R_SetPixelFormat(true);
    R_SelectSpanDrawers(true, false, true);
}

// FNV-1a over the frame's pixels, then its depth.
inline uint64_t FrameHash(const FrameScene &s)
{
    uint64_t h = 0xCBF29CE484222325ull;
    auto     add = [&h](const void *data, size_t bytes) {
        const auto *p = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < bytes; i++)
            h = (h ^ p[i]) * 0x100000001B3ull;
    };
    add(s.pixels.data(), s.pixels.size() * 2);
    add(s.depth.data(), s.depth.size() * 2);
    return h;
}

}  // namespace nvtest
