// What the trial beast's two files share: its animation ids and sound
// slots, the fields it gives a meaning of its own, its foot tables and the
// points on its body that the bites, the snatch and the contact pass use.
#pragma once

#include "game/monster/m_monster.h"

namespace tbeast {

enum Anim {
    ANIM_BITEUP,
    ANIM_BITELOW,
    ANIM_BITEUP2,
    ANIM_EATING_TWITCH,
    ANIM_EATING,
    ANIM_EATDOWN,
    ANIM_WALK,
    ANIM_WALKLEFT,
    ANIM_WALKRT,
    ANIM_JUMP,
    ANIM_FORCED_JUMP,
    ANIM_INAIR,
    ANIM_LAND,
    ANIM_GINAIR,
    ANIM_GLAND,
    ANIM_STAND,
    ANIM_DELAY,
    ANIM_DIE,
    ANIM_DIE_NORM,
    ANIM_CHARGE,
    ANIM_ROAR,
    ANIM_WALKATK,
    ANIM_STUN,
    ANIM_SNATCH,
    ANIM_READY_CATCH,
    ANIM_CATCH,
    ANIM_BITEUP_SFIN,
    ANIM_BITELOW_SFIN,
    ANIM_BITEUP2_SFIN,
    ANIM_QUICK_CHARGE,
    NUM_ANIMS
};

enum Sound {
    SND_ROAR,
    SND_ROAR2,
    SND_SNORT1,
    SND_SNORT2,
    SND_STEP1,
    SND_STEP2,
    SND_LAND,
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_SLAM = 11,  // 10 plays nothing
    SND_SNATCH,
    SND_CHOMP,
    SND_TEAR1,
    SND_TEAR2,
    SND_THROW,
    SND_CATCH,
    SND_PAIN1 = 19,  // nor does 18
    SND_PAIN2,
    SND_DIE,
    SND_BDEATH1,
    SND_BDEATH2,
    SND_BDEATH3,
    SND_FALLDEATH,
    NUM_SOUNDS
};

constexpr const char *BEAST_CLASS = "monster_trial_beast";
constexpr int         DMGF_BITE = DMGF_MELEE;
constexpr int         DEAD = 2;  // dead_state of a creature whose death has begun

// The fields the beast gives a meaning of its own.
//   delay                  1: the charge starts with a roar
//   volume                 the life meter's fill
//   wait                   the material of the victim being gored
//   sounds                 how often a charge was stopped
//   count                  set once the victim is gored in the air
//   dmg                    set once it has charged
//   monsterinfo.misc_value pillars brought down while seen
//   monsterinfo.misc_entity, misc_timer   the victim and its spawn time
//   monsterinfo.misc_state the victim's movetype before the hold (| 0x100: it flew)
//   monsterinfo.misc_phase 1 in the jaws, 2 thrown
//   misc_vector            the origin at the last post-think
enum { HOLD_NONE, HOLD_JAWS, HOLD_THROWN };

extern classresource_s   *resources;     // this level's, from tbeast_files
extern const classfiles_s tbeast_files;  // the model, the moves by anim id, the sounds by slot

void Sound(edict_s *ent, int slot, chan_t channel, float attenuation = ATTN_NORM);  // the beast's slot, played on `ent`

// The foot index of the displayed frame, -1 none; the two foot points of
// an index (first and second table) and the mouth.
int         FootIndex(const edict_s *self);
inline bool SecondTable(int index) { return index >= 6 && index <= 14; }  // the index's foot is the second table's
void        FootPoints(const edict_s *self, int index, vec3_t first, vec3_t second);
void        MouthPoint(const edict_s *self, vec3_t out);
// origin + forward x (f - 64) + right x r + up x (u - 32), the frame of the
// bite and snatch offsets.
void BodyPoint(const edict_s *self, float f, float r, float u, vec3_t out);
bool Charging(const edict_s *self);
void YawVectors(const edict_s *self, vec3_t forward, vec3_t right, vec3_t up);  // of the yaw alone
bool IsTcheckrik(const edict_s *e);
bool KnockedDown(const edict_s *player);

// m_tbeast.cpp: the frame deeds and orders of its moves
void tbeast_pause(edict_s *self);
void tbeast_standorder(edict_s *self);
void tbeast_walkorder(edict_s *self);
void tbeast_eatorder(edict_s *self);
void tbeast_check_mood(edict_s *self, float);
void tbeast_growl(edict_s *self);
void tbeast_snort(edict_s *self);
void tbeast_footstep(edict_s *self);
void tbeast_charge(edict_s *self, float dist);
void tbeast_roar(edict_s *self);
void tbeast_roar_short(edict_s *self);
void tbeast_roar_knockdown(edict_s *self);
void tbeastbite(edict_s *self, float forward, float right, float up);
void tbeast_leap(edict_s *self, float forward, float right, float up);
void tbeast_apply_jump(edict_s *self);
void tbeast_inair(edict_s *self);
void tbeast_check_landed(edict_s *self);
void tbeast_ginair(edict_s *self);
void tbeast_gcheck_landed(edict_s *self);
void tbeast_land(edict_s *self);
void tbeast_dead(edict_s *self);
void tbeast_init_charge(edict_s *self);
void tbeast_stop_charge(edict_s *self);  // the quake, the stop count and maybe the stun

// m_tbeast_snatch.cpp: the snatch, the contact pass and the ground tests
edict_s *Victim(const edict_s *self);   // the held victim while the handle still names it
void     ReleaseVictim(edict_s *self);  // whatever ends the hold: the victim is itself again
void     tbeast_fake_touch(edict_s *self);
void     tbeast_post_think(edict_s *self);
void     tbeast_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);
void     tbeast_loaded(edict_s *self);
qboolean TB_CheckBottom(edict_s *self);
qboolean TB_CheckJump(edict_s *self);
void     tbeast_run_think(edict_s *self, float dist);
void     tbeast_check_snatch(edict_s *self, float forward, float right, float up);
void     tbeast_toy_ofs(edict_s *self, float forward, float right, float up);
void     tbeast_go_snatch(edict_s *self);
void     tbeast_throw_toy(edict_s *self);
void     tbeast_ready_catch(edict_s *self);
void     tbeast_gore_toy(edict_s *self, float lift);
void     tbeast_done_gore(edict_s *self);
void     tbeast_anger_sound(edict_s *self);
void     tbeast_gibs(edict_s *self);

}  // namespace tbeast
