// What the plague ssithra's files share: its animation ids, sound slots,
// mesh nodes and spawn flags, and the helpers its movement, fighting and
// body code call on each other.
#pragma once

#include "game/monster/m_monster.h"
#include "qcommon/msg_effects.h"

namespace ssithra {

enum Anim {
    ANIM_IDLE1,
    ANIM_WALK1,
    ANIM_BACKPEDAL1,
    ANIM_BOUND1,
    ANIM_DEATH_A1,
    ANIM_DEATH_B1,
    ANIM_DIVE1,
    ANIM_DUCKSHOOT1,
    ANIM_DUCK1,
    ANIM_GALLOP1,
    ANIM_FJUMP,
    ANIM_IDLEBASIC1,
    ANIM_IDLERIGHT1,
    ANIM_MELEE1,
    ANIM_MELEEST,
    ANIM_BREACH1,
    ANIM_PAIN_A1,
    ANIM_SHOOT1,
    ANIM_STARTLE1,
    ANIM_SWIMFORWARD1,
    ANIM_SWIMWANDER,
    ANIM_WATER_DEATH1,
    ANIM_WATER_IDLE1,
    ANIM_WATER_PAIN_A1,
    ANIM_WATER_PAIN_B1,
    ANIM_WATER_SHOOT1,
    ANIM_RUN1,
    ANIM_SPINRIGHT,
    ANIM_SPINRIGHT_GO,
    ANIM_SPINLEFT,
    ANIM_SPINLEFT_GO,
    ANIM_FACEANDBREACH,
    ANIM_DEAD_A,
    ANIM_LOOKRIGHT,
    ANIM_LOOKLEFT,
    ANIM_TRANSUP,
    ANIM_TRANSDOWN,
    ANIM_HEADLESS,
    ANIM_HEADLESSLOOP,
    ANIM_DEATH_C,
    ANIM_DEAD_B,
    ANIM_DEAD_WATER,
    ANIM_SLICED,
    ANIM_DELAY,
    ANIM_DUCKLOOP,
    ANIM_UNDUCK,
    ANIM_LUNGE,
    NUM_ANIMS
};

enum Sound {
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE,
    SND_GIB,
    SND_SWIPE,
    SND_SWIPEHIT,
    SND_ARROW1,
    SND_ARROW2,
    SND_GROWL1,
    SND_GROWL2,
    SND_GROWL3,
    SND_INWATER,
    SND_BREACH,
    SND_LAND,
    SND_SWIM,
    SND_SWIM2,
    SND_VOICE1,
    SND_VOICE6 = SND_VOICE1 + 5,
    SND_GUNCHARGE,
    SND_GUNFIRE,
    NUM_SOUNDS
};

// Mesh nodes of the model.
enum Node {
    NODE_LOWER_CAP = 2,  // shown on the lower half once the upper body is off
    NODE_LEG_LEFT = 3,
    NODE_LEG_RIGHT = 4,
    NODE_UPPER_TORSO = 5,
    NODE_NECK_STUMP = 6,
    NODE_UPPER_CAP = 7,
    NODE_LEFT_ARM = 8,   // the claws
    NODE_RIGHT_ARM = 9,  // the bow
    NODE_HEAD = 10,
    NODE_CREST1 = 11,  // the crests of the head
    NODE_CREST2 = 12,
    NODE_CREST3 = 13,
    NODE_CREST4 = 14,
    NODE_SPARE = 15,
};

// Spawn flags.
constexpr unsigned SSF_LEAPS = 0x01;         // set with SSF_BREACH_FIRST
constexpr unsigned SSF_BREACH_FIRST = 0x08;  // the first run is a leap out of the water
constexpr unsigned SSF_SPIN_FIRST = 0x10;    // the first run turns on the spot
constexpr unsigned SSF_CHIEFTAIN = 0x20;
constexpr unsigned SSF_TOUGH = 0x40;
constexpr unsigned SSF_FIXED = MSF_FIXED;

constexpr int MASK_SOLID_OR_LIQUID = CONTENTS_SOLID | CONTENTS_WINDOW | MASK_LIQUID;
constexpr int CONTENTS_SLIME_OR_WATER = CONTENTS_SLIME | CONTENTS_WATER;

// This level's resources of the class.
extern classresource_s *resources;

inline bool Fixed(const edict_s *self) { return self->spawnflags & SSF_FIXED; }
// Plays a sound slot at volume 1.
void Sound(edict_s *self, int slot, chan_t channel, float attenuation = ATTN_NORM);

// m_ssithra.cpp
bool SsithraCheckMood(edict_s *self);
void ssithra_pause(edict_s *self);  // the mood check as a frame or end function
void ssithra_decide_stand(edict_s *self);
void ssithra_decide_gallop(edict_s *self);
void ssithra_decide_swimforward(edict_s *self);

// m_ssithra_move.cpp
qboolean ssithraCheckInWater(edict_s *self);
void     ssithraJump(edict_s *self, float up, float forward, float right);
void     ssithraWhichJump(edict_s *self);
void     ssithraMsgJump(edict_s *self, qmessage_s *msg);
void     ssithraCheckJump(edict_s *self);
void     ssithra_blocked(edict_s *self, trace_s *trace);
void     ssithra_ai_run(edict_s *self, float dist);
void     ssithraForward(edict_s *self, float dist);
void     ssithraApplyJump(edict_s *self);
void     ssithraCheckRipple(edict_s *self);
void     ssithra_check_breach(edict_s *self);
void     ssithraCheckFacedBreach(edict_s *self);
void     ssithraBreachJump(edict_s *self);
void     ssithraCheckLeaveWaterSplash(edict_s *self);
void     ssithraCheckHitWaterSplash(edict_s *self);
void     ssithraBoundCheck(edict_s *self);
void     ssithraDiveCheck(edict_s *self);
// The point a jump or dive aims for and its bottom's height offset; false
// when there is none.
bool ssithraTargetPoint(edict_s *self, vec3_t out, float *bottom);

// m_ssithra_fight.cpp
void ssithra_melee(edict_s *self, qmessage_s *msg);
void ssithra_missile(edict_s *self, qmessage_s *msg);
void ssithra_backup(edict_s *self, qmessage_s *msg);
void ssithra_evade(edict_s *self, qmessage_s *msg);
void ssithraCrouch(edict_s *self);
void ssithraUnCrouch(edict_s *self);
void ssithraSwipe(edict_s *self);
void ssithraArrow(edict_s *self);
void ssithraStartDuckArrow(edict_s *self);
void ssithraCheckDuckArrow(edict_s *self);
void ssithraCheckUnDuck(edict_s *self);
void ssithraPanicArrow(edict_s *self);
void ssithraCheckLoop(edict_s *self);

// m_ssithra_body.cpp
void ssithra_pain(edict_s *self, qmessage_s *msg);
void ssithra_death(edict_s *self, qmessage_s *msg);
void ssithra_dead_pain(edict_s *self, qmessage_s *msg);
void ssithra_dismember(edict_s *self, int damage, int hitloc);
void ssithraKillSelf(edict_s *self);
void ssithra_pain_react(edict_s *self);
void ssithra_dead(edict_s *self);
void ssithraWaterDead(edict_s *self);
void ssithraCollapse(edict_s *self);

}  // namespace ssithra
