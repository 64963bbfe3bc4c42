// The polymorph spell and the chicken's feathers (fx_morph.cpp): the spawners
// and precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXMorphMissile(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMorphMissile_initial(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMorphExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXChickenExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMorph();
