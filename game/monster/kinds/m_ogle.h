// The ogle (m_ogle.cpp): the statics initialiser and the spawn functions that
// the kind's row of the class table names.
#pragma once

struct edict_s;

void OgleStaticsInit();
void SP_monster_ogle(edict_s *self);
