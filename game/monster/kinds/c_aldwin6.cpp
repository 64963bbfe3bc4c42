// Aldwin in the sewers: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin6.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto aldwin6_frames_action1 = FrameRun<11>(CF(190));
// Action numbers do not follow the order of the frames in the model: action2 covers 47 to 66,
// action4 goes on from 67 to 95, and action3 comes after that with 96 to 107.
constexpr auto aldwin6_frames_action2 = FrameRun<20>(CF(47));
constexpr auto aldwin6_frames_action3 = FrameRun<12>(CF(96));
constexpr auto aldwin6_frames_action4 = FrameRun<29>(CF(67));
constexpr auto aldwin6_frames_action5 = FrameRun<11>(CF(235));
// Covers 143 to 189, from the frame after action8 ends at 142 up to the one before action1 starts
// at 190.
constexpr auto aldwin6_frames_action6 = FrameRun<47>(CF(143));
constexpr auto aldwin6_frames_action7 = FrameRun<16>(CF(201));
constexpr auto aldwin6_frames_action8 = FrameRun<35>(CF(108));
constexpr auto aldwin6_frames_action9 = FrameRun<18>(CF(217));
constexpr auto aldwin6_frames_action10 = FrameRun<15>(F(269));
constexpr auto aldwin6_frames_action11 = FrameRun<12>(F(284));
// Frame 190 three times over, a still pose three frames long. It is also the first frame of
// action1, so the two join without a jump.
const animframe_s aldwin6_frames_idle1[] = {
    CF(190), CF(190), CF(190),
};
constexpr auto aldwin6_frames_idle2 = FrameRun<26>(CF(0));
constexpr auto aldwin6_frames_idle3 = FrameRun<21>(CF(26));
// Holds frame 25, the last of idle2, which runs from 0 to 25. Changing the length of idle2 means
// changing this frame too if the hold is to match its end.
const animframe_s aldwin6_frames_idle4[] = {
    CF(25),
};
// Fills 246 to 268, between action5 and action10. Taken together the runs of this scene use each
// frame from 0 to 295, so a longer run would overlap the next one.
constexpr auto aldwin6_frames_idle5 = FrameRun<23>(CF(246));
// clang-format on

const animmove_s aldwin6_move_c_action1 = Move(aldwin6_frames_action1, ai_c_cycleend);
// There are no walk or pivot moves in this set, only actions and idles, all with the same
// ai_c_cycleend.
const animmove_s aldwin6_move_c_action2 = Move(aldwin6_frames_action2, ai_c_cycleend);
const animmove_s aldwin6_move_c_action3 = Move(aldwin6_frames_action3, ai_c_cycleend);
const animmove_s aldwin6_move_c_action4 = Move(aldwin6_frames_action4, ai_c_cycleend);
const animmove_s aldwin6_move_c_action5 = Move(aldwin6_frames_action5, ai_c_cycleend);
const animmove_s aldwin6_move_c_action6 = Move(aldwin6_frames_action6, ai_c_cycleend);
const animmove_s aldwin6_move_c_action7 = Move(aldwin6_frames_action7, ai_c_cycleend);
const animmove_s aldwin6_move_c_action8 = Move(aldwin6_frames_action8, ai_c_cycleend);
const animmove_s aldwin6_move_c_action9 = Move(aldwin6_frames_action9, ai_c_cycleend);
const animmove_s aldwin6_move_c_action10 = Move(aldwin6_frames_action10, ai_c_cycleend);
const animmove_s aldwin6_move_c_action11 = Move(aldwin6_frames_action11, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle1 = Move(aldwin6_frames_idle1, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle2 = Move(aldwin6_frames_idle2, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle3 = Move(aldwin6_frames_idle3, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle4 = Move(aldwin6_frames_idle4, ai_c_cycleend);
const animmove_s aldwin6_move_c_idle5 = Move(aldwin6_frames_idle5, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // The eleven actions take 0 to 10 and the idles 11 to 15, which makes NUM_ANIMS 16. The table
    // below puts two moves on a line, so its order reads across and then down: ANIM_ACTION3 is the
    // first entry of the second line.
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
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    ANIM_IDLE4,
    ANIM_IDLE5,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin6_moves[NUM_ANIMS] = {
    {"aldwin6_move_c_action1", &aldwin6_move_c_action1},   {"aldwin6_move_c_action2", &aldwin6_move_c_action2},
    {"aldwin6_move_c_action3", &aldwin6_move_c_action3},   {"aldwin6_move_c_action4", &aldwin6_move_c_action4},
    {"aldwin6_move_c_action5", &aldwin6_move_c_action5},   {"aldwin6_move_c_action6", &aldwin6_move_c_action6},
    {"aldwin6_move_c_action7", &aldwin6_move_c_action7},   {"aldwin6_move_c_action8", &aldwin6_move_c_action8},
    {"aldwin6_move_c_action9", &aldwin6_move_c_action9},   {"aldwin6_move_c_action10", &aldwin6_move_c_action10},
    {"aldwin6_move_c_action11", &aldwin6_move_c_action11}, {"aldwin6_move_c_idle1", &aldwin6_move_c_idle1},
    {"aldwin6_move_c_idle2", &aldwin6_move_c_idle2},       {"aldwin6_move_c_idle3", &aldwin6_move_c_idle3},
    {"aldwin6_move_c_idle4", &aldwin6_move_c_idle4},       {"aldwin6_move_c_idle5", &aldwin6_move_c_idle5},
};
// Pairs the sewer scene's model with the moves, whose frame numbers are valid for that model
// alone.
const classfiles_s aldwin6_files("models/player/sewer_scene/tris.fm", aldwin6_moves);

// All rows repeat, and only SCENE_IDLE adds C_FLAG_NO_IDLE. A scene message without a row here,
// such as the walks that the other Aldwin scenes list, has no move of its own in this class.
const c_msg_s aldwin6_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},   {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},   {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},   {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},   {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},   {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT}, {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},       {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
    {SCENE_IDLE4, ANIM_IDLE4, C_FLAG_REPEAT},       {SCENE_IDLE5, ANIM_IDLE5, C_FLAG_REPEAT},
};

// The fallback, ANIM_IDLE1, is 11 in this file and so the still pose on frame 190, not a moving
// idle. The same name has another value in each Aldwin file, so the number cannot be carried from
// one to another.
const c_class_s aldwin6_class = {
    .classname = "character_aldwin6",
    .class_id = CID_ALDWIN6,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin6_c_anims",
    .files = &aldwin6_files,
    .msgs = aldwin6_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

// The only name this file gives to the outside; the tables and the enum sit in the unnamed
// namespace, which lets each Aldwin file reuse the ANIM_ names.
void Aldwin6StaticsInit() { C_InitClass(aldwin6_class); }
