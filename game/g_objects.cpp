// What damage needs of the spells before their code arrives: nothing
// reflects.
#include "g_local.h"

qboolean EntReflecting(edict_s *, qboolean, qboolean) { return false; }
