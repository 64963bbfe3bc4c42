// The player's side of a rope, reached by the library through its hooks:
// taking hold, climbing along it, swinging it and letting go. The rope's
// grip entity keeps the distance down the rope; three pushes each have a
// two-second timer on it.
#include "p_game_local.h"
#include "game/world/g_entities.h"

#include "game/save/g_callback_list.h"
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace {

constexpr int   SND_ROPE_EVENT = 53;
constexpr float PUSH_WAIT = 2.0f;

// The trailing R and L mark the two hands. G_BranchLwrClimbing tests a range from SEQ_CLIMB_ON to
// SEQ_SETTLE_L, so every rope sequence must stay inside it, with SEQ_CLIMB_OFF excluded by name.
enum {
    SEQ_JUMPFWD = 96,
    SEQ_CLIMB_ON = 183,
    SEQ_UP_START_R = 184,
    SEQ_UP_START_L = 185,
    SEQ_UP_R = 186,
    SEQ_UP_L = 187,
    SEQ_DOWN_START_R = 188,
    SEQ_DOWN_START_L = 189,
    SEQ_DOWN_R = 190,
    SEQ_DOWN_L = 191,
    SEQ_CLIMB_OFF = 192,
    SEQ_HOLD_R = 193,
    SEQ_HOLD_L = 194,
    SEQ_SETTLE_R = 195,
    SEQ_SETTLE_L = 196,
};

// Null when the player's chain is not a plain rope. The entry points below depend on that to do
// nothing, and so does LetGo, which clears the chain.
edict_s *Rope(const playerinfo_s *pi) { return IsPlainRope(pi->team_chain) ? pi->team_chain : nullptr; }

void RopeTop(const edict_s *rope, vec3_t top)
{
    VectorCopy(rope->entstate.origin, top);
    top[2] += rope->box_max[2];
}

bool In(int seq, std::initializer_list<int> set)
{
    for (int s : set)
        if (s == seq)
            return true;
    return false;
}

// A null name means silence, which lets G_BranchLwrClimbing pass its random pick straight in. On
// the client the sound goes to cl_sound if one is set; on the server it goes out as a sound event
// with the level time.
void PlayerClimbSound(playerinfo_s *pi, const char *name)
{
    if (!name)
        return;
    if (pi->on_client) {
        if (pi->cl_sound)
            pi->cl_sound(SND_ROPE_EVENT, pi->origin, CHAN_VOICE, name, 0.75f, ATTN_NORM, 0);
        return;
    }
    pi->g_sound_event(SND_ROPE_EVENT, pi->level_time, pi->self_ent, CHAN_VOICE, pi->g_sound_index(name), 0.75f,
                      ATTN_NORM, 0);
}

const char *SwingSound(playerinfo_s *pi) { return G_irand(pi, 0, 1) ? "player/ropefro.wav" : "player/ropeto.wav"; }

// Lets go of the rope with the grip's swing, and a jump of `up`.
void LetGo(playerinfo_s *pi, edict_s *rope, float up, bool keep_swing)
{
    // The grip is reached through the rope, so it is fetched before the links are cut.
    edict_s *grip = rope->team_chain;
    pi->player_flags &= ~PLAYER_FLAG_ONROPE;
    VectorCopy(grip->velocity, pi->velocity);
    if (!keep_swing) {
        // 90000 is 300 squared. A slower swing gets 200 along the aim, a faster one keeps three
        // quarters: 400 becomes 300. The vertical part of either result is replaced by `up` below.
        if (DotProduct(pi->velocity, pi->velocity) < 90000) {
            vec3_t forward;
            AngleVectors(pi->aim_angles, forward, nullptr, nullptr);
            VectorMA(pi->velocity, 200, forward, pi->velocity);
        } else {
            VectorScale(pi->velocity, 0.75f, pi->velocity);
        }
    }
    pi->velocity[2] = up;
    // G_PlayerActionCheckRopeGrab refuses a new hold until this time; without it the player, still
    // within reach, could catch the same rope at once.
    pi->self_ent->jump_time = pi->level_time + 2;
    pi->player_flags |= PLAYER_FLAG_ANIMVEL;
    grip->entstate.effect_flags &= ~EF_ROPE_HELD;
    // The hold is recorded on the rope, the playerinfo and the entity, so all three links are
    // cleared together.
    rope->enemy = nullptr;
    pi->team_chain = nullptr;
    pi->self_ent->team_chain = nullptr;
    if (pe && pe->PlayerAnimSetUpperSeq)
        pe->PlayerAnimSetUpperSeq(pi, 0);
}

// The hold for the sequence the player is in, with the swing sound where
// the hands change.
int Hold(playerinfo_s *pi, int l)
{
    if (In(l, {SEQ_CLIMB_ON, SEQ_HOLD_L, SEQ_SETTLE_L}))
        return SEQ_HOLD_L;
    // Moving sequences settle for one step before the hold: SEQ_UP_R gives SEQ_SETTLE_L, and the
    // next call turns that into SEQ_HOLD_L, which then repeats without a sound.
    if (In(l, {SEQ_UP_START_R, SEQ_UP_R, SEQ_DOWN_START_R, SEQ_DOWN_L})) {
        PlayerClimbSound(pi, SwingSound(pi));
        return SEQ_SETTLE_L;
    }
    if (In(l, {SEQ_UP_START_L, SEQ_UP_L, SEQ_DOWN_START_L, SEQ_DOWN_R})) {
        PlayerClimbSound(pi, SwingSound(pi));
        return SEQ_SETTLE_R;
    }
    if (In(l, {SEQ_HOLD_R, SEQ_SETTLE_R}))
        return SEQ_HOLD_R;
    return 0;  // climbing off, or no rope sequence at all
}

// Sweeps the player's box dz units up or down and is true only if the whole way is free. The trace
// is left in `tr` because the climb down reads its end point.
bool BoxClear(playerinfo_s *pi, float dz, trace_s *tr)
{
    vec3_t end;
    VectorCopy(pi->origin, end);
    end[2] += dz;
    gi.trace(pi->origin, pi->mins, pi->maxs, end, pi->self_ent, MASK_PLAYER_SOLID, tr);
    return tr->fraction == 1.0f && !tr->allsolid && !tr->startsolid;
}

}  // namespace

// Serves both the first catch and the upkeep of a hold. Either way the player must be no higher
// than the rope's top and within reach of its line; 1 means the rope is held or can be.
int G_PlayerActionCheckRopeGrab(playerinfo_s *pi, float)
{
    edict_s *rope = Rope(pi);
    if (!rope || !pi->self_ent)
        return 0;
    edict_s   *grip = rope->team_chain, *end = rope->target_entity;
    const bool holding = (pi->player_flags & PLAYER_FLAG_ONROPE) != 0;
    if (!holding && pi->level_time < pi->self_ent->jump_time)
        return 0;  // just let go of a rope
    const float reach = pi->ground_ent ? 48.0f : 64.0f;
    vec3_t      top, along, to_player;
    RopeTop(rope, top);
    if (pi->origin[2] > top[2])
        return 0;
    VectorSubtract(pi->origin, top, to_player);
    const float d = VectorLength(to_player);
    VectorSubtract(end->entstate.origin, top, along);
    // VectorNormalize returns the rope's length and leaves `along` as a unit vector, which the
    // next step needs. A player farther from the top than the rope is long cannot hold it.
    if (d > VectorNormalize(along))
        return 0;
    vec3_t at;
    VectorMA(top, d, along, at);
    // Only the sideways gap counts. With the top at (0,0,200) and the player at (30,0,160), d is
    // 50 and the point on a long, straight-hanging rope is (0,0,150); the gap of 30 is within
    // either reach.
    if (std::hypot(pi->origin[0] - at[0], pi->origin[1] - at[1]) >= reach)
        return 0;
    if (holding) {
        trace_s tr;
        // While held, the grip leads and the player is moved to it, but only if the player's box
        // can travel there unobstructed.
        gi.trace(pi->origin, pi->mins, pi->maxs, grip->entstate.origin, pi->self_ent, MASK_PLAYER_SOLID, &tr);
        if (tr.fraction < 1.0f || tr.allsolid || tr.startsolid)
            return 0;
        VectorCopy(grip->entstate.origin, pi->origin);
        return 1;
    }
    // On a first catch the player's speed passes to the grip, doubled, and the grip moves to the
    // player. eye_height then holds the distance from the top in whole units.
    VectorScale(pi->velocity, 2, grip->velocity);
    VectorClear(pi->velocity);
    VectorCopy(pi->origin, grip->entstate.origin);
    grip->eye_height = static_cast<int>(d);
    return 1;
}

void G_PlayerClimbingMoveFunc(playerinfo_s *pi, float distance, float, float)
{
    if (pi->on_client)
        return;
    G_PlayerActionCheckRopeGrab(pi, 0);
    edict_s *rope = Rope(pi);
    if (!rope)
        return;
    edict_s *grip = rope->team_chain;
    // The old distance is kept in accel so that G_BranchLwrClimbing can undo this step when the
    // way up is blocked. A positive distance climbs, shortening eye_height; its fraction is
    // dropped, so 3.7 moves 3 units, and the top stops it at 0.
    grip->accel = static_cast<float>(grip->eye_height);
    grip->eye_height -= static_cast<int>(distance);
    if (grip->eye_height < 0)
        grip->eye_height = 0;
}

int G_PlayerActionCheckRopeMove(playerinfo_s *pi)
{
    edict_s *rope = Rope(pi);
    if (!rope)
        return 0;
    if (pi->cmd_flags[CMD_JUMP]) {
        LetGo(pi, rope, 250, false);
        if (pe && pe->PlayerAnimSetLowerSeq)
            pe->PlayerAnimSetLowerSeq(pi, SEQ_JUMPFWD);
        return 1;
    }
    // Left wins if both strafe keys are down. Unlike the pushes in G_BranchLwrClimbing, this one
    // has no timer.
    const float offset = pi->cmd_flags[CMD_STRAFE_L] ? -32.0f : pi->cmd_flags[CMD_STRAFE_R] ? 32.0f : 0.0f;
    if (!offset)
        return 0;
    vec3_t right;
    AngleVectors(pi->angles, nullptr, right, nullptr);
    VectorMA(rope->team_chain->velocity, offset, right, rope->team_chain->velocity);
    if (In(pi->lower_seq, {SEQ_CLIMB_ON, SEQ_HOLD_R, SEQ_HOLD_L, SEQ_SETTLE_R, SEQ_SETTLE_L}))
        PlayerClimbSound(pi, SwingSound(pi));
    return 1;
}

// Picks the next lower-body sequence from the current one and the keys. Forward is tested before
// back and back before jump, so a jump here needs both released; 0 means no rope or no climbing
// sequence.
int G_BranchLwrClimbing(playerinfo_s *pi)
{
    edict_s *rope = Rope(pi);
    if (!rope)
        return 0;
    edict_s    *grip = rope->team_chain;
    // Two of the four values name a sound, so about half the climbing steps are silent.
    const int   n = G_irand(pi, 0, 3);
    const char *climb = n == 0 ? "player/ropeclimb1.wav" : n == 1 ? "player/ropeclimb2.wav" : nullptr;
    const int   l = pi->lower_seq;
    if (l < SEQ_CLIMB_ON || l > SEQ_SETTLE_L || l == SEQ_CLIMB_OFF)
        return 0;

    // The pushes: each may come once in two seconds. The timers are the
    // grip's touch, pain and hurt times.
    vec3_t forward, right;
    AngleVectors(pi->angles, forward, right, nullptr);
    if (pi->cmd_flags[CMD_ATTACK] && LevelTimeReached(grip->touch_time)) {
        grip->touch_time = level.time + PUSH_WAIT;
        VectorMA(grip->velocity, 401, forward, grip->velocity);
    }
    for (const auto &[flag, push, timer] :
         {std::tuple{CMD_STRAFE_L, -64.0f, &grip->pain_time}, std::tuple{CMD_STRAFE_R, 64.0f, &grip->hurt_time}}) {
        if (!pi->cmd_flags[flag] || !LevelTimeReached(*timer))
            continue;
        *timer = level.time + PUSH_WAIT;
        VectorMA(grip->velocity, push, right, grip->velocity);
        // A resting player returns to the hold after a push. In a moving sequence the loop ends
        // instead, so one call gives at most one sideways push and the climb goes on below.
        if (In(l, {SEQ_CLIMB_ON, SEQ_HOLD_L, SEQ_SETTLE_L})) {
            PlayerClimbSound(pi, SwingSound(pi));
            return SEQ_HOLD_L;
        }
        if (In(l, {SEQ_HOLD_R, SEQ_SETTLE_R})) {
            PlayerClimbSound(pi, SwingSound(pi));
            return SEQ_HOLD_R;
        }
        break;
    }

    trace_s tr;
    if (pi->cmd_flags[CMD_FWD]) {
        if (!BoxClear(pi, 32, &tr)) {
            // Puts back the distance from before the last climbing move, so the grip does not
            // creep up past the obstacle.
            grip->eye_height = static_cast<int>(grip->accel);
            return Hold(pi, l);
        }
        PlayerClimbSound(pi, climb);
        // The hands alternate: SEQ_UP_START_R leads to SEQ_UP_L, then SEQ_UP_R, then SEQ_UP_L
        // again.
        if (In(l, {SEQ_UP_START_R, SEQ_UP_R}))
            return SEQ_UP_L;
        if (In(l, {SEQ_UP_START_L, SEQ_UP_L}))
            return SEQ_UP_R;
        if (In(l, {SEQ_DOWN_START_R, SEQ_DOWN_R, SEQ_HOLD_R, SEQ_SETTLE_R}))
            return SEQ_UP_START_R;
        return SEQ_UP_START_L;
    }
    if (pi->cmd_flags[CMD_BACK]) {
        // With a clear way, endpos is 32 below the player. At height 100 that is 68: a rope ending
        // at 70 stops the climb, one ending at 60 allows it.
        if (!BoxClear(pi, -32, &tr) || rope->target_entity->entstate.origin[2] > tr.endpos[2])
            return Hold(pi, l);
        PlayerClimbSound(pi, climb);
        if (In(l, {SEQ_UP_START_R, SEQ_UP_R, SEQ_HOLD_L, SEQ_SETTLE_R}))
            return SEQ_DOWN_START_R;
        if (In(l, {SEQ_DOWN_START_R, SEQ_DOWN_R}))
            return SEQ_DOWN_L;
        if (In(l, {SEQ_DOWN_START_L, SEQ_DOWN_L}))
            return SEQ_DOWN_R;
        return SEQ_DOWN_START_L;
    }
    if (pi->cmd_flags[CMD_JUMP]) {
        vec3_t swing;
        VectorCopy(grip->velocity, swing);
        // Unlike the jump in G_PlayerActionCheckRopeMove, this one keeps the sideways swing
        // unscaled and lifts by 150 instead of 250.
        LetGo(pi, rope, 150, true);
        pi->velocity[0] = swing[0];
        pi->velocity[1] = swing[1];
        return SEQ_JUMPFWD;
    }
    return Hold(pi, l);
}

G_CALLBACKS(p_rope, G_CALLBACK(G_PlayerActionCheckRopeGrab), G_CALLBACK(G_PlayerClimbingMoveFunc),
            G_CALLBACK(G_PlayerActionCheckRopeMove), G_CALLBACK(G_BranchLwrClimbing));
