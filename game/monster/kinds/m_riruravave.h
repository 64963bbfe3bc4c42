// Riruravave (m_riruravave.cpp, m_riruravave_shots.cpp): the statics
// initialiser and the spawn function that the kind's row of the class table
// names, and his arena barrier's, which the world's spawn table names.
#pragma once

struct edict_s;

void riruravaveStaticsInit();
void SP_monster_riruravave(edict_s *self);
void SP_obj_riruravave_barrier(edict_s *self);
