// What the spell projectiles and the weapon thinks share: the projectile's
// entity set-up, sky removal, the reflected bounce, and the casts the
// weapon and defence thinks call.
#pragma once

#include "g_local.h"
#include "qcommon/msg_effects.h"

constexpr unsigned FL_WEAK_SHOT = 0x800;      // cast with less mana than the spell costs
constexpr unsigned EF_OWNED_EFFECTS = 0x800;  // the client draws the effects the entity owns

// Game-side player flags of the fades and the hellstaff's sound toggle.
constexpr int PLAYER_FLAG_TELEPORT = 0x10000, PLAYER_FLAG_MORPHING = 0x20000, PLAYER_FLAG_ALT_CHANNEL = 0x800000;

inline float SpellDistance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}

// Class, box, touch and first think of a spell projectile, due next frame.
void SpellProjectileSetup(edict_s *ent, const char *classname, float half_size, touch_t touch, think_t think);
void SkyFly(edict_s *self);
void Create_rand_relect_vect(const vec3_t in, vec3_t out);

// The launch velocity of a shot: straight along the aim when the line ahead
// meets a target the caster may aim at, else led toward the caster's enemy.
void SpellLaunchVelocity(edict_s *caster, const vec3_t start, float speed, const vec3_t aim_angles, vec3_t out);
// A shot launched inside a wall or past one: the trace from the caster's
// origin to the shot's box; true (and the shot moved to where it stopped)
// when the shot's touch must run at once with the trace's hit.
bool SpellLaunchBlocked(edict_s *caster, edict_s *shot, trace_s *tr);
// The weapon cost of the player's current weapon, charged after a cast.
void ChargeCurrentWeapon(edict_s *player);
// A launch point from the player's origin along the aim: forward, right, then
// up by the eye height plus `up`.
void BowLaunchPoint(edict_s *player, float forward, float right, float up, vec3_t out);

void SpellCastFlyingFist(edict_s *caster, const vec3_t start, const vec3_t aim_angles, const vec3_t aim_dir,
                         float value);

void SpellCastHellstaff(edict_s *caster, const vec3_t start, vec3_t aim_angles, float value);
void SpellCastPhoenix(edict_s *caster, const vec3_t start, const vec3_t aim_angles, const vec3_t aim_dir, float value);
void SpellCastRedRain(edict_s *caster, const vec3_t start, const vec3_t aim_angles, float value, float value2);
void WeaponThink_HellStaff(edict_s *player);
void WeaponThink_PhoenixBow(edict_s *player);
void WeaponThink_RedRainBow(edict_s *player);

// p_weapon.cpp: the weapon thinks the attack hooks call.
void WeaponThink_SwordStaff(edict_s *player, int row);
void WeaponThink_FlyingFist(edict_s *player);
void WeaponFiringPoint(edict_s *player, const vec3_t offset, vec3_t out);
// True when infinite mana is on: the thinks then charge nothing.
bool InfiniteMana();
void ChargeWeaponCost(playerinfo_s *pi, int cost);

// p_defence.cpp: the defence rows' use and think, and the defend hook.
void Use_Defence(playerinfo_s *pi, item_s *item);
void (*DefenceThinkFor(const item_s *item))(edict_s *, const char *);
void G_PlayerActionSpellDefensive(playerinfo_s *pi);
