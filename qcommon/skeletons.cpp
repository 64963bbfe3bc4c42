// Skeleton builders and surface material names.
#include "skeletons.h"
#include "cmodel.h"

static int &ChildList(void *joints, size_t joint_size, int joint)
{
    return *reinterpret_cast<int *>(static_cast<byte *>(joints) + joint_size * static_cast<size_t>(joint));
}

// The first free node, marked in use; -1 when every node is taken.
static int TakeNode(jointnode_s *nodes)
{
    for (int i = 0; i < MAX_JOINT_NODES; i++) {
        if (!nodes[i].in_use) {
            nodes[i].in_use = 1;
            return i;
        }
    }
    return -1;
}

// A chain root -> root+1 -> ... -> root+count-1, linked from the deepest
// joint upward. A link that finds no free node is left out: the parent keeps
// an empty child list rather than pointing at a node someone else owns.
static void BuildChain(void *joints, size_t joint_size, jointnode_s *nodes, int root, int count)
{
    ChildList(joints, joint_size, root + count - 1) = -1;
    for (int parent = root + count - 2; parent >= root; parent--) {
        int node = TakeNode(nodes);
        if (node >= 0) {
            nodes[node].joint = parent + 1;
            nodes[node].next = -1;
        }
        ChildList(joints, joint_size, parent) = node;
    }
}

void CreateCedarSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root)
{
    BuildChain(joints, joint_size, nodes, root, 3);
}

// The box skeleton has one joint; only that joint is the builder's to touch.
void CreateBoxSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root)
{
    ChildList(joints, joint_size, root) = -1;
}

void CreateBeetleSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root)
{
    BuildChain(joints, joint_size, nodes, root, 2);
}

void CreateElfLordSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root)
{
    BuildChain(joints, joint_size, nodes, root, 2);
}

void CreatePlagueElfSkel(void *joints, size_t joint_size, jointnode_s *nodes, int root)
{
    BuildChain(joints, joint_size, nodes, root, 3);
}

const CreateSkeleton_t SkeletonCreators[NUM_SKELETONS] = {
    CreateCedarSkel, CreateBoxSkel, CreateBeetleSkel, CreateElfLordSkel, CreatePlagueElfSkel, CreatePlagueElfSkel,
};

#define MATERIALS4 "gravel", "metal", "stone", "wood"
#define MATERIALS16 MATERIALS4, MATERIALS4, MATERIALS4, MATERIALS4
#define MATERIALS64 MATERIALS16, MATERIALS16, MATERIALS16, MATERIALS16
const char *const SurfaceMaterialNames[256] = {MATERIALS64, MATERIALS64, MATERIALS64, MATERIALS64};
#undef MATERIALS64
#undef MATERIALS16
#undef MATERIALS4

const char *SurfaceMaterialName(const surface_s *surface)
{
    if (!surface)
        return nullptr;
    return SurfaceMaterialNames[(static_cast<unsigned>(surface->flags) >> 24) & 0xff];
}
