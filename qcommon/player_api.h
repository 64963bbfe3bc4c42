// The player-animation library as the engine and the game reach it: one
// entry found by name in the program, a one-word import table and a 48-word
// export table (no interface version). The engine fills pxe from it in
// P_Load (modules.h); the game and server call through pxe.
#pragma once

#include "q_shared.h"

struct edict_s;
struct playerinfo_s;  // the record shared by the game, the library and prediction

// One row of the library's item table.
struct item_s {
    const char *classname;  // map class name; row 0 has none
    const char *pickup_name;
    short       msg_pickup;  // game-message numbers
    short       msg_nouse;
    int (*pickup)(edict_s *item, edict_s *other);
    void (*use)(playerinfo_s *player, item_s *item);
    void (*unused)();
    void (*think)(edict_s *player, const char *args);
    const char *pickup_sound;
    const char *world_model;
    int         world_model_flags;
    vec3_t      mins, maxs;
    int         player_sequence;
    int         alt_player_sequence;
    int         count_a, count_b;  // nothing in the library reads them
    int         quantity;
    const char *ammo;  // pickup name of what this item spends
    int         flags;
    int         tag;
    const char *icon;
};

// Item row flags.
constexpr int IT_WEAPON    = 0x01;
constexpr int IT_AMMO      = 0x02;
constexpr int IT_PUZZLE    = 0x10;
constexpr int IT_DEFENSE   = 0x20;
constexpr int IT_OFFENSIVE = 0x40;
constexpr int IT_HEALTH    = 0x80;

struct player_import_s {
    void (*Com_Printf)(const char *fmt, ...);
};

struct player_export_s {
    void   *PlayerSeqData;
    void   *PlayerChickenData;
    intptr_t p_num_items;
    item_s *p_itemlist;  // the engine treats the library as loaded while this is set
    void   *reserved;
    void (*Init)();
    void (*Shutdown)();
    void (*PlayerReleaseRope)(playerinfo_s *pi);
    void (*KnockDownPlayer)(playerinfo_s *pi);
    void (*PlayFly)(playerinfo_s *pi);
    void (*PlaySlap)(playerinfo_s *pi);
    void (*PlayScratch)(playerinfo_s *pi);
    void (*PlaySigh)(playerinfo_s *pi);
    void (*SpawnDustPuff)(playerinfo_s *pi);
    void (*PlayerInterruptAction)(playerinfo_s *pi);
    qboolean (*BranchCheckDismemberAction)(playerinfo_s *pi, int weapon);
    void (*TurnOffPlayerEffects)(playerinfo_s *pi);
    void (*AnimUpdateFrame)(playerinfo_s *pi);
    void (*PlayerFallingDamage)(playerinfo_s *pi);
    void (*PlayerBasicAnimReset)(playerinfo_s *pi);
    void (*PlayerAnimReset)(playerinfo_s *pi);
    void (*PlayerAnimSetLowerSeq)(playerinfo_s *pi, int seq);
    void (*PlayerAnimSetUpperSeq)(playerinfo_s *pi, int seq);
    void (*PlayerAnimUpperIdle)(playerinfo_s *pi);
    void (*PlayerAnimLowerIdle)(playerinfo_s *pi);
    void (*PlayerAnimUpperUpdate)(playerinfo_s *pi);
    void (*PlayerAnimLowerUpdate)(playerinfo_s *pi);
    void (*PlayerAnimSetVault)(playerinfo_s *pi, int seq);
    void (*PlayerPlayPain)(playerinfo_s *pi, int type);
    void (*PlayerIntLand)(playerinfo_s *pi, float landspeed);
    void (*PlayerInit)(playerinfo_s *pi, int complete_reset);
    void (*PlayerClearEffects)(playerinfo_s *pi);
    void (*PlayerUpdate)(playerinfo_s *pi);
    void (*PlayerUpdateCmdFlags)(playerinfo_s *pi);
    void (*PlayerUpdateModelAttributes)(playerinfo_s *pi);
    void (*Weapon_Ready)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipSpell)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipSwordStaff)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipHellStaff)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipBow)(playerinfo_s *pi, item_s *weapon);
    void (*Weapon_EquipArmor)(playerinfo_s *pi, item_s *weapon);
    int (*Weapon_CurrentShotsLeft)(playerinfo_s *pi);
    int (*Defence_CurrentShotsLeft)(playerinfo_s *pi, int intent);
    int (*GetItemIndex)(const item_s *item);
    item_s *(*GetItemByIndex)(int index);
    item_s *(*FindItemByClassname)(const char *classname);
    item_s *(*FindItem)(const char *pickup_name);
    void (*InitItems)();
};
static_assert(sizeof(player_export_s) == 48 * sizeof(void *), "the export table has 48 words");

extern "C" player_export_s GetPlayerAPI(player_import_s imports);
typedef player_export_s (*GetPlayerAPI_t)(player_import_s imports);
