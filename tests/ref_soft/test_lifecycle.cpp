// The software renderer's start-up, frames, video modes, output formats,
// screen flash and shut-down, on the SDL dummy video driver.
#include "qcommon/cmd.h"
#include "ref_soft/rw_local.h"
#include "support/box_maps.h"
#include "support/ref_fixture.h"

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

using nvtest::Capture;
using nvtest::DepthDriver;
using nvtest::RefTest;

namespace {

// The low bits are dropped, not rounded. The orange 255, 128, 8 used below gives the fields 31, 32
// and 1, or 0xFC01.
uint16_t Pack565(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }
// Green has five bits here, so the same orange gives 31, 16 and 1, or 0x7E01. The two formats can
// thus be told apart by a single pixel.
uint16_t Pack555(int r, int g, int b) { return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); }

}  // namespace

TEST_F(RefTest, TheExportTableHasVersionThreeAndTheFrameEntries)
{
    // The table is asked for without starting the renderer, so its entries must be filled in
    // before Init has run.
    ref_export_s e = RSW_GetRefAPI(nvtest::EngineRefImports(SdlDriver()));
    EXPECT_EQ(e.api_version, REF_API_VERSION);
    EXPECT_EQ(e.unused1, nullptr);
    for (auto f : {e.Cin_NextFrameHook, e.Cin_RenderAlphaHook, e.Cin_ClearScreenHook, e.Cin_WaitHook})
        EXPECT_EQ(f, nullptr);
    ASSERT_NE(e.FindSurface, nullptr);
    vec3_t a{}, b{};
    // With no map loaded there is no surface to find, and the answer must be -1 rather than a
    // crash on the missing world.
    EXPECT_EQ(e.FindSurface(a, b, nullptr), -1);
    EXPECT_NE(e.Init, nullptr);
    EXPECT_NE(e.RenderFrame, nullptr);
    EXPECT_NE(e.Draw_Fill, nullptr);
}

TEST_F(RefTest, StartsOnTheDummyDriverInModeThreeWithItsVariablesAndCommands)
{
    // The capture has to exist before the start, since the messages looked for are printed during
    // it.
    Capture cap;
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    std::string text = cap.Text();
    EXPECT_NE(text.find("Initialize software renderer\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Initialized 640x480 ") + (pixfmt.is565 ? "16" : "15") + "bit display\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 16);
    EXPECT_NE(text.find("Refresh: using ref_soft version: SOFT 2.0\n"), std::string::npos) << text;
    EXPECT_EQ(vid.width, 640);
    EXPECT_EQ(vid.height, 480);
    // SDL gives the pitch in bytes and a pixel takes two, hence the halving. Rows can be padded,
    // so code that steps from row to row must use rowpixels and not the width.
    EXPECT_EQ(vid.rowpixels, SDL_GetVideoSurface()->pitch / 2);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 640);
    EXPECT_NE(sw.d_pzbuffer, nullptr);
    EXPECT_TRUE(sw.swimp_up);
    for (const char *c : {"screenshot", "modellist", "imagelist"})
        EXPECT_TRUE(Cmd_Exists(c)) << c;
    for (const char *v : {"sw_clearcolor", "r_drawentities", "vid_mode", "c_asm", "sw_nolightmaps", "cpu_mmx"})
        EXPECT_NE(Cvar_FindVar(v), nullptr) << v;
    // Compared as text, because \"x\" is not a number and reading it as one would hide it. It
    // stands for no limit asked for, as the limits test below shows.
    EXPECT_STREQ(Cvar_VariableString("sw_maxedges"), "x");
}

TEST_F(RefTest, ShutdownClosesTheDisplayAndRemovesTheCommands)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    Capture cap;
    // The shutdown goes through the export table directly, so the test resets `running` itself.
    re.Shutdown();
    running = false;
    std::string text = cap.Text();
    EXPECT_NE(text.find("Shutting down software refresh\nShutting down context...\n"), std::string::npos) << text;
    EXPECT_FALSE(Cmd_Exists("screenshot"));
    // The video part of SDL must be closed as well; otherwise a later start would meet a display
    // that is still open.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_FALSE(sw.swimp_up);
    // a second shutdown only says so
    Capture again;
    re.Shutdown();
    EXPECT_NE(again.Text().find("Ignoring shutdown request for SW imp\n"), std::string::npos);
}

TEST_F(RefTest, AFrameIsClearedAndPresentedIntoTheDriversSurface)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    Cvar_Set("sw_clearcolor", "200");
    viewdef_s v = ScreenView();
    v.x = 10;
    v.y = 20;
    v.width = 100;
    v.height = 50;
    EXPECT_EQ(Frame(v), 0);  // nothing drawn by the span generators yet

    // 200 is grey in all three channels, and the fields 25, 50 and 25 make 0xCE59.
    uint16_t grey = Pack565(200, 200, 200);
    EXPECT_EQ(SurfacePixel(10, 20), grey);
    // The view covers columns 10 to 109 and rows 20 to 69, both ends included. The checks sit on
    // the outermost pixels and their neighbours, where an error of one would show.
    EXPECT_EQ(SurfacePixel(109, 69), grey);
    EXPECT_EQ(SurfacePixel(9, 20), 0) << "left of the view";
    EXPECT_EQ(SurfacePixel(110, 69), 0) << "right of the view";
    EXPECT_EQ(SurfacePixel(10, 70), 0) << "below the view";
    // The depth buffer is addressed by the screen's width and not the view's: row 20, column 10 of
    // a 640 wide screen.
    EXPECT_EQ(sw.d_pzbuffer[20 * 640 + 10], -1) << "a view without a world lies behind everything";
    EXPECT_EQ(Cvar_VariableValue("r_lightlevel"), 150);
}

TEST_F(RefTest, AViewReachingPastTheScreenIsClippedToIt)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    Cvar_Set("sw_clearcolor", "255");
    viewdef_s v = ScreenView();
    v.x = -50;
    v.y = 400;
    v.width = 2000;
    v.height = 2000;
    Frame(v);
    // The view asks for columns -50 to 1949 and rows 400 to 2399. What remains on the screen is
    // columns 0 to 639 and rows 400 to 479, so row 399 must stay black.
    EXPECT_EQ(SurfacePixel(0, 479), 0xFFFF);
    EXPECT_EQ(SurfacePixel(639, 400), 0xFFFF);
    EXPECT_EQ(SurfacePixel(639, 399), 0);
}

TEST_F(RefTest, AViewWithAWorldButNoMapLoadedDropsTheGameAndTheRendererDrawsOn)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    viewdef_s v = ScreenView();
    // Cleared flags make this a view that needs a world, which is the case the renderer must
    // refuse here.
    v.view_flags = 0;
    Capture cap;
    // The frame is begun by hand because RenderFrame throws. EndFrame is never reached, and the
    // next frame has to cope with that.
    re.BeginFrame(0);
    EXPECT_THROW(re.RenderFrame(&v), abortframe_s);
    EXPECT_NE(cap.Text().find("R_RenderView: NULL worldmodel"), std::string::npos) << cap.Text();
    // the next frame, without a world, is drawn as ever
    Cvar_Set("sw_clearcolor", "255");
    EXPECT_EQ(Frame(ScreenView()), 0);
    EXPECT_EQ(SurfacePixel(320, 240), 0xFFFF);
}

TEST_F(RefTest, BothOutputFormatsFollowTheSurfacesGreenMask)
{
    struct case_s {
        const char *what;
        int         depth;
        bool        is565;
        // The pixel expected from the fill, packed in the format of the case.
        uint16_t    orange;
    };
    const case_s cases[] = {
        {"5-6-5 from a 16-bit surface", 16, true, Pack565(255, 128, 8)},
        {"5-5-5 from a 15-bit surface", 15, false, Pack555(255, 128, 8)},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // The depth must be set before the start, as the display is opened then and the pixel
        // format is taken from the surface it gives.
        DepthDriver::Depth() = c.depth;
        // The driver table is static, so the pointer handed to the renderer stays valid after the
        // loop pass that filled it.
        static vid_export_s driver;
        driver = DepthDriver::Table();
        ASSERT_EQ(StartRenderer(&driver), 1);
        EXPECT_EQ(pixfmt.is565, c.is565);
        EXPECT_EQ(pixfmt.grn_mask, c.is565 ? 0x7E0 : 0x3E0);
        re.BeginFrame(0);
        // The colour is passed as blue, green, red: 8, 128, 255 must come out as the orange packed
        // from 255, 128, 8. Swapped channels would give a blue pixel.
        re.Draw_Fill(0, 0, 4, 4, 8, 128, 255);
        // The count is taken after the fill, so the one swap expected belongs to EndFrame and
        // drawing alone presents nothing.
        int swaps = DepthDriver::Swaps();
        re.EndFrame();
        EXPECT_EQ(DepthDriver::Swaps(), swaps + 1);
        EXPECT_EQ(SurfacePixel(3, 3), c.orange);
        // The 4 x 4 fill ends at pixel 3, so the next one on the diagonal must be untouched.
        EXPECT_EQ(SurfacePixel(4, 4), 0);
        re.Shutdown();
        running = false;
    }
}

TEST_F(RefTest, EachModeOpensASurfaceOfItsSize)
{
    struct case_s {
        int mode, width, height;
    };
    const case_s cases[] = {{0, 320, 240}, {1, 400, 300}, {3, 640, 480}, {6, 1024, 768}, {8, 1600, 1200}};
    for (const case_s &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The mode is read at the start and a running display keeps its size, so each pass sets it
        // first and shuts the renderer down at the end.
        Cvar_SetValue("vid_mode", static_cast<float>(c.mode));
        ASSERT_EQ(StartRenderer(SdlDriver()), 1);
        EXPECT_EQ(SDL_GetVideoSurface()->w, c.width);
        EXPECT_EQ(SDL_GetVideoSurface()->h, c.height);
        EXPECT_EQ(vid.width, c.width);
        EXPECT_EQ(sw.sw_state, c.mode);
        // One whole frame is drawn at each size, which exercises the buffers made for it and not
        // just the reported figures.
        Frame(ScreenView());
        re.Shutdown();
        running = false;
    }
}

TEST_F(RefTest, AModeWithoutContextInfoFailsTheStart)
{
    Cvar_SetValue("vid_mode", 9);
    Capture cap;
    EXPECT_EQ(StartRenderer(SdlDriver()), -1);
    EXPECT_NE(cap.Text().find("Can't get context info for mode 9\n"), std::string::npos);
    // A failed start must leave the state as if nothing was open, so that a later shutdown or
    // start does not act on a display that is not there.
    EXPECT_FALSE(sw.swimp_up);
}

TEST_F(RefTest, ADisplayThatCannotOpenFailsTheStartInsteadOfReportingSuccess)
{
    static vid_export_s driver;
    driver = DepthDriver::Table(false);
    Capture cap;
    EXPECT_EQ(StartRenderer(&driver), -1);
    EXPECT_NE(cap.Text().find("Failed to init context for SHM: 640x480 0bit 60Hz display\n"), std::string::npos)
        << cap.Text();
    EXPECT_FALSE(sw.swimp_up);
}

TEST_F(RefTest, ChangingTheModeWhileRunningRebuildsTheBuffersAtTheSameSize)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    // Setting the variable marks it as modified. BeginFrame acts on that mark and must clear it,
    // or the buffers would be rebuilt on every frame.
    Cvar_SetValue("vid_mode", 0);
    re.BeginFrame(0);
    // The state takes the new mode at once even though the surface stays 640 wide, so sw_state
    // must not be used to work out the size of the picture.
    EXPECT_EQ(sw.sw_state, 0);
    EXPECT_EQ(vid.width, 640) << "the display keeps its size until the renderer restarts";
    EXPECT_FALSE(Cvar_FindVar("vid_mode")->modified);
    EXPECT_EQ(Cvar_VariableValue("win_ignore_destroy"), 0);

    Cvar_Set("vid_gamma", "0.7");
    re.BeginFrame(0);
    EXPECT_FALSE(Cvar_FindVar("vid_gamma")->modified) << "a gamma change alone is taken too";
}

TEST_F(RefTest, ASecondDisplayStartIsIgnored)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    SDL_Surface *before = SDL_GetVideoSurface();
    Capture      cap;
    // Null arguments do no harm here because the call is turned away before it would need them. It
    // returns 0 and leaves the open surface as it was.
    EXPECT_EQ(SWimp_Init(nullptr, nullptr), 0);
    EXPECT_NE(cap.Text().find("Ignoring call to SWimp_Init(..)\n"), std::string::npos);
    EXPECT_EQ(SDL_GetVideoSurface(), before);
    EXPECT_TRUE(sw.swimp_up);
}

TEST_F(RefTest, AFlashFillsOneViewAndIsThenCleared)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    // With black as the clear colour, the green pixel can only come from the flash.
    Cvar_Set("sw_clearcolor", "0");
    // An ordinary frame without a world writes 150 into this variable. Starting from 77 makes it
    // visible whether the flash frame wrote to it.
    Cvar_SetValue("r_lightlevel", 77);
    Activate_Screen_Flash(0x00FF00 | 0x40);  // green with a little red
    Frame(ScreenView());
    EXPECT_EQ(SurfacePixel(320, 240), Pack565(0x40, 0xFF, 0));
    // The flash is used up by the frame that showed it, so the next frame is cleared as usual and
    // sets the light level again.
    EXPECT_EQ(Is_Screen_Flashing(), 0);
    EXPECT_EQ(Cvar_VariableValue("r_lightlevel"), 77) << "the flash frame leaves the light level alone";

    Frame(ScreenView());
    EXPECT_EQ(SurfacePixel(320, 240), 0);
    EXPECT_EQ(Cvar_VariableValue("r_lightlevel"), 150);
}

TEST_F(RefTest, TheStatisticsLinesAppearOnlyWhenAskedAndCountTheFrameDrawn)
{
    // A field of boxes seen from its corner: more faces than the default
    // edge and surface pools hold.
    forge::MapResult m = forge::CompileMap(nvtest::BoxFieldMap(784, 3), "boxes");
    ASSERT_TRUE(m.ok) << m.Log();
    std::filesystem::create_directories(data / "base" / "maps");
    ASSERT_TRUE(forge::WriteFile((data / "base" / "maps" / "boxes.bsp").string(), m.bsp));
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    re.BeginRegistration("boxes");
    re.EndRegistration();
    // Leaves out the visibility test, so that faces are not dropped early and the pools really run
    // short.
    Cvar_Set("r_novis", "1");
    viewdef_s v = ScreenView();
    v.view_flags = 0;
    // The cube root of 785 is about 9.22, rounded up to 10; times 64 that is 640. The eye
    // therefore sits at -620 on all three axes, 20 units in from -640, and looks along the
    // diagonal across the field.
    const float corner = -float(std::ceil(std::cbrt(785.0)) * 64) + 20;
    VectorSet(v.view_origin, corner, corner, corner);
    VectorSet(v.view_angles, -30, 45, 0);
    {
        // The first frame runs with the reports off: the pools overflow in silence, which proves
        // that the lines below come from the variables.
        Capture cap;
        Frame(v);
        EXPECT_EQ(cap.Text().find("Short"), std::string::npos);
        EXPECT_EQ(cap.Text().find(" poly "), std::string::npos);
    }
    Cvar_Set("sw_reportedgeout", "1");
    Cvar_Set("sw_reportsurfout", "1");
    Cvar_Set("sw_polymodelstats", "1");
    Cvar_Set("r_speeds", "1");
    Capture cap;
    Frame(v);
    std::string text = cap.Text();
    // At least one pool must overflow, or the two conditional checks below would both be skipped
    // and prove nothing.
    EXPECT_GT(r_outofsurfaces + r_outofedges, 0);
    if (r_outofsurfaces) {
        EXPECT_NE(text.find("Short " + std::to_string(r_outofsurfaces) + " surfaces\n"), std::string::npos) << text;
    }
    if (r_outofedges) {
        // The edge figure is an estimate, two thirds of the edges that found no room: 300 missed
        // would be reported as 200.
        EXPECT_NE(text.find("Short roughly " + std::to_string(r_outofedges * 2 / 3) + " edges\n"), std::string::npos)
            << text;
    }
    EXPECT_NE(text.find("  0 polygon model drawn\n"), std::string::npos) << text;
    // The speeds line counts this frame's faces, not zeros.
    char want[64];
    // The expected text is built from the renderer's own counters after the frame, so it holds
    // only if they were neither reset nor changed since the line was printed.
    snprintf(want, sizeof(want), " %3i/%3i/%3i poly ", c_faceclip, r_polycount, r_drawnpolycount);
    EXPECT_GT(r_polycount, 500);
    EXPECT_GT(r_drawnpolycount, 0);
    EXPECT_NE(text.find(want), std::string::npos) << text << " wants " << want;

    // Bigger pools asked for take effect at the next map's registration.
    Cvar_Set("sw_maxsurfs", "20000");
    Cvar_Set("sw_maxedges", "60000");
    // Setting the variables alone changes nothing yet: the pools are sized when a map is
    // registered, so the same map is registered again.
    re.BeginRegistration("boxes");
    re.EndRegistration();
    Capture again;
    Frame(v);
    EXPECT_EQ(r_outofsurfaces + r_outofedges, 0);
    EXPECT_EQ(again.Text().find("Short"), std::string::npos) << again.Text();
    // The variables outlive this test's renderer, so they are put back to their defaults for
    // whatever runs next.
    Cvar_Set("sw_maxsurfs", "0");
    Cvar_Set("sw_maxedges", "x");
    Cvar_Set("r_novis", "0");
}

TEST_F(RefTest, EdgeAndSurfaceLimitsUseTheStackUnlessAskedForMore)
{
    ASSERT_EQ(StartRenderer(SdlDriver()), 1);
    struct case_s {
        const char *what, *surfs, *edges;
        int         surface_count, edge_count;
        // Whether the pool is expected on the heap, which shows as a block pointer that is not
        // null.
        bool        surface_heap, edge_heap;
    };
    const case_s cases[] = {
        {"the defaults", "0", "x", 1000, 2000, false, false},
        {"at the stack's size", "1000", "2000", 1000, 2000, false, false},
        {"below the stack's size", "10", "10", 1000, 2000, false, false},
        {"more than the stack holds", "1500", "4000", 1500, 4000, true, true},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("sw_maxsurfs", c.surfs);
        Cvar_Set("sw_maxedges", c.edges);
        // The limits are worked out here from the variables. A request up to 1000 surfaces or 2000
        // edges is raised to that size and stays on the stack; only a larger one, such as 1500 and
        // 4000, gets a heap block. Going back to a small request must release the block and clear
        // its pointer.
        R_NewMap();
        EXPECT_EQ(r_limits.surface_count, c.surface_count);
        EXPECT_EQ(r_limits.edge_count, c.edge_count);
        EXPECT_EQ(r_limits.surface_block != nullptr, c.surface_heap);
        EXPECT_EQ(r_limits.edge_block != nullptr, c.edge_heap);
        // A new map also forgets the view cluster, so the first frame cannot take the old map's
        // visibility for its own.
        EXPECT_EQ(r_limits.view_cluster, -1);
    }
}

TEST(RefTables, TheTurbulenceAndModelLightTablesHoldTheirValues)
{
    R_InitTurb();
    // The values follow sin(i * 2 * pi / 32) * 2 + 2 cut to a whole number, so they swing between
    // 0 and 4: the middle at 0, the top at 8 and the bottom at 24.
    EXPECT_EQ(intsintable[0], 2);
    EXPECT_EQ(intsintable[8], 4);  // a quarter turn
    EXPECT_EQ(intsintable[24], 0);
    R_initlight_tab();
    EXPECT_EQ(lit_tab[149], 0);
    EXPECT_EQ(lit_tab[150], 0);
    // The table is 0 up to 150 and then climbs to 255 over 105 steps, about 2.43 a step. The first
    // step, 2.43, is cut to 2.
    EXPECT_EQ(lit_tab[151], 2);
    // The float sum lands just under a whole number here: it is cut, not
    // rounded up.
    EXPECT_EQ(lit_tab[171], 50);
    // 28 steps of 255 / 105 would be exactly 68, but the running float sum falls just short and is
    // cut to 67, as with the 51 that becomes 50 above.
    EXPECT_EQ(lit_tab[178], 67);
    EXPECT_EQ(lit_tab[255], 255);
}
