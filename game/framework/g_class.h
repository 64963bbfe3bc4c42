// Entity classes: one id per class with statics, the class statics record
// (receivers, resources and the hooks a creature kind fills in), and the
// class table whose rows register every class.
#pragma once

#include "g_message.h"

#include <span>

// Class ids: a class's row of the class statics and of the class table.
// 0 and 17 belong to no class.
enum classid_t : int {
    CID_NONE = 0,
    CID_RAT = 1,
    CID_GORGON = 2,
    CID_PLAGUEELF = 3,
    CID_GKROKON = 4,
    CID_FISH = 5,
    CID_OBJECT = 6,
    CID_LIGHT = 7,
    CID_TRIGGER = 8,
    CID_HARPY = 9,
    CID_SPREADER = 10,
    CID_ELFLORD = 11,
    CID_BREAKABLE = 12,
    CID_FUNC_ROTATE = 13,
    CID_FUNC_DOOR = 14,
    CID_CHICKEN = 15,
    CID_PLAGUE_SSITHRA = 16,
    CID_MSSITHRA = 18,
    CID_OGLE = 19,
    CID_SERAPH_OVERLORD = 20,
    CID_SERAPH_GUARD = 21,
    CID_ASSASSIN = 22,
    CID_TELEPORTER = 23,
    CID_HIGHPRIESTESS = 24,
    CID_TCHECKRIK = 25,
    CID_BUTTON = 26,
    CID_BEE = 27,
    CID_ALDWIN = 28,  // the scene characters from here on, but for 29 to 34, 38 and 39
    CID_RIRURAVAVE = 29,
    CID_TRIAL_BEAST = 30,
    CID_IMP = 31,
    CID_LEVER = 32,
    CID_FLAMETHROWER = 33,
    CID_MOTHER = 34,
    CID_C_SSITHRA_VICTIM = 35,
    CID_C_SSITHRA_SCOUT = 36,
    CID_C_VODIVO = 37,
    CID_TRIG_DAMAGE = 38,
    CID_TRIG_PUSH = 39,
    CID_C_ELFLORD = 40,
    CID_C_ZERORAD1 = 41,
    CID_C_ZERORAD2 = 42,
    CID_C_HIGHPRIESTESS = 43,
    CID_C_HIGHPRIESTESS2 = 44,
    CID_C_TOME = 45,
    CID_C_RIRURAVAVE = 46,
    CID_ALDWIN2 = 47,
    CID_ALDWIN3 = 48,
    CID_ALDWIN4 = 49,
    CID_ALDWIN5 = 50,
    CID_ALDWIN6 = 51,
    CID_ALDWIN7 = 52,
    CID_ALDWIN8 = 53,
    CID_ALDWIN9 = 54,
    NUM_CLASSIDS = 55
};

struct classresource_s {
    int                      numAnims;
    const animmove_s *const *animations;  // indexed by the kind's animation id
    int                      modelindex;
    int                      numSounds;
    int                     *sounds;
};

// Hooks a creature kind fills in from its statics initialiser where its
// kind departs from the framework's common rule; null keeps the common rule.
struct classhooks_s {
    qboolean (*find_target)(edict_s *self);   // FindTarget asks this instead of searching itself
    void (*run_blocked)(edict_s *self);       // ai_run calls it after a step toward the goal failed
    qboolean (*check_bottom)(edict_s *self);  // the steps' ground test asks this instead
    qboolean (*check_jump)(edict_s *self);    // the shared jump test asks this instead, past the jump chance
    void (*loaded)(edict_s *self);            // a saved level holding the entity was just loaded
    // A navigation teleport hands the landing point (the origin to stand at)
    // to the kind's own teleport instead of placing the creature there.
    void (*teleport_to)(edict_s *self, const vec3_t spot);
    int head_node;  // the mesh node a beheading takes, 0 none
};

struct classstatics_s {
    msghandler_t     msgReceivers[NUM_MESSAGES];
    void            *unused;
    classresource_s *resInfo;
    classhooks_s     hooks;
    void            *reserved[4];
};

extern classstatics_s classStatics[NUM_CLASSIDS];
extern int            Cid_init[NUM_CLASSIDS];
extern void (*G_classStaticsInits[NUM_CLASSIDS])();

// ---------------------------------------------------------------------------
// The class table (g_classes.cpp): one row per class id, giving its statics
// initialiser and, for creature kinds and scene characters, the class names
// a map places them by with their spawn functions. It fills both
// G_classStaticsInits and the spawn table; the world's own classes keep
// their rows in the spawn table (g_spawn.cpp). A row's null initialiser or
// spawn function stands for code that does not exist yet: such a class is
// reported as unknown when a map places it.

typedef void (*spawn_t)(edict_s *ent);

struct classspawn_s {
    const char *classname;  // null ends the row's list
    spawn_t     spawn;
};

constexpr int MAX_CLASS_SPAWNS = 6;

struct classrow_s {
    int class_id;
    void (*statics)();
    classspawn_s spawns[MAX_CLASS_SPAWNS];
};

std::span<const classrow_s> G_ClassTable();
void                        G_RegisterClassStatics();  // fills G_classStaticsInits from the table
