// Entity deltas as the server writes them, with their effect blocks and
// joint angles. Every count and number from the wire is checked before it
// indexes anything; a short message fails once, at the end.
#include "cl_local.h"
#include "qcommon/msg_effects.h"
#include "qcommon/msg_ents.h"

#include <cstring>
#include <iterator>

namespace {

msgbuf_s *const msg = &net_message;

bool Bit(const byte *bits, int n) { return (bits[n >> 3] & (1 << (n & 7))) != 0; }

// The effects go to the entity's own pending buffer, which the effects
// library empties; its block is bounded, and a block that would overflow it
// drops the connection. Without the library they are read and let go.
void ReadEntityEffects(effects_buffer_s *fx)
{
    if (!fxlib_active || !cl_FXBufMngr.blocks) {
        byte             scratch[ENTITY_FX_BUF_BLOCK_SIZE];
        effects_buffer_s discard{scratch, 0, 0, 0};
        MSG_ReadEffects(msg, &discard);
        return;
    }
    if (!fx->data) {
        fx->data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
        fx->size = fx->position = fx->count = 0;
    }
    MSG_ReadEffects(msg, fx);
    if (cls.disable_screen) {
        // nothing is drawn while a level loads
        ResMngr_DeallocateResource(&cl_FXBufMngr, fx->data, ENTITY_FX_BUF_BLOCK_SIZE);
        *fx = effects_buffer_s{};
    }
}

uint32_t ReadSized(const byte *bits, int low, int high, uint32_t old)
{
    bool lo = Bit(bits, low), hi = Bit(bits, high);
    if (lo && hi)
        return static_cast<uint32_t>(MSG_ReadLong(msg));
    if (lo)
        return static_cast<uint32_t>(MSG_ReadByte(msg));
    if (hi)
        return static_cast<uint16_t>(MSG_ReadShort(msg));
    return old;
}

// The base-3 digit of an axis in a joint's flag byte: still, turning up or
// turning down a quarter turn a second.
float JointVelocity(int code, int axis)
{
    static const int weights[3] = {1, 3, 9};
    switch ((code / weights[axis]) % 3) {
    case 1:
        return JOINT_TURN_RATE;
    case 2:
        return -JOINT_TURN_RATE;
    default:
        return 0;
    }
}

}  // namespace

skeletaljoint_s skeletalJoints[MAX_SKELETAL_JOINTS];
jointnode_s     jointNodes[MAX_JOINT_NODES];

namespace {

constexpr int JointsOfKind[NUM_SKELETONS] = {3, 1, 2, 2, 3, 3};

void FreeJoint(int j, int depth)
{
    if (j < 0 || j >= MAX_SKELETAL_JOINTS || depth > MAX_SKELETAL_JOINTS)
        return;  // a node list that loops or leaves the table ends here
    int node = skeletalJoints[j].children;
    for (int steps = 0; node >= 0 && node < MAX_JOINT_NODES && steps < MAX_JOINT_NODES; steps++) {
        FreeJoint(jointNodes[node].joint, depth + 1);
        int next = jointNodes[node].next;
        jointNodes[node].in_use = 0;
        node = next;
    }
    skeletalJoints[j].children = -1;
    skeletalJoints[j].in_use = 0;
    skeletalJoints[j].created = 0;
}

}  // namespace

int CL_CreateSkeletonAtIndex(int kind, int root)
{
    if (kind < 0 || kind >= NUM_SKELETONS || root < 0 || root + JointsOfKind[kind] > MAX_SKELETAL_JOINTS)
        return -1;
    if (skeletalJoints[root].created)
        return root;
    for (int j = root; j < root + JointsOfKind[kind]; j++)
        skeletalJoints[j] = skeletaljoint_s{};
    SkeletonCreators[kind](skeletalJoints, sizeof(skeletaljoint_s), jointNodes, root);
    for (int j = root; j < root + JointsOfKind[kind]; j++)
        skeletalJoints[j].in_use = 1;
    skeletalJoints[root].created = 1;
    return root;
}

void CL_FreeSkeleton(int root) { FreeJoint(root, 0); }

void CL_ClearSkeletons()
{
    for (skeletaljoint_s &j : skeletalJoints)
        j = skeletaljoint_s{};
    for (jointnode_s &n : jointNodes)
        n = jointnode_s{};
}

void MSG_ReadJoints(msgbuf_s *m, entstate_s *ent)
{
    if (ent->root_joint < 0) {
        // the player's skeleton, three joints a player number
        int root = CL_CreateSkeletonAtIndex(SKEL_CORVUS, ent->entity_number * SKELETON_JOINTS - SKELETON_JOINTS);
        ent->root_joint = static_cast<short>(root);
        if (root < 0)
            Com_DPrintf("MSG_ReadJoints: no room for the skeleton of entity %i\n", ent->entity_number);
    }
    // A joint costs at least two bytes, so the walk ends with the message
    // at the latest.
    while (m->read_pos < m->cur_size) {
        int flags = MSG_ReadByte(m);
        if (flags <= 0)
            break;
        int              index = MSG_ReadByte(m);
        skeletaljoint_s *joint = index >= 0 && index < MAX_SKELETAL_JOINTS ? &skeletalJoints[index] : nullptr;
        int              code = flags >> 3;
        for (int axis = 0; axis < 3; axis++) {
            if (!(flags & (1 << axis)))
                continue;
            int b = MSG_ReadByte(m);
            if (!joint)
                continue;  // the angles of a joint that does not exist are read and dropped
            joint->dest_angles[axis] = static_cast<float>(b - 128) * JOINT_ANGLE_UNIT;
            joint->angular_velocity[axis] = JointVelocity(code, axis);
        }
    }
}

entstate_s CL_BlankEntityState()
{
    entstate_s s;
    memset(&s, 0, sizeof(s));
    s.skeleton_type = s.root_joint = s.second_frame = -1;
    return s;
}

int CL_ParseEntityBits(byte bits[5])
{
    memset(bits, 0, 5);
    int presence = MSG_ReadByte(msg);
    if (presence < 0)
        return -1;
    for (int i = 0; i < 5; i++)
        if (presence & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));
    return Bit(bits, U_NUMBER16) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
}

void CL_ParseDelta(const entstate_s *from, entstate_s *to, int number, const byte bits[5])
{
    *to = *from;
    to->entity_number = static_cast<short>(number);
    memset(&to->effect_buffer, 0, sizeof(to->effect_buffer));

    if (Bit(bits, U_MODEL))
        to->modelindex = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_BMODEL))
        MSG_ReadPos(msg, to->brush_center);
    if (Bit(bits, U_FRAME8))
        to->frame = static_cast<short>(MSG_ReadByte(msg));
    else if (Bit(bits, U_FRAME16))
        to->frame = static_cast<short>(MSG_ReadShort(msg));
    to->skinnum = ReadSized(bits, U_SKIN8, U_SKIN16, to->skinnum);
    if (Bit(bits, U_CLIENTNUM))
        to->client_index = static_cast<short>(MSG_ReadByte(msg));
    if (Bit(bits, U_SCALE))
        to->scale = MSG_ReadByte(msg) * 0.01f;
    to->effect_flags = ReadSized(bits, U_EFFECTS8, U_EFFECTS16, to->effect_flags);
    to->render_flags = ReadSized(bits, U_RENDERFX8, U_RENDERFX16, to->render_flags);
    if (Bit(bits, U_ORIGIN12)) {
        to->origin[0] = MSG_ReadCoord(msg);
        to->origin[1] = MSG_ReadCoord(msg);
    }
    if (Bit(bits, U_ORIGIN3))
        to->origin[2] = MSG_ReadCoord(msg);
    for (int i = 0; i < 3; i++)
        if (Bit(bits, U_ANGLE1 + i))
            to->angles[i] = MSG_ReadAngle(msg);
    if (Bit(bits, U_OLDORIGIN))
        MSG_ReadPos(msg, to->prev_origin);
    if (Bit(bits, U_SOUND)) {
        to->loop_sound = static_cast<byte>(MSG_ReadByte(msg));
        to->loop_sound_data = static_cast<byte>(MSG_ReadByte(msg));
    }
    if (Bit(bits, U_SOLID))
        to->bbox_packed = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, U_FM_INFO)) {
        int mask = MSG_ReadByte(msg) & 0xff;
        if (mask & 0x80)
            mask |= (MSG_ReadByte(msg) & 0xff) << 8;
        for (int n = 1; n < MAX_MESH_NODES; n++) {
            int bit = n < 8 ? 1 << (n - 1) : 1 << n;
            if (!(mask & bit))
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
    if (Bit(bits, U_CLIENT_EFFECTS))
        ReadEntityEffects(&cl_entities[number].current.effect_buffer);
    if (Bit(bits, U_JOINTED))
        MSG_ReadJoints(msg, to);
    if (Bit(bits, U_SECONDFRAME))
        to->second_frame = static_cast<short>(MSG_ReadShort(msg));
    for (int c = 0; c < 4; c++)
        if (Bit(bits, U_COLOR_R + c))
            to->color[c] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_ABSLIGHT))
        for (int i = 0; i < 3; i++)
            to->absLight[i] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_USAGE_COUNT))
        to->reuse_count = static_cast<byte>(MSG_ReadByte(msg));
}
