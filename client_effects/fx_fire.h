// Fire, flame jets, flare-ups, smoke, dust and mist (fx_fire.cpp): the
// spawners and precache functions that the family's rows of the effect table
// name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXflametest(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPlagueMist(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPlagueMistExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDustPuffOnGround(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFire(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDust(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXEnvSmoke(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFireOnEntity(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlareup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFlamethrower(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMist();
void PreCacheRockchunks();
void PreCacheSmoke();
void PreCacheFlareup();
