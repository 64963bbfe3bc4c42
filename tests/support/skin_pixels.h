// Finding a model's skin colours in a 16-bit frame buffer. A flexible model
// is lit by one value for all its vertices, so every texel it draws is its
// skin colour cut to the pixel's fields and scaled by that one light; the
// search tries each light step and keeps the one that explains most pixels.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace nvtest {

struct skinpixels_s {
    int           pixels = 0;  // pixels that are a lit skin colour
    std::set<int> entries;     // palette entries seen
    int           light = 0;   // the light step (1..31) that explained them
};

// A palette colour (0x00RRGGBB) at light step k (0..31), as the model spans pack it.
inline uint16_t LitSkinPixel(uint32_t colour, int k, bool is565)
{
    const int gbits = is565 ? 6 : 5, rshift = is565 ? 11 : 10;
    int r = int((colour >> 16) & 0xFF) >> 3, g = int((colour >> 8) & 0xFF) >> (8 - gbits), b = int(colour & 0xFF) >> 3;
    r = (r * k) >> 5, g = (g * k) >> 5, b = (b * k) >> 5;
    return uint16_t(r << rshift | g << 5 | b);
}

// Only the pixels set in `only` are looked at. Dim light steps are skipped:
// near black, every colour looks alike.
inline skinpixels_s FindSkinPixels(std::span<const uint16_t> pixels, const std::vector<bool> &only,
                                   const uint32_t *palette, std::span<const int> entries, bool is565)
{
    skinpixels_s best;
    for (int k = 8; k < 32; k++) {
        std::vector<std::pair<uint16_t, int>> lit;
        for (int e : entries)
            lit.emplace_back(LitSkinPixel(palette[e], k, is565), e);
        skinpixels_s found;
        found.light = k;
        for (size_t i = 0; i < pixels.size(); i++)
            for (auto &[value, entry] : lit)
                if (only[i] && pixels[i] == value) {
                    found.pixels++;
                    found.entries.insert(entry);
                    break;
                }
        if (found.pixels > best.pixels)
            best = found;
    }
    return best;
}

// Pixels that differ between two pictures of the same size.
inline std::vector<bool> Differing(std::span<const uint16_t> a, std::span<const uint16_t> b)
{
    std::vector<bool> d(a.size());
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        d[i] = a[i] != b[i];
    return d;
}

inline int Count(const std::vector<bool> &mask)
{
    int n = 0;
    for (bool m : mask)
        n += m;
    return n;
}

}  // namespace nvtest
