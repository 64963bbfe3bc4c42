// The tcheckrik male and female (m_tcheckrik.cpp): the statics initialiser and
// the spawn functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void TcheckrikStaticsInit();
void SP_monster_tcheckrik_male(edict_s *self);
void SP_monster_tcheckrik_female(edict_s *self);
