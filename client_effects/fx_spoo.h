// The gkrokon's spoo (fx_spoo.cpp): the spawners and precache functions that
// the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXSpoo(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpooSplat(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheSpoo();
