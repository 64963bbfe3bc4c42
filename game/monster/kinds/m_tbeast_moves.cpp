// The trial beast's moves as constant data, by animation id, with the
// frame deeds of each; its model and its sound files.
#include "m_tbeast_local.h"

namespace tbeast {

namespace {

// Slots 10 and 18 play nothing.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/tbeast/roar.wav",
    "monsters/tbeast/roar2.wav",
    "monsters/tbeast/snort1.wav",
    "monsters/tbeast/snort2.wav",
    "monsters/tbeast/step1.wav",
    "monsters/tbeast/step2.wav",
    "monsters/tbeast/land.wav",
    "monsters/tbeast/growl1.wav",
    "monsters/tbeast/growl2.wav",
    "monsters/tbeast/growl3.wav",
    nullptr,
    "monsters/tbeast/slam.wav",
    "monsters/tbeast/snatch.wav",
    "monsters/tbeast/chomp.wav",
    "monsters/tbeast/tear1.wav",
    "monsters/tbeast/tear2.wav",
    "monsters/tbeast/throw.wav",
    "monsters/tbeast/catch.wav",
    nullptr,
    "monsters/tbeast/pain1.wav",
    "monsters/tbeast/pain2.wav",
    "monsters/tbeast/die.wav",
    "aldwin/bdeath1.wav",
    "aldwin/bdeath2.wav",
    "aldwin/bdeath3.wav",
    "player/falldeath1.wav",
};

// The snatch is tried one frame before the bite, at the same mouth point. If tbeast_check_snatch
// takes a victim it switches to the held version of this move, which picks up at frame 3, so the
// bite on frame 3 is for the case where nothing was caught. The height 108 does double duty:
// tbeast_check_snatch compares it to choose ANIM_BITEUP_SFIN, so a new height here without the
// same change there would send the beast into the low bite's hold.
const animframe_s tbeast_frames_biteup[] = {
    F(0, ai_charge2, 0, tbeast_growl),
    F(1, ai_charge2),
    FM(2, tbeast_check_snatch, 150, 0, 108, nullptr, 0, nullptr),
    FM(3, tbeastbite, 150, 0, 108, nullptr, 0, nullptr),
    F(4),
    F(5),
    F(6),
    F(7),
    F(8),
};
// The height 36 matches neither of the two heights tbeast_check_snatch tests for, so a catch on
// frame 12 falls through to ANIM_BITELOW_SFIN, which goes on from frame 13. The beast charges on
// frames 9 to 11 and has no movement function from the snatch onward.
const animframe_s tbeast_frames_bitelow[] = {
    F(9, ai_charge2),
    F(10, ai_charge2),
    F(11, ai_charge2),
    FM(12, tbeast_check_snatch, 150, 0, 36, nullptr, 0, nullptr),
    FM(13, tbeastbite, 150, 0, 36, nullptr, 0, nullptr),
    F(14),
    F(15),
    F(16),
    F(17),
    F(18),
    F(19),
};
// TB_CheckJump starts this bite for a near enemy more than 204 units above the beast's origin. The
// height 236 is also the key by which tbeast_check_snatch picks ANIM_BITEUP2_SFIN, so the two must
// be changed together.
const animframe_s tbeast_frames_biteup2[] = {
    F(20, ai_charge2),
    F(21, ai_charge2),
    FM(22, tbeast_check_snatch, 118, 0, 236, nullptr, 0, nullptr),
    FM(23, tbeastbite, 118, 0, 236, nullptr, 0, nullptr),
    F(24),
    F(25),
    F(26),
    F(27),
};
// The gibs on frame 116 depend on self->wait: tbeast_gibs returns at once while it is zero, and
// tbeast_gore_toy stores the victim's material there.
const animframe_s tbeast_frames_eating_twitch[] = {
    F(114), F(115), F(116, nullptr, 0, tbeast_gibs), F(117), F(118), F(119, nullptr, 0, tbeast_snort), F(120), F(121),
};
const animframe_s tbeast_frames_eating[] = {
    F(122), F(123, nullptr, 0, tbeast_gibs), F(124), F(125, nullptr, 0, tbeast_snort), F(126), F(127),
};
// tbeast_done_gore starts this move when a snatch is over, so the gibs on frames 131 and 135 are
// drawn for the material that the gore has just stored.
const animframe_s tbeast_frames_eatdown[] = {
    F(128),
    F(129),
    F(130),
    F(131, nullptr, 0, tbeast_gibs),
    F(132),
    F(133),
    F(134),
    F(135, nullptr, 0, tbeast_gibs),
    F(136),
    F(137),
    F(138, nullptr, 0, tbeast_snort),
    F(139),
    F(140),
};
// The distances are uneven so that the ground speed follows the gait: over the 18 frames they add
// up to 372 units. The array is constexpr because the two turning walks are built from it at
// compile time, so a step or sound changed here changes in both turns as well.
constexpr animframe_s tbeast_frames_walk[] = {
    F(247, tbeast_run_think, 32, tbeast_footstep),
    F(248, tbeast_run_think, 16),
    F(249, tbeast_run_think, 32),
    F(250, tbeast_run_think, 24),
    F(251, tbeast_run_think, 20),
    F(252, tbeast_run_think, 16, tbeast_growl),
    F(253, tbeast_run_think, 20),
    F(254, tbeast_run_think, 16),
    F(255, tbeast_run_think, 20),
    F(256, tbeast_run_think, 32),
    F(257, tbeast_run_think, 28, tbeast_footstep),
    F(258, tbeast_run_think, 12),
    F(259, tbeast_run_think, 16),
    F(260, tbeast_run_think, 16),
    F(261, tbeast_run_think, 16, tbeast_snort),
    F(262, tbeast_run_think, 16),
    F(263, tbeast_run_think, 16),
    F(264, tbeast_run_think, 24),
};
// The turning walks take the walk's steps over their own frames.
constexpr auto tbeast_frames_walkleft = FramesFrom(tbeast_frames_walk, 283);
// Eighteen walk frames counted from 283 end at 300, which is why the right turn begins at 301 and
// ends at 318. A frame added to the walk would make the two ranges run into each other.
constexpr auto tbeast_frames_walkrt = FramesFrom(tbeast_frames_walk, 301);
// Both jumps fly alike once off the ground.
constexpr auto tbeast_frames_flight = Frames(FrameRun<3>(F(148)), FrameRun<5>(F(151, nullptr, 0, tbeast_check_landed)));
// Frames 141 to 146 wind up and 147 leaps, with the same 250 and 400 that TB_CheckJump uses for
// its lower jump. The first three flight frames, 148 to 150, have no landing check, so the beast
// is not taken for landed while it is still leaving the ground; the check runs from 151 to 155.
constexpr auto tbeast_frames_jump = Frames(F(141, nullptr, 0, tbeast_growl), FrameRun<5>(F(142)),
                                           FM(147, tbeast_leap, 250, 0, 400, nullptr, 0, nullptr),
                                           tbeast_frames_flight);
// The same poses as the jump, but frame 147 runs tbeast_apply_jump in place of a leap with fixed
// numbers. TB_CheckJump writes move_dir before it starts this animation, with 250 forward and 400
// up or 300 and 600, so another caller has to fill move_dir first too.
constexpr auto tbeast_frames_forced_jump = Frames(FrameRun<6>(F(141)), F(147, nullptr, 0, tbeast_apply_jump),
                                                  tbeast_frames_flight);
// A single frame whose move has no end callback: leaving the air depends on the landing check made
// here.
const animframe_s tbeast_frames_inair[] = {
    F(156, nullptr, 0, tbeast_check_landed),
};
const animframe_s tbeast_frames_land[] = {
    F(157, nullptr, 0, tbeast_land), F(158), F(159, nullptr, 0, tbeast_snort), F(160), F(161), F(162), F(163),
};
// The same pose as the plain fall with a landing check of its own, which keeps the fall after a
// gore apart from the one that ends in an ordinary landing.
const animframe_s tbeast_frames_ginair[] = {
    F(156, nullptr, 0, tbeast_gcheck_landed),
};
const animframe_s tbeast_frames_stand[] = {
    F(233, ai_stand), F(234, ai_stand), F(235, ai_stand, 0, tbeast_snort),
    F(236, ai_stand), F(237, ai_stand), F(238, ai_stand),
    F(239, ai_stand), F(240, ai_stand), F(241, ai_stand),
    F(242, ai_stand), F(243, ai_stand), F(244, ai_stand, 0, tbeast_snort),
    F(245, ai_stand), F(246, ai_stand),
};
// Seven frames from 233, one at 240 and six from 241 give the 14 poses of the stand, 233 to 246,
// with tbeast_check_mood run on each in place of ai_stand.
constexpr auto    tbeast_frames_delay = Frames(FrameRun<7>(F(233, tbeast_check_mood)),
                                               F(240, tbeast_check_mood, 0, tbeast_snort),
                                               FrameRun<6>(F(241, tbeast_check_mood)));
// Twenty frames, 69 to 88, with no deeds on them; the end callback does the rest.
constexpr auto    tbeast_frames_die = FrameRun<20>(F(69));
// The numbers are out of order on purpose: the list gives the order of play, which is not the
// order of the frames in the model. Each frame from 38 to 68 appears once, 31 in all, so sorting
// the list would scramble the fall.
const animframe_s tbeast_frames_die_norm[] = {
    F(38), F(49), F(60), F(63), F(64), F(65), F(66), F(67), F(68), F(39), F(40), F(41), F(42), F(43), F(44), F(45),
    F(46), F(47), F(48), F(50), F(51), F(52), F(53), F(54), F(55), F(56), F(57), F(58), F(59), F(61), F(62),
};
// The charge is the quick charge after a run-up with a roar.
constexpr animframe_s tbeast_frames_quick_charge[] = {
    F(28, tbeast_charge, 32),
    F(29, tbeast_charge, 16),
    F(30, tbeast_charge, 32, tbeast_footstep),
    F(31, tbeast_charge, 24),
    F(32, tbeast_charge, 20),
    F(33, tbeast_charge, 16),
    F(34, tbeast_charge, 20),
    F(35, tbeast_charge, 16, tbeast_footstep),
    F(36, tbeast_charge, 20),
    F(37, tbeast_charge, 32),
    F(28, tbeast_charge, 28),
    F(29, tbeast_charge, 12),
    F(30, tbeast_charge, 16, tbeast_footstep),
    F(31, tbeast_charge, 16),
    F(32, tbeast_charge, 16),
    F(33, tbeast_charge, 16, tbeast_growl),
    F(34, tbeast_charge, 16),
    F(35, tbeast_charge, 24, tbeast_footstep),
    F(36, tbeast_charge, 32),
    F(37, tbeast_charge, 16),
    F(28, tbeast_charge, 32),
    F(29, tbeast_charge, 24),
    F(30, tbeast_charge, 20, tbeast_footstep),
    F(31, tbeast_charge, 16),
    F(32, tbeast_charge, 20),
    F(33, tbeast_charge, 16),
    F(34, tbeast_charge, 20),
    F(35, tbeast_charge, 32, tbeast_footstep),
    F(36, tbeast_charge, 28),
    F(37, tbeast_charge, 12),
    F(28, tbeast_charge, 16, tbeast_snort),
    F(29, tbeast_charge, 16),
    F(30, tbeast_charge, 16, tbeast_footstep),
    F(31, tbeast_charge, 16),
    F(32, tbeast_charge, 16),
    F(33, tbeast_charge, 24),
    F(34, tbeast_charge, 32),
    F(35, tbeast_charge, 16, tbeast_footstep),
    F(36, tbeast_charge, 32),
    F(37, tbeast_charge, 24),
    F(28, tbeast_charge, 20),
    F(29, tbeast_charge, 16),
    F(30, tbeast_charge, 20, tbeast_footstep),
    F(31, tbeast_charge, 16),
    F(32, tbeast_charge, 20),
    F(33, tbeast_charge, 32),
    F(34, tbeast_charge, 28),
    F(35, tbeast_charge, 12, tbeast_footstep),
    F(36, tbeast_charge, 16),
    F(37, tbeast_charge, 24, tbeast_walkorder),
};
// This makes 75 frames: one with the short roar, 24 of run-up and the 50 of the quick charge,
// which is frames 28 to 37 played five times over. The run-up has none of the knockdown deeds of
// the full roar. Since the quick charge is copied in, its last frame brings its own call of
// tbeast_walkorder, which both moves also name as their end callback.
constexpr auto    tbeast_frames_charge = Frames(F(164, nullptr, 0, tbeast_roar_short), FrameRun<24>(F(166), 2),
                                                tbeast_frames_quick_charge);
// The roar starts on frame 164, but players are at risk later: nine frames between 173 and 186 run
// tbeast_roar_knockdown, with gaps between them. From 187 to 213 the move plays out with no deeds.
const animframe_s tbeast_frames_roar[] = {
    F(164, nullptr, 0, tbeast_roar),
    F(165),
    F(166),
    F(167),
    F(168),
    F(169),
    F(170),
    F(171),
    F(172),
    F(173, nullptr, 0, tbeast_roar_knockdown),
    F(174, nullptr, 0, tbeast_roar_knockdown),
    F(175, nullptr, 0, tbeast_roar_knockdown),
    F(176),
    F(177, nullptr, 0, tbeast_roar_knockdown),
    F(178, nullptr, 0, tbeast_roar_knockdown),
    F(179),
    F(180, nullptr, 0, tbeast_roar_knockdown),
    F(181, nullptr, 0, tbeast_roar_knockdown),
    F(182),
    F(183, nullptr, 0, tbeast_roar_knockdown),
    F(184),
    F(185),
    F(186, nullptr, 0, tbeast_roar_knockdown),
    F(187),
    F(188),
    F(189),
    F(190),
    F(191),
    F(192),
    F(193),
    F(194),
    F(195),
    F(196),
    F(197),
    F(198),
    F(199),
    F(200),
    F(201),
    F(202),
    F(203),
    F(204),
    F(205),
    F(206),
    F(207),
    F(208),
    F(209),
    F(210),
    F(211),
    F(212),
    F(213),
};
// The beast bites on the move. Frames 268 and 278 carry tbeast_run_think and its 36 units next to
// the bite, so the walk does not falter there; 18 frames of 36 ask for 648 units in all. The reach
// is 224 against 150 for the standing bite, and no snatch is tried, so this move does not lead
// into a hold.
const animframe_s tbeast_frames_walkatk[] = {
    F(265, tbeast_run_think, 36, tbeast_footstep),
    F(266, tbeast_run_think, 36),
    F(267, tbeast_run_think, 36),
    FM(268, tbeastbite, 224, -4, 72, tbeast_run_think, 36, nullptr),
    F(269, tbeast_run_think, 36, tbeast_growl),
    F(270, tbeast_run_think, 36),
    F(271, tbeast_run_think, 36),
    F(272, tbeast_run_think, 36),
    F(273, tbeast_run_think, 36),
    F(274, tbeast_run_think, 36),
    F(275, tbeast_run_think, 36, tbeast_footstep),
    F(276, tbeast_run_think, 36),
    F(277, tbeast_run_think, 36),
    FM(278, tbeastbite, 224, 16, 72, tbeast_run_think, 36, nullptr),
    F(279, tbeast_run_think, 36),
    F(280, tbeast_run_think, 36),
    F(281, tbeast_run_think, 36, tbeast_growl),
    F(282, tbeast_run_think, 36),
};
// A ram into a pillar can start this. The beast reels back on walk frames taken in falling order,
// with negative distances that add up to 292 units, then sways on the spot from frame 214 to 232.
const animframe_s tbeast_frames_stun[] = {
    F(264, ai_move, -40),
    F(262, ai_move, -32),
    F(260, ai_move, -32, tbeast_footstep),
    F(259, ai_move, -12),
    F(257, ai_move, -28),
    F(255, ai_move, -52),
    F(254, ai_move, -36, tbeast_footstep),
    F(252, ai_move, -36),
    F(250, ai_move, -24),
    F(214),
    F(215),
    F(216),
    F(217),
    F(218),
    F(219),
    F(220, nullptr, 0, tbeast_snort),
    F(221),
    F(222),
    F(223),
    F(224),
    F(225),
    F(226),
    F(227),
    F(228),
    F(229),
    F(230),
    F(231),
    F(232),
};
// Each frame up to 158 puts the victim at a new point, because a held victim has no speed of its
// own and would hang in the air on a frame without an offset. After the shake on 94 to 113 the
// landing poses run backwards, 161 to 158, to rear up for the throw. tbeast_toy_ofs takes 96 off
// the first number and 32 off the last, so the final 148, 0, 216 is 52 ahead and 184 up. The
// frames after the throw place nothing, since the victim is then flying.
const animframe_s tbeast_frames_snatch[] = {
    FM(94, tbeast_toy_ofs, 164, -16, 94, nullptr, 0, nullptr),
    FM(95, tbeast_toy_ofs, 152, -68, 60, nullptr, 0, nullptr),
    FM(96, tbeast_toy_ofs, 112, -88, 56, nullptr, 0, tbeast_anger_sound),
    FM(97, tbeast_toy_ofs, 104, -80, 64, nullptr, 0, nullptr),
    FM(98, tbeast_toy_ofs, 128, -64, 80, nullptr, 0, nullptr),
    FM(99, tbeast_toy_ofs, 160, -16, 84, nullptr, 0, nullptr),
    FM(100, tbeast_toy_ofs, 152, 104, 112, nullptr, 0, tbeast_anger_sound),
    FM(101, tbeast_toy_ofs, 128, 116, 128, nullptr, 0, nullptr),
    FM(102, tbeast_toy_ofs, 136, 124, 132, nullptr, 0, nullptr),
    FM(103, tbeast_toy_ofs, 160, 48, 124, nullptr, 0, nullptr),
    FM(104, tbeast_toy_ofs, 168, -56, 98, nullptr, 0, tbeast_anger_sound),
    FM(105, tbeast_toy_ofs, 136, -100, 56, nullptr, 0, nullptr),
    FM(106, tbeast_toy_ofs, 104, -96, 52, nullptr, 0, nullptr),
    FM(107, tbeast_toy_ofs, 88, -92, 49, nullptr, 0, nullptr),
    FM(108, tbeast_toy_ofs, 96, -88, 64, nullptr, 0, tbeast_anger_sound),
    FM(109, tbeast_toy_ofs, 126, -80, 64, nullptr, 0, nullptr),
    FM(110, tbeast_toy_ofs, 142, -56, 53, nullptr, 0, nullptr),
    FM(111, tbeast_toy_ofs, 146, -18, 34, nullptr, 0, tbeast_anger_sound),
    FM(112, tbeast_toy_ofs, 136, 24, 16, nullptr, 0, nullptr),
    FM(113, tbeast_toy_ofs, 120, 48, -8, nullptr, 0, nullptr),
    FM(161, tbeast_toy_ofs, 96, -32, 8, nullptr, 0, tbeast_anger_sound),
    FM(160, tbeast_toy_ofs, 128, -34, 12, nullptr, 0, tbeast_anger_sound),
    FM(159, tbeast_toy_ofs, 164, 0, 128, nullptr, 0, tbeast_anger_sound),
    FM(158, tbeast_toy_ofs, 148, 0, 216, nullptr, 0, tbeast_throw_toy),
    F(159),
    F(141),
    F(142),
    F(143),
};
const animframe_s tbeast_frames_ready_catch[] = {
    F(144),
};
// tbeast_gore_toy gets the distance as its lift. The 150 and the zeros gore a victim that is low
// enough; the -1 on frame 151 is the last chance and takes it at whatever height it is.
const animframe_s tbeast_frames_catch[] = {
    F(145),
    F(146, tbeast_gore_toy, 150),
    F(147, tbeast_gore_toy, 0),
    F(148, tbeast_gore_toy, 0),
    F(149, tbeast_gore_toy, 0),
    F(150, tbeast_gore_toy, 0),
    F(151, tbeast_gore_toy, -1),
    F(152),
    F(153),
    F(154),
};
// Goes on from the snatch on frame 2. The offsets draw the victim in from 200 to 152 and down from
// 132 to 72, so that the shake can start from there.
const animframe_s tbeast_frames_biteup_sfin[] = {
    FM(3, tbeast_toy_ofs, 200, 0, 132, nullptr, 0, tbeast_anger_sound),
    FM(4, tbeast_toy_ofs, 176, -4, 96, nullptr, 0, nullptr),
    FM(5, tbeast_toy_ofs, 160, -12, 80, nullptr, 0, nullptr),
    FM(6, tbeast_toy_ofs, 152, -4, 72, nullptr, 0, nullptr),
};
// Goes on from frame 12, where the low bite caught its victim, and keeps it near the ground, at 54
// to 64 before the 32 is taken off.
const animframe_s tbeast_frames_bitelow_sfin[] = {
    FM(13, tbeast_toy_ofs, 216, 0, 64, nullptr, 0, nullptr),
    FM(14, tbeast_toy_ofs, 208, 0, 62, nullptr, 0, tbeast_anger_sound),
    FM(15, tbeast_toy_ofs, 196, 0, 56, nullptr, 0, nullptr),
    FM(16, tbeast_toy_ofs, 184, 0, 54, nullptr, 0, nullptr),
    FM(17, tbeast_toy_ofs, 176, 2, 60, nullptr, 0, tbeast_anger_sound),
    FM(18, tbeast_toy_ofs, 178, 10, 64, nullptr, 0, nullptr),
};
// The same four offsets as for the lower of the two upward bites, on frames 23 to 26. They are
// separate copies, so a change to one does not reach the other.
const animframe_s tbeast_frames_biteup2_sfin[] = {
    FM(23, tbeast_toy_ofs, 200, 0, 132, nullptr, 0, tbeast_anger_sound),
    FM(24, tbeast_toy_ofs, 176, -4, 96, nullptr, 0, nullptr),
    FM(25, tbeast_toy_ofs, 160, -12, 80, nullptr, 0, nullptr),
    FM(26, tbeast_toy_ofs, 152, -4, 72, nullptr, 0, nullptr),
};

// The second argument is the end callback, which chooses what follows when the frames run out. The
// bites go to tbeast_pause, but a caught victim takes the beast out of them before that.
const animmove_s tbeast_move_biteup = Move(tbeast_frames_biteup, tbeast_pause);
const animmove_s tbeast_move_bitelow = Move(tbeast_frames_bitelow, tbeast_pause);
const animmove_s tbeast_move_biteup2 = Move(tbeast_frames_biteup2, tbeast_pause);
// The three eating moves end in the same tbeast_eatorder, so the choice between twitching, eating
// and going on is made in one place.
const animmove_s tbeast_move_eating_twitch = Move(tbeast_frames_eating_twitch, tbeast_eatorder);
const animmove_s tbeast_move_eating = Move(tbeast_frames_eating, tbeast_eatorder);
const animmove_s tbeast_move_eatdown = Move(tbeast_frames_eatdown, tbeast_eatorder);
const animmove_s tbeast_move_walk = Move(tbeast_frames_walk, tbeast_walkorder);
const animmove_s tbeast_move_walkleft = Move(tbeast_frames_walkleft, tbeast_walkorder);
const animmove_s tbeast_move_walkrt = Move(tbeast_frames_walkrt, tbeast_walkorder);
const animmove_s tbeast_move_jump = Move(tbeast_frames_jump, tbeast_inair);
const animmove_s tbeast_move_forced_jump = Move(tbeast_frames_forced_jump, tbeast_inair);
// With no end callback here, a failed landing check leaves the beast in this move.
const animmove_s tbeast_move_inair = Move(tbeast_frames_inair, nullptr);
const animmove_s tbeast_move_land = Move(tbeast_frames_land, tbeast_pause);
const animmove_s tbeast_move_ginair = Move(tbeast_frames_ginair, nullptr);
// The same landing, after a gore in the air.
const animmove_s tbeast_move_gland = Move(tbeast_frames_land, tbeast_done_gore);
const animmove_s tbeast_move_stand = Move(tbeast_frames_stand, tbeast_standorder);
const animmove_s tbeast_move_delay = Move(tbeast_frames_delay, tbeast_pause);
const animmove_s tbeast_move_die = Move(tbeast_frames_die, tbeast_dead);
const animmove_s tbeast_move_die_norm = Move(tbeast_frames_die_norm, tbeast_dead);
const animmove_s tbeast_move_charge = Move(tbeast_frames_charge, tbeast_walkorder);
const animmove_s tbeast_move_roar = Move(tbeast_frames_roar, tbeast_pause);
const animmove_s tbeast_move_walkatk = Move(tbeast_frames_walkatk, tbeast_pause);
const animmove_s tbeast_move_stun = Move(tbeast_frames_stun, tbeast_pause);
// The snatch and the wait after it share an end callback, which either starts the one-frame wait
// again or goes on to the catch. That repetition is the whole waiting loop.
const animmove_s tbeast_move_snatch = Move(tbeast_frames_snatch, tbeast_ready_catch);
const animmove_s tbeast_move_ready_catch = Move(tbeast_frames_ready_catch, tbeast_ready_catch);
// After the catch the beast may still be off the ground from its lunge, so the move ends in
// tbeast_ginair and not in a standing order.
const animmove_s tbeast_move_catch = Move(tbeast_frames_catch, tbeast_ginair);
// The three held bites differ in where the victim hangs, and all meet in tbeast_go_snatch, which
// starts the shake.
const animmove_s tbeast_move_biteup_sfin = Move(tbeast_frames_biteup_sfin, tbeast_go_snatch);
const animmove_s tbeast_move_bitelow_sfin = Move(tbeast_frames_bitelow_sfin, tbeast_go_snatch);
const animmove_s tbeast_move_biteup2_sfin = Move(tbeast_frames_biteup2_sfin, tbeast_go_snatch);
const animmove_s tbeast_move_quick_charge = Move(tbeast_frames_quick_charge, tbeast_walkorder);

// The index is the animation id, so the rows must stand in the order of the ANIM values. Rows in
// excess of NUM_ANIMS do not compile, but too few would leave null moves at the end without a
// word. The three held bites must stay next to each other, because HoldMove tests them as one
// range of ids.
const MoveName tbeast_moves[NUM_ANIMS] = {
    {"tbeast_move_biteup", &tbeast_move_biteup},
    {"tbeast_move_bitelow", &tbeast_move_bitelow},
    {"tbeast_move_biteup2", &tbeast_move_biteup2},
    {"tbeast_move_eating_twitch", &tbeast_move_eating_twitch},
    {"tbeast_move_eating", &tbeast_move_eating},
    {"tbeast_move_eatdown", &tbeast_move_eatdown},
    {"tbeast_move_walk", &tbeast_move_walk},
    {"tbeast_move_walkleft", &tbeast_move_walkleft},
    {"tbeast_move_walkrt", &tbeast_move_walkrt},
    {"tbeast_move_jump", &tbeast_move_jump},
    {"tbeast_move_forced_jump", &tbeast_move_forced_jump},
    {"tbeast_move_inair", &tbeast_move_inair},
    {"tbeast_move_land", &tbeast_move_land},
    {"tbeast_move_ginair", &tbeast_move_ginair},
    {"tbeast_move_gland", &tbeast_move_gland},
    {"tbeast_move_stand", &tbeast_move_stand},
    {"tbeast_move_delay", &tbeast_move_delay},
    {"tbeast_move_die", &tbeast_move_die},
    {"tbeast_move_die_norm", &tbeast_move_die_norm},
    {"tbeast_move_charge", &tbeast_move_charge},
    {"tbeast_move_roar", &tbeast_move_roar},
    {"tbeast_move_walkatk", &tbeast_move_walkatk},
    {"tbeast_move_stun", &tbeast_move_stun},
    {"tbeast_move_snatch", &tbeast_move_snatch},
    {"tbeast_move_ready_catch", &tbeast_move_ready_catch},
    {"tbeast_move_catch", &tbeast_move_catch},
    {"tbeast_move_biteup_sfin", &tbeast_move_biteup_sfin},
    {"tbeast_move_bitelow_sfin", &tbeast_move_bitelow_sfin},
    {"tbeast_move_biteup2_sfin", &tbeast_move_biteup2_sfin},
    {"tbeast_move_quick_charge", &tbeast_move_quick_charge},
};

}  // namespace

// Ties the model, the moves and the sounds together. Both arrays are local to this source, so this
// object is how other code gets at them. A const at namespace level is itself local unless a
// declaration seen earlier makes it extern.
const classfiles_s tbeast_files("models/monsters/beast/tris.fm", tbeast_moves, SoundNames);

}  // namespace tbeast
