// What damage needs of the spells before their code arrives: nothing
// reflects.
#include "g_local.h"
#include "g_save.h"

qboolean EntReflecting(edict_s *, qboolean, qboolean) { return false; }

// Callbacks a saved game may name.
G_CALLBACKS(g_objects, G_CALLBACK(EntReflecting));
