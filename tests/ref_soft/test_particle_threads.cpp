// Particles drawn by the helper threads, set up in pieces and blended in
// bands of rows, must leave the frame, the depth and the pixel count that
// one thread leaves: for random lists of every kind (points, pictures,
// added pictures), sizes from a pixel to past the screen, places across the
// band and screen edges, both ways of starting (with the frame's view, or
// when the list is drawn), each drawer set and layout and two screen sizes.
#include "ref_soft/r_span.h"
#include "ref_soft/rw_local.h"
#include "support/ref_data_fixture.h"
#include "support/ref_world.h"

#include <random>
#include <string>
#include <vector>

namespace {

struct frame_s {
    std::vector<uint16_t> pixels;
    std::vector<int16_t>  depth;
    int                   drawn = 0;
};

// Random particles around the camera: `huge` of every eight are screen
// filling when near, so the pieces' span records fill and a list takes
// several passes.
std::vector<rparticle_s> RandomList(std::mt19937 &rng, int count, int huge)
{
    std::uniform_real_distribution<float> x(-700, 200), y(-200, 500), z(-60, 300), unit(0, 1);
    std::vector<rparticle_s>              list;
    for (int i = 0; i < count; i++) {
        rparticle_s p{{x(rng), y(rng), z(rng)}, {byte(unit(rng) * 255), 200, 90, byte(1 + unit(rng) * 254)}, 0, 0};
        p.scale = 0.2f + unit(rng) * unit(rng) * 60;
        if (i % 8 < huge)
            p.scale *= 12;
        p.type = i % 3 == 0 ? PARTICLE_POINT : uint32_t(rng() % MAX_PARTICLE_PICS);
        list.push_back(p);
    }
    return list;
}

TEST(ParticleThreads, BandsGiveTheOneThreadFrameDepthAndCountForEveryListSetAndLayout)
{
    std::string why;
    ASSERT_TRUE(nvtest::LoadWorldMap("tworooms", nvtest::DemoMapSource("tworooms"), &why)) << why;
    RSW_Draw_InitLocal();
    const nvtest::camera_s camera{"room A", {-420, 120, 100}, {0, 10, 0}};
    std::mt19937           rng(7676);

    struct case_s {
        const char *what;
        int         count, huge;
        bool        additive;
    };
    const case_s cases[] = {
        {"a long list", 3000, 0, false},
        {"a long added list", 1500, 0, true},
        {"screen-filling squares over several rounds", 3000, 8, false},
        {"just past the short list", 300, 1, false},
    };
    struct set_s {
        const char *what;
        bool        mmx, is565;
        int         width, height;
    };
    const set_s sets[] = {{"plain 5-6-5", false, true, 640, 480},
                          {"MMX 5-6-5", true, true, 320, 240},
                          {"plain 5-5-5", false, false, 320, 240}};
    int         lists = 0;
    for (const set_s &set : sets)
        for (const case_s &c : cases)
            for (float yaw : {0.0f, 40.0f, -130.0f}) {
                SCOPED_TRACE(std::string(set.what) + ", " + c.what + ", turned " + std::to_string(int(yaw)));
                const std::vector<rparticle_s> list = RandomList(rng, c.count, c.huge);
                nvtest::camera_s               view = camera;
                view.angles[1] += yaw;
                R_SetPixelFormat(set.is565);
                SetupSpanRoutines(set.mmx, set.is565);
                R_InitCaches(set.width, set.height);
                auto draw = [&](const char *helpers, bool started) {
                    Cvar_Set("sw_threads", helpers);
                    frame_s f{std::vector<uint16_t>(size_t(set.width) * set.height),
                              std::vector<int16_t>(size_t(set.width) * set.height)};
                    R_SetFrameBuffer(f.pixels.data(), set.width, set.height, set.width, set.is565);
                    R_SetDepthBuffer(f.depth.data());
                    const viewparms_s v = nvtest::ViewAt(view, 0, 0, set.width, set.height);
                    RSW_R_SetupFrame(v);
                    if (started)
                        R_StartParticles(int(list.size()), list.data(), c.additive);
                    R_DrawWorld(worldview_s{nullptr, v.time, v.rdflags, {}});
                    rf.PixelsDrawn = 0;
                    R_DrawParticles(int(list.size()), list.data(), c.additive);
                    f.drawn = rf.PixelsDrawn;
                    R_SetDepthBuffer(nullptr);
                    return f;
                };
                const frame_s one = draw("0", false), later = draw("3", false), started = draw("5", true);
                for (const frame_s *f : {&later, &started}) {
                    int differ = 0;
                    for (size_t i = 0; i < one.pixels.size(); i++)
                        differ += one.pixels[i] != f->pixels[i] || one.depth[i] != f->depth[i];
                    EXPECT_EQ(differ, 0) << (f == &later ? "bands" : "bands of a started list")
                                         << ": pixels that differ";
                    EXPECT_EQ(f->drawn, one.drawn) << "pixels handed to the drawers";
                }
                lists += one.drawn > set.width * set.height / 4;
            }
    EXPECT_GE(lists, 18) << "lists that cover much of the screen";
    Cvar_Set("sw_threads", "0");
    R_StopParticleThreads();
    R_SetPixelFormat(true);
    SetupSpanRoutines(false, true);
    D_FreeCaches();
}

// Helpers come and go with the variable and the renderer, and a started
// list the frame never draws is let go, leaving the next frame as it was.
TEST(ParticleThreads, HelpersFollowTheVariableAndAnUndrawnStartIsDropped)
{
    std::string why;
    ASSERT_TRUE(nvtest::LoadWorldMap("tworooms", nvtest::DemoMapSource("tworooms"), &why)) << why;
    RSW_Draw_InitLocal();
    std::mt19937                   rng(76);
    const std::vector<rparticle_s> list = RandomList(rng, 2000, 0), other = RandomList(rng, 2000, 0);
    const nvtest::camera_s         camera{"room A", {-420, 120, 100}, {0, 10, 0}};
    constexpr int                  W = 320, H = 240;
    R_InitCaches(W, H);
    auto draw = [&](const std::vector<rparticle_s> &drawn, const std::vector<rparticle_s> *started) {
        frame_s f{std::vector<uint16_t>(size_t(W) * H), std::vector<int16_t>(size_t(W) * H)};
        R_SetFrameBuffer(f.pixels.data(), W, H, W, true);
        R_SetDepthBuffer(f.depth.data());
        const viewparms_s v = nvtest::ViewAt(camera, 0, 0, W, H);
        RSW_R_SetupFrame(v);
        if (started)
            R_StartParticles(int(started->size()), started->data(), false);
        R_DrawWorld(worldview_s{nullptr, v.time, v.rdflags, {}});
        rf.PixelsDrawn = 0;
        R_DrawParticles(int(drawn.size()), drawn.data(), false);
        f.drawn = rf.PixelsDrawn;
        R_SetDepthBuffer(nullptr);
        return f;
    };
    Cvar_Set("sw_threads", "0");
    const frame_s one = draw(list, nullptr);
    for (const char *helpers : {"2", "0", "7", "1"}) {
        SCOPED_TRACE(std::string("helpers ") + helpers);
        Cvar_Set("sw_threads", helpers);
        // another list started, then dropped when this one is drawn
        const frame_s f = draw(list, &other);
        EXPECT_TRUE(f.pixels == one.pixels && f.depth == one.depth) << "the frame differs";
        EXPECT_EQ(f.drawn, one.drawn);
        // a start the frame never draws, then a renderer restart
        R_StartParticles(int(other.size()), other.data(), false);
        R_DropStartedParticles();
        R_StartParticles(int(other.size()), other.data(), false);
        R_StopParticleThreads();
        const frame_s again = draw(list, &list);
        EXPECT_TRUE(again.pixels == one.pixels && again.depth == one.depth) << "the frame after a restart differs";
    }
    Cvar_Set("sw_threads", "0");
    R_StopParticleThreads();
    D_FreeCaches();
}

}  // namespace
