// The ssithra scout of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_ssithra_scout.h"
#include "game/monster/m_character.h"

namespace {

// Describes one scene character wholly as constant data. Runs of model frames are wrapped into
// moves, the moves are listed in a table by animation id, and a message table pairs scene messages
// with those ids and with playback flags. The class record gathers the tables, the box and the
// fallback, and the initialiser at the end hands that record to the shared scene character code.
// The ids tie the tables together, so the enum, the move table and the message table have to
// change together.
constexpr auto scout_frames_action1 = FrameRun<39>(CF(265));
// The template argument is the length and CF gives the first model frame, so this run covers 130
// to 189. Together the runs tile the model from 0 to 590 without gap or overlap: action1 starts at
// 265 and is 39 long, and action3 starts at 304.
constexpr auto scout_frames_action2 = FrameRun<60>(CF(130));
constexpr auto scout_frames_action3 = FrameRun<86>(CF(304));
constexpr auto scout_frames_action4 = FrameRun<44>(CF(390));
constexpr auto scout_frames_action5 = FrameRun<26>(CF(31));
constexpr auto scout_frames_action6 = FrameRun<34>(CF(231));
constexpr auto scout_frames_action7 = FrameRun<70>(CF(434));
constexpr auto scout_frames_action8 = FrameRun<62>(CF(504));
constexpr auto scout_frames_action9 = FrameRun<25>(CF(566));
constexpr auto scout_frames_action10 = FrameRun<19>(CF(57));
constexpr auto scout_frames_death1 = FrameRun<54>(CF(76));
constexpr auto scout_frames_idle1 = FrameRun<31>(CF(0));
constexpr auto scout_frames_idle2 = FrameRun<16>(CF(190));
constexpr auto scout_frames_idle3 = FrameRun<25>(CF(206));

// Move joins a frame run to the function called at its end. The scene moves here share
// ai_c_cycleend, so what follows a finished cycle is decided there and not in this table.
const animmove_s scout_move_c_action1 = Move(scout_frames_action1, ai_c_cycleend);
const animmove_s scout_move_c_action2 = Move(scout_frames_action2, ai_c_cycleend);
const animmove_s scout_move_c_action3 = Move(scout_frames_action3, ai_c_cycleend);
const animmove_s scout_move_c_action4 = Move(scout_frames_action4, ai_c_cycleend);
const animmove_s scout_move_c_action5 = Move(scout_frames_action5, ai_c_cycleend);
const animmove_s scout_move_c_action6 = Move(scout_frames_action6, ai_c_cycleend);
const animmove_s scout_move_c_action7 = Move(scout_frames_action7, ai_c_cycleend);
const animmove_s scout_move_c_action8 = Move(scout_frames_action8, ai_c_cycleend);
const animmove_s scout_move_c_action9 = Move(scout_frames_action9, ai_c_cycleend);
const animmove_s scout_move_c_action10 = Move(scout_frames_action10, ai_c_cycleend);
const animmove_s scout_move_c_death1 = Move(scout_frames_death1, ai_c_cycleend);
const animmove_s scout_move_c_idle1 = Move(scout_frames_idle1, ai_c_cycleend);
const animmove_s scout_move_c_idle2 = Move(scout_frames_idle2, ai_c_cycleend);
const animmove_s scout_move_c_idle3 = Move(scout_frames_idle3, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum {
    // The ids count from 0 and index scout_moves, so ANIM_DEATH1 is 10 and NUM_ANIMS is 14. An id
    // added here without a row at the same place in the table shifts the later ids onto the wrong
    // moves.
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
    ANIM_DEATH1,
    ANIM_IDLE1,
    ANIM_IDLE2,
    ANIM_IDLE3,
    NUM_ANIMS
};

// The moves by animation id, each saved under its name.
const MoveName scout_moves[NUM_ANIMS] = {
    {"scout_move_c_action1", &scout_move_c_action1}, {"scout_move_c_action2", &scout_move_c_action2},
    {"scout_move_c_action3", &scout_move_c_action3}, {"scout_move_c_action4", &scout_move_c_action4},
    {"scout_move_c_action5", &scout_move_c_action5}, {"scout_move_c_action6", &scout_move_c_action6},
    {"scout_move_c_action7", &scout_move_c_action7}, {"scout_move_c_action8", &scout_move_c_action8},
    {"scout_move_c_action9", &scout_move_c_action9}, {"scout_move_c_action10", &scout_move_c_action10},
    {"scout_move_c_death1", &scout_move_c_death1},   {"scout_move_c_idle1", &scout_move_c_idle1},
    {"scout_move_c_idle2", &scout_move_c_idle2},     {"scout_move_c_idle3", &scout_move_c_idle3},
};
const char *const  scout_sounds[] = {"monsters/plagueElf/pain1.wav"};
// Bundles what the class loads: the model, the moves and the sound list.
const classfiles_s scout_files("models/monsters/ssithra/scout_scene/tris.fm", scout_moves, scout_sounds);

// Each row reads scene message, animation id, flags. The death is the one row that holds instead
// of repeating, and only the plain idle also carries C_FLAG_NO_IDLE.
const c_msg_s scout_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT}, {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT}, {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT}, {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_REPEAT},
    {SCENE_ACTION7, ANIM_ACTION7, C_FLAG_REPEAT}, {SCENE_ACTION8, ANIM_ACTION8, C_FLAG_REPEAT},
    {SCENE_ACTION9, ANIM_ACTION9, C_FLAG_REPEAT}, {SCENE_ACTION10, ANIM_ACTION10, C_FLAG_REPEAT},
    {SCENE_DEATH1, ANIM_DEATH1, C_FLAG_HOLD},     {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT},     {SCENE_IDLE3, ANIM_IDLE3, C_FLAG_REPEAT},
};

// The box is 52 by 32 by 26 units around the origin. The fallback move is an index into
// scout_moves, like the ids in the message rows.
const c_class_s scout_class = {
    .classname = "character_ssithra_scout",
    .class_id = CID_C_SSITHRA_SCOUT,
    .start = C_CHARACTER,
    .mins = {-26, -16, -13},
    .maxs = {26, 16, 13},
    .scale = 0,
    .receiver = "scout_c_anims",
    .files = &scout_files,
    .msgs = scout_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = true,
};

}  // namespace

// The tables have internal linkage, so this call is how they leave the file. They have static
// storage, so a reference to them stays valid while the program runs.
void SsithrascoutStaticsInit() { C_InitClass(scout_class); }
