// Items in the world: the game's callbacks bound into the player library's
// item table, item entities from the map, touching and picking up, the
// inventory they fill, items dropped at run time and respawning in
// deathmatch. Trusts the library's table (pe) for the rows; without it no
// entity is an item.
#include "game/world/g_items.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_utils.h"
#include "game/spells/spl_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include "game/save/g_callback_list.h"
#include "qcommon/dmflags.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned SF_COOP_ONLY = 0x1, SF_NO_DROP = 0x2, SF_DROPPED = 0x8000;

int ItemCount() { return pe && pe->p_itemlist ? static_cast<int>(pe->p_num_items) : 0; }

int Dmflags() { return static_cast<int>(dmflags->value); }

bool IsChicken(const edict_s *player)
{
    return player->client && (player->client->playerinfo.flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
}

// Yields -1 for a null item or a missing table; InventorySlot rejects it, and it ranks below every
// real row when AddWeaponToInventory compares weapons.
int ItemIndex(const item_s *item) { return pe && pe->GetItemIndex && item ? pe->GetItemIndex(item) : -1; }

// Null means the item cannot be held: no client, no known row, or a row outside the inventory
// array. Callers must test for it.
int *InventorySlot(edict_s *player, const item_s *item)
{
    int i = ItemIndex(item);
    if (!player->client || i < 0 || i >= MAX_PLAYER_INVENTORY)
        return nullptr;
    return &player->client->playerinfo.persistent.inventory[i];
}

item_s *ByPickupName(const char *name) { return pe && pe->FindItem && name ? pe->FindItem(name) : nullptr; }

item_s *ByClassname(const char *name)
{
    return pe && pe->FindItemByClassname ? pe->FindItemByClassname(name) : nullptr;
}

void UseItem(edict_s *player, item_s *item)
{
    if (item->use && player->client)
        item->use(&player->client->playerinfo, item);
}

// The four equip wrappers look up the library's entry when used. pe itself is not tested, since a
// row that carries a wrapper comes from its table.
void EquipSwordStaff(playerinfo_s *pi, item_s *item)
{
    if (pe->Weapon_EquipSwordStaff)
        pe->Weapon_EquipSwordStaff(pi, item);
}
void EquipSpell(playerinfo_s *pi, item_s *item)
{
    if (pe->Weapon_EquipSpell)
        pe->Weapon_EquipSpell(pi, item);
}
void EquipHellStaff(playerinfo_s *pi, item_s *item)
{
    if (pe->Weapon_EquipHellStaff)
        pe->Weapon_EquipHellStaff(pi, item);
}
void EquipBow(playerinfo_s *pi, item_s *item)
{
    if (pe->Weapon_EquipBow)
        pe->Weapon_EquipBow(pi, item);
}

void DoRespawn(edict_s *ent);
void PreRespawnThink(edict_s *ent);

void RespawnedThink(edict_s *ent) { ent->think = nullptr; }

// The item appears beside its owner, who would otherwise take it straight back. The owner's turn
// comes when Think_DroppedItem swaps the touch callback after one second.
void Touch_DroppedItem(edict_s *ent, edict_s *other, plane_s *plane, surface_s *surf)
{
    if (other == ent->owner)
        return;
    Touch_Item(ent, other, plane, surf);
}

// Ends the owner's lockout. In deathmatch the entity is then freed 29 seconds later, 30 seconds
// after the drop; elsewhere it lies until taken.
void Think_DroppedItem(edict_s *ent)
{
    ent->touch = G_CB(Touch_Item);
    ent->think = nullptr;
    if (deathmatch->value) {
        ent->think = G_CB(G_FreeEdict);
        ent->think_time = level.time + 29;
    }
}

// Base delay in seconds, stored in ent->wait and scaled by player count in the respawn steps. Tags
// count only within their kind: tag 7 means 60 for a weapon but 30 for ammo.
float RespawnWait(const item_s *item)
{
    if (item->flags & IT_WEAPON)
        return item->tag == 7 ? 60.0f : 30.0f;
    if (item->flags & IT_DEFENSE) {
        switch (item->tag) {
        case 0:
            return 20;
        case 3:
            return 25;
        case 2:
            return 40;
        default:
            return 30;
        }
    }
    if (item->flags & IT_AMMO)
        return item->tag == 7 || item->tag == 8 ? 30.0f : 20.0f;
    return 20;
}

}  // namespace

void G_InitItems()
{
    struct binding_s {
        const char *classname;
        int (*pickup)(edict_s *, edict_s *);
        void (*use)(playerinfo_s *, item_s *);
    };
    const binding_s bindings[] = {
        {"Weapon_SwordStaff", Pickup_Weapon, EquipSwordStaff},
        {"Weapon_FlyingFist", Pickup_Weapon, EquipSpell},
        {"item_weapon_hellstaff", Pickup_Weapon, EquipHellStaff},
        {"item_weapon_magicmissile", Pickup_Weapon, EquipSpell},
        {"item_weapon_redrain_bow", Pickup_Weapon, EquipBow},
        {"item_weapon_firewall", Pickup_Weapon, EquipSpell},
        {"item_weapon_phoenixbow", Pickup_Weapon, EquipBow},
        {"item_weapon_sphereofannihilation", Pickup_Weapon, EquipSpell},
        {"item_weapon_maceballs", Pickup_Weapon, EquipSpell},
    };
    game.num_items = ItemCount();
    for (int i = 1; i < ItemCount(); i++) {
        item_s *item = &pe->p_itemlist[i];
        if (!item->classname)
            continue;
        // The first matching kind flag sets the general callbacks. The named bindings run
        // afterwards and overwrite them, which is how the listed weapons get their use callback; a
        // weapon not listed keeps Pickup_Weapon and whatever use its row had.
        if (item->flags & IT_PUZZLE)
            item->pickup = Pickup_Puzzle;
        else if (item->flags & IT_HEALTH)
            item->pickup = Pickup_Health;
        else if (item->flags & IT_WEAPON)
            item->pickup = Pickup_Weapon;
        else if (item->flags & IT_AMMO)
            item->pickup = strncmp(item->classname, "item_mana", 9) ? Pickup_Ammo : Pickup_Mana;
        else if (item->flags & IT_DEFENSE) {
            item->pickup = Pickup_Defense;
            item->use = Use_Defence;
            item->think = DefenceThinkFor(item);
        }
        for (const binding_s &b : bindings)
            if (!strcmp(b.classname, item->classname)) {
                item->pickup = b.pickup;
                item->use = b.use;
            }
    }
}

item_s *IsItem(edict_s *ent)
{
    if (!ent->classname)
        return nullptr;
    for (int i = 0; i < ItemCount(); i++) {
        item_s *item = &pe->p_itemlist[i];
        if (item->classname && !strcmp(item->classname, ent->classname))
            return item;
    }
    return nullptr;
}

// The MAX_ITEMS bound keeps a long table from writing past the item block. A nameless row sends an
// empty string, so row i stays at CS_ITEMS + i.
void SetItemNames()
{
    for (int i = 0; i < ItemCount() && i < MAX_ITEMS; i++)
        gi.configstring(CS_ITEMS + i, pe->p_itemlist[i].pickup_name ? pe->p_itemlist[i].pickup_name : "");
}

// Calls itself for the ammo the row names, so a weapon also loads what it fires. The comparison
// with item stops a row that names itself from recursing without end.
void PrecacheItem(item_s *item)
{
    if (!item)
        return;
    if (item->pickup_sound)
        gi.soundindex(item->pickup_sound);
    if (item->world_model)
        gi.modelindex(item->world_model);
    if (item->icon)
        gi.imageindex(item->icon);
    if (item->ammo && item->ammo[0]) {
        item_s *ammo = ByPickupName(item->ammo);
        if (ammo && ammo != item)
            PrecacheItem(ammo);
    }
}

// Outside deathmatch every item is allowed. There, dmflags refuse whole kinds, then cvars refuse
// single tags: no_morph set to 1 refuses only the defence item with tag 2.
qboolean ValidItem(item_s *item)
{
    if (!deathmatch->value)
        return true;
    int flags = Dmflags();
    if ((flags & DF_NO_DEFENSIVE) && (item->flags & IT_DEFENSE))
        return false;
    if ((flags & DF_BLADE_ONLY) && (item->flags & IT_OFFENSIVE))
        return false;
    if ((flags & DF_NO_HEALTH) && (item->flags & IT_HEALTH))
        return false;
    auto off = [](const char *name) { return gi.cvar(name, "0", 0)->value != 0; };
    if (item->flags & IT_DEFENSE) {
        if ((item->tag == 5 && off("no_tornado")) || (item->tag == 2 && off("no_morph")) ||
            (item->tag == 4 && off("no_shield")) || (item->tag == 3 && off("no_teleport")))
            return false;
    }
    if (item->flags & IT_OFFENSIVE) {
        if ((item->tag == 6 && off("no_phoenix")) || (item->tag == 7 && off("no_irondoom")))
            return false;
    }
    return true;
}

// May free the entity. Otherwise the handle kept in persistent_fx also tells itemsdroptofloor not
// to make a second effect for the same item.
void SpawnItemEffect(edict_s *ent, item_s *item)
{
    if (!ValidItem(item)) {
        G_FreeEdict(ent);
        return;
    }
    if ((ent->spawnflags & SF_COOP_ONLY) && !coop->value)
        return;
    const float *o = ent->entstate.origin;
    if (item->flags & IT_PUZZLE)
        ent->persistent_fx = gi.CreatePersistantEffect(ent, FX_PUZZLE_PICKUP, FXF_TO_ALL, o, "bv", item->tag,
                                                       ent->entstate.angles);
    else if (item->flags & IT_WEAPON)
        ent->persistent_fx = gi.CreatePersistantEffect(ent, FX_WEAPON_PICKUP, FXF_TO_ALL, o, "b", item->tag);
    else if (item->flags & IT_AMMO)
        ent->persistent_fx = gi.CreatePersistantEffect(ent, FX_AMMO_PICKUP, FXF_TO_ALL, o, "b", item->tag);
    else if (item->flags & IT_DEFENSE)
        ent->persistent_fx = gi.CreatePersistantEffect(ent, FX_DEFENSE_PICKUP, FXF_TO_ALL, o, "b", item->tag);
    else
        ent->persistent_fx = gi.CreatePersistantEffect(ent, FX_HEALTH_PICKUP,
                                                       item->tag ? FXF_TO_ALL | 0x20 : FXF_TO_ALL, o, "");
}

void itemsdroptofloor(edict_s *ent)
{
    ent->movetype = PHYSICSTYPE_STATIC;
    ent->solid = SOLID_TRIGGER;
    ent->touch = G_CB(Touch_Item);
    ent->think = nullptr;
    if (!(ent->spawnflags & SF_NO_DROP)) {
        gi.linkentity(ent);
        vec3_t end;
        VectorCopy(ent->entstate.origin, end);
        // Searches 128 units down, then lifts the origin 24 units above where the box stopped.
        // From z 200, a stop at 150 gives 174; with nothing below, the item ends at 72 + 24 = 96.
        end[2] -= 128;
        trace_s tr;
        gi.trace(ent->entstate.origin, ent->box_min, ent->box_max, end, ent, 3, &tr);
        if (tr.startsolid) {
            gi.dprintf("droptofloor: %s startsolid at %s (inhibited)\n", ent->classname, vtos(ent->entstate.origin));
            G_FreeEdict(ent);
            return;
        }
        VectorCopy(tr.endpos, ent->entstate.origin);
        ent->entstate.origin[2] += 24;
    }
    // Linked again because the origin may have moved. The effect comes last since it takes the
    // final origin and may free the entity.
    gi.linkentity(ent);
    if (!ent->persistent_fx)
        SpawnItemEffect(ent, ent->item_record);
}

// Leaves solidity and touch to itemsdroptofloor, so the item cannot be taken before it has
// settled. An item the server forbids is freed.
void SpawnItem(edict_s *ent, item_s *item)
{
    if (!item)
        return;
    if ((ent->spawnflags & SF_COOP_ONLY) && !coop->value)
        return;
    PrecacheItem(item);
    if (!ValidItem(item)) {
        G_FreeEdict(ent);
        return;
    }
    ent->item_record = item;
    ent->think = G_CB(itemsdroptofloor);
    ent->think_time = level.time + 0.2f;
    ent->entstate.effect_flags = static_cast<unsigned>(item->world_model_flags) | EF_TAKEABLE;
    ent->entstate.render_flags = RF_ITEM;
    ent->wait = RespawnWait(item);
    // Replaces the whole flag word with the row's kind bits, so FL_RESPAWN has to be added after
    // this line.
    ent->entity_flags = static_cast<unsigned>(item->flags);
    ent->clip_mask = MASK_MONSTERSOLID;
    // Only a row whose flags are exactly IT_PUZZLE takes its box from the table, with a cube 20
    // units wide if mins is zero. Other items keep the box the entity already has.
    if (item->flags == IT_PUZZLE) {
        VectorCopy(item->mins, ent->box_min);
        VectorCopy(item->maxs, ent->box_max);
        if (VectorCompare(ent->box_min, vec3_origin)) {
            VectorSet(ent->box_min, -10, -10, -10);
            VectorSet(ent->box_max, 10, 10, 10);
        }
    }
    ent->classname = const_cast<char *>(item->classname);
    if (deathmatch->value)
        ent->entity_flags |= FL_RESPAWN;
}

// ---------------------------------------------------------------------------
// Inventory

int Add_AmmoToInventory(edict_s *player, item_s *item, int count, int limit)
{
    int *slot = InventorySlot(player, item);
    // A full slot returns 0, which leaves the pickup in the world. With 90 held, a limit of 100
    // and a count of 20, the sum 110 is cut to 100. The saturating add keeps a huge count from
    // wrapping negative before the limit applies.
    if (!slot || *slot == limit)
        return 0;
    *slot = std::min(Q_SaturatedAdd(*slot, count), limit);
    return 1;
}

// Tags 0 to 5 are mana and go to the two half-size mana rows whatever item was picked up, so all
// sizes share two counters; tags 6 to 8 fill the item's own slot. A null item is refused, so
// callers may pass on a failed lookup.
int Add_Ammo(edict_s *player, item_s *item, int count)
{
    if (!player->client || !item)
        return 0;
    clientpers_s &p = player->client->playerinfo.persistent;
    item_s       *off = ByClassname("item_mana_offensive_half");
    item_s       *def = ByClassname("item_mana_defensive_half");
    switch (item->tag) {
    case 2:
    case 3:
        return Add_AmmoToInventory(player, off, count, p.max_offence_mana);
    case 0:
    case 1:
        return Add_AmmoToInventory(player, def, count, p.max_defence_mana);
    case 4:
    case 5: {
        // Both additions run before the results are joined; putting the calls directly into the ||
        // would skip defence mana whenever offence mana was added.
        int a = Add_AmmoToInventory(player, off, count, p.max_offence_mana);
        int b = Add_AmmoToInventory(player, def, count, p.max_defence_mana);
        return a || b;
    }
    case 7:
        return Add_AmmoToInventory(player, item, count, p.max_red_arrows);
    case 8:
        return Add_AmmoToInventory(player, item, count, p.max_phoenix_arrows);
    case 6:
        return Add_AmmoToInventory(player, item, count, p.max_hellstaff_ammo);
    default:
        return 0;
    }
}

// A first copy fills the slot and brings starting ammo; a further copy is worth ammo only, and is
// left lying when that ammo is full.
int AddWeaponToInventory(item_s *item, edict_s *player)
{
    int *slot = InventorySlot(player, item);
    if (!slot)
        return 0;
    clientpers_s &p = player->client->playerinfo.persistent;
    if (!*slot) {
        int amount = 20;
        switch (item->tag) {
        case 0:
            amount = 0;
            break;
        case 2:
            amount = 50;
            break;
        case 4:
            amount = 5;
            p.bow_kind = 1;
            break;
        case 6:
            amount = 5;
            p.bow_kind = 2;
            break;
        default:
            break;
        }
        *slot = 1;
        if (amount && item->ammo)
            Add_Ammo(player, ByPickupName(item->ammo), amount);
        // Switches only to a weapon further down the table than the one in hand. With no weapon
        // held the index is -1, so any new weapon qualifies.
        if (p.auto_weapon && ItemIndex(item) > ItemIndex(p.weapon))
            UseItem(player, item);
        return 1;
    }
    // In these modes Touch_Item leaves the weapon in place, so an owner must get nothing here or
    // could stand on it and refill without end.
    if ((deathmatch->value && (Dmflags() & DF_WEAPONS_STAY)) || coop->value)
        return 0;
    switch (item->tag) {
    case 2:
        return Add_Ammo(player, ByClassname("item_ammo_hellstaff"), 50);
    case 4:
        return Add_Ammo(player, ByClassname("item_ammo_redrain"), 5);
    case 6:
        return Add_Ammo(player, ByClassname("item_ammo_phoenix"), 5);
    default:
        return Add_Ammo(player, ByClassname("item_mana_offensive_half"), 20);
    }
}

// One of each is held, and a second is refused. auto_weapon governs defence too: the new item is
// used at once, without any ranking.
int AddDefenseToInventory(item_s *item, edict_s *player)
{
    int *slot = InventorySlot(player, item);
    if (!slot || *slot)
        return 0;
    *slot = 1;
    if (player->client->playerinfo.persistent.auto_weapon)
        UseItem(player, item);
    return 1;
}

// ---------------------------------------------------------------------------
// Pickups

static int Taken(edict_s *ent, edict_s *player, int given)
{
    if (given)
        gi.gamemsg_centerprintf(player, ent->item_record->msg_pickup);
    return given;
}

int Pickup_Weapon(edict_s *ent, edict_s *player)
{
    if (IsChicken(player))
        return 0;
    return Taken(ent, player, AddWeaponToInventory(ent->item_record, player));
}

int Pickup_Defense(edict_s *ent, edict_s *player)
{
    if (IsChicken(player))
        return 0;
    return Taken(ent, player, AddDefenseToInventory(ent->item_record, player));
}

int Pickup_Ammo(edict_s *ent, edict_s *player)
{
    if (IsChicken(player))
        return 0;
    // A count set on the entity overrides the row's quantity; zero means it was not set.
    return Taken(ent, player, Add_Ammo(player, ent->item_record, ent->count ? ent->count : ent->item_record->quantity));
}

int Pickup_Mana(edict_s *ent, edict_s *player) { return Pickup_Ammo(ent, player); }

int Pickup_Health(edict_s *ent, edict_s *player)
{
    if (IsChicken(player))
        return 0;
    // Style bit 1 lets health pass the maximum. From 95 of 100, a quantity of 25 ends at 100
    // without the bit and at 120 with it.
    bool over = ent->style & 0x1;
    if (!over && player->health >= player->health_max)
        return 0;
    int quantity = ent->item_record->quantity;
    player->health += quantity;
    if (!LevelTimeReached(player->burn_time)) {
        player->burn_time -= quantity / 10;
        if (player->burn_time <= 0) {
            player->burn_time = 0;
            player->entstate.effect_flags |= EF_BURN_OUT;
        }
    }
    if (!over && player->health > player->health_max)
        player->health = player->health_max;
    player_repair_skin(player);
    return Taken(ent, player, 1);
}

int Pickup_Puzzle(edict_s *ent, edict_s *player)
{
    if (IsChicken(player))
        return 0;
    int *slot = InventorySlot(player, ent->item_record);
    if (!slot || *slot)
        return 0;
    *slot = 1;
    return Taken(ent, player, 1);
}

// Only a living player can take an item. The pickup callback runs first because its zero must
// leave the entity, the sound and the targets alone.
void Touch_Item(edict_s *ent, edict_s *other, plane_s *, surface_s *)
{
    item_s *item = ent->item_record;
    if (!item || !other->classname || strcmp(other->classname, "player") || other->health <= 0 || !item->pickup)
        return;
    if ((item->flags & IT_HEALTH) && IsChicken(other))
        return;
    if (!item->pickup(ent, other))
        return;
    if (item->pickup_sound)
        gi.sound(other, CHAN_ITEM, gi.soundindex(item->pickup_sound), 1, 1, 0);
    gi.CreateEffect(nullptr, FX_PICKUP, 0, ent->entstate.origin, "");
    G_UseTargets(ent, other);

    // These kinds stay in place for the other players in coop or under DF_WEAPONS_STAY. Their
    // pickups refuse a copy already held, so the same player does not keep triggering them.
    bool stays_kind = item->flags & (IT_WEAPON | IT_DEFENSE | IT_PUZZLE);
    if (stays_kind && ((deathmatch->value && (Dmflags() & DF_WEAPONS_STAY)) || coop->value))
        return;
    // SpawnItem sets this flag in deathmatch only and Drop_Item does not, so a dropped item that
    // gets this far is removed.
    if (ent->entity_flags & FL_RESPAWN) {
        SetRespawn(ent);
        return;
    }
    ent->solid = SOLID_NOT;
    gi.RemoveEffects(ent, 0);
    G_SetToFree(ent);
}

// ---------------------------------------------------------------------------
// Dropping and respawning

edict_s *Drop_Item(edict_s *ent, item_s *item)
{
    edict_s *dropped = G_Spawn();
    dropped->classname = const_cast<char *>(item->classname);
    dropped->item_record = item;
    dropped->spawnflags = SF_DROPPED;
    dropped->entstate.effect_flags = static_cast<unsigned>(item->world_model_flags);
    dropped->entstate.render_flags = RF_ITEM;
    VectorSet(dropped->box_min, -15, -15, -15);
    VectorSet(dropped->box_max, 15, 15, 15);
    if (item->world_model)
        gi.setmodel(dropped, item->world_model);
    dropped->solid = SOLID_TRIGGER;
    dropped->movetype = PHYSICSTYPE_NONE;
    dropped->touch = G_CB(Touch_DroppedItem);
    dropped->owner = ent;

    vec3_t forward, right;
    if (ent->client) {
        AngleVectors(ent->client->v_angle, forward, right, nullptr);
        const vec3_t offset = {24, 0, -16};
        vec3_t       point;
        G_ProjectSource(ent->entstate.origin, offset, forward, right, point);
        trace_s tr;
        // Moves the item's box from the player towards a point 24 units ahead and 16 below and
        // uses where it stopped, so the item does not end up inside a wall.
        gi.trace(ent->entstate.origin, dropped->box_min, dropped->box_max, point, ent, CONTENTS_SOLID, &tr);
        VectorCopy(tr.endpos, dropped->entstate.origin);
    } else {
        AngleVectors(ent->entstate.angles, forward, right, nullptr);
        VectorCopy(ent->entstate.origin, dropped->entstate.origin);
    }
    VectorSet(dropped->velocity, forward[0] * 100, forward[1] * 100, 300);
    dropped->think = G_CB(Think_DroppedItem);
    dropped->think_time = level.time + 1;
    gi.linkentity(dropped);
    return dropped;
}

// Hides the item with EF_RESPAWNING and SOLID_NOT, the pair that Waiting tests. In deathmatch the
// first delay is the wait divided by half the player count: 30 seconds with 8 players gives 7.5.
// The n > 2 test also keeps n / 2 from being zero.
void SetRespawn(edict_s *ent)
{
    ent->entstate.effect_flags = (ent->entstate.effect_flags | EF_RESPAWNING) & ~EF_TAKEABLE;
    ent->solid = SOLID_NOT;
    int   n = game.dm_player_count;
    float d1 = deathmatch->value && n > 2 ? ent->wait / static_cast<float>(n / 2) : ent->wait;
    ent->think = G_CB(PreRespawnThink);
    ent->think_time = level.time + d1;
    gi.linkentity(ent);
}

namespace {

// Adds the second delay. With a wait of 30 and 8 players it is 30 * sqrt(2 / 8) = 15, so DoRespawn
// runs 14.9 seconds later, 22.4 after the pickup. Counting at least 2 players keeps the factor at
// 1 or below and avoids dividing by zero.
void PreRespawnThink(edict_s *ent)
{
    int   n = game.dm_player_count;
    float d2 = deathmatch->value ? std::trunc(ent->wait * std::sqrt(2.0f / static_cast<float>(std::max(n, 2))))
                                 : std::trunc(ent->wait);
    ent->think = G_CB(DoRespawn);
    ent->think_time = level.time + d2 - 0.1f;
}

bool Waiting(const edict_s *e) { return (e->entstate.effect_flags & EF_RESPAWNING) && e->solid == SOLID_NOT; }

// A grouped item brings back one of its waiting members at random, found
// through the team chain; the member left waiting takes over the chosen
// one's schedule, so every taken member comes back in turn.
void DoRespawn(edict_s *ent)
{
    if (ent->team && ent->team_master) {
        int waiting = 0;
        for (edict_s *e = ent->team_master; e; e = e->team_chain)
            waiting += Waiting(e);
        // irand includes both ends, and pick counts down over waiting members only: with three
        // waiting and a pick of 1, the second is chosen.
        int      pick = waiting > 1 ? irand(0, waiting - 1) : 0;
        edict_s *chosen = ent;
        for (edict_s *e = ent->team_master; e; e = e->team_chain) {
            if (!Waiting(e))
                continue;
            if (pick-- == 0) {
                chosen = e;
                break;
            }
        }
        // The schedule has to be copied before ent is redirected, since the lines below overwrite
        // the chosen one's think and time.
        if (chosen != ent) {
            ent->think = chosen->think;
            ent->think_time = chosen->think_time;
            ent = chosen;
        }
    }
    ent->solid = SOLID_TRIGGER;
    gi.linkentity(ent);
    ent->entstate.effect_flags = (ent->entstate.effect_flags & ~EF_RESPAWNING) | EF_TAKEABLE;
    ent->think = G_CB(RespawnedThink);
    ent->think_time = level.time + 0.1f;
}

}  // namespace

// Callbacks a saved game may name.
G_CALLBACKS(g_items, G_CALLBACK(UseItem), G_CALLBACK(Touch_DroppedItem), G_CALLBACK(Think_DroppedItem),
            G_CALLBACK(SpawnItemEffect), G_CALLBACK(itemsdroptofloor), G_CALLBACK(SpawnItem), G_CALLBACK(Touch_Item),
            G_CALLBACK(SetRespawn), G_CALLBACK(RespawnedThink), G_CALLBACK(DoRespawn), G_CALLBACK(PreRespawnThink),
            G_CALLBACK(Use_Defence));
