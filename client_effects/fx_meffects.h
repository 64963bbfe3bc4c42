// The creature dispatcher (effect FX_M_EFFECTS): its spawner and precache
// function for the effect table, its model slots and the pieces the
// sub-effects build from. Its kinds' table (MEffectsSubtypes,
// fx_meffects.cpp) names the sub-effects of every file.
#pragma once

#include "fx_local.h"

void FXMEffects(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheMEffects();

constexpr int   NUM_MEFFECTS_MODELS = 32;
extern model_s *MEffectsModels[NUM_MEFFECTS_MODELS];

// A line sprite from start to end, its width at both ends `scale`.
void MSetLine(client_entity_s *e, const vec3_t start, const vec3_t end);
void MSetLineEnd(client_entity_s *e, const vec3_t end);
// Removes a fading segment once faint or thin; otherwise thins it by 0.15.
int FXMShrinkUpdate15(client_entity_s *self, clentity_s *owner);
// Pieces flung from the owner along `direction`, all but the last lasting
// 1500 ms, drawn with model slot `slot`.
void FXMBurst(clentity_s *owner, const vec3_t direction, int slot);

// The sub-effects of fx_mcreatures.cpp.
void FXImpFireBall(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXImpFireBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXCWStarsSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXBuoySub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXBuoyPathSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXMMoBlurSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXAssDaggerSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXUnderWaterWakeSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXQuakeRingSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXGroundAttackSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);

// The ssithras' sub-effects of fx_mssithra.cpp.
void FXMSsithraExplodeSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXMSsithraArrowSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
void FXMSsithraArrowChargeSub(clentity_s *owner, int type, int flags, const vec3_t origin, const vec3_t vec);
