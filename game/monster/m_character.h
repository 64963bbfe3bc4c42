// Scene characters: the shared core (m_character.cpp) and the class table
// (m_character_classes.cpp). A class is constant data: its spawn settings,
// its moves written as frame lists and the scene messages that start them.
#pragma once

#include "m_monster.h"
#include "game/g_save.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Scene flags.
constexpr int C_FLAG_DISTANCE = 0x1;  // done once the distance is walked and the turn made
constexpr int C_FLAG_REPEAT = 0x2;    // done once the repeat count has run out
constexpr int C_FLAG_HOLD = 0x4;      // hold the last frame and stop thinking
constexpr int C_FLAG_NO_IDLE = 0x8;   // without a callback, do not fall back to idle

constexpr byte C_NODE_HIDDEN = 0x10;

void ai_c_readmessage(edict_s *self, qmessage_s *msg);
void ai_c_move(edict_s *self, float dist, float, float);
void ai_c_cycleend(edict_s *self);
void c_aldwin_init(edict_s *self, int classId);
void c_character_init(edict_s *self, int classId);
void ai_c_gib(edict_s *self, qmessage_s *msg);

// One move of a class as written in its table: a frame list such as
// "3 x 97-108, 148-144 backwards, 0 held" and, after a semicolon, the
// frames' steps ("4 each", "10, 16, 8 x4" or "no move function").
struct c_move_s {
    const char *name;
    int         frames;
    const char *seq;
};
struct c_msg_s {
    int id, move, flags;
};
enum c_start_t { C_ALDWIN, C_CHARACTER };
struct c_class_s {
    const char               *classname;
    int                       class_id;
    c_start_t                 start;
    float                     mins[3], maxs[3];
    const char               *model;
    float                     scale;  // set before the start-up when not 0
    const char               *sound;
    const char               *receiver;  // named in the invalid-message line
    const char               *prefix;    // of the moves' names
    std::span<const c_move_s> moves;
    std::span<const c_msg_s>  msgs;
    int                       fallback_move, fallback_flags;
    bool                      says_invalid;
};

struct c_frame_s {
    int   frame;
    float dist;
    bool  moves;  // has the move function
};
// The frames of one written move; false (with the reason) when the text
// cannot be read or gives another number of frames than `m.frames`.
bool C_ParseMove(const c_move_s &m, std::vector<c_frame_s> &out, std::string &why);

std::span<const c_class_s> C_Classes();
const c_class_s           *C_FindClass(int class_id);
// Builds every class's moves and registers them by name (once).
void C_BuildCharacterMoves();
void SP_character(edict_s *self);
