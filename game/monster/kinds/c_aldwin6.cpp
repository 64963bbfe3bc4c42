// Aldwin in the sewers: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin6.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin6_frames_action1 = FrameRun<11>(CF(190));
constexpr auto aldwin6_frames_action2 = FrameRun<20>(CF(47));
constexpr auto aldwin6_frames_action3 = FrameRun<12>(CF(96));
constexpr auto aldwin6_frames_action4 = FrameRun<29>(CF(67));
constexpr auto aldwin6_frames_action5 = FrameRun<11>(CF(235));
constexpr auto aldwin6_frames_action6 = FrameRun<47>(CF(143));
constexpr auto aldwin6_frames_action7 = FrameRun<16>(CF(201));
constexpr auto aldwin6_frames_action8 = FrameRun<35>(CF(108));
constexpr auto aldwin6_frames_action9 = FrameRun<18>(CF(217));
constexpr auto aldwin6_frames_action10 = FrameRun<15>(F(269));
constexpr auto aldwin6_frames_action11 = FrameRun<12>(F(284));
const animframe_s aldwin6_frames_idle1[] = {
    CF(190), CF(190), CF(190),
};
constexpr auto aldwin6_frames_idle2 = FrameRun<26>(CF(0));
constexpr auto aldwin6_frames_idle3 = FrameRun<21>(CF(26));
const animframe_s aldwin6_frames_idle4[] = {
    CF(25),
};
constexpr auto aldwin6_frames_idle5 = FrameRun<23>(CF(246));
// clang-format on

const animmove_s aldwin6_move_c_action1 = Move(aldwin6_frames_action1, ai_c_cycleend);
const animmove_s aldwin6_move_c_action2 = Move(aldwin6_frames_action2, ai_c_cycleend);
const animmove_s aldwin6_move_c_action3 = Move(aldwin6_frames_action3, ai_c_cycleend);
const animmove_s aldwin6_move_c_action4 = Move(aldwin6_frames_action4, ai_c_cycleend);
const animmove_s aldwin6_move_c_action5 = Move(aldwin6_frames_action5, ai_c_cycleend);
const animmove_s aldwin6_move_c_action6 = Move(aldwin6_frames_action6, ai_c_cycleend);
const animmove_s aldwin6_move_c_action7 = Move(aldwin6_frames_action7, ai_c_cycleend);
const animmove_s aldwin6_move_c_action8 = Move(aldwin6_frames_action8, ai_c_cycleend);
const animmove_s aldwin6_move_c_action9 = Move(aldwin6_frames_action9, ai_c_cycleend);
const animmove_s aldwin6_move_c_action10 = Move(aldwin6_frames_action10, ai_c_cycleend);
const animmove_s aldwin6_move_c_action11 = Move(aldwin6_frames_action11, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle1 = Move(aldwin6_frames_idle1, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle2 = Move(aldwin6_frames_idle2, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle3 = Move(aldwin6_frames_idle3, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle4 = Move(aldwin6_frames_idle4, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle5 = Move(aldwin6_frames_idle5, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName aldwin6_moves[] = {
    {"aldwin6_move_c_action1", &aldwin6_move_c_action1},   {"aldwin6_move_c_action2", &aldwin6_move_c_action2},
    {"aldwin6_move_c_action3", &aldwin6_move_c_action3},   {"aldwin6_move_c_action4", &aldwin6_move_c_action4},
    {"aldwin6_move_c_action5", &aldwin6_move_c_action5},   {"aldwin6_move_c_action6", &aldwin6_move_c_action6},
    {"aldwin6_move_c_action7", &aldwin6_move_c_action7},   {"aldwin6_move_c_action8", &aldwin6_move_c_action8},
    {"aldwin6_move_c_action9", &aldwin6_move_c_action9},   {"aldwin6_move_c_action10", &aldwin6_move_c_action10},
    {"aldwin6_move_c_action11", &aldwin6_move_c_action11}, {"aldwin6_move_c_idle1", &aldwin6_move_c_idle1},
    {"aldwin6_move_c_idle2", &aldwin6_move_c_idle2},       {"aldwin6_move_c_idle3", &aldwin6_move_c_idle3},
    {"aldwin6_move_c_idle4", &aldwin6_move_c_idle4},       {"aldwin6_move_c_idle5", &aldwin6_move_c_idle5},
};
const classfiles_s aldwin6_files("models/player/sewer_scene/tris.fm", aldwin6_moves);

const c_msg_s aldwin6_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},  {47, 3, 0x2},  {48, 4, 0x2},  {49, 5, 0x2},
    {50, 6, 0x2},  {51, 7, 0x2},  {52, 8, 0x2},  {53, 9, 0x2},  {54, 10, 0x2}, {73, 11, 0xA},
    {74, 12, 0x2}, {75, 13, 0x2}, {76, 14, 0x2}, {77, 15, 0x2},
};

const c_class_s aldwin6_class = {"character_aldwin6",
                                 CID_ALDWIN6,
                                 C_ALDWIN,
                                 {-16, -16, -34},
                                 {16, 16, 25},
                                 0,
                                 "aldwin6_c_anims",
                                 &aldwin6_files,
                                 aldwin6_msgs,
                                 11,
                                 0x1,
                                 false};

}  // namespace

void Aldwin6StaticsInit() { C_InitClass(aldwin6_class); }
