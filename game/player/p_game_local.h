// What the game's player files share: the bridge to the library's record,
// spawning and the per-frame player passes.
#pragma once

#include "p_player.h"
#include "game/framework/g_records.h"
#include "qcommon/fx_ids.h"

// p_info.cpp
void InitPlayerinfo(edict_s *ent);
void SetupPlayerinfo(edict_s *ent);
void WritePlayerinfo(edict_s *ent);
void SetupPlayerinfo_effects(edict_s *ent);
void WritePlayerinfo_effects(edict_s *ent);
int  G_irand(playerinfo_s *pi, int low, int high);
int  G_set_looping_sound(edict_s *ent, int sound);

// g_shrine.cpp
void G_PlayerActionShrineEffect(playerinfo_s *pi);

// p_client.cpp
void InitClientPersistant(edict_s *ent);
void InitClientResp(gameclient_s *client);
void FetchClientEntData(edict_s *ent);
int  SexedSoundIndex(edict_s *ent, const char *name);
void ClientSetSkinType(edict_s *ent, const char *skin);
void ClientBeginDeathmatch(edict_s *ent);
// Whether a skin text is a model folder and a skin name of plain characters.
bool ValidSkinName(const char *skin);

// p_spawn.cpp
void     PutClientInServer(edict_s *ent);
void     SpawnInitialPlayerEffects(edict_s *ent);
void     player_leader_effect();
void     GiveLevelItems(edict_s *ent);
void     respawn(edict_s *ent);
void     CopyToBodyQue(edict_s *ent);
void     SelectSpawnPoint(edict_s *ent, vec3_t origin, vec3_t angles);
edict_s *SelectFarthestDeathmatchSpawnPoint();
edict_s *SelectCoopSpawnPoint(edict_s *ent);
float    PlayersRangeFromSpot(edict_s *spot);

// The player's box.
extern const vec3_t player_mins, player_maxs;

// The movement the library asked for in the last frame is the movement the
// commands get; this is the trace the movement code uses.
void PM_trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *out);

// p_view.cpp
void P_WorldEffects();
void P_DamageFeedback(edict_s *ent);
void PlayerTimerUpdate(edict_s *ent);
// The player state's block for client prediction, from the playerinfo record.
void FillPredictionBlock(edict_s *ent);

// p_death.cpp
void player_pain(edict_s *self, edict_s *other, float kick, int damage);
void player_make_gib(edict_s *self, edict_s *attacker);
void ClientObituary(edict_s *self, edict_s *inflictor, edict_s *attacker);
void player_body_die(edict_s *body, edict_s *inflictor, edict_s *attacker, int damage, vec3_t point);
void player_decap(edict_s *self, edict_s *attacker);
void player_dropweapon(edict_s *self, int damage, int bits);
// Hides a node still drawn and adds its bit; 0 when it was gone already.
int      canthrownode_player(edict_s *self, int node, int *bits);
edict_s *SpawnBleeder(edict_s *self, edict_s *attacker, const vec3_t direction, const vec3_t offset);
void     BleederThink(edict_s *bleeder);

// p_rope.cpp: the library's rope hooks.
int  G_PlayerActionCheckRopeGrab(playerinfo_s *pi, float);
void G_PlayerClimbingMoveFunc(playerinfo_s *pi, float distance, float, float);
int  G_PlayerActionCheckRopeMove(playerinfo_s *pi);
int  G_BranchLwrClimbing(playerinfo_s *pi);

// p_fall.cpp: the library's falling-damage hook.
void G_PlayerFallingDamage(playerinfo_s *pi, float amount);

// p_hud.cpp
void  G_SetStats(edict_s *ent);
short GetShrineTime(float end_time);  // whole seconds left, rounded up

// Client-effect flags the player code sends.
constexpr int CEF_OWNERS_ORIGIN = 0x1, CEF_BROADCAST = 0x2;

// Obituary-channel messages.
constexpr short GM_ENTERED = 132, GM_LEFT = 136;
