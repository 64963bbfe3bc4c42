// Entity-state delta coding from one field table: what changed against a
// reference state, as header bits and the fields they name, in the table's
// order. The writer trusts the game's state; the reader's values are stored
// only into the state it is given, and a short message reads as -1s.
#include "msg_ents.h"
#include "common.h"
#include "skeletons.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <utility>

namespace {

// The header bits, inline: a delta tests and sets dozens of them.
inline bool BitSet(const byte *bits, int n) { return (bits[n >> 3] >> (n & 7)) & 1; }
inline void SetBit(byte *bits, int n) { bits[n >> 3] |= static_cast<byte>(1 << (n & 7)); }

// Joint tables lent by MSG_SetJoints and read by WriteJointTree. Only the pointers are kept, so
// the arrays must stay alive and in place while entities with EF_JOINTED are being written.
const gamejoint_s *msg_joints;
int                msg_joint_count;
const jointnode_s *msg_joint_nodes;
int                msg_joint_node_count;

// Size bits of a changed value: the low bit alone for a byte, the high bit
// alone for a short, both for a long. Values are taken unsigned, so a value
// with its top bit set travels whole as a long.
void SetSizeBits(byte *bits, int low, int high, uint32_t value, uint32_t short_limit)
{
    // Zero falls in this branch, so a change to 0 still sets a bit and sends a byte. With a
    // short_limit of 65535 the value 40000 goes as a short; with 32767 it needs both bits and a
    // long. A signed short of -1 arrives here as 0xFFFFFFFF and also goes as a long.
    if (value <= 255) {
        SetBit(bits, low);
    } else if (value <= short_limit) {
        SetBit(bits, high);
    } else {
        SetBit(bits, low);
        SetBit(bits, high);
    }
}

// Takes the width from the bits SetSizeBits chose, so it must be given the same value those bits
// were computed from. With neither bit set nothing is written, which ReadSized takes as "keep the
// old value".
void WriteSized(msgbuf_s *msg, const byte *bits, int low, int high, uint32_t value)
{
    bool lo = BitSet(bits, low), hi = BitSet(bits, high);
    if (lo && hi)
        MSG_WriteLong(msg, static_cast<int>(value));
    else if (lo)
        MSG_WriteByte(msg, static_cast<int>(value & 0xff));
    else if (hi)
        MSG_WriteShort(msg, static_cast<int>(value & 0xffff));
}

// Returns the MNF_ bits for one node, 0 when no compared member differs. MNF_FRAME16 is set only
// together with MNF_FRAME, because the high byte is an addition to the low one.
int NodeFlags(const meshnode_s &from, const meshnode_s &to)
{
    int f = 0;
    if (to.frame != from.frame) {
        f |= MNF_FRAME;
        // A frame of 255 or less goes as one byte; the reader then replaces the whole frame, so
        // the old high byte does not linger.
        if (to.frame > 255)
            f |= MNF_FRAME16;
    }
    if (to.color[0] != from.color[0])
        f |= MNF_COLOR_R;
    if (to.color[1] != from.color[1])
        f |= MNF_COLOR_G;
    if (to.color[2] != from.color[2])
        f |= MNF_COLOR_B;
    if (to.color[3] != from.color[3])
        f |= MNF_COLOR_A;
    if (to.flags != from.flags)
        f |= MNF_FLAGS;
    if (to.skin != from.skin)
        f |= MNF_SKIN;
    return f;
}

// Nodes 1..7 own bits 0..6; nodes 8..15 own bits 8..15 and announce the high
// byte with bit 7.
int NodeMaskBit(int node) { return node < 8 ? 1 << (node - 1) : (1 << node) | 0x80; }

// Writes the children first, then the joint itself, and only joints with a changed axis leave any
// bytes. The budget is passed by reference, so the whole walk shares it, not each branch. A joint
// not in use ends the walk there, and its children are not visited.
void WriteJointTree(msgbuf_s *msg, int joint, int &budget)
{
    if (!msg_joints || joint < 0 || joint >= msg_joint_count || budget <= 0)
        return;
    budget--;  // a damaged child list must not recurse for ever
    const gamejoint_s &j = msg_joints[joint];
    if (!j.in_use)
        return;

    // The budget limits the joints visited; this counter separately ends a sibling list whose next
    // links form a loop.
    int guard = 0;
    for (int node = j.children; node >= 0 && node < msg_joint_node_count && guard < msg_joint_node_count; guard++) {
        WriteJointTree(msg, msg_joint_nodes[node].joint, budget);
        node = msg_joint_nodes[node].next;
    }

    int              flags = 0, codes = 0;
    // Each axis has a direction code of 0, 1 or 2, packed as one base-3 digit above the three flag
    // bits. Axis 0 turning forward and axis 2 backward give flags 5 and codes 1 + 18 = 19, so the
    // byte is 5 + 152 = 157. The largest value is 7 + 26 * 8 = 215, which still fits.
    static const int weights[3] = {1, 3, 9};
    for (int axis = 0; axis < 3; axis++) {
        if (!j.changed[axis])
            continue;
        flags |= 1 << axis;
        float v = j.angular_velocity[axis];
        int   code = v > 0 ? 1 : v < 0 ? 2 : 0;
        codes += code * weights[axis];
    }
    // Skipping unchanged joints also keeps the first byte of each record nonzero, which is what
    // lets a zero byte end the joint list in WriteField.
    if (!flags)
        return;
    MSG_WriteByte(msg, flags + codes * 8);
    MSG_WriteByte(msg, joint);
    for (int axis = 0; axis < 3; axis++)
        if (flags & (1 << axis))
            MSG_WriteByte(msg, MSG_JointAngleByte(j.dest_angles[axis]));
}

bool SendsEffects(const entstate_s *s)
{
    return s->effect_buffer.count > 0 && s->effect_buffer.data && s->effect_buffer.position > 0;
}

// Picks how a member is loaded and stored from its element type, with array extents stripped. The
// struct members fall through to ESM_UINT, but that value goes unused because their wire kinds are
// handled as whole blocks.
template <typename T> constexpr byte MemoryOf()
{
    using E = std::remove_all_extents_t<T>;
    if constexpr (std::is_same_v<E, float>)
        return ESM_FLOAT;
    else if constexpr (sizeof(E) == 1)
        return ESM_BYTE;
    else if constexpr (sizeof(E) == 2)
        return ESM_SHORT;
    else
        return ESM_UINT;
}

// Indexing, as in origin[0], yields a reference type, while a plain array member yields the array
// type; stripping the reference lets MemoryOf take both.
#define ES_TYPE(m) std::remove_cvref_t<decltype(std::declval<entstate_s &>().m)>
// clang-format off
#define ES(m, count, bit, bit2, wire, rule, arg) \
    esfield_s{#m, static_cast<int>(offsetof(entstate_s, m)), bit, bit2, MemoryOf<ES_TYPE(m)>(), wire, count, rule, arg}
// clang-format on

// In the order the fields travel.
constexpr esfield_s es_fields[] = {
    ES(modelindex, 1, U_MODEL, -1, ESW_BYTE, ESR_CHANGED, 0),
    ES(brush_center, 3, U_BMODEL, -1, ESW_COORD, ESR_BASELINE_NONZERO, 0),
    ES(frame, 1, U_FRAME8, U_FRAME16, ESW_BYTE_OR_SHORT, ESR_CHANGED, 0),
    ES(skinnum, 1, U_SKIN8, U_SKIN16, ESW_SIZED, ESR_CHANGED, 65535),
    ES(client_index, 1, U_CLIENTNUM, -1, ESW_BYTE, ESR_CHANGED, 0),
    ES(scale, 1, U_SCALE, -1, ESW_HUNDREDTHS, ESR_CHANGED, 0),
    ES(effect_flags, 1, U_EFFECTS8, U_EFFECTS16, ESW_SIZED, ESR_CHANGED, 32767),
    ES(render_flags, 1, U_RENDERFX8, U_RENDERFX16, ESW_SIZED, ESR_CHANGED, 32767),
    ES(origin[0], 2, U_ORIGIN12, -1, ESW_COORD, ESR_CHANGED, 0),
    ES(origin[2], 1, U_ORIGIN3, -1, ESW_COORD, ESR_CHANGED, 0),
    ES(angles, 3, U_ANGLE1, -1, ESW_ANGLE, ESR_EACH, 0),
    ES(prev_origin, 3, U_OLDORIGIN, -1, ESW_COORD, ESR_FROM_BASELINE, 0),
    ES(loop_sound, 1, U_SOUND, -1, ESW_BYTE, ESR_CHANGED, 0),
    ES(loop_sound_data, 1, U_SOUND, -1, ESW_BYTE, ESR_RIDES, 0),
    ES(bbox_packed, 1, U_SOLID, -1, ESW_SHORT, ESR_CHANGED, 0),
    ES(mesh_nodes, MAX_MESH_NODES, U_FM_INFO, -1, ESW_MESH_NODES, ESR_NODES_DIFFER, 0),
    ES(effect_buffer, 1, U_CLIENT_EFFECTS, -1, ESW_EFFECTS, ESR_SENDS_EFFECTS, 0),
    ES(root_joint, 1, U_JOINTED, -1, ESW_JOINTS, ESR_EFFECT_FLAG, EF_JOINTED),
    ES(second_frame, 1, U_SECONDFRAME, -1, ESW_SHORT, ESR_EFFECT_FLAG, EF_SECOND_FRAME),
    ES(color, 4, U_COLOR_R, -1, ESW_BYTE, ESR_EACH, 0),
    ES(absLight, 3, U_ABSLIGHT, -1, ESW_BYTE, ESR_CHANGED, 0),
    ES(reuse_count, 1, U_USAGE_COUNT, -1, ESW_BYTE, ESR_CHANGED, 0),
};

#undef ES
#undef ES_TYPE

constexpr int MemoryWidth(int memory) { return memory == ESM_BYTE ? 1 : memory == ESM_SHORT ? 2 : 4; }

// Checked at compile time, so a bad table row stops the build instead of reading outside the
// state. A bit2 of -1 means the field has no second bit and passes.
constexpr bool TableFitsTheState()
{
    for (const esfield_s &f : es_fields) {
        if (f.bit < 0 || f.bit >= ENTITY_HEADER_BYTES * 8 || f.bit2 >= ENTITY_HEADER_BYTES * 8)
            return false;
        // An ESR_EACH field owns `count` consecutive bits starting at `bit`: angles takes three
        // and color four, so the last of them must also fit in the header.
        if (f.rule == ESR_EACH && f.bit + f.count > ENTITY_HEADER_BYTES * 8)
            return false;
        // Block fields are exempt because their size does not follow from count and memory width;
        // the code for each block reaches the member by name.
        bool block = f.wire == ESW_MESH_NODES || f.wire == ESW_EFFECTS || f.wire == ESW_JOINTS;
        if (!block && f.offset + f.count * MemoryWidth(f.memory) > static_cast<int>(sizeof(entstate_s)))
            return false;
    }
    return true;
}
static_assert(TableFitsTheState(), "a field bit or member lies outside the entity state");

const byte *At(const entstate_s *s, const esfield_s &f, int i)
{
    return reinterpret_cast<const byte *>(s) + f.offset + i * MemoryWidth(f.memory);
}
byte *At(entstate_s *s, const esfield_s &f, int i)
{
    return reinterpret_cast<byte *>(s) + f.offset + i * MemoryWidth(f.memory);
}

// Element i as an integer: bytes unsigned, shorts signed, words unsigned.
int64_t Integer(const entstate_s *s, const esfield_s &f, int i)
{
    const byte *p = At(s, f, i);
    switch (f.memory) {
    case ESM_BYTE:
        return *p;
    case ESM_SHORT: {
        short v;
        // Copied through memcpy because p is only a byte address; reading it through a cast
        // pointer would lean on alignment and aliasing rules.
        memcpy(&v, p, sizeof(v));
        return v;
    }
    default: {
        uint32_t v;
        memcpy(&v, p, sizeof(v));
        return v;
    }
    }
}

float Real(const entstate_s *s, const esfield_s &f, int i)
{
    float v;
    memcpy(&v, At(s, f, i), sizeof(v));
    return v;
}

// Stores as a cast to the member's type would.
void SetInteger(entstate_s *s, const esfield_s &f, int i, int64_t value)
{
    byte *p = At(s, f, i);
    switch (f.memory) {
    case ESM_BYTE:
        *p = static_cast<byte>(value);
        break;
    case ESM_SHORT: {
        short v = static_cast<short>(value);
        memcpy(p, &v, sizeof(v));
        break;
    }
    case ESM_UINT: {
        uint32_t v = static_cast<uint32_t>(value);
        memcpy(p, &v, sizeof(v));
        break;
    }
    default: {
        float v = static_cast<float>(value);
        memcpy(p, &v, sizeof(v));
    }
    }
}

void SetReal(entstate_s *s, const esfield_s &f, int i, float value) { memcpy(At(s, f, i), &value, sizeof(value)); }

// Floats compare as floats, so 0 and -0 are equal and a NaN always differs.
bool ElementDiffers(const esfield_s &f, const entstate_s *a, const entstate_s *b, int i)
{
    if (f.memory == ESM_FLOAT)
        return Real(a, f, i) != Real(b, f, i);
    return Integer(a, f, i) != Integer(b, f, i);
}

bool AnyElementDiffers(const esfield_s &f, const entstate_s *a, const entstate_s *b)
{
    for (int i = 0; i < f.count; i++)
        if (ElementDiffers(f, a, b, i))
            return true;
    return false;
}

// What the writer works out once for the mesh-node block.
struct nodes_s {
    // The mask has the bit layout of NodeMaskBit, while flags is indexed by node number. Both stay
    // zero for unchanged nodes.
    int mask = 0;
    int flags[MAX_MESH_NODES] = {};
};

// Node 0 never travels; nodes equal byte for byte have nothing to say.
void FindNodeChanges(const entstate_s *from, const entstate_s *to, nodes_s &nodes)
{
    // A shortcut only: if the bytes differ but no compared member does, the loop below still
    // leaves the mask at 0 and the block is not sent.
    if (!memcmp(&from->mesh_nodes[1], &to->mesh_nodes[1], sizeof(meshnode_s) * (MAX_MESH_NODES - 1)))
        return;
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        nodes.flags[n] = NodeFlags(from->mesh_nodes[n], to->mesh_nodes[n]);
        if (nodes.flags[n])
            nodes.mask |= NodeMaskBit(n);
    }
}

// Decides which header bits a field sets and writes nothing to the message. It has to run over the
// whole table before WriteField starts, because the header goes out ahead of the fields.
void SetFieldBits(const esfield_s &f, const entstate_s *from, const entstate_s *to, bool from_baseline,
                  const nodes_s &nodes, byte *bits)
{
    switch (f.rule) {
    case ESR_CHANGED:
        if (!AnyElementDiffers(f, from, to))
            return;
        if (f.wire == ESW_SIZED)
            SetSizeBits(bits, f.bit, f.bit2, static_cast<uint32_t>(Integer(to, f, 0)), f.arg);
        else if (f.wire == ESW_BYTE_OR_SHORT)
            SetBit(bits, static_cast<unsigned short>(Integer(to, f, 0)) <= 255 ? f.bit : f.bit2);
        else
            SetBit(bits, f.bit);
        return;
    case ESR_EACH:
        for (int i = 0; i < f.count; i++)
            if (ElementDiffers(f, from, to, i))
                SetBit(bits, f.bit + i);
        return;
    // Sent without comparing when the delta is from a baseline. In other deltas the field is left
    // out even if it changed, and the reader keeps the value of its reference state.
    case ESR_FROM_BASELINE:
        if (from_baseline)
            SetBit(bits, f.bit);
        return;
    case ESR_BASELINE_NONZERO:
        for (int i = 0; i < f.count && from_baseline; i++)
            if (Real(to, f, i) != 0) {
                SetBit(bits, f.bit);
                return;
            }
        return;
    // Depends on the new state's flag alone, so the field is repeated in each delta while the flag
    // is set, changed or not. MSG_DeltaEntityIsQuiet has to know about these flags for that
    // reason.
    case ESR_EFFECT_FLAG:
        if (to->effect_flags & f.arg)
            SetBit(bits, f.bit);
        return;
    case ESR_SENDS_EFFECTS:
        if (SendsEffects(to))
            SetBit(bits, f.bit);
        return;
    case ESR_NODES_DIFFER:
        if (nodes.mask)
            SetBit(bits, f.bit);
        return;
    default:  // ESR_RIDES: travels under the bit of the field before it
        return;
    }
}

// Block layout: the mask's low byte, its high byte if bit 7 is set, then for each marked node a
// flag byte and its values. If only node 2 changes, to frame 300, the bytes are mask 0x02, the
// flags, 0x2C and 0x01. A change to node 10 alone gives mask 0x480, sent as 0x80 then 0x04.
void WriteMeshNodes(msgbuf_s *msg, const entstate_s *to, const nodes_s &nodes)
{
    MSG_WriteByte(msg, nodes.mask & 0xff);
    if (nodes.mask & 0x80)
        MSG_WriteByte(msg, (nodes.mask >> 8) & 0xff);
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        int f = nodes.flags[n];
        if (!f)
            continue;
        const meshnode_s &node = to->mesh_nodes[n];
        MSG_WriteByte(msg, f);
        if (f & MNF_FRAME)
            MSG_WriteByte(msg, node.frame & 0xff);
        if (f & MNF_FRAME16)
            MSG_WriteByte(msg, (node.frame >> 8) & 0xff);
        // Shifting MNF_COLOR_R relies on the four color flags being adjacent bits in the order R,
        // G, B, A; ReadMeshNodes does the same.
        for (int c = 0; c < 4; c++)
            if (f & (MNF_COLOR_R << c))
                MSG_WriteByte(msg, node.color[c]);
        if (f & MNF_FLAGS)
            MSG_WriteByte(msg, node.flags);
        if (f & MNF_SKIN)
            MSG_WriteByte(msg, node.skin & 0xff);
    }
}

void WriteElement(msgbuf_s *msg, const esfield_s &f, const entstate_s *to, int i)
{
    switch (f.wire) {
    case ESW_BYTE:
        MSG_WriteByte(msg, static_cast<int>(Integer(to, f, i)));
        break;
    case ESW_SHORT:
        MSG_WriteShort(msg, static_cast<int>(Integer(to, f, i)));
        break;
    case ESW_COORD:
        MSG_WriteCoord(msg, Real(to, f, i));
        break;
    case ESW_ANGLE:
        MSG_WriteAngle(msg, Real(to, f, i));
        break;
    // The scale loses everything below a hundredth: 1.5 goes as 150, and ReadElement multiplies by
    // 0.01 to get it back.
    case ESW_HUNDREDTHS:
        MSG_WriteByte(msg, static_cast<int>(Real(to, f, i) * 100.0f));
        break;
    }
}

// The cases in the switch treat the field as a whole and return; the other wire kinds leave the
// switch and are written element by element. ReadField has the same shape, and the two must change
// together, since nothing in the message marks where a field begins.
void WriteField(msgbuf_s *msg, const esfield_s &f, const entstate_s *to, const byte *bits, const nodes_s &nodes)
{
    switch (f.wire) {
    case ESW_SIZED:
        WriteSized(msg, bits, f.bit, f.bit2, static_cast<uint32_t>(Integer(to, f, 0)));
        return;
    case ESW_BYTE_OR_SHORT:
        if (BitSet(bits, f.bit))
            MSG_WriteByte(msg, static_cast<int>(Integer(to, f, 0)));
        else if (BitSet(bits, f.bit2))
            MSG_WriteShort(msg, static_cast<int>(Integer(to, f, 0)));
        return;
    case ESW_MESH_NODES:
        if (BitSet(bits, f.bit))
            WriteMeshNodes(msg, to, nodes);
        return;
    case ESW_EFFECTS:
        if (BitSet(bits, f.bit))
            MSG_WriteEffects(msg, &to->effect_buffer);
        return;
    case ESW_JOINTS:
        if (BitSet(bits, f.bit)) {
            // The joint records carry no count, so the zero byte after them is the end mark.
            MSG_WriteJoints(msg, to->root_joint);
            MSG_WriteByte(msg, 0);
        }
        return;
    }
    if (f.rule == ESR_EACH) {
        for (int i = 0; i < f.count; i++)
            if (BitSet(bits, f.bit + i))
                WriteElement(msg, f, to, i);
        return;
    }
    if (!BitSet(bits, f.bit))
        return;
    for (int i = 0; i < f.count; i++)
        WriteElement(msg, f, to, i);
}

// The short is widened unsigned to match SetSizeBits: 40000 comes back as 40000 and not as -25536.
uint32_t ReadSized(msgbuf_s *msg, const byte *bits, int low, int high, uint32_t old)
{
    bool lo = BitSet(bits, low), hi = BitSet(bits, high);
    if (lo && hi)
        return static_cast<uint32_t>(MSG_ReadLong(msg));
    if (lo)
        return static_cast<uint32_t>(MSG_ReadByte(msg));
    if (hi)
        return static_cast<uint16_t>(MSG_ReadShort(msg));
    return old;
}

void ReadMeshNodes(msgbuf_s *msg, entstate_s *to)
{
    // At the end of the message the -1 becomes 0xff, which marks nodes as present, but the loop
    // bound still ends the read.
    int mask = MSG_ReadByte(msg) & 0xff;
    if (mask & 0x80)
        mask |= (MSG_ReadByte(msg) & 0xff) << 8;
    for (int n = 1; n < MAX_MESH_NODES; n++) {
        // The same positions as NodeMaskBit without its 0x80 marker. Testing with the marker
        // included would make nodes 8 and up match whenever the high byte is present.
        if (!(mask & (n < 8 ? 1 << (n - 1) : 1 << n)))
            continue;
        meshnode_s &node = to->mesh_nodes[n];
        int         f = MSG_ReadByte(msg) & 0xff;
        if (f & MNF_FRAME) {
            int frame = MSG_ReadByte(msg) & 0xff;
            if (f & MNF_FRAME16)
                frame |= (MSG_ReadByte(msg) & 0xff) << 8;
            node.frame = frame;
        }
        for (int c = 0; c < 4; c++)
            if (f & (MNF_COLOR_R << c))
                node.color[c] = static_cast<byte>(MSG_ReadByte(msg));
        if (f & MNF_FLAGS)
            node.flags = static_cast<byte>(MSG_ReadByte(msg));
        if (f & MNF_SKIN)
            node.skin = MSG_ReadByte(msg) & 0xff;
    }
}

void ReadElement(msgbuf_s *msg, const esfield_s &f, entstate_s *to, int i)
{
    switch (f.wire) {
    case ESW_BYTE:
        SetInteger(to, f, i, MSG_ReadByte(msg));
        break;
    case ESW_SHORT:
        SetInteger(to, f, i, MSG_ReadShort(msg));
        break;
    case ESW_COORD:
        SetReal(to, f, i, MSG_ReadCoord(msg));
        break;
    case ESW_ANGLE:
        SetReal(to, f, i, MSG_ReadAngle(msg));
        break;
    case ESW_HUNDREDTHS:
        SetReal(to, f, i, MSG_ReadByte(msg) * 0.01f);
        break;
    }
}

// A field whose bits are clear keeps the value copied from the reference state. The effects and
// joints blocks go to the caller's callbacks, called without a null check. Each must consume
// exactly its block, because the fields after it are read from wherever it stops.
void ReadField(msgbuf_s *msg, const esfield_s &f, entstate_s *to, int number, const byte *bits,
               const entity_blocks_s &blocks)
{
    switch (f.wire) {
    case ESW_SIZED:
        SetInteger(to, f, 0, ReadSized(msg, bits, f.bit, f.bit2, static_cast<uint32_t>(Integer(to, f, 0))));
        return;
    case ESW_BYTE_OR_SHORT:
        if (BitSet(bits, f.bit))
            SetInteger(to, f, 0, MSG_ReadByte(msg));
        else if (BitSet(bits, f.bit2))
            SetInteger(to, f, 0, MSG_ReadShort(msg));
        return;
    case ESW_MESH_NODES:
        if (BitSet(bits, f.bit))
            ReadMeshNodes(msg, to);
        return;
    case ESW_EFFECTS:
        if (BitSet(bits, f.bit))
            blocks.effects(msg, number, blocks.context);
        return;
    case ESW_JOINTS:
        if (BitSet(bits, f.bit))
            blocks.joints(msg, to, blocks.context);
        return;
    }
    if (f.rule == ESR_EACH) {
        for (int i = 0; i < f.count; i++)
            if (BitSet(bits, f.bit + i))
                ReadElement(msg, f, to, i);
        return;
    }
    if (!BitSet(bits, f.bit))
        return;
    for (int i = 0; i < f.count; i++)
        ReadElement(msg, f, to, i);
}

}  // namespace

std::span<const esfield_s> MSG_EntityFields() { return es_fields; }

// True when writing the state also reads memory outside the struct: the joint tables or the effect
// buffer's data. Comparing the struct's own bytes is then not enough to tell whether the output
// would be the same.
bool MSG_DeltaEntityReadsMore(const entstate_s *to) { return (to->effect_flags & EF_JOINTED) || SendsEffects(to); }

// What travels every time, and floats that differ from themselves.
bool MSG_DeltaEntityIsQuiet(const entstate_s *s)
{
    // These fields set their bits without comparing, so two identical states still produce a
    // delta.
    if ((s->effect_flags & (EF_SECOND_FRAME | EF_JOINTED)) || SendsEffects(s))
        return false;
    // A NaN has equal bytes but compares as different, so it would be sent. brush_center and
    // prev_origin need no test here, as their rules act only from a baseline, where
    // MSG_WriteDeltaEntity does not take the shortcut.
    for (int i = 0; i < 3; i++)
        if (std::isnan(s->origin[i]) || std::isnan(s->angles[i]))
            return false;
    return !std::isnan(s->scale);
}

void MSG_SetJoints(const gamejoint_s *joints, int joint_count, const jointnode_s *nodes, int node_count)
{
    // A null table gets a count of 0, so WriteJointTree's bounds tests fail before the pointer is
    // used. Null nodes still let a root joint be written, without its children.
    msg_joints = joints;
    msg_joint_count = joints ? joint_count : 0;
    msg_joint_nodes = nodes;
    msg_joint_node_count = nodes ? node_count : 0;
}

int MSG_JointAngleByte(float radians)
{
    constexpr double pi = std::numbers::pi;
    // fmod keeps the sign of its argument, so the result lies between -2 pi and 2 pi and one
    // correction either way brings it within half a turn.
    double           a = std::fmod(static_cast<double>(radians), 2 * pi);
    if (a >= pi)
        a -= 2 * pi;
    if (a <= -pi)
        a += 2 * pi;
    // Zero maps to 128 and pi/8 to 191. The byte covers only about an eighth of a turn to each
    // side; wider angles are clamped, so 3 pi/2 wraps to -pi/2, gives -126 and is sent as 0.
    double v = a * (508.0 / pi) + 128.0;
    if (!(v > 0))  // negative, or not a number
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<int>(v);
}

void MSG_WriteJoints(msgbuf_s *msg, int joint)
{
    // In a well-formed tree each joint is visited once, so the joint count is enough budget for
    // the whole walk.
    int budget = msg_joint_count;
    WriteJointTree(msg, joint, budget);
}

// Sends a presence byte and then only the nonzero header bytes. With bits[0] = 0x05 and bits[2] =
// 0x80 the message gets 0x05, 0x05, 0x80. The presence byte has room for at most eight header
// bytes.
void MSG_WriteEntityHeaderBits(msgbuf_s *msg, const byte bits[ENTITY_HEADER_BYTES])
{
    int presence = 0;
    for (int i = 0; i < ENTITY_HEADER_BYTES; i++)
        if (bits[i])
            presence |= 1 << i;
    MSG_WriteByte(msg, presence);
    for (int i = 0; i < ENTITY_HEADER_BYTES; i++)
        if (bits[i])
            MSG_WriteByte(msg, bits[i]);
}

void MSG_WriteEffects(msgbuf_s *msg, const effects_buffer_s *fx)
{
    // position is the number of bytes filled so far, and so the block's length.
    int length = fx->data && fx->position > 0 ? fx->position : 0;
    int count = fx->count & 0x7f;
    // The top bit of the count byte tells the reader that the length is 16-bit, which leaves seven
    // bits for the count. Three effects in 300 bytes start with 0x83 and a short of 300.
    if (length < 256) {
        MSG_WriteByte(msg, count);
        MSG_WriteByte(msg, length);
    } else {
        MSG_WriteByte(msg, count | 0x80);
        MSG_WriteShort(msg, length);
    }
    if (length)
        SZ_Write(msg, fx->data, length);
}

void MSG_WriteDeltaEntity(const entstate_s *from, const entstate_s *to, msgbuf_s *msg, qboolean from_baseline)
{
    // Both checks come before the first write, so a bad number puts nothing in the message.
    if (!to->entity_number)
        Com_Error(ERR_FATAL, "Unset entity number");
    if (to->entity_number >= MAX_NETWORKABLE_EDICTS || to->entity_number < 0)
        Com_Error(ERR_FATAL, "Entity number >= MAX_NETWORKABLE_EDICTS");

    // A cheap way out for identical states. It may only be taken for quiet ones, since the others
    // have something to send even when no byte changed.
    if (!from_baseline && (from == to || !memcmp(from, to, sizeof(*to))) && MSG_DeltaEntityIsQuiet(to))
        return;

    byte    bits[ENTITY_HEADER_BYTES] = {};
    nodes_s nodes;
    FindNodeChanges(from, to, nodes);
    for (const esfield_s &f : es_fields)
        SetFieldBits(f, from, to, from_baseline, nodes, bits);
    // A delta that changes nothing is not sent; the number's width is no change.
    if (!from_baseline) {
        bool any = false;
        for (byte b : bits)
            any = any || b;
        if (!any)
            return;
    }
    // Has to be set before the header goes out, because the reader learns the width of the number
    // from it.
    if (to->entity_number > 255)
        SetBit(bits, U_NUMBER16);

    MSG_WriteEntityHeaderBits(msg, bits);
    if (BitSet(bits, U_NUMBER16))
        MSG_WriteShort(msg, to->entity_number);
    else
        MSG_WriteByte(msg, to->entity_number);
    for (const esfield_s &f : es_fields)
        WriteField(msg, f, to, bits, nodes);
}

// Fills the header bits and returns the entity number, or -1 when the message has already run out.
// Clearing first matters, as header bytes missing from the presence mask are not touched
// afterwards.
int MSG_ReadEntityHeaderBits(msgbuf_s *msg, byte bits[ENTITY_HEADER_BYTES])
{
    memset(bits, 0, ENTITY_HEADER_BYTES);
    int presence = MSG_ReadByte(msg);
    if (presence < 0)
        return -1;
    for (int i = 0; i < ENTITY_HEADER_BYTES; i++)
        if (presence & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));
    return BitSet(bits, U_NUMBER16) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
}

// Rebuilds a state from the reference plus the fields named in bits. The bits and number come from
// MSG_ReadEntityHeaderBits, which must be called first on the same message, and `from` must match
// the state the writer compared against, or unsent fields come out wrong.
void MSG_ReadDeltaEntity(msgbuf_s *msg, const entstate_s *from, entstate_s *to, int number,
                         const byte bits[ENTITY_HEADER_BYTES], const entity_blocks_s &blocks)
{
    *to = *from;
    to->entity_number = static_cast<short>(number);
    // The copy brought over the reference's data pointer; clearing it keeps the two states from
    // sharing one effect buffer. New effects reach the callback by entity number instead.
    memset(&to->effect_buffer, 0, sizeof(to->effect_buffer));
    for (const esfield_s &f : es_fields)
        ReadField(msg, f, to, number, bits, blocks);
}
