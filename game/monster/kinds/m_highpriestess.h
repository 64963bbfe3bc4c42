// The high priestess (m_highpriestess.cpp): the statics initialiser and the
// spawn functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void HighPriestessStaticsInit();
void SP_monster_high_priestess(edict_s *self);
