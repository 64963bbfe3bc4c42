// The gorgon (m_gorgon.cpp): the statics initialiser and the spawn functions
// that the kind's row of the class table names.
#pragma once

struct edict_s;

void GorgonStaticsInit();
void SP_monster_gorgon(edict_s *self);
void SP_monster_gorgon_leader(edict_s *self);
