// The game module's entry, start and stop, its console variables, the
// level-message table and the game frame with its think rules, burning and
// the deathmatch rules.
#include "game/framework/g_main.h"
#include "game/framework/g_cmds.h"
#include "game/framework/g_svcmds.h"
#include "game/monster/m_monster.h"
#include "game/player/p_player.h"
#include "game/save/g_callback_list.h"
#include "game/save/g_save.h"
#include "game/world/g_items.h"
#include "game/world/g_world.h"
#include "qcommon/fx_ids.h"
#include "script/script.h"

#include <cstring>

// Joins the game module to the engine and drives it. GetGameAPI trades function tables, InitGame
// turns console values into the entity and client arrays, and G_RunFrame then advances the level
// one step per call until ShutdownGame takes it all down. In a frame each entity goes through
// messages, think and physics in slot order, followed by scripts, the deathmatch rules and the
// clients' end of frame. A limit reached in CheckDMRules leads through EndDMLevel to an
// intermission, and once level.exit_intermission is set a frame runs ExitLevel in place of the
// entities. The globals defined here (gi, game, level, g_edicts) are the state these steps share.
game_import_s    gi;
game_export_s    globals;
player_export_s *pe;
gamestate_s      game;
levelstate_s     level;
edict_s         *g_edicts;
trig_message_s   message_text[MAX_MESSAGESTRINGS];

// Holds the whole text of the message file. The text and sound pointers in message_text point into
// this buffer, so it must live as long as the table, and both are cleared together.
static char *messagebuf;

cvar_s *maxentities, *maxclients, *deathmatch, *coop, *skill, *dmflags, *fraglimit, *timelimit;
cvar_s *sv_gravity, *sv_friction, *sv_maxvelocity, *cinematicfreeze, *jumpcinematic;
cvar_s *sv_maplist, *nomonsters, *freezemonsters, *cheats, *blood_level, *impact_damage, *checkanim;
cvar_s *showbuoys, *deactivate_buoys, *cheating_monsters;

// The flag of the effect that marks a fire put out by water.
constexpr int CEF_FLAG6 = 0x20;

// Burning damage: its flags and means of death.
constexpr int DAMAGE_BURNING_FLAGS = 0x412022;

// Obituary numbers of the deathmatch limits.
constexpr short GM_TIMELIMIT = 133;
constexpr short GM_FRAGLIMIT = 134;

// The import table is copied by value, while the returned pointer refers to the static globals
// record. The entity array, its count and its limit stay zero in that record until InitGame fills
// them in.
extern "C" game_export_s *GetGameAPI(game_import_s *imports)
{
    gi = *imports;
    pe = imports->pxe;

    memset(&globals, 0, sizeof(globals));
    globals.api_version = GAME_API_VERSION;
    globals.max_joints = MAX_ARRAYED_SKELETAL_JOINTS;
    globals.skeletal_joints = g_skeletalJoints;
    globals.joint_nodes = g_jointNodes;
    globals.Init = InitGame;
    globals.Shutdown = ShutdownGame;
    globals.SpawnEntities = SpawnEntities;
    globals.ConstructEntities = ConstructEntities;
    globals.CheckCoopTimeout = CheckCoopTimeout;
    globals.WriteGame = WriteGame;
    globals.ReadGame = ReadGame;
    globals.WriteLevel = WriteLevel;
    globals.ReadLevel = ReadLevel;
    globals.CheckSavedGame = CheckSavedGame;
    globals.ClientConnect = ClientConnect;
    globals.ClientBegin = ClientBegin;
    globals.ClientUserinfoChanged = ClientUserinfoChanged;
    globals.ClientDisconnect = ClientDisconnect;
    globals.ClientCommand = ClientCommand;
    globals.ClientThink = g_ClientThink;
    globals.RunFrame = G_RunFrame;
    globals.ServerCommand = ServerCommand;
    // The stride of the entity array: it has to cover the whole record, the game's own fields
    // included, or slot addresses worked out from it would not match g_edicts[i].
    globals.entity_size = sizeof(edict_s);

    memset(&game, 0, sizeof(game));
    return &globals;
}

// ---------------------------------------------------------------------------
// Start and stop

// The game's console variables, registered in this order at start-up; a row
// without a variable is only made known to the engine.
namespace {
// `var` is the address of one of the global pointers above, because the cvar_s record itself is
// only known once gi.cvar returns it.
struct gamecvar_s {
    cvar_s    **var;
    const char *name;
    const char *value;
    int         flags;
};
// The value column is the default, given as text. maxclients and maxentities are latched, which
// suits their use: InitGame reads them once to size arrays that cannot grow afterwards.
const gamecvar_s game_cvars[] = {
    {nullptr, "gun_x", "0", 0},
    {nullptr, "gun_y", "0", 0},
    {nullptr, "gun_z", "0", 0},
    {nullptr, "sv_rollspeed", "200", 0},
    {nullptr, "sv_rollangle", "2", 0},
    {&sv_maxvelocity, "sv_maxvelocity", "2000", 0},
    {&sv_gravity, "sv_gravity", "675.0", 0},
    {&sv_friction, "sv_friction", "1600.0", 0},
    {nullptr, "dedicated", "0", CVAR_NOSET},
    {&cheats, "cheats", "0", CVAR_SERVERINFO | CVAR_LATCH},
    {nullptr, "gamename", GAMEVERSION, CVAR_SERVERINFO | CVAR_LATCH},
    {nullptr, "gamedate", "Apr  7 2000", CVAR_SERVERINFO | CVAR_LATCH},
    {&maxclients, "maxclients", "4", CVAR_SERVERINFO | CVAR_LATCH},
    {&deathmatch, "deathmatch", "0", CVAR_LATCH},
    {&coop, "coop", "0", CVAR_LATCH},
    {&skill, "skill", "1", CVAR_LATCH},
    {&maxentities, "maxentities", "1024", CVAR_LATCH},
    {&nomonsters, "nomonsters", "0", CVAR_SERVERINFO | CVAR_LATCH},
    {&freezemonsters, "freezemonsters", "0", 0},
    {&dmflags, "dmflags", "0", CVAR_SERVERINFO},
    {nullptr, "advancedstaff", "1", CVAR_SERVERINFO},
    {&fraglimit, "fraglimit", "0", CVAR_SERVERINFO},
    {&timelimit, "timelimit", "0", CVAR_SERVERINFO},
    {nullptr, "password", "", CVAR_USERINFO},
    {nullptr, "filterban", "1", 0},
    {nullptr, "g_select_empty", "0", CVAR_ARCHIVE},
    {nullptr, "run_pitch", "0.002", 0},
    {nullptr, "run_roll", "0.005", 0},
    {nullptr, "bob_up", "0.005", 0},
    {nullptr, "bob_pitch", "0.002", 0},
    {nullptr, "bob_roll", "0.002", 0},
    {nullptr, "autorotate", "0", 0},
    {&checkanim, "checkanim", "0", 0},
    {nullptr, "allowillegalskins", "0", CVAR_ARCHIVE},
    {nullptr, "pvs_cull", "1", 0},
    {&showbuoys, "showbuoys", "0", 0},
    {nullptr, "showlitebuoys", "0", 0},
    {nullptr, "mgai_debug", "0", 0},
    {&deactivate_buoys, "deactivate_buoys", "0", 0},
    {nullptr, "anarchy", "0", 0},
    {&impact_damage, "impact_damage", "1", 0},
    {&cheating_monsters, "cheating_monsters", "1", 0},
    {nullptr, "singing_ogles", "0", 0},
    {nullptr, "no_runshrine", "0", 0},
    {nullptr, "no_tornado", "0", 0},
    {nullptr, "no_teleport", "0", 0},
    {nullptr, "no_phoenix", "0", 0},
    {nullptr, "no_irondoom", "0", 0},
    {nullptr, "no_morph", "0", 0},
    {nullptr, "no_shield", "0", 0},
    {nullptr, "game_test", "0", 0},
    {nullptr, "flood_msgs", "4", 0},
    {nullptr, "flood_persecond", "4", 0},
    {nullptr, "flood_waitdelay", "10", 0},
    {nullptr, "flood_killdelay", "10", 0},
    {&sv_maplist, "sv_maplist", "", 0},
    {nullptr, "player_dll", "player", 0},
    {&cinematicfreeze, "sv_cinematicfreeze", "0", 0},
    {&jumpcinematic, "sv_jumpcinematic", "0", 0},
    {nullptr, "log_file_name", "", CVAR_ARCHIVE},
    {nullptr, "log_file_footer", "", CVAR_ARCHIVE},
    {nullptr, "log_file_header", "", CVAR_ARCHIVE},
    {nullptr, "log_file_line_header", "", CVAR_ARCHIVE},
    {&blood_level, "blood_level", "2", CVAR_ARCHIVE},
    {nullptr, "dm_no_bodies", "0", CVAR_ARCHIVE},
    {nullptr, "flash_screen", "1", 0},
};
}  // namespace

static void RegisterCvars()
{
    for (const gamecvar_s &row : game_cvars) {
        cvar_s *v = gi.cvar(row.name, row.value, row.flags);
        if (row.var)
            *row.var = v;
    }
}

// The console variables must be registered before the sizes are read, since maxclients and
// maxentities are null pointers until then. Both arrays are allocated under TAG_GAME_MEM and so
// outlast a single level. Their slots are not set up here; ConstructEntities does that and sets
// game.entities_constructed.
void InitGame()
{
    gi.dprintf("==== InitGame ====\n");

    G_InitResourceManagers();
    G_RegisterClassStatics();
    RegisterCvars();
    G_InitItems();
    SV_ClearIPFilters();  // a module loaded afresh starts with no filters

    Q_strncpyz(game.help_message1, "No help message1", sizeof(game.help_message1));
    Q_strncpyz(game.help_message2, "No help message2", sizeof(game.help_message2));

    // Console values size the arrays: keep them within what the rest of the
    // engine can address (client bits, networkable entity numbers).
    int clients = Q_SaturatedInt(maxclients->value);
    if (clients < 1 || clients > MAX_CLIENTS) {
        clients = clients < 1 ? 1 : MAX_CLIENTS;
        gi.dprintf("maxclients out of range, using %i\n", clients);
    }
    int entities = Q_SaturatedInt(maxentities->value);
    // Room for the world, the clients, the body queue and one slot more. G_FreeEdict never
    // recycles slots up to max_clients + BODY_QUEUE_SIZE, so the smallest array allowed still
    // leaves one slot that can be reused.
    int min_entities = clients + 1 + BODY_QUEUE_SIZE + 1;
    if (entities < min_entities || entities > MAX_NETWORKABLE_EDICTS) {
        entities = entities < min_entities ? min_entities : MAX_NETWORKABLE_EDICTS;
        gi.dprintf("maxentities out of range, using %i\n", entities);
    }

    game.max_entities = entities;
    g_edicts = static_cast<edict_s *>(
        gi.TagMalloc(game.max_entities * static_cast<int>(sizeof(edict_s)), TAG_GAME_MEM));
    globals.entities = g_edicts;
    globals.entity_limit = game.max_entities;

    game.max_clients = clients;
    game.clients = static_cast<gameclient_s *>(
        gi.TagMalloc(game.max_clients * static_cast<int>(sizeof(gameclient_s)), TAG_GAME_MEM));
    // The world and client slots count as taken from the start. With 4 clients the count is 5, so
    // the first G_Spawn finds nothing to reuse and appends slot 5.
    globals.entity_count = game.max_clients + 1;

    level.cinematic_script_active = 0;

    Load_Strings();
}

// The order matters: scripts end while entities still exist, and entities are freed before the
// resource managers and before the tagged memory that holds the entity array itself.
void ShutdownGame()
{
    gi.dprintf("==== ShutdownGame ====\n");

    ShutdownScripts(true);

    // The flag is set at the end of ConstructEntities, which gives every slot its message queue.
    // If no level was built, this loop has no queues to take down.
    if (game.entities_constructed) {
        ClearMessageQueues();
        for (int i = 0; i < game.max_entities; i++) {
            edict_s *ent = &g_edicts[i];
            SLList_Des(&ent->msg_queue);
            G_FreeEdict(ent);
        }
    }
    // Released even when no level was built, so a restarted game does not
    // construct its allocator over a live one.
    G_ReleaseResourceManagers();
    // A second shutdown must skip the entity loop, because g_edicts is null by then.
    game.entities_constructed = 0;

    // Freed on its own before FreeTags releases the rest of TAG_GAME_MEM, and set to null so that
    // it cannot be freed twice. The table is wiped next because its entries pointed into this
    // buffer.
    if (messagebuf) {
        gi.TagFree(messagebuf);
        messagebuf = nullptr;
    }
    memset(message_text, 0, sizeof(message_text));

    gi.FreeTags(TAG_LEVEL_MEM);
    gi.FreeTags(TAG_GAME_MEM);
    g_edicts = nullptr;
    globals.entities = nullptr;
}

// ---------------------------------------------------------------------------
// Level messages: one per line, "#" starts the entry's sound name, "@" is a
// line break in the text.

void Load_Strings()
{
    // The file is copied into messagebuf and cut up in place: separators are overwritten with
    // zeros and the table keeps pointers to the pieces, so no entry needs memory of its own.
    const char *name = "levelmsg.txt";
    void       *file = nullptr;
    int         length = gi.FS_LoadFile(name, &file);
    if (length <= 0 || !file) {
        // An empty file can still come with a buffer, which has to be released before the error is
        // raised.
        if (file)
            gi.FS_FreeFile(file);
        gi.error("G_LoadTextFile: Unable to load %s", name);
        return;
    }

    // The extra byte holds the terminator of a last line that has no line end; in that case
    // line_end is messagebuf + length.
    messagebuf = static_cast<char *>(gi.TagMalloc(length + 1, TAG_GAME_MEM));
    memcpy(messagebuf, file, length);
    messagebuf[length] = 0;
    gi.FS_FreeFile(file);

    memset(message_text, 0, sizeof(message_text));

    // A line ends at a carriage return with its line feed, a lone line feed,
    // a lone carriage return or the end of the file.
    char *p = messagebuf;
    char *end = messagebuf + length;
    int   count = 1;
    while (p < end) {
        if (count >= MAX_MESSAGESTRINGS) {
            gi.cprintf(nullptr, PRINT_HIGH, "Load_Strings: too many message strings\n");
            break;
        }
        char *line = p;
        while (p < end && *p != '\r' && *p != '\n')
            p++;
        char *line_end = p;
        if (p < end) {
            // The pair counts as one line end. Taken separately, "A\r\nB" would yield A, an empty
            // message and B, and B would become message 3 instead of 2.
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                p++;
            p++;
        }
        *line_end = 0;

        trig_message_s &m = message_text[count++];
        m.text = line;
        m.sound = nullptr;
        // For example "Go@back#door.wav" becomes the text "Go", a line break, "back", with the
        // sound "door.wav". The scan stops at the first "#", so an "@" in the sound name is left
        // alone.
        for (char *c = line; *c; c++) {
            if (*c == '#') {
                *c = 0;
                m.sound = c + 1;
                break;
            }
            if (*c == '@')
                *c = '\n';
        }
    }
}

// ---------------------------------------------------------------------------
// Level exit and the deathmatch rules

edict_s *CreateTargetChangeLevel(const char *map)
{
    // The entity does not own its map name: `map` points at level.next_map, so a later call
    // changes the destination of targets made earlier as well.
    edict_s *ent = G_Spawn();
    ent->classname = const_cast<char *>("target_changelevel");
    Q_strncpyz(level.next_map, map, sizeof(level.next_map));
    ent->map = level.next_map;
    return ent;
}

// Splits the map list at blanks, commas and line ends; answers the map after
// the current one (wrapping), or nullptr when the current map is not listed.
static bool NextMapFromList(const char *list, char *out, int outsize)
{
    // Splitting writes zeros into the text, so it works on a copy and leaves the console
    // variable's string intact. A longer list is cut at the buffer's end.
    char copy[MAX_STRING_CHARS];
    Q_strncpyz(copy, list, sizeof(copy));

    // Half the buffer size is enough: every name but the last needs at least one character and one
    // separator, so no list that fits in `copy` can hold more names.
    const char *tokens[MAX_STRING_CHARS / 2];
    int         count = 0;
    for (char *p = copy; *p;) {
        while (*p && strchr(" ,\n\r", *p))
            *p++ = 0;
        if (!*p)
            break;
        tokens[count++] = p;
        while (*p && !strchr(" ,\n\r", *p))
            p++;
    }
    for (int i = 0; i < count; i++) {
        if (!Q_stricmp(tokens[i], level.map_name)) {
            // With "a b c" and c as the current map, (2 + 1) % 3 = 0 gives a. Only the first match
            // counts, so a list "a b a c" runs a, b, a, b and does not get to c.
            Q_strncpyz(out, tokens[(i + 1) % count], outsize);
            return true;
        }
    }
    return false;
}

// The destination is the first of these that applies: the same level if dmflags asks for it, the
// entry after this map in sv_maplist, the name already in level.next_map, a target_changelevel
// entity placed in the level, and finally the current map again. A map list that does not name the
// current map falls through to the later choices.
void EndDMLevel()
{
    edict_s *target = nullptr;

    if (static_cast<int>(dmflags->value) & DF_SAME_LEVEL) {
        target = CreateTargetChangeLevel(level.map_name);
    } else {
        char next[64];
        if (*sv_maplist->string && NextMapFromList(sv_maplist->string, next, sizeof(next)))
            target = CreateTargetChangeLevel(next);
    }
    if (!target) {
        if (level.next_map[0]) {
            char next[64];
            // CreateTargetChangeLevel writes into level.next_map, so the name is passed from a
            // separate buffer to keep source and destination from overlapping.
            Q_strncpyz(next, level.next_map, sizeof(next));
            target = CreateTargetChangeLevel(next);
        } else {
            target = G_Find(nullptr, FOFS(classname), "target_changelevel");
            if (!target)
                target = CreateTargetChangeLevel(level.map_name);
        }
    }
    BeginIntermission(target);
}

// Runs every frame, so the test of intermission_time keeps a level that is already ending from
// being ended again. Each limit returns as soon as it fires, which gives one obituary and one
// intermission even if both are reached in the same frame.
void CheckDMRules()
{
    if (level.intermission_time)
        return;
    if (!deathmatch->value)
        return;

    // The limit is in minutes and level time in seconds: a timelimit of 20 fires at 1200. Zero
    // turns the limit off.
    if (timelimit->value && LevelTimeReached(timelimit->value * 60)) {
        gi.Obituary(PRINT_HIGH, GM_TIMELIMIT, 0, 0);
        EndDMLevel();
        return;
    }
    if (fraglimit->value) {
        for (int i = 0; i < game.max_clients; i++) {
            if (!g_edicts[i + 1].in_use)
                continue;
            // Client i plays as entity i + 1, because slot 0 is the world. The score of an unused
            // slot is not looked at.
            if (game.clients[i].resp.score >= fraglimit->value) {
                gi.Obituary(PRINT_HIGH, GM_FRAGLIMIT, 0, 0);
                EndDMLevel();
                return;
            }
        }
    }
}

// The level name goes into command text: one that could end the quoted
// argument or start another command is map data gone wrong, not a level.
bool G_LevelNameSafe(const char *name) { return !strpbrk(name, "\";\r\n"); }

// Stands in for the rest of the frame when an intermission ends. The level state is reset even if
// the name is refused; otherwise exit_intermission would stay set and every later frame would end
// up here again.
void ExitLevel()
{
    const char *map = level.change_map ? level.change_map : "";
    char        command[256];
    // snprintf returns the length the full text needs, so n >= 256 means the command was cut and
    // has lost its closing quote or line end. Such a command is refused, not sent.
    int         n = snprintf(command, sizeof(command), "gamemap \"%s\"\n", map);
    if (!G_LevelNameSafe(map) || n < 0 || n >= static_cast<int>(sizeof(command)))
        gi.cprintf(nullptr, PRINT_HIGH, "ExitLevel: refusing level name \"%s\"\n", map);
    else
        gi.AddCommandString(command);

    // `map` may be the same pointer as level.change_map, so these fields are reset only after the
    // command has been built and handed over.
    level.intermission_time = 0;
    level.change_map = nullptr;
    level.exit_intermission = 0;
    ClientEndServerFrames();
    ClearMessageQueues();
}

void ClientEndServerFrames()
{
    for (int i = 0; i < game.max_clients; i++) {
        edict_s *ent = g_edicts + 1 + i;
        if (!ent->in_use || !ent->client)
            continue;
        ClientEndServerFrame(ent);
    }
}

// ---------------------------------------------------------------------------
// The frame

// Animation sequences of a player rolling on the ground, which smothers fire.
static bool RollingOnGround(const edict_s *ent)
{
    // The upper and lower body play separate sequences, and either one rolling is enough. The
    // entity must have a client record; the caller tests for that first.
    static const int    rolls[] = {104, 105, 106, 179, 180, 182};
    const gameclient_s *cl = ent->client;
    for (int seq : rolls)
        if (cl->playerinfo.upper_seq == seq || cl->playerinfo.lower_seq == seq)
            return true;
    return false;
}

// burn_time is the level time at which the fire ends, so an entity that is not burning (0) leaves
// at the first test. One whose time has just run out also loses its fire flag there, once.
void CheckContinuousAutomaticEffects(edict_s *self)
{
    if (LevelTimeReached(self->burn_time)) {
        if (self->burn_time > 0) {
            self->burn_time = 0;
            self->entstate.effect_flags &= ~EF_ON_FIRE;
        }
        return;
    }

    vec3_t point;
    VectorCopy(self->entstate.origin, point);
    // The middle of the box's height decides whether water puts the fire out, not the feet. With a
    // box from -24 to 32 the point lies -24 + 56 * 0.5 = 4 units above the origin. Lava is not in
    // the mask below, so it does not douse anything.
    point[2] += self->box_min[2] + (self->box_max[2] - self->box_min[2]) * 0.5f;
    if (gi.pointcontents(point) & (CONTENTS_WATER | CONTENTS_SLIME)) {
        gi.dprintf("%s fire doused\n", self->classname ? self->classname : "");
        self->burn_time = 0;
        self->entstate.effect_flags &= ~EF_ON_FIRE;
        gi.CreateEffect(nullptr, FX_ENV_SMOKE, CEF_FLAG6, point, "");
        return;
    }

    if (self->health > 0) {
        // Without a known burner the world, slot 0, is named as the attacker.
        edict_s *attacker = self->monsterinfo.burner ? self->monsterinfo.burner : g_edicts;
        // Level time in tenths of a second. A player is hurt for 1 when it is a multiple of 8 (0.8
        // s, 1.6 s), anything else for irand(2, 3) at multiples of 4. The beat follows the level
        // clock and not the moment of ignition, so entities of the same sort are hurt in the same
        // frames.
        int      t = static_cast<int>(level.time * 10);
        int      damage = 0;
        if (self->client) {
            if (t % 8 == 0)
                damage = 1;
        } else if (t % 4 == 0) {
            damage = irand(2, 3);
        }
        if (damage)
            T_Damage(self, attacker, attacker, vec3_origin, self->entstate.origin, vec3_origin, damage, 0,
                     DAMAGE_BURNING_FLAGS, MOD_BURNT);
    }

    if (self->client && RollingOnGround(self)) {
        // Each frame of rolling brings the end of the fire closer. Dry ground takes off 0.15 s, a
        // water depth of 2 takes 0.15 + 0.5 * 0.4 = 0.35 s and a depth of 3 takes 0.45 s. In lava
        // depth does not help.
        float smother = 0.15f;
        if (!(self->water_contents & CONTENTS_LAVA))
            smother += 0.5f * (0.2f * self->water_depth);
        self->burn_time -= smother;
    }
}

static bool ThinkDue(const edict_s *ent)
{
    // A think_time of 0 means nothing is scheduled, however late the level time is.
    return ent->think && ent->think_time > 0.01f && LevelTimeReached(ent->think_time);
}

// Burning, the pre-think and the think.
static void RunThinkStep(edict_s *ent)
{
    // The think is tested after the pre-think has run, so a pre-think can still schedule or cancel
    // it in the same step. think_time is not reset here: a think that neither moves it on nor
    // clears it runs again in the next step. The pre-think time of -1 set by G_SetToFree counts as
    // off.
    CheckContinuousAutomaticEffects(ent);
    if (ent->monsterinfo.pre_think && ent->monsterinfo.pre_think_time > 0 &&
        LevelTimePassed(ent->monsterinfo.pre_think_time))
        ent->monsterinfo.pre_think(ent);
    if (ThinkDue(ent))
        ent->think(ent);
}

static void UpdateBuoysAndPlayers()
{
    if (!deathmatch->value) {
        for (int c = 0; c < MAX_CLIENTS; c++) {
            int buoy = level.client_buoy[c];
            // -1 means the client has no buoy; the range test also keeps the index inside
            // level.buoys.
            if (buoy < 0 || buoy >= MAX_MAP_BUOYS)
                continue;
            edict_s *player = nullptr;
            // The loop covers MAX_CLIENTS, which can be more than the slots in use, so the slot is
            // checked before it is read. If there is no match, `player` stays null and the buoy is
            // given up without a distance test.
            if (c + 1 < globals.entity_count && g_edicts[c + 1].entstate.entity_number == c + 1)
                player = &g_edicts[c + 1];
            if (player) {
                vec3_t d;
                VectorSubtract(player->entstate.origin, level.buoys[buoy].origin, d);
                // 576 is 24 squared: a buoy is kept while the player is within 24 units of it.
                // Beyond that it becomes the client's last buoy and the current one is cleared.
                if (DotProduct(d, d) <= 576)
                    continue;
            }
            level.client_last_buoy[c] = buoy;
            level.client_buoy[c] = -1;
        }
    } else {
        int count = 0;
        for (int i = 0; i < MAX_CLIENTS && i < game.max_clients; i++)
            if (g_edicts[i + 1].client)
                count++;
        game.dm_player_count = count;
    }
}

void G_RunFrame()
{
    level.frame_count++;
    // Computed from the frame count instead of adding FRAMETIME each time, so rounding errors do
    // not build up over a long level.
    level.time = level.frame_count * FRAMETIME;

    AI_SetSightClient();

    if (level.exit_intermission) {
        ExitLevel();
        return;
    }

    G_UpdateSkeletons();
    UpdateBuoysAndPlayers();

    // The count may grow while entities spawn others; new ones run this frame.
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *ent = &g_edicts[i];

        // Only creatures with c_mode 0 are frozen; players, movers and missiles go on. A frozen
        // creature's messages are not processed either and stay queued.
        if (cinematicfreeze->value && (ent->server_flags & SVF_MONSTER) && ent->monsterinfo.c_mode == 0)
            continue;
        if (!ent->in_use)
            continue;

        level.current_entity = ent;
        // Messages come before the FL_SUSPENDED test, so a suspended entity still receives them.
        if (ent->msgHandler) {
            ProcessMessages(ent);
            if (!ent->in_use)
                continue;  // a handler removed it
        }

        if (ent->entity_flags & FL_SUSPENDED)
            continue;

        // Taken before this frame's think and physics, so they can move the origin while the old
        // position remains available.
        VectorCopy(ent->entstate.origin, ent->entstate.prev_origin);

        // link_count grows with every link. If the ground had 7 when the entity settled on it and
        // has 8 now, it was linked again and may have moved, so the contact no longer counts. Only
        // creatures look for new ground at once.
        if (ent->groundentity) {
            if (!ent->groundentity->in_use) {
                ent->groundentity = nullptr;
            } else if (ent->groundentity->link_count != ent->ground_link_count) {
                ent->groundentity = nullptr;
                if (ent->server_flags & SVF_MONSTER)
                    CheckEntityOn(ent);
            }
        }

        // Client slots do not get EntityPhysics from this loop. Of the players, only those in
        // chicken form run the think step here.
        if (i > 0 && i <= game.max_clients) {
            ClientBeginServerFrame(ent);
            if (ent->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN))
                RunThinkStep(ent);
            continue;
        }

        // Missiles are left to G_RunEntity entirely and skip the think step and post-think below.
        if (ent->movetype == PHYSICSTYPE_MISSILE) {
            G_RunEntity(ent);
            continue;
        }

        RunThinkStep(ent);
        // The think may have been G_FreeEdict, which G_SetToFree schedules, so the slot has to be
        // checked again before physics touches it.
        if (!ent->in_use)
            continue;
        EntityPhysics(ent);
        // Runs after physics, so it sees where the entity ended up this frame.
        if (ent->monsterinfo.post_think && ent->monsterinfo.post_think_time > 0 &&
            LevelTimePassed(ent->monsterinfo.post_think_time))
            ent->monsterinfo.post_think(ent);
    }

    // Cleared once the loop is done, so a value set while entities ran does not carry over into
    // the next frame's loop.
    MonsterAdvanceFrame = 0;

    // Scripts see the entities after their moves, and the clients come last so that their
    // end-of-frame work includes what the scripts did and any intermission the rules have just
    // begun.
    ProcessScripts();
    CheckDMRules();
    ClientEndServerFrames();
}

// Callbacks a saved game may name.
G_CALLBACKS(g_main, G_CALLBACK(CheckContinuousAutomaticEffects), G_CALLBACK(RunThinkStep));
