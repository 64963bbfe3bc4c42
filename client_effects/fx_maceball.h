// The mace balls and the ripper (fx_maceball.cpp): the spawners and precache
// functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXMaceball(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMaceballBounce(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXMaceballExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRipperExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMaceball();
