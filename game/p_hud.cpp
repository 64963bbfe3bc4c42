// The player's HUD statistics, filled every frame from the entity and its
// playerinfo record, and the status-bar programs the world spawn publishes.
// Trusts the player library's item table (pe) when it is loaded; without it
// only the item-free statistics are written.
#include "p_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Health and ammunition along the bottom left, weapon and defence icons on
// the right, the two mana bars beside the health, the tome and air meters
// at the top right while they run, armour and held puzzle pieces last.
const char *single_statusbar = "yb -40 xl 8 pic 0 xl 44 hnum "
                               "if 2 xl 110 pic 2 xl 146 am endif "
                               "if 4 xr -76 pic 4 endif "
                               "if 6 xr -40 pic 6 endif "
                               "yb -104 xl 8 bar 8 12 56 xl 24 bar 11 12 56 "
                               "if 25 yt 8 xr -24 bar 23 12 56 endif "
                               "if 28 yt 8 xr -44 bar 26 12 56 endif "
                               "if 34 yb -40 xl 190 pic 34 xl 226 arm endif "
                               "if 22 yb -80 xc 0 pici 18 xc 40 pici 19 xc 80 pici 20 xc 120 pici 21 endif ";

// The same with the frag count in the top left.
const char *dm_statusbar = "yb -40 xl 8 pic 0 xl 44 hnum "
                           "if 2 xl 110 pic 2 xl 146 am endif "
                           "if 4 xr -76 pic 4 endif "
                           "if 6 xr -40 pic 6 endif "
                           "yb -104 xl 8 bar 8 12 56 xl 24 bar 11 12 56 "
                           "if 25 yt 8 xr -24 bar 23 12 56 endif "
                           "if 28 yt 8 xr -44 bar 26 12 56 endif "
                           "if 34 yb -40 xl 190 pic 34 xl 226 arm endif "
                           "yt 8 xl 8 num 3 15 ";

namespace {

short Clip16(int v) { return static_cast<short>(v); }

int Image(const char *name) { return name && name[0] ? gi.imageindex(name) : 0; }

item_s *Find(const char *pickup_name)
{
    return pe && pe->FindItem && pickup_name ? pe->FindItem(pickup_name) : nullptr;
}

int Count(const clientpers_s &p, const item_s *item)
{
    if (!item || !pe || !pe->GetItemIndex)
        return 0;
    int i = pe->GetItemIndex(item);
    return i >= 0 && i < MAX_PLAYER_INVENTORY ? p.inventory[i] : 0;
}

bool IsUsePuzzle(const edict_s *e) { return e && e->classname && !strcmp(e->classname, "trigger_playerusepuzzle"); }

void SetItemStats(edict_s *ent, short *stats)
{
    clientpers_s &p = ent->client->playerinfo.persistent;
    if (!pe)
        return;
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

    for (int i = 18; i <= 22; i++)
        stats[i] = 0;
    int shown = 0;
    for (int i = 0; i < static_cast<int>(pe->p_num_items) && shown < 4; i++) {
        item_s *item = &pe->p_itemlist[i];
        if (item->flags != IT_PUZZLE || i >= MAX_PLAYER_INVENTORY || p.inventory[i] <= 0)
            continue;
        int image = Image(item->icon);
        if (ent->usable_ent && PossessCorrectItem(ent->usable_ent, item))
            image |= 0x8000;
        stats[18 + shown++] = Clip16(image);
    }
    stats[22] = Clip16(shown);
}

}  // namespace

short GetShrineTime(float end_time)
{
    float d = end_time - level.time;
    if (d < 0)
        return 0;
    return static_cast<short>(static_cast<int>(std::ceil(d)));
}

void G_SetStats(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    if (!cl)
        return;
    short        *stats = cl->ps.stats;
    playerinfo_s &pi = cl->playerinfo;

    stats[0] = Clip16(Image(static_cast<int>(2 * level.time) & 1 ? "icons/i_health2.m8" : "icons/i_health.m8"));
    stats[1] = Clip16(ent->health);
    stats[8] = Clip16(Image("icons/green-mana.m8"));
    stats[9] = Clip16(Image("icons/green-mana2.m8"));
    stats[11] = Clip16(Image("icons/blue-mana.m8"));
    stats[12] = Clip16(Image("icons/blue-mana2.m8"));
    SetItemStats(ent, stats);
    stats[15] = Clip16(cl->resp.score);

    int layouts = 0;
    if (IsUsePuzzle(ent->usable_ent) || pi.show_puzzle_inventory)
        layouts |= 0x4;
    if (pi.show_scores || (deathmatch->value && (ent->health < 1 || level.intermission_time)))
        layouts |= 0x1;
    stats[17] = Clip16(layouts);

    stats[23] = Clip16(Image("icons/powerup.m8"));
    stats[24] = Clip16(Image("icons/powerup2.m8"));
    stats[25] = Clip16(std::min(100, GetShrineTime(pi.powerup_end) * 100 / 30));
    stats[26] = Clip16(Image("icons/breath.m8"));
    stats[27] = Clip16(Image("icons/breath2.m8"));

    // The lung bonus doubles the air a full bar stands for, so the meter
    // halves its scale rather than going negative.
    stats[28] = 0;
    if (ent->water_depth > 2 && !(ent->water_contents & CONTENTS_LAVA)) {
        float left = ent->air_until - level.time;
        if (pi.lung_time)
            left += pi.lung_time;
        float scale = pi.lung_time ? 100 * 0.025f : 100 * 0.05f;
        if (left > 0)
            stats[28] = Clip16(static_cast<int>(left * scale));
    }

    stats[34] = stats[35] = 0;
    const clientpers_s &p = pi.persistent;
    if (p.armour_kind == 1 || p.armour_kind == 2) {
        stats[34] = Clip16(Image(p.armour_kind == 1 ? "icons/arm_silver.m32" : "icons/arm_gold.m32"));
        stats[35] = Clip16(static_cast<int>(p.armour_amount));
    }
}
