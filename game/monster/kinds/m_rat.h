// The rat and the giant rat (m_rat.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void RatStaticsInit();
void SP_monster_rat(edict_s *self);
void SP_monster_rat_giant(edict_s *self);
