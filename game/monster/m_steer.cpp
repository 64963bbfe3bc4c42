// Goal steering: one animation frame's walk toward the creature's goal point,
// and what a blocked creature does instead (bump into melee, wake a sleeping
// neighbour, jump, slide along the wall or take a timed detour). Also the run
// and charge actions, and the straight-line path and shot tests.
#include "m_monster.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned WADES_OR_SWIMS = FL_SWIM | FL_INWATER | FL_AMPHIBIAN;

bool IsWorld(const edict_s *ent) { return ent && ent->classname && !strcmp(ent->classname, "worldspawn"); }

float StepHeight(const edict_s *self) { return self->class_id == CID_TRIAL_BEAST ? 54 : STEPSIZE; }

// Expects self->enemy to be set; Steer calls it after matching the blocker with the enemy.
// AIF_FLEEING counts just until flee_until has passed.
bool MayBumpAttack(const edict_s *self)
{
    const monsterinfo_s &mi = self->monsterinfo;
    if (mi.aiflags & (AIF_COWARD | AIF_NOMELEE))
        return false;
    if ((mi.aiflags & AIF_FLEEING) && level.time <= mi.flee_until)
        return false;
    if (mi.ai_mood_flags & MOODF_NAVIGATE)
        return false;
    return ClassReceives(self, GMSG_MELEE) && infront(self, self->enemy);
}

// The yaw opposite to the ideal one is a first choice, which WallSlide replaces: an ideal yaw of
// 90 gives 270.
void StartDetour(edict_s *self, float seconds)
{
    self->monsterinfo.dir_change_time = level.time + seconds;
    self->monsterinfo.best_move_yaw = anglemod(self->ideal_yaw + 180);
}

// Turns as step 4 of the steering asks; false when the frame is spent on the
// turn. `scale` gets the share of the yaw speed the turn used.
bool Turn(edict_s *self, float &scale)
{
    // dir_change_time holds three states: -1 while the creature turns back to its ideal yaw on the
    // spot, a future time while a detour runs, and anything else for normal steering.
    monsterinfo_s &mi = self->monsterinfo;
    float          turn = 0;
    if (mi.dir_change_time == -1) {
        turn = MG_ChangeWhichYaw(self, true);
        if (std::fabs(turn) >= 1)
            return false;
        mi.dir_change_time = 0;
    } else if (mi.dir_change_time > level.time) {
        // Ends a detour early once the creature faces along it and a test move toward the ideal
        // yaw succeeds. If the turn back is still a degree or more, -1 makes the following frames
        // finish it before walking on.
        if (EqualAngle(self->entstate.angles[YAW], mi.best_move_yaw, 5) &&
            MG_TestMove(self, self->ideal_yaw, self->yaw_speed)) {
            turn = MG_ChangeWhichYaw(self, true);
            if (std::fabs(turn) >= 1) {
                mi.dir_change_time = -1;
                return false;
            }
            mi.dir_change_time = 0;
        } else {
            turn = MG_ChangeWhichYaw(self, false);
        }
    } else {
        turn = MG_ChangeWhichYaw(self, true);
    }
    // With a yaw speed of 20, a turn of 10 gives 0.4 and a full turn 0.8. A yaw speed of zero
    // gives 0 and avoids the division.
    scale = self->yaw_speed ? std::fabs(turn) / self->yaw_speed * 0.8f : 0;
    return true;
}

void WallSlide(edict_s *self, const trace_s &tr, float dist, bool air, float blocked_detour_yaw)
{
    monsterinfo_s &mi = self->monsterinfo;
    const float    saved_speed = self->yaw_speed;
    vec3_t         forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // Turns faster the more squarely the wall was hit: 2.25 times the yaw speed head-on, 1.25
    // times when grazing. The saved speed must be restored at the end, or the boost would build up
    // from call to call.
    self->yaw_speed *= 1.25f - std::min(0.0f, DotProduct(tr.plane.normal, forward));

    vec3_t normal_angles, right;
    vectoangles(tr.plane.normal, normal_angles);
    AngleVectors(normal_angles, nullptr, right, nullptr);
    // Of the two directions along the wall, takes the one nearer to where the creature faces. The
    // random flip after it sometimes sends it the other way.
    if (DotProduct(right, forward) <= 0)
        VectorNegate(right, right);
    if (irand(0, 10) <= 2)
        VectorNegate(right, right);
    mi.best_move_yaw = vectoyaw(right);
    // That direction has just failed as a detour, so the opposite one is used.
    if (blocked_detour_yaw >= 0 && EqualAngle(mi.best_move_yaw, blocked_detour_yaw, 1)) {
        VectorNegate(right, right);
        mi.best_move_yaw = vectoyaw(right);
    }

    vec3_t mins, maxs;
    VectorCopy(self->box_min, mins);
    VectorCopy(self->box_max, maxs);
    // Lifting the floor of the box keeps ledges the creature can step over from blocking the
    // probe. The cap leaves the box at least one unit high.
    if (!air)
        mins[2] = std::min(mins[2] + StepHeight(self), maxs[2] - 1);
    const float saved_yaw = self->entstate.angles[YAW];

    // The probe really turns the creature, so a failed one must be undone with saved_yaw before
    // the next. The tested distance shrinks with the turn: at `dist` 10, a full turn leaves about
    // 2 units.
    auto probe = [&]() {
        const float turn = MG_ChangeWhichYaw(self, false);
        const float s = self->yaw_speed ? std::fabs(turn) / self->yaw_speed * 0.8f : 0;
        vec3_t      end;
        VectorMA(self->entstate.origin, dist - dist * s, right, end);
        trace_s t;
        gi.trace(self->entstate.origin, mins, maxs, end, self, MASK_OPAQUE, &t);
        return t.fraction == 1.0f && !t.allsolid && !t.startsolid;
    };
    if (!probe()) {
        VectorNegate(right, right);
        mi.best_move_yaw = vectoyaw(right);
        self->entstate.angles[YAW] = saved_yaw;
        if (!probe()) {
            // Both directions along the wall are blocked, so the creature turns to face away from
            // it.
            mi.best_move_yaw = normal_angles[YAW];
            self->entstate.angles[YAW] = saved_yaw;
            MG_ChangeWhichYaw(self, false);
        }
    }
    self->yaw_speed = saved_speed;
}

// True means the frame was put to use by a move, a turn, a jump or an attack; false means the
// creature was blocked or could not steer. ai_run hands a false result to the class's run_blocked
// hook.
qboolean Steer(edict_s *self, float dist, bool air)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (!air && !self->groundentity && !(self->entity_flags & (FL_FLY | FL_SWIM)))
        return false;
    if (self->class_id != CID_GORGON)
        MG_FaceGoal(self, false);

    if (!EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, self->yaw_speed)) {
        vec3_t d;
        VectorSubtract(mi.nav_goal, self->entstate.origin, d);
        const float D = VectorLength(d);
        // Close to the goal and not yet facing it, the creature turns in place; walking on could
        // make it circle the goal. For a box_max[0] of 16 and a `dist` of 10, the limit is 50
        // toward a buoy and 52 toward an enemy of the same width.
        float       limit = -1;
        if (mi.buoy_mode == 1 || mi.ai_mood == MOOD_NAVIGATE)
            limit = self->box_max[0] + 24 + dist;
        else if (self->enemy)
            limit = self->box_max[0] + self->enemy->box_max[0] + 2 * dist;
        if (limit >= 0 && D < limit) {
            MG_ChangeYaw(self);
            return true;
        }
    }

    // Has to be read before Turn(), which may reset dir_change_time.
    const bool detour_was_running = mi.dir_change_time > level.time;
    float      scale = 0;
    if (!Turn(self, scale))
        return true;

    trace_s tr;
    if (air) {
        vec3_t goal;
        if (!MG_GetGoalPos(self, goal))
            return false;
        tr = MG_AirMove(self, goal, dist);
    } else {
        tr = MG_WalkMove(self, self->entstate.angles[YAW], dist);
    }
    if (tr.moved)
        return true;
    // This class keeps the partial move up to the obstacle. It must be relinked after its origin
    // changes so that traces find it at the new place.
    if (self->class_id == CID_TRIAL_BEAST && tr.fraction < 1 && !air) {
        VectorCopy(tr.endpos, self->entstate.origin);
        gi.linkentity(self);
    }

    // -1 stands for no failed detour. A detour that was blocked while the creature already faced
    // along it is ended, and its yaw goes to WallSlide so the same way is not picked again.
    float blocked_detour_yaw = -1;
    if (detour_was_running && EqualAngle(self->entstate.angles[YAW], mi.best_move_yaw, 0)) {
        blocked_detour_yaw = mi.best_move_yaw;
        mi.dir_change_time = 0;
    }

    edict_s *hit = tr.ent;
    if (hit && !IsWorld(hit)) {
        if (hit == self->enemy && MayBumpAttack(self)) {
            QPostMessage(self, GMSG_MELEE, PRI_DIRECTIVE, nullptr);
            return true;
        }
        // A living creature that has no enemy, is not awake and is not set to ambush gets this
        // one's client enemy when bumped.
        if ((hit->server_flags & SVF_MONSTER) && !hit->enemy && hit->health > 0 && !hit->monsterinfo.awake &&
            !(hit->spawnflags & MSF_AMBUSH) && self->enemy && self->enemy->client) {
            hit->enemy = self->enemy;
            FoundTarget(hit, false);
        }
        if (level.time >= mi.dir_change_time) {
            StartDetour(self, flrand(0.5f, 1.2f));
            MG_NewDir(self, dist);
        }
        return false;
    }

    if (!air) {
        // The harder the creature turned, the further the move must have got before a jump is
        // tried. With `scale` at 0.4 the fraction must be 0.9; at 0.8 it would have to be 1.3, so
        // a full turn rules the jump out except for CID_ASSASSIN.
        if ((tr.fraction >= scale + 0.5f || self->class_id == CID_ASSASSIN) && !tr.allsolid && !tr.startsolid &&
            !(self->spawnflags & MSF_FIXED)) {
            if (MG_CheckJump(self))
                return true;
            if (self->class_id == CID_ASSASSIN && MG_ExtraCheckJump(self))
                return true;
        }
        // At least half the step was open, so a new direction is enough and no wall slide is
        // tried. A detour still running is left alone.
        if (tr.fraction >= 0.5f) {
            if (level.time >= mi.dir_change_time) {
                StartDetour(self, flrand(1, 2));
                MG_NewDir(self, dist);
            }
            return false;
        }
    }

    if (mi.dir_change_time > level.time)
        return false;
    StartDetour(self, (IsWorld(hit) || irand(0, 10) <= 5) ? flrand(1, 2) : flrand(0.5f, 1.25f));

    // A slide needs a surface normal and a creature facing its ideal yaw within 5 degrees.
    // Otherwise the detour just started is cancelled and MG_NewDir chooses.
    if (VectorLength(tr.plane.normal) > 0 && EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, 5)) {
        WallSlide(self, tr, dist, air, blocked_detour_yaw);
        return false;
    }
    mi.dir_change_time = 0;
    MG_NewDir(self, dist);
    return false;
}

void CheckEvadeIfAnswered(edict_s *self)
{
    if (self->class_id != CID_ASSASSIN && ClassReceives(self, GMSG_EVADE))
        MG_CheckEvade(self);
}

bool SolidBelow(const vec3_t p, float drop)
{
    vec3_t q = {p[0], p[1], p[2] - drop};
    return gi.pointcontents(q) & CONTENTS_SOLID;
}

// The straight path test shared by the enemy and spot forms.
qboolean ClearPath(edict_s *self, const vec3_t goal, bool to_enemy)
{
    vec3_t mins;
    VectorCopy(self->box_min, mins);
    // Raises the floor of the box by 18 units so that low steps do not stop the trace.
    mins[2] += 18;
    trace_s tr;
    gi.trace(self->entstate.origin, mins, self->box_max, goal, self, MASK_OPAQUE, &tr);
    if (tr.ent && tr.ent == self->enemy)
        return true;
    if (tr.allsolid || tr.startsolid)
        return false;
    // Stopping short is accepted within 48 units of the goal, provided the goal can be seen.
    if (tr.fraction < 1) {
        vec3_t d;
        VectorSubtract(tr.endpos, goal, d);
        if (VectorLength(d) > 48)
            return false;
        if (to_enemy ? !visible(self, self->enemy) : !visible_pos(self, goal))
            return false;
    }

    // Creatures that fly, float or are off the ground need no floor under the path, so the ground
    // check below is skipped.
    if (!self->groundentity || (self->entity_flags & FL_FLY) || self->movetype == PHYSICSTYPE_FLY ||
        self->gravity_scale == 0 || self->class_id == CID_GORGON)
        return true;
    if (to_enemy) {
        const bool enemy_wet = (self->enemy->entity_flags & FL_INWATER) != 0;
        if (enemy_wet && (self->entity_flags & WADES_OR_SWIMS))
            return true;
    } else if ((self->entity_flags & FL_INWATER) && (gi.pointcontents(goal) & MASK_LIQUID)) {
        return true;
    }

    vec3_t from;
    if (to_enemy) {
        for (int i = 0; i < 3; i++)
            from[i] = (self->abs_min[i] + self->abs_max[i]) * 0.5f;
    } else {
        VectorCopy(self->entstate.origin, from);
    }
    vec3_t dir;
    VectorSubtract(goal, from, dir);
    dir[2] = 0;
    const float length = VectorNormalize(dir);
    const float feet = self->entstate.origin[2] + self->box_min[2];
    // Samples the path every 8 units at the height of the feet; a length of 20 is checked at 0, 8
    // and 16. One sample with nothing solid 3 or 16 units below fails the path as a gap.
    for (float s = 0; s < length; s += 8) {
        vec3_t p = {from[0] + dir[0] * s, from[1] + dir[1] * s, feet};
        if (!SolidBelow(p, 3) && !SolidBelow(p, 16))
            return false;
    }
    return true;
}

}  // namespace

qboolean MG_MoveToGoal(edict_s *self, float dist) { return Steer(self, dist, false); }

qboolean MG_SwimFlyToGoal(edict_s *self, float dist) { return Steer(self, dist, true); }

void ai_run(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    const bool     buoys = (mi.aiflags & AIF_USEBUOYS) && !BuoysDeactivated();
    if (!buoys) {
        if ((mi.aiflags & AIF_COWARD) || ((mi.aiflags & AIF_FLEEING) && level.time <= mi.flee_until)) {
            ai_flee(self, dist);
            return;
        }
        // Without buoys there is nowhere to run to once the target is gone.
        if (!M_ValidTarget(self, self->enemy)) {
            QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
            return;
        }
    }
    // The flag stays set until MG_GoToRandomBuoy finds a route and clears it. Until then the
    // creature flees and asks again on the next run frame.
    if (mi.ai_mood_flags & MOODF_NO_WANDER_ROUTE) {
        if (!MG_GoToRandomBuoy(self)) {
            ai_flee(self, dist);
            return;
        }
        mi.buoy_mode = 1;
    }
    // Must come before the move below, so that the walk uses the goal chosen in this frame.
    // navigate_time keeps planning to once per FRAMETIME.
    if (buoys && !(mi.aiflags & AIF_HUNT_DIRECT) && level.time >= mi.navigate_time) {
        MG_BuoyNavigate(self);
        mi.navigate_time = level.time + FRAMETIME;
    }
    if (mi.aiflags & AIF_HOLD_POSITION) {
        ai_face_goal(self);
        return;
    }
    if (dist && !(self->spawnflags & MSF_FIXED) && !MG_MoveToGoal(self, dist))
        if (const classhooks_s *h = M_Hooks(self); h && h->run_blocked)
            h->run_blocked(self);  // the plague ssithra's jump or dive
    CheckEvadeIfAnswered(self);
}

// Heads straight for the enemy without buoys or detours, and a blocked step has no further effect.
void mg_ai_charge(edict_s *self, float dist)
{
    if (!self->enemy)
        return;
    vec3_t d;
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    MG_ChangeYaw(self);
    if (dist)
        MG_BoolWalkMove(self, self->entstate.angles[YAW], dist);
    CheckEvadeIfAnswered(self);
}

qboolean MG_CheckClearPathToEnemy(edict_s *self)
{
    if (!self->enemy)
        return false;
    return ClearPath(self, self->enemy->entstate.origin, true);
}

qboolean MG_CheckClearPathToSpot(edict_s *self, const vec3_t spot) { return ClearPath(self, spot, false); }

// Besides the enemy, rats and damageable things other than monsters with less than 50 health may
// stand in the line of fire. Other monsters hold the shot back.
qboolean MG_OK_ToShoot(const edict_s *self, const edict_s *hit)
{
    if (!hit)
        return false;
    if (hit == self->enemy)
        return true;
    if (!hit->takedamage)
        return false;
    return hit->class_id == CID_RAT || (!(hit->server_flags & SVF_MONSTER) && hit->health < 50);
}

qboolean MG_CheckClearShotToEnemy(edict_s *self)
{
    if (!self->enemy)
        return false;
    vec3_t eyes;
    VectorCopy(self->entstate.origin, eyes);
    eyes[2] += self->eye_height;
    trace_s tr;
    // A line without width from the eyes to the enemy's origin; whatever it meets first decides.
    gi.trace(eyes, vec3_origin, vec3_origin, self->enemy->entstate.origin, self, MASK_MONSTERSOLID, &tr);
    return MG_OK_ToShoot(self, tr.ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_steer, G_CALLBACK(StartDetour), G_CALLBACK(WallSlide), G_CALLBACK(Steer),
            G_CALLBACK(CheckEvadeIfAnswered), G_CALLBACK(ClearPath), G_CALLBACK(ai_run), G_CALLBACK(mg_ai_charge),
            G_CALLBACK(MG_CheckClearPathToEnemy), G_CALLBACK(MG_CheckClearShotToEnemy), G_CALLBACK(MG_MoveToGoal),
            G_CALLBACK(MG_SwimFlyToGoal), G_CALLBACK(MG_CheckClearPathToSpot));
