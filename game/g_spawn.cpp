// Building a level. Parsing the map's entity string and the spawn table come
// with the spawning code; until then a level holds its world entity only.
#include "g_local.h"

#include <cmath>
#include <cstring>

void SpawnEntities(const char *mapname, const char *entities, const char *spawnpoint, qboolean loadgame)
{
    float want = std::floor(skill->value);
    if (want < 0)
        want = 0;
    if (want > 3)
        want = 3;
    if (want != skill->value)
        gi.cvar_forceset("skill", va("%f", want));

    ShutdownScripts(false);
    gi.FreeTags(TAG_LEVEL_MEM);

    // The old level's queues give their nodes back before the slots are
    // wiped.
    if (game.entities_constructed) {
        ClearMessageQueues();
        for (int i = 0; i < game.max_entities; i++)
            if (g_edicts[i].msg_queue.front)
                SLList_Des(&g_edicts[i].msg_queue);
        game.entities_constructed = 0;
    }

    memset(&level, 0, sizeof(level));
    memset(g_edicts, 0, game.max_entities * sizeof(edict_s));
    memset(g_skeletalJoints, 0, sizeof(g_skeletalJoints));
    memset(g_jointNodes, 0, sizeof(g_jointNodes));
    memset(classStatics, 0, sizeof(classStatics));
    memset(Cid_init, 0, sizeof(Cid_init));
    for (int c = 0; c < MAX_CLIENTS; c++)
        level.client_buoy[c] = level.client_last_buoy[c] = -1;

    Q_strncpyz(level.map_name, mapname ? mapname : "", sizeof(level.map_name));
    Q_strncpyz(game.spawn_point, spawnpoint ? spawnpoint : "", sizeof(game.spawn_point));
    for (int i = 0; i < game.max_clients; i++)
        g_edicts[i + 1].client = game.clients + i;

    edict_s *world = &g_edicts[0];
    G_InitEdict(world);
    world->classname = const_cast<char *>("worldspawn");
    world->solid = SOLID_BSP;
    world->movetype = PHYSICSTYPE_PUSH;
    world->entstate.modelindex = 1;  // the world model

    InitBodyQue();
}

void CheckCoopTimeout(qboolean been_here_before)
{
    if (been_here_before)
        gi.cvar_setvalue("sv_cooptimeout", 0);
}
