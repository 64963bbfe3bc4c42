// The prediction block's field table and the two walks over it. Both sides
// trust their own records; a value from the wire reaches the client's record
// only as the member's own type, and item bytes only through the lookup.
#include "player_mirror.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Picks the storage kind from a member's declared type. Arrays count as their element, so a vec3_t
// gives PMM_FLOAT. What is left at the end is taken as a 4-byte integer, so a wider number does
// not belong in the table.
template <typename T> constexpr byte MemoryOf()
{
    using E = std::remove_cvref_t<std::remove_all_extents_t<T>>;
    // Pointers and floats are tested before the sizes, because by size alone a 4-byte float would
    // pass for an int and its bits would be read as a whole number.
    if constexpr (std::is_pointer_v<E>)
        return PMM_ITEM;
    else if constexpr (std::is_same_v<E, float>)
        return PMM_FLOAT;
    else if constexpr (sizeof(E) == 1)
        return PMM_BYTE;
    else if constexpr (sizeof(E) == 2)
        return PMM_SHORT;
    else
        return PMM_INT;
}

// A vec3_t gives 3 and a scalar 1. The PM macro asks this of the player state's member, so the
// record's member must hold at least as many elements. The result is a byte, which limits a row to
// 255.
template <typename T> constexpr byte CountOf() { return std::is_array_v<T> ? std::extent_v<T> : 1; }

// The reference has to be stripped because some rows name an element: decltype of grab_point[0] is
// float&, not float, and the kind is chosen from the bare type.
#define PI_TYPE(m) std::remove_cvref_t<decltype(std::declval<playerinfo_s &>().m)>
#define PS_TYPE(m) std::remove_cvref_t<decltype(std::declval<playerstate_s &>().m)>
// clang-format off
#define PM(state, record, rule)                                                                      \
    pmfield_s{#state, static_cast<int>(offsetof(playerinfo_s, record)),                              \
              static_cast<int>(offsetof(playerstate_s, state)), MemoryOf<PI_TYPE(record)>(),         \
              MemoryOf<PS_TYPE(state)>(), CountOf<PS_TYPE(state)>(), rule}
// clang-format on

constexpr pmfield_s pm_fields[] = {
    PM(bbox_mins, mins, PMR_COPY),
    PM(bbox_maxs, maxs, PMR_COPY),
    PM(ground_normal, ground_plane.normal, PMR_COPY),
    PM(water_contents, water_type, PMR_COPY),
    PM(water_depth, water_level, PMR_COPY),
    PM(mirror_01, water_height, PMR_COPY),
    PM(mirror_02, grab_point[0], PMR_COPY),
    PM(mirror_03, grab_point[1], PMR_COPY),
    PM(mirror_04, grab_point[2], PMR_COPY),
    PM(mirror_05, grab_yaw, PMR_COPY),
    PM(mirror_06, move_fwd, PMR_COPY),
    PM(mirror_07, move_side, PMR_COPY),
    PM(mirror_08, move_up, PMR_COPY),
    PM(player_flags, player_flags, PMR_COPY),
    PM(entity_flags, flags, PMR_COPY),
    PM(vertical_velocity, old_velocity[2], PMR_COPY),
    // The client sets a half's sequence and frame together with the move
    // they name, range-checked against the library's tables.
    PM(upper_sequence, upper_seq, PMR_TO_STATE),
    PM(lower_sequence, lower_seq, PMR_TO_STATE),
    PM(upper_frame, upper_frame, PMR_TO_STATE),
    PM(lower_frame, lower_frame, PMR_TO_STATE),
    PM(upper_idle, upper_idle, PMR_IS_ONE),
    PM(lower_idle, lower_idle, PMR_IS_ONE),
    PM(mirror_10, upper_move_seq, PMR_COPY),
    PM(mirror_11, lower_move_seq, PMR_COPY),
    PM(item_index_1, persistent.weapon, PMR_ITEM),
    PM(item_index_2, persistent.defence, PMR_ITEM),
    PM(item_index_3, persistent.last_weapon, PMR_ITEM),
    PM(item_index_4, persistent.last_defence, PMR_ITEM),
    PM(item_index_5, persistent.new_weapon, PMR_ITEM),
    PM(weapon_ready_kind, persistent.ready_kind, PMR_COPY),
    PM(switch_to_ready_kind, switch_ready_kind, PMR_LOW_BYTE),
    PM(weapon_ammo_index, weapon_ammo_index, PMR_LOW_BYTE),
    PM(defence_ammo_index, defence_ammo_index, PMR_LOW_BYTE),
    PM(mirror_16, sphere_charge, PMR_COPY),
    PM(armour_kind, persistent.armour_kind, PMR_COPY),
    PM(bow_kind, persistent.bow_kind, PMR_COPY),
    PM(staff_level, persistent.staff_level, PMR_COPY),
    PM(mirror_21, persistent.hellstaff_kind, PMR_COPY),
    PM(mirror_22, meteor_bits, PMR_COPY),
    PM(mirror_23, persistent.hand_fx_kind, PMR_COPY),
    PM(mirror_24, plague_level, PMR_COPY),
    PM(mirror_25, persistent.damaged_parts, PMR_LOW_BYTE),
    PM(dead_state, dead_state, PMR_COPY),
    // The game sends its entity's yaw and the level's time.
    PM(ideal_yaw, ideal_yaw, PMR_TO_RECORD),
    PM(level_time, level_time, PMR_TO_RECORD),
    PM(mirror_27, idle_time, PMR_COPY),
    // The quick turn's rate, in degrees a second, read by the client's input.
    PM(mirror_29, quickturn_end, PMR_COPY),
    PM(powerup_end_time, powerup_end, PMR_COPY),
    PM(deathmatch_flags, dm_flags, PMR_COPY),
    PM(mirror_17, advanced_staff, PMR_COPY),
};

#undef PM
#undef PI_TYPE
#undef PS_TYPE

// Bytes per element. Ints and floats share the final 4; an item takes the size of a pointer, so it
// differs between 32-bit and 64-bit builds.
constexpr int Width(int memory)
{
    return memory == PMM_BYTE ? 1 : memory == PMM_SHORT ? 2 : memory == PMM_ITEM ? sizeof(void *) : 4;
}

// Runs at compile time over all rows. It checks that a row ends inside its structure: three floats
// at offset 100 end at 112, which must not exceed the size. It does not notice two rows that share
// a destination.
constexpr bool TableFitsTheRecords()
{
    for (const pmfield_s &f : pm_fields) {
        if (f.record_offset + f.count * Width(f.record_memory) > static_cast<int>(sizeof(playerinfo_s)))
            return false;
        if (f.state_offset + f.count * Width(f.state_memory) > static_cast<int>(sizeof(playerstate_s)))
            return false;
        // The item rule and a pointer in the record must come together, and the player state may
        // hold no pointer. The walks rely on this: it keeps pointers away from Load and Store,
        // whose default branch would treat one as a float.
        if ((f.rule == PMR_ITEM) != (f.record_memory == PMM_ITEM) || f.state_memory == PMM_ITEM)
            return false;
    }
    return true;
}
static_assert(TableFitsTheRecords(), "a mirrored member lies outside its record or has the wrong kind");

// A value on its way across: integers as integers, floats as floats.
struct value_s {
    // Tells which of the two numbers counts; the other is left at 0. Keeping integers out of the
    // float matters because a float is exact only up to 16777216, too little for a full flag word.
    bool    real;
    int64_t i;
    float   f;
};

value_s Load(const byte *base, int offset, int memory, int element)
{
    // p may have any type behind it, so the wider kinds are copied out with memcpy rather than
    // read through a cast pointer, which would break the aliasing rules.
    const byte *p = base + offset + element * Width(memory);
    switch (memory) {
    case PMM_BYTE:
        return {false, *p, 0};
    case PMM_SHORT: {
        short v;
        memcpy(&v, p, sizeof(v));
        return {false, v, 0};
    }
    case PMM_INT: {
        int v;
        memcpy(&v, p, sizeof(v));
        return {false, v, 0};
    }
    default: {
        float v;
        memcpy(&v, p, sizeof(v));
        return {true, 0, v};
    }
    }
}

// Stores as an assignment to the member would convert.
void Store(byte *base, int offset, int memory, int element, value_s v)
{
    byte *p = base + offset + element * Width(memory);
    switch (memory) {
    // A float goes through int first and loses its fraction: 3.9 becomes 3. An integer too large
    // for the byte keeps its low eight bits, so 300 becomes 44.
    case PMM_BYTE:
        *p = static_cast<byte>(v.real ? static_cast<int>(v.f) : v.i);
        break;
    case PMM_SHORT: {
        short s = static_cast<short>(v.real ? static_cast<int>(v.f) : v.i);
        memcpy(p, &s, sizeof(s));
        break;
    }
    case PMM_INT: {
        int n = static_cast<int>(v.real ? static_cast<int>(v.f) : v.i);
        memcpy(p, &n, sizeof(n));
        break;
    }
    default: {
        float f = v.real ? v.f : static_cast<float>(v.i);
        memcpy(p, &f, sizeof(f));
    }
    }
}

// Copies the pointer itself, not the row. A null pointer is passed on as it is, so the index
// lookup has to accept one.
item_s *LoadItem(const playerinfo_s &pi, const pmfield_s &f)
{
    item_s *item;
    memcpy(&item, reinterpret_cast<const byte *>(&pi) + f.record_offset, sizeof(item));
    return item;
}

}  // namespace

// A view of the constant table, valid for the whole run; nothing is copied.
std::span<const pmfield_s> PlayerMirror_Fields() { return pm_fields; }

// Walks the table once and converts each element from the record's kind to the state's. Members of
// ps without a row stay untouched, as do ideal_yaw and level_time, which the caller must fill in.
void PlayerMirror_ToState(const playerinfo_s &pi, playerstate_s &ps, int (*index_of)(const item_s *item))
{
    const byte *from = reinterpret_cast<const byte *>(&pi);
    byte       *to = reinterpret_cast<byte *>(&ps);
    for (const pmfield_s &f : pm_fields) {
        if (f.rule == PMR_TO_RECORD)
            continue;
        if (f.rule == PMR_ITEM) {
            // The index is cut to the width of the state's member, so the item table must not
            // outgrow it.
            Store(to, f.state_offset, f.state_memory, 0, {false, index_of(LoadItem(pi, f)), 0});
            continue;
        }
        for (int e = 0; e < f.count; e++) {
            value_s v = Load(from, f.record_offset, f.record_memory, e);
            // Both rules change v.i alone, so they suit integer rows: on a float row Store would
            // use v.f and the rule would do nothing. With the mask, -1 is sent as 255.
            if (f.rule == PMR_LOW_BYTE)
                v.i &= 0xff;
            else if (f.rule == PMR_IS_ONE)
                v.i = v.i == 1;
            Store(to, f.state_offset, f.state_memory, e, v);
        }
    }
}

// The reverse walk. Masked and reduced values are not restored: a -1 sent as a low byte comes back
// as 255, and an idle value of 2 comes back as 0.
void PlayerMirror_ToRecord(const playerstate_s &ps, playerinfo_s &pi, item_s *(*item_at)(int index))
{
    const byte *from = reinterpret_cast<const byte *>(&ps);
    byte       *to = reinterpret_cast<byte *>(&pi);
    for (const pmfield_s &f : pm_fields) {
        // Leaves out both halves' sequence and frame. Writing them here would separate them from
        // the move pointers they must agree with.
        if (f.rule == PMR_TO_STATE)
            continue;
        if (f.rule == PMR_ITEM) {
            // The index is not range-checked here, so item_at must cope with any value the state's
            // member can hold. Whatever it returns, null included, goes into the record.
            item_s *item = item_at(static_cast<int>(Load(from, f.state_offset, f.state_memory, 0).i));
            memcpy(to + f.record_offset, &item, sizeof(item));
            continue;
        }
        for (int e = 0; e < f.count; e++)
            Store(to, f.record_offset, f.record_memory, e, Load(from, f.state_offset, f.state_memory, e));
    }
}
