// The third-person camera: an eye point near the player's head, a pivot it
// hangs from, and the camera behind the eye, damped, kept out of walls and
// out of (or under) the water, and held within its greatest distance. It
// trusts only the client's own traces; every trace result is used only
// when the trace hit.
#include "cl_local.h"
#include "cl_view.h"
#include "qcommon/cmodel.h"
#include "qcommon/player_api.h"
#include "qcommon/screen_fx.h"

#include <algorithm>
#include <cmath>

// Carries the previous view's origin and angles, the last eye and pivot, and the water mode from
// one call to the next; damping and transitions start from them.
camera_s cl_camera;
// Milliseconds into the current eye transition. CL_CalcCameraView resets and reads it but does not
// advance it.
int      CameraFocusTime;
float    PlayerAlpha = 1.0f;

namespace {

constexpr int MASK_CAMERA_SOLID = 0x20000005;
constexpr int MASK_CAMERA_LIQUID = 0x20000038;
// Nonzero swim flags with none of these bits set select the underwater eye.
constexpr int SWIM_SURFACE_MASK = 7;

// The larger box keeps the eye clear of walls; the smaller one is swept for the camera itself and
// for liquid.
const vec3_t big_min = {-3, -3, -3}, big_max = {3, 3, 3};
const vec3_t small_min = {-1, -1, -1}, small_max = {1, 1, 1};

float Var(const char *name) { return Cvar_VariableValue(name); }

bool InLiquid(const vec3_t p) { return (CL_PMpointcontents(p) & MASK_LIQUID) != 0; }

bool Trace(const vec3_t from, const vec3_t mins, const vec3_t maxs, const vec3_t to, int mask, trace_s *tr)
{
    CL_Trace(from, mins, maxs, to, mask, CL_TRACE_BOTH, tr);
    return tr->fraction < 1.0f;
}

// The water surface's height above or below the player, when there is one
// within 100 units.
bool FindSurface(const vec3_t o, float *height)
{
    // Yields the surface's absolute z, not an offset from the player; height is not written when
    // nothing is hit.
    vec3_t  top = {o[0], o[1], o[2] + 100}, bottom = {o[0], o[1], o[2] - 100};
    trace_s tr;
    if (!Trace(top, small_min, small_max, bottom, MASK_CAMERA_LIQUID, &tr))
        return false;
    *height = tr.endpos[2];
    return true;
}

// Each component is read before it is written, so out may be the same vector as from or to.
void Lerp(const vec3_t from, float k, const vec3_t to, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = from[i] + k * (to[i] - from[i]);
}

}  // namespace

void CL_VecToAngles(const vec3_t dir, vec3_t angles)
{
    float yaw, pitch;
    // Straight up or down has no yaw, so 0 is used. A zero vector also lands here and counts as
    // down.
    if (dir[0] == 0 && dir[1] == 0) {
        yaw = 0;
        pitch = dir[2] > 0 ? 90 : 270;
    } else {
        yaw = std::atan2(dir[1], dir[0]) * 180.0f / static_cast<float>(M_PI);
        if (yaw < 0)
            yaw += 360;
        pitch = std::atan2(dir[2], std::sqrt(dir[0] * dir[0] + dir[1] * dir[1])) * 180.0f / static_cast<float>(M_PI);
        if (pitch < 0)
            pitch += 360;
    }
    // Pitch is negated because looking down is positive: (1, 0, -1) gives 315, stored as -315, the
    // same as 45 down.
    angles[0] = -pitch;
    angles[1] = yaw;
    angles[2] = 0;
}

// Places the eye P and pivot S by swim state, blends them when that state changes, then sets the
// camera V behind the eye, clips it and writes the view. A nonzero snap skips the damping.
void CL_CalcCameraView(float vh, int snap)
{
    if (cls.state != ca_active)
        return;
    const playerstate_s &ps = cl.frame.playerstate;
    bool                 predicting = cl_predict->value != 0;
    int                  W = predicting ? cl_predictinfo.w_flags : ps.pmove.swim_flags;
    int                  L = predicting ? cl_predictinfo.water_level : ps.water_depth;

    bool  fpmode = Var("cl_camera_fpmode") != 0;
    float h;
    if (fpmode) {
        h = Var("cl_camera_fpheight");
        PlayerAlpha = Var("cl_camera_fptrans");
    } else {
        h = Var("cl_camera_fpoffs") + 16;
        PlayerAlpha = Var("cl_playertrans");
    }

    camera_s &c = cl_camera;
    vec3_t    forward, right, up;
    AngleVectors(c.angles, forward, right, up);
    const float *o = CL_PlayerEntity()->origin;

    vec3_t  P, S;
    int     mode = c.water_mode;
    trace_s tr;
    float   t = vh + h;
    if (W == 0) {
        vec3_t want, T;
        VectorMA(o, t, up, want);
        Trace(o, big_min, big_max, want, MASK_CAMERA_SOLID, &tr);
        VectorCopy(tr.endpos, T);
        T[2] -= 4;
        float z_s;
        if (!InLiquid(T)) {
            VectorCopy(want, P);
            VectorCopy(o, S);
            mode = 0;
        } else if (FindSurface(o, &z_s)) {
            // Puts the pivot above the surface by the depth of T plus 4: with the surface at 100
            // and T at 86, it is at 118.
            VectorSet(S, o[0], o[1], 2 * z_s - T[2] + 4);
            VectorMA(S, t, up, P);
            mode = 3;
        } else {
            VectorCopy(T, P);
            VectorSet(S, o[0], o[1], o[2] + 100);
        }
    } else if (!(W & SWIM_SURFACE_MASK)) {
        VectorMA(o, t, forward, P);
        VectorCopy(o, S);
        mode = 1;
    } else {
        float z_s;
        if (FindSurface(o, &z_s)) {
            VectorSet(S, o[0], o[1], z_s);
            mode = 2;
        } else {
            VectorSet(S, o[0], o[1], o[2] + 100);
        }
        // without a surface the eye still hangs above the pivot, never unset
        VectorMA(S, t - 9.5f, up, P);
    }

    // A change during a running transition keeps its clock but restarts the blend from the last
    // targets.
    if (mode != c.water_mode) {
        c.water_mode = mode;
        if (!c.transition) {
            CameraFocusTime = 0;
            c.transition = 1;
        }
        VectorCopy(c.last_eye, c.start_eye);
        VectorCopy(c.last_pivot, c.start_pivot);
    }
    if (c.transition && CameraFocusTime > CAMERA_TRANSITION_MSEC) {
        c.transition = 0;
    } else if (c.transition) {
        // Saved before blending, so these hold the targets, not the blended points.
        VectorCopy(P, c.last_eye);
        VectorCopy(S, c.last_pivot);
        float k = static_cast<float>(CameraFocusTime) / CAMERA_TRANSITION_MSEC;
        Lerp(c.start_eye, k, P, P);
        Lerp(c.start_pivot, k, S, S);
    } else {
        VectorCopy(P, c.last_eye);
        VectorCopy(S, c.last_pivot);
    }

    // Done after the blend, since a point between two clear eyes may lie inside a wall.
    if (Trace(S, big_min, big_max, P, MASK_CAMERA_SOLID, &tr))
        VectorCopy(tr.endpos, P);

    vec3_t V, U;
    float  dist = fpmode ? Var("cl_camera_fpdist") : Var("cl_camera_viewdist");
    VectorMA(P, -dist, forward, V);

    // A hit from the camera towards a submerged eye means the camera is out of the liquid; it is
    // put nine tenths of the way from the eye to the surface.
    if ((W & SWIM_UNDER) && InLiquid(P) && Trace(V, small_min, small_max, P, MASK_CAMERA_LIQUID, &tr) &&
        !tr.startsolid) {
        vec3_t d;
        VectorSubtract(tr.endpos, P, d);
        VectorMA(P, 0.9f, d, V);
    }

    float clipdamp = Var("cl_camera_clipdamp");
    // Keeps the undamped position for the wall test below.
    VectorCopy(V, U);
    float pitch = std::min(std::fabs(c.angles[0]), 89.0f);
    if (!snap) {
        float k = 1;
        if (!fpmode) {
            float d = Var("cl_camera_dampfactor");
            // Steeper pitch follows faster: a factor of 0.2 at pitch 44.5 gives 0.2 + 0.8 * 0.125
            // = 0.3. A factor of 0 holds the last origin.
            k = d == 0 ? 0 : d + (1 - d) * std::pow(pitch / 89.0f, 3.0f);
        }
        Lerp(c.last_origin, k, V, V);
    }

    if (Trace(P, small_min, small_max, V, MASK_CAMERA_SOLID, &tr)) {
        if (clipdamp == 1) {
            VectorCopy(tr.endpos, V);
        } else {
            // The damped path is blocked, so the undamped position is tried and clipped in its
            // turn.
            VectorCopy(U, V);
            if (Trace(P, small_min, small_max, U, MASK_CAMERA_SOLID, &tr))
                VectorCopy(tr.endpos, V);
        }
    }

    // The camera may stay submerged while swimming under, or when standing in water with the down
    // key held.
    bool keep_under = L != 0 && (W == SWIM_UNDER || (W == 0 && (in_down.state & 1)));
    if (!keep_under) {
        // The box reaches 3 units down at level pitch and 1 unit at 89 degrees.
        vec3_t lmin = {-1, -1, -1 - 2 * (1 - std::fabs(c.angles[0]) / 89.0f)};
        if (Trace(P, lmin, small_max, V, MASK_CAMERA_LIQUID, &tr))
            VectorCopy(tr.endpos, V);
    }

    vec3_t d;
    VectorSubtract(P, V, d);
    float len = VectorLength(d);
    float viewmax = Var("cl_camera_viewmax");
    if (len > viewmax)
        VectorMA(P, -viewmax / len, d, V);

    viewdef_s &v = cl.refdef;
    // Damping and clipping move the camera off the wanted line, so the angles are taken afresh
    // towards the eye.
    VectorSubtract(P, V, d);
    VectorNormalize(d);
    CL_VecToAngles(d, v.view_angles);
    VectorCopy(V, v.view_origin);

    if (Var("cl_camera_freeze")) {
        VectorCopy(c.last_angles, v.view_angles);
        VectorCopy(c.last_origin, v.view_origin);
    } else {
        VectorCopy(v.view_angles, c.last_angles);
        VectorCopy(v.view_origin, c.last_origin);
    }

    // Added after last_origin is saved, so the shake never feeds the next frame's damping.
    vec3_t shake;
    Perform_Screen_Shake(shake, static_cast<float>(cl.time));
    VectorAdd(v.view_origin, shake, v.view_origin);
    VectorCopy(o, v.light_point);
}
