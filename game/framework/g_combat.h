// Damage, radius damage, death and rewards, debris and the material table,
// and the creature and player services that damage and death call.
#pragma once

#include "g_message.h"
#include "g_records.h"
#include "qcommon/materials.h"

constexpr int DMGF_RADIUS = 0x1;
constexpr int DMGF_NO_KNOCKBACK = 0x2;
constexpr int DMGF_NO_HEALTH_LOSS = 0x4;
constexpr int DMGF_HEAVY_KNOCKBACK = 0x8;
constexpr int DMGF_NO_PROTECTION = 0x10;
constexpr int DMGF_NO_BLOOD = 0x20;
constexpr int DMGF_MARKED = 0x40;  // marks a weapon's own blows; the damage code reads nothing of it
constexpr int DMGF_SPELL = 0x80;
constexpr int DMGF_MELEE = 0x100;
constexpr int DMGF_SPARE_ATTACKER = 0x200;
constexpr int DMGF_NO_SELF_DAMAGE = 0x400;
constexpr int DMGF_DROWN = 0x1000;
constexpr int DMGF_FIRE = 0x2000;
constexpr int DMGF_FLESH_ONLY = 0x4000;
constexpr int DMGF_BYPASS_ARMOR = 0x8000;
constexpr int DMGF_NO_ARMOR = 0x10000;
constexpr int DMGF_DOUBLE_DISMEMBER = 0x20000;
constexpr int DMGF_HURT_FRIENDS = 0x40000;
constexpr int DMGF_REDUCED_SELF_DAMAGE = 0x80000;
constexpr int DMGF_HOT_FIRE = 0x100000;
constexpr int DMGF_DIRECT_HIT = 0x200000;
constexpr int DMGF_BURNING = 0x400000;
constexpr int DMGF_SHORT_BURN = 0x800000;
constexpr int DMGF_NO_DISMEMBER_MASK = 0x19022;  // also what corpses ignore
constexpr int DMGF_RUNNING_FIRE = 0x412022;      // a fire's own damage

// Means of death: what a damage is reported as when it kills (the player's
// obituary reads them). The weapons and spells are 1 to 11, their powered
// forms the same eleven later.
constexpr int MOD_STAFF = 1;
constexpr int MOD_FIREBALL = 2;
constexpr int MOD_MISSILE = 3;
constexpr int MOD_BLAST = MOD_MISSILE;  // its deaths read as the missile's
constexpr int MOD_SPHERE = 4;
constexpr int MOD_RIPPER = 6;
constexpr int MOD_FIRE = 7;  // the fire wall
constexpr int MOD_RED_RAIN = 8;
constexpr int MOD_PHOENIX = 10;
constexpr int MOD_HELLSTAFF = 11;
constexpr int MOD_POWERED = 11;  // a powered form's offset from its weapon
constexpr int MOD_SPHERE_POWER = MOD_SPHERE + MOD_POWERED;
constexpr int MOD_MACEBALL = 17;
constexpr int MOD_RED_RAIN_POWER = MOD_RED_RAIN + MOD_POWERED;
constexpr int MOD_PHOENIX_POWER = MOD_PHOENIX + MOD_POWERED;
constexpr int MOD_HELLSTAFF_POWER = MOD_HELLSTAFF + MOD_POWERED;
constexpr int MOD_VAULT_KICK = 23;
constexpr int MOD_METEOR = 24;
constexpr int MOD_RING = 25;
constexpr int MOD_SHIELD = 26;
constexpr int MOD_LIGHTNING_ZAP = MOD_SHIELD;  // a creature's lightning shield or ball
constexpr int MOD_CHICKEN = 27;
constexpr int MOD_TELEFRAG = 28;
constexpr int MOD_DROWN = 29;
constexpr int MOD_SLIME = 30;
constexpr int MOD_LAVA = 31;
constexpr int MOD_CRUSH = 32;
constexpr int MOD_IMPACT = MOD_CRUSH;  // a thrown body's
constexpr int MOD_FALLING = 33;
constexpr int MOD_SUICIDE = 34;
constexpr int MOD_BARREL = 35;
constexpr int MOD_EXIT_KILL = 36;
constexpr int MOD_BURNT = 37;
constexpr int MOD_BLEEDING = 38;
constexpr int MOD_SPEAR = 39;
constexpr int MOD_CREATURE = 40;  // no line of its own
constexpr int MOD_OBJECT = MOD_CREATURE, MOD_FIELD = MOD_CREATURE;
constexpr int MOD_SELF_BLAST = 41;
constexpr int MOD_DECAPITATION = 42;
constexpr int MOD_TORNADO = 43;
constexpr int MOD_FRIENDLY = 0x8000000;  // added when a team mate is hurt on purpose
constexpr int DAMAGE_NO_KICK = 12345;    // a death that gives no kick

// Armour kinds: amount, share of normal and of spell damage that gets through.
struct gitem_armor_s {
    float amount, normal_protection, spell_protection;
};
extern const gitem_armor_s silver_armor_info, gold_armor_info;
enum { ARMOR_NONE = 0, ARMOR_SILVER = 1, ARMOR_GOLD = 2 };

void     T_Damage(edict_s *targ, edict_s *inflictor, edict_s *attacker, const vec3_t dir, const vec3_t point,
                  const vec3_t normal, int damage, int knockback, int dflags, int mod);
qboolean flammable(const edict_s *ent);
qboolean CheckTeamDamage(edict_s *target, edict_s *attacker);
qboolean CanDamage(edict_s *target, edict_s *inflictor);
qboolean CanDamageFromLoc(edict_s *target, edict_s *inflictor, const vec3_t origin);
void     T_DamageRadius(edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius, float maxdamage,
                        float mindamage, int dflags, int mod);
void T_DamageRadiusFromLoc(const vec3_t origin, edict_s *inflictor, edict_s *attacker, edict_s *ignore, float radius,
                           float maxdamage, float mindamage, int dflags, int mod);
void Killed(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage, const vec3_t point, int mod);
void SpawnReward(edict_s *creature, edict_s *attacker);
void M_ReactToDamage(edict_s *creature, edict_s *attacker);
// True when the entity's class handles the message itself.
qboolean ClassReceives(const edict_s *ent, int msg_id);

// Services of the creatures, scripted scenes, debris and the player that
// damage and death call; the creature and player code replace the defaults.
void          player_die(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, const vec3_t point);
void          player_die_callback(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, vec3_t point);
void          player_dismember(edict_s *self, edict_s *other, int damage, int hl);
void          player_repair_skin(edict_s *self);
void          ResetPlayerBaseNodes(edict_s *self);
void          KnockDownPlayer(edict_s *self);
void          FoundTarget(edict_s *self, qboolean setsightent);
void          AlertMonsters(edict_s *self, edict_s *enemy, float lifetime, qboolean ignore_shadows);
void          monster_death_use(edict_s *self);
void          MG_RemoveBuoyEffects(edict_s *self);
void          MG_PostDeathThink(edict_s *self);
void          dying_elf_sounds(edict_s *self, int kind);  // 0 pain, 1 moan, 2 plea
void          pitch_roll_for_slope(edict_s *self, const vec3_t slope);
constexpr int MASK_OBJECT_DROP = MASK_MONSTERSOLID;
// The trial beast whose body the line from `start` to `end` passes through,
// with `end` moved to where it does; null when none. Its trigger body stops
// no trace, so the weapons ask this while level.beast_present is set.
edict_s *check_hit_beast(const vec3_t start, vec3_t end);
// A weapon's trace from `start` toward `end` made to end in the trial beast
// when the line from `from` to where it stopped meets one other than
// `ignore`: its entity, end and fraction become the beast's. Nothing while
// no beast lives.
void HitBeastOnLine(const vec3_t from, const vec3_t start, const vec3_t end, const edict_s *ignore, trace_s &tr);
// The creature form of the sphere of annihilation (spl_sphere.cpp): it grows
// at `start` while the caster's monsterinfo.misc_flag is set and flies once
// it clears, or once the caster is gone.
void SpellCastCreatureSphere(edict_s *caster, const vec3_t start, const vec3_t aim_angles);

// Whether a spell that strikes the entity is turned back (g_misc.cpp): a
// creature that reflects, a player in the reflection blessing or, by chance,
// in gold armour.
qboolean EntReflecting(edict_s *ent, qboolean checkmonster, qboolean checkplayer);

// Debris and the material table (g_debris.cpp).
extern const char *const DebrisSound[NUM_MAT];
// The map's material, or `fallback` (with a message) for one outside the table.
int  CheckedMaterial(const edict_s *self, int fallback);
void BecomeDebris(edict_s *self);
void SpawnDebris(edict_s *self, float size, const vec3_t spot);
// g_debris.cpp: blood and chips from a wound, a severed part or a dropped
// weapon thrown off the entity's model (offsets from its origin).
void SprayDebris(edict_s *self, const vec3_t spot, int count);
void ThrowBodyPart(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame);
// The harpy waiting for a victim's head, and its victim: set only while one
// beheading blow lands, so that the head it throws goes to that harpy
// (monster/kinds/m_harpy_head.cpp) and no later throw does.
extern edict_s *give_head_to_harpy, *take_head_from;
void            harpy_take_head(edict_s *harpy, edict_s *victim, int node_mask, int frame, int effect_flags);
// The harpy's blow that beheads a weakened player or creature: the head comes
// off and flies with the harpy, and the victim dies. True when a head came off.
bool HarpyBehead(edict_s *harpy, edict_s *victim);
void ThrowWeapon(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame);
void KillBrush(edict_s *targ, edict_s *inflictor, edict_s *attacker, int damage);
void KillBrushUse(edict_s *brush, edict_s *other, edict_s *activator);
