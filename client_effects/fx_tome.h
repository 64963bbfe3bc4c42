// The tome of power and the player's torch (fx_tome.cpp): the spawners and
// precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXplayertorch(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTomeOfPower(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheTorch();
