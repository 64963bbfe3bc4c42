// Aldwin in the sewers: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s aldwin6_frames_action1[] = {
    CF(190), CF(191), CF(192), CF(193), CF(194), CF(195), CF(196), CF(197), CF(198), CF(199), CF(200),
};
const animframe_s aldwin6_frames_action2[] = {
    CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56), CF(57), CF(58), CF(59), CF(60),
    CF(61), CF(62), CF(63), CF(64), CF(65), CF(66),
};
const animframe_s aldwin6_frames_action3[] = {
    CF(96), CF(97), CF(98), CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107),
};
const animframe_s aldwin6_frames_action4[] = {
    CF(67), CF(68), CF(69), CF(70), CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80),
    CF(81), CF(82), CF(83), CF(84), CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94),
    CF(95),
};
const animframe_s aldwin6_frames_action5[] = {
    CF(235), CF(236), CF(237), CF(238), CF(239), CF(240), CF(241), CF(242), CF(243), CF(244), CF(245),
};
const animframe_s aldwin6_frames_action6[] = {
    CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153), CF(154),
    CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(164), CF(165), CF(166),
    CF(167), CF(168), CF(169), CF(170), CF(171), CF(172), CF(173), CF(174), CF(175), CF(176), CF(177), CF(178),
    CF(179), CF(180), CF(181), CF(182), CF(183), CF(184), CF(185), CF(186), CF(187), CF(188), CF(189),
};
const animframe_s aldwin6_frames_action7[] = {
    CF(201), CF(202), CF(203), CF(204), CF(205), CF(206), CF(207), CF(208), CF(209), CF(210), CF(211), CF(212),
    CF(213), CF(214), CF(215), CF(216),
};
const animframe_s aldwin6_frames_action8[] = {
    CF(108), CF(109), CF(110), CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119),
    CF(120), CF(121), CF(122), CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129), CF(130), CF(131),
    CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141), CF(142),
};
const animframe_s aldwin6_frames_action9[] = {
    CF(217), CF(218), CF(219), CF(220), CF(221), CF(222), CF(223), CF(224), CF(225), CF(226), CF(227), CF(228),
    CF(229), CF(230), CF(231), CF(232), CF(233), CF(234),
};
const animframe_s aldwin6_frames_action10[] = {
    F(269), F(270), F(271), F(272), F(273), F(274), F(275), F(276), F(277), F(278), F(279), F(280), F(281), F(282),
    F(283),
};
const animframe_s aldwin6_frames_action11[] = {
    F(284), F(285), F(286), F(287), F(288), F(289), F(290), F(291), F(292), F(293), F(294), F(295),
};
const animframe_s aldwin6_frames_idle1[] = {
    CF(190), CF(190), CF(190),
};
const animframe_s aldwin6_frames_idle2[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22), CF(23), CF(24), CF(25),
};
const animframe_s aldwin6_frames_idle3[] = {
    CF(26), CF(27), CF(28), CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39),
    CF(40), CF(41), CF(42), CF(43), CF(44), CF(45), CF(46),
};
const animframe_s aldwin6_frames_idle4[] = {
    CF(25),
};
const animframe_s aldwin6_frames_idle5[] = {
    CF(246), CF(247), CF(248), CF(249), CF(250), CF(251), CF(252), CF(253), CF(254), CF(255), CF(256), CF(257),
    CF(258), CF(259), CF(260), CF(261), CF(262), CF(263), CF(264), CF(265), CF(266), CF(267), CF(268),
};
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
