// Aldwin as the stranger of the opening scene: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin_frames_action1 = FrameRun<4>(CF(61));
// FrameRun<22>(CF(65)) stands for twenty-two frames counting up from 65, so it covers 65 to 86.
// The number in angle brackets is a length and not a last frame; the strafe run that starts at 87
// follows directly on.
constexpr auto aldwin_frames_action2 = FrameRun<22>(CF(65));
constexpr auto aldwin_frames_action3 = FrameRun<10>(CF(31));
constexpr auto aldwin_frames_action4 = FrameRun<40>(CF(143));
constexpr auto aldwin_frames_idle1 = FrameRun<23>(CF(0));
constexpr auto aldwin_frames_idle2 = FrameRun<20>(CF(41));
constexpr auto aldwin_frames_strafeleft = FrameRun<5>(CF(87));
constexpr auto aldwin_frames_straferight = FrameRun<5>(CF(92));
constexpr auto aldwin_frames_walkstart = FrameRun<2>(CF(113, 4));
// Spelled out because the second argument differs from frame to frame, while a FrameRun carries
// one value through its whole run, as walk2 does with 4. The eight values add up to 121 over the
// cycle, against 64 for the sixteen frames of walk2.
const animframe_s aldwin_frames_walk1[] = {
    CF(23, 10), CF(24, 16), CF(25, 15), CF(26, 16), CF(27, 17), CF(28, 16), CF(29, 15), CF(30, 16),
};
constexpr auto aldwin_frames_walk2 = FrameRun<16>(CF(97, 4));
// The two stops reuse frames of walk1 with the second argument lowered to 2: frames 23 and 24 open
// the eight-frame cycle, and 27 and 28 open its second half. Renumbering walk1 means renumbering
// both stops.
constexpr auto aldwin_frames_walkstop1 = FrameRun<2>(CF(23, 2));
constexpr auto aldwin_frames_walkstop2 = FrameRun<2>(CF(27, 2));
constexpr auto aldwin_frames_pivotleftgo = FrameRun<2>(CF(115));
constexpr auto aldwin_frames_pivotleft = FrameRun<2>(CF(117));
const animframe_s aldwin_frames_pivotleftstop[] = {
    CF(118),
};
// The right turn is the left turn played backwards: left runs 115, 116, then 117, 118, and right
// runs 118, 117, then 116, 115. That is why these tables are written by hand, since a FrameRun
// counts upwards.
const animframe_s aldwin_frames_pivotrightgo[] = {
    CF(118), CF(117),
};
const animframe_s aldwin_frames_pivotright[] = {
    CF(116), CF(115),
};
const animframe_s aldwin_frames_pivotrightstop[] = {
    F(115),
};
// clang-format on

const animmove_s aldwin_move_c_action1 = Move(aldwin_frames_action1, ai_c_cycleend);
// Every move in this table set names ai_c_cycleend, so the moves differ in their frames only.
// Behaviour special to one move has to come from its frames or from its row in aldwin_msgs.
const animmove_s aldwin_move_c_action2 = Move(aldwin_frames_action2, ai_c_cycleend);
const animmove_s aldwin_move_c_action3 = Move(aldwin_frames_action3, ai_c_cycleend);
const animmove_s aldwin_move_c_action4 = Move(aldwin_frames_action4, ai_c_cycleend);
const animmove_s aldwin_move_c_idle1 = Move(aldwin_frames_idle1, ai_c_cycleend);
const animmove_s aldwin_move_c_idle2 = Move(aldwin_frames_idle2, ai_c_cycleend);
const animmove_s aldwin_move_c_strafeleft = Move(aldwin_frames_strafeleft, ai_c_cycleend);
const animmove_s aldwin_move_c_straferight = Move(aldwin_frames_straferight, ai_c_cycleend);
const animmove_s aldwin_move_c_walkstart = Move(aldwin_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin_move_c_walk1 = Move(aldwin_frames_walk1, ai_c_cycleend);
const animmove_s aldwin_move_c_walk2 = Move(aldwin_frames_walk2, ai_c_cycleend);
const animmove_s aldwin_move_c_walkstop1 = Move(aldwin_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin_move_c_walkstop2 = Move(aldwin_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotleftgo = Move(aldwin_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotleft = Move(aldwin_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotleftstop = Move(aldwin_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotrightgo = Move(aldwin_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotright = Move(aldwin_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin_move_c_pivotrightstop = Move(aldwin_frames_pivotrightstop, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_STRAFELEFT,
    ANIM_STRAFERIGHT,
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
    // Comes to 19 and sizes aldwin_moves. A move too many in that table fails to compile, but one
    // too few leaves a null entry at the end, so a new id and its table row go in together and at
    // the same position.
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin_moves[NUM_ANIMS] = {
    {"aldwin_move_c_action1", &aldwin_move_c_action1},
    {"aldwin_move_c_action2", &aldwin_move_c_action2},
    {"aldwin_move_c_action3", &aldwin_move_c_action3},
    {"aldwin_move_c_action4", &aldwin_move_c_action4},
    {"aldwin_move_c_idle1", &aldwin_move_c_idle1},
    {"aldwin_move_c_idle2", &aldwin_move_c_idle2},
    {"aldwin_move_c_strafeleft", &aldwin_move_c_strafeleft},
    {"aldwin_move_c_straferight", &aldwin_move_c_straferight},
    {"aldwin_move_c_walkstart", &aldwin_move_c_walkstart},
    {"aldwin_move_c_walk1", &aldwin_move_c_walk1},
    {"aldwin_move_c_walk2", &aldwin_move_c_walk2},
    {"aldwin_move_c_walkstop1", &aldwin_move_c_walkstop1},
    {"aldwin_move_c_walkstop2", &aldwin_move_c_walkstop2},
    {"aldwin_move_c_pivotleftgo", &aldwin_move_c_pivotleftgo},
    {"aldwin_move_c_pivotleft", &aldwin_move_c_pivotleft},
    {"aldwin_move_c_pivotleftstop", &aldwin_move_c_pivotleftstop},
    {"aldwin_move_c_pivotrightgo", &aldwin_move_c_pivotrightgo},
    {"aldwin_move_c_pivotright", &aldwin_move_c_pivotright},
    {"aldwin_move_c_pivotrightstop", &aldwin_move_c_pivotrightstop},
};
// The frame numbers above count within this model file. The other Aldwin scenes have models of
// their own with other numbering, so frame tables can't be copied between them.
const classfiles_s aldwin_files("models/player/victim_scene/tris.fm", aldwin_moves);

// Each row ties a scene message to an index in aldwin_moves and to the flags it plays with. The
// two walks and the middle part of each pivot take C_FLAG_DISTANCE; the rest take C_FLAG_REPEAT,
// and SCENE_IDLE alone adds C_FLAG_NO_IDLE.
const c_msg_s aldwin_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT_GO, ANIM_PIVOTLEFTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT, ANIM_PIVOTLEFT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_LEFT_STOP, ANIM_PIVOTLEFTSTOP, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT_GO, ANIM_PIVOTRIGHTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT, ANIM_PIVOTRIGHT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_RIGHT_STOP, ANIM_PIVOTRIGHTSTOP, C_FLAG_REPEAT},
    {SCENE_WALK_START, ANIM_WALKSTART, C_FLAG_REPEAT},
    {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},
    {SCENE_WALK2, ANIM_WALK2, C_FLAG_DISTANCE},
};

// The box is 32 units square and 59 high, with the origin 34 above its bottom. The fallback is the
// same move SCENE_IDLE plays, but with C_FLAG_DISTANCE in place of that row's flags.
const c_class_s aldwin_class = {
    .classname = "character_aldwin1",
    .class_id = CID_ALDWIN,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin_c_anims",
    .files = &aldwin_files,
    .msgs = aldwin_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// The one name here visible outside the file. The class record is a constant with static storage,
// so the pointers it holds to the files and messages stay valid for the whole run of the program.
void AldwinStaticsInit() { C_InitClass(aldwin_class); }
