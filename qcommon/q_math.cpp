// Vector, matrix and motion helpers. Intermediate sums run in double and are
// stored back as floats, lengths as floats before they divide, so that every
// module gets the same rounding.
#include "q_shared.h"

#include <algorithm>
#include <cmath>

// Converts between vectors, angle triples and rotation matrices, and evaluates motion under
// constant acceleration. Two pitch conventions live side by side: DirFromAngles, PitchOfDir and
// the matrix builders count pitch positive upward, while AngleVectors and RealAngleVectors count
// it positive downward, so a triple passed from one group to the other needs its pitch negated.
// The 3x3 matrices act on row vectors, so in a product the left factor is applied first;
// R_ConcatTransforms works the other way round.
const vec3_t vec3_origin = {0, 0, 0};

namespace {

// Each product of two floats is exact in double, so only the additions round, unlike the float
// DotProduct of the header.
inline double Dot(const vec3_t a, const vec3_t b)
{
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] + static_cast<double>(a[2]) * b[2];
}

// out = A·B, ordinary product of row-major matrices
void MatMul(const matrix3_t A, const matrix3_t B, matrix3_t out)
{
    // Built in a temporary so that out may be the same matrix as A or B.
    matrix3_t t;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            t[r][c] = static_cast<float>(static_cast<double>(A[r][0]) * B[0][c] +
                                         static_cast<double>(A[r][1]) * B[1][c] +
                                         static_cast<double>(A[r][2]) * B[2][c]);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            out[r][c] = t[r][c];
}

}  // namespace

// ---------------------------------------------------------------------------

qboolean Vec3IsZeroEpsilon(const vec3_t v)
{
    // Tests each axis, not the length: (0.0004, 0.0004, 0.0004) counts as zero although it is
    // about 0.0007 long.
    return std::fabs(v[0]) < ZERO_EPSILON && std::fabs(v[1]) < ZERO_EPSILON && std::fabs(v[2]) < ZERO_EPSILON;
}

// Returns the length before scaling. A vector that is zero by the per-axis test gives a zero out
// and a return of 0, so callers can test the result instead of meeting a division by zero. v and
// out may be the same array, which VectorNormalize relies on.
float VectorNormalize2(const vec3_t v, vec3_t out)
{
    if (Vec3IsZeroEpsilon(v)) {
        VectorClear(out);
        return 0;
    }
    float length = static_cast<float>(std::sqrt(Dot(v, v)));
    float inv = 1.0f / length;
    out[0] = v[0] * inv;
    out[1] = v[1] * inv;
    out[2] = v[2] * inv;
    return length;
}

float VectorNormalize(vec3_t v) { return VectorNormalize2(v, v); }

float Vec3Normalize(vec3_t v) { return VectorNormalize2(v, v); }

void CrossProduct(const vec3_t a, const vec3_t b, vec3_t out)
{
    // All three results are held back until the inputs have been read, so out may be a or b.
    float x = static_cast<float>(static_cast<double>(a[1]) * b[2] - static_cast<double>(a[2]) * b[1]);
    float y = static_cast<float>(static_cast<double>(a[2]) * b[0] - static_cast<double>(a[0]) * b[2]);
    float z = static_cast<float>(static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0]);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void VectorAverage(const vec3_t a, const vec3_t b, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = (a[i] + b[i]) * 0.5f;
}

float VectorSeparation(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return static_cast<float>(std::sqrt(Dot(d, d)));
}

// Horizontal distance: z is ignored.
float vhlen(const vec3_t a, const vec3_t b)
{
    double dx = static_cast<double>(a[0]) - b[0];
    double dy = static_cast<double>(a[1]) - b[1];
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void VectorRandomCopy(const vec3_t v, vec3_t out, float amount)
{
    // one draw per axis, x first: callers rely on the order of the draws
    float x = v[0] + flrand(-amount, amount);
    float y = v[1] + flrand(-amount, amount);
    float z = v[2] + flrand(-amount, amount);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Draws three numbers, x first, even where a spread is zero, so the shared generator advances
// equally whatever the values.
void VectorRandomAdd(const vec3_t v, const vec3_t spread, vec3_t out)
{
    float x = v[0] + flrand(-spread[0], spread[0]);
    float y = v[1] + flrand(-spread[1], spread[1]);
    float z = v[2] + flrand(-spread[2], spread[2]);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// ---------------------------------------------------------------------------
// Angles and directions

void RealAngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up)
{
    // Zero angles give forward (1,0,0), right (0,-1,0) and up (0,0,1). A pitch of 90 degrees turns
    // forward to (0,0,-1).
    double sp = std::sin(angles[0]), cp = std::cos(angles[0]);
    double sy = std::sin(angles[1]), cy = std::cos(angles[1]);
    double sr = std::sin(angles[2]), cr = std::cos(angles[2]);
    // Each output may be null when the caller does not want it.
    if (forward) {
        forward[0] = static_cast<float>(cp * cy);
        forward[1] = static_cast<float>(cp * sy);
        forward[2] = static_cast<float>(-sp);
    }
    if (right) {
        right[0] = static_cast<float>(-sr * sp * cy + cr * sy);
        right[1] = static_cast<float>(-sr * sp * sy - cr * cy);
        right[2] = static_cast<float>(-sr * cp);
    }
    if (up) {
        up[0] = static_cast<float>(cr * sp * cy + sr * sy);
        up[1] = static_cast<float>(cr * sp * sy - sr * cy);
        up[2] = static_cast<float>(cr * cp);
    }
}

void AngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up)
{
    vec3_t rad = {angles[0] * DEG_TO_RAD, angles[1] * DEG_TO_RAD, angles[2] * DEG_TO_RAD};
    RealAngleVectors(rad, forward, right, up);
}

// Gives a unit vector; roll is not used. A pitch of 30 degrees in radians gives z = 0.5, where
// RealAngleVectors gives -0.5. The two arrays must differ, because angles[0] is read again after
// out[0] is written.
void DirFromAngles(const vec3_t angles, vec3_t out)
{
    double cp = std::cos(angles[0]);
    out[0] = static_cast<float>(std::cos(angles[1]) * cp);
    out[1] = static_cast<float>(std::sin(angles[1]) * cp);
    out[2] = static_cast<float>(std::sin(angles[0]));
}

// Needs a unit vector, since the horizontal length is derived from z alone: for (0.6, 0, 0.8) it
// is sqrt(1 - 0.64) = 0.6, a pitch of about 53 degrees.
static double PitchOfDir(const vec3_t dir)
{
    double z = dir[2];
    double h = 1.0 - z * z;
    // Rounding can push z slightly past 1 and h below zero; the clamp then yields straight up or
    // down instead of NaN.
    return std::atan2(z, std::sqrt(h > 0 ? h : 0));
}

void AnglesFromDir(const vec3_t dir, vec3_t out)
{
    // Taken before out is written, so dir and out may be the same array.
    float yaw = static_cast<float>(std::atan2(dir[1], dir[0]));
    out[0] = static_cast<float>(PitchOfDir(dir));
    out[1] = yaw;
    out[2] = 0;
}

void AnglesFromDirI(const vec3_t dir, vec3_t out)
{
    AnglesFromDir(dir, out);
    // The roll slot receives the negated yaw; pitch and yaw stay as AnglesFromDir left them.
    out[2] = -out[1];
}

// Accepts any length: (0,0,5) gives pitch 90, yaw 0. A tiny non-zero vector passes the exact test
// below but is cleared by the normalising, and so also ends at zero angles.
void vectoangles(const vec3_t v, vec3_t out)
{
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) {
        VectorClear(out);
        return;
    }
    vec3_t dir;
    VectorNormalize2(v, dir);
    AnglesFromDir(dir, out);
    out[0] *= RAD_TO_DEG;
    out[1] *= RAD_TO_DEG;
    out[2] = 0;
}

void AnglesFromDirAndUp(const vec3_t dir, const vec3_t up, vec3_t out)
{
    float pitch = static_cast<float>(PitchOfDir(dir));
    float cp = std::cos(pitch);

    matrix3_t P = {{cp, 0, -dir[2]}, {0, 1, 0}, {dir[2], 0, cp}};
    vec3_t    d;
    Matrix3MultByVec3(P, dir, d);
    float yaw = static_cast<float>(std::atan2(d[1], d[0]));

    matrix3_t Y, T;
    CreateYawMatrix(Y, yaw);
    MatMul(Y, P, T);
    vec3_t u;
    Matrix3MultByVec3(T, up, u);
    // Only the y and z parts decide the roll. With dir (1,0,0) and up (0,0,1) their angle is 90
    // degrees, so the roll comes out as 0.
    u[0] = 0;
    VectorNormalize(u);

    out[0] = pitch;
    out[1] = yaw;
    out[2] = 1.5707964f - static_cast<float>(std::atan2(u[2], u[1]));
}

// The normal need not be unit length, as its squared length is divided out: point (1,2,3) with
// normal (0,0,2) gives d = 6 / 4 = 1.5 and z = 3 - 1.5 * 2 = 0.
void ProjectPointOnPlane(vec3_t out, const vec3_t point, const vec3_t normal)
{
    double n2 = Dot(normal, normal);
    // Keeps the division finite; a zero normal returns the point unchanged.
    if (n2 < 0.000001)
        n2 = 0.000001;
    float d = static_cast<float>(Dot(normal, point) / n2);
    out[0] = point[0] - d * normal[0];
    out[1] = point[1] - d * normal[1];
    out[2] = point[2] - d * normal[2];
}

// Projects the coordinate axis least aligned with v onto the plane across v. For a unit v the
// smallest component is at most about 0.58, so the projection cannot shrink to nothing before it
// is normalised. A tie keeps the earlier axis: (0,0,1) gives (1,0,0).
void PerpendicularVector(vec3_t out, const vec3_t v)
{
    int   pos = 0;
    float minelem = 1.0f;
    for (int i = 0; i < 3; i++) {
        if (std::fabs(v[i]) < minelem) {
            pos = i;
            minelem = std::fabs(v[i]);
        }
    }
    vec3_t axis = {0, 0, 0};
    axis[pos] = 1.0f;
    ProjectPointOnPlane(out, axis, v);
    VectorNormalize(out);
}

// Splits the point into parts along right, up and axis, turns the first two and leaves the third
// alone. The axis must be unit length, or the part along it is scaled by its squared length.
void RotatePointAroundVector(vec3_t out, const vec3_t axis, const vec3_t point, float degrees)
{
    vec3_t right, up;
    PerpendicularVector(right, axis);
    CrossProduct(right, axis, up);
    VectorNormalize(up);

    double pr = Dot(point, right), pu = Dot(point, up), pf = Dot(point, axis);
    double a = degrees * (M_PI / 180.0);
    double c = std::cos(a), s = std::sin(a);
    double kr = pr * c - pu * s;
    double ku = pu * c + pr * s;
    for (int i = 0; i < 3; i++)
        out[i] = static_cast<float>(kr * right[i] + ku * up[i] + pf * axis[i]);
}

// ---------------------------------------------------------------------------
// Matrices

void Matrix3MultByMatrix3(const matrix3_t A, const matrix3_t B, matrix3_t out) { MatMul(B, A, out); }

void Matrix3MultByVec3(const matrix3_t M, const vec3_t v, vec3_t out)
{
    // Collected apart from out because TransformPoint passes the same array as input and output.
    float r[3];
    for (int c = 0; c < 3; c++)
        r[c] = static_cast<float>(static_cast<double>(v[0]) * M[0][c] + static_cast<double>(v[1]) * M[1][c] +
                                  static_cast<double>(v[2]) * M[2][c]);
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}

// Radians; a positive angle turns +y toward +z.
void CreateRollMatrix(matrix3_t M, float a)
{
    float c = std::cos(a), s = std::sin(a);
    M[0][0] = 1, M[0][1] = 0, M[0][2] = 0;
    M[1][0] = 0, M[1][1] = c, M[1][2] = s;
    M[2][0] = 0, M[2][1] = -s, M[2][2] = c;
}

void CreatePitchMatrix(matrix3_t M, float a)
{
    // The negated angle makes a positive pitch lift +x toward +z, in agreement with DirFromAngles.
    float c = std::cos(-a), s = std::sin(-a);
    M[0][0] = c, M[0][1] = 0, M[0][2] = -s;
    M[1][0] = 0, M[1][1] = 1, M[1][2] = 0;
    M[2][0] = s, M[2][1] = 0, M[2][2] = c;
}

// Radians; a positive angle turns +x toward +y.
void CreateYawMatrix(matrix3_t M, float a)
{
    float c = std::cos(a), s = std::sin(a);
    M[0][0] = c, M[0][1] = s, M[0][2] = 0;
    M[1][0] = -s, M[1][1] = c, M[1][2] = 0;
    M[2][0] = 0, M[2][1] = 0, M[2][2] = 1;
}

void Matrix3FromAngles(const vec3_t angles, matrix3_t M)
{
    matrix3_t R, P, Y, t;
    CreateRollMatrix(R, angles[2]);
    CreatePitchMatrix(P, angles[0]);
    CreateYawMatrix(Y, angles[1]);
    // Roll acts first, then pitch, then yaw, so the row (1,0,0) comes out as DirFromAngles of the
    // same angles.
    MatMul(R, P, t);
    MatMul(t, Y, M);
}

// Undoes Matrix3FromAngles by applying the negated angles in the opposite order; changing only the
// signs would not invert it.
void IMatrix3FromAngles(const vec3_t angles, matrix3_t M)
{
    matrix3_t R, P, Y, t;
    CreateRollMatrix(R, -angles[2]);
    CreatePitchMatrix(P, -angles[0]);
    CreateYawMatrix(Y, -angles[1]);
    MatMul(Y, P, t);
    MatMul(t, R, M);
}

float Matricies3FromDirAndUp(const vec3_t dir, const vec3_t up, matrix3_t M, matrix3_t inverse)
{
    float     p = static_cast<float>(PitchOfDir(dir));
    matrix3_t P;
    CreatePitchMatrix(P, -p);
    vec3_t d;
    Matrix3MultByVec3(P, dir, d);

    float     y = dir[0] == 0 ? 0.0f : static_cast<float>(std::atan2(d[1], d[0]));
    matrix3_t Y, T;
    CreateYawMatrix(Y, y);
    MatMul(Y, P, T);

    vec3_t u;
    Matrix3MultByVec3(T, up, u);
    u[0] = 0;
    VectorNormalize(u);
    float r = static_cast<float>(1.5707963705062866 - std::atan2(u[2], u[1]));

    matrix3_t R;
    CreateRollMatrix(R, r);
    MatMul(T, R, M);

    // The inverse holds only pitch and yaw. The return value is then -r instead of r, and the
    // caller has to apply that roll ahead of this matrix to undo M completely.
    if (inverse) {
        matrix3_t Pi, Yi;
        CreatePitchMatrix(Pi, p);
        CreateYawMatrix(Yi, -y);
        MatMul(Pi, Yi, inverse);
        return -r;
    }
    return r;
}

void RotatePointAboutLocalOrigin(const matrix3_t M, const vec3_t origin, vec3_t point)
{
    TransformPoint(M, origin, origin, point);
}

// Changes point in place: it is made relative to from, rotated, then placed relative to to.
void TransformPoint(const matrix3_t M, const vec3_t from, const vec3_t to, vec3_t point)
{
    vec3_t local;
    VectorSubtract(point, from, local);
    Matrix3MultByVec3(M, local, local);
    VectorAdd(local, to, point);
}

// Treats points as columns with an implied last row of 0 0 0 1, so the result applies B first and
// then A.
void R_ConcatTransforms(const matrix34_t A, const matrix34_t B, matrix34_t out)
{
    matrix34_t t;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 4; j++) {
            double s = static_cast<double>(A[i][0]) * B[0][j] + static_cast<double>(A[i][1]) * B[1][j] +
                       static_cast<double>(A[i][2]) * B[2][j];
            // B's translation has been rotated by A in the sum above; A's own is added on top.
            if (j == 3)
                s += A[i][3];
            t[i][j] = static_cast<float>(s);
        }
    }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            out[i][j] = t[i][j];
}

// Turns the offset about the vertical axis only: (10,0,0) at yaw 90 lands 10 units along +y from
// origin.
void VectorGetOffsetOrigin(const vec3_t offset, const vec3_t origin, float yaw_degrees, vec3_t out)
{
    matrix3_t Y;
    CreateYawMatrix(Y, yaw_degrees * DEG_TO_RAD);
    vec3_t v;
    Matrix3MultByVec3(Y, offset, v);
    VectorAdd(v, origin, out);
}

// ---------------------------------------------------------------------------
// Velocities and motion

void Create_rand_relect_vect(vec3_t v, vec3_t out)
{
    // Normalises the caller's v, which is then negated too, so v is changed on return. A near-zero
    // v is cleared, gives (1,0,0) and uses no random numbers.
    if (VectorNormalize(v) < ZERO_EPSILON) {
        VectorSet(out, 1, 0, 0);
        return;
    }
    VectorNegate(v, v);
    vec3_t angles;
    AnglesFromDir(v, angles);
    // the order of the draws is part of the behaviour
    float dy = flrand(0, 0.5f);
    float dp = flrand(0, 0.3f);
    // The signs are drawn pitch first, the reverse of the amounts. The result stays within 0.3
    // radians of pitch and 0.5 of yaw of the reversed direction.
    if (irand(0, 1) == 1)
        dp = -dp;
    if (irand(0, 1) == 1)
        dy = -dy;
    angles[0] += dp;
    angles[1] += dy;
    DirFromAngles(angles, out);
}

// With a unit normal, an overbounce of 1 removes the motion into the surface and 2 mirrors it. For
// z speed -200 on a floor with 1.5, backoff is -300 and z becomes 100.
void BounceVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce)
{
    float backoff = static_cast<float>(Dot(in, normal)) * overbounce;
    for (int i = 0; i < 3; i++)
        out[i] = in[i] - backoff * normal[i];
}

// Limits each axis by itself, so the direction can change: (4000,1000,0) becomes (2000,1000,0).
// Returns false once all axes have been zeroed.
qboolean BoundVelocity(vec3_t v)
{
    bool moving = false;
    for (int i = 0; i < 3; i++) {
        if (std::fabs(v[i]) < 0.1f) {
            v[i] = 0;
            continue;
        }
        moving = true;
        if (v[i] > 2000)
            v[i] = 2000;
        else if (v[i] < -2000)
            v[i] = -2000;
    }
    return moving;
}

// Effects take their life from this, and a height or a speed comes from the
// server: a distance the motion never reaches is taken at its turning point,
// and the time is finite and within an hour whatever the numbers.
float GetTimeToReachDistance(float v, float a, float d)
{
    constexpr float MAX_MS = 3600000;
    float           t;
    if (a == 0) {
        t = v == 0 ? 0 : d / v * 1000;
    } else {
        // Solves d = v*t + a*t*t/2. With v = 100, a = -200 and d = 50 the root would be negative;
        // clamped to 0, both solutions become the turning point, 500 ms.
        float g = static_cast<float>(std::sqrt(std::max(0.0, static_cast<double>(v) * v + 2.0 * a * d)));
        float t1 = (g - v) * 1000 / a;
        float t2 = (-v - g) * 1000 / a;
        // The later crossing wins, so something thrown upward is timed to its way down.
        t = t1 > t2 ? t1 : t2;
    }
    // Has to come before the clamp, which would pass NaN through. The result can still be negative
    // when the distance lies behind the motion.
    if (std::isnan(t))
        return 0;
    return std::clamp(t, -MAX_MS, MAX_MS);
}

// time must be in the unit of the rates, so milliseconds from GetTimeToReachDistance need dividing
// by 1000 for per-second values.
float GetDistanceOverTime(float speed, float acceleration, float time)
{
    return time * speed + time * (0.5f * time * acceleration);
}

// Evaluated from the starting state, not step by step, so no error builds up over repeated calls
// with a growing time.
void GetPositionOverTime(const vec3_t origin, const vec3_t velocity, const vec3_t acceleration, float time, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = origin[i] + GetDistanceOverTime(velocity[i], acceleration[i], time);
}

void GetVelocityOverTime(const vec3_t velocity, const vec3_t acceleration, float time, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = velocity[i] + time * acceleration[i];
}
