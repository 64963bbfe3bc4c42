// A player's connection and client record: accepting or refusing a client,
// its user info (name, skin, field of view), entering the world, leaving,
// and the persistent and respawn blocks carried across respawns and levels.
// User info comes from the client: every value is checked or bounded here;
// the "ip" key is the server's, written from the address it recorded.
#include "p_game_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_svcmds.h"
#include "game/save/g_callback_list.h"
#include "game/spells/spl_local.h"
#include "game/world/g_world.h"  // the level's objectives

#include <cstdio>
#include <cstring>

// The longest skin text kept: its plague file names and the slot's
// configstring ("name\skinP2") must fit their 63 characters whole.
constexpr size_t MAX_SKIN_CHARS = MAX_CONFIGSTRING_CHARS - 1 - 15 - 1 - 2;

// Accepts one half of a skin name. The list is spelled out in plain ASCII, and it leaves out dots,
// slashes and backslashes, so a name cannot climb out of its folder or break the user info's
// separators.
static bool SkinPart(const char *s, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; i++) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Wants exactly one slash with text on both sides. "male/Aldwin" splits into 4 and 6 characters;
// "male/" fails on its empty second half, and a second slash fails as a forbidden character.
bool ValidSkinName(const char *skin)
{
    size_t len = strlen(skin);
    if (len > MAX_SKIN_CHARS)
        return false;
    const char *slash = strchr(skin, '/');
    if (!slash)
        return false;
    size_t model = static_cast<size_t>(slash - skin);
    return SkinPart(skin, model) && SkinPart(slash + 1, len - model - 1);
}

// Tests by opening the file, and closes it again so that no handle is left behind.
static bool FileExists(const char *name)
{
    FILE *f = nullptr;
    if (!gi.FS_FOpenFile || gi.FS_FOpenFile(name, &f) < 0 || !f)
        return false;
    gi.FS_FCloseFile(f);
    return true;
}

static bool SkinFile(const char *skin, const char *suffix)
{
    char name[MAX_QPATH];
    // snprintf returns the length it needed, so a name that would have been cut short counts as
    // missing instead of matching some other file.
    if (snprintf(name, sizeof(name), "players/%s%s.m8", skin, suffix) >= static_cast<int>(sizeof(name)))
        return false;
    return FileExists(name);
}

// The player's own sounds (death cries, gasps) come from the folder of the
// skin's model, or the male folder when that model has none.
static void ChooseSoundFolder(const char *skin, char *out, size_t size)
{
    // Without a slash the length is 0 and the male folder is used. "male/Aldwin" gives the folder
    // "player/male" and probes "sound/player/male/death1.wav".
    const char *slash = strchr(skin, '/');
    const int   len = slash ? static_cast<int>(slash - skin) : 0;
    char        probe[MAX_QPATH];
    // A model name too long for the folder or its probe is no folder at all.
    if (len > 0 && snprintf(out, size, "player/%.*s", len, skin) < static_cast<int>(size) &&
        snprintf(probe, sizeof(probe), "sound/%s/death1.wav", out) < static_cast<int>(sizeof(probe)) &&
        FileExists(probe))
        return;
    // Also overwrites whatever a failed attempt above has left in the buffer.
    snprintf(out, size, "player/male");
}

// The configstring's skin for the game mode and the plague level.
static void ChooseSkin(const char *value, int plague, char *out, size_t size)
{
    char skin[MAX_QPATH] = "";
    if (strchr(value, '/'))
        Q_strncpyz(skin, value, sizeof(skin));
    else
        snprintf(skin, sizeof(skin), "male/%s", value);
    // The 5 is the length of "male/", which may have been put in front, so a value that would not
    // fit whole is treated as absent. The name is checked before it is used to build a file path.
    bool        present = strlen(value) < sizeof(skin) - 5 && ValidSkinName(skin) && SkinFile(skin, "");
    bool        illegal_ok = gi.cvar_variablevalue("allowillegalskins") != 0;
    const char *fallback = strstr(value, "female/") ? "female/Maren" : "male/Aldwin";

    // Deathmatch shows the chosen skin as it is, whatever the plague level.
    if (deathmatch->value) {
        snprintf(out, size, "%s", present ? skin : fallback);
        return;
    }
    // In single player the client's choice is ignored unless illegal skins are allowed; the plague
    // level alone decides.
    if (!coop->value && !illegal_ok) {
        snprintf(out, size, "%s", plague == 1 ? "male/AldwinP1" : plague == 2 ? "male/AldwinP2" : "male/Aldwin");
        return;
    }
    if (coop->value && !illegal_ok) {
        // In coop a skin needs both plague forms on disk, even while the player is healthy, so
        // that it does not run out of forms later.
        if (!present || !SkinFile(skin, "P1") || !SkinFile(skin, "P2"))
            Q_strncpyz(skin, fallback, sizeof(skin));
        snprintf(out, size, "%s%s", skin, plague == 1 ? "P1" : plague == 2 ? "P2" : "");
        return;
    }
    if (!present)
        Q_strncpyz(skin, coop->value ? fallback : "male/Aldwin", sizeof(skin));
    const char *form = "";
    // Here, with illegal skins allowed, a missing form is tolerated: level 2 tries P2, then P1,
    // then the plain skin.
    if (plague == 2)
        form = SkinFile(skin, "P2") ? "P2" : SkinFile(skin, "P1") ? "P1" : "";
    else if (plague == 1)
        form = SkinFile(skin, "P1") ? "P1" : "";
    snprintf(out, size, "%s%s", skin, form);
}

// Takes in the client's settings, at connection and when they change. The order matters: the text
// is repaired first, then read key by key, and stored last.
void ClientUserinfoChanged(edict_s *ent, char *userinfo)
{
    if (!ent->client || !userinfo)
        return;
    gameclient_s *cl = ent->client;
    clientpers_s &pers = cl->playerinfo.persistent;

    // Malformed text is replaced as a whole, so the lines below have a name and a skin to read.
    if (!Info_Validate(userinfo))
        strcpy(userinfo, "\\name\\badinfo\\skin\\male/Aldwin");
    // The password was checked at connection; a client-sent address is not
    // the one the server recorded.
    Info_RemoveKey(userinfo, "password");
    Info_RemoveKey(userinfo, "ip");
    if (cl->address[0])
        Info_SetValueForKey(userinfo, "ip", cl->address);

    // The copy is bounded to the field, so a longer name is cut.
    Q_strncpyz(pers.player_name, Info_ValueForKey(userinfo, "name"), sizeof(pers.player_name));

    char skin[MAX_QPATH];
    ChooseSkin(Info_ValueForKey(userinfo, "skin"), cl->playerinfo.plague_level, skin, sizeof(skin));
    char cs[sizeof(pers.player_name) + 1 + MAX_QPATH];  // at most 63 with the bounded skin
    snprintf(cs, sizeof(cs), "%s\\%s", pers.player_name, skin);
    // Entity 0 is the world and players start at 1, so player 1 uses the first skin slot.
    gi.configstring(CS_PLAYERSKINS + G_EntityNumber(ent) - 1, cs);

    ChooseSoundFolder(skin, pers.sound_folder, sizeof(pers.sound_folder));
    ClientSetSkinType(ent, Info_ValueForKey(userinfo, "skin"));

    // A missing or unreadable value becomes 0 and so 75; 200 is held to 160.
    int fov = atoi(Info_ValueForKey(userinfo, "fov"));
    cl->ps.fov = static_cast<float>(fov < 1 ? 75 : fov > 160 ? 160 : fov);

    // An absent key keeps the earlier setting instead of switching it off.
    const char *autoweapon = Info_ValueForKey(userinfo, "autoweapon");
    if (autoweapon[0])
        pers.auto_weapon = atoi(autoweapon);

    // Stored after the password is gone and the address rewritten, so the kept text has the
    // server's version of both.
    Q_strncpyz(pers.user_info, userinfo, sizeof(pers.user_info));
}

// Has the player library work out the model's look again from the current state; the setup must
// come before the update and the write-back after it. The skin text passed in plays no part.
void ClientSetSkinType(edict_s *ent, const char *)
{
    if (!pe || !pe->PlayerUpdateModelAttributes)
        return;
    SetupPlayerinfo_effects(ent);
    pe->PlayerUpdateModelAttributes(&ent->client->playerinfo);
    WritePlayerinfo_effects(ent);
}

// Builds the path from the folder kept with the player, using the male one while none is set. A
// path too long for the buffer gives 0 rather than a sound with a shortened name.
int SexedSoundIndex(edict_s *ent, const char *name)
{
    const char *folder = ent->client->playerinfo.persistent.sound_folder;
    char        path[MAX_QPATH];
    if (snprintf(path, sizeof(path), "%s/%s.wav", folder[0] ? folder : "player/male", name) >=
        static_cast<int>(sizeof(path)))
        return 0;
    return gi.soundindex(path);
}

static item_s *Item(const char *pickup_name) { return pe && pe->FindItem ? pe->FindItem(pickup_name) : nullptr; }
static int     Index(const item_s *item) { return pe && pe->GetItemIndex ? pe->GetItemIndex(item) : 0; }

// Gives an item the player does not hold; no pickup rule is applied here.
static void GiveItem(edict_s *ent, item_s *item)
{
    // Index gives 0 when the library is not there, so 0 is taken as no item and nothing is
    // written.
    int i = Index(item);
    if (i > 0 && i < MAX_ITEMS && !ent->client->playerinfo.persistent.inventory[i])
        ent->client->playerinfo.persistent.inventory[i] = 1;
}

// Gives a new player his starting kit and limits. Everything else in the block is wiped, the name
// and user info included, so ClientConnect runs ClientUserinfoChanged afterwards to fill them
// again.
void InitClientPersistant(edict_s *ent)
{
    playerinfo_s &pi = ent->client->playerinfo;
    clientpers_s &p = pi.persistent;
    // The sound folder follows the skin, not the inventory: kept.
    char folder[sizeof(p.sound_folder)];
    memcpy(folder, p.sound_folder, sizeof(folder));
    memset(&p, 0, sizeof(p));
    memcpy(p.sound_folder, folder, sizeof(folder));
    p.saved_health = p.saved_max_health = 100;
    p.max_offence_mana = 100;
    p.max_defence_mana = 100;
    p.max_red_arrows = 30;
    p.max_phoenix_arrows = 20;
    p.max_hellstaff_ammo = 200;

    // The staff is given first and stays in hand when the blade-only rule skips the next block;
    // otherwise the second weapon replaces it as the current one.
    item_s *staff = Item("staff");
    GiveItem(ent, staff);
    p.selected_item = Index(staff);
    p.weapon = p.last_weapon = staff;
    pi.weapon_ammo_index = 0;

    if (!(static_cast<int>(dmflags->value) & DF_BLADE_ONLY)) {
        item_s *fball = Item("fball");
        GiveItem(ent, fball);
        p.selected_item = Index(fball);
        p.weapon = p.last_weapon = fball;
        // The ammunition name is read from the item itself, hence the test for an item that was
        // not found.
        pi.weapon_ammo_index = fball ? Index(Item(fball->ammo)) : 0;
    }
    item_s *powerup = Item("powerup");
    GiveItem(ent, powerup);
    p.defence = powerup;

    // Both manas start at half their limit, 50 of 100, and are skipped when the item has no valid
    // index.
    int off = Index(Item("Off-mana")), def = Index(Item("Def-mana"));
    if (off > 0)
        p.inventory[off] = p.max_offence_mana / 2;
    if (def > 0)
        p.inventory[def] = p.max_defence_mana / 2;
    p.connected = 1;
}

// Takes a copy of the persistent block for coop respawns, so that block must be complete before
// this is called.
void InitClientResp(gameclient_s *client)
{
    memset(&client->resp, 0, sizeof(client->resp));
    client->resp.enterframe = level.frame_count;
    client->resp.coop_respawn = client->playerinfo.persistent;
}

// Copies what lives on the entity into the persistent block, because the entity does not carry it
// to the next level. FetchClientEntData does the reverse.
void SaveClientData()
{
    for (int i = 0; i < game.max_clients; i++) {
        // The world holds entity 0, so client i belongs to entity i + 1.
        edict_s *ent = &g_edicts[1 + i];
        if (!ent->in_use)
            continue;
        gameclient_s *cl = &game.clients[i];
        clientpers_s &p = cl->playerinfo.persistent;
        p.saved_health = ent->health;
        // In coop, a player who was dead or nearly so when the level ended goes on with 25 health.
        if (coop->value && p.saved_health < 25)
            p.saved_health = 25;
        p.saved_max_health = ent->health_max;
        p.mission_msg[0] = cl->ps.view_short_1;
        p.mission_msg[1] = cl->ps.view_short_2;
        if (coop->value)
            p.coop_score = cl->resp.score;
    }
}

void FetchClientEntData(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    clientpers_s &p = cl->playerinfo.persistent;
    ent->health = p.saved_health;
    if (coop->value && ent->health < 25)
        ent->health = 25;
    ent->health_max = p.saved_max_health;
    cl->ps.view_short_1 = p.mission_msg[0];
    cl->ps.view_short_2 = p.mission_msg[1];
    G_TakeLevelObjectives(cl);
    if (coop->value)
        cl->resp.score = p.coop_score;
}

// Accepts or refuses a client, then prepares its slot. The refusals come before the slot is
// touched, so a failed attempt leaves its record as it was.
qboolean ClientConnect(edict_s *ent, char *userinfo)
{
    int n = G_EntityNumber(ent);
    if (n < 1 || n > game.max_clients || !userinfo)
        return false;
    gameclient_s *cl = &game.clients[n - 1];

    // The server replaced any client-sent "ip" with the address it recorded.
    char address[sizeof(cl->address)];
    Q_strncpyz(address, Info_ValueForKey(userinfo, "ip"), sizeof(address));
    // The ban test precedes the password test, and it is the one refusal here that sends a reason
    // back.
    if (SV_FilterPacket(address)) {
        Info_SetValueForKey(userinfo, "rejmsg", "Banned.");
        return false;
    }

    cvar_s *password = gi.cvar("password", "", CVAR_USERINFO);
    if (strcmp(password->string, Info_ValueForKey(userinfo, "password")) != 0)
        return false;
    Info_RemoveKey(userinfo, "password");

    ent->client = cl;
    // An entity already in use keeps its record as it stands, apart from the reset flag; the
    // others start from a cleared client.
    if (!ent->in_use) {
        clientpers_s &p = cl->playerinfo.persistent;
        // ClientDisconnect sets connected to 0, so a slot whose player has left takes the other
        // branch, even though its weapon is still recorded.
        if (p.weapon && p.connected) {
            // A save made on entering a level holds the player only in the
            // game file: what they carried in comes back with them.
            clientpers_s kept = p;
            memset(cl, 0, sizeof(*cl));
            cl->playerinfo.persistent = kept;
            // Comes after the kept block is put back, because it copies that block for coop.
            InitClientResp(cl);
            cl->complete_reset = 0;
        } else {
            // A new connection: nothing of the slot's last player carries over.
            memset(cl, 0, sizeof(*cl));
            InitClientPersistant(ent);
            InitClientResp(cl);
            cl->complete_reset = 1;
        }
    } else {
        cl->complete_reset = 0;
    }
    // Has to wait until the clearing above is over, which would wipe it, and has to precede the
    // next call, which writes the address into the user info.
    Q_strncpyz(cl->address, address, sizeof(cl->address));

    ClientUserinfoChanged(ent, userinfo);
    if (game.max_clients > 1)
        gi.dprintf("%s connected\n", cl->playerinfo.persistent.player_name);
    cl->playerinfo.persistent.connected = 1;
    return true;
}

static void AnnounceArrival(edict_s *ent)
{
    gi.sound(ent, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(ent, FX_PLAYER_TELEPORT_IN, CEF_OWNERS_ORIGIN, ent->entstate.origin, "");
    gi.Obituary(PRINT_HIGH, GM_ENTERED, static_cast<short>(G_EntityNumber(ent)), 0);
}

// Starts a deathmatch player afresh. The respawn block and the spawn come before the arrival is
// announced, so the effect appears where he now stands. ClientBegin sets the client pointer this
// relies on.
void ClientBeginDeathmatch(edict_s *ent)
{
    G_InitEdict(ent);
    InitClientResp(ent->client);
    PutClientInServer(ent);
    AnnounceArrival(ent);
    ClientEndServerFrame(ent);
}

// Brings a connected client into the world. An entity already in use keeps its place and state and
// has just its view set again; otherwise it is initialised and spawned.
void ClientBegin(edict_s *ent)
{
    int n = G_EntityNumber(ent);
    if (n < 1 || n > game.max_clients)
        return;
    gameclient_s *cl = &game.clients[n - 1];
    ent->client = cl;
    if (deathmatch->value) {
        ClientBeginDeathmatch(ent);
        return;
    }
    if (ent->in_use) {
        for (int i = 0; i < 3; i++) {
            // Turns the saved view into offsets, so that he still faces the same way: 90 degrees
            // gives 16384. The camera offset is relative to that, so a view of 100 degrees adds
            // 1820.
            cl->ps.pmove.angle_offsets[i] = static_cast<short>(static_cast<int>(cl->v_angle[i] * 65536 / 360));
            cl->ps.pmove.camera_angle_offsets[i] = static_cast<short>(
                static_cast<int>(cl->ps.view_angles[i] * 65536 / 360) - cl->ps.pmove.angle_offsets[i]);
        }
        SpawnInitialPlayerEffects(ent);
    } else {
        G_InitEdict(ent);
        ent->classname = const_cast<char *>("player");
        InitClientResp(cl);
        PutClientInServer(ent);
    }
    // Cleared after the spawn, so the value ClientConnect left is still there while
    // PutClientInServer runs.
    cl->complete_reset = 0;

    if (level.intermission_time) {
        // the intermission comes with the HUD
    } else if (game.max_clients > 1) {
        AnnounceArrival(ent);
    }
    ClientEndServerFrame(ent);
}

// Takes a player out of the world. The message, sound and effect go first, while he still has a
// place to show them at; his effects and links to others follow, and the slot is given up last.
void ClientDisconnect(edict_s *ent)
{
    if (!ent->client)
        return;
    gameclient_s *cl = ent->client;
    gi.Obituary(PRINT_HIGH, GM_LEFT, static_cast<short>(G_EntityNumber(ent)), 0);
    gi.sound(ent, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(ent, FX_PLAYER_TELEPORT_OUT, CEF_OWNERS_ORIGIN, ent->entstate.origin, "");

    if (ent->leader_fx > 0) {
        gi.RemovePersistantEffect(ent->leader_fx, 5);
        gi.RemoveEffects(ent, FX_LEADER);
    }
    // The handles are zeroed once their effects are removed, so a later call does not remove them
    // again.
    ent->leader_fx = 0;
    if (ent->standing_fx)
        gi.RemovePersistantEffect(ent->standing_fx, 14);
    ent->standing_fx = 0;
    SpellsCasterGone(ent);
    // A player on a rope is tied to it from both sides. The rope's count and enemy are reset and
    // the held mark comes off its other part, so the rope no longer refers to a player who has
    // gone.
    if ((cl->playerinfo.player_flags & PLAYER_FLAG_ONROPE) && ent->team_chain) {
        edict_s *rope = ent->team_chain;
        rope->count = 0;
        rope->enemy = nullptr;
        if (rope->team_chain)
            rope->team_chain->entstate.effect_flags &= ~EF_ROPE_HELD;
        ent->team_chain = nullptr;
    }

    gi.unlinkentity(ent);
    ent->entstate.modelindex = 0;
    ent->solid = SOLID_NOT;
    // From here SaveClientData passes over this slot, and a new connection may fill it.
    ent->in_use = false;
    ent->just_freed = 2;
    ent->classname = const_cast<char *>("disconnected");
    cl->playerinfo.persistent.connected = 0;
    // Empties the name and skin slot that ClientUserinfoChanged filled, using the same numbering.
    gi.configstring(CS_PLAYERSKINS + G_EntityNumber(ent) - 1, "");
    // Runs after the slot is marked as unused, so that the departed player's state is already
    // final.
    player_leader_effect();
}

// ---------------------------------------------------------------------------
// Death, the HUD and the intermission come with their own work; these keep
// the frame and the damage rules whole until then.

void KnockDownPlayer(edict_s *self)
{
    // Does nothing for an entity without a client, or when the player library or its function is
    // not there.
    if (self->client && pe && pe->KnockDownPlayer)
        pe->KnockDownPlayer(&self->client->playerinfo);
}

// Callbacks a saved game may name.
G_CALLBACKS(p_client, G_CALLBACK(ClientUserinfoChanged), G_CALLBACK(ClientSetSkinType), G_CALLBACK(GiveItem),
            G_CALLBACK(InitClientPersistant), G_CALLBACK(FetchClientEntData), G_CALLBACK(ClientConnect),
            G_CALLBACK(AnnounceArrival), G_CALLBACK(ClientBeginDeathmatch), G_CALLBACK(ClientBegin),
            G_CALLBACK(ClientDisconnect), G_CALLBACK(KnockDownPlayer));
