// The module's frame and entry, entity allocation, saves, commands and the
// services of creatures, scenes and players the frame calls.
#pragma once

#include "g_records.h"

void     InitGame();
void     ShutdownGame();
void     G_RunFrame();
void     ClientEndServerFrames();
void     CheckDMRules();
void     EndDMLevel();
edict_s *CreateTargetChangeLevel(const char *map);
void     ExitLevel();
// False for a level name that could end its quoted argument or start
// another command.
bool G_LevelNameSafe(const char *name);
void Load_Strings();
void CheckContinuousAutomaticEffects(edict_s *self);

// Entity allocation.
void     G_InitEdict(edict_s *e);
edict_s *G_Spawn();
void     G_FreeEdict(edict_s *e);
void     G_SetToFree(edict_s *e);
void     ConstructEntities();

// Resource managers and skeletons.
extern const int numJointsInSkeleton[NUM_SKELETONS];
void             G_InitResourceManagers();
void             G_ReleaseResourceManagers();
int              G_CreateSkeleton(int type);
void             G_FreeSkeleton(int root);
qboolean         G_SetJointAngVel(int joint, int axis, float angle, float speed);
float            G_GetJointAngle(int joint, int axis);
void             G_UpdateSkeletons();

qboolean WriteGame(const char *filename, qboolean autosave);
qboolean ReadGame(const char *filename);
qboolean WriteLevel(const char *filename);
qboolean ReadLevel(const char *filename);
qboolean CheckSavedGame(const char *game_path, const char *level_path, const char *map);
void     ClientCommand(edict_s *ent);
// g_cmds.cpp: chat, inventory use and weapon cycling (also the library's callbacks).
void     Cmd_Say_f(edict_s *ent, bool team, bool whole_line);
qboolean CheckFlood(edict_s *ent);
void     Cmd_Use_f(edict_s *ent, const char *name);
void     Cmd_WeapPrev_f(edict_s *ent);
// p_hud.cpp: the scoreboard and the intermission.
void DeathmatchScoreboardMessage(edict_s *ent, edict_s *killer, bool write_log);
void DeathmatchScoreboard(edict_s *ent);
void Cmd_Score_f(edict_s *ent);
void MoveClientToIntermission(edict_s *ent, bool write_log);
void ServerCommand();
// True when an address text ("a.b.c.d:port") may not connect (g_svcmds.cpp).
qboolean SV_FilterPacket(const char *from);
void     SV_ClearIPFilters();

// Services of the creatures, scripted scenes and the player the frame calls.
extern int MonsterAdvanceFrame;
void       AI_SetSightClient();
void       ProcessScripts();
void       ShutdownScripts(qboolean complete);
void       SP_script_runner(edict_s *self);
// The level outside a scene leaves the stage while a cinematic runs and
// comes back after it (g_cinematic.cpp); a scene character takes on a
// player's looks.
void     remove_non_cinematic_entites(edict_s *owner);
void     reinstate_non_cinematic_entites(edict_s *owner);
void     c_swapplayer(edict_s *player, edict_s *character);
void     SP_character(edict_s *self);                                   // every scene-character class
void     Use_Multi(edict_s *self, edict_s *other, edict_s *activator);  // a trigger's use: it fires
void     ClientBeginServerFrame(edict_s *ent);
void     ClientEndServerFrame(edict_s *ent);
void     BeginIntermission(edict_s *targ);
void     InitBodyQue();
qboolean ClientConnect(edict_s *ent, char *userinfo);
void     ClientBegin(edict_s *ent);
void     ClientUserinfoChanged(edict_s *ent, char *userinfo);
void     ClientDisconnect(edict_s *ent);
void     g_ClientThink(edict_s *ent, usercmd_s *cmd);
void     SaveClientData();
qboolean OnSameTeam(edict_s *ent1, edict_s *ent2);
// The player's spawn points.
void               SP_info_player_start(edict_s *ent);
void               SP_info_player_deathmatch(edict_s *ent);
void               SP_info_player_coop(edict_s *ent);
void               SP_info_player_intermission(edict_s *ent);
extern const char *single_statusbar;
extern const char *dm_statusbar;
