// The high priestess of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_highpriestess.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto priestess_frames_action1 = FrameRun<30>(CF(382));
constexpr auto priestess_frames_action2 = FrameRun<35>(CF(327));
const animframe_s priestess_frames_action3[] = {
    CF(382), CF(383), CF(384), CF(385), CF(386), CF(387), CF(388), CF(389), CF(390), CF(391), CF(392), CF(393),
    CF(394), CF(395), CF(396), CF(397), CF(398), CF(399), CF(400), CF(401), CF(402), CF(403), CF(404), CF(405),
    CF(406), CF(407), CF(408), CF(409), CF(410), CF(411), CF(412), CF(413), CF(414), CF(415), CF(416), CF(417),
    CF(418), CF(419), CF(420), CF(421), CF(422), CF(423), CF(424), CF(425), CF(426), CF(427), CF(428), CF(429),
    CF(430), CF(431), CF(432), CF(433), CF(434), CF(435), CF(436), CF(437), CF(438), CF(439), CF(440), CF(441),
    CF(442), CF(443), CF(444), CF(445), CF(446), CF(447), CF(448), CF(449), CF(450), CF(451), CF(452), CF(453),
    CF(454), CF(455), CF(456), CF(457), CF(458), CF(459), CF(460), CF(461), CF(382), CF(383), CF(384), CF(385),
    CF(386), CF(387), CF(388), CF(389), CF(390), CF(391), CF(392), CF(393), CF(394), CF(395), CF(396), CF(397),
    CF(398), CF(399), CF(400), CF(401), CF(402), CF(403), CF(404), CF(405), CF(406), CF(407), CF(408), CF(409),
    CF(410), CF(411), CF(412), CF(413), CF(414), CF(415), CF(416), CF(417), CF(418), CF(419), CF(420), CF(421),
    CF(422), CF(423), CF(424), CF(425), CF(426), CF(427), CF(428), CF(429), CF(430), CF(431), CF(432), CF(433),
    CF(434), CF(435), CF(436), CF(437), CF(438), CF(439), CF(440), CF(441), CF(442), CF(443), CF(444), CF(445),
    CF(446), CF(447), CF(448), CF(449), CF(450), CF(451), CF(452),
};
const animframe_s priestess_frames_action4[] = {
    CF(327), CF(328), CF(329), CF(330), CF(331), CF(332), CF(333), CF(334), CF(335), CF(336), CF(337), CF(338),
    CF(339), CF(340), CF(341), CF(342), CF(343), CF(344), CF(345), CF(346), CF(347), CF(348), CF(349), CF(350),
    CF(351), CF(352), CF(353), CF(354), CF(355), CF(356), CF(357), CF(358), CF(359), CF(360), CF(361), CF(362),
    CF(363), CF(364), CF(365), CF(366), CF(327), CF(328), CF(329), CF(382), CF(383), CF(384), CF(385), CF(386),
    CF(387), CF(388), CF(389), CF(390), CF(391), CF(392), CF(393), CF(394), CF(395), CF(396), CF(397), CF(398),
    CF(399), CF(400), CF(401), CF(402), CF(403), CF(404), CF(405), CF(406), CF(407), CF(408), CF(409), CF(410),
    CF(411), CF(412), CF(413), CF(414), CF(415), CF(416), CF(417), CF(418), CF(419), CF(420), CF(421), CF(422),
    CF(423), CF(424), CF(425), CF(426), CF(427), CF(428), CF(429), CF(430), CF(431), CF(432), CF(433), CF(434),
    CF(435), CF(436), CF(437), CF(438), CF(439), CF(440), CF(441), CF(442), CF(443), CF(444), CF(445), CF(446),
    CF(447), CF(448), CF(449), CF(450), CF(451), CF(452), CF(453), CF(454), CF(455), CF(456), CF(457), CF(458),
    CF(459), CF(460), CF(461), CF(382), CF(383), CF(384), CF(385), CF(386), CF(387), CF(388), CF(389), CF(390),
    CF(391), CF(392), CF(393), CF(394), CF(395), CF(396), CF(397), CF(398), CF(399), CF(400), CF(401), CF(402),
    CF(403), CF(404), CF(405), CF(406), CF(407), CF(408), CF(409), CF(410), CF(411), CF(412), CF(413), CF(414),
    CF(415), CF(416), CF(417), CF(418), CF(419), CF(420), CF(421), CF(422), CF(423), CF(424), CF(425), CF(426),
    CF(427), CF(428), CF(429), CF(430), CF(431), CF(432), CF(433), CF(434), CF(435), CF(436), CF(437), CF(438),
    CF(439), CF(440), CF(441), CF(442), CF(443), CF(444), CF(445), CF(446), CF(447), CF(448), CF(449), CF(450),
    CF(451), CF(452), CF(453), CF(454), CF(455), CF(456), CF(457), CF(458), CF(459), CF(460), CF(461), CF(382),
    CF(383), CF(384), CF(385), CF(386), CF(387), CF(388), CF(389), CF(390), CF(391), CF(392), CF(393), CF(394),
};
const animframe_s priestess_frames_action5[] = {
    CF(367), CF(368), CF(369), CF(370), CF(371), CF(372), CF(373), CF(374), CF(375), CF(376), CF(377), CF(378),
    CF(379), CF(380), CF(381), CF(667), CF(668), CF(669), CF(670), CF(671), CF(672), CF(673), CF(674), CF(675),
    CF(676), CF(677), CF(678), CF(679), CF(680), CF(681), CF(682), CF(683), CF(684), CF(685), CF(686), CF(687),
    CF(688), CF(689), CF(690), CF(691), CF(692), CF(693), CF(694), CF(695), CF(696), CF(697), CF(698), CF(699),
    CF(700), CF(701), CF(702), CF(703), CF(704), CF(705), CF(706), CF(667), CF(668), CF(669), CF(670), CF(671),
    CF(672), CF(673), CF(674), CF(675), CF(676), CF(677), CF(678), CF(679), CF(680), CF(681), CF(682), CF(683),
    CF(684), CF(685), CF(686), CF(687), CF(688), CF(689), CF(690), CF(691), CF(692), CF(693), CF(694), CF(695),
    CF(696), CF(697), CF(698), CF(699), CF(700), CF(701), CF(702), CF(703), CF(704), CF(705), CF(706), CF(667),
    CF(255), CF(256), CF(257), CF(258), CF(259), CF(260), CF(261), CF(262), CF(263), CF(264), CF(265), CF(266),
    CF(267), CF(268), CF(269), CF(270), CF(271), CF(272), CF(273), CF(274), CF(275), CF(276), CF(277), CF(278),
    CF(279), CF(280), CF(281), CF(282), CF(283), CF(284), CF(285), CF(286), CF(287), CF(288), CF(289), CF(290),
    CF(291), CF(292), CF(293), CF(294), CF(295), CF(296), CF(297), CF(298), CF(299), CF(300), CF(301), CF(302),
    CF(303), CF(304), CF(305), CF(306), CF(307), CF(308), CF(309), CF(310), CF(311), CF(312), CF(313), CF(314),
    CF(315), CF(316), CF(317), CF(318), CF(319), CF(320), CF(321), CF(322), CF(323), CF(324), CF(325), CF(326),
    CF(667), CF(668), CF(669), CF(670), CF(671), CF(672), CF(673), CF(674), CF(675), CF(676), CF(677), CF(678),
    CF(679), CF(680), CF(681), CF(682), CF(683), CF(684), CF(685), CF(686), CF(687), CF(688), CF(689), CF(690),
    CF(691), CF(692), CF(693), CF(694),
};
const animframe_s priestess_frames_action6[] = {
    CF(667), CF(668), CF(669), CF(670), CF(671), CF(672), CF(673), CF(673), CF(674), CF(675), CF(676),
};
constexpr auto priestess_frames_action7 = FrameRun<11>(CF(14));
constexpr auto priestess_frames_action8 = FrameRun<65>(CF(25));
const animframe_s priestess_frames_action9[] = {
    CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96), CF(97), CF(98), CF(99), CF(100), CF(101), CF(102),
    CF(103), CF(104), CF(105), CF(106), CF(107), CF(108), CF(109), CF(110), CF(111), CF(112), CF(113), CF(114),
    CF(115), CF(116), CF(117), CF(118), CF(119), CF(120), CF(121), CF(122), CF(123), CF(124), CF(125), CF(126),
    CF(127), CF(128), CF(129), CF(130), CF(131), CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138),
    CF(139), CF(140), CF(141), CF(142), CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149), CF(150),
    CF(151), CF(152), CF(153), CF(154), CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161), CF(162),
    CF(163), CF(164), CF(165), CF(166), CF(167), CF(168), CF(169), CF(170), CF(171), CF(172), CF(173), CF(174),
    CF(175), CF(176), CF(177), CF(178), CF(179), CF(180), CF(181), CF(182), CF(183), CF(327), CF(328), CF(329),
    CF(330), CF(331), CF(332), CF(333), CF(334),
};
constexpr auto priestess_frames_action10 = FrameRun<40>(CF(327));
const animframe_s priestess_frames_action11[] = {
    CF(462), CF(463), CF(464), CF(465), CF(466), CF(467), CF(468), CF(469), CF(470), CF(471), CF(472), CF(473),
    CF(474), CF(475), CF(476), CF(477), CF(478), CF(479), CF(480), CF(481), CF(482), CF(483), CF(484), CF(485),
    CF(486), CF(487), CF(488), CF(489), CF(490), CF(491), CF(492), CF(493), CF(494), CF(495), CF(496), CF(497),
    CF(498), CF(499), CF(500), CF(501), CF(502), CF(503), CF(504), CF(505), CF(506), CF(507), CF(508), CF(509),
    CF(510), CF(511), CF(512), CF(513), CF(514), CF(515), CF(516), CF(517), CF(518), CF(519), CF(520), CF(521),
    CF(522), CF(523), CF(524), CF(525), CF(526), CF(527), CF(528), CF(529), CF(530), CF(531), CF(532), CF(533),
    CF(534), CF(535), CF(536), CF(537), CF(538), CF(539), CF(540), CF(541), CF(542), CF(543), CF(544), CF(545),
    CF(546), CF(547), CF(548), CF(549), CF(550), CF(551), CF(552), CF(553), CF(554), CF(555), CF(556), CF(557),
    CF(558), CF(559), CF(560), CF(561), CF(562), CF(563), CF(564), CF(565), CF(566), CF(567), CF(568), CF(569),
    CF(570), CF(571), CF(572), CF(573), CF(574), CF(575), CF(576), CF(577), CF(578), CF(579), CF(580), CF(581),
    CF(582), CF(583), CF(584), CF(585), CF(586), CF(587), CF(588), CF(589), CF(590), CF(591), CF(592), CF(593),
    CF(594), CF(595), CF(596), CF(597), CF(598), CF(599), CF(600), CF(601), CF(602), CF(603), CF(604), CF(605),
    CF(606), CF(607), CF(608), CF(609), CF(610), CF(611), CF(612), CF(613), CF(614), CF(615), CF(616), CF(617),
    CF(618), CF(619), CF(620), CF(621), CF(622), CF(623), CF(624), CF(625), CF(626), CF(627), CF(628), CF(629),
    CF(630), CF(631), CF(632), CF(327), CF(328), CF(329), CF(330), CF(331), CF(332), CF(333), CF(334),
};
const animframe_s priestess_frames_action12[] = {
    CF(327), CF(328), CF(329), CF(330), CF(331), CF(332), CF(333), CF(334), CF(335), CF(336), CF(337), CF(338),
    CF(339), CF(340), CF(341), CF(342), CF(343), CF(344), CF(345), CF(346), CF(347), CF(348), CF(349), CF(350),
    CF(351), CF(352), CF(353), CF(354), CF(355), CF(356), CF(357), CF(358), CF(359), CF(360), CF(361), CF(362),
    CF(363), CF(364), CF(365), CF(366), CF(327), CF(328), CF(329), CF(330), CF(331), CF(332), CF(333), CF(334),
    CF(335), CF(336), CF(337), CF(338), CF(339),
};
constexpr auto priestess_frames_action13 = FrameRun<58>(CF(382));
constexpr auto priestess_frames_action14 = FrameRun<13>(CF(327));
const animframe_s priestess_frames_action15[] = {
    CF(707), CF(708), CF(709), CF(710), CF(711), CF(712), CF(713), CF(714), CF(715), CF(716), CF(717), CF(718),
    CF(719), CF(720), CF(721), CF(722), CF(723), CF(724), CF(725), CF(726), CF(727), CF(728), CF(729), CF(730),
    CF(731), CF(732), CF(733), CF(734), CF(735), CF(736), CF(737), CF(738), CF(739), CF(740), CF(741), CF(742),
    CF(743), CF(744), CF(745), CF(746), CF(747), CF(748), CF(749), CF(750), CF(751), CF(752), CF(753), CF(754),
    CF(755), CF(756), CF(757), CF(758), CF(759), CF(760), CF(761), CF(762), CF(763), CF(764), CF(765), CF(766),
    CF(767), CF(768), CF(769), CF(770), CF(771), CF(772), CF(773), CF(774), CF(775), CF(776), CF(777), CF(778),
    CF(779), CF(780), CF(781), CF(782), CF(783), CF(784), CF(785), CF(786), CF(707), CF(708), CF(709), CF(710),
    CF(711), CF(712), CF(713), CF(714), CF(715), CF(716), CF(717), CF(718), CF(719), CF(720), CF(721), CF(722),
    CF(723), CF(724), CF(725), CF(726), CF(727), CF(728), CF(729), CF(730), CF(731), CF(732), CF(733), CF(734),
    CF(735), CF(736), CF(737), CF(738), CF(739), CF(740), CF(741), CF(742), CF(743), CF(744), CF(745), CF(746),
    CF(747), CF(748), CF(749), CF(750), CF(751), CF(752), CF(753), CF(754), CF(755), CF(756), CF(757), CF(758),
    CF(759), CF(760), CF(761), CF(762), CF(763), CF(764), CF(765), CF(766), CF(767), CF(768),
};
const animframe_s priestess_frames_action16[] = {
    CF(667), CF(668), CF(669), CF(670), CF(671), CF(672), CF(673), CF(674), CF(675), CF(676), CF(677), CF(678),
    CF(679), CF(680), CF(681), CF(682), CF(683), CF(684), CF(685), CF(686), CF(687), CF(688), CF(689), CF(690),
    CF(691), CF(692), CF(693), CF(694), CF(695), CF(696), CF(697), CF(698), CF(699), CF(700), CF(701), CF(702),
    CF(703), CF(704), CF(705), CF(706), CF(667), CF(668), CF(669), CF(670), CF(671), CF(672), CF(673), CF(674),
    CF(675), CF(676), CF(677), CF(678), CF(679), CF(680), CF(681), CF(682), CF(683), CF(684), CF(685), CF(686),
    CF(687), CF(688), CF(689), CF(690), CF(691), CF(692), CF(693), CF(694), CF(695), CF(696), CF(697), CF(698),
    CF(699), CF(700), CF(701), CF(702), CF(703), CF(704), CF(184), CF(185), CF(186), CF(187), CF(188), CF(189),
    CF(190), CF(191), CF(192), CF(193), CF(194), CF(195), CF(196), CF(197), CF(198), CF(199), CF(200), CF(201),
    CF(202), CF(203), CF(204), CF(205), CF(206), CF(207), CF(208), CF(209), CF(210), CF(211), CF(212), CF(213),
    CF(214), CF(215), CF(216), CF(217), CF(218), CF(219), CF(220), CF(221), CF(222), CF(223), CF(224), CF(225),
    CF(226), CF(227), CF(228), CF(229), CF(230), CF(231), CF(232), CF(233), CF(234), CF(235), CF(236), CF(237),
    CF(238), CF(239), CF(240), CF(241), CF(242), CF(243), CF(244), CF(245), CF(246), CF(247), CF(248), CF(249),
    CF(250), CF(251), CF(252), CF(253), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254),
    CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254),
    CF(254),
};
constexpr auto priestess_frames_backpedal1 = FrameRun<12>(CF(2, -8));
constexpr auto priestess_frames_idle1 = FrameRun<18>(CF(787));
const animframe_s priestess_frames_idle2[] = {
    CF(648),
};
const animframe_s priestess_frames_walk1[] = {
    CF(829, 6), CF(830, 8), CF(831, 8), CF(832, 8), CF(833, 8), CF(834, 6), CF(835, 6), CF(836, 4), CF(837, 6),
    CF(838, 8), CF(839, 8), CF(840, 8), CF(841, 8), CF(842, 6), CF(843, 6), CF(844, 4),
};
// clang-format on

const animmove_s priestess_move_c_action1 = Move(priestess_frames_action1, ai_c_cycleend);
const animmove_s priestess_move_c_action2 = Move(priestess_frames_action2, ai_c_cycleend);
const animmove_s priestess_move_c_action3 = Move(priestess_frames_action3, ai_c_cycleend);
const animmove_s priestess_move_c_action4 = Move(priestess_frames_action4, ai_c_cycleend);
const animmove_s priestess_move_c_action5 = Move(priestess_frames_action5, ai_c_cycleend);
const animmove_s priestess_move_c_action6 = Move(priestess_frames_action6, ai_c_cycleend);
const animmove_s priestess_move_c_action7 = Move(priestess_frames_action7, ai_c_cycleend);
const animmove_s priestess_move_c_action8 = Move(priestess_frames_action8, ai_c_cycleend);
const animmove_s priestess_move_c_action9 = Move(priestess_frames_action9, ai_c_cycleend);
const animmove_s priestess_move_c_action10 = Move(priestess_frames_action10, ai_c_cycleend);
const animmove_s priestess_move_c_action11 = Move(priestess_frames_action11, ai_c_cycleend);
const animmove_s priestess_move_c_action12 = Move(priestess_frames_action12, ai_c_cycleend);
const animmove_s priestess_move_c_action13 = Move(priestess_frames_action13, ai_c_cycleend);
const animmove_s priestess_move_c_action14 = Move(priestess_frames_action14, ai_c_cycleend);
const animmove_s priestess_move_c_action15 = Move(priestess_frames_action15, ai_c_cycleend);
const animmove_s priestess_move_c_action16 = Move(priestess_frames_action16, ai_c_cycleend);
const animmove_s priestess_move_c_backpedal1 = Move(priestess_frames_backpedal1, ai_c_cycleend);
const animmove_s priestess_move_c_idle1 = Move(priestess_frames_idle1, ai_c_cycleend);
const animmove_s priestess_move_c_idle2 = Move(priestess_frames_idle2, ai_c_cycleend);
const animmove_s priestess_move_c_walk1 = Move(priestess_frames_walk1, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName priestess_moves[] = {
    {"priestess_move_c_action1", &priestess_move_c_action1},
    {"priestess_move_c_action2", &priestess_move_c_action2},
    {"priestess_move_c_action3", &priestess_move_c_action3},
    {"priestess_move_c_action4", &priestess_move_c_action4},
    {"priestess_move_c_action5", &priestess_move_c_action5},
    {"priestess_move_c_action6", &priestess_move_c_action6},
    {"priestess_move_c_action7", &priestess_move_c_action7},
    {"priestess_move_c_action8", &priestess_move_c_action8},
    {"priestess_move_c_action9", &priestess_move_c_action9},
    {"priestess_move_c_action10", &priestess_move_c_action10},
    {"priestess_move_c_action11", &priestess_move_c_action11},
    {"priestess_move_c_action12", &priestess_move_c_action12},
    {"priestess_move_c_action13", &priestess_move_c_action13},
    {"priestess_move_c_action14", &priestess_move_c_action14},
    {"priestess_move_c_action15", &priestess_move_c_action15},
    {"priestess_move_c_action16", &priestess_move_c_action16},
    {"priestess_move_c_backpedal1", &priestess_move_c_backpedal1},
    {"priestess_move_c_idle1", &priestess_move_c_idle1},
    {"priestess_move_c_idle2", &priestess_move_c_idle2},
    {"priestess_move_c_walk1", &priestess_move_c_walk1},
};
const classfiles_s priestess_files("models/monsters/highpriestess/cinematic/tris.fm", priestess_moves);

const c_msg_s priestess_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},  {47, 3, 0x2},  {48, 4, 0x2},  {49, 5, 0x2},   {50, 6, 0x2},
    {51, 7, 0x2},  {52, 8, 0x2},  {53, 9, 0x2},  {54, 10, 0x2}, {55, 11, 0x2}, {56, 12, 0x2},  {57, 13, 0x2},
    {58, 14, 0x2}, {59, 15, 0x2}, {67, 16, 0x2}, {73, 17, 0xA}, {74, 18, 0x2}, {100, 19, 0x1},
};

const c_class_s priestess_class = {"character_highpriestess",
                                   CID_C_HIGHPRIESTESS,
                                   C_CHARACTER,
                                   {-16, -16, -32},
                                   {16, 16, 32},
                                   0,
                                   "priestess_c_anims",
                                   &priestess_files,
                                   priestess_msgs,
                                   17,
                                   0x1,
                                   false};

}  // namespace

void PriestessCStaticsInit() { C_InitClass(priestess_class); }
