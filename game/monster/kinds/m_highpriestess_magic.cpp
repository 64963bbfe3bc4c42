// The high priestess's magic: the volley of fast balls from her side, and
// the barrage of homing missiles, insect bolts or the zap, one kind at a
// time and never the last barrage's kind again. Her projectiles fly without
// gravity and hit in the blocked form: they hurt by their kind, burst, or
// come off a reflecting target as a copy.
#include "m_highpriestess_local.h"

#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <cstring>

namespace priestess {

namespace {

constexpr const char *PROJ_CLASS = "HPriestess_Missile";
constexpr int         MASK_PROJECTILE = MASK_MELEE_LINE;
constexpr float       HOMING_SPEED = 400;
constexpr float       HOMING_WEIGHT = 1.2f;  // of the old direction against the way to the enemy

struct hitvalues_s {
    int lo, hi;  // damage
    int sound;
    int burst;  // the effect sub-type of its burst
};
constexpr hitvalues_s HitValues[] = {
    {3, 5, SND_HOMINGHIT, FX_HP_MISSILE_EXPLODE},  // homing
    {8, 16, SND_BUGHIT, FX_HP_BUG_EXPLODE},        // insects
    {2, 2, SND_ZAPHIT, FX_HP_ZAP_EXPLODE},         // zap
    {2, 4, SND_BALLHIT, FX_HP_MISSILE_EXPLODE},    // ball
};
constexpr int FlightLook[] = {FX_HP_HOMING, FX_HP_BUGS, FX_HP_HOMING, FX_HP_HOMING_THIN};

int &Kind(edict_s *proj) { return LastChoice(proj); }

const hitvalues_s &ValuesOf(edict_s *proj)
{
    const int kind = Kind(proj);
    return HitValues[kind >= PROJ_HOMING && kind <= PROJ_BALL ? kind : PROJ_BALL];
}

bool Sister(const edict_s *e) { return e && e->classname && !strcmp(e->classname, PROJ_CLASS); }

void Burst(edict_s *proj, int sub)
{
    gi.CreateEffect(proj, FX_HP_MISSILE, FXF_AT_OWNER, proj->entstate.origin, "vb", vec3_origin, sub);
}

void Launch(edict_s *proj, int look, const vec3_t v)
{
    gi.CreateEffect(proj, FX_HP_MISSILE, FXF_AT_OWNER, proj->entstate.origin, "vb", v, look);
    gi.linkentity(proj);
}

// `dir` turned up by `pitch` and left by `yaw` degrees. The view's pitch
// is the other way up from a direction's.
void Turned(const vec3_t dir, float pitch, float yaw, vec3_t out)
{
    vec3_t angles;
    vectoangles(dir, angles);
    angles[PITCH] = -(angles[PITCH] + pitch);
    angles[YAW] += yaw;
    AngleVectors(angles, out, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Thinks

void priestess_proj1_think(edict_s *proj);

// Homing: the old heading weighs 1.2 against the way to the enemy; the turn
// costs speed, never below a twentieth. A missile whose enemy is gone flies
// straight on for good.
void priestess_proj1_think(edict_s *proj)
{
    const edict_s *enemy = proj->enemy;
    if (!enemy || !enemy->in_use || enemy->health <= 0) {
        proj->think = nullptr;
        return;
    }
    if (level.time > ProjLifetime(proj)) {
        PlaySlot(proj, SND_BALLHIT, CHAN_BODY);
        Burst(proj, FX_HP_MISSILE_EXPLODE);
        G_SetToFree(proj);
        return;
    }
    vec3_t h, t, m;
    VectorCopy(proj->velocity, h);
    VectorNormalize(h);
    VectorSubtract(enemy->entstate.origin, proj->entstate.origin, t);
    VectorNormalize(t);
    VectorMA(t, HOMING_WEIGHT, h, m);
    VectorScale(m, 1 / (HOMING_WEIGHT + 1), m);
    const float k = std::max(HOMING_WEIGHT * DotProduct(h, m), 0.05f) * ProjSpeed(proj) / (HOMING_WEIGHT + 1);
    VectorMA(t, HOMING_WEIGHT * HOMING_WEIGHT, h, proj->velocity);
    VectorScale(proj->velocity, k, proj->velocity);
    vectoangles(proj->velocity, proj->entstate.angles);
    proj->think_time = level.time + 0.1f;
}

// Drunken: a random wander, with no end but a hit.
void priestess_proj1_drunken(edict_s *proj)
{
    VectorRandomCopy(proj->velocity, proj->velocity, 64);
    proj->think_time = level.time + 0.1f;
}

void BugBurst(edict_s *proj)
{
    PlaySlot(proj, SND_BUGHIT, CHAN_AUTO);
    Burst(proj, FX_HP_BUG_EXPLODE);
    G_SetToFree(proj);
}

// Insects: slowing and jittering until their time is up, then a burst.
void priestess_proj2_think(edict_s *proj)
{
    if (level.time > ProjLifetime(proj)) {
        BugBurst(proj);
        return;
    }
    VectorScale(proj->velocity, ProjSlowdown(proj), proj->velocity);
    for (float &c : proj->velocity)
        c += float(irand(-8, 8));
    proj->think_time = level.time + 0.1f;
}

void priestess_proj2_die(edict_s *proj, edict_s *, edict_s *, int, vec3_t) { BugBurst(proj); }

// ---------------------------------------------------------------------------
// Hits

void priestess_proj1_blocked(edict_s *proj, trace_s *trace);

// The common set-up of every projectile of hers; the callers set its kind,
// owner, origin, velocity, speed, lifetime and think around it.
void create_priestess_proj(edict_s *self, edict_s *proj)
{
    proj->classname = const_cast<char *>(PROJ_CLASS);
    proj->enemy = self->enemy;
    proj->movetype = PHYSICSTYPE_FLY;
    proj->gravity_scale = 0;
    proj->solid = SOLID_BBOX;
    proj->clip_mask = MASK_PROJECTILE;
    VectorSet(proj->box_min, -4, -4, -4);
    VectorSet(proj->box_max, 4, 4, 4);
    proj->entstate.effect_flags |= EF_OWNED_EFFECTS;  // the effects are all there is to see
    proj->isBlocked = G_CB(priestess_proj1_blocked);
    proj->think_time = level.time + 0.1f;
}

// A reflecting target sends a copy off at the old one's speed, with its kind
// and look; the old one bursts where it struck.
void Reflect(edict_s *proj)
{
    edict_s *copy = G_Spawn();
    create_priestess_proj(proj->owner && proj->owner->in_use ? proj->owner : proj, copy);
    copy->owner = proj->owner;
    Kind(copy) = Kind(proj);
    ProjSpeed(copy) = ProjSpeed(proj);
    VectorCopy(proj->entstate.origin, copy->entstate.origin);
    vec3_t old;
    VectorCopy(proj->velocity, old);
    Create_rand_relect_vect(old, copy->velocity);
    VectorScale(copy->velocity, ProjSpeed(proj) ? ProjSpeed(proj) : VectorLength(old), copy->velocity);
    vectoangles(copy->velocity, copy->entstate.angles);
    copy->think_time = 0;
    Burst(proj, Kind(proj) == PROJ_BUGS ? FX_HP_BUG_EXPLODE : FX_HP_MISSILE_EXPLODE);
    Launch(copy, FlightLook[Kind(copy) & 3], Kind(copy) == PROJ_HOMING ? copy->entstate.origin : copy->velocity);
    proj->isBlocked = nullptr;
    proj->solid = SOLID_NOT;
    VectorClear(proj->velocity);
    proj->think = G_CB(G_FreeEdict);
    proj->think_time = level.time + FRAMETIME;
}

void priestess_proj1_blocked(edict_s *proj, trace_s *trace)
{
    edict_s *other = trace->ent;
    if ((other && other == proj->owner) || Sister(other))
        return;
    if (other && EntReflecting(other, true, true)) {
        Reflect(proj);
        return;
    }
    const hitvalues_s &hit = ValuesOf(proj);
    PlaySlot(proj, hit.sound, CHAN_AUTO);
    if (other && other->takedamage) {
        vec3_t dir;
        VectorCopy(proj->velocity, dir);
        VectorNormalize(dir);
        T_Damage(other, proj, proj->owner, dir, proj->entstate.origin, trace->plane.normal, irand(hit.lo, hit.hi), 0,
                 DMGF_PRIESTESS_SPELL, MOD_CREATURE);
    }
    Burst(proj, hit.burst);
    G_SetToFree(proj);
}

edict_s *NewProjectile(edict_s *self, int kind, const vec3_t origin)
{
    edict_s *proj = G_Spawn();
    create_priestess_proj(self, proj);
    Kind(proj) = kind;
    proj->owner = self;
    VectorCopy(origin, proj->entstate.origin);
    return proj;
}

}  // namespace

// ---------------------------------------------------------------------------
// Firing

// Two or three fast balls from her side at where the enemy will be.
void priestess_fire1(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t aim, forward, right, start, dir;
    M_PredictTargetPosition(enemy, enemy->velocity, 1, aim);
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, -8, forward, start);
    VectorMA(start, -16, right, start);
    start[2] += 32;
    VectorSubtract(aim, start, dir);
    for (int i = 0, n = irand(2, 3); i < n; i++) {
        edict_s *ball = G_Spawn();
        Kind(ball) = PROJ_BALL;
        create_priestess_proj(self, ball);
        ball->owner = self;
        VectorCopy(start, ball->entstate.origin);
        vec3_t      d;
        const float pitch = flrand(-4, 4);  // drawn before the yaw in every build
        Turned(dir, pitch, flrand(-4, 4), d);
        VectorScale(d, float(irand(500, 600)), ball->velocity);
        vectoangles(ball->velocity, ball->entstate.angles);
        PlaySlot(self, SND_3BALLATK, CHAN_AUTO);
        if (irand(0, 10) == 0)
            ball->think = G_CB(priestess_proj1_drunken);
        Launch(ball, FX_HP_HOMING_THIN, ball->velocity);
    }
}

// A homing missile thrown up and aside, to curve onto the enemy.
void priestess_fire2(edict_s *self)
{
    vec3_t hand, forward;
    HandPoint(self, hand);
    edict_s *proj = NewProjectile(self, PROJ_HOMING, hand);
    ProjSpeed(proj) = HOMING_SPEED;
    vec3_t angles;
    VectorCopy(self->entstate.angles, angles);
    angles[PITCH] -= float(irand(5, 75));
    angles[YAW] += float(irand(-60, 60));
    AngleVectors(angles, forward, nullptr, nullptr);
    VectorScale(forward, HOMING_SPEED, proj->velocity);
    ProjLifetime(proj) = level.time + 2;
    vectoangles(proj->velocity, proj->entstate.angles);
    proj->think = irand(0, 15) == 0 ? G_CB(priestess_proj1_drunken) : G_CB(priestess_proj1_think);
    PlaySlot(self, SND_HOMINGATK, CHAN_AUTO);
    Launch(proj, FX_HP_HOMING, proj->entstate.origin);
}

// An insect bolt, quicker the further off the enemy is, that slows as it
// goes and can be shot down.
void priestess_fire3(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t hand, to, dir;
    HandPoint(self, hand);
    edict_s *bolt = NewProjectile(self, PROJ_BUGS, hand);
    bolt->takedamage = 1;
    bolt->health = 1;
    bolt->die = G_CB(priestess_proj2_die);
    const float d = M_DistanceToTarget(self, enemy);
    ProjSpeed(bolt) = float(irand(int(d * 2.5f), int(d * 3.75f)));
    ProjSlowdown(bolt) = flrand(0.65f, 0.75f);
    VectorSubtract(enemy->entstate.origin, hand, to);
    // The pitch is drawn first: two draws as arguments of one call come in
    // an order each compiler picks, and the bolts would fly elsewhere.
    const float pitch = float(irand(-10, 5));
    Turned(to, pitch, float(irand(-35, 35)), dir);
    VectorScale(dir, ProjSpeed(bolt), bolt->velocity);
    ProjLifetime(bolt) = level.time + 5;
    bolt->think = G_CB(priestess_proj2_think);
    PlaySlot(self, SND_BUGS, CHAN_AUTO);
    Launch(bolt, FX_HP_BUGS, bolt->velocity);
}

// The zap glows at her hand every frame; every 0.2 to 0.4 s its beam goes
// for the enemy and hurts it only where its thin trace reaches it.
void priestess_fire4(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    if (level.time > ZapSoundTime(self)) {
        PlaySlot(self, SND_ZAP, CHAN_AUTO);
        ZapSoundTime(self) = level.time + 5;
    }
    vec3_t hand;
    HandPoint(self, hand);
    gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, hand, "vb", hand, FX_HP_RAYS);
    if (level.time <= ZapTime(self))
        return;
    const vec3_t mins = {-1, -1, -1}, maxs = {1, 1, 1};
    trace_s      tr;
    gi.trace(hand, mins, maxs, enemy->entstate.origin, self, MASK_MELEE_LINE, &tr);
    if (tr.ent == enemy) {
        vec3_t dir;
        VectorSubtract(enemy->entstate.origin, hand, dir);
        VectorNormalize(dir);
        T_Damage(enemy, self, self, dir, tr.endpos, tr.plane.normal, irand(2, 4), 0, DMGF_PRIESTESS_STAFF,
                 MOD_CREATURE);
        PlaySlot(self, SND_ZAPHIT, CHAN_AUTO);
    }
    gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, hand, "vb", tr.endpos, FX_HP_LIGHTNING);
    ZapTime(self) = level.time + flrand(0.2f, 0.4f);
}

// ---------------------------------------------------------------------------
// The barrage

// The wind-up ends: a kind other than the last barrage's, for four seconds
// (two for the insects), and no other barrage for ten.
void priestess_attack3_loop(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    SetAnim(self, ANIM_ATTACK3_LOOP);
    mi.attack_ready_time = level.time + 4;
    BarrageTime(self) = level.time + 10;
    int kind = irand(PROJ_HOMING, PROJ_ZAP);
    if (kind == LastBarrage(self)) {
        if (kind == PROJ_BUGS)
            kind = irand(0, 1) == 0 ? PROJ_ZAP : PROJ_HOMING;
        else if (kind == PROJ_HOMING)
            kind = PROJ_HOMING + irand(1, 2);
        else
            kind = PROJ_ZAP - irand(1, 2);
    }
    LastBarrage(self) = kind;

    vec3_t hand;
    HandPoint(self, hand);
    switch (kind) {
    case PROJ_HOMING:
        gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, hand, "vb", vec3_origin, FX_HP_HALOS);
        break;
    case PROJ_BUGS:
        gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, hand, "vb", vec3_origin, FX_HP_GLOWS);
        mi.attack_ready_time = level.time + 2;
        break;
    default:
        gi.CreateEffect(nullptr, FX_HP_MISSILE, 0, hand, "vb", vec3_origin, FX_HP_FLARE);
        gi.CreateEffect(nullptr, FX_LENS_FLARE, FXF_OPTION3, hand, "bbbf", 128, 128, 128, 0.9f);
        break;
    }
}

void priestess_attack3_loop_fire(edict_s *self)
{
    if (level.time > self->monsterinfo.attack_ready_time) {
        SetAnim(self, ANIM_ATTACK3_END);
        return;
    }
    float &debounce = VolleyCount(self);
    switch (LastBarrage(self)) {
    case PROJ_BUGS:
        if (level.time > debounce) {
            priestess_fire3(self);
            debounce = level.time + 0.15f;
        }
        break;
    case PROJ_HOMING:
        if (level.time > debounce) {
            priestess_fire2(self);
            debounce = level.time + 0.25f;
        }
        break;
    default:
        priestess_fire4(self);
        break;
    }
}

}  // namespace priestess

using namespace priestess;

// Callbacks a saved game may name.
G_CALLBACKS(m_highpriestess_magic, G_CALLBACK(priestess_fire1), G_CALLBACK(priestess_fire2),
            G_CALLBACK(priestess_fire3), G_CALLBACK(priestess_fire4), G_CALLBACK(priestess_attack3_loop),
            G_CALLBACK(priestess_attack3_loop_fire), G_CALLBACK(priestess_proj1_think),
            G_CALLBACK(priestess_proj1_drunken), G_CALLBACK(priestess_proj2_think), G_CALLBACK(priestess_proj2_die),
            G_CALLBACK(priestess_proj1_blocked));
