// What the assassin's files share: its animation ids, sound slots, mesh
// nodes, map flags, the fields it keeps its timers in, and the deeds the
// creature, its tricks (daggers, teleport, cloak) and its wounds call.
#pragma once

#include "game/monster/m_monster.h"

namespace assassin {

enum Anim {
    ANIM_DAGGERL,
    ANIM_DAGGERR,
    ANIM_DAGGERB,
    ANIM_DAGGERC,
    ANIM_NEWDAGGER,
    ANIM_NEWDAGGERB,
    ANIM_BACKFLIP,
    ANIM_FRONTFLIP,
    ANIM_DODGE_RIGHT,
    ANIM_DODGE_LEFT,
    ANIM_DEATHA,
    ANIM_DEATHB,
    ANIM_JUMP,
    ANIM_RUN,
    ANIM_PAIN1,
    ANIM_PAIN2,
    ANIM_DELAY,
    ANIM_STAND,
    ANIM_CROUCH,
    ANIM_UNCROUCH,
    ANIM_EVADE_JUMP,
    ANIM_EVADE_BACKFLIP,
    ANIM_EVADE_FRONTFLIP,
    ANIM_INAIR,
    ANIM_LAND,
    ANIM_FORCEDJUMP,
    ANIM_FJUMP,
    ANIM_BFINAIR,
    ANIM_BFLAND,
    ANIM_FFINAIR,
    ANIM_FFLAND,
    ANIM_EVINAIR,
    ANIM_TELEPORT,
    ANIM_CLOAK,
    ANIM_WALK,
    ANIM_WALK_LOOP,
    ANIM_BACKSPRING,
    ANIM_CROUCH_TRANS,
    ANIM_CROUCH_IDLE,
    ANIM_CROUCH_LOOK_RIGHT,
    ANIM_CROUCH_LOOK_RIGHT_IDLE,
    ANIM_CROUCH_LOOK_L2R,
    ANIM_CROUCH_LOOK_LEFT,
    ANIM_CROUCH_LOOK_LEFT_IDLE,
    ANIM_CROUCH_LOOK_R2L,
    ANIM_CROUCH_LOOK_R2C,
    ANIM_CROUCH_LOOK_L2C,
    ANIM_CROUCH_POKE,
    ANIM_CROUCH_END,
    ANIM_C_IDLE1,
    ANIM_C_RUN1,
    ANIM_C_ATTACK1,
    ANIM_C_ATTACK2,
    NUM_ANIMS
};

enum Sound {
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE1,
    SND_GIB,
    SND_THROW1,
    SND_THROW2,
    SND_DAGHITF,
    SND_DAGHITW,
    SND_JUMP,
    SND_FLIP,
    SND_LAND,
    SND_LANDF,
    SND_SLIDE,
    SND_SLASH1,
    SND_SLASH2,
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_CLOAK,
    SND_DECLOAK,
    NUM_SOUNDS
};

// Mesh nodes of the figure; 0 and 8 are never touched.
enum Node {
    NODE_TORSOFRONT = 1,
    NODE_TORSOBACK,
    NODE_HEAD,
    NODE_LKNIFE,
    NODE_RKNIFE,
    NODE_R4ARM,
    NODE_L4ARM,
    NODE_HIPS,
    NODE_LCALF,
    NODE_RCALF,
    NODE_RTHIGH,
    NODE_LTHIGH,
    NODE_KNIFES,  // hidden from spawn on, thrown only with the upper body
    NODE_LUPPERARM,
    NODE_RUPPERARM,
};

// A node's bit in a mask of thrown parts.
constexpr int BIT_LKNIFE = M_NodeBit(NODE_LKNIFE);  // 8
constexpr int BIT_RKNIFE = M_NodeBit(NODE_RKNIFE);  // 16

// Map flags of the class.
constexpr unsigned ASF_WALK_MAP = 0x4;  // becomes MSF_WANDER
constexpr unsigned ASF_JUMP_AMBUSH = 0x8;
constexpr unsigned ASF_NO_CLOAK = 0x10;
constexpr unsigned ASF_NO_TELEPORT = 0x20;
constexpr unsigned ASF_SCENE = 0x40;
constexpr unsigned ASF_FIXED = MSF_FIXED;  // holds its place
constexpr unsigned ASF_WALK = MSF_WANDER;
constexpr unsigned ASF_TELEPORT_IN = 0x20000;
constexpr unsigned ASF_START_CLOAKED = 0x40000;
constexpr unsigned ASF_SIDE_JUMP_AMBUSH = 0x80000;
constexpr unsigned ASF_EASY_TELEPORTS = 0x100000;

// Teleport search kinds: near or behind the enemy, anywhere, away from it.
enum { TELE_NEAR = 1, TELE_ANY = 2, TELE_AWAY = 3 };

extern classresource_s *resources;  // the class's, once its statics are set up

// The creature's own timers and points, kept in fields the framework leaves
// to each kind.
inline float &EvadeTime(edict_s *self) { return self->monsterinfo.misc_float; }
inline float &CloakTime(edict_s *self) { return self->monsterinfo.misc_timer; }
inline float &TeleportTime(edict_s *self) { return self->monsterinfo.misc_timer2; }
inline float &CrouchIdleTime(edict_s *self) { return self->touch_time; }
inline float *TeleportDest(edict_s *self) { return self->misc_vector; }
inline float *SpawnPosition(edict_s *self) { return self->mover.start_origin; }

void         PlaySlot(edict_s *self, int slot, chan_t channel = CHAN_AUTO, float attenuation = ATTN_NORM);
bool         Cloaked(const edict_s *self);
bool         CanTeleportOnSkill(const edict_s *self);  // skill above 0, or the map allows it
bool         Fading(const edict_s *self);              // cloaking already
bool         Decloaking(const edict_s *self);          // reappearing already
inline float OriginDistance(const edict_s *a, const edict_s *b)
{
    return VectorSeparation(a->entstate.origin, b->entstate.origin);
}

// m_assassin.cpp
void assassin_pause(edict_s *self);
void assassinUndoCrouched(edict_s *self);
void assassin_random_attack(edict_s *self);

// m_assassin_tricks.cpp
void     assassindagger(edict_s *self, float mask, float, float);
void     assassinThrowDagger(edict_s *self, float side);
qboolean assassinCheckTeleport(edict_s *self, int kind);
qboolean assassinChooseTeleportDestination(edict_s *self, int kind, qboolean imperative, qboolean instant);
void     assassinPrepareTeleportDest(edict_s *self, const vec3_t spot, qboolean instant);
void     assassinReadyTeleport(edict_s *self);
void     assassinGone(edict_s *self);
void     assassinSkipFrameSkillCheck(edict_s *self);
void     assassinInitCloak(edict_s *self);
void     assassinCloakThink(edict_s *self);
void     assassinInitDeCloak(edict_s *self);
void     assassinCheckDefense(edict_s *self, float distance, qboolean visible, qboolean infront);
void     assassinTeleportTo(edict_s *self, const vec3_t spot);

// m_assassin_wounds.cpp
void assassin_evade(edict_s *self, qmessage_s *msg);
void assassin_pain(edict_s *self, qmessage_s *msg);
void assassin_post_pain(edict_s *self);
void assassin_death(edict_s *self, qmessage_s *msg);
void assassin_dead(edict_s *self);
void assassin_dismember(edict_s *self, int damage, int location);
void assassin_dead_pain(edict_s *self, qmessage_s *msg);
void assassin_dropweapon(edict_s *self, int mask);

}  // namespace assassin
