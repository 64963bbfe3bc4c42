// Skeletons shared by the game, the entity delta and the client: the joint
// and child-list records, a builder per skeleton type that lays out the child
// links in a caller's joint array, and the names of surface materials.
#pragma once

#include "q_shared.h"

#include <cstddef>

struct surface_s;

// One node of a joint's child list.
struct jointnode_s {
    int joint;  // the child joint
    int next;   // next node of the same list, -1 at the end
    int in_use;
};

constexpr int MAX_JOINT_NODES = 254;

// One joint of a skeleton as the game keeps it and the entity delta sends
// its angles; its child-list nodes are jointnode_s.
struct gamejoint_s {
    int    children;  // first node of the child list in the node array, -1 none
    vec3_t dest_angles;
    vec3_t angular_velocity;
    vec3_t angles;
    int    changed[3];
    int    in_use;
};

// One joint of the client's skeletons, which the renderer reads through its
// imports (children and current angles); client and renderer share this one
// layout because the renderer indexes the client's array.
struct skeletaljoint_s {
    int    children;  // first node of the child list, -1 none; the builders expect it first
    vec3_t dest_angles;
    vec3_t angular_velocity;
    vec3_t angles;
    int    in_use;
    int    created;  // on a skeleton's root joint
};

constexpr int NUM_SKELETONS = 6;

// Skeleton types.
enum {
    SKEL_CEDAR = 0,
    SKEL_BOX = 1,
    SKEL_BEETLE = 2,
    SKEL_ELFLORD = 3,
    SKEL_PLAGUE_ELF = 4,
    SKEL_CORVUS = 5,  // the player's
};

// `joints` is an array of records of `joint_size` bytes, each beginning with
// the int index of the joint's first child-list node; `root` is the first of
// the joints the caller reserved for the skeleton.
typedef void (*CreateSkeleton_t)(void *joints, size_t joint_size, jointnode_s *nodes, int root);

void CreateCedarSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root);
void CreateBoxSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root);
void CreateBeetleSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root);
void CreateElfLordSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root);
void CreatePlagueElfSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root);

extern const CreateSkeleton_t SkeletonCreators[NUM_SKELETONS];

extern const char *const SurfaceMaterialNames[256];
// The material of a surface, from the top byte of its flags; null without one.
const char *SurfaceMaterialName(const surface_s *surface);
