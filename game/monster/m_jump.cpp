// Jump decisions of a walking creature that cannot step toward its goal (a
// gap ahead, a ledge down, for the assassin a ledge up), the frame functions
// of jump animations, and the check that warns a creature of a projectile
// about to hit it. Every refusal leaves the creature untouched.
#include "m_monster.h"

#include "game/save/g_callback_list.h"
#include <cmath>

namespace {

// All speeds here are multiplied by the creature's scale at launch. The jump range excludes its
// lower end and includes its upper one: a target 100 units away is refused, one 777 away is
// accepted.
constexpr float  LAUNCH_SPEED = 288, LAUNCH_UP = 224;
constexpr float  GAP_RANGE = 256, DROP_WITHOUT_GAP = 36;
constexpr float  MIN_JUMP = 100, MAX_JUMP = 777;
constexpr vec3_t JUMP_MINS = {-8, -8, 0}, JUMP_MAXS = {8, 8, 4};

// Hands the computed velocity to the class: a kind with a jump receiver gets
// the message and (all but two) keeps the velocity for its jump frame.
void LaunchHandOver(edict_s *self)
{
    // Without a receiver the velocity stays on the creature and acts at once; the next think is
    // put off 0.3 s so the flight can begin undisturbed.
    if (!ClassReceives(self, GMSG_JUMP)) {
        self->think_time = level.time + 0.3f;
        return;
    }
    // The velocity is parked and cleared, so the creature stands still through its wind-up until
    // M_LaunchJump copies it back. The two excepted kinds move off immediately.
    if (self->class_id != CID_RAT && self->class_id != CID_PLAGUE_SSITHRA) {
        VectorCopy(self->velocity, self->monsterinfo.jump_velocity);
        VectorClear(self->velocity);
    }
    QPostMessage(self, GMSG_JUMP, PRI_DIRECTIVE, nullptr);
    self->think_time = level.time + 0.01f;
}

bool Clear(const trace_s &tr) { return tr.fraction == 1.0f && !tr.allsolid && !tr.startsolid; }

// The target point and its bottom; false when there is none to jump for.
bool JumpTarget(edict_s *self, vec3_t target, vec3_t bottom, bool need_ground)
{
    const monsterinfo_s &mi = self->monsterinfo;
    // A buoy is a bare point, so target and bottom coincide, and need_ground has no bearing on it.
    // The index is checked before the array is read.
    if (mi.buoy_mode == 1) {
        if (mi.current_buoy < 0 || mi.current_buoy >= level.buoy_count)
            return false;
        VectorCopy(level.buoys[mi.current_buoy].origin, target);
        VectorCopy(target, bottom);
        return infront_pos(self, target);
    }
    const edict_s *goal = self->goalentity;
    if (!goal || !infront(self, goal))
        return false;
    if (need_ground && !goal->groundentity && self->class_id != CID_GORGON)
        return false;
    VectorCopy(goal->entstate.origin, target);
    VectorAdd(goal->entstate.origin, goal->box_min, bottom);
    return true;
}

}  // namespace

// Tests run one after another and the creature is changed only once all have passed, from the turn
// toward the goal onward. Keep any new refusal above that turn.
qboolean MG_CheckJump(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A chance of 0 always refuses and 100 always passes. The roll comes before the class hook, so
    // it limits that hook too.
    if (irand(1, 100) > mi.jump_chance)
        return false;
    if (const classhooks_s *h = M_Hooks(self); h && h->check_jump)
        return h->check_jump(self);  // the trial beast's own
    if (self->entity_flags & FL_INWATER)
        return false;

    vec3_t target, bottom;
    if (!JumpTarget(self, target, bottom, true))
        return false;

    vec3_t forward, dir;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(target, self->entstate.origin, dir);
    VectorNormalize(dir);
    // Facing is compared in the horizontal plane, so a goal far below still counts as ahead. The
    // 0.3 limit allows roughly 72 degrees to either side.
    vec3_t flat_forward = {forward[0], forward[1], 0}, flat_dir = {dir[0], dir[1], 0};
    VectorNormalize(flat_forward);
    VectorNormalize(flat_dir);
    if (DotProduct(flat_forward, flat_dir) < 0.3f)
        return false;
    // The direction was normalized with its height and is not normalized again, so steep targets
    // get a slower launch: 300 across and 400 down leaves 0.6, or about 173 units of speed instead
    // of 288.
    dir[2] = 0;

    const float h = std::hypot(target[0] - self->entstate.origin[0], target[1] - self->entstate.origin[1]);
    vec3_t      probe;
    VectorMA(self->entstate.origin, 24, forward, probe);
    probe[2] -= 10;
    const bool gap = !(gi.pointcontents(probe) & CONTENTS_SOLID) && h <= GAP_RANGE;

    if (level.time < mi.jump_time)
        return false;
    // With no gap ahead, only a real drop justifies a jump. For feet at height 100, a goal bottom
    // at 63 passes and one at 64 is refused.
    if (!gap && !(bottom[2] + DROP_WITHOUT_GAP < self->abs_min[2]))
        return false;
    if (!self->groundentity)
        return false;
    if (h > MAX_JUMP || h <= MIN_JUMP)
        return false;

    vec3_t launch;
    // A second viewpoint, ahead of and above the creature, lets it jump when a ledge edge hides
    // the target from where it stands.
    VectorMA(self->entstate.origin, 2 * self->box_size[0], forward, launch);
    launch[2] += 1.5f * self->box_size[2];
    if (!infront_pos(self, target) || !(clear_visible_pos(self, target) || LOS(self, launch, target)))
        return false;
    if ((gi.pointcontents(target) & MASK_LIQUID) && !(mi.aiflags & AIF_NODROWN))
        return false;

    // Headroom above the head, and ahead at head height.
    trace_s tr;
    vec3_t  head, up, ahead;
    VectorCopy(self->entstate.origin, head);
    head[2] += self->box_max[2];
    VectorCopy(head, up);
    up[2] += DROP_WITHOUT_GAP;
    gi.trace(head, self->box_min, self->box_max, up, self, MASK_MONSTERSOLID, &tr);
    if (!Clear(tr))
        return false;
    VectorMA(self->entstate.origin, (self->box_max[0] + self->box_max[1]) / 2, dir, ahead);
    ahead[2] = up[2];
    gi.trace(self->entstate.origin, self->box_min, self->box_max, ahead, self, MASK_MONSTERSOLID, &tr);
    if (!Clear(tr))
        return false;

    // A small box is dropped from head height, a little ahead of the body, up to 500 units down.
    // Liquid where it stops cancels the jump.
    vec3_t half, landing;
    VectorMA(self->entstate.origin, self->box_size[0] / 2, dir, half);
    half[2] = head[2];
    VectorMA(half, 64, dir, landing);
    landing[2] -= 500;
    gi.trace(half, JUMP_MINS, JUMP_MAXS, landing, self, MASK_MONSTERSOLID, &tr);
    if (gi.pointcontents(tr.endpos) & MASK_LIQUID)
        return false;

    MG_FaceGoal(self, true);
    // Blocks this function for two seconds; MG_ExtraCheckJump sets the same timer for one second
    // on its drop and climb jumps.
    mi.jump_time = level.time + 2;
    // A scale of zero means unset; left alone, it would multiply the launch velocity to nothing.
    if (!self->entstate.scale)
        self->entstate.scale = 1;
    const float scale = self->entstate.scale;
    VectorSet(self->velocity, dir[0] * LAUNCH_SPEED * scale, dir[1] * LAUNCH_SPEED * scale, LAUNCH_UP * scale);
    LaunchHandOver(self);
    return true;
}

// Chooses between a drop, a leap straight ahead and a climb, in that order. Unlike MG_CheckJump it
// rolls no chance and does not read jump_time.
qboolean MG_ExtraCheckJump(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    vec3_t         target, bottom;
    if (!JumpTarget(self, target, bottom, false))
        return false;
    const edict_s *goal = mi.buoy_mode == 1 ? nullptr : self->goalentity;
    // Buoys have no box, so their height is used as it is.
    const float    goal_mins_z = goal ? goal->box_min[2] : 0;
    vec3_t         forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    trace_s tr;

    if (self->entstate.origin[2] - 28 > target[2]) {
        if (gi.pointcontents(self->entstate.origin) & CONTENTS_WATER)
            return false;
        vec3_t maxs, end, down;
        VectorCopy(self->box_max, maxs);
        maxs[2] += 16;
        VectorMA(self->entstate.origin, 128, forward, end);
        gi.trace(self->entstate.origin, self->box_min, maxs, end, self, MASK_MONSTERSOLID, &tr);
        if (tr.fraction < 1)
            return true;
        VectorCopy(tr.endpos, down);
        // The fall is traced from the end of the forward sweep. No floor within 1024 units means
        // no jump.
        down[2] -= 1024;
        trace_s fall;
        gi.trace(tr.endpos, self->box_min, maxs, down, self, MASK_ALL, &fall);
        if (fall.allsolid || fall.startsolid || fall.fraction == 1.0f)
            return false;
        // MASK_ALL also stops at liquid surfaces, so a landing on something not solid is refused
        // unless it is the enemy.
        if (!(fall.contents & CONTENTS_SOLID) && fall.ent != self->enemy)
            return false;
        vec3_t d;
        VectorSubtract(fall.endpos, self->entstate.origin, d);
        self->ideal_yaw = vectoyaw(d);
        VectorMA(self->velocity, 300, forward, self->velocity);
        self->velocity[2] += 150;
        LaunchHandOver(self);
        mi.jump_time = level.time + 1;
        return true;
    }

    // A trial step of 64 units. It may really move the creature, so the origin is put back and the
    // entity relinked; if walking works, no jump is needed.
    vec3_t saved;
    VectorCopy(self->entstate.origin, saved);
    const bool walked = M_walkmove(self, self->entstate.angles[YAW], 64);
    VectorCopy(saved, self->entstate.origin);
    gi.linkentity(self);
    if (walked)
        return false;

    vec3_t mins, end;
    VectorCopy(self->box_min, mins);
    // Raising the bottom of the box by 24 lets the sweep pass over low obstacles that block a
    // step.
    mins[2] += 24;
    VectorMA(self->entstate.origin, 128, forward, end);
    gi.trace(self->entstate.origin, mins, self->box_max, end, self, MASK_OPAQUE, &tr);
    if (Clear(tr) || (tr.ent && tr.ent == self->enemy)) {
        // Forward speed shrinks with the free distance: an enemy met halfway along the 128 units
        // gives 250 instead of 500.
        VectorMA(self->velocity, tr.fraction * 500, forward, self->velocity);
        self->velocity[2] += 225;
        LaunchHandOver(self);
        return true;
    }

    // Rise from the creature's bottom to the goal's, plus 32 to spare. A ledge 64 higher gives 96,
    // hence an upward speed of 96 * 3 + 200 = 488.
    const float H = (target[2] + goal_mins_z) - (self->entstate.origin[2] + self->box_min[2]) + 32;
    vec3_t      top;
    VectorCopy(self->entstate.origin, top);
    top[2] += H;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, top, self, MASK_MONSTERSOLID, &tr);
    if (!Clear(tr))
        return false;
    // From the top of the rise the body must also fit forward onto the ledge; being stopped within
    // the first tenth counts as blocked.
    vec3_t over;
    VectorMA(top, 64, forward, over);
    over[2] -= 24;
    gi.trace(top, self->box_min, self->box_max, over, self, MASK_ALL, &tr);
    if (tr.allsolid || tr.startsolid || tr.fraction < 0.1f)
        return false;
    vec3_t dir;
    VectorSubtract(tr.endpos, self->entstate.origin, dir);
    dir[2] = 0;
    VectorNormalize(dir);
    self->ideal_yaw = vectoyaw(dir);
    // The nearer the wall, the weaker the forward push, so the creature rises beside it first: a
    // wall 32 units away halves 480 to 240.
    VectorMA(self->entstate.origin, 64, dir, end);
    trace_s line;
    gi.trace(self->entstate.origin, vec3_origin, vec3_origin, end, self, MASK_OPAQUE, &line);
    VectorSet(self->velocity, dir[0] * line.fraction * 480, dir[1] * line.fraction * 480, H * 3 + 200);
    LaunchHandOver(self);
    mi.jump_time = level.time + 1;
    return true;
}

void MG_CheckEvade(edict_s *self)
{
    if (skill->value == 0)
        return;
    for (edict_s *p = nullptr; (p = findradius(p, self->entstate.origin, 500)) != nullptr;) {
        if (p->movetype != PHYSICSTYPE_MISSILE || p->solid == SOLID_NOT || p->owner == self)
            continue;
        // A motionless projectile has no direction, and its zero speed would be the divisor in the
        // impact time below.
        if (VectorCompare(p->velocity, vec3_origin))
            continue;
        vec3_t dir, end;
        VectorCopy(p->velocity, dir);
        VectorNormalize(dir);
        VectorMA(p->entstate.origin, 600, dir, end);
        trace_s tr;
        gi.trace(p->entstate.origin, p->box_min, p->box_max, end, p, MASK_MONSTERSOLID, &tr);
        if (tr.ent != self) {
            if (irand(0, 2) != 0)
                continue;
            vec3_t to;
            VectorSubtract(self->entstate.origin, p->entstate.origin, to);
            const float d = VectorNormalize(to);
            if (DotProduct(dir, to) <= d / 600)
                continue;
            VectorMA(p->entstate.origin, d, dir, end);
            gi.trace(p->entstate.origin, p->box_min, p->box_max, end, p, MASK_MONSTERSOLID, &tr);
            if (tr.ent != self)
                continue;
        }
        vec3_t gone;
        VectorSubtract(tr.endpos, p->entstate.origin, gone);
        // Seconds until impact at constant speed: 300 units away at speed 600 gives 0.5.
        const float when = VectorLength(gone) / VectorLength(p->velocity);
        QPostMessage(self, GMSG_EVADE, PRI_DIRECTIVE, "eif", p, T_GetHitLocation(self, p, tr.endpos), when);
    }
}

// Switches to the given animation on the ground, or early while falling, when solid lies where the
// creature's bottom would be in half a second. At a fall speed of 200 that looks 100 units down.
// Gravity is not counted, and a rising creature is left alone.
void MG_CheckLanded(edict_s *self, float anim)
{
    if (self->groundentity) {
        SetAnim(self, static_cast<int>(anim));
        return;
    }
    if (self->velocity[2] >= 0)
        return;
    vec3_t p;
    VectorMA(self->entstate.origin, 0.5f, self->velocity, p);
    p[2] += self->box_min[2];
    if (gi.pointcontents(p) & CONTENTS_SOLID)
        SetAnim(self, static_cast<int>(anim));
}

// Each call adds to the velocity, so repeated frames accumulate speed. Note the argument order:
// forward, up, right.
void MG_InAirMove(edict_s *self, float fwd, float up_speed, float rgt)
{
    if (self->groundentity)
        return;
    vec3_t forward, right, up;
    AngleVectors(self->entstate.angles, forward, right, up);
    VectorMA(self->velocity, fwd, forward, self->velocity);
    VectorMA(self->velocity, up_speed, up, self->velocity);
    VectorMA(self->velocity, rgt, right, self->velocity);
}

// Restores the velocity LaunchHandOver parked, then reduces the stored copy to a bare direction:
// (288, 0, 224) becomes about (0.79, 0, 0.61). A second call without a new hand-over would
// therefore launch at a speed of only 1.
void M_LaunchJump(edict_s *self, float impact_after)
{
    monsterinfo_s &mi = self->monsterinfo;
    mi.impact_time = level.time + impact_after;
    VectorCopy(mi.jump_velocity, self->velocity);
    VectorNormalize(mi.jump_velocity);
}

void MG_ApplyJump(edict_s *self)
{
    M_LaunchJump(self, 0.5f);
    self->monsterinfo.aiflags &= ~AIF_JUMPING;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_jump, G_CALLBACK(LaunchHandOver), G_CALLBACK(MG_CheckJump), G_CALLBACK(MG_ExtraCheckJump),
            G_CALLBACK(MG_CheckEvade), G_CALLBACK(MG_CheckLanded), G_CALLBACK(MG_InAirMove), G_CALLBACK(MG_ApplyJump));
