// The imp (m_imp.cpp): the statics initialiser and the spawn functions that the
// kind's row of the class table names.
#pragma once

struct edict_s;

void ImpStaticsInit();
void SP_monster_imp(edict_s *self);
