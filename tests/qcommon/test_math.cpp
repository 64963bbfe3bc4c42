// Vector, matrix and motion helpers.
#include "qcommon/q_shared.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the vector, matrix and motion functions on inputs small enough to work out by hand and
// compares the results within a tolerance, since float results are seldom exact. Angles come in
// two units: AngleVectors, vectoangles and RotatePointAroundVector use degrees, AnglesFromDir and
// the matrix builders use radians. The matrix checks go from a plain product to rotations, their
// inverses and turns about an origin. The tests keep no state between them, and wider tolerances
// are passed where several roundings add up.
constexpr float EPS = 1e-5f;

void ExpectVec(const vec3_t v, float x, float y, float z, float eps = EPS)
{
    EXPECT_NEAR(v[0], x, eps);
    EXPECT_NEAR(v[1], y, eps);
    EXPECT_NEAR(v[2], z, eps);
}

TEST(VectorMath, NormalizeHasADeadZone)
{
    // The dead zone applies to each component, not to the length: three components of 0.0004 have
    // a length of about 0.00069, more than the 0.0006 of the third case, and still give zero.
    struct Case {
        vec3_t in;
        vec3_t out;
        float  length;
    } cases[] = {
        {{0.0004f, 0, 0}, {0, 0, 0}, 0},
        {{0.0004f, -0.0004f, 0.0004f}, {0, 0, 0}, 0},
        {{0.0006f, 0, 0}, {1, 0, 0}, 0.0006f},
        {{3, 0, -4}, {0.6f, 0, -0.8f}, 5},
    };
    for (auto &c : cases) {
        vec3_t v = {c.in[0], c.in[1], c.in[2]};
        vec3_t copy;
        // The copying form runs first because VectorNormalize overwrites v.
        EXPECT_NEAR(VectorNormalize2(v, copy), c.length, EPS);
        ExpectVec(copy, c.out[0], c.out[1], c.out[2]);
        ExpectVec(v, c.in[0], c.in[1], c.in[2]);  // untouched by the copying form
        EXPECT_NEAR(VectorNormalize(v), c.length, EPS);
        ExpectVec(v, c.out[0], c.out[1], c.out[2]);
    }
}

TEST(VectorMath, AnglesAndDirections)
{
    struct Case {
        vec3_t dir;
        float  pitch, yaw;
    } cases[] = {
        {{0, 0, 1}, 90, 0}, {{-1, 0, 0}, 0, 180}, {{0, -1, 0}, 0, -90}, {{1, 1, 0}, 0, 45}, {{0, 0, 0}, 0, 0},
    };
    for (auto &c : cases) {
        vec3_t a;
        // Pitch is positive upward, and yaw runs from -180 to 180 here, so -y gives -90 and not
        // 270. The zero vector gives zeros.
        vectoangles(c.dir, a);
        EXPECT_NEAR(a[PITCH], c.pitch, 1e-3f);
        EXPECT_NEAR(a[YAW], c.yaw, 1e-3f);
        EXPECT_EQ(a[ROLL], 0);
    }

    vec3_t f, r, u;
    vec3_t angles = {0, 90, 0};
    AngleVectors(angles, f, r, u);
    ExpectVec(f, 0, 1, 0);
    ExpectVec(r, 1, 0, 0);
    ExpectVec(u, 0, 0, 1);
    AngleVectors(angles, nullptr, r, nullptr);  // any output may be absent
    ExpectVec(r, 1, 0, 0);

    // radians, positive pitch up; the round trip through the angles holds
    vec3_t dir = {0.48f, -0.6f, 0.64f}, back, rad;
    AnglesFromDir(dir, rad);
    // dir has length 1 (0.2304 + 0.36 + 0.4096), which the round trip needs, as angles carry no
    // length.
    DirFromAngles(rad, back);
    ExpectVec(back, dir[0], dir[1], dir[2]);
    AnglesFromDirI(dir, back);
    // This variant puts the negated yaw into the roll slot.
    EXPECT_FLOAT_EQ(back[ROLL], -rad[YAW]);
}

TEST(VectorMath, RotationsTurnClockwiseFromTheAxisTip)
{
    vec3_t out;
    vec3_t axis = {0, 0, 1}, p = {1, 0, 0};
    // Turning x by 90 about +z gives -y, the opposite of the right-hand rule.
    RotatePointAroundVector(out, axis, p, 90);
    ExpectVec(out, 0, -1, 0);

    vec3_t perp, v = {0.2f, 0.9f, -0.3f};
    // Many vectors are perpendicular to v, so only the right angle and the unit length are
    // checked; v itself is not of unit length.
    PerpendicularVector(perp, v);
    EXPECT_NEAR(DotProduct(perp, v), 0, EPS);
    EXPECT_NEAR(VectorLength(perp), 1, EPS);
}

TEST(VectorMath, MatricesComposeRollPitchYaw)
{
    // Matrix3MultByMatrix3(A, B) is B·A: check against a known product
    matrix3_t A = {{1, 2, 0}, {0, 1, 0}, {0, 0, 3}}, B = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, out;
    // Row 0 of B picks row 1 of A, giving 0, 1, 0, and row 1 of B picks row 0 of A, giving 1, 2,
    // 0. The product the other way round would have 2 in the first cell.
    Matrix3MultByMatrix3(A, B, out);
    EXPECT_FLOAT_EQ(out[0][0], 0);
    EXPECT_FLOAT_EQ(out[0][1], 1);
    EXPECT_FLOAT_EQ(out[1][0], 1);
    EXPECT_FLOAT_EQ(out[1][1], 2);
    EXPECT_FLOAT_EQ(out[2][2], 3);

    // a pure yaw turns x toward y
    vec3_t    angles = {0, static_cast<float>(M_PI / 2), 0}, p = {1, 0, 0}, q;
    matrix3_t M, I;
    Matrix3FromAngles(angles, M);
    Matrix3MultByVec3(M, p, q);
    ExpectVec(q, 0, 1, 0);

    // the inverse undoes any combination
    vec3_t mixed = {0.3f, -1.1f, 0.7f}, v = {3, -2, 5}, w, back;
    Matrix3FromAngles(mixed, M);
    // Takes the same angles as the forward matrix, not negated ones.
    IMatrix3FromAngles(mixed, I);
    Matrix3MultByVec3(M, v, w);
    Matrix3MultByVec3(I, w, back);
    ExpectVec(back, 3, -2, 5, 1e-4f);

    // point transforms about origins
    vec3_t origin = {10, 0, 0}, pt = {11, 0, 0};
    Matrix3FromAngles(angles, M);
    // Changes pt in place: less the origin it is (1, 0, 0), turned (0, 1, 0), and with the origin
    // added (10, 1, 0).
    RotatePointAboutLocalOrigin(M, origin, pt);
    ExpectVec(pt, 10, 1, 0);
    vec3_t offset = {1, 0, 0}, base = {5, 5, 0};
    // The yaw is in degrees here: the offset turns to (0, 1, 0) and is added to the base.
    VectorGetOffsetOrigin(offset, base, 90, q);
    ExpectVec(q, 5, 6, 0);
}

TEST(VectorMath, DirAndUpMatrices)
{
    // straight along y: the yaw is taken as 0 because dir.x is exactly 0
    vec3_t    dir = {0, 1, 0}, up = {0, 0, 1};
    matrix3_t M, inv;
    float     roll = Matricies3FromDirAndUp(dir, up, M, nullptr);
    // Asking for the inverse also flips the sign of the returned roll, so callers must not mix the
    // two results.
    float     iroll = Matricies3FromDirAndUp(dir, up, M, inv);
    EXPECT_FLOAT_EQ(iroll, -roll);
    vec3_t x = {1, 0, 0}, m;
    Matrix3MultByVec3(inv, x, m);
    ExpectVec(m, 1, 0, 0);  // pitch and yaw both 0

    vec3_t d2 = {1, 0, 0}, angles;
    AnglesFromDirAndUp(d2, up, angles);
    EXPECT_NEAR(angles[PITCH], 0, EPS);
    EXPECT_NEAR(angles[YAW], 0, EPS);
}

TEST(VectorMath, VelocitiesAndMotion)
{
    vec3_t v = {0.05f, -0.05f, 0.09f};
    // Small components become 0 and large ones are cut to 2000 either way, each by itself. The
    // result is false here, where nothing is left moving, and true below.
    EXPECT_FALSE(BoundVelocity(v));
    ExpectVec(v, 0, 0, 0);
    vec3_t w = {3000, -0.05f, -2500};
    EXPECT_TRUE(BoundVelocity(w));
    ExpectVec(w, 2000, 0, -2000);

    struct Reach {
        float v, a, d, ms;
    } reach[] = {{100, 0, 50, 500}, {0, 0, 50, 0}, {0, 100, 50, 1000}, {10, -10, 5, 1000}};
    // Times are in milliseconds: 50 / 100 s is 500, 50 = 100t²/2 gives 1000, and 5 = 10t - 5t²
    // gives 1000. With neither speed nor acceleration the answer is 0.
    for (auto &r : reach)
        EXPECT_NEAR(GetTimeToReachDistance(r.v, r.a, r.d), r.ms, 1e-2f) << r.v << " " << r.a << " " << r.d;
    // A spray too slow for its height turns at its top; numbers from outside
    // never make the time other than finite, within an hour.
    Reach odd[] = {{100, -800, 1000, 125}, {1e-30f, 0, 50, 3600000},   {-1e-30f, 0, 50, -3600000}, {NAN, 100, 50, 0},
                   {100, NAN, 50, 0},      {100, -800, INFINITY, 125}, {INFINITY, 10, 5, -3600000}};
    // The top is reached after 100 / 800 s, which is 125 ms; 3600000 ms is the hour, with the sign
    // of the speed. A speed or acceleration that is no number gives 0.
    for (auto &r : odd) {
        float t = GetTimeToReachDistance(r.v, r.a, r.d);
        EXPECT_TRUE(std::isfinite(t)) << r.v << " " << r.a << " " << r.d;
        EXPECT_NEAR(t, r.ms, 1e-2f) << r.v << " " << r.a << " " << r.d;
    }

    // 10 x 2 + 4 x 2² / 2 = 28.
    EXPECT_FLOAT_EQ(GetDistanceOverTime(10, 4, 2), 28);
    vec3_t o = {1, 2, 3}, vel = {1, 0, -1}, acc = {0, 2, 0}, out;
    GetPositionOverTime(o, vel, acc, 2, out);
    ExpectVec(out, 3, 6, 1);
    GetVelocityOverTime(vel, acc, 2, out);
    ExpectVec(out, 1, 4, -1);

    vec3_t in = {1, 0, -1}, n = {0, 0, 1};
    // The part of the velocity along n is -1; with the factor 2 twice that is taken away, so z
    // goes from -1 to 1.
    BounceVelocity(in, n, out, 2);
    ExpectVec(out, 1, 0, 1);

    // a zero vector reflects along x; others come back roughly reversed
    vec3_t zero = {0, 0, 0};
    Create_rand_relect_vect(zero, out);
    ExpectVec(out, 1, 0, 0);
    vec3_t fwd = {5, 0, 0};
    Create_rand_relect_vect(fwd, out);
    // The direction is random, so only a bound can be checked; the result has length 1 whatever
    // the length of the input.
    EXPECT_LT(out[0], -0.8f);
    EXPECT_NEAR(VectorLength(out), 1, 1e-4f);
}

TEST(VectorMath, DistancesAndTransforms)
{
    vec3_t a = {1, 2, 3}, b = {4, 6, 3}, avg;
    EXPECT_FLOAT_EQ(VectorSeparation(a, b), 5);
    b[2] = 100;
    // vhlen leaves z out: with a height difference of 97 the distance is still 5.
    EXPECT_FLOAT_EQ(vhlen(a, b), 5);
    VectorAverage(a, b, avg);
    ExpectVec(avg, 2.5f, 4, 51.5f);

    vec3_t pt = {1, 1, 1}, n = {0, 0, 2}, proj;
    // The normal need not have length 1; the plane goes through the origin.
    ProjectPointOnPlane(proj, pt, n);
    ExpectVec(proj, 1, 1, 0);

    matrix34_t A = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}};
    matrix34_t B = {{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 3}};
    matrix34_t C;
    // Here the product is A·B, the other order from Matrix3MultByMatrix3. B's offset passes
    // through A's rotation and A's offset is added: 1 + 5 = 6 and 3 + 7 = 10.
    R_ConcatTransforms(A, B, C);
    EXPECT_FLOAT_EQ(C[0][1], -1);
    EXPECT_FLOAT_EQ(C[0][3], 6);
    EXPECT_FLOAT_EQ(C[2][3], 10);
}

}  // namespace
