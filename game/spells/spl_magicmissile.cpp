// The magic missile: the powered volley of the array item, three darts that
// each pick a target in a narrow cone at the cast and fly straight at it.
// Darts pass through one another; splash damage is for deathmatch only.
#include "spl_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include <cstring>

namespace {

// Aims each dart once, at the cast, and leaves the rest to physics and the touch callback.
// WeaponThink_MagicMissileSpread turns a dart number into a launch point and angles,
// SpellCastMagicMissile builds the dart and picks its target, and MagicMissileTouch ends the
// flight or hands the dart to MagicMissileReflect. The cast and the reflection both go through
// create_magic, which sets the defaults first so that the caller can then overwrite them.
constexpr float MISSILE_SPEED = 1500, MISSILE_REFLECT_SPEED = 750;

void MagicMissileInitThink(edict_s *self)
{
    // Runs once: no further think is set, and SVF_NOCLIENT keeps the dart from being sent to
    // clients while it flies on and touches things on the server.
    self->think = nullptr;
    self->server_flags |= SVF_NOCLIENT;
}

void MagicMissileTouch(edict_s *missile, edict_s *other, plane_s *plane, surface_s *surface);

void create_magic(edict_s *missile)
{
    SpellProjectileSetup(missile, "Spell_MagicMissile", 2, G_CB(MagicMissileTouch), G_CB(MagicMissileInitThink));
    missile->server_flags &= ~SVF_ALWAYS_SEND;
    missile->entstate.effect_flags |= EF_ALWAYS_ADDTOVIEW | EF_OWNED_EFFECTS;
    // Rolled per dart, so the three of a volley can differ; deathmatch halves the range.
    missile->dmg = deathmatch->value != 0 ? irand(15, 20) : irand(30, 40);
}

void StartFlight(edict_s *missile, int flags)
{
    // Reads the entity's angles, so they must be set before the call.
    gi.CreateEffect(missile, FX_MAGIC_MISSILE, flags, nullptr, "ss", AngleShort(missile->entstate.angles[YAW]),
                    AngleShort(missile->entstate.angles[PITCH]));
}

void MagicMissileTouch(edict_s *missile, edict_s *other, plane_s *plane, surface_s *surface)
{
    if (surface && (surface->flags & SURF_SKY)) {
        SkyFly(missile);
        return;
    }
    // A dart with no reflections left falls through and hits even a reflecting target.
    if (missile->reflections_left && other && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(missile->velocity, v);
        VectorScale(v, MISSILE_REFLECT_SPEED, v);
        // The reflection frees this dart and flies a new one, so nothing here may touch it
        // afterwards.
        MagicMissileReflect(missile, other, v);
        return;
    }
    if (other == missile->owner)
        return;
    // Returning without freeing leaves both darts in flight, so a volley cannot set itself off.
    if (other && other->classname && missile->classname && !strcmp(other->classname, missile->classname))
        return;
    AlertMonsters(missile, missile->owner, 1.0f, false);
    const float *normal = plane ? plane->normal : vec3_origin;
    if (other && other->takedamage)
        T_Damage(other, missile, missile->owner, missile->move_dir, missile->entstate.origin, normal, missile->dmg,
                 missile->dmg, DMGF_SPELL, MOD_MISSILE);
    else
        VectorMA(missile->entstate.origin, -8, missile->move_dir, missile->entstate.origin);
    if (deathmatch->value != 0)
        T_DamageRadius(missile, missile->owner, missile->owner, 48, 20, 5, DMGF_HEAVY_KNOCKBACK | DMGF_SPELL,
                       MOD_MISSILE);
    int    flags = FXF_AT_OWNER;
    vec3_t plane_dir;
    if (plane && IsDecalApplicable(missile, other, missile->entstate.origin, surface, plane->normal, plane_dir))
        flags |= FXF_OPTION1;
    // Uses the dart as its entity, so it has to come before the dart is freed.
    gi.CreateEffect(missile, FX_MAGIC_MISSILE_EXPLODE, flags, missile->entstate.origin, "d", missile->move_dir);
    SpellSound(missile, CHAN_WEAPON, "weapons/MagicMissileHit.wav", 2);
    G_SetToFree(missile);
}

}  // namespace

edict_s *MagicMissileReflect(edict_s *missile, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    VectorCopy(missile->entstate.origin, copy->entstate.origin);
    create_magic(copy);
    // Must follow create_magic, which rolls new damage and sets fresh flags; this call then puts
    // the shot's own state over them.
    SpellTurnedCopy(missile, copy, reflector, velocity);
    StartFlight(copy, FXF_AT_OWNER | FXF_OPTION1);
    G_SetToFree(missile);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", copy->velocity);
    return copy;
}

void SpellCastMagicMissile(edict_s *caster, const vec3_t start, const vec3_t angles, const vec3_t forward)
{
    edict_s *missile = G_Spawn();
    // Set before the launch test, because the touch may run at once and reads move_dir.
    VectorNormalize2(forward, missile->move_dir);
    VectorAdd(start, forward, missile->entstate.origin);
    create_magic(missile);
    missile->owner = caster;
    missile->reflections_left = 8;
    G_LinkMissile(missile);

    trace_s tr;
    gi.trace(caster->entstate.origin, missile->box_min, missile->box_max, missile->entstate.origin, caster,
             MASK_PLAYER_SOLID, &tr);
    // A dart that begins inside something runs its touch here and skips the target search and the
    // flight effect.
    if (tr.startsolid) {
        MagicMissileTouch(missile, tr.ent, &tr.plane, tr.surface);
        return;
    }
    missile->enemy = FindNearestVisibleActorInFrustum(missile, angles, 0, 1000, 0.5236f, 3.1416f, 4,
                                                      missile->entstate.origin, vec3_origin, vec3_origin);
    if (edict_s *target = missile->enemy) {
        vec3_t aim, dir;
        // Aims at the middle of the target's box: with z bounds of -24 and 32 the point is 4 above
        // its origin.
        for (int i = 0; i < 3; i++)
            aim[i] = target->entstate.origin[i] + 0.5f * (target->box_min[i] + target->box_max[i]);
        VectorSubtract(aim, missile->entstate.origin, dir);
        VectorNormalize(dir);
        vectoangles(dir, missile->entstate.angles);
        // The pitch from vectoangles is turned over before StartFlight sends it to the clients.
        missile->entstate.angles[PITCH] = -missile->entstate.angles[PITCH];
        VectorScale(dir, MISSILE_SPEED, missile->velocity);
    } else {
        VectorScale(forward, MISSILE_SPEED, missile->velocity);
        VectorCopy(angles, missile->entstate.angles);
    }
    StartFlight(missile, FXF_AT_OWNER);
    // Replaces the think time set by create_magic, so the dart is not hidden until 0.1 s after the
    // cast.
    missile->think = G_CB(MagicMissileInitThink);
    missile->think_time = level.time + 0.1f;
}

// One dart of the volley: n is -1, 0 or 1, each a little further right and
// higher; the first plays the volley's sound.
void WeaponThink_MagicMissileSpread(edict_s *player, int n)
{
    gameclient_s *cl = player->client;
    if (!cl || n < -1 || n > 1)
        return;
    // For n of -1, 0 and 1 the offsets are (12, -4, 5), (8, 0, 5) and (4, 4, 5), and the lines
    // below turn the yaw by -7, 0 and 7 degrees.
    const vec3_t offset = {8.0f - 4.0f * static_cast<float>(n), 4.0f * static_cast<float>(n), 5};
    vec3_t       start, angles, forward;
    WeaponFiringPoint(player, offset, start);
    start[2] += static_cast<float>(player->eye_height) - 14;
    VectorCopy(cl->aimangles, angles);
    angles[PITCH] += 2.0f * static_cast<float>(n);
    angles[YAW] += 7.0f * static_cast<float>(n);
    AngleVectors(angles, forward, nullptr, nullptr);
    SpellCastMagicMissile(player, start, angles, forward);
    // Charged per dart, so a full volley costs 3.
    ChargeWeaponCost(&cl->playerinfo, 1);
    if (n == -1)
        SpellSound(player, CHAN_WEAPON, "weapons/MagicMissileSpreadFire.wav");
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_magicmissile, G_CALLBACK(MagicMissileInitThink), G_CALLBACK(create_magic),
            G_CALLBACK(MagicMissileTouch), G_CALLBACK(SpellCastMagicMissile),
            G_CALLBACK(WeaponThink_MagicMissileSpread));
