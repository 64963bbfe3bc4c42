// The game's joint arrays, reserving and freeing runs of joints, advancing
// joints toward their targets, and the game's resource-manager start and
// release. The per-type tree builders come with the skeleton code; until
// then a reserved run of joints has no child links.
#include "g_local.h"

gamejoint_s g_skeletalJoints[MAX_ARRAYED_SKELETAL_JOINTS];
jointnode_s g_jointNodes[MAX_ARRAYED_JOINT_NODES];

static const int numJointsInSkeleton[] = {3, 1, 2, 2, 3, 3};

void G_InitResourceManagers() { G_InitMsgMngr(); }

void G_ReleaseResourceManagers() { G_ReleaseMsgMngr(); }

int G_CreateSkeleton(int type)
{
    if (type < 0 || type >= static_cast<int>(sizeof(numJointsInSkeleton) / sizeof(numJointsInSkeleton[0])))
        return -1;
    int count = numJointsInSkeleton[type];
    for (int i = 0; i < MAX_ARRAYED_SKELETAL_JOINTS; i++) {
        if (g_skeletalJoints[i].in_use)
            continue;
        if (i + count > MAX_ARRAYED_SKELETAL_JOINTS)
            return -1;
        int busy = -1;
        for (int j = i + 1; j < i + count && busy < 0; j++)
            if (g_skeletalJoints[j].in_use)
                busy = j;
        if (busy >= 0) {
            i = busy;
            continue;
        }
        for (int j = i; j < i + count; j++) {
            g_skeletalJoints[j].in_use = 1;
            g_skeletalJoints[j].children = -1;
        }
        return i;
    }
    return -1;
}

void G_FreeSkeleton(int root)
{
    if (root < 0 || root >= MAX_ARRAYED_SKELETAL_JOINTS)
        return;
    gamejoint_s *joint = &g_skeletalJoints[root];
    // A node list is at most the node array long; a damaged list must not
    // spin for ever.
    int guard = 0;
    for (int node = joint->children; node >= 0 && node < MAX_ARRAYED_JOINT_NODES && guard < MAX_ARRAYED_JOINT_NODES;
         guard++) {
        int next = g_jointNodes[node].next;
        G_FreeSkeleton(g_jointNodes[node].joint);
        g_jointNodes[node].in_use = 0;
        node = next;
    }
    joint->in_use = 0;
}

void G_UpdateSkeletons()
{
    for (auto &joint : g_skeletalJoints) {
        if (!joint.in_use)
            continue;
        for (int axis = 0; axis < 3; axis++) {
            joint.changed[axis] = 0;
            if (joint.angles[axis] == joint.dest_angles[axis])
                continue;
            joint.angles[axis] += joint.angular_velocity[axis] * 0.1f;
            if (joint.angular_velocity[axis] > 0 && joint.angles[axis] > joint.dest_angles[axis])
                joint.angles[axis] = joint.dest_angles[axis];
            else if (joint.angular_velocity[axis] < 0 && joint.angles[axis] < joint.dest_angles[axis])
                joint.angles[axis] = joint.dest_angles[axis];
        }
    }
}
