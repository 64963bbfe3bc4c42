// The teleport smoke (fx_tportsmoke.cpp): the spawner that its row of the
// effect table names.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXTPortSmoke(clentity_s *owner, int type, int flags, const vec3_t origin);
