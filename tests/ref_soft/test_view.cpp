// The view set-up: projection, particle sizes, mip settings, frustum planes
// and their box corners, and the menu view's clear.
#include "support/ref_data_fixture.h"

namespace {

using nvtest::GuardedBuffer;
using nvtest::RefDataTest;
using RefView = nvtest::RefDataTest;

// Zeroed fields mean eye at the origin, no turn and rectangle at (0, 0); tests that need otherwise
// set them before the set-up call.
viewparms_s MenuView(int w, int h, float fov = 90)
{
    viewparms_s v{};
    v.width = w;
    v.height = h;
    v.fov_x = fov;
    v.fov_y = fov * 0.75f;
    v.rdflags = RDF_NO_WORLD;
    return v;
}

TEST_F(RefView, ProjectionOfAFullScreenView)
{
    GuardedBuffer fb(640, 480, true);
    RSW_R_SetupFrame(MenuView(640, 480));
    // Half of 640 over tan 45 is 320. The vertical scale is the same, so it does not come from
    // fov_y: 240 over tan 33.75 would be about 359.
    EXPECT_FLOAT_EQ(xscale, 320);
    EXPECT_FLOAT_EQ(yscale, 320);
    // Half the size less half a pixel, so that whole numbers stand for pixel centres.
    EXPECT_FLOAT_EQ(xcenter, 319.5f);
    EXPECT_FLOAT_EQ(ycenter, 239.5f);
    EXPECT_FLOAT_EQ(scale_for_mip, 320);
    EXPECT_EQ(r_refdef.vrectright, 640);
    EXPECT_EQ(r_refdef.vrectbottom, 480);
    // Rows are a buffer stride apart, spare columns included, not a view width.
    EXPECT_EQ(d_scantable[3], 3 * (640 + GuardedBuffer::kSpare));
    EXPECT_TRUE(fb.GuardsIntact());
}

TEST_F(RefView, ParticleSizesFollowTheViewWidth)
{
    GuardedBuffer fb(640, 480, true);
    struct Case {
        int width, pix_min, pix_max, pix_shift;
    };
    // The sizes fit width / 320, at least 1, and width / 80: 640 gives 2 and 8, and 100 gives 1
    // and 1.
    for (Case c : {Case{320, 1, 4, 7}, Case{640, 2, 8, 6}, Case{100, 1, 1, 8}}) {
        SCOPED_TRACE(c.width);
        RSW_R_SetupFrame(MenuView(c.width, 200));
        EXPECT_EQ(d_pix_min, c.pix_min);
        EXPECT_EQ(d_pix_max, c.pix_max);
        EXPECT_EQ(d_pix_shift, c.pix_shift);
        EXPECT_EQ(d_vrectright_particle, c.width - c.pix_max);
    }
}

TEST_F(RefView, MipCapIsClampedAndMipScaleScalesTheSteps)
{
    GuardedBuffer fb(64, 64, true);
    struct Case {
        const char *cap;
        int         minmip;
    };
    for (Case c : {Case{"5", 3}, Case{"-1", 0}, Case{"2", 2}}) {
        Cvar_Set("sw_mipcap", c.cap);
        RSW_R_SetupFrame(MenuView(64, 64));
        EXPECT_EQ(d_minmip, c.minmip) << c.cap;
    }
    Cvar_Set("sw_mipscale", "2");
    RSW_R_SetupFrame(MenuView(64, 64));
    // Doubling the scale gives 2, 0.8 and 0.4, so the steps at scale 1 are 1, 0.4 and 0.2.
    EXPECT_FLOAT_EQ(d_scalemip[0], 2.0f);
    EXPECT_FLOAT_EQ(d_scalemip[1], 0.8f);
    EXPECT_FLOAT_EQ(d_scalemip[2], 0.4f);
}

TEST_F(RefView, FrustumPlanesHoldWhatTheViewSeesAndCornersMatchTheirNormals)
{
    GuardedBuffer fb(320, 240, true);
    viewparms_s   v = MenuView(320, 240, 90);
    v.vieworg[0] = 100, v.vieworg[1] = -50, v.vieworg[2] = 30;
    v.viewangles[1] = 45;  // yaw
    RSW_R_SetupFrame(v);
    // Above zero is the side the normal points to, which is the inside of the view.
    auto side = [](int plane, const vec3_t p) {
        return DotProduct(p, view_clipplanes[plane].normal) - view_clipplanes[plane].dist;
    };
    vec3_t ahead, behind, left;
    for (int k = 0; k < 3; k++) {
        ahead[k] = v.vieworg[k] + 100 * vpn[k];
        behind[k] = v.vieworg[k] - 100 * vpn[k];
        // At 90 degrees the view reaches 100 sideways at depth 100, so 300 is well past the left
        // edge.
        left[k] = v.vieworg[k] + 100 * vpn[k] - 300 * vright[k];
    }
    for (int p = 0; p < 4; p++)
        EXPECT_GT(side(p, ahead), 0) << p;
    bool outside = false;
    for (int p = 0; p < 4; p++)
        outside |= side(p, behind) < 0;
    EXPECT_TRUE(outside);
    EXPECT_LT(side(0, left), 0);  // beyond the left edge only
    EXPECT_GT(side(1, left), 0);
    for (int p = 0; p < 4; p++)
        for (int a = 0; a < 3; a++) {
            // The first three entries pick the box corner farthest along the normal, the last
            // three the opposite one. A positive x gives 3 first and 0 in the fourth place.
            bool neg = view_clipplanes[p].normal[a] < 0;
            EXPECT_EQ(pfrustum_indexes[p][a], neg ? a : a + 3);
            EXPECT_EQ(pfrustum_indexes[p][a + 3], neg ? a + 3 : a);
        }
    EXPECT_TRUE(view_clipplanes[0].leftedge);
    EXPECT_TRUE(view_clipplanes[1].rightedge);
}

TEST_F(RefView, AMenuViewIsClearedAndItsDepthPutBehindEverything)
{
    GuardedBuffer      fb(100, 80, true, 0x1234);
    std::vector<short> depth(100 * 80, 5);
    R_SetDepthBuffer(depth.data());
    Cvar_Set("sw_clearcolor", "200");
    viewparms_s v = MenuView(40, 30);
    v.x = 10, v.y = 20;
    RSW_R_SetupFrame(v);
    // The whole 100 by 80 buffer loses its 5s, not just the 40 by 30 view.
    for (short d : depth)
        ASSERT_EQ(d, -1);
    uint16_t clear = R_PackRGB(200, 200, 200);
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 100; x++) {
            bool in = x >= 10 && x < 50 && y >= 20 && y < 50;
            ASSERT_EQ(fb.At(x, y), in ? clear : 0x1234) << x << ", " << y;
        }
    EXPECT_TRUE(fb.GuardsIntact());
    // The vector dies with the test, so the renderer must let go of it first.
    R_SetDepthBuffer(nullptr);
}

}  // namespace
