// The mutant ssithra's animation ids, in the order of its move table
// (m_mssithra.cpp), for what looks at the move it is in.
#pragma once

namespace mssithra {

enum Anim {
    ANIM_CLAW1,
    ANIM_DEATH1,
    ANIM_IDLE1,
    ANIM_JUMP1,
    ANIM_FJUMP,
    ANIM_ROAR,
    ANIM_SHOOTA1,
    ANIM_SHOOTB1,
    ANIM_WALK1,
    ANIM_BACKPEDAL1,
    ANIM_RUN1,
    ANIM_DELAY,
    ANIM_SHOOT1_TRANS,
    ANIM_SHOOT1_LOOP,
    ANIM_SHOOT1_DETRANS,
    NUM_ANIMS
};

}  // namespace mssithra
