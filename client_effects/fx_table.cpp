// The effect table: one row per effect id with its spawner, the precache
// function that registers its models and the format of its parameters.
// A family without effects of its own has a spawner that reads exactly its
// row's parameters, so the stream stays in step, and creates nothing.
#include "fx_local.h"

// The families' spawners and precache functions, by file.
void FXBlood(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBloodTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBodyPart(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBubbleEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBubbler(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDebris(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDripper(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFleshDebris(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFountain(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXGenericHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLightningHit(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLinkedBlood(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXOgleHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXQuake(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRandWaterBubble(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRemoteCamera(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXScorchmark(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShadow(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterEntrySplash(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterRipplesEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterWake(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterfallBase(clentity_s *owner, int type, int flags, const vec3_t origin);
void GenericGibTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void WaterSplash(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheBubbler();
void PreCacheCrosshair();
void PreCacheDebris();
void PreCacheDripper();
void PreCacheHitPuff();
void PreCacheRipples();
void PreCacheScorch();
void PreCacheSplat();
void PreCacheWake();
void PreCacheWaterSplash();
void PrecacheOgleHitPuff();
void PrecacheShadow();
void FXBlast(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBlueRing(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLightning(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLightningShield(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicMissileExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMeteorBarrier(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMeteorBarrierExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMeteorBarrierTravel(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPhoenixExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPhoenixMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPowerLightning(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRedRain(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRedRainGlow(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRedRainMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpellChange(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpellHands(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheArray();
void PreCacheBluering();
void PreCacheHands();
void PreCacheLightning();
void PreCacheMeteor();
void PreCachePhoenix();
void PreCacheRedrain();
void PreCacheShield();
void FXAnimate(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBarrelExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXCorpseRemove(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDust(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDustPuffOnGround(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXEnvSmoke(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFeetTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFire(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFireOnEntity(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlamethrower(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlareup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXGenericSparks(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHalo(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLeader(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLensFlare(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicPortal(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPlagueMist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPlagueMistExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRope(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSound(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterParticlesEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXflametest(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheFXAnimate();
void PreCacheFlare();
void PreCacheFlareup();
void PreCacheHalos();
void PreCacheMist();
void PreCacheObjects();
void PreCachePortal();
void PreCacheRockchunks();
void PreCacheRope();
void PreCacheSmoke();
void PreCacheSparks();
void PreCacheWaterParticles();
void FXPESpell(clentity_s *owner, int type, int flags, const vec3_t origin);
void PrecachePESpell();
void FXSsithraArrow(clentity_s *owner, int type, int flags, const vec3_t origin);
void PrecacheSsithraArrow();
void FXMEffects(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMEffects();
void PreCacheHPMissile();
void FXIEffects(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheIEffects();
void FXHPMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHPStaff(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheHPStaff();
void FXCWatcherEffects(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpoo(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpooSplat(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTBEffects(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTPortSmoke(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheCWModels();
void PreCacheSpoo();
void PreCacheTB();

void FXChickenExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlyingFist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlyingFistExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellbolt(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellboltExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellstaffPower(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellstaffPowerBurn(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMorphExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMorphMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMorphMissile_initial(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBall(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBlessing(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineGhostEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineLightEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrinePlayerEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTeleportPad(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTomeOfPower(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTornado(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTornadoBall(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTornadoBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXplayertorch(clentity_s *owner, int type, int flags, const vec3_t origin);
void PlayerTeleportin(clentity_s *owner, int type, int flags, const vec3_t origin);
void PlayerTeleportout(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheFist();
void PreCacheHellstaff();
void PreCacheMorph();
void PreCacheShrine();
void PreCacheTeleport();
void PreCacheTorch();
void PreCacheTorn();

namespace {

void NullEffect(clentity_s *, int, int, const vec3_t) {}

// Removes the owner's effects of one id, or all of them for id 0. Without
// an owner there is no list to act on.
void RemoveEffects(clentity_s *owner, int type, int flags, const vec3_t)
{
    short id = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &id);
    if (owner)
        RemoveEffectTypeList(&owner->effects, id, owner);
}

constexpr fx_owner_e OWNED = FX_OWNER_NEEDED;
constexpr fx_owner_e PASSING = FX_OWNER_PASSING;
constexpr fx_owner_e MAY_PASS = FX_OWNER_OPTIONAL_PASSING;

constexpr fx_spawner_row_s Row(int id, fx_spawner_t spawn, void (*precache)(), const char *name,
                               fx_owner_e owner = FX_OWNER_OPTIONAL)
{
    const char *format = MSG_EffectFormat(id);
    return {spawn, precache, format && *format ? format : nullptr, name, id, owner, nullptr, 0};
}

// A dispatcher's row: its kinds carry the owner rules.
template <int N>
constexpr fx_spawner_row_s Kinds(int id, fx_spawner_t spawn, void (*precache)(), const char *name,
                                 const fx_kind_row_s (&kinds)[N])
{
    fx_spawner_row_s row = Row(id, spawn, precache, name);
    row.kinds = kinds;
    row.num_kinds = N;
    return row;
}

}  // namespace

constexpr fx_spawner_row_s clientEffectSpawners[NUM_FX] = {
    Row(0, RemoveEffects, nullptr, "RemoveEffects"),
    Row(1, FXflametest, nullptr, "FXflametest"),
    Row(2, GenericExplosion1, nullptr, "GenericExplosion1"),
    Row(3, GenericExplosion2, nullptr, "GenericExplosion2"),
    Row(4, WaterSplash, PreCacheWaterSplash, "WaterSplash"),
    Row(5, GenericGibTrail, nullptr, "GenericGibTrail", PASSING),
    Row(6, FXBlood, PreCacheSplat, "FXBlood"),
    Row(7, FXBloodTrail, PreCacheSplat, "FXBloodTrail"),
    Row(8, FXLinkedBlood, nullptr, "FXLinkedBlood", OWNED),
    Row(9, FXGenericSparks, PreCacheSparks, "FXGenericSparks"),
    Row(10, PlayerTeleportin, PreCacheTeleport, "PlayerTeleportin"),
    Row(11, FXHealthPickup, PreCacheHealth, "FXHealthPickup", OWNED),
    Row(12, FXWeaponPickup, PreCacheItemWeapons, "FXWeaponPickup", OWNED),
    Row(13, FXDefensePickup, PreCacheItemDefense, "FXDefensePickup", OWNED),
    Row(14, FXPuzzlePickup, PreCachePuzzleItems, "FXPuzzlePickup", OWNED),
    Row(15, FXAmmoPickup, PreCacheItemAmmo, "FXAmmoPickup", OWNED),
    Row(16, FXFlyingFist, PreCacheFist, "FXFlyingFist", PASSING),
    Row(17, FXFlyingFistExplode, nullptr, "FXFlyingFistExplode"),
    Row(18, FXBlueRing, PreCacheBluering, "FXBlueRing"),
    Row(19, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(20, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(21, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(22, FXMeteorBarrier, PreCacheMeteor, "FXMeteorBarrier", OWNED),
    Row(23, FXMeteorBarrierTravel, PreCacheMeteor, "FXMeteorBarrierTravel", MAY_PASS),
    Row(24, FXMeteorBarrierExplode, nullptr, "FXMeteorBarrierExplode"),
    Row(25, FXLightningShield, PreCacheShield, "FXLightningShield", OWNED),
    Row(26, FXSphereOfAnnihilation, PreCacheSphere, "FXSphereOfAnnihilation", PASSING),
    Row(27, FXSphereOfAnnihilationGlowballs, nullptr, "FXSphereOfAnnihilationGlowballs", PASSING),
    Row(28, FXSphereOfAnnihilationExplode, nullptr, "FXSphereOfAnnihilationExplode"),
    Row(29, FXSphereOfAnnihilationPower, nullptr, "FXSphereOfAnnihilationPower"),
    Row(30, FXSpherePlayerExplode, nullptr, "FXSpherePlayerExplode"),
    Row(31, FXMagicMissile, PreCacheArray, "FXMagicMissile", PASSING),
    Row(32, FXMagicMissileExplode, nullptr, "FXMagicMissileExplode"),
    Row(33, FXBlast, nullptr, "FXBlast"),
    Row(34, FXRedRainMissile, PreCacheRedrain, "FXRedRainMissile", PASSING),
    Row(35, FXRedRain, nullptr, "FXRedRain", MAY_PASS),
    Row(36, FXRedRainGlow, nullptr, "FXRedRainGlow", OWNED),
    Row(37, FXMaceball, PreCacheMaceball, "FXMaceball", PASSING),
    Row(38, FXMaceballBounce, nullptr, "FXMaceballBounce"),
    Row(39, FXMaceballExplode, nullptr, "FXMaceballExplode"),
    Row(40, FXPhoenixMissile, PreCachePhoenix, "FXPhoenixMissile", PASSING),
    Row(41, FXPhoenixExplode, nullptr, "FXPhoenixExplode"),
    Row(42, FXMorphMissile, PreCacheMorph, "FXMorphMissile", PASSING),
    Row(43, FXMorphMissile_initial, nullptr, "FXMorphMissile_initial"),
    Row(44, FXMorphExplode, nullptr, "FXMorphExplode"),
    Row(45, FXFireWave, PreCacheWall, "FXFireWave", PASSING),
    Row(46, FXFireWaveWorm, nullptr, "FXFireWaveWorm"),
    Row(47, FXFireBurst, nullptr, "FXFireBurst", PASSING),
    Row(48, FXRipperExplode, nullptr, "FXRipperExplode"),
    Row(49, FXWaterEntrySplash, nullptr, "FXWaterEntrySplash"),
    Row(50, FXWaterRipplesEffect, PreCacheRipples, "FXWaterRipples"),
    Row(51, FXWaterWake, PreCacheWake, "FXWaterWake"),
    Row(52, FXBubbler, PreCacheBubbler, "FXBubbler"),
    Row(53, FXScorchmark, PreCacheScorch, "FXScorchmark"),
    Row(54, FXDebris, PreCacheDebris, "FXDebris"),
    Row(55, FXFleshDebris, PreCacheDebris, "FXFleshDebris"),
    Row(56, FXShadow, PrecacheShadow, "FXShadow", OWNED),
    Row(57, FXAnimate, PreCacheFXAnimate, "FXAnimate"),
    Row(58, FXFountain, nullptr, "FXFountain"),
    Row(59, FXWaterfallBase, nullptr, "FXWaterfallBase", OWNED),
    Row(60, FXDripper, PreCacheDripper, "FXDripper"),
    Row(61, FXMist, PreCacheMist, "FXMist"),
    Row(62, FXPlagueMist, nullptr, "FXPlagueMist"),
    Row(63, FXPlagueMistExplode, nullptr, "FXPlagueMistExplode"),
    Row(64, FXSpellHands, PreCacheHands, "FXSpellHands", OWNED),
    Row(65, FXLensFlare, PreCacheFlare, "FXLensFlare"),
    Row(66, FXStaff, PreCacheStaff, "FXStaff"),
    Row(67, FXSpoo, PreCacheSpoo, "FXSpoo", PASSING),
    Row(68, FXHalo, PreCacheHalos, "FXHalo"),
    Row(69, FXRemoteCamera, nullptr, "FXRemoteCamera", OWNED),
    Row(70, FXHellbolt, PreCacheHellstaff, "FXHellbolt"),
    Row(71, FXHellboltExplode, nullptr, "FXHellboltExplode"),
    Row(72, FXHellstaffPower, PreCacheHellstaff, "FXHellstaffPower"),
    Row(73, FXHellstaffPowerBurn, nullptr, "FXHellstaffPowerBurn"),
    Row(74, FXSpellChange, nullptr, "FXSpellChange"),
    Row(75, FXStaffCreate, nullptr, "FXStaffCreate"),
    Row(76, FXStaffCreatePoof, nullptr, "FXStaffCreatePoof"),
    Row(77, FXStaffRemove, nullptr, "FXStaffRemove"),
    Row(78, FXDustPuffOnGround, nullptr, "FXDustPuffOnGround"),
    Row(79, FXFire, nullptr, "FXFire"),
    Row(80, FXSound, nullptr, "FXSound", OWNED),
    Row(81, FXPickup, PreCachePickup, "FXPickup"),
    Row(82, FXGenericHitPuff, nullptr, "FXGenericHitPuff"),
    Row(83, FXDust, PreCacheRockchunks, "FXDust"),
    Row(84, FXEnvSmoke, PreCacheSmoke, "FXEnvSmoke"),
    Row(85, FXSpooSplat, nullptr, "FXSpooSplat"),
    Row(86, FXBodyPart, nullptr, "FXBodyPart", MAY_PASS),
    Row(87, PlayerTeleportout, nullptr, "PlayerTeleportout"),
    Row(88, FXPlayerPersistant, nullptr, "FXPlayerPersistant", OWNED),
    Row(89, FXplayertorch, PreCacheTorch, "FXplayertorch"),
    Row(90, FXTomeOfPower, nullptr, "FXTomeOfPower"),
    Row(91, FXFireOnEntity, nullptr, "FXFireOnEntity", OWNED),
    Row(92, FXFlareup, PreCacheFlareup, "FXFlareup"),
    Row(93, FXShrinePlayerEffect, PreCacheShrine, "FXShrinePlayerEffect"),
    Row(94, FXShrineBlessing, nullptr, "FXShrineManaEffect"),
    Row(95, FXShrineBlessing, nullptr, "FXShrineLungsEffect"),
    Row(96, FXShrineLightEffect, nullptr, "FXShrineLightEffect"),
    Row(97, FXShrineBlessing, nullptr, "FXShrineReflectEffect"),
    Row(98, FXShrineBlessing, nullptr, "FXShrineArmorEffect"),
    Row(99, FXShrineBlessing, nullptr, "FXShrineHealthEffect"),
    Row(100, FXShrineBlessing, nullptr, "FXShrineStaffEffect"),
    Row(101, FXShrineGhostEffect, nullptr, "FXShrineGhostEffect"),
    Row(102, FXShrineBlessing, nullptr, "FXShrineSpeedEffect"),
    Row(103, FXShrineBlessing, nullptr, "FXShrinePowerUpEffect"),
    Row(104, FXRope, PreCacheRope, "FXRope"),
    Row(105, FXFireHands, nullptr, "FXFireHands", OWNED),
    Row(106, FXShrineBall, nullptr, "FXShrineBall", OWNED),
    Row(107, FXShrineBallExplode, nullptr, "FXShrineBallExplode"),
    Row(108, FXOgleHitPuff, PrecacheOgleHitPuff, "FXOgleHitPuff"),
    Kinds(109, FXHPMissile, PreCacheHPMissile, "FXHPMissile", HPMissileSubtypes),
    Kinds(110, FXIEffects, PreCacheIEffects, "FXIEffects", InsectSubtypes),
    Row(111, FXChickenExplode, nullptr, "FXChickenExplode"),
    Row(112, FXFlamethrower, nullptr, "FXFlamethrower"),
    Row(113, FXTeleportPad, nullptr, "FXTeleportPad"),
    Row(114, FXQuake, nullptr, "FXQuake"),
    Row(115, FXLightning, PreCacheLightning, "FXLightning"),
    Row(116, FXPowerLightning, PreCacheLightning, "FXPowerLightning"),
    Row(117, FXBubbleEffect, PreCacheBubbler, "FXBubble"),
    Row(118, FXTPortSmoke, nullptr, "FXTPortSmoke"),
    Row(119, FXWaterParticlesEffect, PreCacheWaterParticles, "FXWaterParticles"),
    Kinds(120, FXMEffects, PreCacheMEffects, "FXMEffects", MEffectsSubtypes),
    Row(121, FXHPStaff, PreCacheHPStaff, "FXHPStaff", OWNED),
    Row(122, FXRandWaterBubble, nullptr, "FXRandWaterBubble", OWNED),
    Row(123, FXMagicPortal, PreCachePortal, "FXMagicPortal"),
    Kinds(124, FXTBEffects, PreCacheTB, "FXTBEffects", TBSubtypes),
    Row(125, FXTestBBox, nullptr, "FXTestBBox"),
    Row(126, FXBodyPart, nullptr, "FXBodyPart", MAY_PASS),
    Kinds(127, FXSsithraArrow, PrecacheSsithraArrow, "FXSsithraArrow", SsithraArrowSubtypes),
    Kinds(128, FXPESpell, PrecachePESpell, "FXPESpell", PESpellSubtypes),
    Row(129, FXLightningHit, PreCacheHitPuff, "FXLightningHit"),
    Row(130, NullEffect, nullptr, "NullEffect"),
    Row(131, NullEffect, nullptr, "NullEffect"),
    Row(132, FXStaffStrike, PreCacheStaffHit, "FXStaffStrike"),
    Row(133, FXCreateArmorHit, PreCacheArmorHit, "FXCreateArmorHit"),
    Row(134, FXBarrelExplode, PreCacheObjects, "FXBarrelExplode"),
    Kinds(135, FXCWatcherEffects, PreCacheCWModels, "FXCWatcherEffects", CWSubtypes),
    Row(136, FXCorpseRemove, PreCacheCrosshair, "FXCorpseRemove"),
    Row(137, FXLeader, nullptr, "FXLeader", OWNED),
    Row(138, FXTornado, PreCacheTorn, "FXTornado", PASSING),
    Row(139, FXTornadoBall, nullptr, "FXTornadoBall", PASSING),
    Row(140, FXTornadoBallExplode, nullptr, "FXTornadoBallExplode"),
    Row(141, FXFeetTrail, nullptr, "FXFeetTrail", OWNED),
    Row(142, FXGenericSparks, PreCacheSparks, "FXGenericSparks"),
    Row(143, nullptr, nullptr, "FXCrosshair"),
};

constexpr bool RowsInIdOrder()
{
    for (int i = 0; i < NUM_FX; i++)
        if (clientEffectSpawners[i].id != i)
            return false;
    return true;
}
static_assert(RowsInIdOrder(), "every row of the effect table sits at its id");
