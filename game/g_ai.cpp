// The creature service damage and death call that belongs to buoy
// navigation; a creature has no buoy markers to remove.
#include "g_local.h"

void MG_RemoveBuoyEffects(edict_s *) {}
