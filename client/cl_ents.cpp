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

int CL_ParseEntityBits(byte bits[5]) { return MSG_ReadEntityHeaderBits(msg, bits); }

void CL_ParseDelta(const entstate_s *from, entstate_s *to, int number, const byte bits[5])
{
    static const entity_blocks_s blocks = {
        [](msgbuf_s *, int n, void *) { ReadEntityEffects(&cl_entities[n].current.effect_buffer); },
        [](msgbuf_s *m, entstate_s *ent, void *) { MSG_ReadJoints(m, ent); },
        nullptr,
    };
    MSG_ReadDeltaEntity(msg, from, to, number, bits, blocks);
}
