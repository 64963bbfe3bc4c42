// Surface drawing on synthetic spans and on the forged demo maps: the span
// drawers' texel walk, clamps and depth, the background and sky depths, the
// turbulent drawer's wrap, the surface cache's reuse, rebuilds and eviction
// under a starved pool, light styles and dynamic lights in the light block,
// the light level under the player, and the sky box with its stand-in.
#include "support/ref_data_fixture.h"
#include "support/ref_world.h"

#include "ref_soft/r_surf_local.h"
#include "ref_soft/rw_local.h"

#include <set>

namespace {

using nvtest::camera_s;
using nvtest::GuardedBuffer;

// A frame buffer with its depth buffer, the row table set as the view
// set-up sets it.
struct Screen {
    // The frame buffer is declared ahead of the depth so that it exists before the constructor
    // body copies vid's buffer and row length into the drawers' globals.
    GuardedBuffer        fb;
    std::vector<int16_t> depth;
    // The depth starts as 0x5555 so that a pixel the drawer skipped cannot pass for one of the
    // depths the tests expect. The drawers work through globals, so the last Screen built is the
    // one drawn to, and destroying a Screen leaves the depth buffer null. Build a test's Screen
    // after an earlier one has gone.
    Screen(int w, int h, bool is565 = true) : fb(w, h, is565), depth(size_t(w) * h, 0x5555)
    {
        R_SetDepthBuffer(depth.data());
        d_viewbuffer = vid.buffer;
        d_zwidth = w;
        // Depth is 16 bits a pixel, so a row is two bytes times the width, with no padding.
        d_zrowbytes = w * 2;
        for (int y = 0; y < h; y++)
            d_scantable[y] = y * vid.rowpixels;
    }
    ~Screen() { R_SetDepthBuffer(nullptr); }
    // Depths are stored signed. The cast keeps values from 0x8000 up from turning negative when
    // compared with unsigned expectations.
    uint16_t Z(int x, int y) const { return uint16_t(depth[size_t(y) * fb.Width() + x]); }
};

// A 64 x 64 texture whose texel is its own index.
struct IndexTexture {
    std::vector<uint16_t> texels = std::vector<uint16_t>(64 * 64);
    // The texel at column s, row t reads t * 64 + s, so one pixel on the screen tells both
    // coordinates it was fetched from. The largest value is 4095, which 16 bits hold. The drawers
    // keep a pointer into this vector, so the texture must outlive the drawing.
    IndexTexture()
    {
        for (size_t i = 0; i < texels.size(); i++)
            texels[i] = uint16_t(i);
        cacheblock = texels.data();
        cachewidth = 64;
    }
};

// Gradients of a plane facing the eye at depth 1 where s grows one texel
// a pixel from `s0` and t is the line number.
void FlatGradients(float s0, float zi = 1)
{
    // Texture and depth have separate 1/z planes. This one divides s and t, and the one ending in
    // _z gives the depth written, which lets a test slope the depth without disturbing the texels.
    d_ziorigin = zi, d_zistepu = d_zistepv = 0;
    d_ziorigin_z = zi, d_zistepu_z = d_zistepv_z = 0;
    // The drawer interpolates s/z and divides by 1/z, so s comes out as (s0 * zi + u * zi) / zi =
    // s0 + u. With s0 = 66 and zi = 0.25 the origin is 16.5, and 16.5 / 0.25 gives 66 back at
    // pixel 0.
    d_sdivzorigin = s0 * zi, d_sdivzstepu = zi, d_sdivzstepv = 0;
    d_tdivzorigin = 0, d_tdivzstepu = 0, d_tdivzstepv = zi;
    sadjust = tadjust = 0;
    // The extents are 16.16 fixed point. One unit under 64 << 16 is the last position whose whole
    // part is still 63, so a clamp to it lands on the last texel and not one past it.
    bbextents = bbextentt = (64 << 16) - 1;
}

TEST(SpanDrawer, DrawsTheTexelsAlongEachSpanWithItsGroupsOfSixteen)
{
    nvtest::StartRefData();
    struct Case {
        const char *what;
        int         u, v, count;
        float       s0;
        int         first, last;  // texel columns at the span's ends
        int         slack;        // the last group's division may land a hair short
    };
    // The texel column is s0 + u before the clamp. The span at u = 40 with s0 = 30 covers 70 to 89
    // and is held at 63, while s0 = -20 covers -20 to -9 and is held at 0.
    const Case cases[] = {
        {"one pixel takes the texel at its start", 5, 2, 1, 0, 5, 5, 0},
        {"seventeen pixels: a group and one more", 3, 4, 17, 0, 3, 19, 0},
        {"exactly sixteen", 0, 1, 16, 0, 0, 15, 1},
        {"below zero held at the block's edge", 0, 3, 12, -20, 0, 0, 0},
        {"past the block's end held at its last texel", 40, 5, 20, 30, 63, 63, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Screen       screen(80, 8);
        IndexTexture tex;
        FlatGradients(c.s0);
        span_s span{c.u, c.v, c.count, nullptr};
        D_DrawSpans16(&span);
        EXPECT_EQ(screen.fb.At(c.u, c.v), uint16_t(c.v * 64 + c.first));
        const int last = screen.fb.At(c.u + c.count - 1, c.v) - c.v * 64;
        EXPECT_LE(last, c.last);
        EXPECT_GE(last, c.last - c.slack);
        // Texels may repeat but must not step back, which would show a group of sixteen starting
        // from a wrong s even when both ends of the span are right.
        for (int i = 1; i < c.count; i++)
            ASSERT_GE(screen.fb.At(c.u + i, c.v), screen.fb.At(c.u + i - 1, c.v)) << i;
        EXPECT_EQ(screen.fb.At(c.u + c.count, c.v), 0) << "one past the span";
        if (c.u > 0) {
            EXPECT_EQ(screen.fb.At(c.u - 1, c.v), 0) << "one before the span";
        }
        EXPECT_TRUE(screen.fb.GuardsIntact());
    }
}

// A span nearer than depth 2 is written flat; the next span of the same
// surface still gets its own sloped depth.
TEST(SpanDrawer, ANearSpanIsFlatAndTheSpansAfterItKeepTheirDepthStep)
{
    nvtest::StartRefData();
    Screen       screen(64, 4);
    IndexTexture tex;
    FlatGradients(0);
    d_ziorigin_z = 0.1f, d_zistepu_z = 0.001f, d_zistepv_z = 0.3f;  // line 2 and below are nearer than 2
    span_s far_after{4, 0, 20, nullptr};
    // The near span comes first in the chain. A drawer that zeroed its depth step for the flat
    // span and failed to bring it back would draw the far span flat as well.
    span_s near{4, 2, 20, &far_after};
    D_DrawZSpans_16_ga(&near);
    for (int i = 0; i < 20; i++)
        ASSERT_EQ(screen.Z(4 + i, 2), 0x4000) << i;
    // The expected values repeat the drawer's fixed point walk: 1/z times 2^31, rounded to
    // nearest, stepped once a pixel, with the top 16 bits stored. At u = 4 the start is 0.104,
    // which is stored as 3407, and each pixel adds about 32.8.
    const int32_t step = int32_t(std::nearbyint(0.001 * 2147483648.0));
    int32_t       izi = int32_t(std::nearbyint(double(0.1f + 4 * 0.001f) * 2147483648.0));
    for (int i = 0; i < 20; i++, izi += step)
        ASSERT_EQ(screen.Z(4 + i, 0), uint16_t(uint32_t(izi) >> 16)) << i;
    EXPECT_NE(screen.Z(4, 0), screen.Z(23, 0));
}

TEST(SpanDrawer, TheBackgroundTakesTheClearGreyAtItsDepthAndTheSkyIsInfinitelyFar)
{
    nvtest::StartRefData();
    Screen     screen(40, 4);
    scansurf_s bg{};
    bg.flags = FACE_BACKGROUND;
    span_s span{2, 1, 30, nullptr};
    bg.spans = &span;
    Cvar_Set("sw_clearcolor", "200");
    D_BeginSurfaces();
    D_DrawSurface(&bg);
    // 200 >> 3 is 25, placed in the three fields at bits 0, 5 and 10: 25 + 800 + 25600 = 26425.
    const int c = 200 >> 3;
    EXPECT_EQ(screen.fb.At(2, 1), uint16_t(c | c << 5 | c << 10));
    EXPECT_EQ(screen.fb.At(31, 1), uint16_t(c | c << 5 | c << 10));
    EXPECT_EQ(screen.Z(2, 1), BACKGROUND_DEPTH);
    EXPECT_EQ(screen.Z(31, 1), BACKGROUND_DEPTH);
    // Console variables outlive the test, so the grey is set back to 2 before anything else draws
    // a background.
    Cvar_Set("sw_clearcolor", "2");

    // Sky spans are written with the zero depth plane.
    IndexTexture tex;
    FlatGradients(0);
    // Just the depth plane is zeroed. The 1/z used for the texture stays at 1, as s and t are
    // still divided by it.
    d_ziorigin_z = d_zistepu_z = d_zistepv_z = 0;
    span_s sky{0, 3, 40, nullptr};
    D_DrawSpans16(&sky);
    EXPECT_EQ(screen.Z(0, 3), SKY_DEPTH);
    EXPECT_EQ(screen.Z(39, 3), SKY_DEPTH);
}

TEST(TurbulentDrawer, WrapsInsideItsTextureAndStepsDepthAcrossSegments)
{
    nvtest::StartRefData();
    struct Case {
        const char *what;
        int         count;
        float       s0;
        int         first, last;
    };
    // Columns are s after the clamp at zero and the wrap at 64. Starting at 66, four pixels reach
    // 69, which wraps to columns 2 to 5. Starting at -30, three pixels reach -28 and all hold at
    // column 0; wrapping first would have given 34.
    const Case cases[] = {
        {"one pixel at the span's own s", 1, 7, 7, 7},
        {"seventeen pixels", 17, 0, 0, 16},
        {"s past the texture's width wraps", 4, 66, 2, 5},
        {"s below zero is held at zero before the wrap", 3, -30, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Screen       screen(32, 2);
        IndexTexture tex;
        FlatGradients(c.s0, 0.25f);
        d_zistepu_z = 0.001f;
        // With the 64 texel extents of FlatGradients, s = 66 would be clamped to 63 and the wrap
        // would never be exercised. 16384 << 16 is 2^30, which still fits a signed 32 bit number.
        bbextents = bbextentt = (16384 << 16) - 1;  // turbulent faces reach far past their texture
        span_s span{0, 1, c.count, nullptr};
        Turbulent8(&span, 64);
        EXPECT_EQ(screen.fb.At(0, 1), uint16_t(64 + c.first));
        EXPECT_EQ(screen.fb.At(c.count - 1, 1), uint16_t(64 + c.last));
        const int32_t izi = int32_t(0.25 * 2147483648.0), step = int32_t(0.001f * 2147483648.0);
        EXPECT_EQ(screen.Z(0, 1), uint16_t(uint32_t(izi) >> 16));
        // The seventeenth pixel is the first of a second segment, so its depth is right only if
        // the step was carried over the boundary. 0.25 is stored as 8192, and sixteen steps of
        // 0.001 add 524, giving 8716.
        if (c.count == 17) {
            EXPECT_EQ(screen.Z(16, 1), uint16_t(uint32_t(izi + 16 * step) >> 16));
        }
        EXPECT_TRUE(screen.fb.GuardsIntact());
    }
}

// The view set-up of a view without a world, for the gradient and mip rules.
void PlainView(float time = 0)
{
    viewparms_s v{};
    // The two angles give square pixels: half the height over half the width is 24 / 32 = 0.75,
    // and twice the angle with that tangent is 73.74 degrees.
    v.width = 64, v.height = 48, v.fov_x = 90, v.fov_y = 73.74f, v.time = time, v.rdflags = RDF_NO_WORLD;
    RSW_R_SetupFrame(v);
}

TEST(SpanDrawer, MipLevelsFollowTheScaleThresholdsTheCapAndTheScaleVariable)
{
    nvtest::StartRefData();
    Screen screen(64, 48);
    struct Case {
        const char *cap, *mipscale;
        float       scale;
        int         level;
    };
    // The cap is a lower bound on the level: with cap 2 a scale of 1.5 gives level 2, but 0.1
    // still gives 3. Caps outside the range are held to 0 and 3. A mip scale of 2 makes coarser
    // levels start sooner, so 1.5 moves from level 0 to level 1.
    const Case cases[] = {
        {"0", "1", 1.5f, 0}, {"0", "1", 1.0f, 0}, {"0", "1", 0.5f, 1}, {"0", "1", 0.3f, 2},
        {"0", "1", 0.1f, 3}, {"2", "1", 1.5f, 2}, {"2", "1", 0.5f, 2}, {"2", "1", 0.1f, 3},
        {"0", "2", 1.5f, 1}, {"0", "2", 0.5f, 2}, {"9", "1", 1.5f, 3}, {"-4", "1", 1.5f, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("cap ") + c.cap + " scale " + c.mipscale + " at " + std::to_string(c.scale));
        Cvar_Set("sw_mipcap", c.cap);
        Cvar_Set("sw_mipscale", c.mipscale);
        // The view is set up again after the variables change and before the level is asked for,
        // so each case is judged under its own settings.
        PlainView();
        EXPECT_EQ(D_MipLevelForScale(c.scale), c.level);
    }
    // Both variables go back to their plain values, since the later tests compare frames drawn at
    // them.
    Cvar_Set("sw_mipcap", "0");
    Cvar_Set("sw_mipscale", "1");
}

TEST(SpanDrawer, AFlowingFaceSlidesThirtyTwoTexelsASecondAlongItsSAxis)
{
    nvtest::StartRefData();
    Screen       screen(64, 48);
    maptexinfo_s tex{};
    tex.vecs[0][0] = 1, tex.vecs[1][1] = 1;
    // Bit 0x40 is what makes the face flow: with the flags cleared at the end of the test, sadjust
    // no longer depends on the time.
    tex.flags = 0x40;
    mapface_s face{};
    face.texinfo = &tex;
    face.extents[0] = face.extents[1] = 256;
    // Takes the s offset that D_CalcGradients leaves in the global for a given time. The eye is
    // put at the origin after the view set-up, so that the flow is the one thing that can change
    // between calls.
    auto sadjust_at = [&](float time) {
        PlainView(time);
        VectorClear(transformed_modelorg);
        D_CalcGradients(&face, 0);
        return sadjust;
    };
    const int at0 = sadjust_at(0), at1 = sadjust_at(1), at2 = sadjust_at(2);
    // sadjust is 16.16 fixed point, so 32 texels are 32 << 16. The offset falls as time goes on,
    // and after 128 texels it returns to its starting value, which keeps it from growing without
    // bound.
    EXPECT_EQ(at0 - at1, 32 << 16);
    EXPECT_EQ(at0 - at2, 64 << 16);
    EXPECT_EQ(sadjust_at(4), at0) << "128 texels every 4 seconds";
    tex.flags = 0;
    EXPECT_EQ(sadjust_at(1), at0) << "a still face";
}

TEST(SurfaceCache, AllocationRefusesBadSizesAndAPoolTooSmallIsRaisedToOneBlock)
{
    nvtest::StartRefData();
    // The override asks for a pool that cannot hold even one block, so the set-up has to enlarge
    // it and print that it did.
    Cvar_Set("sw_surfcacheoverride", "1000");
    R_InitCaches(320, 240);
    EXPECT_NE(nvtest::RefFiles::Printed().find("raised"), std::string::npos);
    // A block of 256 x 256 texels at two bytes each is 131072 bytes.
    EXPECT_GE(sc_stats.pool_bytes, 256 * 256 * 2);
    // The largest face's block always fits.
    EXPECT_NE(D_SCAlloc(256, 256 * 256 * 2), nullptr);
    EXPECT_EQ(nvtest::RefErrorOf([] { D_SCAlloc(257, 1024); }), "D_SCAlloc: bad cache width 257\n");
    EXPECT_EQ(nvtest::RefErrorOf([] { D_SCAlloc(16, 0); }), "D_SCAlloc: bad cache size 0\n");
    // The message prints decimal, and 0x40001 is 262145.
    EXPECT_EQ(nvtest::RefErrorOf([] { D_SCAlloc(16, 0x40001); }), "D_SCAlloc: bad cache size 262145\n");
    Cvar_Set("sw_surfcacheoverride", "0");
    D_FreeCaches();
    R_InitCaches(160, 120);
    // With no override the size follows the resolution, and a small screen gets the base size of
    // 12582912 bytes, already a multiple of 8192.
    EXPECT_EQ(sc_stats.pool_bytes, 4 * 0x300000);
    D_FreeCaches();
    R_InitCaches(640, 480);
    // A larger screen adds three times its pixel count: 4 * (921600 + 2953728) = 15501312, which
    // is 1892.25 pages of 8192 and is rounded up to 1893 pages, or 15507456 bytes.
    EXPECT_EQ(sc_stats.pool_bytes, (4 * (640 * 480 * 3 + 2953728) + 8191) / 8192 * 8192);
    D_FreeCaches();
}

// ---------------------------------------------------------------------------
// On the demo maps

class SurfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cvar_Set("sw_surfcacheoverride", "0");
        rf.r_newrefdef = viewdef_s{};
        rf.currententity = nullptr;
    }
    void TearDown() override
    {
        // The cache goes before the models, since its blocks are tied to faces that the models
        // own.
        D_FreeCaches();
        RSW_Mod_FreeAll();
        R_ShutdownImages();
        R_WorldShutdown();
        // Tests leave the light styles and dynamic lights pointing at arrays on their own stack.
        // Clearing the view keeps the next test from following those pointers.
        rf.r_newrefdef = viewdef_s{};
        rf.currententity = nullptr;
        const char *const defaults[][2] = {
            {"sw_surfcacheoverride", "0"}, {"r_fullbright", "0"}, {"asm_light", "1"},
            {"sw_mipscale", "1"},          {"sw_mipcap", "0"},    {"sw_nolightmaps", "0"}};
        for (const auto &d : defaults)
            Cvar_Set(d[0], d[1]);
        RSW_ShutdownFonts();
        sw.MMXActive = false;
    }
    // Each load is followed by a new set-up of the cache, so a test begins with no blocks from an
    // earlier map. A failed assertion in here returns from Load alone, and the calling test
    // carries on.
    void Load(const std::string &name)
    {
        std::string why;
        ASSERT_TRUE(nvtest::LoadWorldMap(name, nvtest::DemoMapSource(name), &why)) << why;
        R_InitCaches(320, 240);
    }
    // The loaded map's first brush entity with faces (tworooms: its door).
    static model_s *FirstBrushEntityModel()
    {
        // Submodel 0 is the world itself, so the search starts at 1.
        for (int i = 1; i < r_worldmodel->numsubmodels; i++)
            if (mod_inline[i].nummodelsurfaces)
                return &mod_inline[i];
        return nullptr;
    }
    // One frame of the world with the surface drawer.
    std::vector<uint16_t> Draw(Screen &s, const camera_s &c, float time = 0)
    {
        viewparms_s v = nvtest::ViewAt(c, 0, 0, s.fb.Width(), s.fb.Height());
        v.time = time;
        RSW_R_SetupFrame(v);
        // The lights are pushed between the view set-up and the drawing: they stamp faces with the
        // current frame number, and the drawer needs those marks when it decides which blocks to
        // rebuild.
        RSW_R_PushDlights(r_worldmodel);
        worldview_s wv{nullptr, time, 0, {}};
        R_DrawWorld(wv);
        return s.fb.Pixels();
    }
    // The first lit face drawn at the centre of the view, with its block.
    mapface_s *CentreFace(const camera_s &c)
    {
        // The recorder has to exist before the frame is drawn for the spans to be there to search.
        nvtest::SpanRecorder rec;
        // This Screen takes over the drawers' globals and leaves the depth buffer null when it
        // goes, so callers ask for the face before they build a Screen of their own.
        Screen               s(64, 48);
        Draw(s, c);
        for (const auto &sp : nvtest::SpanRecorder::Spans())
            if (sp.v == 24 && sp.u <= 32 && sp.u + sp.count > 32 && sp.face &&
                !(sp.face->flags & (FACE_SKYBOX | FACE_TURBULENT | FACE_SKY)))
                return const_cast<mapface_s *>(sp.face);
        return nullptr;
    }
};

const camera_s kRoomStart{"start", {-128, 0, 60}, {0, 0, 0}};

TEST_F(SurfTest, AnUnchangedFaceReusesItsBlockAndAChangedStyleRebuildsIt)
{
    Load("room");
    Screen                s(160, 120);
    std::vector<uint16_t> first = Draw(s, kRoomStart);
    EXPECT_GT(sc_stats.built, 0);
    // The counter is cleared after the first frame has filled the cache, so whatever it shows next
    // was built by the second frame.
    sc_stats.built = 0;
    EXPECT_EQ(Draw(s, kRoomStart), first);
    EXPECT_EQ(sc_stats.built, 0) << "nothing changed";

    // Style 0 at half of normal: every lit face is rebuilt darker.
    lightstyle_s styles[256];
    for (lightstyle_s &l : styles)
        l = {{1, 1, 1}, 3};
    // The last number is the sum of the three colours: 3 * 0.15 = 0.45.
    styles[0] = {{0.15f, 0.15f, 0.15f}, 0.45f};
    rf.r_newrefdef.light_styles = styles;
    std::vector<uint16_t> dark = Draw(s, kRoomStart);
    EXPECT_GT(sc_stats.built, 0);
    int darker = 0, brighter = 0;
    for (size_t i = 0; i < dark.size(); i++) {
        // The top five bits of a 5-6-5 pixel are its red, used here as a measure of brightness.
        darker += (dark[i] >> 11) < (first[i] >> 11);
        brighter += (dark[i] >> 11) > (first[i] >> 11);
    }
    EXPECT_GT(darker, int(dark.size()) / 2);
    EXPECT_EQ(brighter, 0);
}

TEST_F(SurfTest, ADynamicLightBrightensTheFacesItReachesThisFrameAndTheNext)
{
    Load("room");
    // Found before the test's own Screen is built, because the temporary one inside would
    // otherwise take the depth buffer away.
    mapface_s *face = CentreFace(kRoomStart);
    ASSERT_NE(face, nullptr);
    Screen                s(160, 120);
    std::vector<uint16_t> unlit = Draw(s, kRoomStart);
    // Darken the map so the light shows, then light the wall in front.
    lightstyle_s styles[256];
    for (lightstyle_s &l : styles)
        l = {{0.3f, 0.3f, 0.3f}, 0.9f};
    rf.r_newrefdef.light_styles = styles;
    unlit = Draw(s, kRoomStart);
    rdlight_s light{{0, 0, 60}, {255, 255, 255, 0}, 300};
    // The eye is at x = -128 looking along +x, so the light hangs 120 units in front of it, at x =
    // -8.
    light.origin[0] = -128 + 120;
    rf.r_newrefdef.dlights = &light;
    rf.r_newrefdef.dlight_count = 1;
    std::vector<uint16_t> lit = Draw(s, kRoomStart);
    EXPECT_EQ(face->dlightframe, r_framecount);
    // Bit 0 stands for the first light in the list, the only one here.
    EXPECT_TRUE(face->dlightbits & 1);
    int brighter = 0;
    for (size_t i = 0; i < lit.size(); i++)
        brighter += (lit[i] >> 11) > (unlit[i] >> 11);
    EXPECT_GT(brighter, 200);
    // The light gone: the face marked last frame is rebuilt without it.
    rf.r_newrefdef.dlight_count = 0;
    // The pixels alone would not tell whether a block was rebuilt or the lit one was never kept,
    // so the count of builds is checked as well.
    sc_stats.built = 0;
    EXPECT_EQ(Draw(s, kRoomStart), unlit);
    EXPECT_GT(sc_stats.built, 0);
    // A light of radius 31 never brightens anything.
    light.intensity = 31;
    rf.r_newrefdef.dlight_count = 1;
    EXPECT_EQ(Draw(s, kRoomStart), unlit);
}

TEST_F(SurfTest, ADynamicLightByTheDoorMarksTheDoorsFaces)
{
    Load("tworooms");
    model_s *m = FirstBrushEntityModel();
    ASSERT_NE(m, nullptr);
    vec3_t centre;
    for (int k = 0; k < 3; k++)
        centre[k] = (m->mins[k] + m->maxs[k]) / 2;
    // The entity is drawn at the origin with no turn, so the middle of the model's bounds is also
    // its place in the world. The light sits 40 units from it on the viewer's side, well within
    // its radius of 200.
    rdlight_s light{{centre[0] - 40, centre[1], centre[2]}, {255, 255, 255, 0}, 200};
    rf.r_newrefdef.dlights = &light;
    rf.r_newrefdef.dlight_count = 1;
    worldentity_s e{m, {0, 0, 0}, {0, 0, 0}};
    Screen        s(160, 120);
    viewparms_s   v = nvtest::ViewAt({"", {-400, 0, 60}, {0, 0, 0}}, 0, 0, 160, 120);
    nvtest::DrawWorldView(v, {&e, 1});
    int marked = 0;
    // A submodel's faces are a run in the shared face array, starting at its first face. A mark
    // counts only if it carries this frame's number, as older marks may remain.
    for (int i = 0; i < m->nummodelsurfaces; i++)
        marked += m->surfaces[m->firstmodelsurface + i].dlightframe == r_framecount;
    EXPECT_GT(marked, 0);
}

// A brush entity's own frame steps its faces along their animation chain.
TEST_F(SurfTest, ABrushEntitysFrameChoosesItsFacesAnimationStep)
{
    Load("tworooms");
    model_s *m = FirstBrushEntityModel();
    ASSERT_NE(m, nullptr);
    maptexinfo_s *tex = m->surfaces[m->firstmodelsurface].texinfo;
    image_s      *other = nullptr;
    // Looks for a second ordinary texture already loaded with the map. Sky and turbulent faces are
    // left out because they are not drawn through lit blocks.
    for (int i = 0; i < r_worldmodel->numsurfaces && !other; i++) {
        const maptexinfo_s *t = r_worldmodel->surfaces[i].texinfo;
        if (t && t->image && t->image != tex->image && !(r_worldmodel->surfaces[i].flags & (FACE_SKY | FACE_TURBULENT)))
            other = t->image;
    }
    ASSERT_NE(other, nullptr);
    // The texture record belongs to the map and will point at a local variable below, so it is
    // saved here and put back before the test returns.
    const maptexinfo_s saved = *tex;
    maptexinfo_s       second = *tex;
    second.image = other;
    // The two records form a ring, so frame 2 steps from the first to the second and back to the
    // first.
    second.next = tex;
    second.numframes = 2;
    tex->next = &second;
    tex->numframes = 2;

    auto draw = [&](int frame) {
        worldentity_s e{m, {0, 0, 0}, {0, 0, 0}, frame};
        Screen        s(160, 120);
        nvtest::DrawWorldView(nvtest::ViewAt({"", {-400, 0, 60}, {0, 0, 0}}, 0, 0, 160, 120), {&e, 1});
        return s.fb.Pixels();
    };
    const std::vector<uint16_t> first = draw(0), stepped = draw(1), round = draw(2);
    *tex = saved;
    EXPECT_NE(first, stepped) << "frame 1 shows the chain's second texture";
    EXPECT_EQ(first, round) << "the chain wraps after its two steps";
}

// What a face was loaded with, as offsets into its own map's arrays: -1 for
// null, -2 for elsewhere (the sky box's faces have planes of their own).
struct facerecord_s {
    // Offsets are kept in place of pointers because the same map may load at another address the
    // second time. Equal records then mean equal faces wherever the arrays landed.
    long plane, texinfo, samples;
    int  flags, firstedge, numedges;
    int  mins[2], extents[2], styles[MAX_LIGHTSTYLES_FACE];
    bool operator==(const facerecord_s &) const = default;
};

template <class T> long OffsetIn(const T *p, const T *base, long count)
{
    // The addresses are compared as integers, since ordering pointers into different arrays has no
    // defined result. An element three past the base gives 3, and the address just past the last
    // element gives -2.
    const auto at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(base);
    return !p ? -1 : at >= first && at < first + count * sizeof(T) ? long((at - first) / sizeof(T)) : -2;
}

std::vector<facerecord_s> FaceRecords(const model_s *w)
{
    std::vector<facerecord_s> out;
    for (int i = 0; i < w->numsurfaces; i++) {
        const mapface_s &f = w->surfaces[i];
        facerecord_s     r{OffsetIn(f.plane, w->planes, w->numplanes),
                       OffsetIn(f.texinfo, w->texinfo, w->numtexinfo),
                       f.samples ? f.samples - w->lightdata : -1,
                       f.flags,
                       f.firstedge,
                       f.numedges};
        for (int k = 0; k < 2; k++)
            r.mins[k] = f.texturemins[k], r.extents[k] = f.extents[k];
        for (int k = 0; k < MAX_LIGHTSTYLES_FACE; k++)
            r.styles[k] = f.styles[k];
        out.push_back(r);
    }
    return out;
}

// The lit blocks of one map's faces outlive its world: the next map, loaded
// where the last one lay, must come out of the change exactly as it loads
// on its own, and draw. Where the next map's hunk lands is the system's
// choice, so the cache is also checked empty the moment a world is freed.
TEST_F(SurfTest, TheBlocksOfTheLastMapNeverWriteIntoTheFacesOfTheNext)
{
    const char *const pairs[][2] = {{"lair", "maze"}, {"tworooms", "arena"}, {"arena", "room"}, {"maze", "lair"}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " then " + pair[1]);
        // The second map is loaded first without any drawing, to record what its faces look like
        // when no lit blocks were left behind by another map.
        Load(pair[1]);
        const std::vector<facerecord_s> alone = FaceRecords(r_worldmodel);

        // Blocks for as many faces of the first map as a walk through it shows.
        Load(pair[0]);
        Screen      s(96, 72);
        // The root node's bounds enclose the whole map: the first three numbers are the low corner
        // and the last three the high one.
        const auto &box = r_worldmodel->nodes[0].minmaxs;
        int         views = 0;
        for (int x = box[0] + 48; x < box[3]; x += 160)
            for (int y = box[1] + 48; y < box[4]; y += 160)
                for (int z = box[2] + 48; z < box[5]; z += 128) {
                    const vec3_t eye = {float(x), float(y), float(z)};
                    // Points in leaves with any contents, such as solid rock, are skipped, as
                    // nothing useful is seen from there.
                    if (RSW_Mod_PointInLeaf(eye, r_worldmodel)->contents)
                        continue;
                    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
                        Draw(s, {"walk", {eye[0], eye[1], eye[2]}, {20, yaw, 0}});
                        views++;
                    }
                }
        // An open point gives four views, so more than 8 needs at least three open points. It
        // guards against a walk that filled almost nothing and would prove nothing.
        ASSERT_GT(views, 8);

        Load(pair[1]);
        const std::vector<facerecord_s> after = FaceRecords(r_worldmodel);
        ASSERT_EQ(after.size(), alone.size());
        int changed = 0;
        for (size_t i = 0; i < after.size(); i++)
            changed += !(after[i] == alone[i]);
        EXPECT_EQ(changed, 0) << "faces altered by the change of map";
        // Faces that were altered are not drawn, since bad pointers in them could end the whole
        // run and hide the report.
        if (changed)
            continue;
        Draw(s, {"centre", {0, 0, 64}, {0, 0, 0}});
        EXPECT_TRUE(s.fb.GuardsIntact());
    }

    Load("lair");
    const cachedsurf_s *start = D_SCAlloc(16, 512);  // a fresh pool hands out its start
    Screen              s(96, 72);
    Draw(s, {"hall", {-560, 0, 60}, {0, 0, 0}});
    // Drawing has moved the allocator on, so getting the start again after the free can only come
    // from a flush.
    ASSERT_NE(D_SCAlloc(16, 512), start);
    r_alpha_surfaces = &r_worldmodel->surfaces[0];  // set aside by a frame an error cut short
    RSW_Mod_Free(r_worldmodel);
    EXPECT_EQ(r_worldmodel, nullptr);
    EXPECT_EQ(D_SCAlloc(16, 512), start) << "blocks kept past their world";
    EXPECT_EQ(r_alpha_surfaces, nullptr) << "faces of a freed world left to draw";
}

TEST_F(SurfTest, AStarvedCacheStillDrawsEveryFrameCompletelyAndAlike)
{
    struct Case {
        const char *map;
        camera_s    camera;
    };
    const Case cases[] = {{"room", kRoomStart},
                          {"tworooms", {"room B", {600, 230, 300}, {30, 225, -10}}},
                          {"arena", {"start", {0, 0, 140}, {0, 90, 0}}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.map);
        Load(c.map);
        Screen                s(320, 240);
        std::vector<uint16_t> roomy = Draw(s, c.camera);
        Cvar_Set("sw_surfcacheoverride", "1");
        // The new size takes effect when the cache is set up again, which also drops the blocks of
        // the roomy frame.
        R_InitCaches(320, 240);
        sc_stats.evicted = 0;
        std::vector<uint16_t> starved = Draw(s, c.camera);
        EXPECT_EQ(starved, roomy);
        // Without evictions the small pool would have held the whole view, and equal frames would
        // say nothing about reuse of space.
        EXPECT_GT(sc_stats.evicted, 0);
        EXPECT_EQ(Draw(s, c.camera), roomy) << "the next frame too";
        EXPECT_TRUE(s.fb.GuardsIntact());
        Cvar_Set("sw_surfcacheoverride", "0");
    }
}

TEST_F(SurfTest, FullbrightLightsEveryFaceFullyInEitherLightForm)
{
    Load("room");
    mapface_s *face = CentreFace(kRoomStart);
    ASSERT_NE(face, nullptr);
    // The style values are all zero, so the map's own light adds nothing and what remains is the
    // base value of each form.
    const int adj[4] = {0, 0, 0, 0};
    Cvar_Set("r_fullbright", "1");
    for (const char *form : {"1", "0"}) {
        SCOPED_TRACE(form);
        Cvar_Set("asm_light", form);
        RSW_R_BuildLightMap(face, adj);
        // The two forms run in opposite directions: the direct one is brightest at its largest
        // value, the inverted one at 0.
        EXPECT_EQ(blocklights[0], form[0] == '1' ? 32767 : 0);
    }
    // Without it, no light at all is the dimmest of each form.
    Cvar_Set("r_fullbright", "0");
    Cvar_Set("asm_light", "1");
    RSW_R_BuildLightMap(face, adj);
    EXPECT_EQ(blocklights[0], 2048);
    Cvar_Set("asm_light", "0");
    RSW_R_BuildLightMap(face, adj);
    // The inverted form is dimmest at its largest value, 65280 >> 2 = 16320.
    EXPECT_EQ(blocklights[0], 65280 >> 2);
}

// Each light form and output layout combine a texel's palette colour with a
// uniform light as its member says.
TEST_F(SurfTest, EachBlockBuilderCombinesColourAndLightByItsRule)
{
    Load("room");
    mapface_s *face = CentreFace(kRoomStart);
    ASSERT_NE(face, nullptr);
    const image_s *image = face->texinfo->image;
    ASSERT_TRUE(image && image->palette);
    // Light samples lie 16 texels apart with one on each edge, so an extent of 128 texels has 128
    // / 16 + 1 = 9 of them.
    const int smax = (face->extents[0] >> 4) + 1, tmax = (face->extents[1] >> 4) + 1;
    for (int i = 0; i < smax * tmax; i++)
        face->samples[i] = 40;  // x 384 for a normal style
    struct Case {
        const char *what;
        bool        is565, mmx;
        const char *asm_light, *nolightmaps;
    };
    const Case cases[] = {
        {"plain 5-6-5", true, false, "1", "0"},
        {"plain 5-5-5", false, false, "1", "0"},
        {"mmx 5-6-5", true, true, "1", "0"},
        {"mmx 5-5-5", false, true, "1", "0"},
        {"inverted 5-6-5", true, false, "0", "0"},
        {"inverted 5-5-5", false, false, "0", "0"},
        {"inverted unlit 5-6-5", true, false, "0", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        R_SetPixelFormat(c.is565);
        sw.MMXActive = c.mmx;
        Cvar_Set("asm_light", c.asm_light);
        Cvar_Set("sw_nolightmaps", c.nolightmaps);
        // The block built for the previous case would otherwise be found again, still in the old
        // pixel layout and light form.
        D_FlushCaches();
        cachedsurf_s  *block = D_CacheSurface(face, 0);
        const int      tw = image->width, th = image->height;
        // The remainder of a negative number is negative in C++, so the width is added before a
        // second remainder. A minimum of -16 in a 64 wide texture gives column 48.
        const int      col = ((face->texturemins[0] % tw) + tw) % tw, row = ((face->texturemins[1] % th) + th) % th;
        const uint32_t colour = image->palette[image->pixels[row * tw + col]];
        const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        // A sample of 40 weighs 40 * 384 = 15360. The direct light is 15360 + 2048 = 17408, and
        // the inverted light is (65280 - 15360) >> 2 = 12480.
        const int      direct = 40 * 384 + 2048, inverted = (65280 - 40 * 384) >> 2;
        uint32_t       er, eg, eb;
        if (c.mmx) {
            // Here the 8 bit colour is multiplied first and cut to its field afterwards: a red of
            // 200 gives (200 * 17408) >> 16 = 53, then 53 >> 2 = 13. Green keeps one bit more in
            // 5-6-5.
            er = ((r * direct) >> 16) >> 2, eg = ((g * direct) >> 16) >> (c.is565 ? 1 : 2),
            eb = ((b * direct) >> 16) >> 2;
        } else {
            // The light becomes a factor in which 32 leaves the colour as it is: 17408 >> 10 = 17
            // for direct, 33 - (12480 >> 10) = 21 for inverted, and exactly 32 with light maps
            // off.
            const uint32_t f = c.asm_light[0] == '1'     ? direct >> 10
                               : c.nolightmaps[0] == '1' ? 32
                                                         : 33 - (inverted >> 10);
            // The colour is cut to its field before the multiply: a red of 200 becomes 25, then
            // (25 * 17) >> 5 = 13 in direct light and (25 * 21) >> 5 = 16 in inverted light.
            er = ((r >> 3) * f) >> 5, eg = ((g >> (c.is565 ? 2 : 3)) * f) >> 5, eb = ((b >> 3) * f) >> 5;
        }
        const uint16_t want = uint16_t(c.is565 ? er << 11 | eg << 5 | eb : er << 10 | eg << 5 | eb);
        EXPECT_EQ(block->data()[0], want);
    }
    // TearDown does not reset the pixel format, so it is put back here for the tests that follow.
    R_SetPixelFormat(true);
    Cvar_Set("sw_nolightmaps", "0");
}

// The light level is what the floor under the point gives, and a dynamic
// light counts by its distance to that point, wherever the last entity was.
TEST_F(SurfTest, TheLightLevelIsSampledAtThePointWithDynamicLightsMeasuredToIt)
{
    Load("room");
    viewparms_s v = nvtest::ViewAt(kRoomStart, 0, 0, 64, 48);
    RSW_R_SetupFrame(v);
    rentity_s far_entity{};
    // The entity is thousands of units from the light. If the distance were measured to it, the
    // light would be out of reach and the level would not rise.
    VectorSet(far_entity.origin, 2000, 2000, 2000);
    rf.currententity = &far_entity;
    VectorSet(rf.r_newrefdef.light_point, -128, 0, 40);
    RSW_R_SetLightLevel();
    const float floor_level = Cvar_VariableValue("r_lightlevel");
    EXPECT_GT(floor_level, 0);
    // 150 is the level given when there is no world, so a smaller value shows that the floor
    // really was sampled.
    EXPECT_LT(floor_level, 150);

    // The light is red alone and must still count in full. An average over the three colours would
    // cut its share to a third.
    rdlight_s light{{-128, 0, 100}, {255, 0, 0, 0}, 200};
    rf.r_newrefdef.dlights = &light;
    rf.r_newrefdef.dlight_count = 1;
    RSW_R_SetLightLevel();
    // 60 units away: (200 - 60) / 256 of full red added.
    EXPECT_NEAR(Cvar_VariableValue("r_lightlevel"), floor_level + 150 * 140.0f / 256, 1.0f);

    rf.r_newrefdef.view_flags = RDF_NO_WORLD;
    RSW_R_SetLightLevel();
    // Without a world there is no floor to sample, so the level is the full 150 and the light
    // still in the list adds nothing.
    EXPECT_EQ(Cvar_VariableValue("r_lightlevel"), 150);
}

TEST_F(SurfTest, LightSampledAboveWaterTakesTheFloorBelowIt)
{
    Load("tworooms");
    vec3_t above_water = {416, 0, 60}, colour;
    // The line down from the point meets the water surface first, which carries no light samples,
    // and has to go on to the floor under it.
    RSW_R_LightPoint(above_water, colour);
    EXPECT_GT(colour[0], 0) << "the pool's floor is lit";
    EXPECT_EQ(pointcolor[0], colour[0]);
}

// ---------------------------------------------------------------------------
// Turbulent faces and the sky

TEST_F(SurfTest, TurbulentFacesMoveWithTime)
{
    Load("arena");
    const camera_s pool{"over the lava", {750, -750, 140}, {89, 0, 0}};
    Screen         s(96, 72);
    Draw(s, pool, 0);  // marks the water for the warp pass
    R_warp_tex();
    std::vector<uint16_t> a = Draw(s, pool, 0.0f);
    // The warp takes its time from the view definition and the drawer takes it from the argument
    // of Draw, so both are moved to 0.7.
    r_newrefdef.time = 0.7f;
    R_warp_tex();
    std::vector<uint16_t> b = Draw(s, pool, 0.7f);
    int                   differ = 0;
    for (size_t i = 0; i < a.size(); i++)
        differ += a[i] != b[i];
    // A quarter of the 96 x 72 view is 1728 pixels, enough that a few flickering edges cannot
    // satisfy the check.
    EXPECT_GT(differ, int(a.size()) / 4);
    EXPECT_TRUE(s.fb.GuardsIntact());
}

const camera_s kSkyward{"corner looking at the sky", {-900, -900, 100}, {-60, 45, 0}};

// Counts the sky pixels of the spans recorded so far, so a recorder must have been alive during
// the draw. The list gets one entry per span, with repeats, which is why a caller that counts
// faces puts them in a set.
int SkyPixels(std::vector<const mapface_s *> *faces = nullptr)
{
    int n = 0;
    for (const auto &sp : nvtest::SpanRecorder::Spans())
        if (sp.face && (sp.face->flags & FACE_SKYBOX)) {
            n += sp.count;
            if (faces)
                faces->push_back(sp.face);
        }
    return n;
}

TEST_F(SurfTest, TheSkyBoxIsDrawnFromTheSkyPicturesOncePerFrameAndDoesNotMoveWithTheEye)
{
    Load("arena");
    RSW_R_SetSky("desert", 0, vec3_origin);
    std::set<const mapface_s *> cube;
    {
        // The recorder and this Screen end with the block, before the next Screen takes over the
        // drawers' globals.
        nvtest::SpanRecorder rec;
        Screen               s(160, 120);
        Draw(s, kSkyward);
        std::vector<const mapface_s *> faces;
        EXPECT_GT(SkyPixels(&faces), 3000);
        cube.insert(faces.begin(), faces.end());
        EXPECT_LE(cube.size(), 6u) << "the cube emitted once";
    }
    for (const mapface_s *f : cube) {
        // Two bytes a texel means the picture holds finished pixels that need no palette.
        ASSERT_EQ(f->texinfo->image->texel_bytes, 2);
        EXPECT_NE(std::string(f->texinfo->image->name).find("pics/skies/desert"), std::string::npos);
    }
    // The eye moved, the same direction: the sky shows the same texels.
    Screen                s(160, 120);
    const camera_s        up{"straight up", {0, 0, 300}, {-89, 30, 0}};
    std::vector<uint16_t> here = Draw(s, up);
    // Copied because the next frame overwrites the depth, and the comparison needs to know which
    // pixels were sky in both frames.
    std::vector<int16_t>  depth_here = s.depth;
    camera_s              moved = up;
    moved.origin[0] += 100;
    moved.origin[2] += 40;
    std::vector<uint16_t> there = Draw(s, moved);
    int                   both = 0, same = 0;
    for (size_t i = 0; i < here.size(); i++)
        if (depth_here[i] == SKY_DEPTH && s.depth[i] == SKY_DEPTH) {
            both++;
            same += here[i] == there[i];
        }
    // The view has to be at least nine tenths sky, 17280 of its 19200 pixels, or the comparison
    // would rest on too few of them.
    EXPECT_GT(both, 160 * 120 * 9 / 10);
    EXPECT_EQ(same, both);
    // Turning does move it.
    moved.angles[1] += 20;
    std::vector<uint16_t> turned = Draw(s, moved);
    EXPECT_NE(turned, there);
}

// Each sky pixel lies on its cube face's picture (texture positions 0 to
// 256 before any clamp), in every direction, so no face is drawn as a
// smear of its edge texels.
struct SkyProbe {
    // The drawing hook is a plain function pointer and carries no state, so the results are kept
    // in function statics. They persist between views and must be cleared by the test.
    static std::set<int> &Faces()
    {
        static std::set<int> faces;
        return faces;
    }
    static int &Outside()
    {
        static int n;
        return n;
    }
    static void Draw(const scansurf_s *surf)
    {
        // The real drawer runs first because it leaves this surface's gradients in the globals
        // that the loop below reads.
        D_DrawSurface(surf);
        if (!surf->face || !(surf->flags & FACE_SKYBOX))
            return;
        // The cube's six faces are the last in the world's face array, which turns the pointer
        // into a number from 0 to 5.
        Faces().insert(int(surf->face - (r_worldmodel->surfaces + r_worldmodel->numsurfaces - 6)));
        for (const span_s *sp = surf->spans; sp; sp = sp->pnext)
            for (int k = 0; k < sp->count; k++) {
                const float u = float(sp->u + k), v = float(sp->v);
                const float zi = d_ziorigin + v * d_zistepv + u * d_zistepu;
                // This is the texture position before the clamp, worked out as the span drawer
                // does it: s/z over 1/z, plus the 16.16 offset scaled back to texels.
                const float s = (d_sdivzorigin + v * d_sdivzstepv + u * d_sdivzstepu) / zi + sadjust / 65536.0f;
                const float t = (d_tdivzorigin + v * d_tdivzstepv + u * d_tdivzstepu) / zi + tadjust / 65536.0f;
                // Two texels of slack on each side allow for rounding at the seams. A face drawn
                // from the wrong gradients would miss by far more.
                Outside() += s < -2 || s > 258 || t < -2 || t > 258;
            }
    }
};

TEST_F(SurfTest, EverySkyPixelLiesOnItsCubeFacesPictureInEveryDirection)
{
    Load("arena");
    RSW_R_SetSky("desert", 0, vec3_origin);
    // Four views look up at the corners where cube faces meet, one looks straight up, and two look
    // just above the horizon. Together they should reach the top and all four sides.
    const float angles[][2] = {{-30, 45}, {-30, 135}, {-30, 225}, {-30, 315}, {-89, 0}, {-10, 0}, {-10, 90}};
    // The set of faces grows over all the views and is cleared once, while the count of stray
    // pixels starts again with each view.
    SkyProbe::Faces().clear();
    for (const auto &a : angles) {
        SCOPED_TRACE(a[1]);
        SkyProbe::Outside() = 0;
        Screen   s(160, 120);
        camera_s c{"", {0, 0, 300}, {a[0], a[1], 0}};
        d_drawsurface = SkyProbe::Draw;
        Draw(s, c);
        // The hook is global, so the normal drawer is put back as soon as the frame is done.
        d_drawsurface = D_DrawSurface;
        EXPECT_EQ(SkyProbe::Outside(), 0);
    }
    EXPECT_EQ(SkyProbe::Faces().size(), 5u) << "all but the one below the horizon";
}

// A sky that is missing, or whose picture is not a 256 x 256 sky, is drawn
// from the built-in picture of pixels, never from an 8-bit texture.
TEST_F(SurfTest, AMissingOrWrongSizedSkyFallsBackToAPictureOfTheRightFormat)
{
    Load("arena");
    // A well-formed picture of 64 x 64, so it is the size and not a damaged file that makes the
    // sky unusable.
    forge::Image img(64, 64);
    forge::Bytes file;
    ASSERT_TRUE(forge::WritePicture(forge::MakeM8(img, false), file));
    for (const char *suffix : {"rt", "bk", "lf", "ft", "up", "dn"})
        nvtest::RefFiles::Files()[std::string("pics/skies/small") + suffix + ".m8"] = file;
    RSW_Draw_InitLocal();
    for (const char *name : {"nosuchsky", "small", ""}) {
        SCOPED_TRACE(name);
        RSW_R_SetSky(name, 0, vec3_origin);
        nvtest::SpanRecorder rec;
        Screen               s(160, 120);
        Draw(s, kSkyward);
        std::vector<const mapface_s *> faces;
        EXPECT_GT(SkyPixels(&faces), 3000);
        for (const mapface_s *f : faces) {
            const image_s *i = f->texinfo->image;
            ASSERT_EQ(i->texel_bytes, 2);
            ASSERT_EQ(i->width, 256);
            ASSERT_EQ(i->height, 256);
        }
        EXPECT_TRUE(s.fb.GuardsIntact());
    }
    // A name longer than a picture name holds is cut, not overrun.
    const std::string long_name(100, 'x');
    // Nothing is checked afterwards: the call has to return without writing past the name's
    // buffer.
    RSW_R_SetSky(long_name.c_str(), 0, vec3_origin);
}

}  // namespace
