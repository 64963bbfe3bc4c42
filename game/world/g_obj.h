// The world objects' own declarations: the object table's row and the
// callbacks the table names, shared by the common set-up (g_obj.cpp) and the
// interactive objects (g_obj_use.cpp).
#pragma once

#include "game/framework/g_records.h"

// Sound channels the props play on.

constexpr byte LOOP_FULL_ATTN3 = 251;  // full volume, attenuation 3

typedef void (*objecthook_t)(edict_s *self);

// One class of props. The box is the one before BboxYawAndScale; health -1
// marks a class that sets itself up without the common part.
struct objectextra_s {
    int          skin = -1, frame = -1;  // -1: the map's
    int          skins = 2;              // how many skins the model has
    unsigned     effect_flags = 0, render_flags = 0;
    objecthook_t prepare = nullptr;  // before the common part
    objecthook_t setup = nullptr;    // after it
};

struct objectclass_s {
    const char   *classname;
    const char   *model;  // null: none (a client animation draws it, or it appears later)
    vec3_t        mins, maxs;
    unsigned      set_flags, clear_flags;  // spawn flags forced before the set-up
    int           health, mass, material, solid;
    objectextra_s x;
};

// The row of a class name; null for a class the table does not hold.
const objectclass_s *FindObjectClass(const char *classname);
// Every row, for the spawn test and the demo map.
int                  NumObjectClasses();
const objectclass_s &ObjectClass(int n);

// A decorative second entity that breaks with the prop: at the prop's origin
// plus `offset`, with its angles and the given model, not solid.
edict_s *SpawnCompanion(edict_s *self, const char *model, const vec3_t offset);

// The hooks of the interactive objects (g_obj_use.cpp).
void barrel_setup(edict_s *self);
void chest1_setup(edict_s *self);
void cog1_setup(edict_s *self);
void dying_elf_setup(edict_s *self);
void seasonglobe_setup(edict_s *self);
void lever_setup(edict_s *self);
void cactus_setup(edict_s *self);
void cactus4_setup(edict_s *self);
void hivepriestesssymbol_setup(edict_s *self);
void tomb_setup(edict_s *self);
void tcheckrik_setup(edict_s *self);
void spellbook_setup(edict_s *self);
void statue_tchecktrik_bust_setup(edict_s *self);
void statue_sithraguard_setup(edict_s *self);
void ironmaiden_setup(edict_s *self);
void biotank_setup(edict_s *self);
void hangingdude_setup(edict_s *self);
void hanging_ogle_setup(edict_s *self);
void larva_setup(edict_s *self);
void shrine_setup(edict_s *self);
