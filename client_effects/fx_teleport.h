// Teleports and the teleport pad (fx_teleport.cpp): the spawners and precache
// functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void PlayerTeleportin(clentity_s *owner, int type, int flags, const vec3_t origin);
void PlayerTeleportout(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTeleportPad(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheTeleport();
