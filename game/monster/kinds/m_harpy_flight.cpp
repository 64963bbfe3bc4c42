// The harpy's flight: the decisions taken at the end of its hover moves
// (keep a working distance, find a way round what hides its enemy, dodge
// shots, swoop), the frame functions that push its velocity, the dive and
// its strike, circling, and the bank that rolls it into turns.
#include "game/monster/kinds/m_harpy_local.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>

namespace harpy {

namespace {

constexpr float BANK_LIMIT = 65, CIRCLE_BANK_LIMIT = 45;
constexpr float DIVE_PUSH_LIMIT = 512;

constexpr int AXIS_ORDER[3] = {1, 2, 0};  // right, up, forward

void DodgeFrom(edict_s *self, const vec3_t right, const vec3_t, vec3_t dodge)
{
    MG_SideStep(self, right, OPEN_OUT_OF_SOLIDS, dodge);
}

void NearDecision(edict_s *self) { SetAnim(self, harpy_check_move(self, -64) ? ANIM_FLYBACK1 : ANIM_FLY1); }

// A dead or vanished enemy is let go at once: keeping its distance from a
// corpse sends the harpy backwards into the walls.
edict_s *LivingEnemy(edict_s *self)
{
    if (self->enemy && (!self->enemy->in_use || self->enemy->health <= 0))
        self->enemy = nullptr;
    return self->enemy;
}

// With nothing to fly at it holds its place: what it was flying with dies
// away as it would under its own pushes.
void SlowDown(edict_s *self) { VectorScale(self->velocity, 0.8f, self->velocity); }

// Where the dive aims: the enemy raised by somewhere between the two tops.
void DiveAim(const edict_s *self, vec3_t aim)
{
    VectorCopy(self->enemy->entstate.origin, aim);
    const float a = self->box_max[2], b = self->enemy->box_max[2];
    aim[2] += flrand(std::min(a, b), std::max(a, b));
}

void StartDive(edict_s *self)
{
    self->monsterinfo.jump_time = 2;  // the dive's push, doubled as it closes
    SetAnim(self, ANIM_DIVE_GO);
}

void OutOfDive(edict_s *self)
{
    SetAnim(self, self->groundentity && self->groundentity == self->enemy ? ANIM_DIVE_END : ANIM_FLYBACK1);
}

}  // namespace

bool harpy_check_move(edict_s *self, float dist) { return MG_FlierWayOpen(self, dist, OPEN_OUT_OF_SOLIDS); }

bool harpy_check_swoop(edict_s *self, const vec3_t target)
{
    return MG_FlierCanSwoop(self, target, OPEN_OUT_OF_SOLIDS);
}

// The bank: it rolls into a turn and levels out once the turn is done.
void harpy_ai_glide(edict_s *self, float, float, float) { MG_BankToEnemy(self, BANK_LIMIT, BANK_CLAMP_TURN_SIDE); }

void harpy_ai_fly(edict_s *self, float f, float r, float u)
{
    SlowDown(self);
    if (!LivingEnemy(self))
        return;
    TurnToward(self, self->enemy->entstate.origin);
    if (!harpy_check_move(self, 0.1f * f)) {
        SetAnim(self, ANIM_HOVER1);
        return;
    }
    MG_FlyPush(self, f, r, u);
}

void harpy_ai_hover(edict_s *self, float)
{
    SlowDown(self);
    self->entstate.angles[ROLL] *= 0.25f;
    if (!LivingEnemy(self) && !FindTarget(self))
        return;
    if (!self->enemy)
        return;
    TurnToward(self, self->enemy->entstate.origin);
    harpy_ai_glide(self, 0, 0, 0);
}

void harpy_ai_circle(edict_s *self, float speed)
{
    float &roll = self->entstate.angles[ROLL];
    roll = std::clamp(roll + flrand(-1.25f, 1), -CIRCLE_BANK_LIMIT, 0.0f);
    self->entstate.angles[YAW] = anglemod(self->entstate.angles[YAW] - ((speed - 32) * 0.25f + 4));
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->velocity, speed + 64, forward, self->velocity);
    VectorScale(self->velocity, 0.5f, self->velocity);
    if (irand(0, 150) == 0)
        HarpySound(self, SND_SCREAM, CHAN_VOICE);
}

void harpy_check_dodge(edict_s *self)
{
    if (!self->enemy)
        return;
    vec3_t         dodge = {0, 0, 0};
    const bool     set = MG_DodgeShots(self, -0.85f, true, DodgeFrom, dodge);
    monsterinfo_s &mi = self->monsterinfo;
    if (set && level.time > mi.misc_timer) {
        VectorMA(self->velocity, flrand(300, 500), dodge, self->velocity);
        mi.misc_timer = level.time + static_cast<float>(irand(2, 4));
    }
    harpy_ai_glide(self, 0, 0, 0);
}

void move_harpy_hover(edict_s *self)
{
    if (!LivingEnemy(self) && !FindTarget(self))
        return;
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    const vec3_t &goal = enemy->entstate.origin;
    TurnToward(self, goal);
    const float d = vhlen(goal, self->entstate.origin);
    if (d < 128) {
        // Backing off from an enemy below only lifts it higher above him.
        if (harpy_check_swoop(self, goal))
            StartDive(self);
        else
            NearDecision(self);
        return;
    }
    if (d == 128 || d >= 512) {
        SetAnim(self, harpy_check_move(self, 64) ? ANIM_FLY1 : ANIM_FLYBACK1);
        return;
    }

    if (MG_FlyToClearLine(self, goal, AXIS_ORDER))
        return;

    vec3_t dodge = {0, 0, 0};
    if (MG_DodgeShots(self, -0.6f, false, DodgeFrom, dodge)) {
        VectorMA(self->velocity, static_cast<float>(irand(300, 500)), dodge, self->velocity);
        return;
    }
    if (harpy_check_swoop(self, goal)) {
        StartDive(self);
        return;
    }
    if (std::fabs(goal[2] - self->entstate.origin[2]) < 128) {
        NearDecision(self);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    MG_RandomDrift(self);
    VectorMA(self->velocity, static_cast<float>(irand(200, 300)), forward, self->velocity);
}

// A head theft clears the enemy while a dive plays; the dive then pulls out.
void move_harpy_dive(edict_s *self)
{
    if (!self->enemy) {
        SetAnim(self, ANIM_FLYBACK1);
        return;
    }
    vec3_t aim;
    DiveAim(self, aim);
    if (self->groundentity || !harpy_check_move(self, 64)) {
        OutOfDive(self);
        return;
    }
    const float dz = std::fabs(self->entstate.origin[2] - aim[2]);
    if (dz <= 108) {
        SetAnim(self, ANIM_DIVE_TRANS);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    const float s = std::clamp(256 - 0.85f * dz, 0.0f, 256.0f);
    VectorSet(self->velocity, (s + 1) * forward[0], (s + 1) * forward[1], std::max(-2.25f * dz, -300.0f));
    harpy_ai_glide(self, 0, 0, 0);
}

void move_harpy_dive_end(edict_s *self)
{
    if (!self->enemy) {
        SetAnim(self, ANIM_FLYBACK1);
        return;
    }
    vec3_t aim;
    DiveAim(self, aim);
    TurnToward(self, aim);
    self->velocity[2] *= 0.75f;
    float &push = self->monsterinfo.jump_time;
    push = std::min(push * 2, DIVE_PUSH_LIMIT);
    if (self->groundentity || !harpy_check_move(self, 128)) {
        OutOfDive(self);
        return;
    }
    vec3_t forward, dir;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorSubtract(aim, self->entstate.origin, dir);
    const float dist = VectorNormalize(dir);
    if (DotProduct(forward, dir) < -0.5f) {
        SetAnim(self, ANIM_FLYBACK1);
        return;
    }
    VectorMA(self->velocity, push, forward, self->velocity);
    if (dist >= 148)
        harpy_ai_glide(self, 0, 0, 0);
    else
        SetAnim(self, ANIM_DIVE_END);
}

void harpy_hit(edict_s *self)
{
    if (!self->enemy)
        return;
    trace_s        tr;
    edict_s *const hit = M_CheckMeleeHit(self, VectorLength(self->velocity), &tr);
    if (!hit)
        return;
    if (hit == self) {
        SetAnim(self, ANIM_FLYBACK1);
        return;
    }
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    const int damage = irand(10, 20);
    T_Damage(hit, self, self, forward, self->enemy->entstate.origin, tr.plane.normal, damage, damage * 2, 0,
             MOD_CREATURE);
}

void harpy_pause(edict_s *self)
{
    // Target upkeep would keep a dead enemy that its search comes upon
    // again, as a rat's corpse beside it.
    if (M_ValidTarget(self, LivingEnemy(self))) {
        QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr);
        return;
    }
    if (self->anim_id == ANIM_CIRCLE) {
        if (irand(0, 6) == 0)
            SetAnim(self, ANIM_CIRCLE_FLAP);
    } else if (self->anim_id == ANIM_CIRCLE_FLAP) {
        if (irand(0, 1) == 0)
            SetAnim(self, ANIM_CIRCLE);
    } else {
        // A flight move played again with no one to fly at goes nowhere.
        SetAnim(self, (self->spawnflags & SF_CIRCLING) ? ANIM_CIRCLE : ANIM_HOVER1);
    }
}

void harpy_dive_loop(edict_s *self) { SetAnim(self, ANIM_DIVE_LOOP); }
void harpy_hit_loop(edict_s *self) { SetAnim(self, ANIM_DIVE_HIT_LOOP); }
void harpy_flyback(edict_s *self) { SetAnim(self, ANIM_FLYBACK1); }

}  // namespace harpy

// Callbacks a saved game may name.
G_CALLBACKS(m_harpy_flight, G_CALLBACK(harpy::harpy_ai_glide), G_CALLBACK(harpy::harpy_ai_fly),
            G_CALLBACK(harpy::harpy_ai_hover), G_CALLBACK(harpy::harpy_ai_circle), G_CALLBACK(harpy::harpy_check_dodge),
            G_CALLBACK(harpy::move_harpy_hover), G_CALLBACK(harpy::move_harpy_dive),
            G_CALLBACK(harpy::move_harpy_dive_end), G_CALLBACK(harpy::harpy_hit), G_CALLBACK(harpy::harpy_pause),
            G_CALLBACK(harpy::harpy_dive_loop), G_CALLBACK(harpy::harpy_hit_loop), G_CALLBACK(harpy::harpy_flyback));
