// The gkrokon (m_gkrokon.cpp): the statics initialiser and the spawn functions
// that the kind's row of the class table names.
#pragma once

struct edict_s;

void GkrokonStaticsInit();
void SP_monster_gkrokon(edict_s *self);
