// Aldwin in the tcheckrik's scene: the moves the scripts play by
// scene message, as constant data.
#include "c_aldwin9.h"
#include "game/monster/m_character.h"

namespace {

// The bit is ORed in, so server flags already set on the entity survive. The function is reached
// only through the spawned field of aldwin9_class.
void aldwin9_spawned(edict_s *self) { self->server_flags |= SVF_STEP_OFF_EDGES; }

// clang-format off
constexpr auto aldwin9_frames_action1 = FrameRun<26>(CF(121));
// The action numbers do not follow the order of the frames in the model: this run is 210 to 228
// (210 + 19 - 1), while action3 holds 147 to 209 just before it. Together with the idles and walks
// the runs cover 0 to 321 without a gap, so making one longer lets it show the first frames of its
// neighbour.
constexpr auto aldwin9_frames_action2 = FrameRun<19>(CF(210));
constexpr auto aldwin9_frames_action3 = FrameRun<63>(CF(147));
constexpr auto aldwin9_frames_action4 = FrameRun<77>(CF(26));
constexpr auto aldwin9_frames_action5 = FrameRun<13>(CF(103));
constexpr auto aldwin9_frames_action6 = FrameRun<5>(CF(116));
constexpr auto aldwin9_frames_action7 = FrameRun<12>(CF(229));
// Frames 241 to 243, the same three that action10 plays backwards; a change to the range belongs
// in both.
constexpr auto aldwin9_frames_action8 = FrameRun<3>(CF(241));
constexpr auto aldwin9_frames_action9 = FrameRun<23>(CF(244));
// Written out frame by frame because a FrameRun counts upwards from its first frame and this move
// goes down.
const animframe_s aldwin9_frames_action10[] = {
    CF(243), CF(242), CF(241),
};
// The second CF value is the distance, and the run gives it to every frame: 15 frames of 4 make 60
// for one pass.
constexpr auto aldwin9_frames_action11 = FrameRun<15>(CF(307, 4));
constexpr auto aldwin9_frames_idle1 = FrameRun<23>(CF(284));
constexpr auto aldwin9_frames_idle2 = FrameRun<26>(CF(0));
// One still pose, frame 283, listed twice so that the move is two frames long before its end
// function is due.
const animframe_s aldwin9_frames_idle3[] = {
    CF(283), CF(283),
};
// Frames 267 to 282 at 4 each, 64 units for one cycle.
constexpr auto aldwin9_frames_walk1 = FrameRun<16>(CF(267, 4));
// The walk1 cycle in reverse, from 282 down to 267, with each distance negated: one pass gives -64
// and so undoes one pass of walk1.
const animframe_s aldwin9_frames_walk2[] = {
    CF(282, -4), CF(281, -4), CF(280, -4), CF(279, -4), CF(278, -4), CF(277, -4), CF(276, -4), CF(275, -4),
    CF(274, -4), CF(273, -4), CF(272, -4), CF(271, -4), CF(270, -4), CF(269, -4), CF(268, -4), CF(267, -4),
};
// clang-format on

const animmove_s aldwin9_move_c_action1 = Move(aldwin9_frames_action1, ai_c_cycleend);
const animmove_s aldwin9_move_c_action2 = Move(aldwin9_frames_action2, ai_c_cycleend);
const animmove_s aldwin9_move_c_action3 = Move(aldwin9_frames_action3, ai_c_cycleend);
const animmove_s aldwin9_move_c_action4 = Move(aldwin9_frames_action4, ai_c_cycleend);
const animmove_s aldwin9_move_c_action5 = Move(aldwin9_frames_action5, ai_c_cycleend);
const animmove_s aldwin9_move_c_action6 = Move(aldwin9_frames_action6, ai_c_cycleend);
const animmove_s aldwin9_move_c_action7 = Move(aldwin9_frames_action7, ai_c_cycleend);
const animmove_s aldwin9_move_c_action8 = Move(aldwin9_frames_action8, ai_c_cycleend);
const animmove_s aldwin9_move_c_action9 = Move(aldwin9_frames_action9, ai_c_cycleend);
const animmove_s aldwin9_move_c_action10 = Move(aldwin9_frames_action10, ai_c_cycleend);
const animmove_s aldwin9_move_c_action11 = Move(aldwin9_frames_action11, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle1 = Move(aldwin9_frames_idle1, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle2 = Move(aldwin9_frames_idle2, ai_c_cycleend);
const animmove_s aldwin9_move_c_idle3 = Move(aldwin9_frames_idle3, ai_c_cycleend);
const animmove_s aldwin9_move_c_walk1 = Move(aldwin9_frames_walk1, ai_c_cycleend);
const animmove_s aldwin9_move_c_walk2 = Move(aldwin9_frames_walk2, ai_c_cycleend);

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
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    ANIM_WALK1,
    ANIM_WALK2,
    // Equals 16, as the ids count from 0, and sizes aldwin9_moves. A row too many there fails to
    // compile, but a row too few only leaves an empty entry at the end, so an id and its row must
    // be added together and at the same position.
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName aldwin9_moves[NUM_ANIMS] = {
    {"aldwin9_move_c_action1", &aldwin9_move_c_action1},   {"aldwin9_move_c_action2", &aldwin9_move_c_action2},
    {"aldwin9_move_c_action3", &aldwin9_move_c_action3},   {"aldwin9_move_c_action4", &aldwin9_move_c_action4},
    {"aldwin9_move_c_action5", &aldwin9_move_c_action5},   {"aldwin9_move_c_action6", &aldwin9_move_c_action6},
    {"aldwin9_move_c_action7", &aldwin9_move_c_action7},   {"aldwin9_move_c_action8", &aldwin9_move_c_action8},
    {"aldwin9_move_c_action9", &aldwin9_move_c_action9},   {"aldwin9_move_c_action10", &aldwin9_move_c_action10},
    {"aldwin9_move_c_action11", &aldwin9_move_c_action11}, {"aldwin9_move_c_idle1", &aldwin9_move_c_idle1},
    {"aldwin9_move_c_idle2", &aldwin9_move_c_idle2},       {"aldwin9_move_c_idle3", &aldwin9_move_c_idle3},
    {"aldwin9_move_c_walk1", &aldwin9_move_c_walk1},       {"aldwin9_move_c_walk2", &aldwin9_move_c_walk2},
};
const classfiles_s aldwin9_files("models/player/t'chekrikscene/tris.fm", aldwin9_moves);

// Each row ties a scene message to an index into aldwin9_moves. The three moves whose frames carry
// a distance, action11 and the two walks, have C_FLAG_DISTANCE; the others stand still and have
// C_FLAG_REPEAT.
const c_msg_s aldwin9_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},     {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},     {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},     {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},     {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},     {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_DISTANCE}, {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},         {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
    {SCENE_WALK1, ANIM_WALK1, C_FLAG_DISTANCE},       {SCENE_WALK2, ANIM_WALK2, C_FLAG_DISTANCE},
};

// The fields are named in the order the struct declares them, which C++ demands of designated
// initialisers. The fallback is an animation id, not a message, and it plays idle1 with other
// flags than the SCENE_IDLE row does.
const c_class_s aldwin9_class = {
    .classname = "character_aldwin9",
    .class_id = CID_ALDWIN9,
    .start = C_ALDWIN,
    .mins = {-16, -16, -34},
    .maxs = {16, 16, 25},
    .scale = 0,
    .receiver = "aldwin9_c_anims",
    .files = &aldwin9_files,
    .msgs = aldwin9_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
    .message = nullptr,
    .spawned = aldwin9_spawned,
};

}  // namespace

void Aldwin9StaticsInit() { C_InitClass(aldwin9_class); }
