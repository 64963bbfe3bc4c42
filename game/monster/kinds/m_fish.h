// The fish (m_fish.cpp): the statics initialiser and the spawn functions that
// the kind's row of the class table names.
#pragma once

struct edict_s;

void FishStaticsInit();
void SP_monster_fish(edict_s *self);
