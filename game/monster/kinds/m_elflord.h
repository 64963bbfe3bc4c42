// The elf lord (m_elflord.cpp): the statics initialiser and the spawn functions
// that the kind's row of the class table names.
#pragma once

struct edict_s;

void ElflordStaticsInit();
void SP_monster_elflord(edict_s *self);
