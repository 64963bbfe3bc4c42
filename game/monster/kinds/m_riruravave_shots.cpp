// Riruravave's projectiles (the lightning ball, the held energy missile, the
// fan of tracking missiles, the taunt shot and the beams) and the arena
// barrier that stings the player and drops while he lies down.
#include "m_riruravave.h"
#include "m_riruravave_local.h"
#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>
#include <cstring>

namespace riruravave {

namespace {

// Spawns, flies and ends Riruravave's shots and runs a trigger that throws the player back. Each
// shot starts in RiruravaveShot with default callbacks, which the firing function may override
// before it sets a velocity and links the entity. A think function then zaps, carries or steers
// it, and a blocked callback sorts out owner, reflection, damage and effect before G_SetToFree.
// ideal_yaw holds a shot's speed, so it must be set before a shot can be reflected. The barrier
// shares no state with the shots: once used, it finds its owner by class name and stands whenever
// attack_finished has passed.
constexpr int   MASK_SHOT = MASK_MELEE_LINE;
constexpr int   DMGF_SHOT = DMGF_NO_KNOCKBACK | DMGF_SPELL;
constexpr int   DMGF_ZAP = DMGF_SPELL;
constexpr float TRACKING_LIFE = 10, TRACKING_TOP_WEIGHT = 4, TRACKING_TOP_SPEED = 1000;
constexpr float BEAM_SPEED = 1250;
constexpr int   STAFF_STRIKE_SPARKS = 2;

const char *const BEAM_SOUND = "monsters/seraph/guard/spell.wav";
const char *const BEAM_HIT_SOUND = "monsters/seraph/guard/spellhit.wav";

// Steps out from the entity's origin along the axes of `angles`, which need not be the entity's
// own. The origin is read before `out` is written and not again, so a shot may pass its own origin
// as `out`, as Beam does.
void Offset(const edict_s *from, const vec3_t angles, float forward, float right, float up, vec3_t out)
{
    vec3_t f, r, u;
    AngleVectors(angles, f, r, u);
    VectorMA(from->entstate.origin, forward, f, out);
    VectorMA(out, right, r, out);
    VectorMA(out, up, u, out);
}

void DirTo(const vec3_t from, const vec3_t to, vec3_t out)
{
    VectorSubtract(to, from, out);
    VectorNormalize(out);
}

// Asked first by the blocked callbacks, so that a shot already handed to G_FreeEdict does not hurt
// or burst a second time when another block reaches it.
bool Done(const edict_s *shot) { return !shot->in_use || shot->think == G_FreeEdict; }

// A shot that never meets anything is let go.
void riruravave_shot_expire(edict_s *self) { G_FreeEdict(self); }

void Burst(edict_s *shot)
{
    gi.CreateEffect(shot, FX_HP_MISSILE, FXF_AT_OWNER, shot->entstate.origin, "vb", vec3_origin, FX_HP_MISSILE_EXPLODE);
}

void riruravave_proj1_blocked(edict_s *self, trace_s *trace);
void riruravave_check_lightning(edict_s *self);
void riruravave_check_lightning2(edict_s *self);
void riruravave_missile_update(edict_s *self);

// What every shot of his starts as: a small bright flying box at `origin`,
// owned by him, struck and stopped like a missile.
edict_s *RiruravaveShot(edict_s *owner, const vec3_t origin)
{
    edict_s *shot = G_Spawn();
    shot->owner = owner;
    shot->movetype = PHYSICSTYPE_FLY;
    shot->gravity_scale = 0;
    shot->solid = SOLID_BBOX;
    shot->clip_mask = MASK_SHOT;
    shot->entstate.scale = 1;
    shot->entstate.effect_flags |= EF_SPELL_BALL;
    shot->server_flags |= SVF_ALWAYS_SEND;
    VectorSet(shot->box_min, -2, -2, -2);
    VectorSet(shot->box_max, 2, 2, 2);
    shot->reflections_left = 8;
    // All three ways of being stopped lead to one callback. The taunt shot and the tracking
    // missiles keep it; the ball, the missile and the beams put in their own.
    shot->struck_by = shot->bounced = shot->isBlocked = G_CB(riruravave_proj1_blocked);
    // An entity has one think and one think_time, so a firing function that sets its own gives up
    // this expiry.
    shot->think = G_CB(riruravave_shot_expire);
    shot->think_time = level.time + TRACKING_LIFE;
    // The shot is placed but not linked; whoever calls this finishes setting it up and then links
    // it.
    VectorCopy(origin, shot->entstate.origin);
    return shot;
}

void Launch(edict_s *shot, const vec3_t velocity)
{
    VectorCopy(velocity, shot->velocity);
    VectorNormalize2(velocity, shot->move_dir);
    vectoangles(velocity, shot->entstate.angles);
}

// A copy of `shot` thrown off a reflecting entity, still his, at the
// shot's own speed.
void Reflect(edict_s *shot)
{
    edict_s *copy = RiruravaveShot(shot->owner, shot->entstate.origin);
    copy->classname = shot->classname;
    VectorCopy(shot->box_min, copy->box_min);
    VectorCopy(shot->box_max, copy->box_max);
    copy->struck_by = shot->struck_by;
    copy->bounced = shot->bounced;
    copy->isBlocked = shot->isBlocked;
    copy->enemy = shot->enemy;
    copy->dmg = shot->dmg;
    copy->ideal_yaw = shot->ideal_yaw;
    copy->reflections_left = shot->reflections_left - 1;
    // A ball or a missile goes on zapping; a missile still carried is let go.
    if (shot->think == riruravave_check_lightning2 || shot->think == riruravave_check_lightning ||
        shot->think == riruravave_missile_update) {
        // Other shots keep the expiry that RiruravaveShot gave the copy, so a reflected tracking
        // missile no longer homes and is freed after TRACKING_LIFE seconds if nothing stops it.
        copy->think = shot->think == riruravave_check_lightning2 ? G_CB(riruravave_check_lightning2)
                                                                 : G_CB(riruravave_check_lightning);
        copy->think_time = level.time + 0.1f;
    }
    vec3_t dir;
    Create_rand_relect_vect(shot->velocity, dir);
    // The scale is ideal_yaw, not the old speed: a tracking missile struck while it still drifts
    // at 16 units a second is scaled by the 300 stored there.
    VectorScale(dir, shot->ideal_yaw, dir);
    Launch(copy, dir);
    Burst(shot);
    gi.CreateEffect(copy, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_MORK_MISSILE, copy->entstate.origin);
    gi.linkentity(copy);
    G_SetToFree(shot);
}

edict_s *Hit(edict_s *shot, trace_s *trace, bool &owner)
{
    edict_s *other = trace ? trace->ent : nullptr;
    owner = other && other == shot->owner;
    return other;
}

// `other` comes from the trace, so past the first test `trace` is not null and its plane may be
// read. Without an owner the shot itself counts as the attacker.
void Damage(edict_s *shot, edict_s *other, trace_s *trace, int damage)
{
    if (!other || !other->takedamage)
        return;
    vec3_t dir;
    VectorNormalize2(shot->velocity, dir);
    T_Damage(other, shot, shot->owner ? shot->owner : shot, dir, shot->entstate.origin, trace->plane.normal, damage, 0,
             DMGF_SHOT, MOD_CREATURE);
}

// ---------------------------------------------------------------------------
// The lightning ball and the held missile

// The enemy within `reach` takes a zap of `damage` from the shot.
void Zap(edict_s *self, float reach, int damage, float lead)
{
    // The target is whoever the owner is fighting at this moment, not the shot's own enemy field,
    // so the zaps follow a change of target in mid flight.
    edict_s *owner = self->owner;
    edict_s *enemy = owner ? owner->enemy : nullptr;
    if (!enemy || !enemy->takedamage)
        return;
    vec3_t to;
    VectorSubtract(self->entstate.origin, enemy->entstate.origin, to);
    if (VectorLength(to) >= reach)
        return;
    VectorNormalize(to);
    T_Damage(enemy, self, owner, to, vec3_origin, vec3_origin, damage, 0, DMGF_ZAP, MOD_LIGHTNING_ZAP);
    vec3_t dir, start, end;
    VectorNormalize2(self->velocity, dir);
    // The bolt is drawn from `lead` units ahead on the flight path to a random height on the
    // enemy. This is the picture alone; the damage has been dealt above.
    VectorMA(self->entstate.origin, lead, dir, start);
    VectorCopy(enemy->entstate.origin, end);
    end[2] += static_cast<float>(irand(-16, 32));
    gi.CreateEffect(nullptr, FX_LIGHTNING, 0, start, "vbb", end, irand(2, 4), 0);
}

// Repeats every tenth of a second, so an enemy who stays nearer than 72 units is dealt ten zaps of
// 2, about 20 points a second.
void riruravave_check_lightning2(edict_s *self)
{
    Zap(self, 72, 2, 60);
    self->think_time = level.time + 0.1f;
}

void riruravave_check_lightning(edict_s *self)
{
    Zap(self, 150, irand(2, 4), 40);
    if (skill->value == 0) {
        vec3_t dir;
        // At skill 0 the speed is set to 800 on each think while the heading stays, whatever speed
        // the missile was released with.
        VectorNormalize2(self->velocity, dir);
        VectorScale(dir, 800, self->velocity);
    }
    self->think_time = level.time + 0.1f;
}

// The order matters: the owner and a spent shot are ruled out first, then a reflecting victim
// throws the shot back without being hurt, and what is left takes the damage. A null trace still
// ends the shot, with a zero normal for the effect.
void BallOrMissileBlocked(edict_s *self, trace_s *trace, int damage)
{
    bool     owner = false;
    edict_s *other = Hit(self, trace, owner);
    if (owner || Done(self))
        return;
    if (EntReflecting(other, true, true)) {
        Reflect(self);
        return;
    }
    Damage(self, other, trace, damage);
    gi.CreateEffect(nullptr, FX_M_EFFECTS, 0, self->entstate.origin, "bv", FX_M_MORK_MISSILE_HIT,
                    trace ? trace->plane.normal : vec3_origin);
    G_SetToFree(self);
}

void riruravave_proj3_blocked(edict_s *self, trace_s *trace) { BallOrMissileBlocked(self, trace, irand(3, 5)); }
void riruravave_proj2_blocked(edict_s *self, trace_s *trace) { BallOrMissileBlocked(self, trace, 40); }

// The default expiry is still the think here, but due in a tenth of a second, so the caller must
// put in its own think or the shot is soon freed.
edict_s *BallOrMissile(edict_s *owner, const vec3_t start)
{
    edict_s *shot = RiruravaveShot(owner, start);
    VectorSet(shot->box_min, -4, -4, -4);
    VectorSet(shot->box_max, 4, 4, 4);
    shot->think_time = level.time + 0.1f;
    SetHeldProjectile(owner, shot);
    return shot;
}

void BallLook(edict_s *owner, edict_s *shot)
{
    gi.linkentity(shot);
    gi.CreateEffect(shot, FX_M_EFFECTS, FXF_AT_OWNER, shot->entstate.origin, "bv", FX_M_MORK_MISSILE,
                    shot->entstate.origin);
    Sound(owner, SND_PPCHARGE, CHAN_AUTO);
}

// Where he holds the missile by his model frame (forward, right, up); it is
// let go on the last.
struct holdspot_s {
    int   frame;
    float forward, right, up;
};
// One row for each frame from 32 to 44, taking the missile up from 24 to 42 units. On a frame
// outside the table it stays where it was last put.
constexpr holdspot_s HoldSpots[] = {
    {32, 16, 10, 24}, {33, 16, 12, 26}, {34, 16, 14, 28}, {35, 15, 14, 32}, {36, 15, 14, 36},
    {37, 14, 14, 37}, {38, 14, 14, 38}, {39, 14, 14, 39}, {40, 14, 14, 40}, {41, 14, 14, 41},
    {42, 14, 14, 42}, {43, 14, 14, 42}, {44, 16, 14, 42},
};
// Must be a frame listed in HoldSpots, since riruravave_missile_update tests for it inside a
// matching row.
constexpr int RELEASE_FRAME = 44;

void riruravave_missile_update(edict_s *self)
{
    edict_s *owner = self->owner;
    if (!owner || !owner->in_use) {
        G_SetToFree(self);
        return;
    }
    // Set before the search, so that the think goes on while his frame matches no row, and so that
    // the next one is due after the release too.
    self->think_time = level.time + 0.1f;
    for (const holdspot_s &h : HoldSpots) {
        if (h.frame != owner->entstate.frame)
            continue;
        Offset(owner, owner->entstate.angles, h.forward, h.right, h.up, self->entstate.origin);
        gi.linkentity(self);
        if (h.frame != RELEASE_FRAME)
            return;
        vec3_t dir;
        // The aim is taken at the moment of release, from the held spot to the enemy's eyes; with
        // no enemy it leaves along his facing.
        if (owner->enemy) {
            vec3_t at;
            VectorCopy(owner->enemy->entstate.origin, at);
            at[2] += static_cast<float>(owner->enemy->eye_height);
            DirTo(self->entstate.origin, at, dir);
        } else {
            AngleVectors(owner->entstate.angles, dir, nullptr, nullptr);
        }
        VectorScale(dir, HELD_SPEED, self->velocity);
        self->think = G_CB(riruravave_check_lightning);
        return;
    }
}

}  // namespace

void riruravave_big_shot(edict_s *self)
{
    if (!self->enemy)
        return;
    vec3_t start, dir;
    Offset(self, self->entstate.angles, 24, 12, 0, start);
    // Added in world height after the offset along his axes, so this part does not tilt with his
    // pitch.
    start[2] += 32;
    edict_s *ball = BallOrMissile(self, start);
    ball->struck_by = ball->bounced = ball->isBlocked = G_CB(riruravave_proj3_blocked);
    ball->think = G_CB(riruravave_check_lightning2);
    ball->ideal_yaw = BALL_SPEED;  // a reflection flies on at it
    DirTo(start, self->enemy->entstate.origin, dir);
    VectorScale(dir, BALL_SPEED, ball->velocity);
    BallLook(self, ball);
}

// Needs no enemy, since aiming waits for the release. For a level owner the starting spot of 16,
// 10 and 24 equals the first row of HoldSpots, so the missile does not jump when
// riruravave_missile_update takes over.
void riruravave_start_missile(edict_s *self)
{
    vec3_t start;
    Offset(self, self->entstate.angles, 16, 10, 0, start);
    start[2] += 24;
    edict_s *missile = BallOrMissile(self, start);
    missile->struck_by = missile->bounced = missile->isBlocked = G_CB(riruravave_proj2_blocked);
    missile->think = G_CB(riruravave_missile_update);
    missile->ideal_yaw = HELD_SPEED;
    BallLook(self, missile);
}

// Makes the sound alone; the missile is let go by riruravave_missile_update when his frame reaches
// RELEASE_FRAME.
void riruravave_release_missile(edict_s *self) { Sound(self, SND_PPFIRE, CHAN_AUTO); }

// Throws a held projectile along his facing, with no aim at the enemy. The new think stops
// riruravave_missile_update from putting it back in his grip, and the new blocked callbacks swap
// the missile's hit of 40 for the ball's 3 to 5.
void ThrowHeldAsBall(edict_s *self, edict_s *projectile)
{
    Offset(self, self->entstate.angles, 10, 14, 42, projectile->entstate.origin);
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorScale(forward, HELD_SPEED, projectile->velocity);
    projectile->ideal_yaw = HELD_SPEED;
    projectile->struck_by = projectile->bounced = projectile->isBlocked = G_CB(riruravave_proj3_blocked);
    projectile->think = G_CB(riruravave_check_lightning2);
    projectile->think_time = level.time + 0.1f;
    gi.linkentity(projectile);
}

// ---------------------------------------------------------------------------
// Tracking missiles and the taunt shot

namespace {

// Besides the owner, anything with the class name tested here is ignored: it takes no damage and
// does not end the shot.
void riruravave_proj1_blocked(edict_s *self, trace_s *trace)
{
    bool     owner = false;
    edict_s *other = Hit(self, trace, owner);
    if (owner || Done(self) || (other && other->classname && !strcmp(other->classname, "Riruravave_Missile")))
        return;
    if (EntReflecting(other, true, true)) {
        Reflect(self);
        return;
    }
    Damage(self, other, trace, irand(4, 8));
    Burst(self);
    G_SetToFree(self);
}

// Steers harder and flies faster every tenth of a second of its life.
void riruravave_proj_track(edict_s *self)
{
    // With no living enemy the homing ends, and the missile keeps its last velocity until
    // something blocks it.
    if (!self->enemy || self->enemy->health <= 0) {
        self->think = nullptr;
        return;
    }
    if (level.time >= self->monsterinfo.attack_finished) {
        Burst(self);
        G_SetToFree(self);
        return;
    }
    if (self->delay + 0.05f < TRACKING_TOP_WEIGHT)
        self->delay += 0.05f;
    // The sum is tested before it is stored, so the speed climbs from 300 in steps of 10 to 990
    // and stays there, because 1000 is not below the top. The weight above stops short of 4 in the
    // same way.
    if (self->ideal_yaw + 10 < TRACKING_TOP_SPEED)
        self->ideal_yaw += 10;
    projectile_steer(self, self->delay, self->ideal_yaw);
    vectoangles(self->velocity, self->entstate.angles);
    self->think_time = level.time + 0.1f;
}

}  // namespace

// The three angles are added to his own, so calls with different ones make a fan. A missile first
// drifts along its tilted up axis at 16 units a second and starts homing at its first think.
void riruravave_tracking_projectile(edict_s *self, float pitch, float yaw, float roll)
{
    edict_s *shot = RiruravaveShot(self, self->entstate.origin);
    shot->classname = const_cast<char *>(TRACKING_CLASS);
    shot->dmg = 1;
    shot->monsterinfo.attack_finished = level.time + TRACKING_LIFE;
    shot->delay = 1;
    shot->enemy = self->enemy;
    vec3_t angles = {self->entstate.angles[PITCH] + pitch, self->entstate.angles[YAW] + yaw,
                     self->entstate.angles[ROLL] + roll};
    vec3_t up;
    Offset(self, angles, 24, -16, 52, shot->entstate.origin);
    AngleVectors(angles, nullptr, nullptr, up);
    vec3_t velocity;
    VectorScale(up, 16, velocity);
    Launch(shot, velocity);
    shot->ideal_yaw = 300;
    shot->think = G_CB(riruravave_proj_track);
    // At skill 0 the homing starts after 2 seconds, about 32 units of drift. From skill 1 the wait
    // is random, so missiles launched together turn at different moments.
    shot->think_time = level.time + (skill->value >= 1 ? flrand(1.5f, 3) : 2);
    Sound(self, SND_HOMING, CHAN_AUTO);
    gi.CreateEffect(shot, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_MORK_TRACKING_MISSILE, shot->velocity);
    gi.linkentity(shot);
}

void riruravave_taunt_shot(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t predicted, start, to, angles, forward, velocity;
    M_PredictTargetPosition(enemy, enemy->velocity, 5, predicted);
    Offset(self, self->entstate.angles, -8, -16, 0, start);
    start[2] += 8;
    VectorSubtract(predicted, start, to);
    vectoangles(to, angles);
    // The pitch from vectoangles changes sign before AngleVectors takes it, while yaw keeps its
    // own. Both get up to four degrees of scatter either way.
    angles[PITCH] = flrand(-4, 4) - angles[PITCH];
    angles[YAW] += flrand(-4, 4);
    AngleVectors(angles, forward, nullptr, nullptr);
    edict_s *shot = RiruravaveShot(self, start);
    // At skill 2 this gives 900 to 1000 units a second. The speed is random, so its length is
    // stored below for Reflect.
    VectorScale(forward, static_cast<float>(irand(700, 800)) + 100 * skill->value, velocity);
    Launch(shot, velocity);
    shot->ideal_yaw = VectorLength(velocity);
    Sound(self, SND_HOMING, CHAN_AUTO);
    gi.CreateEffect(shot, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_MORK_TRACKING_MISSILE, shot->entstate.origin);
    gi.linkentity(shot);
}

// ---------------------------------------------------------------------------
// Beams

namespace {

// Takes the place of the default expiry, so after its one think a beam flies on until it is
// blocked.
void beam_think(edict_s *self) { self->think = nullptr; }

// Unlike the other shots, a beam makes no test for reflection. Its damage is the base rolled at
// launch plus 2 to 5, cut to a whole number: a base of 14 and a roll of 3.6 give 17.
void beam_blocked(edict_s *self, trace_s *trace)
{
    bool     owner = false;
    edict_s *other = Hit(self, trace, owner);
    if (owner || Done(self))
        return;
    Damage(self, other, trace, static_cast<int>(flrand(2, 5) + static_cast<float>(self->dmg)));
    gi.sound(self, CHAN_WEAPON, gi.soundindex(BEAM_HIT_SOUND), 1, ATTN_NORM, 0);
    gi.CreateEffect(self, FX_M_EFFECTS, FXF_AT_OWNER, self->entstate.origin, "bv", FX_M_MORK_MISSILE_EXPLODE,
                    vec3_origin);
    G_SetToFree(self);
}

void Beam(edict_s *self, bool at_eyes)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    edict_s *beam = RiruravaveShot(self, self->entstate.origin);
    beam->classname = const_cast<char *>(BEAM_CLASS);
    beam->struck_by = beam->bounced = nullptr;
    beam->isBlocked = G_CB(beam_blocked);
    // The beam was spawned at his origin, so offsetting from the beam itself with his angles gives
    // a spot 48 units before him and 20 to his left.
    Offset(beam, self->entstate.angles, 48, -20, 0, beam->entstate.origin);
    beam->entstate.origin[2] += 16;
    vec3_t at, dir;
    VectorCopy(enemy->entstate.origin, at);
    if (at_eyes)
        at[2] += static_cast<float>(enemy->eye_height);
    DirTo(beam->entstate.origin, at, dir);
    VectorScale(dir, BEAM_SPEED, dir);
    Launch(beam, dir);
    beam->ideal_yaw = BEAM_SPEED;
    beam->dmg = static_cast<int>(flrand(10, 20));
    beam->think = G_CB(beam_think);
    beam->think_time = level.time + 1;
    gi.sound(self, CHAN_WEAPON, gi.soundindex(BEAM_SOUND), 1, ATTN_NORM, 0);
    gi.CreateEffect(beam, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_BEAM, beam->entstate.angles);
    gi.linkentity(beam);
}

}  // namespace

void riruravave_beam(edict_s *self) { Beam(self, true); }
void riruravave_beam2(edict_s *self) { Beam(self, false); }

// ---------------------------------------------------------------------------
// The barrier

namespace {

constexpr float BARRIER_THROW = 512, BARRIER_LIFT = 128, BARRIER_KNOCKBACK = 250;
constexpr float SPARK_GAP = 0.5f;

bool Up(const edict_s *barrier) { return barrier->count != 0; }

// State and visibility change together, so the barrier throws players just while it is shown.
void Show(edict_s *barrier, bool up)
{
    barrier->count = up;
    if (up)
        barrier->server_flags &= ~SVF_NOCLIENT;
    else
        barrier->server_flags |= SVF_NOCLIENT;
}

void riruravave_barrier_think(edict_s *self)
{
    // Looks for Riruravave again when there is no owner yet, when he was freed, or when his entity
    // slot now holds something else, which the class_id test tells.
    edict_s *owner = self->owner;
    if (!owner || !owner->in_use || owner->class_id != CID_RIRURAVAVE) {
        self->owner = owner = G_Find(nullptr, FOFS(classname), CLASSNAME);
        if (owner)
            SetBarrier(owner, self);
    }
    // Moving attack_finished into the future takes the barrier down; it rises on the first think
    // at or after that time.
    Show(self, level.time >= self->monsterinfo.attack_finished);
    self->think_time = level.time + 0.1f;
}

// Works once, as it clears `use`. Calling the think directly settles owner and visibility in the
// same call and schedules the next think.
void riruravave_barrier_use(edict_s *self, edict_s *, edict_s *)
{
    self->use = nullptr;
    self->think = G_CB(riruravave_barrier_think);
    riruravave_barrier_think(self);
}

void riruravave_barrier_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other || !other->client || !other->classname || strcmp(other->classname, "player") || !Up(self))
        return;
    vec3_t d;
    DirTo(self->entstate.origin, other->entstate.origin, d);
    // Only the level part of the unit direction counts, and the lift is fixed. A player at 0.6
    // across and 0.8 up is thrown at about 307 instead of 512.
    other->velocity[0] = d[0] * BARRIER_THROW;
    other->velocity[1] = d[1] * BARRIER_THROW;
    other->velocity[2] = BARRIER_LIFT;
    other->client->playerinfo.player_flags |= PLAYER_FLAG_ANIMVEL;  // it keeps that velocity
    edict_s *attacker = self->owner && self->owner->in_use ? self->owner : self;
    T_Damage(other, self, attacker, d, other->entstate.origin, d, irand(5, 10), static_cast<int>(BARRIER_KNOCKBACK),
             DMGF_NO_ARMOR, MOD_CREATURE);
    // The gap limits the sparks alone; the throw and the damage come with each touch that passes
    // the first test.
    if (level.time > self->delay) {
        self->delay = level.time + SPARK_GAP;
        gi.CreateEffect(nullptr, FX_STAFF_STRIKE, 0, other->entstate.origin, "db", d, STAFF_STRIKE_SPARKS);
    }
}

}  // namespace

}  // namespace riruravave

using namespace riruravave;

// The barrier is unseen and harmless until it is first used; from then on
// it stands whenever Riruravave is not lying down.
void SP_obj_riruravave_barrier(edict_s *self)
{
    if (!self->model || !self->model[0]) {
        gi.dprintf("%s at %s has no model\n", self->classname, vtos(self->entstate.origin));
        G_FreeEdict(self);
        return;
    }
    gi.setmodel(self, self->model);
    // A trigger reports touches without stopping movement, so it is the velocity set in
    // riruravave_barrier_touch that keeps the player out.
    self->solid = SOLID_TRIGGER;
    self->movetype = PHYSICSTYPE_NONE;
    self->touch = G_CB(riruravave_barrier_touch);
    self->use = G_CB(riruravave_barrier_use);
    self->entstate.color[0] = self->entstate.color[1] = self->entstate.color[2] = self->entstate.color[3] = 255;
    self->count = 0;
    self->health = 1;
    gi.linkentity(self);
    self->server_flags |= SVF_NOCLIENT;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_riruravave_shots, G_CALLBACK(riruravave_shot_expire), G_CALLBACK(riruravave_proj1_blocked),
            G_CALLBACK(riruravave_proj2_blocked), G_CALLBACK(riruravave_proj3_blocked),
            G_CALLBACK(riruravave_check_lightning), G_CALLBACK(riruravave_check_lightning2),
            G_CALLBACK(riruravave_missile_update), G_CALLBACK(riruravave_proj_track), G_CALLBACK(beam_think),
            G_CALLBACK(beam_blocked), G_CALLBACK(riruravave_big_shot), G_CALLBACK(riruravave_start_missile),
            G_CALLBACK(riruravave_release_missile), G_CALLBACK(riruravave_tracking_projectile),
            G_CALLBACK(riruravave_taunt_shot), G_CALLBACK(riruravave_beam), G_CALLBACK(riruravave_beam2),
            G_CALLBACK(riruravave_barrier_think), G_CALLBACK(riruravave_barrier_use),
            G_CALLBACK(riruravave_barrier_touch), G_CALLBACK(SP_obj_riruravave_barrier));
