// The creature service damage and death call that belongs to buoy
// navigation; a creature has no buoy markers to remove.
#include "g_local.h"
#include "g_save.h"

void MG_RemoveBuoyEffects(edict_s *) {}

// Callbacks a saved game may name.
G_CALLBACKS(g_ai, G_CALLBACK(MG_RemoveBuoyEffects));
