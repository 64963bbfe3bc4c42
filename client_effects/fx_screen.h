// The view's effects: the remote camera, the quake, shadows and scorch marks
// (fx_screen.cpp): the spawners and precache functions that the family's rows
// of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void FXScorchmark(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXShadow(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRemoteCamera(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXQuake(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheScorch();
void PrecacheShadow();
void PreCacheCrosshair();
