// The seraph overlord (m_seraph_overlord.cpp): the statics initialiser and the
// spawn functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void SeraphOverlordStaticsInit();
void SP_monster_seraph_overlord(edict_s *self);
