// Aldwin with Zerorad: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin8.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin8_frames_action1 = FrameRun<8>(CF(110));
// Comes after action3 in the model though before it by number: action1 covers 110 to 117, action3
// 118 to 129, and this one 130 to 142, up to the pivots at 143.
constexpr auto aldwin8_frames_action2 = FrameRun<13>(CF(130));
constexpr auto aldwin8_frames_action3 = FrameRun<12>(CF(118));
constexpr auto aldwin8_frames_action4 = FrameRun<6>(CF(96));
// Falls from 185 to 178, so it is written out by hand. These eight frames sit between the end of
// action9 at 177 and the start of action10 at 186, and no other move here plays them forwards.
const animframe_s aldwin8_frames_action5[] = {
    CF(185), CF(184), CF(183), CF(182), CF(181), CF(180), CF(179), CF(178),
};
constexpr auto aldwin8_frames_action6 = FrameRun<24>(CF(23));
// Covers 47 to 64, the same frames that action11 and action12 play in two halves. A change to
// these frames touches all three moves.
constexpr auto aldwin8_frames_action7 = FrameRun<18>(CF(47));
constexpr auto aldwin8_frames_action8 = FrameRun<11>(CF(85));
constexpr auto aldwin8_frames_action9 = FrameRun<31>(CF(147));
constexpr auto aldwin8_frames_action10 = FrameRun<10>(CF(186));
// The first half of action7, 47 to 55. Action12 goes on from 56 to 64, so the two played in turn
// show the same 18 frames as action7.
constexpr auto aldwin8_frames_action11 = FrameRun<9>(CF(47));
constexpr auto aldwin8_frames_action12 = FrameRun<9>(CF(56));
constexpr auto aldwin8_frames_action13 = FrameRun<21>(CF(196));
constexpr auto aldwin8_frames_action14 = FrameRun<21>(CF(217));
// The first of three long runs laid end to end: 238 to 295 here, 296 to 372 in action16 and 373 to
// 423 in action17. The frames of walk3 follow at 424.
constexpr auto aldwin8_frames_action15 = FrameRun<58>(CF(238));
constexpr auto aldwin8_frames_action16 = FrameRun<77>(CF(296));
constexpr auto aldwin8_frames_action17 = FrameRun<51>(CF(373));
// Starts at 440, right after walk3 ends at 439. Action19 and action20 carry on from there, 445 to
// 465 and 466 to 484.
constexpr auto aldwin8_frames_action18 = FrameRun<5>(CF(440));
constexpr auto aldwin8_frames_action19 = FrameRun<21>(CF(445));
constexpr auto aldwin8_frames_action20 = FrameRun<19>(CF(466));
constexpr auto aldwin8_frames_idle1 = FrameRun<23>(CF(0));
// Frame 484 twice, the last frame of action20, so this idle can hold the pose in which that action
// ends. If action20 changes its length, this frame has to move with it.
const animframe_s aldwin8_frames_idle2[] = {
    CF(484), CF(484),
};
// Leads from 83 and 84 into a walk cycle that lies elsewhere in the model, at 102, so the numbers
// do not run on here.
constexpr auto aldwin8_frames_walkstart = FrameRun<2>(CF(83, 4));
// Eight frames, each with its own second value between 10 and 17, which is why they are listed one
// at a time.
const animframe_s aldwin8_frames_walk1[] = {
    CF(102, 10), CF(103, 16), CF(104, 15), CF(105, 16), CF(106, 17), CF(107, 16), CF(108, 15), CF(109, 16),
};
constexpr auto aldwin8_frames_walk2 = FrameRun<16>(CF(65, 4));
// A second 16-frame cycle with the same value of 4 as walk2, but on frames 424 to 439 in place of
// 65 to 80.
constexpr auto aldwin8_frames_walk3 = FrameRun<16>(CF(424, 4));
// Takes 102 and 103 from walk1, and walkstop2 takes 106 and 107. They match the first and fifth
// frames of the cycle; walk2 and walk3 have no stop frames of their own.
constexpr auto aldwin8_frames_walkstop1 = FrameRun<2>(CF(102, 2));
constexpr auto aldwin8_frames_walkstop2 = FrameRun<2>(CF(106, 2));
constexpr auto aldwin8_frames_pivotleftgo = FrameRun<2>(CF(143));
constexpr auto aldwin8_frames_pivotleft = FrameRun<2>(CF(145));
const animframe_s aldwin8_frames_pivotleftstop[] = {
    CF(146),
};
// Runs the left turn backwards, 146 to 143 over the go and turning parts. The left side climbs
// from 143 to 146, so the stop frames are 146 for left and 143 for right.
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
// As each move has the same end function, telling them apart is left to their frames and to their
// place in the move table.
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
// The moves follow the order of the frame arrays, and so do the ids and the table. Keeping the
// four lists alike makes a missing entry easy to spot, which matters most in the last two, where
// place decides the id.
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

// Animation ids, in the order of the move table.
enum {
    // Twenty actions take 0 to 19, so ANIM_IDLE1 is 20, the walks start at 22, the pivots at 28,
    // and NUM_ANIMS is 34. Adding a twenty-first action moves all the ids after it up by one, and
    // its table row must go in at index 20.
    ANIM_ACTION1,
    ANIM_ACTION2,
    ANIM_ACTION3,
    ANIM_ACTION4,
    ANIM_ACTION5,
    ANIM_ACTION6,
    ANIM_ACTION7,
    ANIM_ACTION8,
    ANIM_ACTION9,
    ANIM_ACTION10,
    ANIM_ACTION11,
    ANIM_ACTION12,
    ANIM_ACTION13,
    ANIM_ACTION14,
    ANIM_ACTION15,
    ANIM_ACTION16,
    ANIM_ACTION17,
    ANIM_ACTION18,
    ANIM_ACTION19,
    ANIM_ACTION20,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_WALKSTART,
    ANIM_WALK1,
    ANIM_WALK2,
    // Walk3 takes 25 and pushes the walk stops to 26 and 27; its table row has to stand between
    // walk2 and walkstop1 to match.
    ANIM_WALK3,
    ANIM_WALKSTOP1,
    ANIM_WALKSTOP2,
    ANIM_PIVOTLEFTGO,
    ANIM_PIVOTLEFT,
    ANIM_PIVOTLEFTSTOP,
    ANIM_PIVOTRIGHTGO,
    ANIM_PIVOTRIGHT,
    ANIM_PIVOTRIGHTSTOP,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin8_moves[NUM_ANIMS] = {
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
// The numbers above, up to 484, count frames in this model. The table's size is fixed by
// NUM_ANIMS, so too many rows fail to compile while too few leave empty entries at the end.
const classfiles_s aldwin8_files("models/player/zerorad_scene/tris.fm", aldwin8_moves);

// A move can be played by script only if a row here names it; adding one takes a frame array, a
// move, an id, a table row and then this row. Walk3 takes C_FLAG_DISTANCE like the other two
// cycles. Idle2 repeats without C_FLAG_NO_IDLE, which only SCENE_IDLE has.
const c_msg_s aldwin8_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},
    {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},
    {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},
    {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT},
    {SCENE_ACTION12, ANIM_ACTION12, C_FLAG_REPEAT},
    {SCENE_ACTION13, ANIM_ACTION13, C_FLAG_REPEAT},
    {SCENE_ACTION14, ANIM_ACTION14, C_FLAG_REPEAT},
    {SCENE_ACTION15, ANIM_ACTION15, C_FLAG_REPEAT},
    {SCENE_ACTION16, ANIM_ACTION16, C_FLAG_REPEAT},
    {SCENE_ACTION17, ANIM_ACTION17, C_FLAG_REPEAT},
    {SCENE_ACTION18, ANIM_ACTION18, C_FLAG_REPEAT},
    {SCENE_ACTION19, ANIM_ACTION19, C_FLAG_REPEAT},
    {SCENE_ACTION20, ANIM_ACTION20, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT_GO, ANIM_PIVOTLEFTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_LEFT, ANIM_PIVOTLEFT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_LEFT_STOP, ANIM_PIVOTLEFTSTOP, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT_GO, ANIM_PIVOTRIGHTGO, C_FLAG_REPEAT},
    {SCENE_PIVOT_RIGHT, ANIM_PIVOTRIGHT, C_FLAG_DISTANCE},
    {SCENE_PIVOT_RIGHT_STOP, ANIM_PIVOTRIGHTSTOP, C_FLAG_REPEAT},
    {SCENE_WALK_START, ANIM_WALKSTART, C_FLAG_REPEAT},
    {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},
    {SCENE_WALK2, ANIM_WALK2, C_FLAG_DISTANCE},
    {SCENE_WALK3, ANIM_WALK3, C_FLAG_DISTANCE},
    {SCENE_WALK_STOP1, ANIM_WALKSTOP1, C_FLAG_REPEAT},
    {SCENE_WALK_STOP2, ANIM_WALKSTOP2, C_FLAG_REPEAT},
};

// Box, scale and start value are the same as for the other Aldwin scenes; the class name, id,
// receiver, files and messages are what set this one apart. The receiver is given by name as a
// string, so the compiler cannot catch a misspelling. The fallback resolves to index 20, the
// 23-frame idle1.
const c_class_s aldwin8_class = {
    .classname = "character_aldwin8",
    .class_id = CID_ALDWIN8,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin8_c_anims",
    .files = &aldwin8_files,
    .msgs = aldwin8_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// Everything particular to this scene travels in the record, so the function itself needs no
// change when moves or messages are added.
void Aldwin8StaticsInit() { C_InitClass(aldwin8_class); }
