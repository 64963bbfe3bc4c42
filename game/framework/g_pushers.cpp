// Pushers: brush movers that the world never stops. They carry their riders,
// shove what is in the way and, when something cannot move, put the whole
// team's frame back and report the blocker. The scripted orbit steers its
// entity round its owner and then pushes like the others.
#include "game/framework/g_edict.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>

// Moves brush entities by one frame of their velocity, together with what rides on them or stands
// in their way. EntityPhysics_Push runs for the head of a team, empties the shared record list and
// calls PushEntities for each part that has velocity. Positions are recorded before they change,
// so a block at a late part can still roll back the earlier ones. Thinks run only once the whole
// team has moved; otherwise they are put off and the blocked part's callback gets mobstacle. The
// scripted orbit only works out a velocity and then takes the same path.
struct pushed_s {
    edict_s *ent;
    vec3_t   origin;
    vec3_t   angles;
    float    yaw_offset;  // a player's movement yaw offset
};

constexpr int   MAX_PUSHED = 1024;
static pushed_s pushed[MAX_PUSHED];
// Emptied only by EntityPhysics_Push, not by PushEntities, so the records pile up across the parts
// of a team and one Undo covers them all.
static int      pushed_count;

// Set just before a blocked push is undone, and read by EntityPhysics_Push for the blocked
// callback.
edict_s *mobstacle;

// Player flag set whenever something carries or knocks the player.

static short &YawOffset(edict_s *ent) { return ent->client->ps.pmove.angle_offsets[1]; }

static bool IsZeroVector(const vec3_t v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

static pushed_s *Record(edict_s *ent)
{
    if (pushed_count >= MAX_PUSHED) {
        gi.error("mpushed_p > &mpushed[MAX_EDICTS], memory corrupted");
        return nullptr;
    }
    pushed_s *p = &pushed[pushed_count++];
    p->ent = ent;
    VectorCopy(ent->entstate.origin, p->origin);
    VectorCopy(ent->entstate.angles, p->angles);
    p->yaw_offset = ent->client ? YawOffset(ent) : 0;
    return p;
}

// The result is only a yes or no: a stuck entity yields the world entity g_edicts, whatever it is
// really stuck in.
edict_s *TestEntityPosition(edict_s *ent)
{
    formtrace_s form{};
    VectorCopy(ent->box_min, form.box_min);
    VectorCopy(ent->box_max, form.box_max);
    // Start and end are the same point, so the trace only tells whether the box begins inside
    // something solid.
    form.start = form.end = ent->entstate.origin;
    form.passent = ent;
    form.clip_mask = static_cast<int>(ent->clip_mask);
    gi.TraceBoundingForm(&form);
    return form.trace.startsolid ? g_edicts : nullptr;
}

// The pusher's turn as a matrix whose columns are the new frame's forward,
// -right and up; its inverse carries points from the old local frame.
static void NewFrameInverse(const vec3_t angles, float inverse[3][3])
{
    vec3_t f, r, u;
    AngleVectors(angles, f, r, u);
    // The columns are orthonormal, so the inverse is the transpose.
    for (int i = 0; i < 3; i++) {
        // The second axis is minus right, matching the minus sign PushEntities puts on the local
        // coordinate it takes along old_r.
        inverse[0][i] = f[i];
        inverse[1][i] = -r[i];
        inverse[2][i] = u[i];
    }
}

// The comparisons include equality, so boxes that merely share a face do not overlap.
static bool Overlaps(const edict_s *e, const vec3_t mins, const vec3_t maxs)
{
    for (int i = 0; i < 3; i++)
        if (e->abs_min[i] >= maxs[i] || e->abs_max[i] <= mins[i])
            return false;
    return true;
}

static void Undo()
{
    // Newest first, because an entity moved by two parts of a team has two records and must end at
    // the older position.
    for (int i = pushed_count - 1; i >= 0; i--) {
        pushed_s &p = pushed[i];
        VectorCopy(p.origin, p.ent->entstate.origin);
        VectorCopy(p.angles, p.ent->entstate.angles);
        if (p.ent->client)
            YawOffset(p.ent) = static_cast<short>(static_cast<int>(p.yaw_offset));
        gi.linkentity(p.ent);
    }
}

qboolean PushEntities(edict_s *pusher, const vec3_t move, const vec3_t amove)
{
    vec3_t mins, maxs;
    for (int i = 0; i < 3; i++) {
        // Stretches the bounds only toward the move: a lift going up 5 units gets a top 5 higher
        // and keeps its bottom.
        mins[i] = pusher->abs_min[i] + std::min(move[i], 0.0f);
        maxs[i] = pusher->abs_max[i] + std::max(move[i], 0.0f);
    }

    vec3_t new_angles, old_f, old_r, old_u, old_origin;
    VectorAdd(pusher->entstate.angles, amove, new_angles);
    float inverse[3][3];
    NewFrameInverse(new_angles, inverse);
    AngleVectors(pusher->entstate.angles, old_f, old_r, old_u);
    VectorCopy(pusher->entstate.origin, old_origin);

    // The pusher is recorded first, then moved and linked, so the position tests below meet it at
    // its new place.
    if (!Record(pusher))
        return false;
    VectorAdd(pusher->entstate.origin, move, pusher->entstate.origin);
    VectorAdd(pusher->entstate.angles, amove, pusher->entstate.angles);
    gi.linkentity(pusher);

    for (int e = 1; e < globals.entity_count; e++) {
        edict_s *check = &g_edicts[e];
        if (!check->in_use)
            continue;
        int kind = check->movetype;
        if (kind == PHYSICSTYPE_NONE || kind == PHYSICSTYPE_NOCLIP || kind == PHYSICSTYPE_PUSH ||
            kind == PHYSICSTYPE_PUSH_OBJECT)
            continue;

        // A rider is carried even when nothing overlaps; anything else must touch the swept bounds
        // and be stuck now that the pusher has moved.
        const bool rider = check->groundentity == pusher;
        if (!rider && !(Overlaps(check, mins, maxs) && TestEntityPosition(check)))
            continue;
        // Only the plain push kind shoves; for other kinds a non-rider in the way blocks at once.
        if (pusher->movetype != PHYSICSTYPE_PUSH && !rider) {
            mobstacle = check;
            Undo();
            return false;
        }

        pushed_s *rec = Record(check);
        if (!rec)
            return false;
        if (check->client) {
            // Yaw is kept in 65536ths of a turn, so 90 degrees adds 16384. The narrowing to short
            // wraps it: 30000 + 16384 = 46384 is stored as -19152.
            int grown = static_cast<int>(rec->yaw_offset + amove[1] * 65536.0f / 360.0f);
            YawOffset(check) = static_cast<short>(grown);
        }

        const float corners[4][2] = {{check->box_max[0], check->box_max[1]},
                                     {check->box_min[0], check->box_max[1]},
                                     {check->box_max[0], check->box_min[1]},
                                     {check->box_min[0], check->box_min[1]}};
        bool        moved = false;
        // Each bottom corner in turn is treated as the point fixed to the pusher, and the first
        // that leaves the entity unstuck wins. Without a turn all four give the same shift, plain
        // move.
        for (const auto &corner : corners) {
            VectorCopy(rec->origin, check->entstate.origin);
            vec3_t o = {rec->origin[0] + corner[0] - old_origin[0], rec->origin[1] + corner[1] - old_origin[1],
                        rec->origin[2] + check->box_min[2] - old_origin[2]};
            // The corner in the pusher's old axes, then turned back to world space with the new
            // ones. For a turn from yaw 0 to 90, an offset of (10, 0, 0) becomes (0, 10, 0), so
            // the origin shifts by (-10, 10, 0) besides move.
            vec3_t local = {DotProduct(o, old_f), -DotProduct(o, old_r), DotProduct(o, old_u)};
            vec3_t rotated;
            for (int i = 0; i < 3; i++)
                rotated[i] = inverse[0][i] * local[0] + inverse[1][i] * local[1] + inverse[2][i] * local[2];
            for (int i = 0; i < 3; i++)
                check->entstate.origin[i] += move[i] + rotated[i] - o[i];
            if (check->groundentity != pusher)
                check->groundentity = nullptr;
            if (!TestEntityPosition(check)) {
                gi.linkentity(check);
                if (check->client)
                    check->client->playerinfo.player_flags |= PLAYER_FLAG_KNOCKED;
                moved = true;
                break;
            }
        }
        if (moved)
            continue;

        // No corner worked, so the old spot is tried against the pusher's new position.
        VectorCopy(rec->origin, check->entstate.origin);
        if (!TestEntityPosition(check)) {
            pushed_count--;  // free where it stood: left alone
            continue;
        }
        mobstacle = check;
        Undo();
        return false;
    }

    for (int i = pushed_count - 1; i >= 0; i--)
        ActivateTriggers(pushed[i].ent);
    return true;
}

void EntityPhysics_Push(edict_s *ent)
{
    if (ent->entity_flags & FL_TEAMSLAVE)
        return;

    pushed_count = 0;
    edict_s *blocked = nullptr;
    for (edict_s *part = ent; part; part = part->team_chain) {
        if (IsZeroVector(part->velocity) && IsZeroVector(part->angle_velocity))
            continue;
        vec3_t move, amove;
        // Velocities are per second; 50 units a second is a move of 5 in a 0.1 s frame.
        VectorScale(part->velocity, FRAMETIME, move);
        VectorScale(part->angle_velocity, FRAMETIME, amove);
        if (!PushEntities(part, move, amove)) {
            blocked = part;
            break;
        }
    }

    if (blocked) {
        for (edict_s *part = ent; part; part = part->team_chain)
            if (part->think_time > 0)
                part->think_time += FRAMETIME;  // the team waits a frame
        if (blocked->blocked)
            blocked->blocked(blocked, mobstacle);
        return;
    }

    // Runs after the last part has moved, so a think sees the whole team in its new place.
    for (edict_s *part = ent; part; part = part->team_chain)
        if (part->think && ThinkTime(part))
            part->think(part);
}

void EntityPhysics_ScriptAngular(edict_s *ent)
{
    moverinfo_s &m = ent->mover;
    if (ent->owner) {
        vec3_t a, f, r, u;
        VectorAdd(ent->owner->entstate.angles, m.start_angles, a);
        AngleVectors(a, f, r, u);
        vec3_t v;
        // The goal lies m.distance from m.start_origin, against the right axis when bit 1 of the
        // state is set and against the up axis otherwise.
        VectorNegate((m.state & 1) ? r : u, v);
        vec3_t goal;
        VectorMA(m.start_origin, m.distance, v, goal);
        VectorSubtract(goal, ent->entstate.origin, ent->velocity);
        // Undoes the FRAMETIME scaling in EntityPhysics_Push: a goal 30 units away gives velocity
        // 300 and a move of 30. As it is measured from the current origin each time, a blocked
        // frame is made up by a later one.
        VectorScale(ent->velocity, 10.0f, ent->velocity);  // there in one frame
        if (m.state & 1)
            VectorCopy(a, ent->entstate.angles);
    }
    EntityPhysics_Push(ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_pushers, G_CALLBACK(PushEntities), G_CALLBACK(EntityPhysics_Push),
            G_CALLBACK(EntityPhysics_ScriptAngular));
