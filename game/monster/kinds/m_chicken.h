// The chicken (m_chicken.cpp): the statics initialiser and the spawn functions
// that the kind's row of the class table names.
#pragma once

struct edict_s;

void ChickenStaticsInit();
void SP_monster_chicken(edict_s *self);
