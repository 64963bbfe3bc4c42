// The integrator that moves the player box for one call: the slide move with
// its gravity, slope and clip-plane rules, the step up, the facing-wall test
// and the box resize. It sees the world only through the record's trace.
#include "pmove_local.h"

#include <cmath>
#include <cstring>

qboolean PM_FacingWall(float yaw)
{
    vec3_t end, dir;
    float  dx = 2 * std::cos(yaw);
    float  dy = 2 * std::sin(yaw);
    VectorSet(end, pml.origin[0] + dx, pml.origin[1] + dy, pml.origin[2]);
    VectorSet(dir, dx, dy, 0);
    VectorNormalize(dir);

    trace_s tr;
    PM_Trace(pml.origin, pm->box_min, pm->box_max, end, &tr);
    const float *n = tr.plane.normal;
    if (tr.fraction < 1 && tr.from_world && n[2] > -0.34f && n[2] < 0.8f && n[0] * dir[0] + n[1] * dir[1] < -0.5f) {
        pm->state.move_events |= PMEV_FACING_WALL;
        return true;
    }
    return false;
}

qboolean PM_TryStepup(float stepheight, float timeleft, trace_s *trace)
{
    vec3_t h = {pml.velocity[0] * timeleft, pml.velocity[1] * timeleft, 0};
    float  v = pml.velocity[2] * timeleft;
    if (VectorLength(h) < 0.01f)
        return false;

    trace_s up, fwd, down;
    vec3_t  end;
    VectorCopy(pml.origin, end);
    end[2] += stepheight + (v > 0 ? v : 0);
    PM_Trace(pml.origin, pm->box_min, pm->box_max, end, &up);
    if (up.startsolid || up.allsolid || up.endpos[2] - pml.origin[2] < 1)
        return false;

    VectorAdd(up.endpos, h, end);
    PM_Trace(up.endpos, pm->box_min, pm->box_max, end, &fwd);
    if (fwd.startsolid || fwd.allsolid || fwd.fraction == 0)
        return false;
    float f = fwd.fraction;

    VectorCopy(fwd.endpos, end);
    end[2] = pml.origin[2] + (v < 0 ? v : 0);
    PM_Trace(fwd.endpos, pm->box_min, pm->box_max, end, &down);
    if (down.startsolid || down.allsolid)
        return false;

    if ((down.endpos[2] - pml.origin[2] > 0.01f || f == 1) && (down.fraction == 1 || down.plane.normal[2] > 0.7f)) {
        *trace = down;
        trace->fraction = f;
        VectorCopy(down.endpos, pml.origin);
        return true;
    }
    return false;
}

namespace {

// Server: the entity's solid kind decides; client: any entity the trace names.
bool Steppable(edict_s *ent)
{
    if (!ent)
        return false;
    if (pml.full && pm_entity_steppable)
        return pm_entity_steppable(ent) != 0;
    return true;
}

constexpr int MAX_CLIP_PLANES = 5;

// One slide move across its bumps.
struct slide_s {
    float  t;  // time left
    vec3_t planes[MAX_CLIP_PLANES];
    int    numplanes;
    int    nudge;  // the plane the origin was last pushed off, or -1
    vec3_t V0;     // the velocity at the last progress
    vec3_t n;      // the surface slid along
    float  lastfraction;
};

// The sweep of one bump and, when sliding down a surface, its terms: along
// the move (distance d, acceleration a) and down the slope (S, b).
struct bump_s {
    vec3_t M;
    bool   sliding;
    float  d, a, b;
    vec3_t D, S;
};

// How a step of a bump ends the slide: not at all, by trying the next bump at
// once, with the usual checks after the loop, or where it stands.
enum class slide_e { go_on, next_bump, finish, halt };

slide_e PlanBump(slide_s &s, int iter, bump_s &m)
{
    const float *V = pml.velocity;
    const float *N = pml.ground_plane.normal;
    float        G = pml.gravity;
    float        B = pml.grip;
    float        t = s.t;

    VectorScale(V, t, m.M);
    m.sliding = false;
    m.d = m.a = m.b = 0;
    VectorClear(m.D);
    VectorClear(m.S);
    bool vzero = V[0] == 0 && V[1] == 0 && V[2] == 0;

    if (N[2] != 0) {
        if (vzero) {
            if (N[2] >= 0.7f && N[2] >= G / (G + B) && iter > 0)
                return slide_e::halt;  // the slope holds the player
            m.sliding = true;
            m.d = 0;
            VectorClear(m.M);
        } else {
            m.d = VectorLength(m.M);
            if (m.d > 0)
                VectorScale(m.M, 1.0f / m.d, m.D);
            float dn = DotProduct(m.D, s.n);
            m.sliding = dn >= -0.05f && dn < 0.05f;
        }
    }

    if (m.sliding) {
        const float *n = s.n;
        vec3_t       slope = {n[0] * n[2], n[1] * n[2], -(n[0] * n[0] + n[1] * n[1])};
        VectorNormalize2(slope, m.S);
        float g;
        if (N[2] < 0.7f && pm->water_depth == 0) {
            pm->state.move_events |= PMEV_STEEP_SLIDE;
            g = 0.1f * B;
            if (pml.velocity[2] > -40)
                pml.velocity[2] = -40;
        } else {
            g = B;
        }
        m.a = -g * N[2];
        float dist = m.d + 0.5f * m.a * t * t;
        if (dist < 0) {
            dist = 0;
            m.a = 0;
        }
        if (vzero)
            VectorClear(m.M);
        else
            VectorScale(m.D, dist, m.M);
        m.b = (1 - N[2]) * G - N[2] * g;
        if (m.b < 0)
            m.b = 0;
        VectorMA(m.M, 0.5f * m.b * t * t, m.S, m.M);
        if (dist + m.a + m.b == 0) {
            s.lastfraction = 0;
            return slide_e::finish;
        }
    } else if (!PM_OnGround()) {
        m.M[2] -= 0.5f * G * t * t;
    }
    return slide_e::go_on;
}

// Shrinks the box until it is free where it stands; false when it never is.
bool ShrinkUntilFree(trace_s &tr)
{
    const float *O = pml.origin;
    for (int k = 1;; k++) {
        if (pm->box_max[0] - k < pm->box_min[0] + k)
            return false;
        vec3_t smin, smax;
        for (int i = 0; i < 3; i++) {
            smin[i] = pm->box_min[i] + k;
            smax[i] = pm->box_max[i] - k;
        }
        trace_s test;
        PM_Trace(O, smin, smax, O, &test);
        if (!test.startsolid) {
            if (pm->intent_min && pm->intent_max) {
                VectorCopy(pm->box_min, pm->intent_min);
                VectorCopy(pm->box_max, pm->intent_max);
            }
            VectorCopy(smin, pm->box_min);
            VectorCopy(smax, pm->box_max);
            tr = test;
            return true;
        }
    }
}

// A bump that starts or stays in solid: back off the plane last pushed off,
// or shrink, or give up.
slide_e Unstick(slide_s &s, trace_s &tr)
{
    float *O = pml.origin;
    float *V = pml.velocity;
    if (tr.startsolid) {
        if (s.nudge >= 0) {
            VectorMA(O, -0.5f, s.planes[s.nudge], O);
            return slide_e::next_bump;
        }
        if (!ShrinkUntilFree(tr)) {
            VectorClear(V);
            return slide_e::halt;
        }
    }
    if (tr.allsolid) {
        VectorClear(V);
        O[2] += 20;
        return slide_e::halt;
    }
    return slide_e::go_on;
}

// Moves as far as the bump went and updates the velocity for the time used.
slide_e Advance(slide_s &s, const bump_s &m, const trace_s &tr, float *used)
{
    float *V = pml.velocity;
    float *N = pml.ground_plane.normal;
    float  G = pml.gravity;
    float  B = pml.grip;

    s.lastfraction = tr.fraction;
    *used = tr.fraction * s.t;
    if (tr.fraction > 0) {
        VectorCopy(tr.endpos, pml.origin);
        if (m.sliding) {
            vec3_t U = {0, 0, 0};
            float  speed = VectorLength(V);
            if (speed > 0)
                VectorScale(V, 1.0f / speed, U);
            for (int i = 0; i < 3; i++)
                V[i] = (speed + m.a * *used) * U[i] + m.b * *used * m.S[i];
        } else {
            V[2] -= G * *used;
        }
        if (tr.fraction == 1)
            return slide_e::finish;
        VectorCopy(V, s.V0);
        s.numplanes = 0;
        s.nudge = -1;
    } else if (V[0] == 0 && V[1] == 0 && V[2] == 0 && N[2] >= G / (G + B)) {
        return slide_e::finish;
    }
    return slide_e::go_on;
}

void NoteTouch(const trace_s &tr)
{
    if (!tr.ent)
        return;
    if (pml.full && pm_entity_struck) {
        trace_s hit = tr;
        VectorNegate(hit.plane.normal, hit.plane.normal);
        hit.ent = pm->self;
        pm_entity_struck(tr.ent, &hit);
    }
    if (pm->touch_count < PM_MAXTOUCH)
        pm->touch_ents[pm->touch_count++] = tr.ent;
}

// Adds the plane hit to the clip planes: a wall met while standing on
// walkable ground clips only horizontally; anything else becomes the surface
// slid along (and maybe the ground).
slide_e AddHitPlane(slide_s &s, const trace_s &tr)
{
    float       *O = pml.origin;
    float       *N = pml.ground_plane.normal;
    const float *hn = tr.plane.normal;

    if (PM_OnGround() && N[2] > 0.7f && hn[2] <= 0.7f) {
        vec3_t w = {hn[0], hn[1], 0};
        VectorNormalize(w);
        if (!s.numplanes || !VectorCompare(w, s.planes[s.numplanes - 1]))
            VectorCopy(w, s.planes[s.numplanes++]);
        return slide_e::go_on;
    }
    VectorCopy(hn, N);
    VectorCopy(hn, s.n);
    if (hn[2] > 0 && Steppable(tr.ent)) {
        pm->groundentity = tr.ent;
    } else if (hn[2] < 0) {
        N[2] = 0;
        pm->groundentity = nullptr;
    }
    if (s.numplanes >= MAX_CLIP_PLANES)
        return slide_e::finish;
    if (s.numplanes && VectorCompare(hn, s.planes[s.numplanes - 1])) {
        VectorMA(O, 0.5f, hn, O);
        s.nudge = s.numplanes - 1;
    } else {
        VectorCopy(hn, s.planes[s.numplanes++]);
    }
    return slide_e::go_on;
}

// Clips the velocity of the last progress against each clip plane in turn;
// the first result that leaves every other plane is taken (its index), else
// -1. A result that would run into its own plane pushes the origin off it.
int ClipToPlanes(slide_s &s, vec3_t newvel[MAX_CLIP_PLANES])
{
    float *O = pml.origin;
    for (int i = 0; i < s.numplanes; i++) {
        const float *p = s.planes[i];
        VectorMA(s.V0, -1.0001f * DotProduct(s.V0, p), p, newvel[i]);
        vec3_t E;
        if (Vec3IsZeroEpsilon(newvel[i])) {
            if (p[2] <= 0) {
                VectorSet(E, 0, 0, -1);
            } else {
                vec3_t e = {-p[0] * p[2], -p[1] * p[2], p[0] * p[0] + p[1] * p[1]};
                VectorNormalize2(e, E);
            }
        } else {
            VectorNormalize2(newvel[i], E);
        }
        if (DotProduct(E, p) < -0.0005f) {
            VectorMA(O, 0.5f, p, O);
            s.nudge = i;
        }
        bool ok = true;
        for (int j = 0; j < s.numplanes; j++)
            if (j != i && DotProduct(newvel[i], s.planes[j]) <= 0)
                ok = false;
        if (ok)
            return i;
    }
    return -1;
}

// The velocity for the next bump: along the crease of two planes, the clipped
// velocity taken, or none.
slide_e NewVelocity(slide_s &s, int accepted, const vec3_t newvel[MAX_CLIP_PLANES])
{
    float *V = pml.velocity;
    if (s.numplanes == 2) {
        vec3_t K;
        CrossProduct(s.planes[0], s.planes[1], K);
        if (DotProduct(K, V) < 0)
            VectorNegate(K, K);
        K[2] += 0.1f;
        VectorNormalize(K);
        vec3_t sum;
        VectorAdd(s.planes[0], s.planes[1], sum);
        VectorNormalize2(sum, s.n);
        if (PM_OnGround() && K[2] > 0.7f) {
            s.lastfraction = 0;
            return slide_e::finish;
        }
        float kv = DotProduct(K, V);
        VectorScale(K, kv > 0 ? kv : 0, V);
        return slide_e::go_on;
    }
    if (accepted >= 0) {
        VectorCopy(newvel[accepted], V);
        return slide_e::go_on;
    }
    VectorClear(V);
    return slide_e::halt;
}

}  // namespace

void PM_StepSlideMove()
{
    slide_s s;
    s.t = pml.frametime;
    s.numplanes = 0;
    s.nudge = -1;
    s.lastfraction = 1;
    VectorCopy(pml.velocity, s.V0);
    VectorCopy(pml.ground_plane.normal, s.n);
    if (!PM_OnGround()) {
        pml.ground_plane.normal[2] = 0;
        s.n[2] = 0;
    }

    trace_s tr;
    memset(&tr, 0, sizeof(tr));
    tr.fraction = 1;

    slide_e end = slide_e::finish;
    for (int iter = 0; iter < 4; iter++) {
        bump_s  m;
        slide_e e = PlanBump(s, iter, m);
        if (e != slide_e::go_on) {
            end = e;
            break;
        }

        vec3_t to;
        VectorAdd(pml.origin, m.M, to);
        PM_Trace(pml.origin, pm->box_min, pm->box_max, to, &tr);
        e = Unstick(s, tr);
        if (e == slide_e::next_bump)
            continue;
        if (e != slide_e::go_on) {
            end = e;
            break;
        }

        float used;
        if (Advance(s, m, tr, &used) != slide_e::go_on)
            break;
        NoteTouch(tr);
        s.t -= used;

        if (tr.plane.normal[2] <= 0.7f && Steppable(tr.ent) && PM_TryStepup(PM_STEPHEIGHT, s.t, &tr)) {
            s.lastfraction = tr.fraction;
            break;
        }
        if (AddHitPlane(s, tr) != slide_e::go_on)
            break;

        vec3_t newvel[MAX_CLIP_PLANES];
        int    accepted = ClipToPlanes(s, newvel);
        e = NewVelocity(s, accepted, newvel);
        if (e != slide_e::go_on) {
            end = e;
            break;
        }
    }

    if (end == slide_e::halt)
        return;
    if (s.lastfraction < 1)
        VectorClear(pml.velocity);
    PM_FacingWall(pm->cmd.aim_angles[YAW] * SHORT_TO_RAD);
}

qboolean PM_ResizeBoundingForm()
{
    vec3_t cur_min, cur_max, P;
    VectorCopy(pm->box_min, cur_min);
    VectorCopy(pm->box_max, cur_max);
    VectorCopy(pml.origin, P);

    struct side_s {
        int  axis;
        bool max;
    };
    static const side_s order[6] = {{0, false}, {1, true}, {1, false}, {0, true}, {2, false}, {2, true}};

    for (const side_s &s : order) {
        float *cur = s.max ? cur_max : cur_min;
        float  intent = s.max ? pm->intent_max[s.axis] : pm->intent_min[s.axis];
        float  delta = intent - cur[s.axis];
        bool   grows = s.max ? delta > 0 : delta < 0;
        if (!grows) {
            cur[s.axis] = intent;
            continue;
        }

        float fraction;
        if (!s.max && s.axis == 2 && PM_OnGround()) {
            fraction = 0;  // the floor: lift the origin instead
        } else {
            vec3_t end;
            VectorCopy(P, end);
            end[s.axis] += delta;
            trace_s tr;
            PM_Trace(P, cur_min, cur_max, end, &tr);
            if (tr.allsolid || tr.startsolid)
                return false;
            fraction = tr.fraction;
        }
        if (fraction == 1) {
            cur[s.axis] = intent;
            continue;
        }

        // make room by moving the other way
        float  push = (1 - fraction) * delta;
        vec3_t end;
        VectorCopy(P, end);
        end[s.axis] -= push;
        trace_s tr;
        PM_Trace(P, cur_min, cur_max, end, &tr);
        if (tr.fraction != 1)
            return false;
        P[s.axis] -= push;
        cur[s.axis] = intent;
    }

    trace_s tr;
    PM_Trace(P, pm->intent_min, pm->intent_max, P, &tr);
    if (tr.startsolid)
        return false;
    VectorCopy(P, pml.origin);
    VectorCopy(pm->intent_min, pm->box_min);
    VectorCopy(pm->intent_max, pm->box_max);
    return true;
}
