// The world's own entity families: objects, breakable brushes, emitters,
// lights, shrines, teleporters, ambient sounds, water, ropes and plain map
// entities.
#pragma once

#include "game/framework/g_combat.h"  // EntReflecting, which the creatures ask too
#include "game/framework/g_message.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"  // ObjectInit, which the creatures use too

// World objects (g_obj.cpp, g_obj_use.cpp), breakable brushes and
// environment emitters (g_breakable.cpp).
// Turns the box by the entity's angles, as its model is turned, and scales it.
void BboxYawAndScale(edict_s *self);
void SpawnClientAnim(edict_s *self, byte kind, const char *sound);
void DefaultObjectDieHandler(edict_s *self, qmessage_s *msg);
void ObjectStaticsInit();
void LeverStaticsInit();
void BBrushStaticsInit();
void SP_object(edict_s *self);  // every class of the object table
void SP_breakable_brush(edict_s *self);
void SP_env_dust(edict_s *self);
void SP_env_muck(edict_s *self);
void SP_env_smoke(edict_s *self);

// Lights, fixtures and fires (g_light.cpp).
void SP_light(edict_s *self);
void SP_light_fixture(edict_s *self);  // every light_* class with a model or a client animation
void SP_env_fire(edict_s *self);
void SP_env_sun1(edict_s *self);
void LightStaticsInit();
// A flame at a point, with the touch entity that burns players standing in it.
void     SpawnFlame(edict_s *self, const vec3_t point);
edict_s *create_fire_touch(edict_s *fire, const vec3_t point);

// Shrines (g_shrine.cpp): every shrine_* class, and the player's side of
// their blessings: the kneeling animation's action, the random shrine's look,
// and the lasting looks put out at death and lit again at a respawn.
void SP_shrine(edict_s *self);
void PlayerRandomShrineEffect(edict_s *player, int kind);
void PlayerKillShrineFX(edict_s *player);
void PlayerRestartShrineFX(edict_s *player);

// Teleporters, their destinations and the magic portal (g_teleport.cpp).
void SP_misc_teleporter(edict_s *self);
void SP_misc_teleporter_dest(edict_s *self);
void SP_misc_magic_portal(edict_s *self);
void TeleporterStaticsInit();
void teleporter_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);

// Ambient sounds, the remote camera and the fire sparker (g_ambient.cpp).
void SP_sound_ambient_silverspring(edict_s *self);
void SP_sound_ambient_swampcanyon(edict_s *self);
void SP_sound_ambient_andoria(edict_s *self);
void SP_sound_ambient_hive(edict_s *self);
void SP_sound_ambient_mine(edict_s *self);
void SP_sound_ambient_cloudfortress(edict_s *self);
void SP_misc_remote_camera(edict_s *self);
void SP_misc_fire_sparker(edict_s *self);

// Water and environment objects and the flag (g_water.cpp).
void SP_env_water_drip(edict_s *self);
void SP_env_water_fountain(edict_s *self);
void SP_env_waterfall_base(edict_s *self);
void SP_env_mist(edict_s *self);
void SP_env_bubbler(edict_s *self);
void SP_misc_flag(edict_s *self);

// Ropes and the hanging chicken (g_rope.cpp); the player's hold on a rope
// is p_rope.cpp's.
void SP_obj_rope(edict_s *self);
bool IsPlainRope(const edict_s *rope);  // a rope a player can take

// Plain map entities (g_misc.cpp).
void SP_info_null(edict_s *self);  // also func_group
void SP_info_notnull(edict_s *self);
void SP_point_combat(edict_s *self);
void SP_func_wall(edict_s *self);
void SP_func_object(edict_s *self);
void SP_item_spitter(edict_s *self);
void misc_update_spawner(edict_s *self);
void path_corner_touch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf);
