// The spreader's two slow poisons: the mist, a cloud that hurts living flesh
// around it at a fixed tick while it shrinks and weakens, drifting on its
// own or riding along with an entity; and the gas grenade, lobbed at where
// its target will be, which bounces until it lands on a floor and then
// gasses everything in sight near it but spreaders.
#include "m_spreader_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

namespace spreader {

namespace {

constexpr int   MIST_DFLAGS = DMGF_NO_ARMOR | DMGF_FLESH_ONLY | DMGF_NO_BLOOD | DMGF_NO_KNOCKBACK;
constexpr float GAS_TICK = 0.1f;
constexpr float GAS_TIME = 2.9f;
constexpr float DEG2RAD = 0.017453292f;

// A mist cloud's numbers, kept in fields the cloud has no other use for.
inline float    &DamageDecrease(edict_s *m) { return m->speed; }
inline float    &RadiusDecrease(edict_s *m) { return m->random; }
inline int      &DamageFlags(edict_s *m) { return m->count; }
inline float    &EndTime(edict_s *m) { return m->time; }
inline float    &Tick(edict_s *m) { return m->wait; }
inline float    &Follow(edict_s *m) { return m->delay; }
inline edict_s *&Followed(edict_s *m) { return m->enemy; }
inline float    *Offset(edict_s *m) { return m->misc_vector; }

// The followed entity while it is the one the cloud was made for; a freed
// slot, or one handed out again, is never read for its place.
edict_s *Rider(edict_s *m)
{
    edict_s *f = Followed(m);
    if (!f || !f->in_use || f->spawn_time != m->caster_spawn_time)
        return nullptr;
    return f;
}

// Damage is credited to the owner while it lives; once it is gone the
// cloud or the gas answers for itself.
edict_s *Credited(edict_s *self) { return self->owner && self->owner->in_use ? self->owner : self; }

void RidePlace(edict_s *m, const edict_s *f)
{
    vec3_t forward, right, up;
    AngleVectors(f->entstate.angles, forward, right, up);
    VectorCopy(f->entstate.origin, m->entstate.origin);
    VectorMA(m->entstate.origin, Offset(m)[0], forward, m->entstate.origin);
    VectorMA(m->entstate.origin, Offset(m)[1], right, m->entstate.origin);
    VectorMA(m->entstate.origin, Offset(m)[2], up, m->entstate.origin);
}

// A spray from the frame's offset, turned to the spreader's facing.
void Spray(edict_s *self, float x, float y, float z, float speed)
{
    const float yaw = self->entstate.angles[YAW] * DEG2RAD;
    matrix3_t   m;
    CreateYawMatrix(m, yaw);
    const vec3_t offset = {x, y, z};
    vec3_t       turned, at;
    Matrix3MultByVec3(m, offset, turned);
    VectorAdd(self->entstate.origin, turned, at);
    const vec3_t vel = {std::cos(yaw) * speed, std::sin(yaw) * speed, 0};
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST, 0, at, "vb", vel, 41);
    RadiusDamageEnt(self, self, 1, 0, 60, 1, MIST_DFLAGS, 2, 0.25f, at, vel, 0);
}

void spreader_grenade_die(edict_s *self) { G_FreeEdict(self); }

void spreader_grenade_gas(edict_s *self)
{
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    if (level.time > self->monsterinfo.pausetime) {
        self->think = G_CB(spreader_grenade_die);
        self->think_time = level.time + GAS_TICK;
        return;
    }
    edict_s *attacker = Credited(self);
    edict_s *e = nullptr;
    while ((e = findradius(e, self->entstate.origin, self->damage_radius)) != nullptr) {
        if (e->classname && !Q_stricmp(e->classname, "monster_spreader"))
            continue;
        if (!gi.inPVS(self->entstate.origin, e->entstate.origin))
            continue;
        vec3_t dir;
        VectorCopy(e->entstate.origin, dir);
        dir[2] += 5;
        VectorSubtract(dir, self->entstate.origin, dir);
        VectorNormalize(dir);
        T_Damage(e, self, attacker, dir, self->entstate.origin, vec3_origin, self->dmg, 0, MIST_DFLAGS, MOD_CREATURE);
    }
    self->think_time = level.time + GAS_TICK;
}

// Walls and ceilings let it bounce on; a floor bursts it into gas.
void spreader_grenade_bounce(edict_s *self, trace_s *trace)
{
    if (!trace || trace->plane.normal[2] <= 0.1f)
        return;
    vec3_t drift;
    VectorCopy(self->velocity, drift);
    VectorNormalize(drift);
    VectorScale(drift, 100, drift);
    drift[0] += flrand(-100, 100);
    drift[1] += flrand(-100, 100);
    drift[2] = flrand(10, 100);
    gi.CreateEffect(self, FX_PLAGUE_MIST, FXF_AT_OWNER, self->entstate.origin, "vb", drift, 50);

    self->entstate.modelindex = 0;
    self->dmg = 1;
    vec3_t at;
    VectorMA(self->entstate.origin, -0.02f, self->velocity, at);
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST_EXPLODE, 0, at, "b", 70);
    self->think = G_CB(spreader_grenade_gas);
    self->think_time = level.time + 0.2f;
    self->monsterinfo.thinkinc = 0.2f;
    PlaySlot(self, SND_BOMB, CHAN_AUTO, ATTN_IDLE);
    PauseTime(self, GAS_TIME);
    self->isBlocked = nullptr;
    self->bounced = nullptr;
}

}  // namespace

edict_s *RadiusDamageEnt(edict_s *followed, edict_s *attacker, int damage, float damage_decrease, float radius,
                         float radius_decrease, int dflags, float lifetime, float tick, const vec3_t origin,
                         const vec3_t velocity_or_offset, float follow)
{
    edict_s *m = G_Spawn();
    m->classname = const_cast<char *>("plague_mist");
    m->owner = attacker;
    m->dmg = damage;
    DamageDecrease(m) = damage_decrease;
    m->damage_radius = radius;
    RadiusDecrease(m) = radius_decrease;
    DamageFlags(m) = dflags;
    EndTime(m) = level.time + lifetime;
    Tick(m) = tick > 0 ? tick : 0.1f;
    Followed(m) = followed;
    m->caster_spawn_time = followed ? followed->spawn_time : 0;
    Follow(m) = follow;
    m->solid = SOLID_NOT;
    if (follow != 0 && followed) {
        VectorCopy(velocity_or_offset, Offset(m));
        RidePlace(m, followed);
        m->movetype = PHYSICSTYPE_NONE;
    } else {
        Follow(m) = 0;
        VectorCopy(origin, m->entstate.origin);
        VectorCopy(velocity_or_offset, m->velocity);
        m->movetype = PHYSICSTYPE_FLY;
        m->gravity_scale = 0;
    }
    m->think = G_CB(GenericRadiusDamageEntThink);
    m->think_time = level.time + Tick(m);
    gi.linkentity(m);
    return m;
}

void GenericRadiusDamageEntThink(edict_s *self)
{
    if (level.time > EndTime(self)) {
        G_SetToFree(self);
        return;
    }
    if (Follow(self) != 0) {
        // A cloud riding a body ends with it.
        const edict_s *f = Rider(self);
        if (!f) {
            G_SetToFree(self);
            return;
        }
        if (!VectorCompare(f->entstate.origin, vec3_origin)) {
            RidePlace(self, f);
            gi.linkentity(self);
        }
    }
    edict_s *attacker = Credited(self);
    T_DamageRadius(self, attacker, self->owner, self->damage_radius, static_cast<float>(self->dmg), 1.0f,
                   DamageFlags(self), MOD_CREATURE);

    self->damage_radius -= RadiusDecrease(self);
    if (self->damage_radius <= 0) {
        G_SetToFree(self);
        return;
    }
    self->dmg = static_cast<int>(static_cast<float>(self->dmg) - DamageDecrease(self));
    if (self->dmg <= 0) {
        G_SetToFree(self);
        return;
    }
    self->think_time = level.time + Tick(self);
}

void spreader_mist(edict_s *self, float x, float y, float z)
{
    if (self->monsterinfo.aiflags & AIF_NOMELEE)
        return;
    Spray(self, x, y, z, 200);
    self->monsterinfo.attack_ready_time = level.time + (3 - skill->value) + flrand(0.5f, 1);
}

void spreader_mist_fast(edict_s *self, float x, float y, float z) { Spray(self, x, y, z, 300); }

void spreader_toss_grenade(edict_s *self)
{
    // A throw needs someone to throw at: the frame may come after the
    // enemy is gone.
    if ((self->monsterinfo.aiflags & AIF_NOMISSILE) || !self->enemy)
        return;
    vec3_t forward, right, up, angles;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    const vec3_t hand = {12, 10, 68};
    vec3_t       start;
    G_ProjectSource(self->entstate.origin, hand, forward, right, start);

    vec3_t predicted, to;
    M_PredictTargetPosition(self->enemy, self->enemy->velocity, 15, predicted);
    VectorSubtract(predicted, self->entstate.origin, to);
    const float speed = 1.25f * VectorLength(to);

    vectoangles(forward, angles);
    AngleVectors(angles, forward, right, up);

    edict_s *g = G_Spawn();
    g->classname = const_cast<char *>("spreader_grenade");
    VectorCopy(start, g->entstate.origin);
    VectorScale(forward, speed, g->velocity);
    VectorMA(g->velocity, flrand(100, 125), up, g->velocity);
    VectorMA(g->velocity, flrand(-10, 10), right, g->velocity);
    for (int i = 0; i < 3; i++)
        g->angle_velocity[i] = flrand(300, 600);
    g->elasticity = 1;
    g->friction = 1;
    VectorSet(g->box_min, -1, -1, -1);
    VectorSet(g->box_max, 1, 1, 1);
    g->movetype = PHYSICSTYPE_STEP;
    g->clip_mask = MASK_MELEE_LINE;
    g->solid = SOLID_BBOX;
    g->entstate.modelindex = static_cast<byte>(gi.modelindex(GRENADE_MODEL));
    g->entstate.effect_flags |= EF_NODRAW_SHADOW;
    g->owner = self;
    g->bounced = G_CB(spreader_grenade_bounce);
    g->isBlocked = G_CB(spreader_grenade_bounce);
    g->damage_radius = 100;
    g->dmg = 40;
    gi.linkentity(g);
    self->delay = 5.0f;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_spreader_mist, G_CALLBACK(spreader_grenade_die), G_CALLBACK(spreader_grenade_gas),
            G_CALLBACK(spreader_grenade_bounce), G_CALLBACK(GenericRadiusDamageEntThink), G_CALLBACK(spreader_mist),
            G_CALLBACK(spreader_mist_fast), G_CALLBACK(spreader_toss_grenade));

}  // namespace spreader
