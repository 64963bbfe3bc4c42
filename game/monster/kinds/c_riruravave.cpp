// Riruravave of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_riruravave.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto riruravave_frames_action1 = FrameRun<300>(CF(0));
constexpr auto riruravave_frames_action2 = FrameRun<101>(CF(300));
constexpr auto riruravave_frames_action3 = FrameRun<82>(CF(401));
const animframe_s riruravave_frames_idle1[] = {
    CF(0), CF(0), CF(0),
};
const animframe_s riruravave_frames_idle2[] = {
    CF(300),
};
const animframe_s riruravave_frames_idle3[] = {
    CF(466),
};
const animframe_s riruravave_frames_idle4[] = {
    CF(401),
};
// clang-format on

const animmove_s riruravave_move_c_action1 = Move(riruravave_frames_action1, ai_c_cycleend);
const animmove_s riruravave_move_c_action2 = Move(riruravave_frames_action2, ai_c_cycleend);
const animmove_s riruravave_move_c_action3 = Move(riruravave_frames_action3, ai_c_cycleend);
const animmove_s riruravave_move_c_idle1 = Move(riruravave_frames_idle1, ai_c_cycleend);
const animmove_s riruravave_move_c_idle2 = Move(riruravave_frames_idle2, ai_c_cycleend);
const animmove_s riruravave_move_c_idle3 = Move(riruravave_frames_idle3, ai_c_cycleend);
const animmove_s riruravave_move_c_idle4 = Move(riruravave_frames_idle4, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName riruravave_moves[] = {
    {"riruravave_move_c_action1", &riruravave_move_c_action1},
    {"riruravave_move_c_action2", &riruravave_move_c_action2},
    {"riruravave_move_c_action3", &riruravave_move_c_action3},
    {"riruravave_move_c_idle1", &riruravave_move_c_idle1},
    {"riruravave_move_c_idle2", &riruravave_move_c_idle2},
    {"riruravave_move_c_idle3", &riruravave_move_c_idle3},
    {"riruravave_move_c_idle4", &riruravave_move_c_idle4},
};
const classfiles_s riruravave_files("models/monsters/riruravave/cinematic/tris.fm", riruravave_moves);

const c_msg_s riruravave_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {73, 3, 0xA}, {74, 4, 0x2}, {75, 5, 0x2}, {76, 6, 0x2},
};

const c_class_s riruravave_class = {"character_riruravave",
                                    CID_C_RIRURAVAVE,
                                    C_CHARACTER,
                                    {-24, -24, -46},
                                    {24, 24, 46},
                                    0,
                                    "riruravave_c_anims",
                                    &riruravave_files,
                                    riruravave_msgs,
                                    3,
                                    0x1,
                                    false};

}  // namespace

void RiruravaveCinStaticsInit() { C_InitClass(riruravave_class); }
