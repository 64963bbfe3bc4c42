// Items, pickups, armour hits, the generic explosions, the test box and the
// player's persistent effect (fx_pickup.cpp): the spawners and precache
// functions that the family's rows of the effect table name.
#pragma once

#include "qcommon/q_shared.h"

struct clentity_s;

void GenericExplosion1(clentity_s *owner, int type, int flags, const vec3_t origin);
void GenericExplosion2(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXHealthPickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXWeaponPickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXDefensePickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPuzzlePickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXAmmoPickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPickup(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXPlayerPersistant(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXTestBBox(clentity_s *owner, int type, int flags, const vec3_t origin);
void FXCreateArmorHit(clentity_s *owner, int type, int flags, const vec3_t origin);
void PreCacheHealth();
void PreCacheItemWeapons();
void PreCacheItemDefense();
void PreCachePuzzleItems();
void PreCacheItemAmmo();
void PreCachePickup();
void PreCacheArmorHit();
