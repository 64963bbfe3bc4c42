// Spawning a level: the field table of map keys, the spawn temporaries, the
// spawn table and the parser that calls each class's spawn function.
#pragma once

#include "g_class.h"
#include "g_records.h"

#include <cstddef>

// Field types: how a map value is parsed, and what a saved member holds.
enum fieldtype_t {
    F_INT = 0,
    F_FLOAT = 1,
    F_LSTRING = 2,  // copied for the level
    F_GSTRING = 3,  // saves only
    F_VECTOR = 4,
    F_ANGLEHACK = 5,  // one value, stored as the yaw of a vector
    F_EDICT = 6,      // saves only
    F_ITEM = 7,       // saves only
    F_CLIENT = 8,     // saves only
    F_RGBA = 9,
    F_RGB = 10,
    F_FUNCTION = 11,  // saves only
    F_MMOVE = 12,     // saves only
    F_IGNORE = 13,
};

// Field flags.
constexpr int FFL_SPAWNTEMP = 1;  // the member lives in `st`
constexpr int FFL_NOSPAWN = 2;    // not settable from a map
constexpr int FFL_SHORT = 4;      // a 16-bit integer member

struct field_s {
    const char *key;   // null ends a table
    int         ofs;   // offset of the member in edict_s, or in spawntemp_s with FFL_SPAWNTEMP
    int         type;  // fieldtype_t
    int         flags;
};

// Map keys that are not entity fields; cleared before each block and read by
// spawn functions while their entity is being spawned.
struct spawntemp_s {
    char  *sky;
    float  skyrotate;
    vec3_t skyaxis;
    char  *nextmap;
    int    lip, distance, height;
    char  *noise;
    float  pausetime;
    char  *item;
    char  *gravity;
    float  minyaw, maxyaw, minpitch, maxpitch;
    int    rotate;
    float  zangle;
    char  *file;
    int    radius, offensive, defensive, spawnflags2, cooptimeout;
    char  *script;
    char  *parms[10];
    byte   unused[24];
};

struct spawn_s {
    const char *classname;
    spawn_t     spawn;     // null until the class's code exists: the class is unknown
    int         class_id;  // -1: no class statics
};

#define FOFS(member) static_cast<int>(offsetof(edict_s, member))
#define STOFS(member) static_cast<int>(offsetof(spawntemp_s, member))

extern spawntemp_s   st;
extern const field_s fields[];
// The world's classes, then every name of the class table.
std::span<const spawn_s> G_SpawnTable();
const spawn_s           *G_FindSpawn(const char *classname);  // null: no row names it

// True for a class of the spawn table that is a creature with code.
bool G_IsCreatureClass(const char *classname);
// Copies every key a map can set (but the class name, origin and angles).
void G_CopyMapKeys(const edict_s *from, edict_s *to);
// Makes the entity a world object (g_obj.cpp): the health, mass and material
// the map did not give, its box turned and scaled as its model is, pushed by
// what stands on it unless spawn flag 8 holds it still.
void ObjectInit(edict_s *self, int health, int mass, int material, int solid);
// The morph (spl_morph.cpp): a player's change, the creatures' fades, and the
// creature a morphed chicken turns back into.
void     MorphPlayerToChicken(edict_s *player);
void     MorphFadeOut(edict_s *self);
void     MorphFadeIn(edict_s *self);
void     MorphKeepOriginal(edict_s *creature, edict_s *chicken);
edict_s *MorphSpawnOriginal(edict_s *chicken);

void        SpawnEntities(const char *mapname, const char *entities, const char *spawnpoint, qboolean loadgame);
const char *ED_ParseEdict(const char *data, edict_s *ent);
void        ED_ParseField(const char *key, const char *value, edict_s *ent);

// A key's value as a field row stores it, whoever gives it (a map's text, a
// script's typed value); the row's type says which member is read.
struct fieldvalue_s {
    int         i;     // F_INT, at the row's width
    float       f;     // F_FLOAT, F_ANGLEHACK
    vec3_t      v;     // F_VECTOR
    const char *s;     // F_LSTRING, copied for the level
    byte        c[4];  // F_RGBA, F_RGB
};
const field_s *ED_FindField(const char *key);  // the row of a key, case-blind; null for none

// The range a number key is held to as it is stored, from a map or from a
// script's spawn: its uses multiply it (a health by 10 in a collision, a
// mass by the scale), add it to others and turn it into integers (a scale
// into an eye height, a range into a random distance). A million leaves
// each of them room for a thousandfold; a bit mask keeps every bit. Every
// number row of `fields` has one, each component of a vector held alike.
constexpr double MAP_NUMBER_LIMIT = 1e6;
struct keyrange_s {
    const char *key;
    double      lo, hi;
};
const keyrange_s *ED_KeyRange(const char *key);  // case-blind; null for a key that is no number
// Writes the value into the entity, or the spawn temporaries, by the row;
// false for a row of a type no map or script sets.
bool  ED_StoreField(const field_s *f, edict_s *ent, const fieldvalue_s &value);
char *ED_NewString(const char *text);
void  ED_CallSpawn(edict_s *ent);
void  G_FindTeams();
void  SP_worldspawn(edict_s *ent);
void  CheckCoopTimeout(qboolean been_here_before);
