// Riruravave (m_riruravave.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void riruravaveStaticsInit();
void SP_monster_riruravave(edict_s *self);
