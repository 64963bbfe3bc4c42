// The level outside a scene leaves the stage while a cinematic runs and
// comes back after it.
#pragma once

#include "g_edict.h"

void remove_non_cinematic_entites(edict_s *owner);
void reinstate_non_cinematic_entites(edict_s *owner);
