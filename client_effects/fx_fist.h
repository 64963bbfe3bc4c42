// The flying fist (fx_fist.cpp): the spawners and precache functions that the
// family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXFlyingFist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlyingFistExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheFist();
