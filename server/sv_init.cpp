// Starting a game and a level: the level string of the map commands, the
// next server, the game start with its client slots and the game module, the
// level start in its order, and the baselines.
#include "server.h"

#include <sys/random.h>

#include <cstdlib>
#include <cstring>
#include <random>

// ---------------------------------------------------------------------------
// Level strings

// A name that could reach a file outside the data folders.
static bool OutsideDataFolders(const char *name) { return strstr(name, "..") || name[0] == '/' || name[0] == '\\'; }

// The one or two files a level string names ("a+b": a now, b next), in
// `copy`; the spawn point, the "@" command and the markers are left out.
static void LevelNames(const char *levelstring, char (&copy)[MAX_OSPATH], const char *(&names)[2])
{
    // The names handed back point into this copy, so the caller has to keep it for as long as it
    // uses them. For "*intro.mpg+base1$start" they are "intro.mpg" and "base1".
    Q_strncpyz(copy, levelstring, sizeof(copy));
    char *s = copy;
    if (*s == '*')
        s++;
    if (*s == '~')
        s++;
    if (char *at = strchr(s, '@'))
        *at = 0;  // what follows is the console command the string runs
    if (char *dollar = strchr(s, '$'))
        *dollar = 0;
    // Without a plus the second name stays null, and the callers skip it.
    char *second = strchr(s, '+');
    if (second)
        *second++ = 0;
    names[0] = s;
    names[1] = second;
}

// Answers true when the string must not be used, after printing why. SV_Map calls it before it
// changes any state, so a refused string leaves the running game as it was.
qboolean SV_LevelStringRefused(const char *levelstring)
{
    // Level strings come from maps, "nextserver" and remote operators, and
    // travel inside quoted command text.
    if (strpbrk(levelstring, "\";\r\n")) {
        Com_Printf("Level string refused: it holds a double quote, a ';' or a line break.\n");
        return true;
    }
    // Has to come before LevelNames, which cuts its copy without notice: the checks below would
    // then see just a part of the string. The limit also makes the string fit the level buffer in
    // SV_Map.
    if (strlen(levelstring) >= MAX_OSPATH) {
        Com_Printf("Level string refused: longer than %i characters.\n", MAX_OSPATH - 1);
        return true;
    }

    char        copy[MAX_OSPATH];
    const char *names[2];
    LevelNames(levelstring, copy, names);
    for (const char *name : names) {
        if (!name)
            continue;
        if (OutsideDataFolders(name)) {
            Com_Printf("Level string refused: %s names a file outside the data folders.\n", name);
            return true;
        }
        if (strlen(name) >= MAX_QPATH) {
            Com_Printf("Level string refused: the name %s is longer than %i characters.\n", name, MAX_QPATH - 1);
            return true;
        }
    }
    return false;
}

// Looks for both files of "a+b", so a missing b can be reported before a starts. It answers true
// for a missing file, where SV_Map raises an error for the one it is about to start.
qboolean SV_LevelStringMissing(const char *levelstring)
{
    char        copy[MAX_OSPATH];
    const char *names[2];
    LevelNames(levelstring, copy, names);
    for (const char *name : names) {
        if (name && !ValidateMap(name)) {
            Com_Printf("Trying to load Map/File (%s) which doesn`t exist.\n", name);
            return true;
        }
    }
    return false;
}

static bool EndsWith(const char *s, const char *ending)
{
    size_t l = strlen(s), e = strlen(ending);
    // The name must be longer than the ending, so ".mpg" alone does not match. The same test keeps
    // the pointer from landing before the start of the string. Case is ignored.
    return l > e && !Q_stricmp(s + l - e, ending);
}

// Stores in "nextserver" the command to run after this level, and cuts levelstring in place to the
// part that starts now. The caller must therefore pass a buffer it can write to.
void SetNextserver(char *levelstring)
{
    char *plus = strchr(levelstring, '+');
    // Multiplayer games skip these two films. Both names have nine characters, so the plus stands
    // at index 9 and the next level begins at 10: "intro.mpg+base1" becomes "base1".
    if ((Cvar_VariableValue("coop") || Cvar_VariableValue("deathmatch")) && plus && plus - levelstring == 9 &&
        (!strncmp(levelstring, "intro.mpg", 9) || !strncmp(levelstring, "outro.mpg", 9))) {
        // Source and target overlap, hence memmove; the extra byte moves the terminating null
        // along.
        memmove(levelstring, levelstring + 10, strlen(levelstring + 10) + 1);
        Cvar_Set("nextserver", "");
        return;
    }

    if (levelstring[0] == '~') {
        // The whole string is stored with its mark, so the demo names itself as the next thing to
        // run.
        Cvar_Set("nextserver", va("demomap \"%s\"", levelstring));
    } else if (plus) {
        *plus = 0;
        // "a+b" leaves "a" to start and stores gamemap "b". The name sits inside quotes in command
        // text, which is why SV_LevelStringRefused bars quotes, semicolons and line breaks.
        Cvar_Set("nextserver", va("gamemap \"%s\"", plus + 1));
    } else if (char *at = strchr(levelstring, '@')) {
        *at = 0;
        // "a@cmd" leaves "a" and stores "disconnect;cmd", so the command runs once the game has
        // been left.
        Cvar_Set("nextserver", va("disconnect;%s", at + 1));
    } else {
        // Clears the value of an earlier level, which would otherwise run again after this one.
        Cvar_Set("nextserver", "");
    }
}

// Takes a level string apart, starts the game if none is running, and starts the film, demo or map
// that the name's ending calls for. Clients are told to reconnect at the end.
void SV_Map(qboolean attractloop, const char *levelstring, qboolean loadgame)
{
    if (SV_LevelStringRefused(levelstring))
        return;

    // SV_SpawnServer wipes sv, so both flags are also passed to it as arguments and set again
    // there.
    sv.load_game = loadgame;
    sv.attract_loop = attractloop;
    if (sv.state == ss_dead && !sv.load_game)
        SV_InitGame();

    char level[MAX_OSPATH];
    // Works on a copy, because SetNextserver and the cuts below write into the string.
    Q_strncpyz(level, levelstring, sizeof(level));
    SetNextserver(level);

    char spawnpoint[MAX_QPATH] = "";
    // The spawn point is cut after SetNextserver has split the string. In "a+b$start" it therefore
    // travels with b into "nextserver", and a starts without one.
    if (char *dollar = strchr(level, '$')) {
        *dollar = 0;
        Q_strncpyz(spawnpoint, dollar + 1, sizeof(spawnpoint));
    }
    char *name = level;
    if (*name == '*')
        name++;
    if (*name == '~')
        name++;

    if (!ValidateMap(name))
        Com_Error(ERR_DROP, "Trying to load Map/File (%s) which doesn`t exist.", name);
    Com_DPrintf("Map validated ok.\n");

    if (EndsWith(name, ".mpg")) {
        SCR_BeginLoadingPlaque();
        SV_SpawnServer(name, spawnpoint, ss_cinematic, attractloop, loadgame);
        SV_BroadcastCommand("changing\n");
    } else if (EndsWith(name, ".vqd")) {
        SCR_BeginLoadingPlaque();
        SV_BroadcastCommand("changing\n");
        SV_SpawnServer(name, spawnpoint, ss_demo, attractloop, loadgame);
    } else {
        SCR_BeginLoadingPlaque();
        SV_BroadcastCommand("changing\n");
        // Sends the waiting "changing" now, before the level load, which wipes sv and can keep the
        // server busy for a while.
        SV_SendClientMessages(false);
        SV_SpawnServer(name, spawnpoint, ss_game, attractloop, loadgame);
        // The rest of the command text waits for the local player to begin;
        // a dedicated server has no local player, so its commands run on.
        if (!dedicated || !dedicated->value)
            Cbuf_CopyToDefer();
    }

    // SV_SpawnServer has put the clients it kept back to cs_connected, so they have to sign on to
    // the new level.
    SV_BroadcastCommand("reconnect\n");
}

// ---------------------------------------------------------------------------
// The game start

// A spawn count that differs from one start to the next, so that a client
// of an earlier run never passes for one of this run: the system's entropy,
// or a generator seeded from it.
static int FreshSpawnCount()
{
    uint32_t v;
    // A failed call and a short read both lead to the fallback, whose generator is static and so
    // is seeded once per run.
    if (getrandom(&v, sizeof(v), 0) != static_cast<ssize_t>(sizeof(v))) {
        static std::mt19937 fallback{std::random_device{}()};
        v = fallback();
    }
    // Clearing the top bit keeps the count from being negative when it is stored as an int.
    return static_cast<int>(v & 0x7fffffffu);
}

// Sets up what outlasts a single level: the game mode, the number of clients, their slots and
// entity states, and the game module. The order matters, as the mode fixes the client limit and
// the limit fixes the sizes.
void SV_InitGame()
{
    if (svs.initialized)
        SV_Shutdown("Server restarted\n", true);

    // Values waiting for a restart take effect here, before the mode and the client limit are
    // read.
    Cvar_GetLatchedVars();
    svs.initialized = true;
    // The client slots are counted from it: a console "nan" counts as one.
    if (!Q_Finite(sv_maxclients->value))
        Cvar_FullSet("maxclients", "1", CVAR_SERVERINFO | CVAR_LATCH);

    if (Cvar_VariableValue("coop") && Cvar_VariableValue("deathmatch")) {
        Com_Printf("Deathmatch and Coop both set, disabling Coop\n");
        Cvar_FullSet("coop", "0", CVAR_SERVERINFO | CVAR_LATCH);
    }
    // A dedicated server has no single-player mode, so without coop it becomes deathmatch. This
    // must precede the test of "deathmatch" below.
    if (dedicated && dedicated->value && !Cvar_VariableValue("coop"))
        Cvar_FullSet("deathmatch", "1", CVAR_SERVERINFO | CVAR_LATCH);

    if (Cvar_VariableValue("deathmatch")) {
        // A limit of 1 or less becomes 8, and one above MAX_CLIENTS is brought down to it; values
        // between stay.
        if (sv_maxclients->value <= 1)
            Cvar_FullSet("maxclients", "8", CVAR_SERVERINFO | CVAR_LATCH);
        else if (sv_maxclients->value > MAX_CLIENTS)
            Cvar_FullSet("maxclients", va("%i", MAX_CLIENTS), CVAR_SERVERINFO | CVAR_LATCH);
    } else if (Cvar_VariableValue("coop")) {
        // Coop takes 1 to 4 players, so both 0 and 5 become 4.
        if (sv_maxclients->value < 1 || sv_maxclients->value > 4)
            Cvar_FullSet("maxclients", "4", CVAR_SERVERINFO | CVAR_LATCH);
    } else {
        Cvar_FullSet("maxclients", "1", CVAR_SERVERINFO | CVAR_LATCH);
    }

    // Read after the limits have been applied, so it is at least 1. The cast drops a fraction: 2.5
    // gives two slots.
    int clients = static_cast<int>(sv_maxclients->value);
    svs.spawn_count = FreshSpawnCount();
    svs.clients = static_cast<svclient_s *>(Z_Malloc(static_cast<int>(sizeof(svclient_s)) * clients));
    svs.num_client_entities = clients * ENTITIES_PER_CLIENT;
    // Holds CLIENT_STATE_STORE times num_client_entities states, so the stored count is not the
    // length of this array.
    svs.client_entities = static_cast<entstate_s *>(
        Z_Malloc(static_cast<int>(sizeof(entstate_s)) * svs.num_client_entities * CLIENT_STATE_STORE));

    // A game for one player does not need the network open to others.
    NET_Config(clients > 1);
    svs.last_heartbeat = -99999;

    // The module has to be running before the loop below, because EDICT_NUM reaches into the
    // module's entities.
    SV_InitGameProgs();

    for (int i = 0; i < clients; i++) {
        // Slot i belongs to entity i + 1, the pairing that ClientForEntity in the game interface
        // undoes.
        edict_s *ent = EDICT_NUM(i + 1);
        ent->entstate.entity_number = static_cast<short>(i + 1);
        svs.clients[i].edict = ent;
        memset(&svs.clients[i].last_cmd, 0, sizeof(svs.clients[i].last_cmd));
    }
}

// ---------------------------------------------------------------------------
// The level start

void SV_CreateBaseline()
{
    // Entity 0 is left out, and the loop ends at the module's entity count or the network limit,
    // whichever is lower.
    for (int e = 1; e < ge->entity_count && e < MAX_NETWORKABLE_EDICTS; e++) {
        edict_s *svent = EDICT_NUM(e);
        if (!svent->in_use)
            continue;
        // An entity with no model, sound or effects has nothing to show a client. Its baseline
        // keeps the zeroes from the wiping of sv.
        if (!svent->entstate.modelindex && !svent->entstate.loop_sound && !svent->entstate.effect_flags)
            continue;
        svent->entstate.entity_number = static_cast<short>(e);
        // Equal positions make the entity start at rest, with no movement from an old place.
        VectorCopy(svent->entstate.origin, svent->entstate.prev_origin);
        sv.baselines[e] = svent->entstate;
        // the entity's effect buffer belongs to the game and goes away; a
        // baseline carries no pending effects
        sv.baselines[e].effect_buffer = {};
    }
}

// Restores a level visited before and tells whether that was done. Deathmatch and sv_noreload rule
// it out, and a missing file simply means a first visit.
qboolean SV_CheckForSavegame()
{
    if (sv_noreload->value || Cvar_VariableValue("deathmatch"))
        return false;
    std::string sav = SV_SavePath("current", SV_LevelFileName(sv.name, ".sav").c_str());
    // Opened just to see whether it exists; the reading is left to SV_ReadLevelFile.
    if (FILE *f = fopen(sav.c_str(), "rb"))
        fclose(f);
    else
        return false;
    return SV_ReadLevelFile();
}

// Game frames run at a level start so that the world settles.
constexpr int SETTLE_FRAMES = 2;
// Used when svs.reload_level is set, on top of the settle frames: a reload with loadgame false
// runs 2 + 100 = 102 frames.
constexpr int RELOAD_SETTLE_FRAMES = 100;

void SV_SpawnServer(const char *server, const char *spawnpoint, int serverstate, qboolean attractloop,
                    qboolean loadgame)
{
    if (attractloop)
        Cvar_Set("paused", "0");

    Com_ColourPrintf(PRINT_BANNER_COLOUR, "Initializing server... \n");
    Com_DPrintf("SpawnServer: %s\n", server);
    // Has to happen before sv is wiped below, which would lose the file handle.
    if (sv.demo_file)
        fclose(sv.demo_file);
    Cvar_Set("server_machine", "1");

    // Gives the new level its own number, so that it can be told from the one before.
    svs.spawn_count++;
    sv.state = ss_dead;
    Com_SetServerState(sv.state);

    // Wipes everything that belongs to a level, including config strings, models and baselines.
    // What must outlast a level belongs in svs; the fields set next have to be filled again.
    memset(&sv, 0, sizeof(sv));
    svs.real_time = 0;
    sv.load_game = loadgame;
    sv.attract_loop = attractloop;

    Q_strncpyz(sv.configstrings[CS_WELCOME], sv_welcome_mess->string, MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(sv.configstrings[CS_NAME], server, MAX_CONFIGSTRING_CHARS);
    SZ_Init(&sv.multicast, sv.multicast_buf, sizeof(sv.multicast_buf));
    Q_strncpyz(sv.name, server, sizeof(sv.name));

    // Clients stay in their slots over a level change but fall back to cs_connected, and their
    // last frame is dropped because it describes the old level.
    for (int i = 0; i < static_cast<int>(sv_maxclients->value); i++) {
        if (svs.clients[i].state > cs_connected)
            svs.clients[i].state = cs_connected;
        svs.clients[i].last_frame = -1;
    }

    sv.time = 200;

    unsigned checksum = 0;
    if (serverstate == ss_game) {
        // Model slot 1 is the world, and its config string doubles as the file name to load.
        Com_sprintf(sv.configstrings[CS_MODELS + 1], MAX_CONFIGSTRING_CHARS, "maps/%s.bsp", server);
        sv.models[1] = CM_LoadMap(sv.configstrings[CS_MODELS + 1], false, &checksum);
    } else {
        sv.models[1] = CM_LoadMap("", false, &checksum);
    }
    Com_sprintf(sv.configstrings[CS_MAPCHECKSUM], MAX_CONFIGSTRING_CHARS, "%i", static_cast<int>(checksum));

    SV_ClearWorld();
    // The game module holds a pointer to this array, so the old level's effects have to be gone
    // before it spawns entities.
    memset(Persistant_Effects_Array, 0, sizeof(Persistant_Effects_Array));

    // Slot 1 is taken by the world, so inline model i goes into slot i + 1: "*1" lands in slot 2.
    // The bound on i + 1 keeps the last one inside the table.
    for (int i = 1; i < CM_NumInlineModels() && i + 1 < MAX_MODELS; i++) {
        Com_sprintf(sv.configstrings[CS_MODELS + 1 + i], MAX_CONFIGSTRING_CHARS, "*%i", i);
        sv.models[i + 1] = CM_InlineModel(sv.configstrings[CS_MODELS + 1 + i]);
    }

    // The module spawns its entities in the loading state, and the final state is announced after
    // it has returned.
    sv.state = ss_loading;
    Com_SetServerState(sv.state);
    ge->SpawnEntities(sv.name, CM_EntityString(), spawnpoint, loadgame);
    sv.state = serverstate;
    Com_SetServerState(sv.state);

    // Taken before a saved level is read and before any game frame runs, so baselines describe the
    // entities as they were spawned.
    SV_CreateBaseline();
    qboolean revisited = SV_CheckForSavegame();
    ge->ConstructEntities();
    ge->CheckCoopTimeout(revisited);

    if (dedicated && dedicated->value && sv_cooptimeout->value)
        Com_Printf("Cinematic pending - waiting %i seconds for other players to join.\n\n",
                   static_cast<int>(sv_cooptimeout->value));

    // Skipped when a saved game is loaded, so its state is not moved on by extra frames.
    if (!loadgame)
        for (int i = 0; i < SETTLE_FRAMES; i++)
            ge->RunFrame();
    if (svs.reload_level)
        for (int i = 0; i < RELOAD_SETTLE_FRAMES; i++)
            ge->RunFrame();

    Cvar_FullSet("mapname", sv.name, CVAR_SERVERINFO | CVAR_NOSET);
    Com_ColourPrintf(PRINT_BANNER_COLOUR, "Server initialized.\n");
}
