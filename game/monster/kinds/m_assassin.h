// The assassin (m_assassin.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void AssassinStaticsInit();
void SP_monster_assassin(edict_s *self);
