// The prediction block: the playerinfo fields the game copies into the
// player state it sends and client prediction copies back into its own
// record. One table, walked by both sides, so the two cannot drift apart.
#pragma once

#include "player_api.h"

#include <span>

// A member's kind, in playerinfo_s or playerstate_s.
enum pm_memory_t : byte { PMM_BYTE, PMM_SHORT, PMM_INT, PMM_FLOAT, PMM_ITEM };

// How a field goes across.
enum pm_rule_t : byte {
    PMR_COPY,       // both ways, converted as an assignment converts
    PMR_LOW_BYTE,   // the game sends the low byte; the client copies it back
    PMR_IS_ONE,     // the game sends 1 for a value of 1, else 0; the client copies it back
    PMR_ITEM,       // the game sends the item's index byte; the client looks the item up
    PMR_TO_STATE,   // the game sends it; the client rebuilds it from more than the value
    PMR_TO_RECORD,  // the game fills the state from its own source; the client copies it back
};

struct pmfield_s {
    const char *name;           // the player-state member
    int         record_offset;  // in playerinfo_s
    int         state_offset;   // in playerstate_s
    byte        record_memory;  // pm_memory_t
    byte        state_memory;   // pm_memory_t
    byte        count;          // consecutive elements
    byte        rule;           // pm_rule_t
};

std::span<const pmfield_s> PlayerMirror_Fields();

// The game's side: the block of `ps` from `pi`. `index_of` gives an item's
// index byte (0 for none).
void PlayerMirror_ToState(const playerinfo_s &pi, playerstate_s &ps, int (*index_of)(const item_s *item));
// The client's side: `pi` from the block of `ps`. `item_at` gives the item
// of an index byte, or null.
void PlayerMirror_ToRecord(const playerstate_s &ps, playerinfo_s &pi, item_s *(*item_at)(int index));
