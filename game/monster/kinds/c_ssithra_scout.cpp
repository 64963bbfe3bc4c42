// The ssithra scout of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_ssithra_scout.h"
#include "game/monster/m_character.h"

namespace {

constexpr auto scout_frames_action1 = FrameRun<39>(CF(265));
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

// The moves by animation id, each saved under its name.
const MoveName scout_moves[] = {
    {"scout_move_c_action1", &scout_move_c_action1}, {"scout_move_c_action2", &scout_move_c_action2},
    {"scout_move_c_action3", &scout_move_c_action3}, {"scout_move_c_action4", &scout_move_c_action4},
    {"scout_move_c_action5", &scout_move_c_action5}, {"scout_move_c_action6", &scout_move_c_action6},
    {"scout_move_c_action7", &scout_move_c_action7}, {"scout_move_c_action8", &scout_move_c_action8},
    {"scout_move_c_action9", &scout_move_c_action9}, {"scout_move_c_action10", &scout_move_c_action10},
    {"scout_move_c_death1", &scout_move_c_death1},   {"scout_move_c_idle1", &scout_move_c_idle1},
    {"scout_move_c_idle2", &scout_move_c_idle2},     {"scout_move_c_idle3", &scout_move_c_idle3},
};
const char *const  scout_sounds[] = {"monsters/plagueElf/pain1.wav"};
const classfiles_s scout_files("models/monsters/ssithra/scout_scene/tris.fm", scout_moves, scout_sounds);

const c_msg_s scout_msgs[] = {
    {44, 0, 0x2}, {45, 1, 0x2}, {46, 2, 0x2}, {47, 3, 0x2},  {48, 4, 0x2},  {49, 5, 0x2},  {50, 6, 0x2},
    {51, 7, 0x2}, {52, 8, 0x2}, {53, 9, 0x2}, {68, 10, 0x4}, {73, 11, 0xA}, {74, 12, 0x2}, {75, 13, 0x2},
};

const c_class_s scout_class = {"character_ssithra_scout",
                               CID_C_SSITHRA_SCOUT,
                               C_CHARACTER,
                               {-26, -16, -13},
                               {26, 16, 13},
                               0,
                               "scout_c_anims",
                               &scout_files,
                               scout_msgs,
                               11,
                               0x1,
                               true};

}  // namespace

void SsithrascoutStaticsInit() { C_InitClass(scout_class); }
