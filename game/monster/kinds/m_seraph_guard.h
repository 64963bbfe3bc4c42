// The seraph guard (m_seraph_guard.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void SeraphGuardStaticsInit();
void SP_monster_seraph_guard(edict_s *self);
