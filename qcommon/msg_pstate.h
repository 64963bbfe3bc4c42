// Player-state delta coding: one table of the fields with their bit, their
// width in memory and their wire form, walked by both the server's writer
// and the client's reader so that the two cannot drift apart.
#pragma once

#include "entity_state.h"
#include "qcommon.h"

#include <array>
#include <span>

// 136 field bits in 17 bytes, announced by a 24-bit mask of present bytes.
constexpr int PS_FIELD_BITS = 136;
constexpr int PS_FIELD_BYTES = PS_FIELD_BITS / 8;
constexpr int PS_MASK_BYTES = 3;
using psbits_t = std::array<byte, PS_FIELD_BYTES>;

// A member's width in playerstate_s.
enum ps_memory_t : byte { PSM_BYTE, PSM_SHORT, PSM_INT, PSM_FLOAT };

// How one element travels.
enum ps_wire_t : byte {
    PSW_BYTE,   // the low byte; a float converted toward zero
    PSW_SHORT,  // the low 16 bits
    PSW_LONG,
    PSW_FLOAT,
    PSW_ANGLE16,        // degrees as a 16-bit fraction of a turn
    PSW_TRUNC_SHORT,    // a float converted toward zero, read back unscaled
    PSW_EIGHTHS_SHORT,  // a float in eighths, converted toward zero
    PSW_HIGH_FLAGS,     // bits 18..23 as a byte, read back in place
};

// When a field's bit is set, and what it carries.
enum ps_rule_t : byte {
    PSR_CHANGED,        // any element differs from the reference
    PSR_EACH,           // element i has its own bit, bit + i
    PSR_ALWAYS,         // no bit: in every message
    PSR_INVENTORY,      // set whenever there are changes: count, then index and value pairs
    PSR_GROUND_NORMAL,  // bit: not flat; bit2 as well: the normal travels
    PSR_FRAMES,         // bit: lower (and upper) frame changed; bit2: they differ, both travel
};

struct psfield_s {
    const char *name;
    int         offset;  // in playerstate_s
    short       bit;     // -1 with PSR_ALWAYS
    short       bit2;    // -1 unless the rule has a second bit
    byte        memory;  // ps_memory_t
    byte        wire;    // ps_wire_t
    byte        count;   // consecutive elements under the bit (or bits)
    byte        rule;    // ps_rule_t
};

// The fields in the order they travel.
std::span<const psfield_s> MSG_PlayerstateFields();

// The field mask, field bytes and fields of `to` against `from` (null: all
// zero), without the message opcode.
void MSG_WriteDeltaPlayerstate(const playerstate_s *from, const playerstate_s *to, msgbuf_s *msg);

// Rebuilds `to` from `from` (null: all zero) and the message; the inventory
// changes are those of this message only. Flat ground is taken when the
// ground bits are clear. `field_bits`, when given, receives the bits read, for
// the rules the client adds. False when the message ended before the state
// did; `to` is then not to be used.
bool MSG_ReadDeltaPlayerstate(msgbuf_s *msg, const playerstate_s *from, playerstate_s *to,
                              psbits_t *field_bits = nullptr);
