// The plague ssithra between water and land: whether it counts as swimming,
// swimming to its goal and the ripples it leaves, the leap out of the water
// at an enemy on the bank, the dive from the bank, the bound over low
// obstacles, the jump check the shared run code asks of it after a failed
// step, and the shove it gives whatever blocks it.
#include "m_ssithra_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>

namespace ssithra {

namespace {

// How far toward the target the breach test looks for a bank; a box trace that gets this far
// unhindered means there is nothing near to leap onto.
constexpr float LEDGE_REACH = 128;
constexpr float BRUSH_HEIGHT = 28;  // a target within this of the origin's height needs no jump down

bool Debug() { return gi.cvar_variablevalue("mgai_debug") != 0; }

void Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, edict_s *self, int mask,
           trace_s &tr)
{
    gi.trace(start, mins, maxs, end, self, mask, &tr);
}

bool Liquid(int contents) { return contents & CONTENTS_SLIME_OR_WATER; }

// The box traced forward, then straight down along the creature's up axis
// from where it stopped: what lies past the edge in front of it.
void LookOverEdge(edict_s *self, float ahead, trace_s &down)
{
    vec3_t forward, up, end;
    AngleVectors(self->entstate.angles, forward, nullptr, up);
    VectorMA(self->entstate.origin, ahead, forward, end);
    trace_s tr;
    Trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_OPAQUE, tr);
    // A box trace's end position is where the origin would be, so callers can compare the result's
    // height with the creature's own origin directly. If the forward trace was blocked at once,
    // the drop is measured from where the creature already stands.
    vec3_t below;
    VectorMA(tr.endpos, -128, up, below);
    Trace(tr.endpos, self->box_min, self->box_max, below, self, MASK_SOLID_OR_LIQUID, down);
}

// Whether the water below `surface` is deep enough to dive into: a flat box
// of the creature's width 64 further down meets nothing.
bool DeepBelow(edict_s *self, const vec3_t surface)
{
    // The box keeps the creature's width but is one unit high, so the test asks about depth alone
    // and not whether the whole body fits. Starting inside something solid counts as shallow.
    const vec3_t mins = {self->box_min[0], self->box_min[1], 0}, maxs = {self->box_max[0], self->box_max[1], 1};
    vec3_t       end;
    VectorCopy(surface, end);
    end[2] -= 64;
    trace_s tr;
    Trace(surface, mins, maxs, end, self, MASK_OPAQUE, tr);
    return tr.fraction == 1 && !tr.allsolid && !tr.startsolid;
}

// Chooses between the dive and ssithraWhichJump from the depth under `surface`. On the shallow
// path the choice is made afresh from the target and the swimming state, so it can end in a bound,
// a breach or no change at all.
void DiveOrJump(edict_s *self, const vec3_t surface)
{
    if (DeepBelow(self, surface))
        SetAnim(self, ANIM_DIVE1);
    else
        ssithraWhichJump(self);
}

float HorizontalDistance(const vec3_t a, const vec3_t b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]));
}

bool InWaterAt(const vec3_t point) { return gi.pointcontents(point) & CONTENTS_WATER; }

// The ledge test of the breach: the box toward the target stops short of
// 128 units.
bool ssithraWaterLedgeNearEnemy(edict_s *self, const vec3_t target)
{
    vec3_t dir, end;
    VectorSubtract(target, self->entstate.origin, dir);
    VectorNormalize(dir);
    VectorMA(self->entstate.origin, LEDGE_REACH, dir, end);
    trace_s tr;
    Trace(self->entstate.origin, self->box_min, self->box_max, end, self, MASK_OPAQUE, tr);
    return tr.fraction < 1;
}

// Turns the wanted yaw toward `spot` on each call, but starts a jump at most once a second through
// jump_time. Without that wait, failed steps coming in quick succession would restart the jump
// animation and reset its velocity again and again.
void FaceAndJump(edict_s *self, const vec3_t spot)
{
    vec3_t d;
    VectorSubtract(spot, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    if (LevelTimePassed(self->monsterinfo.jump_time)) {
        ssithraWhichJump(self);
        self->monsterinfo.jump_time = level.time + 1;
    }
}

// Standing on ground in shallow water counts as walking. Swimming takes either a depth above 2 or
// no ground underfoot, and slime or lava rules it out even when FL_INWATER is set.
bool Swimming(const edict_s *self)
{
    return (self->entity_flags & FL_INWATER) && !(self->entity_flags & (FL_INLAVA | FL_INSLIME)) &&
           (self->water_depth > 2 || !self->groundentity);
}

}  // namespace

// More than a query: it also keeps AIF_NOMELEE in step with the water. Swimming sets the flag, and
// leaving the water clears it only while the left arm, which carries the claws, is still shown. A
// creature that has lost that arm therefore keeps the flag on land.
qboolean ssithraCheckInWater(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    const bool     swimming = Swimming(self);
    if (swimming)
        mi.aiflags |= AIF_NOMELEE;
    else if (M_NodeShown(self, NODE_LEFT_ARM))
        mi.aiflags &= ~AIF_NOMELEE;
    return swimming;
}

// A buoy index must name a row of the level's network.
bool ssithraTargetPoint(edict_s *self, vec3_t out, float *bottom)
{
    const monsterinfo_s &mi = self->monsterinfo;
    // In buoy mode the point is the buoy itself, which has no box, hence a bottom of 0. Otherwise
    // the goal entity's origin is used, and its box_min gives the offset down to its feet. On
    // false, `out` is left unset, so callers must return before reading it.
    if (mi.buoy_mode == 1) {
        if (mi.current_buoy < 0 || mi.current_buoy >= level.buoy_count)
            return false;
        VectorCopy(level.buoys[mi.current_buoy].origin, out);
        *bottom = 0;
        return true;
    }
    if (!self->goalentity)
        return false;
    VectorCopy(self->goalentity->entstate.origin, out);
    *bottom = self->goalentity->box_min[2];
    return true;
}

void ssithra_ai_run(edict_s *self, float dist)
{
    if (!ssithraCheckInWater(self)) {
        ai_run(self, dist);
        return;
    }
    MG_SwimFlyToGoal(self, dist);
    MG_Pathfind(self, false);
}

void ssithraJump(edict_s *self, float up, float forward, float right)
{
    if (Fixed(self))
        return;
    // With either leg gone the leap becomes higher and shorter: a hop of 150 up and 200 forward
    // turns into 300 up and 100 forward.
    if (!M_NodeShown(self, NODE_LEG_LEFT) || !M_NodeShown(self, NODE_LEG_RIGHT)) {
        up *= 2;
        forward *= 0.5f;
    }
    vec3_t f, r, u;
    AngleVectors(self->entstate.angles, f, r, u);
    // The leap is added to the present velocity and follows the creature's own axes, so momentum
    // carries over and a tilted body leaps along its tilt.
    VectorMA(self->velocity, forward, f, self->velocity);
    VectorMA(self->velocity, up, u, self->velocity);
    VectorMA(self->velocity, right, r, self->velocity);
}

void ssithraApplyJump(edict_s *self)
{
    if (Fixed(self))
        return;
    self->impact_time = level.time + 1;
    // The copy must come before the normalizing. Afterwards jump_velocity holds just a unit
    // direction, so a second call without a newly stored velocity would launch at a speed of 1.
    VectorCopy(self->monsterinfo.jump_velocity, self->velocity);
    VectorNormalize(self->monsterinfo.jump_velocity);
}

void ssithraForward(edict_s *self, float dist)
{
    ssithraCheckInWater(self);
    if (self->groundentity) {
        VectorClear(self->velocity);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // `dist` is used as a speed here, not as a step length. The vertical velocity is left alone so
    // that a rise or fall goes on undisturbed.
    self->velocity[0] = forward[0] * dist;
    self->velocity[1] = forward[1] * dist;
}

void ssithraCheckRipple(edict_s *self)
{
    if (cinematicfreeze && cinematicfreeze->value)
        return;
    const float *o = self->entstate.origin;
    const float  height = self->box_max[2] - self->box_min[2];
    // The line runs from three quarters of the way up the box down to its bottom, to find a liquid
    // surface that cuts the body. If it meets none there is no wake.
    const vec3_t top = {o[0], o[1], o[2] + self->box_min[2] + height * 0.75f},
                 bottom = {o[0], o[1], o[2] + self->box_min[2]};
    trace_s tr;
    Trace(top, vec3_origin, vec3_origin, bottom, self, MASK_LIQUID, tr);
    if (tr.fraction >= 1)
        return;
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, 200, forward);
    // The reversed yaw is packed into one byte. A yaw of 90 gives 270 * 255 / 360 = 191; a yaw of
    // 270 gives 318, which the mask below wraps to 62.
    const int yaw = static_cast<int>((self->entstate.angles[YAW] + 180) * 255 / 360);
    gi.CreateEffect(nullptr, FX_WATER_WAKE, 0, tr.endpos, "sbv", G_EntityNumber(self), yaw & 255, forward);
}

// ---------------------------------------------------------------------------
// The breach: a leap out of the water at an enemy on the bank

void ssithra_check_breach(edict_s *self)
{
    if (Fixed(self))
        return;
    vec3_t target;
    // A breach needs a target that is out of the water and in sight, with something solid within
    // reach in its direction. The cheaper conditions come first and the box trace last.
    if (!MG_GetTargOrg(self, target) || InWaterAt(target) || !visible_pos(self, target) ||
        !ssithraWaterLedgeNearEnemy(self, target))
        return;
    SetAnim(self, ANIM_FACEANDBREACH);
}

void ssithraCheckFacedBreach(edict_s *self)
{
    if (Fixed(self))
        return;
    // The difference is folded to the shorter way round. With an ideal yaw of 350 and a present
    // yaw of 10 it is 340, which becomes 20. The breach starts once the rest is less than one
    // turning step.
    float delta = std::fabs(anglemod(self->ideal_yaw - self->entstate.angles[YAW]));
    if (delta > 180)
        delta = 360 - delta;
    if (delta < self->yaw_speed)
        SetAnim(self, ANIM_BREACH1);
}

void ssithraBreachJump(edict_s *self)
{
    vec3_t target;
    if (Fixed(self) || !MG_GetTargOrg(self, target))
        return;
    if (Debug())
        gi.dprintf("Breach Jump\n");
    // Rearms the splash: ssithraCheckLeaveWaterSplash fires while this is 0 and then sets it to 1,
    // so one leap makes one splash.
    self->count = 0;
    // The water's surface above: up through the water, then back down to it.
    const float *o = self->entstate.origin;
    const vec3_t high = {o[0], o[1], o[2] + 512};
    trace_s      up, down;
    Trace(o, vec3_origin, vec3_origin, high, self, MASK_OPAQUE, up);
    Trace(up.endpos, vec3_origin, vec3_origin, o, self, MASK_SOLID_OR_LIQUID, down);
    // Height of the surface above the origin. The upward speed grows with it and with the target's
    // height above the surface. With the surface 40 up, box_min at -24 and the target 100 up, it
    // is 2 * 64 + 2 * 60 + 200 = 448.
    const float depth = down.endpos[2] - o[2];
    ssithraJump(self, 2 * (depth - self->box_min[2]) + 2 * (target[2] - down.endpos[2]) + 200, 100, 0);
}

void ssithraCheckLeaveWaterSplash(edict_s *self)
{
    if (self->count || (self->entity_flags & FL_INWATER))
        return;
    // The creature is already in the air here, so the surface it came through is sought up to 256
    // units back along its flight path, and the splash is placed there.
    vec3_t back, end;
    VectorNormalize2(self->velocity, back);
    VectorMA(self->entstate.origin, -256, back, end);
    trace_s tr;
    Trace(self->entstate.origin, vec3_origin, vec3_origin, end, self, MASK_LIQUID, tr);
    if (tr.fraction >= 1)
        return;
    Sound(self, SND_BREACH, CHAN_BODY);
    const vec3_t up = {0, 0, 300};
    gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, 0, tr.endpos, "bd", 224, up);
    self->count = 1;
}

// ---------------------------------------------------------------------------
// The bound and the dive

void ssithraBoundCheck(edict_s *self)
{
    if (Fixed(self))
        return;
    if (ssithraCheckInWater(self)) {
        // The animation is set just when it differs, so a swimmer already in it is not restarted
        // by this check.
        if (self->anim_id != ANIM_SWIMFORWARD1)
            SetAnim(self, ANIM_SWIMFORWARD1);
        return;
    }
    trace_s down;
    LookOverEdge(self, 48, down);
    // A drop within step height, no floor within the 128 units searched, or a blocked start leaves
    // the current animation running. A deeper drop onto something dry switches to the gallop, and
    // one onto water or slime goes on to the dive choice.
    if (std::fabs(down.endpos[2] - self->entstate.origin[2]) <= STEPSIZE || down.fraction == 1 || down.startsolid)
        return;
    if (!Liquid(down.contents)) {
        SetAnim(self, ANIM_GALLOP1);
        return;
    }
    DiveOrJump(self, down.endpos);
}

void ssithraDiveCheck(edict_s *self)
{
    vec3_t target;
    float  bottom = 0;
    // The target is needed before the water check, so without a goal even the switch to the
    // swimming animation does not happen.
    if (Fixed(self) || !ssithraTargetPoint(self, target, &bottom))
        return;
    if (ssithraCheckInWater(self)) {
        SetAnim(self, ANIM_SWIMFORWARD1);
        return;
    }
    if (!infront_pos(self, target))
        return;
    const float *o = self->entstate.origin;
    // Keeps it from leaping in for a goal that is practically beside it. A goal 60 units away, at
    // about the same foot height and on dry land, is not worth a dive unless the creature is
    // fleeing; one 100 units away is. Heights are compared bottom to bottom, so boxes of different
    // size don't distort them.
    const bool   worth = HorizontalDistance(target, o) >= 96 ||
                       std::fabs((target[2] + bottom) - (o[2] + self->box_min[2])) >= STEPSIZE || InWaterAt(target) ||
                       (self->monsterinfo.aiflags & AIF_FLEEING);
    if (!worth)
        return;
    trace_s down;
    LookOverEdge(self, 48, down);
    if (down.startsolid || down.fraction >= 1 || !Liquid(down.contents))
        return;
    DiveOrJump(self, down.endpos);
}

void ssithraWhichJump(edict_s *self)
{
    vec3_t target;
    float  bottom = 0;
    if (Fixed(self) || !ssithraTargetPoint(self, target, &bottom))
        return;
    if (ssithraCheckInWater(self)) {
        // A swimmer whose target is also in the water has no reason to leap, so it keeps its
        // present animation.
        if (InWaterAt(target))
            return;
        if (Debug())
            gi.dprintf("Ssithra_whichjump->breach\n");
        SetAnim(self, ANIM_BREACH1);
        return;
    }
    SetAnim(self, ANIM_BOUND1);
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // The velocity is replaced, not added to, so whatever push a caller gave beforehand is lost.
    // The fleeing leap in ssithraCheckJump sets ANIM_BOUND1 itself for that reason and does not
    // come through here.
    self->velocity[0] = forward[0] * 128;
    self->velocity[1] = forward[1] * 128;
    self->velocity[2] = 160;
}

void ssithraMsgJump(edict_s *self, qmessage_s *)
{
    if (Fixed(self))
        SetAnim(self, ANIM_DELAY);
    else
        ssithraWhichJump(self);
}

void ssithraCheckHitWaterSplash(edict_s *self)
{
    if (self->count)
        return;
    // Slow sideways movement, such as 120 and 60 on the two axes, may mean that the dive has come
    // down on land. Something other than water or slime within 128 below ends it in a bound,
    // before any splash is considered.
    if (std::fabs(self->velocity[0]) + std::fabs(self->velocity[1]) < 200) {
        vec3_t below;
        VectorCopy(self->entstate.origin, below);
        below[2] -= 128;
        trace_s tr;
        Trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_ALL, tr);
        if (tr.fraction < 1 && !tr.allsolid && !tr.startsolid && !Liquid(tr.contents)) {
            SetAnim(self, ANIM_BOUND1);  // landed on dry ground
            return;
        }
    }
    if (!(self->entity_flags & FL_INWATER))
        return;
    vec3_t back, end;
    VectorNormalize2(self->velocity, back);
    VectorMA(self->entstate.origin, -256, back, end);
    trace_s out, in;
    Trace(self->entstate.origin, vec3_origin, vec3_origin, end, self, MASK_LIQUID, out);
    // The second trace runs back from the far end toward the creature, so its first contact with
    // liquid is the surface where the splash belongs.
    Trace(out.endpos, vec3_origin, vec3_origin, self->entstate.origin, self, MASK_LIQUID, in);
    if (in.fraction >= 1)
        return;
    Sound(self, SND_INWATER, CHAN_BODY);
    gi.sound(self, CHAN_BODY, gi.soundindex("player/Water Enter.wav"), 1, ATTN_NORM, 0);
    // Only the vertical part of the velocity is kept, so the splash points straight up or down
    // however slanted the entry was.
    vec3_t dir = {0, 0, self->velocity[2]};
    VectorNormalize(dir);
    gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, FXF_OPTION2, in.endpos, "bd", 224, dir);
    self->count = 1;
}

// ---------------------------------------------------------------------------
// The jump check after a failed step: up onto a ledge, over a low obstacle,
// down to a floor or into water below.

void ssithraCheckJump(edict_s *self)
{
    vec3_t target;
    float  bottom = 0;
    if (Fixed(self) || !ssithraTargetPoint(self, target, &bottom) || !infront_pos(self, target))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    // This points into the entity and is not a copy, so any move of the entity changes what the
    // traces below start from.
    const float   *o = self->entstate.origin;
    vec3_t         forward;
    const vec3_t   yaw_only = {0, self->entstate.angles[YAW], 0};
    AngleVectors(yaw_only, forward, nullptr, nullptr);

    // Targets at or above this height are handled as a level or upward jump in this block, which
    // returns on each path; the rest of the function deals with drops.
    if (target[2] >= o[2] - BRUSH_HEIGHT) {
        // A goal far off needs a reason to jump at all. On land that is water past the edge ahead,
        // and the matter ends there either way. Over water it is an obstacle within 72 units,
        // after which the checks below go on.
        if (HorizontalDistance(target, o) >= 200) {
            const vec3_t under = {o[0], o[1], o[2] - 10};
            if (!InWaterAt(under)) {
                trace_s down;
                LookOverEdge(self, 48, down);
                if (down.fraction >= 1 || !(down.contents & CONTENTS_WATER))
                    return;
                DiveOrJump(self, down.endpos);
                return;
            }
            vec3_t  end;
            trace_s tr;
            VectorMA(o, 72, forward, end);
            Trace(o, self->box_min, self->box_max, end, self, MASK_OPAQUE, tr);
            if (tr.fraction >= 1)
                return;
        }
        if (target[2] <= o[2] + BRUSH_HEIGHT && (mi.aiflags & AIF_FLEEING)) {
            // Running away: over whatever stands in the way, unless it can walk.
            vec3_t saved;
            VectorCopy(self->entstate.origin, saved);
            // The step is a trial that may really move the creature, so its origin is put back and
            // it is linked again at the old place before anything else is traced.
            const bool walks = M_walkmove(self, self->entstate.angles[YAW], 64);
            VectorCopy(saved, self->entstate.origin);
            gi.linkentity(self);
            if (walks)
                return;
            vec3_t mins, end;
            VectorCopy(self->box_min, mins);
            // Raising the box's bottom by 24 lets obstacles up to that height pass beneath the
            // trace. Hitting the enemy does not stop the leap but shortens it: contact at 64 of
            // the 128 units gives a forward speed of 100.
            mins[2] += 24;
            VectorMA(o, 128, forward, end);
            trace_s tr;
            Trace(o, mins, self->box_max, end, self, MASK_OPAQUE, tr);
            if (tr.allsolid || tr.startsolid || (tr.fraction < 1 && tr.ent != self->enemy))
                return;
            ssithraJump(self, 128, 200 * tr.fraction, 0);
            SetAnim(self, ANIM_BOUND1);
            return;
        }
        // A ledge above: room to rise, then somewhere to land on top.
        const float rise = (target[2] + bottom) - (o[2] + self->box_min[2]) + 32;
        vec3_t      top = {o[0], o[1], o[2] + rise};
        trace_s     up;
        Trace(o, self->box_min, self->box_max, top, self, MASK_ALL, up);
        if (up.fraction < 1)
            return;
        vec3_t land;
        VectorMA(top, 64, forward, land);
        // The move onto the ledge slopes down by 24 over its 64 units. A box that starts stuck or
        // gets less than a tenth of the way has no room on top, so there is no jump.
        land[2] -= 24;
        trace_s over;
        Trace(top, self->box_min, self->box_max, land, self, MASK_ALL, over);
        if (over.startsolid || over.allsolid || over.fraction < 0.1f)
            return;
        FaceAndJump(self, over.endpos);
        return;
    }

    if (ssithraCheckInWater(self)) {
        if (Debug())
            gi.dprintf("checking jump down: checkdown allsolid\n");
        return;
    }
    vec3_t maxs, end;
    VectorCopy(self->box_max, maxs);
    // The extra 32 units of headroom leave space for the arc of the jump; the same taller box is
    // used for the way ahead and for the fall.
    maxs[2] += 32;
    VectorMA(o, 128, forward, end);
    trace_s ahead;
    Trace(o, self->box_min, maxs, end, self, MASK_MONSTERSOLID, ahead);
    if (ahead.fraction < 1)
        return;
    vec3_t floor;
    VectorCopy(ahead.endpos, floor);
    floor[2] -= 1024;
    trace_s down;
    Trace(ahead.endpos, self->box_min, maxs, floor, self, MASK_ALL, down);
    if (down.allsolid || down.startsolid || down.fraction >= 1)
        return;
    if (down.contents & CONTENTS_SOLID) {
        FaceAndJump(self, down.endpos);
        return;
    }
    // Besides water and slime, landing on the enemy is accepted; any other non-solid hit is
    // refused.
    if (!Liquid(down.contents) && down.ent != self->enemy)
        return;
    vec3_t d;
    VectorSubtract(down.endpos, o, d);
    self->ideal_yaw = vectoyaw(d);
    if (!LevelTimePassed(mi.jump_time))
        return;
    DiveOrJump(self, down.endpos);
    mi.jump_time = level.time + 1;
}

// A shove to whatever blocks it, then a hop.
void ssithra_blocked(edict_s *self, trace_s *trace)
{
    // A missing trace or entity skips the shove but not the hop. Entities that never move or are
    // moved as pushers are left out, as is a touch at less than 50 units a second.
    edict_s    *other = trace ? trace->ent : nullptr;
    const float speed = VectorLength(self->velocity);
    if (other && other->movetype != PHYSICSTYPE_NONE && other->movetype != PHYSICSTYPE_PUSH && speed >= 50) {
        vec3_t push;
        VectorCopy(self->velocity, push);
        // A falling creature doesn't press the other down. Its full speed is put into the
        // remaining direction: a velocity of (30, 0, -40) gives a push of (50, 0, 0).
        if (push[2] < 0)
            push[2] = 0;
        VectorNormalize(push);
        VectorScale(push, speed, push);
        VectorAdd(other->velocity, push, other->velocity);
        VectorCopy(push, other->added_velocity);
    }
    // The hop bounds over what stands in a walker's way. A swimmer is moved by
    // one trace a frame that stops at what it meets, so a hop at the wall it
    // is against would only hold it there, leap or no leap.
    if (!Fixed(self) && !Swimming(self))
        ssithraJump(self, 150, 200, 0);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ssithra_move, G_CALLBACK(ssithraCheckInWater), G_CALLBACK(ssithra_ai_run), G_CALLBACK(ssithraJump),
            G_CALLBACK(ssithraApplyJump), G_CALLBACK(ssithraForward), G_CALLBACK(ssithraCheckRipple),
            G_CALLBACK(ssithra_check_breach), G_CALLBACK(ssithraCheckFacedBreach), G_CALLBACK(ssithraBreachJump),
            G_CALLBACK(ssithraCheckLeaveWaterSplash), G_CALLBACK(ssithraBoundCheck), G_CALLBACK(ssithraDiveCheck),
            G_CALLBACK(ssithraWhichJump), G_CALLBACK(ssithraMsgJump), G_CALLBACK(ssithraCheckHitWaterSplash),
            G_CALLBACK(ssithraCheckJump), G_CALLBACK(ssithra_blocked));

}  // namespace ssithra
