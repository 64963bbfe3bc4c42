// Entity slots: a slot of the entity array initialised, handed out, freed
// now or at the end of the frame, and the array built at game start.
#pragma once

#include "g_edict.h"

void     G_InitEdict(edict_s *e);
edict_s *G_Spawn();
void     G_FreeEdict(edict_s *e);
void     G_SetToFree(edict_s *e);
void     ConstructEntities();
