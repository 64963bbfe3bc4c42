// The client's joints moved toward their targets each frame, and the
// targets prediction sets on the player's own joints. Joint indexes from
// callers are checked against the table.
#include "cl_view.h"

int SetJointAngVel(int joint, int axis, float target, float speed)
{
    if (joint < 0 || joint >= MAX_SKELETAL_JOINTS || axis < 0 || axis > 2)
        return 0;
    skeletaljoint_s &j = skeletalJoints[joint];
    // the sign comes from the old target, not from where the joint is now
    if (j.dest_angles[axis] > target)
        j.angular_velocity[axis] = -speed;
    else if (j.dest_angles[axis] < target)
        j.angular_velocity[axis] = speed;
    else
        return 0;
    j.dest_angles[axis] = target;
    return 1;
}

void UpdateSkeletons(float frametime)
{
    for (skeletaljoint_s &j : skeletalJoints) {
        for (int a = 0; a < 3; a++) {
            float v = j.angular_velocity[a];
            if (j.angles[a] == j.dest_angles[a] || v == 0)
                continue;
            j.angles[a] += frametime * v;
            if ((v > 0 && j.angles[a] > j.dest_angles[a]) || (v < 0 && j.angles[a] < j.dest_angles[a]))
                j.angles[a] = j.dest_angles[a];
        }
    }
}
