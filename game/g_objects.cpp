// What damage needs of debris, breakable brushes and reflecting entities:
// a destroyed thing goes away, nothing reflects.
#include "g_local.h"

void BecomeDebris(edict_s *self) { G_SetToFree(self); }

void KillBrush(edict_s *targ, edict_s *, edict_s *attacker, int)
{
    G_UseTargets(targ, attacker);
    G_SetToFree(targ);
}

qboolean EntReflecting(edict_s *, qboolean, qboolean) { return false; }
