// The red rain bow (fx_redrain.cpp): the spawners and precache functions that
// the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXRedRainMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRedRain(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRedRainGlow(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheRedrain();
