// What the harpy's two files share: its animation ids and sound slots, its
// resources, and the flight decisions and frame functions the moves name.
#pragma once

#include "game/monster/m_monster.h"

namespace harpy {

// The flight functions steer the harpy by changing its velocity and by passing one of these ids to
// SetAnim to start another move. harpy_pause also reads the current id back, to alternate the two
// circling moves. A dive begins in move_harpy_hover, and losing the enemy during it leads to
// ANIM_FLYBACK1.
enum Anim {
    ANIM_DIE1,
    ANIM_FLY1,
    ANIM_FLYBACK1,
    ANIM_HOVER1,
    ANIM_HOVERSCREAM,
    ANIM_DIVE_GO,
    ANIM_DIVE_LOOP,
    ANIM_DIVE_END,
    ANIM_PAIN1,
    ANIM_GLIDE,
    ANIM_DIVE_TRANS,
    ANIM_DIVE_HIT_LOOP,
    ANIM_TUMBLE,
    ANIM_PERCH1,
    ANIM_PERCH2,
    ANIM_PERCH3,
    ANIM_PERCH4,
    ANIM_PERCH5,
    ANIM_PERCH6,
    ANIM_PERCH7,
    ANIM_PERCH8,
    ANIM_PERCH9,
    ANIM_TAKEOFF,
    ANIM_CIRCLE,
    ANIM_CIRCLE_FLAP,
    NUM_ANIMS
};

enum Sound {
    SND_FLAP,
    SND_SCREAM,
    SND_FLAP_FAST,
    SND_DIVE,
    SND_DEATH,
    SND_PAIN1,
    SND_PAIN2,
    SND_ATTACK,
    SND_GIB,
    SND_SQUAWK1,
    SND_SQUAWK2,
    NUM_SOUNDS
};

constexpr unsigned SF_PERCHED = 0x4;
// With no target, harpy_pause starts ANIM_CIRCLE for a harpy with this bit and ANIM_HOVER1 for one
// without it, unless it is circling already.
constexpr unsigned SF_CIRCLING = 0x8;

extern classresource_s *resources;

void HarpySound(edict_s *self, int which, chan_t channel);
bool Diving(const edict_s *self);
void TurnToward(edict_s *self, const vec3_t spot);

// Flight (m_harpy_flight.cpp).
bool harpy_check_move(edict_s *self, float dist);
// move_harpy_hover asks this before any dive; nearer than 128, a refusal makes the harpy back off
// or fly on.
bool harpy_check_swoop(edict_s *self, const vec3_t target);
void harpy_ai_glide(edict_s *self, float, float, float);
void harpy_ai_fly(edict_s *self, float forward, float right, float up);
void harpy_ai_hover(edict_s *self, float distance);
void harpy_ai_circle(edict_s *self, float speed);
void harpy_check_dodge(edict_s *self);
void move_harpy_hover(edict_s *self);
void move_harpy_dive(edict_s *self);
void move_harpy_dive_end(edict_s *self);
void harpy_hit(edict_s *self);
void harpy_pause(edict_s *self);
void harpy_dive_loop(edict_s *self);
void harpy_hit_loop(edict_s *self);
void harpy_flyback(edict_s *self);

}  // namespace harpy
