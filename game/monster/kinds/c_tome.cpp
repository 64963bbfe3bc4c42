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

// The moves by animation id, each saved under its name.
const MoveName tome_moves[] = {
    {"tome_move_c_idle1", &tome_move_c_idle1},
    {"tome_move_c_idle2", &tome_move_c_idle2},
};
const classfiles_s tome_files("models/spells/book/tris.fm", tome_moves);

const c_msg_s tome_msgs[] = {
    {73, 0, 0xA},
    {74, 1, 0x2},
};

const c_class_s tome_class = {"character_tome", CID_C_TOME, C_CHARACTER, {-4, -8, -12}, {4, 8, 12}, 0, "tome_c_anims",
                              &tome_files,      tome_msgs,  0,           0x1,           false};

}  // namespace

void TomeStaticsInit() { C_InitClass(tome_class); }
