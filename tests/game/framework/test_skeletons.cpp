// Skeletons: the builders' child links, reserving and freeing runs of
// joints, joint targets and their movement; surface material names.
#include "game/game_fixture.h"

#include <cstring>

namespace {

using nvtest::GameTest;

// A joint record of a size other than the game's, as the client has.
struct ClientJoint {
    // The link has to come first: the builders know only the address and the size of a record, and
    // write the link at its start.
    int  children;
    char rest[20];
};

TEST(SkeletonBuilders, ChainsAreLinkedFromTheDeepestJointUp)
{
    // A child link is the index of a node, not of a joint. With the root at 10, the list {1, 0,
    // -1} reads: joint 10 leads to node 1, which holds joint 11; joint 11 leads to node 0, which
    // holds joint 12; joint 12 ends the chain.
    struct {
        int              type;
        std::vector<int> children;     // child list of joints root .. root+n-1 (-1 none)
        std::vector<int> node_joints;  // joint of node 0, 1, ...
    } cases[] = {
        {SKEL_CEDAR, {1, 0, -1}, {12, 11}},      {SKEL_BEETLE, {0, -1}, {11}},        {SKEL_ELFLORD, {0, -1}, {11}},
        {SKEL_PLAGUE_ELF, {1, 0, -1}, {12, 11}}, {SKEL_CORVUS, {1, 0, -1}, {12, 11}}, {SKEL_BOX, {-1}, {}},
    };
    for (auto &c : cases) {
        ClientJoint joints[16];
        // 77 marks records that were not written. The root at 10 leaves marked records both before
        // and after the skeleton.
        for (auto &j : joints)
            j.children = 77;
        jointnode_s nodes[MAX_JOINT_NODES] = {};
        // The table is indexed by skeleton type, so its order has to agree with the SKEL_ values.
        SkeletonCreators[c.type](joints, sizeof(ClientJoint), nodes, 10);

        for (size_t i = 0; i < c.children.size(); i++)
            EXPECT_EQ(joints[10 + i].children, c.children[i]) << "type " << c.type << " joint " << i;
        // Nothing outside the skeleton's own joints is touched.
        EXPECT_EQ(joints[9].children, 77) << c.type;
        EXPECT_EQ(joints[10 + c.children.size()].children, 77) << c.type;
        for (size_t n = 0; n < c.node_joints.size(); n++) {
            EXPECT_TRUE(nodes[n].in_use);
            EXPECT_EQ(nodes[n].joint, c.node_joints[n]) << "type " << c.type << " node " << n;
            // Each joint here has at most one child, so no node has a sibling after it.
            EXPECT_EQ(nodes[n].next, -1);
        }
        // The next node stays free: a builder takes one node for each link and no more.
        EXPECT_FALSE(nodes[c.node_joints.size()].in_use) << c.type;
    }
}

TEST(SkeletonBuilders, WithoutAFreeNodeTheLinkIsLeftOut)
{
    ClientJoint joints[3];
    jointnode_s nodes[MAX_JOINT_NODES] = {};
    // One node is left for a chain that needs two. Since linking starts at the deepest joint,
    // joint 1 gets it and the root goes without, ending in -1 instead of a bad index.
    for (int i = 0; i < MAX_JOINT_NODES - 1; i++)
        nodes[i].in_use = 1;
    CreateCedarSkel(joints, sizeof(ClientJoint), nodes, 0);
    EXPECT_EQ(joints[2].children, -1);
    EXPECT_EQ(joints[1].children, MAX_JOINT_NODES - 1);  // the last free node
    EXPECT_EQ(joints[0].children, -1);                   // none was left
}

TEST(SurfaceMaterials, TheTopByteOfTheFlagsNamesTheMaterial)
{
    // The low 24 bits must not matter, as in 0x01000004 and 0x0300ffff. The last case is negative
    // as an int, and its top byte, far past the other values, still has to give a name.
    struct {
        int         flags;
        const char *name;
    } cases[] = {
        {0x06000000, "stone"},
        {0x00000000, "gravel"},
        {0x01000004, "metal"},
        {0x0300ffff, "wood"},
        {static_cast<int>(0xff000000), "wood"},
    };
    for (auto c : cases) {
        surface_s surf{};
        surf.flags = c.flags;
        EXPECT_STREQ(SurfaceMaterialName(&surf), c.name) << std::hex << c.flags;
    }
    EXPECT_EQ(SurfaceMaterialName(nullptr), nullptr);
}

class SkeletonTest : public GameTest {
protected:
    void SetUp() override
    {
        // The joint and node tables are globals that outlive a test. They are cleared after the
        // game has started, so each test finds them empty and its first skeleton begins at joint
        // 0.
        GameTest::SetUp();
        StartGame({"+set", "maxclients", "1"}, false);
        memset(g_skeletalJoints, 0, sizeof(g_skeletalJoints));
        memset(g_jointNodes, 0, sizeof(g_jointNodes));
    }
    // Marks joints as taken without building a skeleton, so no nodes are used up.
    static void Use(std::initializer_list<int> joints)
    {
        for (int j : joints)
            g_skeletalJoints[j].in_use = 1;
    }
};

TEST_F(SkeletonTest, ARunOfFreeJointsIsReserved)
{
    // The beetle needs two joints in a row, so the single gap at 3 is passed over and it gets 5
    // and 6. The one-joint box then fits into 3.
    Use({0, 1, 2, 4});
    EXPECT_EQ(G_CreateSkeleton(SKEL_BEETLE), 5);  // 3 is free, 4 is not
    EXPECT_EQ(G_CreateSkeleton(SKEL_BOX), 3);

    memset(g_skeletalJoints, 0, sizeof(g_skeletalJoints));
    for (int j = 0; j < 252; j++)
        g_skeletalJoints[j].in_use = 1;
    // The cedar's three joints take 252 to 254, and after that not even a single joint can be had.
    // A type that does not exist gives -1 as well.
    EXPECT_EQ(G_CreateSkeleton(SKEL_CEDAR), 252);
    EXPECT_EQ(G_CreateSkeleton(SKEL_BOX), -1);
    EXPECT_EQ(G_CreateSkeleton(99), -1);
}

TEST_F(SkeletonTest, AReservedSkeletonIsLinkedAndFreedWhole)
{
    int root = G_CreateSkeleton(SKEL_CEDAR);
    ASSERT_EQ(root, 0);
    // From the root, link 1 is the node holding joint 1, whose link 0 is the node holding joint 2.
    EXPECT_EQ(g_skeletalJoints[0].children, 1);
    EXPECT_EQ(g_jointNodes[1].joint, 1);
    EXPECT_EQ(g_skeletalJoints[1].children, 0);
    EXPECT_EQ(g_jointNodes[0].joint, 2);

    // Only the root is passed in; the joints below it and the nodes between them have to be freed
    // with it.
    G_FreeSkeleton(root);
    for (int j = 0; j < 3; j++)
        EXPECT_FALSE(g_skeletalJoints[j].in_use) << j;
    EXPECT_FALSE(g_jointNodes[0].in_use);
    EXPECT_FALSE(g_jointNodes[1].in_use);
    EXPECT_EQ(G_CreateSkeleton(SKEL_CEDAR), 0);  // the run and its nodes are free again
    EXPECT_EQ(g_skeletalJoints[0].children, 1);
}

TEST_F(SkeletonTest, JointsMoveTowardTheirTargets)
{
    int j = G_CreateSkeleton(SKEL_BOX);
    // The arguments are joint, axis, target angle and speed. The result tells whether the target
    // is new, so repeating a call has no effect.
    EXPECT_TRUE(G_SetJointAngVel(j, 1, 1.0f, 4.0f));
    EXPECT_FALSE(G_SetJointAngVel(j, 1, 1.0f, 4.0f));  // the same target again
    EXPECT_EQ(g_skeletalJoints[j].changed[1], 1);

    // Speed 4 gives 0.4 in an update of a tenth of a second. The third step would reach 1.2 and is
    // held at the target 1.0, where the joint then stays.
    float expect[] = {0.4f, 0.8f, 1.0f, 1.0f};
    for (float e : expect) {
        G_UpdateSkeletons();
        EXPECT_FLOAT_EQ(G_GetJointAngle(j, 1), e);
        EXPECT_EQ(g_skeletalJoints[j].changed[1], 0);
    }

    // Back down: the speed is given positive, the velocity points to the target.
    EXPECT_TRUE(G_SetJointAngVel(j, 1, -0.1f, 8.0f));
    EXPECT_FLOAT_EQ(g_skeletalJoints[j].angular_velocity[1], -8.0f);
    // Steps of 0.8 go from 1.0 to 0.2 and then to -0.6, which is past the target and is held at
    // -0.1.
    G_UpdateSkeletons();
    G_UpdateSkeletons();
    EXPECT_FLOAT_EQ(G_GetJointAngle(j, 1), -0.1f);
    EXPECT_FLOAT_EQ(G_GetJointAngle(j, 0), 0);
    // A joint number outside the table is refused on setting and reads as angle 0.
    EXPECT_FALSE(G_SetJointAngVel(-1, 0, 1, 1));
    EXPECT_FLOAT_EQ(G_GetJointAngle(300, 0), 0);
}

}  // namespace
