// The high priestess of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_highpriestess.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto priestess_frames_action1 = FrameRun<30>(CF(382));
// Frames 327 to 361, a part of the 40 frame stretch 327 to 366 that action10 plays whole. Many
// actions here share stretches of the model, so a changed range has to be compared with the others
// that use it.
constexpr auto priestess_frames_action2 = FrameRun<35>(CF(327));
// A single FrameRun can only count up, so going back to an earlier frame takes a second run. Here
// 382 to 461 plays in full and then again as far as 452, 151 frames in all.
constexpr auto priestess_frames_action3 = Frames(FrameRun<80>(CF(382)), FrameRun<71>(CF(382)));
// Runs and single frames can be mixed in Frames. This plays 327 to 366, steps through 327 to 329
// again, then goes twice through 382 to 461 and stops 13 frames into a third pass, at 394: 40 + 3
// + 80 + 80 + 13 = 216 frames.
constexpr auto priestess_frames_action4 = Frames(
    FrameRun<40>(CF(327)), CF(327), CF(328), CF(329), FrameRun<80>(CF(382)), FrameRun<80>(CF(382)),
    FrameRun<13>(CF(382)));
// Leads in with 367 to 381, loops 667 to 706 twice, touches 667 once more, then plays 255 to 326
// and returns to 667 for 28 frames, ending at 694. The total is 196 frames.
constexpr auto priestess_frames_action5 = Frames(
    FrameRun<15>(CF(367)), FrameRun<40>(CF(667)), FrameRun<40>(CF(667)), CF(667), FrameRun<72>(CF(255)),
    FrameRun<28>(CF(667)));
// The first run ends on 673 and the second begins on it, so that frame shows twice and the move
// has 11 frames for the 10 poses 667 to 676.
constexpr auto priestess_frames_action6 = Frames(FrameRun<7>(CF(667)), FrameRun<4>(CF(673)));
constexpr auto priestess_frames_action7 = FrameRun<11>(CF(14));
constexpr auto priestess_frames_action8 = FrameRun<65>(CF(25));
// Goes on from 183 straight to 327 and ends at 334, the opening of the stretch that action10
// plays, so action10 picks up from a pose near its own start.
constexpr auto priestess_frames_action9 = Frames(FrameRun<94>(CF(90)), FrameRun<8>(CF(327)));
constexpr auto priestess_frames_action10 = FrameRun<40>(CF(327));
// Closes with the same eight frames, 327 to 334, as action9 does; the main part is 462 to 632.
constexpr auto priestess_frames_action11 = Frames(FrameRun<171>(CF(462)), FrameRun<8>(CF(327)));
// One full pass of 327 to 366 and then its first 13 frames again, up to 339. Those 13 alone are
// action14.
constexpr auto priestess_frames_action12 = Frames(FrameRun<40>(CF(327)), FrameRun<13>(CF(327)));
constexpr auto priestess_frames_action13 = FrameRun<58>(CF(382));
constexpr auto priestess_frames_action14 = FrameRun<13>(CF(327));
// 707 to 786 once, then again only as far as 768, for 142 frames.
constexpr auto priestess_frames_action15 = Frames(FrameRun<80>(CF(707)), FrameRun<62>(CF(707)));
// Loops 667 to 706, cuts the second loop two frames short at 704, then plays 184 to 254. The
// repeated single frames after that hold the last pose, so their number sets how long she stays in
// it.
constexpr auto priestess_frames_action16 = Frames(
    FrameRun<40>(CF(667)), FrameRun<38>(CF(667)), FrameRun<71>(CF(184)), CF(254), CF(254), CF(254), CF(254), CF(254),
    CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254), CF(254),
    CF(254), CF(254));
// Frames 2 to 13 with a distance of -8 each; the minus sign is what points the movement backwards.
// One pass adds up to -96.
constexpr auto priestess_frames_backpedal1 = FrameRun<12>(CF(2, -8));
constexpr auto priestess_frames_idle1 = FrameRun<18>(CF(787));
// A single pose, so the move's end function is due after every frame.
const animframe_s priestess_frames_idle2[] = {
    CF(648),
};
// The distance changes from frame to frame, which a FrameRun cannot express, as it gives one value
// to its whole run. The two halves of eight frames have the same pattern, 6 8 8 8 8 6 6 4, so each
// step covers 54 and the cycle 108.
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

// Animation ids, in the order of the move table.
enum {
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
    ANIM_BACKPEDAL1,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_WALK1,
    // Equals 20. The ids, the rows of priestess_moves and the animation column of priestess_msgs
    // depend on each other: putting an id in the middle shifts all that follow, and the move table
    // must get its row at the same place.
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName priestess_moves[NUM_ANIMS] = {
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
// Every frame number above indexes this model, so a model with its frames in another order needs
// new tables.
const classfiles_s priestess_files("models/monsters/highpriestess/cinematic/tris.fm", priestess_moves);

const c_msg_s priestess_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},       {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},       {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},       {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},       {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},       {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT},     {SCENE_ACTION12, ANIM_ACTION12, C_FLAG_REPEAT},
    {SCENE_ACTION13, ANIM_ACTION13, C_FLAG_REPEAT},     {SCENE_ACTION14, ANIM_ACTION14, C_FLAG_REPEAT},
    {SCENE_ACTION15, ANIM_ACTION15, C_FLAG_REPEAT},     {SCENE_ACTION16, ANIM_ACTION16, C_FLAG_REPEAT},
    {SCENE_BACKPEDAL1, ANIM_BACKPEDAL1, C_FLAG_REPEAT}, {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},           {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},
};

// The message and spawned fields are left out and take their default values. The box is 32 wide
// and 64 high, with the origin at its centre.
const c_class_s priestess_class = {
    .classname = "character_highpriestess",
    .class_id = CID_C_HIGHPRIESTESS,
    .start = C_CHARACTER,
    .mins = {-16, -16, -32},
    .maxs = {16, 16, 32},
    .scale = 0,
    .receiver = "priestess_c_anims",
    .files = &priestess_files,
    .msgs = priestess_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

void PriestessCStaticsInit() { C_InitClass(priestess_class); }
