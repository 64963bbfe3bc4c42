// The ssithra victim of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_ssithra_victim.h"
#include "game/monster/m_character.h"

namespace {

constexpr auto victimSsithra_frames_action1 = FrameRun<20>(CF(0));
constexpr auto victimSsithra_frames_action2 = FrameRun<23>(CF(54));
constexpr auto victimSsithra_frames_action3 = FrameRun<33>(CF(20));
constexpr auto victimSsithra_frames_action4 = FrameRun<142>(CF(77));
constexpr auto victimSsithra_frames_action5 = FrameRun<110>(CF(219));
constexpr auto victimSsithra_frames_action6 = FrameRun<129>(CF(329));

const animmove_s victimSsithra_move_c_action1 = Move(victimSsithra_frames_action1, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action2 = Move(victimSsithra_frames_action2, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action3 = Move(victimSsithra_frames_action3, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action4 = Move(victimSsithra_frames_action4, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action5 = Move(victimSsithra_frames_action5, ai_c_cycleend);
const animmove_s victimSsithra_move_c_action6 = Move(victimSsithra_frames_action6, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName victimSsithra_moves[] = {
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

const c_msg_s victimSsithra_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2}, {48, 4, 0x2}, {49, 5, 0x4}, {73, 0, 0xA},
};

const c_class_s victimSsithra_class = {"character_ssithra_victim",
                                       CID_C_SSITHRA_VICTIM,
                                       C_CHARACTER,
                                       {-40, -16, -2},
                                       {40, 16, 2},
                                       0,
                                       "victimSsithra_c_anims",
                                       &victimSsithra_files,
                                       victimSsithra_msgs,
                                       0,
                                       0x2,
                                       true};

}  // namespace

void victimSsithraStaticsInit() { C_InitClass(victimSsithra_class); }
