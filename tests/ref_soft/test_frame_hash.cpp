// Whole frames of three demo maps along a fixed camera path, hashed and
// compared with a capture taken from a renderer known to draw them right:
// a drawer, the surface cache, a float-to-int conversion or a compile option
// that moves one pixel or one depth value shows here. The maps are fixed
// copies (data/frame_maps), so edits to the demo maps leave the capture
// standing. NV_FRAME_HASH_CAPTURE=<file> writes a new capture instead; take
// one only from a renderer whose pictures are known to be unchanged.
#include "support/frame_path.h"
#include "support/ref_data_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::string kCapture = std::string(NV_SOURCE_DIR) + "/tests/ref_soft/data/frame_hashes.txt";

std::string FixedMapSource(const std::string &name)
{
    std::ifstream in(std::string(NV_SOURCE_DIR) + "/tests/ref_soft/data/frame_maps/" + name + ".map");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Which sizes each variant is drawn at: every size with the default drawers,
// the others where their own code differs by size.
struct run_s {
    const char *variant;
    int         width, height;
};
constexpr run_s kRuns[] = {
    {"plain565", 320, 240}, {"plain565", 640, 480}, {"plain565", 1280, 1024},  {"mmx565", 320, 240},
    {"mmx565", 1280, 1024}, {"plain555", 640, 480}, {"inverted565", 320, 240},
};

const nvtest::framevariant_s &Variant(const char *name)
{
    for (const auto &v : nvtest::kFrameVariants)
        if (std::string(v.name) == name)
            return v;
    std::abort();
}

// "variant WxH map spot turn" -> hash, for every frame of the path.
std::map<std::string, std::string> DrawPath(std::string *why)
{
    std::map<std::string, std::string> hashes;
    for (const nvtest::framemap_s &m : nvtest::FrameMaps()) {
        if (!nvtest::LoadWorldMap(m.map, FixedMapSource(m.map), why))
            return {};
        RSW_R_SetSky("desert", 0, vec3_origin);
        for (const run_s &run : kRuns) {
            nvtest::FrameScene scene(run.width, run.height, Variant(run.variant).is565);
            if (!scene.model_ok) {
                *why = "the creature model did not load";
                return {};
            }
            nvtest::UseFrameVariant(Variant(run.variant), run.width, run.height);
            for (size_t s = 0; s < m.spots.size(); s++)
                for (int turn = 0; turn < nvtest::kFrameTurns; turn++) {
                    scene.Draw(nvtest::FrameCamera(m.spots[s], turn));
                    char key[128], hash[32];
                    std::snprintf(key, sizeof(key), "%s %dx%d %s %zu %d", run.variant, run.width, run.height, m.map, s,
                                  turn);
                    std::snprintf(hash, sizeof(hash), "%016llx",
                                  static_cast<unsigned long long>(nvtest::FrameHash(scene)));
                    hashes[key] = hash;
                }
            nvtest::LeaveFrameVariant();
        }
        RSW_Mod_FreeAll();
        R_ShutdownImages();
        R_WorldShutdown();
    }
    return hashes;
}

TEST(FrameHash, EveryFrameOfThePathMatchesTheCapturePixelForPixel)
{
    std::string why;
    const auto  hashes = DrawPath(&why);
    ASSERT_FALSE(hashes.empty()) << why;

    if (const char *out = std::getenv("NV_FRAME_HASH_CAPTURE")) {
        std::ofstream f(out);
        for (const auto &[key, hash] : hashes)
            f << key << " " << hash << "\n";
        GTEST_SKIP() << "capture written to " << out;
    }

    std::ifstream                      in(kCapture);
    std::map<std::string, std::string> captured;
    std::string                        line;
    while (std::getline(in, line)) {
        const size_t cut = line.rfind(' ');
        if (cut != std::string::npos)
            captured[line.substr(0, cut)] = line.substr(cut + 1);
    }
    ASSERT_EQ(captured.size(), hashes.size()) << "the capture " << kCapture << " does not cover the path";
    int differ = 0;
    for (const auto &[key, hash] : hashes) {
        auto it = captured.find(key);
        if (it == captured.end() || it->second != hash)
            if (++differ <= 10)
                ADD_FAILURE() << "frame " << key << " differs from the capture";
    }
    EXPECT_EQ(differ, 0) << "frames that differ";

    // A path of empty or repeated views would hide a changed drawer.
    std::set<std::string> distinct;
    for (const auto &[key, hash] : hashes)
        distinct.insert(hash);
    EXPECT_GE(distinct.size(), hashes.size() * 9 / 10) << "different pictures along the path";
}

}  // namespace
