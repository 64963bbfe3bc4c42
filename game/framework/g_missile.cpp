// The projectile mover: messages and think, then one straight move without
// gravity, touches on impact, a velocity clipped on what was hit and landing
// on floors. A touch may free either entity; every step after one checks.
#include "game/framework/g_edict.h"
#include "game/framework/g_message.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>

// Carries a projectile through one frame: its callbacks and messages, then a straight push that
// traces, touches and, when something was hit, clips the velocity. G_RunEntity enters
// SV_Physics_Toss, which leaves the trace and the touches to SV_PushEntity and SV_Impact and acts
// on the trace handed back. A landed entity stays put until it rises or its ground goes.
// ClipVelocity removes the part along the normal, so at overbounce 1 (100, 0, -50) on a floor of
// normal (0, 0, 1) becomes (100, 0, 0); in and out may be the same vector.
void ClipVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce)
{
    const float backoff = DotProduct(in, normal) * overbounce;
    for (int i = 0; i < 3; i++) {
        out[i] = in[i] - normal[i] * backoff;
        if (std::fabs(out[i]) < 0.1f)
            out[i] = 0;
    }
}

// Each axis is held on its own, so with a limit of 2000 a velocity of (2000, 2000, 0) passes
// although its speed is above 2000.
void SV_CheckVelocity(edict_s *ent)
{
    const float limit = sv_maxvelocity->value;
    for (float &v : ent->velocity)
        v = std::clamp(v, -limit, limit);
}

void SV_RunThink(edict_s *ent)
{
    if (ent->msgHandler)
        ProcessMessages(ent);
    if (ent->think && ent->think_time > 0 && LevelTimeReached(ent->think_time)) {
        // Cleared before the call, so that the think can set its own next time.
        ent->think_time = 0;
        ent->think(ent);
    }
}

void SV_Impact(edict_s *ent, trace_s *trace)
{
    edict_s *other = trace->ent;
    if (ent->touch && ent->solid != SOLID_NOT)
        ent->touch(ent, other, &trace->plane, trace->surface);
    if (other && other->in_use && other->touch && other->solid != SOLID_NOT)
        other->touch(other, ent, nullptr, nullptr);
}

// Stops a touch that keeps freeing and refilling the way from looping.
constexpr int MAX_PUSH_RETRIES = 16;

trace_s SV_PushEntity(edict_s *ent, const vec3_t push)
{
    vec3_t start, end;
    VectorCopy(ent->entstate.origin, start);
    VectorAdd(start, push, end);
    const int mask = ent->clip_mask ? static_cast<int>(ent->clip_mask) : CONTENTS_SOLID | 0x2;

    trace_s tr;
    // A retry needs tries from 0 to 15, so at most 17 traces are made.
    for (int tries = 0;; tries++) {
        gi.trace(start, ent->box_min, ent->box_max, end, ent, mask, &tr);
        VectorCopy(tr.endpos, ent->entstate.origin);
        if (ent->movetype == PHYSICSTYPE_MISSILE)
            G_LinkMissile(ent);
        else
            gi.linkentity(ent);

        if (tr.fraction >= 1.0f)
            break;
        SV_Impact(ent, &tr);
        // The obstacle went away: try the move again from the start.
        if (tr.ent && !tr.ent->in_use && ent->in_use && tries < MAX_PUSH_RETRIES) {
            VectorCopy(start, ent->entstate.origin);
            gi.linkentity(ent);
            continue;
        }
        break;
    }

    if (ent->in_use)
        G_TouchTriggers(ent);
    return tr;
}

void SV_Physics_Toss(edict_s *ent)
{
    SV_RunThink(ent);
    if (!ent->in_use)
        return;
    // A follower does not move itself; the leader's loop at the end places it.
    if (ent->entity_flags & FL_TEAMSLAVE)
        return;

    if (ent->velocity[2] > 0)
        ent->groundentity = nullptr;
    if (ent->groundentity && !ent->groundentity->in_use)
        ent->groundentity = nullptr;
    if (ent->groundentity)
        return;

    SV_CheckVelocity(ent);
    VectorMA(ent->entstate.angles, FRAMETIME, ent->angle_velocity, ent->entstate.angles);

    vec3_t move;
    VectorScale(ent->velocity, FRAMETIME, move);
    trace_s tr = SV_PushEntity(ent, move);
    if (!ent->in_use)
        return;

    // An overbounce of 1 slides along the plane without a bounce; only on a floor flat enough does
    // the entity stop and keep its ground.
    if (tr.fraction < 1.0f) {
        ClipVelocity(ent->velocity, tr.plane.normal, ent->velocity, 1.0f);
        if (tr.plane.normal[2] > GROUND_NORMAL_Z) {
            // A touch may already have freed this entity; the in_use test above lets go of it next
            // frame.
            ent->groundentity = tr.ent;
            ent->ground_link_count = tr.ent ? tr.ent->link_count : 0;
            VectorClear(ent->velocity);
            VectorClear(ent->angle_velocity);
        }
    }

    PhysicsCheckWaterTransition(ent);

    for (edict_s *follower = ent->team_chain; follower; follower = follower->team_chain) {
        VectorCopy(ent->entstate.origin, follower->entstate.origin);
        gi.linkentity(follower);
    }
}

void G_RunEntity(edict_s *ent)
{
    if (ent->prethink)
        ent->prethink(ent);
    if (!ent->in_use)
        return;
    if (ent->movetype != PHYSICSTYPE_MISSILE) {
        gi.error("SV_Physics: bad movetype %i", ent->movetype);
        return;
    }
    SV_Physics_Toss(ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_missile, G_CALLBACK(SV_CheckVelocity), G_CALLBACK(SV_RunThink), G_CALLBACK(SV_Impact),
            G_CALLBACK(SV_Physics_Toss), G_CALLBACK(G_RunEntity));
