// The elf lord of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

namespace {

float mist_angle;  // shared by every elf lord, as the mist turns

void Elflord_c_throwhead(edict_s *self)
{
    mist_angle = 0;
    vec3_t none = {0, 0, 0};
    ThrowBodyPart(self, none, 0x8, 15, 441);
    gi.sound(self, CHAN_BODY, gi.soundindex("monsters/elflord/death1.wav"), 1, ATTN_IDLE, 0);
}

void Elflord_c_boom(edict_s *self)
{
    gi.CreateEffect(nullptr, FX_FLYING_FIST_EXPLODE, 0, self->entstate.origin, "d", self->move_dir);
}

void elflord_mist(edict_s *self, float, float, float)
{
    if (self->monsterinfo.aiflags & AIF_NOMELEE)
        return;
    mist_angle = anglemod(mist_angle + 35);
    float  a = mist_angle * static_cast<float>(M_PI / 180);
    vec3_t vel = {200 * std::cos(a), 200 * std::sin(a), -100};
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST, 0, self->entstate.origin, "vb", vel, 58);
}

void Elflord_c_gib(edict_s *self, qmessage_s *)
{
    gi.CreateEffect(self, FX_SPHERE_EXPLODE, FXF_AT_OWNER, nullptr, "db", self->move_dir,
                    static_cast<byte>(self->entstate.scale * 7.5f));
    gi.sound(self, CHAN_WEAPON, gi.soundindex("weapons/SphereImpact.wav"), 2, ATTN_NORM, 0);
    self->think = G_CB(BecomeDebris);
    self->think_time = level.time + 0.1f;
}

void Elflord_message(edict_s *self, int msg_id)
{
    if (msg_id == SCENE_DEATH1 || msg_id == SCENE_DEATH2) {
        self->entstate.mesh_nodes[6].flags |= MESH_NODE_HIDDEN;
        self->entstate.mesh_nodes[4].flags |= MESH_NODE_HIDDEN;
    }
}

void Elflord_spawned(edict_s *self) { self->entstate.scale = self->monsterinfo.base_scale = 2.0f; }

// clang-format off
const animframe_s Elflord_frames_action1[] = {
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22), CF(23), CF(24), CF(25), CF(26), CF(27), CF(28),
    CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39), CF(40), CF(41), CF(42),
    CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56),
    CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65), CF(66), CF(67), CF(68), CF(69), CF(70),
    CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80), CF(81), CF(82), CF(83), CF(84),
    CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96), CF(97), CF(98),
    CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107), CF(108), CF(109), CF(110),
    CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119), CF(120), CF(121), CF(122),
    CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129), CF(130), CF(131), CF(132), CF(133), CF(134),
    CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141), CF(142), CF(143), CF(144), CF(145), CF(146),
    CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153), CF(154), CF(155), CF(156), CF(157), CF(158),
    CF(159), CF(160), CF(161), CF(162), CF(163), CF(164), CF(165), CF(166), CF(167), CF(168), CF(169), CF(170),
    CF(171), CF(172), CF(173), CF(174), CF(175), CF(176), CF(177), CF(178), CF(179), CF(180), CF(181), CF(182),
    CF(183), CF(184), CF(185), CF(186), CF(187), CF(188), CF(189), CF(190), CF(191), CF(192), CF(193), CF(194),
    CF(195), CF(196), CF(197), CF(198), CF(199), CF(200), CF(201), CF(202), CF(203), CF(204), CF(205), CF(206),
    CF(207), CF(208), CF(209), CF(210), CF(211), CF(212), CF(213), CF(214), CF(215), CF(216), CF(217), CF(218),
    CF(219), CF(220), CF(221), CF(222), CF(223), CF(224), CF(225), CF(226), CF(227), CF(228), CF(229), CF(230),
    CF(231), CF(232), CF(233), CF(234),
};
const animframe_s Elflord_frames_action2[] = {
    CF(235), CF(236), CF(237), CF(238), CF(239), CF(240), CF(241), CF(242), CF(243), CF(244), CF(245), CF(246),
    CF(247), CF(248), CF(249), CF(250), CF(251), CF(252), CF(253), CF(254), CF(255), CF(256), CF(257), CF(258),
    CF(259), CF(260), CF(261), CF(262), CF(263), CF(264), CF(265), CF(266), CF(267), CF(268), CF(269), CF(270),
    CF(271), CF(272), CF(273), CF(274), CF(275), CF(276), CF(277), CF(278), CF(279), CF(280), CF(281), CF(282),
    CF(283), CF(284), CF(285), CF(286), CF(287), CF(288), CF(289), CF(290), CF(291), CF(292), CF(293), CF(294),
    CF(295), CF(296), CF(297), CF(298), CF(299), CF(300), CF(301), CF(302), CF(303), CF(304), CF(305), CF(306),
    CF(307), CF(308), CF(309), CF(310), CF(311), CF(312), CF(313), CF(314), CF(315), CF(316), CF(317), CF(318),
    CF(319), CF(320), CF(321), CF(322), CF(323), CF(324), CF(325), CF(326), CF(327), CF(328), CF(329), CF(330),
    CF(331), CF(332), CF(333), CF(334), CF(335), CF(336), CF(337), CF(338), CF(339), CF(340), CF(341), CF(342),
    CF(343), CF(344), CF(345), CF(346), CF(347), CF(348), CF(349), CF(350), CF(351), CF(352), CF(353), CF(354),
    CF(355), CF(356), CF(357), CF(358), CF(359), CF(360), CF(361), CF(362), CF(363), CF(364), CF(365), CF(366),
    CF(367), CF(368), CF(369), CF(370), CF(371), CF(372), CF(373), CF(374), CF(375), CF(376), CF(377), CF(378),
    CF(379), CF(380), CF(381), CF(382), CF(383), CF(384), CF(385), CF(386), CF(387), CF(388), CF(389), CF(390),
    CF(391), CF(392), CF(393), CF(394), CF(395), CF(396), CF(397), CF(398), CF(399), CF(400), CF(401), CF(402),
    CF(403), CF(404), CF(405), CF(406), CF(407), CF(408), CF(409), CF(410), CF(411), CF(412), CF(413), CF(414),
    CF(415), CF(416), CF(417), CF(418), CF(419), CF(420), CF(421), CF(422), CF(423), CF(424), CF(425), CF(426),
    CF(427), CF(428), CF(429), CF(430), CF(431), CF(432), CF(433), CF(434), CF(435), CF(436), CF(437), CF(438),
    CF(439), CF(440),
};
const animframe_s Elflord_frames_death1[] = {
    CF(0, 0, Elflord_c_throwhead), FM(1, elflord_mist, 0, 0, 0), CF(2), FM(3, elflord_mist, 0, 0, 0), CF(4),
    FM(5, elflord_mist, 0, 0, 0), CF(6), FM(7, elflord_mist, 0, 0, 0), CF(8), FM(9, elflord_mist, 0, 0, 0), CF(10),
    FM(11, elflord_mist, 0, 0, 0), CF(12), FM(13, elflord_mist, 0, 0, 0), CF(14),
};
const animframe_s Elflord_frames_death2[] = {
    FM(0, elflord_mist, 0, 0, 0, nullptr, 0, Elflord_c_boom), CF(1), FM(2, elflord_mist, 0, 0, 0), CF(3),
    FM(4, elflord_mist, 0, 0, 0), CF(5), FM(6, elflord_mist, 0, 0, 0), CF(7, 0, Elflord_c_boom),
    FM(8, elflord_mist, 0, 0, 0), CF(9), FM(10, elflord_mist, 0, 0, 0), CF(11), FM(12, elflord_mist, 0, 0, 0),
    CF(13), FM(14, elflord_mist, 0, 0, 0),
};
const animframe_s Elflord_frames_idle1[] = {
    CF(441), CF(442), CF(443), CF(444), CF(445), CF(446), CF(447), CF(448), CF(449), CF(450), CF(451), CF(452),
    CF(453), CF(454), CF(455), CF(456), CF(457), CF(458), CF(459), CF(460), CF(461), CF(462), CF(463), CF(464),
};
const animframe_s Elflord_frames_idle2[] = {
    CF(465), CF(466), CF(467), CF(468), CF(469), CF(470), CF(471), CF(472), CF(473), CF(474), CF(475), CF(476),
    CF(477), CF(478), CF(479), CF(480), CF(481), CF(482), CF(483), CF(484),
};
// clang-format on

const animmove_s Elflord_move_c_action1 = Move(Elflord_frames_action1, ai_c_cycleend);
const animmove_s Elflord_move_c_action2 = Move(Elflord_frames_action2, ai_c_cycleend);
const animmove_s Elflord_move_c_death1 = Move(Elflord_frames_death1, ai_c_cycleend);
const animmove_s Elflord_move_c_death2 = Move(Elflord_frames_death2, ai_c_cycleend);
const animmove_s Elflord_move_c_idle1 = Move(Elflord_frames_idle1, ai_c_cycleend);
const animmove_s Elflord_move_c_idle2 = Move(Elflord_frames_idle2, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName Elflord_moves[] = {
    {"Elflord_move_c_action1", &Elflord_move_c_action1}, {"Elflord_move_c_action2", &Elflord_move_c_action2},
    {"Elflord_move_c_death1", &Elflord_move_c_death1},   {"Elflord_move_c_death2", &Elflord_move_c_death2},
    {"Elflord_move_c_idle1", &Elflord_move_c_idle1},     {"Elflord_move_c_idle2", &Elflord_move_c_idle2},
};
const classfiles_s Elflord_files("models/monsters/elflord/cinematic/tris.fm", Elflord_moves);

const c_msg_s Elflord_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {68, 2, 0x2}, {69, 3, 0x2}, {73, 4, 0xA}, {74, 5, 0xA},
};

const c_class_s Elflord_class = {"character_elflord",
                                 CID_C_ELFLORD,
                                 C_CHARACTER,
                                 {-24, -24, -78},
                                 {24, 24, 16},
                                 0,
                                 "Elflord_c_anims",
                                 &Elflord_files,
                                 Elflord_msgs,
                                 4,
                                 0x1,
                                 true,
                                 Elflord_message,
                                 Elflord_spawned};

}  // namespace

void ElflordCinStaticsInit()
{
    C_InitClass(Elflord_class);
    classStatics[CID_C_ELFLORD].msgReceivers[SCENE_GIB] = Elflord_c_gib;
}

G_CALLBACKS(c_elflord, G_CALLBACK(Elflord_c_throwhead), G_CALLBACK(Elflord_c_boom), G_CALLBACK(elflord_mist),
            G_CALLBACK(Elflord_c_gib));
