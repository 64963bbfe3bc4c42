// The plague spreader (m_spreader.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void SpreaderStaticsInit();
void SP_monster_spreader(edict_s *self);
