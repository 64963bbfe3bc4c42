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

// The moves by animation id, each saved under its name.
const MoveName zerorad2_moves[] = {
    {"zerorad2_move_c_action1", &zerorad2_move_c_action1},
    {"zerorad2_move_c_action2", &zerorad2_move_c_action2},
    {"zerorad2_move_c_idle1", &zerorad2_move_c_idle1},
};
const classfiles_s zerorad2_files("models/monsters/zerorad/laying/tris.fm", zerorad2_moves);

const c_msg_s zerorad2_msgs[] = {
    {44, 0, 0x2},
    {45, 1, 0x2},
    {73, 2, 0xA},
};

const c_class_s zerorad2_class = {
    "character_zerorad2", CID_C_ZERORAD2, C_CHARACTER, {-17, -25, 0}, {22, 12, 16}, 1.0, "zerorad2_c_anims",
    &zerorad2_files,      zerorad2_msgs,  2,           0x2,           false};

}  // namespace

void Zerorad2CinStaticsInit() { C_InitClass(zerorad2_class); }
