// Aldwin in the tcheckrik's scene: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin9.h"
#include "game/monster/m_character.h"

namespace {

void aldwin9_spawned(edict_s *self) { self->server_flags |= SVF_STEP_OFF_EDGES; }

// clang-format off
constexpr auto aldwin9_frames_action1 = FrameRun<26>(CF(121));
constexpr auto aldwin9_frames_action2 = FrameRun<19>(CF(210));
constexpr auto aldwin9_frames_action3 = FrameRun<63>(CF(147));
constexpr auto aldwin9_frames_action4 = FrameRun<77>(CF(26));
constexpr auto aldwin9_frames_action5 = FrameRun<13>(CF(103));
constexpr auto aldwin9_frames_action6 = FrameRun<5>(CF(116));
constexpr auto aldwin9_frames_action7 = FrameRun<12>(CF(229));
constexpr auto aldwin9_frames_action8 = FrameRun<3>(CF(241));
constexpr auto aldwin9_frames_action9 = FrameRun<23>(CF(244));
const animframe_s aldwin9_frames_action10[] = {
    CF(243), CF(242), CF(241),
};
constexpr auto aldwin9_frames_action11 = FrameRun<15>(CF(307, 4));
constexpr auto aldwin9_frames_idle1 = FrameRun<23>(CF(284));
constexpr auto aldwin9_frames_idle2 = FrameRun<26>(CF(0));
const animframe_s aldwin9_frames_idle3[] = {
    CF(283), CF(283),
};
constexpr auto aldwin9_frames_walk1 = FrameRun<16>(CF(267, 4));
const animframe_s aldwin9_frames_walk2[] = {
    CF(282, -4), CF(281, -4), CF(280, -4), CF(279, -4), CF(278, -4), CF(277, -4), CF(276, -4), CF(275, -4),
    CF(274, -4), CF(273, -4), CF(272, -4), CF(271, -4), CF(270, -4), CF(269, -4), CF(268, -4), CF(267, -4),
};
// clang-format on

const animmove_s aldwin9_move_c_action1 = Move(aldwin9_frames_action1, ai_c_cycleend);
const animmove_s aldwin9_move_c_action2 = Move(aldwin9_frames_action2, ai_c_cycleend);
const animmove_s aldwin9_move_c_action3 = Move(aldwin9_frames_action3, ai_c_cycleend);
const animmove_s aldwin9_move_c_action4 = Move(aldwin9_frames_action4, ai_c_cycleend);
const animmove_s aldwin9_move_c_action5 = Move(aldwin9_frames_action5, ai_c_cycleend);
const animmove_s aldwin9_move_c_action6 = Move(aldwin9_frames_action6, ai_c_cycleend);
const animmove_s aldwin9_move_c_action7 = Move(aldwin9_frames_action7, ai_c_cycleend);
const animmove_s aldwin9_move_c_action8 = Move(aldwin9_frames_action8, ai_c_cycleend);
const animmove_s aldwin9_move_c_action9 = Move(aldwin9_frames_action9, ai_c_cycleend);
const animmove_s aldwin9_move_c_action10 = Move(aldwin9_frames_action10, ai_c_cycleend);
const animmove_s aldwin9_move_c_action11 = Move(aldwin9_frames_action11, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle1 = Move(aldwin9_frames_idle1, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle2 = Move(aldwin9_frames_idle2, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle3 = Move(aldwin9_frames_idle3, ai_c_cycleend);
const animmove_s aldwin9_move_c_walk1 = Move(aldwin9_frames_walk1, ai_c_cycleend);
const animmove_s aldwin9_move_c_walk2 = Move(aldwin9_frames_walk2, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName aldwin9_moves[] = {
    {"aldwin9_move_c_action1", &aldwin9_move_c_action1},   {"aldwin9_move_c_action2", &aldwin9_move_c_action2},
    {"aldwin9_move_c_action3", &aldwin9_move_c_action3},   {"aldwin9_move_c_action4", &aldwin9_move_c_action4},
    {"aldwin9_move_c_action5", &aldwin9_move_c_action5},   {"aldwin9_move_c_action6", &aldwin9_move_c_action6},
    {"aldwin9_move_c_action7", &aldwin9_move_c_action7},   {"aldwin9_move_c_action8", &aldwin9_move_c_action8},
    {"aldwin9_move_c_action9", &aldwin9_move_c_action9},   {"aldwin9_move_c_action10", &aldwin9_move_c_action10},
    {"aldwin9_move_c_action11", &aldwin9_move_c_action11}, {"aldwin9_move_c_idle1", &aldwin9_move_c_idle1},
    {"aldwin9_move_c_idle2", &aldwin9_move_c_idle2},       {"aldwin9_move_c_idle3", &aldwin9_move_c_idle3},
    {"aldwin9_move_c_walk1", &aldwin9_move_c_walk1},       {"aldwin9_move_c_walk2", &aldwin9_move_c_walk2},
};
const classfiles_s aldwin9_files("models/player/t'chekrikscene/tris.fm", aldwin9_moves);

const c_msg_s aldwin9_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},   {47, 3, 0x2},   {48, 4, 0x2},  {49, 5, 0x2},
    {50, 6, 0x2},  {51, 7, 0x2},  {52, 8, 0x2},   {53, 9, 0x2},   {54, 10, 0x1}, {73, 11, 0xA},
    {74, 12, 0x2}, {75, 13, 0x2}, {100, 14, 0x1}, {101, 15, 0x1},
};

const c_class_s aldwin9_class = {"character_aldwin9",
                                 CID_ALDWIN9,
                                 C_ALDWIN,
                                 {-16, -16, -34},
                                 {16, 16, 25},
                                 0,
                                 "aldwin9_c_anims",
                                 &aldwin9_files,
                                 aldwin9_msgs,
                                 11,
                                 0x1,
                                 false,
                                 nullptr,
                                 aldwin9_spawned};

}  // namespace

void Aldwin9StaticsInit() { C_InitClass(aldwin9_class); }
