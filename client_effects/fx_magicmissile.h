// The magic missile, the blast and the meteor barrier (fx_magicmissile.cpp):
// the spawners and precache functions that the family's rows of the effect
// table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXMeteorBarrier(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMeteorBarrierTravel(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMeteorBarrierExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicMissileExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBlast(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMeteor();
void PreCacheArray();
