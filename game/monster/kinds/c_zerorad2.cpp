// Zerorad lying: the moves the scripts play by
// scene message, as constant data.
#include "game/monster/m_character.h"

namespace {

// clang-format off
const animframe_s zerorad2_frames_action1[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22), CF(23), CF(24), CF(25), CF(26), CF(27), CF(28),
    CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39), CF(40), CF(41), CF(42),
    CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56),
    CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65), CF(66), CF(67), CF(68), CF(69), CF(70),
    CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80), CF(81), CF(82), CF(83), CF(84),
    CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96), CF(97), CF(98),
    CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107), CF(108), CF(109), CF(110),
    CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119), CF(120), CF(121), CF(122),
    CF(123), CF(124), CF(125), CF(126), CF(127), CF(128), CF(129),
};
const animframe_s zerorad2_frames_action2[] = {
    CF(0), CF(1), CF(2), CF(3), CF(4), CF(5), CF(6), CF(7), CF(8), CF(9), CF(10), CF(11), CF(12), CF(13), CF(14),
    CF(15), CF(16), CF(17), CF(18), CF(19), CF(20), CF(21), CF(22), CF(23), CF(24), CF(25), CF(26), CF(27), CF(28),
    CF(29), CF(30), CF(31), CF(32), CF(33), CF(34), CF(35), CF(36), CF(37), CF(38), CF(39), CF(40), CF(41), CF(42),
    CF(43), CF(44), CF(45), CF(46), CF(47), CF(48), CF(49), CF(50), CF(51), CF(52), CF(53), CF(54), CF(55), CF(56),
    CF(57), CF(58), CF(59), CF(60), CF(61), CF(62), CF(63), CF(64), CF(65), CF(66), CF(67), CF(68), CF(69), CF(70),
    CF(71), CF(72), CF(73), CF(74), CF(75), CF(76), CF(77), CF(78), CF(79), CF(80), CF(81), CF(82), CF(83), CF(84),
    CF(85), CF(86), CF(87), CF(88), CF(89), CF(90), CF(91), CF(92), CF(93), CF(94), CF(95), CF(96), CF(97), CF(98),
    CF(99), CF(100), CF(101), CF(102), CF(103), CF(104), CF(105), CF(106), CF(107), CF(108), CF(109), CF(110),
    CF(111), CF(112), CF(113), CF(114), CF(115), CF(116), CF(117), CF(118), CF(119),
};
const animframe_s zerorad2_frames_idle1[] = {
    CF(0), CF(0), CF(0), CF(0), CF(0), CF(0),
};
// clang-format on

const animmove_s zerorad2_move_c_action1 = Move(zerorad2_frames_action1, ai_c_cycleend);
const animmove_s zerorad2_move_c_action2 = Move(zerorad2_frames_action2, ai_c_cycleend);
const animmove_s zerorad2_move_c_idle1 = Move(zerorad2_frames_idle1, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName zerorad2_moves[] = {
    {"zerorad2_move_c_action1", &zerorad2_move_c_action1},
    {"zerorad2_move_c_action2", &zerorad2_move_c_action2},
    {"zerorad2_move_c_idle1", &zerorad2_move_c_idle1},
};
const classfiles_s zerorad2_files("models/monsters/zerorad/laying/tris.fm", zerorad2_moves);

const c_msg_s zerorad2_msgs[] = {
    {44, 0, 0x2},
    {45, 1, 0x2},
    {73, 2, 0xA},
};

const c_class_s zerorad2_class = {
    "character_zerorad2", CID_C_ZERORAD2, C_CHARACTER, {-17, -25, 0}, {22, 12, 16}, 1.0, "zerorad2_c_anims",
    &zerorad2_files,      zerorad2_msgs,  2,           0x2,           false};

}  // namespace

void Zerorad2CinStaticsInit() { C_InitClass(zerorad2_class); }
