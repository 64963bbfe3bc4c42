// The ssithra victim of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_ssithra_victim.h"
#include "game/monster/m_character.h"

namespace {

// Describes a scene character with six moves and no separate idle animation. Frame runs become
// moves, the moves are indexed by animation id, and the message table picks one by scene message.
// The class record collects these tables and the initialiser passes it on to the shared scene
// character code.
constexpr auto victimSsithra_frames_action1 = FrameRun<20>(CF(0));
// Covers model frames 54 to 76. The run of action3 ends at 52, so frame 53 belongs to none of the
// runs; the others follow each other without a gap up to 457.
constexpr auto victimSsithra_frames_action2 = FrameRun<23>(CF(54));
constexpr auto victimSsithra_frames_action3 = FrameRun<33>(CF(20));
constexpr auto victimSsithra_frames_action4 = FrameRun<142>(CF(77));
constexpr auto victimSsithra_frames_action5 = FrameRun<110>(CF(219));
constexpr auto victimSsithra_frames_action6 = FrameRun<129>(CF(329));

// The moves share one end function, so the message flags, not the moves, set one apart from
// another at the end of a cycle.
const animmove_s victimSsithra_move_c_action1 = Move(victimSsithra_frames_action1, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action2 = Move(victimSsithra_frames_action2, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action3 = Move(victimSsithra_frames_action3, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action4 = Move(victimSsithra_frames_action4, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action5 = Move(victimSsithra_frames_action5, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action6 = Move(victimSsithra_frames_action6, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum { ANIM_ACTION1, ANIM_ACTION2, ANIM_ACTION3, ANIM_ACTION4, ANIM_ACTION5, ANIM_ACTION6, NUM_ANIMS };

// The moves by animation id, each saved under its name.
const MoveName victimSsithra_moves[NUM_ANIMS] = {
    {"victimSsithra_move_c_action1", &victimSsithra_move_c_action1},
    {"victimSsithra_move_c_action2", &victimSsithra_move_c_action2},
    {"victimSsithra_move_c_action3", &victimSsithra_move_c_action3},
    {"victimSsithra_move_c_action4", &victimSsithra_move_c_action4},
    {"victimSsithra_move_c_action5", &victimSsithra_move_c_action5},
    {"victimSsithra_move_c_action6", &victimSsithra_move_c_action6},
};
const char *const  victimSsithra_sounds[] = {"monsters/plagueElf/pain1.wav"};
const classfiles_s victimSsithra_files("models/monsters/Ssithra/cinematics/tris.fm", victimSsithra_moves,
                                       victimSsithra_sounds);

// The last action holds where the others repeat. The idle message reuses the id of action1, so
// both messages play the same twenty frames and differ only by C_FLAG_NO_IDLE.
const c_msg_s victimSsithra_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_ACTION3, C_FLAG_REPEAT},
    {SCENE_ACTION4, ANIM_ACTION4, C_FLAG_REPEAT},
    {SCENE_ACTION5, ANIM_ACTION5, C_FLAG_REPEAT},
    {SCENE_ACTION6, ANIM_ACTION6, C_FLAG_HOLD},
    {SCENE_IDLE, ANIM_ACTION1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
};

// The box is long and very flat, 80 by 32 by 4 units. With no idle animation in the table, the
// fallback is action1 as well, with the repeat flag.
const c_class_s victimSsithra_class = {
    .classname = "character_ssithra_victim",
    .class_id = CID_C_SSITHRA_VICTIM,
    .start = C_CHARACTER,
    .mins = {-40, -16, -2},
    .maxs = {40, 16, 2},
    .scale = 0,
    .receiver = "victimSsithra_c_anims",
    .files = &victimSsithra_files,
    .msgs = victimSsithra_msgs,
    .fallback_move = ANIM_ACTION1,
    .fallback_flags = C_FLAG_REPEAT,
    .says_invalid = true,
};

}  // namespace

// Passes the constant record on; it outlives the call because it has static storage.
void victimSsithraStaticsInit() { C_InitClass(victimSsithra_class); }
