// Spell hands, the spell change and the ring of repulsion
// (fx_spellhands.cpp): the spawners and precache functions that the family's
// rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXBlueRing(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpellHands(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpellChange(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheBluering();
void PreCacheHands();
