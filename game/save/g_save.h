// The save tables: one row per saved member of a record, read by both the
// writer and the reader of the saved-game files, so the two cannot drift
// apart. Members without a row are rebuilt on load, never restored.
#pragma once

#include "game/framework/g_callback.h"
#include "qcommon/q_shared.h"

#include <cstddef>

enum savetype_t {
    SF_INT,       // 32-bit integer (int, unsigned, qboolean)
    SF_FLOAT,     // 32-bit float
    SF_VECTOR,    // three floats
    SF_SHORT,     // 16-bit integer
    SF_BYTE,      // 8-bit integer
    SF_CHARS,     // fixed text field of `size` bytes, read back terminated
    SF_USERINFO,  // as SF_CHARS, written without its password
    SF_LSTRING,   // level string: length, then the bytes
    SF_EDICT,     // entity index, -1 null
    SF_ITEM,      // row of the item table, -1 null
    SF_CLIENT,    // player record index, -1 null
    SF_FUNCTION,  // number in the callback registry, 0 null
    SF_MMOVE,     // name in the move registry
    SF_STRUCT,    // `count` records of `size` bytes by the table `sub`
};

struct savefield_s {
    const char        *name;  // null ends a table
    size_t             ofs;
    int                type;
    int                count;  // array elements
    size_t             size;   // SF_CHARS: the field; SF_STRUCT: one record
    const savefield_s *sub;
};

#define ARRAY_COUNT(T, m) static_cast<int>(sizeof(T::m) / sizeof(T::m[0]))

// The type of a function member's row: only a member filled through the
// registry is sure to hold a function the file can name.
template <typename T>
requires G_IsCallbackSlot<T>
constexpr int SF_SLOT = SF_FUNCTION;

extern const savefield_s edict_fields[];
extern const savefield_s gameclient_fields[];
extern const savefield_s gamestate_fields[];
extern const savefield_s levelstate_fields[];

// The saved-game files: "game.ssv" and one file per visited level.
qboolean WriteGame(const char *filename, qboolean autosave);
qboolean ReadGame(const char *filename);
qboolean WriteLevel(const char *filename);
qboolean ReadLevel(const char *filename);
qboolean CheckSavedGame(const char *game_path, const char *level_path, const char *map);
