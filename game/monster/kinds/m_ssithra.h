// The plague ssithra (m_ssithra.cpp): the statics initialiser and the spawn
// functions that the kind's row of the class table names.
#pragma once

struct edict_s;

void SsithraStaticsInit();
void SP_monster_plague_ssithra(edict_s *self);
