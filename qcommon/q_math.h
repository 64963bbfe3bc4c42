// Vector, matrix and motion helpers shared by every module. Included from
// q_shared.h; nothing here keeps state (the random helpers draw from the
// shared generator).
#pragma once

#include <cmath>

// vec3_t and plane_s come from q_shared.h, which includes this file after
// defining them.

typedef float matrix3_t[3][3];   // by rows: m[row][column]
typedef float matrix34_t[3][4];  // column 3 is the translation

// Indexes of an angle triple.
constexpr int PITCH = 0, YAW = 1, ROLL = 2;

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float RAD_TO_DEG = 57.295776f;
constexpr float ZERO_EPSILON = 0.0005f;

extern const vec3_t vec3_origin;

// ---------------------------------------------------------------------------
// Basic vector arithmetic

inline float DotProduct(const vec3_t a, const vec3_t b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline void  VectorSubtract(const vec3_t a, const vec3_t b, vec3_t out)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}
inline void VectorAdd(const vec3_t a, const vec3_t b, vec3_t out)
{
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}
inline void VectorCopy(const vec3_t in, vec3_t out)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}
inline void VectorClear(vec3_t v) { v[0] = v[1] = v[2] = 0; }
inline void VectorSet(vec3_t v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
inline void VectorNegate(const vec3_t in, vec3_t out)
{
    out[0] = -in[0];
    out[1] = -in[1];
    out[2] = -in[2];
}
inline void VectorScale(const vec3_t in, float scale, vec3_t out)
{
    out[0] = in[0] * scale;
    out[1] = in[1] * scale;
    out[2] = in[2] * scale;
}
// out = a + scale * b
inline void VectorMA(const vec3_t a, float scale, const vec3_t b, vec3_t out)
{
    out[0] = a[0] + scale * b[0];
    out[1] = a[1] + scale * b[1];
    out[2] = a[2] + scale * b[2];
}
inline float VectorLength(const vec3_t v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                                        static_cast<double>(v[2]) * v[2]));
}
inline qboolean VectorCompare(const vec3_t a, const vec3_t b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// ---------------------------------------------------------------------------
// Normalising, distances, random spreads

qboolean Vec3IsZeroEpsilon(const vec3_t v);
float    VectorNormalize(vec3_t v);  // returns the length; near-zero becomes zero
float    VectorNormalize2(const vec3_t v, vec3_t out);
float    Vec3Normalize(vec3_t v);
void     CrossProduct(const vec3_t a, const vec3_t b, vec3_t out);
void     VectorAverage(const vec3_t a, const vec3_t b, vec3_t out);
float    VectorSeparation(const vec3_t a, const vec3_t b);
float    vhlen(const vec3_t a, const vec3_t b);
void     VectorRandomCopy(const vec3_t v, vec3_t out, float amount);
void     VectorRandomAdd(const vec3_t v, const vec3_t spread, vec3_t out);

// ---------------------------------------------------------------------------
// Angles (pitch, yaw, roll) and directions

void AngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up);      // degrees
void RealAngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up);  // radians
void DirFromAngles(const vec3_t angles, vec3_t out);                                  // radians
void AnglesFromDir(const vec3_t dir, vec3_t out);                                     // radians
void AnglesFromDirI(const vec3_t dir, vec3_t out);                                    // radians
void vectoangles(const vec3_t v, vec3_t out);                                         // degrees
void AnglesFromDirAndUp(const vec3_t dir, const vec3_t up, vec3_t out);               // radians
void PerpendicularVector(vec3_t out, const vec3_t v);
void ProjectPointOnPlane(vec3_t out, const vec3_t point, const vec3_t normal);
void RotatePointAroundVector(vec3_t out, const vec3_t axis, const vec3_t point, float degrees);

// ---------------------------------------------------------------------------
// Matrices (row vectors: a point p is transformed as p·M)

void  Matrix3MultByMatrix3(const matrix3_t A, const matrix3_t B, matrix3_t out);  // out = B·A
void  Matrix3MultByVec3(const matrix3_t M, const vec3_t v, vec3_t out);           // out = v·M
void  CreateRollMatrix(matrix3_t M, float angle);
void  CreatePitchMatrix(matrix3_t M, float angle);
void  CreateYawMatrix(matrix3_t M, float angle);
void  Matrix3FromAngles(const vec3_t angles, matrix3_t M);   // radians
void  IMatrix3FromAngles(const vec3_t angles, matrix3_t M);  // radians, the inverse
float Matricies3FromDirAndUp(const vec3_t dir, const vec3_t up, matrix3_t M, matrix3_t inverse);
void  RotatePointAboutLocalOrigin(const matrix3_t M, const vec3_t origin, vec3_t point);
void  TransformPoint(const matrix3_t M, const vec3_t from, const vec3_t to, vec3_t point);
void  R_ConcatTransforms(const matrix34_t A, const matrix34_t B, matrix34_t out);
void  VectorGetOffsetOrigin(const vec3_t offset, const vec3_t origin, float yaw_degrees, vec3_t out);

// ---------------------------------------------------------------------------
// Velocities and motion under constant acceleration

void     Create_rand_relect_vect(vec3_t v, vec3_t out);
void     BounceVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce);
qboolean BoundVelocity(vec3_t v);
float    GetTimeToReachDistance(float speed, float acceleration, float distance);  // ms
float    GetDistanceOverTime(float speed, float acceleration, float time);
void GetPositionOverTime(const vec3_t origin, const vec3_t velocity, const vec3_t acceleration, float time, vec3_t out);
void GetVelocityOverTime(const vec3_t velocity, const vec3_t acceleration, float time, vec3_t out);
