// The rat's animation ids, in the order of its move table (m_rat.cpp), and
// its map flag.
#pragma once

namespace rat {

enum Anim {
    ANIM_EAT1,
    ANIM_EAT2,
    ANIM_EAT3,
    ANIM_STAND1,
    ANIM_STAND2,
    ANIM_STAND3,
    ANIM_STAND4,
    ANIM_STAND5,
    ANIM_STAND6,
    ANIM_STAND7,
    ANIM_STAND8,
    ANIM_WATCH1,
    ANIM_WATCH2,
    ANIM_WALK1,
    ANIM_RUN1,
    ANIM_RUN2,
    ANIM_RUN3,
    ANIM_MELEE1,
    ANIM_MELEE2,
    ANIM_MELEE3,
    ANIM_PAIN1,
    ANIM_DEATH1,
    ANIM_DEATH2,
    NUM_ANIMS
};

constexpr unsigned SF_EATING = 0x4;  // starts at a meal

}  // namespace rat
