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

// Scene messages a class's own code answers.
constexpr int SCENE_ACTION1 = 44;  // the first of the actions, as GMSG_SCRIPT_FIRST
constexpr int SCENE_DEATH1 = 68, SCENE_DEATH2 = 69, SCENE_GIB = 72, SCENE_IDLE = 73;
constexpr int SCENE_LEAVE = 92;  // the scene lets a creature go back to its own mind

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
