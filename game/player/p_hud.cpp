// The player's HUD statistics, filled every frame from the entity and its
// playerinfo record, and the status-bar programs the world spawn publishes.
// Trusts the player library's item table (pe) when it is loaded; without it
// only the item-free statistics are written.
#include "p_game_local.h"
#include "game/framework/g_class.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Health and ammunition along the bottom left, weapon and defence icons on
// the right, the two mana bars beside the health, the tome and air meters
// at the top right while they run, armour and held puzzle pieces, and a
// boss's life meter along the top while one is shown.
const char *single_statusbar = "yb -40 xl 8 pic 0 xl 44 hnum "
                               "if 2 xl 110 pic 2 xl 146 am endif "
                               "if 4 xr -76 pic 4 endif "
                               "if 6 xr -40 pic 6 endif "
                               "yb -104 xl 8 bar 8 12 56 xl 24 bar 11 12 56 "
                               "if 25 yt 8 xr -24 bar 23 12 56 endif "
                               "if 28 yt 8 xr -44 bar 26 12 56 endif "
                               "if 34 yb -40 xl 190 pic 34 xl 226 arm endif "
                               "if 22 yb -80 xc 0 pici 18 xc 40 pici 19 xc 80 pici 20 xc 120 pici 21 endif "
                               "if 29 yt 16 xv 51 gbar 29 endif ";

// The same with the frag count in the top left.
const char *dm_statusbar = "yb -40 xl 8 pic 0 xl 44 hnum "
                           "if 2 xl 110 pic 2 xl 146 am endif "
                           "if 4 xr -76 pic 4 endif "
                           "if 6 xr -40 pic 6 endif "
                           "yb -104 xl 8 bar 8 12 56 xl 24 bar 11 12 56 "
                           "if 25 yt 8 xr -24 bar 23 12 56 endif "
                           "if 28 yt 8 xr -44 bar 26 12 56 endif "
                           "if 34 yb -40 xl 190 pic 34 xl 226 arm endif "
                           "if 29 yt 16 xv 51 gbar 29 endif "
                           "yt 8 xl 8 num 3 15 ";

namespace {

// Narrows by a plain cast, so a value outside the 16-bit range wraps instead of stopping at the
// limit. SetItemStats depends on this when it sets bit 0x8000 in an icon index, which turns the
// stored short negative.
short Clip16(int v) { return static_cast<short>(v); }

// A null or empty icon name gives 0 without asking the engine for an index. The status-bar
// programs test icon slots such as 2, 4 and 6 with "if", so 0 there leaves the block out.
int Image(const char *name) { return name && name[0] ? gi.imageindex(name) : 0; }

// Gives null when the library or its lookup is not there, or when the name is null. Count accepts
// that null, so the two calls can be nested without a check in between.
item_s *Find(const char *pickup_name)
{
    return pe && pe->FindItem && pickup_name ? pe->FindItem(pickup_name) : nullptr;
}

// The item's index in the library's table is also its slot in the inventory array. A null item or
// an index outside the array counts as 0, but a stored negative count is passed through, which is
// why the mana lines clamp it.
int Count(const clientpers_s &p, const item_s *item)
{
    if (!item || !pe || !pe->GetItemIndex)
        return 0;
    int i = pe->GetItemIndex(item);
    return i >= 0 && i < MAX_PLAYER_INVENTORY ? p.inventory[i] : 0;
}

bool IsUsePuzzle(const edict_s *e) { return e && e->classname && !strcmp(e->classname, "trigger_playerusepuzzle"); }

// Fills the slots that need the item table: ammunition, weapon, defence, mana and puzzle pieces.
// G_SetStats calls it for a player entity, so ent->client has to be set. Without the library it
// returns before touching any slot.
void SetItemStats(edict_s *ent, short *stats)
{
    clientpers_s &p = ent->client->playerinfo.persistent;
    if (!pe)
        return;
    // The ammunition icon doubles as the switch for the count: both status bars draw slots 2 and 3
    // under "if 2". Clearing it first hides the count for a weapon without ammunition, whatever
    // slot 3 still holds.
    stats[2] = 0;
    if (p.weapon) {
        item_s *ammo = p.weapon->ammo && p.weapon->ammo[0] ? Find(p.weapon->ammo) : nullptr;
        if (ammo) {
            stats[2] = Clip16(Image(ammo->icon));
            stats[3] = Clip16(Count(p, ammo) & 0xffff);
        }
        stats[4] = Clip16(Image(p.weapon->icon));
    }
    if (p.defence)
        stats[6] = Clip16(Image(p.defence->icon));
    stats[10] = Clip16(std::max(0, Count(p, Find("Off-mana"))));
    stats[13] = Clip16(std::max(0, Count(p, Find("Def-mana"))));

    // Slots 18 to 21 hold up to four puzzle icons and 22 holds how many there are. They are
    // cleared each time so that a piece the player has used up does not linger on the screen.
    for (int i = 18; i <= 22; i++)
        stats[i] = 0;
    int shown = 0;
    // Walks the table in item order, so the icons keep a fixed order whatever the order of pickup,
    // and a fifth held piece is not shown.
    for (int i = 0; i < static_cast<int>(pe->p_num_items) && shown < 4; i++) {
        item_s *item = &pe->p_itemlist[i];
        // The flags must equal IT_PUZZLE exactly; an item with further bits set is passed over.
        // The bound on i is needed because the table index is used directly on the inventory
        // array.
        if (item->flags != IT_PUZZLE || i >= MAX_PLAYER_INVENTORY || p.inventory[i] <= 0)
            continue;
        int image = Image(item->icon);
        // The top bit marks a piece that fits the thing the player stands ready to use. Icon
        // indices therefore have to stay below 0x8000, or the mark and the index would run
        // together.
        if (ent->usable_ent && PossessCorrectItem(ent->usable_ent, item))
            image |= 0x8000;
        stats[18 + shown++] = Clip16(image);
    }
    stats[22] = Clip16(shown);
}

}  // namespace

short GetShrineTime(float end_time)
{
    // Rounding up keeps a running effect above zero until its end: 0.1 s left counts as 1 and 2.3
    // s as 3. An end time already past gives 0, so an unset end time of 0 does too.
    float d = end_time - level.time;
    if (d < 0)
        return 0;
    return static_cast<short>(static_cast<int>(std::ceil(d)));
}

// Writes straight into the player state's stats array, whose slot numbers must agree with the
// status-bar programs at the top. An entity without a client is ignored.
void G_SetStats(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    if (!cl)
        return;
    short        *stats = cl->ps.stats;
    playerinfo_s &pi = cl->playerinfo;

    // The heart icon alternates every half second from the level time alone. At 3.2 s the doubled
    // time is 6, even, giving the first icon; at 3.6 s it is 7, odd, giving the second.
    stats[0] = Clip16(Image(static_cast<int>(2 * level.time) & 1 ? "icons/i_health2.m8" : "icons/i_health.m8"));
    stats[1] = Clip16(ent->health);
    stats[8] = Clip16(Image("icons/green-mana.m8"));
    stats[9] = Clip16(Image("icons/green-mana2.m8"));
    stats[11] = Clip16(Image("icons/blue-mana.m8"));
    stats[12] = Clip16(Image("icons/blue-mana2.m8"));
    SetItemStats(ent, stats);
    stats[15] = Clip16(cl->resp.score);

    // The layout bits are rebuilt from zero on each call, so a panel closes as soon as its
    // condition ends. Bit 0x4 goes with the puzzle inventory and bit 0x1 with the scores.
    int layouts = 0;
    if (IsUsePuzzle(ent->usable_ent) || pi.show_puzzle_inventory)
        layouts |= 0x4;
    // In deathmatch the scores come up for a dead player and during the intermission even if the
    // player has not asked for them. Elsewhere show_scores alone decides.
    if (pi.show_scores || (deathmatch->value && (ent->health < 1 || level.intermission_time)))
        layouts |= 0x1;
    stats[17] = Clip16(layouts);

    stats[23] = Clip16(Image("icons/powerup.m8"));
    stats[24] = Clip16(Image("icons/powerup2.m8"));
    // Thirty seconds make a full meter, and a longer effect stays capped at 100. With 12.4 s left
    // the time rounds up to 13, and 13 * 100 / 30 gives 43.
    stats[25] = Clip16(std::min(100, GetShrineTime(pi.powerup_end) * 100 / 30));
    stats[26] = Clip16(Image("icons/breath.m8"));
    stats[27] = Clip16(Image("icons/breath2.m8"));

    // The lung bonus doubles the air a full bar stands for, so the meter
    // halves its scale rather than going negative.
    stats[28] = 0;
    // The meter runs with water_depth above 2 and not in lava; otherwise slot 28 stays 0 and the
    // "if 28" block is not drawn.
    if (ent->water_depth > 2 && !(ent->water_contents & CONTENTS_LAVA)) {
        float left = ent->air_until - level.time;
        if (pi.lung_time)
            left += pi.lung_time;
        // Without the bonus a second is worth 5 points, so 20 s fill the bar and 12 s give 60.
        // With a lung_time of 20 those 12 s become 32 at 2.5 points each, which gives 80.
        float scale = pi.lung_time ? 100 * 0.025f : 100 * 0.05f;
        if (left > 0)
            stats[28] = Clip16(static_cast<int>(left * scale));
    }

    // Both slots are cleared first because an armour kind other than 1 or 2 writes neither, and
    // the old icon would otherwise stay up.
    stats[34] = stats[35] = 0;
    const clientpers_s &p = pi.persistent;
    if (p.armour_kind == 1 || p.armour_kind == 2) {
        stats[34] = Clip16(Image(p.armour_kind == 1 ? "icons/arm_silver.m32" : "icons/arm_gold.m32"));
        stats[35] = Clip16(static_cast<int>(p.armour_amount));
    }
}

// ---------------------------------------------------------------------------
// The scoreboard and the intermission

namespace {

// Append holds the layout text to this many characters, not counting the closing zero.
constexpr size_t LAYOUT_LIMIT = 1400;
// TeamLayout skips players who would need a team beyond MAX_TEAMS, and a player beyond
// MAX_TEAM_MEMBERS is neither listed nor added to the team's score.
constexpr int    MAX_TEAMS = 32, MAX_TEAM_MEMBERS = 32, TEAM_NAME_SIZE = 200;

// Counts 600 frames as a minute and drops the remainder: 1500 frames after entering give 2.
int Minutes(const gameclient_s *cl) { return (level.frame_count - cl->resp.enterframe) / 600; }

// One team while the scoreboard is built. Only the first count entries of members are meaningful;
// they are client slots, not entity numbers, and stand in score order.
struct team_s {
    char name[TEAM_NAME_SIZE];
    int  score = 0;
    int  count = 0;
    int  members[MAX_TEAM_MEMBERS];
};

// A team name goes into the layout as one token: anything outside a plain
// set becomes '_', so a skin text cannot add layout words.
void TeamToken(const char *from, char *to, size_t size)
{
    // Stops one short of size to leave room for the closing zero, so size must be at least 1. The
    // bytes go through unsigned char because isalnum is undefined for negative values. "red team"
    // becomes "red_team".
    size_t n = 0;
    for (; from[n] && n + 1 < size; n++) {
        unsigned char c = static_cast<unsigned char>(from[n]);
        to[n] = isalnum(c) || c == '_' || c == '-' || c == '.' ? static_cast<char>(c) : '_';
    }
    to[n] = 0;
}

// The log's path: a bare file name under the user folder, refused when the
// whole path does not fit.
FILE *OpenEndGameLog(const char *name)
{
    // An empty name means no log is wanted, so this returns quietly while the refusals below print
    // a reason.
    if (!name[0])
        return nullptr;
    // Separators and a drive colon would lead out of the user folder, and a leading dot covers
    // "..", which contains neither.
    if (strchr(name, '/') || strchr(name, '\\') || strchr(name, ':') || name[0] == '.') {
        gi.cprintf(nullptr, PRINT_HIGH, "ERROR: log_file_name must be a bare file name.\n");
        return nullptr;
    }
    char path[64];
    // snprintf returns the length the whole text needs, so a result of 64 or more means the path
    // was cut. Opening a cut path would write to a different file than the one named.
    int  len = snprintf(path, sizeof(path), "%s/%s", gi.FS_Userdir ? gi.FS_Userdir() : ".", name);
    if (len < 0 || len >= static_cast<int>(sizeof(path))) {
        gi.cprintf(nullptr, PRINT_HIGH, "ERROR: end game log path too long.\n");
        return nullptr;
    }
    gi.cprintf(nullptr, PRINT_HIGH, "Dumping end game log to %s\n", path);
    if (gi.FS_CreatePath)
        gi.FS_CreatePath(path);
    // Append mode keeps the logs of earlier games in the same file. The caller owns the handle and
    // closes it.
    FILE *f = fopen(path, "a");
    if (!f)
        gi.cprintf(nullptr, PRINT_HIGH, "ERROR: couldn't open.\n");
    return f;
}

// Names in the log lose their control characters.
std::string LogName(const char *name)
{
    std::string s(name);
    // A line break inside a name would otherwise start a log line of its own. Bytes from 128 up
    // are kept, which is why the comparison is made unsigned.
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = ' ';
    return s;
}

// Writes one player's block, each line led by the header text h, and ends with a line holding h
// alone as a separator. The slot must be a valid client index.
void LogClient(FILE *log, const char *h, int slot)
{
    const gameclient_s *cl = &game.clients[slot];
    fprintf(log, "%sClient %s\n", h, LogName(cl->playerinfo.persistent.player_name).c_str());
    fprintf(log, "%sScore %i\n", h, cl->resp.score);
    fprintf(log, "%sPing %i\n", h, cl->ping);
    fprintf(log, "%sTime %i\n%s\n", h, Minutes(cl), h);
}

// Adds the piece whole or not at all, so the layout never ends in half a command. False tells the
// caller to stop adding.
bool Append(std::string &layout, const char *piece)
{
    if (layout.size() + strlen(piece) > LAYOUT_LIMIT)
        return false;
    layout += piece;
    return true;
}

// Client slots in use, highest score first; equal scores keep slot order.
std::vector<int> SortedClients()
{
    std::vector<int> sorted;
    // Client slot i belongs to entity 1 + i, because entity 0 is the world.
    for (int i = 0; i < game.max_clients; i++)
        if (g_edicts[1 + i].in_use)
            sorted.push_back(i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](int a, int b) { return game.clients[a].resp.score > game.clients[b].resp.score; });
    return sorted;
}

std::string PlainLayout(FILE *log, const char *h)
{
    std::string      layout;
    std::vector<int> sorted = SortedClients();
    // Shows at most twelve players in two columns of six. The eighth, i = 7, lands at x 160 and y
    // 32 + 32 * 1 = 64.
    for (size_t i = 0; i < sorted.size() && i < 12; i++) {
        const gameclient_s *cl = &game.clients[sorted[i]];
        char                piece[128];
        snprintf(piece, sizeof(piece), "client %i %i %i %i %i %i ", i < 6 ? 0 : 160, 32 + 32 * static_cast<int>(i % 6),
                 sorted[i], cl->resp.score, cl->ping, Minutes(cl));
        if (!Append(layout, piece))
            break;
    }
    // The log takes the whole sorted list, including players who did not fit on the screen.
    if (log)
        for (int slot : sorted)
            LogClient(log, h, slot);
    return layout;
}

// Groups players into teams by part of their skin text, ranks the teams by total score and lays
// them out in two columns. The log, when open, gets every team that was gathered, not just those
// shown.
std::string TeamLayout(FILE *log, const char *h, int flags)
{
    std::vector<team_s> teams;
    for (int slot : SortedClients()) {
        char skin[MAX_INFO_STRING];
        Q_strncpyz(skin, Info_ValueForKey(game.clients[slot].playerinfo.persistent.user_info, "skin"), sizeof(skin));
        const char *name = skin;
        char       *slash = strchr(skin, '/');
        // For a skin text "a/b", DF_SKINTEAMS makes the team "b"; otherwise the text is cut at the
        // slash and the team is "a". A text without a slash is used whole.
        if (flags & DF_SKINTEAMS)
            name = slash ? slash + 1 : skin;
        else if (slash)
            *slash = 0;
        if (!name[0])
            continue;
        char token[TEAM_NAME_SIZE];
        TeamToken(name, token, sizeof(token));
        // Compares the cleaned tokens without regard to case, so skins differing only in capitals
        // share a team, which keeps the spelling of its best-scoring member.
        auto it = std::find_if(teams.begin(), teams.end(), [&](const team_s &t) { return !Q_stricmp(t.name, token); });
        if (it == teams.end()) {
            if (teams.size() >= MAX_TEAMS)
                continue;
            teams.emplace_back();
            Q_strncpyz(teams.back().name, token, sizeof(teams.back().name));
            it = teams.end() - 1;
        }
        // Members come in score order already, so each joins at the end.
        if (it->count < MAX_TEAM_MEMBERS) {
            it->members[it->count++] = slot;
            it->score += game.clients[slot].resp.score;
        }
    }
    std::stable_sort(teams.begin(), teams.end(), [](const team_s &a, const team_s &b) { return a.score > b.score; });

    std::string layout;
    int         shown_teams = std::min(static_cast<int>(teams.size()), 10);
    // Shares ten player rows among the teams shown, with at least one each: three teams get 10 / 3
    // = 3 rows apiece, ten teams get one. With no teams the division is skipped.
    int         per_team = shown_teams ? std::max(1, 10 / shown_teams) : 1;
    int         y = 32, rows = 0;
    for (int t = 0; t < shown_teams; t++) {
        const team_s &team = teams[t];
        char          piece[TEAM_NAME_SIZE + 64];
        // When a team ends exactly on the fifth row, y was reset to 32 and then moved on by the
        // 8-unit gap. This puts the next heading back at the top of the second column.
        if (rows == 5)
            y = 32;
        snprintf(piece, sizeof(piece), "tm %i %i %i %s ", rows < 5 ? 0 : 180, y, team.score, team.name);
        if (!Append(layout, piece))
            break;
        y += 16;
        for (int m = 0; m < per_team && m < team.count; m++) {
            const gameclient_s *cl = &game.clients[team.members[m]];
            snprintf(piece, sizeof(piece), "client %i %i %i %i %i %i ", rows < 5 ? 0 : 180, y, team.members[m],
                     cl->resp.score, cl->ping, Minutes(cl));
            if (!Append(layout, piece))
                break;
            y += 32;
            // The fifth player row ends the left column, so a team with members left carries on at
            // x 180 from the top.
            if (++rows == 5)
                y = 32;
        }
        y += 8;
    }
    if (log)
        for (const team_s &team : teams) {
            fprintf(log, "%s%sTeam %s\n", h, h, team.name);
            fprintf(log, "%sTeam Score %i\n%s\n", h, team.score, h);
            for (int m = 0; m < team.count; m++)
                LogClient(log, h, team.members[m]);
        }
    return layout;
}

}  // namespace

// Leaves the scoreboard in the engine's message buffer without sending it; the caller must follow
// with gi.unicast. With write_log set it also appends the game's results to the log file.
void DeathmatchScoreboardMessage(edict_s *, edict_s *, bool write_log)
{
    int         flags = static_cast<int>(dmflags->value);
    const char *h = gi.cvar("log_file_line_header", "", CVAR_ARCHIVE)->string;
    FILE       *log = write_log ? OpenEndGameLog(gi.cvar("log_file_name", "", CVAR_ARCHIVE)->string) : nullptr;
    if (log) {
        const char *type = !deathmatch->value || coop->value ? "Cooperative"
                           : flags & DF_TEAMPLAY             ? "Team Play Death Match"
                                                             : "Death Match";
        int         secs = static_cast<int>(level.time);
        fprintf(log, "%s\n", gi.cvar("log_file_header", "", CVAR_ARCHIVE)->string);
        fprintf(log, "%sMap Name : %s\n", h, level.map_name);
        fprintf(log, "%sHost Name : %s\n", h, gi.cvar("hostname", "", 0)->string);
        fprintf(log, "%sGame type : %s\n", h, type);
        // The duration is split into hours, minutes and seconds: 3725 s is written as 01:02:05.
        fprintf(log, "%sGame Duration : %02i:%02i:%02i\n%s\n", h, secs / 3600, secs / 60 % 60, secs % 60, h);
    }
    // Building the layout also writes the players' part of the log, so this has to stand between
    // the log's header above and its footer below.
    std::string layout = flags & DF_TEAMPLAY ? TeamLayout(log, h, flags) : PlainLayout(log, h);
    gi.WriteByte(1);  // the layout message
    gi.WriteString(layout.c_str());
    if (log) {
        fprintf(log, "%s\n", gi.cvar("log_file_footer", "", CVAR_ARCHIVE)->string);
        fclose(log);
    }
}

void DeathmatchScoreboard(edict_s *ent)
{
    DeathmatchScoreboardMessage(ent, nullptr, false);
    gi.unicast(ent, true);
}

// Switches the scores on or off in deathmatch. Switching off sends nothing: G_SetStats drops the
// layout bit on its next call. Switching on sends a fresh board at once.
void Cmd_Score_f(edict_s *ent)
{
    if (!deathmatch->value || !ent->client)
        return;
    int &shown = ent->client->playerinfo.show_scores;
    if (shown) {
        shown = 0;
        return;
    }
    shown = 1;
    DeathmatchScoreboard(ent);
}

// Places one client at the intermission view and turns it into an undrawn, non-solid watcher. The
// entity must have a client, and level.intermission_origin and intermission_angle must be set
// beforehand, as BeginIntermission does.
void MoveClientToIntermission(edict_s *ent, bool write_log)
{
    gameclient_s *cl = ent->client;
    if (deathmatch->value)
        cl->playerinfo.show_scores = 1;
    VectorCopy(level.intermission_origin, ent->entstate.origin);
    // The movement state keeps positions in eighths of a unit, so 100.5 is stored as 804. Both
    // copies of the origin are set so that entity and view agree.
    for (int i = 0; i < 3; i++)
        cl->ps.pmove.origin[i] = static_cast<short>(static_cast<int>(level.intermission_origin[i] * 8));
    VectorCopy(level.intermission_angle, cl->ps.view_angles);
    cl->ps.pmove.move_kind = 5;  // frozen
    cl->ps.view_flags &= ~0x1;
    cl->invincible_frame = 0;
    ent->entstate.modelindex = 0;
    ent->entstate.loop_sound = 0;
    cl->ps.view_height = 0;
    ent->entstate.effect_flags = 0;
    ent->solid = SOLID_NOT;
    if (deathmatch->value) {
        DeathmatchScoreboardMessage(ent, nullptr, write_log);
        gi.unicast(ent, true);
    }
}

// Ends the level toward the map named in targ, which must not be null. Deathmatch gathers the
// clients at a viewing spot; other games just ask for the exit.
void BeginIntermission(edict_s *targ)
{
    // A start time already set means the intermission is running, so a second exit trigger changes
    // neither the next map nor the spot.
    if (level.intermission_time)
        return;
    game.autosaved = 0;
    for (int i = 0; i < game.max_clients; i++) {
        edict_s *e = &g_edicts[1 + i];
        if (e->in_use && e->health < 1)
            respawn(e);
    }
    level.intermission_time = level.time;
    level.change_map = targ->map;
    // Outside deathmatch the exit is flagged at once and the function returns before a spot is
    // chosen or a client is moved.
    if (!deathmatch->value) {
        level.exit_intermission = 1;
        return;
    }
    level.exit_intermission = 0;

    edict_s *spot = G_Find(nullptr, FOFS(classname), "info_player_intermission");
    if (!spot) {
        spot = G_Find(nullptr, FOFS(classname), "info_player_start");
        if (!spot)
            spot = G_Find(nullptr, FOFS(classname), "info_player_deathmatch");
    } else {
        // Steps zero to three spots onward from the first, going back to the first after the last.
        // With two spots A and B, three steps go B, A, B.
        for (int steps = irand(0, 3); steps > 0; steps--) {
            spot = G_Find(spot, FOFS(classname), "info_player_intermission");
            if (!spot)
                spot = G_Find(nullptr, FOFS(classname), "info_player_intermission");
        }
    }
    // If the map has none of the three kinds of spot, the stored origin and angle stay as they
    // were.
    if (spot) {
        VectorCopy(spot->entstate.origin, level.intermission_origin);
        VectorCopy(spot->entstate.angles, level.intermission_angle);
    }
    // The log goes with the first client in use, whichever slot it has.
    bool log_written = false;
    for (int i = 0; i < game.max_clients; i++) {
        edict_s *e = &g_edicts[1 + i];
        if (!e->in_use)
            continue;
        MoveClientToIntermission(e, !log_written);
        log_written = true;
    }
}

// Callbacks a saved game may name.
G_CALLBACKS(p_hud, G_CALLBACK(SetItemStats), G_CALLBACK(G_SetStats), G_CALLBACK(DeathmatchScoreboardMessage),
            G_CALLBACK(DeathmatchScoreboard), G_CALLBACK(Cmd_Score_f), G_CALLBACK(MoveClientToIntermission),
            G_CALLBACK(BeginIntermission));
