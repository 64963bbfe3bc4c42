// Aldwin with Vodivo: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s aldwin5_frames_action1[] = {
    CF(165), CF(166), CF(167), CF(168), CF(169), CF(170), CF(171), CF(172),
};
const animframe_s aldwin5_frames_action2[] = {
    CF(118), CF(119), CF(120), CF(121), CF(122), CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129),
    CF(130), CF(131), CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141),
    CF(142), CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153),
    CF(154), CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(164),
};
const animframe_s aldwin5_frames_action3[] = {
    CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117),
};
const animframe_s aldwin5_frames_action4[] = {
    CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56),
    CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65),
};
const animframe_s aldwin5_frames_action5[] = {
    CF(66), CF(67), CF(68), CF(69), CF(70), CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79),
    CF(80), CF(81), CF(82), CF(83), CF(84), CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93),
    CF(94), CF(95), CF(96), CF(97), CF(98),
};
const animframe_s aldwin5_frames_action6[] = {
    CF(197), CF(198), CF(199),
};
const animframe_s aldwin5_frames_action7[] = {
    CF(200), CF(201), CF(202), CF(203), CF(204), CF(205), CF(206), CF(207), CF(208), CF(209), CF(210), CF(211),
    CF(212), CF(213), CF(214), CF(215), CF(216), CF(217), CF(218), CF(219), CF(220), CF(221), CF(222),
};
const animframe_s aldwin5_frames_action8[] = {
    CF(199), CF(198), CF(197),
};
const animframe_s aldwin5_frames_idle1[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22),
};
const animframe_s aldwin5_frames_idle2[] = {
    CF(118),
};
const animframe_s aldwin5_frames_idle3[] = {
    CF(173, 4), CF(174, 4), CF(175, 4), CF(176, 4), CF(177, 4), CF(178, 4), CF(179, 4), CF(180, 4), CF(181, 4),
    CF(182, 4), CF(183, 4), CF(184, 4), CF(185, 4), CF(186, 4), CF(187, 4), CF(188, 4), CF(189, 4), CF(190, 4),
    CF(191, 4), CF(192, 4), CF(193, 4), CF(194, 4), CF(195, 4), CF(196, 4),
};
const animframe_s aldwin5_frames_walkstart[] = {
    CF(41, 4), CF(42, 4),
};
const animframe_s aldwin5_frames_walk1[] = {
    CF(99, 10), CF(100, 16), CF(101, 15), CF(102, 16), CF(103, 17), CF(104, 16), CF(105, 15), CF(106, 16),
};
const animframe_s aldwin5_frames_walk2[] = {
    CF(23, 4), CF(24, 4), CF(25, 4), CF(26, 4), CF(27, 4), CF(28, 4), CF(29, 4), CF(30, 4), CF(31, 4), CF(32, 4),
    CF(33, 4), CF(34, 4), CF(35, 4), CF(36, 4), CF(37, 4), CF(38, 4),
};
const animframe_s aldwin5_frames_walkstop1[] = {
    CF(99, 2), CF(100, 2),
};
const animframe_s aldwin5_frames_walkstop2[] = {
    CF(103, 2), CF(104, 2),
};
const animframe_s aldwin5_frames_pivotleftgo[] = {
    CF(107), CF(108),
};
const animframe_s aldwin5_frames_pivotleft[] = {
    CF(109), CF(110),
};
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
