// The ogle, a slave worker of the mines: its moves, its message receivers,
// its spawn with the work its map flags give it and its scene animations.
#include "m_ogle.h"
#include "m_ogle_local.h"
#include "game/monster/m_character.h"
#include "game/save/g_callback_list.h"

#include <cstring>

namespace ogle {

// Drives a worker that labours, rests, fights other monsters and dances when it has won, and that
// can also act in scripted scenes. Spawning turns the map flags into a work move and hidden tools,
// then a think one frame later looks for the overseer or starts a cart pusher. Messages choose the
// moves, frame callbacks do the striking, dust and pushing, and end callbacks choose what follows.
// Scene messages go through a table of their own to a parallel set of moves. The pointer here is
// filled by the statics initialiser, which must run before a spawn.
classresource_s *resources;

namespace {

constexpr const char *OGLE_MODEL = "models/monsters/ogle/tris.fm";

// Indexed by the sound ids that Play takes, so the order here must follow theirs.
constexpr const char *OgleSoundNames[NUM_SOUNDS] = {
    "monsters/ogle/pick1.wav",     "monsters/ogle/pick2.wav",       "monsters/ogle/spike1.wav",
    "monsters/ogle/spike2.wav",    "monsters/ogle/hammer1.wav",     "monsters/ogle/hammer2.wav",
    "monsters/ogle/pickflesh.wav", "monsters/ogle/hammerflesh.wav", "monsters/ogle/wipebrow.wav",
    "monsters/ogle/enrage1.wav",   "monsters/ogle/enrage2.wav",     "monsters/ogle/death.wav",
    "monsters/ogle/cheer1.wav",    "monsters/ogle/cheer2.wav",      "monsters/ogle/cheer3.wav",
    "monsters/ogle/chorus1.wav",   "monsters/ogle/chorus3.wav",     "monsters/ogle/chorus5.wav",
    "monsters/ogle/solo2.wav",     "monsters/ogle/solo4.wav",       "monsters/ogle/oglemoan1.wav",
    "monsters/ogle/oglemoan2.wav",
};

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with the action and deed of each frame

constexpr auto    ogle_frames_walk1 = FrameRun<8>(F(234, ai_run, 2));
// The three pushes differ only in their pictures: 174 to 181, 182 to 189 and 190 to 197. ogle_push
// runs on each frame and is handed 4.
constexpr auto    ogle_frames_push1 = FrameRun<8>(F(174, ogle_push, 4));
constexpr auto    ogle_frames_push2 = FrameRun<8>(F(182, ogle_push, 4));
constexpr auto    ogle_frames_push3 = FrameRun<8>(F(190, ogle_push, 4));
const animframe_s ogle_frames_stand1[] = {F(234, ai_stand)};
// The cycle's lowest frame, 119, is played last, so the dust comes at the end of the swing. The
// other work moves are laid out the same way.
const animframe_s ogle_frames_work1[] = {F(120), F(121), F(122), F(123), F(119, nullptr, 0, ogle_pick_dust)};
constexpr auto    ogle_frames_work2 = Frames(FrameRun<8>(F(125)), F(124, nullptr, 0, ogle_pick_dust));
constexpr auto    ogle_frames_work3 = Frames(FrameRun<8>(F(111)), F(110, nullptr, 0, ogle_pick_dust));
const animframe_s ogle_frames_work4[] = {
    F(158), F(159), F(160), F(161), F(162), F(163), F(157, nullptr, 0, ogle_pick_dust)};
const animframe_s ogle_frames_work5[] = {
    F(151), F(152), F(153), F(154), F(155), F(156), F(150, nullptr, 0, ogle_pick_dust)};
// Frame 147 stands five times in a row to hold the flinch; a frame's place in the list sets its
// time, not its number.
const animframe_s ogle_frames_pain1[] = {F(146), F(147), F(147), F(147), F(147), F(147), F(148), F(149)};
// Holds frame 207 in the same way before playing on to 213.
const animframe_s ogle_frames_pain2[] = {F(206), F(207), F(207), F(207), F(207), F(207),
                                         F(208), F(209), F(210), F(211), F(212), F(213)};
constexpr auto    ogle_frames_pain3 = FrameRun<6>(F(22));
constexpr auto    ogle_frames_rest1_trans = FrameRun<6>(F(228));
// The picture numbers jump on purpose: 214 leads into 220 to 227, then 215 and 216 bring the arm
// back.
const animframe_s ogle_frames_rest1_wipe[] = {F(214), F(220), F(221), F(222), F(223), F(224),
                                              F(225), F(226), F(227), F(215), F(216)};
constexpr auto    ogle_frames_rest1 = FrameRun<8>(F(198));
constexpr auto    ogle_frames_rest2_wipe = FrameRun<10>(F(164));
constexpr auto    ogle_frames_rest3_wipe = FrameRun<13>(F(133));
// The two transitions and the rest they belong to follow on from each other in the model: 1 to 7,
// 8 to 13 and 14 to 21.
constexpr auto    ogle_frames_rest4_trans = FrameRun<7>(F(1));
constexpr auto    ogle_frames_rest4_trans2 = FrameRun<6>(F(8));
constexpr auto    ogle_frames_rest4 = FrameRun<8>(F(14));
constexpr auto    ogle_frames_celebrate1 = FrameRun<6>(F(28));
constexpr auto    ogle_frames_celebrate2 = FrameRun<10>(F(34));
// Celebrations 3, 4 and 5 have a short lead-in move of their own, here frames 44 and 45 before the
// loop of 46 to 51.
constexpr auto    ogle_frames_celebrate3_trans = FrameRun<2>(F(44));
constexpr auto    ogle_frames_celebrate3 = FrameRun<6>(F(46));
constexpr auto    ogle_frames_celebrate4_trans = FrameRun<4>(F(52));
constexpr auto    ogle_frames_celebrate4 = FrameRun<6>(F(56));
constexpr auto    ogle_frames_celebrate5_trans = FrameRun<2>(F(62));
constexpr auto    ogle_frames_celebrate5 = FrameRun<4>(F(66));
// The five charges use different pictures but the same distances, 73 units for eight frames, so
// the random choice among them does not change the speed.
const animframe_s ogle_frames_charge1[] = {F(70, ai_run, 10), F(71, ai_run, 9), F(72, ai_run, 8), F(73, ai_run, 9),
                                           F(74, ai_run, 10), F(75, ai_run, 9), F(76, ai_run, 8), F(77, ai_run, 10)};
const animframe_s ogle_frames_charge2[] = {F(78, ai_run, 10), F(79, ai_run, 9), F(80, ai_run, 8), F(81, ai_run, 9),
                                           F(82, ai_run, 10), F(83, ai_run, 9), F(84, ai_run, 8), F(85, ai_run, 10)};
const animframe_s ogle_frames_charge3[] = {F(86, ai_run, 10), F(87, ai_run, 9), F(88, ai_run, 8), F(89, ai_run, 9),
                                           F(90, ai_run, 10), F(91, ai_run, 9), F(92, ai_run, 8), F(93, ai_run, 10)};
const animframe_s ogle_frames_charge4[] = {F(94, ai_run, 10), F(95, ai_run, 9), F(96, ai_run, 8),  F(97, ai_run, 9),
                                           F(98, ai_run, 10), F(99, ai_run, 9), F(100, ai_run, 8), F(101, ai_run, 10)};
const animframe_s ogle_frames_charge5[] = {F(102, ai_run, 10), F(103, ai_run, 9),  F(104, ai_run, 8),
                                           F(105, ai_run, 9),  F(106, ai_run, 10), F(107, ai_run, 9),
                                           F(108, ai_run, 8),  F(109, ai_run, 10)};
// Shows the same pictures as work move 4, but turns toward the enemy with ai_charge and calls
// ogle_strike where the work calls ogle_pick_dust.
const animframe_s ogle_frames_attack1[] = {F(158, ai_charge),
                                           F(159, ai_charge),
                                           F(160, ai_charge),
                                           F(161, ai_charge),
                                           F(162, ai_charge),
                                           F(163, ai_charge),
                                           F(157, ai_charge, 0, ogle_strike)};
// A running attack: the distances add up to 89 units and the strike falls on the last frame, so it
// needs some room before the target.
const animframe_s ogle_frames_attack2[] = {F(243, ai_charge, 12), F(244, ai_charge, 11),
                                           F(245, ai_charge, 10), F(246, ai_charge, 12),
                                           F(247, ai_charge, 11), F(248, ai_charge, 10),
                                           F(249, ai_charge, 11), F(242, ai_charge, 12, ogle_strike)};
const animframe_s ogle_frames_attack3[] = {F(251, ai_charge, 12), F(252, ai_charge, 11),
                                           F(253, ai_charge, 10), F(254, ai_charge, 12),
                                           F(255, ai_charge, 11), F(256, ai_charge, 10),
                                           F(257, ai_charge, 11), F(250, ai_charge, 12, ogle_strike)};
constexpr auto    ogle_frames_death1 = FrameRun<14>(F(258));
constexpr auto    ogle_frames_death2 = FrameRun<14>(F(272));
// From here on come the scene versions. CF takes frame, distance and deed with no AI action, so a
// script and not the ogle's own mood decides what it does.
const animframe_s ogle_c_frames_action1[] = {CF(120), CF(121), CF(122), CF(123), CF(119, 0, ogle_pick_dust)};
constexpr auto    ogle_c_frames_action2 = Frames(FrameRun<8>(CF(125)), CF(124, 0, ogle_pick_dust));
constexpr auto    ogle_c_frames_action3 = Frames(FrameRun<8>(CF(111)), CF(110, 0, ogle_pick_dust));
const animframe_s ogle_c_frames_action4[] = {
    CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(157, 0, ogle_pick_dust)};
const animframe_s ogle_c_frames_action5[] = {
    CF(151), CF(152), CF(153), CF(154), CF(155), CF(156), CF(150, 0, ogle_pick_dust)};
// Scene actions 6 to 10 reuse the pictures of the five celebrations, without their lead-ins.
constexpr auto    ogle_c_frames_action6 = FrameRun<6>(CF(28));
constexpr auto    ogle_c_frames_action7 = FrameRun<10>(CF(34));
constexpr auto    ogle_c_frames_action8 = FrameRun<6>(CF(46));
constexpr auto    ogle_c_frames_action9 = FrameRun<6>(CF(56));
constexpr auto    ogle_c_frames_action10 = FrameRun<4>(CF(66));
// Scene actions 11 to 15 reuse the charge pictures and again cover 73 units in a cycle.
const animframe_s ogle_c_frames_action11[] = {CF(70, 10), CF(71, 9), CF(72, 8), CF(73, 9),
                                              CF(74, 10), CF(75, 9), CF(76, 8), CF(77, 10)};
const animframe_s ogle_c_frames_action12[] = {CF(78, 10), CF(79, 9), CF(80, 8), CF(81, 9),
                                              CF(82, 10), CF(83, 9), CF(84, 8), CF(85, 10)};
const animframe_s ogle_c_frames_action13[] = {CF(86, 10), CF(87, 9), CF(88, 8), CF(89, 9),
                                              CF(90, 10), CF(91, 8), CF(92, 9), CF(93, 10)};
const animframe_s ogle_c_frames_action14[] = {CF(94, 10), CF(95, 9), CF(96, 8),  CF(97, 9),
                                              CF(98, 10), CF(99, 9), CF(100, 8), CF(101, 10)};
const animframe_s ogle_c_frames_action15[] = {CF(102, 10), CF(103, 9), CF(104, 8), CF(105, 9),
                                              CF(106, 10), CF(107, 9), CF(108, 8), CF(109, 10)};
// The scene attacks still call ogle_strike on their last frame, as the fighting ones do.
const animframe_s ogle_c_frames_attack1[] = {
    CF(158), CF(159), CF(160), CF(161), CF(162), CF(163), CF(157, 0, ogle_strike)};
const animframe_s ogle_c_frames_attack2[] = {CF(243, 12), CF(244, 11), CF(245, 10), CF(246, 12),
                                             CF(247, 11), CF(248, 10), CF(249, 11), CF(242, 12, ogle_strike)};
const animframe_s ogle_c_frames_attack3[] = {CF(251, 12), CF(252, 11), CF(253, 10), CF(254, 12),
                                             CF(255, 11), CF(256, 10), CF(257, 11), CF(250, 12, ogle_strike)};
constexpr auto    ogle_c_frames_death1 = FrameRun<14>(CF(258));
constexpr auto    ogle_c_frames_death2 = FrameRun<14>(CF(272));
// The same picture twice, a still pose.
const animframe_s ogle_c_frames_idle1[] = {CF(234), CF(234)};
constexpr auto    ogle_c_frames_idle2 = FrameRun<8>(CF(198));
const animframe_s ogle_c_frames_idle3[] = {CF(214), CF(220), CF(221), CF(222), CF(223), CF(224),
                                           CF(225), CF(226), CF(227), CF(215), CF(216)};
constexpr auto    ogle_c_frames_idle4 = FrameRun<10>(CF(164));
constexpr auto    ogle_c_frames_idle5 = FrameRun<13>(CF(133));
constexpr auto    ogle_c_frames_idle6 = FrameRun<8>(CF(14));
// Plays 146 to 149 straight through, without the held frame of the fighting version.
constexpr auto    ogle_c_frames_pain1 = FrameRun<4>(CF(146));
constexpr auto    ogle_c_frames_pain2 = FrameRun<8>(CF(206));
constexpr auto    ogle_c_frames_pain3 = FrameRun<6>(CF(22));
// The scene transitions 1 to 6 show the same pictures as the lead-ins to the rests and
// celebrations.
constexpr auto    ogle_c_frames_trans1 = FrameRun<6>(CF(228));
constexpr auto    ogle_c_frames_trans2 = FrameRun<7>(CF(1));
constexpr auto    ogle_c_frames_trans3 = FrameRun<6>(CF(8));
constexpr auto    ogle_c_frames_trans4 = FrameRun<2>(CF(44));
constexpr auto    ogle_c_frames_trans5 = FrameRun<4>(CF(52));
constexpr auto    ogle_c_frames_trans6 = FrameRun<2>(CF(62));
constexpr auto    ogle_c_frames_walk1 = FrameRun<8>(CF(234, 2));
constexpr auto    ogle_c_frames_walk2 = FrameRun<8>(CF(174, 2));
constexpr auto    ogle_c_frames_walk3 = FrameRun<8>(CF(182, 2));
constexpr auto    ogle_c_frames_walk4 = FrameRun<8>(F(190));

// The second argument runs when the last frame is done. Walking, working, pain, charging and
// attacking end in ogle_pause.
const animmove_s ogle_move_walk1 = Move(ogle_frames_walk1, ogle_pause);
// The pushes have no end callback, so nothing here takes the ogle out of one; the callback on
// their frames, ogle_push, is what runs meanwhile.
const animmove_s ogle_move_push1 = Move(ogle_frames_push1, nullptr);
const animmove_s ogle_move_push2 = Move(ogle_frames_push2, nullptr);
const animmove_s ogle_move_push3 = Move(ogle_frames_push3, nullptr);
const animmove_s ogle_move_stand1 = Move(ogle_frames_stand1, ogle_pause);
const animmove_s ogle_move_work1 = Move(ogle_frames_work1, ogle_pause);
const animmove_s ogle_move_work2 = Move(ogle_frames_work2, ogle_pause);
const animmove_s ogle_move_work3 = Move(ogle_frames_work3, ogle_pause);
const animmove_s ogle_move_work4 = Move(ogle_frames_work4, ogle_pause);
const animmove_s ogle_move_work5 = Move(ogle_frames_work5, ogle_pause);
const animmove_s ogle_move_pain1 = Move(ogle_frames_pain1, ogle_pause);
const animmove_s ogle_move_pain2 = Move(ogle_frames_pain2, ogle_pause);
const animmove_s ogle_move_pain3 = Move(ogle_frames_pain3, ogle_pause);
// Rest moves hand over to ogle_rest and not to ogle_pause, the lead-ins included.
const animmove_s ogle_move_rest1_trans = Move(ogle_frames_rest1_trans, ogle_rest);
const animmove_s ogle_move_rest1_wipe = Move(ogle_frames_rest1_wipe, ogle_rest);
const animmove_s ogle_move_rest1 = Move(ogle_frames_rest1, ogle_rest);
const animmove_s ogle_move_rest2_wipe = Move(ogle_frames_rest2_wipe, ogle_rest);
const animmove_s ogle_move_rest3_wipe = Move(ogle_frames_rest3_wipe, ogle_rest);
const animmove_s ogle_move_rest4_trans = Move(ogle_frames_rest4_trans, ogle_rest);
const animmove_s ogle_move_rest4_trans2 = Move(ogle_frames_rest4_trans2, ogle_rest);
const animmove_s ogle_move_rest4 = Move(ogle_frames_rest4, ogle_rest);
// Celebrations likewise end in ogle_celebrate, lead-ins included.
const animmove_s ogle_move_celebrate1 = Move(ogle_frames_celebrate1, ogle_celebrate);
const animmove_s ogle_move_celebrate2 = Move(ogle_frames_celebrate2, ogle_celebrate);
const animmove_s ogle_move_celebrate3_trans = Move(ogle_frames_celebrate3_trans, ogle_celebrate);
const animmove_s ogle_move_celebrate3 = Move(ogle_frames_celebrate3, ogle_celebrate);
const animmove_s ogle_move_celebrate4_trans = Move(ogle_frames_celebrate4_trans, ogle_celebrate);
const animmove_s ogle_move_celebrate4 = Move(ogle_frames_celebrate4, ogle_celebrate);
const animmove_s ogle_move_celebrate5_trans = Move(ogle_frames_celebrate5_trans, ogle_celebrate);
const animmove_s ogle_move_celebrate5 = Move(ogle_frames_celebrate5, ogle_celebrate);
const animmove_s ogle_move_charge1 = Move(ogle_frames_charge1, ogle_pause);
const animmove_s ogle_move_charge2 = Move(ogle_frames_charge2, ogle_pause);
const animmove_s ogle_move_charge3 = Move(ogle_frames_charge3, ogle_pause);
const animmove_s ogle_move_charge4 = Move(ogle_frames_charge4, ogle_pause);
const animmove_s ogle_move_charge5 = Move(ogle_frames_charge5, ogle_pause);
const animmove_s ogle_move_attack1 = Move(ogle_frames_attack1, ogle_pause);
const animmove_s ogle_move_attack2 = Move(ogle_frames_attack2, ogle_pause);
const animmove_s ogle_move_attack3 = Move(ogle_frames_attack3, ogle_pause);
// Both deaths end in M_EndDeath, while their scene versions below end like any other scene move.
const animmove_s ogle_move_death1 = Move(ogle_frames_death1, M_EndDeath);
const animmove_s ogle_move_death2 = Move(ogle_frames_death2, M_EndDeath);
// Scene moves share one end callback, ai_c_cycleend, which keeps them out of ogle_pause, ogle_rest
// and ogle_celebrate.
const animmove_s ogle_c_move_action1 = Move(ogle_c_frames_action1, ai_c_cycleend);
const animmove_s ogle_c_move_action2 = Move(ogle_c_frames_action2, ai_c_cycleend);
const animmove_s ogle_c_move_action3 = Move(ogle_c_frames_action3, ai_c_cycleend);
const animmove_s ogle_c_move_action4 = Move(ogle_c_frames_action4, ai_c_cycleend);
const animmove_s ogle_c_move_action5 = Move(ogle_c_frames_action5, ai_c_cycleend);
const animmove_s ogle_c_move_action6 = Move(ogle_c_frames_action6, ai_c_cycleend);
const animmove_s ogle_c_move_action7 = Move(ogle_c_frames_action7, ai_c_cycleend);
const animmove_s ogle_c_move_action8 = Move(ogle_c_frames_action8, ai_c_cycleend);
const animmove_s ogle_c_move_action9 = Move(ogle_c_frames_action9, ai_c_cycleend);
const animmove_s ogle_c_move_action10 = Move(ogle_c_frames_action10, ai_c_cycleend);
const animmove_s ogle_c_move_action11 = Move(ogle_c_frames_action11, ai_c_cycleend);
const animmove_s ogle_c_move_action12 = Move(ogle_c_frames_action12, ai_c_cycleend);
const animmove_s ogle_c_move_action13 = Move(ogle_c_frames_action13, ai_c_cycleend);
const animmove_s ogle_c_move_action14 = Move(ogle_c_frames_action14, ai_c_cycleend);
const animmove_s ogle_c_move_action15 = Move(ogle_c_frames_action15, ai_c_cycleend);
const animmove_s ogle_c_move_attack1 = Move(ogle_c_frames_attack1, ai_c_cycleend);
const animmove_s ogle_c_move_attack2 = Move(ogle_c_frames_attack2, ai_c_cycleend);
const animmove_s ogle_c_move_attack3 = Move(ogle_c_frames_attack3, ai_c_cycleend);
const animmove_s ogle_c_move_death1 = Move(ogle_c_frames_death1, ai_c_cycleend);
const animmove_s ogle_c_move_death2 = Move(ogle_c_frames_death2, ai_c_cycleend);
const animmove_s ogle_c_move_idle1 = Move(ogle_c_frames_idle1, ai_c_cycleend);
const animmove_s ogle_c_move_idle2 = Move(ogle_c_frames_idle2, ai_c_cycleend);
const animmove_s ogle_c_move_idle3 = Move(ogle_c_frames_idle3, ai_c_cycleend);
const animmove_s ogle_c_move_idle4 = Move(ogle_c_frames_idle4, ai_c_cycleend);
const animmove_s ogle_c_move_idle5 = Move(ogle_c_frames_idle5, ai_c_cycleend);
const animmove_s ogle_c_move_idle6 = Move(ogle_c_frames_idle6, ai_c_cycleend);
const animmove_s ogle_c_move_pain1 = Move(ogle_c_frames_pain1, ai_c_cycleend);
const animmove_s ogle_c_move_pain2 = Move(ogle_c_frames_pain2, ai_c_cycleend);
const animmove_s ogle_c_move_pain3 = Move(ogle_c_frames_pain3, ai_c_cycleend);
const animmove_s ogle_c_move_trans1 = Move(ogle_c_frames_trans1, ai_c_cycleend);
const animmove_s ogle_c_move_trans2 = Move(ogle_c_frames_trans2, ai_c_cycleend);
const animmove_s ogle_c_move_trans3 = Move(ogle_c_frames_trans3, ai_c_cycleend);
const animmove_s ogle_c_move_trans4 = Move(ogle_c_frames_trans4, ai_c_cycleend);
const animmove_s ogle_c_move_trans5 = Move(ogle_c_frames_trans5, ai_c_cycleend);
const animmove_s ogle_c_move_trans6 = Move(ogle_c_frames_trans6, ai_c_cycleend);
const animmove_s ogle_c_move_walk1 = Move(ogle_c_frames_walk1, ai_c_cycleend);
const animmove_s ogle_c_move_walk2 = Move(ogle_c_frames_walk2, ai_c_cycleend);
const animmove_s ogle_c_move_walk3 = Move(ogle_c_frames_walk3, ai_c_cycleend);
const animmove_s ogle_c_move_walk4 = Move(ogle_c_frames_walk4, ai_c_cycleend);

// The row number is the animation id. Code here adds offsets to ids, as in ANIM_CHARGE1 + r or
// ANIM_C_ACTION1 + 14, so such groups must stay together and in order. A move may fill two rows,
// as ogle_move_rest1 does; taking out the second row would shift the ids after it.
const MoveName ogle_moves[NUM_ANIMS] = {
    {"ogle_move_walk1", &ogle_move_walk1},
    {"ogle_move_push1", &ogle_move_push1},
    {"ogle_move_push2", &ogle_move_push2},
    {"ogle_move_push3", &ogle_move_push3},
    {"ogle_move_stand1", &ogle_move_stand1},
    {"ogle_move_work1", &ogle_move_work1},
    {"ogle_move_work2", &ogle_move_work2},
    {"ogle_move_work3", &ogle_move_work3},
    {"ogle_move_work4", &ogle_move_work4},
    {"ogle_move_work5", &ogle_move_work5},
    {"ogle_move_pain1", &ogle_move_pain1},
    {"ogle_move_pain2", &ogle_move_pain2},
    {"ogle_move_pain3", &ogle_move_pain3},
    {"ogle_move_rest1_trans", &ogle_move_rest1_trans},
    {"ogle_move_rest1_wipe", &ogle_move_rest1_wipe},
    {"ogle_move_rest1", &ogle_move_rest1},
    {"ogle_move_rest2_wipe", &ogle_move_rest2_wipe},
    {"ogle_move_rest3_wipe", &ogle_move_rest3_wipe},
    {"ogle_move_rest4_trans", &ogle_move_rest4_trans},
    {"ogle_move_rest4_trans2", &ogle_move_rest4_trans2},
    {"ogle_move_rest4", &ogle_move_rest4},
    {"ogle_move_celebrate1", &ogle_move_celebrate1},
    {"ogle_move_celebrate2", &ogle_move_celebrate2},
    {"ogle_move_celebrate3_trans", &ogle_move_celebrate3_trans},
    {"ogle_move_celebrate3", &ogle_move_celebrate3},
    {"ogle_move_celebrate4_trans", &ogle_move_celebrate4_trans},
    {"ogle_move_celebrate4", &ogle_move_celebrate4},
    {"ogle_move_celebrate5_trans", &ogle_move_celebrate5_trans},
    {"ogle_move_celebrate5", &ogle_move_celebrate5},
    {"ogle_move_charge1", &ogle_move_charge1},
    {"ogle_move_charge2", &ogle_move_charge2},
    {"ogle_move_charge3", &ogle_move_charge3},
    {"ogle_move_charge4", &ogle_move_charge4},
    {"ogle_move_charge5", &ogle_move_charge5},
    {"ogle_move_attack1", &ogle_move_attack1},
    {"ogle_move_attack2", &ogle_move_attack2},
    {"ogle_move_attack3", &ogle_move_attack3},
    {"ogle_move_death1", &ogle_move_death1},
    {"ogle_move_death2", &ogle_move_death2},
    {"ogle_c_move_action1", &ogle_c_move_action1},
    {"ogle_c_move_action2", &ogle_c_move_action2},
    {"ogle_c_move_action3", &ogle_c_move_action3},
    {"ogle_c_move_action4", &ogle_c_move_action4},
    {"ogle_c_move_action5", &ogle_c_move_action5},
    {"ogle_c_move_action6", &ogle_c_move_action6},
    {"ogle_c_move_action7", &ogle_c_move_action7},
    {"ogle_c_move_action8", &ogle_c_move_action8},
    {"ogle_c_move_action9", &ogle_c_move_action9},
    {"ogle_c_move_action10", &ogle_c_move_action10},
    {"ogle_c_move_action11", &ogle_c_move_action11},
    {"ogle_c_move_action12", &ogle_c_move_action12},
    {"ogle_c_move_action13", &ogle_c_move_action13},
    {"ogle_c_move_action14", &ogle_c_move_action14},
    {"ogle_c_move_action15", &ogle_c_move_action15},
    {"ogle_c_move_attack1", &ogle_c_move_attack1},
    {"ogle_c_move_attack2", &ogle_c_move_attack2},
    {"ogle_c_move_attack3", &ogle_c_move_attack3},
    {"ogle_c_move_death1", &ogle_c_move_death1},
    {"ogle_c_move_death2", &ogle_c_move_death2},
    {"ogle_c_move_idle1", &ogle_c_move_idle1},
    {"ogle_c_move_idle1", &ogle_c_move_idle1},
    {"ogle_c_move_idle2", &ogle_c_move_idle2},
    {"ogle_c_move_idle3", &ogle_c_move_idle3},
    {"ogle_c_move_idle4", &ogle_c_move_idle4},
    {"ogle_c_move_idle5", &ogle_c_move_idle5},
    {"ogle_c_move_idle6", &ogle_c_move_idle6},
    {"ogle_c_move_pain1", &ogle_c_move_pain1},
    {"ogle_c_move_pain2", &ogle_c_move_pain2},
    {"ogle_c_move_pain3", &ogle_c_move_pain3},
    {"ogle_move_rest1", &ogle_move_rest1},
    {"ogle_c_move_trans1", &ogle_c_move_trans1},
    {"ogle_c_move_trans2", &ogle_c_move_trans2},
    {"ogle_c_move_trans3", &ogle_c_move_trans3},
    {"ogle_c_move_trans4", &ogle_c_move_trans4},
    {"ogle_c_move_trans5", &ogle_c_move_trans5},
    {"ogle_c_move_trans6", &ogle_c_move_trans6},
    {"ogle_c_move_walk1", &ogle_c_move_walk1},
    {"ogle_c_move_walk2", &ogle_c_move_walk2},
    {"ogle_c_move_walk3", &ogle_c_move_walk3},
    {"ogle_c_move_walk4", &ogle_c_move_walk4},
};

// Bundles model, moves and sounds for OgleStaticsInit to register.
const classfiles_s ogle_files(OGLE_MODEL, ogle_moves, OgleSoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void ogle_stand1(edict_s *self, qmessage_s *)
{
    // An ogle that is not awake ignores the stand message and keeps the move it has, so the work
    // goes on. An awake one starts one of five celebrations.
    if (self->monsterinfo.awake)
        ogle_start_celebrating(self, irand(0, 4));
}

// Relies on the five charge ids being consecutive.
bool Charging(const edict_s *self) { return self->anim_id >= ANIM_CHARGE1 && self->anim_id <= ANIM_CHARGE5; }

// A player never stays its enemy; a dead enemy ends the fight in a dance
// unless another fight is near.
void ogle_run1(edict_s *self, qmessage_s *)
{
    // One draw from 0 to 4 serves two ends: the celebration after a won fight or the charge move
    // toward a living enemy.
    const int r = irand(0, 4);
    if (!self->enemy || self->enemy->client) {
        // Cleared before the stand order goes out, so the order finds the ogle without an enemy.
        self->enemy = nullptr;
        M_Order(self, GMSG_STAND);
        return;
    }
    if (self->enemy->health <= 0) {
        // When another target is found the function just returns and leaves the moves alone.
        if (ogle_findtarget(self))
            return;
        // Goal and enemy are cleared together, so the ogle does not go on walking to a corpse.
        // Then the tools are dropped, and after that the dance starts.
        self->goalentity = self->enemy = nullptr;
        self->monsterinfo.ai_mood = MOOD_PURSUE;
        ogle_cast_off_tools_of_oppression(self);
        ogle_start_celebrating(self, r);
        return;
    }
    const float dist = M_DistanceToTarget(self, self->enemy);
    // Three bands by distance: under 40 it strikes on the spot, from 40 to under 100 it tries a
    // running attack, and from 100 on it charges.
    if (dist < 40) {
        SetAnim(self, ANIM_ATTACK1);
        return;
    }
    if (dist < 100) {
        vec3_t from, to, mins, maxs;
        VectorCopy(self->entstate.origin, from);
        // The sweep runs from eye to eye and not from origin to origin.
        from[2] += static_cast<float>(self->eye_height);
        VectorCopy(self->enemy->entstate.origin, to);
        to[2] += static_cast<float>(self->enemy->eye_height);
        VectorCopy(self->box_min, mins);
        VectorCopy(self->box_max, maxs);
        // Raises the bottom of the box to its middle, so only the upper half of the body is swept.
        // A box from -24 to 24, for instance, would become one from 0 to 24.
        mins[2] += (maxs[2] - mins[2]) * 0.5f;
        trace_s tr;
        gi.trace(from, mins, maxs, to, self, MASK_MONSTERSOLID, &tr);
        // The running attack starts only if the sweep meets the enemy first. With a wall or
        // another ogle in between, it charges instead, using the r drawn above.
        if (tr.ent == self->enemy)
            SetAnim(self, irand(0, 1) ? ANIM_ATTACK3 : ANIM_ATTACK2);
        else
            SetAnim(self, ANIM_CHARGE1 + r);
        return;
    }
    // A charge already under way is left alone; setting a new one on each run message would keep
    // starting the move again.
    if (!Charging(self))
        SetAnim(self, ANIM_CHARGE1 + r);
}

void ogle_melee(edict_s *self, qmessage_s *)
{
    // Picks the celebration, should the fight turn out to be over.
    const int r = irand(0, 4);
    if (!self->enemy)
        return;
    // A player is dropped here as in ogle_run1, and the test below then looks for another target.
    if (self->enemy->client)
        self->enemy = nullptr;
    // ogle_findtarget is asked only when there is no living enemy, so a fight in progress does not
    // change its target here.
    if ((self->enemy && self->enemy->health > 0) || ogle_findtarget(self)) {
        SetAnim(self, ANIM_ATTACK1);
        return;
    }
    // The same ending as in ogle_run1: forget the fight, drop the tools, dance.
    self->goalentity = self->enemy = nullptr;
    self->monsterinfo.ai_mood = MOOD_PURSUE;
    ogle_cast_off_tools_of_oppression(self);
    ogle_start_celebrating(self, r);
}

void ogle_pain(edict_s *self, qmessage_s *msg)
{
    const edict_s *attacker = M_ReadPain(msg).attacker;
    // A waiting cart pusher has had its mood_think cleared by SetUpWork; being hurt gives it back,
    // so the ogle can react from now on.
    self->monsterinfo.mood_think = G_CB(ogle_mood_think);
    // No attacker counts as an attack from the front. From there the draw of 0 to 100 gives pain 1
    // up to 32, pain 2 from 33 to 65 and pain 3 above that, about a third each.
    if (!attacker || infront(self, attacker)) {
        const int r = irand(0, 100);
        SetAnim(self, r <= 32 ? ANIM_PAIN1 : r > 65 ? ANIM_PAIN3 : ANIM_PAIN2);
    } else {
        // A blow from behind is always answered with the same move.
        SetAnim(self, ANIM_PAIN3);
    }
    Play(self, irand(0, 1) ? SND_MOAN2 : SND_MOAN1, CHAN_VOICE);
}

void ogle_death(edict_s *self, qmessage_s *msg)
{
    auto [target, inflictor, attacker, damage] = M_ReadDeath(msg);
    M_StartDeathKeepingBody(self);
    // Comes before the health tests, so the tools are dropped whichever way the ogle dies.
    ogle_cast_off_tools_of_oppression(self);
    // Below -80 neither a death move nor the death sound is started.
    if (self->health < -80)
        return;
    // From -11 down to -80 the body is thrown; at -10 and above it falls where it stands.
    if (self->health < -10) {
        SetAnim(self, ANIM_DEATH2);
        vec3_t dir = {0, 0, 0};
        if (inflictor) {
            VectorCopy(inflictor->velocity, dir);
            // VectorNormalize returns the old length, so 0 means that the inflictor stands still
            // and gives no direction. Then the body flies straight away from it, level with the
            // ground.
            if (VectorNormalize(dir) == 0) {
                VectorSubtract(self->entstate.origin, inflictor->entstate.origin, dir);
                dir[2] = 0;
                VectorNormalize(dir);
            }
        }
        // With no inflictor dir is still zero, so the body gets only the upward speed set on the
        // next line.
        VectorScale(dir, 300, self->velocity);
        // Overwrites the vertical part, so even a shot from above lifts the body, by 200 to 250.
        self->velocity[2] = static_cast<float>(irand(200, 250));
        // These two values change how the thrown body bounces and slides; a body that merely falls
        // keeps its old ones.
        self->elasticity = 1.2f;
        self->friction = 0.8f;
    } else {
        SetAnim(self, ANIM_DEATH1);
    }
    Play(self, SND_DEATH, CHAN_BODY);
}

void ogle_death_pain(edict_s *self, qmessage_s *msg)
{
    // Further damage to the body breaks it up once health is below -79; until then the hit is
    // passed on as a dismember message.
    if (self->health < -79) {
        BecomeDebris(self);
        return;
    }
    MG_parse_dismember_msg(self, msg);
}

// ---------------------------------------------------------------------------
// Scene animations

constexpr c_msg_s SceneAnims[] = {
    {44, ANIM_C_ACTION1, C_FLAG_REPEAT},
    {45, ANIM_C_ACTION1 + 1, C_FLAG_REPEAT},
    {46, ANIM_C_ACTION1 + 2, C_FLAG_REPEAT},
    {47, ANIM_C_ACTION1 + 3, C_FLAG_REPEAT},
    {48, ANIM_C_ACTION1 + 4, C_FLAG_REPEAT},
    {49, ANIM_C_ACTION1 + 5, C_FLAG_REPEAT},
    {50, ANIM_C_ACTION1 + 6, C_FLAG_REPEAT},
    {51, ANIM_C_ACTION1 + 7, C_FLAG_REPEAT},
    {52, ANIM_C_ACTION1 + 8, C_FLAG_REPEAT},
    {53, ANIM_C_ACTION1 + 9, C_FLAG_REPEAT},
    {54, ANIM_C_ACTION1 + 10, C_FLAG_DISTANCE},
    {55, ANIM_C_ACTION1 + 11, C_FLAG_DISTANCE},
    {56, ANIM_C_ACTION1 + 12, C_FLAG_DISTANCE},
    {57, ANIM_C_ACTION1 + 13, C_FLAG_DISTANCE},
    {58, ANIM_C_ACTION1 + 14, C_FLAG_DISTANCE},
    {64, ANIM_C_ATTACK1, C_FLAG_DISTANCE},
    {65, ANIM_C_ATTACK1 + 1, C_FLAG_REPEAT},
    {66, ANIM_C_ATTACK1 + 2, C_FLAG_REPEAT},
    {SCENE_DEATH1, ANIM_C_DEATH1, C_FLAG_HOLD},
    {SCENE_DEATH2, ANIM_C_DEATH2, C_FLAG_HOLD},
    {SCENE_IDLE, ANIM_C_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {74, ANIM_C_IDLE2, C_FLAG_REPEAT},
    {75, ANIM_C_IDLE2 + 1, C_FLAG_REPEAT},
    {76, ANIM_C_IDLE2 + 2, C_FLAG_REPEAT},
    {77, ANIM_C_IDLE2 + 3, C_FLAG_REPEAT},
    {78, ANIM_C_IDLE2 + 4, C_FLAG_REPEAT},
    {80, ANIM_C_PAIN1, C_FLAG_REPEAT},
    {81, ANIM_C_PAIN1 + 1, C_FLAG_REPEAT},
    {82, ANIM_C_PAIN1 + 2, C_FLAG_REPEAT},
    {SCENE_LEAVE, ANIM_SCENE_REST, 0},
    {93, ANIM_C_TRANS1, C_FLAG_REPEAT},
    {94, ANIM_C_TRANS1 + 1, C_FLAG_REPEAT},
    {95, ANIM_C_TRANS1 + 2, C_FLAG_REPEAT},
    {96, ANIM_C_TRANS1 + 3, C_FLAG_REPEAT},
    {97, ANIM_C_TRANS1 + 4, C_FLAG_REPEAT},
    {98, ANIM_C_TRANS1 + 5, C_FLAG_REPEAT},
    {100, ANIM_C_WALK1, C_FLAG_DISTANCE},
    {101, ANIM_C_WALK1 + 1, C_FLAG_DISTANCE},
    {102, ANIM_C_WALK1 + 2, C_FLAG_DISTANCE},
    {103, ANIM_C_WALK1 + 3, C_FLAG_DISTANCE},
};

// The scene messages the class answers with a move, beside the table's:
// ids registered for the class but missing from the table fall back.
constexpr int SceneIds[] = {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 64, 65,  66,  68,  69,
                            73, 74, 75, 76, 77, 78, 80, 81, 82, 92, 93, 94, 95, 96, 97, 98, 100, 101, 102, 103};

// Called for scene messages by way of ogle_c_anims. Just the leave message ends scene mode; it
// undoes the c_mode = 1 that a scene ogle gets at spawn.
void ogle_leave_scene(edict_s *self, int msg_id)
{
    if (msg_id == SCENE_LEAVE)
        self->monsterinfo.c_mode = 0;
}

void ogle_c_anims(edict_s *self, qmessage_s *msg)
{
    // Passes the table, the fallback move with its flag, a name and the leave hook in one braced
    // value, so their order must follow the fields of the parameter's type.
    C_StartSceneMove(self, msg, {SceneAnims, ANIM_C_IDLE1, C_FLAG_DISTANCE, "ogle_c_anims", ogle_leave_scene});
}

// ---------------------------------------------------------------------------
// Use: the whip, or the push that starts a cart

void ogle_use(edict_s *self, edict_s *, edict_s *)
{
    // An ogle in the rest 4 pose flinches with pain 3, in any other move with pain 2.
    SetAnim(self, self->anim_id == ANIM_REST4 ? ANIM_PAIN3 : ANIM_PAIN2);
    // Clears the mood that was set before the whip.
    self->monsterinfo.ai_mood = 0;
}

void ogle_start_push(edict_s *self, edict_s *, edict_s *)
{
    // The two draws give each of the three pushes a chance of one third.
    if (irand(0, 2) == 0)
        SetAnim(self, ANIM_PUSH1);
    else
        SetAnim(self, irand(0, 1) ? ANIM_PUSH3 : ANIM_PUSH2);
}

// The overseer is the overlord the gang's target names; anything else
// there leaves the ogle working alone.
void ogle_init_overlord(edict_s *self)
{
    // Stays null when the target is unset, names nothing or names something else; null means
    // working alone.
    edict_s *overseer = nullptr;
    bool     named = false;
    if (self->target) {
        // Several entities may share the target name, so the search goes on past the wrong ones
        // and stops at the first overlord that is a monster.
        for (edict_s *e = nullptr; (e = G_Find(e, FOFS(targetname), self->target));) {
            named = true;
            if (e->class_id == CID_SERAPH_OVERLORD && (e->server_flags & SVF_MONSTER)) {
                overseer = e;
                break;
            }
        }
        // Reported only when a target was set; named tells a name that nobody bears from one borne
        // by the wrong kind.
        if (!overseer)
            gi.dprintf("%s at %s: target %s %s, it works alone\n", self->classname, vtos(self->entstate.origin),
                       self->target, named ? "names no seraph overlord" : "names nothing");
    }
    M_OgleOverseer(self) = overseer;
    // Sets the whip as the use function, which is why a cart pusher must not come through here: it
    // would lose ogle_start_push.
    self->use = G_CB(ogle_use);
    // The usual start of a walking monster follows a frame later, once the overseer is known.
    self->think = G_CB(walkmonster_start_go);
    self->think_time = level.time + FRAMETIME;
}

// ---------------------------------------------------------------------------
// Spawn

struct worksetup_s {
    // hide holds up to three mesh nodes; 0 marks an unused place and is skipped by HideAll.
    int flag, anim, hide[3];
};

// The work each map flag gives, with the tools it does not hold.
constexpr worksetup_s WorkSetups[] = {
    {OF_PICK4, ANIM_WORK4, {NODE_SPIKE, NODE_HAMMER, 0}},
    {OF_PICK5, ANIM_WORK5, {NODE_SPIKE, NODE_HAMMER, 0}},
    {OF_SPIKE, ANIM_WORK1, {NODE_PICK, 0, 0}},
    {OF_HAMMER4, ANIM_WORK4, {NODE_SPIKE, NODE_PICK, 0}},
    {OF_HAMMER5, ANIM_WORK5, {NODE_SPIKE, NODE_PICK, 0}},
};
// SetUpWork draws an index from 0 to 4, so the range there has to change with the length of this
// list.
constexpr int RandomWork[] = {OF_PICK4, OF_PICK5, OF_HAMMER4, OF_HAMMER5, OF_SPIKE};

// Takes exactly three entries by reference to an array, so a list of another length does not
// compile.
void HideAll(edict_s *self, const int (&nodes)[3])
{
    for (int n : nodes)
        if (n)
            M_HideNode(self, n);
}

void SetUpWork(edict_s *self)
{
    // A reference, so work drawn at random is stored in misc_flags and can be read there
    // afterwards, as the spawn function does.
    int &flags = self->monsterinfo.misc_flags;
    // Drawn only when the map set no flag whatever. A scene flag alone is enough to prevent it,
    // and such an ogle gets the default work at the end.
    if (!flags)
        flags = RandomWork[irand(0, 4)];
    // A real pusher needs both names: a target and a name by which it can be triggered. Without
    // either it falls through to ordinary work below.
    if ((flags & OF_PUSHER) && self->target && self->targetname) {
        SetAnim(self, ANIM_REST4);
        HideAll(self, {NODE_SPIKE, NODE_PICK, NODE_HAMMER});
        self->use = G_CB(ogle_start_push);
        // With no mood to think about, it waits in the rest pose until it is used or hurt.
        self->monsterinfo.mood_think = nullptr;
        // The cart may be missing; if it is there, it is tilted to fit the ground it stands on.
        if (edict_s *cart = ogle_cart(self))
            pitch_roll_for_slope(cart, nullptr);
        return;
    }
    // A pusher lacking one of the names works with the default move and without a pick.
    if (flags & OF_PUSHER) {
        SetAnim(self, ANIM_WORK3);
        M_HideNode(self, NODE_PICK);
        return;
    }
    // The first matching row wins: with both OF_PICK4 and OF_HAMMER4 set, the pick is kept, since
    // its row stands earlier.
    for (const worksetup_s &w : WorkSetups) {
        if (!(flags & w.flag))
            continue;
        // The spike has two work moves and draws one of them, so the move in its row is not used;
        // the other tools take theirs from the row.
        SetAnim(self, w.flag == OF_SPIKE ? (irand(0, 1) ? ANIM_WORK2 : ANIM_WORK1) : w.anim);
        HideAll(self, w.hide);
        return;
    }
    // Reached by flags that name no work, such as OF_SCENE alone.
    SetAnim(self, ANIM_WORK3);
    M_HideNode(self, NODE_PICK);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers

void Play(edict_s *self, int slot, chan_t channel, float volume, float attenuation)
{
    // Drops the call when the statics are not set up or the slot lies outside the table, instead
    // of reading past its end.
    if (!resources || slot < 0 || slot >= NUM_SOUNDS)
        return;
    gi.sound(self, channel, resources->sounds[slot], volume, attenuation, 0);
}

bool SameGang(const edict_s *a, const edict_s *b)
{
    // An ogle always belongs to its own gang, but two ogles without a target do not form one.
    // Names must match exactly, upper and lower case included.
    return a == b || (a->target && b->target && !strcmp(a->target, b->target));
}

}  // namespace ogle

using namespace ogle;

namespace {

// Scene messages other than SCENE_GIB are not listed here; OgleStaticsInit adds them one by one.
const msgreceiver_s ogle_receivers[] = {
    {GMSG_STAND, ogle_stand1},          {GMSG_RUN, ogle_run1},
    {GMSG_MELEE, ogle_melee},           {GMSG_PAIN, ogle_pain},
    {GMSG_DEATH, ogle_death},           {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_DEATH_PAIN, ogle_death_pain}, {SCENE_GIB, ai_c_gib},
};

}  // namespace

void OgleStaticsInit()
{
    resources = M_ClassStatics(CID_OGLE, ogle_receivers, ogle_files);
    // Runs after M_ClassStatics, so the scene handler is added to what the receiver list set up.
    // Each listed id gets the same handler, which finds the move by the message's id.
    for (int id : SceneIds)
        classStatics[CID_OGLE].msgReceivers[id] = ogle_c_anims;
    // Puts the ogle's own search for a target in the class hooks, the same function that the run
    // and melee receivers call.
    classStatics[CID_OGLE].hooks.find_target = ogle_findtarget;
}

void SP_monster_ogle(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    self->class_id = CID_OGLE;
    // The map's flags move to misc_flags and spawnflags is cleared before monster_start, so the
    // general start code does not read the ogle's work flags as its own.
    mi.misc_flags = static_cast<int>(self->spawnflags);
    self->spawnflags = 0;
    // After a failed start the rest of the setup is skipped.
    if (!monster_start(self))
        return;
    self->msgHandler = G_CB(DefaultMsgHandler);
    mi.alert = nullptr;
    mi.dismember = G_CB(ogle_dismember);
    M_StartHealth(self, 100);
    self->yaw_speed = 16;
    self->mass = 100;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    VectorCopy(STDMinsForClass[CID_OGLE], self->box_min);
    VectorCopy(STDMaxsForClass[CID_OGLE], self->box_max);
    self->materialtype = MAT_FLESH;
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = 0;
    if (mi.base_scale)
        mi.base_scale = self->entstate.scale = 1;
    mi.rival_classname = const_cast<char *>("monster_rat");
    MG_InitMoods(self);
    // Has to stand before SetUpWork, which clears it again for a cart pusher; the same goes for
    // the use function below.
    mi.mood_think = G_CB(ogle_mood_think);
    mi.aiflags |= AIF_NOALERT;
    self->use = G_CB(ogle_use);
    // A random time 10 to 100 seconds ahead, so ogles that spawn together do not share one.
    mi.attack_finished = level.time + static_cast<float>(irand(10, 100));

    SetUpWork(self);
    // Comes after SetUpWork and replaces the move chosen there, while the hidden tools stay
    // hidden.
    if (mi.misc_flags & (OF_LEAD_SINGER | OF_SCENE)) {
        SetAnim(self, ANIM_C_IDLE1);
        self->server_flags |= SVF_STEP_OFF_EDGES;
        // Marks the ogle as acting in a scene until the leave message clears it.
        mi.c_mode = 1;
    }
    self->server_flags |= SVF_NO_AUTOTARGET;
    // The same test as in SetUpWork, and the two must agree: a pusher skips ogle_init_overlord,
    // which would overwrite its use function with the whip.
    const bool pusher = (mi.misc_flags & OF_PUSHER) && self->target && self->targetname;
    self->think = pusher ? G_CB(walkmonster_start_go) : G_CB(ogle_init_overlord);
    // Waiting one frame lets the other entities of the map spawn, so the overseer can be found
    // even if it comes later in the list.
    self->think_time = level.time + FRAMETIME;
    // The lead song is looked into only when this console variable is not zero.
    if (gi.cvar_variablevalue("singing_ogles"))
        ogle_check_leadsong(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ogle, G_CALLBACK(ogle_stand1), G_CALLBACK(ogle_run1), G_CALLBACK(ogle_melee), G_CALLBACK(ogle_pain),
            G_CALLBACK(ogle_death), G_CALLBACK(ogle_death_pain), G_CALLBACK(ogle_c_anims), G_CALLBACK(ogle_use),
            G_CALLBACK(ogle_start_push), G_CALLBACK(ogle_init_overlord), G_CALLBACK(SP_monster_ogle));
