// Zerorad lying: the moves the scripts play by
// scene message, as constant data.
#include "c_zerorad2.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto zerorad2_frames_action1 = FrameRun<130>(CF(0));
constexpr auto zerorad2_frames_action2 = FrameRun<120>(CF(0));
const animframe_s zerorad2_frames_idle1[] = {
    CF(0), CF(0), CF(0), CF(0), CF(0), CF(0),
};
// clang-format on

const animmove_s zerorad2_move_c_action1 = Move(zerorad2_frames_action1, ai_c_cycleend);
const animmove_s zerorad2_move_c_action2 = Move(zerorad2_frames_action2, ai_c_cycleend);
const animmove_s zerorad2_move_c_idle1 = Move(zerorad2_frames_idle1, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum { ANIM_ACTION1, ANIM_ACTION2, ANIM_IDLE1, NUM_ANIMS };

// The moves by animation id, each saved under its name.
const MoveName zerorad2_moves[NUM_ANIMS] = {
    {"zerorad2_move_c_action1", &zerorad2_move_c_action1},
    {"zerorad2_move_c_action2", &zerorad2_move_c_action2},
    {"zerorad2_move_c_idle1", &zerorad2_move_c_idle1},
};
const classfiles_s zerorad2_files("models/monsters/zerorad/laying/tris.fm", zerorad2_moves);

const c_msg_s zerorad2_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
};

const c_class_s zerorad2_class = {
    .classname = "character_zerorad2",
    .class_id = CID_C_ZERORAD2,
    .start = C_CHARACTER,
    .mins = {-17, -25, 0},
    .maxs = {22, 12, 16},
    .scale = 1.0,
    .receiver = "zerorad2_c_anims",
    .files = &zerorad2_files,
    .msgs = zerorad2_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_REPEAT,
    .says_invalid = false,
};

}  // namespace

void Zerorad2CinStaticsInit() { C_InitClass(zerorad2_class); }
