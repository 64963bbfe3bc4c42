// The server's operator commands: starting levels and demos, saving and
// loading, inspecting and kicking clients, talking to players, the
// deathmatch option bits and the game's own server commands.
#include "server.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

// Console command handlers that start levels and demos, save and load games, report on and remove
// clients, and edit the dmflags bits. SV_InitOperatorCommands registers the handlers by name; each
// reads its own arguments through Cmd_Argc and Cmd_Argv, checks them, and then calls the server
// routines that do the work. Level changes, saves and loads share the slot "current": leaving a
// level writes into it, a save is copied out of it, and a load is copied into it before the server
// reads it. Client commands pass their target through the globals sv_client and sv_player, which
// are valid only after SV_SetPlayer returns true. The levels themselves are started by SV_Map,
// with svs.reload_level telling whether a level change restores saved state.
static bool FileExists(const std::string &path) { return access(path.c_str(), R_OK) == 0; }

// The level part of a level string: without its spawn point and marks.
static std::string LevelOf(const char *levelstring)
{
    std::string level(levelstring);
    // Without a '$', find gives npos and substr keeps the whole string. For example "*~town$gate"
    // becomes "*~town" here, and the loop below then strips both marks, in whatever order they
    // stand, leaving "town".
    level = level.substr(0, level.find('$'));
    while (!level.empty() && (level[0] == '*' || level[0] == '~'))
        level.erase(0, 1);
    return level;
}

// Zero until the client array exists, so loops over the slots do nothing and SV_SetPlayer rejects
// every number.
static int NumClientSlots() { return svs.clients ? static_cast<int>(sv_maxclients->value) : 0; }

// Resolves the user id in the first argument into sv_client and sv_player.
static qboolean SV_SetPlayer()
{
    if (Cmd_Argc() < 2)
        return false;

    const char *s = Cmd_Argv(1);
    // The first character decides the meaning: an argument that begins with a digit is taken as a
    // slot number and never tried as a name. A client whose name starts with a digit is therefore
    // reached by its slot number, as listed by the status command.
    if (s[0] >= '0' && s[0] <= '9') {
        int idnum = atoi(s);
        if (idnum < 0 || idnum >= NumClientSlots()) {
            Com_Printf("Bad client slot: %i\n", idnum);
            return false;
        }
        // A zombie slot is a client already gone, kept only for its time-out.
        if (svs.clients[idnum].state < cs_connected) {
            Com_Printf("Client %i is not active\n", idnum);
            return false;
        }
        // Both globals are set together and only on success. After a false return they still hold
        // whatever an earlier command left there, so callers must stop.
        sv_client = &svs.clients[idnum];
        sv_player = sv_client->edict;
        return true;
    }

    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state < cs_connected)
            continue;
        // Names are compared without regard to case. If two clients share a name, the one in the
        // lowest slot is chosen.
        if (!Q_stricmp(cl->name, s)) {
            sv_client = cl;
            sv_player = cl->edict;
            return true;
        }
    }
    Com_Printf("Userid %s is not on the server\n", s);
    return false;
}

// An info string as aligned key and value lines; a password never shows.
static void PrintInfoWithoutPassword(const char *info)
{
    char        shown[MAX_INFO_STRING] = "";
    size_t      used = 0;
    const char *s = info;
    // The leading separator is optional, so both "\name\Bob" and "name\Bob" parse the same way.
    if (*s == '\\')
        s++;
    while (*s) {
        const char *key = s;
        while (*s && *s != '\\')
            s++;
        size_t      keylen = s - key;
        // A key at the very end with no separator after it gets an empty value: value then points
        // at the terminator and valuelen is zero.
        const char *value = *s ? s + 1 : s;
        s = value;
        while (*s && *s != '\\')
            s++;
        size_t valuelen = s - value;
        if (*s)
            s++;
        // The length is tested as well as the letters, so only a key that is exactly "password" is
        // left out; a longer key that merely begins with it is still shown.
        if (keylen == 8 && !strncmp(key, "password", 8))
            continue;
        // The 3 covers two separators and the terminator. "name" with "Bob" needs 4 + 3 + 3 = 10
        // bytes, of which 9 count towards used. A pair that doesn't fit ends the copy, so the
        // output never holds half a pair.
        if (used + keylen + valuelen + 3 > sizeof(shown))
            break;
        shown[used++] = '\\';
        memcpy(shown + used, key, keylen);
        used += keylen;
        shown[used++] = '\\';
        memcpy(shown + used, value, valuelen);
        used += valuelen;
        shown[used] = 0;
    }
    Info_Print(shown);
}

// The frag count of a client's player.
static int ClientFrags(const svclient_s *cl)
{
    // A slot may have no edict, or an edict without a client structure; both count as zero frags.
    return cl->edict && cl->edict->client ? cl->edict->client->ps.stats[STAT_FRAGS] : 0;
}

// ---------------------------------------------------------------------------
// Levels and demos

static void SV_GameMap_f()
{
    const char *map = Cmd_Argv(1);
    // Cleared first, so that a value left from an earlier level change can't reach SV_Map. Only
    // the branch that finds a saved level file sets it again.
    svs.reload_level = false;

    // The length test keeps the suffix pointer inside the string and demands at least one
    // character before ".vqd". Demos leave here, before any save slot is touched.
    if (strlen(map) >= 5 && !Q_stricmp(map + strlen(map) - 4, ".vqd")) {
        if (SV_LevelStringRefused(map) || SV_LevelStringMissing(map))
            return;
        SV_Map(true, map, false);
        return;
    }
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: gamemap <map>\n");
        return;
    }
    if (sv_cinematicfreeze->value) {
        Com_Printf("Cannot use 'gamemap' during a cinematic.\n");
        return;
    }
    // Both checks come before the work slot is wiped or written, so a bad level name costs no
    // saved progress.
    if (SV_LevelStringRefused(map) || SV_LevelStringMissing(map))
        return;

    FS_CreatePath(va("%s/save/current/", FS_Userdir()));

    if (map[0] == '*') {
        // a new unit starts with an empty work slot
        SV_WipeSavegame("current");
        if (sv.state == ss_game)
            SV_WriteServerFile(true);
    } else if (sv.state == ss_game) {
        // The level being left is kept in the work slot; a level visited
        // before is restored from it. Players are not part of a level.
        std::string sav = SV_SavePath("current", SV_LevelFileName(LevelOf(map).c_str(), ".sav").c_str());
        // The destination's file is looked up by its bare level name, so returning through another
        // spawn point still finds the same saved level.
        svs.reload_level = FileExists(sav);

        int                   maxclients = static_cast<int>(sv_maxclients->value);
        std::vector<qboolean> in_use(maxclients);
        for (int i = 0; i < maxclients; i++) {
            // Player entities occupy numbers 1 to maxclients, hence i + 1. Their in_use flags are
            // cleared only while the level file is written and must be put back straight
            // afterwards, before the server file is written and the game goes on.
            edict_s *ent = EDICT_NUM(i + 1);
            in_use[i] = ent->in_use;
            ent->in_use = false;
        }
        SV_WriteLevelFile();
        for (int i = 0; i < maxclients; i++)
            EDICT_NUM(i + 1)->in_use = in_use[i];
        SV_WriteServerFile(true);
    }

    SV_Map(false, map, svs.reload_level);
    // The full string is kept, with its spawn point and marks, because SV_Loadgame_f starts the
    // level from svs.map_cmd after reading the server file. It has to be set before the server
    // file is written below.
    Q_strncpyz(svs.map_cmd, map, sizeof(svs.map_cmd));

    // Every level entered in a non-dedicated game is also saved to "save0". No level file is
    // written for the new level at this point; SV_Loadgame_f allows for that when the save is
    // reported as automatic.
    if ((!dedicated || !dedicated->value) && sv.state == ss_game) {
        SV_WriteServerFile(true);
        SV_CopySaveGame("current", "save0");
    }

    SCR_BeginLoadingPlaque();
}

static void SV_Map_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: map <map>\n");
        return;
    }
    // Refused before anything changes: the running level stays as it is.
    if (SV_LevelStringRefused(Cmd_Argv(1)) || SV_LevelStringMissing(Cmd_Argv(1)))
        return;

    // With the state no longer ss_game, SV_GameMap_f skips the branches that would write the old
    // level and server state into the slot just wiped. It reads the same command arguments again
    // and repeats the level checks.
    sv.state = ss_dead;  // a new game starts
    SV_WipeSavegame("current");
    SV_GameMap_f();
}

static void SV_DemoMap_f()
{
    svs.reload_level = false;
    char name[MAX_OSPATH];
    // A local copy is needed because the suffix may be appended to it. "intro" becomes
    // "intro.vqd", while "intro.vqd" is left as it is; the append is bounded by the space left in
    // the buffer.
    Q_strncpyz(name, Cmd_Argv(1), sizeof(name));
    size_t l = strlen(name);
    if (l < 5 || Q_stricmp(name + l - 4, ".vqd"))
        Q_strncpyz(name + l, ".vqd", static_cast<int>(sizeof(name) - l));
    if (SV_LevelStringRefused(name) || SV_LevelStringMissing(name))
        return;
    SV_Map(true, name, false);
}

static void SV_DemoLoop_f()
{
    const char *name = Cmd_Argc() > 1 ? Cmd_Argv(1) : "loop.vqd";
    // The name goes into command text.
    if (SV_LevelStringRefused(name))
        return;
    size_t      l = strlen(name);
    // The suffix is added here too, so that the file check below tests the same name that demomap
    // will receive.
    std::string demo = l >= 4 && !Q_stricmp(name + l - 4, ".vqd") ? name : std::string(name) + ".vqd";
    if (SV_LevelStringMissing(demo.c_str()))
        return;
    // The demo is not started here: a demomap command is queued with '~' put before the name, and
    // SV_DemoMap_f handles it when the command buffer runs.
    Cbuf_AddText(va("demomap ~%s\n", demo.c_str()));
}

// ---------------------------------------------------------------------------
// Saving and loading

static void SV_Savegame_f()
{
    if (sv.state != ss_game) {
        Com_Printf("You must be in a game to save.\n");
        return;
    }
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: save <directory>\n");
        return;
    }
    if (Cvar_VariableValue("deathmatch")) {
        Com_Printf("Can't savegame in a deathmatch\n");
        return;
    }
    // "current" is the work slot that each save is built in and copied from, so it can't also be
    // the destination.
    if (!strcmp(Cmd_Argv(1), "current")) {
        Com_Printf("Can't save to 'current'\n");
        return;
    }
    if (SV_BadSaveName(Cmd_Argv(1))) {
        Com_Printf("Bad savedir.\n");
        return;
    }
    // Checked only when there is a single client slot. With more slots, one player's state does
    // not stop the save.
    if (static_cast<int>(sv_maxclients->value) == 1 && svs.clients[0].edict &&
        svs.clients[0].edict->client->ps.stats[1] <= 0) {
        Com_Printf("\nCan't savegame while dead!\n");
        return;
    }
    Com_Printf("Saving game...\n");
    // The work slot takes the save first; the named slot is replaced only
    // when every file of it was written.
    if (!SV_WriteLevelFile() || !SV_WriteServerFile(false) || !SV_CopySaveGame("current", Cmd_Argv(1))) {
        Com_Printf("Saving failed; nothing was saved.\n");
        return;
    }
    Com_Printf("Done.\n");
}

static void SV_Loadgame_f()
{
    svs.reload_level = false;
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: load <directory>\n");
        return;
    }
    Com_Printf("Loading game...\n");
    if (SV_BadSaveName(Cmd_Argv(1))) {
        Com_Printf("Bad savedir.\n");
        return;
    }
    const char *slot = Cmd_Argv(1);
    // Done before the existence test, so that all the checks below see the slot as recovery leaves
    // it.
    SV_RecoverSlot(slot);
    std::string ssv = SV_SavePath(slot, "server.ssv");
    if (!FileExists(ssv)) {
        Com_Printf("No such savegame: %s\n", ssv.c_str());
        return;
    }
    // A damaged save is refused before anything running is touched.
    std::string level;
    bool        automatic = false;
    if (!SV_CheckServerFile(slot, &level, &automatic))
        return;
    // The stored level string can carry a spawn point and marks, while level files are named by
    // the bare level, just as SV_GameMap_f names them.
    std::string name = LevelOf(level.c_str());
    std::string sav = SV_SavePath(slot, SV_LevelFileName(name.c_str(), ".sav").c_str());
    std::string sv2 = SV_SavePath(slot, SV_LevelFileName(name.c_str(), ".sv2").c_str());
    // The level's entities and its configstrings are read together: one
    // without the other, or neither in a save made in play, would start the
    // level afresh under loaded players.
    bool has_level = FileExists(sav);
    // Both files present passes, and both absent passes only for an automatic save. With .sav but
    // no .sv2 the message names the .sv2 file; in the other refused cases it names the .sav file.
    if (has_level != FileExists(sv2) || (!has_level && !automatic)) {
        Com_Printf("Savegame %s can't be loaded: its level file is missing.\n", (has_level ? sv2 : sav).c_str());
        return;
    }
    if (has_level && !SV_CheckLevelFile(slot, name.c_str()))
        return;
    // The game module gets its own say on the save. A null level path tells it that this save has
    // no level file.
    if (ge &&
        !ge->CheckSavedGame(SV_SavePath(slot, "game.ssv").c_str(), has_level ? sav.c_str() : nullptr, name.c_str()))
        return;
    if (!SV_CopySaveGame(slot, "current")) {
        Com_Printf("Couldn't copy savegame %s; nothing was loaded.\n", slot);
        return;
    }
    // No slot name is passed, so the chosen save must already have been copied into the work slot.
    // This call also supplies the svs.map_cmd used below.
    if (!SV_ReadServerFile())
        return;
    sv.state = ss_dead;
    SV_Map(false, svs.map_cmd, true);
    just_loaded_hack = true;
}

// ---------------------------------------------------------------------------
// Clients

// Game messages of the kick.
constexpr short GM_KICKED_ALL = 137;
constexpr short GM_KICKED_YOU = 139;

static void SV_Kick_f()
{
    if (!svs.initialized) {
        Com_Printf("No server running.\n");
        return;
    }
    if (Cmd_Argc() != 2) {
        Com_Printf("Usage: kick <userid>\n");
        return;
    }
    if (!SV_SetPlayer())
        return;

    // Both messages go out before the drop, while the kicked client still holds an active slot.
    // The broadcast identifies the player by entity number.
    SV_BroadcastObituary(PRINT_HIGH, GM_KICKED_ALL, static_cast<short>(NUM_FOR_EDICT(sv_player)), 0);
    SV_ClientMessagePrintf(sv_client, PRINT_HIGH, GM_KICKED_YOU);
    SV_DropClient(sv_client);
    sv_client->last_message = svs.real_time;  // the zombie time counts from now
}

static void PrintPadded(const char *s, int columns)
{
    // Pads but never cuts: "Bob" in 16 columns gets 13 spaces, while a string of 16 or more
    // characters is printed whole with none.
    Com_Printf("%s", s);
    for (int l = static_cast<int>(strlen(s)); l < columns; l++)
        Com_Printf(" ");
}

static void SV_Status_f()
{
    if (!svs.clients) {
        Com_Printf("No server running.\n");
        return;
    }
    Com_Printf("map              : %s\n\n", sv.name);
    Com_Printf("num score ping name            lastmsg address               qport  rate \n");
    Com_Printf("--- ----- ---- --------------- ------- --------------------- ------ -----\n");
    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        // Zombie slots are listed here although SV_SetPlayer refuses them, so a slot shown as ZMBI
        // can't be kicked or dumped.
        if (cl->state == cs_free)
            continue;
        Com_Printf("%3i ", i);
        Com_Printf("%5i ", ClientFrags(cl));
        if (cl->state == cs_connected)
            Com_Printf("CNCT ");
        else if (cl->state == cs_zombie)
            Com_Printf("ZMBI ");
        else
            Com_Printf("%4i ", cl->ping < 9999 ? cl->ping : 9999);
        PrintPadded(cl->name, 16);
        // This is the time elapsed since the client's last message, not the moment it arrived.
        Com_Printf("%7i ", svs.real_time - cl->last_message);
        PrintPadded(NET_AdrToString(cl->netchan.remote_address), 22);
        Com_Printf("%5i  ", cl->netchan.qport);
        Com_Printf("%5i", cl->rate);
        Com_Printf("\n");
    }
    Com_Printf("\n");
}

static void SV_ConSay_f()
{
    if (Cmd_Argc() < 2)
        return;

    char text[1024];
    Q_strncpyz(text, "console: ", sizeof(text));
    const char *p = Cmd_Args();
    size_t      used = strlen(text);
    // A message typed in quotes is sent without them: "hello all" in quotes goes out as console:
    // hello all. The test against used protects the prefix when nothing follows the opening quote.
    if (*p == '"') {
        Q_strncpyz(text + used, p + 1, static_cast<int>(sizeof(text) - used));
        size_t l = strlen(text);
        if (l > used)
            text[l - 1] = 0;
    } else {
        Q_strncpyz(text + used, p, static_cast<int>(sizeof(text) - used));
    }

    for (int i = 0; i < NumClientSlots(); i++) {
        svclient_s *cl = &svs.clients[i];
        // Only clients fully in the game receive the line. The text is passed as an argument to
        // "%s\n", so a percent sign typed by the operator is not read as a format.
        if (cl->state == cs_spawned)
            SV_ClientPrintf(cl, PRINT_CHAT, "%s\n", text);
    }
}

// Sends nothing itself; it moves the last heartbeat far into the past, so that the next one counts
// as overdue.
static void SV_Heartbeat_f() { svs.last_heartbeat = -9999999; }

static void SV_Serverinfo_f()
{
    Com_Printf("Server info settings:\n");
    PrintInfoWithoutPassword(Cvar_Serverinfo());
}

static void SV_DumpUser_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("Usage: info <userid>\n");
        return;
    }
    if (!SV_SetPlayer())
        return;
    Com_Printf("userinfo\n");
    Com_Printf("--------\n");
    PrintInfoWithoutPassword(sv_client->userinfo);
}

static void SV_KillServer_f()
{
    if (!svs.initialized)
        return;
    // The shutdown comes before the sockets are closed, because its final message needs them to
    // reach the clients.
    SV_Shutdown("Server was killed.\n", false);
    NET_Config(false);  // close the network sockets
}

static void SV_ServerCommand_f()
{
    if (!ge) {
        Com_Printf("No game loaded.\n");
        return;
    }
    ge->ServerCommand();
}

// ---------------------------------------------------------------------------
// Deathmatch option bits

static const char *const dmflag_lines[16] = {
    "1)  Weapons stay  %s : on = Weapons remain after being picked up",
    "2)  No Shrines    %s : on = No shrines active in the level",
    "3)  No Names      %s : on = No names are visible to anyone on the level",
    "4)  Allow Health  %s : on = Health is NOT spawned in the level",
    "5)  Show Leader   %s : on = Current Frag leader(s) has yellow orb indicator",
    "6)  Chaos Shrines %s : on = All Shrines are Chaos Shrines",
    "7)  Same Level    %s : on = When level over - respawn on same level",
    "8)  Force Respawn %s : on = Instant respawn of players on dying",
    "9)  Team Skins    %s : on = Team play enabled, teams differentiated by skins",
    "10) Team Models   %s : on = Team play enabled, teams differentiated by model",
    "11) Allow Exit    %s : on = Exit triggers available on level",
    "12) Infinite Mana %s : on = Mana never decreases",
    "13) Friendly Fire %s : on = Can damage other teammates in coop or deathmatch",
    "14) Blade only    %s : on = No weapons spawned - no flying fist either",
    "15) Defensive     %s : on = No defensive weapons spawned",
    "16) Dismemberment %s : on = Dismemberment",
};

// Cvar_Get creates the variable with this default only if it doesn't exist yet; otherwise the
// current value stands. The default 32768 is 1 << 15, so at first only entry 16, Dismemberment, is
// on.
static cvar_s *DMFlags() { return Cvar_Get("dmflags", "32768", CVAR_SERVERINFO); }

static void SV_List_DF_Flags_f()
{
    int flags = static_cast<int>(DMFlags()->value);
    Com_Printf("\nDeath Match Flags are :\nDF    Flag      current   definition of flag\nNum   name       value\n");
    for (int n = 0; n < 16; n++) {
        // Each table line is itself the format string and must hold exactly one %s. Bit n belongs
        // to the line numbered n + 1, and "on " is padded to the width of "off" to keep the
        // columns aligned.
        Com_Printf(dmflag_lines[n], (flags & (1 << n)) ? "on " : "off");
        Com_Printf("\n");
    }
    Com_Printf("\n");
}

static void ChangeDFFlags(bool set, const char *usage)
{
    if (Cmd_Argc() < 2) {
        Com_Printf("%s", usage);
        return;
    }
    cvar_s *df = DMFlags();
    int     flags = static_cast<int>(df->value);
    for (int i = 1; i < Cmd_Argc(); i++) {
        int n = atoi(Cmd_Argv(i));
        // Operators count flags from 1, bits from 0. Starting from 32768, setting 1 and 4 adds 1
        // and 8 and gives 32777; clearing 16 then leaves 9. Numbers out of range are skipped, as
        // is text that isn't a number, since atoi gives 0 for it; the remaining arguments still
        // apply.
        if (n < 1 || n > 16)
            continue;
        if (set)
            flags |= 1 << (n - 1);
        else
            flags &= ~(1 << (n - 1));
    }
    // The text changes with the number: what the server info and the console
    // show is what is in force.
    Cvar_SetValue(df->name, static_cast<float>(flags));
    SV_List_DF_Flags_f();
}

static void SV_Set_DF_Flags_f()
{
    ChangeDFFlags(true, "Usage :\nset_df_flags x y z where x, y and zare numbers of deathmatch flags to be set\n");
}

static void SV_Unset_DF_Flags_f()
{
    ChangeDFFlags(false,
                  "Usage :\nunset_df_flags x y z where x, y and zare numbers of deathmatch flags to be cleared\n");
}

// ---------------------------------------------------------------------------

void SV_InitOperatorCommands()
{
    Cmd_AddCommand("heartbeat", SV_Heartbeat_f);
    Cmd_AddCommand("serverinfo", SV_Serverinfo_f);
    Cmd_AddCommand("dumpuser", SV_DumpUser_f);
    Cmd_AddCommand("kick", SV_Kick_f);
    Cmd_AddCommand("status", SV_Status_f);
    Cmd_AddCommand("map", SV_Map_f);
    Cmd_AddCommand("demomap", SV_DemoMap_f);
    Cmd_AddCommand("demoloop", SV_DemoLoop_f);
    Cmd_AddCommand("gamemap", SV_GameMap_f);
    Cmd_AddCommand("setmaster", SV_SetMaster_f);
    Cmd_AddCommand("setgamespymaster", SV_SetGameSpyMaster_f);
    // Decided once, when the commands are registered: the dedicated variable must already have its
    // value by then, since changing it later neither adds nor removes "say".
    if (dedicated && dedicated->value)
        Cmd_AddCommand("say", SV_ConSay_f);
    Cmd_AddCommand("list_dmflags", SV_List_DF_Flags_f);
    Cmd_AddCommand("set_dmflags", SV_Set_DF_Flags_f);
    Cmd_AddCommand("unset_dmflags", SV_Unset_DF_Flags_f);
    Cmd_AddCommand("save", SV_Savegame_f);
    Cmd_AddCommand("load", SV_Loadgame_f);
    Cmd_AddCommand("killserver", SV_KillServer_f);
    Cmd_AddCommand("sv", SV_ServerCommand_f);
}
