// Water: splashes, ripples, wakes, bubbles, fountains, waterfalls and drips
// (fx_water.cpp): the spawners and precache functions that the family's rows
// of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void WaterSplash(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterEntrySplash(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterRipplesEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterWake(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBubbler(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXFountain(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWaterfallBase(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDripper(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXBubbleEffect(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXRandWaterBubble(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheWaterSplash();
void PreCacheRipples();
void PreCacheWake();
void PreCacheBubbler();
void PreCacheDripper();
