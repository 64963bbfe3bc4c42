// The ring of repulsion: a ring spreading from where it was cast in four
// steps, pushing and lightly hurting what has mass and turning back the
// projectiles in its way. The ring never moves and is never sent; the
// clients draw it from the caster's effect.
#include "spl_local.h"
#include "game/framework/g_cmds.h"
#include "game/monster/m_monster.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <cmath>
#include <cstring>

namespace {

constexpr float RING_STEP = 50, RING_HEIGHT = 50, RING_REPEL_TIME = 0.6f;

// The projectiles a ring or a reflecting target turns back; the creature
// kinds register theirs with the framework. The maceball is not here: a ring
// takes it over instead.
struct reflect_row_s {
    const char *classname;
    reflect_t   reflect;
};
const reflect_row_s kReflectable[] = {
    {"Spell_RedRainArrow", RedRainMissileReflect}, {"Spell_PhoenixArrow", PhoenixMissileReflect},
    {"Spell_Hellbolt", HellboltReflect},           {"Spell_MeteorBarrier", MeteorBarrierReflect},
    {"Spell_SphereOfAnnihilation", SphereReflect}, {"Spell_MagicMissile", MagicMissileReflect},
    {"Spell_FlyingFist", FlyingFistReflect},       {"Spell_MorphArrow", MorphReflect},
};

bool FriendlyToCaster(edict_s *e, edict_s *caster)
{
    int flags = static_cast<int>(dmflags->value);
    if (coop->value != 0 && !(flags & 0x1000))
        return true;
    return deathmatch->value != 0 && (flags & 0x300) && !(flags & 0x1000) && caster && OnSameTeam(e, caster);
}

// The caster when he is still in the game: he is credited with the ring's
// hits. A ring whose caster has gone credits itself.
edict_s *Credit(edict_s *ring)
{
    edict_s *caster = ring->owner;
    return caster && caster->in_use ? caster : ring;
}

void TurnBack(edict_s *ring, edict_s *e, reflect_t reflect)
{
    vec3_t n, v;
    VectorSubtract(ring->entstate.origin, e->entstate.origin, n);
    VectorNormalize(n);
    VectorCopy(e->velocity, v);
    float s = DotProduct(v, n);
    VectorMA(v, s > 0 ? -2 * s : s, n, v);
    if (v[0] == 0 && v[1] == 0 && v[2] == 0)
        VectorSet(v, 0, 0, 200);
    edict_s *copy = reflect(e, ring->owner, v);
    if (copy)
        vectoangles(copy->velocity, copy->entstate.angles);
}

void Push(edict_s *ring, edict_s *e)
{
    vec3_t d;
    VectorSubtract(e->entstate.origin, ring->entstate.origin, d);
    float dist = VectorNormalize(d);
    float k = std::sqrt(200.0f / static_cast<float>(e->mass)) * (200 - dist) + 150;
    if (e->client)
        d[2] = 0.5f;
    QPostMessage(e, GMSG_REPULSE, 2, "fff", d[0], d[1], d[2] + 30);
    if (!e->takedamage)
        return;
    vec3_t point;
    VectorMA(e->entstate.origin, -e->box_max[0], d, point);
    T_Damage(e, e, Credit(ring), d, point, vec3_origin, 4, e->movetype ? static_cast<int>(k) : 0,
             DMGF_RADIUS | DMGF_SPELL, MOD_RING);
}

void RingThink(edict_s *ring)
{
    ring->think_time = level.time + 0.1f;
    if (ring->count <= 0) {
        G_SetToFree(ring);
        return;
    }
    ring->count--;
    float radius = static_cast<float>(4 - ring->count) * RING_STEP;
    for (edict_s *e : findringradius(ring->entstate.origin, radius, ring)) {
        if (!e->in_use)
            continue;
        const bool mace = e->classname && !strcmp(e->classname, "Spell_Maceball");
        if (mace) {
            if (e->owner == ring->owner)
                continue;
            e->enemy = e->owner;
            e->owner = ring->owner;
            gi.CreateEffect(e, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", e->velocity);
        } else if (e->mass) {
            Push(ring, e);
        } else if (reflect_t reflect = ReflectFor(e->classname)) {
            if (e->owner != ring->owner && e->reflections_left)
                TurnBack(ring, e, reflect);
        }
    }
}

}  // namespace

reflect_t ReflectFor(const char *classname)
{
    if (!classname)
        return nullptr;
    for (const reflect_row_s &row : kReflectable)
        if (!strcmp(row.classname, classname))
            return row.reflect;
    return M_ProjectileReflect(classname);
}

std::vector<edict_s *> findringradius(const vec3_t centre, float radius, edict_s *ring)
{
    vec3_t mins, maxs;
    for (int i = 0; i < 3; i++) {
        mins[i] = centre[i] - radius;
        maxs[i] = centre[i] + radius;
    }
    std::vector<edict_s *> found;
    for (edict_s *e = findinbounds(nullptr, mins, maxs); e; e = findinbounds(e, mins, maxs)) {
        if (e == ring || e == ring->owner || level.time < e->ring_repel_time)
            continue;
        if (std::fabs(e->entstate.origin[2] - centre[2]) > RING_HEIGHT)
            continue;
        if (e->client && FriendlyToCaster(e, ring->owner))
            continue;
        vec3_t c, d;
        GetEdictCenter(e, c);
        VectorSubtract(c, centre, d);
        if (DotProduct(d, d) > radius * radius)
            continue;
        found.push_back(e);
    }
    for (edict_s *e : found)
        e->ring_repel_time = level.time + RING_REPEL_TIME;
    return found;
}

void SpellCastBlueRing(edict_s *caster)
{
    edict_s *ring = G_Spawn();
    ring->classname = const_cast<char *>("Spell_Ring");
    ring->owner = caster;
    ring->solid = SOLID_NOT;
    ring->movetype = PHYSICSTYPE_NONE;
    ring->server_flags |= SVF_NOCLIENT;
    VectorCopy(caster->entstate.origin, ring->entstate.origin);
    ring->count = 4;
    ring->think = G_CB(RingThink);
    ring->think_time = level.time + 0.1f;
    gi.linkentity(ring);
    gi.CreateEffect(caster, FX_BLUE_RING, FXF_AT_OWNER, nullptr, "");
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_ring, G_CALLBACK(RingThink), G_CALLBACK(SpellCastBlueRing));
