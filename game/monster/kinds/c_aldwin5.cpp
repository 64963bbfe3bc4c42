// Aldwin with Vodivo: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin5.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin5_frames_action1 = FrameRun<8>(CF(165));
// A run counts upward from its first frame, so 47 frames from 118 end at 164, right before action1
// begins at 165. A new start or length has to be checked against such neighbours, or the move runs
// into frames that belong to another one.
constexpr auto aldwin5_frames_action2 = FrameRun<47>(CF(118));
constexpr auto aldwin5_frames_action3 = FrameRun<7>(CF(111));
constexpr auto aldwin5_frames_action4 = FrameRun<23>(CF(43));
constexpr auto aldwin5_frames_action5 = FrameRun<33>(CF(66));
constexpr auto aldwin5_frames_action6 = FrameRun<3>(CF(197));
constexpr auto aldwin5_frames_action7 = FrameRun<23>(CF(200));
// Action6 played backwards: it climbs 197, 198, 199 and this one falls from 199 to 197. The frames
// are written out because a run can only climb.
const animframe_s aldwin5_frames_action8[] = {
    CF(199), CF(198), CF(197),
};
constexpr auto aldwin5_frames_idle1 = FrameRun<23>(CF(0));
// Holds the single frame 118, which is also the first frame of action2, so action2 can follow this
// idle without a jump in the pose.
const animframe_s aldwin5_frames_idle2[] = {
    CF(118),
};
// Covers 173 to 196, exactly the gap between the end of action1 at 172 and the start of action6 at
// 197.
constexpr auto aldwin5_frames_idle3 = FrameRun<24>(CF(173, 4));
constexpr auto aldwin5_frames_walkstart = FrameRun<2>(CF(41, 4));
// Written out frame by frame because the second value changes from 10 to 17 along the cycle, while
// a run is built from one CF and has no place for a value per frame.
const animframe_s aldwin5_frames_walk1[] = {
    CF(99, 10), CF(100, 16), CF(101, 15), CF(102, 16), CF(103, 17), CF(104, 16), CF(105, 15), CF(106, 16),
};
constexpr auto aldwin5_frames_walk2 = FrameRun<16>(CF(23, 4));
// Borrows the first two frames of walk1, 99 and 100, while walkstop2 borrows 103 and 104. The two
// stops lie four frames apart in the eight-frame cycle, one for each half of it, so renumbering
// walk1 means renumbering both.
constexpr auto aldwin5_frames_walkstop1 = FrameRun<2>(CF(99, 2));
constexpr auto aldwin5_frames_walkstop2 = FrameRun<2>(CF(103, 2));
constexpr auto aldwin5_frames_pivotleftgo = FrameRun<2>(CF(107));
constexpr auto aldwin5_frames_pivotleft = FrameRun<2>(CF(109));
const animframe_s aldwin5_frames_pivotleftstop[] = {
    CF(110),
};
// The right turn is the left turn in reverse: left goes 107, 108, then 109, 110, and right goes
// 110, 109, then 108, 107. Each stop holds the frame on which its own turn ended, 110 for left and
// 107 for right.
const animframe_s aldwin5_frames_pivotrightgo[] = {
    CF(110), CF(109),
};
const animframe_s aldwin5_frames_pivotright[] = {
    CF(108), CF(107),
};
const animframe_s aldwin5_frames_pivotrightstop[] = {
    F(107),
};
// clang-format on

const animmove_s aldwin5_move_c_action1 = Move(aldwin5_frames_action1, ai_c_cycleend);
// Every move in this file is given the same ai_c_cycleend and none names a successor, so the moves
// hold no order of play among themselves.
const animmove_s aldwin5_move_c_action2 = Move(aldwin5_frames_action2, ai_c_cycleend);
const animmove_s aldwin5_move_c_action3 = Move(aldwin5_frames_action3, ai_c_cycleend);
const animmove_s aldwin5_move_c_action4 = Move(aldwin5_frames_action4, ai_c_cycleend);
const animmove_s aldwin5_move_c_action5 = Move(aldwin5_frames_action5, ai_c_cycleend);
const animmove_s aldwin5_move_c_action6 = Move(aldwin5_frames_action6, ai_c_cycleend);
const animmove_s aldwin5_move_c_action7 = Move(aldwin5_frames_action7, ai_c_cycleend);
const animmove_s aldwin5_move_c_action8 = Move(aldwin5_frames_action8, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle1 = Move(aldwin5_frames_idle1, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle2 = Move(aldwin5_frames_idle2, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle3 = Move(aldwin5_frames_idle3, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstart = Move(aldwin5_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin5_move_c_walk1 = Move(aldwin5_frames_walk1, ai_c_cycleend);
const animmove_s aldwin5_move_c_walk2 = Move(aldwin5_frames_walk2, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstop1 = Move(aldwin5_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstop2 = Move(aldwin5_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleftgo = Move(aldwin5_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleft = Move(aldwin5_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleftstop = Move(aldwin5_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotrightgo = Move(aldwin5_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotright = Move(aldwin5_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotrightstop = Move(aldwin5_frames_pivotrightstop, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // Ids count from 0 and serve as indexes into aldwin5_moves, here 0 to 21 with NUM_ANIMS at 22.
    // An id added in the middle needs its table row at the same place, or each later id picks its
    // neighbour's move. A forgotten row still compiles and leaves the last entry empty.
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_ACTION5,
    ANIM_ACTION6,
    ANIM_ACTION7,
    ANIM_ACTION8,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    ANIM_WALKSTART,
    ANIM_WALK1,
    ANIM_WALK2,
    ANIM_WALKSTOP1,
    ANIM_WALKSTOP2,
    ANIM_PIVOTLEFTGO,
    ANIM_PIVOTLEFT,
    ANIM_PIVOTLEFTSTOP,
    ANIM_PIVOTRIGHTGO,
    ANIM_PIVOTRIGHT,
    ANIM_PIVOTRIGHTSTOP,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin5_moves[NUM_ANIMS] = {
    {"aldwin5_move_c_action1", &aldwin5_move_c_action1},
    {"aldwin5_move_c_action2", &aldwin5_move_c_action2},
    {"aldwin5_move_c_action3", &aldwin5_move_c_action3},
    {"aldwin5_move_c_action4", &aldwin5_move_c_action4},
    {"aldwin5_move_c_action5", &aldwin5_move_c_action5},
    {"aldwin5_move_c_action6", &aldwin5_move_c_action6},
    {"aldwin5_move_c_action7", &aldwin5_move_c_action7},
    {"aldwin5_move_c_action8", &aldwin5_move_c_action8},
    {"aldwin5_move_c_idle1", &aldwin5_move_c_idle1},
    {"aldwin5_move_c_idle2", &aldwin5_move_c_idle2},
    {"aldwin5_move_c_idle3", &aldwin5_move_c_idle3},
    {"aldwin5_move_c_walkstart", &aldwin5_move_c_walkstart},
    {"aldwin5_move_c_walk1", &aldwin5_move_c_walk1},
    {"aldwin5_move_c_walk2", &aldwin5_move_c_walk2},
    {"aldwin5_move_c_walkstop1", &aldwin5_move_c_walkstop1},
    {"aldwin5_move_c_walkstop2", &aldwin5_move_c_walkstop2},
    {"aldwin5_move_c_pivotleftgo", &aldwin5_move_c_pivotleftgo},
    {"aldwin5_move_c_pivotleft", &aldwin5_move_c_pivotleft},
    {"aldwin5_move_c_pivotleftstop", &aldwin5_move_c_pivotleftstop},
    {"aldwin5_move_c_pivotrightgo", &aldwin5_move_c_pivotrightgo},
    {"aldwin5_move_c_pivotright", &aldwin5_move_c_pivotright},
    {"aldwin5_move_c_pivotrightstop", &aldwin5_move_c_pivotrightstop},
};
// Ties the move table to the model it was numbered for. The frame numbers above mean something
// only in this model, so another model needs new runs.
const classfiles_s aldwin5_files("models/player/vodivo_scene/tris.fm", aldwin5_moves);

// Each row names its animation id, so the rows need not follow the order of the ids; the pivots
// stand before the walks here. The two walk cycles and the two middle pivot moves take
// C_FLAG_DISTANCE, and the other rows take C_FLAG_REPEAT.
const c_msg_s aldwin5_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},
    {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},
    {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},
    {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT_GO, ANIM_PIVOTLEFTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT, ANIM_PIVOTLEFT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_LEFT_STOP, ANIM_PIVOTLEFTSTOP, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT_GO, ANIM_PIVOTRIGHTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT, ANIM_PIVOTRIGHT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_RIGHT_STOP, ANIM_PIVOTRIGHTSTOP, C_FLAG_REPEAT},
    {SCENE_WALK_START, ANIM_WALKSTART, C_FLAG_REPEAT},
    {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},
    {SCENE_WALK2, ANIM_WALK2, C_FLAG_DISTANCE},
    {SCENE_WALK_STOP1, ANIM_WALKSTOP1, C_FLAG_REPEAT},
    {SCENE_WALK_STOP2, ANIM_WALKSTOP2, C_FLAG_REPEAT},
};

// The box is 32 by 32 and 59 high, with the origin 34 above its floor. The fallback is the same
// move that SCENE_IDLE plays, but under C_FLAG_DISTANCE in place of that row's flags. It is an
// index into the move table, 8 here, so it must stay an id from this file's own enum.
const c_class_s aldwin5_class = {
    .classname = "character_aldwin5",
    .class_id = CID_ALDWIN5,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin5_c_anims",
    .files = &aldwin5_files,
    .msgs = aldwin5_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Hands over the one constant record, through which the files and message tables are reached. All
// of them have static storage, so pointers to them hold for the whole run of the program.
void Aldwin5StaticsInit() { C_InitClass(aldwin5_class); }
