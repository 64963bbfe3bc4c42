// Lightning and the lightning shield (fx_lightning.cpp): the spawners and
// precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXLightningShield(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLightning(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPowerLightning(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheShield();
void PreCacheLightning();
