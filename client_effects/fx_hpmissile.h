// The high priestess's spells and her staff (fx_hpmissile.cpp): the spawners
// and precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXHPMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHPStaff(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheHPMissile();
void PreCacheHPStaff();
