// What the ogle's files share: its animation ids, sound slots, mesh nodes,
// map flags and the frame and end functions its moves name.
#pragma once

#include "game/monster/m_monster.h"

namespace ogle {

enum Anim {
    ANIM_WALK1,
    ANIM_PUSH1,
    ANIM_PUSH2,
    ANIM_PUSH3,
    ANIM_STAND1,
    ANIM_WORK1,
    ANIM_WORK2,
    ANIM_WORK3,
    ANIM_WORK4,
    ANIM_WORK5,
    ANIM_PAIN1,
    ANIM_PAIN2,
    ANIM_PAIN3,
    ANIM_REST1_TRANS,
    ANIM_REST1_WIPE,
    ANIM_REST1,
    ANIM_REST2_WIPE,
    ANIM_REST3_WIPE,
    ANIM_REST4_TRANS,
    ANIM_REST4_TRANS2,
    ANIM_REST4,
    ANIM_CELEBRATE1,
    ANIM_CELEBRATE2,
    ANIM_CELEBRATE3_TRANS,
    ANIM_CELEBRATE3,
    ANIM_CELEBRATE4_TRANS,
    ANIM_CELEBRATE4,
    ANIM_CELEBRATE5_TRANS,
    ANIM_CELEBRATE5,
    ANIM_CHARGE1,
    ANIM_CHARGE5 = ANIM_CHARGE1 + 4,
    ANIM_ATTACK1,
    ANIM_ATTACK2,
    ANIM_ATTACK3,
    ANIM_DEATH1,
    ANIM_DEATH2,
    ANIM_C_ACTION1,
    ANIM_C_ATTACK1 = ANIM_C_ACTION1 + 15,
    ANIM_C_DEATH1 = ANIM_C_ATTACK1 + 3,
    ANIM_C_DEATH2,
    ANIM_UNUSED,  // started by nothing
    ANIM_C_IDLE1,
    ANIM_C_IDLE2,
    ANIM_C_PAIN1 = ANIM_C_IDLE2 + 5,
    ANIM_SCENE_REST = ANIM_C_PAIN1 + 3,  // the rest a scene ends in
    ANIM_C_TRANS1,
    ANIM_C_WALK1 = ANIM_C_TRANS1 + 6,
    NUM_ANIMS = ANIM_C_WALK1 + 4
};

enum Sound {
    SND_PICK1,
    SND_PICK2,
    SND_SPIKE1,
    SND_SPIKE2,
    SND_HAMMER1,
    SND_HAMMER2,
    SND_PICKFLESH,
    SND_HAMMERFLESH,
    SND_WIPEBROW,
    SND_ENRAGE1,
    SND_ENRAGE2,
    SND_DEATH,
    SND_CHEER1,
    SND_CHEER2,
    SND_CHEER3,
    SND_CHORUS1,
    SND_CHORUS3,
    SND_CHORUS5,
    SND_SOLO2,
    SND_SOLO4,
    SND_MOAN1,
    SND_MOAN2,
    NUM_SOUNDS
};

// Mesh nodes: the body, the two arms and their tools.
enum Node {
    NODE_BODY = 2,
    NODE_SPIKE,
    NODE_PICK,
    NODE_TOOLARM_UPPER,  // holds pick and hammer
    NODE_LEG_RIGHT,
    NODE_TOOLARM_LOWER,
    NODE_LEG_LEFT,
    NODE_SPIKEARM_UPPER,
    NODE_SPIKEARM_LOWER,
    NODE_HAMMER,
    NODE_TOOLPART,  // thrown with the hammer or the pick
};

// The map's spawn flags, kept in misc_flags.
constexpr int OF_PUSHER = 0x1;
constexpr int OF_PICK4 = 0x4;
constexpr int OF_PICK5 = 0x8;
constexpr int OF_SPIKE = 0x10;
constexpr int OF_HAMMER4 = 0x40;
constexpr int OF_HAMMER5 = 0x80;
constexpr int OF_LEAD_SINGER = 0x100;
constexpr int OF_SCENE = 0x2000;

extern classresource_s *resources;  // the class's, once its statics are set up

void Play(edict_s *self, int slot, chan_t channel, float volume = 1, float attenuation = ATTN_NORM);
// Members of one gang share a target; an ogle without one is alone.
bool SameGang(const edict_s *a, const edict_s *b);

// m_ogle_work.cpp: working, resting, singing, pushing carts, its mood.
void     ogle_pause(edict_s *self);
void     ogle_rest(edict_s *self);
void     ogle_pick_dust(edict_s *self);
void     ogle_push(edict_s *self, float dist);
void     ogle_mood_think(edict_s *self);
void     ogle_check_leadsong(edict_s *self);
edict_s *ogle_cart(const edict_s *self);  // its cart, or null

// m_ogle_fight.cpp: its fights, the end of them, pain, death and wounds.
void     ogle_strike(edict_s *self);
void     ogle_celebrate(edict_s *self);
void     ogle_cast_off_tools_of_oppression(edict_s *self);
void     ogle_start_celebrating(edict_s *self, int r);
qboolean ogle_findtarget(edict_s *self);
void     ogle_dismember(edict_s *self, int damage, int location);

}  // namespace ogle
