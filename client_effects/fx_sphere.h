// The sphere of annihilation (fx_sphere.cpp): the spawners and precache
// functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXSphereOfAnnihilation(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSphereOfAnnihilationGlowballs(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSphereOfAnnihilationExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSphereOfAnnihilationPower(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXSpherePlayerExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheSphere();
