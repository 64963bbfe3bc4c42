// A client's game commands (chat, inventory use, weapon cycling, the
// cheats), which the player library also calls back, and the team test.
#pragma once

#include "g_edict.h"

void     ClientCommand(edict_s *ent);
void     Cmd_Say_f(edict_s *ent, bool team, bool whole_line);
qboolean CheckFlood(edict_s *ent);
void     Cmd_Use_f(edict_s *ent, const char *name);
void     Cmd_WeapPrev_f(edict_s *ent);
qboolean OnSameTeam(edict_s *ent1, edict_s *ent2);
