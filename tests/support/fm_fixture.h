// Flexible models for tests: forged models as block lists that a test can
// damage one field at a time, memory frame and depth buffers with guard
// bands, skins from the forge's skin data, and a view looking at the origin.
#pragma once

#include "qcommon/common.h"
#include "ref_soft/r_fm_local.h"
#include "ref_soft/r_local.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace nvtest {

// The renderer prints and raises errors through its import table. Until a
// test points `ri` elsewhere, those slots lead to the engine's own entries,
// as the client's do, so the model code can be driven without a loaded
// renderer.
struct EngineRefEntries {
    static void Printf(int level, const char *fmt, ...)
    {
        char    text[4096];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof(text), fmt, ap);
        va_end(ap);
        if (level == PRINT_DEVELOPER)
            Com_DPrintf("%s", text);
        else
            Com_Printf("%s", text);
    }
    static void Error(int kind, const char *fmt, ...)
    {
        char    text[4096];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof(text), fmt, ap);
        va_end(ap);
        Com_Error(kind, "%s", text);
    }
};

inline void RouteRendererToEngine()
{
    if (!ri.VID_Printf)
        ri.VID_Printf = EngineRefEntries::Printf;
    if (!ri.VID_Error)
        ri.VID_Error = EngineRefEntries::Error;
    if (!ri.Com_Error)
        ri.Com_Error = EngineRefEntries::Error;
}

struct RendererRouting : ::testing::Environment {
    void SetUp() override { RouteRendererToEngine(); }
};
inline ::testing::Environment *const renderer_routing = ::testing::AddGlobalTestEnvironment(new RendererRouting);

struct FmBlock {
    std::string          name;
    int32_t              version;
    std::vector<uint8_t> data;

    int32_t Int(size_t at) const
    {
        int32_t v;
        std::memcpy(&v, &data[at], 4);
        return v;
    }
    void SetInt(size_t at, int32_t v) { std::memcpy(&data[at], &v, 4); }
    void SetShort(size_t at, int16_t v) { std::memcpy(&data[at], &v, 2); }
    void SetFloat(size_t at, float v) { std::memcpy(&data[at], &v, 4); }
};

// The blocks of a written model, in file order.
struct FmFile {
    std::vector<FmBlock> blocks;

    explicit FmFile(const forge::FlexModel &m)
    {
        forge::Bytes image;
        std::string  error;
        EXPECT_TRUE(forge::WriteFlexModel(m, image, &error)) << error;
        size_t at = 0;
        while (at + FM_BLOCK_HEADER_SIZE <= image.size()) {
            FmBlock b;
            b.name.assign(reinterpret_cast<const char *>(&image[at]),
                          strnlen(reinterpret_cast<const char *>(&image[at]), FM_BLOCK_NAME_SIZE));
            std::memcpy(&b.version, &image[at + 32], 4);
            int32_t size;
            std::memcpy(&size, &image[at + 36], 4);
            b.data.assign(image.begin() + long(at) + FM_BLOCK_HEADER_SIZE,
                          image.begin() + long(at) + FM_BLOCK_HEADER_SIZE + size);
            blocks.push_back(std::move(b));
            at += FM_BLOCK_HEADER_SIZE + size_t(size);
        }
    }

    FmBlock *Find(const std::string &name)
    {
        for (auto &b : blocks)
            if (b.name == name)
                return &b;
        return nullptr;
    }
    void Remove(const std::string &name)
    {
        std::erase_if(blocks, [&](const FmBlock &b) { return b.name == name; });
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        for (const auto &b : blocks) {
            char name[FM_BLOCK_NAME_SIZE] = {};
            std::memcpy(name, b.name.data(), std::min(b.name.size(), sizeof(name)));
            out.insert(out.end(), name, name + sizeof(name));
            int32_t fields[2] = {b.version, int32_t(b.data.size())};
            auto   *p = reinterpret_cast<const uint8_t *>(fields);
            out.insert(out.end(), p, p + 8);
            out.insert(out.end(), b.data.begin(), b.data.end());
        }
        return out;
    }
};

// A small model with every block the writer knows: two boxes, four frames,
// two mesh nodes, a one-joint skeleton and reference kind 1.
inline forge::FlexModel SmallModel()
{
    forge::FlexModel m;
    m.skins = {"models/test/skin.m8"};
    for (int i = 0; i < 4; i++)
        m.st.push_back({i * 8, i * 4});
    m.mesh_nodes.resize(2);
    for (int f = 0; f < 4; f++) {
        forge::FmFrame fr;
        fr.name = "f" + std::to_string(f);
        for (int v = 0; v < 8; v++)
            fr.verts.push_back({float((v & 1) * 10 + f), float((v & 2) * 5), float((v & 4) * 2.5f)});
        for (int v = 0; v < 15; v++)  // 5 reference points
            fr.verts.push_back({float(v), 1, 2});
        m.frames.push_back(fr);
    }
    for (int t = 0; t < 4; t++) {
        m.tris.push_back({{t, t + 1, t + 2}, {0, 1, 2}});
        m.mesh_nodes[size_t(t & 1)].push_back(t);
    }
    m.skeleton_kind = 1;
    m.cluster_verts = {{4, 5, 6, 7}};
    for (int f = 0; f < 4; f++)
        m.joints.push_back({{{0, 0, 5}, {10, 0, 5}, {0, 0, 15}}});
    m.reference_kind = 1;
    return m;
}

// Buffers with a band of guard values all round what the drawer is given.
struct FmTarget {
    static constexpr int      kGuard = 8;
    static constexpr uint16_t kGuardPixel = 0xBEEF;
    static constexpr int16_t  kGuardDepth = 0x1234;
    static constexpr uint16_t kClear = 0x0000;

    int                   width, height, pitch;
    std::vector<uint16_t> pixels;
    std::vector<int16_t>  depth;
    fmframebuf_s          fb;
    fmdepthbuf_s          zb;

    FmTarget(int w, int h, bool is565 = true) : width(w), height(h), pitch(w + 2 * kGuard)
    {
        size_t rows = size_t(h + 2 * kGuard);
        pixels.assign(rows * size_t(pitch), kGuardPixel);
        depth.assign(rows * size_t(pitch), kGuardDepth);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                Pixel(x, y) = kClear;
                Depth(x, y) = int16_t(-32768);
            }
        fb = {&pixels[Index(0, 0)], w, h, pitch, is565};
        zb = {&depth[Index(0, 0)], pitch};
        // The triangles draw through the span routines, as after the graphics start.
        SetupSpanRoutines(false, is565);
    }

    size_t    Index(int x, int y) const { return size_t(y + kGuard) * size_t(pitch) + size_t(x + kGuard); }
    uint16_t &Pixel(int x, int y) { return pixels[Index(x, y)]; }
    int16_t  &Depth(int x, int y) { return depth[Index(x, y)]; }
    bool      Drawn(int x, int y) const { return pixels[Index(x, y)] != kClear; }

    int DrawnCount() const
    {
        int n = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                n += Drawn(x, y);
        return n;
    }

    // True when nothing outside the drawn area changed.
    bool GuardsIntact() const
    {
        for (int y = -kGuard; y < height + kGuard; y++)
            for (int x = -kGuard; x < width + kGuard; x++) {
                if (x >= 0 && x < width && y >= 0 && y < height)
                    continue;
                if (pixels[Index(x, y)] != kGuardPixel || depth[Index(x, y)] != kGuardDepth)
                    return false;
            }
        return true;
    }
};

// A forged skin as the drawer takes it.
struct FmTestSkin {
    forge::FmSkin data;
    fmskin_s      skin;

    explicit FmTestSkin(forge::FmSkin s) : data(std::move(s))
    {
        skin = {data.pixels.data(), data.palette.data(), data.width, data.height, false};
    }
};

// A view from `eye` looking at the point `at` (on the same height), 90 degrees wide.
inline fmview_s ViewFrom(const vec3_t eye, float yaw_degrees, int width, int height, float pitch_degrees = 0)
{
    fmview_s v{};
    vec3_t   angles = {pitch_degrees, yaw_degrees, 0};
    FM_SetupView(v, eye, angles, 90, width, height);
    v.lerpmodels = true;
    return v;
}

}  // namespace nvtest
