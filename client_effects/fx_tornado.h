// The tornado (fx_tornado.cpp): the spawners and precache functions that the
// family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXTornado(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTornadoBall(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTornadoBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheTorn();
