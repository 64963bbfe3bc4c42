// Whole frames of three demo maps along a fixed camera path, and frames of
// full particle lists and sprites in the gallery, hashed and compared with
// captures taken from a renderer known to draw them right: a drawer, the
// surface cache, the polygon path, a float-to-int conversion or a compile
// option that moves one pixel or one depth value shows here. The maps are
// fixed copies (data/frame_maps), so edits to the demo maps leave the
// captures standing. NV_FRAME_HASH_CAPTURE=<folder> writes new captures
// there instead; take them only from a renderer whose pictures are known to
// be unchanged.
#include "support/frame_path.h"
#include "support/particle_scene.h"
#include "support/ref_data_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::string kCaptures = std::string(NV_SOURCE_DIR) + "/tests/ref_soft/data/";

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

std::string HashText(const nvtest::FrameScene &scene)
{
    char hash[32];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(nvtest::FrameHash(scene)));
    return hash;
}

// "variant WxH map spot turn" -> hash, for every frame of the path.
std::map<std::string, std::string> DrawPath(std::string *why)
{
    std::map<std::string, std::string> hashes;
    for (const nvtest::framemap_s &m : nvtest::FrameMaps()) {
        if (!nvtest::LoadWorldMap(m.map, nvtest::FrameMapSource(m.map), why))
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
                    char key[128];
                    std::snprintf(key, sizeof(key), "%s %dx%d %s %zu %d", run.variant, run.width, run.height, m.map, s,
                                  turn);
                    hashes[key] = HashText(scene);
                }
            nvtest::LeaveFrameVariant();
        }
        RSW_Mod_FreeAll();
        R_ShutdownImages();
        R_WorldShutdown();
    }
    return hashes;
}

// Effect frames: the particle lists and sprites at the sizes and video modes
// whose particle sizes and clipping differ, with each drawer set.
struct effectrun_s {
    const char *variant;
    int         width, height;
    const char *vid_mode;  // sets the particles' scale and point size
};
constexpr effectrun_s kEffectRuns[] = {
    {"plain565", 640, 480, "3"}, {"mmx565", 640, 480, "3"},     {"plain555", 640, 480, "3"},
    {"plain565", 320, 240, "0"}, {"plain565", 1280, 1024, "6"},
};

// The scene's own camera, turned so the edges cut the effects, and nearer.
nvtest::camera_s EffectView(nvtest::camera_s c, int view)
{
    if (view == 1 || view == 2)
        c.angles[1] += view == 1 ? -40 : 40;
    if (view == 3)
        c.origin[0] += 90;
    return c;
}

// "effects variant WxH mode scene view" -> hash-pixels.
std::map<std::string, std::string> DrawEffects(std::string *why)
{
    std::map<std::string, std::string> hashes;
    if (!nvtest::LoadWorldMap("gallery", nvtest::FrameMapSource("gallery"), why))
        return {};
    RSW_R_SetSky("desert", 0, vec3_origin);
    RSW_Draw_InitLocal();
    nvtest::spritescene_s sprites = nvtest::SpriteScene();
    for (model_s *m : sprites.models)
        if (!m) {
            *why = "a sprite of the scene did not load";
            return {};
        }
    const nvtest::particlescene_s scenes[] = {nvtest::BloodScene(), nvtest::FountainScene()};
    for (const effectrun_s &run : kEffectRuns) {
        Cvar_Set("vid_mode", run.vid_mode);
        nvtest::FrameScene scene(run.width, run.height, Variant(run.variant).is565);
        nvtest::UseFrameVariant(Variant(run.variant), run.width, run.height);
        R_LoadParticles();
        auto draw = [&](const char *name, const nvtest::camera_s &camera, const std::vector<rparticle_s> *particles,
                        std::vector<rentity_s *> *alpha) {
            for (int view = 0; view < 4; view++) {
                std::fill(scene.depth.begin(), scene.depth.end(), int16_t(0));
                R_SetFrameBuffer(scene.pixels.data(), scene.width, scene.height, scene.width, scene.is565);
                R_SetDepthBuffer(scene.depth.data());
                rf.PixelsDrawn = 0;
                nvtest::DrawParticleFrame(nvtest::ViewAt(EffectView(camera, view), 0, 0, run.width, run.height),
                                          particles, alpha);
                R_SetDepthBuffer(nullptr);
                char key[128];
                std::snprintf(key, sizeof(key), "effects %s %dx%d %s %s %d", run.variant, run.width, run.height,
                              run.vid_mode, name, view);
                // the pixels the span drawers were given: the frame's coverage figure
                hashes[key] = HashText(scene) + "-" + std::to_string(rf.PixelsDrawn);
            }
        };
        for (const nvtest::particlescene_s &p : scenes)
            draw(p.name, p.camera, &p.particles, nullptr);
        draw("sprites", sprites.camera, nullptr, &sprites.alpha);
        nvtest::LeaveFrameVariant();
    }
    Cvar_Set("vid_mode", "3");
    R_LoadParticles();
    RSW_Mod_FreeAll();
    R_ShutdownImages();
    R_WorldShutdown();
    return hashes;
}

// Compares `hashes` with the capture `file`, or writes it when asked.
void CheckAgainstCapture(const std::map<std::string, std::string> &hashes, const std::string &file)
{
    if (const char *out = std::getenv("NV_FRAME_HASH_CAPTURE")) {
        std::ofstream f(std::string(out) + "/" + file);
        for (const auto &[key, hash] : hashes)
            f << key << " " << hash << "\n";
        GTEST_SKIP() << "capture written to " << out << "/" << file;
    }

    std::ifstream                      in(kCaptures + file);
    std::map<std::string, std::string> captured;
    std::string                        line;
    while (std::getline(in, line)) {
        const size_t cut = line.rfind(' ');
        if (cut != std::string::npos)
            captured[line.substr(0, cut)] = line.substr(cut + 1);
    }
    ASSERT_EQ(captured.size(), hashes.size()) << "the capture " << kCaptures + file << " does not cover the path";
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

TEST(FrameHash, EveryFrameOfThePathMatchesTheCapturePixelForPixel)
{
    std::string why;
    const auto  hashes = DrawPath(&why);
    ASSERT_FALSE(hashes.empty()) << why;
    CheckAgainstCapture(hashes, "frame_hashes.txt");
}

// On one thread and with the particle helpers alike.
TEST(FrameHash, ParticleAndSpriteFramesMatchTheCapturePixelForPixel)
{
    for (const char *helpers : {"0", "3"}) {
        SCOPED_TRACE(std::string("particle helper threads: ") + helpers);
        Cvar_Set("sw_threads", helpers);
        std::string why;
        const auto  hashes = DrawEffects(&why);
        ASSERT_FALSE(hashes.empty()) << why;
        CheckAgainstCapture(hashes, "effect_hashes.txt");
    }
    Cvar_Set("sw_threads", "0");
    R_StopParticleThreads();
}

}  // namespace
