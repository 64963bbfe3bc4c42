// The map compiler: compiled maps read back by an independent reader are
// consistent (indices in range, faces on their node planes, the tree's
// contents equal to the brushes' contents at many points), brush entities,
// liquids, clips and area portals come out as the game needs them, and bad
// sources are reported with their place.
#include "bsp_check.h"
#include "tests/support/box_maps.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

using forge::Vec3;
using KV = forge::KeyValues;

// Wraps the brushes in a worldspawn entity with the extra keys after its classname. The compiler
// refuses a source whose first entity is not the worldspawn, so callers put this text first and
// append other entities to it.
std::string World(const std::string &brushes, KV extra = {})
{
    KV keys{{"classname", "worldspawn"}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    return forge::Entity(keys, brushes);
}

// An entity with a place but no brushes. Its text is appended after World(), and the place in that
// order is the index the tests later use with Entities().
std::string Point(const std::string &cls, const Vec3 &origin)
{
    return forge::Entity({{"classname", cls}, {"origin", forge::VecText(origin)}});
}

// Convex shapes that are not boxes.
std::string Ramp(double x0, double x1, double y0, double y1, double z0, double rise, int contents = 0)
{
    // The planes face outwards: a point is inside where normal times point is at most the
    // distance. The sloping plane passes z0 at x0 and z0 + rise at x1. For Ramp(-200, 0, 100, 200,
    // 0, 64) the run is 200 and the slope 0.32, so the plane is -0.32x + z = 64: z is 0 at x =
    // -200 and 64 at x = 0. x1 must be greater than x0, as the run divides.
    double run = x1 - x0;
    return forge::PlaneBrush({{{0, 0, -1}, -z0},
                              {{1, 0, 0}, x1},
                              {{-1, 0, 0}, -x0},
                              {{0, 1, 0}, y1},
                              {{0, -1, 0}, -y0},
                              {{-rise / run, 0, 1}, z0 - rise / run * x0}},
                             "demo/ramp", contents);
}

// An upright prism with regular sides. r is the distance from the axis to the middle of a side,
// not to a corner: with 4 sides and r 30 the block is 60 wide and its corners lie about 42.4 from
// the axis. turn rotates the sides, in radians.
std::string Prism(double cx, double cy, double r, int sides, double z0, double z1, double turn = 0,
                  const std::string &tex = "demo/pillar", int contents = 0)
{
    std::vector<std::pair<Vec3, double>> planes{{{0, 0, 1}, z1}, {{0, 0, -1}, -z0}};
    for (int k = 0; k < sides; k++) {
        double a = turn + 2 * M_PI * k / sides;
        Vec3   n{std::cos(a), std::sin(a), 0};
        // The distance is the centre projected on the normal, plus r. For the octagon at (120 120)
        // with r 40 the first normal is (1 0 0), which gives x = 160.
        planes.push_back({n, cx * n[0] + cy * n[1] + r});
    }
    return forge::PlaneBrush(planes, tex, contents);
}

// A pyramid on a square base of 2 * half a side, given by its base plane and four sloping planes
// that meet at the apex.
std::string Pyramid(double cx, double cy, double half, double z0, double height)
{
    std::vector<std::pair<Vec3, double>> planes{{{0, 0, -1}, -z0}};
    for (int k = 0; k < 4; k++) {
        double a = M_PI / 2 * k;
        // This vector is at right angles to the slope: from the middle of a base edge to the apex
        // is (-half, height) in the side's own direction and z, and its product with (height,
        // half) is 0.
        Vec3   n{std::cos(a) * height, std::sin(a) * height, half};
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        n = {n[0] / len, n[1] / len, n[2] / len};
        Vec3 apex{cx, cy, z0 + height};
        // The side's plane is fixed by making it pass through the apex. With half 50 and height 90
        // the first side is 90x + 50z = 4500 before the normal is shortened to length 1, so it
        // meets the base at x = 50 and the axis at z = 90.
        planes.push_back({n, apex[0] * n[0] + apex[1] * n[1] + apex[2] * n[2]});
    }
    return forge::PlaneBrush(planes, "demo/stone");
}

// The inner space of the shared room, 512 by 512 by 256; the walls lie outside it. The areas,
// probe points and line numbers expected below depend on this room and its six brushes.
const Vec3 kRoomMin{-256, -256, 0}, kRoomMax{256, 256, 256};

// The plainest sealed map: entity 0 is the world and entity 1 the player start, so whatever a test
// appends begins at index 2.
std::string ClosedRoom()
{
    return World(forge::HollowRoom(kRoomMin, kRoomMax)) + Point("info_player_start", {0, 0, 40});
}

// Slanted and turned sides, which box brushes do not have. The pyramid and the ramp lack sides
// along some axis directions, which gives UniformLightAndBevels something to find. The shapes keep
// clear of the player start.
std::string ConvexShapes()
{
    std::string b = forge::HollowRoom(kRoomMin, kRoomMax);
    b += Ramp(-200, 0, 100, 200, 0, 64);
    b += Prism(120, 120, 40, 8, 0, 200);             // octagonal pillar
    b += Prism(-120, -120, 30, 4, 0, 80, M_PI / 4);  // cube turned by 45 degrees
    b += Prism(120, -120, 36, 5, 20, 90, 0.3);       // a floating pentagonal prism
    b += Pyramid(0, -150, 50, 0, 90);
    return World(b) + Point("info_player_start", {0, 0, 40});
}

// Liquids, clips and glass in one room, with overlaps made on purpose.
// LiquidsAndClipsKeepTheirContents probes fixed points in these boxes, so a moved box needs its
// probe moved as well. The player start stands at z 140, above the tallest box, which ends at 128.
std::string MixedContents()
{
    std::string b = forge::HollowRoom(kRoomMin, kRoomMax);
    b += forge::BoxBrush({-200, -200, 0}, {-40, -40, 48}, "demo/water", forge::kContentsWater, forge::kSurfWarp);
    b += forge::BoxBrush({-100, -100, 0}, {-60, -60, 96}, "demo/stone");  // a block standing in the water
    b += forge::BoxBrush({40, 40, 0}, {120, 120, 24}, "demo/lava", forge::kContentsLava, forge::kSurfWarp);
    // Shares x and y 100..120 with the lava, up to the lava's top at z 24. A point in that corner
    // must read as both liquids.
    b += forge::BoxBrush({100, 100, 0}, {200, 200, 32}, "demo/slime", forge::kContentsSlime, forge::kSurfWarp);
    b += forge::BoxBrush({-240, 100, 0}, {-140, 240, 128}, "demo/clip", forge::kContentsPlayerClip, forge::kSurfNoDraw);
    b += forge::BoxBrush({0, -250, 0}, {8, -150, 128}, "demo/glass", forge::kContentsWindow, forge::kSurfTrans33);
    b += forge::BoxBrush({150, -250, 0}, {250, -150, 64}, "demo/clip",
                         forge::kContentsPlayerClip | forge::kContentsMonsterClip, forge::kSurfNoDraw);
    return World(b) + Point("info_player_start", {0, 0, 140});
}

// The order of the entities matters: BrushEntitiesBecomeInlineModels expects the door, wall and
// trigger at entity indices 2, 3 and 4 and as models 1, 2 and 3.
std::string BrushEntities()
{
    std::string m = World(forge::HollowRoom(kRoomMin, kRoomMax)) + Point("info_player_start", {0, 0, 40});
    // The model key is wrong on purpose. The compiler has to replace it with the number it gives
    // the door itself.
    m += forge::Entity({{"classname", "func_door"}, {"angle", "-1"}, {"model", "*99"}},
                       forge::BoxBrush({-32, 150, 0}, {32, 166, 96}, "demo/door"));
    m += forge::Entity({{"classname", "func_wall"}}, Prism(-150, 0, 24, 8, 0, 64));
    m += forge::Entity({{"classname", "trigger_multiple"}},
                       forge::BoxBrush({100, -100, 0}, {140, -60, 64}, "demo/trigger", 0, forge::kSurfNoDraw));
    // A group is only a way to hold brushes together in the source: its block must end up in the
    // world and its entity must vanish.
    m += forge::Entity({{"classname", "func_group"}}, forge::BoxBrush({-20, -20, 0}, {20, 20, 16}, "demo/stone"));
    return m;
}

// Two rooms parted by a thick wall with a doorway sealed by an area portal.
std::string TwoAreas(bool door)
{
    // One room 1024 long, parted at x -64..64 by three brushes: one on each side of the doorway
    // and one above it. They leave an opening of y -32..32 and z 0..96, which the portal brush
    // fills from edge to edge. A gap round the portal would join the two halves into one area.
    std::string b = forge::HollowRoom({-512, -192, 0}, {512, 192, 192});
    b += forge::BoxBrush({-64, -192, 0}, {64, -32, 192});
    b += forge::BoxBrush({-64, 32, 0}, {64, 192, 192});
    b += forge::BoxBrush({-64, -32, 96}, {64, 32, 192});
    std::string m = World(b) + Point("info_player_start", {-300, 0, 40}) +
                    Point("info_player_deathmatch", {300, 0, 40});
    m += forge::Entity({{"classname", "func_areaportal"}, {"targetname", "gate"}},
                       forge::BoxBrush({-8, -32, 0}, {8, 32, 96}, "demo/portal", 0, forge::kSurfNoDraw));
    // The door adds a second model that targets the portal's name. Without it the world is the
    // map's only model, which is enough where just the areas or clusters matter.
    if (door)
        m += forge::Entity({{"classname", "func_door"}, {"target", "gate"}},
                           forge::BoxBrush({-4, -32, 0}, {4, 32, 96}, "demo/door"));
    return m;
}

// What the compiler reports, and the same map as read back by the independent reader. The map is
// loaded only when the compile succeeded.
struct Compiled {
    forge::MapResult result;
    bspcheck::Map    map;
};

// Compiles a source that is meant to be good and turns each inconsistency the reader finds into a
// test failure. Google Test's ASSERT macros need a function that returns nothing, so this one uses
// EXPECT and returns even after a failure; callers test result.ok before they use the map. The
// name "map" is what messages begin with, as in "map:51:".
Compiled Compile(const std::string &source, forge::MapOptions options = {})
{
    Compiled c;
    c.result = forge::CompileMap(source, "map", options);
    EXPECT_TRUE(c.result.ok) << c.result.Log();
    if (c.result.ok) {
        EXPECT_TRUE(c.map.Load(c.result.bsp));
        c.map.Check();
        for (auto &p : c.map.problems)
            ADD_FAILURE() << p;
    }
    return c;
}

// At many points in each model's box: the leaf the tree finds has the
// contents of the brushes that hold the point and lists each of them among
// its leaf brushes (traces find brushes only through those lists). With the
// outside filled, space outside the sealed map reads as solid besides the
// contents of the (non-solid) brushes there.
void CheckContents(const bspcheck::Map &m, bool outside_filled, int samples = 4000)
{
    // A fixed seed, so that a failure comes back at the same point when the test is run again.
    std::mt19937 rng(1234);
    for (size_t mi = 0; mi < m.models.size(); mi++) {
        const auto   &md = m.models[mi];
        // The brushes reached through this model's own tree. A door is therefore checked against
        // its own brush and not against the world's.
        std::set<int> brushes = m.ModelBrushes(md.headnode);
        int           checked = 0;
        for (int i = 0; i < samples; i++) {
            // Points are drawn from the model's box grown by 8 units each way, so that the space
            // just outside the model is tested too.
            bspcheck::V3 p;
            for (int k = 0; k < 3; k++)
                p[k] = std::uniform_real_distribution<double>(md.mins[k] - 8, md.maxs[k] + 8)(rng);
            int              expected = 0;
            bool             near = false;
            std::vector<int> holding;
            for (int b : brushes) {
                // The distance is negative inside the brush. Within a quarter unit of its surface,
                // rounding could put the point on either side, so such points are left out rather
                // than judged.
                double d = m.BrushDistance(b, p);
                if (std::fabs(d) < 0.25)
                    near = true;
                if (d < 0) {
                    // Contents are bits, and overlapping brushes add theirs together: a point in
                    // both lava and slime is expected to have both.
                    expected |= m.brushes[b].contents;
                    holding.push_back(b);
                }
            }
            if (near)
                continue;
            checked++;
            int                   leaf = m.PointLeaf(md.headnode, p);
            const bspcheck::Leaf &l = m.leaves[leaf];
            // The filled outside differs from the brushes by the solid bit (1) alone: in bare void
            // the brushes say 0 and the leaf says 1. This is allowed only in the world model and
            // only where no solid brush holds the point. Elsewhere the leaf must match exactly.
            bool filled_here = outside_filled && mi == 0 && !(expected & 1) && l.contents == (expected | 1);
            if (!filled_here) {
                ASSERT_EQ(l.contents, expected) << "model " << mi << " at " << p[0] << " " << p[1] << " " << p[2];
            }
            // This also runs for points in the filled outside, where the contents test above was
            // passed over.
            for (int b : holding) {
                bool listed = false;
                for (int k = 0; k < l.numleafbrushes; k++)
                    listed = listed || m.leaf_brushes[l.firstleafbrush + k] == b;
                ASSERT_TRUE(listed) << "brush " << b << " holds the point but its leaf does not list it";
            }
        }
        // More than half of the samples must have been judged. Otherwise a model whose points
        // nearly all fall close to a surface would pass with hardly a test.
        EXPECT_GT(checked, samples / 2) << "model " << mi;
    }
}

// Splits the face into a fan of triangles from its first point and adds half the length of each
// cross product. This holds for convex faces; fewer than three points give 0. A 64 by 64 square is
// two triangles of 2048, together 4096.
double FaceArea(const bspcheck::Map &m, const bspcheck::Face &f)
{
    auto   pts = m.FacePoints(f);
    double a = 0;
    for (size_t i = 2; i < pts.size(); i++) {
        bspcheck::V3 u{pts[i - 1][0] - pts[0][0], pts[i - 1][1] - pts[0][1], pts[i - 1][2] - pts[0][2]};
        bspcheck::V3 v{pts[i][0] - pts[0][0], pts[i][1] - pts[0][1], pts[i][2] - pts[0][2]};
        bspcheck::V3 c{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        a += 0.5 * std::sqrt(bspcheck::Dot(c, c));
    }
    return a;
}

// Searches the world's tree only. Brush entities have trees of their own, so points in them are
// looked up with PointLeaf and that model's head node.
int LeafAt(const bspcheck::Map &m, const bspcheck::V3 &p) { return m.PointLeaf(m.models[0].headnode, p); }

TEST(MapCompiler, SampleMapsAreConsistent)
{
    struct Case {
        const char *name;
        std::string source;
    };
    const Case cases[] = {
        {"closed room", ClosedRoom()},       {"convex shapes", ConvexShapes()}, {"mixed contents", MixedContents()},
        {"brush entities", BrushEntities()}, {"two areas", TwoAreas(true)},
    };
    for (auto &c : cases)
        for (bool fill : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fill ? " (outside filled)" : " (outside open)"));
            forge::MapOptions o;
            o.fill_outside = fill;
            Compiled r = Compile(c.source, o);
            // Compile has already recorded the failure. Going on to the next case lets the
            // remaining maps still be tried.
            if (!r.result.ok)
                continue;
            // These rooms are all closed, yet with filling turned off the compiler must not report
            // them as sealed.
            EXPECT_EQ(r.result.stats.sealed, fill);
            CheckContents(r.map, fill);
        }
}

// Many pieces in one node: the tree builder's ratings of planes by the
// pieces' extents must give a tree as sound as a walk over every point.
TEST(MapCompiler, GeneratedBoxFieldIsConsistent)
{
    Compiled r = Compile(nvtest::BoxFieldMap(300));
    ASSERT_TRUE(r.result.ok);
    EXPECT_TRUE(r.result.warnings.empty()) << r.result.Log();
    EXPECT_TRUE(r.result.stats.sealed);
    // The 300 boxes asked for and six more brushes. Together with the empty list of warnings this
    // shows that none was skipped.
    EXPECT_EQ(r.result.stats.brushes, 306);
    CheckContents(r.map, true);
}

TEST(MapCompiler, SealedRoomHasFacesOnlyInside)
{
    Compiled sealed = Compile(ClosedRoom());
    ASSERT_TRUE(sealed.result.ok);
    EXPECT_TRUE(sealed.result.warnings.empty()) << sealed.result.Log();
    // Floor and ceiling are 2 * 512 * 512 = 524288 and the four walls 4 * 512 * 256 = 524288, so
    // 1048576 in all. A face left on the outside would make the sum too large, and a hole or a
    // lost face too small.
    double      inside = 2 * 512.0 * 512 + 4 * 512.0 * 256, area = 0;
    const auto &world = sealed.map.models[0];
    for (int i = world.firstface; i < world.firstface + world.numfaces; i++) {
        area += FaceArea(sealed.map, sealed.map.faces[i]);
        // Every face of the room looks into the open leaf of the room, so
        // every one is lit.
        EXPECT_GE(sealed.map.faces[i].lightofs, 0);
    }
    EXPECT_NEAR(area, inside, 0.5);
    int room = LeafAt(sealed.map, {0, 0, 100});
    EXPECT_EQ(sealed.map.leaves[room].contents, 0);
    // An open leaf must belong to a cluster and to a real area; area 0 is not used for places.
    EXPECT_GE(sealed.map.leaves[room].cluster, 0);
    EXPECT_GE(sealed.map.leaves[room].area, 1);
    EXPECT_EQ(sealed.map.leaves[LeafAt(sealed.map, {1000, 0, 100})].contents, 1);  // the void is filled

    // The same room with the outside left open, for comparison: the outer sides of the walls now
    // border on empty space and need faces as well.
    forge::MapOptions open;
    open.fill_outside = false;
    Compiled unsealed = Compile(ClosedRoom(), open);
    ASSERT_TRUE(unsealed.result.ok);
    EXPECT_GT(unsealed.map.models[0].numfaces, world.numfaces);  // faces facing the void too
}

TEST(MapCompiler, LeakingMapStaysOpenWithAWarning)
{
    // The room without its +y wall.
    std::string b;
    // Five brushes instead of six. Nothing closes y = 256, so the room opens to the void over its
    // whole width and height.
    b += forge::BoxBrush({-272, -272, -16}, {272, 272, 0});
    b += forge::BoxBrush({-272, -272, 256}, {272, 272, 272});
    b += forge::BoxBrush({-272, -272, 0}, {-256, 272, 256});
    b += forge::BoxBrush({256, -272, 0}, {272, 272, 256});
    b += forge::BoxBrush({-256, -272, 0}, {256, -256, 256});
    Compiled r = Compile(World(b) + Point("info_player_start", {0, 0, 40}));
    ASSERT_TRUE(r.result.ok);
    EXPECT_FALSE(r.result.stats.sealed);
    ASSERT_EQ(r.result.warnings.size(), 1u) << r.result.Log();
    // The warning names an entity from which the void can be reached, and its place, so that the
    // mapper has somewhere to start looking.
    EXPECT_NE(r.result.warnings[0].find("leaks: info_player_start at (0 0 40)"), std::string::npos);
    // A point far beyond the missing wall: a leaking map must keep its outside empty, since
    // filling it would fill the room too.
    EXPECT_EQ(r.map.leaves[LeafAt(r.map, {0, 1000, 100})].contents, 0);
    // With false there is no allowance for filled space, so each judged point has to match the
    // brushes exactly.
    CheckContents(r.map, false);
}

TEST(MapCompiler, LiquidsAndClipsKeepTheirContents)
{
    Compiled r = Compile(MixedContents());
    ASSERT_TRUE(r.result.ok);
    const auto &m = r.map;
    struct Probe {
        bspcheck::V3 p;
        int          contents;
    };
    // The points follow the boxes in MixedContents. At (-80 -80) the stone stands in the water: at
    // z 20 both hold the point, but at z 70 only the stone does, since the water ends at 48. The
    // last point is in open air above everything.
    const Probe probes[] = {
        {{-150, -150, 20}, forge::kContentsWater},
        {{-80, -80, 20}, forge::kContentsSolid | forge::kContentsWater},
        {{-80, -80, 70}, forge::kContentsSolid},
        {{60, 60, 10}, forge::kContentsLava},
        {{110, 110, 10}, forge::kContentsLava | forge::kContentsSlime},
        {{180, 180, 10}, forge::kContentsSlime},
        {{-200, 200, 60}, forge::kContentsPlayerClip},
        {{4, -200, 60}, forge::kContentsWindow},
        {{200, -200, 30}, forge::kContentsPlayerClip | forge::kContentsMonsterClip},
        {{0, 0, 200}, 0},
    };
    for (auto &p : probes)
        EXPECT_EQ(m.leaves[LeafAt(m, p.p)].contents, p.contents) << p.p[0] << " " << p.p[1] << " " << p.p[2];

    // The water's surface is drawn from above and below; clip brushes are not drawn.
    int water_faces = 0;
    for (auto &f : m.faces) {
        const auto &t = m.texinfos[f.texinfo];
        EXPECT_NE(t.name, "demo/clip");
        if (t.name == "demo/water") {
            water_faces++;
            EXPECT_EQ(f.lightofs, -1);  // warped surfaces have no light map
            // 255 marks an empty style slot, so the first slot being empty means the face has no
            // light styles at all.
            EXPECT_EQ(f.styles[0], 255);
            EXPECT_EQ(t.flags, forge::kSurfWarp);
        }
    }
    EXPECT_GE(water_faces, 2);
    // Counts the faces on the water's top by the way they look. Type 2 is a plane at right angles
    // to the z axis, and side tells whether the face is on its back, which looks down.
    int up = 0, down = 0;
    for (auto &f : m.faces)
        if (m.texinfos[f.texinfo].name == "demo/water" && m.planes[f.plane].type == 2) {
            // The height of one point is enough, as the plane is level. It keeps out level water
            // faces at any height other than the surface at 48.
            auto pts = m.FacePoints(f);
            if (std::fabs(pts[0][2] - 48) < 0.01)
                (f.side ? down : up)++;
        }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

TEST(MapCompiler, BrushEntitiesBecomeInlineModels)
{
    Compiled r = Compile(BrushEntities());
    ASSERT_TRUE(r.result.ok);
    const auto &m = r.map;
    ASSERT_EQ(m.models.size(), 4u);  // world, door, wall, trigger; the group joins the world
    auto ents = m.Entities();
    // World, player start, door, wall and trigger. The group's entity is gone, since its brush
    // went to the world.
    ASSERT_EQ(ents.size(), 5u);
    EXPECT_EQ(ents[0]["classname"], "worldspawn");
    EXPECT_EQ(ents[0].count("model"), 0u);
    EXPECT_EQ(ents[2]["classname"], "func_door");
    EXPECT_EQ(ents[2]["model"], "*1");  // replaces what the source said
    EXPECT_EQ(ents[2]["angle"], "-1");
    EXPECT_EQ(ents[3]["model"], "*2");
    EXPECT_EQ(ents[4]["classname"], "trigger_multiple");
    EXPECT_EQ(ents[4]["model"], "*3");

    // The door's tree holds only the door; the world holds the group's block.
    auto door = m.ModelBrushes(m.models[1].headnode);
    ASSERT_EQ(door.size(), 1u);
    EXPECT_EQ(m.brushes[*door.begin()].contents, forge::kContentsSolid);
    EXPECT_NEAR(m.models[1].mins[0], -32, 0.01);
    EXPECT_NEAR(m.models[1].maxs[2], 96, 0.01);
    // The first point is inside the door's box, the second in front of it. The door's own tree
    // must tell them apart without any of the room's brushes.
    EXPECT_EQ(m.leaves[m.PointLeaf(m.models[1].headnode, {0, 158, 50})].contents, forge::kContentsSolid);
    EXPECT_EQ(m.leaves[m.PointLeaf(m.models[1].headnode, {0, 100, 50})].contents, 0);
    // The same point as in the door, but looked up in the world's tree: a door's brush left in the
    // world would block the doorway for good, even with the door open.
    EXPECT_EQ(m.leaves[LeafAt(m, {0, 158, 50})].contents, 0);  // not part of the world
    // The middle of the group's block, which has become an ordinary solid part of the world.
    EXPECT_EQ(m.leaves[LeafAt(m, {0, 0, 8})].contents, forge::kContentsSolid);
    EXPECT_GT(m.models[1].numfaces, 0);
    EXPECT_GT(m.models[2].numfaces, 0);
    EXPECT_EQ(m.models[3].numfaces, 0);  // a trigger is not drawn
    for (int i = m.models[1].firstface; i < m.models[1].firstface + m.models[1].numfaces; i++)
        EXPECT_EQ(m.texinfos[m.faces[i].texinfo].name, "demo/door");
}

TEST(MapCompiler, AnOriginBrushGivesItsEntityTheCentreToTurnAbout)
{
    // A paddle from (100 -8 40) to (164 8 48) turning about (132 0 44);
    // one origin brush by contents, the other by its texture.
    struct Case {
        const char *what;
        std::string origin_brush;
    } cases[] = {
        {"contents", forge::BoxBrush({128, -4, 40}, {136, 4, 48}, "demo/stone", forge::kContentsOrigin)},
        {"texture", forge::BoxBrush({128, -4, 40}, {136, 4, 48}, "common/origin")},
    };
    // Both ways of marking an origin brush must give the same result, so the expectations are
    // shared. The paddle comes first in the entity and the origin brush second.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string src = ClosedRoom();
        src += forge::Entity({{"classname", "func_rotating"}},
                             forge::BoxBrush({100, -8, 40}, {164, 8, 48}, "demo/door") + c.origin_brush);
        Compiled r = Compile(src);
        ASSERT_TRUE(r.result.ok) << r.result.Log();
        EXPECT_TRUE(r.result.warnings.empty()) << r.result.Log();
        const auto &m = r.map;
        ASSERT_EQ(m.models.size(), 2u);
        auto ents = m.Entities();
        ASSERT_EQ(ents.size(), 3u);
        // The centre of the origin brush: halfway between 128 and 136, -4 and 4, 40 and 48.
        EXPECT_EQ(ents[2]["origin"], "132 0 44");
        EXPECT_EQ(ents[2]["model"], "*1");

        // The model is built round the origin and holds the paddle alone.
        auto brushes = m.ModelBrushes(m.models[1].headnode);
        // The origin brush only gives a point. If it stayed in the model, the game would have a
        // second solid block turning with the paddle.
        ASSERT_EQ(brushes.size(), 1u);
        // The bounds are relative to the origin: x runs from 100 - 132 = -32 to 164 - 132 = 32,
        // and z from 40 - 44 = -4 to 48 - 44 = 4.
        EXPECT_NEAR(m.models[1].mins[0], -32, 0.01);
        EXPECT_NEAR(m.models[1].maxs[0], 32, 0.01);
        EXPECT_NEAR(m.models[1].mins[2], -4, 0.01);
        EXPECT_NEAR(m.models[1].maxs[2], 4, 0.01);
        // In the model's own coordinates (20 0 0) stands for (152 0 44) in the room, which is in
        // the paddle. The next point, (120 0 44), is in the paddle only in room coordinates, so it
        // would read as solid if the model had not been moved to its origin.
        EXPECT_EQ(m.leaves[m.PointLeaf(m.models[1].headnode, {20, 0, 0})].contents, forge::kContentsSolid);
        EXPECT_EQ(m.leaves[m.PointLeaf(m.models[1].headnode, {120, 0, 44})].contents, 0);
        for (int i = m.models[1].firstface; i < m.models[1].firstface + m.models[1].numfaces; i++)
            EXPECT_EQ(m.texinfos[m.faces[i].texinfo].name, "demo/door");
    }
}

// Three mistakes in one source: an origin brush in the world, two in one entity, and an entity
// that has an origin key besides. They give warnings, and the map still compiles.
TEST(MapCompiler, AStrayOriginBrushIsReported)
{
    std::string src = World(forge::HollowRoom(kRoomMin, kRoomMax) +
                            forge::BoxBrush({0, 0, 0}, {8, 8, 8}, "demo/stone", forge::kContentsOrigin)) +
                      Point("info_player_start", {0, 0, 40});
    src += forge::Entity({{"classname", "func_rotating"}, {"origin", "1 2 3"}},
                         forge::BoxBrush({100, -8, 40}, {164, 8, 48}) +
                             forge::BoxBrush({128, -4, 40}, {136, 4, 48}, "origin") +
                             forge::BoxBrush({-4, -4, 40}, {4, 4, 48}, "origin"));
    Compiled r = Compile(src);
    ASSERT_TRUE(r.result.ok) << r.result.Log();
    std::string log = r.result.Log();
    EXPECT_NE(log.find("the world has an origin brush; it is left out"), std::string::npos) << log;
    EXPECT_NE(log.find("has more than one origin brush; the first counts"), std::string::npos) << log;
    EXPECT_NE(log.find("has both an \"origin\" key and an origin brush"), std::string::npos) << log;
    // The first origin brush wins. The second would have given "0 0 44" and the key "1 2 3".
    EXPECT_EQ(r.map.Entities()[2]["origin"], "132 0 44");
}

TEST(MapCompiler, AreaPortalPartsTwoAreas)
{
    Compiled r = Compile(TwoAreas(true));
    ASSERT_TRUE(r.result.ok);
    const auto &m = r.map;
    ASSERT_EQ(m.areas.size(), 3u);  // area 0 is never a place
    // One point on each side of the wall. Their area numbers may come out in either order, so the
    // test works with a and b and not with fixed numbers.
    int a = m.leaves[LeafAt(m, {-300, 0, 40})].area;
    int b = m.leaves[LeafAt(m, {300, 0, 40})].area;
    EXPECT_GE(a, 1);
    EXPECT_GE(b, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(m.leaves[LeafAt(m, {-40, 0, 40})].area, a);  // the doorway up to the portal
    EXPECT_EQ(m.leaves[LeafAt(m, {40, 0, 40})].area, b);
    int portal_leaf = LeafAt(m, {0, 0, 40});
    EXPECT_EQ(m.leaves[portal_leaf].contents, forge::kContentsAreaPortal);
    // a room's own area, or the faces inside the portal would be hidden from every view
    EXPECT_EQ(m.leaves[portal_leaf].area, std::min(a, b));

    // One portal is stored twice, once for each area it borders on. An area holds the count of its
    // entries and the index of the first; an entry holds the portal's number and the area it leads
    // to.
    ASSERT_EQ(m.area_portals.size(), 2u);
    EXPECT_EQ(m.areas[a][0], 1);
    EXPECT_EQ(m.area_portals[m.areas[a][1]][0], 1);  // portal number 1 leads to b
    EXPECT_EQ(m.area_portals[m.areas[a][1]][1], b);
    EXPECT_EQ(m.areas[b][0], 1);
    EXPECT_EQ(m.area_portals[m.areas[b][1]][0], 1);
    EXPECT_EQ(m.area_portals[m.areas[b][1]][1], a);

    auto ents = m.Entities();
    bool found = false;
    for (auto &e : ents)
        if (e["classname"] == "func_areaportal") {
            // The entity's style carries the same portal number as the entries above. That is what
            // ties the entity in the game to the opening in the map.
            found = true;
            EXPECT_EQ(e["style"], "1");
            EXPECT_EQ(e.count("model"), 0u);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(m.models.size(), 2u);  // the door; the portal is part of the world
}

TEST(MapCompiler, AreaPortalThatPartsNothingIsReported)
{
    // A portal brush in the middle of one room touches a single area.
    std::string m = ClosedRoom() + forge::Entity({{"classname", "func_areaportal"}},
                                                 forge::BoxBrush({-8, -32, 0}, {8, 32, 96}, "demo/portal"));
    Compiled    r = Compile(m);
    ASSERT_TRUE(r.result.ok);
    ASSERT_FALSE(r.result.warnings.empty());
    // The first 1 is the portal's number and the second the count of areas found round it. A
    // portal needs two different areas, so this one leaves no entries in the map.
    EXPECT_NE(r.result.warnings[0].find("func_areaportal 1 touches 1 areas"), std::string::npos) << r.result.Log();
    EXPECT_TRUE(r.map.area_portals.empty());
}

TEST(MapCompiler, VisibilityIsAllVisibleOrAbsent)
{
    Compiled with = Compile(TwoAreas(false));
    ASSERT_TRUE(with.result.ok);
    int clusters = with.map.NumClusters();
    ASSERT_GT(clusters, 1);
    // Every row of every cluster: bytes that are all ones (no zero runs).
    bspcheck::Reader r(with.map.vis.data(), with.map.vis.size());
    // Steps over the cluster count at the start of the lump. The reader moves forward with each
    // call, so the offsets below must be read in the order in which they are stored.
    r.I32();
    for (int c = 0; c < clusters; c++)
        for (int k = 0; k < 2; k++) {
            // Each cluster has two rows, and each offset counts from the start of the lump. A row
            // has one bit for each cluster, rounded up to whole bytes: 9 clusters take 2 bytes. In
            // the packed form only a zero byte starts a run, so rows of ones are stored as they
            // are.
            int ofs = r.I32();
            for (int i = 0; i < (clusters + 7) / 8; i++)
                ASSERT_EQ(with.map.vis[ofs + i], 0xFF);
        }
    // With visibility turned off the lump must be empty, not filled with rows that hide nothing.
    forge::MapOptions o;
    o.visibility = false;
    Compiled without = Compile(TwoAreas(false), o);
    ASSERT_TRUE(without.result.ok);
    EXPECT_TRUE(without.map.vis.empty());
}

TEST(MapCompiler, UniformLightAndBevels)
{
    forge::MapOptions o;
    // There is no light entity, so the world's _ambient level is the only light, and each colour
    // byte of each sample must be exactly that number.
    Compiled          r = Compile(World(forge::HollowRoom(kRoomMin, kRoomMax), {{"_ambient", "90"}}) +
                                      Point("info_player_start", {0, 0, 40}),
                                  o);
    ASSERT_TRUE(r.result.ok);
    ASSERT_FALSE(r.map.lighting.empty());
    for (uint8_t b : r.map.lighting)
        ASSERT_EQ(b, 90);
    // Every brush has a side facing each way along each axis, so that a box
    // swept against it stops at its true corners; a box brush needs none extra.
    Compiled shapes = Compile(ConvexShapes());
    ASSERT_TRUE(shapes.result.ok);
    bool turned_cube = false;
    for (auto &b : shapes.map.brushes) {
        // Pairs of an axis and whether the side faces its positive way; six different pairs cover
        // all directions. The pyramid's own sides give only one of them, its base, so the other
        // five must be added by the compiler.
        std::set<std::pair<int, int>> axial;
        for (int s = 0; s < b.numsides; s++) {
            const auto &n = shapes.map.planes[shapes.map.sides[b.firstside + s].plane].n;
            for (int k = 0; k < 3; k++)
                if (std::fabs(n[k]) == 1.0)
                    axial.insert({k, n[k] > 0});
        }
        EXPECT_EQ(axial.size(), 6u);
        turned_cube = turned_cube || b.numsides == 10;  // 4 turned sides, top, bottom, 4 bevels
    }
    EXPECT_TRUE(turned_cube);
}

TEST(MapCompiler, SyntaxErrorsNameTheLineAndWhatWasExpected)
{
    const std::string w = "{\n\"classname\" \"worldspawn\"\n";
    struct Case {
        std::string source;
        int         line;
        const char *expected;
    };
    // The length cases go one past the limit: 32 characters for a texture name that may have 31,
    // and 128 for a value that may have 127.
    const Case cases[] = {
        {w, 3, "expected '}' to close the entity opened at line 1, found the end of the file"},
        {w + "{\n( 0 0 0 ) ( 1 0 0 ( 0 1 0 ) t 0 0 0 1 1\n}\n}\n", 4, "expected ')' to end a plane point, found '('"},
        {w + "{\n( 0 0 0 ) ( 1 0 abc ) ( 0 1 0 ) t 0 0 0 1 1\n}\n}\n", 4,
         "expected a coordinate of a plane point, found 'abc'"},
        {w + "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 )\n}\n}\n", 5,
         "expected a texture name after the three plane points, found '}'"},
        {w + "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1\n}\n}\n", 5, "expected the texture's y scale, found '}'"},
        {w + "{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) " + std::string(32, 'x') + " 0 0 0 1 1\n}\n}\n", 4,
         "is longer than 31 characters"},
        {w + "{\n\"a\" \"b\"\n}\n}\n", 4,
         "expected '(' to start a brush plane or '}' to end the brush opened at line 3"},
        {"{\nclassname \"worldspawn\"\n}\n", 2, "expected a quoted key, '{' or '}', found 'classname'"},
        {"{\n\"classname\" \"worldspawn\n}\n", 2, "unterminated quoted string"},
        {"{\n\"classname\"\n}\n", 3, "expected a quoted value for the key \"classname\", found '}'"},
        {"// a map\n\"classname\" \"worldspawn\"\n", 2, "expected '{' to start an entity"},
        {"{\n\"classname\" \"" + std::string(128, 'v') + "\"\n}\n", 2, "longer than 127 characters"},
        {"{\n\"classname\" \"light\"\n}\n", 1, "the first entity must have \"classname\" \"worldspawn\""},
    };
    // A syntax error must stop the compile and leave no map data. The first error has to begin
    // with the file name and line in the form that editors can jump to; rfind with position 0
    // tests just the beginning of the text.
    for (auto &c : cases) {
        forge::MapResult r = forge::CompileMap(c.source, "bad.map");
        EXPECT_FALSE(r.ok) << c.source;
        EXPECT_TRUE(r.bsp.empty());
        ASSERT_FALSE(r.errors.empty()) << c.source;
        std::string want = "bad.map:" + std::to_string(c.line) + ": error: ";
        EXPECT_EQ(r.errors[0].rfind(want, 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
    }
}

TEST(MapCompiler, BadBrushesAreReportedAndSkipped)
{
    auto              plane = [](const char *pts) { return std::string(pts) + " demo/wall 0 0 0 1 1\n"; };
    // A sound box above the room's ceiling. Some cases put faulty planes in front of its own:
    // substr(2) drops its opening "{" and line end, so that the rest can follow planes written by
    // hand, closing brace included.
    const std::string box = forge::BoxBrush({-16, -16, 300}, {16, 16, 332});
    struct Case {
        std::string brush;
        const char *why;
    };
    // Each brush is bad in one way of its own. The box turned inside out asks for x at most -16
    // and at least 16 at once, which leaves nothing. The distant boxes run from just past the
    // limits to sizes where the arithmetic itself loses detail.
    const Case cases[] = {
        {"{\n" + plane("( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 )") + plane("( 0 0 64 ) ( 1 0 64 ) ( 0 1 64 )") +
             plane("( 0 0 0 ) ( 0 0 1 ) ( 0 1 0 )") + "}\n",
         "has 3 planes (a brush needs at least 4); brush skipped"},
        {"{\n" + plane("( 0 0 0 ) ( 1 0 0 ) ( 2 0 0 )") + box.substr(2), "lie on one line"},
        // Both faces of one plane: no room between them.
        {"{\n" + plane("( 0 0 300 ) ( 0 1 300 ) ( 1 0 300 )") + plane("( 0 0 300 ) ( 1 0 300 ) ( 0 1 300 )") +
             box.substr(2),
         "has two opposite planes and no volume"},
        // A box turned inside out on one axis.
        {forge::PlaneBrush({{{1, 0, 0}, -16},
                            {{-1, 0, 0}, -16},
                            {{0, 1, 0}, 16},
                            {{0, -1, 0}, 16},
                            {{0, 0, 1}, 332},
                            {{0, 0, -1}, -300}}),
         "has no volume"},
        {forge::BoxBrush({5000, 0, 0}, {5100, 100, 100}), "outside the world's limits"},
        // Far enough that a plane's first polygon never reaches the others.
        {forge::BoxBrush({100000, 0, 0}, {100100, 100, 100}), "outside the world's limits"},
        {forge::BoxBrush({-16, -16, -3000000}, {16, 16, -2999900}), "outside the world's limits"},
        {forge::BoxBrush({-1000000, -1000000, -1000000}, {1000000, 1000000, 1000000}), "outside the world's limits"},
        {forge::BoxBrush({1e12, 1e12, 1e12}, {1e12 + 64, 1e12 + 64, 1e12 + 64}), "outside the world's limits"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.brush);
        std::string src = "{\n\"classname\" \"worldspawn\"\n" + forge::HollowRoom(kRoomMin, kRoomMax) + c.brush +
                          "}\n" + Point("info_player_start", {0, 0, 40});
        forge::MapResult r = forge::CompileMap(src, "bad.map");
        // One bad brush does not fail the map: it is counted and warned about, and the room's six
        // brushes are still used.
        ASSERT_TRUE(r.ok) << r.Log();
        EXPECT_EQ(r.stats.skipped_brushes, 1) << c.why;
        EXPECT_EQ(r.stats.brushes, 6) << c.why;
        ASSERT_FALSE(r.warnings.empty()) << c.why;
        // The report names the brush's first line (after the room's 6 brushes of 8 lines each).
        EXPECT_EQ(r.warnings[0].rfind("bad.map:51: warning: brush 6 of entity 0", 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find(c.why), std::string::npos) << r.warnings[0];
    }
    // Here the only brush has a single plane. Once it is skipped the world is empty, and that is
    // an error and not a warning.
    forge::MapResult none =
        forge::CompileMap("{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 1 0 0 ) ( 0 1 0 ) t 0 0 0 1 1\n}\n}\n",
                          "bad.map");
    EXPECT_FALSE(none.ok);
    ASSERT_FALSE(none.errors.empty());
    EXPECT_NE(none.errors[0].find("the world has no usable brushes"), std::string::npos);
}

TEST(MapCompiler, MixedContentsAreReportedWhicheverSideDiffers)
{
    // A box in the room whose sides carry the given contents (0: none given).
    auto box = [](std::array<int, 6> contents) {
        std::string text = forge::BoxBrush({-16, -16, 16}, {16, 16, 48}), out;
        size_t      line = 0, start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, line++) {
            out += text.substr(start, end - start);
            if (line >= 1 && line <= 6 && contents[line - 1])
                out += " " + std::to_string(contents[line - 1]) + " 0 0";
            out += "\n";
        }
        return out;
    };
    constexpr int W = forge::kContentsWater, S = forge::kContentsSlime;
    struct Case {
        const char        *what;
        std::array<int, 6> sides;
        bool               warned;
        int                contents;  // of the box's inside
    };
    // The odd side is tried in first, middle and last place, since a comparison with just one side
    // or one neighbour could miss some of these. Sides that say nothing add nothing: one water
    // side and five silent ones give water alone, while six silent ones give a solid box.
    const Case cases[] = {
        {"odd first side", {W, 0, 0, 0, 0, 0}, true, W},
        {"odd middle side", {0, 0, W, 0, 0, 0}, true, W},
        {"odd last side", {0, 0, 0, 0, 0, W}, true, W},
        {"two odd sides", {W, 0, 0, 0, S, 0}, true, W | S},
        {"alternating sides", {W, S, W, S, W, S}, true, W | S},
        {"every side the same", {W, W, W, W, W, W}, false, W},
        {"no side says anything", {0, 0, 0, 0, 0, 0}, false, forge::kContentsSolid},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Compiled r = Compile(World(forge::HollowRoom(kRoomMin, kRoomMax) + box(c.sides)) +
                             Point("info_player_start", {0, 0, 140}));
        ASSERT_TRUE(r.result.ok);
        if (c.warned) {
            // One warning for the brush, however many of its sides differ; the alternating case
            // would otherwise report several.
            ASSERT_EQ(r.result.warnings.size(), 1u) << r.result.Log();
            EXPECT_EQ(r.result.warnings[0].rfind("map:51: warning: brush 6 of entity 0 has sides with different "
                                                 "contents; they are combined",
                                                 0),
                      0u)
                << r.result.warnings[0];
        } else {
            EXPECT_TRUE(r.result.warnings.empty()) << r.result.Log();
        }
        // The middle of the box, which spans z 16..48.
        EXPECT_EQ(r.map.leaves[LeafAt(r.map, {0, 0, 32})].contents, c.contents);
    }
}

// Lit faces of a room as wide as the world, with the texture at several
// scales and turns: each face's light map, measured from its vertices as the
// renderer measures it, fits the renderer's 256-texel surface blocks and
// reads its samples from inside the lighting lump.
TEST(MapCompiler, LitFacesOfAWorldWideRoomFitTheRenderersLimits)
{
    struct Case {
        const char *what;
        const char *texture;  // x offset, y offset, rotation, x scale, y scale
    };
    const Case cases[] = {
        {"unit scale", "0 0 0 1 1"},
        {"half scale", "0 0 0 0.5 0.5"},
        {"turned by 30 degrees", "0 0 30 1 1"},
        {"shifted and stretched", "7 3 0 2 0.5"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string       room = forge::HollowRoom({-4080, -4080, 0}, {4080, 4080, 256});
        const std::string plain = " 0 0 0 1 1", wanted = std::string(" ") + c.texture;
        // Gives each plane the case's texture placing instead of the plain one. The search goes on
        // behind the text just put in; for the unit scale, which replaces the text by itself, it
        // would otherwise find the same place for ever.
        for (size_t at = 0; (at = room.find(plain, at)) != std::string::npos; at += wanted.size())
            room.replace(at, plain.size(), wanted);
        Compiled r = Compile(World(room) + Point("info_player_start", {0, 0, 40}));
        ASSERT_TRUE(r.result.ok);
        const auto &m = r.map;
        int         lit = 0;
        for (size_t i = 0; i < m.faces.size(); i++) {
            const auto &f = m.faces[i];
            if (f.lightofs < 0)
                continue;
            lit++;
            const auto &t = m.texinfos[f.texinfo];
            int         samples[2];
            for (int a = 0; a < 2; a++) {
                // Single precision on purpose: the extents are to round as the renderer's do, and
                // a face close to the limit could come out differently in double.
                float lo = 1e30f, hi = -1e30f;
                for (int k = 0; k < f.numedges; k++) {
                    // A positive number walks the edge forwards and starts at its first vertex; a
                    // negative one walks it backwards and starts at its second.
                    int         e = m.surfedges[f.firstedge + k];
                    const auto &v = m.vertices[e > 0 ? m.edges[e][0] : m.edges[-e][1]];
                    float       s = v[0] * t.vecs[a][0] + v[1] * t.vecs[a][1] + v[2] * t.vecs[a][2] + t.vecs[a][3];
                    lo = std::min(lo, s);
                    hi = std::max(hi, s);
                }
                // The range is widened to whole steps of 16 texels at both ends. From 5 to 230 it
                // becomes 0 to 240, an extent of 240, and so 240 / 16 + 1 = 16 samples; a grid has
                // one more sample than it has steps.
                int extent = int(std::ceil(hi / 16) - std::floor(lo / 16)) * 16;
                ASSERT_LE(extent, 256) << "face " << i << " axis " << a;
                samples[a] = extent / 16 + 1;
            }
            // Three colour bytes for each sample, for one block of light.
            ASSERT_LE(size_t(f.lightofs) + size_t(samples[0] * samples[1] * 3), m.lighting.size()) << "face " << i;
        }
        EXPECT_GT(lit, 1000);  // the floor and ceiling alone need hundreds of pieces each
    }
}

TEST(MapCompiler, LitFacesTooFineToCutAreRefusedByTexture)
{
    // At 1/10000 scale the floor spans 80 million texels: cut to the limit it
    // would take far more faces than a map may have.
    std::string room = forge::HollowRoom({-4080, -4080, 0}, {4080, 4080, 256});
    // The first closing brace ends the first brush; the 2 takes in the brace and its line end, so
    // that the cut falls between two brushes.
    size_t      end = room.find("}\n") + 2;
    std::string floor = room.substr(0, end);  // the room's first brush
    // The 19 characters are the length of the text searched for. The replacement has another
    // texture name, so it is not found again and the loop ends once all the planes are changed.
    for (size_t at; (at = floor.find("demo/wall 0 0 0 1 1")) != std::string::npos;)
        floor.replace(at, 19, "demo/fine 0 0 0 0.0001 0.0001");
    // Only the floor has the fine texture; the other five brushes keep their own. The error must
    // therefore name demo/fine and nothing else.
    room = floor + room.substr(end);
    forge::MapResult r = forge::CompileMap(World(room) + Point("info_player_start", {0, 0, 40}), "fine.map");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bsp.empty());
    ASSERT_EQ(r.errors.size(), 1u) << r.Log();  // one message for the texture, not one a face
    EXPECT_EQ(r.errors[0].rfind("fine.map: error: a lit face of texture \"demo/fine\" near (", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find("texels; it cannot be cut into pieces of at most 224 within the map's 65536 faces"),
              std::string::npos)
        << r.errors[0];
}

TEST(MapCompiler, FormatLimitsAreCheckedBeforeWriting)
{
    // Entity text over 262,144 bytes.
    std::string big = ClosedRoom();
    // The messages alone are 2200 * 120 = 264000 bytes, over the limit. Each stays under the 127
    // characters a value may have, so the parser accepts them and the limit on the whole text is
    // what fails.
    for (int i = 0; i < 2200; i++)
        big += forge::Entity({{"classname", "info_null"}, {"message", std::string(120, 'm')}});
    forge::MapResult r = forge::CompileMap(big, "big.map");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bsp.empty());
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("too many entity characters"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("at most 262144"), std::string::npos) << r.errors[0];

    // More inline models than the 1,024 model slots.
    std::string many = ClosedRoom();
    // 1024 walls and the world make 1025 models, one more than fits.
    for (int i = 0; i < 1024; i++)
        many += forge::Entity({{"classname", "func_wall"}}, forge::BoxBrush({-8, -8, 8}, {8, 8, 24}));
    r = forge::CompileMap(many, "many.map");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("too many models: 1025 (the format allows at most 1024)"), std::string::npos)
        << r.errors[0];

    // A failed compile leaves no file behind.
    auto dir = std::filesystem::temp_directory_path() / ("forge-limits-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(forge::WriteFile((dir / "many.map").string(), many));
    // Goes through the version that works on files, with a source known to fail, since the tests
    // above only look at results in memory. The process number in the folder's name keeps test
    // runs at the same time apart.
    r = forge::CompileMapFile((dir / "many.map").string(), (dir / "many.bsp").string());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "many.bsp"));
    std::filesystem::remove_all(dir);
}

TEST(MapCompiler, DemoMapsAreConsistent)
{
    std::vector<std::filesystem::path> maps;
    // Takes whatever maps are in the folder, so that a new demo map is tested without being listed
    // here. The minimum of three below keeps the test from passing on an empty folder.
    for (auto &e : std::filesystem::directory_iterator(std::string(NV_SOURCE_DIR) + "/data/maps"))
        if (e.path().extension() == ".map")
            maps.push_back(e.path());
    ASSERT_GE(maps.size(), 3u);
    for (auto &path : maps) {
        SCOPED_TRACE(path.filename().string());
        forge::Bytes text;
        ASSERT_TRUE(forge::ReadFile(path.string(), text));
        Compiled r = Compile(std::string(text.begin(), text.end()));
        ASSERT_TRUE(r.result.ok);
        EXPECT_TRUE(r.result.warnings.empty()) << r.result.Log();
        EXPECT_TRUE(r.result.stats.sealed);
        // Demo maps are expected to be sealed, so the outside is taken as filled.
        CheckContents(r.map, true, 3000);
        int  starts = 0, dm = 0;
        bool health = false, mana = false, weapon = false;
        for (auto &e : r.map.Entities()) {
            starts += e["classname"] == "info_player_start";
            dm += e["classname"] == "info_player_deathmatch";
            // rfind with position 0 asks whether the name starts with this text, so variants with
            // other endings count as well.
            health |= e["classname"].rfind("item_health", 0) == 0;
            mana |= e["classname"].rfind("item_mana", 0) == 0;
            weapon |= e["classname"].rfind("item_weapon", 0) == 0;
            // Player starts and items have to stand in empty space. Other entities, such as
            // lights, are not held to this.
            bool placed = e["classname"].rfind("info_player", 0) == 0 || e["classname"].rfind("item_", 0) == 0;
            if (e.count("origin") && placed) {
                bspcheck::V3 p;
                ASSERT_EQ(std::sscanf(e["origin"].c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]), 3);
                // Contents must be exactly 0, so a place in a liquid or a clip brush fails as well
                // as one in a wall.
                EXPECT_EQ(r.map.leaves[LeafAt(r.map, p)].contents, 0) << "a start in solid at " << e["origin"];
            }
        }
        EXPECT_GE(starts, 1);
        // Only the arena has to offer a full match: at least four deathmatch starts and each kind
        // of pickup. The other maps need just one player start.
        if (path.stem() == "arena") {
            EXPECT_GE(dm, 4);
            EXPECT_TRUE(health && mana && weapon) << "the arena has health, mana and a weapon to pick up";
        }
    }
}

}  // namespace
