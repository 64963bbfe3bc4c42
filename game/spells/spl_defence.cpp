// Defence spells: selecting one, and casting it with the defend button,
// spaced by a half-second cool-down; a defence that has run dry falls back
// to the ring of repulsion when the player owns one.
#include "spl_local.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/player/p_game_local.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <cstring>

namespace {

// The casts of the defences; a row without one only charges its cost.
using defence_cast_t = void (*)(edict_s *player);

void CastMorph(edict_s *player) { SpellCastMorph(player, player->entstate.origin, player->client->aimangles); }

struct defence_row_s {
    const char    *pickup_name;
    defence_cast_t cast;
    bool           charges;  // the meteor barrier charges per meteor itself
};

void CastTornado(edict_s *player) { SpellCastDropTornado(player, player->entstate.origin); }
void CastMeteors(edict_s *player) { SpellCastMeteorBarrier(player, player->entstate.origin); }

constexpr defence_row_s kDefences[] = {
    {"tornado", CastTornado, true},     {"powerup", SpellCastPowerup, true}, {"ring", SpellCastBlueRing, true},
    {"lshield", SpellCastShield, true}, {"tele", SpellCastTeleport, true},   {"morph", CastMorph, true},
    {"meteor", CastMeteors, false},
};

const defence_row_s *RowFor(const item_s *item)
{
    if (!item || !item->pickup_name)
        return nullptr;
    for (const defence_row_s &row : kDefences)
        if (!strcmp(row.pickup_name, item->pickup_name))
            return &row;
    return nullptr;
}

void DefenceThink(edict_s *player, const char *)
{
    if (!player || !player->client)
        return;
    playerinfo_s        &pi = player->client->playerinfo;
    const item_s        *item = pi.persistent.defence;
    const defence_row_s *row = RowFor(item);
    if (!row)
        return;
    if (!strcmp(row->pickup_name, "lshield") && level.time <= pi.shield_end)
        return;  // a shield is running: nothing cast, nothing charged
    if (row->cast)
        row->cast(player);
    int idx = pi.defence_ammo_index;
    if (!row->charges || InfiniteMana() || idx <= 0 || idx >= MAX_PLAYER_INVENTORY)
        return;
    pi.persistent.inventory[idx] = std::max(0, pi.persistent.inventory[idx] - item->quantity);
}

int ItemIndex(const char *name)
{
    return pe && pe->FindItem && pe->GetItemIndex ? pe->GetItemIndex(pe->FindItem(name)) : 0;
}

}  // namespace

void (*DefenceThinkFor(const item_s *item))(edict_s *, const char *) { return RowFor(item) ? DefenceThink : nullptr; }

void Use_Defence(playerinfo_s *pi, item_s *item)
{
    clientpers_s &p = pi->persistent;
    p.last_defence = p.defence;
    p.defence = item;
    pi->defence_ammo_index = item && item->ammo ? ItemIndex(item->ammo) : 0;
}

void G_PlayerActionSpellDefensive(playerinfo_s *pi)
{
    clientpers_s &p = pi->persistent;
    if (pi->defence_cooldown_end >= pi->level_time || !p.defence)
        return;
    edict_s *player = pi->self_ent;
    if (p.defence->think)
        p.defence->think(player, "");
    pi->defence_cooldown_end = pi->level_time + 0.5f;

    int  ring = ItemIndex("ring");
    bool dry = !pe || !pe->Defence_CurrentShotsLeft || pe->Defence_CurrentShotsLeft(pi, 1) <= 0;
    if (dry && ring > 0 && ring < MAX_PLAYER_INVENTORY && p.inventory[ring] && pi->g_use_item)
        pi->g_use_item(player, "ring");
}

// Callbacks a saved game may name.
G_CALLBACKS(p_defence, G_CALLBACK(DefenceThink), G_CALLBACK(CastTornado), G_CALLBACK(CastMeteors));
