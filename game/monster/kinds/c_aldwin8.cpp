// Aldwin with Zerorad: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin8.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin8_frames_action1 = FrameRun<8>(CF(110));
constexpr auto aldwin8_frames_action2 = FrameRun<13>(CF(130));
constexpr auto aldwin8_frames_action3 = FrameRun<12>(CF(118));
constexpr auto aldwin8_frames_action4 = FrameRun<6>(CF(96));
const animframe_s aldwin8_frames_action5[] = {
    CF(185), CF(184), CF(183), CF(182), CF(181), CF(180), CF(179), CF(178),
};
constexpr auto aldwin8_frames_action6 = FrameRun<24>(CF(23));
constexpr auto aldwin8_frames_action7 = FrameRun<18>(CF(47));
constexpr auto aldwin8_frames_action8 = FrameRun<11>(CF(85));
constexpr auto aldwin8_frames_action9 = FrameRun<31>(CF(147));
constexpr auto aldwin8_frames_action10 = FrameRun<10>(CF(186));
constexpr auto aldwin8_frames_action11 = FrameRun<9>(CF(47));
constexpr auto aldwin8_frames_action12 = FrameRun<9>(CF(56));
constexpr auto aldwin8_frames_action13 = FrameRun<21>(CF(196));
constexpr auto aldwin8_frames_action14 = FrameRun<21>(CF(217));
constexpr auto aldwin8_frames_action15 = FrameRun<58>(CF(238));
constexpr auto aldwin8_frames_action16 = FrameRun<77>(CF(296));
constexpr auto aldwin8_frames_action17 = FrameRun<51>(CF(373));
constexpr auto aldwin8_frames_action18 = FrameRun<5>(CF(440));
constexpr auto aldwin8_frames_action19 = FrameRun<21>(CF(445));
constexpr auto aldwin8_frames_action20 = FrameRun<19>(CF(466));
constexpr auto aldwin8_frames_idle1 = FrameRun<23>(CF(0));
const animframe_s aldwin8_frames_idle2[] = {
    CF(484), CF(484),
};
constexpr auto aldwin8_frames_walkstart = FrameRun<2>(CF(83, 4));
const animframe_s aldwin8_frames_walk1[] = {
    CF(102, 10), CF(103, 16), CF(104, 15), CF(105, 16), CF(106, 17), CF(107, 16), CF(108, 15), CF(109, 16),
};
constexpr auto aldwin8_frames_walk2 = FrameRun<16>(CF(65, 4));
constexpr auto aldwin8_frames_walk3 = FrameRun<16>(CF(424, 4));
constexpr auto aldwin8_frames_walkstop1 = FrameRun<2>(CF(102, 2));
constexpr auto aldwin8_frames_walkstop2 = FrameRun<2>(CF(106, 2));
constexpr auto aldwin8_frames_pivotleftgo = FrameRun<2>(CF(143));
constexpr auto aldwin8_frames_pivotleft = FrameRun<2>(CF(145));
const animframe_s aldwin8_frames_pivotleftstop[] = {
    CF(146),
};
const animframe_s aldwin8_frames_pivotrightgo[] = {
    CF(146), CF(145),
};
const animframe_s aldwin8_frames_pivotright[] = {
    CF(144), CF(143),
};
const animframe_s aldwin8_frames_pivotrightstop[] = {
    F(143),
};
// clang-format on

const animmove_s aldwin8_move_c_action1 = Move(aldwin8_frames_action1, ai_c_cycleend);
const animmove_s aldwin8_move_c_action2 = Move(aldwin8_frames_action2, ai_c_cycleend);
const animmove_s aldwin8_move_c_action3 = Move(aldwin8_frames_action3, ai_c_cycleend);
const animmove_s aldwin8_move_c_action4 = Move(aldwin8_frames_action4, ai_c_cycleend);
const animmove_s aldwin8_move_c_action5 = Move(aldwin8_frames_action5, ai_c_cycleend);
const animmove_s aldwin8_move_c_action6 = Move(aldwin8_frames_action6, ai_c_cycleend);
const animmove_s aldwin8_move_c_action7 = Move(aldwin8_frames_action7, ai_c_cycleend);
const animmove_s aldwin8_move_c_action8 = Move(aldwin8_frames_action8, ai_c_cycleend);
const animmove_s aldwin8_move_c_action9 = Move(aldwin8_frames_action9, ai_c_cycleend);
const animmove_s aldwin8_move_c_action10 = Move(aldwin8_frames_action10, ai_c_cycleend);
const animmove_s aldwin8_move_c_action11 = Move(aldwin8_frames_action11, ai_c_cycleend);
const animmove_s aldwin8_move_c_action12 = Move(aldwin8_frames_action12, ai_c_cycleend);
const animmove_s aldwin8_move_c_action13 = Move(aldwin8_frames_action13, ai_c_cycleend);
const animmove_s aldwin8_move_c_action14 = Move(aldwin8_frames_action14, ai_c_cycleend);
const animmove_s aldwin8_move_c_action15 = Move(aldwin8_frames_action15, ai_c_cycleend);
const animmove_s aldwin8_move_c_action16 = Move(aldwin8_frames_action16, ai_c_cycleend);
const animmove_s aldwin8_move_c_action17 = Move(aldwin8_frames_action17, ai_c_cycleend);
const animmove_s aldwin8_move_c_action18 = Move(aldwin8_frames_action18, ai_c_cycleend);
const animmove_s aldwin8_move_c_action19 = Move(aldwin8_frames_action19, ai_c_cycleend);
const animmove_s aldwin8_move_c_action20 = Move(aldwin8_frames_action20, ai_c_cycleend);
const animmove_s aldwin8_move_c_idle1 = Move(aldwin8_frames_idle1, ai_c_cycleend);
const animmove_s aldwin8_move_c_idle2 = Move(aldwin8_frames_idle2, ai_c_cycleend);
const animmove_s aldwin8_move_c_walkstart = Move(aldwin8_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin8_move_c_walk1 = Move(aldwin8_frames_walk1, ai_c_cycleend);
const animmove_s aldwin8_move_c_walk2 = Move(aldwin8_frames_walk2, ai_c_cycleend);
const animmove_s aldwin8_move_c_walk3 = Move(aldwin8_frames_walk3, ai_c_cycleend);
const animmove_s aldwin8_move_c_walkstop1 = Move(aldwin8_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin8_move_c_walkstop2 = Move(aldwin8_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotleftgo = Move(aldwin8_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotleft = Move(aldwin8_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotleftstop = Move(aldwin8_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotrightgo = Move(aldwin8_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotright = Move(aldwin8_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin8_move_c_pivotrightstop = Move(aldwin8_frames_pivotrightstop, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName aldwin8_moves[] = {
    {"aldwin8_move_c_action1", &aldwin8_move_c_action1},
    {"aldwin8_move_c_action2", &aldwin8_move_c_action2},
    {"aldwin8_move_c_action3", &aldwin8_move_c_action3},
    {"aldwin8_move_c_action4", &aldwin8_move_c_action4},
    {"aldwin8_move_c_action5", &aldwin8_move_c_action5},
    {"aldwin8_move_c_action6", &aldwin8_move_c_action6},
    {"aldwin8_move_c_action7", &aldwin8_move_c_action7},
    {"aldwin8_move_c_action8", &aldwin8_move_c_action8},
    {"aldwin8_move_c_action9", &aldwin8_move_c_action9},
    {"aldwin8_move_c_action10", &aldwin8_move_c_action10},
    {"aldwin8_move_c_action11", &aldwin8_move_c_action11},
    {"aldwin8_move_c_action12", &aldwin8_move_c_action12},
    {"aldwin8_move_c_action13", &aldwin8_move_c_action13},
    {"aldwin8_move_c_action14", &aldwin8_move_c_action14},
    {"aldwin8_move_c_action15", &aldwin8_move_c_action15},
    {"aldwin8_move_c_action16", &aldwin8_move_c_action16},
    {"aldwin8_move_c_action17", &aldwin8_move_c_action17},
    {"aldwin8_move_c_action18", &aldwin8_move_c_action18},
    {"aldwin8_move_c_action19", &aldwin8_move_c_action19},
    {"aldwin8_move_c_action20", &aldwin8_move_c_action20},
    {"aldwin8_move_c_idle1", &aldwin8_move_c_idle1},
    {"aldwin8_move_c_idle2", &aldwin8_move_c_idle2},
    {"aldwin8_move_c_walkstart", &aldwin8_move_c_walkstart},
    {"aldwin8_move_c_walk1", &aldwin8_move_c_walk1},
    {"aldwin8_move_c_walk2", &aldwin8_move_c_walk2},
    {"aldwin8_move_c_walk3", &aldwin8_move_c_walk3},
    {"aldwin8_move_c_walkstop1", &aldwin8_move_c_walkstop1},
    {"aldwin8_move_c_walkstop2", &aldwin8_move_c_walkstop2},
    {"aldwin8_move_c_pivotleftgo", &aldwin8_move_c_pivotleftgo},
    {"aldwin8_move_c_pivotleft", &aldwin8_move_c_pivotleft},
    {"aldwin8_move_c_pivotleftstop", &aldwin8_move_c_pivotleftstop},
    {"aldwin8_move_c_pivotrightgo", &aldwin8_move_c_pivotrightgo},
    {"aldwin8_move_c_pivotright", &aldwin8_move_c_pivotright},
    {"aldwin8_move_c_pivotrightstop", &aldwin8_move_c_pivotrightstop},
};
const classfiles_s aldwin8_files("models/player/zerorad_scene/tris.fm", aldwin8_moves);

const c_msg_s aldwin8_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},   {46, 2, 0x2},   {47, 3, 0x2},   {48, 4, 0x2},   {49, 5, 0x2},   {50, 6, 0x2},
    {51, 7, 0x2},  {52, 8, 0x2},   {53, 9, 0x2},   {54, 10, 0x2},  {55, 11, 0x2},  {56, 12, 0x2},  {57, 13, 0x2},
    {58, 14, 0x2}, {59, 15, 0x2},  {60, 16, 0x2},  {61, 17, 0x2},  {62, 18, 0x2},  {63, 19, 0x2},  {73, 20, 0xA},
    {74, 21, 0x2}, {83, 28, 0x2},  {84, 29, 0x1},  {85, 30, 0x2},  {86, 31, 0x2},  {87, 32, 0x1},  {88, 33, 0x2},
    {99, 22, 0x2}, {100, 23, 0x1}, {101, 24, 0x1}, {102, 25, 0x1}, {104, 26, 0x2}, {105, 27, 0x2},
};

const c_class_s aldwin8_class = {"character_aldwin8",
                                 CID_ALDWIN8,
                                 C_ALDWIN,
                                 {-16, -16, -34},
                                 {16, 16, 25},
                                 0,
                                 "aldwin8_c_anims",
                                 &aldwin8_files,
                                 aldwin8_msgs,
                                 20,
                                 0x1,
                                 false};

}  // namespace

void Aldwin8StaticsInit() { C_InitClass(aldwin8_class); }
