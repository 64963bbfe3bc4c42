// The flying fist, the first spell projectile, and the pieces every spell
// projectile shares: its entity set-up, sky removal and the random bounce of
// a reflected shot. The fist has no time or range limit: it lives until its
// touch runs, and after its first frame only its client effect is seen.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"
#include <cmath>

namespace {

// A cast spawns the fist, records its strength on the entity, aims and links it, then checks the
// gap between caster and launch point: a clear gap leaves it flying until its touch callback, a
// blocked one calls that touch directly. The touch removes the fist at the sky, explodes it, or
// replaces it with a turned copy owned by the reflector. Health marks a powered fist and
// FL_WEAK_SHOT one cast short of mana; both pass to the copy. The helpers at the end serve other
// projectiles too and leave freeing the shot to their callers, SkyFly excepted.
constexpr float FIST_SPEED = 1000, FIST_REFLECT_SPEED = 500;

// Runs once, 0.1 second after set-up. Clearing think ends the timed steps, so from then on the
// touch callback alone decides the fist's end.
void FlyingFistInitThink(edict_s *self)
{
    self->server_flags |= SVF_NOCLIENT;
    self->think = nullptr;
}

void FlyingFistTouch(edict_s *fist, edict_s *other, plane_s *plane, surface_s *surface);

void CreateFlyingFist(edict_s *fist)
{
    fist->entstate.scale = 1.0f;
    SpellProjectileSetup(fist, "Spell_FlyingFist", 2, G_CB(FlyingFistTouch), G_CB(FlyingFistInitThink));
}

bool Weak(const edict_s *fist) { return (fist->entity_flags & FL_WEAK_SHOT) != 0; }

}  // namespace

edict_s *FlyingFistReflect(edict_s *fist, edict_s *reflector, const vec3_t velocity)
{
    // The origin goes in first because SpellTurnedCopy links the copy, and the old fist is freed
    // after its fields have been read. Callers must go on with the returned copy, not the old
    // fist.
    edict_s *copy = G_Spawn();
    VectorCopy(fist->entstate.origin, copy->entstate.origin);
    CreateFlyingFist(copy);
    SpellTurnedCopy(fist, copy, reflector, velocity);
    gi.CreateEffect(copy, FX_FLYING_FIST, FXF_AT_OWNER | FXF_OPTION1, nullptr, "t", copy->velocity);
    G_SetToFree(fist);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

namespace {

void FlyingFistTouch(edict_s *fist, edict_s *other, plane_s *plane, surface_s *surface)
{
    // A fist does not strike its owner. After a reflection the owner is the reflector, so the
    // turned fist leaves the reflector alone and can hit the one who cast it.
    if (other == fist->owner)
        return;
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(fist);
        return;
    }
    int flags = (fist->health ? FXF_OPTION2 : 0) | (Weak(fist) ? FXF_OPTION3 : 0);
    // Once the count reaches zero a reflector is struck like anything else, so two reflectors
    // cannot pass one shot back and forth for ever.
    if (fist->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(fist->velocity, v);
        VectorScale(v, FIST_REFLECT_SPEED, v);
        FlyingFistReflect(fist, other, v);
        return;
    }
    AlertMonsters(fist, fist->owner, 1.0f, false);

    static const vec3_t no_normal = {0, 0, 0};
    const float        *normal = plane ? plane->normal : no_normal;
    if (other && other->takedamage) {
        const bool dm = deathmatch->value != 0;
        if (fist->health) {
            int roll = dm ? irand(15, 20) : irand(30, 40);
            // A powered roll of 35 gives a half of 17. A weak fist passes 17 twice and makes no
            // splash; a full one passes 17 and 35 and adds the radius damage. Neither splashes on
            // something that takes no damage.
            int half = roll / 2;
            if (Weak(fist)) {
                T_Damage(other, fist, fist->owner, fist->move_dir, fist->entstate.origin, normal, half, half,
                         DMGF_SPELL, MOD_FIREBALL);
            } else {
                T_Damage(other, fist, fist->owner, fist->move_dir, fist->entstate.origin, normal, half, roll,
                         DMGF_HEAVY_KNOCKBACK | DMGF_SPELL, MOD_FIREBALL);
                T_DamageRadius(fist, fist->owner, fist->owner, 64, 40, 30, DMGF_SPELL, MOD_FIREBALL);
            }
        } else {
            int damage = dm ? irand(10, 12) : irand(20, 25);
            if (Weak(fist))
                damage /= 2;
            T_Damage(other, fist, fist->owner, fist->move_dir, fist->entstate.origin, normal, damage, damage,
                     DMGF_SPELL, MOD_FIREBALL);
        }
    } else {
        // Backs off 8 units along the flight path, so the explosion is not placed right at the
        // surface.
        VectorMA(fist->entstate.origin, -8, fist->move_dir, fist->entstate.origin);
    }
    vec3_t plane_dir;
    if (plane && IsDecalApplicable(fist, other, fist->entstate.origin, surface, plane->normal, plane_dir))
        flags |= FXF_OPTION1;
    gi.CreateEffect(nullptr, FX_FLYING_FIST_EXPLODE, flags, fist->entstate.origin, "d", fist->move_dir);
    G_SetToFree(fist);
}

}  // namespace

// Origin, velocity, owner and linking are left to the caller. The name is kept as a pointer, so
// the string must outlive the entity. Flag bits already set on the entity are kept.
void SpellProjectileSetup(edict_s *ent, const char *classname, float half_size, touchcb_t touch, thinkcb_t think)
{
    ent->classname = const_cast<char *>(classname);
    ent->movetype = PHYSICSTYPE_MISSILE;
    ent->solid = SOLID_BBOX;
    ent->clip_mask = 0x6000003;
    VectorSet(ent->box_min, -half_size, -half_size, -half_size);
    VectorSet(ent->box_max, half_size, half_size, half_size);
    ent->touch = touch;
    ent->think = think;
    ent->think_time = level.time + 0.1f;
    ent->server_flags |= SVF_ALWAYS_SEND;
    ent->entstate.effect_flags |= EF_OWNED_EFFECTS;
}

void SkyFly(edict_s *self) { G_SetToFree(self); }

// Needs a copy already set up and placed, since it ends by linking it. The reflector becomes the
// owner and the old owner the enemy; a reflection count of 8 becomes 7.
void SpellTurnedCopy(const edict_s *shot, edict_s *copy, edict_s *reflector, const vec3_t velocity)
{
    VectorCopy(velocity, copy->velocity);
    VectorNormalize2(velocity, copy->move_dir);
    vectoangles(copy->move_dir, copy->entstate.angles);
    copy->owner = reflector;
    copy->health = shot->health;
    copy->enemy = shot->owner;
    copy->entity_flags |= shot->entity_flags & FL_WEAK_SHOT;
    copy->reflections_left = shot->reflections_left - 1;
    copy->ring_repel_time = shot->ring_repel_time;
    G_LinkMissile(copy);
}

// A random direction off the incoming one, never straight back along it.
void Create_rand_relect_vect(const vec3_t in, vec3_t out)
{
    vec3_t back;
    VectorNormalize2(in, back);
    VectorScale(back, -1, back);
    for (int tries = 0; tries < 8; tries++) {
        vec3_t r = {flrand(-1, 1), flrand(-1, 1), flrand(-1, 1)};
        if (VectorNormalize(r) < 0.01f)
            continue;
        // Half a unit of random push on the reversed direction keeps the result within 30 degrees
        // of straight back. Incoming (1, 0, 0) with a push along (0, 1, 0) gives (-1, 0.5, 0),
        // about 27 degrees off.
        VectorMA(back, 0.5f, r, out);
        if (VectorNormalize(out) > 0.01f)
            return;
    }
    VectorCopy(back, out);
}

void SpellLaunchVelocity(edict_s *caster, const vec3_t start, float speed, const vec3_t aim_angles, vec3_t out)
{
    vec3_t forward, end;
    AngleVectors(aim_angles, forward, nullptr, nullptr);
    VectorMA(start, speed, forward, end);
    trace_s tr;
    gi.trace(start, vec3_origin, vec3_origin, end, caster, MASK_MONSTERSOLID, &tr);
    // The trace covers one second of flight. If the aim already meets a valid target, the shot
    // flies exactly along it; otherwise GetAimVelocity works from the caster's enemy.
    if (tr.ent && tr.ent != g_edicts && ok_to_autotarget(caster, tr.ent))
        VectorScale(forward, speed, out);
    else
        GetAimVelocity(caster->enemy, start, speed, aim_angles, out);
}

// Returns true when something lies between caster and shot, with the shot moved to the contact
// point or, from a start in solid, to the caster's origin. The caller still has to run the impact,
// using the filled trace.
bool SpellLaunchBlocked(edict_s *caster, edict_s *shot, trace_s *tr)
{
    gi.trace(caster->entstate.origin, shot->box_min, shot->box_max, shot->entstate.origin, caster, MASK_PLAYER_SOLID,
             tr);
    if (tr->startsolid) {
        VectorCopy(caster->entstate.origin, shot->entstate.origin);
        return true;
    }
    if (tr->fraction < 0.99f) {
        VectorCopy(tr->endpos, shot->entstate.origin);
        return true;
    }
    return false;
}

void SpellCastFlyingFist(edict_s *caster, const vec3_t start, const vec3_t aim_angles, const vec3_t, float)
{
    playerinfo_s *pi = caster->client ? &caster->client->playerinfo : nullptr;
    edict_s      *fist = G_Spawn();
    bool          weak = false, powered = false;
    if (pi) {
        const item_s *w = pi->persistent.weapon;
        int           ammo = pi->weapon_ammo_index;
        int           have = ammo > 0 && ammo < MAX_PLAYER_INVENTORY ? pi->persistent.inventory[ammo] : 0;
        // Weak means the mana left is below the weapon's cost: 1 left against a cost of 2 still
        // fires, at half damage. A missing ammo index counts as none left, and a caster without a
        // client is never weak or powered.
        weak = w && have < w->quantity;
        powered = level.time < pi->powerup_end;
    }
    int flags = weak ? FXF_OPTION3 : 0;
    if (powered) {
        flags |= FXF_OPTION2;
        fist->health = 1;
        gi.sound(caster, CHAN_WEAPON, gi.soundindex("weapons/FireballPowerCast.wav"), weak ? 0.5f : 1.0f, ATTN_NORM, 0);
    } else {
        gi.sound(caster, CHAN_WEAPON, gi.soundindex(weak ? "weapons/FireballNoMana.wav" : "weapons/FlyingFistCast.wav"),
                 1.0f, ATTN_NORM, 0);
    }
    CreateFlyingFist(fist);
    fist->reflections_left = 8;
    VectorCopy(start, fist->entstate.origin);
    if (weak)
        fist->entity_flags |= FL_WEAK_SHOT;

    SpellLaunchVelocity(caster, start, FIST_SPEED, aim_angles, fist->velocity);
    trace_s tr;
    fist->owner = caster;
    fist->enemy = caster->enemy;
    VectorNormalize2(fist->velocity, fist->move_dir);
    G_LinkMissile(fist);

    gi.trace(caster->entstate.origin, vec3_origin, vec3_origin, start, caster, MASK_PLAYER_SOLID, &tr);
    if (!tr.startsolid && tr.fraction >= 1.0f) {
        gi.CreateEffect(fist, FX_FLYING_FIST, flags | FXF_AT_OWNER, nullptr, "t", fist->velocity);
        return;
    }
    VectorCopy(tr.endpos, fist->entstate.origin);
    // The launch point lies behind something, so the impact runs at once and no flight effect is
    // made. Owner, direction and strength had to be set before this, as the touch reads them all.
    FlyingFistTouch(fist, tr.ent, &tr.plane, tr.surface);
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_flyingfist, G_CALLBACK(FlyingFistInitThink), G_CALLBACK(FlyingFistTouch), G_CALLBACK(CreateFlyingFist),
            G_CALLBACK(SpellProjectileSetup), G_CALLBACK(SpellCastFlyingFist), G_CALLBACK(SkyFly));
