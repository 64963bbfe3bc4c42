// The player's and the chicken's animation moves: their frames with the
// frame functions they run. Model frame numbers run on through the moves,
// as the forged player model numbers its frames.
#include "p_local.h"

// Holds constant tables that tie each model frame to the functions run on it, and wraps each table
// in a move that other code can play by name. A PF row gives a frame number, then an action
// function with its number, then a last function; a PFM row puts a move function and three values
// ahead of those. PMove joins a table to an update function, the upper-body one for the first part
// of the file and the lower-body one for most of the rest. No state is kept here, so behaviour
// changes only by editing rows.
static const panimframe_s player_move_frames_spellfireball[] = {
    PF(0, PlayerActionHandFXStart, 1), PF(1), PF(2, PlayerActionSpellFireball), PF(3), PF(4), PF(5), PF(6),
};
// The call passes no frame count, so a row can be added to the table without touching this line. A
// const at namespace scope has internal linkage in C++ unless an extern declaration comes first,
// so a new move that other files use needs one as well.
const panimmove_s player_move_spellfireball = PMove(player_move_frames_spellfireball, PlayerAnimUpperUpdate);

// The blast call sits on frame 9, the third of seven, the same place the fireball has in its move.
// No row here starts a hand effect, unlike the fireball's first frame.
static const panimframe_s player_move_frames_spellblast[] = {
    PF(7), PF(8), PF(9, PlayerActionSpellBlast), PF(10), PF(11), PF(12), PF(13),
};
const panimmove_s player_move_spellblast = PMove(player_move_frames_spellblast, PlayerAnimUpperUpdate);

// Three calls follow each other on frames 16, 17 and 18 with -1, no number and 1, so the number
// tells them apart. The hand effect starts two frames before the first of them.
static const panimframe_s player_move_frames_spellarray[] = {
    PF(14, PlayerActionHandFXStart, 2),
    PF(15),
    PF(16, PlayerActionSpellArray, -1),
    PF(17, PlayerActionSpellArray),
    PF(18, PlayerActionSpellArray, 1),
    PF(19),
    PF(20),
    PF(21),
    PF(22),
    PF(23),
};
const panimmove_s player_move_spellarray = PMove(player_move_frames_spellarray, PlayerAnimUpperUpdate);

// The create call must come before the charge calls, which work on its sphere. The charge numbers
// 1, 2 and 3 fall on frames 25, 27 and 29, with a plain frame after each.
static const panimframe_s player_move_frames_spellspherestart[] = {
    PF(24, PlayerActionSpellSphereCreate),
    PF(25, PlayerActionSpellSphereCharge, 1),
    PF(26),
    PF(27, PlayerActionSpellSphereCharge, 2),
    PF(28),
    PF(29, PlayerActionSpellSphereCharge, 3),
    PF(30),
};
const panimmove_s player_move_spellspherestart = PMove(player_move_frames_spellspherestart, PlayerAnimUpperUpdate);

// The number 4 carries on from the 1 to 3 of the start move. With the call on the second of two
// frames, each pass through this move makes one charge call.
static const panimframe_s player_move_frames_spellspherecharge[] = {
    PF(31),
    PF(32, PlayerActionSpellSphereCharge, 4),
};
const panimmove_s player_move_spellspherecharge = PMove(player_move_frames_spellspherecharge, PlayerAnimUpperUpdate);

// The release comes on the second frame and the trail end two frames later, on the last. A row
// added between them would lengthen the trail by a frame.
static const panimframe_s player_move_frames_spellspherefire1[] = {
    PF(33),
    PF(34, PlayerActionSpellSphereRelease),
    PF(35),
    PF(36, PlayerActionTrailEnd),
};
const panimmove_s player_move_spellspherefire1 = PMove(player_move_frames_spellspherefire1, PlayerAnimUpperUpdate);

// Same layout as the first fire move, four frames on: release on 38, trail end on 40. A timing
// change to one of the two has to be copied to keep them alike.
static const panimframe_s player_move_frames_spellspherefire2[] = {
    PF(37),
    PF(38, PlayerActionSpellSphereRelease),
    PF(39),
    PF(40, PlayerActionTrailEnd),
};
const panimmove_s player_move_spellspherefire2 = PMove(player_move_frames_spellspherefire2, PlayerAnimUpperUpdate);

// Again four frames with the release second and the trail end last, here 42 and 44.
static const panimframe_s player_move_frames_spellspherefire3[] = {
    PF(41),
    PF(42, PlayerActionSpellSphereRelease),
    PF(43),
    PF(44, PlayerActionTrailEnd),
};
const panimmove_s player_move_spellspherefire3 = PMove(player_move_frames_spellspherefire3, PlayerAnimUpperUpdate);

// This one drops the lead-in frame of the other three fire moves, so the release is on the first
// frame. The trail end still follows two frames later, on 47.
static const panimframe_s player_move_frames_spellspherefire4[] = {
    PF(45, PlayerActionSpellSphereRelease),
    PF(46),
    PF(47, PlayerActionTrailEnd),
};
const panimmove_s player_move_spellspherefire4 = PMove(player_move_frames_spellspherefire4, PlayerAnimUpperUpdate);

// The call on frame 50 is PlayerActionSpellBigBall, the same function the bigball move uses. A
// change to that function therefore shows in both moves.
static const panimframe_s player_move_frames_spellripper[] = {
    PF(48), PF(49), PF(50, PlayerActionSpellBigBall), PF(51), PF(52), PF(53), PF(54),
};
const panimmove_s player_move_spellripper = PMove(player_move_frames_spellripper, PlayerAnimUpperUpdate);

// Four plain frames lead up to the call on 59, against two in the ripper move, so the shared
// function runs later in this longer animation.
static const panimframe_s player_move_frames_spellbigball[] = {
    PF(55), PF(56), PF(57), PF(58), PF(59, PlayerActionSpellBigBall), PF(60), PF(61), PF(62), PF(63), PF(64),
};
const panimmove_s player_move_spellbigball = PMove(player_move_frames_spellbigball, PlayerAnimUpperUpdate);

// Hand effect 5 starts on frame 65 and the firewall call follows two frames later, the same gap as
// in the fireball and array moves. The other nine frames run no function of their own.
static const panimframe_s player_move_frames_spellfirewall[] = {
    PF(65, PlayerActionHandFXStart, 5),
    PF(66),
    PF(67, PlayerActionSpellFirewall),
    PF(68),
    PF(69),
    PF(70),
    PF(71),
    PF(72),
    PF(73),
    PF(74),
    PF(75),
    PF(76),
};
const panimmove_s player_move_spellfirewall = PMove(player_move_frames_spellfirewall, PlayerAnimUpperUpdate);

// Neither row names a function, so these two frames only show the pose change; sound and trail
// belong to the draw moves below.
static const panimframe_s player_move_frames_bowready[] = {
    PF(77),
    PF(78),
};
const panimmove_s player_move_bowready = PMove(player_move_frames_bowready, PlayerAnimUpperUpdate);

// The ready sound comes on the first frame and the trail on the second. The phoenix version below
// has the same three-frame shape and differs in its trail function alone.
static const panimframe_s player_move_frames_rrbowdrawarrow[] = {
    PF(79, PlayerActionBowReadySound),
    PF(80, PlayerActionRedRainBowTrailStart),
    PF(81),
};
const panimmove_s player_move_rrbowdrawarrow = PMove(player_move_frames_rrbowdrawarrow, PlayerAnimUpperUpdate);

// Three frames after the red rain draw move in numbering, with the sound on 82 and its own trail
// start on 83. Keep the two tables the same length so both bows draw at one pace.
static const panimframe_s player_move_frames_phbowdrawarrow[] = {
    PF(82, PlayerActionBowReadySound),
    PF(83, PlayerActionPhoenixBowTrailStart),
    PF(84),
};
const panimmove_s player_move_phbowdrawarrow = PMove(player_move_frames_phbowdrawarrow, PlayerAnimUpperUpdate);

// A single frame with no function, so holding the drawn arrow has no effect of its own. The trail
// begun in the draw move is ended in the fire move, not here.
static const panimframe_s player_move_frames_bowholdarrow[] = {
    PF(85),
};
const panimmove_s player_move_bowholdarrow = PMove(player_move_frames_bowholdarrow, PlayerAnimUpperUpdate);

// The shot is made on the very first frame, and the trail from the draw move ends on the third.
// Five plain frames, 89 to 93, then finish the motion.
static const panimframe_s player_move_frames_rrbowfire[] = {
    PF(86, PlayerActionRedRainBowAttack), PF(87), PF(88, PlayerActionTrailEnd), PF(89), PF(90), PF(91), PF(92), PF(93),
};
const panimmove_s player_move_rrbowfire = PMove(player_move_frames_rrbowfire, PlayerAnimUpperUpdate);

// Keeps the timing of the red rain shot: attack on 94, trail end on 96, then five plain frames.
// Only the attack function differs.
static const panimframe_s player_move_frames_phbowfire[] = {
    PF(94, PlayerActionPhoenixBowAttack),
    PF(95),
    PF(96, PlayerActionTrailEnd),
    PF(97),
    PF(98),
    PF(99),
    PF(100),
    PF(101),
};
const panimmove_s player_move_phbowfire = PMove(player_move_frames_phbowfire, PlayerAnimUpperUpdate);

// The refire check stands on all ten frames, so a new shot can be noticed at any point of the
// wait. The nullptr and 0 fill the action slot, because the last function is passed by position.
static const panimframe_s player_move_frames_bowholdready[] = {
    PF(102, nullptr, 0, PlayerActionCheckBowRefire), PF(103, nullptr, 0, PlayerActionCheckBowRefire),
    PF(104, nullptr, 0, PlayerActionCheckBowRefire), PF(105, nullptr, 0, PlayerActionCheckBowRefire),
    PF(106, nullptr, 0, PlayerActionCheckBowRefire), PF(107, nullptr, 0, PlayerActionCheckBowRefire),
    PF(108, nullptr, 0, PlayerActionCheckBowRefire), PF(109, nullptr, 0, PlayerActionCheckBowRefire),
    PF(110, nullptr, 0, PlayerActionCheckBowRefire), PF(111, nullptr, 0, PlayerActionCheckBowRefire),
};
const panimmove_s player_move_bowholdready = PMove(player_move_frames_bowholdready, PlayerAnimUpperUpdate);

// Two plain frames, as many as the ready move has, so lowering the bow takes as many frames as
// raising it.
static const panimframe_s player_move_frames_bowunready[] = {
    PF(112),
    PF(113),
};
const panimmove_s player_move_bowunready = PMove(player_move_frames_bowunready, PlayerAnimUpperUpdate);

// The attack call is already on the third frame, so raising the staff ends in a shot and needs no
// fire move for it.
static const panimframe_s player_move_frames_hellready[] = {
    PF(114),
    PF(115),
    PF(116, PlayerActionHellstaffAttack),
};
const panimmove_s player_move_hellready = PMove(player_move_frames_hellready, PlayerAnimUpperUpdate);

// The attack call is on the first of two frames, so a shot comes as soon as the move starts.
static const panimframe_s player_move_frames_hellfire1[] = {
    PF(117, PlayerActionHellstaffAttack),
    PF(118),
};
const panimmove_s player_move_hellfire1 = PMove(player_move_frames_hellfire1, PlayerAnimUpperUpdate);

// Here the call is on the second frame. If this move follows hellfire1, the two shots fall on
// frames 117 and 120, three frames apart.
static const panimframe_s player_move_frames_hellfire2[] = {
    PF(119),
    PF(120, PlayerActionHellstaffAttack),
};
const panimmove_s player_move_hellfire2 = PMove(player_move_frames_hellfire2, PlayerAnimUpperUpdate);

// Two plain frames with no attack call, so leaving the firing pose makes no shot.
static const panimframe_s player_move_frames_hellunready[] = {
    PF(121),
    PF(122),
};
const panimmove_s player_move_hellunready = PMove(player_move_frames_hellunready, PlayerAnimUpperUpdate);

// The spell call is on frame 126, the middle of seven, with three frames before it and three
// after.
static const panimframe_s player_move_frames_spelldefensive[] = {
    PF(123), PF(124), PF(125), PF(126, PlayerActionSpellDefensive), PF(127), PF(128), PF(129),
};
const panimmove_s player_move_spelldefensive = PMove(player_move_frames_spelldefensive, PlayerAnimUpperUpdate);

// The spell changes on frame 135, the sixth of nine, so the first five frames show the gesture
// before anything is different.
static const panimframe_s player_move_frames_spellchange[] = {
    PF(130), PF(131), PF(132), PF(133), PF(134), PF(135, PlayerActionSpellChange), PF(136), PF(137), PF(138),
};
const panimmove_s player_move_spellchange = PMove(player_move_frames_spellchange, PlayerAnimUpperUpdate);

// Three steps follow in order: a weapon change with 2, the glow start with 3, then a change with
// no number. The two changes are not the same call, so neither can stand in for the other.
static const panimframe_s player_move_frames_drawsword[] = {
    PF(139),
    PF(140),
    PF(141),
    PF(142, PlayerActionWeaponChange, 2),
    PF(143, PlayerActionStartStaffGlow, 3),
    PF(144, PlayerActionWeaponChange),
    PF(145),
    PF(146),
};
const panimmove_s player_move_drawsword = PMove(player_move_frames_drawsword, PlayerAnimUpperUpdate);

// The drawsword table eight frames on, with glow number 4 in place of 3. In the glow calls of this
// file 3 goes with the sword and 4 with the hellstaff.
static const panimframe_s player_move_frames_drawhell[] = {
    PF(147),
    PF(148),
    PF(149),
    PF(150, PlayerActionWeaponChange, 2),
    PF(151, PlayerActionStartStaffGlow, 4),
    PF(152, PlayerActionWeaponChange),
    PF(153),
    PF(154),
};
const panimmove_s player_move_drawhell = PMove(player_move_frames_drawhell, PlayerAnimUpperUpdate);

// One change call with no number, on the fifth of nine frames. Bows have no staff glow, so the
// middle step with 2 and the glow call of the staff moves are missing.
static const panimframe_s player_move_frames_drawbow[] = {
    PF(155), PF(156), PF(157), PF(158), PF(159, PlayerActionWeaponChange), PF(160), PF(161), PF(162), PF(163),
};
const panimmove_s player_move_drawbow = PMove(player_move_frames_drawbow, PlayerAnimUpperUpdate);

// Putting the sword away runs the draw steps with the glow first: it ends on 164, then come the
// change with 2 and the change without a number. The last three frames are plain.
static const panimframe_s player_move_frames_stowsword[] = {
    PF(164, PlayerActionEndStaffGlow, 3),
    PF(165, PlayerActionWeaponChange, 2),
    PF(166, PlayerActionWeaponChange),
    PF(167),
    PF(168),
    PF(169),
};
const panimmove_s player_move_stowsword = PMove(player_move_frames_stowsword, PlayerAnimUpperUpdate);

// The old glow is ended with 3 before the change with 2, and the new one started with 4 four
// frames after that end. Swapping the numbers would end a glow that was not the sword's.
static const panimframe_s player_move_frames_sword2hell[] = {
    PF(170), PF(171, PlayerActionEndStaffGlow, 3),   PF(172, PlayerActionWeaponChange, 2), PF(173),
    PF(174), PF(175, PlayerActionStartStaffGlow, 4), PF(176, PlayerActionWeaponChange),    PF(177),
};
const panimmove_s player_move_sword2hell = PMove(player_move_frames_sword2hell, PlayerAnimUpperUpdate);

// The sword is put away in the first three frames, with changes 2 and then 1. The final change
// comes on 188, eight frames after the last of these, to leave time for reaching the bow.
static const panimframe_s player_move_frames_sword2bow[] = {
    PF(178, PlayerActionEndStaffGlow, 3),
    PF(179, PlayerActionWeaponChange, 2),
    PF(180, PlayerActionWeaponChange, 1),
    PF(181),
    PF(182),
    PF(183),
    PF(184),
    PF(185),
    PF(186),
    PF(187),
    PF(188, PlayerActionWeaponChange),
    PF(189),
    PF(190),
    PF(191),
    PF(192),
};
const panimmove_s player_move_sword2bow = PMove(player_move_frames_sword2bow, PlayerAnimUpperUpdate);

// Row for row the stowsword table, except that the glow ended is number 4. All three calls fall in
// the first half of the move.
static const panimframe_s player_move_frames_stowhell[] = {
    PF(193, PlayerActionEndStaffGlow, 4),
    PF(194, PlayerActionWeaponChange, 2),
    PF(195, PlayerActionWeaponChange),
    PF(196),
    PF(197),
    PF(198),
};
const panimmove_s player_move_stowhell = PMove(player_move_frames_stowhell, PlayerAnimUpperUpdate);

// The calls sit on the same second, third, sixth and seventh frames as in sword2hell, with 4 ended
// and 3 started. One more plain frame makes this move nine long instead of eight.
static const panimframe_s player_move_frames_hell2sword[] = {
    PF(199), PF(200, PlayerActionEndStaffGlow, 4),   PF(201, PlayerActionWeaponChange, 2), PF(202),
    PF(203), PF(204, PlayerActionStartStaffGlow, 3), PF(205, PlayerActionWeaponChange),    PF(206),
    PF(207),
};
const panimmove_s player_move_hell2sword = PMove(player_move_frames_hell2sword, PlayerAnimUpperUpdate);

// The sword2bow table thirty frames on, so its final change on 188 is 218 here. The glow number 4
// is the one real difference.
static const panimframe_s player_move_frames_hell2bow[] = {
    PF(208, PlayerActionEndStaffGlow, 4),
    PF(209, PlayerActionWeaponChange, 2),
    PF(210, PlayerActionWeaponChange, 1),
    PF(211),
    PF(212),
    PF(213),
    PF(214),
    PF(215),
    PF(216),
    PF(217),
    PF(218, PlayerActionWeaponChange),
    PF(219),
    PF(220),
    PF(221),
    PF(222),
};
const panimmove_s player_move_hell2bow = PMove(player_move_frames_hell2bow, PlayerAnimUpperUpdate);

// Uses the change call with no number on the fifth of nine frames, 227, just as drawbow does on
// 159. The call therefore cannot tell the direction from these tables alone.
static const panimframe_s player_move_frames_stowbow[] = {
    PF(223), PF(224), PF(225), PF(226), PF(227, PlayerActionWeaponChange), PF(228), PF(229), PF(230), PF(231),
};
const panimmove_s player_move_stowbow = PMove(player_move_frames_stowbow, PlayerAnimUpperUpdate);

// The change with 1 on 236 comes first, then after seven plain frames the same 2, glow 3 and plain
// change that drawsword uses, on 244 to 246.
static const panimframe_s player_move_frames_bow2sword[] = {
    PF(232),
    PF(233),
    PF(234),
    PF(235),
    PF(236, PlayerActionWeaponChange, 1),
    PF(237),
    PF(238),
    PF(239),
    PF(240),
    PF(241),
    PF(242),
    PF(243),
    PF(244, PlayerActionWeaponChange, 2),
    PF(245, PlayerActionStartStaffGlow, 3),
    PF(246, PlayerActionWeaponChange),
    PF(247),
    PF(248),
};
const panimmove_s player_move_bow2sword = PMove(player_move_frames_bow2sword, PlayerAnimUpperUpdate);

// Repeats bow2sword seventeen frames on: 236 becomes 253, and 244 to 246 become 261 to 263. The
// glow started is 4 instead of 3.
static const panimframe_s player_move_frames_bow2hell[] = {
    PF(249),
    PF(250),
    PF(251),
    PF(252),
    PF(253, PlayerActionWeaponChange, 1),
    PF(254),
    PF(255),
    PF(256),
    PF(257),
    PF(258),
    PF(259),
    PF(260),
    PF(261, PlayerActionWeaponChange, 2),
    PF(262, PlayerActionStartStaffGlow, 4),
    PF(263, PlayerActionWeaponChange),
    PF(264),
    PF(265),
};
const panimmove_s player_move_bow2hell = PMove(player_move_frames_bow2hell, PlayerAnimUpperUpdate);

// Going from bow to bow runs PlayerActionArrowChange on frame 270 and not the weapon change the
// other switches use. A fix to the weapon change function does not reach this move.
static const panimframe_s player_move_frames_bow2bow[] = {
    PF(266), PF(267), PF(268), PF(269), PF(270, PlayerActionArrowChange), PF(271), PF(272),
};
const panimmove_s player_move_bow2bow = PMove(player_move_frames_bow2bow, PlayerAnimUpperUpdate);

// The trail starts one frame ahead of the first attack call. The attack numbers 1 to 4 then run on
// consecutive frames, 274 to 277, so each stage of the swing has its own number.
static const panimframe_s player_move_frames_staffatkstand1[] = {
    PF(273, PlayerActionSwordTrailStart, 2),
    PF(274, PlayerActionSwordAttack, 1),
    PF(275, PlayerActionSwordAttack, 2),
    PF(276, PlayerActionSwordAttack, 3),
    PF(277, PlayerActionSwordAttack, 4),
    PF(278),
    PF(279),
};
const panimmove_s player_move_staffatkstand1 = PMove(player_move_frames_staffatkstand1, PlayerAnimUpperUpdate);

// Two plain frames: no attack or trail call is made here, so this part of the standing attack does
// nothing on its own rows.
static const panimframe_s player_move_frames_staffatkstand2[] = {
    PF(280),
    PF(281),
};
const panimmove_s player_move_staffatkstand2 = PMove(player_move_frames_staffatkstand2, PlayerAnimUpperUpdate);

static const panimframe_s player_move_frames_staffatkstep2[] = {
    PFM(282, PlayerMoveUpperFunc, 42, 0, 0, PlayerActionSwordTrailStart, 3),
    PFM(283, PlayerMoveUpperFunc, 127.4f, 0, 0, PlayerActionSwordAttack, 5),
    PFM(284, PlayerMoveUpperFunc, 51.8f, 0, 0, PlayerActionSwordAttack, 6),
    PFM(285, PlayerMoveUpperFunc, 37.8f, 0, 0, PlayerActionSwordAttack, 7),
    PFM(286, PlayerMoveUpperFunc, 18.2f, 0, 0, PlayerActionSwordAttack, 8),
    PFM(287, PlayerMoveUpperFunc, -81.2f, 0, 0),
    PFM(288, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(289, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(290, PlayerMoveUpperFunc, -53.2f, 0, 0),
};
const panimmove_s player_move_staffatkstep2 = PMove(player_move_frames_staffatkstep2, PlayerAnimUpperUpdate);

// The same nine rows as the staffatkstep2 table, ten frame numbers on, after one plain lead-in
// frame. The balance of 277.2 forward and back holds here too, so edit both tables together.
static const panimframe_s player_move_frames_staffatkstep[] = {
    PF(291),
    PFM(292, PlayerMoveUpperFunc, 42, 0, 0, PlayerActionSwordTrailStart, 3),
    PFM(293, PlayerMoveUpperFunc, 127.4f, 0, 0, PlayerActionSwordAttack, 5),
    PFM(294, PlayerMoveUpperFunc, 51.8f, 0, 0, PlayerActionSwordAttack, 6),
    PFM(295, PlayerMoveUpperFunc, 37.8f, 0, 0, PlayerActionSwordAttack, 7),
    PFM(296, PlayerMoveUpperFunc, 18.2f, 0, 0, PlayerActionSwordAttack, 8),
    PFM(297, PlayerMoveUpperFunc, -81.2f, 0, 0),
    PFM(298, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(299, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(300, PlayerMoveUpperFunc, -53.2f, 0, 0),
};
const panimmove_s player_move_staffatkstep = PMove(player_move_frames_staffatkstep, PlayerAnimUpperUpdate);

// The attack numbers 17 to 19 follow the trail start, one a frame, and then four plain frames
// bring the staff back. There is no move function, so this swing does not step.
static const panimframe_s player_move_frames_staffatkback[] = {
    PF(301, PlayerActionSwordTrailStart, 4),
    PF(302, PlayerActionSwordAttack, 17),
    PF(303, PlayerActionSwordAttack, 18),
    PF(304, PlayerActionSwordAttack, 19),
    PF(305),
    PF(306),
    PF(307),
    PF(308),
};
const panimmove_s player_move_staffatkback = PMove(player_move_frames_staffatkback, PlayerAnimUpperUpdate);

// Five plain frames separate the trail start from the first attack call, the time the stab takes
// to come down. The numbers 21 and 22 mark the last two frames.
static const panimframe_s player_move_frames_staffdownstab[] = {
    PF(309, PlayerActionSwordTrailStart, 5),
    PF(310),
    PF(311),
    PF(312),
    PF(313),
    PF(314),
    PF(315, PlayerActionSwordAttack, 21),
    PF(316, PlayerActionSwordAttack, 22),
};
const panimmove_s player_move_staffdownstab = PMove(player_move_frames_staffdownstab, PlayerAnimUpperUpdate);

// Repeats attack number 22 from the last frame of the downstab, so the hold carries on that same
// attack stage for as long as this single frame is played.
static const panimframe_s player_move_frames_staffstabhold[] = {
    PF(317, PlayerActionSwordAttack, 22),
};
const panimmove_s player_move_staffstabhold = PMove(player_move_frames_staffstabhold, PlayerAnimUpperUpdate);

// Eleven plain frames: pulling the staff free makes no attack call on the upper body. The
// lower-body pullout has the same length but does call one on its first frame.
static const panimframe_s player_move_frames_staffpullout[] = {
    PF(318), PF(319), PF(320), PF(321), PF(322), PF(323), PF(324), PF(325), PF(326), PF(327), PF(328),
};
const panimmove_s player_move_staffpullout = PMove(player_move_frames_staffpullout, PlayerAnimUpperUpdate);

// Two frames raise the block; they run no function, so anything that decides whether a hit is
// blocked is not in this table.
static const panimframe_s player_move_frames_staffblockleft[] = {
    PF(329),
    PF(330),
};
const panimmove_s player_move_staffblockleft = PMove(player_move_frames_staffblockleft, PlayerAnimUpperUpdate);

// One more frame on the left side, split off as its own move so that it can be played apart from
// the two that raise the block.
static const panimframe_s player_move_frames_staffblockleft2[] = {
    PF(331),
};
const panimmove_s player_move_staffblockleft2 = PMove(player_move_frames_staffblockleft2, PlayerAnimUpperUpdate);

// The rows carry the values of staffatkstep2, so the forward and backward parts again cancel at
// 277.2. Only the frame numbers and the trail number, 6 instead of 3, differ.
static const panimframe_s player_move_frames_staffblockleftatk[] = {
    PFM(332, PlayerMoveUpperFunc, 42, 0, 0, PlayerActionSwordTrailStart, 6),
    PFM(333, PlayerMoveUpperFunc, 127.4f, 0, 0, PlayerActionSwordAttack, 5),
    PFM(334, PlayerMoveUpperFunc, 51.8f, 0, 0, PlayerActionSwordAttack, 6),
    PFM(335, PlayerMoveUpperFunc, 37.8f, 0, 0, PlayerActionSwordAttack, 7),
    PFM(336, PlayerMoveUpperFunc, 18.2f, 0, 0, PlayerActionSwordAttack, 8),
    PFM(337, PlayerMoveUpperFunc, -81.2f, 0, 0),
    PFM(338, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(339, PlayerMoveUpperFunc, -71.4f, 0, 0),
    PFM(340, PlayerMoveUpperFunc, -53.2f, 0, 0),
};
const panimmove_s player_move_staffblockleftatk = PMove(player_move_frames_staffblockleftatk, PlayerAnimUpperUpdate);

// The right-hand twin of the left block, twelve frame numbers further on, with the same length and
// no functions.
static const panimframe_s player_move_frames_staffblockright[] = {
    PF(341),
    PF(342),
};
const panimmove_s player_move_staffblockright = PMove(player_move_frames_staffblockright, PlayerAnimUpperUpdate);

// A single frame, as on the left side, kept apart from the two frames that raise the block.
static const panimframe_s player_move_frames_staffblockright2[] = {
    PF(343),
};
const panimmove_s player_move_staffblockright2 = PMove(player_move_frames_staffblockright2, PlayerAnimUpperUpdate);

// Seven rows against the left attack's nine: the last two backward rows are absent, so the values
// add up to 277.2 - 152.6 = 124.6 forward instead of zero. The attack numbers are 1 to 4, as in
// the standing swing.
static const panimframe_s player_move_frames_staffblockrightatk[] = {
    PFM(344, PlayerMoveUpperFunc, 42, 0, 0, PlayerActionSwordTrailStart, 7),
    PFM(345, PlayerMoveUpperFunc, 127.4f, 0, 0, PlayerActionSwordAttack, 1),
    PFM(346, PlayerMoveUpperFunc, 51.8f, 0, 0, PlayerActionSwordAttack, 2),
    PFM(347, PlayerMoveUpperFunc, 37.8f, 0, 0, PlayerActionSwordAttack, 3),
    PFM(348, PlayerMoveUpperFunc, 18.2f, 0, 0, PlayerActionSwordAttack, 4),
    PFM(349, PlayerMoveUpperFunc, -81.2f, 0, 0),
    PFM(350, PlayerMoveUpperFunc, -71.4f, 0, 0),
};
const panimmove_s player_move_staffblockrightatk = PMove(player_move_frames_staffblockrightatk, PlayerAnimUpperUpdate);

// Six plain frames for a swing that was stopped. No attack call is made, so the rest of the swing
// has no effect.
static const panimframe_s player_move_frames_staffblockedleft[] = {
    PF(351), PF(352), PF(353), PF(354), PF(355), PF(356),
};
const panimmove_s player_move_staffblockedleft = PMove(player_move_frames_staffblockedleft, PlayerAnimUpperUpdate);

// Same length as the left version, so being stopped costs the same number of frames on either
// side.
static const panimframe_s player_move_frames_staffblockedright[] = {
    PF(357), PF(358), PF(359), PF(360), PF(361), PF(362),
};
const panimmove_s player_move_staffblockedright = PMove(player_move_frames_staffblockedright, PlayerAnimUpperUpdate);

// The float-up function is on each of the 32 frames, since it has to act steadily and not once per
// move. A frame added without it would leave a gap in the rise.
static const panimframe_s player_move_frames_drown_idle[] = {
    PF(363, nullptr, 0, PlayerActionDrownFloatUp), PF(364, nullptr, 0, PlayerActionDrownFloatUp),
    PF(365, nullptr, 0, PlayerActionDrownFloatUp), PF(366, nullptr, 0, PlayerActionDrownFloatUp),
    PF(367, nullptr, 0, PlayerActionDrownFloatUp), PF(368, nullptr, 0, PlayerActionDrownFloatUp),
    PF(369, nullptr, 0, PlayerActionDrownFloatUp), PF(370, nullptr, 0, PlayerActionDrownFloatUp),
    PF(371, nullptr, 0, PlayerActionDrownFloatUp), PF(372, nullptr, 0, PlayerActionDrownFloatUp),
    PF(373, nullptr, 0, PlayerActionDrownFloatUp), PF(374, nullptr, 0, PlayerActionDrownFloatUp),
    PF(375, nullptr, 0, PlayerActionDrownFloatUp), PF(376, nullptr, 0, PlayerActionDrownFloatUp),
    PF(377, nullptr, 0, PlayerActionDrownFloatUp), PF(378, nullptr, 0, PlayerActionDrownFloatUp),
    PF(379, nullptr, 0, PlayerActionDrownFloatUp), PF(380, nullptr, 0, PlayerActionDrownFloatUp),
    PF(381, nullptr, 0, PlayerActionDrownFloatUp), PF(382, nullptr, 0, PlayerActionDrownFloatUp),
    PF(383, nullptr, 0, PlayerActionDrownFloatUp), PF(384, nullptr, 0, PlayerActionDrownFloatUp),
    PF(385, nullptr, 0, PlayerActionDrownFloatUp), PF(386, nullptr, 0, PlayerActionDrownFloatUp),
    PF(387, nullptr, 0, PlayerActionDrownFloatUp), PF(388, nullptr, 0, PlayerActionDrownFloatUp),
    PF(389, nullptr, 0, PlayerActionDrownFloatUp), PF(390, nullptr, 0, PlayerActionDrownFloatUp),
    PF(391, nullptr, 0, PlayerActionDrownFloatUp), PF(392, nullptr, 0, PlayerActionDrownFloatUp),
    PF(393, nullptr, 0, PlayerActionDrownFloatUp), PF(394, nullptr, 0, PlayerActionDrownFloatUp),
};
// The last move that is given the upper-body update function. From the stand move on, tables
// belong to the lower body.
const panimmove_s player_move_drown_idle = PMove(player_move_frames_drown_idle, PlayerAnimUpperUpdate);

// The idle function is in the last slot of all 23 frames, so the idle state is looked at on each
// frame and leaving it need not wait for the move to finish.
static const panimframe_s player_move_frames_stand[] = {
    PF(395, nullptr, 0, PlayerAnimLowerIdle), PF(396, nullptr, 0, PlayerAnimLowerIdle),
    PF(397, nullptr, 0, PlayerAnimLowerIdle), PF(398, nullptr, 0, PlayerAnimLowerIdle),
    PF(399, nullptr, 0, PlayerAnimLowerIdle), PF(400, nullptr, 0, PlayerAnimLowerIdle),
    PF(401, nullptr, 0, PlayerAnimLowerIdle), PF(402, nullptr, 0, PlayerAnimLowerIdle),
    PF(403, nullptr, 0, PlayerAnimLowerIdle), PF(404, nullptr, 0, PlayerAnimLowerIdle),
    PF(405, nullptr, 0, PlayerAnimLowerIdle), PF(406, nullptr, 0, PlayerAnimLowerIdle),
    PF(407, nullptr, 0, PlayerAnimLowerIdle), PF(408, nullptr, 0, PlayerAnimLowerIdle),
    PF(409, nullptr, 0, PlayerAnimLowerIdle), PF(410, nullptr, 0, PlayerAnimLowerIdle),
    PF(411, nullptr, 0, PlayerAnimLowerIdle), PF(412, nullptr, 0, PlayerAnimLowerIdle),
    PF(413, nullptr, 0, PlayerAnimLowerIdle), PF(414, nullptr, 0, PlayerAnimLowerIdle),
    PF(415, nullptr, 0, PlayerAnimLowerIdle), PF(416, nullptr, 0, PlayerAnimLowerIdle),
    PF(417, nullptr, 0, PlayerAnimLowerIdle),
};
// From here on moves get PlayerAnimLowerUpdate. Passing the upper function by mistake would
// compile just as well, since both fit the same parameter.
const panimmove_s player_move_stand = PMove(player_move_frames_stand, PlayerAnimLowerUpdate);

// The trail start comes four frames before the first attack call, as the spin has to wind up. The
// numbers 9, 10 and 11 then follow on frames 422 to 424, with one plain frame to end.
static const panimframe_s player_move_frames_staffatkspin[] = {
    PF(418, PlayerActionSwordTrailStart),
    PF(419),
    PF(420),
    PF(421),
    PF(422, PlayerActionSwordAttack, 9),
    PF(423, PlayerActionSwordAttack, 10),
    PF(424, PlayerActionSwordAttack, 11),
    PF(425),
};
const panimmove_s player_move_staffatkspin = PMove(player_move_frames_staffatkspin, PlayerAnimLowerUpdate);

// One frame shorter than the first spin, because the wind-up has two plain frames and not three.
// Its attack numbers 13 to 15 do not overlap the 9 to 11 of the other.
static const panimframe_s player_move_frames_staffatkspin2[] = {
    PF(426, PlayerActionSwordTrailStart, 1),
    PF(427),
    PF(428),
    PF(429, PlayerActionSwordAttack, 13),
    PF(430, PlayerActionSwordAttack, 14),
    PF(431, PlayerActionSwordAttack, 15),
    PF(432),
};
const panimmove_s player_move_staffatkspin2 = PMove(player_move_frames_staffatkspin2, PlayerAnimLowerUpdate);

// Six plain frames, the same length as the upper-body blocked moves, so both halves of the body
// can recover together.
static const panimframe_s player_move_frames_staffspinblockedright[] = {
    PF(433), PF(434), PF(435), PF(436), PF(437), PF(438),
};
const panimmove_s player_move_staffspinblockedright = PMove(player_move_frames_staffspinblockedright,
                                                            PlayerAnimLowerUpdate);

// Left-hand twin of the table above, six frame numbers on; neither makes an attack call.
static const panimframe_s player_move_frames_staffspinblockedleft[] = {
    PF(439), PF(440), PF(441), PF(442), PF(443), PF(444),
};
const panimmove_s player_move_staffspinblockedleft = PMove(player_move_frames_staffspinblockedleft,
                                                           PlayerAnimLowerUpdate);

// Has the calls of the upper-body downstab at the same places: trail 5 on the first row, attacks
// 21 and 22 on the seventh and eighth. Changes to the timing of one should be made in both.
static const panimframe_s player_move_frames_stafflowerdownstab[] = {
    PF(445, PlayerActionSwordTrailStart, 5),
    PF(446),
    PF(447),
    PF(448),
    PF(449),
    PF(450),
    PF(451, PlayerActionSwordAttack, 21),
    PF(452, PlayerActionSwordAttack, 22),
};
const panimmove_s player_move_stafflowerdownstab = PMove(player_move_frames_stafflowerdownstab, PlayerAnimLowerUpdate);

// The attack call with 22 on the first frame is the last stage of the downstab once more. The ten
// frames after it are plain, so the stab ends as the staff starts to come out.
static const panimframe_s player_move_frames_stafflowerpullout[] = {
    PF(453, PlayerActionSwordAttack, 22),
    PF(454),
    PF(455),
    PF(456),
    PF(457),
    PF(458),
    PF(459),
    PF(460),
    PF(461),
    PF(462),
    PF(463),
};
const panimmove_s player_move_stafflowerpullout = PMove(player_move_frames_stafflowerpullout, PlayerAnimLowerUpdate);

// The first value is the forward part; it grows from 81.2 to 126 in eleven steps of about 4.07, so
// the player gathers pace within one cycle. The creep check on each frame lets a change of input
// be seen at once.
static const panimframe_s player_move_frames_creepforward[] = {
    PFM(464, PlayerMoveFunc, 81.2f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(465, PlayerMoveFunc, 85.3f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(466, PlayerMoveFunc, 89.3f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(467, PlayerMoveFunc, 93.4f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(468, PlayerMoveFunc, 97.5f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(469, PlayerMoveFunc, 101.6f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(470, PlayerMoveFunc, 105.6f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(471, PlayerMoveFunc, 109.7f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(472, PlayerMoveFunc, 113.8f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(473, PlayerMoveFunc, 117.9f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(474, PlayerMoveFunc, 121.9f, 0, 0, nullptr, 0, PlayerActionCheckCreep),
    PFM(475, PlayerMoveFunc, 126, 0, 0, nullptr, 0, PlayerActionCheckCreep),
};
const panimmove_s player_move_creepforward = PMove(player_move_frames_creepforward, PlayerAnimLowerUpdate);

// One frame at 28, well under the 81.2 that starts a creep cycle, eases the player to a halt. The
// creep check stays on it.
static const panimframe_s player_move_frames_creepforward_end[] = {
    PFM(476, PlayerMoveFunc, 28, 0, 0, nullptr, 0, PlayerActionCheckCreep),
};
const panimmove_s player_move_creepforward_end = PMove(player_move_frames_creepforward_end, PlayerAnimLowerUpdate);

// One frame at 112, about half of the walk's opening 217, so walking does not start at full pace.
static const panimframe_s player_move_frames_walkstart[] = {
    PFM(477, PlayerMoveFunc, 112, 0, 0, nullptr, 0, PlayerActionCheckWalk),
};
const panimmove_s player_move_walkstart = PMove(player_move_frames_walkstart, PlayerAnimLowerUpdate);

// The forward value rises by 3 a frame from 217 to 238. Footstep numbers 2 and 7 fall on 478 and
// 482, four frames apart, which is half of the eight-frame cycle and keeps the steps even when it
// repeats.
static const panimframe_s player_move_frames_walk[] = {
    PFM(478, PlayerMoveFunc, 217, 0, 0, PlayerActionFootstep, 2, PlayerActionCheckWalk),
    PFM(479, PlayerMoveFunc, 220, 0, 0, nullptr, 0, PlayerActionCheckWalk),
    PFM(480, PlayerMoveFunc, 223, 0, 0, nullptr, 0, PlayerActionCheckWalk),
    PFM(481, PlayerMoveFunc, 226, 0, 0, nullptr, 0, PlayerActionCheckWalk),
    PFM(482, PlayerMoveFunc, 229, 0, 0, PlayerActionFootstep, 7, PlayerActionCheckWalk),
    PFM(483, PlayerMoveFunc, 232, 0, 0, nullptr, 0, PlayerActionCheckWalk),
    PFM(484, PlayerMoveFunc, 235, 0, 0, nullptr, 0, PlayerActionCheckWalk),
    PFM(485, PlayerMoveFunc, 238, 0, 0, nullptr, 0, PlayerActionCheckWalk),
};
const panimmove_s player_move_walk = PMove(player_move_frames_walk, PlayerAnimLowerUpdate);

// Stopping mirrors starting with the same 112 and adds footstep 2, so the last foot put down is
// heard.
static const panimframe_s player_move_frames_walkstop[] = {
    PFM(486, PlayerMoveFunc, 112, 0, 0, PlayerActionFootstep, 2, PlayerActionCheckWalk),
};
const panimmove_s player_move_walkstop = PMove(player_move_frames_walkstop, PlayerAnimLowerUpdate);

// The value doubles from 84 to 168 before the run's 476 takes over. The run check is already made
// here, so a start can be broken off.
static const panimframe_s player_move_frames_runstart[] = {
    PFM(487, PlayerMoveFunc, 84, 0, 0, nullptr, 0, PlayerActionCheckRun),
    PFM(488, PlayerMoveFunc, 168, 0, 0, nullptr, 0, PlayerActionCheckRun),
};
const panimmove_s player_move_runstart = PMove(player_move_frames_runstart, PlayerAnimLowerUpdate);

// Pace is a constant 476, so the cycle has no surge where it repeats. Footsteps 3 and 8 are three
// frames apart, half of the six-frame cycle.
static const panimframe_s player_move_frames_run[] = {
    PFM(489, PlayerMoveFunc, 476, 0, 0, PlayerActionFootstep, 3, PlayerActionCheckRun),
    PFM(490, PlayerMoveFunc, 476, 0, 0, nullptr, 0, PlayerActionCheckRun),
    PFM(491, PlayerMoveFunc, 476, 0, 0, nullptr, 0, PlayerActionCheckRun),
    PFM(492, PlayerMoveFunc, 476, 0, 0, PlayerActionFootstep, 8, PlayerActionCheckRun),
    PFM(493, PlayerMoveFunc, 476, 0, 0, nullptr, 0, PlayerActionCheckRun),
    PFM(494, PlayerMoveFunc, 476, 0, 0, nullptr, 0, PlayerActionCheckRun),
};
const panimmove_s player_move_run = PMove(player_move_frames_run, PlayerAnimLowerUpdate);

// One frame at 168, the value the run start ends with, plus footstep 3. The drop from 476 is made
// in a single step.
static const panimframe_s player_move_frames_runstop[] = {
    PFM(495, PlayerMoveFunc, 168, 0, 0, PlayerActionFootstep, 3, PlayerActionCheckRun),
};
const panimmove_s player_move_runstop = PMove(player_move_frames_runstop, PlayerAnimLowerUpdate);

// Negative values move backward. They grow from 81.2 to 124.6 in steps of about 3.95, a little
// less than the forward creep, and the check is the backward one.
static const panimframe_s player_move_frames_creepback[] = {
    PFM(496, PlayerMoveFunc, -81.2f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(497, PlayerMoveFunc, -85.1f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(498, PlayerMoveFunc, -89.1f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(499, PlayerMoveFunc, -93, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(500, PlayerMoveFunc, -97, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(501, PlayerMoveFunc, -100.9f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(502, PlayerMoveFunc, -104.9f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(503, PlayerMoveFunc, -108.8f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(504, PlayerMoveFunc, -112.8f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(505, PlayerMoveFunc, -116.7f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(506, PlayerMoveFunc, -120.7f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
    PFM(507, PlayerMoveFunc, -124.6f, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
};
const panimmove_s player_move_creepback = PMove(player_move_frames_creepback, PlayerAnimLowerUpdate);

// One frame at -42 lets the backward creep run out, as the 28 does for the forward one.
static const panimframe_s player_move_frames_creepback_end[] = {
    PFM(508, PlayerMoveFunc, -42, 0, 0, nullptr, 0, PlayerActionCheckCreepBack),
};
const panimmove_s player_move_creepback_end = PMove(player_move_frames_creepback_end, PlayerAnimLowerUpdate);

// Begins at its fastest, -245, and eases by 7 a frame to -210, the reverse of the forward walk's
// rise. With six frames the footsteps are three apart, not four.
static const panimframe_s player_move_frames_walkback[] = {
    PFM(509, PlayerMoveFunc, -245, 0, 0, PlayerActionFootstep, 2, PlayerActionCheckWalkBack),
    PFM(510, PlayerMoveFunc, -238, 0, 0, nullptr, 0, PlayerActionCheckWalkBack),
    PFM(511, PlayerMoveFunc, -231, 0, 0, nullptr, 0, PlayerActionCheckWalkBack),
    PFM(512, PlayerMoveFunc, -224, 0, 0, PlayerActionFootstep, 7, PlayerActionCheckWalkBack),
    PFM(513, PlayerMoveFunc, -217, 0, 0, nullptr, 0, PlayerActionCheckWalkBack),
    PFM(514, PlayerMoveFunc, -210, 0, 0, nullptr, 0, PlayerActionCheckWalkBack),
};
const panimmove_s player_move_walkback = PMove(player_move_frames_walkback, PlayerAnimLowerUpdate);

// The second value is the sideways part, negative to the left. It grows by 17.5 a frame from 175
// to 245, and the two footsteps come close together on the last two frames.
static const panimframe_s player_move_frames_strafeleft[] = {
    PFM(515, PlayerMoveFunc, 0, -175, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(516, PlayerMoveFunc, 0, -192.5f, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(517, PlayerMoveFunc, 0, -210, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(518, PlayerMoveFunc, 0, -227.5f, 0, PlayerActionFootstep, 2, PlayerActionCheckStrafe),
    PFM(519, PlayerMoveFunc, 0, -245, 0, PlayerActionFootstep, 7, PlayerActionCheckStrafe),
};
const panimmove_s player_move_strafeleft = PMove(player_move_frames_strafeleft, PlayerAnimLowerUpdate);

// One plain frame with no move function, so the sideways push stops at once when this move takes
// over.
static const panimframe_s player_move_frames_strafeleft_end[] = {
    PF(520),
};
const panimmove_s player_move_strafeleft_end = PMove(player_move_frames_strafeleft_end, PlayerAnimLowerUpdate);

// The left strafe with the sign of the sideways value turned round. The footsteps and the check
// function are the same.
static const panimframe_s player_move_frames_straferight[] = {
    PFM(521, PlayerMoveFunc, 0, 175, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(522, PlayerMoveFunc, 0, 192.5f, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(523, PlayerMoveFunc, 0, 210, 0, nullptr, 0, PlayerActionCheckStrafe),
    PFM(524, PlayerMoveFunc, 0, 227.5f, 0, PlayerActionFootstep, 2, PlayerActionCheckStrafe),
    PFM(525, PlayerMoveFunc, 0, 245, 0, PlayerActionFootstep, 7, PlayerActionCheckStrafe),
};
const panimmove_s player_move_straferight = PMove(player_move_frames_straferight, PlayerAnimLowerUpdate);

// Like its left twin, one frame without a move function or a check.
static const panimframe_s player_move_frames_straferight_end[] = {
    PF(526),
};
const panimmove_s player_move_straferight_end = PMove(player_move_frames_straferight_end, PlayerAnimLowerUpdate);

// Two plain frames crouch for the jump; the jump call itself is not here, so the player stays on
// the ground until a later move makes it.
static const panimframe_s player_move_frames_standjumpstart[] = {
    PF(527),
    PF(528),
};
const panimmove_s player_move_standjumpstart = PMove(player_move_frames_standjumpstart, PlayerAnimLowerUpdate);

// The move value 168 sets the forward part and the action number 120 goes to the jump. Of the
// three forward starts this one has the lowest of both.
static const panimframe_s player_move_frames_standjumpfwdstart[] = {
    PFM(529, PlayerJumpMoveForce, 168, 0, 0, PlayerActionJump, 120),
};
const panimmove_s player_move_standjumpfwdstart = PMove(player_move_frames_standjumpfwdstart, PlayerAnimLowerUpdate);

// Both values rise with the approach: 200 forward and 250 for the jump, against 168 and 120 from a
// stand.
static const panimframe_s player_move_frames_walkjumpfwdstart[] = {
    PFM(530, PlayerJumpMoveForce, 200, 0, 0, PlayerActionJump, 250),
};
const panimmove_s player_move_walkjumpfwdstart = PMove(player_move_frames_walkjumpfwdstart, PlayerAnimLowerUpdate);

// The fastest forward start, 250 with a jump number of 300. It is one frame long, as the other two
// are, so the approach changes strength and not timing.
static const panimframe_s player_move_frames_runjumpfwdstart[] = {
    PFM(531, PlayerJumpMoveForce, 250, 0, 0, PlayerActionJump, 300),
};
const panimmove_s player_move_runjumpfwdstart = PMove(player_move_frames_runjumpfwdstart, PlayerAnimLowerUpdate);

// The grab check runs on all 14 frames, so a ledge can be caught at any point. The last slot holds
// one function at a time: the double-jump check takes it on 534, and PlayerMoveAdd from 535 on.
static const panimframe_s player_move_frames_jumpfwd[] = {
    PFM(532, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(533, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(534, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerActionCheckDoubleJump),
    PFM(535, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(536, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(537, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(538, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(539, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(540, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(541, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(542, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(543, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(544, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(545, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
};
const panimmove_s player_move_jumpfwd = PMove(player_move_frames_jumpfwd, PlayerAnimLowerUpdate);

// No move function gives a direction here; the jump number 350 is the highest passed to
// PlayerActionJump in this file. A jump straight up thus has the most lift.
static const panimframe_s player_move_frames_jumpup[] = {
    PF(546, PlayerActionJump, 350, PlayerMoveAdd),
};
const panimmove_s player_move_jumpup = PMove(player_move_frames_jumpup, PlayerAnimLowerUpdate);

// Negative force sends the player backward. The jump number 250 is higher than the 120 of the
// forward start from a stand, while the push of 150 is smaller than its 168.
static const panimframe_s player_move_frames_standjumpbackstart[] = {
    PFM(547, PlayerJumpMoveForce, -150, 0, 0, PlayerActionJump, 250),
};
const panimmove_s player_move_standjumpbackstart = PMove(player_move_frames_standjumpbackstart, PlayerAnimLowerUpdate);

// Backward force 200 with jump number 300; both are fifty more than from a stand.
static const panimframe_s player_move_frames_walkjumpbackstart[] = {
    PFM(548, PlayerJumpMoveForce, -200, 0, 0, PlayerActionJump, 300),
};
const panimmove_s player_move_walkjumpbackstart = PMove(player_move_frames_walkjumpbackstart, PlayerAnimLowerUpdate);

// Calls PlayerActionJumpBack and not PlayerActionJump, and gives it no number. A change to the
// common jump function therefore does not reach the running backward jump.
static const panimframe_s player_move_frames_runjumpbackstart[] = {
    PFM(549, PlayerJumpMoveForce, -300, 0, 0, PlayerActionJumpBack),
};
const panimmove_s player_move_runjumpbackstart = PMove(player_move_frames_runjumpbackstart, PlayerAnimLowerUpdate);

// Built like jumpfwd with the nudge turned round, but the first eight frames have no grab check,
// as the player is moving away from what he faces. It begins on frame 558.
static const panimframe_s player_move_frames_jumpback[] = {
    PFM(550, PlayerJumpNudge, -64, 0, 0),
    PFM(551, PlayerJumpNudge, -64, 0, 0),
    PFM(552, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerActionCheckDoubleJump),
    PFM(553, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerMoveAdd),
    PFM(554, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerMoveAdd),
    PFM(555, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerMoveAdd),
    PFM(556, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerMoveAdd),
    PFM(557, PlayerJumpNudge, -64, 0, 0, nullptr, 0, PlayerMoveAdd),
    PFM(558, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(559, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(560, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(561, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(562, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(563, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
};
const panimmove_s player_move_jumpback = PMove(player_move_frames_jumpback, PlayerAnimLowerUpdate);

// The flip call with 100 is on the first frame, and the grab check waits until the fifth, 568,
// when the turn is well under way. There is no PlayerMoveAdd in this table.
static const panimframe_s player_move_frames_jumpbackflip[] = {
    PFM(564, PlayerJumpNudge, -64, 0, 0, PlayerActionFlip, 100),
    PFM(565, PlayerJumpNudge, -64, 0, 0),
    PFM(566, PlayerJumpNudge, -64, 0, 0),
    PFM(567, PlayerJumpNudge, -64, 0, 0),
    PFM(568, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab),
    PFM(569, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab),
    PFM(570, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab),
    PFM(571, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab),
    PFM(572, PlayerJumpNudge, -64, 0, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_jumpbackflip = PMove(player_move_frames_jumpbackflip, PlayerAnimLowerUpdate);

// The push is in the second value, -150 for left. The jump number is 100, and it stays 100 in the
// walking and running starts to this side.
static const panimframe_s player_move_frames_standjumpleftstart[] = {
    PFM(573, PlayerJumpMoveForce, 0, -150, 0, PlayerActionJump, 100),
};
const panimmove_s player_move_standjumpleftstart = PMove(player_move_frames_standjumpleftstart, PlayerAnimLowerUpdate);

// Side force 250 instead of 150, with the lift number unchanged, so a walking start makes the jump
// longer but not higher by this row.
static const panimframe_s player_move_frames_walkjumpleftstart[] = {
    PFM(574, PlayerJumpMoveForce, 0, -250, 0, PlayerActionJump, 100),
};
const panimmove_s player_move_walkjumpleftstart = PMove(player_move_frames_walkjumpleftstart, PlayerAnimLowerUpdate);

// The strongest push to the left, 300. Only the side force separates the three left starts.
static const panimframe_s player_move_frames_runjumpleftstart[] = {
    PFM(575, PlayerJumpMoveForce, 0, -300, 0, PlayerActionJump, 100),
};
const panimmove_s player_move_runjumpleftstart = PMove(player_move_frames_runjumpleftstart, PlayerAnimLowerUpdate);

// The jumpback table with its nudge moved to the second value. The double-jump check is on 578 and
// the grab check runs from 584 to 589.
static const panimframe_s player_move_frames_jumpleft[] = {
    PFM(576, PlayerJumpNudge, 0, -64, 0),
    PFM(577, PlayerJumpNudge, 0, -64, 0),
    PFM(578, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerActionCheckDoubleJump),
    PFM(579, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(580, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(581, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(582, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(583, PlayerJumpNudge, 0, -64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(584, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(585, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(586, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(587, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(588, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(589, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
};
const panimmove_s player_move_jumpleft = PMove(player_move_frames_jumpleft, PlayerAnimLowerUpdate);

// Eight frames pass before the grab check begins on 598, twice as many as in the backward flip. It
// then stays on for the last five of 13 frames.
static const panimframe_s player_move_frames_jumpleftflip[] = {
    PFM(590, PlayerJumpNudge, 0, -64, 0, PlayerActionFlip, 100),
    PFM(591, PlayerJumpNudge, 0, -64, 0),
    PFM(592, PlayerJumpNudge, 0, -64, 0),
    PFM(593, PlayerJumpNudge, 0, -64, 0),
    PFM(594, PlayerJumpNudge, 0, -64, 0),
    PFM(595, PlayerJumpNudge, 0, -64, 0),
    PFM(596, PlayerJumpNudge, 0, -64, 0),
    PFM(597, PlayerJumpNudge, 0, -64, 0),
    PFM(598, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab),
    PFM(599, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab),
    PFM(600, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab),
    PFM(601, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab),
    PFM(602, PlayerJumpNudge, 0, -64, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_jumpleftflip = PMove(player_move_frames_jumpleftflip, PlayerAnimLowerUpdate);

// The side force mirrors the left start, but the jump number is 200 and not 100, so the two sides
// are not exact twins. Do not copy one table over the other without looking at that number.
static const panimframe_s player_move_frames_standjumprightstart[] = {
    PFM(603, PlayerJumpMoveForce, 0, 150, 0, PlayerActionJump, 200),
};
const panimmove_s player_move_standjumprightstart = PMove(player_move_frames_standjumprightstart,
                                                          PlayerAnimLowerUpdate);

// Side force and jump number are both 250 here, where the left start has 250 and 100.
static const panimframe_s player_move_frames_walkjumprightstart[] = {
    PFM(604, PlayerJumpMoveForce, 0, 250, 0, PlayerActionJump, 250),
};
const panimmove_s player_move_walkjumprightstart = PMove(player_move_frames_walkjumprightstart, PlayerAnimLowerUpdate);

// Both numbers are 300. On this side the lift number grows with the approach, 200, 250 and 300, as
// the force does.
static const panimframe_s player_move_frames_runjumprightstart[] = {
    PFM(605, PlayerJumpMoveForce, 0, 300, 0, PlayerActionJump, 300),
};
const panimmove_s player_move_runjumprightstart = PMove(player_move_frames_runjumprightstart, PlayerAnimLowerUpdate);

// Same slots on the same rows as jumpleft, thirty frame numbers on, with the nudge positive for
// right. The grab check starts on 614.
static const panimframe_s player_move_frames_jumpright[] = {
    PFM(606, PlayerJumpNudge, 0, 64, 0),
    PFM(607, PlayerJumpNudge, 0, 64, 0),
    PFM(608, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerActionCheckDoubleJump),
    PFM(609, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(610, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(611, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(612, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(613, PlayerJumpNudge, 0, 64, 0, nullptr, 0, PlayerMoveAdd),
    PFM(614, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(615, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(616, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(617, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(618, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
    PFM(619, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
};
const panimmove_s player_move_jumpright = PMove(player_move_frames_jumpright, PlayerAnimLowerUpdate);

// The left flip thirty frames on with the sign turned: flip call on 620, grab check from 628 to
// 632.
static const panimframe_s player_move_frames_jumprightflip[] = {
    PFM(620, PlayerJumpNudge, 0, 64, 0, PlayerActionFlip, 100),
    PFM(621, PlayerJumpNudge, 0, 64, 0),
    PFM(622, PlayerJumpNudge, 0, 64, 0),
    PFM(623, PlayerJumpNudge, 0, 64, 0),
    PFM(624, PlayerJumpNudge, 0, 64, 0),
    PFM(625, PlayerJumpNudge, 0, 64, 0),
    PFM(626, PlayerJumpNudge, 0, 64, 0),
    PFM(627, PlayerJumpNudge, 0, 64, 0),
    PFM(628, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab),
    PFM(629, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab),
    PFM(630, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab),
    PFM(631, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab),
    PFM(632, PlayerJumpNudge, 0, 64, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_jumprightflip = PMove(player_move_frames_jumprightflip, PlayerAnimLowerUpdate);

// Uses PlayerActionCheckFallingGrab, a different check from the one in the jump moves, on all 15
// frames. A frame without it would be a moment in which a falling player cannot catch hold.
static const panimframe_s player_move_frames_fall[] = {
    PF(633, PlayerActionCheckFallingGrab), PF(634, PlayerActionCheckFallingGrab), PF(635, PlayerActionCheckFallingGrab),
    PF(636, PlayerActionCheckFallingGrab), PF(637, PlayerActionCheckFallingGrab), PF(638, PlayerActionCheckFallingGrab),
    PF(639, PlayerActionCheckFallingGrab), PF(640, PlayerActionCheckFallingGrab), PF(641, PlayerActionCheckFallingGrab),
    PF(642, PlayerActionCheckFallingGrab), PF(643, PlayerActionCheckFallingGrab), PF(644, PlayerActionCheckFallingGrab),
    PF(645, PlayerActionCheckFallingGrab), PF(646, PlayerActionCheckFallingGrab), PF(647, PlayerActionCheckFallingGrab),
};
const panimmove_s player_move_fall = PMove(player_move_frames_fall, PlayerAnimLowerUpdate);

// One frame that still makes the falling grab check, so the arms-up pose keeps the chance to catch
// a ledge.
static const panimframe_s player_move_frames_fallarmsup[] = {
    PF(648, PlayerActionCheckFallingGrab),
};
const panimmove_s player_move_fallarmsup = PMove(player_move_frames_fallarmsup, PlayerAnimLowerUpdate);

// Walking off an edge starts with these four frames, and the falling grab check is on from the
// first, so the edge just left can be caught.
static const panimframe_s player_move_frames_fallwalkstart[] = {
    PF(649, PlayerActionCheckFallingGrab),
    PF(650, PlayerActionCheckFallingGrab),
    PF(651, PlayerActionCheckFallingGrab),
    PF(652, PlayerActionCheckFallingGrab),
};
const panimmove_s player_move_fallwalkstart = PMove(player_move_frames_fallwalkstart, PlayerAnimLowerUpdate);

// Four plain frames for the shorter of the two landings. Nothing is called here, so landing sounds
// or damage do not come from this table.
static const panimframe_s player_move_frames_land1[] = {
    PF(653),
    PF(654),
    PF(655),
    PF(656),
};
const panimmove_s player_move_land1 = PMove(player_move_frames_land1, PlayerAnimLowerUpdate);

// Seven plain frames, three more than land1, so this landing holds the player longer if both play
// at the same rate.
static const panimframe_s player_move_frames_land3[] = {
    PF(657), PF(658), PF(659), PF(660), PF(661), PF(662), PF(663),
};
const panimmove_s player_move_land3 = PMove(player_move_frames_land3, PlayerAnimLowerUpdate);

// The crouch height is set from the last slot of this one frame, so the player's size changes as
// the pose does.
static const panimframe_s player_move_frames_crouchdown[] = {
    PF(664, nullptr, 0, PlayerActionSetCrouchHeight),
};
const panimmove_s player_move_crouchdown = PMove(player_move_frames_crouchdown, PlayerAnimLowerUpdate);

// Holding the crouch needs no call, because crouchdown has already set the height.
static const panimframe_s player_move_frames_crouch[] = {
    PF(665),
};
const panimmove_s player_move_crouch = PMove(player_move_frames_crouch, PlayerAnimLowerUpdate);

// Names no height function, so this frame by itself does not make the player taller again.
static const panimframe_s player_move_frames_crouchup[] = {
    PF(666),
};
const panimmove_s player_move_crouchup = PMove(player_move_frames_crouchup, PlayerAnimLowerUpdate);

// Starts at the walk's top value of 238 and drops by about 21.2 a frame to 47.6, a fifth of it, so
// the roll joins smoothly to the walk and runs out of speed. Height is lowered on the first frame,
// before the body goes down.
static const panimframe_s player_move_frames_rolldivefwdwalk[] = {
    PFM(667, PlayerMoveFunc, 238, 0, 0, PlayerActionDustPuff, 0, PlayerActionSetCrouchHeight),
    PFM(668, PlayerMoveFunc, 216.8f, 0, 0),
    PFM(669, PlayerMoveFunc, 195.7f, 0, 0, PlayerActionFootstep, 4),
    PFM(670, PlayerMoveFunc, 174.5f, 0, 0),
    PFM(671, PlayerMoveFunc, 153.4f, 0, 0),
    PFM(672, PlayerMoveFunc, 132.2f, 0, 0),
    PFM(673, PlayerMoveFunc, 111.1f, 0, 0),
    PFM(674, PlayerMoveFunc, 89.9f, 0, 0),
    PFM(675, PlayerMoveFunc, 68.8f, 0, 0),
    PFM(676, PlayerMoveFunc, 47.6f, 0, 0),
};
const panimmove_s player_move_rolldivefwdwalk = PMove(player_move_frames_rolldivefwdwalk, PlayerAnimLowerUpdate);

// Has twice the values of the walking roll: 476, the run's value, down to 95.2. The calls sit on
// the same rows, so the two differ in speed alone.
static const panimframe_s player_move_frames_rolldivefwdrun[] = {
    PFM(677, PlayerMoveFunc, 476, 0, 0, PlayerActionDustPuff, 0, PlayerActionSetCrouchHeight),
    PFM(678, PlayerMoveFunc, 433.7f, 0, 0),
    PFM(679, PlayerMoveFunc, 391.4f, 0, 0, PlayerActionFootstep, 4),
    PFM(680, PlayerMoveFunc, 349.1f, 0, 0),
    PFM(681, PlayerMoveFunc, 306.8f, 0, 0),
    PFM(682, PlayerMoveFunc, 264.4f, 0, 0),
    PFM(683, PlayerMoveFunc, 222.1f, 0, 0),
    PFM(684, PlayerMoveFunc, 179.8f, 0, 0),
    PFM(685, PlayerMoveFunc, 137.5f, 0, 0),
    PFM(686, PlayerMoveFunc, 95.2f, 0, 0),
};
const panimmove_s player_move_rolldivefwdrun = PMove(player_move_frames_rolldivefwdrun, PlayerAnimLowerUpdate);

// Two frames up to the vault at 180 and 200, with the sound on the second as the pole is planted.
static const panimframe_s player_move_frames_polevault1walk[] = {
    PFM(687, PlayerMoveFunc, 180, 0, 0),
    PFM(688, PlayerMoveFunc, 200, 0, 0, PlayerActionVaultSound),
};
const panimmove_s player_move_polevault1walk = PMove(player_move_frames_polevault1walk, PlayerAnimLowerUpdate);

// The running approach keeps 300 on both frames; the sound stays on the second, so both approaches
// have the same timing.
static const panimframe_s player_move_frames_polevault1run[] = {
    PFM(689, PlayerMoveFunc, 300, 0, 0),
    PFM(690, PlayerMoveFunc, 300, 0, 0, PlayerActionVaultSound),
};
const panimmove_s player_move_polevault1run = PMove(player_move_frames_polevault1run, PlayerAnimLowerUpdate);

// The jump is made on the first frame, and the two checks take turns afterwards: vault kick on 693
// to 696, grab on 697 to 705. A kick and a grab are thus not tested on one frame.
static const panimframe_s player_move_frames_polevault2[] = {
    PFM(691, PlayerMoveForce, 300, 0, 0, PlayerActionJump, 250),
    PFM(692, PlayerJumpNudge, 64, 0, 0),
    PFM(693, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckVaultKick),
    PFM(694, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckVaultKick),
    PFM(695, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckVaultKick),
    PFM(696, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckVaultKick),
    PFM(697, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(698, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(699, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(700, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(701, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(702, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(703, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(704, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(705, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_polevault2 = PMove(player_move_frames_polevault2, PlayerAnimLowerUpdate);

// Builds up by 50 a frame, 100 and then 150, so the surface swim can go on at 200 with the same
// step.
static const panimframe_s player_move_frames_sswimfwdgo[] = {
    PFM(706, PlayerSwimMoveFunc, 100, 0, 0),
    PFM(707, PlayerSwimMoveFunc, 150, 0, 0),
};
const panimmove_s player_move_sswimfwdgo = PMove(player_move_frames_sswimfwdgo, PlayerAnimLowerUpdate);

// A steady 200 over ten frames. The swim sound is on the first frame only, so it is heard once for
// each cycle.
static const panimframe_s player_move_frames_sswimfwd[] = {
    PFM(708, PlayerSwimMoveFunc, 200, 0, 0, PlayerActionSwimSound),
    PFM(709, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(710, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(711, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(712, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(713, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(714, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(715, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(716, PlayerSwimMoveFunc, 200, 0, 0),
    PFM(717, PlayerSwimMoveFunc, 200, 0, 0),
};
const panimmove_s player_move_sswimfwd = PMove(player_move_frames_sswimfwd, PlayerAnimLowerUpdate);

// Slows from 200 through 150 to 75, a bigger drop than the build-up, so the glide ends quickly.
static const panimframe_s player_move_frames_sswimfwdstop[] = {
    PFM(718, PlayerSwimMoveFunc, 150, 0, 0),
    PFM(719, PlayerSwimMoveFunc, 75, 0, 0),
};
const panimmove_s player_move_sswimfwdstop = PMove(player_move_frames_sswimfwdstop, PlayerAnimLowerUpdate);

// Backward build-up of 75 and 110 toward the steady 150. All are lower than the forward values, so
// swimming backward is slower.
static const panimframe_s player_move_frames_sswimbackgo[] = {
    PFM(720, PlayerSwimMoveFunc, -75, 0, 0),
    PFM(721, PlayerSwimMoveFunc, -110, 0, 0),
};
const panimmove_s player_move_sswimbackgo = PMove(player_move_frames_sswimbackgo, PlayerAnimLowerUpdate);

// Seven frames at -150 with one sound call, number 1, where the forward cycle gives no number.
static const panimframe_s player_move_frames_sswimback[] = {
    PFM(722, PlayerSwimMoveFunc, -150, 0, 0, PlayerActionSwimSound, 1),
    PFM(723, PlayerSwimMoveFunc, -150, 0, 0),
    PFM(724, PlayerSwimMoveFunc, -150, 0, 0),
    PFM(725, PlayerSwimMoveFunc, -150, 0, 0),
    PFM(726, PlayerSwimMoveFunc, -150, 0, 0),
    PFM(727, PlayerSwimMoveFunc, -150, 0, 0),
    PFM(728, PlayerSwimMoveFunc, -150, 0, 0),
};
const panimmove_s player_move_sswimback = PMove(player_move_frames_sswimback, PlayerAnimLowerUpdate);

// Passes back through 110 and ends at 50, so the backward swim fades in two frames.
static const panimframe_s player_move_frames_sswimbackstop[] = {
    PFM(729, PlayerSwimMoveFunc, -110, 0, 0),
    PFM(730, PlayerSwimMoveFunc, -50, 0, 0),
};
const panimmove_s player_move_sswimbackstop = PMove(player_move_frames_sswimbackstop, PlayerAnimLowerUpdate);

// Sideways swimming uses PlayerMoveFunc and not PlayerSwimMoveFunc. The value grows by 50 a frame
// from 100 to 250, so the cycle that follows starts at full pace.
static const panimframe_s player_move_frames_sswim_left_go[] = {
    PFM(731, PlayerMoveFunc, 0, -100, 0),
    PFM(732, PlayerMoveFunc, 0, -150, 0),
    PFM(733, PlayerMoveFunc, 0, -200, 0),
    PFM(734, PlayerMoveFunc, 0, -250, 0),
};
const panimmove_s player_move_sswim_left_go = PMove(player_move_frames_sswim_left_go, PlayerAnimLowerUpdate);

// Mirror of the left start, four frame numbers on; the sign of the second value is all that gives
// the direction.
static const panimframe_s player_move_frames_sswim_right_go[] = {
    PFM(735, PlayerMoveFunc, 0, 100, 0),
    PFM(736, PlayerMoveFunc, 0, 150, 0),
    PFM(737, PlayerMoveFunc, 0, 200, 0),
    PFM(738, PlayerMoveFunc, 0, 250, 0),
};
const panimmove_s player_move_sswim_right_go = PMove(player_move_frames_sswim_right_go, PlayerAnimLowerUpdate);

// Holds the 250 that the start move reached. The swim sound number is 2, different from the
// forward and backward surface swims.
static const panimframe_s player_move_frames_sswim_left[] = {
    PFM(739, PlayerMoveFunc, 0, -250, 0, PlayerActionSwimSound, 2),
    PFM(740, PlayerMoveFunc, 0, -250, 0),
    PFM(741, PlayerMoveFunc, 0, -250, 0),
    PFM(742, PlayerMoveFunc, 0, -250, 0),
    PFM(743, PlayerMoveFunc, 0, -250, 0),
};
const panimmove_s player_move_sswim_left = PMove(player_move_frames_sswim_left, PlayerAnimLowerUpdate);

// The left cycle with a positive side value. Sound number and length are shared, so both sides
// sound and last alike.
static const panimframe_s player_move_frames_sswim_right[] = {
    PFM(744, PlayerMoveFunc, 0, 250, 0, PlayerActionSwimSound, 2),
    PFM(745, PlayerMoveFunc, 0, 250, 0),
    PFM(746, PlayerMoveFunc, 0, 250, 0),
    PFM(747, PlayerMoveFunc, 0, 250, 0),
    PFM(748, PlayerMoveFunc, 0, 250, 0),
};
const panimmove_s player_move_sswim_right = PMove(player_move_frames_sswim_right, PlayerAnimLowerUpdate);

// Goes down in the same steps of 50 as the start goes up, from 200 to 50, so the last push is
// already small when the move ends.
static const panimframe_s player_move_frames_sswim_left_stop[] = {
    PFM(749, PlayerMoveFunc, 0, -200, 0),
    PFM(750, PlayerMoveFunc, 0, -150, 0),
    PFM(751, PlayerMoveFunc, 0, -100, 0),
    PFM(752, PlayerMoveFunc, 0, -50, 0),
};
const panimmove_s player_move_sswim_left_stop = PMove(player_move_frames_sswim_left_stop, PlayerAnimLowerUpdate);

// Slows to the right in the same four steps of 50 as on the left.
static const panimframe_s player_move_frames_sswim_right_stop[] = {
    PFM(753, PlayerMoveFunc, 0, 200, 0),
    PFM(754, PlayerMoveFunc, 0, 150, 0),
    PFM(755, PlayerMoveFunc, 0, 100, 0),
    PFM(756, PlayerMoveFunc, 0, 50, 0),
};
const panimmove_s player_move_sswim_right_stop = PMove(player_move_frames_sswim_right_stop, PlayerAnimLowerUpdate);

// One frame at 250 gets an underwater swim going; the stroke that follows opens far higher, at
// 650.
static const panimframe_s player_move_frames_uswimfwd_go[] = {
    PFM(757, PlayerSwimMoveFunc, 250, 0, 0),
};
const panimmove_s player_move_uswimfwd_go = PMove(player_move_frames_uswimfwd_go, PlayerAnimLowerUpdate);

// Each stroke starts at 650 and loses 50 a frame down to 250, so the speed pulses and averages 450
// over the nine frames. The sound with number 3 marks the strong start.
static const panimframe_s player_move_frames_uswimfwd[] = {
    PFM(758, PlayerSwimMoveFunc, 650, 0, 0, PlayerActionSwimSound, 3),
    PFM(759, PlayerSwimMoveFunc, 600, 0, 0),
    PFM(760, PlayerSwimMoveFunc, 550, 0, 0),
    PFM(761, PlayerSwimMoveFunc, 500, 0, 0),
    PFM(762, PlayerSwimMoveFunc, 450, 0, 0),
    PFM(763, PlayerSwimMoveFunc, 400, 0, 0),
    PFM(764, PlayerSwimMoveFunc, 350, 0, 0),
    PFM(765, PlayerSwimMoveFunc, 300, 0, 0),
    PFM(766, PlayerSwimMoveFunc, 250, 0, 0),
};
const panimmove_s player_move_uswimfwd = PMove(player_move_frames_uswimfwd, PlayerAnimLowerUpdate);

// Takes the falling stroke one step of 50 further, from 250 to 200, so that stopping joins on
// without a jerk.
static const panimframe_s player_move_frames_uswimfwd_end[] = {
    PFM(767, PlayerSwimMoveFunc, 200, 0, 0),
};
const panimmove_s player_move_uswimfwd_end = PMove(player_move_frames_uswimfwd_end, PlayerAnimLowerUpdate);

// Two steps of 100 and 175 lead to the steady 250 of the backward cycle.
static const panimframe_s player_move_frames_uswimbackgo[] = {
    PFM(768, PlayerSwimMoveFunc, -100, 0, 0),
    PFM(769, PlayerSwimMoveFunc, -175, 0, 0),
};
const panimmove_s player_move_uswimbackgo = PMove(player_move_frames_uswimbackgo, PlayerAnimLowerUpdate);

// Unlike the forward stroke, the backward one keeps one value, -250, on all seven frames and so
// has no pulse.
static const panimframe_s player_move_frames_uswimback[] = {
    PFM(770, PlayerSwimMoveFunc, -250, 0, 0, PlayerActionSwimSound, 3),
    PFM(771, PlayerSwimMoveFunc, -250, 0, 0),
    PFM(772, PlayerSwimMoveFunc, -250, 0, 0),
    PFM(773, PlayerSwimMoveFunc, -250, 0, 0),
    PFM(774, PlayerSwimMoveFunc, -250, 0, 0),
    PFM(775, PlayerSwimMoveFunc, -250, 0, 0),
    PFM(776, PlayerSwimMoveFunc, -250, 0, 0),
};
const panimmove_s player_move_uswimback = PMove(player_move_frames_uswimback, PlayerAnimLowerUpdate);

// One frame at -100 ends the backward swim, the same value its start opens with.
static const panimframe_s player_move_frames_uswimbackstop[] = {
    PFM(777, PlayerSwimMoveFunc, -100, 0, 0),
};
const panimmove_s player_move_uswimbackstop = PMove(player_move_frames_uswimbackstop, PlayerAnimLowerUpdate);

// Reaches the side value 250 in two steps, where the surface version takes four. The move function
// is again PlayerMoveFunc.
static const panimframe_s player_move_frames_uswim_left_go[] = {
    PFM(778, PlayerMoveFunc, 0, -125, 0),
    PFM(779, PlayerMoveFunc, 0, -250, 0),
};
const panimmove_s player_move_uswim_left_go = PMove(player_move_frames_uswim_left_go, PlayerAnimLowerUpdate);

// Right-hand twin with 125 and 250.
static const panimframe_s player_move_frames_uswim_right_go[] = {
    PFM(780, PlayerMoveFunc, 0, 125, 0),
    PFM(781, PlayerMoveFunc, 0, 250, 0),
};
const panimmove_s player_move_uswim_right_go = PMove(player_move_frames_uswim_right_go, PlayerAnimLowerUpdate);

// Nine frames at the surface strafe's value of 250, but with sound number 3, the number the
// underwater forward and backward swims use. The longer cycle means fewer sounds over the same
// number of frames.
static const panimframe_s player_move_frames_uswim_left[] = {
    PFM(782, PlayerMoveFunc, 0, -250, 0, PlayerActionSwimSound, 3),
    PFM(783, PlayerMoveFunc, 0, -250, 0),
    PFM(784, PlayerMoveFunc, 0, -250, 0),
    PFM(785, PlayerMoveFunc, 0, -250, 0),
    PFM(786, PlayerMoveFunc, 0, -250, 0),
    PFM(787, PlayerMoveFunc, 0, -250, 0),
    PFM(788, PlayerMoveFunc, 0, -250, 0),
    PFM(789, PlayerMoveFunc, 0, -250, 0),
    PFM(790, PlayerMoveFunc, 0, -250, 0),
};
const panimmove_s player_move_uswim_left = PMove(player_move_frames_uswim_left, PlayerAnimLowerUpdate);

// The left cycle nine frame numbers on. Values, sound and length match, so both need the same
// edit.
static const panimframe_s player_move_frames_uswim_right[] = {
    PFM(791, PlayerMoveFunc, 0, 250, 0, PlayerActionSwimSound, 3),
    PFM(792, PlayerMoveFunc, 0, 250, 0),
    PFM(793, PlayerMoveFunc, 0, 250, 0),
    PFM(794, PlayerMoveFunc, 0, 250, 0),
    PFM(795, PlayerMoveFunc, 0, 250, 0),
    PFM(796, PlayerMoveFunc, 0, 250, 0),
    PFM(797, PlayerMoveFunc, 0, 250, 0),
    PFM(798, PlayerMoveFunc, 0, 250, 0),
    PFM(799, PlayerMoveFunc, 0, 250, 0),
};
const panimmove_s player_move_uswim_right = PMove(player_move_frames_uswim_right, PlayerAnimLowerUpdate);

// Falls from 250 through 150 to 50, half as many steps as the surface stop.
static const panimframe_s player_move_frames_uswim_left_stop[] = {
    PFM(800, PlayerMoveFunc, 0, -150, 0),
    PFM(801, PlayerMoveFunc, 0, -50, 0),
};
const panimmove_s player_move_uswim_left_stop = PMove(player_move_frames_uswim_left_stop, PlayerAnimLowerUpdate);

// The same two steps, 150 and 50, for the right.
static const panimframe_s player_move_frames_uswim_right_stop[] = {
    PFM(802, PlayerMoveFunc, 0, 150, 0),
    PFM(803, PlayerMoveFunc, 0, 50, 0),
};
const panimmove_s player_move_uswim_right_stop = PMove(player_move_frames_uswim_right_stop, PlayerAnimLowerUpdate);

// Nine plain frames with no move function, so the table itself gives the dive no push.
static const panimframe_s player_move_frames_dive1[] = {
    PF(804), PF(805), PF(806), PF(807), PF(808), PF(809), PF(810), PF(811), PF(812),
};
const panimmove_s player_move_dive1 = PMove(player_move_frames_dive1, PlayerAnimLowerUpdate);

// Five plain frames; as in the dive, any movement up to the surface must come from outside these
// rows.
static const panimframe_s player_move_frames_resurface[] = {
    PF(813), PF(814), PF(815), PF(816), PF(817),
};
const panimmove_s player_move_resurface = PMove(player_move_frames_resurface, PlayerAnimLowerUpdate);

// The first value falls from 40 through 0 to -42 as the player rises over the edge. The second
// value is 0 until the last two frames, where it becomes 1. Keep the sequence falling, or the
// climb would go back on itself.
static const panimframe_s player_move_frames_pullupwall[] = {
    PFM(818, PlayerPullupHeight, 40, 0, 0, PlayerActionClimbStartSound),
    PFM(819, PlayerPullupHeight, 40, 0, 0),
    PFM(820, PlayerPullupHeight, 38, 0, 0, PlayerActionClimbWallSound),
    PFM(821, PlayerPullupHeight, 32, 0, 0),
    PFM(822, PlayerPullupHeight, 24, 0, 0),
    PFM(823, PlayerPullupHeight, 13, 0, 0),
    PFM(824, PlayerPullupHeight, 0, 0, 0),
    PFM(825, PlayerPullupHeight, -10, 0, 0),
    PFM(826, PlayerPullupHeight, -20, 0, 0),
    PFM(827, PlayerPullupHeight, -38, 0, 0),
    PFM(828, PlayerPullupHeight, -42, 1, 0),
    PFM(829, PlayerPullupHeight, -42, 1, 0),
};
const panimmove_s player_move_pullupwall = PMove(player_move_frames_pullupwall, PlayerAnimLowerUpdate);

// Starts at 24, the value the full pull-up reaches on its fifth frame, so a lower wall skips the
// early hanging part. The second value is 2 on the last frame, which also plays the finish sound.
static const panimframe_s player_move_frames_vaultwall[] = {
    PFM(830, PlayerPullupHeight, 24, 0, 0, PlayerActionClimbStartSound),
    PFM(831, PlayerPullupHeight, 13, 0, 0),
    PFM(832, PlayerPullupHeight, 8, 0, 0),
    PFM(833, PlayerPullupHeight, -8, 0, 0),
    PFM(834, PlayerPullupHeight, -32, 0, 0),
    PFM(835, PlayerPullupHeight, -32, 0, 0),
    PFM(836, PlayerPullupHeight, -36, 0, 0),
    PFM(837, PlayerPullupHeight, -42, 2, 0, PlayerActionClimbFinishSound),
};
const panimmove_s player_move_vaultwall = PMove(player_move_frames_vaultwall, PlayerAnimLowerUpdate);

// Carries the same values, row for row, as vaultwall, eight frame numbers on. Only the model
// frames differ, so a change to the climb has to be made in both.
static const panimframe_s player_move_frames_vaulthigh[] = {
    PFM(838, PlayerPullupHeight, 24, 0, 0, PlayerActionClimbStartSound),
    PFM(839, PlayerPullupHeight, 13, 0, 0),
    PFM(840, PlayerPullupHeight, 8, 0, 0),
    PFM(841, PlayerPullupHeight, -8, 0, 0),
    PFM(842, PlayerPullupHeight, -32, 0, 0),
    PFM(843, PlayerPullupHeight, -32, 0, 0),
    PFM(844, PlayerPullupHeight, -36, 0, 0),
    PFM(845, PlayerPullupHeight, -42, 2, 0, PlayerActionClimbFinishSound),
};
const panimmove_s player_move_vaulthigh = PMove(player_move_frames_vaulthigh, PlayerAnimLowerUpdate);

// One slow frame of -84 starts the handspring before the jump to -532 in the next table.
static const panimframe_s player_move_frames_jumpfliphandspringgo[] = {
    PFM(846, PlayerMoveFunc, -84, 0, 0),
};
const panimmove_s player_move_jumpfliphandspringgo = PMove(player_move_frames_jumpfliphandspringgo,
                                                           PlayerAnimLowerUpdate);

// The backward value eases by 38.5 a frame, from 532 down to 224. Dust puffs come on 850 and 855,
// the fourth and last frames.
static const panimframe_s player_move_frames_jumpfliphandspring[] = {
    PFM(847, PlayerMoveFunc, -532, 0, 0),
    PFM(848, PlayerMoveFunc, -493.5f, 0, 0),
    PFM(849, PlayerMoveFunc, -455, 0, 0),
    PFM(850, PlayerMoveFunc, -416.5f, 0, 0, PlayerActionDustPuff),
    PFM(851, PlayerMoveFunc, -378, 0, 0),
    PFM(852, PlayerMoveFunc, -339.5f, 0, 0),
    PFM(853, PlayerMoveFunc, -301, 0, 0),
    PFM(854, PlayerMoveFunc, -262.5f, 0, 0),
    PFM(855, PlayerMoveFunc, -224, 0, 0, PlayerActionDustPuff),
};
const panimmove_s player_move_jumpfliphandspring = PMove(player_move_frames_jumpfliphandspring, PlayerAnimLowerUpdate);

// The force is given once, on the first frame; the rows after it have no move function, so the
// flight keeps what it was given. The grab check is on for 863 to 865 only, and the last frame
// raises dust for the landing.
static const panimframe_s player_move_frames_jumpflipback[] = {
    PFM(856, PlayerMoveForce, -175, 0, 0, PlayerActionJumpBack, 250),
    PF(857),
    PF(858),
    PF(859),
    PF(860),
    PF(861),
    PF(862),
    PF(863, PlayerActionCheckGrab),
    PF(864, PlayerActionCheckGrab),
    PF(865, PlayerActionCheckGrab),
    PF(866, PlayerActionDustPuff),
};
const panimmove_s player_move_jumpflipback = PMove(player_move_frames_jumpflipback, PlayerAnimLowerUpdate);

// Footstep numbers 1 and 6 stand for the two feet, one a frame. The file's other footstep pairs, 2
// and 7 or 3 and 8, also differ by 5.
static const panimframe_s player_move_frames_pivotleftgo[] = {
    PF(867, PlayerActionFootstep, 1),
    PF(868, PlayerActionFootstep, 6),
};
const panimmove_s player_move_pivotleftgo = PMove(player_move_frames_pivotleftgo, PlayerAnimLowerUpdate);

// Repeats the two footsteps of the start move, so a long turn keeps both feet sounding in turn.
static const panimframe_s player_move_frames_pivotleft[] = {
    PF(869, PlayerActionFootstep, 1),
    PF(870, PlayerActionFootstep, 6),
};
const panimmove_s player_move_pivotleft = PMove(player_move_frames_pivotleft, PlayerAnimLowerUpdate);

// One footstep, number 1, sets the foot down and finishes the turn.
static const panimframe_s player_move_frames_pivotleftend[] = {
    PF(871, PlayerActionFootstep, 1),
};
const panimmove_s player_move_pivotleftend = PMove(player_move_frames_pivotleftend, PlayerAnimLowerUpdate);

// The right turn uses the same footstep numbers in the same order as the left, so the number does
// not depend on the direction.
static const panimframe_s player_move_frames_pivotrightgo[] = {
    PF(872, PlayerActionFootstep, 1),
    PF(873, PlayerActionFootstep, 6),
};
const panimmove_s player_move_pivotrightgo = PMove(player_move_frames_pivotrightgo, PlayerAnimLowerUpdate);

// Two frames with both footsteps, matching the left cycle in length and calls.
static const panimframe_s player_move_frames_pivotright[] = {
    PF(874, PlayerActionFootstep, 1),
    PF(875, PlayerActionFootstep, 6),
};
const panimmove_s player_move_pivotright = PMove(player_move_frames_pivotright, PlayerAnimLowerUpdate);

// Ends on footstep 1 like the left turn, though the pose is another one.
static const panimframe_s player_move_frames_pivotrightend[] = {
    PF(876, PlayerActionFootstep, 1),
};
const panimmove_s player_move_pivotrightend = PMove(player_move_frames_pivotrightend, PlayerAnimLowerUpdate);

// One plain frame for a lower body that has nothing of its own to do. It still gets the lower
// update function, unlike the loops near the end of the player's moves.
static const panimframe_s player_move_frames_nothing[] = {
    PF(877),
};
const panimmove_s player_move_nothing = PMove(player_move_frames_nothing, PlayerAnimLowerUpdate);

// The piece is taken on frame 884, the seventh of nine, when the hand has reached it. A move
// broken off before that frame takes nothing.
static const panimframe_s player_move_frames_takepuzzlepiece[] = {
    PF(878), PF(879), PF(880), PF(881), PF(882), PF(883), PF(884, PlayerActionTakePuzzle), PF(885), PF(886),
};
const panimmove_s player_move_takepuzzlepiece = PMove(player_move_frames_takepuzzlepiece, PlayerAnimLowerUpdate);

// The button is pushed on the seventh of nine frames, the same place the puzzle call has in the
// table above.
static const panimframe_s player_move_frames_pushbuttongo[] = {
    PF(887), PF(888), PF(889), PF(890), PF(891), PF(892), PF(893, PlayerActionPushButton), PF(894), PF(895),
};
const panimmove_s player_move_pushbuttongo = PMove(player_move_frames_pushbuttongo, PlayerAnimLowerUpdate);

// The lever call is on the fourth of seven frames, 899, so the pull takes effect halfway through
// the motion.
static const panimframe_s player_move_frames_pushleverleft[] = {
    PF(896), PF(897), PF(898), PF(899, PlayerActionPushLever), PF(900), PF(901), PF(902),
};
const panimmove_s player_move_pushleverleft = PMove(player_move_frames_pushleverleft, PlayerAnimLowerUpdate);

// Calls the same function at the same place as the left version, with no number to tell the sides
// apart. Only the animation knows the direction.
static const panimframe_s player_move_frames_pushleverright[] = {
    PF(903), PF(904), PF(905), PF(906, PlayerActionPushLever), PF(907), PF(908), PF(909),
};
const panimmove_s player_move_pushleverright = PMove(player_move_frames_pushleverright, PlayerAnimLowerUpdate);

// Covers just the end of a climb: the first value starts at -32, already below zero, and goes to
// -44. The second value is 4 on the last frame, the highest in the pull-up tables, and there is no
// start sound.
static const panimframe_s player_move_frames_pulluphalfwall[] = {
    PFM(910, PlayerPullupHeight, -32, 0, 0),
    PFM(911, PlayerPullupHeight, -40, 0, 0),
    PFM(912, PlayerPullupHeight, -44, 4, 0, PlayerActionClimbFinishSound),
};
const panimmove_s player_move_pulluphalfwall = PMove(player_move_frames_pulluphalfwall, PlayerAnimLowerUpdate);

// Three plain frames open the tumble; the long part is a move of its own, so this one can lead
// into it.
static const panimframe_s player_move_frames_tumbleon1[] = {
    PF(913),
    PF(914),
    PF(915),
};
const panimmove_s player_move_tumbleon1 = PMove(player_move_frames_tumbleon1, PlayerAnimLowerUpdate);

// Eleven plain frames with no move function, so the tumble relies on speed the player already has.
static const panimframe_s player_move_frames_tumbleon2[] = {
    PF(916), PF(917), PF(918), PF(919), PF(920), PF(921), PF(922), PF(923), PF(924), PF(925), PF(926),
};
const panimmove_s player_move_tumbleon2 = PMove(player_move_frames_tumbleon2, PlayerAnimLowerUpdate);

// Turning while crouched makes no footstep calls, unlike the standing pivots, and takes four
// frames.
static const panimframe_s player_move_frames_crouchpivotleft[] = {
    PF(927),
    PF(928),
    PF(929),
    PF(930),
};
const panimmove_s player_move_crouchpivotleft = PMove(player_move_frames_crouchpivotleft, PlayerAnimLowerUpdate);

// Same four plain frames for the right; a quiet turn on both sides.
static const panimframe_s player_move_frames_crouchpivotright[] = {
    PF(931),
    PF(932),
    PF(933),
    PF(934),
};
const panimmove_s player_move_crouchpivotright = PMove(player_move_frames_crouchpivotright, PlayerAnimLowerUpdate);

// The force of 250 to the left and the jump number 300 are given on the first frame only. After
// six plain frames the grab check is on for the last seven, 942 to 948.
static const panimframe_s player_move_frames_jumpflipleft[] = {
    PFM(935, PlayerMoveForce, 0, -250, 0, PlayerActionJump, 300),
    PF(936),
    PF(937),
    PF(938),
    PF(939),
    PF(940),
    PF(941),
    PF(942, PlayerActionCheckGrab),
    PF(943, PlayerActionCheckGrab),
    PF(944, PlayerActionCheckGrab),
    PF(945, PlayerActionCheckGrab),
    PF(946, PlayerActionCheckGrab),
    PF(947, PlayerActionCheckGrab),
    PF(948, PlayerActionCheckGrab),
};
const panimmove_s player_move_jumpflipleft = PMove(player_move_frames_jumpflipleft, PlayerAnimLowerUpdate);

// The left flip fourteen frame numbers on, with the side force positive. Jump number and grab
// frames match, so both flips have the same height and reach by these rows.
static const panimframe_s player_move_frames_jumpflipright[] = {
    PFM(949, PlayerMoveForce, 0, 250, 0, PlayerActionJump, 300),
    PF(950),
    PF(951),
    PF(952),
    PF(953),
    PF(954),
    PF(955),
    PF(956, PlayerActionCheckGrab),
    PF(957, PlayerActionCheckGrab),
    PF(958, PlayerActionCheckGrab),
    PF(959, PlayerActionCheckGrab),
    PF(960, PlayerActionCheckGrab),
    PF(961, PlayerActionCheckGrab),
    PF(962, PlayerActionCheckGrab),
};
const panimmove_s player_move_jumpflipright = PMove(player_move_frames_jumpflipright, PlayerAnimLowerUpdate);

// Single-frame poses for a left foot on a step. The heights 4, 8, 12 and 16 have one move each,
// and none calls a function, so the choice among them is made by the code that picks the move.
static const panimframe_s player_move_frames_lstair4[] = {
    PF(963),
};
const panimmove_s player_move_lstair4 = PMove(player_move_frames_lstair4, PlayerAnimLowerUpdate);

// Its own move and not a second row of the one above, since a table's rows would be played one
// after the other.
static const panimframe_s player_move_frames_lstair8[] = {
    PF(964),
};
const panimmove_s player_move_lstair8 = PMove(player_move_frames_lstair8, PlayerAnimLowerUpdate);

static const panimframe_s player_move_frames_lstair12[] = {
    PF(965),
};
const panimmove_s player_move_lstair12 = PMove(player_move_frames_lstair12, PlayerAnimLowerUpdate);

// The highest of the left-foot poses; there is none past 16 here.
static const panimframe_s player_move_frames_lstair16[] = {
    PF(966),
};
const panimmove_s player_move_lstair16 = PMove(player_move_frames_lstair16, PlayerAnimLowerUpdate);

// Right-foot poses begin here, each four frame numbers after the left one of the same height: 963
// and 967, 964 and 968, and so on.
static const panimframe_s player_move_frames_rstair4[] = {
    PF(967),
};
const panimmove_s player_move_rstair4 = PMove(player_move_frames_rstair4, PlayerAnimLowerUpdate);

static const panimframe_s player_move_frames_rstair8[] = {
    PF(968),
};
const panimmove_s player_move_rstair8 = PMove(player_move_frames_rstair8, PlayerAnimLowerUpdate);

static const panimframe_s player_move_frames_rstair12[] = {
    PF(969),
};
const panimmove_s player_move_rstair12 = PMove(player_move_frames_rstair12, PlayerAnimLowerUpdate);

// The last step pose, 970, four after its left twin on 966.
static const panimframe_s player_move_frames_rstair16[] = {
    PF(970),
};
const panimmove_s player_move_rstair16 = PMove(player_move_frames_rstair16, PlayerAnimLowerUpdate);

// Three frames go over into the ready stance, and the idle function is already on all of them, so
// they can be left as freely as the stance itself.
static const panimframe_s player_move_frames_standreadystart[] = {
    PF(971, nullptr, 0, PlayerAnimLowerIdle),
    PF(972, nullptr, 0, PlayerAnimLowerIdle),
    PF(973, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_standreadystart = PMove(player_move_frames_standreadystart, PlayerAnimLowerUpdate);

// As long as the plain stand, 23 frames, with the idle function on each. A new frame needs that
// function too, or the player would miss a look at the idle state there.
static const panimframe_s player_move_frames_standready[] = {
    PF(974, nullptr, 0, PlayerAnimLowerIdle), PF(975, nullptr, 0, PlayerAnimLowerIdle),
    PF(976, nullptr, 0, PlayerAnimLowerIdle), PF(977, nullptr, 0, PlayerAnimLowerIdle),
    PF(978, nullptr, 0, PlayerAnimLowerIdle), PF(979, nullptr, 0, PlayerAnimLowerIdle),
    PF(980, nullptr, 0, PlayerAnimLowerIdle), PF(981, nullptr, 0, PlayerAnimLowerIdle),
    PF(982, nullptr, 0, PlayerAnimLowerIdle), PF(983, nullptr, 0, PlayerAnimLowerIdle),
    PF(984, nullptr, 0, PlayerAnimLowerIdle), PF(985, nullptr, 0, PlayerAnimLowerIdle),
    PF(986, nullptr, 0, PlayerAnimLowerIdle), PF(987, nullptr, 0, PlayerAnimLowerIdle),
    PF(988, nullptr, 0, PlayerAnimLowerIdle), PF(989, nullptr, 0, PlayerAnimLowerIdle),
    PF(990, nullptr, 0, PlayerAnimLowerIdle), PF(991, nullptr, 0, PlayerAnimLowerIdle),
    PF(992, nullptr, 0, PlayerAnimLowerIdle), PF(993, nullptr, 0, PlayerAnimLowerIdle),
    PF(994, nullptr, 0, PlayerAnimLowerIdle), PF(995, nullptr, 0, PlayerAnimLowerIdle),
    PF(996, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_standready = PMove(player_move_frames_standready, PlayerAnimLowerUpdate);

// Leads out of the ready stance in three frames, the same number as the way in.
static const panimframe_s player_move_frames_standreadyend[] = {
    PF(997, nullptr, 0, PlayerAnimLowerIdle),
    PF(998, nullptr, 0, PlayerAnimLowerIdle),
    PF(999, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_standreadyend = PMove(player_move_frames_standreadyend, PlayerAnimLowerUpdate);

// A look to the left over 22 frames. The idle function stays on throughout, so the player does not
// have to finish looking round.
static const panimframe_s player_move_frames_standlookleft[] = {
    PF(1000, nullptr, 0, PlayerAnimLowerIdle), PF(1001, nullptr, 0, PlayerAnimLowerIdle),
    PF(1002, nullptr, 0, PlayerAnimLowerIdle), PF(1003, nullptr, 0, PlayerAnimLowerIdle),
    PF(1004, nullptr, 0, PlayerAnimLowerIdle), PF(1005, nullptr, 0, PlayerAnimLowerIdle),
    PF(1006, nullptr, 0, PlayerAnimLowerIdle), PF(1007, nullptr, 0, PlayerAnimLowerIdle),
    PF(1008, nullptr, 0, PlayerAnimLowerIdle), PF(1009, nullptr, 0, PlayerAnimLowerIdle),
    PF(1010, nullptr, 0, PlayerAnimLowerIdle), PF(1011, nullptr, 0, PlayerAnimLowerIdle),
    PF(1012, nullptr, 0, PlayerAnimLowerIdle), PF(1013, nullptr, 0, PlayerAnimLowerIdle),
    PF(1014, nullptr, 0, PlayerAnimLowerIdle), PF(1015, nullptr, 0, PlayerAnimLowerIdle),
    PF(1016, nullptr, 0, PlayerAnimLowerIdle), PF(1017, nullptr, 0, PlayerAnimLowerIdle),
    PF(1018, nullptr, 0, PlayerAnimLowerIdle), PF(1019, nullptr, 0, PlayerAnimLowerIdle),
    PF(1020, nullptr, 0, PlayerAnimLowerIdle), PF(1021, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_standlookleft = PMove(player_move_frames_standlookleft, PlayerAnimLowerUpdate);

// The right-hand look has the same length, so both glances take the same time.
static const panimframe_s player_move_frames_standlookright[] = {
    PF(1022, nullptr, 0, PlayerAnimLowerIdle), PF(1023, nullptr, 0, PlayerAnimLowerIdle),
    PF(1024, nullptr, 0, PlayerAnimLowerIdle), PF(1025, nullptr, 0, PlayerAnimLowerIdle),
    PF(1026, nullptr, 0, PlayerAnimLowerIdle), PF(1027, nullptr, 0, PlayerAnimLowerIdle),
    PF(1028, nullptr, 0, PlayerAnimLowerIdle), PF(1029, nullptr, 0, PlayerAnimLowerIdle),
    PF(1030, nullptr, 0, PlayerAnimLowerIdle), PF(1031, nullptr, 0, PlayerAnimLowerIdle),
    PF(1032, nullptr, 0, PlayerAnimLowerIdle), PF(1033, nullptr, 0, PlayerAnimLowerIdle),
    PF(1034, nullptr, 0, PlayerAnimLowerIdle), PF(1035, nullptr, 0, PlayerAnimLowerIdle),
    PF(1036, nullptr, 0, PlayerAnimLowerIdle), PF(1037, nullptr, 0, PlayerAnimLowerIdle),
    PF(1038, nullptr, 0, PlayerAnimLowerIdle), PF(1039, nullptr, 0, PlayerAnimLowerIdle),
    PF(1040, nullptr, 0, PlayerAnimLowerIdle), PF(1041, nullptr, 0, PlayerAnimLowerIdle),
    PF(1042, nullptr, 0, PlayerAnimLowerIdle), PF(1043, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_standlookright = PMove(player_move_frames_standlookright, PlayerAnimLowerUpdate);

// One plain frame for the lower body. The spell call itself is in the upper-body table
// spelldefensive, so it is not made twice.
static const panimframe_s player_move_frames_defensivespell[] = {
    PF(1044),
};
const panimmove_s player_move_defensivespell = PMove(player_move_frames_defensivespell, PlayerAnimLowerUpdate);

// Four plain frames without a check function; being hurt makes no call from this table.
static const panimframe_s player_move_frames_paina[] = {
    PF(1045),
    PF(1046),
    PF(1047),
    PF(1048),
};
const panimmove_s player_move_paina = PMove(player_move_frames_paina, PlayerAnimLowerUpdate);

// The short pain move, half as long as the first.
static const panimframe_s player_move_frames_painb[] = {
    PF(1049),
    PF(1050),
};
const panimmove_s player_move_painb = PMove(player_move_frames_painb, PlayerAnimLowerUpdate);

// Both slots are used on two rows: the fly call on 1053 and the slap on 1066 sit beside the idle
// function, not in place of it. The slap comes 13 frames after the fly is first met.
static const panimframe_s player_move_frames_pest1[] = {
    PF(1051, nullptr, 0, PlayerAnimLowerIdle),         PF(1052, nullptr, 0, PlayerAnimLowerIdle),
    PF(1053, PlayerActionFly, 0, PlayerAnimLowerIdle), PF(1054, nullptr, 0, PlayerAnimLowerIdle),
    PF(1055, nullptr, 0, PlayerAnimLowerIdle),         PF(1056, nullptr, 0, PlayerAnimLowerIdle),
    PF(1057, nullptr, 0, PlayerAnimLowerIdle),         PF(1058, nullptr, 0, PlayerAnimLowerIdle),
    PF(1059, nullptr, 0, PlayerAnimLowerIdle),         PF(1060, nullptr, 0, PlayerAnimLowerIdle),
    PF(1061, nullptr, 0, PlayerAnimLowerIdle),         PF(1062, nullptr, 0, PlayerAnimLowerIdle),
    PF(1063, nullptr, 0, PlayerAnimLowerIdle),         PF(1064, nullptr, 0, PlayerAnimLowerIdle),
    PF(1065, nullptr, 0, PlayerAnimLowerIdle),         PF(1066, PlayerActionSlap, 0, PlayerAnimLowerIdle),
    PF(1067, nullptr, 0, PlayerAnimLowerIdle),         PF(1068, nullptr, 0, PlayerAnimLowerIdle),
    PF(1069, nullptr, 0, PlayerAnimLowerIdle),         PF(1070, nullptr, 0, PlayerAnimLowerIdle),
    PF(1071, nullptr, 0, PlayerAnimLowerIdle),         PF(1072, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_pest1 = PMove(player_move_frames_pest1, PlayerAnimLowerUpdate);

// The longer version, 30 frames: the fly is again on the third, 1075, but the slap waits 18
// frames, until 1093. Both moves share the two functions, so the sounds cannot be told apart by a
// number.
static const panimframe_s player_move_frames_pest2[] = {
    PF(1073, nullptr, 0, PlayerAnimLowerIdle),          PF(1074, nullptr, 0, PlayerAnimLowerIdle),
    PF(1075, PlayerActionFly, 0, PlayerAnimLowerIdle),  PF(1076, nullptr, 0, PlayerAnimLowerIdle),
    PF(1077, nullptr, 0, PlayerAnimLowerIdle),          PF(1078, nullptr, 0, PlayerAnimLowerIdle),
    PF(1079, nullptr, 0, PlayerAnimLowerIdle),          PF(1080, nullptr, 0, PlayerAnimLowerIdle),
    PF(1081, nullptr, 0, PlayerAnimLowerIdle),          PF(1082, nullptr, 0, PlayerAnimLowerIdle),
    PF(1083, nullptr, 0, PlayerAnimLowerIdle),          PF(1084, nullptr, 0, PlayerAnimLowerIdle),
    PF(1085, nullptr, 0, PlayerAnimLowerIdle),          PF(1086, nullptr, 0, PlayerAnimLowerIdle),
    PF(1087, nullptr, 0, PlayerAnimLowerIdle),          PF(1088, nullptr, 0, PlayerAnimLowerIdle),
    PF(1089, nullptr, 0, PlayerAnimLowerIdle),          PF(1090, nullptr, 0, PlayerAnimLowerIdle),
    PF(1091, nullptr, 0, PlayerAnimLowerIdle),          PF(1092, nullptr, 0, PlayerAnimLowerIdle),
    PF(1093, PlayerActionSlap, 0, PlayerAnimLowerIdle), PF(1094, nullptr, 0, PlayerAnimLowerIdle),
    PF(1095, nullptr, 0, PlayerAnimLowerIdle),          PF(1096, nullptr, 0, PlayerAnimLowerIdle),
    PF(1097, nullptr, 0, PlayerAnimLowerIdle),          PF(1098, nullptr, 0, PlayerAnimLowerIdle),
    PF(1099, nullptr, 0, PlayerAnimLowerIdle),          PF(1100, nullptr, 0, PlayerAnimLowerIdle),
    PF(1101, nullptr, 0, PlayerAnimLowerIdle),          PF(1102, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_pest2 = PMove(player_move_frames_pest2, PlayerAnimLowerUpdate);

// Four plain frames begin a fall to the left. There is no grab check, unlike the fall moves
// further up.
static const panimframe_s player_move_frames_fallleft[] = {
    PF(1103),
    PF(1104),
    PF(1105),
    PF(1106),
};
const panimmove_s player_move_fallleft = PMove(player_move_frames_fallleft, PlayerAnimLowerUpdate);

// The right-hand start, equal in length and as plain as the left one.
static const panimframe_s player_move_frames_fallright[] = {
    PF(1107),
    PF(1108),
    PF(1109),
    PF(1110),
};
const panimmove_s player_move_fallright = PMove(player_move_frames_fallright, PlayerAnimLowerUpdate);

// Ten frames finish the fall to the left. No row sets the player dead, so this is not one of the
// death moves.
static const panimframe_s player_move_frames_fallleftend[] = {
    PF(1111), PF(1112), PF(1113), PF(1114), PF(1115), PF(1116), PF(1117), PF(1118), PF(1119), PF(1120),
};
const panimmove_s player_move_fallleftend = PMove(player_move_frames_fallleftend, PlayerAnimLowerUpdate);

// Ten plain frames for the right, so both sides bring the player back up in the same time.
static const panimframe_s player_move_frames_fallrightend[] = {
    PF(1121), PF(1122), PF(1123), PF(1124), PF(1125), PF(1126), PF(1127), PF(1128), PF(1129), PF(1130),
};
const panimmove_s player_move_fallrightend = PMove(player_move_frames_fallrightend, PlayerAnimLowerUpdate);

// PlayerSetDead is on the last of 14 frames, so the whole fall is shown before the player is set
// dead. Rows added after 1144 would come too late unless the call is moved along with them.
static const panimframe_s player_move_frames_death1[] = {
    PF(1131), PF(1132), PF(1133), PF(1134), PF(1135), PF(1136), PF(1137),
    PF(1138), PF(1139), PF(1140), PF(1141), PF(1142), PF(1143), PF(1144, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_death1 = PMove(player_move_frames_death1, PlayerAnimLowerUpdate);

// The slide function is in the last slot of the first frame alone, so it runs once for each pass
// of the twelve frames. No row has a move function.
static const panimframe_s player_move_frames_slide_forward[] = {
    PF(1145, nullptr, 0, PlayerPlaySlide),
    PF(1146),
    PF(1147),
    PF(1148),
    PF(1149),
    PF(1150),
    PF(1151),
    PF(1152),
    PF(1153),
    PF(1154),
    PF(1155),
    PF(1156),
};
const panimmove_s player_move_slide_forward = PMove(player_move_frames_slide_forward, PlayerAnimLowerUpdate);

// Same as the forward slide, twelve frame numbers on, and with the same function; the direction is
// not passed to it.
static const panimframe_s player_move_frames_slide_backward[] = {
    PF(1157, nullptr, 0, PlayerPlaySlide),
    PF(1158),
    PF(1159),
    PF(1160),
    PF(1161),
    PF(1162),
    PF(1163),
    PF(1164),
    PF(1165),
    PF(1166),
    PF(1167),
    PF(1168),
};
const panimmove_s player_move_slide_backward = PMove(player_move_frames_slide_backward, PlayerAnimLowerUpdate);

// The side value drops by 42 a frame, from 420 to 84, which is a fifth of the start, as in the
// forward rolls. Dust and the crouch height both belong to the first frame, when the body goes
// down.
static const panimframe_s player_move_frames_roll_l[] = {
    PFM(1169, PlayerMoveFunc, 0, -420, 0, PlayerActionDustPuff, 0, PlayerActionSetCrouchHeight),
    PFM(1170, PlayerMoveFunc, 0, -378, 0),
    PFM(1171, PlayerMoveFunc, 0, -336, 0, PlayerActionFootstep, 1),
    PFM(1172, PlayerMoveFunc, 0, -294, 0),
    PFM(1173, PlayerMoveFunc, 0, -252, 0),
    PFM(1174, PlayerMoveFunc, 0, -210, 0),
    PFM(1175, PlayerMoveFunc, 0, -168, 0),
    PFM(1176, PlayerMoveFunc, 0, -126, 0),
    PFM(1177, PlayerMoveFunc, 0, -84, 0),
};
const panimmove_s player_move_roll_l = PMove(player_move_frames_roll_l, PlayerAnimLowerUpdate);

// The left roll with positive side values. Its footstep, number 1, is on the third frame as well.
static const panimframe_s player_move_frames_roll_r[] = {
    PFM(1178, PlayerMoveFunc, 0, 420, 0, PlayerActionDustPuff, 0, PlayerActionSetCrouchHeight),
    PFM(1179, PlayerMoveFunc, 0, 378, 0),
    PFM(1180, PlayerMoveFunc, 0, 336, 0, PlayerActionFootstep, 1),
    PFM(1181, PlayerMoveFunc, 0, 294, 0),
    PFM(1182, PlayerMoveFunc, 0, 252, 0),
    PFM(1183, PlayerMoveFunc, 0, 210, 0),
    PFM(1184, PlayerMoveFunc, 0, 168, 0),
    PFM(1185, PlayerMoveFunc, 0, 126, 0),
    PFM(1186, PlayerMoveFunc, 0, 84, 0),
};
const panimmove_s player_move_roll_r = PMove(player_move_frames_roll_r, PlayerAnimLowerUpdate);

// The same figures as the side rolls, but in the first value and negative, so this one goes
// backward from 420 to 84.
static const panimframe_s player_move_frames_roll_b[] = {
    PFM(1187, PlayerMoveFunc, -420, 0, 0, PlayerActionDustPuff, 0, PlayerActionSetCrouchHeight),
    PFM(1188, PlayerMoveFunc, -378, 0, 0),
    PFM(1189, PlayerMoveFunc, -336, 0, 0, PlayerActionFootstep, 1),
    PFM(1190, PlayerMoveFunc, -294, 0, 0),
    PFM(1191, PlayerMoveFunc, -252, 0, 0),
    PFM(1192, PlayerMoveFunc, -210, 0, 0),
    PFM(1193, PlayerMoveFunc, -168, 0, 0),
    PFM(1194, PlayerMoveFunc, -126, 0, 0),
    PFM(1195, PlayerMoveFunc, -84, 0, 0),
};
const panimmove_s player_move_roll_b = PMove(player_move_frames_roll_b, PlayerAnimLowerUpdate);

// The values 0, 2, 8, 16, 8, 4, 2 swell and fade again, and add up to 40. There is no rope check,
// so the player cannot change his mind while getting on.
static const panimframe_s player_move_frames_climb_on[] = {
    PFM(1196, PlayerClimbingMoveFunc, 0, 0, 0), PFM(1197, PlayerClimbingMoveFunc, 2, 0, 0),
    PFM(1198, PlayerClimbingMoveFunc, 8, 0, 0), PFM(1199, PlayerClimbingMoveFunc, 16, 0, 0),
    PFM(1200, PlayerClimbingMoveFunc, 8, 0, 0), PFM(1201, PlayerClimbingMoveFunc, 4, 0, 0),
    PFM(1202, PlayerClimbingMoveFunc, 2, 0, 0),
};
const panimmove_s player_move_climb_on = PMove(player_move_frames_climb_on, PlayerAnimLowerUpdate);

// The climbing function is named even though its values are zero, so it still runs while the
// player hangs still. The rope check on all 21 frames picks up the next command without waiting
// for the cycle.
static const panimframe_s player_move_frames_climb_hold_r[] = {
    PFM(1203, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1204, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1205, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1206, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1207, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1208, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1209, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1210, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1211, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1212, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1213, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1214, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1215, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1216, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1217, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1218, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1219, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1220, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1221, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1222, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1223, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_hold_r = PMove(player_move_frames_climb_hold_r, PlayerAnimLowerUpdate);

// The same 21 frames for the other hand. Both holds must keep the rope check on each row, or input
// would be missed for that frame.
static const panimframe_s player_move_frames_climb_hold_l[] = {
    PFM(1224, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1225, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1226, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1227, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1228, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1229, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1230, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1231, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1232, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1233, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1234, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1235, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1236, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1237, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1238, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1239, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1240, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1241, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1242, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1243, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1244, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_hold_l = PMove(player_move_frames_climb_hold_l, PlayerAnimLowerUpdate);

// Doubles from 2 through 4 to 8, 14 in all, so the first pull starts softly.
static const panimframe_s player_move_frames_climb_up_start_r[] = {
    PFM(1245, PlayerClimbingMoveFunc, 2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1246, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1247, PlayerClimbingMoveFunc, 8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_up_start_r = PMove(player_move_frames_climb_up_start_r, PlayerAnimLowerUpdate);

// Left-hand start with the same 14 in total, so it makes no difference to the height which hand
// begins.
static const panimframe_s player_move_frames_climb_up_start_l[] = {
    PFM(1248, PlayerClimbingMoveFunc, 2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1249, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1250, PlayerClimbingMoveFunc, 8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_up_start_l = PMove(player_move_frames_climb_up_start_l, PlayerAnimLowerUpdate);

// Runs the other way, from -8 through -4 to -2. The total of -14 is exactly what an upward start
// gains, but the largest drop comes first.
static const panimframe_s player_move_frames_climb_down_start_r[] = {
    PFM(1251, PlayerClimbingMoveFunc, -8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1252, PlayerClimbingMoveFunc, -4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1253, PlayerClimbingMoveFunc, -2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_down_start_r = PMove(player_move_frames_climb_down_start_r, PlayerAnimLowerUpdate);

// Gives the same -14 for the left hand.
static const panimframe_s player_move_frames_climb_down_start_l[] = {
    PFM(1254, PlayerClimbingMoveFunc, -8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1255, PlayerClimbingMoveFunc, -4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1256, PlayerClimbingMoveFunc, -2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_down_start_l = PMove(player_move_frames_climb_down_start_l, PlayerAnimLowerUpdate);

// One pull gains 2 + 4 + 8 + 4 = 18 by these values, strongest on the third of four frames.
static const panimframe_s player_move_frames_climb_up_r[] = {
    PFM(1257, PlayerClimbingMoveFunc, 2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1258, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1259, PlayerClimbingMoveFunc, 8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1260, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_up_r = PMove(player_move_frames_climb_up_r, PlayerAnimLowerUpdate);

// The other hand's pull, also 18 in total. Unequal totals would make the climb lurch from hand to
// hand.
static const panimframe_s player_move_frames_climb_up_l[] = {
    PFM(1261, PlayerClimbingMoveFunc, 2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1262, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1263, PlayerClimbingMoveFunc, 8, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1264, PlayerClimbingMoveFunc, 4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_up_l = PMove(player_move_frames_climb_up_l, PlayerAnimLowerUpdate);

// One step down is 6 + 12 + 4 + 2 = 24, a third more than the 18 of a pull up, so going down is
// quicker for the same four frames.
static const panimframe_s player_move_frames_climb_down_r[] = {
    PFM(1265, PlayerClimbingMoveFunc, -6, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1266, PlayerClimbingMoveFunc, -12, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1267, PlayerClimbingMoveFunc, -4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1268, PlayerClimbingMoveFunc, -2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_down_r = PMove(player_move_frames_climb_down_r, PlayerAnimLowerUpdate);

// The left hand goes down by the same 24, with the strongest drop on the second frame.
static const panimframe_s player_move_frames_climb_down_l[] = {
    PFM(1269, PlayerClimbingMoveFunc, -6, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1270, PlayerClimbingMoveFunc, -12, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1271, PlayerClimbingMoveFunc, -4, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1272, PlayerClimbingMoveFunc, -2, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_down_l = PMove(player_move_frames_climb_down_l, PlayerAnimLowerUpdate);

// Three frames with no climb value bring the hands to rest. The check stays on, so a new climb can
// begin before they have settled.
static const panimframe_s player_move_frames_climb_settle_r[] = {
    PFM(1273, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1274, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1275, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_settle_r = PMove(player_move_frames_climb_settle_r, PlayerAnimLowerUpdate);

// Takes five frames where the right hand takes three, so the two settling moves do not last
// equally long.
static const panimframe_s player_move_frames_climb_settle_l[] = {
    PFM(1276, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1277, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1278, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1279, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
    PFM(1280, PlayerClimbingMoveFunc, 0, 0, 0, nullptr, 0, PlayerActionCheckRopeMove),
};
const panimmove_s player_move_climb_settle_l = PMove(player_move_frames_climb_settle_l, PlayerAnimLowerUpdate);

// Four plain frames: neither the climbing function nor the rope check is named, so once letting go
// has started the rope has no more say in it.
static const panimframe_s player_move_frames_climb_off[] = {
    PF(1281),
    PF(1282),
    PF(1283),
    PF(1284),
};
const panimmove_s player_move_climb_off = PMove(player_move_frames_climb_off, PlayerAnimLowerUpdate);

// Sixteen plain frames on the way down. No check offers an early way out; getting up and evading
// are moves of their own.
static const panimframe_s player_move_frames_knockdown[] = {
    PF(1285), PF(1286), PF(1287), PF(1288), PF(1289), PF(1290), PF(1291), PF(1292),
    PF(1293), PF(1294), PF(1295), PF(1296), PF(1297), PF(1298), PF(1299), PF(1300),
};
const panimmove_s player_move_knockdown = PMove(player_move_frames_knockdown, PlayerAnimLowerUpdate);

// The uncrouch check is on the fourth of six frames, before the player stands. Its place matters,
// since the last two frames show him upright and need the headroom.
static const panimframe_s player_move_frames_knockdown_getup[] = {
    PF(1301), PF(1302), PF(1303), PF(1304, nullptr, 0, PlayerActionCheckUncrouchToFinishSeq), PF(1305), PF(1306),
};
const panimmove_s player_move_knockdown_getup = PMove(player_move_frames_knockdown_getup, PlayerAnimLowerUpdate);

// Slides back at 140 and loses about 26 a frame down to 35. The crouch height is set on the first
// frame, and the dust follows on the second.
static const panimframe_s player_move_frames_knockdown_evade[] = {
    PFM(1307, PlayerMoveFunc, -140, 0, 0, nullptr, 0, PlayerActionSetCrouchHeight),
    PFM(1308, PlayerMoveFunc, -113.8f, 0, 0, PlayerActionDustPuff),
    PFM(1309, PlayerMoveFunc, -87.5f, 0, 0),
    PFM(1310, PlayerMoveFunc, -61.2f, 0, 0),
    PFM(1311, PlayerMoveFunc, -35, 0, 0),
};
const panimmove_s player_move_knockdown_evade = PMove(player_move_frames_knockdown_evade, PlayerAnimLowerUpdate);

// The shrine effect is called on the first of 20 frames, so it does not depend on the animation
// being played to its end.
static const panimframe_s player_move_frames_shrine[] = {
    PF(1312, PlayerActionShrineEffect),
    PF(1313),
    PF(1314),
    PF(1315),
    PF(1316),
    PF(1317),
    PF(1318),
    PF(1319),
    PF(1320),
    PF(1321),
    PF(1322),
    PF(1323),
    PF(1324),
    PF(1325),
    PF(1326),
    PF(1327),
    PF(1328),
    PF(1329),
    PF(1330),
    PF(1331),
};
const panimmove_s player_move_shrine = PMove(player_move_frames_shrine, PlayerAnimLowerUpdate);

// The first of nine single-frame push and pull moves. None has a move function, so the pushing
// speed is not found in these tables.
static const panimframe_s player_move_frames_pushpull_ready[] = {
    PF(1332),
};
const panimmove_s player_move_pushpull_ready = PMove(player_move_frames_pushpull_ready, PlayerAnimLowerUpdate);

// The standing pose between pushes and pulls; it makes no call, so it is free to be held.
static const panimframe_s player_move_frames_pushpull_stand[] = {
    PF(1333),
};
const panimmove_s player_move_pushpull_stand = PMove(player_move_frames_pushpull_stand, PlayerAnimLowerUpdate);

// Starting to push is split from the push itself, so the start can be shown once and the next move
// repeated.
static const panimframe_s player_move_frames_push_go[] = {
    PF(1334),
};
const panimmove_s player_move_push_go = PMove(player_move_frames_push_go, PlayerAnimLowerUpdate);

// A single frame, so repeating it holds one pose.
static const panimframe_s player_move_frames_push[] = {
    PF(1335),
};
const panimmove_s player_move_push = PMove(player_move_frames_push, PlayerAnimLowerUpdate);

// Pushing has an end for each foot, this one for the left.
static const panimframe_s player_move_frames_push_end_l[] = {
    PF(1336),
};
const panimmove_s player_move_push_end_l = PMove(player_move_frames_push_end_l, PlayerAnimLowerUpdate);

// The right-foot end; pulling has a single end instead of this pair.
static const panimframe_s player_move_frames_push_end_r[] = {
    PF(1337),
};
const panimmove_s player_move_push_end_r = PMove(player_move_frames_push_end_r, PlayerAnimLowerUpdate);

// Opens a pull in the same way push_go opens a push, with one plain frame.
static const panimframe_s player_move_frames_pull_go[] = {
    PF(1338),
};
const panimmove_s player_move_pull_go = PMove(player_move_frames_pull_go, PlayerAnimLowerUpdate);

// The held pull, one frame without calls, like the held push.
static const panimframe_s player_move_frames_pull[] = {
    PF(1339),
};
const panimmove_s player_move_pull = PMove(player_move_frames_pull, PlayerAnimLowerUpdate);

// The one way out of a pull, used whichever foot is in front, as no left and right versions exist
// here.
static const panimframe_s player_move_frames_pull_end[] = {
    PF(1340),
};
const panimmove_s player_move_pull_end = PMove(player_move_frames_pull_end, PlayerAnimLowerUpdate);

// The piece is taken on the seventh frame, as on dry land, but four frames follow and not two.
// Both moves call the same function, so a change to it works in and out of water.
static const panimframe_s player_move_frames_takepuzzleunderwater[] = {
    PF(1341), PF(1342), PF(1343), PF(1344), PF(1345), PF(1346), PF(1347, PlayerActionTakePuzzle),
    PF(1348), PF(1349), PF(1350), PF(1351),
};
const panimmove_s player_move_takepuzzleunderwater = PMove(player_move_frames_takepuzzleunderwater,
                                                           PlayerAnimLowerUpdate);

// The longest death table, 40 frames. PlayerSetDead stands on 1391, the last row, and has to stay
// there when frames are added or dropped.
static const panimframe_s player_move_frames_drown[] = {
    PF(1352), PF(1353), PF(1354), PF(1355), PF(1356), PF(1357), PF(1358), PF(1359),
    PF(1360), PF(1361), PF(1362), PF(1363), PF(1364), PF(1365), PF(1366), PF(1367),
    PF(1368), PF(1369), PF(1370), PF(1371), PF(1372), PF(1373), PF(1374), PF(1375),
    PF(1376), PF(1377), PF(1378), PF(1379), PF(1380), PF(1381), PF(1382), PF(1383),
    PF(1384), PF(1385), PF(1386), PF(1387), PF(1388), PF(1389), PF(1390), PF(1391, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_drown = PMove(player_move_frames_drown, PlayerAnimLowerUpdate);

// Five plain frames join a forward flip to a roll; the rolls themselves carry the move values,
// this table has none.
static const panimframe_s player_move_frames_rollfromfflip[] = {
    PF(1392), PF(1393), PF(1394), PF(1395), PF(1396),
};
const panimmove_s player_move_rollfromfflip = PMove(player_move_frames_rollfromfflip, PlayerAnimLowerUpdate);

// One frame holds the flip call with 100, apart from the flight, so the call is made once however
// the flight frames are played.
static const panimframe_s player_move_frames_forward_flip_l_go[] = {
    PF(1397, PlayerActionFlip, 100),
};
const panimmove_s player_move_forward_flip_l_go = PMove(player_move_frames_forward_flip_l_go, PlayerAnimLowerUpdate);

// The right-foot start makes the same call with the same 100, so both flips begin alike.
static const panimframe_s player_move_frames_forward_flip_r_go[] = {
    PF(1398, PlayerActionFlip, 100),
};
const panimmove_s player_move_forward_flip_r_go = PMove(player_move_frames_forward_flip_r_go, PlayerAnimLowerUpdate);

// The height is lowered for the tuck on the first frame, and the uncrouch check comes on the
// fourth, before the player opens up again. The grab check waits until after that, on the last two
// frames.
static const panimframe_s player_move_frames_forward_flip_l[] = {
    PFM(1399, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionSetCrouchHeight),
    PFM(1400, PlayerJumpNudge, 64, 0, 0),
    PFM(1401, PlayerJumpNudge, 64, 0, 0),
    PFM(1402, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckUncrouchToFinishSeq),
    PFM(1403, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(1404, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_forward_flip_l = PMove(player_move_frames_forward_flip_l, PlayerAnimLowerUpdate);

// The same order for the other side, six frame numbers on: crouch on 1405, uncrouch check on 1408,
// grab on 1409 and 1410.
static const panimframe_s player_move_frames_forward_flip_r[] = {
    PFM(1405, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionSetCrouchHeight),
    PFM(1406, PlayerJumpNudge, 64, 0, 0),
    PFM(1407, PlayerJumpNudge, 64, 0, 0),
    PFM(1408, PlayerJumpNudge, 64, 0, 0, nullptr, 0, PlayerActionCheckUncrouchToFinishSeq),
    PFM(1409, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
    PFM(1410, PlayerJumpNudge, 64, 0, 0, PlayerActionCheckGrab),
};
const panimmove_s player_move_forward_flip_r = PMove(player_move_frames_forward_flip_r, PlayerAnimLowerUpdate);

// Takes the forward values and footsteps of the walk, row for row, and adds a fixed 150 to the
// left. The rows match so that the feet stay in step when the player changes between the two.
static const panimframe_s player_move_frames_walk_strafe_left[] = {
    PFM(1411, PlayerMoveFunc, 217, -150, 0, PlayerActionFootstep, 2, PlayerActionCheckWalkUnStrafe),
    PFM(1412, PlayerMoveFunc, 220, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1413, PlayerMoveFunc, 223, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1414, PlayerMoveFunc, 226, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1415, PlayerMoveFunc, 229, -150, 0, PlayerActionFootstep, 7, PlayerActionCheckWalkUnStrafe),
    PFM(1416, PlayerMoveFunc, 232, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1417, PlayerMoveFunc, 235, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1418, PlayerMoveFunc, 238, -150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
};
const panimmove_s player_move_walk_strafe_left = PMove(player_move_frames_walk_strafe_left, PlayerAnimLowerUpdate);

// Differs from the left version in the sign of the side value. The unstrafe check takes the place
// of the plain walk check in both.
static const panimframe_s player_move_frames_walk_strafe_right[] = {
    PFM(1419, PlayerMoveFunc, 217, 150, 0, PlayerActionFootstep, 2, PlayerActionCheckWalkUnStrafe),
    PFM(1420, PlayerMoveFunc, 220, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1421, PlayerMoveFunc, 223, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1422, PlayerMoveFunc, 226, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1423, PlayerMoveFunc, 229, 150, 0, PlayerActionFootstep, 7, PlayerActionCheckWalkUnStrafe),
    PFM(1424, PlayerMoveFunc, 232, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1425, PlayerMoveFunc, 235, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
    PFM(1426, PlayerMoveFunc, 238, 150, 0, nullptr, 0, PlayerActionCheckWalkUnStrafe),
};
const panimmove_s player_move_walk_strafe_right = PMove(player_move_frames_walk_strafe_right, PlayerAnimLowerUpdate);

// The side part is as large as the forward 476, where the walking strafe holds it at 150.
// Footsteps 3 and 8 stay on the first and fourth rows, as in the run.
static const panimframe_s player_move_frames_run_strafe_left[] = {
    PFM(1427, PlayerMoveFunc, 476, -476, 0, PlayerActionFootstep, 3, PlayerActionCheckRunUnStrafe),
    PFM(1428, PlayerMoveFunc, 476, -476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1429, PlayerMoveFunc, 476, -476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1430, PlayerMoveFunc, 476, -476, 0, PlayerActionFootstep, 8, PlayerActionCheckRunUnStrafe),
    PFM(1431, PlayerMoveFunc, 476, -476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1432, PlayerMoveFunc, 476, -476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
};
const panimmove_s player_move_run_strafe_left = PMove(player_move_frames_run_strafe_left, PlayerAnimLowerUpdate);

// Positive side values for the right; the forward part, the footsteps and the check are those of
// the left version.
static const panimframe_s player_move_frames_run_strafe_right[] = {
    PFM(1433, PlayerMoveFunc, 476, 476, 0, PlayerActionFootstep, 3, PlayerActionCheckRunUnStrafe),
    PFM(1434, PlayerMoveFunc, 476, 476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1435, PlayerMoveFunc, 476, 476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1436, PlayerMoveFunc, 476, 476, 0, PlayerActionFootstep, 8, PlayerActionCheckRunUnStrafe),
    PFM(1437, PlayerMoveFunc, 476, 476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
    PFM(1438, PlayerMoveFunc, 476, 476, 0, nullptr, 0, PlayerActionCheckRunUnStrafe),
};
const panimmove_s player_move_run_strafe_right = PMove(player_move_frames_run_strafe_right, PlayerAnimLowerUpdate);

// The end time is set on the first frame only, while the turn function runs on all five, so the
// turn is spread over the move. Setting the time on a later row as well would keep pushing the end
// away.
static const panimframe_s player_move_frames_turn180[] = {
    PF(1439, PlayerActionSetQTEndTime, 0, PlayerActionTurn180),
    PF(1440, nullptr, 0, PlayerActionTurn180),
    PF(1441, nullptr, 0, PlayerActionTurn180),
    PF(1442, nullptr, 0, PlayerActionTurn180),
    PF(1443, nullptr, 0, PlayerActionTurn180),
};
const panimmove_s player_move_turn180 = PMove(player_move_frames_turn180, PlayerAnimLowerUpdate);

// The start already has the full 280 to the left, so there is no build-up, and it makes the first
// footstep.
static const panimframe_s player_move_frames_dash_left_go[] = {
    PFM(1444, PlayerMoveFunc, 0, -280, 0, PlayerActionFootstep, 3, PlayerActionCheckBranchRunningStrafe),
};
const panimmove_s player_move_dash_left_go = PMove(player_move_frames_dash_left_go, PlayerAnimLowerUpdate);

// Seven frames at the same 280, with a footstep on the first. The branch check on each row lets
// the dash turn into another strafe at any frame.
static const panimframe_s player_move_frames_dash_left[] = {
    PFM(1445, PlayerMoveFunc, 0, -280, 0, PlayerActionFootstep, 3, PlayerActionCheckBranchRunningStrafe),
    PFM(1446, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1447, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1448, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1449, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1450, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1451, PlayerMoveFunc, 0, -280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
};
const panimmove_s player_move_dash_left = PMove(player_move_frames_dash_left, PlayerAnimLowerUpdate);

// Starts to the right at the full 280 with footstep 3, like the left start.
static const panimframe_s player_move_frames_dash_right_go[] = {
    PFM(1452, PlayerMoveFunc, 0, 280, 0, PlayerActionFootstep, 3, PlayerActionCheckBranchRunningStrafe),
};
const panimmove_s player_move_dash_right_go = PMove(player_move_frames_dash_right_go, PlayerAnimLowerUpdate);

// The left dash eight frame numbers on, with positive side values.
static const panimframe_s player_move_frames_dash_right[] = {
    PFM(1453, PlayerMoveFunc, 0, 280, 0, PlayerActionFootstep, 3, PlayerActionCheckBranchRunningStrafe),
    PFM(1454, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1455, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1456, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1457, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1458, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
    PFM(1459, PlayerMoveFunc, 0, 280, 0, nullptr, 0, PlayerActionCheckBranchRunningStrafe),
};
const panimmove_s player_move_dash_right = PMove(player_move_frames_dash_right, PlayerAnimLowerUpdate);

// The backward walk's values, -245 easing to -210, joined to a fixed 150 to the left. Footsteps
// keep their places on the first and fourth rows.
static const panimframe_s player_move_frames_walkb_strafe_left[] = {
    PFM(1460, PlayerMoveFunc, -245, -150, 0, PlayerActionFootstep, 2, PlayerActionCheckWalkBackUnStrafe),
    PFM(1461, PlayerMoveFunc, -238, -150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1462, PlayerMoveFunc, -231, -150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1463, PlayerMoveFunc, -224, -150, 0, PlayerActionFootstep, 7, PlayerActionCheckWalkBackUnStrafe),
    PFM(1464, PlayerMoveFunc, -217, -150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1465, PlayerMoveFunc, -210, -150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
};
const panimmove_s player_move_walkb_strafe_left = PMove(player_move_frames_walkb_strafe_left, PlayerAnimLowerUpdate);

// The same backward part with 150 to the right. If the plain backward walk is retimed, this table
// and its left twin have to follow.
static const panimframe_s player_move_frames_walkb_strafe_right[] = {
    PFM(1466, PlayerMoveFunc, -245, 150, 0, PlayerActionFootstep, 2, PlayerActionCheckWalkBackUnStrafe),
    PFM(1467, PlayerMoveFunc, -238, 150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1468, PlayerMoveFunc, -231, 150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1469, PlayerMoveFunc, -224, 150, 0, PlayerActionFootstep, 7, PlayerActionCheckWalkBackUnStrafe),
    PFM(1470, PlayerMoveFunc, -217, 150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
    PFM(1471, PlayerMoveFunc, -210, 150, 0, nullptr, 0, PlayerActionCheckWalkBackUnStrafe),
};
const panimmove_s player_move_walkb_strafe_right = PMove(player_move_frames_walkb_strafe_right, PlayerAnimLowerUpdate);

// Holds 46 for seven frames, the long hang under the ledge, and then falls to -48, the lowest
// value in the pull-up tables. The second value is 2 on the last frame, which also has the finish
// sound, as in the wall vaults.
static const panimframe_s player_move_frames_overhang[] = {
    PFM(1472, PlayerPullupHeight, 46, 0, 0, PlayerActionClimbStartSound),
    PFM(1473, PlayerPullupHeight, 46, 0, 0),
    PFM(1474, PlayerPullupHeight, 46, 0, 0),
    PFM(1475, PlayerPullupHeight, 46, 0, 0),
    PFM(1476, PlayerPullupHeight, 46, 0, 0),
    PFM(1477, PlayerPullupHeight, 46, 0, 0),
    PFM(1478, PlayerPullupHeight, 46, 0, 0),
    PFM(1479, PlayerPullupHeight, 32, 0, 0),
    PFM(1480, PlayerPullupHeight, 16, 0, 0),
    PFM(1481, PlayerPullupHeight, 8, 0, 0),
    PFM(1482, PlayerPullupHeight, 0, 0, 0),
    PFM(1483, PlayerPullupHeight, -16, 0, 0),
    PFM(1484, PlayerPullupHeight, -32, 0, 0),
    PFM(1485, PlayerPullupHeight, -40, 0, 0),
    PFM(1486, PlayerPullupHeight, -48, 2, 0, PlayerActionClimbFinishSound),
};
const panimmove_s player_move_overhang = PMove(player_move_frames_overhang, PlayerAnimLowerUpdate);

// Thirty-five frames, two and a half times death1, with PlayerSetDead again kept for the last one.
static const panimframe_s player_move_frames_death_b[] = {
    PF(1487), PF(1488), PF(1489), PF(1490), PF(1491), PF(1492), PF(1493),
    PF(1494), PF(1495), PF(1496), PF(1497), PF(1498), PF(1499), PF(1500),
    PF(1501), PF(1502), PF(1503), PF(1504), PF(1505), PF(1506), PF(1507),
    PF(1508), PF(1509), PF(1510), PF(1511), PF(1512), PF(1513), PF(1514),
    PF(1515), PF(1516), PF(1517), PF(1518), PF(1519), PF(1520), PF(1521, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_death_b = PMove(player_move_frames_death_b, PlayerAnimLowerUpdate);

// Thirteen frames with no move function, so the flight comes from the speed of the blow or
// whatever else moves the player, not from here. Death is set on the last.
static const panimframe_s player_move_frames_death_fly_forward[] = {
    PF(1522),
    PF(1523),
    PF(1524),
    PF(1525),
    PF(1526),
    PF(1527),
    PF(1528),
    PF(1529),
    PF(1530),
    PF(1531),
    PF(1532),
    PF(1533),
    PF(1534, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_death_fly_forward = PMove(player_move_frames_death_fly_forward, PlayerAnimLowerUpdate);

// The backward flight is as long as the forward one, so the player is set dead after the same
// number of frames either way.
static const panimframe_s player_move_frames_death_fly_back[] = {
    PF(1535),
    PF(1536),
    PF(1537),
    PF(1538),
    PF(1539),
    PF(1540),
    PF(1541),
    PF(1542),
    PF(1543),
    PF(1544),
    PF(1545),
    PF(1546),
    PF(1547, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_death_fly_back = PMove(player_move_frames_death_fly_back, PlayerAnimLowerUpdate);

// As long as death_b, 35 frames, and laid out the same way: plain rows, then PlayerSetDead on the
// last.
static const panimframe_s player_move_frames_death_choke[] = {
    PF(1548), PF(1549), PF(1550), PF(1551), PF(1552), PF(1553), PF(1554),
    PF(1555), PF(1556), PF(1557), PF(1558), PF(1559), PF(1560), PF(1561),
    PF(1562), PF(1563), PF(1564), PF(1565), PF(1566), PF(1567), PF(1568),
    PF(1569), PF(1570), PF(1571), PF(1572), PF(1573), PF(1574), PF(1575),
    PF(1576), PF(1577), PF(1578), PF(1579), PF(1580), PF(1581), PF(1582, nullptr, 0, PlayerSetDead),
};
const panimmove_s player_move_death_choke = PMove(player_move_frames_death_choke, PlayerAnimLowerUpdate);

// The longest of the player's standing idles outside the pest2 move, 29 frames, with the idle
// function on each so it can be left at any point.
static const panimframe_s player_move_frames_idle_lookback[] = {
    PF(1583, nullptr, 0, PlayerAnimLowerIdle), PF(1584, nullptr, 0, PlayerAnimLowerIdle),
    PF(1585, nullptr, 0, PlayerAnimLowerIdle), PF(1586, nullptr, 0, PlayerAnimLowerIdle),
    PF(1587, nullptr, 0, PlayerAnimLowerIdle), PF(1588, nullptr, 0, PlayerAnimLowerIdle),
    PF(1589, nullptr, 0, PlayerAnimLowerIdle), PF(1590, nullptr, 0, PlayerAnimLowerIdle),
    PF(1591, nullptr, 0, PlayerAnimLowerIdle), PF(1592, nullptr, 0, PlayerAnimLowerIdle),
    PF(1593, nullptr, 0, PlayerAnimLowerIdle), PF(1594, nullptr, 0, PlayerAnimLowerIdle),
    PF(1595, nullptr, 0, PlayerAnimLowerIdle), PF(1596, nullptr, 0, PlayerAnimLowerIdle),
    PF(1597, nullptr, 0, PlayerAnimLowerIdle), PF(1598, nullptr, 0, PlayerAnimLowerIdle),
    PF(1599, nullptr, 0, PlayerAnimLowerIdle), PF(1600, nullptr, 0, PlayerAnimLowerIdle),
    PF(1601, nullptr, 0, PlayerAnimLowerIdle), PF(1602, nullptr, 0, PlayerAnimLowerIdle),
    PF(1603, nullptr, 0, PlayerAnimLowerIdle), PF(1604, nullptr, 0, PlayerAnimLowerIdle),
    PF(1605, nullptr, 0, PlayerAnimLowerIdle), PF(1606, nullptr, 0, PlayerAnimLowerIdle),
    PF(1607, nullptr, 0, PlayerAnimLowerIdle), PF(1608, nullptr, 0, PlayerAnimLowerIdle),
    PF(1609, nullptr, 0, PlayerAnimLowerIdle), PF(1610, nullptr, 0, PlayerAnimLowerIdle),
    PF(1611, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_idle_lookback = PMove(player_move_frames_idle_lookback, PlayerAnimLowerUpdate);

// The scratch call is on the ninth of 25 frames, next to the idle function. A player who moves off
// before frame 1620 makes no such call.
static const panimframe_s player_move_frames_idle_scratch_ass[] = {
    PF(1612, nullptr, 0, PlayerAnimLowerIdle),
    PF(1613, nullptr, 0, PlayerAnimLowerIdle),
    PF(1614, nullptr, 0, PlayerAnimLowerIdle),
    PF(1615, nullptr, 0, PlayerAnimLowerIdle),
    PF(1616, nullptr, 0, PlayerAnimLowerIdle),
    PF(1617, nullptr, 0, PlayerAnimLowerIdle),
    PF(1618, nullptr, 0, PlayerAnimLowerIdle),
    PF(1619, nullptr, 0, PlayerAnimLowerIdle),
    PF(1620, PlayerActionScratch, 0, PlayerAnimLowerIdle),
    PF(1621, nullptr, 0, PlayerAnimLowerIdle),
    PF(1622, nullptr, 0, PlayerAnimLowerIdle),
    PF(1623, nullptr, 0, PlayerAnimLowerIdle),
    PF(1624, nullptr, 0, PlayerAnimLowerIdle),
    PF(1625, nullptr, 0, PlayerAnimLowerIdle),
    PF(1626, nullptr, 0, PlayerAnimLowerIdle),
    PF(1627, nullptr, 0, PlayerAnimLowerIdle),
    PF(1628, nullptr, 0, PlayerAnimLowerIdle),
    PF(1629, nullptr, 0, PlayerAnimLowerIdle),
    PF(1630, nullptr, 0, PlayerAnimLowerIdle),
    PF(1631, nullptr, 0, PlayerAnimLowerIdle),
    PF(1632, nullptr, 0, PlayerAnimLowerIdle),
    PF(1633, nullptr, 0, PlayerAnimLowerIdle),
    PF(1634, nullptr, 0, PlayerAnimLowerIdle),
    PF(1635, nullptr, 0, PlayerAnimLowerIdle),
    PF(1636, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_idle_scratch_ass = PMove(player_move_frames_idle_scratch_ass, PlayerAnimLowerUpdate);

// The sigh is called on the sixth of 19 frames; the idle function stays in the last slot of that
// row, so the call does not hold up a change of move.
static const panimframe_s player_move_frames_idle_wipe_brow[] = {
    PF(1637, nullptr, 0, PlayerAnimLowerIdle), PF(1638, nullptr, 0, PlayerAnimLowerIdle),
    PF(1639, nullptr, 0, PlayerAnimLowerIdle), PF(1640, nullptr, 0, PlayerAnimLowerIdle),
    PF(1641, nullptr, 0, PlayerAnimLowerIdle), PF(1642, PlayerActionSigh, 0, PlayerAnimLowerIdle),
    PF(1643, nullptr, 0, PlayerAnimLowerIdle), PF(1644, nullptr, 0, PlayerAnimLowerIdle),
    PF(1645, nullptr, 0, PlayerAnimLowerIdle), PF(1646, nullptr, 0, PlayerAnimLowerIdle),
    PF(1647, nullptr, 0, PlayerAnimLowerIdle), PF(1648, nullptr, 0, PlayerAnimLowerIdle),
    PF(1649, nullptr, 0, PlayerAnimLowerIdle), PF(1650, nullptr, 0, PlayerAnimLowerIdle),
    PF(1651, nullptr, 0, PlayerAnimLowerIdle), PF(1652, nullptr, 0, PlayerAnimLowerIdle),
    PF(1653, nullptr, 0, PlayerAnimLowerIdle), PF(1654, nullptr, 0, PlayerAnimLowerIdle),
    PF(1655, nullptr, 0, PlayerAnimLowerIdle),
};
const panimmove_s player_move_idle_wipe_brow = PMove(player_move_frames_idle_wipe_brow, PlayerAnimLowerUpdate);

// Both values are the same size on each row and negative, so this creep goes back and left at
// equal rates. The sizes are those of the plain backward creep.
static const panimframe_s player_move_frames_creepb_strafe_left[] = {
    PFM(1656, PlayerMoveFunc, -81.2f, -81.2f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1657, PlayerMoveFunc, -85.1f, -85.1f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1658, PlayerMoveFunc, -89.1f, -89.1f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1659, PlayerMoveFunc, -93, -93, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1660, PlayerMoveFunc, -97, -97, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1661, PlayerMoveFunc, -100.9f, -100.9f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1662, PlayerMoveFunc, -104.9f, -104.9f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1663, PlayerMoveFunc, -108.8f, -108.8f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1664, PlayerMoveFunc, -112.8f, -112.8f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1665, PlayerMoveFunc, -116.7f, -116.7f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1666, PlayerMoveFunc, -120.7f, -120.7f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1667, PlayerMoveFunc, -124.6f, -124.6f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
};
const panimmove_s player_move_creepb_strafe_left = PMove(player_move_frames_creepb_strafe_left, PlayerAnimLowerUpdate);

// The side value turns positive for the right while the backward one stays. Edit the two values of
// a row together to keep the diagonal.
static const panimframe_s player_move_frames_creepb_strafe_right[] = {
    PFM(1668, PlayerMoveFunc, -81.2f, 81.2f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1669, PlayerMoveFunc, -85.1f, 85.1f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1670, PlayerMoveFunc, -89.1f, 89.1f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1671, PlayerMoveFunc, -93, 93, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1672, PlayerMoveFunc, -97, 97, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1673, PlayerMoveFunc, -100.9f, 100.9f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1674, PlayerMoveFunc, -104.9f, 104.9f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1675, PlayerMoveFunc, -108.8f, 108.8f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1676, PlayerMoveFunc, -112.8f, 112.8f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1677, PlayerMoveFunc, -116.7f, 116.7f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1678, PlayerMoveFunc, -120.7f, 120.7f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
    PFM(1679, PlayerMoveFunc, -124.6f, 124.6f, 0, nullptr, 0, PlayerActionCheckCreepBackUnStrafe),
};
const panimmove_s player_move_creepb_strafe_right = PMove(player_move_frames_creepb_strafe_right,
                                                          PlayerAnimLowerUpdate);

// Takes the twelve values of the forward creep and repeats them to the left, so the speed grows
// from 81.2 to 126 on both axes at once.
static const panimframe_s player_move_frames_creep_strafe_left[] = {
    PFM(1680, PlayerMoveFunc, 81.2f, -81.2f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1681, PlayerMoveFunc, 85.3f, -85.3f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1682, PlayerMoveFunc, 89.3f, -89.3f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1683, PlayerMoveFunc, 93.4f, -93.4f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1684, PlayerMoveFunc, 97.5f, -97.5f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1685, PlayerMoveFunc, 101.6f, -101.6f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1686, PlayerMoveFunc, 105.6f, -105.6f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1687, PlayerMoveFunc, 109.7f, -109.7f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1688, PlayerMoveFunc, 113.8f, -113.8f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1689, PlayerMoveFunc, 117.9f, -117.9f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1690, PlayerMoveFunc, 121.9f, -121.9f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1691, PlayerMoveFunc, 126, -126, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
};
const panimmove_s player_move_creep_strafe_left = PMove(player_move_frames_creep_strafe_left, PlayerAnimLowerUpdate);

// Forward and right with equal values. The unstrafe check stands where the plain creep has its own
// check, and is on all twelve rows.
static const panimframe_s player_move_frames_creep_strafe_right[] = {
    PFM(1692, PlayerMoveFunc, 81.2f, 81.2f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1693, PlayerMoveFunc, 85.3f, 85.3f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1694, PlayerMoveFunc, 89.3f, 89.3f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1695, PlayerMoveFunc, 93.4f, 93.4f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1696, PlayerMoveFunc, 97.5f, 97.5f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1697, PlayerMoveFunc, 101.6f, 101.6f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1698, PlayerMoveFunc, 105.6f, 105.6f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1699, PlayerMoveFunc, 109.7f, 109.7f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1700, PlayerMoveFunc, 113.8f, 113.8f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1701, PlayerMoveFunc, 117.9f, 117.9f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1702, PlayerMoveFunc, 121.9f, 121.9f, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
    PFM(1703, PlayerMoveFunc, 126, 126, 0, nullptr, 0, PlayerActionCheckCreepUnStrafe),
};
const panimmove_s player_move_creep_strafe_right = PMove(player_move_frames_creep_strafe_right, PlayerAnimLowerUpdate);

// A constant 60, below the lowest value of the upright creep, 81.2. There is no check or footstep
// on these rows, so a crouched creep is silent as far as this table goes.
static const panimframe_s player_move_frames_crouch_creep_forward[] = {
    PFM(1704, PlayerMoveFunc, 60, 0, 0),
    PFM(1705, PlayerMoveFunc, 60, 0, 0),
    PFM(1706, PlayerMoveFunc, 60, 0, 0),
    PFM(1707, PlayerMoveFunc, 60, 0, 0),
};
const panimmove_s player_move_crouch_creep_forward = PMove(player_move_frames_crouch_creep_forward,
                                                           PlayerAnimLowerUpdate);

// The same 60 turned backward, so crouching has one pace in each direction, unlike the upright
// moves.
static const panimframe_s player_move_frames_crouch_creep_back[] = {
    PFM(1708, PlayerMoveFunc, -60, 0, 0),
    PFM(1709, PlayerMoveFunc, -60, 0, 0),
    PFM(1710, PlayerMoveFunc, -60, 0, 0),
    PFM(1711, PlayerMoveFunc, -60, 0, 0),
};
const panimmove_s player_move_crouch_creep_back = PMove(player_move_frames_crouch_creep_back, PlayerAnimLowerUpdate);

// Has the 60 in the side value, negative for left.
static const panimframe_s player_move_frames_crouch_creep_left[] = {
    PFM(1712, PlayerMoveFunc, 0, -60, 0),
    PFM(1713, PlayerMoveFunc, 0, -60, 0),
    PFM(1714, PlayerMoveFunc, 0, -60, 0),
    PFM(1715, PlayerMoveFunc, 0, -60, 0),
};
const panimmove_s player_move_crouch_creep_left = PMove(player_move_frames_crouch_creep_left, PlayerAnimLowerUpdate);

// Mirrors the left version; with it the four crouched directions are complete.
static const panimframe_s player_move_frames_crouch_creep_right[] = {
    PFM(1716, PlayerMoveFunc, 0, 60, 0),
    PFM(1717, PlayerMoveFunc, 0, 60, 0),
    PFM(1718, PlayerMoveFunc, 0, 60, 0),
    PFM(1719, PlayerMoveFunc, 0, 60, 0),
};
const panimmove_s player_move_crouch_creep_right = PMove(player_move_frames_crouch_creep_right, PlayerAnimLowerUpdate);

// Rises from 64 to 240 in three equal steps of about 58.7, ending on the value the cycle keeps.
static const panimframe_s player_move_frames_swim_fast_go[] = {
    PFM(1720, PlayerSwimMoveFunc, 64, 0, 0),
    PFM(1721, PlayerSwimMoveFunc, 122.7f, 0, 0),
    PFM(1722, PlayerSwimMoveFunc, 181.3f, 0, 0),
    PFM(1723, PlayerSwimMoveFunc, 240, 0, 0),
};
const panimmove_s player_move_swim_fast_go = PMove(player_move_frames_swim_fast_go, PlayerAnimLowerUpdate);

// Two swim sounds in one cycle, on the second and fifth of seven frames, where the slower swims
// have one. Both give number 2.
static const panimframe_s player_move_frames_swim_fast[] = {
    PFM(1724, PlayerSwimMoveFunc, 240, 0, 0),
    PFM(1725, PlayerSwimMoveFunc, 240, 0, 0, PlayerActionSwimSound, 2),
    PFM(1726, PlayerSwimMoveFunc, 240, 0, 0),
    PFM(1727, PlayerSwimMoveFunc, 240, 0, 0),
    PFM(1728, PlayerSwimMoveFunc, 240, 0, 0, PlayerActionSwimSound, 2),
    PFM(1729, PlayerSwimMoveFunc, 240, 0, 0),
    PFM(1730, PlayerSwimMoveFunc, 240, 0, 0),
};
const panimmove_s player_move_swim_fast = PMove(player_move_frames_swim_fast, PlayerAnimLowerUpdate);

// One frame uses all three slots: a small move of 10, the grab check and PlayerMoveAdd, so a long
// rise can still be steered and end on a ledge.
static const panimframe_s player_move_frames_jumpuploop[] = {
    PFM(1731, PlayerMoveALittle, 10, 0, 0, PlayerActionCheckGrab, 0, PlayerMoveAdd),
};
// No update function is given from here to the idle_under move, so leaving these moves depends on
// the frame functions or on the caller.
const panimmove_s player_move_jumpuploop = PMove(player_move_frames_jumpuploop, nullptr);

// One frame with the falling grab check, so a long fall goes on testing for a ledge after the four
// frames of fallwalkstart.
static const panimframe_s player_move_frames_fallwalkloop[] = {
    PF(1732, PlayerActionCheckFallingGrab),
};
const panimmove_s player_move_fallwalkloop = PMove(player_move_frames_fallwalkloop, nullptr);

// Fifteen frames of treading water with the idle sound on the first, so it comes once a cycle. The
// idle function matters more here than elsewhere, as this move has no update function to fall back
// on.
static const panimframe_s player_move_frames_sswimidle[] = {
    PF(1733, PlayerActionSwimIdleSound, 0, PlayerAnimLowerIdle),
    PF(1734, nullptr, 0, PlayerAnimLowerIdle),
    PF(1735, nullptr, 0, PlayerAnimLowerIdle),
    PF(1736, nullptr, 0, PlayerAnimLowerIdle),
    PF(1737, nullptr, 0, PlayerAnimLowerIdle),
    PF(1738, nullptr, 0, PlayerAnimLowerIdle),
    PF(1739, nullptr, 0, PlayerAnimLowerIdle),
    PF(1740, nullptr, 0, PlayerAnimLowerIdle),
    PF(1741, nullptr, 0, PlayerAnimLowerIdle),
    PF(1742, nullptr, 0, PlayerAnimLowerIdle),
    PF(1743, nullptr, 0, PlayerAnimLowerIdle),
    PF(1744, nullptr, 0, PlayerAnimLowerIdle),
    PF(1745, nullptr, 0, PlayerAnimLowerIdle),
    PF(1746, nullptr, 0, PlayerAnimLowerIdle),
    PF(1747, nullptr, 0, PlayerAnimLowerIdle),
};
// Given nullptr, so the idle function on each row is the one thing named in this move that can
// look at the player's state.
const panimmove_s player_move_sswimidle = PMove(player_move_frames_sswimidle, nullptr);

// Underwater idling has no sound call, unlike the surface version, and is five frames longer at
// 20.
static const panimframe_s player_move_frames_idle_under[] = {
    PF(1748, nullptr, 0, PlayerAnimLowerIdle), PF(1749, nullptr, 0, PlayerAnimLowerIdle),
    PF(1750, nullptr, 0, PlayerAnimLowerIdle), PF(1751, nullptr, 0, PlayerAnimLowerIdle),
    PF(1752, nullptr, 0, PlayerAnimLowerIdle), PF(1753, nullptr, 0, PlayerAnimLowerIdle),
    PF(1754, nullptr, 0, PlayerAnimLowerIdle), PF(1755, nullptr, 0, PlayerAnimLowerIdle),
    PF(1756, nullptr, 0, PlayerAnimLowerIdle), PF(1757, nullptr, 0, PlayerAnimLowerIdle),
    PF(1758, nullptr, 0, PlayerAnimLowerIdle), PF(1759, nullptr, 0, PlayerAnimLowerIdle),
    PF(1760, nullptr, 0, PlayerAnimLowerIdle), PF(1761, nullptr, 0, PlayerAnimLowerIdle),
    PF(1762, nullptr, 0, PlayerAnimLowerIdle), PF(1763, nullptr, 0, PlayerAnimLowerIdle),
    PF(1764, nullptr, 0, PlayerAnimLowerIdle), PF(1765, nullptr, 0, PlayerAnimLowerIdle),
    PF(1766, nullptr, 0, PlayerAnimLowerIdle), PF(1767, nullptr, 0, PlayerAnimLowerIdle),
};
// The last of the four moves with no update function, and the last of the player's own moves.
const panimmove_s player_move_idle_under = PMove(player_move_frames_idle_under, nullptr);

// The chicken's moves start here and carry on the same numbering, from 1768. This one is a
// placeholder frame with no function.
static const panimframe_s chickenp_move_frames_dummy[] = {
    PF(1768),
};
const panimmove_s chickenp_move_dummy = PMove(chickenp_move_frames_dummy, PlayerAnimLowerUpdate);

// The cluck is called on the first of six frames, and ChickenBranchidle, the chicken's own idle
// branch, takes the place the player's idle function has above.
static const panimframe_s chickenp_move_frames_stand[] = {
    PF(1769, PlayerChickenCluck, 0, ChickenBranchidle),
    PF(1770, nullptr, 0, ChickenBranchidle),
    PF(1771, nullptr, 0, ChickenBranchidle),
    PF(1772, nullptr, 0, ChickenBranchidle),
    PF(1773, nullptr, 0, ChickenBranchidle),
    PF(1774, nullptr, 0, ChickenBranchidle),
};
const panimmove_s chickenp_move_stand = PMove(chickenp_move_frames_stand, PlayerAnimLowerUpdate);

// Two clucks in 29 frames, on the first and the twentieth, both without a number. The idle branch
// is on all the rows, so the chicken can break off at any time.
static const panimframe_s chickenp_move_frames_stand1[] = {
    PF(1775, PlayerChickenCluck, 0, ChickenBranchidle),
    PF(1776, nullptr, 0, ChickenBranchidle),
    PF(1777, nullptr, 0, ChickenBranchidle),
    PF(1778, nullptr, 0, ChickenBranchidle),
    PF(1779, nullptr, 0, ChickenBranchidle),
    PF(1780, nullptr, 0, ChickenBranchidle),
    PF(1781, nullptr, 0, ChickenBranchidle),
    PF(1782, nullptr, 0, ChickenBranchidle),
    PF(1783, nullptr, 0, ChickenBranchidle),
    PF(1784, nullptr, 0, ChickenBranchidle),
    PF(1785, nullptr, 0, ChickenBranchidle),
    PF(1786, nullptr, 0, ChickenBranchidle),
    PF(1787, nullptr, 0, ChickenBranchidle),
    PF(1788, nullptr, 0, ChickenBranchidle),
    PF(1789, nullptr, 0, ChickenBranchidle),
    PF(1790, nullptr, 0, ChickenBranchidle),
    PF(1791, nullptr, 0, ChickenBranchidle),
    PF(1792, nullptr, 0, ChickenBranchidle),
    PF(1793, nullptr, 0, ChickenBranchidle),
    PF(1794, PlayerChickenCluck, 0, ChickenBranchidle),
    PF(1795, nullptr, 0, ChickenBranchidle),
    PF(1796, nullptr, 0, ChickenBranchidle),
    PF(1797, nullptr, 0, ChickenBranchidle),
    PF(1798, nullptr, 0, ChickenBranchidle),
    PF(1799, nullptr, 0, ChickenBranchidle),
    PF(1800, nullptr, 0, ChickenBranchidle),
    PF(1801, nullptr, 0, ChickenBranchidle),
    PF(1802, nullptr, 0, ChickenBranchidle),
    PF(1803, nullptr, 0, ChickenBranchidle),
};
const panimmove_s chickenp_move_stand1 = PMove(chickenp_move_frames_stand1, PlayerAnimLowerUpdate);

// The second cluck, on the tenth of 19 frames, is given the number 1, where the others have none.
static const panimframe_s chickenp_move_frames_stand2[] = {
    PF(1804, PlayerChickenCluck, 0, ChickenBranchidle),
    PF(1805, nullptr, 0, ChickenBranchidle),
    PF(1806, nullptr, 0, ChickenBranchidle),
    PF(1807, nullptr, 0, ChickenBranchidle),
    PF(1808, nullptr, 0, ChickenBranchidle),
    PF(1809, nullptr, 0, ChickenBranchidle),
    PF(1810, nullptr, 0, ChickenBranchidle),
    PF(1811, nullptr, 0, ChickenBranchidle),
    PF(1812, nullptr, 0, ChickenBranchidle),
    PF(1813, PlayerChickenCluck, 1, ChickenBranchidle),
    PF(1814, nullptr, 0, ChickenBranchidle),
    PF(1815, nullptr, 0, ChickenBranchidle),
    PF(1816, nullptr, 0, ChickenBranchidle),
    PF(1817, nullptr, 0, ChickenBranchidle),
    PF(1818, nullptr, 0, ChickenBranchidle),
    PF(1819, nullptr, 0, ChickenBranchidle),
    PF(1820, nullptr, 0, ChickenBranchidle),
    PF(1821, nullptr, 0, ChickenBranchidle),
    PF(1822, nullptr, 0, ChickenBranchidle),
};
const panimmove_s chickenp_move_stand2 = PMove(chickenp_move_frames_stand2, PlayerAnimLowerUpdate);

// The lower update function is on each row and is also handed to PMove, so the chicken's input is
// looked at on every frame of the run and not just through the move itself. Steps sound on the
// third and sixth frames.
static const panimframe_s chickenp_move_frames_run[] = {
    PFM(1823, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1824, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1825, PlayerMoveFunc, 300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1826, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1827, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1828, PlayerMoveFunc, 300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_run = PMove(chickenp_move_frames_run, PlayerAnimLowerUpdate);

// Slower than the run at 240 against 300, and eight frames long, so the steps on the third and
// seventh are four apart and not three.
static const panimframe_s chickenp_move_frames_walk[] = {
    PFM(1829, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1830, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1831, PlayerMoveFunc, 240, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1832, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1833, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1834, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1835, PlayerMoveFunc, 240, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1836, PlayerMoveFunc, 240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_walk = PMove(chickenp_move_frames_walk, PlayerAnimLowerUpdate);

// Backward at the full running value of 300. The steps are on the first and fourth frames, still
// three apart, which keeps them even when the cycle repeats.
static const panimframe_s chickenp_move_frames_runb[] = {
    PFM(1837, PlayerMoveFunc, -300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1838, PlayerMoveFunc, -300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1839, PlayerMoveFunc, -300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1840, PlayerMoveFunc, -300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1841, PlayerMoveFunc, -300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1842, PlayerMoveFunc, -300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_runb = PMove(chickenp_move_frames_runb, PlayerAnimLowerUpdate);

// The walk's 240 turned backward, with steps on the second and sixth frames. The spacing of four
// is that of the forward walk.
static const panimframe_s chickenp_move_frames_back[] = {
    PFM(1843, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1844, PlayerMoveFunc, -240, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1845, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1846, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1847, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1848, PlayerMoveFunc, -240, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1849, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1850, PlayerMoveFunc, -240, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_back = PMove(chickenp_move_frames_back, PlayerAnimLowerUpdate);

// Despite the name, no row here calls PlayerChickenBite; that call is in the two attack tables
// below. These twelve frames are plain.
static const panimframe_s chickenp_move_frames_bite[] = {
    PF(1851), PF(1852), PF(1853), PF(1854), PF(1855), PF(1856),
    PF(1857), PF(1858), PF(1859), PF(1860), PF(1861), PF(1862),
};
const panimmove_s chickenp_move_bite = PMove(chickenp_move_frames_bite, PlayerAnimLowerUpdate);

// Sidesteps at 185, slower than the walk, with steps on the same third and sixth rows as the run.
static const panimframe_s chickenp_move_frames_strafel[] = {
    PFM(1863, PlayerMoveFunc, 0, -185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1864, PlayerMoveFunc, 0, -185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1865, PlayerMoveFunc, 0, -185, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1866, PlayerMoveFunc, 0, -185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1867, PlayerMoveFunc, 0, -185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1868, PlayerMoveFunc, 0, -185, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_strafel = PMove(chickenp_move_frames_strafel, PlayerAnimLowerUpdate);

// The left table with the sign turned, six frame numbers on; steps and updates sit on the same
// rows.
static const panimframe_s chickenp_move_frames_strafer[] = {
    PFM(1869, PlayerMoveFunc, 0, 185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1870, PlayerMoveFunc, 0, 185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1871, PlayerMoveFunc, 0, 185, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1872, PlayerMoveFunc, 0, 185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1873, PlayerMoveFunc, 0, 185, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1874, PlayerMoveFunc, 0, 185, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_strafer = PMove(chickenp_move_frames_strafer, PlayerAnimLowerUpdate);

// One frame that asks each time it is played whether to flap, which makes it fit for repeating
// while the chicken is in the air.
static const panimframe_s chickenp_move_frames_jump_loop[] = {
    PF(1875, nullptr, 0, PlayerChickenCheckFlap),
};
const panimmove_s chickenp_move_jump_loop = PMove(chickenp_move_frames_jump_loop, PlayerAnimLowerUpdate);

// The flap itself, one frame, kept apart from the check so that the loop above can pass to it and
// back.
static const panimframe_s chickenp_move_frames_jump_flap[] = {
    PF(1876, nullptr, 0, PlayerChickenFlap),
};
const panimmove_s chickenp_move_jump_flap = PMove(chickenp_move_frames_jump_flap, PlayerAnimLowerUpdate);

// The bite comes on the fifth of six frames, after the head has gone forward. No row but that one
// uses its last slot.
static const panimframe_s chickenp_move_frames_attack[] = {
    PF(1877), PF(1878), PF(1879), PF(1880), PF(1881, nullptr, 0, PlayerChickenBite), PF(1882),
};
const panimmove_s chickenp_move_attack = PMove(chickenp_move_frames_attack, PlayerAnimLowerUpdate);

// Runs on at 300 while biting. On the first frame the bite takes the last slot, so that row has no
// update function of its own; the other five are like the run's.
static const panimframe_s chickenp_move_frames_runattack[] = {
    PFM(1883, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerChickenBite),
    PFM(1884, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1885, PlayerMoveFunc, 300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
    PFM(1886, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1887, PlayerMoveFunc, 300, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1888, PlayerMoveFunc, 300, 0, 0, ChickenStepSound, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_runattack = PMove(chickenp_move_frames_runattack, PlayerAnimLowerUpdate);

// Six frames, each with the update function in the last slot, so a chicken afloat answers input
// without finishing the cycle.
static const panimframe_s chickenp_move_frames_swim_idle[] = {
    PF(1889, nullptr, 0, PlayerAnimLowerUpdate), PF(1890, nullptr, 0, PlayerAnimLowerUpdate),
    PF(1891, nullptr, 0, PlayerAnimLowerUpdate), PF(1892, nullptr, 0, PlayerAnimLowerUpdate),
    PF(1893, nullptr, 0, PlayerAnimLowerUpdate), PF(1894, nullptr, 0, PlayerAnimLowerUpdate),
};
const panimmove_s chickenp_move_swim_idle = PMove(chickenp_move_frames_swim_idle, PlayerAnimLowerUpdate);

// The forward value doubles on each frame, 75, 150 and 300, so each stroke ends at the pace of the
// run. Only the middle row has the update function.
static const panimframe_s chickenp_move_frames_swim[] = {
    PFM(1895, PlayerMoveFunc, 75, 0, 0),
    PFM(1896, PlayerMoveFunc, 150, 0, 0, nullptr, 0, PlayerAnimLowerUpdate),
    PFM(1897, PlayerMoveFunc, 300, 0, 0),
};
const panimmove_s chickenp_move_swim = PMove(chickenp_move_frames_swim, PlayerAnimLowerUpdate);

// Three frames without a move function, so a jump from a stand gets no push from its rows.
static const panimframe_s chickenp_move_frames_jump[] = {
    PF(1898),
    PF(1899),
    PF(1900),
};
// From here on moves are given PlayerChickenJump in place of the lower update function, so the
// leap belongs to the move as a whole and not to one of its frames.
const panimmove_s chickenp_move_jump = PMove(chickenp_move_frames_jump, PlayerChickenJump);

// Gathers speed for the leap by doubling, 120, 240 and 480, and so ends at twice the walk's 240.
static const panimframe_s chickenp_move_frames_wjump[] = {
    PFM(1901, PlayerMoveFunc, 120, 0, 0),
    PFM(1902, PlayerMoveFunc, 240, 0, 0),
    PFM(1903, PlayerMoveFunc, 480, 0, 0),
};
const panimmove_s chickenp_move_wjump = PMove(chickenp_move_frames_wjump, PlayerChickenJump);

// The same doubling from a higher start, 150 to 600, twice the run's 300 by the last frame.
static const panimframe_s chickenp_move_frames_rjump[] = {
    PFM(1904, PlayerMoveFunc, 150, 0, 0),
    PFM(1905, PlayerMoveFunc, 300, 0, 0),
    PFM(1906, PlayerMoveFunc, 600, 0, 0),
};
const panimmove_s chickenp_move_rjump = PMove(chickenp_move_frames_rjump, PlayerChickenJump);

// Has no move values, unlike the running backward jump below, so these rows add no backward push.
static const panimframe_s chickenp_move_frames_wjumpb[] = {
    PF(1907),
    PF(1908),
    PF(1909),
};
const panimmove_s chickenp_move_wjumpb = PMove(chickenp_move_frames_wjumpb, PlayerChickenJump);

// Here the push is strongest at once and halves on each frame, -600, -300, -150, the reverse order
// of the forward running jump. The total of 1050 is the same.
static const panimframe_s chickenp_move_frames_rjumpb[] = {
    PFM(1910, PlayerMoveFunc, -600, 0, 0),
    PFM(1911, PlayerMoveFunc, -300, 0, 0),
    PFM(1912, PlayerMoveFunc, -150, 0, 0),
};
const panimmove_s chickenp_move_rjumpb = PMove(chickenp_move_frames_rjumpb, PlayerChickenJump);
