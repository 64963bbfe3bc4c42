// The game's joint arrays: reserving a run of joints for a skeleton and
// linking it by the skeleton type's builder, freeing a skeleton, joint
// targets and angles, advancing joints toward their targets; and the game's
// resource-manager start and release.
#include "game/framework/g_skeletons.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_message.h"
#include "game/framework/g_records.h"

// Joints come from one fixed array in contiguous runs, and a skeleton is known by the index of its
// first joint, which G_CreateSkeleton returns and G_FreeSkeleton takes back. Child links sit in
// the node array, each node naming a child joint and the next node. G_SetJointAngVel only records
// a goal and a signed speed; G_UpdateSkeletons moves the angles. Zeroing both arrays, as
// SpawnEntities does, frees every joint at once.
gamejoint_s g_skeletalJoints[MAX_ARRAYED_SKELETAL_JOINTS];
jointnode_s g_jointNodes[MAX_ARRAYED_JOINT_NODES];

const int numJointsInSkeleton[NUM_SKELETONS] = {3, 1, 2, 2, 3, 3};

void G_InitResourceManagers() { G_InitMsgMngr(); }

void G_ReleaseResourceManagers() { G_ReleaseMsgMngr(); }

int G_CreateSkeleton(int type)
{
    if (type < 0 || type >= NUM_SKELETONS)
        return -1;
    int count = numJointsInSkeleton[type];
    for (int i = 0; i < MAX_ARRAYED_SKELETAL_JOINTS; i++) {
        if (g_skeletalJoints[i].in_use)
            continue;
        // Later starts leave even less room, so the search can end here.
        if (i + count > MAX_ARRAYED_SKELETAL_JOINTS)
            return -1;
        int busy = -1;
        for (int j = i + 1; j < i + count && busy < 0; j++)
            if (g_skeletalJoints[j].in_use)
                busy = j;
        // Any start up to the busy joint would overlap it. With count 3, i 4 and joint 6 busy, i
        // becomes 6 and the loop resumes at 7.
        if (busy >= 0) {
            i = busy;
            continue;
        }
        for (int j = i; j < i + count; j++) {
            g_skeletalJoints[j].in_use = 1;
            // An empty child list is -1, since 0 is a valid node index.
            g_skeletalJoints[j].children = -1;
        }
        SkeletonCreators[type](g_skeletalJoints, sizeof(gamejoint_s), g_jointNodes, i);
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

static bool ValidJoint(int joint, int axis)
{
    return joint >= 0 && joint < MAX_ARRAYED_SKELETAL_JOINTS && axis >= 0 && axis < 3;
}

qboolean G_SetJointAngVel(int joint, int axis, float angle, float speed)
{
    if (!ValidJoint(joint, axis))
        return false;
    gamejoint_s *j = &g_skeletalJoints[joint];
    if (j->dest_angles[axis] == angle)
        return false;
    // The sign comes from the old goal: going from 30 to 10 at speed 50 stores -50.
    j->angular_velocity[axis] = j->dest_angles[axis] > angle ? -speed : speed;
    j->dest_angles[axis] = angle;
    j->changed[axis] = 1;
    return true;
}

float G_GetJointAngle(int joint, int axis)
{
    if (!ValidJoint(joint, axis))
        return 0;
    return g_skeletalJoints[joint].angles[axis];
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
            // Each call adds a tenth of the velocity, and an overshoot lands on the goal: 28 at
            // velocity 50 gives 33, cut to 30.
            joint.angles[axis] += joint.angular_velocity[axis] * 0.1f;
            if (joint.angular_velocity[axis] > 0 && joint.angles[axis] > joint.dest_angles[axis])
                joint.angles[axis] = joint.dest_angles[axis];
            else if (joint.angular_velocity[axis] < 0 && joint.angles[axis] < joint.dest_angles[axis])
                joint.angles[axis] = joint.dest_angles[axis];
        }
    }
}
