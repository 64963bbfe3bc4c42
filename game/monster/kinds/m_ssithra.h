// The plague ssithra (m_ssithra.cpp): the statics initialiser and the spawn
// function that the kind's row of the class table names, and its corpse's,
// which the world's spawn table names.
#pragma once

struct edict_s;

void SsithraStaticsInit();
void SP_monster_plague_ssithra(edict_s *self);
void SP_obj_corpse_ssithra(edict_s *self);
