// The tcheckrik mother (m_mother.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void MotherStaticsInit();
void SP_monster_tcheckrik_mothers(edict_s *self);
