// Generated map sources for forge tests and benchmarks: a sealed room filled
// with solid boxes, so that a map of any size is a few lines of code rather
// than a committed file. The same count and seed always give the same text.
#pragma once

#include "tools/forge/forge.h"

#include <cmath>
#include <random>
#include <string>

namespace nvtest {

// A closed room holding `boxes` boxes, one in each cell of a cubic grid,
// each of its own size and place in its cell so that few of their planes
// are shared. The first cell stays empty for the player start.
inline std::string BoxFieldMap(int boxes, unsigned seed = 1)
{
    constexpr double kCell = 128;
    int              side = int(std::ceil(std::cbrt(double(boxes + 1)) - 1e-9));
    double           half = side * kCell / 2;
    std::mt19937     rng(seed);
    auto             pick = [&](int lo, int hi) { return double(lo + int(rng() % unsigned(hi - lo + 1))); };

    std::string brushes = forge::HollowRoom({-half, -half, -half}, {half, half, half});
    for (int i = 1; i <= boxes; i++) {
        forge::Vec3 corner{-half + (i % side) * kCell, -half + (i / side % side) * kCell,
                           -half + (i / side / side) * kCell};
        forge::Vec3 mins, maxs;
        for (int k = 0; k < 3; k++) {
            double size = pick(16, 96);
            mins[k] = corner[k] + pick(4, int(kCell - 4 - size));
            maxs[k] = mins[k] + size;
        }
        brushes += forge::BoxBrush(mins, maxs, i % 3 ? "demo/wall" : "demo/stone");
    }
    std::string start = forge::VecText({-half + kCell / 2, -half + kCell / 2, -half + kCell / 2});
    return forge::Entity({{"classname", "worldspawn"}}, brushes) +
           forge::Entity({{"classname", "info_player_start"}, {"origin", start}});
}

}  // namespace nvtest
