// What the high priestess's two files share: her animations and sound
// slots, the creature fields she keeps her timers and memory in, and the
// magic the moves start (m_highpriestess_magic.cpp).
#pragma once

#include "game/monster/m_monster.h"

namespace priestess {

enum PriestessAnim {
    ANIM_STAND1,
    ANIM_ATTACK1_GO,
    ANIM_ATTACK1_LOOP,
    ANIM_ATTACK1_END,
    ANIM_ATTACK2,
    ANIM_BACKUP,
    ANIM_DEATH,
    ANIM_IDLE,
    ANIM_JUMP,
    ANIM_PAIN,
    ANIM_IDLE_POSE,
    ANIM_POSE_TRANS,
    ANIM_SHIELD_GO,
    ANIM_SHIELD_END,
    ANIM_DODGE_LEFT,
    ANIM_DODGE_RIGHT,
    ANIM_WALK,
    ANIM_JUMP_FORWARD,
    ANIM_JUMP_BACK,
    ANIM_JUMP_RIGHT,
    ANIM_JUMP_LEFT,
    ANIM_JUMP_POUNCE,
    ANIM_POUNCE_ATTACK,
    ANIM_ATTACK3_GO,
    ANIM_ATTACK3_LOOP,
    ANIM_ATTACK3_END,
    ANIM_JUMP_ATTACK,
    NUM_ANIMS
};

enum PriestessSound {
    SND_PAIN1,
    SND_PAIN2,
    SND_FALL,
    SND_3BALLATK,
    SND_BALLHIT,
    SND_TWIRL,
    SND_SWIPE,
    SND_SWIPEHIT,
    SND_SWIPEMISS,
    SND_SWIPEWALL,
    SND_BUGS,
    SND_BUGBUZZ,
    SND_BUGHIT,
    SND_ZAP,
    SND_ZAPHIT,
    SND_HOMINGATK,
    SND_HOMINGHIT,
    SND_TPORTIN,
    SND_TPORTOUT,
    NUM_SOUNDS
};

// Her last attack choice; on a projectile the same field is its kind.
enum { CHOICE_VOLLEY = 3, CHOICE_JUMP_ATTACK = 4, CHOICE_JUMP_RIGHT = 5, CHOICE_JUMP_LEFT = 6 };
enum { PROJ_HOMING, PROJ_BUGS, PROJ_ZAP, PROJ_BALL };

constexpr int MASK_PRIESTESS = MASK_MONSTERSOLID;  // her box and her projectiles'
constexpr int DMGF_PRIESTESS_STAFF = DMGF_MELEE;
constexpr int DMGF_PRIESTESS_SPELL = DMGF_SPELL | DMGF_NO_KNOCKBACK;

// Her timers and memory in the creature record.
inline int   &LastChoice(edict_s *e) { return e->monsterinfo.misc_state; }
inline int   &LastBarrage(edict_s *e) { return e->monsterinfo.misc_phase; }
inline float &VolleyCount(edict_s *e) { return e->monsterinfo.misc_timer; }  // also the barrage's fire debounce
inline float &BarrageTime(edict_s *e) { return e->monsterinfo.jump_time; }
inline float &ZapTime(edict_s *e) { return e->monsterinfo.misc_timer2; }
inline float &ZapSoundTime(edict_s *e) { return e->monsterinfo.misc_float; }
inline int   &MeterFill(edict_s *e) { return e->monsterinfo.misc_count; }
// A projectile's homing speed, lifetime end and slowdown.
inline float &ProjSpeed(edict_s *e) { return e->speed; }
inline float &ProjLifetime(edict_s *e) { return e->monsterinfo.misc_timer; }
inline float &ProjSlowdown(edict_s *e) { return e->monsterinfo.misc_float; }

void PlaySlot(edict_s *self, int slot, chan_t channel = CHAN_AUTO, float attenuation = ATTN_NORM);
// The hand her zap and barrage come from.
void HandPoint(const edict_s *self, vec3_t out);

// Her magic (m_highpriestess_magic.cpp).
void priestess_fire1(edict_s *self);
void priestess_fire2(edict_s *self);
void priestess_fire3(edict_s *self);
void priestess_fire4(edict_s *self);
void priestess_attack3_loop(edict_s *self);
void priestess_attack3_loop_fire(edict_s *self);

}  // namespace priestess
