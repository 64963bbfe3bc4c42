// The tome of power as a scene character: the moves the scripts play by
// scene message, as constant data.
#include "c_tome.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto tome_frames_idle1 = FrameRun<31>(CF(0));
const animframe_s tome_frames_idle2[] = {
    CF(0),
};
// clang-format on

const animmove_s tome_move_c_idle1 = Move(tome_frames_idle1, ai_c_cycleend);
const animmove_s tome_move_c_idle2 = Move(tome_frames_idle2, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum { ANIM_IDLE1, ANIM_IDLE2, NUM_ANIMS };

// The moves by animation id, each saved under its name.
const MoveName tome_moves[NUM_ANIMS] = {
    {"tome_move_c_idle1", &tome_move_c_idle1},
    {"tome_move_c_idle2", &tome_move_c_idle2},
};
const classfiles_s tome_files("models/spells/book/tris.fm", tome_moves);

const c_msg_s tome_msgs[] = {
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},
};

const c_class_s tome_class = {
    .classname = "character_tome",
    .class_id = CID_C_TOME,
    .start = C_CHARACTER,
    .mins = {-4, -8, -12},
    .maxs = {4, 8, 12},
    .scale = 0,
    .receiver = "tome_c_anims",
    .files = &tome_files,
    .msgs = tome_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

void TomeStaticsInit() { C_InitClass(tome_class); }
