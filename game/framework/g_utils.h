// Entity search, targets and the aim, view, hit-location and decal helpers
// every part of the game calls.
#pragma once

#include "g_records.h"

edict_s    *G_Find(edict_s *from, int fieldofs, const char *match);
edict_s    *findinbounds(edict_s *from, const vec3_t mins, const vec3_t maxs);
edict_s    *findradius(edict_s *from, const vec3_t org, float rad);
edict_s    *oldfindradius(edict_s *from, const vec3_t org, float rad);
edict_s    *findinblocking(edict_s *from, edict_s *checkent);
edict_s    *G_PickTarget(const char *targetname);
void        G_UseTargets(edict_s *ent, edict_s *activator);
void        Think_Delay(edict_s *ent);
qboolean    PossessCorrectItem(edict_s *ent, item_s *item);
void        G_SetMovedir(vec3_t angles, vec3_t movedir);
float       vectoyaw(const vec3_t vec);
const char *vtos(const vec3_t v);
void        G_ProjectSource(const vec3_t point, const vec3_t distance, const vec3_t forward, const vec3_t right,
                            vec3_t result);
void        G_TouchTriggers(edict_s *ent);
qboolean    KillBox(edict_s *ent);
void        G_LinkMissile(edict_s *ent);

// ---------------------------------------------------------------------------
// Aim, view and animation utilities; hit locations; decals

enum HitLocation_t {
    hl_NonSpecific = 0,
    hl_Head,
    hl_TorsoFront,
    hl_TorsoBack,
    hl_ArmUpperLeft,
    hl_ArmLowerLeft,
    hl_ArmUpperRight,
    hl_ArmLowerRight,
    hl_LegUpperLeft,
    hl_LegLowerLeft,
    hl_LegUpperRight,
    hl_LegLowerRight,
    hl_BipedPoints,
    hl_WingedPoints,
    hl_extra14,
    hl_extra15,
    hl_MeleeHit,
};
extern const char *const HitLocName[17];
// Added to a hit location: the blow may sever the part it strikes.
constexpr int HL_SEVERING = hl_MeleeHit;
// The highest location a wound receiver takes once HL_SEVERING is stripped;
// those past the limbs strike no part of their own.
constexpr int HL_LAST = 17;

void     GetEdictCenter(const edict_s *ent, vec3_t out);
void     SetAnim(edict_s *self, int anim);
bool     PlayingAnim(const edict_s *self, int anim);  // its class's move `anim` is the current one
qboolean ThinkTime(const edict_s *ent);
qboolean ok_to_autotarget(edict_s *shooter, edict_s *target);
edict_s *FindNearestVisibleActorInFrustum(edict_s *finder, const vec3_t angles, float nearDist, float farDist,
                                          float h_fov, float v_fov, int flags, const vec3_t LOSStartPos,
                                          const vec3_t bbMin, const vec3_t bbMax);
edict_s *FindSpellTargetInRadius(edict_s *searchent, float radius, const vec3_t searchpos, const vec3_t mins,
                                 const vec3_t maxs);
void     CalculatePIV(edict_s *player);
void     CalculateKnockBack(const vec3_t dir, float knockback, int flags, int mass, vec3_t vel);
void     PostKnockBack(edict_s *target, const vec3_t dir, float knockback, int flags);
void     GetAimVelocity(edict_s *enemy, const vec3_t org, float speed, const vec3_t AimAngles, vec3_t out);
qboolean IsDecalApplicable(edict_s *owner, edict_s *target, const vec3_t origin, surface_s *surface,
                           const vec3_t normal, vec3_t planeDir);
int      T_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point);
int      MG_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point, const vec3_t dir);
float    NormalizeAngle(float angle);
float    AddNormalizedAngles(float a, float b);

// Knock-back flag: doubled, and lifted a quarter more.
constexpr int KNOCKBACK_HEAVY = 0x8;
