// The map compiler's light maps, read back from compiled maps: samples lie on
// the grid the renderer uses, fall off with distance from a light, are
// shadowed by the world's walls, and styled lights get blocks of their own.
#include "bsp_check.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using forge::Vec3;
using KV = forge::KeyValues;

struct Lit {
    forge::MapResult result;
    bspcheck::Map    map;
};

Lit Compile(const std::string &source)
{
    Lit l;
    l.result = forge::CompileMap(source, "light");
    if (l.result.ok && l.map.Load(l.result.bsp))
        l.map.Check();
    return l;
}

std::string Light(const Vec3 &origin, KV extra = {})
{
    KV keys{{"classname", "light"}, {"origin", forge::VecText(origin)}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    return forge::Entity(keys);
}

// A long closed room, x -512..512, y -128..128, z 0..256, with no light of its
// own, a player start and whatever else is given.
std::string Room(const std::string &entities, const std::string &brushes = "", KV world = {{"_ambient", "0"}})
{
    KV keys{{"classname", "worldspawn"}};
    keys.insert(keys.end(), world.begin(), world.end());
    return forge::Entity(keys, forge::HollowRoom({-512, -128, 0}, {512, 128, 256}) + brushes) +
           forge::Entity({{"classname", "info_player_start"}, {"origin", "-480 -96 40"}}) + entities;
}

// A face's light grid, worked out from its stored points as the renderer does.
struct Grid {
    int    mins[2], smax, tmax;
    size_t Size() const { return size_t(smax) * size_t(tmax); }
};

Grid FaceGrid(const bspcheck::Map &m, const bspcheck::Face &f)
{
    const auto &t = m.texinfos[f.texinfo];
    Grid        g;
    int         ext[2];
    for (int a = 0; a < 2; a++) {
        double lo = 999999, hi = -99999;
        for (auto &p : m.FacePoints(f)) {
            double s = p[0] * t.vecs[a][0] + p[1] * t.vecs[a][1] + p[2] * t.vecs[a][2] + t.vecs[a][3];
            lo = std::min(lo, s);
            hi = std::max(hi, s);
        }
        g.mins[a] = int(std::floor(lo / 16) * 16);
        ext[a] = std::max(16, int((std::ceil(hi / 16) - std::floor(lo / 16)) * 16));
    }
    g.smax = (ext[0] >> 4) + 1;
    g.tmax = (ext[1] >> 4) + 1;
    return g;
}

int StyleCount(const bspcheck::Face &f)
{
    int n = 0;
    while (n < 4 && f.styles[n] != 255)
        n++;
    return n;
}

// The face of the floor (z = 0, looking up) that holds (x, y), or -1.
int FloorFace(const bspcheck::Map &m, double x, double y)
{
    for (size_t i = 0; i < m.faces.size(); i++) {
        const auto &f = m.faces[i];
        const auto &pl = m.planes[f.plane];
        double      nz = f.side ? -pl.n[2] : pl.n[2], d = f.side ? -pl.d : pl.d;
        if (nz < 0.99 || std::fabs(d) > 0.01)
            continue;
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (auto &p : m.FacePoints(f))
            for (int k = 0; k < 2; k++) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        if (x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1])
            return int(i);
    }
    return -1;
}

// The brightest channel of the sample nearest (x, y) on the floor, in the
// given style slot; -1 when there is no such face or slot.
int FloorSample(const bspcheck::Map &m, double x, double y, int slot = 0)
{
    int fi = FloorFace(m, x, y);
    if (fi < 0)
        return -1;
    const auto &f = m.faces[size_t(fi)];
    if (f.lightofs < 0 || slot >= StyleCount(f))
        return -1;
    const auto &t = m.texinfos[f.texinfo];
    Grid        g = FaceGrid(m, f);
    int         at[2];
    for (int a = 0; a < 2; a++) {
        double s = x * t.vecs[a][0] + y * t.vecs[a][1] + t.vecs[a][3];
        at[a] = int(std::lround((s - g.mins[a]) / 16));
    }
    if (at[0] < 0 || at[0] >= g.smax || at[1] < 0 || at[1] >= g.tmax)
        return -1;
    size_t ofs = size_t(f.lightofs) + (size_t(slot) * g.Size() + size_t(at[1]) * size_t(g.smax) + size_t(at[0])) * 3;
    if (ofs + 3 > m.lighting.size())
        return -1;
    return std::max({m.lighting[ofs], m.lighting[ofs + 1], m.lighting[ofs + 2]});
}

TEST(LightMaps, FallOffLinearlyWithDistanceFromTheLight)
{
    // Straight below the light the cosine is 1: the sample gets the intensity
    // less its distance (the sample sits 1 unit above the floor).
    struct Case {
        const char *what;
        double      height;
        int         expect;
    };
    const Case cases[] = {
        {"close above the floor", 64, 137},
        {"half-way up", 128, 73},
        {"almost out of reach", 192, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Lit l = Compile(Room(Light({-256, 0, c.height}, {{"light", "200"}})));
        ASSERT_TRUE(l.result.ok) << l.result.Log();
        ASSERT_TRUE(l.map.problems.empty()) << l.map.problems[0];
        EXPECT_NEAR(FloorSample(l.map, -256, 0), c.expect, 1);
        EXPECT_EQ(FloorSample(l.map, 400, 0), 0);  // beyond its reach
    }
}

TEST(LightMaps, AFaceNextToALightIsBrighterThanAFarOne)
{
    Lit l = Compile(Room(Light({-448, 0, 128})));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    int near = FloorSample(l.map, -448, 0), middle = FloorSample(l.map, -256, 0), far = FloorSample(l.map, 448, 0);
    EXPECT_GT(near, middle + 40);
    EXPECT_GT(middle, far);
    EXPECT_EQ(far, 0);
    // A wall facing away from the light is not lit by it.
    Lit minimum = Compile(Room(Light({-448, 0, 128}), "", {}));
    ASSERT_TRUE(minimum.result.ok);
    EXPECT_GT(FloorSample(minimum.map, 448, 0), 0) << "the far end gets the least light, not black";
}

TEST(LightMaps, AWallBetweenTheLightAndTheFloorCastsAShadow)
{
    // A thin full-height wall east of the light: the floor just behind it is
    // as far from the light as the floor on the west, but gets none of it.
    Lit l = Compile(Room(Light({0, 0, 128}, {{"light", "400"}}), forge::BoxBrush({96, -64, 0}, {112, 64, 256})));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    ASSERT_TRUE(l.map.problems.empty()) << l.map.problems[0];
    int open = FloorSample(l.map, -160, 0), shadowed = FloorSample(l.map, 160, 0);
    EXPECT_GT(open, 100);
    EXPECT_EQ(shadowed, 0);
    // Beside the wall the light reaches round it.
    EXPECT_GT(FloorSample(l.map, 160, 112), 0);
}

TEST(LightMaps, AStyledLightPutsItsStyleAndASecondBlockOnTheFacesItReaches)
{
    Lit l = Compile(Room(Light({-384, 0, 96}) + Light({384, 0, 96}, {{"style", "5"}})));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    ASSERT_TRUE(l.map.problems.empty()) << l.map.problems[0];
    const auto &west = l.map.faces[size_t(FloorFace(l.map, -384, 0))];
    const auto &east = l.map.faces[size_t(FloorFace(l.map, 384, 0))];
    EXPECT_EQ(std::vector<int>(west.styles, west.styles + 4), (std::vector<int>{0, 255, 255, 255}));
    EXPECT_EQ(std::vector<int>(east.styles, east.styles + 4), (std::vector<int>{0, 5, 255, 255}));
    // The styled light's brightness is in the second block only.
    EXPECT_EQ(FloorSample(l.map, 384, 0, 0), 0);
    EXPECT_GT(FloorSample(l.map, 384, 0, 1), 150);
    EXPECT_GT(FloorSample(l.map, -384, 0, 0), 150);
    // Blocks of faces do not overlap, except evenly lit faces of one level,
    // which share their block.
    std::map<size_t, size_t> spans;
    for (auto &f : l.map.faces)
        if (f.lightofs >= 0) {
            size_t &end = spans[size_t(f.lightofs)];
            end = std::max(end, size_t(f.lightofs) + FaceGrid(l.map, f).Size() * 3 * size_t(StyleCount(f)));
        }
    size_t last = 0;
    for (auto &[start, end] : spans) {
        EXPECT_LE(last, start);
        last = end;
    }
    EXPECT_LE(last, l.map.lighting.size());
}

TEST(LightMaps, AFaceKeepsAtMostFourStylesAndSaysSo)
{
    std::string lights;
    for (int s = 0; s < 6; s++)
        lights += Light({-256 + 16.0 * s, 0, 64}, {{"style", std::to_string(s + 1)}});
    Lit l = Compile(Room(lights));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    ASSERT_TRUE(l.map.problems.empty()) << l.map.problems[0];
    const auto &f = l.map.faces[size_t(FloorFace(l.map, -256, 0))];
    EXPECT_EQ(std::vector<int>(f.styles, f.styles + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NE(l.result.Log().find("more than four light styles"), std::string::npos) << l.result.Log();
}

TEST(LightMaps, ASpotlightLightsOnlyWithinItsCone)
{
    std::string spot = Light({0, 0, 192}, {{"target", "down"}, {"_cone", "20"}}) +
                       forge::Entity({{"classname", "info_null"}, {"targetname", "down"}, {"origin", "0 0 0"}});
    Lit l = Compile(Room(spot));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    EXPECT_GT(FloorSample(l.map, 0, 0), 60);
    EXPECT_EQ(FloorSample(l.map, 128, 0), 0);  // 34 degrees off its axis
}

TEST(LightMaps, ABrushModelBuiltRoundItsOriginIsLitWhereItStands)
{
    // A block turning about (256 0 64): its model is built round that point,
    // but its light comes from where it stands in the room.
    std::string block = forge::Entity({{"classname", "func_rotating"}},
                                      forge::BoxBrush({224, -32, 32}, {288, 32, 96}, "demo/crate") +
                                          forge::BoxBrush({248, -8, 56}, {264, 8, 72}, "origin"));
    Lit         l = Compile(Room(block + Light({256, 0, 200}, {{"light", "150"}})));
    ASSERT_TRUE(l.result.ok) << l.result.Log();
    ASSERT_EQ(l.map.models.size(), 2u);
    int top = 0;
    for (int i = l.map.models[1].firstface; i < l.map.models[1].firstface + l.map.models[1].numfaces; i++) {
        const auto &f = l.map.faces[size_t(i)];
        const auto &pl = l.map.planes[f.plane];
        if ((f.side ? -pl.n[2] : pl.n[2]) < 0.99)
            continue;
        size_t n = FaceGrid(l.map, f).Size() * 3;
        for (size_t k = 0; k < n; k++)
            top = std::max<int>(top, l.map.lighting[size_t(f.lightofs) + k]);
    }
    EXPECT_GT(top, 30);  // 150 less the 103 units up to the light
}

TEST(LightMaps, BadLightKeysAreWarnedAboutAndDefaulted)
{
    struct Case {
        const char *what;
        KV          keys;
        const char *warning;
        bool        lights;  // the floor below still gets light
    };
    const Case cases[] = {
        {"an origin that is not three numbers", {{"origin", "1 two"}}, "without a usable \"origin\"", false},
        {"an intensity that is not a number", {{"light", "bright"}}, "is not a number; 300", true},
        {"a colour with a negative part", {{"_color", "1 -1 0"}}, "white is used", true},
        {"a style out of range", {{"style", "300"}}, "whole number 0..254", true},
        {"a target that is not there", {{"target", "nowhere"}}, "shines all round", true},
        {"a light inside a wall", {{"origin", "-520 0 64"}}, "inside a solid brush", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KV keys{{"classname", "light"}, {"origin", "-256 0 128"}};
        for (auto &kv : c.keys) {
            auto it = std::find_if(keys.begin(), keys.end(), [&](auto &k) { return k.first == kv.first; });
            if (it != keys.end())
                it->second = kv.second;
            else
                keys.push_back(kv);
        }
        Lit l = Compile(Room(forge::Entity(keys)));
        ASSERT_TRUE(l.result.ok) << l.result.Log();
        EXPECT_NE(l.result.Log().find(c.warning), std::string::npos) << l.result.Log();
        EXPECT_EQ(FloorSample(l.map, -256, 0) > 0, c.lights);
    }
}

// The demo maps as the build compiles them.
std::string DemoSource(const std::string &name)
{
    std::ifstream     in(std::string(NV_SOURCE_DIR) + "/data/maps/" + name + ".map");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LightMaps, DemoMapsKeepEveryFacesSamplesInsideTheLumpAndAreNotLitEvenly)
{
    for (const char *name : {"tworooms", "arena", "room"}) {
        SCOPED_TRACE(name);
        std::string source = DemoSource(name);
        ASSERT_FALSE(source.empty());
        Lit l = Compile(source);
        ASSERT_TRUE(l.result.ok) << l.result.Log();
        EXPECT_EQ(l.result.Log().find("light"), std::string::npos) << l.result.Log();
        ASSERT_TRUE(l.map.problems.empty()) << l.map.problems[0];
        const auto &m = l.map;
        size_t      end = 0;
        for (size_t i = 0; i < m.faces.size(); i++) {
            const auto &f = m.faces[i];
            bool        unlit = m.texinfos[f.texinfo].flags & (forge::kSurfSky | forge::kSurfWarp);
            if (unlit) {
                EXPECT_EQ(f.lightofs, -1) << "face " << i;
                continue;
            }
            ASSERT_GE(f.lightofs, 0) << "face " << i;
            ASSERT_EQ(f.lightofs % 3, 0) << "face " << i;
            EXPECT_EQ(f.styles[0], 0) << "face " << i;
            size_t last = size_t(f.lightofs) + FaceGrid(m, f).Size() * 3 * size_t(StyleCount(f));
            ASSERT_LE(last, m.lighting.size()) << "face " << i;
            end = std::max(end, last);
        }
        EXPECT_LE(end, m.lighting.size());
        if (std::string(name) == "room")
            continue;  // its high least level keeps every corner bright
        std::set<int> levels(m.lighting.begin(), m.lighting.end());
        EXPECT_GE(levels.size(), 40u);
        EXPECT_LE(*levels.begin(), 48);
        EXPECT_GE(*levels.rbegin(), 200);
    }
}

TEST(LightMaps, DemoMapsNameTheForgedSkyAndShowIt)
{
    for (const char *name : {"tworooms", "arena"}) {
        SCOPED_TRACE(name);
        Lit l = Compile(DemoSource(name));
        ASSERT_TRUE(l.result.ok) << l.result.Log();
        std::string world = l.map.entities.substr(0, l.map.entities.find('}'));
        EXPECT_NE(world.find("\"sky\" \"desert\""), std::string::npos) << world;
        bool sky = false;
        for (auto &f : l.map.faces)
            sky = sky || (l.map.texinfos[f.texinfo].flags & forge::kSurfSky);
        EXPECT_TRUE(sky);
    }
}

}  // namespace
