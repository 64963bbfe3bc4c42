// Scene characters: the shared core (m_character.cpp); each class is a kind
// of its own (kinds/c_*.cpp), constant data: its spawn settings, its moves
// and the scene messages that start them.
#pragma once

#include "m_monster.h"
#include "game/save/g_callback_list.h"

#include <span>

// Scene flags.
constexpr int C_FLAG_DISTANCE = 0x1;  // done once the distance is walked and the turn made
constexpr int C_FLAG_REPEAT = 0x2;    // done once the repeat count has run out
constexpr int C_FLAG_HOLD = 0x4;      // hold the last frame and stop thinking
constexpr int C_FLAG_NO_IDLE = 0x8;   // without a callback, do not fall back to idle

constexpr unsigned CSF_HIDDEN = 0x1;  // map flag: the character starts hidden

void ai_c_readmessage(edict_s *self, qmessage_s *msg);
void ai_c_move(edict_s *self, float dist, float, float);
void ai_c_cycleend(edict_s *self);
void c_aldwin_init(edict_s *self, int classId);
void c_character_init(edict_s *self, int classId);
// A scene character takes on a player's looks.
void c_swapplayer(edict_s *player, edict_s *character);
void ai_c_gib(edict_s *self, qmessage_s *msg);

// One frame of a scene move: the model frame, stepped by the scene's mover
// over `step` units, with the frame's deed.
constexpr animframe_s CF(int frame, float step = 0, think_t think = nullptr)
{
    return FM(frame, ai_c_move, step, 0, 0, nullptr, 0, think);
}

// Scene messages: the script's animation n posts GMSG_SCRIPT_FIRST + n.
constexpr int SCENE_ACTION1 = 44, SCENE_ACTION2 = 45, SCENE_ACTION3 = 46, SCENE_ACTION4 = 47, SCENE_ACTION5 = 48,
              SCENE_ACTION6 = 49, SCENE_ACTION7 = 50, SCENE_ACTION8 = 51, SCENE_ACTION9 = 52, SCENE_ACTION10 = 53,
              SCENE_ACTION11 = 54, SCENE_ACTION12 = 55, SCENE_ACTION13 = 56, SCENE_ACTION14 = 57, SCENE_ACTION15 = 58,
              SCENE_ACTION16 = 59, SCENE_ACTION17 = 60, SCENE_ACTION18 = 61, SCENE_ACTION19 = 62, SCENE_ACTION20 = 63;
constexpr int SCENE_ATTACK1 = 64, SCENE_ATTACK2 = 65, SCENE_ATTACK3 = 66;
constexpr int SCENE_BACKPEDAL1 = 67, SCENE_DEATH1 = 68, SCENE_DEATH2 = 69, SCENE_GIB = 72;
constexpr int SCENE_IDLE = 73;  // the first idle, where a finished move falls back to
constexpr int SCENE_IDLE2 = 74, SCENE_IDLE3 = 75, SCENE_IDLE4 = 76, SCENE_IDLE5 = 77;
constexpr int SCENE_PAIN1 = 80;
constexpr int SCENE_PIVOT_LEFT_GO = 83, SCENE_PIVOT_LEFT = 84, SCENE_PIVOT_LEFT_STOP = 85;
constexpr int SCENE_PIVOT_RIGHT_GO = 86, SCENE_PIVOT_RIGHT = 87, SCENE_PIVOT_RIGHT_STOP = 88;
constexpr int SCENE_RUN = 89;
constexpr int SCENE_LEAVE = 92;  // the scene lets a creature go back to its own mind
constexpr int SCENE_WALK_START = 99, SCENE_WALK1 = 100, SCENE_WALK2 = 101, SCENE_WALK3 = 102;
constexpr int SCENE_WALK_STOP1 = 104, SCENE_WALK_STOP2 = 105;
static_assert(SCENE_ACTION1 == GMSG_SCRIPT_FIRST);

// A scene message a class answers: the move it starts and the scene flags.
struct c_msg_s {
    int id, move, flags;
};
enum c_start_t { C_ALDWIN, C_CHARACTER };

// How a class answers scene messages: the moves they start, the move and
// flags for one it does not know, and its own deed as one of the moves starts.
struct c_scene_s {
    std::span<const c_msg_s> msgs;
    int                      fallback_move, fallback_flags;
    const char              *receiver;  // named in the invalid-message line, null to say nothing
    void (*message)(edict_s *self, int msg_id);
};
// Reads the scene message's parameters and starts the move it names.
void C_StartSceneMove(edict_s *self, qmessage_s *msg, const c_scene_s &scene);

// A scene character's class as constant data, one per kind file under
// kinds/: its spawn settings, its files (model, moves by animation id, the
// one sound) and the scene messages that start its moves.
struct c_class_s {
    const char              *classname;
    int                      class_id;
    c_start_t                start;
    float                    mins[3], maxs[3];
    float                    scale;     // set before the start-up when not 0
    const char              *receiver;  // named in the invalid-message line
    const classfiles_s      *files;
    std::span<const c_msg_s> msgs;
    int                      fallback_move, fallback_flags;
    bool                     says_invalid;
    // The class's own deeds, null for none: as a scene message starts one of
    // its moves, and once the common start-up is done.
    void (*message)(edict_s *self, int msg_id);
    void (*spawned)(edict_s *self);
};

// The statics initialiser of every scene character: its resources and the
// receivers of its scene messages.
void             C_InitClass(const c_class_s &c);
const c_class_s *C_FindClass(int class_id);  // null until the class's statics are set up
void             SP_character(edict_s *self);
