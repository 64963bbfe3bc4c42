// Whether a target turns spells back: creatures made to, players under the
// reflection shrine, and now and then a player in gold armour.
#include "g_local.h"
#include "g_save.h"

constexpr unsigned SVF_REFLECTS = 0x40;

qboolean EntReflecting(edict_s *ent, qboolean checkmonster, qboolean checkplayer)
{
    if (!ent)
        return false;
    if (checkmonster && (ent->server_flags & (SVF_MONSTER | SVF_REFLECTS)) == (SVF_MONSTER | SVF_REFLECTS))
        return true;
    if (!checkplayer || !ent->client)
        return false;
    const playerinfo_s &pi = ent->client->playerinfo;
    if (level.time < pi.reflect_end)
        return true;
    return pi.persistent.armour_kind == ARMOR_GOLD && pi.persistent.armour_amount != 0 && irand(0, 100) < 30;
}

// Callbacks a saved game may name.
G_CALLBACKS(g_objects, G_CALLBACK(EntReflecting));
