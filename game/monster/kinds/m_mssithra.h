// The mutant ssithra (m_mssithra.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void MssithraStaticsInit();
void SP_monster_mssithra(edict_s *self);
