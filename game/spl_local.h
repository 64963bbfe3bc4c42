// What the spell projectiles and the weapon thinks share: the projectile's
// entity set-up, sky removal, the reflected bounce, and the casts the
// weapon and defence thinks call.
#pragma once

#include "g_local.h"
#include "qcommon/msg_effects.h"

constexpr unsigned FL_WEAK_SHOT = 0x800;      // cast with less mana than the spell costs
constexpr unsigned EF_OWNED_EFFECTS = 0x800;  // the client draws the effects the entity owns

// Class, box, touch and first think of a spell projectile, due next frame.
void SpellProjectileSetup(edict_s *ent, const char *classname, float half_size, touch_t touch, think_t think);
void SkyFly(edict_s *self);
void Create_rand_relect_vect(const vec3_t in, vec3_t out);

void SpellCastFlyingFist(edict_s *caster, const vec3_t start, const vec3_t aim_angles, const vec3_t aim_dir,
                         float value);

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
