// The library's item table: every weapon, spell, defence, mana, ammunition,
// health and puzzle row, and the lookups and equip routines that read it.
// The game fills the pickup, use and think words at start-up.
#include "p_local.h"
#include "qcommon/dmflags.h"

#include <cstring>

// clang-format off
item_s itemlist[] = {
    {},  // row 0: no item
    {"Weapon_SwordStaff", "staff", 0, 0, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 1, 1, -1, 0, 0, nullptr, 0x1, 0, "icons/i_staff.m8"},  // 1
    {"Weapon_FlyingFist", "fball", 0, 74, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 17, 17, -1, 0, 2, "Off-mana", 0x41, 1, "icons/i_fball.m8"},  // 2
    {"item_weapon_hellstaff", "hell", 27, 75, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 41, 41, -1, 2, 1, "Hell-staff-ammo", 0x41, 2, "icons/i_hell.m8"},  // 3
    {"item_weapon_magicmissile", "array", 28, 76, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 28, 18, -1, 0, 3, "Off-mana", 0x41, 3, "icons/i_array.m8"},  // 4
    {"item_weapon_redrain_bow", "rain", 29, 77, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 29, 29, -1, 2, 1, "Red-Rain-Arrows", 0x41, 4, "icons/i_rain.m8"},  // 5
    {"item_weapon_firewall", "fwall", 33, 81, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 25, 25, -1, 0, 5, "Off-mana", 0x41, 8, "icons/i_fwall.m8"},  // 6
    {"item_weapon_phoenixbow", "phoen", 31, 79, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 35, 35, -1, 2, 1, "Phoenix-Arrows", 0x41, 6, "icons/i_phoen.m8"},  // 7
    {"item_weapon_sphereofannihilation", "sphere", 30, 78, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 19, 19, -1, 0, 7, "Off-mana", 0x41, 5, "icons/i_sphere.m8"},  // 8
    {"item_weapon_maceballs", "mace", 32, 80, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 26, 27, -1, 0, 12, "Off-mana", 0x41, 7, "icons/i_mace.m8"},  // 9
    {"item_defense_powerup", "powerup", 34, 82, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, -1, 0, 60, "Def-mana", 0x20, 6, "icons/i_tome.m8"},  // 10
    {"item_defense_ringofrepulsion", "ring", 35, 83, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, -1, 0, 5, "Def-mana", 0x20, 0, "icons/i_ring.m8"},  // 11
    {"item_defense_shield", "lshield", 36, 84, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, 1, 0, 20, "Def-mana", 0x20, 4, "icons/i_shield.m8"},  // 12
    {"item_defense_teleport", "tele", 37, 85, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, 1, 0, 15, "Def-mana", 0x20, 3, "icons/i_tele.m8"},  // 13
    {"item_defense_polymorph", "morph", 38, 86, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, 1, 0, 30, "Def-mana", 0x20, 2, "icons/i_morph.m8"},  // 14
    {"item_defense_meteorbarrier", "meteor", 39, 87, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, 1, 0, 5, "Def-mana", 0x20, 1, "icons/i_meteor.m8"},  // 15
    {"item_mana_offensive_half", "Off-mana", 40, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 20, nullptr, 0x42, 2, nullptr},  // 16
    {"item_mana_offensive_full", "Off-mana", 41, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 40, nullptr, 0x42, 3, nullptr},  // 17
    {"item_mana_defensive_half", "Def-mana", 42, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 20, nullptr, 0x22, 0, nullptr},  // 18
    {"item_mana_defensive_full", "Def-mana", 43, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 40, nullptr, 0x22, 1, nullptr},  // 19
    {"item_mana_combo_quarter", "Def-mana", 44, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 30, nullptr, 0x2, 4, nullptr},  // 20
    {"item_mana_combo_half", "Def-mana", 45, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 30, nullptr, 0x2, 5, nullptr},  // 21
    {"item_ammo_redrain", "Red-Rain-Arrows", 46, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 5, nullptr, 0x42, 7, "icons/i_ammo-redrain.m8"},  // 22
    {"item_ammo_phoenix", "Phoenix-Arrows", 47, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 5, nullptr, 0x42, 8, "icons/i_ammo-phoen.m8"},  // 23
    {"item_ammo_hellstaff", "Hell-staff-ammo", 48, 0, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 50, nullptr, 0x42, 6, "icons/i_ammo-hellstaff.m8"},  // 24
    {"item_health_half", "Minor health", 49, 0, nullptr, nullptr, nullptr, nullptr, "*gethealth.wav", "models/items/health/healthsmall/tris.fm", 0, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 10, nullptr, 0x880, 0, nullptr},  // 25
    {"item_health_full", "Major health", 50, 0, nullptr, nullptr, nullptr, nullptr, "*gethealth.wav", "models/items/health/healthbig/tris.fm", 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 30, nullptr, 0x880, 1, nullptr},  // 26
    {"item_puzzle_townkey", "Town Key", 51, 88, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-8, -8, -4}, {8, 8, 4}, 0, 0, 0, 0, 0, nullptr, 0x10, 0, "icons/p_townkey.m8"},  // 27
    {"item_puzzle_cog", "Cog", 52, 89, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-10, -10, -24}, {10, 10, 20}, 0, 0, 0, 0, 0, nullptr, 0x10, 1, "icons/p_cog.m8"},  // 28
    {"item_puzzle_shield", "Defensive Shield", 53, 90, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-2, -6, -12}, {2, 6, 12}, 0, 0, 0, 0, 0, nullptr, 0x10, 2, "icons/p_shield.m8"},  // 29
    {"item_puzzle_potion", "Potion", 54, 91, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-3, -3, -10}, {3, 3, 10}, 0, 0, 0, 0, 0, nullptr, 0x10, 3, "icons/p_potion.m8"},  // 30
    {"item_puzzle_plazacontainer", "Container", 55, 92, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-6, -6, -8}, {6, 6, 6}, 0, 0, 0, 0, 0, nullptr, 0x10, 4, "icons/p_plazajug.m8"},  // 31
    {"item_puzzle_slumcontainer", "Full Container", 56, 93, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-6, -6, -8}, {6, 6, 6}, 0, 0, 0, 0, 0, nullptr, 0x10, 5, "icons/p_jugfill.m8"},  // 32
    {"item_puzzle_crystal", "Crystal", 57, 94, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, nullptr, 0x10, 6, "icons/p_crystal.m8"},  // 33
    {"item_puzzle_canyonkey", "Canyon Key", 58, 95, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, nullptr, 0x10, 7, "icons/p_canyonkey.m8"},  // 34
    {"item_puzzle_hive2amulet", "Hive 2 Amulet", 59, 96, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, nullptr, 0x10, 8, "icons/p_tcheckrikbust.m8"},  // 35
    {"item_puzzle_hive2spear", "Hive 2 Spear", 60, 97, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, nullptr, 0x10, 9, "icons/p_spear.m8"},  // 36
    {"item_puzzle_hive2gem", "Hive 2 Gem", 61, 98, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0, 0, nullptr, 0x10, 10, "icons/p_tcheckrikgem.m8"},  // 37
    {"item_puzzle_minecartwheel", "Minecart Wheel", 62, 99, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-1, -6, -6}, {1, 6, 6}, 0, 0, 0, 0, 0, nullptr, 0x10, 11, "icons/p_wheel.m8"},  // 38
    {"item_puzzle_ore", "Ore", 63, 100, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-10, -10, -8}, {10, 10, 8}, 0, 0, 0, 0, 0, nullptr, 0x10, 12, "icons/p_oreunrefined.m8"},  // 39
    {"item_puzzle_refinedore", "Refined Ore", 64, 101, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-3, -12, -2}, {3, 12, 2}, 0, 0, 0, 0, 0, nullptr, 0x10, 13, "icons/p_orerefined.m8"},  // 40
    {"item_puzzle_dungeonkey", "Dungeon Key", 65, 102, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-1, -18, -9}, {1, 18, 9}, 0, 0, 0, 0, 0, nullptr, 0x10, 14, "icons/p_dungeonkey.m8"},  // 41
    {"item_puzzle_cloudkey", "Cloud Key", 66, 103, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-8, -8, -3}, {8, 8, 3}, 0, 0, 0, 0, 0, nullptr, 0x10, 15, "icons/p_cloudkey.m8"},  // 42
    {"item_puzzle_highpriestesskey", "Key", 67, 104, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-12, -12, -6}, {12, 12, 6}, 0, 0, 0, 0, 0, nullptr, 0x10, 16, "icons/p_hivekey.m8"},  // 43
    {"item_puzzle_highpriestesssymbol", "Symbol", 68, 105, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-12, -12, -4}, {12, 12, 4}, 0, 0, 0, 0, 0, nullptr, 0x10, 17, "icons/p_queenkey.m8"},  // 44
    {"item_puzzle_tome", "Tome", 69, 106, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-12, -12, -4}, {12, 12, 4}, 0, 0, 0, 0, 0, nullptr, 0x10, 18, "icons/p_tomepower.m8"},  // 45
    {"item_puzzle_tavernkey", "Tavern Key", 70, 107, nullptr, nullptr, nullptr, nullptr, "player/picup.wav", nullptr, 0, {-12, -12, -4}, {12, 12, 4}, 0, 0, 0, 0, 0, nullptr, 0x10, 19, "icons/p_tavernkey.m8"},  // 46
    {"item_defense_tornado", "tornado", 320, 321, nullptr, nullptr, nullptr, nullptr, "player/getweapon.wav", nullptr, 0x1, {0, 0, 0}, {0, 0, 0}, 45, 45, 1, 0, 30, "Def-mana", 0x20, 5, "icons/i_tornado.m8"},  // 47
};
// clang-format on
int num_items;

// The array takes its bound from its rows, and this turns that bound into a number: 48, for rows 0
// to 47. Until it has run, num_items is zero and the lookups below answer null or 0 whatever they
// are asked, so it must come first. A new row is counted without further change, but it belongs at
// the end: the row number is also the inventory slot.
void InitItems() { num_items = static_cast<int>(sizeof(itemlist) / sizeof(itemlist[0])); }

// Turns a row's address into its row number. 0 stands for no item, so the result of a failed
// FindItem can be passed straight in, as AmmoCount and Weapon_Ready do.
int GetItemIndex(const item_s *item)
{
    // Besides null this refuses a pointer from outside the table, such as the address of a copied
    // item_s, whose distance from itemlist would be no row number. The address of row 0 passes the
    // test and gives 0 as well.
    if (!item || item < itemlist || item >= itemlist + num_items)
        return 0;
    // Pointer subtraction counts rows and not bytes, so &itemlist[5] gives 5.
    return static_cast<int>(item - itemlist);
}

// The reverse of GetItemIndex, except that 0 gives null and not the address of the empty row. What
// comes back is the shared row itself, so a write through it is seen by all who read the table.
item_s *GetItemByIndex(int index)
{
    // With 48 rows the last index accepted is 47; 48 and the negative numbers give null.
    if (index <= 0 || index >= num_items)
        return nullptr;
    return &itemlist[index];
}

// Compares whole names without regard to case, so "ITEM_PUZZLE_COG" finds row 28.
item_s *FindItemByClassname(const char *classname)
{
    if (!classname)
        return nullptr;
    // The scan starts at row 0, whose names are null; the test before the comparison is what lets
    // it pass over that row.
    for (int i = 0; i < num_items; i++)
        if (itemlist[i].classname && !Q_stricmp(itemlist[i].classname, classname))
            return &itemlist[i];
    return nullptr;
}

// Pickup names are not unique, so table order decides the answer. Rows 16 and 17 are both Off-mana
// and rows 18 to 21 all Def-mana; the first of each, 16 and 18, is found, and those are the slots
// the mana counts are read from. Another row of the same name placed ahead of them would move the
// count to a different slot.
item_s *FindItem(const char *pickup_name)
{
    // Null is an ordinary argument here: the staff has no ammo name, and Weapon_Ready hands that
    // null on.
    if (!pickup_name)
        return nullptr;
    for (int i = 0; i < num_items; i++)
        if (itemlist[i].pickup_name && !Q_stricmp(itemlist[i].pickup_name, pickup_name))
            return &itemlist[i];
    return nullptr;
}

// The inventory count of the item an item spends; 0 without one.
static int AmmoCount(const playerinfo_s *pi, const item_s *item)
{
    // A null item, an item without an ammo name and a name that no row bears all end as index 0.
    // For row 9 the name Off-mana finds row 16, so slot 16 is read.
    int ammo = GetItemIndex(FindItem(item ? item->ammo : nullptr));
    return ammo ? pi->persistent.inventory[ammo] : 0;
}

// A missing item is no weapon: nothing is readied.
void Weapon_Ready(playerinfo_s *pi, item_s *item)
{
    clientpers_s &p = pi->persistent;
    // Readying the weapon already in hand would copy it into last_weapon and lose the one before
    // it, so that is refused. The null test has to stand ahead of the last test, which reads
    // item->tag.
    if (!item || item == p.weapon || !BranchCheckDismemberAction(pi, item->tag))
        return;
    // Saved before the next line overwrites it.
    p.last_weapon = p.weapon;
    p.weapon = item;
    // Keeps the ammunition slot in step with the weapon: 22 for the bow of row 5, 0 for the staff,
    // which spends nothing.
    pi->weapon_ammo_index = GetItemIndex(FindItem(item->ammo));
}

// Bars a change while swimming at the surface or at a water level of 2 or more; level 1 still
// allows it.
static bool CannotTakeUp(const playerinfo_s *pi) { return (pi->w_flags & SWIMF_SURFACE) || pi->water_level > 1; }

// Only asks for a change: p.weapon stays as it is, while new_weapon and switch_ready_kind record
// what is wanted. Weapon_Ready is the routine that puts a weapon in hand.
void Weapon_EquipSwordStaff(playerinfo_s *pi, item_s *item)
{
    clientpers_s &p = pi->persistent;
    // A change already waiting blocks the staff whatever its kind, where the spells and bows below
    // make an exception for their own.
    if (!item || item == p.weapon || p.new_weapon || !BranchCheckDismemberAction(pi, item->tag) || CannotTakeUp(pi))
        return;
    // These two belong together. The other equip routines read switch_ready_kind to judge whether
    // a waiting new_weapon may be replaced, and would judge by an old kind if just one were
    // written.
    p.new_weapon = item;
    pi->switch_ready_kind = WEAPON_READY_SWORDSTAFF;
}

void Weapon_EquipSpell(playerinfo_s *pi, item_s *item)
{
    clientpers_s &p = pi->persistent;
    if (!item || item == p.weapon)
        return;
    // A waiting spell may be replaced by another spell, as the ready kind stays the same; a
    // waiting staff, hellstaff or bow may not. The kind is looked at only while new_weapon is set,
    // so a value left from an earlier change does not matter.
    if (p.new_weapon && pi->switch_ready_kind != WEAPON_READY_HANDS)
        return;
    if (!BranchCheckDismemberAction(pi, item->tag))
        return;
    if (pi->dm_flags && (pi->dm_flags & DF_BLADE_ONLY) && CannotTakeUp(pi))
        return;
    // The item with tag 1, row 2, can be chosen with no mana at all. The others need the price of
    // one use: row 6 costs 5, so 4 Off-mana is refused and 5 is enough.
    if (item->tag != 1 && AmmoCount(pi, item) < item->quantity) {
        // The message is sent from the game's side alone; on the client, or without a callback,
        // the refusal is silent but still holds.
        if (pi->g_gamemsg_print && !pi->on_client)
            pi->g_gamemsg_print(pi->self_ent, 114);
        return;
    }
    p.new_weapon = item;
    pi->switch_ready_kind = WEAPON_READY_HANDS;
}

// The common body of the hellstaff and bow routines. ready_kind is both the kind recorded for the
// change and the key to the exception for a waiting bow.
static void EquipAmmoWeapon(playerinfo_s *pi, item_s *item, int ready_kind)
{
    clientpers_s &p = pi->persistent;
    if (!item || item == p.weapon || !BranchCheckDismemberAction(pi, item->tag) || CannotTakeUp(pi))
        return;
    // One bow may take the place of another that is still waiting; a hellstaff request during a
    // bow change, or the reverse, is dropped. This stands before the ammunition test, so a request
    // dropped here prints no message.
    if (p.new_weapon && !(ready_kind == WEAPON_READY_BOW && pi->switch_ready_kind == WEAPON_READY_BOW))
        return;
    // One arrow or charge is enough, as the test is against zero and not against the item's
    // quantity as it is for spells.
    if (AmmoCount(pi, item) == 0) {
        if (pi->g_gamemsg_print && !pi->on_client)
            pi->g_gamemsg_print(pi->self_ent, 115);
        return;
    }
    p.new_weapon = item;
    pi->switch_ready_kind = ready_kind;
}

void Weapon_EquipHellStaff(playerinfo_s *pi, item_s *item) { EquipAmmoWeapon(pi, item, WEAPON_READY_HELLSTAFF); }

void Weapon_EquipBow(playerinfo_s *pi, item_s *item) { EquipAmmoWeapon(pi, item, WEAPON_READY_BOW); }

// Switches between 0 and 1 and takes no notice of the item; a kind other than 0 goes to 0.
void Weapon_EquipArmor(playerinfo_s *pi, item_s *)
{
    pi->persistent.armour_kind = pi->persistent.armour_kind ? 0 : 1;
    // Called after the switch, so that it works with the new armour kind.
    PlayerUpdateModelAttributes(pi);
}

static int ShotsLeft(const playerinfo_s *pi, const item_s *item, bool powered_rule)
{
    // The quantity is the divisor below, so zero must be turned away here. An item without an ammo
    // name also gives 0, which a caller cannot tell from one that has run dry.
    if (!item || !item->ammo || item->quantity == 0)
        return 0;
    int divisor = item->quantity;
    // Tag 7 among the weapons is row 9, at 12 mana. While the powerup lasts the price doubles: 50
    // mana gives 50 / 24 = 2 shots and not 50 / 12 = 4, the remainder being dropped. Once
    // level_time equals powerup_end the plain price is back.
    if (powered_rule && item->tag == 7 && pi->level_time < pi->powerup_end)
        divisor *= 2;
    return AmmoCount(pi, item) / divisor;
}

int Weapon_CurrentShotsLeft(playerinfo_s *pi) { return ShotsLeft(pi, pi->persistent.weapon, true); }

// The doubled price is a weapon rule and is switched off here. The second argument is ignored: the
// answer is for the defence now held.
int Defence_CurrentShotsLeft(playerinfo_s *pi, int) { return ShotsLeft(pi, pi->persistent.defence, false); }
