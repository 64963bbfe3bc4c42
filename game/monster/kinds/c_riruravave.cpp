// Riruravave of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_riruravave.h"
#include "game/monster/m_character.h"

namespace {

// clang-format off
constexpr auto riruravave_frames_action1 = FrameRun<300>(CF(0));
// Frames 300 to 400. The three actions divide 0 to 482 between them without overlap, and each idle
// below is a pose taken from one of them.
constexpr auto riruravave_frames_action2 = FrameRun<101>(CF(300));
constexpr auto riruravave_frames_action3 = FrameRun<82>(CF(401));
// Holds the first pose of action1, so that action can start from this idle without a jump.
const animframe_s riruravave_frames_idle1[] = {
    CF(0), CF(0), CF(0),
};
// The first pose of action2, as a move of one frame.
const animframe_s riruravave_frames_idle2[] = {
    CF(300),
};
// Frame 466 lies inside action3, 65 frames after its start at 401, and not at either end of it.
const animframe_s riruravave_frames_idle3[] = {
    CF(466),
};
// The first pose of action3, which makes this the idle that leads into it, although it is numbered
// after idle3.
const animframe_s riruravave_frames_idle4[] = {
    CF(401),
};
// clang-format on

const animmove_s riruravave_move_c_action1 = Move(riruravave_frames_action1, ai_c_cycleend);
const animmove_s riruravave_move_c_action2 = Move(riruravave_frames_action2, ai_c_cycleend);
const animmove_s riruravave_move_c_action3 = Move(riruravave_frames_action3, ai_c_cycleend);
const animmove_s riruravave_move_c_idle1 = Move(riruravave_frames_idle1, ai_c_cycleend);
const animmove_s riruravave_move_c_idle2 = Move(riruravave_frames_idle2, ai_c_cycleend);
const animmove_s riruravave_move_c_idle3 = Move(riruravave_frames_idle3, ai_c_cycleend);
const animmove_s riruravave_move_c_idle4 = Move(riruravave_frames_idle4, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum { ANIM_ACTION1, ANIM_ACTION2, ANIM_ACTION3, ANIM_IDLE1, ANIM_IDLE2, ANIM_IDLE3, ANIM_IDLE4, NUM_ANIMS };

// The moves by animation id, each saved under its name.
const MoveName riruravave_moves[NUM_ANIMS] = {
    {"riruravave_move_c_action1", &riruravave_move_c_action1},
    {"riruravave_move_c_action2", &riruravave_move_c_action2},
    {"riruravave_move_c_action3", &riruravave_move_c_action3},
    {"riruravave_move_c_idle1", &riruravave_move_c_idle1},
    {"riruravave_move_c_idle2", &riruravave_move_c_idle2},
    {"riruravave_move_c_idle3", &riruravave_move_c_idle3},
    {"riruravave_move_c_idle4", &riruravave_move_c_idle4},
};
const classfiles_s riruravave_files("models/monsters/riruravave/cinematic/tris.fm", riruravave_moves);

// The idles other than SCENE_IDLE repeat without C_FLAG_NO_IDLE, as the actions do.
const c_msg_s riruravave_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT}, {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT}, {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},     {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
    {SCENE_IDLE4, ANIM_IDLE4, C_FLAG_REPEAT},
};

// The box is 48 wide and 92 high with the origin at its centre. The fallback names the first idle
// by its id, 3, so it must follow the enum if the moves are reordered.
const c_class_s riruravave_class = {
    .classname = "character_riruravave",
    .class_id = CID_C_RIRURAVAVE,
    .start = C_CHARACTER,
    .mins = {-24, -24, -46},
    .maxs = {24, 24, 46},
    .scale = 0,
    .receiver = "riruravave_c_anims",
    .files = &riruravave_files,
    .msgs = riruravave_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = false,
};

}  // namespace

void RiruravaveCinStaticsInit() { C_InitClass(riruravave_class); }
