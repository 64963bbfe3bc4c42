// The renderer's skeleton library: the shared cluster table, skeletons built
// by the engine's builders, joint blending, and joint rotations from the
// client's joint angles. Joint and cluster links are the builders' own and
// trusted; client joint and node indexes come from entity state and are
// checked before each use.
#include "r_fm_local.h"

#include <cstring>

// Skeletons are trees held in arrays: a joint or cluster has the index of its first child node,
// and nodes form a chain that ends at -1. LinearllyInterpolateJoints or SetupCompressedJoints
// fills a pose with origins and unit axes. SetupJointRotations then applies the client's angles
// and leaves turned points behind, which FinishJointRotations makes into matrices, so the calls
// must come in that order. RotateModelSegments needs only the pose and the client's angles, and
// turns vertices directly. The two tables here are shared by the cluster skeletons, with in_use
// marking what is taken.
fmcluster_s SkeletalClusters[MAX_SKELETAL_CLUSTERS];
jointnode_s ClusterNodes[MAX_JOINT_NODES];

namespace {

// Deeper than any skeleton kind, so a bad link cannot recurse without end.
constexpr int kMaxDepth = MAX_FM_JOINTS;

// An index of -1, which the walks below use for "no joint", fails here as well, so they can pass
// it on.
bool ClientJointOk(const fmclientjoints_s &c, int j) { return c.joints && j >= 0 && j < NUM_CLIENT_JOINTS; }

// The client's child list, walked beside the model's: -1 when it ends or
// points outside the tables.
int ClientFirstChild(const fmclientjoints_s &c, int j)
{
    if (!ClientJointOk(c, j) || !c.nodes)
        return -1;
    int n = c.joints[j].children;
    return n >= 0 && n < MAX_JOINT_NODES ? n : -1;
}

// n must be an index that ClientFirstChild or this function returned; that also guarantees that
// c.nodes is set.
int ClientNextChild(const fmclientjoints_s &c, int n)
{
    int next = c.nodes[n].next;
    return next >= 0 && next < MAX_JOINT_NODES ? next : -1;
}

int ClientChildJoint(const fmclientjoints_s &c, int n)
{
    int j = c.nodes[n].joint;
    return j >= 0 && j < NUM_CLIENT_JOINTS ? j : -1;
}

void Mul(const matrix3_t a, const matrix3_t b, matrix3_t out)
{
    // The product is built in a local so that out may be the same matrix as a or b.
    matrix3_t t;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            t[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    std::memcpy(out, t, sizeof(t));
}

// out must not be a, whose elements would be overwritten before they are read. For the orthonormal
// bases used here the transpose is also the inverse.
void Transpose(const matrix3_t a, matrix3_t out)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[j][i] = a[i][j];
}

// Rows: direction, left, up, orthonormal; the identity for a joint without a direction.
void JointBasis(const vec3_t direction, const vec3_t up, matrix3_t b)
{
    vec3_t d, u, l;
    VectorCopy(direction, d);
    if (VectorNormalize(d) == 0) {
        std::memset(b, 0, sizeof(matrix3_t));
        b[0][0] = b[1][1] = b[2][2] = 1;
        return;
    }
    // Removes the part of up that lies along d: with d (1,0,0) and up (1,0,1) the dot product is 1
    // and u becomes (0,0,1).
    VectorMA(up, -DotProduct(up, d), d, u);
    // Zero length means that up was zero or parallel to the direction, so a perpendicular is
    // chosen instead.
    if (VectorNormalize(u) == 0) {
        vec3_t side;
        PerpendicularVector(side, d);
        CrossProduct(d, side, u);
        VectorNormalize(u);
    }
    CrossProduct(u, d, l);
    VectorCopy(d, b[0]);
    VectorCopy(l, b[1]);
    VectorCopy(u, b[2]);
}

// Turns the points of everything below j, but not those of j itself. The descendants' points must
// already be set, which is why SetupRotations visits children first.
void RotateDescendants(fmskeleton_s *s, int j, const matrix3_t r, const vec3_t about, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (int n = s->joints[j].children; n != -1; n = s->nodes[n].next) {
        fmjoint_s &c = s->joints[s->nodes[n].joint];
        TransformPoint(r, about, about, c.current_origin);
        TransformPoint(r, about, about, c.direction_point);
        TransformPoint(r, about, about, c.up_point);
        RotateDescendants(s, s->nodes[n].joint, r, about, depth + 1);
    }
}

// The weights are used as given and need not add up to one: move 1, a 10, front 0.25, b 20 and
// back 0.75 give 1 + 2.5 + 15 = 18.5.
void LerpPoint(const vec3_t move, const vec3_t a, const vec3_t front, const vec3_t b, const vec3_t back, vec3_t out)
{
    for (int i = 0; i < 3; i++)
        out[i] = move[i] + a[i] * front[i] + b[i] * back[i];
}

// direction and up arrive as points and leave as unit vectors from the origin: origin (5,0,0) and
// direction (7,0,0) give (1,0,0). Run it once per fill, as a second run would subtract the origin
// again.
void PointsToAxes(fmjoint_s &j)
{
    VectorSubtract(j.direction, j.origin, j.direction);
    VectorNormalize(j.direction);
    VectorSubtract(j.up, j.origin, j.up);
    VectorNormalize(j.up);
}

// Works from the leaves up: a joint is turned by its own angles first, then by those of each
// ancestor as the recursion returns. The client's tree is walked in step, and where it ends the
// remaining joints get zero angles.
void SetupRotations(fmskeleton_s *s, int j, const fmclientjoints_s &client, int cj, int depth)
{
    if (depth > kMaxDepth)
        return;
    int cn = ClientFirstChild(client, cj);
    for (int n = s->joints[j].children; n != -1; n = s->nodes[n].next) {
        int child_c = cn == -1 ? -1 : ClientChildJoint(client, cn);
        SetupRotations(s, s->nodes[n].joint, client, child_c, depth + 1);
        if (cn != -1)
            cn = ClientNextChild(client, cn);
    }
    fmjoint_s &joint = s->joints[j];
    vec3_t     zero = {0, 0, 0};
    FM_JointRotation(joint, ClientJointOk(client, cj) ? client.joints[cj].angles : zero, joint.rotation);
    VectorCopy(joint.origin, joint.current_origin);
    vec3_t d, u;
    Matrix3MultByVec3(joint.rotation, joint.direction, d);
    Matrix3MultByVec3(joint.rotation, joint.up, u);
    // The distance of 10 does not affect the result, because JointBasis normalises the differences
    // taken in FinishRotations.
    VectorMA(joint.origin, 10, d, joint.direction_point);
    VectorMA(joint.origin, 10, u, joint.up_point);
    joint.rotated = 1;
    RotateDescendants(s, j, joint.rotation, joint.current_origin, depth + 1);
}

void FinishRotations(fmskeleton_s *s, int j, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (int n = s->joints[j].children; n != -1; n = s->nodes[n].next)
        FinishRotations(s, s->nodes[n].joint, depth + 1);
    fmjoint_s &joint = s->joints[j];
    vec3_t     d, u;
    VectorSubtract(joint.direction_point, joint.current_origin, d);
    VectorSubtract(joint.up_point, joint.current_origin, u);
    matrix3_t stored, now, inv;
    JointBasis(joint.direction, joint.up, stored);
    JointBasis(d, u, now);
    Transpose(stored, inv);
    // The axes are rows, so a stored axis taken as a row vector times this product gives the same
    // axis after turning. A joint that did not turn gets the identity.
    Mul(inv, now, joint.rotation);
}

// Walks three trees in step: joints, clusters and client joints. Children go first, so a vertex
// listed by both a child and its parent turns about the child's unmoved origin before the parent
// carries it along.
void RotateSegments(fmskeleton_s *s, int j, int k, const fmclientjoints_s &client, int cj, vec3_t *verts, int depth)
{
    if (depth > kMaxDepth || k < 0 || k >= MAX_SKELETAL_CLUSTERS)
        return;
    int cn = ClientFirstChild(client, cj);
    int kn = SkeletalClusters[k].children;
    for (int n = s->joints[j].children; n != -1 && kn != -1; n = s->nodes[n].next) {
        int child_c = cn == -1 ? -1 : ClientChildJoint(client, cn);
        RotateSegments(s, s->nodes[n].joint, ClusterNodes[kn].joint, client, child_c, verts, depth + 1);
        if (cn != -1)
            cn = ClientNextChild(client, cn);
        kn = ClusterNodes[kn].next;
    }
    // Without a client joint this cluster's own vertices stay where they are.
    if (!ClientJointOk(client, cj))
        return;
    const fmjoint_s &joint = s->joints[j];
    matrix3_t        r;
    FM_JointRotation(joint, client.joints[cj].angles, r);
    const fmcluster_s &c = SkeletalClusters[k];
    for (int i = 0; i < c.num_verts; i++)
        TransformPoint(r, joint.origin, joint.origin, verts[c.verts[i]]);
}

}  // namespace

// Takes the first run of free clusters long enough for the kind and returns its first index, or -1
// for a bad kind or a full table.
int CreateSkeleton(int kind)
{
    if (kind < 0 || kind >= FM_NUM_SKELETON_KINDS)
        return -1;
    int n = FM_SKELETON_JOINTS[kind];
    for (int first = 0; first + n <= MAX_SKELETAL_CLUSTERS; first++) {
        int run = 0;
        while (run < n && !SkeletalClusters[first + run].in_use)
            run++;
        if (run < n) {
            // Skips past the used slot: with first 4 and run 2, slot 6 is taken, and the loop's
            // increment makes 7 the next start.
            first += run;
            continue;
        }
        for (int i = 0; i < n; i++) {
            SkeletalClusters[first + i] = {-1, 0, nullptr, 1};
        }
        SkeletonCreators[kind](SkeletalClusters, sizeof(fmcluster_s), ClusterNodes, first);
        return first;
    }
    return -1;
}

// kind must be the one given to CreateSkeleton, as it decides how many clusters are released.
void FreeSkeletalClusters(int first, int kind)
{
    if (first < 0 || kind < 0 || kind >= FM_NUM_SKELETON_KINDS)
        return;
    for (int i = first; i < first + FM_SKELETON_JOINTS[kind] && i < MAX_SKELETAL_CLUSTERS; i++) {
        for (int n = SkeletalClusters[i].children; n >= 0 && n < MAX_JOINT_NODES; n = ClusterNodes[n].next)
            ClusterNodes[n].in_use = 0;
        SkeletalClusters[i] = {-1, 0, nullptr, 0};
    }
}

void CreateSkeletonInPlace(int kind, fmskeleton_s *s)
{
    int n = FM_SKELETON_JOINTS[kind];
    std::memset(s->joints, 0, sizeof(fmjoint_s) * size_t(n));
    std::memset(s->nodes, 0, sizeof(jointnode_s) * size_t(n));
    // Zero is a valid node index, so the cleared joints need -1 to mean "no children".
    for (int i = 0; i < n; i++)
        s->joints[i].children = -1;
    // The builder takes the first free nodes; n cleared ones are more than a kind links.
    SkeletonCreators[kind](s->joints, sizeof(fmjoint_s), s->nodes, 0);
}

// Frees the nodes and resets the rotated flags but leaves the links themselves in place.
void ClearSkeleton(fmskeleton_s *s, int j)
{
    for (int n = s->joints[j].children; n != -1; n = s->nodes[n].next) {
        if (s->nodes[n].joint > j)  // builders link downward only; anything else is not followed
            ClearSkeleton(s, s->nodes[n].joint);
        s->nodes[n].in_use = 0;
    }
    s->joints[j].rotated = 0;
}

void LinearllyInterpolateJoints(const fmskeleton_s *a, int ja, const fmskeleton_s *b, int jb, fmskeleton_s *out, int jo,
                                const vec3_t move, const vec3_t front, const vec3_t back)
{
    // The three child lists advance together, and the walk stops at the end of the shortest.
    int na = a->joints[ja].children, nb = b->joints[jb].children, no = out->joints[jo].children;
    while (na != -1 && nb != -1 && no != -1) {
        if (out->nodes[no].joint > jo)
            LinearllyInterpolateJoints(a, a->nodes[na].joint, b, b->nodes[nb].joint, out, out->nodes[no].joint, move,
                                       front, back);
        na = a->nodes[na].next;
        nb = b->nodes[nb].next;
        no = out->nodes[no].next;
    }
    const fmjoint_s &x = a->joints[ja];
    const fmjoint_s &y = b->joints[jb];
    fmjoint_s       &o = out->joints[jo];
    // The inputs must still hold direction and up as points, not axes. move is added to all three
    // points, so it shifts the origin but cancels out of the axes.
    LerpPoint(move, x.origin, front, y.origin, back, o.origin);
    LerpPoint(move, x.direction, front, y.direction, back, o.direction);
    LerpPoint(move, x.up, front, y.up, back, o.up);
    PointsToAxes(o);
}

// Returns the number of joints filled, counting j itself.
int SetupCompressedJoints(fmskeleton_s *s, int j, const vec3_t *placements)
{
    int used = 0;
    for (int n = s->joints[j].children; n != -1; n = s->nodes[n].next)
        if (s->nodes[n].joint > j)
            used += SetupCompressedJoints(s, s->nodes[n].joint, placements);
    // Placements are stored in joint order, three points a joint.
    fmjoint_s &joint = s->joints[j];
    // Indexed by joint number and not by visiting order: joint 2 reads placements 6, 7 and 8.
    VectorCopy(placements[3 * j], joint.origin);
    VectorCopy(placements[3 * j + 1], joint.direction);
    VectorCopy(placements[3 * j + 2], joint.up);
    PointsToAxes(joint);
    return used + 1;
}

void FM_JointRotation(const fmjoint_s &joint, const vec3_t angles, matrix3_t out)
{
    // The client's angles are about the joint's own axes; carry them into model space.
    matrix3_t b, bt, a, t;
    JointBasis(joint.direction, joint.up, b);
    Transpose(b, bt);
    Matrix3FromAngles(angles, a);
    // Into the joint's axes, turn, and back out; if a is the identity, the two bases cancel.
    Mul(bt, a, t);
    Mul(t, b, out);
}

void SetupJointRotations(fmskeleton_s *s, int j, const fmclientjoints_s &client, int client_joint)
{
    SetupRotations(s, j, client, client_joint, 0);
}

void FinishJointRotations(fmskeleton_s *s, int j) { FinishRotations(s, j, 0); }

// Changes vertices in place; the array must cover every index that the clusters list.
void RotateModelSegments(fmskeleton_s *s, int j, int cluster, const fmclientjoints_s &client, int client_joint,
                         vec3_t *vertices)
{
    RotateSegments(s, j, cluster, client, client_joint, vertices, 0);
}
