// Aldwin with Riruravave: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin7.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin7_frames_action1 = FrameRun<40>(CF(55));
// The three actions lie end to end in the model: action1 covers 55 to 94, this one 95 to 110 and
// action3 111 to 124. Idle2 then starts at 125, so lengthening any of them shifts into the next.
constexpr auto aldwin7_frames_action2 = FrameRun<16>(CF(95));
constexpr auto aldwin7_frames_action3 = FrameRun<14>(CF(111));
constexpr auto aldwin7_frames_idle1 = FrameRun<23>(CF(0));
constexpr auto aldwin7_frames_idle2 = FrameRun<12>(CF(125));
// Starts at 137, just after idle2 ends at 136, and runs to 148, the highest frame this scene uses.
constexpr auto aldwin7_frames_idle3 = FrameRun<12>(CF(137));
// Frames 41 and 42 lead straight into walk1, which opens on 43.
constexpr auto aldwin7_frames_walkstart = FrameRun<2>(CF(41, 4));
// The second value differs from frame to frame, 10 on the first and 17 on the fifth, so the cycle
// cannot be a run. Walk2 can be one, as its 16 frames share the value 4.
const animframe_s aldwin7_frames_walk1[] = {
    CF(43, 10), CF(44, 16), CF(45, 15), CF(46, 16), CF(47, 17), CF(48, 16), CF(49, 15), CF(50, 16),
};
constexpr auto aldwin7_frames_walk2 = FrameRun<16>(CF(23, 4));
// Starts on the first frame of walk1, and walkstop2 on the fifth, 47, half a cycle later. Both
// carry the value 2 where walk1 has 10 and 17 on those frames.
constexpr auto aldwin7_frames_walkstop1 = FrameRun<2>(CF(43, 2));
constexpr auto aldwin7_frames_walkstop2 = FrameRun<2>(CF(47, 2));
constexpr auto aldwin7_frames_pivotleftgo = FrameRun<2>(CF(51));
constexpr auto aldwin7_frames_pivotleft = FrameRun<2>(CF(53));
const animframe_s aldwin7_frames_pivotleftstop[] = {
    CF(54),
};
// Right turns use the left turn's four frames in falling order, 54, 53, 52, 51, split into a go
// part and a turning part of two each. New frames for one side therefore have to be made for the
// other as well.
const animframe_s aldwin7_frames_pivotrightgo[] = {
    CF(54), CF(53),
};
const animframe_s aldwin7_frames_pivotright[] = {
    CF(52), CF(51),
};
const animframe_s aldwin7_frames_pivotrightstop[] = {
    F(51),
};
// clang-format on

const animmove_s aldwin7_move_c_action1 = Move(aldwin7_frames_action1, ai_c_cycleend);
// The frame array and the end function are all that a move is given; which message starts it and
// with what flags is settled in aldwin7_msgs.
const animmove_s aldwin7_move_c_action2 = Move(aldwin7_frames_action2, ai_c_cycleend);
const animmove_s aldwin7_move_c_action3 = Move(aldwin7_frames_action3, ai_c_cycleend);
const animmove_s aldwin7_move_c_idle1 = Move(aldwin7_frames_idle1, ai_c_cycleend);
const animmove_s aldwin7_move_c_idle2 = Move(aldwin7_frames_idle2, ai_c_cycleend);
const animmove_s aldwin7_move_c_idle3 = Move(aldwin7_frames_idle3, ai_c_cycleend);
const animmove_s aldwin7_move_c_walkstart = Move(aldwin7_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin7_move_c_walk1 = Move(aldwin7_frames_walk1, ai_c_cycleend);
const animmove_s aldwin7_move_c_walk2 = Move(aldwin7_frames_walk2, ai_c_cycleend);
const animmove_s aldwin7_move_c_walkstop1 = Move(aldwin7_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin7_move_c_walkstop2 = Move(aldwin7_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotleftgo = Move(aldwin7_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotleft = Move(aldwin7_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotleftstop = Move(aldwin7_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotrightgo = Move(aldwin7_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotright = Move(aldwin7_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin7_move_c_pivotrightstop = Move(aldwin7_frames_pivotrightstop, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // With only three actions the idles start at 3, the walks at 6 and the pivots at 11, and
    // NUM_ANIMS is 17. The table has to list the moves in just this order, since nothing checks a
    // row's name against its id.
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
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
const MoveName aldwin7_moves[NUM_ANIMS] = {
    {"aldwin7_move_c_action1", &aldwin7_move_c_action1},
    {"aldwin7_move_c_action2", &aldwin7_move_c_action2},
    {"aldwin7_move_c_action3", &aldwin7_move_c_action3},
    {"aldwin7_move_c_idle1", &aldwin7_move_c_idle1},
    {"aldwin7_move_c_idle2", &aldwin7_move_c_idle2},
    {"aldwin7_move_c_idle3", &aldwin7_move_c_idle3},
    {"aldwin7_move_c_walkstart", &aldwin7_move_c_walkstart},
    {"aldwin7_move_c_walk1", &aldwin7_move_c_walk1},
    {"aldwin7_move_c_walk2", &aldwin7_move_c_walk2},
    {"aldwin7_move_c_walkstop1", &aldwin7_move_c_walkstop1},
    {"aldwin7_move_c_walkstop2", &aldwin7_move_c_walkstop2},
    {"aldwin7_move_c_pivotleftgo", &aldwin7_move_c_pivotleftgo},
    {"aldwin7_move_c_pivotleft", &aldwin7_move_c_pivotleft},
    {"aldwin7_move_c_pivotleftstop", &aldwin7_move_c_pivotleftstop},
    {"aldwin7_move_c_pivotrightgo", &aldwin7_move_c_pivotrightgo},
    {"aldwin7_move_c_pivotright", &aldwin7_move_c_pivotright},
    {"aldwin7_move_c_pivotrightstop", &aldwin7_move_c_pivotrightstop},
};
// The table is passed whole, so the position of each move in it becomes the id by which the
// messages below refer to it.
const classfiles_s aldwin7_files("models/player/riruravave_scene/tris.fm", aldwin7_moves);

// All three idles carry C_FLAG_NO_IDLE along with C_FLAG_REPEAT here, not just the first. The walk
// cycles and the middle pivot moves take C_FLAG_DISTANCE alone, while their start and stop moves
// repeat.
const c_msg_s aldwin7_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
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

// The designated initialisers must keep the order in which c_class_s declares its fields, as C++
// demands. The fallback index is 3 here, the 23-frame idle1 that starts at frame 0.
const c_class_s aldwin7_class = {
    .classname = "character_aldwin7",
    .class_id = CID_ALDWIN7,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin7_c_anims",
    .files = &aldwin7_files,
    .msgs = aldwin7_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Passes a record that stays constant and is never copied or changed in this file, so whatever the
// class needs has to be in its initialiser above.
void Aldwin7StaticsInit() { C_InitClass(aldwin7_class); }
