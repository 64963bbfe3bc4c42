// Items lying in the world: spawning them, picking them up, dropping and
// respawning them.
#pragma once

#include "game/framework/g_records.h"

// Items in the world (g_items.cpp).
void     G_InitItems();
item_s  *IsItem(edict_s *ent);
void     SpawnItem(edict_s *ent, item_s *item);
void     SetItemNames();
void     PrecacheItem(item_s *item);
qboolean ValidItem(item_s *item);
void     SpawnItemEffect(edict_s *ent, item_s *item);
void     itemsdroptofloor(edict_s *ent);
void     Touch_Item(edict_s *ent, edict_s *other, plane_s *plane, surface_s *surf);
// The Pickup_ functions share the signature of the row's pickup callback and need ent->item_record
// set. Non-zero means the player received something; zero leaves the entity in the world.
int      Pickup_Weapon(edict_s *ent, edict_s *player);
int      Pickup_Defense(edict_s *ent, edict_s *player);
int      Pickup_Mana(edict_s *ent, edict_s *player);
int      Pickup_Ammo(edict_s *ent, edict_s *player);
int      Pickup_Health(edict_s *ent, edict_s *player);
int      Pickup_Puzzle(edict_s *ent, edict_s *player);
// These two take the item first, while the Add_Ammo pair takes the player first.
int      AddWeaponToInventory(item_s *item, edict_s *player);
int      AddDefenseToInventory(item_s *item, edict_s *player);
int      Add_Ammo(edict_s *player, item_s *item, int count);
int      Add_AmmoToInventory(edict_s *player, item_s *item, int count, int limit);
// The item must not be null. The returned entity is already linked and has its think scheduled.
edict_s *Drop_Item(edict_s *ent, item_s *item);
void     SetRespawn(edict_s *ent);
