// Riruravave, the final opponent: a sorcerer who floats, fades out and in,
// teleports round his enemy and taunts him in a fixed order, strikes with a
// ground quake, lightning balls, a held energy missile, fans of tracking
// missiles, a taunt shot and beams, and refuses to die: each time his
// health runs out he falls, lies helpless a while, and rises again with a
// full life meter. His shots and the arena barrier are m_riruravave_shots.cpp.
#include "m_riruravave.h"
#include "m_riruravave_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <algorithm>
#include <cmath>

namespace riruravave {

namespace {

// Runs a boss fight from riruravave_postthink, which re-arms itself every 0.05 s and watches two
// timers, TeleportTime and TauntTime. Until his first fall Phase walks through the taunts:
// NextTaunt sets the teleport, riruravave_teleport_attack strikes, and riruravave_fade_out at the
// end of that move sets the next taunt. When his health runs out, riruravave_resist_death refills
// him and leads through the fall, hurtidle, getup and retort moves to the walk. From then on
// riruravave_pause lets the moods choose the attacks. riruravaveStaticsInit must run before the
// spawn, which reads resources.
constexpr const char *MODEL = "models/monsters/riruravave/tris.fm";
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/mork/quake.wav",       "monsters/mork/beam.wav",        "monsters/mork/beamhit.wav",
    "monsters/mork/homing.wav",      "monsters/mork/homehit.wav",     "monsters/mork/ppcharge.wav",
    "monsters/mork/ppfire.wav",      "monsters/mork/ppexplode.wav",   "monsters/mork/lightning.wav",
    "monsters/mork/lghtnghit.wav",   "monsters/mork/forcewall.wav",   "monsters/mork/makeshield.wav",
    "monsters/mork/shieldhit.wav",   "monsters/mork/shieldpulse.wav", "monsters/mork/shieldgone.wav",
    "monsters/mork/shieldbreak.wav", "monsters/mork/rush.wav",        "monsters/mork/fall.wav",
    "monsters/mork/revive.wav",      "monsters/mork/strafeon.wav",    "monsters/mork/strfswng.wav",
    "monsters/mork/strafeoff.wav",   "monsters/mork/laugh.wav",       "monsters/mork/laugh1.wav",
    "monsters/mork/laugh2.wav",      "monsters/mork/laugh3.wav",      "monsters/mork/laugh4.wav",
    "monsters/mork/belly.wav",       "monsters/mork/belly2.wav",      "monsters/mork/digest.wav",
};

constexpr float THINK_STEP = 0.05f;  // his pre-think and post-think
// Asked of MonsterHealth at each fall; the first life is the 100 given at the spawn.
constexpr float RISEN_HEALTH = 2500;
constexpr int   MASK_TELEPORT = MASK_MONSTERSOLID;
constexpr byte  OPAQUE = 255;

classresource_s *resources;

// misc_count counts his falls, so this holds from the moment of the first fall, while he still
// lies there.
bool Risen(const edict_s *self) { return self->monsterinfo.misc_count > 0; }
// Both -1 and 0 mean that no time is set.
bool Set(float when) { return when > 0; }
bool Due(float when) { return Set(when) && level.time >= when; }
// The teleport and taunt times (-1 none).
float &TeleportTime(edict_s *self) { return self->monsterinfo.jump_time; }
// voice_response_time serves here as the taunt timer; the result is a reference, so callers assign
// through it.
float &TauntTime(edict_s *self) { return self->monsterinfo.voice_response_time; }

void Taunt(edict_s *self, int slot) { Sound(self, slot, CHAN_VOICE, ATTN_NONE); }

void Forward(const edict_s *self, vec3_t forward, vec3_t right = nullptr, vec3_t up = nullptr)
{
    AngleVectors(self->entstate.angles, forward, right, up);
}

// ---------------------------------------------------------------------------
// Fading

void riruravave_phase_out(edict_s *self);
void riruravave_phase_in(edict_s *self);

// Makes him untouchable as well as unseen: he stops being solid at once, while the alpha falls
// over the following thinks. The link call passes the new solidity to the world.
void riruravave_init_phase_out(edict_s *self)
{
    self->solid = SOLID_NOT;
    self->server_flags |= SVF_NO_AUTOTARGET;
    self->monsterinfo.pre_think = G_CB(riruravave_phase_out);
    self->monsterinfo.pre_think_time = level.time + 0.1f;
    gi.linkentity(self);
}

void riruravave_init_phase_in(edict_s *self)
{
    self->monsterinfo.pre_think = G_CB(riruravave_phase_in);
    self->monsterinfo.pre_think_time = level.time + 0.1f;
}

void StopFading(edict_s *self)
{
    self->monsterinfo.pre_think = nullptr;
    self->monsterinfo.pre_think_time = -1;
}

void riruravave_phase_out(edict_s *self)
{
    byte     &alpha = self->entstate.color[3];
    // The int can go below 0 without wrapping. From 255, steps of 20 to 40 reach the limit in 6 to
    // 11 thinks, about 0.3 to 0.55 s.
    const int a = alpha - irand(20, 40);
    if (a <= 40) {
        alpha = 0;
        StopFading(self);
        return;
    }
    alpha = static_cast<byte>(a);
    self->monsterinfo.pre_think_time = level.time + THINK_STEP;
}

// Gains 6 to 12 a step, so a full fade-in takes 21 to 41 steps, roughly 1 to 2 s, much slower than
// the fade-out. Solidity is left to the caller.
void riruravave_phase_in(edict_s *self)
{
    byte &alpha = self->entstate.color[3];
    if (alpha < 243) {
        alpha = static_cast<byte>(std::min(255, alpha + irand(6, 12)));
        self->monsterinfo.pre_think_time = level.time + THINK_STEP;
        return;
    }
    StopFading(self);
    self->server_flags &= ~SVF_NO_AUTOTARGET;
    self->entstate.color[0] = self->entstate.color[1] = self->entstate.color[2] = self->entstate.color[3] = OPAQUE;
    // During the opening he fades out again as soon as he is fully visible, which also takes his
    // solidity away.
    if (self->health > 0 && Phase(self) < PHASE_FALLEN)
        riruravave_init_phase_out(self);
}

// ---------------------------------------------------------------------------
// The kill laugh

void riruravave_postthink(edict_s *self);

// The laugh over a fallen enemy does not end his post-think: an imp or a
// coop partner he outlived is not the end of the fight, and without it he
// would lie for good after his next fall with the barrier up. He forgets
// the body and goes on.
void mork_laugh(edict_s *self)
{
    Sound(self, SND_LAUGH, CHAN_VOICE, ATTN_NONE);
    if (self->enemy && self->enemy->health <= 0) {
        edict_s *old = self->oldenemy;
        // The former enemy is taken up again if it still lives; otherwise he has no enemy, and the
        // life meter part of the post-think is skipped.
        self->enemy = old && old->in_use && old->health > 0 ? old : nullptr;
        self->oldenemy = nullptr;
    }
    self->monsterinfo.post_think = G_CB(riruravave_postthink);
    self->monsterinfo.post_think_time = level.time + THINK_STEP;
}

// Swaps the post-think for mork_laugh, due in 1.3 to 2.3 s. Until then riruravave_postthink does
// not run, so its timers and the barrier check wait; mork_laugh puts it back.
void mork_check_killed_enemy(edict_s *self)
{
    if (!self->enemy || self->enemy->health > 0)
        return;
    self->monsterinfo.post_think = G_CB(mork_laugh);
    self->monsterinfo.post_think_time = level.time + flrand(1.3f, 2.3f);
}

// ---------------------------------------------------------------------------
// The barrier is a wall to him
//
// The barrier is a trigger, which neither his traces nor his steps see: a
// teleport round a player at the way out, the slide of a fall or a walk
// would leave him in it or beyond it, where the player cannot reach him
// while his quakes go on. He keeps to the arena, the side away from the
// barrier's origin, which the map puts beyond it.

constexpr float BARRIER_STEP = 8, BARRIER_REACH = 128;

// Whether his box swept from `from` to `to` meets the barrier's box.
bool MeetsBarrier(const edict_s *self, const edict_s *barrier, const vec3_t from, const vec3_t to)
{
    // Slab test: the barrier's box is grown by his own so that his origin can be treated as a
    // point. Barrier 100 to 110 and half-width 24 give 76 to 134; a move from 0 to 200 is inside
    // from 0.38 to 0.67 of the way. He meets it if the spans of the three axes overlap.
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; i++) {
        const float lo = barrier->abs_min[i] - self->box_max[i], hi = barrier->abs_max[i] - self->box_min[i];
        const float d = to[i] - from[i];
        // No movement on this axis: a plain inside test replaces the division. With equal end
        // points every axis takes this branch, which is how KeepOutOfBarrier asks about a single
        // spot.
        if (std::fabs(d) < 1e-4f) {
            if (from[i] < lo || from[i] > hi)
                return false;
            continue;
        }
        const float t0 = (lo - from[i]) / d, t1 = (hi - from[i]) / d;
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
        if (enter > leave)
            return false;
    }
    return true;
}

// Standing in the barrier, he steps out of it toward the arena as soon as
// the way is free.
void KeepOutOfBarrier(edict_s *self)
{
    const edict_s *barrier = Barrier(self);
    const float   *at = self->entstate.origin;
    if (!barrier || !MeetsBarrier(self, barrier, at, at))
        return;
    vec3_t away = {at[0] - barrier->entstate.origin[0], at[1] - barrier->entstate.origin[1], 0};
    if (VectorNormalize(away) == 0)
        return;
    // Tries spots 8 units apart out to 128 and takes the nearest one clear of the barrier; if none
    // is, he stays put.
    for (float d = BARRIER_STEP; d <= BARRIER_REACH; d += BARRIER_STEP) {
        vec3_t spot;
        VectorMA(at, d, away, spot);
        if (MeetsBarrier(self, barrier, spot, spot))
            continue;
        trace_s tr;
        gi.trace(at, self->box_min, self->box_max, spot, self, MASK_MONSTERSOLID, &tr);
        if (tr.startsolid || tr.fraction < 1)
            return;  // someone in the way: the next think tries again
        VectorCopy(spot, self->entstate.origin);
        gi.linkentity(self);
        return;
    }
}

// ---------------------------------------------------------------------------
// Teleports

void riruravave_choose_teleport_destination(edict_s *self)
{
    // Looks for a landing spot round the enemy in ten random tries. When none passes he keeps his
    // place and the attack goes on from there.
    edict_s *enemy = self->enemy;
    if (!enemy) {
        riruravave_init_phase_in(self);
        // Without an enemy he becomes hurtable and leaves the taunts for PHASE_ALONE.
        self->takedamage = 1;
        Phase(self) = PHASE_ALONE;
        return;
    }
    for (int i = 0; i < 10; i++) {
        const float yaw = anglemod(flrand(0, 360)) * static_cast<float>(M_PI) / 180;
        vec3_t      start, end, below;
        VectorCopy(enemy->entstate.origin, start);
        // Brings his feet level with the enemy's: box bottoms of -24 and -48 raise the start by
        // 24.
        start[2] += enemy->box_min[2] - self->box_min[2];
        const float d = static_cast<float>(irand(static_cast<int>(self->monsterinfo.min_missile_range),
                                                 static_cast<int>(self->monsterinfo.missile_range)));
        VectorSet(end, start[0] - std::cos(yaw) * d, start[1] - std::sin(yaw) * d, start[2]);
        trace_s tr;
        // His box starts out overlapping the enemy, so this trace ignores the enemy instead of
        // him.
        gi.trace(start, self->box_min, self->box_max, end, enemy, MASK_TELEPORT, &tr);
        // A wall may cut the way short. With d at 400 and a fraction of 0.3, 120 units pass the
        // first limit but, on level ground, fail the 128 from the enemy.
        if (d * tr.fraction < 100 || tr.startsolid || vhlen(tr.endpos, enemy->entstate.origin) < 128)
            continue;
        VectorCopy(tr.endpos, below);
        below[2] -= 64;
        trace_s ground;
        gi.trace(tr.endpos, self->box_min, self->box_max, below, self, MASK_TELEPORT, &ground);
        // Needs a floor within 64 units below, so he is not put over a pit.
        if (ground.fraction >= 1 || ground.startsolid)
            continue;
        const edict_s *barrier = Barrier(self);
        // Both legs are swept, across and down; testing the end spot alone would let him pass to
        // the far side.
        if (barrier &&
            (MeetsBarrier(self, barrier, start, tr.endpos) || MeetsBarrier(self, barrier, tr.endpos, ground.endpos)))
            continue;
        VectorCopy(ground.endpos, self->entstate.origin);
        gi.linkentity(self);
        return;
    }
}

void riruravave_teleport_attack(edict_s *self)
{
    riruravave_choose_teleport_destination(self);
    // PHASE_BIG_SHOT was set by riruravave_attack_fade_out, before he vanished.
    SetAnim(self, Phase(self) == PHASE_BIG_SHOT ? ANIM_ATTACK4 : ANIM_ATTACK2);
    Sound(self, SND_MAKESHIELD, CHAN_AUTO);
    riruravave_init_phase_in(self);
    self->solid = SOLID_BBOX;
    gi.linkentity(self);
    if (Risen(self)) {
        // Three rolls in seven taunt, using the three consecutive slots from SND_LAUGH2 on.
        const int r = irand(0, 6);
        if (r <= 2)
            Taunt(self, SND_LAUGH2 + r);
    }
}

// ---------------------------------------------------------------------------
// The post-think: life meter, teleports and taunts

// He lies down after a fall: the first time 2 s with the barrier up, then
// each time for twice as long as before with the barrier down meanwhile.
void LieDown(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    self->server_flags &= ~SVF_NO_AUTOTARGET;
    // A delay of 0 marks the first fall. With delay doubled after use, the waits run 2, 2, 4 and 8
    // s.
    if (self->delay == 0) {
        mi.attack_finished = level.time + 2;
        TauntTime(self) = level.time + 3.5f;
        self->delay = 2;
    } else {
        const float until = level.time + self->delay;
        mi.attack_finished = until;
        if (edict_s *barrier = Barrier(self))
            barrier->monsterinfo.attack_finished = until;
        // Falls 1.5 s after the earliest rise, when NextTaunt laughs under PHASE_RISEN.
        TauntTime(self) = until + 1.5f;
        self->delay *= 2;
    }
    // Set while he still lies: riruravave_getup acts in this phase alone.
    Phase(self) = PHASE_RISEN;
}

void NextTaunt(edict_s *self)
{
    // A reference, so the assignments below advance the phase. The first four taunts set waits of
    // 1, 8, 5 and 7 s before the teleport; the fifth repeats with 1 s until he falls.
    int &phase = Phase(self);
    switch (phase) {
    case 1:
        Taunt(self, SND_LAUGH1);
        TeleportTime(self) = level.time + 1;
        phase = 2;
        break;
    case 2:
        Taunt(self, SND_BELLY);
        TeleportTime(self) = level.time + 8;
        phase = 3;
        break;
    case 3:
        Taunt(self, SND_BELLY2);
        TeleportTime(self) = level.time + 5;
        phase = 4;
        break;
    case 4:
        Taunt(self, SND_DIGEST);
        TeleportTime(self) = level.time + 7;
        phase = 5;
        break;
    case 5: {
        const int r = irand(0, 6);
        if (r <= 2)
            Taunt(self, SND_LAUGH2 + r);
        TeleportTime(self) = level.time + 1;
        break;
    }
    case PHASE_FALLEN:
        TeleportTime(self) = -1;
        Taunt(self, SND_LAUGH1);
        // Without a barrier he still lies his time and rises.
        LieDown(self);
        // Returns early because LieDown has just set the taunt time that the last line would
        // clear.
        return;
    case PHASE_RISEN:
        Taunt(self, SND_LAUGH);
        TeleportTime(self) = -1;
        TauntTime(self) = -1;  // laughs once, not every think
        return;
    case PHASE_BIG_SHOT:
        TeleportTime(self) = level.time + 1;
        break;
    default:
        return;
    }
    TauntTime(self) = -1;
}

void riruravave_fade_out(edict_s *self);

// His opening goes on from the end of each teleport attack. An order that
// cuts one short (a run when an imp's hit makes it his enemy, a stand, a
// quake) would leave him floating unseen and untouchable for good, and the
// arena could never be won, so he takes up his taunts again.
bool OpeningCutShort(edict_s *self)
{
    // ANIM_ATTACK2 is excluded because its end function sets the next taunt itself.
    return Phase(self) >= PHASE_TAUNT1 && Phase(self) <= PHASE_TAUNT5 && self->health > 0 && !Set(TeleportTime(self)) &&
           !Set(TauntTime(self)) && self->anim_id != ANIM_ATTACK2;
}

void riruravave_postthink(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    KeepOutOfBarrier(self);
    if (Phase(self) == PHASE_WAITING)
        MG_CheckEvade(self);
    if (self->enemy && Risen(self)) {
        // dmg holds the meter value on show. From 1 it climbs 50 a think, so a maximum of 2500
        // takes 50 thinks, or 2.5 s; until then a dead enemy is not looked for.
        if (self->dmg < self->health_max) {
            M_ShowLifeMeter(self, self->dmg, self->dmg);
            self->dmg += 50;
        } else {
            M_ShowLifeMeter(self, self->health, self->health_max);
            mork_check_killed_enemy(self);
            // The laugh has taken over the post-think; going on would overwrite its time with the
            // line at the end.
            if (mi.post_think != riruravave_postthink)
                return;
        }
    }
    if (Due(TeleportTime(self))) {
        if (Risen(self)) {
            riruravave_init_phase_in(self);
            TeleportTime(self) = TauntTime(self) = -1;
        }
        riruravave_teleport_attack(self);
        TeleportTime(self) = -1;
    } else if (Due(TauntTime(self))) {
        NextTaunt(self);
    } else if (OpeningCutShort(self)) {
        riruravave_fade_out(self);
    }
    mi.post_think_time = level.time + THINK_STEP;
}

// ---------------------------------------------------------------------------
// Frame actions

void mork_ai_hover(edict_s *self, float height)
{
    if (self->health <= 0)
        return;
    if (self->enemy)
        ai_charge(self, 0);
    else
        ai_stand(self, 0);
    if (height == 0)
        return;
    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    below[2] -= height;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_OPAQUE, &tr);
    // Pushes up in proportion to how far he is below the height: at 60 with the floor 15 under his
    // box the fraction is 0.25 and the upward speed at least 45. Higher up there is no push and
    // gravity brings him down.
    if (tr.fraction < 1)
        self->velocity[2] = std::max(self->velocity[2], (1 - tr.fraction) * height);
}

void Hop(edict_s *self)
{
    vec3_t forward;
    Forward(self, forward);
    VectorScale(forward, 250, self->velocity);
    self->velocity[2] = 150;
}

void mork_ai_run(edict_s *self, float dist)
{
    if (self->health <= 0)
        return;
    if (self->anim_id == ANIM_FLY) {
        ai_charge(self, dist);
        return;
    }
    ai_run(self, dist);
    // ai_run may have cost him his life or his entity, so both are tested again.
    if (!self->in_use || self->health <= 0)
        return;
    if (self->groundentity) {
        SetAnim(self, ANIM_WALK);
        return;
    }
    // Walking off the ground turns into a hop, then a glide; back on the ground the branch above
    // returns him to the walk.
    if (self->anim_id == ANIM_WALK)
        Hop(self);
    SetAnim(self, ANIM_GLIDE);
}

void riruravave_rush_sound(edict_s *self)
{
    Sound(self, SND_RUSH, CHAN_BODY);
    Hop(self);
}

void riruravave_quake(edict_s *self, float, float, float)
{
    vec3_t forward, right, point;
    Forward(self, forward, right);
    // The ring appears 44 units ahead, 14 to his left and level with his feet.
    VectorMA(self->entstate.origin, 44, forward, point);
    VectorMA(point, -14, right, point);
    point[2] = self->entstate.origin[2] + self->box_min[2];
    gi.CreateEffect(nullptr, FX_M_EFFECTS, 0, self->entstate.origin, "bv", FX_M_QUAKE_RING, point);
    edict_s *enemy = self->enemy;
    // The test has no distance: it asks for a player enemy who stands on the ground, so one in
    // mid-jump is spared.
    if (enemy && enemy->groundentity && enemy->client) {
        KnockDownPlayer(enemy);
        self->monsterinfo.misc_flag = 1;  // the quake felled him
    }
}

// ---------------------------------------------------------------------------
// Ends of moves

constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodOrder(GMSG_STAND),
    .wander = MoodAnim(ANIM_WALK),
};

// Ends many of the moves. In the opening it returns him to the float, leaving the post-think's
// timers in charge; later it thinks the mood and turns it into an order or a move.
void riruravave_pause(edict_s *self)
{
    if (Phase(self) <= PHASE_TAUNT5 && self->health > 0) {
        SetAnim(self, ANIM_FLOAT);
        return;
    }
    // Ends the protection that riruravave_resist_death gave him; the walk after the retort is the
    // first move since the fall to come here.
    self->takedamage = 1;
    M_ThinkMood(self, false);
    M_FollowMood(self, kMoodOrders);
}

// Does nothing at the end of the float, so an order or a timer has to take him out of it.
void riruravave_idle(edict_s *) {}

// The quake ends in the low beam at a felled enemy, else in his next choice.
void riruravave_quake_pause(edict_s *self)
{
    // Cleared here so that one felling leads to one low beam.
    if (self->monsterinfo.misc_flag) {
        self->monsterinfo.misc_flag = 0;
        SetAnim(self, ANIM_GROUND_ATTACK);
        return;
    }
    riruravave_pause(self);
}

// Closes a taunt round: he fades, floats, and has the next taunt in 2 s. riruravave_postthink also
// calls it to restart a broken round.
void riruravave_fade_out(edict_s *self)
{
    Sound(self, SND_REVIVE, CHAN_VOICE);
    TauntTime(self) = level.time + 2;
    riruravave_init_phase_out(self);
    SetAnim(self, ANIM_FLOAT);
}

void riruravave_hurtidle(edict_s *self) { SetAnim(self, ANIM_HURTIDLE); }

// Called at the end of the 17-frame helpless move, so he rises at the first such end after the
// time that LieDown set.
void riruravave_getup(edict_s *self)
{
    float &until = self->monsterinfo.attack_finished;
    if (Phase(self) != PHASE_RISEN || until <= 0 || level.time < until)
        return;
    until = -1;
    Sound(self, SND_REVIVE, CHAN_VOICE);
    SetAnim(self, ANIM_GETUP);
}

void riruravave_retort(edict_s *self)
{
    // riruravave_resist_death had put DeadMsgHandler here; from the retort on he takes orders
    // again.
    self->msgHandler = G_CB(DefaultMsgHandler);
    SetAnim(self, ANIM_RETORT);
}

void riruravave_end_retort(edict_s *self) { SetAnim(self, ANIM_WALK); }

// ---------------------------------------------------------------------------
// Moves

constexpr animframe_s A(int frame, think_t think = nullptr) { return F(frame, ai_charge, 0, think); }
// The move distance of the frame carries the hover height instead, for mork_ai_hover.
constexpr animframe_s H(int frame, float height) { return F(frame, mork_ai_hover, height); }
constexpr animframe_s R(int frame, float dist, think_t think = nullptr) { return F(frame, mork_ai_run, dist, think); }

// The heights sink from 60 to 52 and climb back to 58, which makes him bob.
const animframe_s riruravave_frames_float[] = {
    H(89, 60), H(90, 59), H(91, 58), H(92, 57),  H(93, 56),  H(94, 55),  H(95, 54),  H(96, 53),
    H(97, 52), H(98, 53), H(99, 54), H(100, 55), H(101, 56), H(102, 57), H(103, 58),
};
constexpr auto    riruravave_frames_hurtidle = FrameRun<17>(F(168));
constexpr auto    riruravave_frames_attack1 = Frames(FrameRun<8>(A(0)), FM(8, riruravave_quake, 0, 0, 0, ai_charge),
                                                     FrameRun<4>(A(9)));
const animframe_s riruravave_frames_attack2[] = {
    A(13), A(13), A(13), A(13), A(13), A(13), A(14), A(15), A(16), A(17), A(18), A(19), A(20, riruravave_taunt_shot),
    A(21), A(22), A(23), A(24), A(25), A(26), A(27), A(28), A(29),
};
constexpr auto    riruravave_frames_attack2b = Frames(FrameRun<7>(A(13)), A(20, riruravave_beam), FrameRun<9>(A(21)));
// The missile is held from frame 32 to frame 44; a fall in between is why riruravave_resist_death
// looks for a held one.
const animframe_s riruravave_frames_attack3[] = {
    A(30), A(31), A(32, riruravave_start_missile),   A(33), A(34), A(35), A(36), A(37), A(38), A(39), A(40), A(41),
    A(42), A(43), A(44, riruravave_release_missile), A(45), A(46), A(47), A(48), A(49), A(50),
};
constexpr auto    riruravave_frames_def1 = Frames(FrameRun<15>(A(51)), FrameRun<6>(A(65)));
constexpr auto    riruravave_frames_def2 = FrameRun<17>(A(72));
// Two frames call riruravave_pause besides the end of the move, so he can choose again in
// mid-walk.
const animframe_s riruravave_frames_walk[] = {
    R(206, 6), R(207, 8), R(208, 8), R(209, 8, riruravave_pause),
    R(210, 8), R(211, 6), R(212, 6), R(213, 4, riruravave_pause),
    R(214, 6), R(215, 8), R(216, 8), R(217, 8),
};
const animframe_s riruravave_frames_fly[] = {
    R(105, 16, riruravave_rush_sound),
    R(106, 24),
    R(107, 24),
    R(108, 24),
    R(109, 24),
    R(110, 16),
    R(111, 16),
    R(112, 12),
    R(113, 16),
    R(114, 24),
    R(115, 24),
    R(116, 24),
    R(117, 24),
    R(118, 16),
    R(119, 16),
};
const animframe_s riruravave_frames_getup[] = {
    F(120), F(121), F(122),     F(123),     F(124),     F(125),     F(126),
    F(127), F(128), H(129, 15), H(130, 30), H(131, 60), H(132, 90), H(133, 120),
};
const animframe_s riruravave_frames_retort[] = {
    H(134, 120), H(135, 120), H(136, 120), H(137, 120), H(138, 115), H(139, 110), H(140, 105), H(141, 100), H(142, 80),
    H(143, 60),  H(144, 40),  H(145, 20),  H(146, 15),  H(147, 10),  H(148, 5),   H(149, 2),   H(150, 0),   H(151, 0),
    H(152, 0),   H(153, 0),   H(154, 0),   H(155, 0),   H(156, 0),   H(157, 0),   H(158, 0),   H(159, 0),   H(160, 0),
    H(161, 0),   H(162, 0),   H(163, 0),   H(164, 0),   H(165, 0),   H(166, 0),   H(167, 0),
};
// Slides him back 8 units a frame, 168 over the 21.
constexpr auto    riruravave_frames_fall = FrameRun<21>(F(185, ai_move, -8));
const animframe_s riruravave_frames_glide[] = {
    R(105, 6), R(106, 8), R(107, 8), R(108, 8), R(109, 8), R(110, 6), R(111, 6), R(112, 4),
    R(113, 6), R(114, 8), R(115, 8), R(116, 8), R(117, 6), R(118, 4), R(119, 8),
};
constexpr auto        riruravave_frames_ground_attack = Frames(FrameRun<7>(A(13)), A(20, riruravave_beam2),
                                                               FrameRun<9>(A(21)));
// Passes the roll as the third number of riruravave_tracking_projectile; the six shots below fan
// from -60 to 90 in steps of 30.
constexpr animframe_s T(int frame, float roll)
{
    return FM(frame, riruravave_tracking_projectile, 0, 0, roll, ai_charge);
}
const animframe_s riruravave_frames_tracking_attack1[] = {
    A(72), A(73), A(74), T(75, -60), T(76, -30), T(77, 0), T(78, 30), T(79, 60), T(80, 90),
    A(81), A(82), A(83), A(84),      A(85),      A(86),    A(87),     A(88),
};
// Fires five times, four frames apart, by swinging between frames 59 and 61.
const animframe_s riruravave_frames_attack4[] = {
    A(51),
    A(52),
    A(53),
    A(54),
    A(55),
    A(56),
    A(57),
    A(58),
    A(59, riruravave_big_shot),
    A(60),
    A(61),
    A(60),
    A(59, riruravave_big_shot),
    A(60),
    A(61),
    A(60),
    A(59, riruravave_big_shot),
    A(60),
    A(61),
    A(60),
    A(59, riruravave_big_shot),
    A(60),
    A(61),
    A(60),
    A(59, riruravave_big_shot),
    A(60),
    A(61),
    A(62),
    A(63),
    A(64),
    A(65),
    A(66),
    A(67),
    A(68),
    A(69),
    A(70),
    A(71),
};

const animmove_s riruravave_move_float = Move(riruravave_frames_float, riruravave_idle);
const animmove_s riruravave_move_hurtidle = Move(riruravave_frames_hurtidle, riruravave_getup);
const animmove_s riruravave_move_attack1 = Move(riruravave_frames_attack1, riruravave_quake_pause);
const animmove_s riruravave_move_attack2 = Move(riruravave_frames_attack2, riruravave_fade_out);
const animmove_s riruravave_move_attack2b = Move(riruravave_frames_attack2b, riruravave_pause);
const animmove_s riruravave_move_attack3 = Move(riruravave_frames_attack3, riruravave_pause);
const animmove_s riruravave_move_def1 = Move(riruravave_frames_def1, riruravave_pause);
const animmove_s riruravave_move_def2 = Move(riruravave_frames_def2, riruravave_pause);
const animmove_s riruravave_move_walk = Move(riruravave_frames_walk, riruravave_pause);
const animmove_s riruravave_move_fly = Move(riruravave_frames_fly, riruravave_pause);
const animmove_s riruravave_move_getup = Move(riruravave_frames_getup, riruravave_retort);
const animmove_s riruravave_move_retort = Move(riruravave_frames_retort, riruravave_end_retort);
const animmove_s riruravave_move_fall = Move(riruravave_frames_fall, riruravave_hurtidle);
const animmove_s riruravave_move_glide = Move(riruravave_frames_glide, riruravave_pause);
const animmove_s riruravave_move_ground_attack = Move(riruravave_frames_ground_attack, riruravave_pause);
const animmove_s riruravave_move_tracking_attack1 = Move(riruravave_frames_tracking_attack1, riruravave_pause);
const animmove_s riruravave_move_attack4 = Move(riruravave_frames_attack4, riruravave_pause);

const MoveName riruravave_moves[NUM_ANIMS] = {
    {"riruravave_move_float", &riruravave_move_float},
    {"riruravave_move_hurtidle", &riruravave_move_hurtidle},
    {"riruravave_move_attack1", &riruravave_move_attack1},
    {"riruravave_move_attack2", &riruravave_move_attack2},
    {"riruravave_move_attack2b", &riruravave_move_attack2b},
    {"riruravave_move_attack3", &riruravave_move_attack3},
    {"riruravave_move_def1", &riruravave_move_def1},
    {"riruravave_move_def2", &riruravave_move_def2},
    {"riruravave_move_walk", &riruravave_move_walk},
    {"riruravave_move_fly", &riruravave_move_fly},
    {"riruravave_move_getup", &riruravave_move_getup},
    {"riruravave_move_retort", &riruravave_move_retort},
    {"riruravave_move_fall", &riruravave_move_fall},
    {"riruravave_move_glide", &riruravave_move_glide},
    {"riruravave_move_ground_attack", &riruravave_move_ground_attack},
    {"riruravave_move_tracking_attack1", &riruravave_move_tracking_attack1},
    {"riruravave_move_attack4", &riruravave_move_attack4},
};
const classfiles_s riruravave_files(MODEL, riruravave_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void riruravave_stand(edict_s *self, qmessage_s *)
{
    if (self->health > 0)
        SetAnim(self, ANIM_FLOAT);
}

void riruravave_run(edict_s *self, qmessage_s *)
{
    if (self->health <= 0)
        return;
    edict_s *enemy = self->enemy;
    if (!enemy) {
        SetAnim(self, ANIM_FLOAT);
        return;
    }
    if (enemy->health <= 0) {
        mork_check_killed_enemy(self);
        SetAnim(self, ANIM_FLOAT);
        return;
    }
    // The first run order with a living enemy starts the opening: he vanishes, and NextTaunt takes
    // over in 2.5 s. Once the phase has moved on, a run order means walk or glide.
    if (Phase(self) == PHASE_WAITING) {
        riruravave_init_phase_out(self);
        SetAnim(self, ANIM_FLOAT);
        Sound(self, SND_REVIVE, CHAN_VOICE);
        self->solid = SOLID_NOT;
        gi.linkentity(self);
        Phase(self) = PHASE_TAUNT1;
        TauntTime(self) = level.time + 2.5f;
        return;
    }
    SetAnim(self, self->groundentity ? ANIM_WALK : ANIM_GLIDE);
}

void riruravave_melee(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_ATTACK1); }

// Like riruravave_fade_out, but PHASE_BIG_SHOT makes NextTaunt set a teleport 1 s after the 2 s
// here, and riruravave_teleport_attack then fires the big shots.
void riruravave_attack_fade_out(edict_s *self)
{
    Sound(self, SND_REVIVE, CHAN_VOICE);
    TauntTime(self) = level.time + 2;
    riruravave_init_phase_out(self);
    SetAnim(self, ANIM_FLOAT);
    Phase(self) = PHASE_BIG_SHOT;
}

// The long-range attacks, never the same twice running (`wait` keeps the
// last), the lightning balls only once he has risen twice.
void riruravave_missile(edict_s *self, qmessage_s *)
{
    // A barred choice falls through to the next: a roll of 20 after tracking missiles gives
    // ANIM_ATTACK2B. With 90 and fewer than two falls nothing fits, and the present move goes on.
    const int r = irand(0, 100), last = static_cast<int>(self->wait);
    if (r <= 4 && last != 0) {
        riruravave_attack_fade_out(self);
        self->wait = 0;
    } else if (r <= 24 && last != 1) {
        SetAnim(self, ANIM_TRACKING_ATTACK1);
        self->wait = 1;
    } else if (r <= 49 && last != 2) {
        SetAnim(self, ANIM_ATTACK2B);
        self->wait = 2;
    } else if (r <= 74 && last != 3) {
        SetAnim(self, ANIM_ATTACK3);
        self->wait = 3;
    } else if (self->monsterinfo.misc_count >= 2 && last != 4) {
        SetAnim(self, ANIM_ATTACK4);
        self->wait = 4;
    }
}

void riruravave_death(edict_s *self, qmessage_s *) { self->count++; }
void riruravave_evade(edict_s *, qmessage_s *) {}

// He never dies: each time his health runs out he falls with a fresh life
// that refills his meter from empty as he rises.
void riruravave_resist_death(edict_s *self, edict_s *, edict_s *, int, vec3_t)
{
    // From here until riruravave_retort, the handler for the dead receives his messages.
    self->msgHandler = G_CB(DeadMsgHandler);
    Sound(self, SND_FALL, CHAN_VOICE);
    SetAnim(self, ANIM_FALL);
    // A fade still running would go on changing the alpha set on the next line.
    StopFading(self);
    self->entstate.color[3] = OPAQUE;
    self->takedamage = 0;
    // Start of the meter's climb in riruravave_postthink.
    self->dmg = 1;
    self->health = self->health_max = MonsterHealth(static_cast<int>(RISEN_HEALTH));
    self->solid = SOLID_BBOX;
    // From here Risen holds, and NextTaunt will lay him down when the 2.5 s below are over.
    self->monsterinfo.misc_count++;
    Phase(self) = PHASE_FALLEN;
    TauntTime(self) = level.time + 2.5f;
    gi.linkentity(self);
    // The fall cuts off the release frame, so a missile still in hand is thrown here.
    if (edict_s *held = HeldProjectile(self))
        ThrowHeldAsBall(self, held);
}

}  // namespace

void Sound(edict_s *self, int slot, chan_t channel, float attenuation)
{
    gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}

// Gives null unless the stored entity is still the same missile. Entity slots are reused, so a
// matching spawn_time, saved in misc_float, tells it from a newcomer in its place.
edict_s *HeldProjectile(edict_s *self)
{
    edict_s *p = self->monsterinfo.misc_entity;
    if (!p || !p->in_use || p->owner != self || p->spawn_time != self->monsterinfo.misc_float)
        return nullptr;
    return p;
}

// The spawn time must be saved with the pointer, as HeldProjectile compares it; null clears both.
void SetHeldProjectile(edict_s *self, edict_s *projectile)
{
    self->monsterinfo.misc_entity = projectile;
    self->monsterinfo.misc_float = projectile ? projectile->spawn_time : 0;
}

// Null when the barrier is gone or belongs to someone else, so callers test the result.
edict_s *Barrier(edict_s *self)
{
    edict_s *b = self->target_entity;
    return b && b->in_use && b->owner == self ? b : nullptr;
}

void SetBarrier(edict_s *self, edict_s *barrier) { self->target_entity = barrier; }

}  // namespace riruravave

using namespace riruravave;

// The messages he answers.
const msgreceiver_s riruravave_receivers[] = {
    {GMSG_STAND, riruravave_stand},     {GMSG_RUN, riruravave_run},     {GMSG_MELEE, riruravave_melee},
    {GMSG_MISSILE, riruravave_missile}, {GMSG_DEATH, riruravave_death}, {GMSG_EVADE, riruravave_evade},
};

void riruravaveStaticsInit() { resources = M_ClassStatics(CID_RIRURAVAVE, riruravave_receivers, riruravave_files); }

void SP_monster_riruravave(edict_s *self)
{
    if (!walkmonster_start(self))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->class_id = CID_RIRURAVAVE;
    self->classname = const_cast<char *>(CLASSNAME);
    // A short first life: the opening ends when these 100 are gone and the fall brings the large
    // one.
    M_StartHealth(self, 100);
    self->yaw_speed = 24;
    self->delay = 0;
    VectorSet(self->box_min, -24, -24, -48);
    VectorSet(self->box_max, 24, 24, 40);
    self->mass = 2500;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    self->eye_height = 36;
    self->materialtype = MAT_FLESH;
    self->entstate.origin[2] += 50;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    self->entstate.scale = 1;
    mi.rival_classname = const_cast<char *>("player");
    mi.post_think = G_CB(riruravave_postthink);
    mi.post_think_time = level.time + 0.1f;
    if (mi.base_scale)
        mi.base_scale = self->entstate.scale = 1;
    MG_InitMoods(self);
    M_Order(self, GMSG_STAND);
    // Light gravity lets the small upward pushes of mork_ai_hover hold him up.
    self->gravity_scale = 0.3f;
    self->entstate.color[0] = self->entstate.color[1] = self->entstate.color[2] = self->entstate.color[3] = OPAQUE;
    self->entstate.render_flags |= RF_LIGHT_PULSE;
    mi.misc_count = 0;
    // These are the teleport and taunt timers behind TeleportTime and TauntTime.
    mi.jump_time = mi.voice_response_time = -1;
    self->server_flags |= SVF_BOSS | SVF_STEP_OFF_EDGES;
    self->count = self->entstate.modelindex;
    // Put in the place of a death callback, this is what keeps him from dying.
    self->die = G_CB(riruravave_resist_death);
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_riruravave, G_CALLBACK(riruravave_init_phase_out), G_CALLBACK(riruravave_init_phase_in),
            G_CALLBACK(riruravave_phase_out), G_CALLBACK(riruravave_phase_in), G_CALLBACK(mork_laugh),
            G_CALLBACK(riruravave_postthink), G_CALLBACK(mork_ai_hover), G_CALLBACK(mork_ai_run),
            G_CALLBACK(riruravave_rush_sound), G_CALLBACK(riruravave_quake), G_CALLBACK(riruravave_pause),
            G_CALLBACK(riruravave_idle), G_CALLBACK(riruravave_quake_pause), G_CALLBACK(riruravave_fade_out),
            G_CALLBACK(riruravave_hurtidle), G_CALLBACK(riruravave_getup), G_CALLBACK(riruravave_retort),
            G_CALLBACK(riruravave_end_retort), G_CALLBACK(riruravave_stand), G_CALLBACK(riruravave_run),
            G_CALLBACK(riruravave_melee), G_CALLBACK(riruravave_missile), G_CALLBACK(riruravave_death),
            G_CALLBACK(riruravave_evade), G_CALLBACK(riruravave_resist_death), G_CALLBACK(SP_monster_riruravave));
