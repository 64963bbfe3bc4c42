// Zerorad standing: the moves the scripts play by
// scene message, as constant data.
#include "c_zerorad1.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto zerorad1_frames_action1 = FrameRun<21>(CF(0));
// Picks up at 21, where the 21 frames of action1 (0 to 20) end. The action runs follow each other
// in the model up to 104 and again from 154 to 829; the idle and walk frames lie between.
constexpr auto zerorad1_frames_action2 = FrameRun<20>(CF(21));
constexpr auto zerorad1_frames_action3 = FrameRun<16>(CF(41));
constexpr auto zerorad1_frames_action4 = FrameRun<11>(CF(57));
constexpr auto zerorad1_frames_action5 = FrameRun<37>(CF(68));
constexpr auto zerorad1_frames_action6 = FrameRun<136>(CF(154));
constexpr auto zerorad1_frames_action7 = FrameRun<68>(CF(290));
constexpr auto zerorad1_frames_action8 = FrameRun<81>(CF(358));
constexpr auto zerorad1_frames_action9 = FrameRun<117>(CF(439));
constexpr auto zerorad1_frames_action10 = FrameRun<143>(CF(556));
constexpr auto zerorad1_frames_action11 = FrameRun<100>(CF(699));
constexpr auto zerorad1_frames_action12 = FrameRun<22>(CF(799));
constexpr auto zerorad1_frames_action13 = FrameRun<9>(CF(821));
// Frames 105 to 128. None of the message rows below names this animation; it is reached through
// fallback_move in the class record.
constexpr auto zerorad1_frames_idle1 = FrameRun<24>(CF(105));
// A still pose written as the same frame twice: 128, the last frame of idle1.
const animframe_s zerorad1_frames_idle2[] = {
    CF(128), CF(128),
};
// The first frame of action13, so a script can wait in this pose and go into that action without a
// jump.
const animframe_s zerorad1_frames_idle3[] = {
    CF(821), CF(821),
};
// The last frame of action13 (821 plus 9 frames ends at 829), the pose to rest in once that action
// is over.
const animframe_s zerorad1_frames_idle4[] = {
    CF(829), CF(829),
};
// The last frame of action12 (799 plus 22 frames ends at 820), one frame before action13 begins.
const animframe_s zerorad1_frames_idle5[] = {
    CF(820), CF(820),
};
// In the model the stop comes first (131 to 135), then the start (136 to 141), then the walk (142
// to 153), so a start runs straight on into the walk cycle.
constexpr auto zerorad1_frames_walkstart = FrameRun<6>(CF(136));
// The second argument of CF is the distance of a frame. The walk is the only move here that gives
// one, 2 units for each of its twelve frames.
constexpr auto zerorad1_frames_walk1 = FrameRun<12>(CF(142, 2));
constexpr auto zerorad1_frames_walkstop1 = FrameRun<5>(CF(131));
// clang-format on

const animmove_s zerorad1_move_c_action1 = Move(zerorad1_frames_action1, ai_c_cycleend);
// Walk and idle moves use the same end function as the actions, so going from walk start to walk
// to walk stop is not chained here; each step has its own scene message.
const animmove_s zerorad1_move_c_action2 = Move(zerorad1_frames_action2, ai_c_cycleend);
const animmove_s zerorad1_move_c_action3 = Move(zerorad1_frames_action3, ai_c_cycleend);
const animmove_s zerorad1_move_c_action4 = Move(zerorad1_frames_action4, ai_c_cycleend);
const animmove_s zerorad1_move_c_action5 = Move(zerorad1_frames_action5, ai_c_cycleend);
const animmove_s zerorad1_move_c_action6 = Move(zerorad1_frames_action6, ai_c_cycleend);
const animmove_s zerorad1_move_c_action7 = Move(zerorad1_frames_action7, ai_c_cycleend);
const animmove_s zerorad1_move_c_action8 = Move(zerorad1_frames_action8, ai_c_cycleend);
const animmove_s zerorad1_move_c_action9 = Move(zerorad1_frames_action9, ai_c_cycleend);
const animmove_s zerorad1_move_c_action10 = Move(zerorad1_frames_action10, ai_c_cycleend);
const animmove_s zerorad1_move_c_action11 = Move(zerorad1_frames_action11, ai_c_cycleend);
const animmove_s zerorad1_move_c_action12 = Move(zerorad1_frames_action12, ai_c_cycleend);
const animmove_s zerorad1_move_c_action13 = Move(zerorad1_frames_action13, ai_c_cycleend);
const animmove_s zerorad1_move_c_idle1 = Move(zerorad1_frames_idle1, ai_c_cycleend);
const animmove_s zerorad1_move_c_idle2 = Move(zerorad1_frames_idle2, ai_c_cycleend);
const animmove_s zerorad1_move_c_idle3 = Move(zerorad1_frames_idle3, ai_c_cycleend);
const animmove_s zerorad1_move_c_idle4 = Move(zerorad1_frames_idle4, ai_c_cycleend);
const animmove_s zerorad1_move_c_idle5 = Move(zerorad1_frames_idle5, ai_c_cycleend);
const animmove_s zerorad1_move_c_walkstart = Move(zerorad1_frames_walkstart, ai_c_cycleend);
const animmove_s zerorad1_move_c_walk1 = Move(zerorad1_frames_walk1, ai_c_cycleend);
const animmove_s zerorad1_move_c_walkstop1 = Move(zerorad1_frames_walkstop1, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // The ids run from 0 to 20 in table order: thirteen actions, five idles from 13 on, then the
    // three walk moves. Both the message rows and the fallback refer to moves by these numbers.
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_ACTION5,
    ANIM_ACTION6,
    ANIM_ACTION7,
    ANIM_ACTION8,
    ANIM_ACTION9,
    ANIM_ACTION10,
    ANIM_ACTION11,
    ANIM_ACTION12,
    ANIM_ACTION13,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    ANIM_IDLE4,
    ANIM_IDLE5,
    ANIM_WALKSTART,
    ANIM_WALK1,
    ANIM_WALKSTOP1,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName zerorad1_moves[NUM_ANIMS] = {
    {"zerorad1_move_c_action1", &zerorad1_move_c_action1},     {"zerorad1_move_c_action2", &zerorad1_move_c_action2},
    {"zerorad1_move_c_action3", &zerorad1_move_c_action3},     {"zerorad1_move_c_action4", &zerorad1_move_c_action4},
    {"zerorad1_move_c_action5", &zerorad1_move_c_action5},     {"zerorad1_move_c_action6", &zerorad1_move_c_action6},
    {"zerorad1_move_c_action7", &zerorad1_move_c_action7},     {"zerorad1_move_c_action8", &zerorad1_move_c_action8},
    {"zerorad1_move_c_action9", &zerorad1_move_c_action9},     {"zerorad1_move_c_action10", &zerorad1_move_c_action10},
    {"zerorad1_move_c_action11", &zerorad1_move_c_action11},   {"zerorad1_move_c_action12", &zerorad1_move_c_action12},
    {"zerorad1_move_c_action13", &zerorad1_move_c_action13},   {"zerorad1_move_c_idle1", &zerorad1_move_c_idle1},
    {"zerorad1_move_c_idle2", &zerorad1_move_c_idle2},         {"zerorad1_move_c_idle3", &zerorad1_move_c_idle3},
    {"zerorad1_move_c_idle4", &zerorad1_move_c_idle4},         {"zerorad1_move_c_idle5", &zerorad1_move_c_idle5},
    {"zerorad1_move_c_walkstart", &zerorad1_move_c_walkstart}, {"zerorad1_move_c_walk1", &zerorad1_move_c_walk1},
    {"zerorad1_move_c_walkstop1", &zerorad1_move_c_walkstop1},
};
// No sound list is given, so the class has only its model and its moves.
const classfiles_s zerorad1_files("models/monsters/zerorad/standing/tris.fm", zerorad1_moves);

// SCENE_IDLE does not lead to ANIM_IDLE1: it plays ANIM_IDLE3 with the same flags as SCENE_IDLE3,
// so the two messages have the same result. The remaining idles lack C_FLAG_NO_IDLE.
const c_msg_s zerorad1_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},      {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},      {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},      {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},      {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},      {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT},    {SCENE_ACTION12, ANIM_ACTION12, C_FLAG_REPEAT},
    {SCENE_ACTION13, ANIM_ACTION13, C_FLAG_REPEAT},    {SCENE_IDLE, ANIM_IDLE3, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},          {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE4, ANIM_IDLE4, C_FLAG_REPEAT},          {SCENE_IDLE5, ANIM_IDLE5, C_FLAG_REPEAT},
    {SCENE_WALK_START, ANIM_WALKSTART, C_FLAG_REPEAT}, {SCENE_WALK1, ANIM_WALK1, C_FLAG_REPEAT},
    {SCENE_WALK_STOP1, ANIM_WALKSTOP1, C_FLAG_REPEAT},
};

// The box is 20 by 20 by 40 units, centred on the origin, and the model is scaled by 1.2. The
// fallback uses ANIM_IDLE1 with the distance flag, so it differs from what an idle message gives.
const c_class_s zerorad1_class = {
    .classname = "character_zerorad1",
    .class_id = CID_C_ZERORAD1,
    .start = C_CHARACTER,
    .mins = {-10, -10, -20},
    .maxs = {10, 10, 20},
    .scale = 1.2,
    .receiver = "zerorad1_c_anims",
    .files = &zerorad1_files,
    .msgs = zerorad1_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Hands over the constant record, through which the tables of this file are reached.
void Zerorad1CinStaticsInit() { C_InitClass(zerorad1_class); }
