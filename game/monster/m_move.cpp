// One creature step: turning toward the ideal yaw, the test that a box
// stands on ground, and the step mover with stair climbing and ledge and
// liquid refusal (walkers) or height keeping toward the goal (fliers and
// swimmers); and the plain mood the run action asks at every frame.
#include "m_monster.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>

namespace {

void Blocked(edict_s *self) { QPostMessage(self, GMSG_BLOCKED, PRI_DIRECTIVE, nullptr); }

void Trace(const vec3_t start, const edict_s *self, const vec3_t end, trace_s *tr)
{
    gi.trace(start, self->box_min, self->box_max, end, const_cast<edict_s *>(self), MASK_MONSTERSOLID, tr);
}

void LineDown(const vec3_t start, edict_s *self, float depth, trace_s *tr)
{
    vec3_t end = {start[0], start[1], start[2] - depth};
    gi.trace(start, vec3_origin, vec3_origin, end, self, MASK_MONSTERSOLID, tr);
}

// With an enemy the first try adds a height change toward the goal, and the second uses the plain
// target if the first was obstructed. A refusal over liquid ends both at once.
bool FlyOrSwim(edict_s *self, vec3_t move, const vec3_t target_in, bool relink)
{
    for (int attempt = 0; attempt < 2; attempt++) {
        vec3_t target;
        VectorCopy(target_in, target);
        if (attempt == 0 && self->enemy) {
            if (!self->goalentity)
                self->goalentity = self->enemy;
            const edict_s *goal = self->goalentity;
            const float    dz = self->entstate.origin[2] - goal->entstate.origin[2];
            if (!goal->client) {
                if (dz > 8)
                    target[2] -= 8;
                else if (dz > 0)
                    target[2] -= dz;
                else if (dz >= -8)
                    target[2] += dz;
                else
                    target[2] += 8;
            } else {
                // For a player the creature keeps a height band: it sinks 8 when more than 40
                // above, rises 8 when less than 30 above, and at 35 stays level. A swimmer rises
                // only with water_depth above 1.
                if (dz > 40)
                    target[2] -= 8;
                const bool flier = (self->entity_flags & FL_FLY) != 0;
                if ((flier || self->water_depth > 1) && dz < 30)
                    target[2] += 8;
            }
        }

        trace_s tr;
        Trace(self->entstate.origin, self, target, &tr);
        // One unit above the bottom of the box, where the creature would be after the move. A
        // flier still in dry air may not enter liquid there, and a swimmer may not leave it; a
        // flier already in water is free to move.
        vec3_t     probe = {tr.endpos[0], tr.endpos[1], tr.endpos[2] + self->box_min[2] + 1};
        const bool liquid = (gi.pointcontents(probe) & MASK_LIQUID) != 0;
        if ((self->entity_flags & FL_FLY) && self->water_depth == 0 && liquid) {
            Blocked(self);
            return false;
        }
        if ((self->entity_flags & FL_SWIM) && self->water_depth < 2 && !liquid) {
            Blocked(self);
            return false;
        }
        // Only a wholly free move is taken; a shortened one is not used up to the obstacle.
        if (tr.fraction == 1.0f) {
            VectorCopy(tr.endpos, self->entstate.origin);
            if (relink) {
                gi.linkentity(self);
                G_TouchTriggers(self);
            }
            return true;
        }
        // Without an enemy there was no height change, so a second try would repeat the same
        // trace.
        if (!self->enemy)
            return false;
    }
    (void)move;
    return false;
}

}  // namespace

// Turns the short way round by at most speed and returns the signed turn. From 350 to an ideal of
// 10 the difference is -340, which becomes 20; with speed 15 the angle goes to about 5 and 15 is
// returned. ideal must lie in the same 0 to 360 range as anglemod gives, or the equality test and
// the wrap fail.
float M_TurnToward(float &angle, float ideal, float speed)
{
    const float current = anglemod(angle);
    if (current == ideal)
        return 0;
    float move = ideal - current;
    if (ideal > current) {
        if (move >= 180)
            move -= 360;
    } else if (move <= -180) {
        move += 360;
    }
    move = std::clamp(move, -speed, speed);
    angle = anglemod(current + move);
    return move;
}

float M_ChangeYaw(edict_s *self) { return M_TurnToward(self->entstate.angles[YAW], self->ideal_yaw, self->yaw_speed); }

// Reads the box at entstate.origin, so a caller testing a new place must move the creature there
// first. The cheap point test settles flat ground; only when a corner is not over solid are traces
// made.
qboolean M_CheckBottom(edict_s *self)
{
    vec3_t mins, maxs;
    VectorAdd(self->entstate.origin, self->box_min, mins);
    VectorAdd(self->entstate.origin, self->box_max, maxs);

    // All four corners over solid ground: no trace needed.
    vec3_t start;
    start[2] = mins[2] - 1;
    bool solid = true;
    for (int x = 0; x <= 1 && solid; x++)
        for (int y = 0; y <= 1 && solid; y++) {
            start[0] = x ? maxs[0] : mins[0];
            start[1] = y ? maxs[1] : mins[1];
            if (gi.pointcontents(start) != CONTENTS_SOLID)
                solid = false;
        }
    if (solid)
        return true;

    start[0] = (mins[0] + maxs[0]) * 0.5f;
    start[1] = (mins[1] + maxs[1]) * 0.5f;
    start[2] = mins[2];
    trace_s tr;
    LineDown(start, self, 2 * STEPSIZE, &tr);
    if (tr.fraction == 1.0f)
        return false;
    // The floor under the centre is the measure for the corners: each must find ground no more
    // than STEPSIZE below it. A corner on higher ground passes.
    const float floor = tr.endpos[2];

    for (int x = 0; x <= 1; x++)
        for (int y = 0; y <= 1; y++) {
            start[0] = x ? maxs[0] : mins[0];
            start[1] = y ? maxs[1] : mins[1];
            LineDown(start, self, 2 * STEPSIZE, &tr);
            if (tr.fraction == 1.0f || floor - tr.endpos[2] > STEPSIZE)
                return false;
        }
    return true;
}

qboolean SV_movestep(edict_s *self, vec3_t move, qboolean relink)
{
    vec3_t target;
    VectorAdd(self->entstate.origin, move, target);
    // A base_scale of zero means no scaling. move is an array parameter, so the scaled values are
    // written into the caller's vector as well.
    if (self->monsterinfo.base_scale)
        VectorScale(move, self->monsterinfo.base_scale, move);

    if (self->entity_flags & (FL_FLY | FL_SWIM)) {
        vec3_t scaled;
        VectorAdd(self->entstate.origin, move, scaled);
        return FlyOrSwim(self, move, scaled, relink);
    }

    const float step = (self->monsterinfo.aiflags & AIF_NOSTEP) ? 1 : STEPSIZE;
    // The box is dropped from one step above the target to one step below it, so a single trace
    // both climbs and descends stairs. AIF_NOSTEP cuts this to one unit each way.
    vec3_t      start = {target[0], target[1], target[2] + step};
    vec3_t      end = {target[0], target[1], target[2] - step};
    trace_s     tr;
    Trace(start, self, end, &tr);
    if (tr.allsolid) {
        Blocked(self);
        return false;
    }
    // Raised by a step the box may touch a low ceiling, so the trace is tried again from the
    // target height before the move is refused.
    if (tr.startsolid) {
        Trace(target, self, end, &tr);
        if (tr.allsolid || tr.startsolid) {
            Blocked(self);
            return false;
        }
    }

    if (self->water_depth == 0) {
        // The probe sits at 40 percent of the box height: for a box from -24 to 32 that is 22.4
        // above the feet. A dry walker refuses deeper liquid without a blocked message; one
        // already in water is not tested.
        vec3_t probe = {tr.endpos[0], tr.endpos[1],
                        tr.endpos[2] + self->box_min[2] + (self->box_max[2] - self->box_min[2]) * 0.4f};
        if (gi.pointcontents(probe) & MASK_LIQUID)
            return false;
    }

    // Nothing was hit down to a step below the target, so this is a ledge. Only a creature marked
    // as partly on ground may go over it.
    if (tr.fraction == 1.0f) {
        if (!(self->entity_flags & FL_PARTIALGROUND)) {
            Blocked(self);
            return false;
        }
        VectorAdd(self->entstate.origin, move, self->entstate.origin);
    } else {
        vec3_t old;
        // M_CheckBottom looks at the present origin, so the move is made first and the old place
        // kept to go back to.
        VectorCopy(self->entstate.origin, old);
        VectorCopy(tr.endpos, self->entstate.origin);
        if (!M_CheckBottom(self)) {
            if (!(self->entity_flags & FL_PARTIALGROUND)) {
                VectorCopy(old, self->entstate.origin);
                Blocked(self);
                return false;
            }
        } else {
            // Full footing ends the partial state, so the next ledge is refused again.
            self->entity_flags &= ~FL_PARTIALGROUND;
            self->groundentity = tr.ent;
            self->ground_link_count = tr.ent ? tr.ent->link_count : 0;
        }
    }

    if (relink) {
        // Linking comes first, because the triggers are looked up by the bounds it refreshes.
        gi.linkentity(self);
        G_TouchTriggers(self);
    }
    return true;
}

qboolean M_walkmove(edict_s *self, float yaw, float dist)
{
    // A walker in the air has nothing to push against; fliers and swimmers need no ground.
    if (!self->groundentity && !(self->entity_flags & (FL_FLY | FL_SWIM)))
        return false;
    // yaw is in degrees: 90 with a distance of 8 gives a move of about (0, 8, 0).
    const float r = yaw * static_cast<float>(M_PI) / 180;
    vec3_t      move = {std::cos(r) * dist, std::sin(r) * dist, 0};
    return SV_movestep(self, move, true);
}

qboolean M_movetoside(edict_s *self, float yaw, float dist) { return M_walkmove(self, yaw, dist); }

// Lets SV_movestep accept poor footing until M_CheckBottom next succeeds there and clears the
// flag.
void SV_FixCheckBottom(edict_s *self) { self->entity_flags |= FL_PARTIALGROUND; }

// Callbacks a saved game may name.
G_CALLBACKS(m_move, G_CALLBACK(M_CheckBottom), G_CALLBACK(SV_movestep), G_CALLBACK(M_walkmove), G_CALLBACK(Blocked),
            G_CALLBACK(M_movetoside), G_CALLBACK(SV_FixCheckBottom));
