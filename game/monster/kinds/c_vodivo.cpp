// Vodivo, the plague elf of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// Struck down, he lies as a body that can be pushed and hit.
void vodivo_message(edict_s *self, int msg_id)
{
    if (msg_id != SCENE_DEATH1)
        return;
    self->health = 5;
    self->server_flags |= SVF_DEADMONSTER;
    self->takedamage = 1;
    self->movetype = PHYSICSTYPE_PUSH_OBJECT;
    self->solid = SOLID_BBOX;
}

void vodivo_spawned(edict_s *self)
{
    self->health = 30;
    self->entstate.mesh_nodes[2].flags |= MESH_NODE_HIDDEN;
    self->entstate.mesh_nodes[3].flags |= MESH_NODE_HIDDEN;
}

// clang-format off
const animframe_s vodivo_frames_action1[] = {
    CF(277), CF(278), CF(279), CF(280),
};
const animframe_s vodivo_frames_action2[] = {
    CF(281), CF(282), CF(283), CF(284), CF(285), CF(286), CF(287), CF(288), CF(289), CF(290), CF(291), CF(292),
    CF(293), CF(294), CF(295), CF(296), CF(297), CF(298), CF(299), CF(300), CF(301), CF(302), CF(303), CF(304),
    CF(305), CF(306), CF(307), CF(308), CF(309), CF(310), CF(311), CF(312), CF(313), CF(314), CF(315), CF(316),
    CF(317), CF(318), CF(319), CF(320), CF(321), CF(322), CF(323), CF(324), CF(325), CF(326), CF(327), CF(328),
    CF(329), CF(330), CF(331), CF(332), CF(333), CF(334), CF(335), CF(336), CF(337), CF(338), CF(339), CF(340),
    CF(341), CF(342), CF(343), CF(344), CF(345), CF(346), CF(347), CF(348), CF(349), CF(350), CF(351), CF(352),
    CF(353), CF(354), CF(355), CF(356), CF(357), CF(358), CF(359), CF(360), CF(361), CF(362), CF(363), CF(364),
    CF(365), CF(366), CF(367), CF(368), CF(369), CF(370), CF(371), CF(372), CF(373), CF(374), CF(375), CF(376),
    CF(377), CF(378), CF(379), CF(380), CF(381), CF(382), CF(383), CF(384), CF(385), CF(386), CF(387), CF(388),
    CF(389), CF(390),
};
const animframe_s vodivo_frames_action3[] = {
    CF(402), CF(403), CF(404), CF(405), CF(406), CF(407), CF(408), CF(409), CF(410), CF(411), CF(412), CF(413),
    CF(414), CF(415), CF(416), CF(417), CF(418), CF(419), CF(420), CF(421), CF(422), CF(423), CF(424), CF(425),
    CF(426), CF(427), CF(428), CF(429), CF(430), CF(431), CF(432), CF(433), CF(434), CF(435), CF(436), CF(437),
    CF(438), CF(439), CF(440), CF(441), CF(442), CF(443), CF(444), CF(445), CF(446), CF(447), CF(448), CF(449),
    CF(450), CF(451), CF(452), CF(453),
};
const animframe_s vodivo_frames_action4[] = {
    CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96),
};
const animframe_s vodivo_frames_action5[] = {
    CF(183), CF(184), CF(185), CF(186), CF(187), CF(188), CF(189), CF(190), CF(191), CF(192), CF(193), CF(194),
    CF(195), CF(196), CF(197), CF(198), CF(199), CF(200), CF(201), CF(202), CF(203), CF(204), CF(205), CF(206),
    CF(207), CF(208), CF(209), CF(210), CF(211), CF(212), CF(213), CF(214), CF(215), CF(216), CF(217), CF(218),
    CF(219), CF(220), CF(221), CF(222), CF(223), CF(224), CF(225), CF(226), CF(227), CF(228), CF(229), CF(230),
    CF(231), CF(232), CF(233), CF(234), CF(235), CF(236), CF(237), CF(238), CF(239), CF(240), CF(241), CF(242),
    CF(243), CF(244), CF(245), CF(246), CF(247), CF(248), CF(249), CF(250), CF(251), CF(252), CF(253), CF(254),
    CF(255), CF(256),
};
const animframe_s vodivo_frames_action6[] = {
    CF(96), CF(95), CF(94), CF(93), CF(92), CF(91), CF(90), CF(89),
};
const animframe_s vodivo_frames_action7[] = {
    CF(256), CF(255), CF(254), CF(253), CF(252), CF(251), CF(250), CF(249), CF(248), CF(247), CF(246), CF(245),
    CF(244), CF(243), CF(242), CF(241), CF(240), CF(239), CF(238), CF(237), CF(236), CF(235), CF(234), CF(233),
    CF(232), CF(231), CF(230), CF(229), CF(228), CF(227), CF(226), CF(225), CF(224), CF(223), CF(222), CF(221),
    CF(220), CF(219), CF(218), CF(217), CF(216), CF(215), CF(214), CF(213), CF(212), CF(211), CF(210), CF(209),
    CF(208), CF(207), CF(206), CF(205), CF(204), CF(203), CF(202), CF(201), CF(200), CF(199), CF(198), CF(197),
    CF(196), CF(195), CF(194), CF(193), CF(192), CF(191), CF(190), CF(189), CF(188), CF(187), CF(186), CF(185),
    CF(184), CF(183),
};
const animframe_s vodivo_frames_action8[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22), CF(23), CF(24), CF(25), CF(26), CF(27), CF(28),
    CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39), CF(40), CF(41), CF(42),
    CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56),
    CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65), CF(66), CF(67), CF(68), CF(69), CF(70),
};
const animframe_s vodivo_frames_action9[] = {
    CF(97), CF(98), CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107), CF(108),
    CF(109), CF(110), CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119), CF(120),
    CF(121), CF(122), CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129),
};
const animframe_s vodivo_frames_action10[] = {
    CF(150), CF(151), CF(152), CF(153), CF(154), CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161),
    CF(162), CF(163), CF(164), CF(165), CF(166), CF(167), CF(168), CF(169), CF(170), CF(171), CF(172), CF(173),
    CF(174), CF(175), CF(176), CF(177), CF(178), CF(179), CF(180), CF(181), CF(182),
};
const animframe_s vodivo_frames_action11[] = {
    CF(81), CF(82), CF(83), CF(84), CF(85), CF(86), CF(87), CF(88),
};
const animframe_s vodivo_frames_action12[] = {
    CF(182),
};
const animframe_s vodivo_frames_death1[] = {
    CF(257), CF(258), CF(259), CF(260), CF(261), CF(262), CF(263), CF(264), CF(265), CF(266), CF(267), CF(268),
    CF(269), CF(270), CF(271), CF(272), CF(273), CF(274), CF(275), CF(276),
};
const animframe_s vodivo_frames_idle1[] = {
    CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80),
};
const animframe_s vodivo_frames_idle2[] = {
    CF(391), CF(392), CF(393), CF(394), CF(395), CF(396), CF(397), CF(398), CF(399), CF(400), CF(401),
};
const animframe_s vodivo_frames_idle3[] = {
    CF(130), CF(131), CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141),
    CF(142), CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149),
};
// clang-format on

const animmove_s vodivo_move_c_action1 = Move(vodivo_frames_action1, ai_c_cycleend);
const animmove_s vodivo_move_c_action2 = Move(vodivo_frames_action2, ai_c_cycleend);
const animmove_s vodivo_move_c_action3 = Move(vodivo_frames_action3, ai_c_cycleend);
const animmove_s vodivo_move_c_action4 = Move(vodivo_frames_action4, ai_c_cycleend);
const animmove_s vodivo_move_c_action5 = Move(vodivo_frames_action5, ai_c_cycleend);
const animmove_s vodivo_move_c_action6 = Move(vodivo_frames_action6, ai_c_cycleend);
const animmove_s vodivo_move_c_action7 = Move(vodivo_frames_action7, ai_c_cycleend);
const animmove_s vodivo_move_c_action8 = Move(vodivo_frames_action8, ai_c_cycleend);
const animmove_s vodivo_move_c_action9 = Move(vodivo_frames_action9, ai_c_cycleend);
const animmove_s vodivo_move_c_action10 = Move(vodivo_frames_action10, ai_c_cycleend);
const animmove_s vodivo_move_c_action11 = Move(vodivo_frames_action11, ai_c_cycleend);
const animmove_s vodivo_move_c_action12 = Move(vodivo_frames_action12, ai_c_cycleend);
const animmove_s vodivo_move_c_death1 = Move(vodivo_frames_death1, ai_c_cycleend);
const animmove_s vodivo_move_c_idle1 = Move(vodivo_frames_idle1, ai_c_cycleend);
const animmove_s vodivo_move_c_idle2 = Move(vodivo_frames_idle2, ai_c_cycleend);
const animmove_s vodivo_move_c_idle3 = Move(vodivo_frames_idle3, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName vodivo_moves[] = {
    {"vodivo_move_c_action1", &vodivo_move_c_action1},   {"vodivo_move_c_action2", &vodivo_move_c_action2},
    {"vodivo_move_c_action3", &vodivo_move_c_action3},   {"vodivo_move_c_action4", &vodivo_move_c_action4},
    {"vodivo_move_c_action5", &vodivo_move_c_action5},   {"vodivo_move_c_action6", &vodivo_move_c_action6},
    {"vodivo_move_c_action7", &vodivo_move_c_action7},   {"vodivo_move_c_action8", &vodivo_move_c_action8},
    {"vodivo_move_c_action9", &vodivo_move_c_action9},   {"vodivo_move_c_action10", &vodivo_move_c_action10},
    {"vodivo_move_c_action11", &vodivo_move_c_action11}, {"vodivo_move_c_action12", &vodivo_move_c_action12},
    {"vodivo_move_c_death1", &vodivo_move_c_death1},     {"vodivo_move_c_idle1", &vodivo_move_c_idle1},
    {"vodivo_move_c_idle2", &vodivo_move_c_idle2},       {"vodivo_move_c_idle3", &vodivo_move_c_idle3},
};
const char *const  vodivo_sounds[] = {"monsters/plagueElf/pain1.wav"};
const classfiles_s vodivo_files("models/monsters/plaguelf/vodivo/tris.fm", vodivo_moves, vodivo_sounds);

const c_msg_s vodivo_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},  {47, 3, 0x2},  {48, 4, 0x2},  {49, 5, 0x2},
    {50, 6, 0x2},  {51, 7, 0x2},  {52, 8, 0x2},  {53, 9, 0x2},  {54, 10, 0x2}, {55, 11, 0x2},
    {68, 12, 0x4}, {73, 13, 0xA}, {74, 14, 0x2}, {75, 15, 0x2},
};

const c_class_s vodivo_class = {"character_vodivo",
                                CID_C_VODIVO,
                                C_CHARACTER,
                                {-16, -16, -32},
                                {16, 16, 32},
                                0,
                                "Vodivo_c_anims",
                                &vodivo_files,
                                vodivo_msgs,
                                13,
                                0x1,
                                true,
                                vodivo_message,
                                vodivo_spawned};

}  // namespace

void VodivoStaticsInit() { C_InitClass(vodivo_class); }
