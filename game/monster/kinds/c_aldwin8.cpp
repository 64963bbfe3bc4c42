// Aldwin with Zerorad: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s aldwin8_frames_action1[] = {
    CF(110), CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117),
};
const animframe_s aldwin8_frames_action2[] = {
    CF(130), CF(131), CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141),
    CF(142),
};
const animframe_s aldwin8_frames_action3[] = {
    CF(118), CF(119), CF(120), CF(121), CF(122), CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129),
};
const animframe_s aldwin8_frames_action4[] = {
    CF(96), CF(97), CF(98), CF(99), CF(100), CF(101),
};
const animframe_s aldwin8_frames_action5[] = {
    CF(185), CF(184), CF(183), CF(182), CF(181), CF(180), CF(179), CF(178),
};
const animframe_s aldwin8_frames_action6[] = {
    CF(23), CF(24), CF(25), CF(26), CF(27), CF(28), CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36),
    CF(37), CF(38), CF(39), CF(40), CF(41), CF(42), CF(43), CF(44), CF(45), CF(46),
};
const animframe_s aldwin8_frames_action7[] = {
    CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56), CF(57), CF(58), CF(59), CF(60),
    CF(61), CF(62), CF(63), CF(64),
};
const animframe_s aldwin8_frames_action8[] = {
    CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95),
};
const animframe_s aldwin8_frames_action9[] = {
    CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153), CF(154), CF(155), CF(156), CF(157), CF(158),
    CF(159), CF(160), CF(161), CF(162), CF(163), CF(164), CF(165), CF(166), CF(167), CF(168), CF(169), CF(170),
    CF(171), CF(172), CF(173), CF(174), CF(175), CF(176), CF(177),
};
const animframe_s aldwin8_frames_action10[] = {
    CF(186), CF(187), CF(188), CF(189), CF(190), CF(191), CF(192), CF(193), CF(194), CF(195),
};
const animframe_s aldwin8_frames_action11[] = {
    CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55),
};
const animframe_s aldwin8_frames_action12[] = {
    CF(56), CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64),
};
const animframe_s aldwin8_frames_action13[] = {
    CF(196), CF(197), CF(198), CF(199), CF(200), CF(201), CF(202), CF(203), CF(204), CF(205), CF(206), CF(207),
    CF(208), CF(209), CF(210), CF(211), CF(212), CF(213), CF(214), CF(215), CF(216),
};
const animframe_s aldwin8_frames_action14[] = {
    CF(217), CF(218), CF(219), CF(220), CF(221), CF(222), CF(223), CF(224), CF(225), CF(226), CF(227), CF(228),
    CF(229), CF(230), CF(231), CF(232), CF(233), CF(234), CF(235), CF(236), CF(237),
};
const animframe_s aldwin8_frames_action15[] = {
    CF(238), CF(239), CF(240), CF(241), CF(242), CF(243), CF(244), CF(245), CF(246), CF(247), CF(248), CF(249),
    CF(250), CF(251), CF(252), CF(253), CF(254), CF(255), CF(256), CF(257), CF(258), CF(259), CF(260), CF(261),
    CF(262), CF(263), CF(264), CF(265), CF(266), CF(267), CF(268), CF(269), CF(270), CF(271), CF(272), CF(273),
    CF(274), CF(275), CF(276), CF(277), CF(278), CF(279), CF(280), CF(281), CF(282), CF(283), CF(284), CF(285),
    CF(286), CF(287), CF(288), CF(289), CF(290), CF(291), CF(292), CF(293), CF(294), CF(295),
};
const animframe_s aldwin8_frames_action16[] = {
    CF(296), CF(297), CF(298), CF(299), CF(300), CF(301), CF(302), CF(303), CF(304), CF(305), CF(306), CF(307),
    CF(308), CF(309), CF(310), CF(311), CF(312), CF(313), CF(314), CF(315), CF(316), CF(317), CF(318), CF(319),
    CF(320), CF(321), CF(322), CF(323), CF(324), CF(325), CF(326), CF(327), CF(328), CF(329), CF(330), CF(331),
    CF(332), CF(333), CF(334), CF(335), CF(336), CF(337), CF(338), CF(339), CF(340), CF(341), CF(342), CF(343),
    CF(344), CF(345), CF(346), CF(347), CF(348), CF(349), CF(350), CF(351), CF(352), CF(353), CF(354), CF(355),
    CF(356), CF(357), CF(358), CF(359), CF(360), CF(361), CF(362), CF(363), CF(364), CF(365), CF(366), CF(367),
    CF(368), CF(369), CF(370), CF(371), CF(372),
};
const animframe_s aldwin8_frames_action17[] = {
    CF(373), CF(374), CF(375), CF(376), CF(377), CF(378), CF(379), CF(380), CF(381), CF(382), CF(383), CF(384),
    CF(385), CF(386), CF(387), CF(388), CF(389), CF(390), CF(391), CF(392), CF(393), CF(394), CF(395), CF(396),
    CF(397), CF(398), CF(399), CF(400), CF(401), CF(402), CF(403), CF(404), CF(405), CF(406), CF(407), CF(408),
    CF(409), CF(410), CF(411), CF(412), CF(413), CF(414), CF(415), CF(416), CF(417), CF(418), CF(419), CF(420),
    CF(421), CF(422), CF(423),
};
const animframe_s aldwin8_frames_action18[] = {
    CF(440), CF(441), CF(442), CF(443), CF(444),
};
const animframe_s aldwin8_frames_action19[] = {
    CF(445), CF(446), CF(447), CF(448), CF(449), CF(450), CF(451), CF(452), CF(453), CF(454), CF(455), CF(456),
    CF(457), CF(458), CF(459), CF(460), CF(461), CF(462), CF(463), CF(464), CF(465),
};
const animframe_s aldwin8_frames_action20[] = {
    CF(466), CF(467), CF(468), CF(469), CF(470), CF(471), CF(472), CF(473), CF(474), CF(475), CF(476), CF(477),
    CF(478), CF(479), CF(480), CF(481), CF(482), CF(483), CF(484),
};
const animframe_s aldwin8_frames_idle1[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22),
};
const animframe_s aldwin8_frames_idle2[] = {
    CF(484), CF(484),
};
const animframe_s aldwin8_frames_walkstart[] = {
    CF(83, 4), CF(84, 4),
};
const animframe_s aldwin8_frames_walk1[] = {
    CF(102, 10), CF(103, 16), CF(104, 15), CF(105, 16), CF(106, 17), CF(107, 16), CF(108, 15), CF(109, 16),
};
const animframe_s aldwin8_frames_walk2[] = {
    CF(65, 4), CF(66, 4), CF(67, 4), CF(68, 4), CF(69, 4), CF(70, 4), CF(71, 4), CF(72, 4), CF(73, 4), CF(74, 4),
    CF(75, 4), CF(76, 4), CF(77, 4), CF(78, 4), CF(79, 4), CF(80, 4),
};
const animframe_s aldwin8_frames_walk3[] = {
    CF(424, 4), CF(425, 4), CF(426, 4), CF(427, 4), CF(428, 4), CF(429, 4), CF(430, 4), CF(431, 4), CF(432, 4),
    CF(433, 4), CF(434, 4), CF(435, 4), CF(436, 4), CF(437, 4), CF(438, 4), CF(439, 4),
};
const animframe_s aldwin8_frames_walkstop1[] = {
    CF(102, 2), CF(103, 2),
};
const animframe_s aldwin8_frames_walkstop2[] = {
    CF(106, 2), CF(107, 2),
};
const animframe_s aldwin8_frames_pivotleftgo[] = {
    CF(143), CF(144),
};
const animframe_s aldwin8_frames_pivotleft[] = {
    CF(145), CF(146),
};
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
