// Starting a game and a level: the least of it the server needs until the
// level-start code (level strings, saved levels, the map commands) arrives.
#include "server.h"

#include <cstdlib>
#include <cstring>

void SV_InitGame()
{
    if (svs.initialized)
        SV_Shutdown("Server restarted\n", true);

    Cvar_GetLatchedVars();
    svs.initialized = true;

    if (Cvar_VariableValue("coop") && Cvar_VariableValue("deathmatch")) {
        Com_Printf("Deathmatch and Coop both set, disabling Coop\n");
        Cvar_FullSet("coop", "0", CVAR_SERVERINFO | CVAR_LATCH);
    }
    if (dedicated && dedicated->value && !Cvar_VariableValue("coop"))
        Cvar_FullSet("deathmatch", "1", CVAR_SERVERINFO | CVAR_LATCH);

    if (Cvar_VariableValue("deathmatch")) {
        if (sv_maxclients->value <= 1)
            Cvar_FullSet("maxclients", "8", CVAR_SERVERINFO | CVAR_LATCH);
        else if (sv_maxclients->value > MAX_CLIENTS)
            Cvar_FullSet("maxclients", va("%i", MAX_CLIENTS), CVAR_SERVERINFO | CVAR_LATCH);
    } else if (Cvar_VariableValue("coop")) {
        if (sv_maxclients->value < 1 || sv_maxclients->value > 4)
            Cvar_FullSet("maxclients", "4", CVAR_SERVERINFO | CVAR_LATCH);
    } else {
        Cvar_FullSet("maxclients", "1", CVAR_SERVERINFO | CVAR_LATCH);
    }

    int clients = static_cast<int>(sv_maxclients->value);
    svs.spawn_count = rand();
    svs.clients = static_cast<svclient_s *>(Z_Malloc(static_cast<int>(sizeof(svclient_s)) * clients));
    svs.num_client_entities = clients * ENTITIES_PER_CLIENT;
    svs.client_entities =
        static_cast<entstate_s *>(Z_Malloc(static_cast<int>(sizeof(entstate_s)) * svs.num_client_entities));

    NET_Config(clients > 1);
    svs.last_heartbeat = -99999;

    SV_InitGameProgs();

    for (int i = 0; i < clients; i++) {
        edict_s *ent = EDICT_NUM(i + 1);
        ent->entstate.entity_number = static_cast<short>(i + 1);
        svs.clients[i].edict = ent;
        memset(&svs.clients[i].last_cmd, 0, sizeof(svs.clients[i].last_cmd));
    }
}

static void SV_CreateBaseline()
{
    for (int e = 1; e < ge->entity_count && e < MAX_NETWORKABLE_EDICTS; e++) {
        edict_s *svent = EDICT_NUM(e);
        if (!svent->in_use)
            continue;
        if (!svent->entstate.modelindex && !svent->entstate.loop_sound && !svent->entstate.effect_flags)
            continue;
        svent->entstate.entity_number = static_cast<short>(e);
        VectorCopy(svent->entstate.origin, svent->entstate.prev_origin);
        sv.baselines[e] = svent->entstate;
    }
}

void SV_SpawnServer(const char *server, const char *spawnpoint, int serverstate, qboolean attractloop,
                    qboolean loadgame)
{
    if (attractloop)
        Cvar_Set("paused", "0");

    Com_ColourPrintf(PRINT_BANNER_COLOUR, "Initializing server... \n");
    Com_DPrintf("SpawnServer: %s\n", server);
    if (sv.demo_file)
        fclose(sv.demo_file);
    Cvar_Set("server_machine", "1");

    svs.spawn_count++;
    sv.state = ss_dead;
    Com_SetServerState(sv.state);

    memset(&sv, 0, sizeof(sv));
    svs.real_time = 0;
    sv.load_game = loadgame;
    sv.attract_loop = attractloop;

    Q_strncpyz(sv.configstrings[CS_WELCOME], sv_welcome_mess->string, MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(sv.configstrings[CS_NAME], server, MAX_CONFIGSTRING_CHARS);
    SZ_Init(&sv.multicast, sv.multicast_buf, sizeof(sv.multicast_buf));
    Q_strncpyz(sv.name, server, sizeof(sv.name));

    for (int i = 0; i < static_cast<int>(sv_maxclients->value); i++) {
        if (svs.clients[i].state > cs_connected)
            svs.clients[i].state = cs_connected;
        svs.clients[i].last_frame = -1;
    }

    sv.time = 200;

    unsigned checksum = 0;
    if (serverstate == ss_game) {
        Com_sprintf(sv.configstrings[CS_MODELS + 1], MAX_CONFIGSTRING_CHARS, "maps/%s.bsp", server);
        sv.models[1] = CM_LoadMap(sv.configstrings[CS_MODELS + 1], false, &checksum);
    } else {
        sv.models[1] = CM_LoadMap("", false, &checksum);
    }
    Com_sprintf(sv.configstrings[CS_MAPCHECKSUM], MAX_CONFIGSTRING_CHARS, "%i", static_cast<int>(checksum));

    SV_ClearWorld();
    memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));

    for (int i = 1; i < CM_NumInlineModels() && i + 1 < MAX_MODELS; i++) {
        Com_sprintf(sv.configstrings[CS_MODELS + 1 + i], MAX_CONFIGSTRING_CHARS, "*%i", i);
        sv.models[i + 1] = CM_InlineModel(sv.configstrings[CS_MODELS + 1 + i]);
    }

    sv.state = ss_loading;
    Com_SetServerState(sv.state);
    ge->SpawnEntities(sv.name, CM_EntityString(), spawnpoint, loadgame);
    sv.state = serverstate;
    Com_SetServerState(sv.state);

    SV_CreateBaseline();

    // No saved copy of a visited level exists yet.
    ge->ConstructEntities();
    ge->CheckCoopTimeout(false);

    if (!loadgame) {
        ge->RunFrame();
        ge->RunFrame();
    }

    Cvar_FullSet("mapname", sv.name, CVAR_SERVERINFO | CVAR_NOSET);
    Com_ColourPrintf(PRINT_BANNER_COLOUR, "Server initialized.\n");
}
