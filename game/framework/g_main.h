// The game's entry and frame: start-up and shut-down, one server frame, the
// deathmatch rules and the change to the next level.
#pragma once

#include "g_edict.h"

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
