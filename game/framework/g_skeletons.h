// The game's joint arrays and its resource managers: a skeleton reserved
// and freed, joint targets and angles set and read, joints advanced each
// frame.
#pragma once

#include "qcommon/q_shared.h"
#include "qcommon/skeletons.h"

extern const int numJointsInSkeleton[NUM_SKELETONS];
void             G_InitResourceManagers();
void             G_ReleaseResourceManagers();
int              G_CreateSkeleton(int type);
void             G_FreeSkeleton(int root);
qboolean         G_SetJointAngVel(int joint, int axis, float angle, float speed);
float            G_GetJointAngle(int joint, int axis);
void             G_UpdateSkeletons();
