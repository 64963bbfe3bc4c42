// Vodivo, the plague elf of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_vodivo.h"
#include "game/monster/m_character.h"

namespace {

// Struck down, he lies as a body that can be pushed and hit.
void vodivo_message(edict_s *self, int msg_id)
{
    // The hook is handed message ids of many kinds, and all but the death message leave the
    // character as it is.
    if (msg_id != SCENE_DEATH1)
        return;
    // Health stays above zero on purpose of the hits to come: together with takedamage below, the
    // body still has 5 points to lose, whatever was left of the 30 given at spawn.
    self->health = 5;
    // The flag is added with an OR, so the other server flags survive.
    self->server_flags |= SVF_DEADMONSTER;
    self->takedamage = 1;
    // Movement type and solidity belong together here: the pushing movement type lets the body be
    // shoved, and the solid box gives others something to touch and hit.
    self->movetype = PHYSICSTYPE_PUSH_OBJECT;
    self->solid = SOLID_BBOX;
}

// Runs as the class's spawned hook, named in vodivo_class below, and adjusts what the shared spawn
// code cannot know about this character.
void vodivo_spawned(edict_s *self)
{
    self->health = 30;
    // Mesh nodes 2 and 3 are parts of this particular model, counted from 0. The OR hides them
    // without touching the nodes' other flags, and a model with other node numbers would need
    // other indices here.
    self->entstate.mesh_nodes[2].flags |= MESH_NODE_HIDDEN;
    self->entstate.mesh_nodes[3].flags |= MESH_NODE_HIDDEN;
}

// clang-format off
constexpr auto vodivo_frames_action1 = FrameRun<4>(CF(277));
// Model frames 281 to 390; idle2 takes over at 391 and action3 at 402, so the three runs lie end
// to end in the model.
constexpr auto vodivo_frames_action2 = FrameRun<110>(CF(281));
constexpr auto vodivo_frames_action3 = FrameRun<52>(CF(402));
constexpr auto vodivo_frames_action4 = FrameRun<8>(CF(89));
constexpr auto vodivo_frames_action5 = FrameRun<74>(CF(183));
// The frames of action4, 89 to 96, played backwards. FrameRun counts upwards, so a reversed move
// has to be spelled out frame by frame.
const animframe_s vodivo_frames_action6[] = {
    CF(96), CF(95), CF(94), CF(93), CF(92), CF(91), CF(90), CF(89),
};
// Action5 in reverse: 74 frames from 256 down to 183. If the range of action5 changes, this list
// has to be changed with it.
const animframe_s vodivo_frames_action7[] = {
    CF(256), CF(255), CF(254), CF(253), CF(252), CF(251), CF(250), CF(249), CF(248), CF(247), CF(246), CF(245),
    CF(244), CF(243), CF(242), CF(241), CF(240), CF(239), CF(238), CF(237), CF(236), CF(235), CF(234), CF(233),
    CF(232), CF(231), CF(230), CF(229), CF(228), CF(227), CF(226), CF(225), CF(224), CF(223), CF(222), CF(221),
    CF(220), CF(219), CF(218), CF(217), CF(216), CF(215), CF(214), CF(213), CF(212), CF(211), CF(210), CF(209),
    CF(208), CF(207), CF(206), CF(205), CF(204), CF(203), CF(202), CF(201), CF(200), CF(199), CF(198), CF(197),
    CF(196), CF(195), CF(194), CF(193), CF(192), CF(191), CF(190), CF(189), CF(188), CF(187), CF(186), CF(185),
    CF(184), CF(183),
};
constexpr auto vodivo_frames_action8 = FrameRun<71>(CF(0));
constexpr auto vodivo_frames_action9 = FrameRun<33>(CF(97));
constexpr auto vodivo_frames_action10 = FrameRun<33>(CF(150));
constexpr auto vodivo_frames_action11 = FrameRun<8>(CF(81));
// One frame, the last of action10 (150 plus 33 frames ends at 182), so this move keeps the pose in
// which action10 stops.
const animframe_s vodivo_frames_action12[] = {
    CF(182),
};
// Twenty frames, 257 to 276. The message table plays them with C_FLAG_HOLD, and the same message
// makes vodivo_message turn the character into a body.
constexpr auto vodivo_frames_death1 = FrameRun<20>(CF(257));
constexpr auto vodivo_frames_idle1 = FrameRun<10>(CF(71));
constexpr auto vodivo_frames_idle2 = FrameRun<11>(CF(391));
constexpr auto vodivo_frames_idle3 = FrameRun<20>(CF(130));
// clang-format on

const animmove_s vodivo_move_c_action1 = Move(vodivo_frames_action1, ai_c_cycleend);
// Forward, reversed and single frame moves end alike in ai_c_cycleend; the direction lies in the
// frame list alone.
const animmove_s vodivo_move_c_action2 = Move(vodivo_frames_action2, ai_c_cycleend);
const animmove_s vodivo_move_c_action3 = Move(vodivo_frames_action3, ai_c_cycleend);
const animmove_s vodivo_move_c_action4 = Move(vodivo_frames_action4, ai_c_cycleend);
const animmove_s vodivo_move_c_action5 = Move(vodivo_frames_action5, ai_c_cycleend);
const animmove_s vodivo_move_c_action6 = Move(vodivo_frames_action6, ai_c_cycleend);
const animmove_s vodivo_move_c_action7 = Move(vodivo_frames_action7, ai_c_cycleend);
const animmove_s vodivo_move_c_action8 = Move(vodivo_frames_action8, ai_c_cycleend);
const animmove_s vodivo_move_c_action9 = Move(vodivo_frames_action9, ai_c_cycleend);
const animmove_s vodivo_move_c_action10 = Move(vodivo_frames_action10, ai_c_cycleend);
const animmove_s vodivo_move_c_action11 = Move(vodivo_frames_action11, ai_c_cycleend);
const animmove_s vodivo_move_c_action12 = Move(vodivo_frames_action12, ai_c_cycleend);
const animmove_s vodivo_move_c_death1 = Move(vodivo_frames_death1, ai_c_cycleend);
const animmove_s vodivo_move_c_idle1 = Move(vodivo_frames_idle1, ai_c_cycleend);
const animmove_s vodivo_move_c_idle2 = Move(vodivo_frames_idle2, ai_c_cycleend);
const animmove_s vodivo_move_c_idle3 = Move(vodivo_frames_idle3, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // Sixteen ids from 0 to 15, each the index of its row in vodivo_moves. The death is 12 and the
    // idles follow it, so a new action inserted before them renumbers all four.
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
    ANIM_DEATH1,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName vodivo_moves[NUM_ANIMS] = {
    {"vodivo_move_c_action1", &vodivo_move_c_action1},   {"vodivo_move_c_action2", &vodivo_move_c_action2},
    {"vodivo_move_c_action3", &vodivo_move_c_action3},   {"vodivo_move_c_action4", &vodivo_move_c_action4},
    {"vodivo_move_c_action5", &vodivo_move_c_action5},   {"vodivo_move_c_action6", &vodivo_move_c_action6},
    {"vodivo_move_c_action7", &vodivo_move_c_action7},   {"vodivo_move_c_action8", &vodivo_move_c_action8},
    {"vodivo_move_c_action9", &vodivo_move_c_action9},   {"vodivo_move_c_action10", &vodivo_move_c_action10},
    {"vodivo_move_c_action11", &vodivo_move_c_action11}, {"vodivo_move_c_action12", &vodivo_move_c_action12},
    {"vodivo_move_c_death1", &vodivo_move_c_death1},     {"vodivo_move_c_idle1", &vodivo_move_c_idle1},
    {"vodivo_move_c_idle2", &vodivo_move_c_idle2},       {"vodivo_move_c_idle3", &vodivo_move_c_idle3},
};
const char *const  vodivo_sounds[] = {"monsters/plagueElf/pain1.wav"};
// The model, the moves and the one sound travel together to the class record.
const classfiles_s vodivo_files("models/monsters/plaguelf/vodivo/tris.fm", vodivo_moves, vodivo_sounds);

// A death message has two effects: this table starts the held death animation, and the message
// hook in vodivo_class changes the physics. The other rows have only their animation.
const c_msg_s vodivo_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},   {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},   {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},   {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT},   {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT},   {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_ACTION11, ANIM_ACTION11, C_FLAG_REPEAT}, {SCENE_ACTION12, ANIM_ACTION12, C_FLAG_REPEAT},
    {SCENE_DEATH1, ANIM_DEATH1, C_FLAG_HOLD},       {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},       {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
};

// Unlike a character made of data alone, this one adds two hooks: message, for what a scene
// message does beyond its animation, and spawned, for the health and the hidden nodes.
const c_class_s vodivo_class = {
    .classname = "character_vodivo",
    .class_id = CID_C_VODIVO,
    .start = C_CHARACTER,
    .mins = {-16, -16, -32},
    .maxs = {16, 16, 32},
    .scale = 0,
    .receiver = "Vodivo_c_anims",
    .files = &vodivo_files,
    .msgs = vodivo_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = true,
    .message = vodivo_message,
    .spawned = vodivo_spawned,
};

}  // namespace

// The record carries the hooks along with the tables, so this one call registers both data and
// behaviour.
void VodivoStaticsInit() { C_InitClass(vodivo_class); }
