// What the player side offers the rest of the game: a client's connection
// and user info, the frame's passes over each player, the spawn points, the
// scoreboard and the intermission, and the status-bar programs.
#pragma once

#include "game/framework/g_edict.h"

qboolean ClientConnect(edict_s *ent, char *userinfo);
void     ClientBegin(edict_s *ent);
void     ClientUserinfoChanged(edict_s *ent, char *userinfo);
void     ClientDisconnect(edict_s *ent);
void     g_ClientThink(edict_s *ent, usercmd_s *cmd);
void     ClientBeginServerFrame(edict_s *ent);
void     ClientEndServerFrame(edict_s *ent);
void     SaveClientData();
void     InitBodyQue();

void SP_info_player_start(edict_s *ent);
void SP_info_player_deathmatch(edict_s *ent);
void SP_info_player_coop(edict_s *ent);
void SP_info_player_intermission(edict_s *ent);

void               DeathmatchScoreboardMessage(edict_s *ent, edict_s *killer, bool write_log);
void               DeathmatchScoreboard(edict_s *ent);
void               Cmd_Score_f(edict_s *ent);
void               BeginIntermission(edict_s *targ);
void               MoveClientToIntermission(edict_s *ent, bool write_log);
extern const char *single_statusbar;
extern const char *dm_statusbar;
