// One creature step through the world and the choices around it: the ground
// test under the box's corners, the walking, flying and swimming step, the
// yaw turn, the point a creature steers for, and the detour direction when
// the straight way is blocked. Only the creature's own origin, yaw, ground
// and steering fields change here.
#include "m_monster.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cmath>

namespace {

// For this creature the downward sweep in MG_MoveStep runs from 54 units above the destination to
// 54 below it, 108 in all.
constexpr float TRIAL_BEAST_STEP = 54;

// Only a change in the count matters, so it is never reset. MG_NewDir reads it before and after a
// trial step.
unsigned blocked_posts;  // how many refusals have been posted, to tell whether a trial posted one

void Blocked(edict_s *self)
{
    blocked_posts++;
    QPostMessage(self, GMSG_BLOCKED, PRI_DIRECTIVE, nullptr);
}

void BoxTrace(edict_s *self, const vec3_t start, const vec3_t end, int mask, trace_s *tr)
{
    gi.trace(start, self->box_min, self->box_max, end, self, mask, tr);
}

bool Liquid(const vec3_t p) { return (gi.pointcontents(p) & MASK_LIQUID) != 0; }

// Call this after the origin has changed: the entity is linked at its new place before triggers
// are tested there.
void Link(edict_s *self, bool touch)
{
    gi.linkentity(self);
    if (touch)
        G_TouchTriggers(self);
}

// AIF_NOSTEP is tested first, so it holds even the trial beast to one unit. MG_MoveStep uses the
// result both as the climb and as the drop it accepts.
float StepHeight(const edict_s *self)
{
    if (self->monsterinfo.aiflags & AIF_NOSTEP)
        return 1;
    return self->class_id == CID_TRIAL_BEAST ? TRIAL_BEAST_STEP : STEPSIZE;
}

// Makes up to two tries: the first bends the move towards the goal's height, the second takes it
// as given. A free path changes the origin even when relink is false; relink decides only linking
// and triggers. Since moved stays 0, success has to be read from the fraction.
trace_s FlyOrSwimStep(edict_s *self, const vec3_t move, qboolean relink)
{
    trace_s tr{};
    for (int attempt = 0; attempt < 2; attempt++) {
        vec3_t target;
        VectorAdd(self->entstate.origin, move, target);
        if (attempt == 0 && self->enemy) {
            if (!self->goalentity)
                self->goalentity = self->enemy;
            const float dz = self->entstate.origin[2] - self->goalentity->entstate.origin[2];
            // Against a player the flier settles into a band 30 to 40 units above the player's
            // origin. At dz 50 it sinks 8, at dz 20 it rises 8, and at dz 35 neither test holds,
            // so the height stays. A swimmer in water no deeper than 1 is not raised.
            if (self->goalentity->client) {
                if (dz > 40)
                    target[2] -= 8;
                if (!((self->entity_flags & FL_SWIM) && self->water_depth <= 1) && dz < 30)
                    target[2] += 8;
            } else if (dz > 8) {
                // Other goals are matched in height, at most 8 units a step. A dz of 20 lowers the
                // target by 8, while a dz of 5 or -5 closes the gap exactly.
                target[2] -= 8;
            } else if (dz > 0) {
                target[2] -= dz;
            } else if (dz < -8) {
                target[2] += 8;
            } else {
                target[2] -= dz;
            }
        }

        BoxTrace(self, self->entstate.origin, target, MASK_MONSTERSOLID, &tr);
        tr.moved = 0;
        // The probe sits one unit above the bottom of the box where the trace ended, so it tells
        // whether the feet would be in liquid.
        vec3_t     probe = {tr.endpos[0], tr.endpos[1], tr.endpos[2] + self->box_min[2] + 1};
        const bool liquid = Liquid(probe);
        // Fliers may not enter liquid and swimmers may not leave it. The depth tests limit this to
        // a flier still dry and a swimmer already at the surface, so a flier that is in water can
        // still get out. Either refusal ends the step without the second try.
        if ((self->entity_flags & FL_FLY) && self->water_depth == 0 && liquid) {
            Blocked(self);
            return tr;
        }
        if ((self->entity_flags & FL_SWIM) && self->water_depth <= 1 && !liquid) {
            Blocked(self);
            return tr;
        }
        if (tr.fraction == 1.0f) {
            // Callers of an air step see the new origin; the moved flag stays clear.
            VectorCopy(tr.endpos, self->entstate.origin);
            if (relink)
                Link(self, true);
            return tr;
        }
        // With no enemy the first try was already the plain move, so a second would only repeat
        // it.
        if (!self->enemy)
            return tr;
    }
    return tr;
}

}  // namespace

// Ground fails only when both corners of one side of the box hang free; a single free corner or
// two diagonal ones still pass. Cheap point tests settle most of the flat cases, and traces run
// only when those leave a side open.
qboolean MG_CheckBottom(edict_s *self)
{
    if (const classhooks_s *h = M_Hooks(self); h && h->check_bottom)
        return h->check_bottom(self);  // the trial beast's own ground test

    vec3_t mins, maxs;
    // The tested footprint is three quarters of the box, capped at 16 units each way: a half-width
    // of 16 gives 12, and one of 32 gives 24, cut to 16.
    for (int i = 0; i < 2; i++) {
        mins[i] = std::max(self->box_min[i] * 0.75f, -16.0f);
        maxs[i] = std::min(self->box_max[i] * 0.75f, 16.0f);
    }
    // What the cap takes off a wide box is added to the probe's depth. With box_max[0] at 32 the
    // corner lies at 16, so the probe goes 16 units deeper than STEPSIZE.
    const float depth = STEPSIZE + std::max(0.0f, self->box_max[0] - maxs[0]);
    const float bottom = self->entstate.origin[2] + self->box_min[2];

    vec3_t corner[4];
    // Bit 1 of the index picks the x side and bit 0 the y side. The edge table depends on this
    // numbering: 0 and 1 share the low x side, while 0 and 3 are diagonal and so not listed.
    for (int c = 0; c < 4; c++) {
        corner[c][0] = self->entstate.origin[0] + ((c & 2) ? maxs[0] : mins[0]);
        corner[c][1] = self->entstate.origin[1] + ((c & 1) ? maxs[1] : mins[1]);
        corner[c][2] = bottom - 1;
    }
    bool held[4];
    for (int c = 0; c < 4; c++)
        held[c] = gi.pointcontents(corner[c]) == CONTENTS_SOLID;

    static constexpr int edges[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    bool                 open_edge = false;
    for (const auto &e : edges)
        open_edge |= !held[e[0]] && !held[e[1]];
    if (!open_edge)
        return true;

    // An untraced corner is not yet known to be open, since the point test looked just one unit
    // down. A side therefore counts as open only once both its corners have been tested and found
    // free.
    bool tested[4] = {};
    for (int c = 0; c < 4; c++) {
        if (held[c]) {
            tested[c] = true;
            continue;
        }
        vec3_t  start = {corner[c][0], corner[c][1], bottom};
        vec3_t  end = {start[0], start[1], bottom - depth + 1};
        trace_s tr;
        gi.trace(start, vec3_origin, vec3_origin, end, self, MASK_MONSTERSOLID, &tr);
        held[c] = tr.fraction < 1.0f;
        tested[c] = true;
        if (held[c])
            continue;
        for (const auto &e : edges) {
            const int other = e[0] == c ? e[1] : e[1] == c ? e[0] : -1;
            if (other >= 0 && tested[other] && !held[other])
                return false;
        }
    }
    return true;
}

// Takes one step for a walker and hands fliers and swimmers on. The box is swept down at the
// destination, so a single trace finds stairs up, stairs down and ledges. Read moved for the
// outcome: fraction 1 here means that no floor was found.
trace_s MG_MoveStep(edict_s *self, vec3_t move, qboolean relink)
{
    monsterinfo_s &mi = self->monsterinfo;
    // A scale of zero means unscaled, not motionless. The vector is an array parameter, so scaling
    // it also changes the caller's copy.
    if (mi.move_scale)
        VectorScale(move, mi.move_scale, move);
    if (self->entity_flags & (FL_FLY | FL_SWIM))
        return FlyOrSwimStep(self, move, relink);

    vec3_t saved;
    VectorCopy(self->entstate.origin, saved);
    const float step = StepHeight(self);
    const int   mask = self->class_id == CID_TRIAL_BEAST ? MASK_OPAQUE : MASK_MONSTERSOLID;
    const bool  wades = (self->entity_flags & FL_AMPHIBIAN) != 0;

    // With a step of 54 and an origin at height 100, the box is swept from 154 down to 46 at the
    // new x and y.
    vec3_t start, end;
    VectorAdd(self->entstate.origin, move, start);
    start[2] += step;
    VectorCopy(start, end);
    end[2] -= 2 * step;
    trace_s tr;
    BoxTrace(self, start, end, mask, &tr);
    tr.moved = 0;
    if (tr.allsolid) {
        Blocked(self);
        return tr;
    }
    // Starting in solid at step height may only mean a low ceiling, so the sweep is tried again
    // from the creature's present height.
    if (tr.startsolid) {
        start[2] -= step;
        BoxTrace(self, start, end, mask, &tr);
        tr.moved = 0;
        if ((tr.allsolid || tr.startsolid) && !(tr.ent && tr.ent->client)) {
            Blocked(self);
            return tr;
        }
    }

    if (self->water_depth == 0 && !wades) {
        // The probe lies 40 percent up the box, so shallow water does not stop the creature. For a
        // box from -24 to 32 that is 22.4 above its bottom. One already in water skips this test
        // and can walk out.
        vec3_t probe = {tr.endpos[0], tr.endpos[1],
                        tr.endpos[2] + self->box_min[2] + 0.4f * (self->box_max[2] - self->box_min[2])};
        if (Liquid(probe))
            return tr;  // a creature that cannot wade turns back silently
    }

    // The full sweep met nothing, so the floor is more than a step down. Creatures allowed to go
    // over keep their height and lose their ground entity instead of being put at the sweep's
    // lower end.
    if (tr.fraction == 1.0f) {
        const bool may_fall = (self->entity_flags & FL_PARTIALGROUND) || (self->server_flags & SVF_STEP_OFF_EDGES) ||
                              self->class_id == CID_TRIAL_BEAST || (wades && Liquid(start));
        if (!may_fall) {
            Blocked(self);
            return tr;
        }
        VectorAdd(self->entstate.origin, move, self->entstate.origin);
        self->groundentity = nullptr;
        if (relink)
            Link(self, true);
        else
            VectorCopy(saved, self->entstate.origin);
        tr.moved = 1;
        return tr;
    }

    // The origin must be set before the ground test, because MG_CheckBottom reads it from the
    // creature. If the test fails, the saved origin is put back below.
    VectorCopy(tr.endpos, self->entstate.origin);
    if ((wades && Liquid(tr.endpos)) || MG_CheckBottom(self)) {
        self->entity_flags &= ~FL_PARTIALGROUND;
        self->groundentity = tr.ent;
        self->ground_link_count = tr.ent ? tr.ent->link_count : 0;
        if (relink)
            Link(self, true);
        else
            VectorCopy(saved, self->entstate.origin);
        tr.moved = 1;
        return tr;
    }
    if ((self->entity_flags & FL_PARTIALGROUND) || (self->server_flags & SVF_STEP_OFF_EDGES)) {
        if (relink)
            Link(self, true);
        tr.moved = 1;
        return tr;
    }
    VectorCopy(saved, self->entstate.origin);
    Blocked(self);
    return tr;
}

// Yaw is in degrees. When the step fails, a level trace from the creature replaces the result, so
// the caller gets the obstacle ahead and not the outcome of the downward sweep.
trace_s MG_WalkMove(edict_s *self, float yaw, float dist)
{
    const float r = yaw * static_cast<float>(M_PI) / 180;
    vec3_t      move = {std::cos(r) * dist, std::sin(r) * dist, 0};
    trace_s     tr{};
    // A held creature reports a clear path with moved at 0, so callers must not take fraction 1
    // for a step made.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        tr.fraction = 1;
        VectorCopy(self->entstate.origin, tr.endpos);
        return tr;
    }
    // MG_MoveStep may scale the vector in place; the copy keeps the obstacle trace at the distance
    // asked for.
    vec3_t wanted;
    VectorCopy(move, wanted);
    tr = MG_MoveStep(self, move, true);
    if (tr.moved)
        return tr;
    vec3_t end;
    VectorAdd(self->entstate.origin, wanted, end);
    BoxTrace(self, self->entstate.origin, end, MASK_MONSTERSOLID, &tr);
    tr.moved = 0;
    return tr;
}

// The same step without the report of what stood in the way, which only
// callers that look at the fraction or the entity need.
qboolean MG_BoolWalkMove(edict_s *self, float yaw, float dist)
{
    if (self->monsterinfo.aiflags & AIF_HELD)
        return false;
    const float r = yaw * static_cast<float>(M_PI) / 180;
    vec3_t      move = {std::cos(r) * dist, std::sin(r) * dist, 0};
    return MG_MoveStep(self, move, true).moved != 0;
}

// Passing false for relink makes this a trial that neither links the creature nor touches
// triggers. Unlike MG_BoolWalkMove, it does not look at AIF_HELD.
qboolean MG_TestMove(edict_s *self, float yaw, float dist)
{
    const float r = yaw * static_cast<float>(M_PI) / 180;
    vec3_t      move = {std::cos(r) * dist, std::sin(r) * dist, 0};
    return MG_MoveStep(self, move, false).moved != 0;
}

// Moves as far towards the point as the path allows, and a partial move counts. More than one
// percent of dist must be free: for 200 units, more than 2. The distance is not cut short at the
// point, and triggers are not touched.
trace_s MG_AirMove(edict_s *self, const vec3_t point, float dist)
{
    vec3_t dir, end;
    VectorSubtract(point, self->entstate.origin, dir);
    VectorNormalize(dir);
    VectorMA(self->entstate.origin, dist, dir, end);
    trace_s tr;
    BoxTrace(self, self->entstate.origin, end, MASK_MONSTERSOLID, &tr);
    tr.moved = 0;
    if (!tr.allsolid && !tr.startsolid && tr.fraction > 0.01f) {
        VectorCopy(tr.endpos, self->entstate.origin);
        gi.linkentity(self);
        tr.moved = 1;
    }
    return tr;
}

void MG_FlyPush(edict_s *self, float forward, float right, float up)
{
    vec3_t f, r, u;
    AngleVectors(self->entstate.angles, f, r, u);
    VectorMA(self->velocity, forward, f, self->velocity);
    VectorMA(self->velocity, right, r, self->velocity);
    VectorMA(self->velocity, up, u, self->velocity);
    // The extra upward speed helps a creature standing on something to leave the ground.
    if (self->groundentity)
        self->velocity[2] += 32;
}

void MG_BankToEnemy(edict_s *self, float limit, bankclamp_t clamp)
{
    if (!self->enemy)
        return;
    vec3_t forward, to, d;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, to);
    VectorNormalize(to);
    VectorSubtract(self->enemy->entstate.origin, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    // The turn is made first, so the bank below follows what is left of it.
    M_ChangeYaw(self);
    // The short way round: a turn across north banks no harder than any other.
    float turn = anglemod(self->ideal_yaw - self->entstate.angles[YAW]);
    if (turn > 180)
        turn -= 360;
    float &roll = self->entstate.angles[ROLL];
    // Once the rest fits in a single turn, the roll fades by a quarter a call: 20, 15, 11.25.
    if (std::fabs(turn) <= self->yaw_speed) {
        roll *= 0.75f;
        return;
    }
    // A quarter of the remaining turn goes into the roll, so 60 degrees left adds 15. With the
    // enemy behind, the sign is dropped: -120 adds 30.
    const float change = (DotProduct(forward, to) < 0 ? std::fabs(turn) : turn) * 0.25f;
    roll += change;
    if (clamp == BANK_CLAMP_BOTH_SIDES)
        roll = std::clamp(roll, -limit, limit);
    else
        roll = change <= 0 ? std::max(roll, -limit) : std::min(roll, limit);
}

void MG_LevelOut(edict_s *self, bool snap_back)
{
    float      &pitch = self->entstate.angles[PITCH], &roll = self->entstate.angles[ROLL];
    const float p = self->move_dir[PITCH], r = self->move_dir[ROLL];
    // The amount comes from move_dir, not from the current angle. With p at 10, a pitch of 6 drops
    // to 1, which is under 2 and becomes 0.
    if (p > 0) {
        pitch -= p / 2;
        if (pitch < 2)
            pitch = 0;
    } else {
        pitch += p / 2;
        if (snap_back && pitch > 2)
            pitch = 0;
    }
    if (r > 0) {
        roll -= r / 2;
        if (roll < 2)
            roll = 0;
    } else {
        roll += r / 15;
        if (snap_back && roll > 2)
            roll = 0;
    }
}

// Looks for a side from which the box, swept to the target, hits the enemy itself; a sweep that
// hits nothing does not count. The result is a direction, not a position. The axes are flipped in
// place, so the caller's vectors may come back reversed.
bool MG_ClearSideToEnemy(edict_s *self, const vec3_t target, float *const axes[3], float dist, int mask, vec3_t out)
{
    for (int i = 0; i < 3; i++) {
        float *axis = axes[i];
        if (irand(0, 1))
            VectorScale(axis, -1, axis);
        for (int side = 0; side < 2; side++) {
            vec3_t from;
            VectorMA(self->entstate.origin, dist, axis, from);
            trace_s tr;
            gi.trace(from, self->box_min, self->box_max, target, self, mask, &tr);
            if (tr.ent && tr.ent == self->enemy) {
                VectorCopy(axis, out);
                return true;
            }
            VectorScale(axis, -1, axis);
        }
    }
    return false;
}

// Turns by at most yaw_speed and returns the signed degrees turned. When ideal is false it follows
// best_move_yaw, which MG_StepDirection sets.
float MG_ChangeWhichYaw(edict_s *self, qboolean ideal)
{
    const float current = anglemod(self->entstate.angles[YAW]);
    const float target = ideal ? self->ideal_yaw : self->monsterinfo.best_move_yaw;
    if (current == target)
        return 0;
    // The difference is brought to the short way round. From 350 to 10 it is -340, which becomes
    // 20; with a yaw_speed of 15 the creature turns 15 and ends near 5.
    float move = target - current;
    if (target > current) {
        if (move >= 180)
            move -= 360;
    } else if (move <= -180) {
        move += 360;
    }
    move = std::clamp(move, -self->yaw_speed, self->yaw_speed);
    self->entstate.angles[YAW] = anglemod_old(current + move);
    return move;
}

float MG_ChangeYaw(edict_s *self) { return MG_ChangeWhichYaw(self, true); }

// In buoy mode the buoy wins unless AIF_HUNT_DIRECT is set and there is an enemy. A bad buoy index
// returns false and leaves out untouched, whereas a missing goal clears it, so use the point only
// on true.
qboolean MG_GetGoalPos(edict_s *self, vec3_t out)
{
    monsterinfo_s &mi = self->monsterinfo;
    const bool     direct = (mi.aiflags & AIF_HUNT_DIRECT) && self->enemy;
    if (mi.buoy_mode == 1 && !direct) {
        if (!ValidBuoy(mi.current_buoy))
            return false;
        // The buoy's place is also kept in nav_goal, which MG_ReachedBuoy reads when it is given
        // no point.
        VectorCopy(level.buoys[mi.current_buoy].origin, mi.nav_goal);
        VectorCopy(mi.nav_goal, out);
        return true;
    }
    const edict_s *goal = (!self->goalentity || direct) ? self->enemy : self->goalentity;
    if (!goal) {
        VectorClear(out);
        return false;
    }
    // Only the enemy's position is ever predicted; any other goal is taken where it stands.
    if (goal != self->enemy)
        VectorCopy(goal->entstate.origin, out);
    else if ((mi.ai_mood_flags & MOODF_PREDICT) && !(self->spawnflags & MSF_FIXED))
        M_PredictTargetPosition(goal, goal->velocity, 8, out);
    else
        VectorCopy(goal->entstate.origin, out);
    return true;
}

// Stricter than MG_GetGoalPos: it neither falls back on the enemy nor predicts, and each failure
// clears out.
qboolean MG_GetTargOrg(edict_s *self, vec3_t out)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.buoy_mode == 1 && ValidBuoy(mi.current_buoy)) {
        VectorCopy(level.buoys[mi.current_buoy].origin, mi.nav_goal);
        VectorCopy(mi.nav_goal, out);
        return true;
    }
    if (mi.buoy_mode == 1 || !self->goalentity) {
        VectorClear(out);
        return false;
    }
    VectorCopy(self->goalentity->entstate.origin, out);
    return true;
}

// The ideal yaw is updated even when turn is false. A return of 0 can mean no goal, no turn asked
// for, or already facing it.
float MG_FaceGoal(edict_s *self, qboolean turn)
{
    vec3_t goal, d;
    if (!MG_GetGoalPos(self, goal))
        return 0;
    VectorSubtract(goal, self->entstate.origin, d);
    self->ideal_yaw = vectoyaw(d);
    return turn ? MG_ChangeYaw(self) : 0;
}

// The heading and the time for the next change are written only when the trial succeeds, so a
// refused direction leaves the earlier choice standing.
qboolean MG_StepDirection(edict_s *self, float yaw, float dist)
{
    if (!MG_TestMove(self, yaw, dist))
        return false;
    self->monsterinfo.best_move_yaw = yaw;
    self->monsterinfo.dir_change_time = level.time + flrand(0.5f, 1.25f);
    return true;
}

// Tries the diagonal towards the goal, then the two axes, the old heading, the whole compass, and
// last the way back. False means only that there was no goal; true does not promise that a
// direction was found.
qboolean MG_NewDir(edict_s *self, float dist)
{
    vec3_t goal;
    if (!MG_GetGoalPos(self, goal))
        return false;
    // The old heading is cut down to a multiple of 45: an ideal yaw of 100 gives 90, and the way
    // back is then 270.
    const float     old = anglemod(std::trunc(self->ideal_yaw / 45) * 45);
    const float     turnaround = anglemod(old - 180);
    const float     dx = goal[0] - self->entstate.origin[0], dy = goal[1] - self->entstate.origin[1];
    constexpr float NONE = -1;
    // Offsets of 10 units or less give no direction on that axis. With dx 50 and dy -5, d1 is 0
    // and d2 is NONE, so no diagonal is tried.
    float           d1 = dx > 10 ? 0 : dx < -10 ? 180 : NONE;
    float           d2 = dy < -10 ? 270 : dy > 10 ? 90 : NONE;

    // The sweep round the compass comes back to directions already refused.
    // A walker's refused trial step leaves it as it was but for the refusal
    // it posts, so such a direction is refused again, posting the same,
    // without stepping it. A flier's trial can move it, so it steps anew.
    struct refused_s {
        float yaw;
        bool  posted;
    };
    refused_s  refused[16];
    int        nrefused = 0;
    const bool walks = !(self->entity_flags & (FL_FLY | FL_SWIM));
    auto       tries = [&](float yaw) {
        if (yaw == NONE || yaw == turnaround)
            return false;
        for (int i = 0; walks && i < nrefused; i++)
            if (refused[i].yaw == yaw) {
                if (refused[i].posted)
                    Blocked(self);
                return false;
            }
        // Some refusals are silent, such as a walker turning back from water, so the count has to
        // be compared to learn whether this one posted.
        const unsigned posts = blocked_posts;
        if (MG_StepDirection(self, yaw, dist))
            return true;
        // Sixteen places are enough: one diagonal, two axes, the old heading and eight compass
        // points make 12 at most.
        if (walks && nrefused < 16)
            refused[nrefused++] = {yaw, blocked_posts != posts};
        return false;
    };

    if (d1 != NONE && d2 != NONE) {
        const float diagonal = d1 == 0 ? (d2 == 90 ? 45 : 315) : (d2 == 90 ? 135 : 215);
        if (tries(diagonal))
            return true;
    }
    // The longer axis goes first when it is y; when it is x, chance decides. For dx 30 and dy 100,
    // y is always first; for dx 100 and dy 30, only half the time.
    if (irand(0, 1) == 1 || std::fabs(std::trunc(dy)) > std::fabs(std::trunc(dx)))
        std::swap(d1, d2);
    if (tries(d1) || tries(d2) || tries(old))
        return true;
    // The random sense of the sweep keeps a blocked creature from always favouring the same side.
    if (irand(0, 1) == 1) {
        for (int yaw = 0; yaw <= 315; yaw += 45)
            if (tries(static_cast<float>(yaw)))
                return true;
    } else {
        for (int yaw = 315; yaw >= 0; yaw -= 45)
            if (tries(static_cast<float>(yaw)))
                return true;
    }
    // The lambda refuses the way back, so it is stepped directly here, after everything else has
    // failed.
    if (MG_StepDirection(self, turnaround, dist))
        return true;
    if (!MG_CheckBottom(self))
        SV_FixCheckBottom(self);
    return true;
}

// A null point means nav_goal. The point must lie within one box height of the box's centre, and
// closer than the reach in the plane.
qboolean MG_ReachedBuoy(const edict_s *self, const float *point)
{
    const float *p = point ? point : self->monsterinfo.nav_goal;
    const float  centre = self->entstate.origin[2] + (self->box_min[2] + self->box_max[2]) * 0.5f;
    if (std::fabs(p[2] - centre) > self->box_max[2] - self->box_min[2])
        return false;
    const float dx = p[0] - self->entstate.origin[0], dy = p[1] - self->entstate.origin[1];
    // The reach grows with the box but never falls below 64: a box_max[0] of 16 gives 64, and one
    // of 32 gives 80.
    const float reach = (self->box_max[0] > 16 ? self->box_max[0] + 24 : 40) + 24;
    return std::sqrt(dx * dx + dy * dy) < reach;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_step, G_CALLBACK(BoxTrace), G_CALLBACK(Link), G_CALLBACK(MG_CheckBottom), G_CALLBACK(MG_TestMove),
            G_CALLBACK(MG_GetGoalPos), G_CALLBACK(MG_GetTargOrg), G_CALLBACK(MG_StepDirection), G_CALLBACK(MG_NewDir),
            G_CALLBACK(Blocked), G_CALLBACK(MG_BoolWalkMove));
