// Underwater motes, corpse removal, the leader's glow and feet trails
// (fx_trails.cpp): the spawners and precache functions that the family's rows
// of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXWaterParticlesEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXCorpseRemove(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXLeader(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFeetTrail(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheWaterParticles();
