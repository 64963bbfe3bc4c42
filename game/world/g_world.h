// The world's working parts: the mover core every brush mover travels with,
// the movers themselves, triggers, field triggers and targets. Spawn
// functions are reached through the spawn table; the callbacks named here are
// the ones other classes (elevators, secret doors, tests) call directly.
#pragma once

#include "game/framework/g_message.h"
#include "game/framework/g_records.h"

// Sound channel of brush movers, and their attenuation.

// Means of death of crushing movers and of hurting fields.

// ---------------------------------------------------------------------------
// Mover core (g_func.cpp)

void Move_Calc(edict_s *ent, const vec3_t dest, thinkcb_t endfunc);
// The axis a rotating mover turns about, from its spawn flags.
void G_SetRotationAxis(edict_s *ent, int z_flag, int x_flag);
// The suspend and resume message receivers of doors and rotators.
void mover_suspend(edict_s *self, qmessage_s *msg);
void mover_unsuspend(edict_s *self, qmessage_s *msg);
void AngleMove_Calc(edict_s *ent, thinkcb_t endfunc);
void TrainAngleMove_Calc(edict_s *ent, edict_s *corner, const vec3_t dest);
void plat_CalcAcceleratedMove(moverinfo_s *m);
void plat_Accelerate(moverinfo_s *m);

// The sound rule of all movers: only a team's first member is heard.
void Mover_StartSound(edict_s *ent);
void Mover_StopSound(edict_s *ent);
// "sounds" key of doors, platforms and secret doors.
void Mover_DoorSounds(edict_s *ent);
// The brush model named by the map, its box and the brush centre; false
// (and the entity freed, with a message) when the map named none.
bool Mover_SetBrushModel(edict_s *ent);
// The common copies of the map keys into the mover record.
void Mover_CopyKeys(edict_s *ent);
// A blocking creature that is not a player or a boss is destroyed outright.
bool Mover_CrushCreature(edict_s *mover, edict_s *other);

void SP_func_plat(edict_s *ent);
void SP_func_button(edict_s *ent);
void SP_func_areaportal(edict_s *ent);
void plat_go_up(edict_s *ent);
void plat_go_down(edict_s *ent);

// ---------------------------------------------------------------------------
// Doors (g_func_door.cpp)

void SP_func_door(edict_s *ent);
void SP_func_door_rotating(edict_s *ent);
void SP_func_water(edict_s *ent);
void door_use(edict_s *self, edict_s *other, edict_s *activator);
void door_killed(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, vec3_t point);
void door_touch(edict_s *self, trace_s *trace);
// A door with health can be shot open; else one with a name and a message
// shows it when touched.
void door_shootable_or_message(edict_s *ent);
void door_use_areaportals(edict_s *self, bool open);
bool smart_door_side_check(edict_s *door, edict_s *activator);
void FuncDoorStaticsInit();

// ---------------------------------------------------------------------------
// Trains, rotators, secret doors, timers, the creature spawner and path
// corners (g_func_train.cpp, g_func_misc.cpp)

void SP_func_train(edict_s *ent);
void SP_path_corner(edict_s *ent);
void SP_func_rotating(edict_s *ent);
void SP_func_door_secret(edict_s *ent);
void SP_func_timer(edict_s *ent);
void SP_func_monsterspawner(edict_s *ent);
void SP_character_sidhe_guard(edict_s *ent);
void train_resume(edict_s *self);
void train_use(edict_s *self, edict_s *other, edict_s *activator);
void FuncRotateStaticsInit();

constexpr int            NUM_SPAWNER_STYLES = 29;
extern const char *const MonsterSpawnerClassname[NUM_SPAWNER_STYLES];
extern const int         CIDForSpawnerStyle[NUM_SPAWNER_STYLES];

// ---------------------------------------------------------------------------
// Triggers (g_trigger.cpp) and field triggers (g_trigger_field.cpp)

void InitTrigger(edict_s *self);
void Use_Multi(edict_s *self, edict_s *other, edict_s *activator);  // a trigger's use: it fires
void TriggerActivated(edict_s *self);

void SP_trigger_multiple(edict_s *ent);
void SP_trigger_once(edict_s *ent);
void SP_trigger_relay(edict_s *ent);
void SP_trigger_counter(edict_s *ent);
void SP_trigger_always(edict_s *ent);
void SP_trigger_playerusepuzzle(edict_s *ent);
void SP_trigger_playerpushbutton(edict_s *ent);
void SP_trigger_playerpushlever(edict_s *ent);
void SP_trigger_elevator(edict_s *ent);
void SP_trigger_Deactivate(edict_s *ent);
void SP_trigger_Activate(edict_s *ent);
void SP_choose_CDTrack(edict_s *ent);
void SP_trigger_quit_to_menu(edict_s *ent);
void SP_trigger_lightning(edict_s *ent);
void SP_trigger_quake(edict_s *ent);
void SP_trigger_farclip(edict_s *ent);
void SP_trigger_endgame(edict_s *ent);
void SP_trigger_puzzle(edict_s *ent);
void SP_trigger_mappercentage(edict_s *ent);
void SP_trigger_fogdensity(edict_s *ent);
void SP_trigger_mission_give(edict_s *ent);  // g_mission.cpp
void SP_trigger_mission_take(edict_s *ent);
// A cooperative player's objectives become the level's, once its mission
// triggers have given any: on joining, on coming back from death.
void G_TakeLevelObjectives(gameclient_s *client);
void TriggerStaticsInit();

void SP_trigger_push(edict_s *ent);
void SP_trigger_Damage(edict_s *ent);
void SP_trigger_Gravity(edict_s *ent);
void SP_trigger_MonsterJump(edict_s *ent);
void SP_flamethrower(edict_s *ent);
void SP_trigger_goto_buoy(edict_s *ent);
void InitField(edict_s *self);  // an invisible volume acting on what touches it
void SP_info_buoy(edict_s *ent);
void TrigPushStaticsInit();
void TrigDamageStaticsInit();
void FlameThrowerStaticsInit();

// ---------------------------------------------------------------------------
// Targets (g_target.cpp)

void SP_target_explosion(edict_s *ent);
void SP_target_crosslevel_trigger(edict_s *ent);
void SP_target_crosslevel_target(edict_s *ent);
void SP_target_lightramp(edict_s *ent);
void SP_target_earthquake(edict_s *ent);

// Fills the class-statics initialisers of the world's classes.
void ButtonStaticsInit();
