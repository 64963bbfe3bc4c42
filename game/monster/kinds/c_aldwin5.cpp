// Aldwin with Vodivo: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin5.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin5_frames_action1 = FrameRun<8>(CF(165));
constexpr auto aldwin5_frames_action2 = FrameRun<47>(CF(118));
constexpr auto aldwin5_frames_action3 = FrameRun<7>(CF(111));
constexpr auto aldwin5_frames_action4 = FrameRun<23>(CF(43));
constexpr auto aldwin5_frames_action5 = FrameRun<33>(CF(66));
constexpr auto aldwin5_frames_action6 = FrameRun<3>(CF(197));
constexpr auto aldwin5_frames_action7 = FrameRun<23>(CF(200));
const animframe_s aldwin5_frames_action8[] = {
    CF(199), CF(198), CF(197),
};
constexpr auto aldwin5_frames_idle1 = FrameRun<23>(CF(0));
const animframe_s aldwin5_frames_idle2[] = {
    CF(118),
};
constexpr auto aldwin5_frames_idle3 = FrameRun<24>(CF(173, 4));
constexpr auto aldwin5_frames_walkstart = FrameRun<2>(CF(41, 4));
const animframe_s aldwin5_frames_walk1[] = {
    CF(99, 10), CF(100, 16), CF(101, 15), CF(102, 16), CF(103, 17), CF(104, 16), CF(105, 15), CF(106, 16),
};
constexpr auto aldwin5_frames_walk2 = FrameRun<16>(CF(23, 4));
constexpr auto aldwin5_frames_walkstop1 = FrameRun<2>(CF(99, 2));
constexpr auto aldwin5_frames_walkstop2 = FrameRun<2>(CF(103, 2));
constexpr auto aldwin5_frames_pivotleftgo = FrameRun<2>(CF(107));
constexpr auto aldwin5_frames_pivotleft = FrameRun<2>(CF(109));
const animframe_s aldwin5_frames_pivotleftstop[] = {
    CF(110),
};
const animframe_s aldwin5_frames_pivotrightgo[] = {
    CF(110), CF(109),
};
const animframe_s aldwin5_frames_pivotright[] = {
    CF(108), CF(107),
};
const animframe_s aldwin5_frames_pivotrightstop[] = {
    F(107),
};
// clang-format on

const animmove_s aldwin5_move_c_action1 = Move(aldwin5_frames_action1, ai_c_cycleend);
const animmove_s aldwin5_move_c_action2 = Move(aldwin5_frames_action2, ai_c_cycleend);
const animmove_s aldwin5_move_c_action3 = Move(aldwin5_frames_action3, ai_c_cycleend);
const animmove_s aldwin5_move_c_action4 = Move(aldwin5_frames_action4, ai_c_cycleend);
const animmove_s aldwin5_move_c_action5 = Move(aldwin5_frames_action5, ai_c_cycleend);
const animmove_s aldwin5_move_c_action6 = Move(aldwin5_frames_action6, ai_c_cycleend);
const animmove_s aldwin5_move_c_action7 = Move(aldwin5_frames_action7, ai_c_cycleend);
const animmove_s aldwin5_move_c_action8 = Move(aldwin5_frames_action8, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle1 = Move(aldwin5_frames_idle1, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle2 = Move(aldwin5_frames_idle2, ai_c_cycleend);
const animmove_s aldwin5_move_c_idle3 = Move(aldwin5_frames_idle3, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstart = Move(aldwin5_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin5_move_c_walk1 = Move(aldwin5_frames_walk1, ai_c_cycleend);
const animmove_s aldwin5_move_c_walk2 = Move(aldwin5_frames_walk2, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstop1 = Move(aldwin5_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin5_move_c_walkstop2 = Move(aldwin5_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleftgo = Move(aldwin5_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleft = Move(aldwin5_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotleftstop = Move(aldwin5_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotrightgo = Move(aldwin5_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotright = Move(aldwin5_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin5_move_c_pivotrightstop = Move(aldwin5_frames_pivotrightstop, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName aldwin5_moves[] = {
    {"aldwin5_move_c_action1", &aldwin5_move_c_action1},
    {"aldwin5_move_c_action2", &aldwin5_move_c_action2},
    {"aldwin5_move_c_action3", &aldwin5_move_c_action3},
    {"aldwin5_move_c_action4", &aldwin5_move_c_action4},
    {"aldwin5_move_c_action5", &aldwin5_move_c_action5},
    {"aldwin5_move_c_action6", &aldwin5_move_c_action6},
    {"aldwin5_move_c_action7", &aldwin5_move_c_action7},
    {"aldwin5_move_c_action8", &aldwin5_move_c_action8},
    {"aldwin5_move_c_idle1", &aldwin5_move_c_idle1},
    {"aldwin5_move_c_idle2", &aldwin5_move_c_idle2},
    {"aldwin5_move_c_idle3", &aldwin5_move_c_idle3},
    {"aldwin5_move_c_walkstart", &aldwin5_move_c_walkstart},
    {"aldwin5_move_c_walk1", &aldwin5_move_c_walk1},
    {"aldwin5_move_c_walk2", &aldwin5_move_c_walk2},
    {"aldwin5_move_c_walkstop1", &aldwin5_move_c_walkstop1},
    {"aldwin5_move_c_walkstop2", &aldwin5_move_c_walkstop2},
    {"aldwin5_move_c_pivotleftgo", &aldwin5_move_c_pivotleftgo},
    {"aldwin5_move_c_pivotleft", &aldwin5_move_c_pivotleft},
    {"aldwin5_move_c_pivotleftstop", &aldwin5_move_c_pivotleftstop},
    {"aldwin5_move_c_pivotrightgo", &aldwin5_move_c_pivotrightgo},
    {"aldwin5_move_c_pivotright", &aldwin5_move_c_pivotright},
    {"aldwin5_move_c_pivotrightstop", &aldwin5_move_c_pivotrightstop},
};
const classfiles_s aldwin5_files("models/player/vodivo_scene/tris.fm", aldwin5_moves);

const c_msg_s aldwin5_msgs[] = {
    {44, 0, 0x2},   {45, 1, 0x2},   {46, 2, 0x2},   {47, 3, 0x2},   {48, 4, 0x2},  {49, 5, 0x2},
    {50, 6, 0x2},   {51, 7, 0x2},   {73, 8, 0xA},   {74, 9, 0x2},   {75, 10, 0x2}, {83, 16, 0x2},
    {84, 17, 0x1},  {85, 18, 0x2},  {86, 19, 0x2},  {87, 20, 0x1},  {88, 21, 0x2}, {99, 11, 0x2},
    {100, 12, 0x1}, {101, 13, 0x1}, {104, 14, 0x2}, {105, 15, 0x2},
};

const c_class_s aldwin5_class = {"character_aldwin5",
                                 CID_ALDWIN5,
                                 C_ALDWIN,
                                 {-16, -16, -34},
                                 {16, 16, 25},
                                 0,
                                 "aldwin5_c_anims",
                                 &aldwin5_files,
                                 aldwin5_msgs,
                                 8,
                                 0x1,
                                 false};

}  // namespace

void Aldwin5StaticsInit() { C_InitClass(aldwin5_class); }
