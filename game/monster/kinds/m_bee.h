// The bee (m_bee.cpp): the statics initialiser and the spawn functions that the
// kind's row of the class table names.
#pragma once

struct edict_s;

void BeeStaticsInit();
void SP_monster_bee(edict_s *self);
