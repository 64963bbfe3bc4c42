// The hellstaff (fx_hellstaff.cpp): the spawners and precache functions that
// the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXHellbolt(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellboltExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellstaffPower(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHellstaffPowerBurn(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheHellstaff();
