// The multiplayer pages: joining a server from the list the "info" replies
// fill, the address book, starting a server, the deathmatch flags, the
// download permissions and the player's name and skin. Map names from the
// map list and server texts come from outside: a map name goes into a
// command only when it is a plain name, and a reply is stored bounded.
#include "cl_local.h"
#include "console.h"
#include "menu.h"
#include "qcommon/dmflags.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds the multiplayer pages and turns their choices into console variables and commands. Each
// opener refills its page's items from the current variables, centres the page and pushes its draw
// and key functions; items, labels and name lists are kept at file level because the page holds
// pointers to them. Server replies reach the join rows through M_AddToServerList, and
// M_LoadMapNames fills the map table the start-server page chooses from. M_InitMultiplayerPages
// has to run before the pages open, since it fills the yes/no list and registers the label
// variables and the commands.
const char *yesno[3];

// The entries point at the shared texts instead of copying them. The closing null is what stops a
// spin at its last choice.
void FillYesNo()
{
    yesno[0] = m_generic_texts[0];
    yesno[1] = m_generic_texts[1];
    yesno[2] = nullptr;
}

// Only for items that are the first member of a spinitem_s; on any other record the cast would
// read past its end.
int  Choice(menuitem_s *item) { return reinterpret_cast<spinitem_s *>(item)->curvalue; }
// The names must end with a null and outlive the page, as only the pointer is kept. `current` is
// not checked, so the caller passes a valid index.
void InitSpin(spinitem_s &s, int y, char *label, const char *var, const char *const *names, int current, unsigned flags,
              void (*cb)(menuitem_s *))
{
    Menu_InitItem(&s.generic, MIK_SPIN, y, label, var, flags, cb);
    s.itemnames = names;
    s.curvalue = current;
}

// The length includes the terminator: 4 leaves room for three digits. The cursor starts at the
// end, and a text longer than the visible part starts scrolled: 30 characters in 24 cells give an
// offset of 6.
void InitField(fielditem_s &f, int y, char *label, const char *var, const char *text, int length, int visible,
               unsigned flags = 0)
{
    Menu_InitItem(&f.generic, MIK_FIELD, y, label, var, flags);
    Q_strncpyz(f.buffer, text, std::min(static_cast<int>(sizeof(f.buffer)), std::max(length, 1)));
    f.cursor = static_cast<int>(strlen(f.buffer));
    f.length = length;
    f.visible_length = visible;
    f.visible_offset = std::max(f.cursor - visible, 0);
}

// Runs the command at once instead of leaving it for the buffer's next turn. Text already waiting
// in the buffer goes first.
void RunNow(const char *command)
{
    Cbuf_AddText(command);
    Cbuf_Execute();
}

// --- multiplayer page ---

menupage_s multi_page;
menuitem_s multi_items[4];
char       multi_labels[4][64];

// Each command ends in a line feed, which closes it in the command buffer. An entry's place in the
// table is also its item's index, by which the callback finds the command.
constexpr struct {
    int         y;
    const char *label;
    unsigned    flags;
    const char *command;
} kMultiItems[4] = {
    {0, "m_banner_join", MIF_SILENT, "menu_joinserver\n"},
    {20, "m_banner_startserver", 0, "menu_startserver\n"},
    {40, "m_banner_pconfig", MIF_SILENT, "menu_playerconfig\n"},
    {60, "m_banner_download", MIF_SILENT, "menu_download\n"},
};

char start_error[64];  // why the start-server page did not open, shown below the entries

// The error is drawn only when the page frame reports true, 140 units below the page's top and so
// clear of the last entry at 60. It stays until the start-server page next opens.
void Multi_Draw()
{
    if (!M_DrawPageFrame(&multi_page, "m_banner_multi") || !start_error[0] || !re.BF_Strlen)
        return;
    // Room for the font byte, the 63 characters start_error can hold and the terminator.
    char text[66];
    snprintf(text, sizeof(text), "%c%s", 2, start_error);
    Draw_MenuString(M_GetMenuX(re.BF_Strlen(text)), M_GetMenuY(&multi_page) + 140, text, cls.menu_alpha, false);
}
const char *Multi_Key(int key) { return Default_MenuKey(&multi_page, key); }

// --- join page ---

constexpr int  MAX_LOCAL_SERVERS = 8;
// Marks a free row. Join_Server compares against it, so the row texts have to be reset with this
// same constant.
constexpr char NO_SERVER[] = "<*****>";

menupage_s join_page;
menuitem_s join_address, join_refresh, join_rows[MAX_LOCAL_SERVERS];
char       join_labels[2][64];
// The text as the server sent it, cut to fit; M_AddToServerList compares against it to find
// repeats.
char       server_texts[MAX_LOCAL_SERVERS][80];
// One byte longer than the text, for the font byte in front. The items point here, so a new label
// shows without another Menu_InitItem.
char       server_labels[MAX_LOCAL_SERVERS][81];
netaddr_s  server_addresses[MAX_LOCAL_SERVERS];
// Rows in use, from the first on; the address of a row at or past this count is not to be used.
int        m_num_servers;

// Has to follow each change of server_texts[i], since the label is a copy and not a view of it.
void SetRowLabel(int i)
{
    server_labels[i][0] = 2;
    Q_strncpyz(server_labels[i] + 1, server_texts[i], 80);
}

// Empties the list before asking, so that the replies fill it from the first row. The notice goes
// up before the ping so that it is on screen while that runs.
void SearchLocalGames()
{
    m_num_servers = 0;
    for (int i = 0; i < MAX_LOCAL_SERVERS; i++) {
        Q_strncpyz(server_texts[i], NO_SERVER, sizeof(server_texts[i]));
        SetRowLabel(i);
    }
    M_ShowNotice(3, 310, Con_PaletteColour(7));
    CL_PingServers_f();
}

void Join_Server(menuitem_s *item)
{
    int i = item->index;
    // A free row does nothing when selected. The index test also keeps out a row whose address was
    // not filled by the current search.
    if (!Q_stricmp(server_texts[i], NO_SERVER) || i >= m_num_servers)
        return;
    S_StopAllSounds_Sounding();
    char line[64];
    snprintf(line, sizeof(line), "connect %s\n", NET_AdrToString(server_addresses[i]));
    // The command is queued, not run here: the menus are closed first and the connection starts
    // when the buffer is next executed.
    Cbuf_AddText(line);
    M_ForceMenuOff();
    MenuUnsetMode();
}

// Replies change the labels while the page is open, so the widths Menu_InitItem measured go stale;
// measuring on each draw keeps the rows centred.
void Join_Draw()
{
    for (int i = 0; i < MAX_LOCAL_SERVERS; i++)
        join_rows[i].width = re.BF_Strlen ? re.BF_Strlen(join_rows[i].name) : 0;
    M_DrawPageFrame(&join_page, "m_banner_join", false);
}

const char *Join_Key(int key) { return Default_MenuKey(&join_page, key); }

// Fills the two actions and the eight server rows, then starts a search, so opening the page also
// refreshes the list.
void M_Menu_JoinServer_f()
{
    join_page.count = 0;
    Menu_InitItem(&join_address, MIK_ACTION, 0, join_labels[0], "m_banner_address", 0,
                  [](menuitem_s *) { RunNow("menu_addressbook\n"); });
    Menu_InitItem(&join_refresh, MIK_ACTION, 20, join_labels[1], "m_item_refresh", 0,
                  [](menuitem_s *) { SearchLocalGames(); });
    Menu_AddItem(&join_page, &join_address);
    Menu_AddItem(&join_page, &join_refresh);
    for (int i = 0; i < MAX_LOCAL_SERVERS; i++) {
        Q_strncpyz(server_texts[i], NO_SERVER, sizeof(server_texts[i]));
        // The label is written before Menu_InitItem, which gets no variable for it and only
        // measures what is there.
        SetRowLabel(i);
        Menu_InitItem(&join_rows[i], MIK_ACTION, 60 + 20 * i, server_labels[i], nullptr, MIF_TWO_SIDED | MIF_SILENT,
                      Join_Server);
        // Set after Menu_InitItem, which resets it to 0; Join_Server finds the text and address by
        // it.
        join_rows[i].index = i;
        Menu_AddItem(&join_page, &join_rows[i]);
    }
    Menu_Center(&join_page);
    SearchLocalGames();
    M_PushMenu(Join_Draw, Join_Key);
}

// --- address book ---

constexpr int NUM_ADDRESSBOOK_ENTRIES = 8;
menupage_s    address_page;
fielditem_s   address_fields[NUM_ADDRESSBOOK_ENTRIES];

void Address_Draw()
{
    Menu_Center(&address_page);
    M_DrawPageFrame(&address_page, "m_banner_address", false);
}

const char *Address_Key(int key)
{
    // Escape stores all eight fields before the page's usual handling of the key. The other keys
    // leave the variables as they are.
    if (key == K_ESCAPE)
        for (int i = 0; i < NUM_ADDRESSBOOK_ENTRIES; i++)
            Cvar_Set(va("adr%d", i), address_fields[i].buffer);
    return Default_MenuKey(&address_page, key);
}

// The fields are reloaded from adr0 to adr7 at each opening. They have no label, so Field_Draw
// doesn't move them down and rows 18 units apart are enough. Each takes 59 characters and shows
// 24.
void M_Menu_AddressBook_f()
{
    address_page.count = 0;
    for (int i = 0; i < NUM_ADDRESSBOOK_ENTRIES; i++) {
        fielditem_s &f = address_fields[i];
        InitField(f, 18 * i, nullptr, nullptr, Cvar_Get(va("adr%d", i), "", CVAR_ARCHIVE)->string, 60, 24);
        f.generic.index = i;
        Menu_AddItem(&address_page, &f.generic);
    }
    Menu_Center(&address_page);
    M_PushMenu(Address_Draw, Address_Key);
}

// --- start-server page ---

constexpr int MAX_MAPS = 127;
// Holds a title, a line feed, the map's file name and the terminator.
constexpr int MAP_ENTRY = 64;

char        map_entries[MAX_MAPS][MAP_ENTRY];
// One more than the maps, for the null that ends the spin's list.
const char *map_names[MAX_MAPS + 1];
int         num_maps;
menupage_s  start_page;
// start_rules is 0 for deathmatch and 1 for cooperative play, in the order of rules_names;
// start_map's value is an index into map_entries.
spinitem_s  start_map, start_rules;
fielditem_s start_time, start_frags, start_players, start_host;
menuitem_s  start_flags, start_begin;
char        start_labels[8][64];
char        rules_texts[2][64];
const char *rules_names[3];

// A cooperative level of the chain starts where the level before it ends.
constexpr struct {
    // Start_Begin joins the pair: "canyon" with "kellcaves" gives gamemap "*canyon$kellcaves".
    const char *map, *spawn;
} kCoopSpawns[] = {
    {"dmireswamp", "sspalace"}, {"andhealer", "dmireswamp"},    {"kellcaves", "andhealer"}, {"canyon", "kellcaves"},
    {"hive1", "canyon"},        {"oglemine1", "hivepriestess"}, {"dungeon", "oglemine2"},   {"cloudhub", "dungeon"},
};

// Loads the map list that belongs to the chosen rules. The map choice goes back to 0 because the
// old index counted in the other list. Under cooperative rules a player count above 4 is lowered
// to 4.
void Rules_Changed(menuitem_s *)
{
    if (!M_LoadMapNames(start_rules.curvalue == 1))
        start_rules.curvalue ^= 1;
    start_map.curvalue = 0;
    if (start_rules.curvalue == 1 && atoi(start_players.buffer) > 4)
        Q_strncpyz(start_players.buffer, "4", sizeof(start_players.buffer));
}

// The flags belong to deathmatch, so under cooperative rules the entry does nothing.
void Start_Flags(menuitem_s *)
{
    if (start_rules.curvalue == 0)
        RunNow("menu_dmoptions\n");
}

// Sets the game's variables from the page, then queues the command that loads the map and closes
// the menus. The variables come first so that the new server starts with them.
void Start_Begin(menuitem_s *)
{
    // An empty list leaves num_maps at 0, and then no index passes.
    if (start_map.curvalue < 0 || start_map.curvalue >= num_maps)
        return;
    // The part after the line feed is the file name; the title before it is only for show.
    const char *brk = strchr(map_entries[start_map.curvalue], '\n');
    const char *map = brk ? brk + 1 : map_entries[start_map.curvalue];
    // The name is tested again here, just before it becomes part of a command line.
    if (!M_PlainMapName(map)) {
        Com_Printf("Refused map name \"%s\"\n", map);
        return;
    }
    bool coop = start_rules.curvalue == 1;
    // Field texts are read with atoi, so an empty field counts as 0. The player count is held to
    // 0..16: "20" becomes 16.
    Cvar_SetValue("maxclients", static_cast<float>(std::min(std::max(atoi(start_players.buffer), 0), 16)));
    Cvar_SetValue("timelimit", static_cast<float>(std::max(atoi(start_time.buffer), 0)));
    Cvar_SetValue("fraglimit", static_cast<float>(std::max(atoi(start_frags.buffer), 0)));
    Cvar_Set("hostname", start_host.buffer);
    // The two modes are always set as opposites, so a value left from an earlier game can't leave
    // both on.
    Cvar_SetValue("deathmatch", coop ? 0.0f : 1.0f);
    Cvar_SetValue("coop", coop ? 1.0f : 0.0f);
    Cvar_SetValue("paused", 0);

    char        line[160];
    const char *spawn = nullptr;
    for (const auto &c : kCoopSpawns)
        if (coop && !Q_stricmp(map, c.map))
            spawn = c.spawn;
    // Only a cooperative map listed in the table takes this way. A running server is disconnected
    // first, and the order in the buffer puts that before the gamemap command.
    if (spawn) {
        if (Com_ServerState())
            Cbuf_AddText("disconnect\n");
        snprintf(line, sizeof(line), "gamemap \"*%s$%s\"\n", map, spawn);
    } else {
        snprintf(line, sizeof(line), "map %s\n", map);
    }
    Cbuf_AddText(line);
    M_ForceMenuOff();
    MenuUnsetMode();
}

void        Start_Draw() { M_DrawPageFrame(&start_page, "m_banner_startserver", false); }
// Keys are ignored until the page has finished opening, and again once it starts to close.
const char *Start_Key(int key) { return menu_state == MS_SHOWN ? Default_MenuKey(&start_page, key) : nullptr; }

// The page opens only when the list for the current mode has a usable map; otherwise the player
// stays on the page before.
void M_Menu_StartServer_f()
{
    if (!M_LoadMapNames(Cvar_VariableValue("coop") != 0))
        return;
    start_error[0] = 0;
    start_page.count = 0;
    // The next row is 80 units down, as this one takes three lines: the label, the title 20 below
    // it and the file name 40 below.
    InitSpin(start_map, 0, start_labels[0], "m_item_startmap", map_names, 0, 0, nullptr);
    M_FormatLabel(rules_texts[0], 2, "m_item_deathmatch");
    M_FormatLabel(rules_texts[1], 2, "m_item_coop");
    rules_names[0] = rules_texts[0];
    rules_names[1] = rules_texts[1];
    rules_names[2] = nullptr;
    InitSpin(start_rules, 80, start_labels[1], "m_item_rules", rules_names, Cvar_VariableValue("coop") != 0, 0,
             Rules_Changed);
    InitField(start_time, 120, start_labels[2], "m_item_timelimit", Cvar_VariableString("timelimit"), 4, 4,
              MIF_DIGITS_ONLY);
    // A length of 4 with digits only allows values up to 999.
    InitField(start_frags, 160, start_labels[3], "m_item_fraglimit", Cvar_VariableString("fraglimit"), 4, 4,
              MIF_DIGITS_ONLY);
    // A maxclients of 1 is offered as 8; other values are shown as they are.
    InitField(start_players, 200, start_labels[4], "m_item_maxplayers",
              Cvar_VariableValue("maxclients") == 1 ? "8" : Cvar_VariableString("maxclients"), 3, 3, MIF_DIGITS_ONLY);
    InitField(start_host, 240, start_labels[5], "m_item_hostname", Cvar_VariableString("hostname"), 20, 20);
    Menu_InitItem(&start_flags, MIK_ACTION, 300, start_labels[6], "m_banner_dmopt", 0, Start_Flags);
    Menu_InitItem(&start_begin, MIK_ACTION, 320, start_labels[7], "m_item_begin", MIF_SILENT, Start_Begin);
    // This order is the order the cursor walks. The last item, at 320, also sets the page's top
    // for Menu_Center: (470 - 320) / 2 = 75.
    for (menuitem_s *i : {&start_map.generic, &start_rules.generic, &start_time.generic, &start_frags.generic,
                          &start_players.generic, &start_host.generic, &start_flags, &start_begin})
        Menu_AddItem(&start_page, i);
    Menu_Center(&start_page);
    // Called once by hand so that the cooperative player limit holds from the start. It reads the
    // rules and player items, so it must come after they are filled.
    Rules_Changed(&start_rules.generic);
    M_PushMenu(Start_Draw, Start_Key);
}

// --- deathmatch flags ---

struct dmflag_s {
    // `label` names the variable that holds the row's text, and `text` is the default
    // M_InitMultiplayerPages registers for it.
    const char *label, *text;
    int         bit;
    // True for bits that forbid something, where answering yes has to clear the bit.
    bool        yes_is_clear;
};
// A row's place here is its item's index and, times 20, its y on the page.
constexpr dmflag_s kDMFlags[] = {
    {"m_item_weaponsstay", "Weapons Stay", DF_WEAPONS_STAY, false},
    {"m_item_allowpowerup", "Allow Shrines", DF_NO_SHRINES, true},
    {"m_item_shrinechaos", "All Shrines Chaos", DF_ALL_CHAOS, false},
    {"m_item_allowhealth", "Allow Health", DF_NO_HEALTH, true},
    {"m_item_offensive_spell", "Offensive Weapons", DF_BLADE_ONLY, false},
    {"m_item_defensive_spell", "Defensive Spells", DF_NO_DEFENSIVE, true},
    {"m_item_infinitemana", "Infinite Mana", DF_INFINITE_MANA, false},
    {"m_item_nonames", "No Names", DF_NO_PIV, false},
    {"m_item_forcerespawn", "Force Respawn", DF_FORCE_RESPAWN, false},
    {"m_item_allowexit", "Allow Exit", DF_ALLOW_EXIT, false},
    {"m_item_samemap", "Same Map", DF_SAME_LEVEL, false},
    {"m_item_leader", "Show Leader", DF_SHOW_LEADER, false},
    {"m_item_teamplay", "Team Play", DF_TEAMPLAY, false},
    {"m_item_friendlyfire", "Friendly Fire", DF_HURT_FRIENDS, false},
    {"m_item_dismember", "Dismemberment", DF_DISMEMBER, false},
};
constexpr int NUM_DMFLAGS = static_cast<int>(std::size(kDMFlags));
// The place of "m_item_teamplay" in kDMFlags, counted from 0. It has to follow when rows are added
// or removed before that one.
constexpr int TEAMPLAY_ROW = 12;

menupage_s  dm_page;
spinitem_s  dm_items[NUM_DMFLAGS];
char        dm_labels[NUM_DMFLAGS][64];
// The order is fixed by the code that reads it: 1 stands for DF_SKINTEAMS and 2 for DF_MODELTEAMS.
const char *teamplay_names[] = {"disabled", "by skin", "by model", nullptr};

// Reads dmflags afresh and changes only this row's bits, so the other rows' settings and bits
// without a row survive.
void DMFlag_Changed(menuitem_s *item)
{
    int             flags = static_cast<int>(Cvar_VariableValue("dmflags"));
    const dmflag_s &f = kDMFlags[item->index];
    int             choice = Choice(item);
    if (item->index == TEAMPLAY_ROW) {
        // This row has three choices instead of yes and no: DF_TEAMPLAY is cleared first, then the
        // chosen kind of team is set, or none for choice 0.
        flags &= ~DF_TEAMPLAY;
        flags |= choice == 1 ? DF_SKINTEAMS : choice == 2 ? DF_MODELTEAMS : 0;
    } else if ((choice == 1) != f.yes_is_clear) {
        flags |= f.bit;
    } else {
        flags &= ~f.bit;
    }
    Cvar_SetValue("dmflags", static_cast<float>(flags));
}

void        DM_Draw() { M_DrawPageFrame(&dm_page, "m_banner_dmopt", false); }
const char *DM_Key(int key) { return Default_MenuKey(&dm_page, key); }

// Works the rows' choices out of dmflags, the reverse of DMFlag_Changed, and opens the page.
void M_Menu_DMOptions_f()
{
    int flags = static_cast<int>(Cvar_VariableValue("dmflags"));
    dm_page.count = 0;
    for (int i = 0; i < NUM_DMFLAGS; i++) {
        const dmflag_s &f = kDMFlags[i];
        int             current;
        // If both team bits are set, the skin bit is looked at first and the row shows "by skin".
        if (i == TEAMPLAY_ROW)
            current = flags & DF_SKINTEAMS ? 1 : flags & DF_MODELTEAMS ? 2 : 0;
        else
            current = ((flags & f.bit) != 0) != f.yes_is_clear;
        InitSpin(dm_items[i], 20 * i, dm_labels[i], f.label, i == TEAMPLAY_ROW ? teamplay_names : yesno, current,
                 MIF_INLINE, DMFlag_Changed);
        // Set after InitSpin, which resets it to 0; without it each row would change the first
        // flag.
        dm_items[i].generic.index = i;
        Menu_AddItem(&dm_page, &dm_items[i].generic);
    }
    Cvar_SetValue("dmflags", static_cast<float>(flags));
    Menu_Center(&dm_page);
    M_PushMenu(DM_Draw, DM_Key);
}

// --- download page ---

constexpr struct {
    const char *label, *text, *var;
} kDownloads[] = {
    {"m_item_allowdownload", "Allow Downloads", "allow_download"},
    {"m_item_allowdownloadmap", "Download Maps", "allow_download_maps"},
    {"m_item_allowdownloadplayer", "New Player Skins", "allow_download_players"},
    {"m_item_allowdownloadmodel", "Download Models", "allow_download_models"},
    {"m_item_allowdownloadsound", "Download Sounds", "allow_download_sounds"},
};
constexpr int NUM_DOWNLOADS = static_cast<int>(std::size(kDownloads));

menupage_s download_page;
spinitem_s download_items[NUM_DOWNLOADS];
char       download_labels[NUM_DOWNLOADS][64];

void        Download_Draw() { M_DrawPageFrame(&download_page, "m_banner_download"); }
const char *Download_Key(int key) { return Default_MenuKey(&download_page, key); }

// Each row is one variable, written as soon as its choice changes.
void M_Menu_Download_f()
{
    download_page.count = 0;
    for (int i = 0; i < NUM_DOWNLOADS; i++) {
        const char *var = kDownloads[i].var;
        // The value is used as an index into yesno, so it is brought to 0 or 1 first: 5 becomes 1
        // and -2 becomes 0. The variable is then set to the value the row shows.
        int         v = std::min(std::max(static_cast<int>(Cvar_VariableValue(var)), 0), 1);
        Cvar_SetValue(var, static_cast<float>(v));
        InitSpin(download_items[i], 20 * i, download_labels[i], kDownloads[i].label, yesno, v, MIF_INLINE,
                 [](menuitem_s *item) {
                     Cvar_SetValue(kDownloads[item->index].var, static_cast<float>(Choice(item)));
                 });
        download_items[i].generic.index = i;
        Menu_AddItem(&download_page, &download_items[i].generic);
    }
    Menu_Center(&download_page);
    M_PushMenu(Download_Draw, Download_Key);
}

// --- player page ---

constexpr int MAX_SKIN_FOLDERS = 32;
constexpr int MAX_SKINS = 128;

// Each name is "folder/skin", the form the "skin" variable takes.
char        skin_names[MAX_SKINS][128];
const char *skin_list[MAX_SKINS + 1];
int         num_skins;
// Set by FindSkins when the skin now in use is among those found.
bool        skinvalid;
menupage_s  player_page;
fielditem_s player_name;
spinitem_s  player_skin, player_shownames;
char        player_labels[3][64];

// The error-code form doesn't throw for a missing or unreadable path; such a path counts as no
// folder.
bool IsFolder(const char *path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool Listed(const std::string &skin)
{
    for (int i = 0; i < num_skins; i++)
        if (!Q_stricmp(skin_names[i], skin.c_str()))
            return true;
    return false;
}

// Walks the search paths, each path's player folders and each folder's icons, and lists the skins
// whose pictures pass. Where it meets the current skin it also sets player_skin's choice, so the
// caller resets that choice beforehand.
void FindSkins()
{
    num_skins = 0;
    skinvalid = false;
    const char *playerdir = Cvar_VariableString("playerdir");
    int         folders = 0;
    for (const char *path = FS_NextPath(nullptr); path && folders < MAX_SKIN_FOLDERS; path = FS_NextPath(path)) {
        char base[128], pattern[MAX_OSPATH];
        // A path that would be cut is skipped, since a shortened one would search some other
        // place.
        if (snprintf(base, sizeof(base), "%s/%s", path, playerdir) >= static_cast<int>(sizeof(base)) ||
            snprintf(pattern, sizeof(pattern), "%s/*", base) >= static_cast<int>(sizeof(pattern)))
            continue;
        Com_DPrintf(".. looking up skin folder %s\n", base);
        std::vector<std::string> found;
        // The names are copied and this search is closed before the one for icons begins, so that
        // only one is open at a time.
        for (const char *s = Sys_FindFirst(pattern, 0, 0); s; s = Sys_FindNext(0, 0))
            if (IsFolder(s))
                found.emplace_back(s);
        Sys_FindClose();
        std::sort(found.begin(), found.end());
        for (const std::string &folder : found) {
            if (folders++ >= MAX_SKIN_FOLDERS)
                break;
            std::string              name = folder.substr(folder.rfind('/') + 1);
            std::vector<std::string> icons;
            for (const char *s = Sys_FindFirst((folder + "/*_i.m8").c_str(), 0, 0); s; s = Sys_FindNext(0, 0))
                icons.emplace_back(s);
            Sys_FindClose();
            std::sort(icons.begin(), icons.end());  // the folder's own order is no order
            for (const std::string &icon : icons) {
                std::string file = icon.substr(icon.rfind('/') + 1);
                // Takes the five characters of "_i.m8" off: "red_i.m8" in folder "knight" becomes
                // "knight/red".
                std::string skin = name + "/" + file.substr(0, file.size() - 5);
                if (num_skins >= MAX_SKINS || skin.size() >= sizeof(skin_names[0]) || Listed(skin))
                    continue;  // a folder reached by two search paths lists its skins once
                // The sizes start at 0, so a picture whose size is not filled in fails the test
                // below, as does each skin when the renderer has no such function.
                int w = 0, h = 0, iw = 0, ih = 0;
                if (re.Draw_GetPicSize) {
                    re.Draw_GetPicSize(&w, &h, va("/%s/%s.m8", playerdir, skin.c_str()));
                    re.Draw_GetPicSize(&iw, &ih, va("/%s/%s_i.m8", playerdir, skin.c_str()));
                }
                // The skin has to be 256 x 256, while its icon may have any size above 0.
                if (w != 256 || h != 256 || iw <= 0 || ih <= 0)
                    continue;
                Q_strncpyz(skin_names[num_skins], skin.c_str(), sizeof(skin_names[0]));
                if (!Q_stricmp(skin.c_str(), Cvar_VariableString("skin"))) {
                    player_skin.curvalue = num_skins;
                    skinvalid = true;
                }
                skin_list[num_skins] = skin_names[num_skins];
                num_skins++;
            }
        }
    }
    // Ends the list for the spin, also when no skin was found.
    skin_list[num_skins] = nullptr;
}

void        Player_Draw() { M_DrawPageFrame(&player_page, "m_banner_pconfig", false); }
const char *Player_Key(int key)
{
    // While the page opens or closes, nothing is stored and the key goes straight on.
    if (menu_state != MS_SHOWN)
        return Default_MenuKey(&player_page, key);
    // The index is checked against the count before it is used; outside it the name is empty.
    const char *chosen = player_skin.curvalue < num_skins ? skin_names[player_skin.curvalue] : "";
    if (key == K_ENTER || key == K_KP_ENTER) {
        Cvar_Set("skin", chosen);
        M_PopMenu();
    }
    // The page's rows are a field without a callback, a skin and a spin, for which Menu_SelectItem
    // answers false. So enter and escape both store the name and the skin.
    if ((key == K_ENTER || key == K_KP_ENTER || key == K_ESCAPE) && !Menu_SelectItem(&player_page)) {
        Cvar_Set("name", player_name.buffer);
        Cvar_Set("skin", chosen);
    }
    return Default_MenuKey(&player_page, key);
}

// Browsing changes only "skin_temp", which starts as a copy of "skin"; Player_Key writes the real
// variable. Without any skin the page doesn't open, as its skin row would have nothing to show.
void M_Menu_PlayerConfig_f()
{
    Cvar_Get("skin", "", 0);
    Cvar_Get("skin_temp", "", 0);
    Cvar_Set("skin_temp", Cvar_VariableString("skin"));
    player_skin.curvalue = 0;
    FindSkins();
    if (!num_skins) {
        Com_Printf("PlayerConfig: failed to open menu, couldn't find any skins!\n");
        return;
    }
    // The current skin is not among those found, so the preview starts with the first in the list,
    // which is also what choice 0 stands for.
    if (!skinvalid)
        Cvar_Set("skin_temp", skin_names[0]);
    player_page.count = 0;
    int current = player_skin.curvalue;
    InitField(player_name, 0, player_labels[0], "m_item_name", Cvar_VariableString("name"), 20, 20);
    // The icon is drawn from 160 units above this row and is 128 high, so at 220 it fills 60 to
    // 188, between the name field and the skin's label.
    Menu_InitItem(&player_skin.generic, MIK_SKIN, 220, player_labels[1], "m_item_skin", 0,
                  [](menuitem_s *item) { Cvar_Set("skin_temp", skin_names[Choice(item)]); });
    // Menu_InitItem fills only the common part, so the list and the choice are set here by hand.
    player_skin.itemnames = skin_list;
    player_skin.curvalue = current;
    InitSpin(player_shownames, 280, player_labels[2], "m_item_shownames", yesno, Cvar_VariableValue("shownames") != 0,
             MIF_INLINE, [](menuitem_s *item) { Cvar_SetValue("shownames", static_cast<float>(Choice(item))); });
    for (menuitem_s *i : {&player_name.generic, &player_skin.generic, &player_shownames.generic})
        Menu_AddItem(&player_page, i);
    Menu_Center(&player_page);
    M_PushMenu(Player_Draw, Player_Key);
}

}  // namespace

// Null and empty names fail. Spaces, quotes, semicolons and slashes fail too, so a name can
// neither end a command nor lead to another folder.
bool M_PlainMapName(const char *name)
{
    if (!name || !name[0])
        return false;
    for (const char *p = name; *p; p++)
        if (!isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-')
            return false;
    return true;
}

// A missing list says so on the console and leaves the running game alone;
// a name that cannot go into a command is left out with a warning.
int M_LoadMapNames(bool coop)
{
    // Emptied first, so that each early return leaves a list with no entries rather than the
    // previous one.
    num_maps = 0;
    map_names[0] = nullptr;
    const char *list = Cvar_VariableString(coop ? "m_cooplist" : "m_dmlist");
    char        file[MAX_QPATH];
    // The list's name comes from a variable and becomes part of a file name, so it is held to the
    // same rule as a map's.
    if (!M_PlainMapName(list) || snprintf(file, sizeof(file), "%s.lst", list) >= static_cast<int>(sizeof(file))) {
        Com_Printf("Could not open %s.lst\n", list);
        return 0;
    }
    void *buffer = nullptr;
    int   length = FS_LoadFile(file, &buffer);
    if (length < 0 || !buffer) {
        Com_Printf("*************************\nCould not open %s.lst\n*************************\n", list);
        snprintf(start_error, sizeof(start_error), "Could not open %s.lst", list);
        return 0;
    }
    // The copy takes exactly `length` bytes and adds the terminator the parser needs; the file's
    // buffer can then be freed at once.
    std::string text(static_cast<const char *>(buffer), static_cast<size_t>(length));
    FS_FreeFile(buffer);
    const char *p = text.c_str();
    while (p && num_maps < MAX_MAPS) {
        // The file holds pairs, map first and title second: canyon "The Canyon" becomes the entry
        // "The Canyon", line feed, "canyon". Each token is copied into a string before the next
        // COM_Parse call.
        std::string map = COM_Parse(&p);
        // COM_Parse clears the pointer at the end of the text, which ends the loop.
        if (!p)
            break;
        std::string title = COM_Parse(&p);
        if (map.empty() || title.empty())
            continue;
        if (!M_PlainMapName(map.c_str())) {
            Com_Printf("WARNING : refused map name %s\n", map.c_str());
            continue;
        }
        FILE *f = nullptr;
        // Opened only to learn whether the map exists, and closed again below.
        FS_FOpenFile(va("maps/%s.bsp", map.c_str()), &f);
        if (!f) {
            Com_Printf("WARNING : Could not find map %s.bsp\n", map.c_str());
            continue;
        }
        FS_FCloseFile(f);
        std::string entry = title + "\n" + map;
        // An entry that doesn't fit is left out, since cutting it would shorten the file name at
        // its end.
        if (entry.size() >= MAP_ENTRY) {
            Com_Printf("WARNING : map entry too long: %s\n", map.c_str());
            continue;
        }
        Q_strncpyz(map_entries[num_maps], entry.c_str(), MAP_ENTRY);
        map_names[num_maps] = map_entries[num_maps];
        Com_Printf("FOUND: %s\n", map_entries[num_maps]);
        num_maps++;
    }
    map_names[num_maps] = nullptr;
    // The file was there but no entry passed, so the message differs from the one for a missing
    // file.
    if (!num_maps)
        snprintf(start_error, sizeof(start_error), "No map found in %s.lst", list);
    return num_maps;
}

// Takes the next free row; replies past the eighth, or without text, are ignored.
void M_AddToServerList(const netaddr_s &address, const char *info)
{
    if (m_num_servers >= MAX_LOCAL_SERVERS || !info)
        return;
    // Leading spaces are dropped before the comparison, so that they don't make a repeated reply
    // look new.
    while (*info == ' ')
        info++;
    for (int i = 0; i < m_num_servers; i++)
        if (!strcmp(server_texts[i], info))
            return;
    server_addresses[m_num_servers] = address;
    Q_strncpyz(server_texts[m_num_servers], info, sizeof(server_texts[0]));
    SetRowLabel(m_num_servers);
    // Raised last, once address, text and label are in place, as a row below the count can be
    // joined.
    m_num_servers++;
}

// One callback serves all four entries and finds its command by the item's index, which is
// therefore set after Menu_InitItem has reset it.
void M_Menu_Multiplayer_f()
{
    multi_page.count = 0;
    for (int i = 0; i < 4; i++) {
        Menu_InitItem(&multi_items[i], MIK_ACTION, kMultiItems[i].y, multi_labels[i], kMultiItems[i].label,
                      kMultiItems[i].flags, [](menuitem_s *item) { RunNow(kMultiItems[item->index].command); });
        multi_items[i].index = i;
        Menu_AddItem(&multi_page, &multi_items[i]);
    }
    Menu_Center(&multi_page);
    M_PushMenu(Multi_Draw, Multi_Key);
}

// Cvar_Get keeps the value of a variable that already exists, so the texts here only stand in
// where none was set before.
void M_InitMultiplayerPages()
{
    FillYesNo();
    for (const dmflag_s &f : kDMFlags)
        Cvar_Get(f.label, f.text, 0);
    for (const auto &d : kDownloads)
        Cvar_Get(d.label, d.text, 0);
    // Registered here as well as on opening the address book, so adr0 to adr7 exist before that
    // page is first used.
    for (int i = 0; i < NUM_ADDRESSBOOK_ENTRIES; i++)
        Cvar_Get(va("adr%d", i), "", CVAR_ARCHIVE);
    static const struct {
        const char *name;
        void (*f)();
    } commands[] = {
        {"menu_multiplayer", M_Menu_Multiplayer_f}, {"menu_joinserver", M_Menu_JoinServer_f},
        {"menu_addressbook", M_Menu_AddressBook_f}, {"menu_startserver", M_Menu_StartServer_f},
        {"menu_dmoptions", M_Menu_DMOptions_f},     {"menu_playerconfig", M_Menu_PlayerConfig_f},
        {"menu_download", M_Menu_Download_f},
    };
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.f);
}
