// The shrines' blessings and the shrine ball (fx_shrine.cpp): the spawners
// and precache functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXShrinePlayerEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBlessing(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineLightEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineGhostEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBall(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShrineBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheShrine();
