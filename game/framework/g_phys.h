// Physics kinds and the movers, pushers and missiles that run them.
#pragma once

#include "g_records.h"

// Physics option bits.
constexpr unsigned PHF_ROTATIONAL_FRICTION = 0x1;
constexpr unsigned PHF_RESIZE_BOX = 0x2;
constexpr unsigned PHF_FORCEFUL_COLLISION = 0x4;

// Collision flags of HandleCollision.
constexpr int CH_ISBLOCKED = 0x1;  // the mover was stopped
constexpr int CH_STRUCK = 0x2;     // the struck entity is told
constexpr int CH_BOUNCED = 0x4;    // the mover bounced

constexpr float GROUND_NORMAL_Z = 0.7f;  // a surface at least this flat is ground
constexpr int   MASK_GROUND = CONTENTS_SOLID | CONTENTS_WINDOW | CONTENTS_MONSTER_CLIP | CONTENTS_ENTITY;

// Water this deep (to the waist) carries a step entity: it neither falls
// nor finds ground there, and lies still once it stops moving.
constexpr int WATER_DEPTH_CARRIES = 2;

void SP_target_changelevel(edict_s *ent);
void EntityPhysics(edict_s *ent);
void G_RunEntity(edict_s *ent);
void CheckEntityOn(edict_s *ent);
void SetGroundEntFromTrace(edict_s *ent, const trace_s *trace);
void ApplyGravity(edict_s *ent, vec3_t delta);
void ApplyRotationalFriction(edict_s *ent);
void ActivateTriggers(edict_s *ent);
void PhysicsCheckWaterTransition(edict_s *ent);

void MoveEntity_Bounce(edict_s *ent, formtrace_s *form);
void MoveEntity_Slide(edict_s *ent);
void HandleCollision(edict_s *ent, trace_s *trace, const vec3_t delta, int forceful, int flags);
void HandleForcefulCollision(edict_s *ent, edict_s *other, const vec3_t delta, int forceful);
void DoImpactDamage(edict_s *ent, trace_s *trace);
// The velocity along the crease of two planes, keeping the way it was going.
void SlideCreaseVelocity(const vec3_t plane0, const vec3_t plane1, const vec3_t velocity, vec3_t out);

void            EntityPhysics_Push(edict_s *ent);
void            EntityPhysics_ScriptAngular(edict_s *ent);
qboolean        PushEntities(edict_s *pusher, const vec3_t move, const vec3_t amove);
edict_s        *TestEntityPosition(edict_s *ent);
extern edict_s *mobstacle;

void    SV_Physics_Toss(edict_s *ent);
trace_s SV_PushEntity(edict_s *ent, const vec3_t push);
void    SV_Impact(edict_s *ent, trace_s *trace);
void    ClipVelocity(const vec3_t in, const vec3_t normal, vec3_t out, float overbounce);
void    SV_CheckVelocity(edict_s *ent);
void    SV_RunThink(edict_s *ent);

// What every projectile shares, the spells' and the creatures': a shot that
// flies into the sky is gone, and a reflected one leaves at a random angle.
void SkyFly(edict_s *self);
void Create_rand_relect_vect(const vec3_t in, vec3_t out);
