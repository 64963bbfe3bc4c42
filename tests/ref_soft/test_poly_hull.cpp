// Translucent 32-bit polygons leave out what cannot change a pixel: texels
// below the blend's floor, rows above and below a picture's strong part,
// squares wholly outside the view. Random particles drawn that way must give
// the frame, the depth and the pixel count the whole polygons give, for each
// drawer set and pixel layout.
#include "ref_soft/r_poly_local.h"
#include "ref_soft/rw_local.h"
#include "support/ref_data_fixture.h"
#include "support/ref_world.h"

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct frame_s {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kWidth) * kHeight);
    std::vector<int16_t>  depth = std::vector<int16_t>(size_t(kWidth) * kHeight);
    int                   drawn = 0;
};

// A particle as the renderer's particle drawer builds it, through the
// polygon path whole: no hull and no early leaving out.
void DrawWhole(const rparticle_s &p)
{
    image_s *image = R_ParticlePicture(int(p.type), false);
    if (!image)
        return;
    const float A = p.scale / particle_scale;
    const float w = float(image->width), h = float(image->height);
    r_polydesc.texture = image->pixels;
    r_polydesc.texwidth = image->width;
    r_polydesc.texheight = image->height;
    r_polydesc.alpha_hull = nullptr;
    pal = nullptr;
    s_scaleS = s_scaleT = 2 * A / w;
    const float corners[4][4] = {{-1, 1, 0, 0}, {1, 1, w, 0}, {1, -1, w, h}, {-1, -1, 0, h}};
    for (int i = 0; i < 4; i++) {
        vec3_t c;
        VectorMA(p.origin, corners[i][0] * A, vright, c);
        VectorMA(c, corners[i][1] * A, vup, c);
        for (int k = 0; k < 3; k++)
            r_clip_verts[0][i][k] = c[k];
        r_clip_verts[0][i][3] = corners[i][2];
        r_clip_verts[0][i][4] = corners[i][3];
    }
    r_polydesc.numverts = 4;
    r_polydesc.dist = DotProduct(r_polydesc.normal, r_clip_verts[0][0]);
    const uint32_t colour = uint32_t(p.color[3]) << 24 | uint32_t(p.color[2]) << 16 | uint32_t(p.color[1]) << 8 |
                            p.color[0];
    R_ClipAndDrawPoly(0x400000, colour, 1, 0);
}

TEST(PolyHull, CutParticlesGiveTheFrameDepthAndCountOfWholeOnesForEverySetAndLayout)
{
    std::string why;
    ASSERT_TRUE(nvtest::LoadWorldMap("tworooms", nvtest::DemoMapSource("tworooms"), &why)) << why;
    RSW_Draw_InitLocal();
    R_InitCaches(kWidth, kHeight);
    const nvtest::camera_s camera{"room A", {-420, 120, 100}, {0, 10, 0}};

    // Alphas over the whole range (below 16 the plain set changes nothing),
    // sizes from a few pixels to past the screen, places in and out of view.
    std::mt19937                          rng(76);
    std::uniform_real_distribution<float> x(-400, 200), y(-250, 450), z(-40, 260), scale(0.2f, 40), unit(0, 1);
    std::vector<rparticle_s>              particles;
    for (int i = 0; i < 600; i++) {
        rparticle_s p{{x(rng), y(rng), z(rng)}, {255, 200, 160, byte(unit(rng) * 255)}, scale(rng), 0};
        p.type = uint32_t(i % MAX_PARTICLE_PICS);
        if (i % 5 == 0)
            p.scale *= 6;
        particles.push_back(p);
    }

    struct set_s {
        const char *what;
        bool        mmx, is565;
    };
    const set_s sets[] = {{"plain 5-6-5", false, true}, {"MMX 5-6-5", true, true}, {"plain 5-5-5", false, false}};
    for (const set_s &set : sets)
        for (float yaw : {0.0f, 35.0f, -50.0f, 180.0f}) {
            SCOPED_TRACE(std::string(set.what) + ", turned " + std::to_string(int(yaw)));
            R_SetPixelFormat(set.is565);
            SetupSpanRoutines(set.mmx, set.is565);
            nvtest::camera_s c = camera;
            c.angles[1] += yaw;
            auto draw = [&](bool cut) {
                frame_s f;
                R_SetFrameBuffer(f.pixels.data(), kWidth, kHeight, kWidth, set.is565);
                R_SetDepthBuffer(f.depth.data());
                nvtest::DrawWorldView(nvtest::ViewAt(c, 0, 0, kWidth, kHeight));
                rf.PixelsDrawn = 0;
                if (cut) {
                    R_DrawParticles(int(particles.size()), particles.data(), false);
                } else {
                    r_polydesc = polydesc_s{};
                    VectorCopy(vright, r_polydesc.saxis);
                    VectorNegate(vup, r_polydesc.taxis);
                    VectorCopy(vpn, r_polydesc.normal);
                    VectorCopy(r_origin, r_polydesc.eye);
                    for (const rparticle_s &p : particles)
                        DrawWhole(p);
                    s_scaleS = s_scaleT = 1;
                }
                f.drawn = rf.PixelsDrawn;
                R_SetDepthBuffer(nullptr);
                return f;
            };
            const frame_s cut = draw(true), whole = draw(false);
            int           differ = 0;
            for (size_t i = 0; i < cut.pixels.size(); i++)
                differ += cut.pixels[i] != whole.pixels[i] || cut.depth[i] != whole.depth[i];
            EXPECT_EQ(differ, 0) << "pixels that differ";
            EXPECT_EQ(cut.drawn, whole.drawn) << "pixels handed to the drawers";
            if (yaw == 0) {
                EXPECT_GT(whole.drawn, 10000) << "a view full of particles";
            }
        }
    R_SetPixelFormat(true);
    SetupSpanRoutines(false, true);
    D_FreeCaches();
}

}  // namespace
