// Client-effect messages: the argument letters both the server's writers and
// the client's reader use, an entity's received effect blocks, and the flag
// bits of an effect. Write with ParseEffectToSizeBuf; read a block with
// MSG_ReadEffects, then the arguments with MSG_ReadEffectArgs.
#pragma once

#include "entity_state.h"
#include "qcommon.h"

#include <cstdarg>

// Bits of an effect's flag byte.
constexpr int FXF_AT_OWNER = 0x01;     // no position: the effect sits on its owner
constexpr int FXF_TO_ALL = 0x02;       // every client, reliably
constexpr int FXF_OWNER_SHORT = 0x04;  // the owner number is 16-bit
constexpr int FXF_WITH_OWNER = 0x08;
constexpr int FXF_FREE_MOVE = 0x10;  // an owned client entity still moves by its own velocity
constexpr int FXF_OPTION1 = 0x20;
constexpr int FXF_OPTION2 = 0x40;
constexpr int FXF_OPTION3 = 0x80;

constexpr int FX_WORD_TYPE = 0x3FFF;                               // the effect id
constexpr int FX_WORD_EVENT_BYTE = 0x4000;                         // an event byte follows the effect word
constexpr int FX_WORD_FLAGS = 0x8000;                              // a flag byte follows the event byte, if any
constexpr int FX_WORD_EVENT = FX_WORD_EVENT_BYTE | FX_WORD_FLAGS;  // as the server writes an event

// Writes the arguments by the format's letters: b byte, s short, i long,
// f float (taken as a double), p and v position, d direction byte, u
// direction and magnitude, t 16-bit yaw and pitch, x byte yaw and pitch (the
// vector letters take a pointer). Other letters are skipped.
void ParseEffectToSizeBuf(msgbuf_s *msg, const char *format, va_list args);
void ParseEffectToSizeBufArgs(msgbuf_s *msg, const char *format, ...);

// Appends a received effect block to a client-side buffer whose block holds
// `capacity` bytes; a bad block drops the connection.
void MSG_ReadEffects(msgbuf_s *msg, effects_buffer_s *fx, int capacity = ENTITY_FX_BUF_BLOCK_SIZE);

// Reads arguments into the pointers that follow the format (byte*, short*,
// int*, float*, float[3]); returns the letters read, 0 at a letter outside
// the table.
int MSG_ReadEffectArgs(msgbuf_s *msg, const char *format, va_list outputs);
// The same from an entity's received buffer, whose read position advances.
int FX_ReadBufferArgs(effects_buffer_s *fx, const char *format, ...);

// The effect ids a message may carry, and the argument letters of each ("" for
// none), one row per id in id order. The server's writers, the client's
// skipper and the effects library's table all take their formats from here.
constexpr int NUM_EFFECT_TYPES = 144;
// clang-format off
inline constexpr const char *EFFECT_FORMATS[NUM_EFFECT_TYPES] = {
    "s",          //   0 RemoveEffects
    "",           //   1 FXflametest
    "",           //   2 GenericExplosion1
    "",           //   3 GenericExplosion2
    "b",          //   4 WaterSplash
    "",           //   5 GenericGibTrail
    "ub",         //   6 FXBlood
    "d",          //   7 FXBloodTrail
    "bb",         //   8 FXLinkedBlood
    "d",          //   9 FXGenericSparks
    "",           //  10 PlayerTeleportin
    "",           //  11 FXHealthPickup
    "b",          //  12 FXWeaponPickup
    "b",          //  13 FXDefensePickup
    "bv",         //  14 FXPuzzlePickup
    "b",          //  15 FXAmmoPickup
    "t",          //  16 FXFlyingFist
    "d",          //  17 FXFlyingFistExplode
    "",           //  18 FXBlueRing
    "",           //  19 FXMeteorBarrier
    "",           //  20 FXMeteorBarrier
    "",           //  21 FXMeteorBarrier
    "",           //  22 FXMeteorBarrier
    "",           //  23 FXMeteorBarrierTravel
    "d",          //  24 FXMeteorBarrierExplode
    "",           //  25 FXLightningShield
    "s",          //  26 FXSphereOfAnnihilation
    "s",          //  27 FXSphereOfAnnihilationGlowballs
    "db",         //  28 FXSphereOfAnnihilationExplode
    "xbb",        //  29 FXSphereOfAnnihilationPower
    "db",         //  30 FXSpherePlayerExplode
    "ss",         //  31 FXMagicMissile
    "d",          //  32 FXMagicMissileExplode
    "sssssss",    //  33 FXBlast
    "t",          //  34 FXRedRainMissile
    "",           //  35 FXRedRain
    "b",          //  36 FXRedRainGlow
    "",           //  37 FXMaceball
    "d",          //  38 FXMaceballBounce
    "d",          //  39 FXMaceballExplode
    "t",          //  40 FXPhoenixMissile
    "td",         //  41 FXPhoenixExplode
    "bb",         //  42 FXMorphMissile
    "bssssss",    //  43 FXMorphMissile_initial
    "d",          //  44 FXMorphExplode
    "ss",         //  45 FXFireWave
    "t",          //  46 FXFireWaveWorm
    "ss",         //  47 FXFireBurst
    "vbssssssss", //  48 FXRipperExplode
    "bd",         //  49 FXWaterEntrySplash
    "",           //  50 FXWaterRipples
    "sbv",        //  51 FXWaterWake
    "b",          //  52 FXBubbler
    "d",          //  53 FXScorchmark
    "bbdb",       //  54 FXDebris
    "bdb",        //  55 FXFleshDebris
    "f",          //  56 FXShadow
    "bbbv",       //  57 FXAnimate
    "vsb",        //  58 FXFountain
    "bbb",        //  59 FXWaterfallBase
    "bb",         //  60 FXDripper
    "b",          //  61 FXMist
    "vb",         //  62 FXPlagueMist
    "b",          //  63 FXPlagueMistExplode
    "b",          //  64 FXSpellHands
    "bbbf",       //  65 FXLensFlare
    "bb",         //  66 FXStaff
    "",           //  67 FXSpoo
    "",           //  68 FXHalo
    "s",          //  69 FXRemoteCamera
    "t",          //  70 FXHellbolt
    "d",          //  71 FXHellboltExplode
    "tb",         //  72 FXHellstaffPower
    "t",          //  73 FXHellstaffPowerBurn
    "db",         //  74 FXSpellChange
    "",           //  75 FXStaffCreate
    "",           //  76 FXStaffCreatePoof
    "",           //  77 FXStaffRemove
    "",           //  78 FXDustPuffOnGround
    "b",          //  79 FXFire
    "bbbb",       //  80 FXSound
    "",           //  81 FXPickup
    "db",         //  82 FXGenericHitPuff
    "bdb",        //  83 FXDust
    "bdbbb",      //  84 FXEnvSmoke
    "d",          //  85 FXSpooSplat
    "ssbbb",      //  86 FXBodyPart
    "",           //  87 PlayerTeleportout
    "",           //  88 FXPlayerPersistant
    "",           //  89 FXplayertorch
    "",           //  90 FXTomeOfPower
    "bbb",        //  91 FXFireOnEntity
    "",           //  92 FXFlareup
    "b",          //  93 FXShrinePlayerEffect
    "",           //  94 FXShrineManaEffect
    "",           //  95 FXShrineLungsEffect
    "",           //  96 FXShrineLightEffect
    "",           //  97 FXShrineReflectEffect
    "",           //  98 FXShrineArmorEffect
    "",           //  99 FXShrineHealthEffect
    "",           // 100 FXShrineStaffEffect
    "",           // 101 FXShrineGhostEffect
    "",           // 102 FXShrineSpeedEffect
    "",           // 103 FXShrinePowerUpEffect
    "ssbvvv",     // 104 FXRope
    "b",          // 105 FXFireHands
    "db",         // 106 FXShrineBall
    "db",         // 107 FXShrineBallExplode
    "v",          // 108 FXOgleHitPuff
    "vb",         // 109 FXHPMissile
    "bv",         // 110 FXIEffects
    "",           // 111 FXChickenExplode
    "df",         // 112 FXFlamethrower
    "",           // 113 FXTeleportPad
    "bbb",        // 114 FXQuake
    "vbb",        // 115 FXLightning
    "vb",         // 116 FXPowerLightning
    "",           // 117 FXBubble
    "",           // 118 FXTPortSmoke
    "",           // 119 FXWaterParticles
    "bv",         // 120 FXMEffects
    "bs",         // 121 FXHPStaff
    "",           // 122 FXRandWaterBubble
    "vbb",        // 123 FXMagicPortal
    "bv",         // 124 FXTBEffects
    "fff",        // 125 FXTestBBox
    "ssbbb",      // 126 FXBodyPart
    "bv",         // 127 FXSsithraArrow
    "bv",         // 128 FXPESpell
    "t",          // 129 FXLightningHit
    "",           // 130 NullEffect
    "",           // 131 NullEffect
    "db",         // 132 FXStaffStrike
    "d",          // 133 FXCreateArmorHit
    "",           // 134 FXBarrelExplode
    "bv",         // 135 FXCWatcherEffects
    "",           // 136 FXCorpseRemove
    "",           // 137 FXLeader
    "",           // 138 FXTornado
    "",           // 139 FXTornadoBall
    "",           // 140 FXTornadoBallExplode
    "",           // 141 FXFeetTrail
    "d",          // 142 FXGenericSparks
    "",           // 143 FXCrosshair
};
// clang-format on
// The row's letters; null for an id outside the table.
constexpr const char *MSG_EffectFormat(int type)
{
    return type >= 0 && type < NUM_EFFECT_TYPES ? EFFECT_FORMATS[type] : nullptr;
}
// Reads past the arguments of a format; returns the letters passed, 0 at a
// letter outside the table.
int MSG_SkipEffectArgs(msgbuf_s *msg, const char *format);
