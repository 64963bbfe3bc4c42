// The gkrokon's animation ids, in the order of its move table
// (m_gkrokon.cpp), its map flags, and the mesh nodes of its figure that
// blows take off.
#pragma once

namespace gkrokon {

enum Anim {
    ANIM_STAND1,
    ANIM_STAND2,
    ANIM_STAND3,
    ANIM_STAND4,
    ANIM_CROUCH1,
    ANIM_CROUCH2,
    ANIM_CROUCH3,
    ANIM_WALK1,
    ANIM_RUN1,
    ANIM_RUN2,
    ANIM_JUMP1,
    ANIM_FORCED_JUMP,
    ANIM_MELEE1,
    ANIM_MELEE2,
    ANIM_MISSILE1,
    ANIM_EAT1,
    ANIM_EAT2,
    ANIM_EAT3,
    ANIM_PAIN1,
    ANIM_DEATH1,
    ANIM_HOP1,
    ANIM_RUNAWAY,
    ANIM_MISSILE2,
    ANIM_DELAY,
    NUM_ANIMS
};

constexpr unsigned SF_EATING = 0x4;      // starts at a meal
constexpr unsigned SF_STAND1 = 0x20000;  // stands in Stand1 rather than Stand3

// Mesh nodes of its figure. Node 2 carries the jaws and mandibles: without
// it the beetle can no longer attack.
enum {
    NODE_BODY,
    NODE_JAWS = 2,
    NODE_MANDIBLE = 3,
    NODE_ARM_LEFT = 8,
    NODE_ARM_RIGHT = 9,
    NODE_SHELL = 10,
    NODE_LEG_LEFT = 11,
    NODE_LEG_RIGHT = 12,
    NODE_HEAD = 13,
};

}  // namespace gkrokon
