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

// Reads the parameters before anything else, so that no early return can
// leave them in the stream.
void FXNotYet(clentity_s *owner, int type, int flags, const vec3_t) { DummyEffectParams(owner, flags, type); }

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

}  // namespace

const fx_spawner_row_s clientEffectSpawners[NUM_FX] = {
    /*   0 */ {RemoveEffects, nullptr, "s", "RemoveEffects"},
    /*   1 */ {FXflametest, nullptr, nullptr, "FXflametest"},
    /*   2 */ {GenericExplosion1, nullptr, nullptr, "GenericExplosion1"},
    /*   3 */ {GenericExplosion2, nullptr, nullptr, "GenericExplosion2"},
    /*   4 */ {WaterSplash, PreCacheWaterSplash, "b", "WaterSplash"},
    /*   5 */ {GenericGibTrail, nullptr, nullptr, "GenericGibTrail"},
    /*   6 */ {FXBlood, PreCacheSplat, "ub", "FXBlood"},
    /*   7 */ {FXBloodTrail, PreCacheSplat, "d", "FXBloodTrail"},
    /*   8 */ {FXLinkedBlood, nullptr, "bb", "FXLinkedBlood"},
    /*   9 */ {FXGenericSparks, PreCacheSparks, "d", "FXGenericSparks"},
    /*  10 */ {PlayerTeleportin, PreCacheTeleport, nullptr, "PlayerTeleportin"},
    /*  11 */ {FXHealthPickup, PreCacheHealth, nullptr, "FXHealthPickup"},
    /*  12 */ {FXWeaponPickup, PreCacheItemWeapons, "b", "FXWeaponPickup"},
    /*  13 */ {FXDefensePickup, PreCacheItemDefense, "b", "FXDefensePickup"},
    /*  14 */ {FXPuzzlePickup, PreCachePuzzleItems, "bv", "FXPuzzlePickup"},
    /*  15 */ {FXAmmoPickup, PreCacheItemAmmo, "b", "FXAmmoPickup"},
    /*  16 */ {FXFlyingFist, PreCacheFist, "t", "FXFlyingFist"},
    /*  17 */ {FXFlyingFistExplode, nullptr, "d", "FXFlyingFistExplode"},
    /*  18 */ {FXBlueRing, PreCacheBluering, nullptr, "FXBlueRing"},
    /*  19 */ {FXMeteorBarrier, PreCacheMeteor, nullptr, "FXMeteorBarrier"},
    /*  20 */ {FXMeteorBarrier, PreCacheMeteor, nullptr, "FXMeteorBarrier"},
    /*  21 */ {FXMeteorBarrier, PreCacheMeteor, nullptr, "FXMeteorBarrier"},
    /*  22 */ {FXMeteorBarrier, PreCacheMeteor, nullptr, "FXMeteorBarrier"},
    /*  23 */ {FXMeteorBarrierTravel, PreCacheMeteor, nullptr, "FXMeteorBarrierTravel"},
    /*  24 */ {FXMeteorBarrierExplode, nullptr, "d", "FXMeteorBarrierExplode"},
    /*  25 */ {FXLightningShield, PreCacheShield, nullptr, "FXLightningShield"},
    /*  26 */ {FXSphereOfAnnihilation, PreCacheSphere, "s", "FXSphereOfAnnihilation"},
    /*  27 */ {FXSphereOfAnnihilationGlowballs, nullptr, "s", "FXSphereOfAnnihilationGlowballs"},
    /*  28 */ {FXSphereOfAnnihilationExplode, nullptr, "db", "FXSphereOfAnnihilationExplode"},
    /*  29 */ {FXSphereOfAnnihilationPower, nullptr, "xbb", "FXSphereOfAnnihilationPower"},
    /*  30 */ {FXSpherePlayerExplode, nullptr, "db", "FXSpherePlayerExplode"},
    /*  31 */ {FXMagicMissile, PreCacheArray, "ss", "FXMagicMissile"},
    /*  32 */ {FXMagicMissileExplode, nullptr, "d", "FXMagicMissileExplode"},
    /*  33 */ {FXBlast, nullptr, "sssssss", "FXBlast"},
    /*  34 */ {FXRedRainMissile, PreCacheRedrain, "t", "FXRedRainMissile"},
    /*  35 */ {FXRedRain, nullptr, nullptr, "FXRedRain"},
    /*  36 */ {FXRedRainGlow, nullptr, "b", "FXRedRainGlow"},
    /*  37 */ {FXMaceball, PreCacheMaceball, nullptr, "FXMaceball"},
    /*  38 */ {FXMaceballBounce, nullptr, "d", "FXMaceballBounce"},
    /*  39 */ {FXMaceballExplode, nullptr, "d", "FXMaceballExplode"},
    /*  40 */ {FXPhoenixMissile, PreCachePhoenix, "t", "FXPhoenixMissile"},
    /*  41 */ {FXPhoenixExplode, nullptr, "td", "FXPhoenixExplode"},
    /*  42 */ {FXMorphMissile, PreCacheMorph, "bb", "FXMorphMissile"},
    /*  43 */ {FXMorphMissile_initial, nullptr, "bssssss", "FXMorphMissile_initial"},
    /*  44 */ {FXMorphExplode, nullptr, "d", "FXMorphExplode"},
    /*  45 */ {FXFireWave, PreCacheWall, "ss", "FXFireWave"},
    /*  46 */ {FXFireWaveWorm, nullptr, "t", "FXFireWaveWorm"},
    /*  47 */ {FXFireBurst, nullptr, "ss", "FXFireBurst"},
    /*  48 */ {FXRipperExplode, nullptr, "vbssssssss", "FXRipperExplode"},
    /*  49 */ {FXWaterEntrySplash, nullptr, "bd", "FXWaterEntrySplash"},
    /*  50 */ {FXWaterRipplesEffect, PreCacheRipples, nullptr, "FXWaterRipples"},
    /*  51 */ {FXWaterWake, PreCacheWake, "sbv", "FXWaterWake"},
    /*  52 */ {FXBubbler, PreCacheBubbler, "b", "FXBubbler"},
    /*  53 */ {FXScorchmark, PreCacheScorch, "d", "FXScorchmark"},
    /*  54 */ {FXDebris, PreCacheDebris, "bbdb", "FXDebris"},
    /*  55 */ {FXFleshDebris, PreCacheDebris, "bdb", "FXFleshDebris"},
    /*  56 */ {FXShadow, PrecacheShadow, "f", "FXShadow"},
    /*  57 */ {FXAnimate, PreCacheFXAnimate, "bbbv", "FXAnimate"},
    /*  58 */ {FXFountain, nullptr, "vsb", "FXFountain"},
    /*  59 */ {FXWaterfallBase, nullptr, "bbb", "FXWaterfallBase"},
    /*  60 */ {FXDripper, PreCacheDripper, "bb", "FXDripper"},
    /*  61 */ {FXMist, PreCacheMist, "b", "FXMist"},
    /*  62 */ {FXPlagueMist, nullptr, "vb", "FXPlagueMist"},
    /*  63 */ {FXPlagueMistExplode, nullptr, "b", "FXPlagueMistExplode"},
    /*  64 */ {FXSpellHands, PreCacheHands, "b", "FXSpellHands"},
    /*  65 */ {FXLensFlare, PreCacheFlare, "bbbf", "FXLensFlare"},
    /*  66 */ {FXStaff, PreCacheStaff, "bb", "FXStaff"},
    /*  67 */ {FXNotYet, nullptr, nullptr, "FXSpoo"},
    /*  68 */ {FXHalo, PreCacheHalos, nullptr, "FXHalo"},
    /*  69 */ {FXRemoteCamera, nullptr, "s", "FXRemoteCamera"},
    /*  70 */ {FXHellbolt, PreCacheHellstaff, "t", "FXHellbolt"},
    /*  71 */ {FXHellboltExplode, nullptr, "d", "FXHellboltExplode"},
    /*  72 */ {FXHellstaffPower, PreCacheHellstaff, "tb", "FXHellstaffPower"},
    /*  73 */ {FXHellstaffPowerBurn, nullptr, "t", "FXHellstaffPowerBurn"},
    /*  74 */ {FXSpellChange, nullptr, "db", "FXSpellChange"},
    /*  75 */ {FXStaffCreate, nullptr, nullptr, "FXStaffCreate"},
    /*  76 */ {FXStaffCreatePoof, nullptr, nullptr, "FXStaffCreatePoof"},
    /*  77 */ {FXStaffRemove, nullptr, nullptr, "FXStaffRemove"},
    /*  78 */ {FXDustPuffOnGround, nullptr, nullptr, "FXDustPuffOnGround"},
    /*  79 */ {FXFire, nullptr, "b", "FXFire"},
    /*  80 */ {FXSound, nullptr, "bbbb", "FXSound"},
    /*  81 */ {FXPickup, PreCachePickup, nullptr, "FXPickup"},
    /*  82 */ {FXGenericHitPuff, nullptr, "db", "FXGenericHitPuff"},
    /*  83 */ {FXDust, PreCacheRockchunks, "bdb", "FXDust"},
    /*  84 */ {FXEnvSmoke, PreCacheSmoke, "bdbbb", "FXEnvSmoke"},
    /*  85 */ {FXNotYet, nullptr, "d", "FXSpooSplat"},
    /*  86 */ {FXBodyPart, nullptr, "ssbbb", "FXBodyPart"},
    /*  87 */ {PlayerTeleportout, nullptr, nullptr, "PlayerTeleportout"},
    /*  88 */ {FXPlayerPersistant, nullptr, nullptr, "FXPlayerPersistant"},
    /*  89 */ {FXplayertorch, PreCacheTorch, nullptr, "FXplayertorch"},
    /*  90 */ {FXTomeOfPower, nullptr, nullptr, "FXTomeOfPower"},
    /*  91 */ {FXFireOnEntity, nullptr, "bbb", "FXFireOnEntity"},
    /*  92 */ {FXFlareup, PreCacheFlareup, nullptr, "FXFlareup"},
    /*  93 */ {FXShrinePlayerEffect, PreCacheShrine, "b", "FXShrinePlayerEffect"},
    /*  94 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineManaEffect"},
    /*  95 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineLungsEffect"},
    /*  96 */ {FXShrineLightEffect, nullptr, nullptr, "FXShrineLightEffect"},
    /*  97 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineReflectEffect"},
    /*  98 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineArmorEffect"},
    /*  99 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineHealthEffect"},
    /* 100 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineStaffEffect"},
    /* 101 */ {FXShrineGhostEffect, nullptr, nullptr, "FXShrineGhostEffect"},
    /* 102 */ {FXShrineBlessing, nullptr, nullptr, "FXShrineSpeedEffect"},
    /* 103 */ {FXShrineBlessing, nullptr, nullptr, "FXShrinePowerUpEffect"},
    /* 104 */ {FXRope, PreCacheRope, "ssbvvv", "FXRope"},
    /* 105 */ {FXFireHands, nullptr, "b", "FXFireHands"},
    /* 106 */ {FXShrineBall, nullptr, "db", "FXShrineBall"},
    /* 107 */ {FXShrineBallExplode, nullptr, "db", "FXShrineBallExplode"},
    /* 108 */ {FXOgleHitPuff, PrecacheOgleHitPuff, "v", "FXOgleHitPuff"},
    /* 109 */ {FXNotYet, nullptr, "vb", "FXHPMissile"},
    /* 110 */ {FXNotYet, nullptr, "bv", "FXIEffects"},
    /* 111 */ {FXChickenExplode, nullptr, nullptr, "FXChickenExplode"},
    /* 112 */ {FXFlamethrower, nullptr, "df", "FXFlamethrower"},
    /* 113 */ {FXTeleportPad, nullptr, nullptr, "FXTeleportPad"},
    /* 114 */ {FXQuake, nullptr, "bbb", "FXQuake"},
    /* 115 */ {FXLightning, PreCacheLightning, "vbb", "FXLightning"},
    /* 116 */ {FXPowerLightning, PreCacheLightning, "vb", "FXPowerLightning"},
    /* 117 */ {FXBubbleEffect, PreCacheBubbler, nullptr, "FXBubble"},
    /* 118 */ {FXNotYet, nullptr, nullptr, "FXTPortSmoke"},
    /* 119 */ {FXWaterParticlesEffect, PreCacheWaterParticles, nullptr, "FXWaterParticles"},
    /* 120 */ {FXNotYet, nullptr, "bv", "FXMEffects"},
    /* 121 */ {FXNotYet, nullptr, "bs", "FXHPStaff"},
    /* 122 */ {FXRandWaterBubble, nullptr, nullptr, "FXRandWaterBubble"},
    /* 123 */ {FXMagicPortal, PreCachePortal, "vbb", "FXMagicPortal"},
    /* 124 */ {FXNotYet, nullptr, "bv", "FXTBEffects"},
    /* 125 */ {FXTestBBox, nullptr, "fff", "FXTestBBox"},
    /* 126 */ {FXBodyPart, nullptr, "ssbbb", "FXBodyPart"},
    /* 127 */ {FXNotYet, nullptr, "bv", "FXSsithraArrow"},
    /* 128 */ {FXPESpell, PrecachePESpell, "bv", "FXPESpell"},
    /* 129 */ {FXLightningHit, PreCacheHitPuff, "t", "FXLightningHit"},
    /* 130 */ {NullEffect, nullptr, nullptr, "NullEffect"},
    /* 131 */ {NullEffect, nullptr, nullptr, "NullEffect"},
    /* 132 */ {FXStaffStrike, PreCacheStaffHit, "db", "FXStaffStrike"},
    /* 133 */ {FXCreateArmorHit, PreCacheArmorHit, "d", "FXCreateArmorHit"},
    /* 134 */ {FXBarrelExplode, PreCacheObjects, nullptr, "FXBarrelExplode"},
    /* 135 */ {FXNotYet, nullptr, "bv", "FXCWatcherEffects"},
    /* 136 */ {FXCorpseRemove, PreCacheCrosshair, nullptr, "FXCorpseRemove"},
    /* 137 */ {FXLeader, nullptr, nullptr, "FXLeader"},
    /* 138 */ {FXTornado, PreCacheTorn, nullptr, "FXTornado"},
    /* 139 */ {FXTornadoBall, nullptr, nullptr, "FXTornadoBall"},
    /* 140 */ {FXTornadoBallExplode, nullptr, nullptr, "FXTornadoBallExplode"},
    /* 141 */ {FXFeetTrail, nullptr, nullptr, "FXFeetTrail"},
    /* 142 */ {FXGenericSparks, PreCacheSparks, "d", "FXGenericSparks"},
    /* 143 */ {nullptr, nullptr, nullptr, "FXCrosshair"},
};
