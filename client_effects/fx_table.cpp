// The effect table: one row per effect id with its spawner, the precache
// function that registers its models and the format of its parameters.
// A family without effects of its own has a spawner that reads exactly its
// row's parameters, so the stream stays in step, and creates nothing.
// Each row names its id; the rows are placed at their ids when compiled.
#include "fx_blood.h"
#include "fx_cwatcher.h"
#include "fx_debris.h"
#include "fx_emitters.h"
#include "fx_fire.h"
#include "fx_firewall.h"
#include "fx_fist.h"
#include "fx_flares.h"
#include "fx_hellstaff.h"
#include "fx_hpmissile.h"
#include "fx_insect.h"
#include "fx_lightning.h"
#include "fx_local.h"
#include "fx_maceball.h"
#include "fx_magicmissile.h"
#include "fx_meffects.h"
#include "fx_morph.h"
#include "fx_pespell.h"
#include "fx_phoenix.h"
#include "fx_pickup.h"
#include "fx_redrain.h"
#include "fx_rope.h"
#include "fx_screen.h"
#include "fx_shrine.h"
#include "fx_spellhands.h"
#include "fx_sphere.h"
#include "fx_spoo.h"
#include "fx_ssithra_arrow.h"
#include "fx_staff.h"
#include "fx_tbeast.h"
#include "fx_teleport.h"
#include "fx_tome.h"
#include "fx_tornado.h"
#include "fx_tportsmoke.h"
#include "fx_trails.h"
#include "fx_water.h"

#include <array>
#include <cstddef>

namespace {

// Accepts an effect id and does nothing. It reads no parameters, so it suits only ids whose format
// is empty: any letters in the format would stay unread, and ParseEffects would take their bytes
// for the next effect's header. A row with this spawner differs from one with a null spawner, as
// FX_CROSSHAIR has: here parsing goes on and the effect is counted, there ParseEffects raises an
// error and drops the rest.
void NullEffect(clentity_s *, int, int, const vec3_t) {}

// Removes the owner's effects of one id, or all of them for id 0. Without
// an owner there is no list to act on.
void RemoveEffects(clentity_s *owner, int type, int flags, const vec3_t)
{
    // A short, because the id is read through the row's format into this one variable: the format
    // has to be a single 's', the letter DummyEffectParams also pairs with a short. It starts at
    // zero, so it holds a defined value even if the read stores nothing.
    short id = 0;
    // The read comes before the owner test on purpose. ParseEffects takes the next header from
    // where the parameters ended, so the id has to be consumed even when there is no owner to
    // remove anything from.
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &id);
    // The row has the optional owner rule, so a null owner does get this far; the list head is a
    // field of the entity and can't be reached without one.
    if (owner)
        RemoveEffectTypeList(&owner->effects, id, owner);
}

// Short names for the owner rules keep each row on one line. This one marks spawners that use
// their entity without testing it. When FX_NeedsOwner says yes and the entity is missing,
// ParseEffects reads the parameters through DummyEffectParams and skips the spawner, so the stream
// still stays in step.
constexpr fx_owner_e OWNED = FX_OWNER_NEEDED;
// The rule is used twice in ParseEffects: by the owner test before the spawner, and by the
// fx_passing_scope_s that lives around the call. The second use ends when the spawner returns, so
// it covers just what is done during that call.
constexpr fx_owner_e PASSING = FX_OWNER_PASSING;
// For spawners that want the same scope around them but can also be sent without an entity.
constexpr fx_owner_e MAY_PASS = FX_OWNER_OPTIONAL_PASSING;

// Builds a row as a constant. The format isn't an argument, since it is looked up by id and so
// can't disagree with the one MSG_EffectFormat gives. A row that leaves the owner rule out gets
// the optional one, and its spawner has to cope with a null owner.
constexpr fx_spawner_row_s Row(int id, fx_spawner_t spawn, void (*precache)(), const char *name,
                               fx_owner_e owner = FX_OWNER_OPTIONAL)
{
    // The rows are constexpr, so this call has to be usable in a constant expression, and so does
    // every id passed in.
    const char *format = MSG_EffectFormat(id);
    // The values are positional and must follow the order of the struct's fields. The null test
    // stands before the look at the first letter. An empty format is stored as null, so one test
    // is enough for a reader of the table: DummyEffectParams returns 0 at once for such a row. A
    // plain row has no kinds, hence the null and the 0.
    return {spawn, precache, format && *format ? format : nullptr, name, id, owner, nullptr, 0};
}

// A dispatcher's row: its kinds carry the owner rules.
template <std::size_t N>
constexpr fx_spawner_row_s Kinds(int id, fx_spawner_t spawn, void (*precache)(), const char *name,
                                 const std::array<fx_kind_row_s, N> &kinds)
{
    // No owner rule is passed, so the row gets the optional one and ParseEffects lets the effect
    // through without an entity. Which rule applies is known only once the kind is, and
    // FX_StartKind then tests that kind's own rule. A strict rule here would also refuse the kinds
    // that need no owner.
    fx_spawner_row_s row = Row(id, spawn, precache, name);
    // The row keeps a pointer into the caller's array, not a copy. The array must therefore have
    // static storage, which a constexpr row demands anyway, and it is taken by reference because a
    // by-value copy would be gone on return.
    row.kinds = kinds.data();
    // The count comes from the array's type, so it follows when a kind is added or removed.
    // FX_StartKind indexes the kinds with the number it is given, which has to be below this count
    // already.
    row.num_kinds = int(N);
    return row;
}

// The rows, each under its effect id; they may stand in any order.
constexpr fx_spawner_row_s rows[] = {
    Row(FX_REMOVE_EFFECTS, RemoveEffects, nullptr, "RemoveEffects"),
    Row(FX_FLAMETEST, FXflametest, nullptr, "FXflametest"),
    Row(FX_GENERIC_EXPLOSION, GenericExplosion1, nullptr, "GenericExplosion1"),
    Row(FX_GENERIC_EXPLOSION2, GenericExplosion2, nullptr, "GenericExplosion2"),
    Row(FX_WATER_SPLASH, WaterSplash, PreCacheWaterSplash, "WaterSplash"),
    Row(FX_GIB_TRAIL, GenericGibTrail, nullptr, "GenericGibTrail", PASSING),
    Row(FX_BLOOD, FXBlood, PreCacheSplat, "FXBlood"),
    Row(FX_BLOOD_TRAIL, FXBloodTrail, PreCacheSplat, "FXBloodTrail"),
    Row(FX_LINKED_BLOOD, FXLinkedBlood, nullptr, "FXLinkedBlood", OWNED),
    Row(FX_WALL_SPARKS, FXGenericSparks, PreCacheSparks, "FXGenericSparks"),
    Row(FX_PLAYER_TELEPORT_IN, PlayerTeleportin, PreCacheTeleport, "PlayerTeleportin"),
    Row(FX_HEALTH_PICKUP, FXHealthPickup, PreCacheHealth, "FXHealthPickup", OWNED),
    Row(FX_WEAPON_PICKUP, FXWeaponPickup, PreCacheItemWeapons, "FXWeaponPickup", OWNED),
    Row(FX_DEFENSE_PICKUP, FXDefensePickup, PreCacheItemDefense, "FXDefensePickup", OWNED),
    Row(FX_PUZZLE_PICKUP, FXPuzzlePickup, PreCachePuzzleItems, "FXPuzzlePickup", OWNED),
    Row(FX_AMMO_PICKUP, FXAmmoPickup, PreCacheItemAmmo, "FXAmmoPickup", OWNED),
    Row(FX_FLYING_FIST, FXFlyingFist, PreCacheFist, "FXFlyingFist", PASSING),
    Row(FX_FLYING_FIST_EXPLODE, FXFlyingFistExplode, nullptr, "FXFlyingFistExplode"),
    Row(FX_BLUE_RING, FXBlueRing, PreCacheBluering, "FXBlueRing"),
    Row(FX_METEOR_BARRIER, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(FX_METEOR_BARRIER + 1, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(FX_METEOR_BARRIER + 2, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(FX_METEOR_BARRIER + 3, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(FX_METEOR_TRAVEL, FXMeteorBarrierTravel, PreCacheMeteor, "FXMeteorBarrierTravel", MAY_PASS),
    Row(FX_METEOR_EXPLODE, FXMeteorBarrierExplode, nullptr, "FXMeteorBarrierExplode"),
    Row(FX_LIGHTNING_SHIELD, FXLightningShield, PreCacheShield, "FXLightningShield", OWNED),
    Row(FX_SPHERE, FXSphereOfAnnihilation, PreCacheSphere, "FXSphereOfAnnihilation", PASSING),
    Row(FX_SPHERE_GLOWBALLS, FXSphereOfAnnihilationGlowballs, nullptr, "FXSphereOfAnnihilationGlowballs", PASSING),
    Row(FX_SPHERE_EXPLODE, FXSphereOfAnnihilationExplode, nullptr, "FXSphereOfAnnihilationExplode"),
    Row(FX_SPHERE_POWER, FXSphereOfAnnihilationPower, nullptr, "FXSphereOfAnnihilationPower"),
    Row(FX_SPHERE_PLAYER_EXPLODE, FXSpherePlayerExplode, nullptr, "FXSpherePlayerExplode"),
    Row(FX_MAGIC_MISSILE, FXMagicMissile, PreCacheArray, "FXMagicMissile", PASSING),
    Row(FX_MAGIC_MISSILE_EXPLODE, FXMagicMissileExplode, nullptr, "FXMagicMissileExplode"),
    Row(FX_BLAST, FXBlast, nullptr, "FXBlast"),
    Row(FX_RED_RAIN_MISSILE, FXRedRainMissile, PreCacheRedrain, "FXRedRainMissile", PASSING),
    Row(FX_RED_RAIN, FXRedRain, nullptr, "FXRedRain", MAY_PASS),
    Row(FX_RED_RAIN_GLOW, FXRedRainGlow, nullptr, "FXRedRainGlow", OWNED),
    Row(FX_MACEBALL, FXMaceball, PreCacheMaceball, "FXMaceball", PASSING),
    Row(FX_MACEBALL_BOUNCE, FXMaceballBounce, nullptr, "FXMaceballBounce"),
    Row(FX_MACEBALL_EXPLODE, FXMaceballExplode, nullptr, "FXMaceballExplode"),
    Row(FX_PHOENIX_MISSILE, FXPhoenixMissile, PreCachePhoenix, "FXPhoenixMissile", PASSING),
    Row(FX_PHOENIX_EXPLODE, FXPhoenixExplode, nullptr, "FXPhoenixExplode"),
    Row(FX_MORPH_MISSILE, FXMorphMissile, PreCacheMorph, "FXMorphMissile", PASSING),
    Row(FX_MORPH_MISSILE_INITIAL, FXMorphMissile_initial, nullptr, "FXMorphMissile_initial"),
    Row(FX_MORPH_EXPLODE, FXMorphExplode, nullptr, "FXMorphExplode"),
    Row(FX_FIRE_WAVE, FXFireWave, PreCacheWall, "FXFireWave", PASSING),
    Row(FX_FIRE_WAVE_WORM, FXFireWaveWorm, nullptr, "FXFireWaveWorm"),
    Row(FX_FIRE_BURST, FXFireBurst, nullptr, "FXFireBurst", PASSING),
    Row(FX_RIPPER_EXPLODE, FXRipperExplode, nullptr, "FXRipperExplode"),
    Row(FX_WATER_ENTRY_SPLASH, FXWaterEntrySplash, nullptr, "FXWaterEntrySplash"),
    Row(FX_WATER_RIPPLES, FXWaterRipplesEffect, PreCacheRipples, "FXWaterRipples"),
    Row(FX_WATER_WAKE, FXWaterWake, PreCacheWake, "FXWaterWake"),
    Row(FX_BUBBLER, FXBubbler, PreCacheBubbler, "FXBubbler"),
    Row(FX_SCORCHMARK, FXScorchmark, PreCacheScorch, "FXScorchmark"),
    Row(FX_DEBRIS, FXDebris, PreCacheDebris, "FXDebris"),
    Row(FX_FLESH_DEBRIS, FXFleshDebris, PreCacheDebris, "FXFleshDebris"),
    Row(FX_SHADOW, FXShadow, PrecacheShadow, "FXShadow", OWNED),
    Row(FX_ANIMATE, FXAnimate, PreCacheFXAnimate, "FXAnimate"),
    Row(FX_FOUNTAIN, FXFountain, nullptr, "FXFountain"),
    Row(FX_WATERFALL_BASE, FXWaterfallBase, nullptr, "FXWaterfallBase", OWNED),
    Row(FX_DRIPPER, FXDripper, PreCacheDripper, "FXDripper"),
    Row(FX_MIST, FXMist, PreCacheMist, "FXMist"),
    Row(FX_PLAGUE_MIST, FXPlagueMist, nullptr, "FXPlagueMist"),
    Row(FX_PLAGUE_MIST_EXPLODE, FXPlagueMistExplode, nullptr, "FXPlagueMistExplode"),
    Row(FX_SPELL_HANDS, FXSpellHands, PreCacheHands, "FXSpellHands", OWNED),
    Row(FX_LENS_FLARE, FXLensFlare, PreCacheFlare, "FXLensFlare"),
    Row(FX_STAFF, FXStaff, PreCacheStaff, "FXStaff"),
    Row(FX_SPOO, FXSpoo, PreCacheSpoo, "FXSpoo", PASSING),
    Row(FX_HALO, FXHalo, PreCacheHalos, "FXHalo"),
    Row(FX_REMOTE_CAMERA, FXRemoteCamera, nullptr, "FXRemoteCamera", OWNED),
    Row(FX_HELLBOLT, FXHellbolt, PreCacheHellstaff, "FXHellbolt"),
    Row(FX_HELLBOLT_EXPLODE, FXHellboltExplode, nullptr, "FXHellboltExplode"),
    Row(FX_HELLSTAFF_POWER, FXHellstaffPower, PreCacheHellstaff, "FXHellstaffPower"),
    Row(FX_HELLSTAFF_POWER_BURN, FXHellstaffPowerBurn, nullptr, "FXHellstaffPowerBurn"),
    Row(FX_SPELL_CHANGE, FXSpellChange, nullptr, "FXSpellChange"),
    Row(FX_STAFF_CREATE, FXStaffCreate, nullptr, "FXStaffCreate"),
    Row(FX_STAFF_CREATE_POOF, FXStaffCreatePoof, nullptr, "FXStaffCreatePoof"),
    Row(FX_STAFF_REMOVE, FXStaffRemove, nullptr, "FXStaffRemove"),
    Row(FX_DUST_PUFF_ON_GROUND, FXDustPuffOnGround, nullptr, "FXDustPuffOnGround"),
    Row(FX_FIRE, FXFire, nullptr, "FXFire"),
    Row(FX_SOUND, FXSound, nullptr, "FXSound", OWNED),
    Row(FX_PICKUP, FXPickup, PreCachePickup, "FXPickup"),
    Row(FX_GENERIC_HIT_PUFF, FXGenericHitPuff, nullptr, "FXGenericHitPuff"),
    Row(FX_DUST, FXDust, PreCacheRockchunks, "FXDust"),
    Row(FX_ENV_SMOKE, FXEnvSmoke, PreCacheSmoke, "FXEnvSmoke"),
    Row(FX_SPOO_SPLAT, FXSpooSplat, nullptr, "FXSpooSplat"),
    Row(FX_BODY_PART, FXBodyPart, nullptr, "FXBodyPart", MAY_PASS),
    Row(FX_PLAYER_TELEPORT_OUT, PlayerTeleportout, nullptr, "PlayerTeleportout"),
    Row(FX_PLAYER_PERSISTANT, FXPlayerPersistant, nullptr, "FXPlayerPersistant", OWNED),
    Row(FX_PLAYER_TORCH, FXplayertorch, PreCacheTorch, "FXplayertorch"),
    Row(FX_TOME_OF_POWER, FXTomeOfPower, nullptr, "FXTomeOfPower"),
    Row(FX_FIRE_ON_ENTITY, FXFireOnEntity, nullptr, "FXFireOnEntity", OWNED),
    Row(FX_FLAREUP, FXFlareup, PreCacheFlareup, "FXFlareup"),
    Row(FX_SHRINE_PLAYER, FXShrinePlayerEffect, PreCacheShrine, "FXShrinePlayerEffect"),
    Row(FX_SHRINE_MANA, FXShrineBlessing, nullptr, "FXShrineManaEffect"),
    Row(FX_SHRINE_LUNGS, FXShrineBlessing, nullptr, "FXShrineLungsEffect"),
    Row(FX_SHRINE_LIGHT, FXShrineLightEffect, nullptr, "FXShrineLightEffect"),
    Row(FX_SHRINE_REFLECT, FXShrineBlessing, nullptr, "FXShrineReflectEffect"),
    Row(FX_SHRINE_ARMOR, FXShrineBlessing, nullptr, "FXShrineArmorEffect"),
    Row(FX_SHRINE_HEALTH, FXShrineBlessing, nullptr, "FXShrineHealthEffect"),
    Row(FX_SHRINE_STAFF, FXShrineBlessing, nullptr, "FXShrineStaffEffect"),
    Row(FX_SHRINE_GHOST, FXShrineGhostEffect, nullptr, "FXShrineGhostEffect"),
    Row(FX_SHRINE_SPEED, FXShrineBlessing, nullptr, "FXShrineSpeedEffect"),
    Row(FX_SHRINE_POWERUP, FXShrineBlessing, nullptr, "FXShrinePowerUpEffect"),
    Row(FX_ROPE, FXRope, PreCacheRope, "FXRope"),
    Row(FX_FIRE_HANDS, FXFireHands, nullptr, "FXFireHands", OWNED),
    Row(FX_SHRINE_BALL, FXShrineBall, nullptr, "FXShrineBall", OWNED),
    Row(FX_SHRINE_BALL_EXPLODE, FXShrineBallExplode, nullptr, "FXShrineBallExplode"),
    Row(FX_OGLE_HIT_PUFF, FXOgleHitPuff, PrecacheOgleHitPuff, "FXOgleHitPuff"),
    Kinds(FX_HP_MISSILE, FXHPMissile, PreCacheHPMissile, "FXHPMissile", HPMissileSubtypes),
    Kinds(FX_I_EFFECTS, FXIEffects, PreCacheIEffects, "FXIEffects", InsectSubtypes),
    Row(FX_CHICKEN_EXPLODE, FXChickenExplode, nullptr, "FXChickenExplode"),
    Row(FX_FLAMETHROWER, FXFlamethrower, nullptr, "FXFlamethrower"),
    Row(FX_TELEPORT_PAD, FXTeleportPad, nullptr, "FXTeleportPad"),
    Row(FX_QUAKE, FXQuake, nullptr, "FXQuake"),
    Row(FX_LIGHTNING, FXLightning, PreCacheLightning, "FXLightning"),
    Row(FX_POWER_LIGHTNING, FXPowerLightning, PreCacheLightning, "FXPowerLightning"),
    Row(FX_BUBBLE, FXBubbleEffect, PreCacheBubbler, "FXBubble"),
    Row(FX_TPORTSMOKE, FXTPortSmoke, nullptr, "FXTPortSmoke"),
    Row(FX_WATER_PARTICLES, FXWaterParticlesEffect, PreCacheWaterParticles, "FXWaterParticles"),
    Kinds(FX_M_EFFECTS, FXMEffects, PreCacheMEffects, "FXMEffects", MEffectsSubtypes),
    Row(FX_HP_STAFF, FXHPStaff, PreCacheHPStaff, "FXHPStaff", OWNED),
    Row(FX_RAND_WATER_BUBBLE, FXRandWaterBubble, nullptr, "FXRandWaterBubble", OWNED),
    Row(FX_MAGIC_PORTAL, FXMagicPortal, PreCachePortal, "FXMagicPortal"),
    Kinds(FX_TB_EFFECTS, FXTBEffects, PreCacheTB, "FXTBEffects", TBSubtypes),
    Row(FX_TEST_BBOX, FXTestBBox, nullptr, "FXTestBBox"),
    Row(FX_WEAPON_PART, FXBodyPart, nullptr, "FXBodyPart", MAY_PASS),
    Kinds(FX_SSITHRA_ARROW, FXSsithraArrow, PrecacheSsithraArrow, "FXSsithraArrow", SsithraArrowSubtypes),
    Kinds(FX_PE_SPELL, FXPESpell, PrecachePESpell, "FXPESpell", PESpellSubtypes),
    Row(FX_LIGHTNING_HIT, FXLightningHit, PreCacheHitPuff, "FXLightningHit"),
    Row(FX_NULL_EFFECT, NullEffect, nullptr, "NullEffect"),
    Row(FX_NULL_EFFECT2, NullEffect, nullptr, "NullEffect"),
    Row(FX_STAFF_STRIKE, FXStaffStrike, PreCacheStaffHit, "FXStaffStrike"),
    Row(FX_CREATE_ARMOR_HIT, FXCreateArmorHit, PreCacheArmorHit, "FXCreateArmorHit"),
    Row(FX_BARREL_EXPLODE, FXBarrelExplode, PreCacheObjects, "FXBarrelExplode"),
    Kinds(FX_CWATCHER_EFFECTS, FXCWatcherEffects, PreCacheCWModels, "FXCWatcherEffects", CWSubtypes),
    Row(FX_CORPSE_REMOVE, FXCorpseRemove, PreCacheCrosshair, "FXCorpseRemove"),
    Row(FX_LEADER, FXLeader, nullptr, "FXLeader", OWNED),
    Row(FX_TORNADO, FXTornado, PreCacheTorn, "FXTornado", PASSING),
    Row(FX_TORNADO_BALL, FXTornadoBall, nullptr, "FXTornadoBall", PASSING),
    Row(FX_TORNADO_BALL_EXPLODE, FXTornadoBallExplode, nullptr, "FXTornadoBallExplode"),
    Row(FX_FEET_TRAIL, FXFeetTrail, nullptr, "FXFeetTrail", OWNED),
    Row(FX_GENERIC_SPARKS, FXGenericSparks, PreCacheSparks, "FXGenericSparks"),
    Row(FX_CROSSHAIR, nullptr, nullptr, "FXCrosshair"),
};

// Proves at compile time that ById fills every slot once. Two checks are needed: each id is found
// exactly once, and no rows are left over. With three ids, rows 0, 1, 1 fail the first check at id
// 1, while rows 0, 1, 2, 7 pass it and fail the second, four rows against three ids.
constexpr bool EveryIdHasOneRow()
{
    // Going by id and not by row is what finds gaps, since a missing id has no row to notice it
    // from. The nested search costs compile time only.
    for (int id = 0; id < NUM_FX; id++) {
        int found = 0;
        // The search doesn't stop at the first match, because a second one is what reveals a
        // duplicate. Each comparison adds 1 or 0.
        for (const fx_spawner_row_s &row : rows)
            found += row.id == id;
        // Zero means a forgotten row, whose slot would stay empty with a null spawner. Two or more
        // means a repeated id, where the later row would silently replace the earlier one in ById.
        if (found != 1)
            return false;
    }
    // Every id has taken one row by now, so a larger total can only come from rows whose id is
    // negative or past the end. ById would use such an id as an index.
    return std::size(rows) == std::size_t(NUM_FX);
}
// A new effect id doesn't compile until it has a row, and neither do two constants with the same
// value. This also guards the ids written as FX_METEOR_BARRIER + 1 to + 3, which collide here if
// another effect takes one of them. It doesn't ask for a spawner: the FX_CROSSHAIR row passes with
// null.
static_assert(EveryIdHasOneRow(), "every effect id from 0 to the last has exactly one row");

// Turns the rows, listed in any order, into an array indexed by id: the row for FX_METEOR_BARRIER
// + 2 lands in exactly that slot, wherever it is listed.
constexpr std::array<fx_spawner_row_s, NUM_FX> ById()
{
    // The empty braces give every slot a value before the loop, which constant evaluation needs in
    // order to copy and return the array.
    std::array<fx_spawner_row_s, NUM_FX> table{};
    // The assertion above makes each id a valid index that is written once. Copying a row copies
    // its pointers only, so the kinds and names stay shared with the original.
    for (const fx_spawner_row_s &row : rows)
        table[row.id] = row;
    return table;
}

}  // namespace

// Computed during compilation, so it is ready before any code runs at startup. ParseEffects and
// DummyEffectParams index it directly by effect id and compare the id with NUM_FX first; other
// users must do the same. RemoveEffects names the table before this point, so it relies on an
// earlier declaration, which also lets other source files link to it.
constexpr std::array<fx_spawner_row_s, NUM_FX> clientEffectSpawners = ById();
