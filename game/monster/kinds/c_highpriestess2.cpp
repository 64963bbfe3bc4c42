// The high priestess in her pod: the moves the scripts play by
// scene message, as constant data.
#include "c_highpriestess2.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s priestess2_frames_action1[] = {
    CF(0, 1), CF(1, 2), CF(2, 1), CF(3, 2), CF(4, 1), CF(5, 2), CF(6, 1), CF(7, 2), CF(8, 1), CF(9, 2), CF(10, 1),
    CF(11, 2), CF(12, 1), CF(13, 2), CF(14, 1), CF(15, 2), CF(16, 1), CF(17, 2), CF(18, 1), CF(19, 2), CF(20, 1),
    CF(21, 2), CF(22, 1), CF(23, 2), CF(24, 1), CF(25, 2), CF(26, 1),
};
// Frames 27 to 37. The alternation starts afresh with 1 in each table, so from frame 26, the end
// of action1, to 27 two distances of 1 meet. Eleven frames give six ones and five twos, 16 in all.
const animframe_s priestess2_frames_action2[] = {
    CF(27, 1), CF(28, 2), CF(29, 1), CF(30, 2), CF(31, 1), CF(32, 2), CF(33, 1), CF(34, 2), CF(35, 1), CF(36, 2),
    CF(37, 1),
};
// Frames 38 to 136. An odd number of frames, 99, begins and ends on 1: fifty ones and forty-nine
// twos, a sum of 148. The values are spelled out because a FrameRun carries the same distance on
// all its frames and could not alternate.
const animframe_s priestess2_frames_action3[] = {
    CF(38, 1), CF(39, 2), CF(40, 1), CF(41, 2), CF(42, 1), CF(43, 2), CF(44, 1), CF(45, 2), CF(46, 1), CF(47, 2),
    CF(48, 1), CF(49, 2), CF(50, 1), CF(51, 2), CF(52, 1), CF(53, 2), CF(54, 1), CF(55, 2), CF(56, 1), CF(57, 2),
    CF(58, 1), CF(59, 2), CF(60, 1), CF(61, 2), CF(62, 1), CF(63, 2), CF(64, 1), CF(65, 2), CF(66, 1), CF(67, 2),
    CF(68, 1), CF(69, 2), CF(70, 1), CF(71, 2), CF(72, 1), CF(73, 2), CF(74, 1), CF(75, 2), CF(76, 1), CF(77, 2),
    CF(78, 1), CF(79, 2), CF(80, 1), CF(81, 2), CF(82, 1), CF(83, 2), CF(84, 1), CF(85, 2), CF(86, 1), CF(87, 2),
    CF(88, 1), CF(89, 2), CF(90, 1), CF(91, 2), CF(92, 1), CF(93, 2), CF(94, 1), CF(95, 2), CF(96, 1), CF(97, 2),
    CF(98, 1), CF(99, 2), CF(100, 1), CF(101, 2), CF(102, 1), CF(103, 2), CF(104, 1), CF(105, 2), CF(106, 1),
    CF(107, 2), CF(108, 1), CF(109, 2), CF(110, 1), CF(111, 2), CF(112, 1), CF(113, 2), CF(114, 1), CF(115, 2),
    CF(116, 1), CF(117, 2), CF(118, 1), CF(119, 2), CF(120, 1), CF(121, 2), CF(122, 1), CF(123, 2), CF(124, 1),
    CF(125, 2), CF(126, 1), CF(127, 2), CF(128, 1), CF(129, 2), CF(130, 1), CF(131, 2), CF(132, 1), CF(133, 2),
    CF(134, 1), CF(135, 2), CF(136, 1),
};
// Frames 137 to 200. With 64 frames the ones and twos come out even, 32 of each, and the sum is
// 96, an average of 1.5 a frame.
const animframe_s priestess2_frames_action4[] = {
    CF(137, 1), CF(138, 2), CF(139, 1), CF(140, 2), CF(141, 1), CF(142, 2), CF(143, 1), CF(144, 2), CF(145, 1),
    CF(146, 2), CF(147, 1), CF(148, 2), CF(149, 1), CF(150, 2), CF(151, 1), CF(152, 2), CF(153, 1), CF(154, 2),
    CF(155, 1), CF(156, 2), CF(157, 1), CF(158, 2), CF(159, 1), CF(160, 2), CF(161, 1), CF(162, 2), CF(163, 1),
    CF(164, 2), CF(165, 1), CF(166, 2), CF(167, 1), CF(168, 2), CF(169, 1), CF(170, 2), CF(171, 1), CF(172, 2),
    CF(173, 1), CF(174, 2), CF(175, 1), CF(176, 2), CF(177, 1), CF(178, 2), CF(179, 1), CF(180, 2), CF(181, 1),
    CF(182, 2), CF(183, 1), CF(184, 2), CF(185, 1), CF(186, 2), CF(187, 1), CF(188, 2), CF(189, 1), CF(190, 2),
    CF(191, 1), CF(192, 2), CF(193, 1), CF(194, 2), CF(195, 1), CF(196, 2), CF(197, 1), CF(198, 2), CF(199, 1),
    CF(200, 2),
};
// Frames 201 to 299. It has the length of action3, 99 frames, and thus the same sum of 148, but on
// other poses.
const animframe_s priestess2_frames_action5[] = {
    CF(201, 1), CF(202, 2), CF(203, 1), CF(204, 2), CF(205, 1), CF(206, 2), CF(207, 1), CF(208, 2), CF(209, 1),
    CF(210, 2), CF(211, 1), CF(212, 2), CF(213, 1), CF(214, 2), CF(215, 1), CF(216, 2), CF(217, 1), CF(218, 2),
    CF(219, 1), CF(220, 2), CF(221, 1), CF(222, 2), CF(223, 1), CF(224, 2), CF(225, 1), CF(226, 2), CF(227, 1),
    CF(228, 2), CF(229, 1), CF(230, 2), CF(231, 1), CF(232, 2), CF(233, 1), CF(234, 2), CF(235, 1), CF(236, 2),
    CF(237, 1), CF(238, 2), CF(239, 1), CF(240, 2), CF(241, 1), CF(242, 2), CF(243, 1), CF(244, 2), CF(245, 1),
    CF(246, 2), CF(247, 1), CF(248, 2), CF(249, 1), CF(250, 2), CF(251, 1), CF(252, 2), CF(253, 1), CF(254, 2),
    CF(255, 1), CF(256, 2), CF(257, 1), CF(258, 2), CF(259, 1), CF(260, 2), CF(261, 1), CF(262, 2), CF(263, 1),
    CF(264, 2), CF(265, 1), CF(266, 2), CF(267, 1), CF(268, 2), CF(269, 1), CF(270, 2), CF(271, 1), CF(272, 2),
    CF(273, 1), CF(274, 2), CF(275, 1), CF(276, 2), CF(277, 1), CF(278, 2), CF(279, 1), CF(280, 2), CF(281, 1),
    CF(282, 2), CF(283, 1), CF(284, 2), CF(285, 1), CF(286, 2), CF(287, 1), CF(288, 2), CF(289, 1), CF(290, 2),
    CF(291, 1), CF(292, 2), CF(293, 1), CF(294, 2), CF(295, 1), CF(296, 2), CF(297, 1), CF(298, 2), CF(299, 1),
};
// Frames 300 to 347, 24 pairs of 1 and 2, which sum to 72. It stops right before the first frame
// of action7, so the two play as one unbroken stretch when called in turn.
const animframe_s priestess2_frames_action6[] = {
    CF(300, 1), CF(301, 2), CF(302, 1), CF(303, 2), CF(304, 1), CF(305, 2), CF(306, 1), CF(307, 2), CF(308, 1),
    CF(309, 2), CF(310, 1), CF(311, 2), CF(312, 1), CF(313, 2), CF(314, 1), CF(315, 2), CF(316, 1), CF(317, 2),
    CF(318, 1), CF(319, 2), CF(320, 1), CF(321, 2), CF(322, 1), CF(323, 2), CF(324, 1), CF(325, 2), CF(326, 1),
    CF(327, 2), CF(328, 1), CF(329, 2), CF(330, 1), CF(331, 2), CF(332, 1), CF(333, 2), CF(334, 1), CF(335, 2),
    CF(336, 1), CF(337, 2), CF(338, 1), CF(339, 2), CF(340, 1), CF(341, 2), CF(342, 1), CF(343, 2), CF(344, 1),
    CF(345, 2), CF(346, 1), CF(347, 2),
};
// Frames 348 to 469. This is the one action here without distances, which is why a plain run is
// enough.
constexpr auto priestess2_frames_action7 = FrameRun<122>(CF(348));
// Holds frame 0, the first pose of action1, so going from this idle into that action starts
// without a jump. Here the frame has no distance, while action1 gives the same frame a distance of
// 1.
const animframe_s priestess2_frames_idle1[] = {
    CF(0), CF(0), CF(0),
};
// clang-format on

const animmove_s priestess2_move_c_action1 = Move(priestess2_frames_action1, ai_c_cycleend);
const animmove_s priestess2_move_c_action2 = Move(priestess2_frames_action2, ai_c_cycleend);
const animmove_s priestess2_move_c_action3 = Move(priestess2_frames_action3, ai_c_cycleend);
const animmove_s priestess2_move_c_action4 = Move(priestess2_frames_action4, ai_c_cycleend);
const animmove_s priestess2_move_c_action5 = Move(priestess2_frames_action5, ai_c_cycleend);
const animmove_s priestess2_move_c_action6 = Move(priestess2_frames_action6, ai_c_cycleend);
const animmove_s priestess2_move_c_action7 = Move(priestess2_frames_action7, ai_c_cycleend);
// Used in two ways: by the SCENE_IDLE row of priestess2_msgs and as the fallback move of
// priestess2_class.
const animmove_s priestess2_move_c_idle1 = Move(priestess2_frames_idle1, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_ACTION5,
    ANIM_ACTION6,
    ANIM_ACTION7,
    ANIM_IDLE1,
    // Equals 8, with ANIM_IDLE1 at 7. It fixes the size of priestess2_moves, so a row left out
    // there compiles and leaves the last entry without a name or a move.
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName priestess2_moves[NUM_ANIMS] = {
    {"priestess2_move_c_action1", &priestess2_move_c_action1},
    {"priestess2_move_c_action2", &priestess2_move_c_action2},
    {"priestess2_move_c_action3", &priestess2_move_c_action3},
    {"priestess2_move_c_action4", &priestess2_move_c_action4},
    {"priestess2_move_c_action5", &priestess2_move_c_action5},
    {"priestess2_move_c_action6", &priestess2_move_c_action6},
    {"priestess2_move_c_action7", &priestess2_move_c_action7},
    {"priestess2_move_c_idle1", &priestess2_move_c_idle1},
};
// A different model from the one character_highpriestess uses. Frame numbers do not carry over
// between the two: frame 327 opens a shared stretch there and lies in the middle of action6 here.
const classfiles_s priestess2_files("models/monsters/highpriestess/pod_scene/tris.fm", priestess2_moves);

// The second column is an id from this file's enum. The other characters use the same id names
// with other values, such as 17 for the first idle of character_highpriestess against 7 here, so
// rows copied between them compile but depend on the enum beside them.
const c_msg_s priestess2_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT}, {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT}, {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT}, {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT}, {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
};

// The box reaches 38 both up and down from the origin, 76 high in all, against 64 for
// character_highpriestess, with the same width of 32. The class id must be her own, as the two
// priestesses are separate classes.
const c_class_s priestess2_class = {
    .classname = "character_highpriestess2",
    .class_id = CID_C_HIGHPRIESTESS2,
    .start = C_CHARACTER,
    .mins = {-16, -16, -38},
    .maxs = {16, 16, 38},
    .scale = 0,
    .receiver = "priestess2_c_anims",
    .files = &priestess2_files,
    .msgs = priestess2_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Hands over a record with static lifetime, as are the tables it points to, so pointers kept from
// it remain valid for the whole run.
void Priestess2CStaticsInit() { C_InitClass(priestess2_class); }
