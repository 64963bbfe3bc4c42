// The plague elf and the palace guards (m_plagueelf.cpp,
// m_plagueelf_voices.cpp): the statics initialiser and the spawn functions that
// the kind's row of the class table names.
#pragma once

struct edict_s;

void PlagueElfStaticsInit();
void SP_monster_plagueElf(edict_s *self);
void SP_monster_palace_plague_guard(edict_s *self);
void SP_monster_palace_plague_guard_invisible(edict_s *self);
