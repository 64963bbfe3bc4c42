// What the frame needs of the creatures: the watched client and the
// single-step switch.
#include "g_local.h"

int MonsterAdvanceFrame;

void AI_SetSightClient()
{
    int start = level.watched_client ? G_EntityNumber(level.watched_client) : 0;
    if (start < 0 || start > game.max_clients)
        start = 0;
    int check = start;
    for (int n = 0; n < game.max_clients; n++) {
        check = check % game.max_clients + 1;
        edict_s *ent = &g_edicts[check];
        if (ent->in_use && ent->health > 0 && !(ent->entity_flags & FL_NOTARGET)) {
            level.watched_client = ent;
            return;
        }
    }
    level.watched_client = nullptr;
}
