// The staff (fx_staff.cpp): the spawners and precache functions that the
// family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXStaff(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXStaffCreate(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXStaffCreatePoof(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXStaffRemove(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXStaffStrike(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheStaff();
void PreCacheStaffHit();
