// The world's emitters: animated props, sounds, sparks, the magic portal and
// the barrel (fx_emitters.cpp): the spawners and precache functions that the
// family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXGenericSparks(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXAnimate(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSound(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMagicPortal(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBarrelExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheSparks();
void PreCacheFXAnimate();
void PreCachePortal();
void PreCacheObjects();
