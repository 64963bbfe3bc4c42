// Game-side client commands: one table from command word to handler, chat
// with flood control, the players list, inventory and weapon selection,
// suicide and the cheats. Every word comes from a client's console line, so
// texts are cut and cleaned before they reach other players or a log, and
// every cheat, creature-wide ones included, needs "cheats" in any
// multiplayer game.
#include "game/framework/g_cmds.h"
#include "game/monster/m_monster.h"
#include "game/player/p_game_local.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_items.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Applied before the newline is added, so a chat line leaves with at most 151 characters. The
// console form counts the player's name and ": " within the same 150.
constexpr int    CHAT_LIMIT = 150;
constexpr short  GM_NO_USE = 111, GM_CHEATS_REFUSED = 112, GM_NOT_OWNED = 113, GM_FLOOD = 307, GM_KILL_WAIT = 309;
// Bounds the rows of the players list, so the whole list can go out in one print. The "..." mark
// and the closing count are added on top of it.
constexpr size_t PLAYERS_LIMIT = 1180;

// The item table belongs to the player library reached through pe. These four helpers answer null
// or 0 when the library or the function is absent, so callers test the result and not pe.
item_s *Row(int i) { return pe && pe->GetItemByIndex ? pe->GetItemByIndex(i) : nullptr; }
// Row 0 doubles as "no item", which is why the give loops below start at row 1.
int     RowIndex(const item_s *item) { return item && pe && pe->GetItemIndex ? pe->GetItemIndex(item) : 0; }
item_s *ByName(const char *name) { return pe && pe->FindItem ? pe->FindItem(name) : nullptr; }
// Held to 256 because inventory indexes are masked to 0..255; a longer table would make row 256
// share a count with row 0.
int     Rows() { return pe ? std::min(static_cast<int>(pe->p_num_items), 256) : 0; }
bool    Frozen() { return gi.cvar("sv_cinematicfreeze", "0", 0)->value != 0; }

// Returns a reference, so callers both read and change the count through it. The mask keeps an odd
// index inside the 256 entries.
int &Owned(edict_s *ent, int index) { return ent->client->playerinfo.persistent.inventory[index & 0xff]; }

// Cheats are for single player unless the server allows them.
bool CheatsRefused(edict_s *ent)
{
    // Either multiplayer mode is enough to require "cheats". The refusal is shown to the player
    // here, so a handler just returns on true.
    if ((deathmatch->value || coop->value) && !cheats->value) {
        gi.gamemsg_centerprintf(ent, GM_CHEATS_REFUSED);
        return true;
    }
    return false;
}

// Control characters become blanks: a name or line cannot move the
// console's cursor or start a colour code on another machine.
void Clean(std::string &s)
{
    // The cast matters where char is signed: bytes from 128 up would otherwise be negative, pass
    // the "< 32" test and be blanked. Length is unchanged, as each control character is replaced
    // and not removed.
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = ' ';
}

// Call it after changing something the player model shows, such as staff level, armour, bow or
// damaged parts.
void RefreshModel(edict_s *ent)
{
    // The library works on playerinfo, not on the edict, so its update has to sit between the
    // setup call and the write-back call.
    SetupPlayerinfo_effects(ent);
    if (pe && pe->PlayerUpdateModelAttributes)
        pe->PlayerUpdateModelAttributes(&ent->client->playerinfo);
    WritePlayerinfo_effects(ent);
}

void Cmd_Players_f(edict_s *ent)
{
    // Both limits are checked, so a maxclients value larger than game.max_clients cannot lead past
    // the clients array.
    int              max = static_cast<int>(maxclients->value);
    std::vector<int> order;
    for (int i = 0; i < max && i < game.max_clients; i++)
        if (game.clients[i].playerinfo.persistent.connected)
            order.push_back(i);
    // Lowest frags come first, and the stable sort keeps slot order on ties: slots 0, 1, 2 with 5,
    // 2, 2 frags are listed as 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return game.clients[a].ps.stats[STAT_FRAGS] < game.clients[b].ps.stats[STAT_FRAGS];
    });
    std::string list;
    for (int i : order) {
        char line[64];
        snprintf(line, sizeof(line), "%3i %s\n", game.clients[i].ps.stats[STAT_FRAGS],
                 game.clients[i].playerinfo.persistent.player_name);
        // Tested before the row is added, so a row is either listed in full or replaced by the
        // "..." mark that ends the list.
        if (list.size() + strlen(line) > PLAYERS_LIMIT) {
            list += "...\n";
            break;
        }
        list += line;
    }
    // The count comes from order, not from the printed rows, so it stays right when the list was
    // cut short.
    gi.cprintf(ent, PRINT_HIGH, "%s\n%i players\n", list.c_str(), static_cast<int>(order.size()));
}

void Cmd_ToggleInventory_f(edict_s *ent)
{
    int &shown = ent->client->playerinfo.show_puzzle_inventory;
    shown = !shown;
}

// Moves the inventory cursor to the next owned, usable item whose flags meet the mask, without
// using it. Step 256 lands on the starting row again, so a sole matching item stays selected.
void SelectItem(edict_s *ent, int mask, int step)
{
    if (Frozen())
        return;
    clientpers_s &p = ent->client->playerinfo.persistent;
    for (int i = 1; i <= 256; i++) {
        // The second "+ 256) % 256" is needed because % keeps the sign in C++: from row 0 with
        // step -1 the first remainder is -1, which becomes 255.
        int     index = ((p.selected_item + step * i) % 256 + 256) % 256;
        // The walk covers all 256 inventory slots; those past the end of the table yield null and
        // are skipped.
        item_s *item = index < Rows() ? Row(index) : nullptr;
        if (!item || !p.inventory[index] || !item->use || !(item->flags & mask))
            continue;
        p.selected_item = index;
        if (step < 0)
            p.defence = item;
        return;
    }
    // Nothing matched. From -1 a forward search starts at row 0 the next time.
    p.selected_item = -1;
}

// Walks the table from the current weapon and asks each owned weapon to take over, until one does.
// Without a current weapon there is no starting row, so nothing happens.
void CycleWeapon(edict_s *ent, int step)
{
    clientpers_s &p = ent->client->playerinfo.persistent;
    if (!p.weapon || Frozen())
        return;
    int start = RowIndex(p.weapon);
    for (int i = 1; i <= 256; i++) {
        int     index = ((start + step * i) % 256 + 256) % 256;
        item_s *item = index < Rows() ? Row(index) : nullptr;
        if (!item || !p.inventory[index] || !item->use || !(item->flags & IT_WEAPON))
            continue;
        // With water_depth above 1, weapons with these three tags are passed over before their use
        // function is called.
        if (ent->water_depth > 1 && (item->tag == 2 || item->tag == 4 || item->tag == 6))
            continue;
        // The use function may decline, so its effect is checked: the weapon must now be the
        // pending or the current one. If it is neither, the search goes on to the next row.
        item->use(&ent->client->playerinfo, item);
        if (p.new_weapon == item || p.weapon == item)
            return;
    }
}

// Same walk as CycleWeapon, but success is read from p.defence. The row found is kept so that the
// sound can depend on whether the choice really changed.
void CycleDefence(edict_s *ent, int step)
{
    if (Frozen())
        return;
    clientpers_s &p = ent->client->playerinfo.persistent;
    // With no defence selected the walk starts from row 1, so a forward step looks at row 2 first.
    int           start = p.defence ? RowIndex(p.defence) : 1;
    int           found = 0;
    for (int i = 1; i <= 256; i++) {
        int     index = ((start + step * i) % 256 + 256) % 256;
        item_s *item = index < Rows() ? Row(index) : nullptr;
        if (!item || !p.inventory[index] || !item->use || !(item->flags & IT_DEFENSE))
            continue;
        item->use(&ent->client->playerinfo, item);
        if (p.defence == item) {
            found = index;
            break;
        }
    }
    // Silent when no item accepted (found is still 0), when the choice is row 1, or when the walk
    // came full circle to the defence already selected.
    if (found && found != 1 && found != start)
        gi.sound(ent, CHAN_AUTO, gi.soundindex("Weapons/DefenseSelect.wav"), 1, ATTN_NORM, 0);
}

void Cmd_WeapLast_f(edict_s *ent)
{
    clientpers_s &p = ent->client->playerinfo.persistent;
    if (Frozen() || !p.weapon || !p.last_weapon)
        return;
    // The last weapon is only a remembered pointer, so ownership is checked again: it may have
    // left the inventory since it was put away.
    item_s *item = p.last_weapon;
    if (Owned(ent, RowIndex(item)) && item->use && (item->flags & IT_WEAPON))
        item->use(&ent->client->playerinfo, item);
}

void Cmd_Kill_f(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    // kill_time holds the moment from which suicide is allowed again, not the moment of the last
    // one.
    if (!LevelTimeReached(cl->kill_time)) {
        // The added 1 makes up for the cast dropping the fraction: with 3.2 seconds left the
        // player reads 4, not 3.
        gi.msgvar_centerprintf(ent, GM_KILL_WAIT, static_cast<int>(cl->kill_time - level.time) + 1);
        return;
    }
    // Takes off god mode before the death. It stays off afterwards, and it is cleared even when
    // the next test ends the command.
    ent->entity_flags &= ~FL_NO_DAMAGE;
    if (ent->health < 0)
        return;
    // The death is staged by hand and skips T_Damage, so armour, skill scaling and spawn
    // protection play no part. Health and means_of_death are set first, so that player_die finds
    // them in place.
    ent->health = -100000;
    cl->means_of_death = MOD_SUICIDE;
    player_die(ent, ent, ent, 100000, vec3_origin);
    ent->dead_state = 2;
    respawn(ent);
    // Set only after a completed suicide; refused attempts return earlier and do not lengthen the
    // wait.
    cl->kill_time = level.time + gi.cvar("flood_killdelay", "10", 0)->value;
}

// Flips one bit of entity_flags and reports the state after the flip. The name is only the label
// printed to the player.
void Toggle(edict_s *ent, unsigned flag, const char *name)
{
    if (CheatsRefused(ent))
        return;
    ent->entity_flags ^= flag;
    gi.cprintf(ent, PRINT_HIGH, "%s %s\n", name, ent->entity_flags & flag ? "ON" : "OFF");
}

// FL_NO_DAMAGE makes T_Damage zero the health loss, except for damage flagged DMGF_NO_PROTECTION.
// Knock-back still applies.
void Cmd_God_f(edict_s *ent) { Toggle(ent, FL_NO_DAMAGE, "godmode"); }
void Cmd_Notarget_f(edict_s *ent) { Toggle(ent, FL_NOTARGET, "notarget"); }

void Cmd_Noclip_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    bool off = ent->movetype == PHYSICSTYPE_NOCLIP;
    // Turning it off sets the step movement type, whatever type the player had before noclip was
    // turned on.
    ent->movetype = off ? PHYSICSTYPE_STEP : PHYSICSTYPE_NOCLIP;
    gi.cprintf(ent, PRINT_HIGH, off ? "noclip OFF\n" : "noclip ON\n");
}

void Cmd_Powerup_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    float &end = ent->client->playerinfo.powerup_end;
    // There is no separate on/off flag: the power-up counts as on while its end time lies ahead.
    bool   off = !LevelTimeReached(end);
    // Off puts the end a tenth of a second in the past, so the next test reads it as expired. On
    // lasts 86400 seconds, a full day of level time.
    end = off ? level.time - 0.1f : level.time + 86400;
    gi.cprintf(ent, PRINT_HIGH, off ? "Powerup OFF\n" : "Powerup ON\n");
}

void GiveWeapons(edict_s *ent)
{
    for (int i = 1; i < Rows(); i++) {
        item_s *item = Row(i);
        // Rows without a pickup function cannot be collected in play and are not handed out here
        // either.
        if (!item->pickup || !(item->flags & IT_WEAPON))
            continue;
        // Adds one on each call and stops at the integer limit instead of wrapping.
        Owned(ent, i) = Q_SaturatedAdd(Owned(ent, i), 1);
        // Bows also have a kind, 2 for tag 6 and 1 otherwise, which the model refresh needs. With
        // several bows in the table, the last row decides.
        if (item->player_sequence == ASEQ_WRRBOW_GO || item->player_sequence == ASEQ_WPHBOW_GO) {
            ent->client->playerinfo.persistent.bow_kind = item->tag == 6 ? 2 : 1;
            RefreshModel(ent);
        }
    }
}

void GiveDefences(edict_s *ent)
{
    for (int i = 1; i < Rows(); i++)
        if (Row(i)->pickup && (Row(i)->flags & IT_DEFENSE))
            Owned(ent, i) = Q_SaturatedAdd(Owned(ent, i), 1);
    clientpers_s &p = ent->client->playerinfo.persistent;
    // A first defence is selected so that there is one ready; an earlier choice is left alone. If
    // the table has no "ring", the selection stays empty.
    if (!p.defence)
        p.defence = ByName("ring");
}

void GiveMana(edict_s *ent)
{
    for (int i = 1; i < Rows(); i++)
        if (Row(i)->pickup && (Row(i)->flags & IT_AMMO))
            Add_Ammo(ent, Row(i), 1000);
}

void GiveArmour(edict_s *ent)
{
    clientpers_s &p = ent->client->playerinfo.persistent;
    // The first call gives kind 1 with 100 points. A call while some kind is worn gives kind 2
    // with 250, so repeating it refills the better armour.
    if (!p.armour_kind) {
        p.armour_kind = 1;
        p.armour_amount = 100;
    } else {
        p.armour_kind = 2;
        p.armour_amount = 250;
    }
    RefreshModel(ent);
}

// Tries the group names first, then the special effects, then a single item. "all" passes through
// the groups in turn, while a single group name returns after its own block, so a new group must
// keep the "if (!all) return" step.
void Cmd_Give_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    const char   *name = gi.args();
    playerinfo_s &pi = ent->client->playerinfo;
    bool          all = !Q_stricmp(name, "all");
    // Hands out just what the level's two bit masks list. Each name is looked up before it is
    // added, because the item table may lack it.
    if (!Q_stricmp(name, "level")) {
        static const struct {
            unsigned    bit;
            const char *name;
        } offensive[] = {{0x4, "hell"},   {0x8, "array"}, {0x10, "rain"},  {0x20, "sphere"},
                         {0x40, "phoen"}, {0x80, "mace"}, {0x100, "fwall"}},
          defensive[] = {{0x1, "ring"}, {0x2, "lshield"}, {0x4, "tele"}, {0x8, "morph"}, {0x10, "meteor"}};
        for (const auto &w : offensive)
            if ((level.offensive_weapons & w.bit) && ByName(w.name))
                AddWeaponToInventory(ByName(w.name), ent);
        for (const auto &d : defensive)
            if ((level.defensive_weapons & d.bit) && ByName(d.name))
                AddDefenseToInventory(ByName(d.name), ent);
        RefreshModel(ent);
        return;
    }
    // Compares the first word only, since args() would hold "health 25" when an amount is given.
    if (all || !Q_stricmp(gi.argv(1), "health")) {
        // With an amount, health is raised and not capped at health_max: "health 25" at 90 gives
        // 115. Without one, or with "all", it is set to the maximum.
        if (gi.argc() == 3 && !all)
            ent->health = Q_SaturatedAdd(ent->health, Q_ParseSaturatedInt(gi.argv(2)));
        else
            ent->health = ent->health_max;
        // Base nodes are reset only when health lands exactly on the maximum, so a partial heal
        // leaves them as they are.
        if (all || ent->health == ent->health_max)
            ResetPlayerBaseNodes(ent);
        if (!all)
            return;
    }
    if (all || !Q_stricmp(name, "weapons")) {
        GiveWeapons(ent);
        if (!all)
            return;
    }
    if (all || !Q_stricmp(name, "defences")) {
        GiveDefences(ent);
        if (!all)
            return;
    }
    if (all || !Q_stricmp(name, "mana")) {
        GiveMana(ent);
        if (!all)
            return;
    }
    if (all || !Q_stricmp(name, "armor")) {
        GiveArmour(ent);
        if (!all)
            return;
    }
    if (all) {
        for (int i = 1; i < Rows(); i++) {
            item_s *item = Row(i);
            // Puzzle items count even without a pickup function. Rows with any bit of 0x27 are
            // left out. The count is set to 1 and not raised, so repeating "all" does not pile
            // these up.
            if ((item->pickup || (item->flags & IT_PUZZLE)) && !(item->flags & 0x27))
                Owned(ent, i) = 1;
        }
        return;
    }
    if (!Q_stricmp(name, "staff")) {
        byte &staff = pi.persistent.staff_level;
        // Steps 1, 2, 3 and back to 1; a level of 0 goes to 1.
        staff = staff >= 3 ? 1 : staff + 1;
        gi.dprintf("Setting staff level to %d\n", staff);
        RefreshModel(ent);
        return;
    }
    if (!Q_stricmp(name, "plague")) {
        // Steps 0, 1, 2 and back to 0.
        pi.plague_level = pi.plague_level >= 2 ? 0 : pi.plague_level + 1;
        gi.dprintf("Setting plague level to %d\n", pi.plague_level);
        // ClientUserinfoChanged gets a copy, so the stored string is not its source and a possible
        // target at the same time.
        char userinfo[sizeof(pi.persistent.user_info)];
        Q_strncpyz(userinfo, pi.persistent.user_info, sizeof(userinfo));
        ClientUserinfoChanged(ent, userinfo);
        RefreshModel(ent);
        return;
    }
    if (!Q_stricmp(name, "chicken")) {
        MorphPlayerToChicken(ent);
        return;
    }
    if (!Q_stricmp(name, "lungs")) {
        // The same 20 seconds are kept in two forms: a duration in playerinfo and an absolute
        // level time on the edict.
        pi.lung_time = 20;
        ent->air_until = level.time + 20;
        return;
    }
    if (!Q_stricmp(name, "powerup")) {
        pi.powerup_end = level.time + 30;
        return;
    }
    if (!Q_stricmp(name, "reflection")) {
        // The render flag is set along with the end time, so the effect shows at once. The ghost
        // case below does the same with 60 seconds.
        pi.reflect_end = level.time + 30;
        ent->entstate.render_flags |= RF_REFLECTION;
        return;
    }
    if (!Q_stricmp(name, "ghost")) {
        pi.ghost_end = level.time + 60;
        ent->entstate.render_flags |= RF_GHOST;
        return;
    }
    // The whole tail is tried first, so item names containing blanks work. Only if that fails is
    // the first word looked up, which leaves room for an amount after it.
    item_s *item = ByName(name);
    if (!item)
        item = ByName(gi.argv(1));
    if (!item) {
        gi.dprintf("unknown item\n");
        return;
    }
    if (!item->pickup) {
        gi.dprintf("non-pickup item\n");
        return;
    }
    int &count = Owned(ent, RowIndex(item));
    // Only ammunition that is not also a weapon takes an amount; "50" after its name adds 50, and
    // without a number the item's own quantity is added. Everything else goes up by one.
    if ((item->flags & IT_WEAPON) || !(item->flags & IT_AMMO))
        count = Q_SaturatedAdd(count, 1);
    else
        count = Q_SaturatedAdd(count, gi.argc() == 3 ? Q_ParseSaturatedInt(gi.argv(2)) : item->quantity);
    if ((item->flags & IT_DEFENSE) && !pi.persistent.defence)
        pi.persistent.defence = item;
}

// The in_use test is needed because the edict array also holds freed slots, whose flags say
// nothing about a live creature.
bool IsCreature(const edict_s *e) { return e->in_use && (e->server_flags & SVF_MONSTER); }

void Cmd_KillMonsters_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    gi.cprintf(ent, PRINT_HIGH, "Killing all non-boss level monsters\n");
    // Starts at 1 because edict 0 is the world. The count is read again on each pass, so entities
    // added during the loop are visited as well.
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!IsCreature(e) || e->monsterinfo.c_mode || (e->server_flags & SVF_BOSS))
            continue;
        gi.dprintf("Killing monster %s\n", e->classname ? e->classname : "");
        // Calls Killed directly, so no damage rule can spare the creature. Health is set to 0
        // afterwards, which makes T_Damage treat it as a corpse from then on.
        Killed(e, ent, ent, 100000, e->entstate.origin, 0);
        e->health = 0;
    }
}

void Cmd_AngerMonsters_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    gi.cprintf(ent, PRINT_HIGH, "Angering all level monsters\n");
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!IsCreature(e))
            continue;
        // The enemy has to be set first, because FoundTarget acts on the enemy the creature
        // already has.
        e->enemy = ent;
        FoundTarget(e, false);
    }
}

void Cmd_CrazyMonsters_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    gi.cprintf(ent, PRINT_HIGH, "Berzerking all level monsters\n");
    // The cvar stays at 1 after the command; nothing in these handlers sets it back.
    gi.cvar_setvalue("anarchy", 1);
    // Candidates are gathered first, so that a random index picks among living creatures only. The
    // choice is one-way: A may go for B while B goes for C.
    std::vector<edict_s *> creatures;
    for (int i = 1; i < globals.entity_count; i++)
        if (IsCreature(&g_edicts[i]) && g_edicts[i].health >= 0)
            creatures.push_back(&g_edicts[i]);
    for (edict_s *e : creatures) {
        // With fewer than two creatures the redraw loop below could not find another one and would
        // not end.
        if (creatures.size() < 2)
            break;
        edict_s *other = e;
        while (other == e)
            other = creatures[irand(0, static_cast<int>(creatures.size()) - 1)];
        e->enemy = other;
        FoundTarget(e, false);
    }
}

void Cmd_NextMonsterFrame_f(edict_s *ent)
{
    if (!CheatsRefused(ent))
        MonsterAdvanceFrame = 1;
}

void Cmd_ShowCoords_f(edict_s *ent)
{
    // Printed to the server console (null client), not to the player who asked. The casts cut
    // toward zero, so -10.7 shows as -10.
    const float *o = ent->entstate.origin;
    gi.cprintf(nullptr, PRINT_HIGH, "Player Location:  (%d, %d, %d)\n", static_cast<int>(o[0]), static_cast<int>(o[1]),
               static_cast<int>(o[2]));
    // Pitch is negated because looking up is a negative pitch in the engine; the printed value
    // rises as the player looks up.
    gi.cprintf(nullptr, PRINT_HIGH, "       Angle:  Facing=%2.2f, Pitch=%2.2f\n", ent->client->aimangles[YAW],
               -ent->client->aimangles[PITCH]);
}

void Cmd_TestFX_f(edict_s *ent)
{
    if (CheatsRefused(ent))
        return;
    int n = irand(0, 15);
    gi.dprintf("Setting pain skin number %d\n", n);
    // Adds one random bit out of sixteen, for example 8 when n is 3. Bits from earlier calls stay
    // set, so the damage builds up with use.
    ent->client->playerinfo.persistent.damaged_parts |= 1 << n;
    RefreshModel(ent);
}

void Cmd_Fov_f(edict_s *ent)
{
    int fov = atoi(gi.argv(1));
    // A missing or non-numeric argument reads as 0 and gives 90, as do negative numbers. Values
    // above 160 are held there, so 200 becomes 160.
    ent->client->ps.fov = static_cast<float>(fov < 1 ? 90 : fov > 160 ? 160 : fov);
}

void Cmd_GameVersion_f(edict_s *ent) { gi.cprintf(ent, PRINT_HIGH, "%s : %s\n", GAMEVERSION, "Apr  7 2000"); }

// The wrappers from here on bind fixed arguments, because the command table can only call handlers
// that take the player alone.
void Cmd_Say0_f(edict_s *ent) { Cmd_Say_f(ent, false, false); }
void Cmd_SayTeam_f(edict_s *ent) { Cmd_Say_f(ent, true, false); }
void Cmd_UseArgs_f(edict_s *ent) { Cmd_Use_f(ent, gi.args()); }
void Cmd_InvNextW_f(edict_s *ent) { SelectItem(ent, IT_WEAPON, 1); }
void Cmd_InvPrevW_f(edict_s *ent) { SelectItem(ent, IT_WEAPON, -1); }
void Cmd_InvNextP_f(edict_s *ent) { SelectItem(ent, IT_DEFENSE, 1); }
void Cmd_InvPrevP_f(edict_s *ent) { SelectItem(ent, IT_DEFENSE, -1); }
void Cmd_WeapNext_f(edict_s *ent) { CycleWeapon(ent, 1); }
void Cmd_DefNext_f(edict_s *ent) { CycleDefence(ent, 1); }
void Cmd_DefPrev_f(edict_s *ent) { CycleDefence(ent, -1); }

struct clientcmd_s {
    const char *word;
    void (*run)(edict_s *ent);
    bool in_intermission;  // acts while the intermission runs
};

// ClientCommand searches from the top without regard to case, and the first match wins. Some words
// share nothing with their handler's name ("lorn" runs Cmd_Noclip_f), so this table is the place
// to look them up. Only chat, the players list and the score act in an intermission.
const clientcmd_s client_commands[] = {
    {"players", Cmd_Players_f, true},
    {"say", Cmd_Say0_f, true},
    {"say_team", Cmd_SayTeam_f, true},
    {"score", Cmd_Score_f, true},
    {"use", Cmd_UseArgs_f, false},
    {"toggleinventory", Cmd_ToggleInventory_f, false},
    {"invnextw", Cmd_InvNextW_f, false},
    {"invprevw", Cmd_InvPrevW_f, false},
    {"invnextp", Cmd_InvNextP_f, false},
    {"invprevp", Cmd_InvPrevP_f, false},
    {"weapprev", Cmd_WeapPrev_f, false},
    {"weapnext", Cmd_WeapNext_f, false},
    {"defprev", Cmd_DefPrev_f, false},
    {"defnext", Cmd_DefNext_f, false},
    {"weaplast", Cmd_WeapLast_f, false},
    {"kill", Cmd_Kill_f, false},
    {"nextmonsterframe", Cmd_NextMonsterFrame_f, false},
    {"crazymonsters", Cmd_CrazyMonsters_f, false},
    {"angermonsters", Cmd_AngerMonsters_f, false},
    {"showcoords", Cmd_ShowCoords_f, false},
    {"testfx", Cmd_TestFX_f, false},
    {"gameversion", Cmd_GameVersion_f, false},
    {"grimfollow", Cmd_God_f, false},
    {"lorn", Cmd_Noclip_f, false},
    {"ambley", Cmd_Notarget_f, false},
    {"hollowmere", Cmd_Give_f, false},
    {"sunpetal", Cmd_Powerup_f, false},
    {"brickfern", Cmd_KillMonsters_f, false},
    {"fov", Cmd_Fov_f, false},
};

}  // namespace

qboolean CheckFlood(edict_s *ent)
{
    float msgs = gi.cvar("flood_msgs", "4", 0)->value;
    // A limit of zero or less switches flood control off, and no message times are recorded.
    if (msgs <= 0)
        return false;
    gameclient_s *cl = ent->client;
    // Returns before any state changes, so trying to talk while locked does not prolong the lock.
    if (!LevelTimeReached(cl->flood_locktill)) {
        gi.msgvar_centerprintf(ent, GM_FLOOD, static_cast<int>(cl->flood_locktill - level.time));
        return true;
    }
    // The ring holds ten times: more messages than that reach back no further.
    int back = std::min(static_cast<int>(msgs), 10);
    // flood_whenhead is the newest slot, so this finds the message "back" places ago, counting the
    // newest as one. With head 1 and back 4 it gives -2, which wraps to 8: slots 8, 9, 0 and 1
    // hold the last four.
    int i = cl->flood_whenhead - back + 1;
    if (i < 0)
        i += 10;
    float persecond = gi.cvar("flood_persecond", "4", 0)->value;
    // With the defaults, a fifth message is refused when the fourth last was sent under 4 seconds
    // ago. A zero time means the slot has not been filled yet.
    if (cl->flood_when[i] && level.time - cl->flood_when[i] < persecond) {
        float wait = gi.cvar("flood_waitdelay", "10", 0)->value;
        cl->flood_locktill = level.time + wait;
        gi.msgvar_centerprintf(ent, GM_FLOOD, static_cast<int>(wait));
        return true;
    }
    // Only accepted messages get here. The head moves first and is then written, so it keeps
    // pointing at the newest time.
    cl->flood_whenhead = (cl->flood_whenhead + 1) % 10;
    cl->flood_when[cl->flood_whenhead] = level.time;
    return false;
}

// whole_line is for text that was no known command: its first word belongs to the message and is
// put back in front. Otherwise the first word is "say" or "say_team" and is dropped.
void Cmd_Say_f(edict_s *ent, bool team, bool whole_line)
{
    if (gi.argc() < 2 && !whole_line)
        return;
    // Without the team-play flag, a team message goes to everyone.
    if (!(static_cast<int>(dmflags->value) & DF_TEAMPLAY))
        team = false;
    std::string message;
    if (whole_line) {
        message = std::string(gi.argv(0)) + " " + gi.args();
    } else {
        message = gi.args();
        // The console passes a quoted line with its quotes, so the opening quote and the last
        // character, taken as the closing one, come off.
        if (!message.empty() && message.front() == '"') {
            message.erase(0, 1);
            if (!message.empty())
                message.pop_back();
        }
    }
    std::string console = std::string(ent->client->playerinfo.persistent.player_name) + ": " + message;
    // Tested first because resize would pad a shorter text with null characters up to the limit.
    if (message.size() > CHAT_LIMIT)
        message.resize(CHAT_LIMIT);
    if (console.size() > CHAT_LIMIT)
        console.resize(CHAT_LIMIT);
    // Must come before the newline is added, as Clean would turn that into a blank too.
    Clean(message);
    Clean(console);
    message += "\n";
    console += "\n";
    // CheckFlood records the message time, so it is called once, and only after the empty-line
    // test has passed.
    if (CheckFlood(ent))
        return;
    if (gi.cvar("dedicated", "0", 0)->value)
        gi.cprintf(nullptr, PRINT_CHAT, "%s", console.c_str());
    // Client edicts are 1 to max_clients. The sender is among them and sees the line as well.
    for (int i = 1; i <= game.max_clients; i++) {
        edict_s *other = &g_edicts[i];
        if (!other->in_use || !other->client)
            continue;
        if (team && !OnSameTeam(ent, other))
            continue;
        // The text goes through "%s", so percent signs typed by a player are not read as a format.
        gi.clprintf(other, ent, team ? 1 : 0, "%s", message.c_str());
    }
}

// A defence cast at once, leaving the selected defence as it was. The
// cool-down keeps a held key from casting every frame.
static void QuickCast(edict_s *ent, item_s *item)
{
    playerinfo_s &pi = ent->client->playerinfo;
    clientpers_s &p = pi.persistent;
    // The end moment itself still counts as cooling down: a cast at 10.0 blocks the next one up to
    // and including 10.5.
    if (pi.defence_cooldown_end >= pi.level_time)
        return;
    // The shot count and the cast work on the selected defence, so the item is swapped in for
    // their duration. With A selected and B cast, A is parked in last_defence while B takes its
    // place.
    p.last_defence = p.defence;
    p.defence = item;
    if (pe->Defence_CurrentShotsLeft && pe->Defence_CurrentShotsLeft(&pi, 1) > 0) {
        item->think(ent, "");
        pi.defence_ammo_index = p.defence && p.defence->ammo ? RowIndex(ByName(p.defence->ammo)) : 0;
        // Started only by a successful cast, so running out of mana costs no waiting time.
        pi.defence_cooldown_end = pi.level_time + 0.5f;
    } else {
        gi.sound(ent, CHAN_VOICE, SexedSoundIndex(ent, "nomana"), 0.75f, ATTN_NORM, 0);
    }
    // Undoes the swap: A is selected again and B is remembered as the last defence. The order
    // matters, since last_defence holds A until the first line has read it.
    p.defence = p.last_defence;
    p.last_defence = item;
}

void Cmd_Use_f(edict_s *ent, const char *name)
{
    if (!ent->client || !name)
        return;
    // A leading "*" asks for a quick cast and is cut off before the name is looked up.
    bool quick = name[0] == '*';
    if (quick)
        name++;
    item_s *item = ByName(name);
    if (Frozen())
        return;
    if (!item) {
        gi.cprintf(ent, PRINT_HIGH, "unknown item: %s\n", name);
        return;
    }
    if (!item->use) {
        gi.gamemsg_centerprintf(ent, GM_NO_USE);
        return;
    }
    // Weapons and defences carry their own refusal text; other items share a general one.
    if (!Owned(ent, RowIndex(item))) {
        gi.gamemsg_centerprintf(ent, (item->flags & (IT_WEAPON | IT_DEFENSE)) ? item->msg_nouse : GM_NOT_OWNED);
        return;
    }
    playerinfo_s &pi = ent->client->playerinfo;
    // A quick request that fails any of these tests is not refused but falls through to the
    // ordinary use below.
    if (quick && (item->flags & IT_DEFENSE) && item->think && ent->dead_state != 2 && pi.dead_state != 1) {
        QuickCast(ent, item);
        return;
    }
    item->use(&pi, item);
}

void Cmd_WeapPrev_f(edict_s *ent) { CycleWeapon(ent, -1); }

void ClientCommand(edict_s *ent)
{
    if (!ent->client)
        return;
    const char *word = gi.argv(0);
    for (const clientcmd_s &c : client_commands) {
        if (Q_stricmp(word, c.word))
            continue;
        // A known word that may not act now is swallowed, so it does not turn up as chat.
        if (level.intermission_time && !c.in_intermission)
            return;
        c.run(ent);
        return;
    }
    if (level.intermission_time)
        return;
    // An unknown word is taken as speech: typing "hello there" at the console says just that. In
    // an intermission the test above drops it instead.
    Cmd_Say_f(ent, false, true);
}

// A player's team names from the "skin" user-info key ("model/skin").
static const char *ClientTeamPart(edict_s *ent, bool model, char *buf, int size)
{
    // Emptied first, so an entity without a client yields an empty name. The result may point into
    // buf, so the buffer must outlive it.
    buf[0] = 0;
    if (!ent->client)
        return buf;
    Q_strncpyz(buf, Info_ValueForKey(ent->client->playerinfo.persistent.user_info, "skin"), size);
    char *slash = strchr(buf, '/');
    // From "male/red" this gives "male" or "red". Without a slash the model falls back to "male",
    // while the skin is the entire value.
    if (model) {
        if (!slash)
            return "male";
        *slash = 0;
        return buf;
    }
    return slash ? slash + 1 : buf;
}

qboolean OnSameTeam(edict_s *ent1, edict_s *ent2)
{
    int flags = static_cast<int>(dmflags->value);
    if (!(flags & (0x100 | 0x200)))
        return false;
    // The skin rule (0x100) wins when both flags are set; models are compared only when 0x200
    // stands alone.
    bool by_model = !(flags & 0x100);
    // Two buffers are needed because both results are in use during the same comparison.
    char a[MAX_INFO_STRING], b[MAX_INFO_STRING];
    return !Q_stricmp(ClientTeamPart(ent1, by_model, a, sizeof(a)), ClientTeamPart(ent2, by_model, b, sizeof(b)));
}

// Callbacks a saved game may name.
G_CALLBACKS(g_cmds, G_CALLBACK(RefreshModel), G_CALLBACK(Cmd_Players_f), G_CALLBACK(Cmd_ToggleInventory_f),
            G_CALLBACK(SelectItem), G_CALLBACK(CycleWeapon), G_CALLBACK(CycleDefence), G_CALLBACK(Cmd_WeapLast_f),
            G_CALLBACK(Cmd_Kill_f), G_CALLBACK(Toggle), G_CALLBACK(Cmd_Noclip_f), G_CALLBACK(Cmd_Powerup_f),
            G_CALLBACK(GiveWeapons), G_CALLBACK(GiveDefences), G_CALLBACK(GiveMana), G_CALLBACK(GiveArmour),
            G_CALLBACK(Cmd_Give_f), G_CALLBACK(Cmd_KillMonsters_f), G_CALLBACK(Cmd_AngerMonsters_f),
            G_CALLBACK(Cmd_CrazyMonsters_f), G_CALLBACK(Cmd_NextMonsterFrame_f), G_CALLBACK(Cmd_ShowCoords_f),
            G_CALLBACK(Cmd_TestFX_f), G_CALLBACK(Cmd_Fov_f), G_CALLBACK(CheckFlood), G_CALLBACK(Cmd_Say_f),
            G_CALLBACK(QuickCast), G_CALLBACK(Cmd_Use_f), G_CALLBACK(ClientCommand), G_CALLBACK(OnSameTeam),
            G_CALLBACK(Cmd_God_f), G_CALLBACK(Cmd_Notarget_f), G_CALLBACK(Cmd_GameVersion_f), G_CALLBACK(Cmd_Say0_f),
            G_CALLBACK(Cmd_SayTeam_f), G_CALLBACK(Cmd_UseArgs_f), G_CALLBACK(Cmd_InvNextW_f),
            G_CALLBACK(Cmd_InvPrevW_f), G_CALLBACK(Cmd_InvNextP_f), G_CALLBACK(Cmd_InvPrevP_f),
            G_CALLBACK(Cmd_WeapNext_f), G_CALLBACK(Cmd_DefNext_f), G_CALLBACK(Cmd_DefPrev_f),
            G_CALLBACK(Cmd_WeapPrev_f));
