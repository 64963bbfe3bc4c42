// Aldwin as the stranger of the opening scene: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin_frames_action1 = FrameRun<4>(CF(61));
constexpr auto aldwin_frames_action2 = FrameRun<22>(CF(65));
constexpr auto aldwin_frames_action3 = FrameRun<10>(CF(31));
constexpr auto aldwin_frames_action4 = FrameRun<40>(CF(143));
constexpr auto aldwin_frames_idle1 = FrameRun<23>(CF(0));
constexpr auto aldwin_frames_idle2 = FrameRun<20>(CF(41));
constexpr auto aldwin_frames_strafeleft = FrameRun<5>(CF(87));
constexpr auto aldwin_frames_straferight = FrameRun<5>(CF(92));
constexpr auto aldwin_frames_walkstart = FrameRun<2>(CF(113, 4));
const animframe_s aldwin_frames_walk1[] = {
    CF(23, 10), CF(24, 16), CF(25, 15), CF(26, 16), CF(27, 17), CF(28, 16), CF(29, 15), CF(30, 16),
};
constexpr auto aldwin_frames_walk2 = FrameRun<16>(CF(97, 4));
constexpr auto aldwin_frames_walkstop1 = FrameRun<2>(CF(23, 2));
constexpr auto aldwin_frames_walkstop2 = FrameRun<2>(CF(27, 2));
constexpr auto aldwin_frames_pivotleftgo = FrameRun<2>(CF(115));
constexpr auto aldwin_frames_pivotleft = FrameRun<2>(CF(117));
const animframe_s aldwin_frames_pivotleftstop[] = {
    CF(118),
};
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

// The moves by animation id, each saved under its name.
const MoveName aldwin_moves[] = {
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
const classfiles_s aldwin_files("models/player/victim_scene/tris.fm", aldwin_moves);

const c_msg_s aldwin_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},  {47, 3, 0x2},  {73, 4, 0xA},
    {74, 5, 0x2},  {83, 13, 0x2}, {84, 14, 0x1}, {85, 15, 0x2}, {86, 16, 0x2},
    {87, 17, 0x1}, {88, 18, 0x2}, {99, 8, 0x2},  {100, 9, 0x1}, {101, 10, 0x1},
};

const c_class_s aldwin_class = {"character_aldwin1",
                                CID_ALDWIN,
                                C_ALDWIN,
                                {-16, -16, -34},
                                {16, 16, 25},
                                0,
                                "aldwin_c_anims",
                                &aldwin_files,
                                aldwin_msgs,
                                4,
                                0x1,
                                false};

}  // namespace

void AldwinStaticsInit() { C_InitClass(aldwin_class); }
