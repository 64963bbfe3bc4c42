// Box and point traces through the world, brush models and the box hull.
#include "support/collision_fixture.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <random>

using namespace nvtest;

namespace {

constexpr float EPSILON = 1.0f / 32;

class TraceTest : public CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        // a pillar for corners, a brush cameras see through, a water pool
        std::string brushes = RoomBrushes() + forge::BoxBrush({100, 100, 0}, {164, 164, 256}) +
                              forge::BoxBrush({-200, -8, 0}, {-190, 8, 256}, "demo/glass",
                                              CONTENTS_SOLID | CONTENTS_CAMERA_PASS) +
                              forge::BoxBrush({-256, 150, 0}, {-150, 256, 64}, "demo/water", CONTENTS_WATER);
        std::string door = forge::Entity({{"classname", "func_door"}}, forge::BoxBrush({-8, -32, 0}, {8, 32, 64}));
        Forge("traces", World(brushes) + door);
        Load("traces");
    }
    vec3_t zero = {0, 0, 0};
    vec3_t pmin = {-16, -16, -24}, pmax = {16, 16, 32};
};

TEST_F(TraceTest, WallsStopTracesOneThirtySecondShort)
{
    struct Case {
        vec3_t start, end;
        bool   box;
        float  stop_x;
    } cases[] = {
        {{0, 0, 64}, {300, 0, 64}, false, 256 - EPSILON},
        {{0, 0, 64}, {300, 0, 64}, true, 256 - 16 - EPSILON},
        {{0, 0, 64}, {-300, 0, 64}, true, -190 + 16 + EPSILON},  // stopped by the camera-pass brush
    };
    for (auto &c : cases) {
        trace_s tr = c.box ? Trace(c.start, c.end, pmin, pmax) : Trace(c.start, c.end, zero, zero);
        EXPECT_FALSE(tr.startsolid);
        EXPECT_NEAR(tr.endpos[0], c.stop_x, 1e-3f) << c.stop_x;
        float expect = (c.stop_x - c.start[0]) / (c.end[0] - c.start[0]);
        EXPECT_NEAR(tr.fraction, expect, 1e-5f);
        EXPECT_FLOAT_EQ(std::fabs(tr.plane.normal[0]), 1);
        EXPECT_LT(tr.plane.normal[0] * (c.end[0] - c.start[0]), 0);  // faces the mover
        EXPECT_TRUE(tr.contents & CONTENTS_SOLID);
        ASSERT_NE(tr.surface, nullptr);
    }
    vec3_t s = {0, 0, 64}, e = {300, 0, 64};
    EXPECT_STREQ(Trace(s, e, zero, zero).surface->name, "demo/wall");
}

TEST_F(TraceTest, CornersHitTheNearerFace)
{
    // diagonally into the pillar's corner from the -x side: the x face is nearer
    vec3_t  s = {0, 90, 64}, e = {200, 190, 64};
    trace_s tr = Trace(s, e, zero, zero);
    EXPECT_LT(tr.fraction, 1);
    EXPECT_FLOAT_EQ(tr.plane.normal[0], -1);
    EXPECT_NEAR(tr.endpos[0], 100 - EPSILON, 1e-3f);
    // a box grazing along the pillar's face passes it
    vec3_t s2 = {0, 100 - 16 - 0.5f, 64}, e2 = {200, 100 - 16 - 0.5f, 64};
    EXPECT_EQ(Trace(s2, e2, pmin, pmax).fraction, 1);
}

TEST_F(TraceTest, SolidStarts)
{
    struct Case {
        const char *what;
        vec3_t      start, end;
        bool        startsolid, allsolid;
        float       fraction;
    } cases[] = {
        {"position inside", {264, 0, 64}, {264, 0, 64}, true, true, 0},
        {"position outside", {0, 0, 64}, {0, 0, 64}, false, false, 1},
        {"leaving the wall", {250, 0, 64}, {0, 0, 64}, true, false, 1},
        {"in the floor throughout", {250, 0, -4}, {0, 0, -4}, true, true, 1},
    };
    for (auto &c : cases) {
        trace_s tr = Trace(c.start, c.end, pmin, pmax);
        EXPECT_EQ(tr.startsolid, c.startsolid) << c.what;
        EXPECT_EQ(tr.allsolid, c.allsolid) << c.what;
        EXPECT_FLOAT_EQ(tr.fraction, c.fraction) << c.what;
        if (VectorCompare(c.start, c.end)) {
            EXPECT_TRUE(VectorCompare(tr.endpos, c.start)) << c.what;
        }
    }
    vec3_t in = {264, 0, 64};
    EXPECT_EQ(Trace(in, in, pmin, pmax).contents, CONTENTS_SOLID);
}

TEST_F(TraceTest, MasksChooseWhatStops)
{
    vec3_t s = {0, 0, 64}, e = {-300, 0, 64};
    // without the brushes' contents in the mask the trace passes them
    EXPECT_EQ(Trace(s, e, zero, zero, CONTENTS_WATER).fraction, 1);
    // the camera passes brushes marked for it, and nothing else does
    trace_s cam = Trace(s, e, zero, zero, CONTENTS_SOLID | CONTENTS_CAMERA_SOLID);
    EXPECT_NEAR(cam.endpos[0], -256 + EPSILON, 1e-3f);
    trace_s plain = Trace(s, e, zero, zero, CONTENTS_SOLID);
    EXPECT_NEAR(plain.endpos[0], -190 + EPSILON, 1e-3f);

    // liquids stop traces that ask for them
    vec3_t  above = {-200, 200, 128}, below = {-200, 200, 8};
    trace_s w = Trace(above, below, zero, zero, POINT_MASK);
    EXPECT_NEAR(w.endpos[2], 64 + EPSILON, 1e-3f);
    EXPECT_EQ(w.contents, CONTENTS_WATER);
    EXPECT_EQ(Trace(above, below, zero, zero, HULL_MASK).fraction, 1);
}

TEST_F(TraceTest, BrushModelsMovedAndRotated)
{
    inlinemodel_s *door = CM_InlineModel("*1");
    vec3_t         s = {-100, 0, 32}, e = {100, 0, 32}, origin = {0, 0, 0}, still = {0, 0, 0};
    trace_s        tr;
    CM_TransformedBoxTrace(s, e, zero, zero, door->headnode, HULL_MASK, origin, still, &tr);
    float plain = (100 - 8 - EPSILON) / 200;
    EXPECT_NEAR(tr.fraction, plain, 1e-5f);
    EXPECT_FLOAT_EQ(tr.plane.normal[0], -1);

    // moved along x
    vec3_t moved = {50, 0, 0};
    CM_TransformedBoxTrace(s, e, zero, zero, door->headnode, HULL_MASK, moved, still, &tr);
    EXPECT_NEAR(tr.endpos[0], 50 - 8 - EPSILON, 1e-3f);

    // turned a quarter: the wide side faces the trace, and the fraction is cut by 0.99
    vec3_t turned = {0, 90, 0};
    CM_TransformedBoxTrace(s, e, zero, zero, door->headnode, HULL_MASK, origin, turned, &tr);
    float local = (100 - 32 - EPSILON) / 200;
    EXPECT_NEAR(tr.fraction, local * 0.99f, 1e-5f);
    EXPECT_NEAR(tr.plane.normal[0], -1, 1e-5f);
    EXPECT_NEAR(tr.plane.normal[1], 0, 1e-5f);
    EXPECT_NEAR(tr.endpos[0], -100 + 200 * local * 0.99f, 1e-3f);

    // turned, the door no longer reaches out to y 28
    vec3_t s3 = {-100, 28, 32}, e3 = {100, 28, 32};
    vec3_t small_min = {-2, -2, -2}, small_max = {2, 2, 2};
    CM_TransformedBoxTrace(s3, e3, small_min, small_max, door->headnode, HULL_MASK, origin, still, &tr);
    EXPECT_LT(tr.fraction, 1);
    CM_TransformedBoxTrace(s3, e3, small_min, small_max, door->headnode, HULL_MASK, origin, turned, &tr);
    EXPECT_EQ(tr.fraction, 1);
}

TEST_F(TraceTest, EntityBoxesTraceThroughTheHull)
{
    vec3_t  bmin = {-16, -16, 0}, bmax = {16, 16, 56};
    int     head = CM_HeadnodeForBox(bmin, bmax);
    vec3_t  at = {50, 0, 0}, angles = {0, 45, 0};
    vec3_t  s = {-100, 0, 20}, e = {200, 0, 20};
    trace_s tr;
    // angles mean nothing to an entity box: the local fraction stands
    CM_TransformedBoxTrace(s, e, zero, zero, head, HULL_MASK, at, angles, &tr);
    EXPECT_NEAR(tr.fraction, (150 - 16 - EPSILON) / 300, 1e-5f);
    EXPECT_EQ(tr.contents, CONTENTS_ENTITY);
    EXPECT_EQ(tr.surface, &nullsurface);
}

// Movers that graze, touch, lean on, start inside or pass by an entity box,
// on half-unit and finer grids so that faces meet exactly and moves end
// within the trace's margin: the box hull's own walk must give what the
// general walk gives, field for field.
TEST_F(TraceTest, BoxHullWalkMatchesTheGeneralWalk)
{
    std::mt19937 rng(76);
    auto         grid = [&](float lo, float hi) {
        return std::round(std::uniform_real_distribution<float>(lo, hi)(rng) * 2) / 2;
    };
    auto fine = [&](float lo, float hi) {  // steps of a sixty-fourth, round the trace's own margin
        return std::round(std::uniform_real_distribution<float>(lo, hi)(rng) * 64) / 64;
    };
    auto      real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto      pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const int masks[] = {HULL_MASK, CONTENTS_SOLID, -1};
    int       hits = 0, starts = 0, passes = 0;
    for (int k = 0; k < 20000; k++) {
        vec3_t bmin, bmax, mins, maxs, at, start, end;
        for (int i = 0; i < 3; i++) {
            bmin[i] = -grid(0, 32);
            bmax[i] = grid(0, 32);
            at[i] = grid(-64, 64);
            const bool point = pick(4) == 0;
            mins[i] = point ? 0 : -grid(0, 24);
            maxs[i] = point ? 0 : grid(0, 24);
            // on a face of the box pushed out by the mover, or near it
            const float face = pick(2) ? at[i] + bmax[i] - mins[i] : at[i] + bmin[i] - maxs[i];
            const float near = pick(2) ? grid(-4, 4) : fine(-1, 1);
            start[i] = pick(3) ? face + near : grid(-100, 100);
        }
        // in place, along some axes only, anywhere, or at the box
        const int reach = pick(4);
        for (int i = 0; i < 3; i++)
            end[i] = reach == 0              ? start[i]
                     : reach == 1 && pick(2) ? start[i]
                     : reach == 3            ? at[i] + grid(-8, 8)
                     : pick(2)               ? start[i] + (pick(2) ? fine(-1, 1) : real(-0.1f, 0.1f))
                                             : start[i] + grid(-48, 48);
        if (pick(3) == 0) {
            // leaning on one face, within the margin, and creeping along or onto it
            const int a = pick(3);
            for (int i = 0; i < 3; i++)
                start[i] = at[i] + grid(-4, 4);
            start[a] = (pick(2) ? at[a] + bmax[a] - mins[a] + fine(0, 0.125f)
                                : at[a] + bmin[a] - maxs[a] - fine(0, 0.125f));
            for (int i = 0; i < 3; i++)
                end[i] = start[i] + (i == a || pick(2) ? real(-0.08f, 0.08f) : 0);
        }
        const int mask = masks[pick(3)];

        trace_s plain, fast;
        CM_UsePlainBoxHullTrace(true);
        CM_TransformedBoxTrace(start, end, mins, maxs, CM_HeadnodeForBox(bmin, bmax), mask, at, zero, &plain);
        CM_UsePlainBoxHullTrace(false);
        CM_TransformedBoxTrace(start, end, mins, maxs, CM_HeadnodeForBox(bmin, bmax), mask, at, zero, &fast);
        const bool same = plain.allsolid == fast.allsolid && plain.startsolid == fast.startsolid &&
                          plain.fraction == fast.fraction && VectorCompare(plain.endpos, fast.endpos) &&
                          VectorCompare(plain.plane.normal, fast.plane.normal) && plain.plane.dist == fast.plane.dist &&
                          plain.plane.type == fast.plane.type && plain.surface == fast.surface &&
                          plain.contents == fast.contents;
        ASSERT_TRUE(same) << "case " << k << ": fractions " << plain.fraction << " / " << fast.fraction
                          << ", startsolid " << int(plain.startsolid) << " / " << int(fast.startsolid);
        hits += plain.fraction < 1 && !plain.startsolid;
        starts += plain.startsolid;
        passes += plain.fraction == 1 && !plain.startsolid;
    }
    // every outcome met often
    EXPECT_GT(hits, 500);
    EXPECT_GT(starts, 500);
    EXPECT_GT(passes, 500);
}

// Movers and moves past all numbers: the box hull's own clip leaves them to
// the general one, so both walks still agree, NaNs included.
TEST_F(TraceTest, BoxHullTracesPastAllNumbersMatchTheGeneralWalk)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto        same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    vec3_t      bmin = {-16, -16, -24}, bmax = {16, 16, 32}, at = {0, 0, 0};
    struct {
        const char *what;
        vec3_t      start, end, mins, maxs;
    } cases[] = {
        {"a mover of endless width", {-100, 0, 0}, {100, 0, 0}, {-inf, -4, -4}, {4, 4, 4}},
        {"an endless top", {-100, 0, 0}, {100, 0, 0}, {-4, -4, -4}, {4, 4, inf}},
        {"a NaN extent", {-100, 0, 0}, {100, 0, 0}, {-4, nan, -4}, {4, 4, 4}},
        {"from endlessly far", {-inf, 0, 0}, {0, 0, 0}, {-4, -4, -4}, {4, 4, 4}},
        {"to endlessly far", {-100, 0, 0}, {inf, 0, 0}, {-4, -4, -4}, {4, 4, 4}},
        {"sideways from endlessly far", {-100, -inf, 0}, {100, 0, 0}, {-4, -4, -4}, {4, 4, 4}},
        {"a NaN start", {-100, 0, nan}, {100, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"a point to a NaN end", {-100, 0, 0}, {nan, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"a huge but finite move", {-3e38f, 0, 0}, {3e38f, 0, 0}, {-4, -4, -4}, {4, 4, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        trace_s plain, fast;
        CM_UsePlainBoxHullTrace(true);
        CM_TransformedBoxTrace(c.start, c.end, c.mins, c.maxs, CM_HeadnodeForBox(bmin, bmax), HULL_MASK, at, zero,
                               &plain);
        CM_UsePlainBoxHullTrace(false);
        CM_TransformedBoxTrace(c.start, c.end, c.mins, c.maxs, CM_HeadnodeForBox(bmin, bmax), HULL_MASK, at, zero,
                               &fast);
        EXPECT_EQ(plain.allsolid, fast.allsolid);
        EXPECT_EQ(plain.startsolid, fast.startsolid);
        EXPECT_TRUE(same(plain.fraction, fast.fraction)) << plain.fraction << " / " << fast.fraction;
        for (int i = 0; i < 3; i++) {
            EXPECT_TRUE(same(plain.endpos[i], fast.endpos[i])) << plain.endpos[i] << " / " << fast.endpos[i];
            EXPECT_TRUE(same(plain.plane.normal[i], fast.plane.normal[i]));
        }
        EXPECT_TRUE(same(plain.plane.dist, fast.plane.dist));
        EXPECT_EQ(plain.surface, fast.surface);
        EXPECT_EQ(plain.contents, fast.contents);
    }
}

// The box's point contents without the hull: the same answer as the hull's
// walk on and round every face, and for points past all numbers.
TEST_F(TraceTest, BoxPointContentsMatchTheHull)
{
    std::mt19937 rng(79);
    auto         grid = [&](float lo, float hi) {
        return std::round(std::uniform_real_distribution<float>(lo, hi)(rng) * 2) / 2;
    };
    auto        pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const auto  inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[] = {inf, -inf, nan, 1e30f, -1e30f, std::numeric_limits<float>::denorm_min()};
    int         inside = 0, outside = 0;
    for (int k = 0; k < 20000; k++) {
        vec3_t bmin, bmax, at, p;
        for (int i = 0; i < 3; i++) {
            bmin[i] = pick(8) ? -grid(0, 32) : grid(0, 8);  // at times a box off its origin, or inside out
            bmax[i] = grid(0, 32);
            at[i] = pick(16) ? grid(-64, 64) + (pick(2) ? 1.0f / 3 : 0) : odd[pick(std::size(odd))];
            const float face = at[i] + (pick(2) ? bmax[i] : bmin[i]);
            switch (pick(6)) {
            case 0:
                p[i] = face;
                break;
            case 1:
                p[i] = std::nextafter(face, -inf);
                break;
            case 2:
                p[i] = std::nextafter(face, inf);
                break;
            case 3:
                p[i] = odd[pick(std::size(odd))];
                break;
            default:
                p[i] = at[i] + grid(-40, 40);
                break;
            }
        }
        const int points = c_pointcontents;
        const int hull = CM_TransformedPointContents(p, CM_HeadnodeForBox(bmin, bmax), at, zero);
        ASSERT_EQ(c_pointcontents, points + 1);
        ASSERT_EQ(CM_BoxPointContents(p, at, bmin, bmax), hull)
            << "case " << k << ": point " << p[0] << " " << p[1] << " " << p[2] << ", box at " << at[0] << " " << at[1]
            << " " << at[2];
        ASSERT_EQ(c_pointcontents, points + 2);  // counted as a point lookup, as the hull's walk is
        (hull ? inside : outside)++;
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 2000);
}

TEST_F(TraceTest, CountersCountTracesAndBrushes)
{
    c_traces = c_brush_traces = 0;
    vec3_t s = {0, 0, 64}, e = {300, 0, 64};
    Trace(s, e, pmin, pmax);
    Trace(s, e, zero, zero);
    EXPECT_EQ(c_traces, 2);
    EXPECT_GE(c_brush_traces, 2);
    int points = c_pointcontents;
    CM_PointContents(s, 0);
    EXPECT_EQ(c_pointcontents, points + 1);
}

}  // namespace
