// What the tcheckrik's files share: its animation ids, sound slots, mesh
// nodes and spawn flags, and the helpers the fighting, dismemberment and
// spell code call. One class, two builds: the mass tells them apart.
#pragma once

#include "game/monster/m_monster.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

namespace tcheckrik {

enum Anim {
    ANIM_BACK,
    ANIM_DEATHFR,
    ANIM_IDLE,
    ANIM_LAND,
    ANIM_INAIR,
    ANIM_FORCED_JUMP,
    ANIM_FINAIR,
    ANIM_FJUMP,
    ANIM_PAINA,
    ANIM_PAINC,
    ANIM_RUN,
    ANIM_SPEAR,
    ANIM_SWORD,
    ANIM_SPELL,
    ANIM_SPELL2,
    ANIM_WALK,
    ANIM_DELAY,
    ANIM_KNOCK1_GO,
    ANIM_KNOCK1_LOOP,
    ANIM_KNOCK1_END,
    ANIM_TWITCH,
    ANIM_C_ACTION1,
    ANIM_C_ACTION2,
    ANIM_C_ACTION3,
    ANIM_C_ACTION4,
    ANIM_C_ATTACK1,
    ANIM_C_ATTACK2,
    ANIM_C_ATTACK3,
    ANIM_C_BACKPEDAL,
    ANIM_C_DEATH1,
    ANIM_C_IDLE1,
    ANIM_C_IDLE2,
    ANIM_C_IDLE3,
    ANIM_C_PAIN1,
    ANIM_C_RUN,
    ANIM_C_WALK,
    NUM_ANIMS
};

enum Sound {
    SND_PAINM,
    SND_PAINF,
    SND_DEATHM,
    SND_DEATHF,
    SND_GIB,
    SND_SWIPE,
    SND_HOOKHIT,
    SND_SWIPEHITW,
    SND_SPELLM,
    SND_SPELLM2,
    SND_SPLPWRUPF,
    SND_SPELLF,
    SND_GROWLM1,
    SND_GROWLM2,
    SND_GROWLF1,
    SND_GROWLF2,
    SND_THUD,
    NUM_SOUNDS
};

// Mesh nodes: 0 the torso, the limbs, the head and its parts, the weapons.
enum Node {
    NODE_TORSO = 0,
    NODE_LEFT_LEG = 1,
    NODE_HEAD = 2,
    NODE_MASK = 3,  // 3 and 4: the male's head parts
    NODE_MANDIBLES = 4,
    NODE_CROWN = 5,  // the female's head part
    NODE_LEFT_ARM = 6,
    NODE_SPEAR = 7,  // the male's spear arm
    NODE_BLADE = 9,  // the male's blade; a hunter's second weapon
    NODE_STAFF = 10,
    NODE_STAFF_TOP = 11,
    NODE_RIGHT_ARM = 12,
    NODE_RIGHT_LEG = 15,
};

// The weapons insect_dropweapon throws, by the bits of their nodes.
constexpr int WEAPON_ANY = 0;
constexpr int WEAPON_SPEAR = M_NodeBit(NODE_SPEAR);
constexpr int WEAPON_BLADE = M_NodeBit(NODE_BLADE);
constexpr int WEAPON_STAFF = M_NodeBit(NODE_STAFF);

constexpr unsigned TSF_WANDER = 0x4;    // a map's flag; becomes MSF_WANDER
constexpr unsigned TSF_SCENE = 0x8;     // a male starts in a scene; a female keeps her facing while she casts
constexpr unsigned TSF_HUNTER = 0x10;   // a male hunts the trial beast
constexpr unsigned TSF_SPECIAL = 0x20;  // spear volleys and homing spears; a female's powered bolts

constexpr int MALE_MASS = 300, FEMALE_MASS = 250;

// What the blade's cut and the staff bolt stop at: what stops a creature, and bodies.
constexpr int MASK_BLOW = MASK_MONSTERSOLID | CONTENTS_DEADBOX;

extern classresource_s *resources;  // the class's, once its statics are set up

inline bool Male(const edict_s *self) { return self->mass == MALE_MASS; }
void        PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation = ATTN_NORM);

// The globe's release word: 0 while the female's globe charges, 1 once let go.
float &GlobeRelease(edict_s *self);

// m_tcheckrik_dismember.cpp
void insect_dismember(edict_s *self, int damage, int location);
void insect_dropweapon(edict_s *self, int which);

// m_tcheckrik_spells.cpp
void SpellCastInsectStaff(edict_s *caster, const vec3_t start, const vec3_t angles, const vec3_t direction,
                          bool powered);
void SpellCastGlobeOfOuchiness(edict_s *caster, const vec3_t start, const vec3_t angles, const vec3_t forward);
void SpellCastInsectSpear(edict_s *caster, const vec3_t start, const vec3_t angles, int kind);
// A new spear flying on at `velocity`, owned by the reflector, with one
// reflection less; the old one goes.
edict_s *SpearProjReflect(edict_s *spear, edict_s *reflector, const vec3_t velocity);

}  // namespace tcheckrik
