// What Riruravave's files share: his animation ids, phases and sound
// slots, the frame functions of his moves that make his projectiles, and
// the links between him, his latest projectile and the arena barrier.
#pragma once

#include "game/monster/m_monster.h"
#include "qcommon/msg_effects.h"

namespace riruravave {

enum Anim {
    ANIM_FLOAT,
    ANIM_HURTIDLE,
    ANIM_ATTACK1,
    ANIM_ATTACK2,
    ANIM_ATTACK2B,
    ANIM_ATTACK3,
    ANIM_DEF1,
    ANIM_DEF2,
    ANIM_WALK,
    ANIM_FLY,
    ANIM_GETUP,
    ANIM_RETORT,
    ANIM_FALL,
    ANIM_GLIDE,
    ANIM_GROUND_ATTACK,
    ANIM_TRACKING_ATTACK1,
    ANIM_ATTACK4,
    NUM_ANIMS
};

enum Sound {
    SND_QUAKE,
    SND_BEAM,
    SND_BEAMHIT,
    SND_HOMING,
    SND_HOMEHIT,
    SND_PPCHARGE,
    SND_PPFIRE,
    SND_PPEXPLODE,
    SND_LIGHTNING,
    SND_LIGHTNGHIT,
    SND_FORCEWALL,
    SND_MAKESHIELD,
    SND_SHIELDHIT,
    SND_SHIELDPULSE,
    SND_SHIELDGONE,
    SND_SHIELDBREAK,
    SND_RUSH,
    SND_FALL,
    SND_REVIVE,
    SND_STRAFEON,
    SND_STRFSWNG,
    SND_STRAFEOFF,
    SND_LAUGH,
    SND_LAUGH1,
    SND_LAUGH2,
    SND_LAUGH3,
    SND_LAUGH4,
    SND_BELLY,
    SND_BELLY2,
    SND_DIGEST,
    NUM_SOUNDS
};

// His phases, kept in misc_phase.
enum {
    PHASE_WAITING = 0,  // not yet engaged
    PHASE_TAUNT1 = 1,   // 1 to 5: the opening taunts with teleport attacks
    PHASE_TAUNT5 = 5,
    PHASE_FALLEN = 6,
    PHASE_RISEN = 7,
    PHASE_BIG_SHOT = 8,  // a teleport attack with lightning balls is due
    PHASE_ALONE = 10,    // a teleport found no enemy
};
inline int &Phase(edict_s *self) { return self->monsterinfo.misc_phase; }

constexpr const char *CLASSNAME = "monster_riruravave";
constexpr const char *TRACKING_CLASS = "Riruravave_Tracking_Missile";
constexpr const char *BEAM_CLASS = "M_Beam";
constexpr float       BALL_SPEED = 600, HELD_SPEED = 400;

// His sound in `slot` on `channel`; taunts are heard everywhere.
void Sound(edict_s *self, int slot, chan_t channel, float attenuation = ATTN_NORM);

// The latest lightning ball or held missile he made, while it still flies:
// a freed or reused slot is never taken for it.
edict_s *HeldProjectile(edict_s *self);
void     SetHeldProjectile(edict_s *self, edict_s *projectile);
// The arena barrier, linked by the barrier once it is in use.
edict_s *Barrier(edict_s *self);
void     SetBarrier(edict_s *self, edict_s *barrier);

// A held projectile he still carries as he falls, sent off as a ball.
void ThrowHeldAsBall(edict_s *self, edict_s *projectile);

// Frame functions of his moves (m_riruravave_shots.cpp).
void riruravave_big_shot(edict_s *self);
void riruravave_start_missile(edict_s *self);
void riruravave_release_missile(edict_s *self);
void riruravave_tracking_projectile(edict_s *self, float pitch, float yaw, float roll);
void riruravave_taunt_shot(edict_s *self);
void riruravave_beam(edict_s *self);
void riruravave_beam2(edict_s *self);

}  // namespace riruravave
