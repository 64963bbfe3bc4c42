// Blood, a gib's trail and the hit puffs (fx_blood.cpp): the spawners and
// precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void GenericGibTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBlood(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBloodTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLinkedBlood(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXGenericHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXOgleHitPuff(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLightningHit(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheSplat();
void PrecacheOgleHitPuff();
void PreCacheHitPuff();
