// The harpy (m_harpy.cpp): the statics initialiser and the spawn functions that
// the kind's row of the class table names.
#pragma once

struct edict_s;

void HarpyStaticsInit();
void SP_monster_harpy(edict_s *self);
