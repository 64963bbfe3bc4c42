// Entity-state delta coding: what changed against a reference state, as
// header bits and the fields they name, in one fixed order.
#include "msg_ents.h"
#include "common.h"
#include "skeletons.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The header bits, inline: a delta tests and sets dozens of them.
inline bool BitSet(const byte *bits, int n) { return (bits[n >> 3] >> (n & 7)) & 1; }
inline void SetBit(byte *bits, int n) { bits[n >> 3] |= static_cast<byte>(1 << (n & 7)); }
inline void ClearBit(byte *bits, int n) { bits[n >> 3] &= static_cast<byte>(~(1 << (n & 7))); }

const gamejoint_s *msg_joints;
int                msg_joint_count;
const jointnode_s *msg_joint_nodes;
int                msg_joint_node_count;

// Size bits of a changed value: the low bit alone for a byte, the high bit
// alone for a short, both for a long. Values are taken unsigned, so a value
// with its top bit set travels whole as a long.
void SetSizeBits(byte *bits, int low, int high, uint32_t value, uint32_t short_limit)
{
    if (value <= 255) {
        SetBit(bits, low);
    } else if (value <= short_limit) {
        SetBit(bits, high);
    } else {
        SetBit(bits, low);
        SetBit(bits, high);
    }
}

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

int NodeFlags(const meshnode_s &from, const meshnode_s &to)
{
    int f = 0;
    if (to.frame != from.frame) {
        f |= MNF_FRAME;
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

void WriteJointTree(msgbuf_s *msg, int joint, int &budget)
{
    if (!msg_joints || joint < 0 || joint >= msg_joint_count || budget <= 0)
        return;
    budget--;  // a damaged child list must not recurse for ever
    const gamejoint_s &j = msg_joints[joint];
    if (!j.in_use)
        return;

    int guard = 0;
    for (int node = j.children; node >= 0 && node < msg_joint_node_count && guard < msg_joint_node_count; guard++) {
        WriteJointTree(msg, msg_joint_nodes[node].joint, budget);
        node = msg_joint_nodes[node].next;
    }

    int              flags = 0, codes = 0;
    static const int weights[3] = {1, 3, 9};
    for (int axis = 0; axis < 3; axis++) {
        if (!j.changed[axis])
            continue;
        flags |= 1 << axis;
        float v = j.angular_velocity[axis];
        int   code = v > 0 ? 1 : v < 0 ? 2 : 0;
        codes += code * weights[axis];
    }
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

}  // namespace

bool MSG_DeltaEntityReadsMore(const entstate_s *to) { return (to->effect_flags & EF_JOINTED) || SendsEffects(to); }

// What travels every time, and floats that differ from themselves.
bool MSG_DeltaEntityIsQuiet(const entstate_s *s)
{
    if ((s->effect_flags & (EF_SECOND_FRAME | EF_JOINTED)) || SendsEffects(s))
        return false;
    for (int i = 0; i < 3; i++)
        if (std::isnan(s->origin[i]) || std::isnan(s->angles[i]))
            return false;
    return !std::isnan(s->scale);
}

void MSG_SetJoints(const gamejoint_s *joints, int joint_count, const jointnode_s *nodes, int node_count)
{
    msg_joints = joints;
    msg_joint_count = joints ? joint_count : 0;
    msg_joint_nodes = nodes;
    msg_joint_node_count = nodes ? node_count : 0;
}

int MSG_JointAngleByte(float radians)
{
    constexpr double pi = std::numbers::pi;
    double           a = std::fmod(static_cast<double>(radians), 2 * pi);
    if (a >= pi)
        a -= 2 * pi;
    if (a <= -pi)
        a += 2 * pi;
    double v = a * (508.0 / pi) + 128.0;
    if (!(v > 0))  // negative, or not a number
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<int>(v);
}

void MSG_WriteJoints(msgbuf_s *msg, int joint)
{
    int budget = msg_joint_count;
    WriteJointTree(msg, joint, budget);
}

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
    int length = fx->data && fx->position > 0 ? fx->position : 0;
    int count = fx->count & 0x7f;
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
    if (!to->entity_number)
        Com_Error(ERR_FATAL, "Unset entity number");
    if (to->entity_number >= MAX_NETWORKABLE_EDICTS || to->entity_number < 0)
        Com_Error(ERR_FATAL, "Entity number >= MAX_NETWORKABLE_EDICTS");

    if (!from_baseline && (from == to || !memcmp(from, to, sizeof(*to))) && MSG_DeltaEntityIsQuiet(to))
        return;

    byte bits[ENTITY_HEADER_BYTES] = {};

    if (to->frame != from->frame) {
        if (static_cast<unsigned short>(to->frame) <= 255)
            SetBit(bits, U_FRAME8);
        else
            SetBit(bits, U_FRAME16);
    }
    if (to->origin[0] != from->origin[0] || to->origin[1] != from->origin[1])
        SetBit(bits, U_ORIGIN12);
    if (to->origin[2] != from->origin[2])
        SetBit(bits, U_ORIGIN3);
    if (to->angles[0] != from->angles[0])
        SetBit(bits, U_ANGLE1);
    if (to->angles[1] != from->angles[1])
        SetBit(bits, U_ANGLE2);
    if (to->angles[2] != from->angles[2])
        SetBit(bits, U_ANGLE3);
    if (to->effect_flags & EF_SECOND_FRAME)
        SetBit(bits, U_SECONDFRAME);
    if (to->effect_flags != from->effect_flags)
        SetSizeBits(bits, U_EFFECTS8, U_EFFECTS16, to->effect_flags, 32767);
    if (to->render_flags != from->render_flags)
        SetSizeBits(bits, U_RENDERFX8, U_RENDERFX16, to->render_flags, 32767);
    if (SendsEffects(to))
        SetBit(bits, U_CLIENT_EFFECTS);

    // Node 0 never travels; nodes equal byte for byte have nothing to say.
    int  node_mask = 0, node_flags[MAX_MESH_NODES] = {};
    bool nodes_same = !memcmp(&from->mesh_nodes[1], &to->mesh_nodes[1], sizeof(meshnode_s) * (MAX_MESH_NODES - 1));
    for (int n = 1; n < MAX_MESH_NODES && !nodes_same; n++) {
        node_flags[n] = NodeFlags(from->mesh_nodes[n], to->mesh_nodes[n]);
        if (node_flags[n])
            node_mask |= NodeMaskBit(n);
    }
    if (node_mask)
        SetBit(bits, U_FM_INFO);

    for (int c = 0; c < 4; c++)
        if (to->color[c] != from->color[c])
            SetBit(bits, U_COLOR_R + c);
    if (to->skinnum != from->skinnum)
        SetSizeBits(bits, U_SKIN8, U_SKIN16, to->skinnum, 65535);
    if (to->modelindex != from->modelindex)
        SetBit(bits, U_MODEL);
    if (to->scale != from->scale)
        SetBit(bits, U_SCALE);
    if (to->loop_sound != from->loop_sound)
        SetBit(bits, U_SOUND);
    if (to->bbox_packed != from->bbox_packed)
        SetBit(bits, U_SOLID);
    if (to->effect_flags & EF_JOINTED)
        SetBit(bits, U_JOINTED);
    if (memcmp(to->absLight, from->absLight, sizeof(to->absLight)))
        SetBit(bits, U_ABSLIGHT);
    if (from_baseline)
        SetBit(bits, U_OLDORIGIN);
    if (to->reuse_count != from->reuse_count)
        SetBit(bits, U_USAGE_COUNT);
    if (to->entity_number > 255)
        SetBit(bits, U_NUMBER16);
    if (from_baseline && (to->brush_center[0] || to->brush_center[1] || to->brush_center[2]))
        SetBit(bits, U_BMODEL);
    if (to->client_index != from->client_index)
        SetBit(bits, U_CLIENTNUM);

    if (!from_baseline) {
        ClearBit(bits, U_NUMBER16);
        bool any = false;
        for (byte b : bits)
            any = any || b;
        if (!any)
            return;
        if (to->entity_number > 255)
            SetBit(bits, U_NUMBER16);
    }

    MSG_WriteEntityHeaderBits(msg, bits);
    if (BitSet(bits, U_NUMBER16))
        MSG_WriteShort(msg, to->entity_number);
    else
        MSG_WriteByte(msg, to->entity_number);

    if (BitSet(bits, U_MODEL))
        MSG_WriteByte(msg, to->modelindex);
    if (BitSet(bits, U_BMODEL))
        MSG_WritePos(msg, to->brush_center);
    if (BitSet(bits, U_FRAME8))
        MSG_WriteByte(msg, to->frame);
    else if (BitSet(bits, U_FRAME16))
        MSG_WriteShort(msg, to->frame);
    WriteSized(msg, bits, U_SKIN8, U_SKIN16, to->skinnum);
    if (BitSet(bits, U_CLIENTNUM))
        MSG_WriteByte(msg, to->client_index);
    if (BitSet(bits, U_SCALE))
        MSG_WriteByte(msg, static_cast<int>(to->scale * 100.0f));
    WriteSized(msg, bits, U_EFFECTS8, U_EFFECTS16, to->effect_flags);
    WriteSized(msg, bits, U_RENDERFX8, U_RENDERFX16, to->render_flags);
    if (BitSet(bits, U_ORIGIN12)) {
        MSG_WriteCoord(msg, to->origin[0]);
        MSG_WriteCoord(msg, to->origin[1]);
    }
    if (BitSet(bits, U_ORIGIN3))
        MSG_WriteCoord(msg, to->origin[2]);
    if (BitSet(bits, U_ANGLE1))
        MSG_WriteAngle(msg, to->angles[0]);
    if (BitSet(bits, U_ANGLE2))
        MSG_WriteAngle(msg, to->angles[1]);
    if (BitSet(bits, U_ANGLE3))
        MSG_WriteAngle(msg, to->angles[2]);
    if (BitSet(bits, U_OLDORIGIN))
        MSG_WritePos(msg, to->prev_origin);
    if (BitSet(bits, U_SOUND)) {
        MSG_WriteByte(msg, to->loop_sound);
        MSG_WriteByte(msg, to->loop_sound_data);
    }
    if (BitSet(bits, U_SOLID))
        MSG_WriteShort(msg, to->bbox_packed);
    if (BitSet(bits, U_FM_INFO)) {
        MSG_WriteByte(msg, node_mask & 0xff);
        if (node_mask & 0x80)
            MSG_WriteByte(msg, (node_mask >> 8) & 0xff);
        for (int n = 1; n < MAX_MESH_NODES; n++) {
            int f = node_flags[n];
            if (!f)
                continue;
            const meshnode_s &node = to->mesh_nodes[n];
            MSG_WriteByte(msg, f);
            if (f & MNF_FRAME)
                MSG_WriteByte(msg, node.frame & 0xff);
            if (f & MNF_FRAME16)
                MSG_WriteByte(msg, (node.frame >> 8) & 0xff);
            for (int c = 0; c < 4; c++)
                if (f & (MNF_COLOR_R << c))
                    MSG_WriteByte(msg, node.color[c]);
            if (f & MNF_FLAGS)
                MSG_WriteByte(msg, node.flags);
            if (f & MNF_SKIN)
                MSG_WriteByte(msg, node.skin & 0xff);
        }
    }
    if (BitSet(bits, U_CLIENT_EFFECTS))
        MSG_WriteEffects(msg, &to->effect_buffer);
    if (BitSet(bits, U_JOINTED)) {
        MSG_WriteJoints(msg, to->root_joint);
        MSG_WriteByte(msg, 0);
    }
    if (BitSet(bits, U_SECONDFRAME))
        MSG_WriteShort(msg, to->second_frame);
    for (int c = 0; c < 4; c++)
        if (BitSet(bits, U_COLOR_R + c))
            MSG_WriteByte(msg, to->color[c]);
    if (BitSet(bits, U_ABSLIGHT)) {
        MSG_WriteByte(msg, to->absLight[0]);
        MSG_WriteByte(msg, to->absLight[1]);
        MSG_WriteByte(msg, to->absLight[2]);
    }
    if (BitSet(bits, U_USAGE_COUNT))
        MSG_WriteByte(msg, to->reuse_count);
}
