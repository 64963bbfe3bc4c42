// Debris and severed body parts (fx_debris.cpp): the spawners and precache
// functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXDebris(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFleshDebris(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBodyPart(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheDebris();
