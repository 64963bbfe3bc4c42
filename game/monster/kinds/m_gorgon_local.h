// What the gorgon's files share: its animation ids, sound slots, map flags,
// the fields it keeps its timers in, and the deeds the creature and its
// movement (jumps, hops, water, snatching, slips, evasion) call.
#pragma once

#include "game/monster/m_monster.h"

namespace gorgon {

enum Anim {
    ANIM_STAND1,
    ANIM_STAND2,
    ANIM_STAND3,
    ANIM_STAND4,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_WALK3,
    ANIM_MELEE1,
    ANIM_MELEE2,
    ANIM_MELEE3,
    ANIM_MELEE4,
    ANIM_MELEE5,
    ANIM_MELEE6,
    ANIM_MELEE7,
    ANIM_MELEE8,
    ANIM_MELEE9,
    ANIM_MELEE10,
    ANIM_FJUMP,
    ANIM_RUN1,
    ANIM_RUN2,
    ANIM_RUN3,
    ANIM_PAIN1,
    ANIM_PAIN2,
    ANIM_PAIN3,
    ANIM_DIE1,
    ANIM_DIE2,
    ANIM_SNATCH,
    ANIM_CATCH,
    ANIM_MISS,
    ANIM_READYCATCH,
    ANIM_SNATCHHI,
    ANIM_SNATCHLOW,
    ANIM_SLIP,
    ANIM_SLIP_PAIN,
    ANIM_DELAY,
    ANIM_ROAR,
    ANIM_ROAR2,
    ANIM_LAND2,
    ANIM_LAND,
    ANIM_INAIR,
    ANIM_TO_SWIM,
    ANIM_SWIM,
    ANIM_SWIM_BITE_A,
    ANIM_SWIM_BITE_B,
    ANIM_OUT_WATER,
    ANIM_EAT_DOWN,
    ANIM_EAT_UP,
    ANIM_EAT_LOOP,
    ANIM_EAT_TEAR,
    ANIM_EAT_PULLBACK,
    ANIM_LOOK_AROUND,
    ANIM_EAT_LEFT,
    ANIM_EAT_RIGHT,
    ANIM_EAT_SNAP,
    ANIM_EAT_REACT,
    NUM_ANIMS
};

enum Sound {
    SND_PAIN1,
    SND_PAIN2,
    SND_GURGLE,  // never played
    SND_DIE,
    SND_GIB,
    SND_MELEEHIT1,
    SND_MELEEHIT2,
    SND_MELEEMISS1,
    SND_MELEEMISS2,
    SND_STEP1,
    SND_STEP2,
    SND_STEP3,
    SND_STEP4,
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_LAND,
    NUM_SOUNDS
};

// Map flags of the gorgon.
constexpr unsigned GSF_EATING = 0x4;
constexpr unsigned GSF_FIERCE = 0x8;
constexpr unsigned GSF_SMALL_MAP = 0x40;  // becomes GSF_SMALL at spawn
constexpr unsigned GSF_SMALL = MSF_COWARD;

constexpr unsigned WET_SERVER_FLAGS = SVF_NO_IMPACT | SVF_NO_IMPACT_DAMAGE;  // in water and once dead

extern classresource_s *resources;

inline float Scale(const edict_s *self) { return self->entstate.scale ? self->entstate.scale : 1; }  // 0 is 1

// Fields the gorgon keeps its own state in.
inline int   &WokenByRoar(edict_s *self) { return self->monsterinfo.misc_flag; }
inline float &SingleRoarUsed(edict_s *self) { return self->monsterinfo.misc_float; }
inline float &NextRoarTime(edict_s *self) { return self->monsterinfo.misc_timer2; }
inline float &NextPainTime(edict_s *self) { return self->hurt_time; }
inline float &NoSlipUntil(edict_s *self) { return self->monsterinfo.misc_timer; }
inline float &InWater(edict_s *self) { return self->wait; }
// The victim in the jaws, with its spawn time so a reused slot never counts.
inline edict_s *&HeldToy(edict_s *self) { return self->monsterinfo.misc_entity; }
inline float    &HeldToyStamp(edict_s *self) { return self->delay; }

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation = ATTN_NORM);

// Deeds of frames the movement file calls.
void gorgonCheckMood(edict_s *self);
void gorgon_growl(edict_s *self);
void gorgon_land(edict_s *self);
void gorgonbite(edict_s *self);
void gorgondeath1_fall(edict_s *self);
void gorgon_ai_charge2(edict_s *self, float dist);
void gorgon_prethink(edict_s *self);

// The movement file's deeds the creature calls.
qboolean gorgon_check_jump(edict_s *self);
void     gorgonCheckSlip(edict_s *self);
qboolean gorgonCheckSlipGo(edict_s *self, qboolean from_pain);
void     gorgon_evade(edict_s *self, qmessage_s *msg);
void     gorgon_jump_msg(edict_s *self, qmessage_s *msg);
void     gorgon_release_toy(edict_s *self);
void     gorgon_loaded(edict_s *self);
void     gorgon_done_gore(edict_s *self);

extern const animmove_s gorgon_move_stand1, gorgon_move_stand2, gorgon_move_stand3, gorgon_move_stand4,
    gorgon_move_melee6, gorgon_move_melee7, gorgon_move_melee8, gorgon_move_melee9, gorgon_move_melee10,
    gorgon_move_fjump, gorgon_move_snatch, gorgon_move_catch, gorgon_move_miss, gorgon_move_readycatch,
    gorgon_move_snatchhi, gorgon_move_snatchlow, gorgon_move_slip, gorgon_move_slip_pain, gorgon_move_land2,
    gorgon_move_land, gorgon_move_inair, gorgon_move_to_swim, gorgon_move_swim, gorgon_move_swim_bite_a,
    gorgon_move_swim_bite_b, gorgon_move_outwater;

}  // namespace gorgon
