// What the plague elf's files share: its animation ids, sound slots, mesh
// nodes and the helpers the fighting, voice and guard code call.
#pragma once

#include "game/monster/m_monster.h"
#include "qcommon/msg_effects.h"

namespace plagueelf {

enum Anim {
    ANIM_STAND1,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_RUN1,
    ANIM_RUNATK1,
    ANIM_FJUMP,
    ANIM_INAIR,
    ANIM_LAND,
    ANIM_MELEE1,
    ANIM_MELEE2,
    ANIM_DIE1,
    ANIM_DIE2,
    ANIM_DIE3,
    ANIM_DIE4,
    ANIM_FIST1,
    ANIM_LEAN1,
    ANIM_SHAKE1,
    ANIM_PAIN1,
    ANIM_DELAY,
    ANIM_MISSILE,
    ANIM_KDEATH_GO,
    ANIM_KDEATH_LOOP,
    ANIM_KDEATH_END,
    ANIM_CRAZY_A,
    ANIM_CRAZY_B,
    ANIM_CURSING,
    ANIM_POINT,
    ANIM_SCARED,
    ANIM_C_IDLE1,
    ANIM_C_IDLE2,
    ANIM_C_IDLE3,
    ANIM_C_WALK,
    ANIM_C_WALK2,
    ANIM_C_RUN,
    ANIM_C_ATTACK1,
    ANIM_C_ATTACK2,
    ANIM_C_ATTACK3,
    ANIM_C_ATTACK4,
    ANIM_C_PAIN1,
    ANIM_C_DEATH1,
    ANIM_C_DEATH2,
    ANIM_C_DEATH3,
    ANIM_C_DEATH4,
    ANIM_RUN2,
    NUM_ANIMS
};

enum Sound {
    SND_PAIN1,
    SND_PAIN2,
    SND_PAIN3,
    SND_DIE1,
    SND_DIE2,
    SND_DIE3,
    SND_GIB,
    SND_ATTACKHIT1,
    SND_ATTACKHIT2,
    SND_ATTACKMISS1,
    SND_MOAN1,
    SND_MOAN2,
    SND_SHIVER,
    SND_PANT,
    SND_GASP,
    SND_SIGH,
    SND_ATTACK1,
    SND_ATTACK2,
    SND_DISMEMBER1 = 19,
    SND_DISMEMBER2,
    SND_FIRST_VOICE = 22,  // the voices of the sighting calls and answers
    SND_LAST_VOICE = 32,
    NUM_SOUNDS = 36
};

// Mesh nodes: the work tool in the right hand and the body parts.
enum Node {
    NODE_HANDLE = 1,
    NODE_HEAD1,  // the tool's heads, of which one is kept
    NODE_HEAD2,
    NODE_HEAD3,
    NODE_UPPERBODY,
    NODE_LEG1,
    NODE_LEG2,
    NODE_RIGHTARM,
    NODE_LEFTARM,
    NODE_HEAD,
};

constexpr unsigned PSF_WANDER = 0x4;  // a map's flag; becomes MSF_WANDER
constexpr unsigned PSF_SCENE = 0x8;
constexpr unsigned PSF_CASTER = 0x10;
constexpr unsigned PSF_STATIONARY = 0x80;
constexpr unsigned PSF_STAY_VISIBLE = 0x100000;  // the invisible guard does not fade at spawn

constexpr const char *ELF_CLASS = "monster_plagueElf";
constexpr const char *GUARD_CLASS = "monster_palace_plague_guard";
constexpr const char *INVISIBLE_GUARD_CLASS = "monster_palace_plague_guard_invisible";

extern classresource_s *resources;  // the class's, once its statics are set up

void PlaySlot(edict_s *self, int slot, chan_t channel = CHAN_VOICE, float attenuation = ATTN_NORM);
bool IsClass(const edict_s *self, const char *classname);

void plagueElf_pause(edict_s *self);

// m_plagueelf_fight.cpp
void plagueElf_strike(edict_s *self);
void plagueElf_spell(edict_s *self);
void plagueElf_c_spell(edict_s *self);
void plagueElf_dropweapon(edict_s *self);
void plagueElf_dismember(edict_s *self, int damage, int location);
void plagueElf_chicken(edict_s *self, int coward, int flee, float fleetime);

// m_plagueelf_voices.cpp
void  pelf_SightSound(edict_s *self, qmessage_s *msg);
void  pelf_EchoResponse(edict_s *self, qmessage_s *msg);
void  pelf_EchoSound(edict_s *self, qmessage_s *msg);
void  pelf_init_phase_out(edict_s *self);
void  pelf_init_phase_in(edict_s *self);
void  pelf_phase_out(edict_s *self);
void  pelf_phase_in(edict_s *self);
float VoiceLength(int slot);

}  // namespace plagueelf
