// Aldwin with the ssithra scout: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s aldwin4_frames_action1[] = {
    CF(130), CF(131), CF(132), CF(133), CF(134), CF(135), CF(136), CF(137), CF(138), CF(139), CF(140), CF(141),
};
// Frames 166 to 205, forty in all. The actions are not in frame order: action4 ends at 165, just
// before this one, and action1 ends at 141, just before action4.
const animframe_s aldwin4_frames_action2[] = {
    CF(166), CF(167), CF(168), CF(169), CF(170), CF(171), CF(172), CF(173), CF(174), CF(175), CF(176), CF(177),
    CF(178), CF(179), CF(180), CF(181), CF(182), CF(183), CF(184), CF(185), CF(186), CF(187), CF(188), CF(189),
    CF(190), CF(191), CF(192), CF(193), CF(194), CF(195), CF(196), CF(197), CF(198), CF(199), CF(200), CF(201),
    CF(202), CF(203), CF(204), CF(205),
};
const animframe_s aldwin4_frames_action3[] = {
    CF(55), CF(56), CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65), CF(66), CF(67), CF(68),
    CF(69), CF(70),
};
const animframe_s aldwin4_frames_action4[] = {
    CF(142), CF(143), CF(144), CF(145), CF(146), CF(147), CF(148), CF(149), CF(150), CF(151), CF(152), CF(153),
    CF(154), CF(155), CF(156), CF(157), CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(164), CF(165),
};
// Thirty-nine frames, 71 to 109, taking up where action3 leaves off at 70. Played one after the
// other they form one unbroken stretch, which idle2 continues from 110.
const animframe_s aldwin4_frames_action5[] = {
    CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80), CF(81), CF(82), CF(83), CF(84),
    CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96), CF(97), CF(98),
    CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107), CF(108), CF(109),
};
const animframe_s aldwin4_frames_idle1[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22),
};
const animframe_s aldwin4_frames_idle2[] = {
    CF(110), CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119), CF(120), CF(121),
    CF(122), CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129),
};
const animframe_s aldwin4_frames_walkstart[] = {
    CF(41, 4), CF(42, 4),
};
// The same eight second arguments as the other Aldwins' walk1, 121 in total, on this model's
// frames. Walkstart ends at 42, so the walk follows it without a gap.
const animframe_s aldwin4_frames_walk1[] = {
    CF(43, 10), CF(44, 16), CF(45, 15), CF(46, 16), CF(47, 17), CF(48, 16), CF(49, 15), CF(50, 16),
};
const animframe_s aldwin4_frames_walk2[] = {
    CF(23, 4), CF(24, 4), CF(25, 4), CF(26, 4), CF(27, 4), CF(28, 4), CF(29, 4), CF(30, 4), CF(31, 4), CF(32, 4),
    CF(33, 4), CF(34, 4), CF(35, 4), CF(36, 4), CF(37, 4), CF(38, 4),
};
// Cut from walk1: this stop takes its first two frames and walkstop2 its fifth and sixth, both
// with 2 as the second argument in place of the walk's larger values.
const animframe_s aldwin4_frames_walkstop1[] = {
    CF(43, 2), CF(44, 2),
};
const animframe_s aldwin4_frames_walkstop2[] = {
    CF(47, 2), CF(48, 2),
};
const animframe_s aldwin4_frames_pivotleftgo[] = {
    CF(51), CF(52),
};
const animframe_s aldwin4_frames_pivotleft[] = {
    CF(53), CF(54),
};
const animframe_s aldwin4_frames_pivotleftstop[] = {
    CF(54),
};
// Opens the right turn by stepping back through the left one: 54, 53 here, then 52, 51 in the next
// table. A change to the left turn's frames has to be mirrored in both.
const animframe_s aldwin4_frames_pivotrightgo[] = {
    CF(54), CF(53),
};
const animframe_s aldwin4_frames_pivotright[] = {
    CF(52), CF(51),
};
const animframe_s aldwin4_frames_pivotrightstop[] = {
    F(51),
};
// clang-format on

const animmove_s aldwin4_move_c_action1 = Move(aldwin4_frames_action1, ai_c_cycleend);
// As in the other scenes, each move hands over to the shared ai_c_cycleend. Move takes the frame
// table itself, so frames can be added above without a count to update here.
const animmove_s aldwin4_move_c_action2 = Move(aldwin4_frames_action2, ai_c_cycleend);
const animmove_s aldwin4_move_c_action3 = Move(aldwin4_frames_action3, ai_c_cycleend);
const animmove_s aldwin4_move_c_action4 = Move(aldwin4_frames_action4, ai_c_cycleend);
const animmove_s aldwin4_move_c_action5 = Move(aldwin4_frames_action5, ai_c_cycleend);
const animmove_s aldwin4_move_c_idle1 = Move(aldwin4_frames_idle1, ai_c_cycleend);
const animmove_s aldwin4_move_c_idle2 = Move(aldwin4_frames_idle2, ai_c_cycleend);
const animmove_s aldwin4_move_c_walkstart = Move(aldwin4_frames_walkstart, ai_c_cycleend);
const animmove_s aldwin4_move_c_walk1 = Move(aldwin4_frames_walk1, ai_c_cycleend);
const animmove_s aldwin4_move_c_walk2 = Move(aldwin4_frames_walk2, ai_c_cycleend);
const animmove_s aldwin4_move_c_walkstop1 = Move(aldwin4_frames_walkstop1, ai_c_cycleend);
const animmove_s aldwin4_move_c_walkstop2 = Move(aldwin4_frames_walkstop2, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotleftgo = Move(aldwin4_frames_pivotleftgo, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotleft = Move(aldwin4_frames_pivotleft, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotleftstop = Move(aldwin4_frames_pivotleftstop, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotrightgo = Move(aldwin4_frames_pivotrightgo, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotright = Move(aldwin4_frames_pivotright, ai_c_cycleend);
const animmove_s aldwin4_move_c_pivotrightstop = Move(aldwin4_frames_pivotrightstop, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName aldwin4_moves[] = {
    {"aldwin4_move_c_action1", &aldwin4_move_c_action1},
    {"aldwin4_move_c_action2", &aldwin4_move_c_action2},
    {"aldwin4_move_c_action3", &aldwin4_move_c_action3},
    {"aldwin4_move_c_action4", &aldwin4_move_c_action4},
    {"aldwin4_move_c_action5", &aldwin4_move_c_action5},
    {"aldwin4_move_c_idle1", &aldwin4_move_c_idle1},
    {"aldwin4_move_c_idle2", &aldwin4_move_c_idle2},
    {"aldwin4_move_c_walkstart", &aldwin4_move_c_walkstart},
    {"aldwin4_move_c_walk1", &aldwin4_move_c_walk1},
    {"aldwin4_move_c_walk2", &aldwin4_move_c_walk2},
    {"aldwin4_move_c_walkstop1", &aldwin4_move_c_walkstop1},
    {"aldwin4_move_c_walkstop2", &aldwin4_move_c_walkstop2},
    {"aldwin4_move_c_pivotleftgo", &aldwin4_move_c_pivotleftgo},
    {"aldwin4_move_c_pivotleft", &aldwin4_move_c_pivotleft},
    {"aldwin4_move_c_pivotleftstop", &aldwin4_move_c_pivotleftstop},
    {"aldwin4_move_c_pivotrightgo", &aldwin4_move_c_pivotrightgo},
    {"aldwin4_move_c_pivotright", &aldwin4_move_c_pivotright},
    {"aldwin4_move_c_pivotrightstop", &aldwin4_move_c_pivotrightstop},
};
// The table's size is taken from its rows, eighteen of them, with no enum to check it against. The
// position of a row is its animation id, and the messages and the class record below refer to it
// by bare number.
const classfiles_s aldwin4_files("models/player/scout_scene/tris.fm", aldwin4_moves);

// The columns are message, index into aldwin4_moves and flags. Row {83, 12, 0x2} plays index 12,
// pivotleftgo, and {99, 7, 0x2} plays index 7, walkstart. The messages rise down the table but the
// indices don't, so neither can be worked out from the other. The rows with 0x1 are the two walks
// and the two turning pivots, the same moves that take C_FLAG_DISTANCE in the other Aldwin tables.
// Inserting a move anywhere but at the end of aldwin4_moves means renumbering this column.
const c_msg_s aldwin4_msgs[] = {
    {44, 0, 0x2},  {45, 1, 0x2},  {46, 2, 0x2},  {47, 3, 0x2},  {48, 4, 0x2},   {73, 5, 0xA},
    {74, 6, 0x2},  {83, 12, 0x2}, {84, 13, 0x1}, {85, 14, 0x2}, {86, 15, 0x2},  {87, 16, 0x1},
    {88, 17, 0x2}, {99, 7, 0x2},  {100, 8, 0x1}, {101, 9, 0x1}, {104, 10, 0x2}, {105, 11, 0x2},
};

// Filled by position, so the values must keep the field order that the other Aldwin records spell
// out by name. The last three are the fallback move, its flags and says_invalid: 5 is the index of
// idle1 in aldwin4_moves, the same move the row for message 73 plays. The 5 and the 0x1 are both
// plain numbers, so swapping them could pass unnoticed, and the 5 has to follow idle1 if the move
// table is reordered.
const c_class_s aldwin4_class = {"character_aldwin4",
                                 CID_ALDWIN4,
                                 C_ALDWIN,
                                 {-16, -16, -34},
                                 {16, 16, 25},
                                 0,
                                 "aldwin4_c_anims",
                                 &aldwin4_files,
                                 aldwin4_msgs,
                                 5,
                                 0x1,
                                 false};

}  // namespace

// Passes the private record to the shared set-up that the other scene characters use too. All that
// is particular to this Aldwin is in the data above, with no frame callbacks of its own.
void Aldwin4StaticsInit() { C_InitClass(aldwin4_class); }
