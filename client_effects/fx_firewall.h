// The fire wall and burning hands (fx_firewall.cpp): the spawners and
// precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXFireWave(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFireWaveWorm(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFireBurst(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFireHands(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheWall();
