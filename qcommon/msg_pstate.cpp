// Player-state delta coding from one field table. The writer trusts the
// game's state; the reader trusts nothing in the message and reports a
// message that ends early instead of reading past it.
#include "msg_pstate.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Codes a player state as the difference from a reference state, driven by one table that gives
// each field its place in memory, its wire form and its bit rule. The writer first settles the
// bits for the whole table, then sends a mask of the nonzero bit bytes, those bytes, and the
// fields in table order. The reader takes the same steps in the same order, starting from a copy
// of the reference. The message holds no field lengths or names, so both sides must agree on the
// table, and a field read at the wrong width shifts everything after it.
template <typename T> constexpr byte MemoryOf()
{
    using E = std::remove_all_extents_t<T>;
    // Float is tested before the sizes because it is as wide as an int; by size alone it would be
    // classed as PSM_INT and then compared and converted as an integer.
    if constexpr (std::is_same_v<E, float>)
        return PSM_FLOAT;
    else if constexpr (sizeof(E) == 1)
        return PSM_BYTE;
    else if constexpr (sizeof(E) == 2)
        return PSM_SHORT;
    else
        return PSM_INT;
}

// A plain member counts as one element, so the loops over count need no separate case for it.
template <typename T> constexpr byte CountOf() { return std::is_array_v<T> ? std::extent_v<T> : 1; }

// For an element such as pmove.origin[0] decltype gives a reference. It has to be stripped, or a
// float element would not match float in MemoryOf.
#define PS_TYPE(m) std::remove_cvref_t<decltype(std::declval<playerstate_s &>().m)>
// A member under one bit, all its elements.
#define PS(m, bit, wire)                                                                                               \
    {                                                                                                                  \
#m, static_cast < int>(offsetof(playerstate_s, m)), bit, -1, MemoryOf < PS_TYPE(m)>(), wire,                   \
            CountOf < PS_TYPE(m)>(), PSR_CHANGED                                                                       \
    }
// `count` elements from member element `m`, under one bit.
#define PS_N(m, count, bit, wire)                                                                                      \
    {                                                                                                                  \
#m, static_cast < int>(offsetof(playerstate_s, m)), bit, -1, MemoryOf < PS_TYPE(m)>(), wire, count,            \
            PSR_CHANGED                                                                                                \
    }
// The count is given by hand and may reach past the named member: upper_frame with a count of 2
// also covers lower_frame.
#define PS_RULE(m, count, bit, bit2, wire, rule)                                                                       \
    {                                                                                                                  \
#m, static_cast < int>(offsetof(playerstate_s, m)), bit, bit2, MemoryOf < PS_TYPE(m)>(), wire, count, rule     \
    }

// The box travels as one run of six floats.
static_assert(offsetof(playerstate_s, bbox_maxs) == offsetof(playerstate_s, bbox_mins) + sizeof(vec3_t));

// The order of the rows is the wire order and is independent of the bit numbers: view_angles has
// bit 0 but travels after the pmove fields. Moving a row or changing its bit, wire form or count
// changes the protocol. Splitting a vector saves bytes: an origin that moves only in its first two
// elements sets bit 3 and sends two shorts, leaving the third under bit 4 at home.
constexpr psfield_s ps_fields[] = {
    PS(pmove.move_kind, 16, PSW_BYTE),
    PS_N(pmove.origin[0], 2, 3, PSW_SHORT),
    PS_N(pmove.origin[2], 1, 4, PSW_SHORT),
    PS_N(pmove.velocity[0], 2, 5, PSW_SHORT),
    PS_N(pmove.velocity[2], 1, 6, PSW_SHORT),
    PS(pmove.move_time, 17, PSW_BYTE),
    PS(pmove.move_flags, 18, PSW_BYTE),
    PS(pmove.swim_flags, 19, PSW_BYTE),
    PS(pmove.gravity, 20, PSW_SHORT),
    PS(pmove.angle_offsets, 21, PSW_SHORT),
    PS(pmove.camera_angle_offsets, 125, PSW_SHORT),
    PS(view_angles, 0, PSW_ANGLE16),
    PS(remote_view_angles, 22, PSW_ANGLE16),
    PS(remote_view_origin, 23, PSW_TRUNC_SHORT),
    PS(remote_id, 24, PSW_LONG),
    PS(view_height, 25, PSW_SHORT),
    PS(extra_angles, 26, PSW_ANGLE16),
    PS(fov, 27, PSW_BYTE),
    PS(view_flags, 28, PSW_BYTE),
    PS(view_word, 10, PSW_SHORT),
    PS(view_byte, 30, PSW_BYTE),
    PS(fog_density, 29, PSW_FLOAT),
    PS(view_short_1, 31, PSW_SHORT),
    PS(view_short_2, 32, PSW_SHORT),
    PS_RULE(stats, MAX_STATS, 73, -1, PSW_SHORT, PSR_EACH),
    PS_N(bbox_mins, 6, 33, PSW_EIGHTHS_SHORT),
    PS_RULE(inventory_change_count, 1, 34, -1, PSW_BYTE, PSR_INVENTORY),
    PS(on_ground, 35, PSW_BYTE),
    PS_RULE(ground_normal, 3, 11, 12, PSW_FLOAT, PSR_GROUND_NORMAL),
    PS(mirror_flags, 36, PSW_HIGH_FLAGS),
    PS(ground_surface_flags, 37, PSW_LONG),
    PS(water_contents, 39, PSW_LONG),
    PS(water_depth, 38, PSW_LONG),
    PS(mirror_01, 40, PSW_FLOAT),
    PS(mirror_02, 41, PSW_FLOAT),
    PS(mirror_03, 42, PSW_FLOAT),
    PS(mirror_04, 43, PSW_FLOAT),
    PS(mirror_05, 44, PSW_FLOAT),
    PS(mirror_06, 7, PSW_FLOAT),
    PS(mirror_07, 45, PSW_FLOAT),
    PS(mirror_08, 46, PSW_FLOAT),
    PS(player_flags, 47, PSW_BYTE),
    PS(entity_flags, 48, PSW_LONG),
    PS(vertical_velocity, 72, PSW_FLOAT),
    PS(mirror_10, 14, PSW_BYTE),
    PS(mirror_11, 8, PSW_BYTE),
    PS_RULE(upper_frame, 2, 1, 2, PSW_SHORT, PSR_FRAMES),
    PS(upper_idle, 49, PSW_BYTE),
    PS(lower_idle, 50, PSW_BYTE),
    PS(upper_sequence, 15, PSW_BYTE),
    PS(lower_sequence, 9, PSW_BYTE),
    PS(item_index_1, 51, PSW_BYTE),
    PS(item_index_2, 52, PSW_BYTE),
    PS(item_index_3, 53, PSW_BYTE),
    PS(item_index_4, 54, PSW_BYTE),
    PS(weapon_ready_kind, 55, PSW_BYTE),
    PS(switch_to_ready_kind, 56, PSW_BYTE),
    PS(item_index_5, 57, PSW_BYTE),
    PS(weapon_ammo_index, 58, PSW_BYTE),
    PS(defence_ammo_index, 59, PSW_BYTE),
    PS(mirror_16, 68, PSW_BYTE),
    PS(armour_kind, 60, PSW_BYTE),
    PS(bow_kind, 61, PSW_BYTE),
    PS(staff_level, 62, PSW_BYTE),
    PS(mirror_21, 63, PSW_BYTE),
    PS(mirror_22, 124, PSW_BYTE),
    PS(mirror_23, 64, PSW_BYTE),
    PS(mirror_24, 65, PSW_BYTE),
    PS(mirror_25, 66, PSW_SHORT),
    PS(mirror_26, 67, PSW_LONG),
    PS(dead_state, 69, PSW_LONG),
    PS(ideal_yaw, 70, PSW_FLOAT),
    PS_RULE(level_time, 1, -1, -1, PSW_FLOAT, PSR_ALWAYS),
    PS(mirror_27, 13, PSW_FLOAT),
    PS(powerup_end_time, 126, PSW_FLOAT),
    PS(mirror_29, 127, PSW_FLOAT),
    PS(deathmatch_flags, 71, PSW_LONG),
    PS(mirror_17, 128, PSW_BYTE),
    PS(cinematic_freeze, 122, PSW_BYTE),
    PS(players_in_view, 123, PSW_LONG),
};

#undef PS
#undef PS_N
#undef PS_RULE
#undef PS_TYPE

// The table treats the two frames as one field of two ints starting at upper_frame, which holds
// only while lower_frame lies directly behind it.
static_assert(offsetof(playerstate_s, lower_frame) == offsetof(playerstate_s, upper_frame) + sizeof(int));

constexpr int MemoryWidth(int memory) { return memory == PSM_BYTE ? 1 : memory == PSM_SHORT ? 2 : 4; }

// Runs at compile time over the whole table. It checks ranges only, not whether two rows share a
// bit: stats start at bit 73 and cinematic_freeze holds bit 122, so MAX_STATS can't grow past 49
// without a new layout.
constexpr bool TableFitsTheState()
{
    for (const psfield_s &f : ps_fields) {
        // A bit of -1 means there is none and passes this test.
        if (f.bit >= PS_FIELD_BITS || f.bit2 >= PS_FIELD_BITS)
            return false;
        // The last bit used is bit + count - 1, so a sum equal to PS_FIELD_BITS still fits.
        if (f.rule == PSR_EACH && f.bit + f.count > PS_FIELD_BITS)
            return false;
        if (f.offset + f.count * MemoryWidth(f.memory) > static_cast<int>(sizeof(playerstate_s)))
            return false;
    }
    return true;
}
static_assert(TableFitsTheState(), "a field bit or member lies outside the player state");

// Bit 73, for example, is bit 1 of byte 9: 73 >> 3 is 9 and 73 & 7 is 1.
bool Bit(const byte *bits, int n) { return (bits[n >> 3] >> (n & 7)) & 1; }
void Set(byte *bits, int n) { bits[n >> 3] |= static_cast<byte>(1 << (n & 7)); }

// Element i of a field, as its memory width holds it.
const byte *At(const playerstate_s *ps, const psfield_s &f, int i)
{
    // The step is the memory width, not the wire width, and i may run into the next member, as it
    // does from bbox_mins into bbox_maxs.
    return reinterpret_cast<const byte *>(ps) + f.offset + i * MemoryWidth(f.memory);
}
byte *At(playerstate_s *ps, const psfield_s &f, int i)
{
    return reinterpret_cast<byte *>(ps) + f.offset + i * MemoryWidth(f.memory);
}

template <typename T> T Load(const byte *p)
{
    // Copying the bytes avoids reading the state through a pointer of another type, which the
    // language does not allow.
    T v;
    memcpy(&v, p, sizeof(v));
    return v;
}
template <typename T> void Store(byte *p, T v) { memcpy(p, &v, sizeof(v)); }

// Both pointers are to element 0, and first is counted from there. A NaN differs from itself, so a
// float field holding one is sent in every delta.
template <typename T> bool ElementsDiffer(const byte *a, const byte *b, int first, int count)
{
    for (int i = first; i < first + count; i++)
        if (Load<T>(a + i * sizeof(T)) != Load<T>(b + i * sizeof(T)))
            return true;
    return false;
}

// Elements first .. first + count - 1 of a field: integers as integers,
// floats as floats so that 0 and -0 stay equal.
bool ElementsDiffer(const psfield_s &f, const playerstate_s *a, const playerstate_s *b, int first, int count)
{
    const byte *x = At(a, f, 0), *y = At(b, f, 0);
    switch (f.memory) {
    case PSM_BYTE:
        return ElementsDiffer<byte>(x, y, first, count);
    case PSM_SHORT:
        return ElementsDiffer<short>(x, y, first, count);
    case PSM_INT:
        return ElementsDiffer<int>(x, y, first, count);
    default:
        return ElementsDiffer<float>(x, y, first, count);
    }
}

int LoadInt(const psfield_s &f, const byte *p)
{
    switch (f.memory) {
    case PSM_BYTE:
        return *p;
    case PSM_SHORT:
        return Load<short>(p);
    case PSM_INT:
        return Load<int>(p);
    default:
        return static_cast<int>(Load<float>(p));
    }
}

void WriteElement(msgbuf_s *msg, const psfield_s &f, const byte *p)
{
    switch (f.wire) {
    case PSW_BYTE:
        MSG_WriteByte(msg, LoadInt(f, p));
        break;
    case PSW_SHORT:
        MSG_WriteShort(msg, LoadInt(f, p));
        break;
    case PSW_LONG:
        MSG_WriteLong(msg, LoadInt(f, p));
        break;
    // From here the float forms load four bytes as a float whatever f.memory says, so a row may
    // pair them only with float members. PSW_HIGH_FLAGS goes back to LoadInt.
    case PSW_FLOAT:
        MSG_WriteFloat(msg, Load<float>(p));
        break;
    case PSW_ANGLE16:
        MSG_WriteAngle16(msg, Load<float>(p));
        break;
    case PSW_TRUNC_SHORT:
        MSG_WriteShort(msg, static_cast<int>(Load<float>(p)));
        break;
    case PSW_EIGHTHS_SHORT:
        // -16.3 becomes -130 and is read back as -16.25. A short holds eighths up to 32767, so
        // coordinates must stay below 4096 in size.
        MSG_WriteShort(msg, static_cast<int>(Load<float>(p) * 8));
        break;
    case PSW_HIGH_FLAGS:
        // The shift is 16, not 18, so the flags land in bits 2 to 7 of the byte: 0x140000 travels
        // as 0x14, and the reader's shift by 16 restores it.
        MSG_WriteByte(msg, (LoadInt(f, p) & 0xFC0000) >> 16);
        break;
    }
}

// The reverse of LoadInt: the value is cut or converted to the member's own width, so a wire form
// wider than the member loses its high bits.
void StoreInt(const psfield_s &f, byte *p, int v)
{
    switch (f.memory) {
    case PSM_BYTE:
        *p = static_cast<byte>(v);
        break;
    case PSM_SHORT:
        Store(p, static_cast<short>(v));
        break;
    case PSM_INT:
        Store(p, v);
        break;
    default:
        Store(p, static_cast<float>(v));
        break;
    }
}

void ReadElement(msgbuf_s *msg, const psfield_s &f, byte *p)
{
    switch (f.wire) {
    case PSW_BYTE:
        StoreInt(f, p, MSG_ReadByte(msg));
        break;
    case PSW_SHORT:
        StoreInt(f, p, MSG_ReadShort(msg));
        break;
    case PSW_LONG:
        StoreInt(f, p, MSG_ReadLong(msg));
        break;
    case PSW_FLOAT:
        Store(p, MSG_ReadFloat(msg));
        break;
    case PSW_ANGLE16:
        Store(p, MSG_ReadAngle16(msg));
        break;
    case PSW_TRUNC_SHORT:
        // The inner cast gives the 16 bits their sign before they become a float.
        Store(p, static_cast<float>(static_cast<short>(MSG_ReadShort(msg))));
        break;
    case PSW_EIGHTHS_SHORT:
        Store(p, MSG_ReadShort(msg) * 0.125f);
        break;
    case PSW_HIGH_FLAGS:
        // The mask keeps a -1, read when the message has ended, from setting the bits above the
        // byte.
        StoreInt(f, p, (MSG_ReadByte(msg) & 0xff) << 16);
        break;
    }
}

// `same`: the two states are equal byte for byte but for the level time, so
// no integer field differs (floats are still compared: -0 and NaN).
void SetFieldBits(const psfield_s &f, const playerstate_s *from, const playerstate_s *to, byte *bits, bool same)
{
    // The inventory and ground rules are left out of this shortcut because they look at the new
    // state alone: an unchanged slope must still set its bits. PSR_ALWAYS has no bit and so no
    // case below.
    if (same && f.memory != PSM_FLOAT && (f.rule == PSR_CHANGED || f.rule == PSR_EACH || f.rule == PSR_FRAMES))
        return;
    switch (f.rule) {
    case PSR_CHANGED:
        if (ElementsDiffer(f, from, to, 0, f.count))
            Set(bits, f.bit);
        break;
    case PSR_EACH:
        // most statistics stay: one pass over them all first
        if (ElementsDiffer(f, from, to, 0, f.count))
            for (int i = 0; i < f.count; i++)
                if (ElementsDiffer(f, from, to, i, 1))
                    Set(bits, f.bit + i);
        break;
    case PSR_INVENTORY:
        // The count itself decides, not a difference from the reference, because the reader clears
        // its count before each message.
        if (to->inventory_change_count)
            Set(bits, f.bit);
        break;
    case PSR_GROUND_NORMAL:
        // Without the bits the reader takes flat ground, so a sloped normal
        // travels in every message, changed or not.
        if (to->ground_normal[2] < 0.99f) {
            // Three outcomes: no bit for flat ground, the first bit alone for a normal of almost
            // no length, both bits for a real slope. A zero normal sets only bit 11 and costs no
            // floats; (0.6, 0, 0.8) sets bits 11 and 12 and sends all three. A normal with z of
            // 0.99 or more comes back as exactly (0, 0, 1).
            Set(bits, f.bit);
            if (VectorLength(to->ground_normal) >= 0.1f)
                Set(bits, f.bit2);
        }
        break;
    case PSR_FRAMES:
        // A change in either frame resends what is needed for both. From 10 and 10, upper 12 with
        // lower 10 sets both bits and sends 10, then 12; upper 12 with lower 12 sets the first bit
        // and sends 12 once.
        if (to->upper_frame != from->upper_frame || to->lower_frame != from->lower_frame) {
            Set(bits, f.bit);
            if (to->upper_frame != to->lower_frame)
                Set(bits, f.bit2);
        }
        break;
    }
}

// Goes by the bits already sent, not by a fresh comparison, so what follows always matches what
// was announced.
void WriteField(msgbuf_s *msg, const psfield_s &f, const playerstate_s *to, const byte *bits)
{
    switch (f.rule) {
    case PSR_CHANGED:
        if (Bit(bits, f.bit))
            for (int i = 0; i < f.count; i++)
                WriteElement(msg, f, At(to, f, i));
        break;
    case PSR_EACH:
        for (int i = 0; i < f.count; i++)
            if (Bit(bits, f.bit + i))
                WriteElement(msg, f, At(to, f, i));
        break;
    case PSR_ALWAYS:
        for (int i = 0; i < f.count; i++)
            WriteElement(msg, f, At(to, f, i));
        break;
    case PSR_INVENTORY:
        if (!Bit(bits, f.bit))
            break;
        MSG_WriteByte(msg, to->inventory_change_count);
        // The count must fit both change arrays. Three changes take seven bytes: the count and
        // three pairs.
        for (int i = 0; i < to->inventory_change_count; i++) {
            MSG_WriteByte(msg, to->inventory_change_index[i]);
            MSG_WriteByte(msg, to->inventory_change_value[i]);
        }
        break;
    case PSR_GROUND_NORMAL:
        if (Bit(bits, f.bit) && Bit(bits, f.bit2))
            for (int i = 0; i < f.count; i++)
                WriteElement(msg, f, At(to, f, i));
        break;
    case PSR_FRAMES:
        // the lower frame first; alone it stands for both
        if (Bit(bits, f.bit)) {
            MSG_WriteShort(msg, to->lower_frame);
            if (Bit(bits, f.bit2))
                MSG_WriteShort(msg, to->upper_frame);
        }
        break;
    }
}

// Mirrors WriteField case by case; a change in one needs the same change in the other. Fields
// whose bits are clear keep the value copied from the reference, except the ground normal.
void ReadField(msgbuf_s *msg, const psfield_s &f, playerstate_s *to, const byte *bits)
{
    switch (f.rule) {
    case PSR_CHANGED:
        if (Bit(bits, f.bit))
            for (int i = 0; i < f.count; i++)
                ReadElement(msg, f, At(to, f, i));
        break;
    case PSR_EACH:
        for (int i = 0; i < f.count; i++)
            if (Bit(bits, f.bit + i))
                ReadElement(msg, f, At(to, f, i));
        break;
    case PSR_ALWAYS:
        for (int i = 0; i < f.count; i++)
            ReadElement(msg, f, At(to, f, i));
        break;
    case PSR_INVENTORY: {
        if (!Bit(bits, f.bit))
            break;
        int count = MSG_ReadByte(msg);
        // A -1 from an ended message would become 255 as a byte, so it is taken as no changes.
        to->inventory_change_count = static_cast<byte>(count < 0 ? 0 : count);
        for (int i = 0; i < to->inventory_change_count; i++) {
            to->inventory_change_index[i] = static_cast<byte>(MSG_ReadByte(msg));
            to->inventory_change_value[i] = static_cast<byte>(MSG_ReadByte(msg));
        }
        break;
    }
    case PSR_GROUND_NORMAL:
        // Each of the three branches overwrites the normal, so a slope from the reference never
        // lingers.
        if (Bit(bits, f.bit) && Bit(bits, f.bit2)) {
            for (int i = 0; i < f.count; i++)
                ReadElement(msg, f, At(to, f, i));
        } else if (Bit(bits, f.bit)) {
            VectorClear(to->ground_normal);
        } else {
            VectorSet(to->ground_normal, 0, 0, 1);
        }
        break;
    case PSR_FRAMES:
        if (Bit(bits, f.bit)) {
            to->lower_frame = MSG_ReadShort(msg);
            to->upper_frame = Bit(bits, f.bit2) ? MSG_ReadShort(msg) : to->lower_frame;
        }
        break;
    }
}

// The reference when the caller has none; writer and reader must start from the same values for
// the deltas to agree.
const playerstate_s ps_zero{};

}  // namespace

std::span<const psfield_s> MSG_PlayerstateFields() { return ps_fields; }

void MSG_WriteDeltaPlayerstate(const playerstate_s *from, const playerstate_s *to, msgbuf_s *msg)
{
    if (!from)
        from = &ps_zero;

    constexpr size_t time = offsetof(playerstate_s, level_time), after = time + sizeof(float);
    const byte      *a = reinterpret_cast<const byte *>(from), *b = reinterpret_cast<const byte *>(to);
    // The level time is left out because it travels regardless, and its change would defeat the
    // shortcut. A difference in padding bytes only makes this false, which costs time but not
    // correctness.
    bool             same = !memcmp(a, b, time) && !memcmp(a + after, b + after, sizeof(playerstate_s) - after);

    byte bits[PS_FIELD_BYTES] = {};
    for (const psfield_s &f : ps_fields)
        SetFieldBits(f, from, to, bits, same);

    // With only bits 3 and 125 set, bytes 0 and 15 are nonzero: the mask is 0x8001, sent as 01 80
    // 00, followed by the bytes 0x08 and 0x20.
    unsigned mask = 0;
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (bits[i])
            mask |= 1u << i;
    for (int i = 0; i < PS_MASK_BYTES; i++)
        MSG_WriteByte(msg, (mask >> (8 * i)) & 0xff);
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (bits[i])
            MSG_WriteByte(msg, bits[i]);

    // A state with no changes, flat ground and no inventory changes costs seven bytes: three of
    // mask and the four of level_time.
    for (const psfield_s &f : ps_fields)
        WriteField(msg, f, to, bits);
}

bool MSG_ReadDeltaPlayerstate(msgbuf_s *msg, const playerstate_s *from, playerstate_s *to, psbits_t *field_bits)
{
    *to = from ? *from : ps_zero;
    // The copy brought along the reference's changes, which would otherwise be applied a second
    // time.
    to->inventory_change_count = 0;

    psbits_t bits{};
    unsigned mask = 0;
    for (int i = 0; i < PS_MASK_BYTES; i++)
        mask |= static_cast<unsigned>(MSG_ReadByte(msg) & 0xff) << (8 * i);
    // Bytes the mask does not name stay zero, and mask bits past the last field byte are ignored.
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (mask & (1u << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));

    for (const psfield_s &f : ps_fields)
        ReadField(msg, f, to, bits.data());
    if (field_bits)
        *field_bits = bits;
    // The fields are read without checking for the end on the way; a read past it leaves read_pos
    // beyond cur_size. Ending exactly at cur_size is a complete message.
    return msg->read_pos <= msg->cur_size;
}
