// Aldwin as the stranger of the opening scene: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s aldwin_frames_action1[] = {
    CF(61), CF(62), CF(63), CF(64),
};
const animframe_s aldwin_frames_action2[] = {
    CF(65), CF(66), CF(67), CF(68), CF(69), CF(70), CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78),
    CF(79), CF(80), CF(81), CF(82), CF(83), CF(84), CF(85), CF(86),
};
const animframe_s aldwin_frames_action3[] = {
    CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39), CF(40),
};
const animframe_s aldwin_frames_action4[] = {
    CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153), CF(154),
    CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(164), CF(165), CF(166),
    CF(167), CF(168), CF(169), CF(170), CF(171), CF(172), CF(173), CF(174), CF(175), CF(176), CF(177), CF(178),
    CF(179), CF(180), CF(181), CF(182),
};
const animframe_s aldwin_frames_idle1[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22),
};
const animframe_s aldwin_frames_idle2[] = {
    CF(41), CF(42), CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54),
    CF(55), CF(56), CF(57), CF(58), CF(59), CF(60),
};
const animframe_s aldwin_frames_strafeleft[] = {
    CF(87), CF(88), CF(89), CF(90), CF(91),
};
const animframe_s aldwin_frames_straferight[] = {
    CF(92), CF(93), CF(94), CF(95), CF(96),
};
const animframe_s aldwin_frames_walkstart[] = {
    CF(113, 4), CF(114, 4),
};
const animframe_s aldwin_frames_walk1[] = {
    CF(23, 10), CF(24, 16), CF(25, 15), CF(26, 16), CF(27, 17), CF(28, 16), CF(29, 15), CF(30, 16),
};
const animframe_s aldwin_frames_walk2[] = {
    CF(97, 4), CF(98, 4), CF(99, 4), CF(100, 4), CF(101, 4), CF(102, 4), CF(103, 4), CF(104, 4), CF(105, 4),
    CF(106, 4), CF(107, 4), CF(108, 4), CF(109, 4), CF(110, 4), CF(111, 4), CF(112, 4),
};
const animframe_s aldwin_frames_walkstop1[] = {
    CF(23, 2), CF(24, 2),
};
const animframe_s aldwin_frames_walkstop2[] = {
    CF(27, 2), CF(28, 2),
};
const animframe_s aldwin_frames_pivotleftgo[] = {
    CF(115), CF(116),
};
const animframe_s aldwin_frames_pivotleft[] = {
    CF(117), CF(118),
};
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
