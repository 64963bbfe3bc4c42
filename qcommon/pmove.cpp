// Player movement and the slide, step and box-resize integrator under it.
// The same code runs on the server and in client prediction; all its state is
// in the record and in one scratch record cleared at every call, so it is not
// reentrant.
#include "pmove.h"
#include "cmodel.h"
#include "common.h"
#include "sys.h"

#include <cmath>
#include <cstring>

qboolean (*pm_entity_steppable)(edict_s *ent);
void (*pm_entity_struck)(edict_s *ent, trace_s *trace);

namespace {

constexpr float SHORT_TO_DEG = 360.0f / 65536;
constexpr float SHORT_TO_RAD = 6.283185307179586f / 65536;

constexpr float GRIP_DRY = 1600;
constexpr float GRIP_WET = 200;

// The scratch record of one call
struct pml_s {
    bool       full;
    vec3_t     origin, velocity;
    vec3_t     forward, right, up;
    float      frametime;
    surface_s *ground_surface;
    plane_s    ground_plane;
    int        ground_contents;
    float      gravity;
    float      grip;
    float      momentum;
    float      swim_height;
    short      previous_origin[3];  // eighths
    vec3_t     previous_origin_f;   // eighths
    short      snapped_origin[3];
};

pmove_s *pm;
pml_s    pml;

// The compact state holds positions and speeds as 16-bit eighths of a unit.
// A value beyond them (a move off the map, a huge push) is held at the end of
// the range rather than overflowing the conversion or wrapping to the far
// side; no number at all becomes 0.
int EighthsTowardZero(float units)
{
    float e = units * 8;
    if (std::isnan(e))
        return 0;
    if (e <= -32768)
        return -32768;
    if (e >= 32767)
        return 32767;
    return static_cast<int>(e);
}

short ClampShort(int v) { return static_cast<short>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

short ToEighths(float units) { return static_cast<short>(EighthsTowardZero(units)); }

bool OnGround() { return pm->groundentity != nullptr; }

// Server: the entity's solid kind decides; client: any entity the trace names.
bool Steppable(edict_s *ent)
{
    if (!ent)
        return false;
    if (pml.full && pm_entity_steppable)
        return pm_entity_steppable(ent) != 0;
    return true;
}

void Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr)
{
    pm->trace(start, mins, maxs, end, tr);
}

bool GoodPosition(const vec3_t pos)
{
    trace_s tr;
    Trace(pos, pm->box_min, pm->box_max, pos, &tr);
    if (tr.allsolid && !tr.startsolid)
        Com_Printf("Bad assumptoin in PM_GoodPosition\n");
    return !tr.startsolid;
}

// Scales v down to the cap; returns the resulting speed and v's direction.
float BoundWishVelocity(vec3_t v, float cap, vec3_t dir)
{
    float speed = VectorNormalize2(v, dir);
    if (speed > cap) {
        VectorScale(dir, cap, v);
        return cap;
    }
    return speed;
}

// The level push of the current bits in `c`; opposite bits cancel.
void CurrentDirection(int c, vec3_t dir)
{
    VectorClear(dir);
    if (c & CONTENTS_CURRENT_0)
        dir[0] += 1;
    if (c & CONTENTS_CURRENT_180)
        dir[0] -= 1;
    if (c & CONTENTS_CURRENT_90)
        dir[1] += 1;
    if (c & CONTENTS_CURRENT_270)
        dir[1] -= 1;
}

void AddCurrents(vec3_t wish)
{
    if (pm->water_contents & MASK_CURRENT) {
        int    c = pm->water_contents;
        vec3_t dir;
        CurrentDirection(c, dir);
        if (c & CONTENTS_CURRENT_UP)
            dir[2] += 1;
        if (c & CONTENTS_CURRENT_DOWN)
            dir[2] -= 1;
        float speed = (pm->water_depth == 1 && OnGround()) ? 200.0f : 400.0f;
        VectorMA(wish, speed, dir, wish);
    }

    if ((pml.ground_contents & MASK_CURRENT) && OnGround()) {
        int    c = pml.ground_contents;
        vec3_t dir;
        CurrentDirection(c, dir);
        if (c & (CONTENTS_CURRENT_UP | CONTENTS_CURRENT_DOWN))
            Com_Printf("CONTENTS_CURRENT_UP or CONTENTS_CURRENT_DOWN not supported on groundcontents (conveyor "
                       "belts)\n");
        VectorMA(wish, 100, dir, wish);
    }
}

void Friction()
{
    float *vel = pml.velocity;
    float  speed = VectorLength(vel);
    if (speed < 1) {
        vel[0] = 0;
        vel[1] = 0;
        return;
    }
    float drop = 0;
    if (OnGround() && pml.ground_surface && !(pml.ground_surface->flags & SURF_SLICK))
        drop += (speed < 100 ? 100 : speed) * 6 * pml.frametime;
    if (pm->water_depth > 0) {
        float f = (pm->water_contents & (CONTENTS_LAVA | CONTENTS_SLIME)) ? 0.5f : 0.75f;
        drop += speed * f * pm->water_depth * pml.frametime;
    }
    float newspeed = speed - drop;
    if (newspeed < 0)
        newspeed = 0;
    VectorScale(vel, newspeed / speed, vel);
}

void Accelerate(const vec3_t dir, float wishspeed, float accel)
{
    float add = wishspeed - DotProduct(pml.velocity, dir);
    if (add <= 0)
        return;
    float step = accel * pml.frametime * wishspeed;
    if (step > add)
        step = add;
    VectorMA(pml.velocity, step, dir, pml.velocity);
}

// The wish velocity of the liquid moves: every axis, with the boost rule.
float LiquidWish(vec3_t wish, float *cap)
{
    float fmove = pm->cmd.forward_move;
    float smove = pm->cmd.side_move;
    *cap = 300;
    if (pm->speed_boost && fmove > 0) {
        fmove *= 1.65f;
        *cap = 600;
    }
    for (int i = 0; i < 3; i++)
        wish[i] = fmove * pml.forward[i] + smove * pml.right[i];
    AddCurrents(wish);
    return fmove;
}

void AirMove()
{
    pml.gravity = pm->state.gravity;
    VectorNormalize(pml.forward);
    VectorNormalize(pml.right);

    float fmove = pm->cmd.forward_move;
    float smove = pm->cmd.side_move;
    float cap = 300;
    if (pm->high_speed) {
        cap = 600;
    } else if (pm->speed_boost && fmove > 0) {
        fmove *= 1.65f;
        cap = 600;
    }

    vec3_t wish;
    for (int i = 0; i < 2; i++)
        wish[i] = fmove * pml.forward[i] + smove * pml.right[i];
    wish[2] = 0;
    AddCurrents(wish);

    if (pml.momentum > 0) {
        pml.grip *= 1 - pml.momentum;
        VectorMA(wish, pml.momentum, pml.velocity, wish);
    }

    vec3_t dir;
    float  speed = BoundWishVelocity(wish, cap, dir);

    if (OnGround()) {
        float nz = pml.ground_plane.normal[2];
        if (speed == 0 && nz >= 0.7f && nz >= pml.gravity / (pml.gravity + pml.grip)) {
            VectorClear(pml.velocity);
            PM_FacingWall(pm->cmd.aim_angles[YAW] * SHORT_TO_RAD);
            return;
        }
        VectorCopy(wish, pml.velocity);
    }
    PM_StepSlideMove();
}

void LiquidMove(float scale, bool surface)
{
    pml.gravity = 0;
    Friction();

    vec3_t wish, dir;
    float  cap;
    LiquidWish(wish, &cap);
    float speed = BoundWishVelocity(wish, cap, dir);

    Accelerate(dir, speed * scale, 10);

    if (OnGround()) {
        if (speed * scale == 0 && pml.ground_plane.normal[2] >= 0.7f) {
            VectorClear(pml.velocity);
            return;
        }
        VectorCopy(wish, pml.velocity);
    }

    if (surface) {
        if (pm->state.swim_flags & SWIMF_NO_PULL) {
            pm->state.swim_flags &= ~SWIMF_NO_PULL;
        } else {
            // pull toward the floating height, with a slow bob
            float t = static_cast<float>(Sys_Milliseconds());
            pml.velocity[2] = (pm->water_height - pml.swim_height) / pml.frametime + 8 * std::sin(t / 150);
        }
    }
    PM_StepSlideMove();
}

void SlowLiquidMove(float scale, bool slime)
{
    pml.gravity = 0;
    Friction();

    vec3_t wish, dir;
    float  cap;
    LiquidWish(wish, &cap);
    VectorScale(wish, scale, wish);
    BoundWishVelocity(wish, cap, dir);
    VectorCopy(wish, pml.velocity);

    if (slime) {
        pml.velocity[2] = -12;
    } else {
        if (pml.velocity[2] > -32)
            pml.velocity[2] = -32;
        if (pml.velocity[2] < -64)
            pml.velocity[2] = -64;
    }
    PM_StepSlideMove();
}

void NoclipMove()
{
    VectorNormalize(pml.forward);
    VectorNormalize(pml.right);
    vec3_t wish;
    for (int i = 0; i < 3; i++)
        wish[i] = 4.0f * pm->cmd.forward_move * pml.forward[i] + 4.0f * pm->cmd.side_move * pml.right[i];
    wish[2] += 4.0f * pm->cmd.up_move;
    vec3_t dir;
    BoundWishVelocity(wish, pm->speed_boost ? 600.0f : 300.0f, dir);
    VectorCopy(wish, pml.velocity);
    VectorMA(pml.origin, pml.frametime, pml.velocity, pml.origin);
}

void CheckJump()
{
    if (pm->state.move_flags & PMF_TIME_LAND)
        return;
    if (pm->cmd.up_move < 10)
        return;
    pm->groundentity = nullptr;
    pml.velocity[2] = 280;
}

bool IsGround(const trace_s &tr) { return tr.ent && (tr.plane.normal[2] >= 0.7f || tr.startsolid); }

void TakeGround(const trace_s &tr)
{
    pml.ground_plane = tr.plane;
    pml.ground_surface = tr.surface;
    pml.ground_contents = tr.contents;
}

// Nothing under the inner box; the outer unit may still rest on something.
// Full precision then takes the inner box (the intent box stays, so it grows
// back later) and stands on nothing; prediction looks again a little higher.
bool GroundUnderEdge(const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s &tr)
{
    if (pml.full) {
        vec3_t end1;
        VectorCopy(pml.origin, end1);
        end1[2] -= 1;
        Trace(pml.origin, pm->box_min, pm->box_max, end1, &tr);
        if (IsGround(tr) || tr.startsolid) {
            VectorCopy(mins, pm->box_min);
            VectorCopy(maxs, pm->box_max);
        }
        return false;
    }
    vec3_t start2, end2;
    VectorCopy(pml.origin, start2);
    VectorCopy(end, end2);
    start2[2] += 0.14f;
    end2[2] += 0.14f;
    Trace(start2, mins, maxs, end2, &tr);
    TakeGround(tr);
    return IsGround(tr);
}

void SetGround(bool ground, const trace_s &tr)
{
    if (!ground) {
        pm->groundentity = nullptr;
        pm->state.move_flags &= ~PMF_ON_GROUND;
        return;
    }
    pm->groundentity = tr.ent;
    if (!(pm->state.move_flags & PMF_ON_GROUND)) {
        pm->state.move_flags |= PMF_ON_GROUND;
        if (pml.velocity[2] < -200) {
            // the harder landing gives the shorter pause
            pm->state.move_flags |= PMF_TIME_LAND;
            pm->state.move_time = pml.velocity[2] >= -400 ? 25 : 18;
        }
    }
}

void CheckEntityOn()
{
    if (pml.velocity[2] > 100 || pm->water_depth > 1) {
        pm->state.move_flags &= ~PMF_ON_GROUND;
        pm->groundentity = nullptr;
        return;
    }

    vec3_t mins, maxs, end;
    VectorCopy(pm->box_min, mins);
    VectorCopy(pm->box_max, maxs);
    VectorCopy(pml.origin, end);
    end[2] -= 1;
    bool shrunk = false;
    if (pm->box_max[0] >= 2) {
        // stand on the inner box, so that an edge under the outer unit only
        // does not hold the player
        mins[0] += 1;
        mins[1] += 1;
        maxs[0] -= 1;
        maxs[1] -= 1;
        end[2] -= 1;
        shrunk = true;
    }

    trace_s tr;
    Trace(pml.origin, mins, maxs, end, &tr);
    TakeGround(tr);
    bool ground = IsGround(tr);
    if (!ground && shrunk)
        ground = GroundUnderEdge(mins, maxs, end, tr);
    SetGround(ground, tr);

    if (pm->touch_count < PM_MAXTOUCH && tr.ent)
        pm->touch_ents[pm->touch_count++] = tr.ent;
}

void CheckInWater()
{
    vec3_t feet;
    VectorCopy(pml.origin, feet);
    feet[2] += pm->box_min[2] + 1;
    int contents = pm->pointcontents(feet);
    if (!(contents & MASK_LIQUID)) {
        pm->water_depth = 0;
        pm->water_contents = 0;
        pm->water_height = pm->box_min[2];
        return;
    }
    pm->water_contents = contents;
    pm->water_depth = 1;

    vec3_t head;
    VectorCopy(pml.origin, head);
    head[2] += pm->box_max[2];
    if (pm->pointcontents(head) & MASK_LIQUID) {
        pm->water_depth = 3;
        pm->water_height = pm->box_max[2];
        return;
    }

    trace_s tr;
    Trace(head, nullptr, nullptr, feet, &tr);
    pm->water_height = tr.endpos[2] - pml.origin[2];
    if (tr.fraction < 1 && pm->water_height > pml.swim_height)
        pm->water_depth = 2;
}

void InitialSnap()
{
    static const int offsets[3] = {0, 1, -1};
    for (int z = 0; z < 3; z++) {
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 3; x++) {
                short  p[3] = {ClampShort(pml.snapped_origin[0] + offsets[x]),
                               ClampShort(pml.snapped_origin[1] + offsets[y]),
                               ClampShort(pml.snapped_origin[2] + offsets[z])};
                vec3_t pos = {p[0] * 0.125f, p[1] * 0.125f, p[2] * 0.125f};
                if (GoodPosition(pos)) {
                    VectorCopy(pos, pml.origin);
                    for (int i = 0; i < 3; i++) {
                        pml.previous_origin[i] = p[i];
                        pml.previous_origin_f[i] = p[i];
                    }
                    return;
                }
            }
        }
    }
}

void SnapPosition()
{
    for (int i = 0; i < 3; i++)
        pm->state.velocity[i] = ToEighths(pml.velocity[i]);

    int base[3], sign[3];
    for (int i = 0; i < 3; i++) {
        base[i] = EighthsTowardZero(pml.origin[i]);
        if (std::fabs(base[i] * 0.125f - pml.origin[i]) < 0.0005f)
            sign[i] = 0;
        else
            sign[i] = pml.origin[i] < 0 ? -1 : 1;
    }

    static const int jitterbits[8] = {0, 4, 1, 2, 3, 5, 6, 7};
    for (int j : jitterbits) {
        short p[3];
        for (int i = 0; i < 3; i++)
            p[i] = ClampShort(base[i] + ((j & (1 << i)) ? sign[i] : 0));
        vec3_t pos = {p[0] * 0.125f, p[1] * 0.125f, p[2] * 0.125f};
        if (GoodPosition(pos)) {
            for (int i = 0; i < 3; i++)
                pm->state.origin[i] = p[i];
            return;
        }
    }
    for (int i = 0; i < 3; i++)
        pm->state.origin[i] = pml.previous_origin[i];
}

}  // namespace

// ---------------------------------------------------------------------------
// Slide, step and resize

qboolean PM_FacingWall(float yaw)
{
    vec3_t end, dir;
    float  dx = 2 * std::cos(yaw);
    float  dy = 2 * std::sin(yaw);
    VectorSet(end, pml.origin[0] + dx, pml.origin[1] + dy, pml.origin[2]);
    VectorSet(dir, dx, dy, 0);
    VectorNormalize(dir);

    trace_s tr;
    Trace(pml.origin, pm->box_min, pm->box_max, end, &tr);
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
    Trace(pml.origin, pm->box_min, pm->box_max, end, &up);
    if (up.startsolid || up.allsolid || up.endpos[2] - pml.origin[2] < 1)
        return false;

    VectorAdd(up.endpos, h, end);
    Trace(up.endpos, pm->box_min, pm->box_max, end, &fwd);
    if (fwd.startsolid || fwd.allsolid || fwd.fraction == 0)
        return false;
    float f = fwd.fraction;

    VectorCopy(fwd.endpos, end);
    end[2] = pml.origin[2] + (v < 0 ? v : 0);
    Trace(fwd.endpos, pm->box_min, pm->box_max, end, &down);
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
    } else if (!OnGround()) {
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
        Trace(O, smin, smax, O, &test);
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

    if (OnGround() && N[2] > 0.7f && hn[2] <= 0.7f) {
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
        if (OnGround() && K[2] > 0.7f) {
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
    if (!OnGround()) {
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
        Trace(pml.origin, pm->box_min, pm->box_max, to, &tr);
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
        if (!s.max && s.axis == 2 && OnGround()) {
            fraction = 0;  // the floor: lift the origin instead
        } else {
            vec3_t end;
            VectorCopy(P, end);
            end[s.axis] += delta;
            trace_s tr;
            Trace(P, cur_min, cur_max, end, &tr);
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
        Trace(P, cur_min, cur_max, end, &tr);
        if (tr.fraction != 1)
            return false;
        P[s.axis] -= push;
        cur[s.axis] = intent;
    }

    trace_s tr;
    Trace(P, pm->intent_min, pm->intent_max, P, &tr);
    if (tr.startsolid)
        return false;
    VectorCopy(P, pml.origin);
    VectorCopy(pm->intent_min, pm->box_min);
    VectorCopy(pm->intent_max, pm->box_max);
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The scratch record from the caller's record, in the precision asked for.
void StartCall(pmove_s *pmove, bool full)
{
    pm = pmove;
    pm->state.move_events &= ~(PMEV_FACING_WALL | PMEV_STEEP_SLIDE);
    VectorClear(pm->view_angles);
    pm->touch_count = 0;
    memset(&pml, 0, sizeof(pml));
    pml.full = full;

    if (pml.full) {
        VectorCopy(pm->full_origin, pml.origin);
        VectorCopy(pm->full_velocity, pml.velocity);
    } else {
        for (int i = 0; i < 3; i++) {
            pml.origin[i] = pm->state.origin[i] * 0.125f;
            pml.velocity[i] = pm->state.velocity[i] * 0.125f;
            pml.previous_origin[i] = pm->state.origin[i];
            pml.previous_origin_f[i] = pm->state.origin[i];
            pml.snapped_origin[i] = pm->state.origin[i];
        }
    }

    pml.swim_height = pm->swim_height;
    pml.ground_surface = pm->ground_surface;
    pml.ground_plane = pm->ground_plane;
    pml.ground_contents = pm->ground_contents;
    pml.grip = pm->water_depth <= 1 ? GRIP_DRY : GRIP_WET;
    pml.momentum = pm->momentum;
    pml.frametime = pm->cmd.msec * 0.001f;
}

void SetViewAngles()
{
    if (pm->state.move_flags & PMF_TIME_FROZEN) {
        pm->view_angles[PITCH] = 0;
        pm->view_angles[ROLL] = 0;
        pm->view_angles[YAW] = (pm->cmd.angles[YAW] + pm->state.angle_offsets[YAW]) * SHORT_TO_DEG;
    } else {
        for (int i = 0; i < 3; i++)
            pm->view_angles[i] = static_cast<short>(pm->cmd.angles[i] + pm->state.angle_offsets[i]) * SHORT_TO_DEG;
    }
    if (pm->view_angles[PITCH] > 89)
        pm->view_angles[PITCH] = 89;
}

// Noclip flies along the aim, through everything, and keeps its velocity.
void NoclipCall()
{
    vec3_t aim;
    for (int i = 0; i < 3; i++)
        aim[i] = pm->cmd.aim_angles[i] * SHORT_TO_DEG;
    AngleVectors(aim, pml.forward, pml.right, pml.up);
    NoclipMove();
    for (int i = 0; i < 3; i++)
        pm->state.origin[i] = ToEighths(pml.origin[i]);
    if (pm->full_origin)
        VectorCopy(pml.origin, pm->full_origin);
}

// The landing and freeze pauses run down in units of 8 ms.
void CountDownMoveTime()
{
    if (!pm->state.move_time)
        return;
    int t = pm->cmd.msec / 8;
    if (t < 1)
        t = 1;
    if (t >= pm->state.move_time) {
        pm->state.move_flags &= ~(PMF_TIME_LAND | PMF_TIME_FROZEN);
        pm->state.move_time = 0;
    } else {
        pm->state.move_time -= t;
    }
}

// The move for the liquid the player is in and how deep.
void MoveInMedium()
{
    if (pm->water_contents & CONTENTS_SLIME) {
        SlowLiquidMove(0.35f, true);
        return;
    }
    if (pm->water_contents & CONTENTS_LAVA) {
        SlowLiquidMove(0.45f, false);
        return;
    }
    switch (pm->water_depth) {
    case 0:
        pm->state.swim_flags = 0;
        AirMove();
        break;
    case 1:
        if ((pm->state.swim_flags & SWIMF_SURFACE) && !OnGround()) {
            LiquidMove(0.5f, true);
        } else {
            pm->state.swim_flags = 0;
            AirMove();
        }
        break;
    case 2:
        if (pm->view_angles[PITCH] > 40) {
            if (!(pm->state.swim_flags & SWIMF_NO_DIVE))
                pm->state.swim_flags |= SWIMF_DIVING;
            LiquidMove(0.5f, false);
        } else {
            pm->state.swim_flags |= SWIMF_SURFACE;
            pm->state.swim_flags &= ~SWIMF_DIVING;
            LiquidMove(0.5f, true);
        }
        break;
    case 3:
        pm->state.swim_flags = SWIMF_UNDER;
        LiquidMove(0.5f, false);
        break;
    default:
        break;
    }
}

// The box grows or shrinks toward the intent box when they differ.
void ResizeToIntent()
{
    if (!pm->intent_min || !pm->intent_max)
        return;
    bool differs = false;
    for (int i = 0; i < 3; i++)
        if (std::fabs(pm->box_min[i] - pm->intent_min[i]) >= 0.0005f ||
            std::fabs(pm->box_max[i] - pm->intent_max[i]) >= 0.0005f)
            differs = true;
    if (differs)
        PM_ResizeBoundingForm();
}

// The scratch record back to the caller's record.
void FinishCall()
{
    pm->ground_surface = pml.ground_surface;
    pm->ground_plane = pml.ground_plane;
    pm->ground_contents = pml.ground_contents;

    if (pml.full) {
        VectorCopy(pml.origin, pm->full_origin);
        VectorCopy(pml.velocity, pm->full_velocity);
        for (int i = 0; i < 3; i++) {
            pm->state.origin[i] = ToEighths(pml.origin[i]);
            pm->state.velocity[i] = ToEighths(pml.velocity[i]);
        }
    } else {
        SnapPosition();
    }
}

}  // namespace

void Pmove(pmove_s *pmove, qboolean full_precision)
{
    StartCall(pmove, full_precision != 0);
    SetViewAngles();

    // A command of no time moves nothing (and must not divide by its time).
    if (!pm->cmd.msec)
        return;

    if (pm->state.move_kind == PM_NOCLIP) {
        NoclipCall();
        return;
    }

    AngleVectors(pm->view_angles, pml.forward, pml.right, pml.up);

    if (pm->state.move_kind >= PM_NOINPUT) {
        pm->cmd.forward_move = 0;
        pm->cmd.side_move = 0;
        pm->cmd.up_move = 0;
        if (pm->state.move_kind == PM_FROZEN || pm->state.move_kind == PM_FROZEN2)
            return;
    }

    if (!pml.full)
        InitialSnap();
    CountDownMoveTime();

    if (!(pm->state.move_flags & PMF_TIME_FROZEN)) {
        CheckJump();
        pm->state.swim_flags &= ~SWIMF_UNDER;
        MoveInMedium();
    }

    ResizeToIntent();
    CheckEntityOn();
    CheckInWater();
    FinishCall();
}
