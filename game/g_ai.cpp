// The creature services damage and death call that belong to buoy
// navigation and corpse settling; a creature has no buoy markers to remove
// and its corpse settles where it falls.
#include "g_local.h"

void MG_RemoveBuoyEffects(edict_s *) {}

void MG_PostDeathThink(edict_s *) {}
