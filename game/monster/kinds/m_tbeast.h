// The trial beast (m_tbeast.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void TBeastStaticsInit();
void SP_monster_trial_beast(edict_s *self);
