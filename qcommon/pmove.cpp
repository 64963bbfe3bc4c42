// Player movement: the command turns into a wish velocity, with friction,
// currents and jumps, for the medium the player is in, and the ground and
// water checks and the snap follow; the integrator (pmove_slide.cpp) moves
// the box. The same code runs on the server and in client prediction; all
// its state is in the record and in one scratch record cleared at every
// call, so it is not reentrant.
#include "cmodel.h"
#include "common.h"
#include "pmove_local.h"
#include "sys.h"

#include <cmath>
#include <cstring>

// Runs one command for one player by working on two globals: pm, the caller's record, and pml, the
// scratch record. Pmove fills both through StartCall, then picks a move by medium, and that move
// sets pml.velocity and hands it to PM_StepSlideMove, which changes pml.origin. Resize, ground and
// water checks follow at the new position, and FinishCall writes the results back. Since the water
// check comes last, the move, the grip and the ground check work from the depth and contents the
// record held on entry, so a caller must keep the record between commands.
qboolean (*pm_entity_steppable)(edict_s *ent);
void (*pm_entity_struck)(edict_s *ent, trace_s *trace);

// Set by StartCall and read by PM_Trace, PM_OnGround and the integrator, so none of them may run
// before it. It still points at the caller's record after Pmove returns.
pmove_s *pm;
pml_s    pml;

namespace {

// A full circle is 65536 steps, so 16384 becomes 90 degrees.
constexpr float SHORT_TO_DEG = 360.0f / 65536;

// Grip acts in the slide move as braking along a surface. On a level floor a 50 ms command takes
// off up to 80 units per second at 1600, but only 10 at 200.
constexpr float GRIP_DRY = 1600;
constexpr float GRIP_WET = 200;

// The compact state holds positions and speeds as 16-bit eighths of a unit.
// A value beyond them (a move off the map, a huge push) is held at the end of
// the range rather than overflowing the conversion or wrapping to the far
// side; no number at all becomes 0.
int EighthsTowardZero(float units)
{
    float e = units * 8;
    if (std::isnan(e))
        return 0;
    // The range is tested before the cast because converting a float that does not fit in an int
    // is undefined. The ends are -4096 and 4095.875 units.
    if (e <= -32768)
        return -32768;
    if (e >= 32767)
        return 32767;
    // The cast drops the fraction toward zero: 10.3 gives 82 (10.25 units) and -10.3 gives -82.
    // SnapPosition relies on this when it tries the next eighth outward.
    return static_cast<int>(e);
}

short ClampShort(int v) { return static_cast<short>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

short ToEighths(float units) { return static_cast<short>(EighthsTowardZero(units)); }

// Sweeps the current box from pos to pos, a move of no length, so startsolid alone says whether
// the box fits there. The answer depends on pm->box_min and pm->box_max, so a resize must come
// before the final snap.
bool GoodPosition(const vec3_t pos)
{
    trace_s tr;
    PM_Trace(pos, pm->box_min, pm->box_max, pos, &tr);
    if (tr.allsolid && !tr.startsolid)
        Com_Printf("Bad assumptoin in PM_GoodPosition\n");
    return !tr.startsolid;
}

// Scales v down to the cap; returns the resulting speed and v's direction.
float BoundWishVelocity(vec3_t v, float cap, vec3_t dir)
{
    // dir keeps the direction even when v is scaled down, so Accelerate can use it with the capped
    // speed.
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

// Adds the push of the water and of the ground stood on to the wish velocity. The callers bound
// the wish afterwards, so currents count toward the speed cap: a wish of 300 with a current of 400
// the same way is 700, and is cut back to 300 at the normal cap.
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
        // Wading with the feet on the ground halves the push; a swimmer or a player off the ground
        // gets all of it.
        float speed = (pm->water_depth == 1 && PM_OnGround()) ? 200.0f : 400.0f;
        VectorMA(wish, speed, dir, wish);
    }

    if ((pml.ground_contents & MASK_CURRENT) && PM_OnGround()) {
        int    c = pml.ground_contents;
        vec3_t dir;
        CurrentDirection(c, dir);
        if (c & (CONTENTS_CURRENT_UP | CONTENTS_CURRENT_DOWN))
            Com_Printf("CONTENTS_CURRENT_UP or CONTENTS_CURRENT_DOWN not supported on groundcontents (conveyor "
                       "belts)\n");
        VectorMA(wish, 100, dir, wish);
    }
}

// Scales the whole velocity down, which keeps its direction. At 200 units per second, a 50 ms
// command on ordinary ground drops 200 * 6 * 0.05 = 60 and leaves 140; water at depth 2 drops a
// further 200 * 0.75 * 2 * 0.05 = 15.
void Friction()
{
    float *vel = pml.velocity;
    float  speed = VectorLength(vel);
    // Leaving here also keeps the division by speed below away from zero. The vertical speed is
    // left as it is.
    if (speed < 1) {
        vel[0] = 0;
        vel[1] = 0;
        return;
    }
    float drop = 0;
    // Speeds below 100 brake as if they were 100, so a slow player comes to a full stop instead of
    // creeping ever slower: at 20, a 50 ms command drops 30, which is held at 0 below.
    if (PM_OnGround() && pml.ground_surface && !(pml.ground_surface->flags & SURF_SLICK))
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

// Adds only the speed still missing along dir and never brakes. With a wish speed of 150, accel 10
// and 50 ms the step would be 75, but a player already doing 100 that way gets just the missing
// 50.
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

// The move on foot and in the air. On the ground the wish velocity replaces the old one outright;
// off the ground the wish is not applied, so the player keeps the velocity he left with and the
// slide move adds gravity.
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

    // Momentum carries part of the old velocity into the wish and weakens the grip by the same
    // share: 0.5 adds half the velocity and leaves a grip of 800. This comes before the bound, so
    // the sum still obeys the cap.
    if (pml.momentum > 0) {
        pml.grip *= 1 - pml.momentum;
        VectorMA(wish, pml.momentum, pml.velocity, wish);
    }

    vec3_t dir;
    float  speed = BoundWishVelocity(wish, cap, dir);

    if (PM_OnGround()) {
        float nz = pml.ground_plane.normal[2];
        // With no wish, the player stands still if the slope can hold him. At gravity 800 and grip
        // 1600 the second limit is 800 / 2400 = 0.33, so 0.7 decides; at momentum 0.9 the grip is
        // 160 and the normal needs 800 / 960 = 0.83.
        if (speed == 0 && nz >= 0.7f && nz >= pml.gravity / (pml.gravity + pml.grip)) {
            VectorClear(pml.velocity);
            // PM_StepSlideMove normally ends with this test; it is skipped here, so the test is
            // made directly.
            PM_FacingWall(pm->cmd.aim_angles[YAW] * SHORT_TO_RAD);
            return;
        }
        VectorCopy(wish, pml.velocity);
    }
    PM_StepSlideMove();
}

// Swimming: gravity is off, and off the ground the velocity builds up through friction and
// acceleration. On the bottom the wish velocity is taken directly, as in walking. With surface
// set, the vertical speed is replaced by a pull to the floating height.
void LiquidMove(float scale, bool surface)
{
    pml.gravity = 0;
    Friction();

    vec3_t wish, dir;
    float  cap;
    LiquidWish(wish, &cap);
    float speed = BoundWishVelocity(wish, cap, dir);

    Accelerate(dir, speed * scale, 10);

    if (PM_OnGround()) {
        if (speed * scale == 0 && pml.ground_plane.normal[2] >= 0.7f) {
            VectorClear(pml.velocity);
            return;
        }
        VectorCopy(wish, pml.velocity);
    }

    if (surface) {
        // The flag holds off the pull for one command and is used up by it.
        if (pm->state.swim_flags & SWIMF_NO_PULL) {
            pm->state.swim_flags &= ~SWIMF_NO_PULL;
        } else {
            // pull toward the floating height, with a slow bob
            float t = static_cast<float>(Sys_Milliseconds());
            // Dividing by the frame time closes the whole gap in one command: 2 units too low over
            // 50 ms gives 40 units per second, plus or minus up to 8 for the bob. Pmove has
            // already returned for a command of no time, so the divisor is not zero.
            pml.velocity[2] = (pm->water_height - pml.swim_height) / pml.frametime + 8 * std::sin(t / 150);
        }
    }
    PM_StepSlideMove();
}

// The move in slime and lava. The wish is scaled before it is bounded, so a forward move of 300
// gives 105 in slime and 135 in lava. The vertical speed is then overridden, so the player sinks
// wherever he looks: at 12 in slime, and between 32 and 64 in lava.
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

// Moves the origin directly with no trace, so nothing stops it. The inputs count four times: a
// forward move of 100 asks for 400 and is held to the cap of 300, or 600 with the boost.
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

// Must run before the move: with groundentity cleared, AirMove takes the airborne branch and does
// not overwrite the upward speed with the wish velocity.
void CheckJump()
{
    if (pm->state.move_flags & PMF_TIME_LAND)
        return;
    if (pm->cmd.up_move < 10)
        return;
    pm->groundentity = nullptr;
    pml.velocity[2] = 280;
}

// A normal of 0.7 allows slopes up to about 45 degrees. A trace that starts in solid counts as
// ground whatever its plane, but a trace that names no entity never does.
bool IsGround(const trace_s &tr) { return tr.ent && (tr.plane.normal[2] >= 0.7f || tr.startsolid); }

// Callers store the surface before they know whether it is ground, so pml can describe a plane the
// player does not stand on. PM_OnGround gives the answer, not these fields.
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
        PM_Trace(pml.origin, pm->box_min, pm->box_max, end1, &tr);
        // Taking the inner box lets a later fall clear the ledge. The result is false even when
        // the outer box found support, so the player is off the ground for the next command.
        if (IsGround(tr) || tr.startsolid) {
            VectorCopy(mins, pm->box_min);
            VectorCopy(maxs, pm->box_max);
        }
        return false;
    }
    vec3_t start2, end2;
    VectorCopy(pml.origin, start2);
    VectorCopy(end, end2);
    // The lift of 0.14 is a little more than one eighth of a unit (0.125), the step of the compact
    // positions, so a box that rounding put slightly into the floor can start clear of it.
    start2[2] += 0.14f;
    end2[2] += 0.14f;
    PM_Trace(start2, mins, maxs, end2, &tr);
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
    // The flag still has its value from before this check, so the landing pause starts only on the
    // change from air to ground, not on every command spent standing.
    if (!(pm->state.move_flags & PMF_ON_GROUND)) {
        pm->state.move_flags |= PMF_ON_GROUND;
        if (pml.velocity[2] < -200) {
            // the harder landing gives the shorter pause
            pm->state.move_flags |= PMF_TIME_LAND;
            pm->state.move_time = pml.velocity[2] >= -400 ? 25 : 18;
        }
    }
}

// Looks for ground just below the box at its new position. A player rising faster than 100, as
// right after a jump, or in water deeper than the feet is off the ground without any trace.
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
        // The inner box is swept 2 units down, the full box only 1.
        end[2] -= 1;
        shrunk = true;
    }

    trace_s tr;
    PM_Trace(pml.origin, mins, maxs, end, &tr);
    TakeGround(tr);
    bool ground = IsGround(tr);
    if (!ground && shrunk)
        ground = GroundUnderEdge(mins, maxs, end, tr);
    SetGround(ground, tr);

    // The entity of the last trace is noted even if it did not count as ground. A full list drops
    // further touches.
    if (pm->touch_count < PM_MAXTOUCH && tr.ent)
        pm->touch_ents[pm->touch_count++] = tr.ent;
}

// Finds the depth from a point 1 unit above the box bottom and one at its top. If only the lower
// one is in liquid, a point trace down from the top finds the surface. With a swim height of 8, a
// surface 10 above the origin gives depth 2, and one 6 above it gives depth 1.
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
    PM_Trace(head, nullptr, nullptr, feet, &tr);
    pm->water_height = tr.endpos[2] - pml.origin[2];
    if (tr.fraction < 1 && pm->water_height > pml.swim_height)
        pm->water_depth = 2;
}

// Finds a free start for a compact position, which rounding may have left touching a solid. If
// none of the 27 candidates fits, origin and previous_origin stay as StartCall set them.
void InitialSnap()
{
    // Zero comes first and x is the inner loop, so the unchanged position is tried first, then
    // shifts of one eighth along x, then y, and height last.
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

// Stores the move in eighths at a place where the box fits. If no rounding fits, the origin goes
// back to where the command began, while the new velocity is kept.
void SnapPosition()
{
    for (int i = 0; i < 3; i++)
        pm->state.velocity[i] = ToEighths(pml.velocity[i]);

    int base[3], sign[3];
    for (int i = 0; i < 3; i++) {
        base[i] = EighthsTowardZero(pml.origin[i]);
        // An axis already on an eighth has no other rounding to try. Otherwise the second choice
        // lies away from zero: 10.3 tries 82, then 83 (10.375). The sign comes from the origin
        // because base can be 0 for a small negative value.
        if (std::fabs(base[i] * 0.125f - pml.origin[i]) < 0.0005f)
            sign[i] = 0;
        else
            sign[i] = pml.origin[i] < 0 ? -1 : 1;
    }

    // Bits 0, 1 and 2 round x, y and z outward. Plain truncation goes first, then height alone
    // (4), then the level axes, and all three at once (7) last.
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

// ---------------------------------------------------------------------------
// The steps of one call

// The scratch record from the caller's record, in the precision asked for.
void StartCall(pmove_s *pmove, bool full)
{
    pm = pmove;
    // Both events are raised again during the move, so after the call they describe this command
    // alone.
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
        // The cast to short wraps the sum into -180 to 180 degrees: 30000 + 10000 becomes -25536,
        // about -140 degrees. The pitch limit below and the dive test in MoveInMedium need this
        // signed range.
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
    // Pmove returns right after this, without FinishCall, so the origin is stored here.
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
    // A 50 ms command takes off 6, so a landing pause of 25 lasts about 200 ms. Commands shorter
    // than 8 ms still take off 1, or a run of them would never end the pause.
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
    // Slime and lava are settled before the depth is looked at, so wading in them is as slow as
    // being under, and the swim flags stay as they were.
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
        // A swimmer who bobs up far enough to read as depth 1 goes on swimming until he touches
        // ground; without this he would drop into AirMove and fall back in.
        if ((pm->state.swim_flags & SWIMF_SURFACE) && !PM_OnGround()) {
            LiquidMove(0.5f, true);
        } else {
            pm->state.swim_flags = 0;
            AirMove();
        }
        break;
    case 2:
        // Looking down more than 40 degrees turns off the surface pull, which would otherwise
        // overwrite the downward speed and make diving impossible.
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

    // These kinds lose their input but still fall, slide and drift with currents; the two frozen
    // kinds stop here with position and velocity untouched.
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

    // During a freeze pause only the move is skipped; the box, ground and water are still checked.
    if (!(pm->state.move_flags & PMF_TIME_FROZEN)) {
        CheckJump();
        pm->state.swim_flags &= ~SWIMF_UNDER;
        MoveInMedium();
    }

    // The resize can shift the origin, so it comes before the ground and water checks, and the
    // write-back comes after everything that changes the scratch record.
    ResizeToIntent();
    CheckEntityOn();
    CheckInWater();
    FinishCall();
}
