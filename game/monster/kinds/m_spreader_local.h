// What the plague spreader's files share: its animation ids, sound slots,
// mesh nodes, the fields its timers and flight live in, and the deeds the
// creature, its mist and grenades and its body (wounds, tank, flight) call.
#pragma once

#include "game/monster/m_monster.h"

namespace spreader {

enum Anim {
    ANIM_ATTACK1,
    ANIM_ATTACK2,
    ANIM_BACKUP1,
    ANIM_BACKATTACK1,
    ANIM_DEATH1_GO,
    ANIM_DEATH1_LOOP,
    ANIM_DEATH1_END,
    ANIM_DUCK1,
    ANIM_DKATCK1,
    ANIM_DUCKDOWN,
    ANIM_DUCKSTILL,
    ANIM_DUCKUP,
    ANIM_IDLE1,
    ANIM_PAIN1,
    ANIM_PVTLT1,
    ANIM_PVTRT1,
    ANIM_RNATCK1,
    ANIM_RUN1,
    ANIM_LAND,
    ANIM_INAIR,
    ANIM_FJUMP,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_DEATH2,
    ANIM_FLY,
    ANIM_FLYLOOP,
    ANIM_FDIE,
    ANIM_DEAD,
    ANIM_DELAY,
    NUM_ANIMS
};

enum Sound {
    SND_SPRAYSTART,
    SND_SPRAYLOOP,
    SND_PAIN,
    SND_VOICE1,
    SND_VOICE2,
    SND_THROW,
    SND_DEATH,
    SND_BOMB,
    NUM_SOUNDS
};

// Mesh nodes of the figure; 0 and 1 are never touched.
enum Node {
    NODE_TORSO = 2,  // front and back take one damaged skin
    NODE_GRENADE,    // the grenade in the hand
    NODE_RLEG,
    NODE_LARM,
    NODE_LLEG,
    NODE_HEAD,
    NODE_RARM,
    NODE_TANK1,  // 9 to 12: the tank, thrown together
    NODE_TANK2,
    NODE_TANK3,
    NODE_TANK4,
};

constexpr unsigned    SSF_WALK_MAP = 0x4;  // becomes MSF_WANDER
constexpr const char *GRENADE_MODEL = "models/monsters/spreader/bomb/tris.fm";
constexpr float       STANDING_TOP = 24;      // the class row's box top
constexpr float       FLIGHT_CEILING = 3900;  // where a burst tank's flight stops

extern classresource_s *resources;  // the class's, once its statics are set up

// The creature's own timers and points, kept in fields the framework leaves
// to each kind.
inline float &DuckUntil(edict_s *self) { return self->monsterinfo.misc_timer; }
inline float &LoopSoundTime(edict_s *self) { return self->monsterinfo.misc_timer2; }
inline float &ShoveTime(edict_s *self) { return self->monsterinfo.misc_float; }
inline float *FallVelocity(edict_s *self) { return self->misc_vector; }

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation);

// m_spreader.cpp
void spreader_pause(edict_s *self);
void spreader_hidegrenade(edict_s *self);
void spreader_dropweapon(edict_s *self);
void spreader_death(edict_s *self, qmessage_s *msg);

// m_spreader_mist.cpp: the mist clouds and the gas grenade
edict_s *RadiusDamageEnt(edict_s *followed, edict_s *attacker, int damage, float damage_decrease, float radius,
                         float radius_decrease, int dflags, float lifetime, float tick, const vec3_t origin,
                         const vec3_t velocity_or_offset, float follow);
void     GenericRadiusDamageEntThink(edict_s *self);
void     spreader_mist(edict_s *self, float x, float y, float z);
void     spreader_mist_fast(edict_s *self, float x, float y, float z);
void     spreader_toss_grenade(edict_s *self);

// m_spreader_body.cpp: wounds, the bursting tank and its flight
void spreader_dismember(edict_s *self, int damage, int location);
void spreaderTakeOff(edict_s *self);
void spreaderFly(edict_s *self);
void spreaderFlyLoop(edict_s *self);
void spreaderDropDown(edict_s *self);
void spreaderSolidAgain(edict_s *self);
void spreader_go_deadloop(edict_s *self);

}  // namespace spreader
