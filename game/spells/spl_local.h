// What the spell projectiles and the weapon thinks share: the projectile's
// entity set-up, sky removal, the reflected bounce, and the casts the
// weapon and defence thinks call.
#pragma once

#include "game/framework/g_edict.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/snd_channels.h"

#include <vector>

inline float SpellDistance(const vec3_t a, const vec3_t b)
{
    vec3_t d;
    VectorSubtract(a, b, d);
    return VectorLength(d);
}

// Class, box, touch and first think of a spell projectile, due next frame.
void SpellProjectileSetup(edict_s *ent, const char *classname, float half_size, touchcb_t touch, thinkcb_t think);
// The reflected copy of a shot, once made by the shot's create function:
// the new flight, the reflector as its owner, the thrower as its enemy, one
// reflection less, the shot's own state kept; linked.
void SpellTurnedCopy(const edict_s *shot, edict_s *copy, edict_s *reflector, const vec3_t velocity);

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

// The polymorph (spl_morph.cpp): the ring, and the change's mid-point and
// end steps the fade hook runs.
void SpellCastMorph(edict_s *caster, const vec3_t start, const vec3_t aim_angles);
void MorphChickenToPlayer(edict_s *player);
void Perform_Morph(edict_s *player);
void reset_morph_to_elf(edict_s *player);
void CleanUpMorph(edict_s *player);
// Flags and looks the player library mirrors, set on the entity and its record.
void SetFlags(edict_s *player, unsigned set, unsigned clear);
void SetLooks(edict_s *player, unsigned effects_set, unsigned effects_clear, unsigned render_set,
              unsigned render_clear);

// A cast is powered while the caster's tome of power lasts.
inline bool SpellPowered(const edict_s *caster)
{
    return caster && caster->client && level.time < caster->client->playerinfo.powerup_end;
}
inline void SpellSound(edict_s *ent, chan_t channel, const char *name, float volume = 1)
{
    gi.sound(ent, channel, gi.soundindex(name), volume, ATTN_NORM, 0);
}
// An angle as the effects carry it: 65536 units to the turn, truncated.
inline int AngleShort(float degrees) { return static_cast<short>(static_cast<int>(degrees * 182.04444f)); }

// Reflection: each reflectable projectile class names the function that
// makes its turned-back copy, owned by the reflector (spl_ring.cpp).
using reflect_t = edict_s *(*)(edict_s *shot, edict_s *reflector, const vec3_t velocity);
reflect_t ReflectFor(const char *classname);
edict_s  *FlyingFistReflect(edict_s *fist, edict_s *reflector, const vec3_t velocity);
edict_s  *MagicMissileReflect(edict_s *missile, edict_s *reflector, const vec3_t velocity);
edict_s  *MeteorBarrierReflect(edict_s *meteor, edict_s *reflector, const vec3_t velocity);
edict_s  *SphereReflect(edict_s *sphere, edict_s *reflector, const vec3_t velocity);
edict_s  *HellboltReflect(edict_s *bolt, edict_s *reflector, const vec3_t velocity);
edict_s  *PhoenixMissileReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity);
edict_s  *RedRainMissileReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity);
edict_s  *MorphReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity);
// What a ring (or the tornado) takes within the radius of the centre this
// step; each one is then left alone for 0.6 s.
std::vector<edict_s *> findringradius(const vec3_t centre, float radius, edict_s *ring);

// The point of a box of the half-width `size` round `base` that faces the
// direction.
void GetCollisionPoint(const vec3_t direction, const vec3_t base, float size, vec3_t result);

// The spells the weapon and defence thinks cast.
void SpellCastBlueRing(edict_s *caster);
void SpellCastBlast(edict_s *caster, const vec3_t start, const vec3_t aim_angles);
void SpellCastMagicMissile(edict_s *caster, const vec3_t start, const vec3_t angles, const vec3_t forward);
void SpellCastMaceball(edict_s *caster, const vec3_t start, const vec3_t aim_angles);
void SpellCastRipper(edict_s *caster, const vec3_t start, const vec3_t aim_angles);
void SpellCastMeteorBarrier(edict_s *caster, const vec3_t start);
void SpellCastPowerup(edict_s *caster);
void SpellCastShield(edict_s *caster);
void SpellLightningShieldAttack(edict_s *caster);
void SpellCastSphereOfAnnihilation(edict_s *caster, const vec3_t aim_angles);
void SpellCastTeleport(edict_s *caster);
// The fade every teleport runs, for the spell and the map's teleporters: who
// may go (a living player in no fade) and the start of the fade-out.
bool CanTeleport(const edict_s *player);
void StartTeleport(edict_s *player, const vec3_t origin, const vec3_t angles, int fx_option);
void SpellCastDropTornado(edict_s *caster, const vec3_t position);
void SpellCastWall(edict_s *caster, const vec3_t start, const vec3_t aim_angles);
// A caster leaving the game takes its meteors and its shield with it.
void SpellsCasterGone(edict_s *caster);
void ClearMeteors(edict_s *self);
// The teleport's fade, run by the player library every frame.
int  G_HandleTeleport(playerinfo_s *pi);
void G_PlayerSpellShieldAttack(playerinfo_s *pi);
void G_PlayerSpellStopShieldAttack(playerinfo_s *pi);

// spl_weapon.cpp: the weapon thinks the attack hooks call.
void WeaponThink_SwordStaff(edict_s *player, int row);
void WeaponThink_FlyingFist(edict_s *player);
void WeaponFiringPoint(edict_s *player, const vec3_t offset, vec3_t out);
// True when infinite mana is on: the thinks then charge nothing.
bool InfiniteMana();
void ChargeWeaponCost(playerinfo_s *pi, int cost);
// The spell files' weapon thinks.
void WeaponThink_Blast(edict_s *player);
void WeaponThink_MagicMissileSpread(edict_s *player, int n);
void WeaponThink_Maceballs(edict_s *player);
void WeaponThink_SphereOfAnnihilation(edict_s *player);
void WeaponThink_Firewall(edict_s *player);
// The cost of the current weapon item, 0 without one.
int WeaponCost(const playerinfo_s *pi);

// spl_defence.cpp: the defence rows' use and think, and the defend hook.
void Use_Defence(playerinfo_s *pi, item_s *item);
void (*DefenceThinkFor(const item_s *item))(edict_s *, const char *);
void G_PlayerActionSpellDefensive(playerinfo_s *pi);
