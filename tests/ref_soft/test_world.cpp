// The world pass on the forged demo maps: every pixel of the view in exactly
// one span from a table of cameras, the surface seen at sample pixels agreeing
// with a slow ray cast written here, the demo door drawn where its model is
// when moved and turned, no write outside the view, the pool limits, and a
// picture of each map from its player start.
#include "ref_soft/r_surf_local.h"
#include "support/ref_data_fixture.h"
#include "support/ref_world.h"

#include "support/box_maps.h"
#include "support/ref_raycast.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

using nvtest::AddModel;
using nvtest::camera_s;
using nvtest::GuardedBuffer;
using nvtest::polygon_s;
using nvtest::RayCamera;
using nvtest::RayCast;
using nvtest::recordedspan_s;
using nvtest::SpanRecorder;

// The renderer keeps its maps, images, pools and variables in globals, so each test must hand them
// back. TearDown covers what is listed there; a test that changes another variable, such as
// r_novis or sw_mipscale, puts it back itself.
class RefWorld : public ::testing::Test {
protected:
    void TearDown() override
    {
        RSW_Mod_FreeAll();
        R_ShutdownImages();
        R_WorldShutdown();
        Cvar_Set("sw_maxedges", "x");
        Cvar_Set("sw_maxsurfs", "0");
        Cvar_Set("sw_draworder", "0");
    }
    // Without a source the demo map of that name is built; the box field test passes its own text
    // instead. On failure the loader's reason is printed.
    void Load(const std::string &name, const std::string &source = "")
    {
        std::string why;
        ASSERT_TRUE(nvtest::LoadWorldMap(name, source.empty() ? nvtest::DemoMapSource(name) : source, &why)) << why;
    }
};

// Owner of each pixel of the view from the recorded spans; a pixel left out
// or covered twice fails with its place.
struct Coverage {
    // Set the rectangle first, then call Build, then At. The owners point into the span vector
    // given to Build, so that vector must stay alive and unchanged for as long as they are read.
    int                                 x, y, w, h;
    std::vector<const recordedspan_s *> owner;
    ::testing::AssertionResult          Build(const std::vector<recordedspan_s> &spans)
    {
        owner.assign(size_t(w) * h, nullptr);
        for (const recordedspan_s &s : spans) {
            // Checked before anything is stored, since the index below has no bounds of its own.
            // In a view 320 wide at x 0, a span at 300 may be 20 long but not 21.
            if (s.v < y || s.v >= y + h || s.u < x || s.count <= 0 || s.u + s.count > x + w)
                return ::testing::AssertionFailure()
                       << "span outside the view: " << s.u << "+" << s.count << " on line " << s.v;
            for (int i = 0; i < s.count; i++) {
                // Pixels are stored row by row from the view's corner, so a view that does not
                // start at (0, 0) still begins at index 0.
                auto &o = owner[size_t(s.v - y) * w + size_t(s.u - x + i)];
                if (o)
                    return ::testing::AssertionFailure() << "pixel (" << s.u + i << ", " << s.v << ") covered twice";
                o = &s;
            }
        }
        // Overlaps were caught while filling, so a null left here is a gap. The index is turned
        // back into a place: 325 in a view 320 wide is column 5 of row 1.
        for (int i = 0; i < w * h; i++)
            if (!owner[size_t(i)])
                return ::testing::AssertionFailure() << "pixel (" << x + i % w << ", " << y + i / w << ") not covered";
        return ::testing::AssertionSuccess();
    }
    // Takes frame buffer coordinates, not view ones, and does not check them; the caller must stay
    // inside the rectangle.
    const recordedspan_s *At(int px, int py) const { return owner[size_t(py - y) * w + size_t(px - x)]; }
};

// Agreement at sample pixels, allowing an edge to fall one pixel either way.
constexpr int kNeighbours[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

::testing::AssertionResult AgreesWithRayCast(const Coverage &cov, const viewparms_s &v,
                                             const std::vector<polygon_s> &polys, int step, int *checked)
{
    RayCamera   cam(v);
    int         bad = 0;
    std::string first;
    // Sampling starts half a step in, so the outermost pixels are not the first ones tried: a step
    // of 7 takes 3, 10, 17 and so on.
    for (int py = cov.y + step / 2; py < cov.y + cov.h; py += step)
        for (int px = cov.x + step / 2; px < cov.x + cov.w; px += step) {
            const mapface_s *drawn = cov.At(px, py)->face;
            if (drawn && (drawn->flags & FACE_SKYBOX))
                drawn = nullptr;  // the sky box shows where the map's sky faces are
            bool ok = false;
            // One agreeing ray out of nine is enough. The pixel's own ray comes first, so away
            // from edges a single cast settles it.
            for (const auto &o : kNeighbours) {
                double dir[3];
                cam.Dir(px + o[0], py + o[1], dir);
                // Two nulls also agree: nothing drawn where the ray meets nothing.
                if ((ok = RayCast(polys, cam.eye, dir) == drawn))
                    break;
            }
            ++*checked;
            // Every miss is counted but only the first is described. The ray is cast again through
            // the pixel itself, because the loop above ended on a neighbour.
            if (!ok && bad++ == 0) {
                double dir[3];
                cam.Dir(px, py, dir);
                const mapface_s *want = RayCast(polys, cam.eye, dir);
                // Faces are named by their index in the world model's surface array, with -1 for
                // none.
                first = "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") drew face " +
                        std::to_string(drawn ? drawn - r_worldmodel->surfaces : -1) + ", the ray meets face " +
                        std::to_string(want ? want - r_worldmodel->surfaces : -1);
            }
        }
    if (bad)
        return ::testing::AssertionFailure() << bad << " of " << *checked << " samples disagree; first: " << first;
    return ::testing::AssertionSuccess();
}

// The world goes in without a placement, each entity's model with its own origin and angles. The
// result is a snapshot: build it again after loading a map or moving an entity.
std::vector<polygon_s> ScenePolygons(std::span<const worldentity_s> ents)
{
    std::vector<polygon_s> polys;
    AddModel(polys, r_worldmodel, nullptr);
    for (const worldentity_s &e : ents)
        AddModel(polys, e.model, &e);
    return polys;
}

struct MapCameras {
    const char           *map;
    std::vector<camera_s> cameras;
};

// Each camera is a label for the trace, an eye position, then pitch, yaw and roll in degrees.
// Positive pitch looks down, as the 90 of "straight down" shows. The coverage test and the texel
// test both run through this table, so a camera added here is checked by both.
const MapCameras kRooms[] = {
    {"room",
     {{"start looking east", {-128, 0, 60}, {0, 0, 0}},
      {"centre looking at the block", {0, 0, 80}, {20, 40, 0}},
      {"corner looking up", {-240, -240, 200}, {-50, 45, 0}},
      {"rolled and pitched", {50, -100, 128}, {35, 200, 25}},
      {"straight down", {0, 0, 240}, {90, 0, 0}},
      {"against the block", {90, 128, 16}, {0, 0, 0}}}},
    {"tworooms",
     {{"start looking at the doorway", {-400, 0, 60}, {0, 0, 0}},
      {"room A looking back", {-200, 100, 100}, {10, 200, 0}},
      {"corridor up the stairs", {-60, 0, 60}, {-10, 0, 0}},
      {"room B over the pool", {400, 0, 200}, {60, 10, 0}},
      {"under the water", {420, 0, 20}, {0, 180, 0}},
      {"room B corner", {600, 230, 300}, {30, 225, -10}}}},
    {"arena",
     {{"start", {0, 0, 140}, {0, 90, 0}},
      {"corner looking at the sky", {-900, -900, 100}, {-60, 45, 0}},
      {"high up looking down", {500, 300, 480}, {70, 210, 0}},
      {"by the lava", {700, -700, 60}, {5, 135, 0}}}},
};

TEST_F(RefWorld, EveryPixelOfTheViewIsCoveredByExactlyOneSpanAndMatchesTheRayCast)
{
    for (const MapCameras &m : kRooms) {
        SCOPED_TRACE(m.map);
        Load(m.map);
        std::vector<polygon_s> polys = ScenePolygons({});
        for (const camera_s &c : m.cameras) {
            SCOPED_TRACE(c.what);
            struct Size {
                int w, h;
            };
            // The second size is odd both ways and no multiple of 16 or 8, which brings out
            // rounding that a round size could hide.
            for (Size s : {Size{320, 240}, Size{173, 97}}) {
                SCOPED_TRACE(s.w);
                GuardedBuffer fb(s.w, s.h, true);
                // It must exist before the view is drawn, or there would be no spans to check.
                SpanRecorder  rec;
                viewparms_s   v = nvtest::ViewAt(c, 0, 0, s.w, s.h);
                nvtest::DrawWorldView(v);
                Coverage cov{0, 0, s.w, s.h, {}};
                // An assertion that stops the test, since At would hand back null owners for
                // uncovered pixels and the ray check reads through them.
                ASSERT_TRUE(cov.Build(SpanRecorder::Spans()));
                // With a pool run dry, faces would be missing and the ray cast would disagree for
                // that reason alone.
                EXPECT_EQ(r_outofsurfaces, 0);
                EXPECT_EQ(r_outofedges, 0);
                int checked = 0;
                EXPECT_TRUE(AgreesWithRayCast(cov, v, polys, 7, &checked));
                // Guards against a pass with next to nothing compared. The small view gives 25
                // columns by 14 rows, 350 samples; the large one 46 by 34, 1564.
                EXPECT_GT(checked, 200);
                EXPECT_TRUE(fb.GuardsIntact());
            }
        }
    }
}

TEST_F(RefWorld, EveryLeafAndNodeIsWalkedWithoutVisibilityAndTheSameFacesAreDrawn)
{
    Load("tworooms");
    camera_s      c{"start", {-400, 0, 60}, {0, 0, 0}};
    viewparms_s   v = nvtest::ViewAt(c, 0, 0, 200, 150);
    GuardedBuffer fb(200, 150, true);
    nvtest::DrawWorldView(v);
    // A copy, because the second draw goes into the same buffer.
    std::vector<uint16_t> with_vis = fb.Pixels();
    int                   nodes_vis = c_drawnode;
    Cvar_Set("r_novis", "1");
    nvtest::DrawWorldView(v);
    // Visibility may only save work: without it more nodes are walked, yet the picture must stay
    // the same to the pixel.
    EXPECT_GT(c_drawnode, nodes_vis);
    EXPECT_EQ(fb.Pixels(), with_vis);
    // A leaf counts as visible when it carries the current visibility frame number, so each one
    // must have been stamped by the last draw.
    for (int i = 0; i < r_worldmodel->numleafs; i++)
        ASSERT_EQ(r_worldmodel->leafs[i].visframe, r_visframecount) << i;
    Cvar_Set("r_novis", "0");
}

// Areas come from the map: one past the view's area bits hides its leaf
// rather than reading past them.
TEST_F(RefWorld, LeavesOfHiddenOrOutOfRangeAreasAreNotDrawn)
{
    Load("tworooms");
    camera_s          c{"start", {-400, 0, 60}, {0, 0, 0}};
    viewparms_s       v = nvtest::ViewAt(c, 0, 0, 160, 120);
    GuardedBuffer     fb(160, 120, true);
    // Every area the table can name is open, so a leaf can be hidden only because its number lies
    // beyond the table.
    std::vector<byte> bits(MAX_MAP_AREAS / 8, 0xFF);
    // Leaf 0 gets the first number past the end, and each next leaf lies 40 further out: leaf 3 is
    // 120 past it.
    for (int i = 0; i < r_worldmodel->numleafs; i++)
        r_worldmodel->leafs[i].area = MAX_MAP_AREAS + 40 * i;
    // Spans without a face are background, so only those with one count as map drawn.
    auto faces_drawn = [&](const byte *area_bits) {
        SpanRecorder rec;
        nvtest::DrawWorldView(v, {}, area_bits);
        int n = 0;
        for (const recordedspan_s &s : SpanRecorder::Spans())
            n += s.face != nullptr;
        return n;
    };
    // Null bits mean no area test at all, so the same bad numbers hide nothing. This also shows
    // that the zero below comes from the areas and not from the camera.
    EXPECT_GT(faces_drawn(nullptr), 0);
    EXPECT_EQ(faces_drawn(bits.data()), 0);
    EXPECT_TRUE(fb.GuardsIntact());
}

// ---------------------------------------------------------------------------
// Brush entities: the demo door

int DoorModel()
{
    // Inline model 0 is the world itself, so the search starts at 1. It returns the first model
    // that has faces, or -1, which the callers refuse by asking for more than 0.
    for (int i = 1; i < r_worldmodel->numsubmodels; i++)
        if (mod_inline[i].nummodelsurfaces)
            return i;
    return -1;
}

TEST_F(RefWorld, TheDoorIsDrawnWhereItsModelIsMovedAndTurned)
{
    Load("tworooms");
    int door = DoorModel();
    ASSERT_GT(door, 0);
    struct Case {
        const char *what;
        vec3_t      origin;
        vec3_t      angles;  // radians
        // Camera angles are in degrees, unlike the entity's above.
        camera_s    camera;
    };
    const float q = float(M_PI / 2);
    const Case  cases[] = {
         {"in its doorway", {0, 0, 0}, {0, 0, 0}, {"", {-400, 0, 60}, {0, 0, 0}}},
         {"half open", {0, 0, 64}, {0, 0, 0}, {"", {-400, 20, 40}, {-5, 0, 0}}},
         {"turned across the corridor", {0, 120, 0}, {0, q, 0}, {"", {-300, -30, 70}, {0, 10, 0}}},
         {"turned and tipped", {-300, 40, 120}, {0.3f, 0.8f, 0.2f}, {"", {-500, 0, 100}, {0, 0, 0}}},
         {"close in front", {-200, 0, 20}, {0, 0.5f, 0}, {"", {-480, -60, 60}, {0, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Arrays cannot be initialised from other arrays, so origin and angles start at zero and
        // are copied in.
        worldentity_s e{&mod_inline[door], {}, {}};
        VectorCopy(c.origin, e.origin);
        VectorCopy(c.angles, e.angles);
        // The ray cast and the renderer both get this one entity, so they must agree on where its
        // origin and angles put the door.
        std::vector<polygon_s> polys = ScenePolygons({&e, 1});
        GuardedBuffer          fb(320, 240, true);
        SpanRecorder           rec;
        viewparms_s            v = nvtest::ViewAt(c.camera, 0, 0, 320, 240);
        nvtest::DrawWorldView(v, {&e, 1});
        Coverage cov{0, 0, 320, 240, {}};
        ASSERT_TRUE(cov.Build(SpanRecorder::Spans()));
        int door_pixels = 0;
        // Spans carry the address of the entity they were drawn for, so comparing with the address
        // of e picks out the door. Lengths are added up, giving pixels and not spans.
        for (const recordedspan_s &s : SpanRecorder::Spans())
            door_pixels += s.entity == &e ? s.count : 0;
        // Without this a door that is never drawn could go unnoticed in a view where few samples
        // fall on it.
        EXPECT_GT(door_pixels, 500);
        int checked = 0;
        EXPECT_TRUE(AgreesWithRayCast(cov, v, polys, 5, &checked));
        EXPECT_TRUE(fb.GuardsIntact());
    }
}

TEST_F(RefWorld, ABrushEntityOutsideTheViewOrWithoutAModelIsSkipped)
{
    Load("tworooms");
    int door = DoorModel();
    ASSERT_GT(door, 0);
    camera_s      c{"", {-400, 0, 60}, {0, 180, 0}};  // the door behind the eye
    // Two different reasons to skip: the first has a model but lies outside the view, the second
    // has no model to draw. World spans carry a null entity, so any other value means one of these
    // got through.
    worldentity_s ents[] = {{&mod_inline[door], {0, 0, 0}, {0, 0, 0}}, {nullptr, {0, 0, 0}, {0, 0, 0}}};
    GuardedBuffer fb(160, 120, true);
    SpanRecorder  rec;
    nvtest::DrawWorldView(nvtest::ViewAt(c, 0, 0, 160, 120), ents);
    for (const recordedspan_s &s : SpanRecorder::Spans())
        ASSERT_EQ(s.entity, nullptr);
}

// ---------------------------------------------------------------------------
// Limits and the frame buffer

TEST_F(RefWorld, TheViewIsDrawnInsideItsRectangleOnly)
{
    Load("room");
    constexpr uint16_t kMark = 0x1234;
    GuardedBuffer      fb(240, 180, true, kMark);
    camera_s           c{"", {0, 0, 100}, {10, 30, 0}};
    // The corner (13, 7) is off any round alignment, and the rectangle ends before column 213 and
    // row 157, leaving a margin on all four sides.
    nvtest::DrawWorldView(nvtest::ViewAt(c, 13, 7, 200, 150));
    EXPECT_TRUE(fb.GuardsIntact());
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 240; x++) {
            bool in = x >= 13 && x < 213 && y >= 7 && y < 157;
            // This works both ways: outside, the mark must survive, and inside, no pixel may still
            // hold it.
            ASSERT_EQ(fb.At(x, y) == kMark, !in) << x << ", " << y;
        }
    // A view reaching past the frame buffer is not drawn at all.
    GuardedBuffer small(100, 80, true, kMark);
    // From (10, 10) the view would end at 110 by 90 in a buffer of 100 by 80.
    nvtest::DrawWorldView(nvtest::ViewAt(c, 10, 10, 100, 80));
    EXPECT_TRUE(small.GuardsIntact());
    for (uint16_t p : small.Pixels())
        ASSERT_EQ(p, kMark);
}

// A frame short of pool room may leave faces out, but every pixel it draws
// shows a face the ray through it really meets: nothing smeared past its
// outline.
::testing::AssertionResult DrawsOnlyFacesTheRayMeets(const Coverage &cov, const viewparms_s &v,
                                                     const std::vector<polygon_s> &polys, int step)
{
    RayCamera   cam(v);
    int         bad = 0, checked = 0;
    std::string first;
    for (int py = cov.y + step / 2; py < cov.y + cov.h; py += step)
        for (int px = cov.x + step / 2; px < cov.x + cov.w; px += step) {
            const mapface_s *drawn = cov.At(px, py)->face;
            // Background and sky box have no outline in the map to hold them to.
            if (!drawn || (drawn->flags & FACE_SKYBOX))
                continue;
            // Only the drawn face's own polygons are cast against. A nearer face may have been
            // dropped for want of room, so asking for the nearest hit, as AgreesWithRayCast does,
            // would fail on frames that are allowed.
            std::vector<polygon_s> one;
            for (const polygon_s &p : polys)
                if (p.face == drawn)
                    one.push_back(p);
            bool ok = false;
            for (const auto &o : kNeighbours) {
                double dir[3];
                cam.Dir(px + o[0], py + o[1], dir);
                if ((ok = RayCast(one, cam.eye, dir) == drawn))
                    break;
            }
            ++checked;
            if (!ok && bad++ == 0)
                first = "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") drew face " +
                        std::to_string(drawn - r_worldmodel->surfaces) + " where its ray passes it by";
        }
    if (bad)
        return ::testing::AssertionFailure() << bad << " of " << checked << " drawn samples wrong; first: " << first;
    return ::testing::AssertionSuccess();
}

TEST_F(RefWorld, FacesBeyondThePoolsAreDroppedWholeAndCountedNeverWrittenPastThem)
{
    Load("boxes", nvtest::BoxFieldMap(784, 3));
    // With visibility off, no face is left out on that account, which puts the full load on the
    // pools.
    Cvar_Set("r_novis", "1");
    std::vector<polygon_s> polys = ScenePolygons({});
    // From a corner of the field and from a side looking across it: far
    // more faces than the default pools hold.
    double         half = std::ceil(std::cbrt(785.0)) * 64;
    // The cube root of 785 is about 9.22, rounded up to 10, so half is 640 and the corner eye sits
    // at -620 on each axis.
    const camera_s cameras[] = {
        {"corner", {float(-half + 20), float(-half + 20), float(-half + 20)}, {-30, 45, 0}},
        {"side looking in and down", {float(-half + 20), 10, float(half - 30)}, {35, 10, 0}},
    };
    // With the default pools each view runs short: faces are left out, yet
    // what is drawn is a face its ray meets, inside the frame buffer.
    for (const camera_s &cam : cameras) {
        SCOPED_TRACE(cam.what);
        GuardedBuffer     fb(320, 240, true);
        SpanRecorder      rec;
        const viewparms_s v = nvtest::ViewAt(cam, 0, 0, 320, 240);
        nvtest::DrawWorldView(v);
        // Which pool runs out first depends on the view, so the two counts are added and either
        // will do.
        EXPECT_GT(r_outofsurfaces + r_outofedges, 0);
        Coverage cov{0, 0, 320, 240, {}};
        // Dropped faces must not leave holes: whatever lies behind, or the background, still has
        // to fill those pixels exactly once.
        EXPECT_TRUE(cov.Build(SpanRecorder::Spans()));
        EXPECT_TRUE(DrawsOnlyFacesTheRayMeets(cov, v, polys, 4));
        EXPECT_TRUE(fb.GuardsIntact());
    }
    camera_s c = cameras[0];
    // Bigger pools from the variables at the next map: nothing is short.
    Cvar_Set("sw_maxsurfs", "20000");
    Cvar_Set("sw_maxedges", "60000");
    // The same map stays loaded; this call alone makes the renderer read the sizes again.
    R_WorldNewMap();
    EXPECT_EQ(r_cnumsurfs, 20000);
    EXPECT_EQ(r_numallocatededges, 60000);
    GuardedBuffer fb(320, 240, true);
    SpanRecorder  rec;
    nvtest::DrawWorldView(nvtest::ViewAt(c, 0, 0, 320, 240));
    EXPECT_EQ(r_outofsurfaces, 0);
    EXPECT_EQ(r_outofedges, 0);
    Coverage cov{0, 0, 320, 240, {}};
    EXPECT_TRUE(cov.Build(SpanRecorder::Spans()));
    // Surfaces are named by 16-bit indexes: larger asks are cut to fit.
    Cvar_Set("sw_maxsurfs", "100000");
    R_WorldNewMap();
    // An index of 16 bits ends at 65535, so 100000 cannot be granted.
    EXPECT_EQ(r_cnumsurfs, MAX_SCAN_SURFACES);
    Cvar_Set("r_novis", "0");
}

TEST_F(RefWorld, TheReversedDrawOrderShowsTheFarthestSurfacesAndStillCoversTheView)
{
    Load("room");
    camera_s                    c{"", {-200, 0, 60}, {0, 0, 0}};  // the block in front of the far wall
    viewparms_s                 v = nvtest::ViewAt(c, 0, 0, 160, 120);
    GuardedBuffer               fb(160, 120, true);
    // Kept outside the block below because the coverage built from it later points into this
    // vector.
    std::vector<recordedspan_s> normal;
    {
        // The block ends the first recorder before the second begins, and the spans are copied out
        // while it still lives.
        SpanRecorder rec;
        nvtest::DrawWorldView(v);
        normal = SpanRecorder::Spans();
    }
    Cvar_Set("sw_draworder", "1");
    SpanRecorder rec;
    nvtest::DrawWorldView(v);
    Coverage a{0, 0, 160, 120, {}}, b{0, 0, 160, 120, {}};
    ASSERT_TRUE(a.Build(normal));
    ASSERT_TRUE(b.Build(SpanRecorder::Spans()));
    int differ = 0;
    // Faces are compared, not colours, so two walls with the same texture still count as
    // different. Both coverages have the same size, so one index means the same pixel in each.
    for (int i = 0; i < 160 * 120; i++)
        differ += a.owner[size_t(i)]->face != b.owner[size_t(i)]->face;
    EXPECT_GT(differ, 100);
}

// Edges of one face that cross by rounding meet their trailing edge first:
// the counts cancel, the face is simply absent on that line, and the
// surface (never pushed) is not unlinked from the stack.
TEST(EdgeScan, ATrailingEdgeMetBeforeItsLeadingEdgeCancelsIt)
{
    // This is a plain TEST without the fixture, so it starts the data and shuts the world down
    // itself.
    nvtest::StartRefData();
    R_WorldNewMap();
    GuardedBuffer fb(32, 2, true);
    viewparms_s   v{};
    v.width = 32, v.height = 2, v.fov_x = 90, v.fov_y = 10, v.rdflags = RDF_NO_WORLD;
    RSW_R_SetupFrame(v);
    // Comes after the frame set-up and before any surface or edge is taken, since the hand-made
    // ones below are drawn from the pools it makes ready.
    R_BeginEdgeFrame();
    // The edges below name this surface by index 2, so it must be the first one taken for the
    // frame.
    scansurf_s *face = surface_p++;
    *face = scansurf_s{};
    face->key = 5;
    scanedge_s *e = edge_p;
    // Makes an edge that lives on one line only: it is put at the head of that line's remove list.
    // Linking it into the new edges is left to the caller, who must keep them in order of u.
    auto        edge = [&](int col, int trailing, int line) {
        scanedge_s *x = edge_p++;
        *x = scanedge_s{};
        // The column sits above 20 bits of fraction. Column 10 gives 0xA7FFFF, which shifted right
        // by 20 is 10 again.
        x->u = (col << 20) + 0xFFFFF - 0x80000;
        // Slot 0 names the surface that ends at the edge, slot 1 the one that begins there.
        x->surfs[trailing ? 0 : 1] = 2;
        x->nextremove = removeedges[line];
        removeedges[line] = x;
        return x;
    };
    // Line 0: trailing then leading at (almost) one column.
    scanedge_s *t0 = edge(10, 1, 0), *l0 = edge(10, 0, 0);
    // Three of the smallest steps to the right: 0xA80002 is still column 10, but the sorted order
    // now puts the trailing edge first.
    l0->u += 3;
    t0->next = l0;
    newedges[0] = t0;
    // Line 1: the face from column 5 to 20.
    scanedge_s *l1 = edge(5, 0, 1), *t1 = edge(20, 1, 1);
    l1->next = t1;
    newedges[1] = l1;
    // All four edges came from the pool one after another, so nothing else took one in between.
    ASSERT_EQ(e + 4, edge_p);

    SpanRecorder rec;
    R_ScanEdges();
    Coverage cov{0, 0, 32, 2, {}};
    ASSERT_TRUE(cov.Build(SpanRecorder::Spans()));
    for (int x = 0; x < 32; x++) {
        EXPECT_EQ(cov.At(x, 0)->face, nullptr) << x;
        bool in = x >= 5 && x < 20;
        // The face holds columns 5 to 19, which is 15 pixels, with 5 of background before it and
        // 12 after: 32 in all.
        EXPECT_EQ(cov.At(x, 1)->count, in ? 15 : x < 5 ? 5 : 12) << x;
    }
    R_WorldShutdown();
}

// ---------------------------------------------------------------------------
// Texels and light at sample pixels

// The pixel a lit face shows at texel (s, t) of its texture space: the
// palette colour of that texel times the light samples around it, blended
// across the 16-texel block (a sample's weight falls from its own corner),
// in 5-6-5 with the direct light form.
uint16_t PredictedPixel(const mapface_s *f, int s, int t, int adj)
{
    const image_s *img = f->texinfo->image;
    const int      tw = img->width, th = img->height;
    // Taking the remainder twice keeps negative texels in range: -3 on a 64 texel side becomes 61.
    const uint32_t c = img->palette[img->pixels[((t % th + th) % th) * tw + (s % tw + tw) % tw]];
    // One light sample for every 16 texels plus one to close the last block: an extent of 64 has 5
    // in a row.
    const int      smax = (f->extents[0] >> 4) + 1;
    int            ls = s - f->texturemins[0], lt = t - f->texturemins[1];
    // Stopping one short of the extent keeps the sample at bx + 1 inside the row: with 64 the last
    // texel is 63, its block 3, and its right sample 4 of 0 to 4.
    ls = ls < 0 ? 0 : ls >= f->extents[0] ? f->extents[0] - 1 : ls;
    lt = lt < 0 ? 0 : lt >= f->extents[1] ? f->extents[1] - 1 : lt;
    auto sample = [&](int x, int y) {
        // With adj 384 a byte of 20 gives 9728 and one of 79 gives 32384, so the bytes written by
        // the texel test stay between the two limits.
        int v = f->samples[y * smax + x] * adj + 2048;
        return double(v > 32767 ? 32767 : v < 1024 ? 1024 : v);
    };
    const int    bx = ls >> 4, by = lt >> 4;
    // The two weights differ by a step: across, the far sample has 1/16 to 16/16, while down it
    // has 0 to 15/16.
    const double fy = (lt & 15) / 16.0, fx = ((ls & 15) + 1) / 16.0;
    const double left = sample(bx, by) * (1 - fy) + sample(bx, by + 1) * fy;
    const double right = sample(bx + 1, by) * (1 - fy) + sample(bx + 1, by + 1) * fy;
    // The light becomes a factor in 32nds. For 9728 that is 9, so a full red of 31 comes out as 31
    // * 9 / 32, cut to 8.
    const int    f10 = int(left * (1 - fx) + right * fx) >> 10;
    const int    r = ((((c >> 16) & 0xFF) >> 3) * f10) >> 5, g = ((((c >> 8) & 0xFF) >> 2) * f10) >> 5,
              b = (((c & 0xFF) >> 3) * f10) >> 5;
    return uint16_t(r << 11 | g << 5 | b);
}

// Compares channel by channel, as one step in red would be a jump of 2048 in the raw value. Green
// has six bits, so two of its steps equal one of the others.
bool Near565(uint16_t a, uint16_t b)
{
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a >> 11, b >> 11) <= 1 && d((a >> 5) & 0x3F, (b >> 5) & 0x3F) <= 2 && d(a & 0x1F, b & 0x1F) <= 1;
}

TEST_F(RefWorld, TheTexelLightAndDepthAtSamplePixelsMatchTheRayCast)
{
    Cvar_Set("sw_mipscale", "0");  // the finest level everywhere
    for (const MapCameras &m : kRooms) {
        SCOPED_TRACE(m.map);
        Load(m.map);
        // Light samples that differ from each other, so a misplaced block shows.
        for (int i = 0; i < r_worldmodel->lightsize; i++)
            r_worldmodel->lightdata[i] = byte(20 + (i * 37) % 60);
        // The light was changed under a loaded map, so surfaces cached with earlier light must go.
        // The bytes written run from 20 to 79.
        D_FlushCaches();
        std::vector<polygon_s> polys = ScenePolygons({});
        int                    checked = 0, matched = 0, depth_ok = 0;
        std::string            first;
        for (const camera_s &c : m.cameras) {
            SCOPED_TRACE(c.what);
            GuardedBuffer        fb(320, 240, true);
            std::vector<int16_t> depth(320 * 240);
            // Attached before the draw so that depth is written, and detached right after it, as
            // the vector ends with this camera.
            R_SetDepthBuffer(depth.data());
            SpanRecorder rec;
            viewparms_s  v = nvtest::ViewAt(c, 0, 0, 320, 240);
            nvtest::DrawWorldView(v);
            R_SetDepthBuffer(nullptr);
            Coverage cov{0, 0, 320, 240, {}};
            ASSERT_TRUE(cov.Build(SpanRecorder::Spans()));
            RayCamera cam(v);
            for (int py = 4; py < 236; py += 9)
                for (int px = 4; px < 316; px += 9) {
                    const mapface_s *f = cov.At(px, py)->face;
                    // Leaves only faces PredictedPixel can work out: one still texture with a
                    // palette, and one set of light samples in style 0. A second style of 255
                    // marks the end of the list.
                    if (!f || (f->flags & (FACE_TURBULENT | FACE_SKY | FACE_SKYBOX)) || f->texinfo->next ||
                        !f->samples || f->styles[0] != 0 || f->styles[1] != 255 || !f->texinfo->image->palette)
                        continue;
                    // Rays two pixels away in all eight directions must meet the same face. Near
                    // an edge, a one pixel difference would compare the texels of two different
                    // faces.
                    bool interior = true;
                    for (const auto &o : kNeighbours) {
                        double dir[3];
                        cam.Dir(px + 2 * o[0], py + 2 * o[1], dir);
                        interior = interior && RayCast(polys, cam.eye, dir) == f;
                    }
                    if (!interior)
                        continue;
                    double dir[3], along = 0;
                    cam.Dir(px, py, dir);
                    // The distance along the ray gives the point hit, from which the texel
                    // follows. The drawn texture coordinates are not used, so the check stays
                    // independent of them.
                    RayCast(polys, cam.eye, dir, &along);
                    double q[3] = {cam.eye[0] + along * dir[0], cam.eye[1] + along * dir[1],
                                   cam.eye[2] + along * dir[2]};
                    // Each row of vecs is a direction and an offset: s is the point times the
                    // first row, t the same with the second. Floor is needed because a plain cast
                    // would round negative values up.
                    const float(*vecs)[4] = f->texinfo->vecs;
                    const int s = int(
                        std::floor(q[0] * vecs[0][0] + q[1] * vecs[0][1] + q[2] * vecs[0][2] + vecs[0][3]));
                    const int t = int(
                        std::floor(q[0] * vecs[1][0] + q[1] * vecs[1][1] + q[2] * vecs[1][2] + vecs[1][3]));
                    bool ok = false;
                    // The nine texels around the computed one are tried, as rounding may put the
                    // renderer one off in either direction.
                    for (int dt = -1; dt <= 1 && !ok; dt++)
                        for (int ds = -1; ds <= 1 && !ok; ds++)
                            ok = Near565(fb.At(px, py), PredictedPixel(f, s + ds, t + dt, 384));
                    checked++;
                    matched += ok;
                    // Depth is 1/z x 32768, z along the view axis (the ray's
                    // direction has a forward component of 1).
                    const double want = along > 2 ? 32768 / along : 0x4000;
                    depth_ok += std::fabs(uint16_t(depth[size_t(py) * 320 + px]) - want) <= want * 0.01 + 1;
                    if (!ok && first.empty())
                        first = std::string(c.what) + " pixel (" + std::to_string(px) + ", " + std::to_string(py) +
                                ") drew " + std::to_string(fb.At(px, py)) + ", texel (" + std::to_string(s) + ", " +
                                std::to_string(t) + ") predicts " + std::to_string(PredictedPixel(f, s, t, 384));
                }
            EXPECT_TRUE(fb.GuardsIntact());
        }
        EXPECT_GT(checked, 300);
        // Whole-number arithmetic: of 300 pixels 291 must match. The few misses allowed cover
        // rounding at texel borders.
        EXPECT_GE(matched, checked * 97 / 100) << "first miss: " << first;
        EXPECT_GE(depth_ok, checked * 99 / 100);
    }
    // TearDown does not reset this variable.
    Cvar_Set("sw_mipscale", "1");
}

// ---------------------------------------------------------------------------
// Pictures of the demo maps from their player starts

void WriteTga(const std::string &path, const GuardedBuffer &fb)
{
    std::ofstream out(path, std::ios::binary);
    // The format stores 16-bit numbers low byte first, whatever the machine's own order.
    auto          put16 = [&](int v) {
        out.put(char(v & 0xFF));
        out.put(char(v >> 8));
    };
    // The third byte, 2, means uncompressed true colour. With two sizes, the depth and the flags
    // the header comes to 18 bytes.
    const char head[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.write(head, 12);
    put16(fb.Width());
    put16(fb.Height());
    out.put(24);
    out.put(0x20);  // top row first
    for (int y = 0; y < fb.Height(); y++)
        for (int x = 0; x < fb.Width(); x++) {
            uint16_t p = fb.At(x, y);  // 5-6-5
            // Pixels go out blue, green, red. The shifts leave the low bits at zero, so full red
            // is written as 248 and not 255.
            out.put(char((p & 0x1F) << 3));
            out.put(char(((p >> 5) & 0x3F) << 2));
            out.put(char(((p >> 11) & 0x1F) << 3));
        }
}

TEST_F(RefWorld, EachDemoMapIsDrawnFromItsPlayerStartIntoAPicture)
{
    struct Start {
        const char *map;
        camera_s    camera;
    };
    const Start starts[] = {{"room", {"", {-128, 0, 60}, {0, 0, 0}}},
                            {"tworooms", {"", {-400, 0, 60}, {0, 0, 0}}},
                            {"arena", {"", {0, 0, 124}, {0, 90, 0}}}};
    // Pictures go to the build directory if the variable is set, else to the current one.
    const char *dir = std::getenv("NV_BUILD_DIR");
    for (const Start &s : starts) {
        SCOPED_TRACE(s.map);
        Load(s.map);
        GuardedBuffer fb(320, 240, true, 0);
        nvtest::DrawWorldView(nvtest::ViewAt(s.camera, 0, 0, 320, 240));
        std::set<uint16_t> colours;
        for (uint16_t p : fb.Pixels())
            colours.insert(p);
        EXPECT_GE(colours.size(), 5u);  // walls, floor and ceiling apart
        // The buffer starts out filled with 0, so a 0 left over would be a pixel never drawn.
        EXPECT_EQ(colours.count(0), 0u);
        std::string path = std::string(dir ? dir : ".") + "/world_" + s.map + ".tga";
        WriteTga(path, fb);
        // Opened at the end, so the position is the file size: 18 + 230400 bytes. WriteTga has
        // closed its stream by then; a file that cannot be opened gives -1, which does not match
        // either.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        EXPECT_EQ(size_t(in.tellg()), 18u + 320 * 240 * 3);
    }
}

}  // namespace

namespace {

// Textured and lit from a fixed view each: the forged textures show as many
// colours, the water and the sky where the map has them; light levels are
// checked where the map's light maps vary (a forge writing one uniform block
// for every face gives a single level).
TEST_F(RefWorld, EachDemoMapIsDrawnTexturedAndLitIntoAPicture)
{
    struct View {
        const char *map;
        camera_s    camera;
        int         flags;  // a kind of face that must be in view
    };
    // The last value names a kind of face that must fill more than 500 pixels; 0 asks for none.
    const View  views[] = {{"room", {"", {-128, 0, 60}, {10, 20, 0}}, 0},
                           {"tworooms", {"", {400, 0, 200}, {60, 10, 0}}, 0},
                           {"arena", {"", {500, -500, 200}, {30, -45, 0}}, FACE_TURBULENT},
                           {"arena", {"", {-900, -900, 100}, {-30, 45, 0}}, FACE_SKYBOX}};
    const char *dir = std::getenv("NV_BUILD_DIR");
    for (const View &view : views) {
        SCOPED_TRACE(view.map);
        Load(view.map);
        RSW_R_SetSky("desert", 0, vec3_origin);
        GuardedBuffer        fb(320, 240, true, 0);
        std::vector<int16_t> depth(320 * 240);
        R_SetDepthBuffer(depth.data());
        SpanRecorder rec;
        nvtest::DrawWorldView(nvtest::ViewAt(view.camera, 0, 0, 320, 240));
        R_SetDepthBuffer(nullptr);
        WriteTga(std::string(dir ? dir : ".") + "/world_lit_" + view.map + ".tga", fb);

        const std::vector<uint16_t> pixels = fb.Pixels();
        std::set<uint16_t>          colours(pixels.begin(), pixels.end());
        EXPECT_GE(colours.size(), 24u) << "textures, not flat faces";
        EXPECT_TRUE(fb.GuardsIntact());
        int                   kind = 0;
        std::set<mapface_s *> lit;
        for (const recordedspan_s &s : SpanRecorder::Spans()) {
            if (s.face && (s.face->flags & view.flags))
                kind += s.count;
            // Collects each lit face in view once, however many spans it has. Water and sky are
            // left out, as they are not drawn through the light maps checked below.
            if (s.face && s.face->samples && !(s.face->flags & (FACE_TURBULENT | FACE_SKY | FACE_SKYBOX)))
                lit.insert(const_cast<mapface_s *>(s.face));
        }
        if (view.flags) {
            EXPECT_GT(kind, 500);
        }

        // Stops at the first byte that differs. A map with one level, or with no light data, skips
        // the rest, since it cannot show two levels.
        bool uniform = true;
        for (int i = 1; i < r_worldmodel->lightsize && uniform; i++)
            uniform = r_worldmodel->lightdata[i] == r_worldmodel->lightdata[0];
        if (uniform)
            continue;
        const int     adj[4] = {128, 128, 128, 128};  // style value 1.0: the brightest byte does not saturate
        std::set<int> levels;
        for (mapface_s *f : lit) {
            // Each call overwrites blocklights, so the levels are read before the next face is
            // built.
            RSW_R_BuildLightMap(f, adj);
            // A face with extents 64 by 32 has 5 by 3 samples, so 15 entries belong to it; those
            // after them may be left from a larger face.
            for (int i = 0; i < ((f->extents[0] >> 4) + 1) * ((f->extents[1] >> 4) + 1); i++)
                levels.insert(blocklights[i] >> 10);
        }
        EXPECT_GE(levels.size(), 2u) << "more than one light level in view";
    }
}

}  // namespace
