// The demo data set's flexible models, made procedurally: the player as a
// jointed figure of boxes whose frames follow the player's animation moves,
// and a breathing creature-sized body, with their skins as .m8 pictures.
#include "fm_build.h"
#include "qcommon/qfiles_fm.h"

#include <cmath>
#include <cstring>

namespace forge {

// Adds the triangles of a quad (corners in order around it), wound so that
// the face is drawn when its outward side looks at the viewer.
void AddQuad(FlexModel &m, std::vector<int> *node, const std::vector<Vec3f> &verts, std::array<int, 4> q,
             std::array<int, 4> st, const Vec3f &outward)
{
    const Vec3f &a = verts[size_t(q[0])], &b = verts[size_t(q[1])], &c = verts[size_t(q[2])];
    // The cross product of two edges from corner 0 gives the face's normal. Only the first three
    // corners are used, so the quad is taken to be flat, and those three must not lie on one line.
    Vec3f        e1 = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2 = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Vec3f        n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // A normal along `outward` means the corners run anticlockwise seen from outside; the
    // triangles are then flipped, so every stored triangle runs clockwise from there.
    bool         flip = n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] > 0;
    // i, j and k are places in the quad, not vertex numbers, so one swap turns the corners and
    // their texture positions together. The triangle's index is noted before the push, while the
    // size still equals it.
    auto         tri = [&](int i, int j, int k) {
        if (flip)
            std::swap(j, k);
        if (node)
            node->push_back(int(m.tris.size()));
        m.tris.push_back({{q[size_t(i)], q[size_t(j)], q[size_t(k)]}, {st[size_t(i)], st[size_t(j)], st[size_t(k)]}});
    };
    tri(0, 1, 2);
    tri(0, 2, 3);
}

void AddBox(FlexModel &m, std::vector<int> *node, const std::vector<Vec3f> &verts, int first, int st)
{
    // Each axis gives two faces, spanned by the other two axes u and w. Both faces list their
    // corners in the same turning order, so one of them faces inward; the `out` direction lets
    // AddQuad turn that one round.
    for (int axis = 0; axis < 3; axis++) {
        int u = (axis + 1) % 3, w = (axis + 2) % 3;
        for (int side = 0; side < 2; side++) {
            std::array<int, 4> q;
            int                corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // A corner's offset is built from its three bound bits. For axis 0, side 1, u is 1 and
            // w is 2, which gives offsets 1, 3, 7, 5: the four corners with bit 0 set, in order
            // around the face.
            for (int k = 0; k < 4; k++)
                q[size_t(k)] = first + (side << axis) + (corners[k][0] << u) + (corners[k][1] << w);
            Vec3f out = {0, 0, 0};
            out[size_t(axis)] = side ? 1.0f : -1.0f;
            AddQuad(m, node, verts, q, {st, st + 1, st + 2, st + 3}, out);
        }
    }
}

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------
// The player

// Limbs swing about their pivots; everything else rides on the body.
enum Limb { kBody, kRightLeg, kLeftLeg, kRightArm, kLeftArm };

// One box of the rest pose. `node` picks both the mesh node its triangles join and its tile in the
// skin, so it must stay below 16; `limb` picks the pivot and angle that move it.
struct Part {
    int   node;
    Vec3f mins, maxs;
    Limb  limb;
};

// Model units: the player's box is (-14, -14, -34) .. (14, 14, 25); x forward, y left.
const Part kParts[] = {
    {0, {0, -8, -6}, {4, 8, 14}, kBody},
    {1, {-4, -8, -6}, {0, 8, 14}, kBody},
    {2, {-3, 8, -8}, {-1, 10, 2}, kBody},
    {3, {-6, -6, -2}, {-4.5f, 6, 14}, kBody},
    {4, {-4.5f, -8.5f, 4}, {4.5f, 8.5f, 14.5f}, kBody},
    {5, {-2, -12, -2}, {2, -8, 13}, kRightArm},
    {6, {-2, -12, -6}, {2, -8, -2}, kRightArm},
    {7, {-1, -11, -9}, {1, -9, -3}, kRightArm},
    {8, {1, -10.5f, -5}, {14, -9.5f, -4}, kRightArm},
    {9, {1, -11, -5.5f}, {12, -9, -3.5f}, kRightArm},
    {10, {-2, 8, -2}, {2, 12, 13}, kLeftArm},
    {11, {-2, 8, -6}, {2, 12, -2}, kLeftArm},
    {12, {2, 9, -14}, {3, 11, 8}, kLeftArm},
    {13, {-3.5f, -8.5f, -34}, {3.5f, -1.5f, -6}, kRightLeg},
    {14, {-3.5f, 1.5f, -34}, {3.5f, 8.5f, -6}, kLeftLeg},
    {15, {-5, -5, 14}, {5, 5, 25}, kBody},
};

// Indexed by Limb, so the order must follow the enum. The body's entry is only a placeholder
// centre, since its angle stays 0.
const Vec3f kPivots[] = {{0, 0, 0}, {0, -5, -6}, {0, 5, -6}, {0, -10, 13}, {0, 10, 13}};

// Reference points by the player's numbering: left hand, right hand, right
// foot, left foot, and on the staff in the right hand its base, its blade and
// the hellstaff's tip; limb and origin.
const std::pair<Limb, Vec3f> kRefPoints[7] = {
    {kLeftArm, {0, 10, -5}},      {kRightArm, {0, -10, -5}},     {kRightLeg, {0, -5, -34}},     {kLeftLeg, {0, 5, -34}},
    {kRightArm, {1, -10, -4.5f}}, {kRightArm, {14, -10, -4.5f}}, {kRightArm, {12, -10, -4.5f}},
};

// DemoPlayerModel lays out its frames in this order, so a move starts at the sum of the frame
// counts before it. Reordering or resizing a move renumbers all frames after it.
const std::vector<FmMove> kMoves = {
#include "fm_player_moves.inc"
};

// Angles are in radians, and a positive one carries a limb that hangs below its pivot forward. The
// left leg takes `leg` negated; `bob` lifts everything but the legs, in model units.
struct Pose {
    float leg = 0, arm = 0, bob = 0;
    float left_arm = 0;
};

// The pose comes from words found in the move's name, the faster gait tested first. One sine cycle
// spans the move, so the frame after the last would match the first and the move loops. In frame 2
// of an 8-frame run the phase is a quarter turn: leg 0.7, right arm -0.42, bob 1.05.
Pose PoseFor(const FmMove &move, int i)
{
    std::string name = move.name;
    float       phase = 2 * kPi * float(i) / float(move.frames);
    auto        has = [&](const char *w) { return name.find(w) != std::string::npos; };
    Pose        p;
    float       swing = 0.08f;
    if (has("run") || has("dash"))
        swing = 0.7f;
    else if (has("walk") || has("creep") || has("strafe") || has("swim") || has("back"))
        swing = 0.45f;
    p.leg = swing * std::sin(phase);
    p.arm = -0.6f * p.leg;
    p.bob = swing * std::fabs(std::sin(phase)) * 1.5f;
    if (has("stand") || has("idle"))
        p.arm = 0.05f * std::sin(phase);
    // Taken before the staff blow below replaces `arm`, so the left arm keeps its ordinary swing
    // while the right one strikes.
    p.left_arm = -p.arm;
    // A staff blow brings the staff down from over the head to before the
    // feet, so that its blade sweeps through the air.
    if (has("staffatk") || has("staffdownstab") || (has("staffblock") && has("atk"))) {
        // Divides by frames - 1, unlike the phase above, so that the last frame reaches the end of
        // the blow: 1.8 radians at the start, -0.4 at the end. A one-frame move holds the start.
        const float t = move.frames > 1 ? float(i) / float(move.frames - 1) : 0;
        p.arm = 1.8f - 2.2f * t;
    }
    return p;
}

// The position of a rest-pose point of a limb in a pose: a swing in the
// forward / up plane about the limb's pivot.
Vec3f Posed(Limb limb, const Vec3f &p, const Pose &pose)
{
    float a = 0;
    switch (limb) {
    case kRightLeg:
        a = pose.leg;
        break;
    case kLeftLeg:
        a = -pose.leg;
        break;
    case kRightArm:
        a = pose.arm;
        break;
    case kLeftArm:
        a = pose.left_arm;
        break;
    case kBody:
        break;
    }
    // The body's angle of 0 makes the rotation leave its points where they are, so one formula
    // serves every limb. The y coordinate never changes.
    const Vec3f &o = kPivots[limb];
    float        x = p[0] - o[0], z = p[2] - o[2];
    Vec3f        r = {o[0] + x * std::cos(a) - z * std::sin(a), p[1], o[2] + x * std::sin(a) + z * std::cos(a)};
    // The legs stay out of the bob, so their pivots keep their height while the trunk, arms and
    // head rise.
    if (limb != kRightLeg && limb != kLeftLeg)
        r[2] += pose.bob;
    return r;
}

// The skin is a grid of 8 x 8 tiles, of which the first 16 are used: tile n holds palette index n
// + 1. Texel (10, 9) lies in tile 9, off its border, and gets index 10. The layout must agree with
// the texture positions DemoPlayerModel gives each node.
FmSkin TileSkin(const std::array<uint32_t, 16> &colours)
{
    FmSkin s;
    s.width = 64;
    s.height = 64;
    s.pixels.assign(64 * 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int tile = (y / 8) * 8 + x / 8;
            // A border of index 0 around each tile keeps node colours apart.
            bool edge = x % 8 == 0 || y % 8 == 0;
            s.pixels[size_t(y * 64 + x)] = uint8_t(edge || tile >= 16 ? 0 : 1 + tile);
        }
    s.palette[0] = 0x101010;
    for (int i = 0; i < 16; i++)
        s.palette[size_t(1 + i)] = colours[size_t(i)];
    return s;
}

}  // namespace

const std::vector<FmMove> &DemoPlayerMoves() { return kMoves; }

FlexModel DemoPlayerModel()
{
    FlexModel m;
    m.skins = {"players/male/corvus.m8", "players/male/corvus_damaged.m8", "players/male/corvus_reflect.m8"};
    m.mesh_nodes.resize(16);
    m.skeleton_kind = 5;  // the player's: waist, chest, neck
    m.cluster_verts.resize(3);
    m.reference_kind = 0;

    struct RestVert {
        Limb  limb;
        Vec3f p;
    };
    // `rest` and `rest_pos` run in step while the boxes are added, so a vertex number means the
    // same point in both: AddBox reads the bare positions, the frames below need the limb too.
    std::vector<RestVert> rest;
    std::vector<Vec3f>    rest_pos;
    for (const Part &part : kParts) {
        int first = int(rest.size());
        for (int c = 0; c < 8; c++) {
            Vec3f p = {(c & 1) ? part.maxs[0] : part.mins[0], (c & 2) ? part.maxs[1] : part.mins[1],
                       (c & 4) ? part.maxs[2] : part.mins[2]};
            rest.push_back({part.limb, p});
            rest_pos.push_back(p);
        }
        // Texture positions: the inside of the node's 8 x 8 tile.
        int tx = (part.node % 8) * 8, ty = (part.node / 8) * 8, st = int(m.st.size());
        // Node 10 has its tile at (16, 8), so its positions run from (17, 9) to (23, 15), clear of
        // the border of index 0 on the tile's left and top.
        m.st.push_back({tx + 1, ty + 1});
        m.st.push_back({tx + 7, ty + 1});
        m.st.push_back({tx + 7, ty + 7});
        m.st.push_back({tx + 1, ty + 7});
        AddBox(m, &m.mesh_nodes[size_t(part.node)], rest_pos, first, st);
        // Waist bends the trunk and everything above; chest the arms; neck the head.
        int cluster = part.node == 15                                   ? 2
                      : part.limb == kRightArm || part.limb == kLeftArm ? 1
                      : part.limb == kBody                              ? 0
                                                                        : -1;
        // The head is tested first because its limb is also kBody and it would otherwise fall to
        // the waist. The legs get -1 and join no cluster.
        if (cluster >= 0)
            for (int c = 0; c < 8; c++)
                m.cluster_verts[size_t(cluster)].push_back(first + c);
    }
    // Each reference point becomes three vertices: the origin, a point 4 forward and a point 4 up,
    // so that its directions turn with the limb. They follow the 128 box corners, leaving the
    // triangles' vertex numbers alone, and no triangle uses them.
    for (const auto &[limb, p] : kRefPoints) {
        rest.push_back({limb, p});
        rest.push_back({limb, {p[0] + 4, p[1], p[2]}});
        rest.push_back({limb, {p[0], p[1], p[2] + 4}});
    }

    // Every pass adds one entry to `frames` and one to `joints`, so both are indexed by the same
    // frame number.
    for (const FmMove &move : kMoves) {
        for (int i = 0; i < move.frames; i++) {
            Pose    pose = PoseFor(move, i);
            FmFrame f;
            f.name = std::string(move.name).substr(0, 12) + std::to_string(i + 1);
            for (const RestVert &v : rest)
                f.verts.push_back(Posed(v.limb, v.p, pose));
            m.frames.push_back(std::move(f));
            std::vector<FmPlacement> joints;
            // One joint for each cluster, in the clusters' order: waist, chest, neck. Each is an
            // origin with points 10 forward and 10 up, given as positions rather than directions.
            // They rise with the bob but do not turn.
            for (float z : {-6.0f, 6.0f, 14.0f}) {
                float o = z + pose.bob;
                joints.push_back({{0, 0, o}, {10, 0, o}, {0, 0, o + 10}});
            }
            m.joints.push_back(std::move(joints));
        }
    }
    return m;
}

FmSkin DemoPlayerSkin(int which)
{
    std::array<uint32_t, 16> colours;
    // The remainders keep each channel at 239 or less, so none spills into its neighbour when
    // packed. Node 3 gives red 239, green 171, blue 163; with `which` 1, green and blue fall to 57
    // and 54, and with 2 every node is the same grey.
    for (int i = 0; i < 16; i++) {
        // Distinct hues a node: blue, green and red bytes from the node number.
        uint32_t r = uint32_t(80 + (i * 53) % 160), g = uint32_t(60 + (i * 97) % 180),
                 b = uint32_t(70 + (i * 31) % 170);
        if (which == 1)
            g /= 3, b /= 3;
        if (which == 2)
            r = g = b = 200;
        colours[size_t(i)] = b | g << 8 | r << 16;
    }
    return TileSkin(colours);
}

// Builds a ball stretched upward: vertex 0 is the north pole, then come rings - 1 rings of
// `segments` vertices, then the south pole. Eight by eight gives 58 vertices. Counts below 3 are
// raised to 3, so the divisions are sound and the body has volume.
FlexModel DemoCreatureModel(int rings, int segments)
{
    rings = std::max(rings, 3);
    segments = std::max(segments, 3);
    FlexModel m;
    m.skins = {"models/monsters/demo/skin.m8"};
    m.skeleton_kind = 1;  // one joint that turns the upper half
    m.cluster_verts.resize(1);

    std::vector<Vec3f> unit;  // directions of the rest shape
    unit.push_back({0, 0, 1});
    for (int r = 1; r < rings; r++) {
        float th = kPi * float(r) / float(rings);
        for (int s = 0; s < segments; s++) {
            float ph = 2 * kPi * float(s) / float(segments);
            unit.push_back({std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)});
        }
    }
    unit.push_back({0, 0, -1});
    const int south = int(unit.size()) - 1;
    // The remainder closes each ring: with 8 segments, place 8 is place 0 again. Valid for rings 1
    // to rings - 1 only; the poles are chosen separately below.
    auto      ring = [&](int r, int s) { return 1 + (r - 1) * segments + (s % segments); };
    // The texture grid has one more column than the rings have vertices, so the seam gets its own
    // positions at 63 instead of running back to 0 across the whole skin.
    for (int r = 0; r <= rings; r++)
        for (int s = 0; s <= segments; s++)
            m.st.push_back({s * 63 / segments, r * 63 / rings});
    auto st = [&](int r, int s) { return r * (segments + 1) + s; };

    const float        radius = 20, height = 1.3f;
    std::vector<Vec3f> rest;
    for (const Vec3f &u : unit)
        rest.push_back({u[0] * radius, u[1] * radius, u[2] * radius * height});
    for (int r = 0; r < rings; r++) {
        for (int s = 0; s < segments; s++) {
            std::array<int, 4> t = {st(r, s), st(r, s + 1), st(r + 1, s + 1), st(r + 1, s)};
            int                a = r == 0 ? 0 : ring(r, s), b = r == 0 ? 0 : ring(r, s + 1);
            int c = r + 1 == rings ? south : ring(r + 1, s + 1), d = r + 1 == rings ? south : ring(r + 1, s);
            // Between the caps all four corners differ and AddQuad can do the work. At a pole two
            // corners are the same vertex, so one of a quad's triangles would have no area.
            if (r > 0 && r + 1 < rings) {
                AddQuad(m, nullptr, rest, {a, b, c, d}, t, unit[size_t(a)]);
                continue;
            }
            // The caps are single triangles, wound like the quads.
            FmTriangle   tri = r == 0 ? FmTriangle{{a, c, d}, {t[0], t[2], t[3]}}
                                      : FmTriangle{{a, b, c}, {t[0], t[1], t[2]}};
            const Vec3f &p0 = rest[size_t(tri.verts[0])], &p1 = rest[size_t(tri.verts[1])],
                        &p2 = rest[size_t(tri.verts[2])];
            Vec3f e1 = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]},
                  e2 = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            Vec3f n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            // The rest shape is centred on the origin, so the sum of the three corners points
            // outward and can stand in for AddQuad's `outward`.
            Vec3f o = {p0[0] + p1[0] + p2[0], p0[1] + p1[1] + p2[1], p0[2] + p1[2] + p2[2]};
            if (n[0] * o[0] + n[1] * o[1] + n[2] * o[2] > 0) {
                std::swap(tri.verts[1], tri.verts[2]);
                std::swap(tri.st[1], tri.st[2]);
            }
            m.tris.push_back(tri);
        }
    }
    for (int v = 0; v < int(rest.size()); v++)
        if (unit[size_t(v)][2] > 0)
            m.cluster_verts[0].push_back(v);
    for (int f = 0; f < 20; f++) {
        // The body widens as it flattens. At frame 5, k is 1.06: the radius goes from 20 to 21.2
        // and the half height from 26 to about 24.5. Adding radius * height lifts the rest shape
        // so that it stands on z = 0, with its joint at the centre.
        float   k = 1 + 0.06f * std::sin(2 * kPi * float(f) / 20);
        FmFrame fr;
        fr.name = "breathe" + std::to_string(f + 1);
        for (const Vec3f &p : rest)
            fr.verts.push_back({p[0] * k, p[1] * k, p[2] / k + radius * height});
        m.frames.push_back(std::move(fr));
        float z = radius * height;
        m.joints.push_back({{{0, 0, z}, {10, 0, z}, {0, 0, z + 10}}});
    }
    return m;
}

const std::vector<FmMove> &TestCreatureMoves()
{
    static const std::vector<FmMove> moves = {{"stand", 4}, {"run", 6}, {"melee", 4}, {"death", 6}};
    return moves;
}

// Keeps the demo body's triangles, texture positions and clusters and replaces only its frames and
// joints. The frames follow TestCreatureMoves in order: stand 0 to 3, run 4 to 9, melee 10 to 13,
// death 14 to 19.
FlexModel TestCreatureModel()
{
    FlexModel     m = DemoCreatureModel(8, 8);
    // Copied, not referenced, because the lists are cleared next. Frame 0 has k = 1, so it is the
    // unscaled shape standing on z = 0.
    const FmFrame rest = m.frames[0];
    const auto    rest_joints = m.joints[0];
    m.frames.clear();
    m.joints.clear();
    for (const FmMove &move : TestCreatureMoves()) {
        const bool dying = !strcmp(move.name, "death");
        for (int i = 0; i < move.frames; i++) {
            // Each frame leans a little along its move; a dying body sinks
            // until it lies flat.
            float   t = float(i + 1) / float(move.frames);
            // t runs from 1 / frames up to 1. On the last death frame heights shrink to a fifth,
            // taking the top from 52 to 10.4; other moves end upright because the sine comes back
            // to 0.
            FmFrame fr;
            fr.name = move.name + std::to_string(i + 1);
            for (const Vec3f &p : rest.verts)
                fr.verts.push_back(dying ? Vec3f{p[0], p[1], p[2] * (1 - 0.8f * t)}
                                         : Vec3f{p[0] + 2 * std::sin(2 * kPi * t) * p[2] / 26, p[1], p[2]});
            m.frames.push_back(std::move(fr));
            m.joints.push_back(rest_joints);
        }
    }
    return m;
}

// A checkerboard of 8 x 8 squares: one kind takes indexes 1 to 64 by row, the other 100 to 163 by
// column, so both shade across the skin through the palette's ramp.
FmSkin DemoCreatureSkin()
{
    FmSkin s;
    s.width = 64;
    s.height = 64;
    s.pixels.resize(64 * 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            s.pixels[size_t(y * 64 + x)] = uint8_t(((x / 8 + y / 8) & 1) ? 1 + y : 100 + x);
    for (int i = 0; i < 256; i++)
        s.palette[size_t(i)] = uint32_t(40 + i / 2) | uint32_t(60 + i / 3) << 8 | uint32_t(30 + i / 4) << 16;
    return s;
}

std::vector<std::pair<std::string, FlexModel>> DemoModels()
{
    std::vector<std::pair<std::string, FlexModel>> models;
    models.emplace_back("players/male/tris.fm", DemoPlayerModel());
    models.emplace_back("models/monsters/demo/tris.fm", DemoCreatureModel());
    for (auto &row : DemoObjectModels())
        models.push_back(std::move(row));
    for (auto &row : DemoCreatureModels())
        models.push_back(std::move(row));
    for (auto &item : DemoItemModels())
        models.push_back(std::move(item));
    for (auto &effect : DemoEffectModels())
        models.push_back(std::move(effect));
    return models;
}

}  // namespace forge

namespace forge {

// Unpacks each palette entry from 0xRRGGBB into three bytes, red first, so `pic.palette` needs
// three bytes for every entry of the skin's palette. The pixels stay palette indexes.
PictureFile SkinPicture(const FmSkin &skin)
{
    PictureFile pic;
    pic.version = M8_VERSION;
    pic.width = skin.width;
    pic.height = skin.height;
    pic.texels.assign(skin.pixels.begin(), skin.pixels.end());
    for (size_t i = 0; i < skin.palette.size(); i++) {
        uint32_t c = skin.palette[i];
        pic.palette[i * 3] = uint8_t(c >> 16);
        pic.palette[i * 3 + 1] = uint8_t(c >> 8);
        pic.palette[i * 3 + 2] = uint8_t(c);
    }
    return pic;
}

std::vector<std::pair<std::string, FmSkin>> DemoModelSkins()
{
    // Each player skin, by the model's name for it and the client's.
    const struct {
        const char *model, *client;
    } kPlayerSkins[3] = {
        {"players/male/corvus.m8", "players/male/Aldwin.m8"},
        {"players/male/corvus_damaged.m8", "players/male/AldwinDmg.m8"},
        {"players/male/corvus_reflect.m8", "players/male/reflect.m8"},
    };
    std::vector<std::pair<std::string, FmSkin>> skins;
    // The row number is also the `which` given to DemoPlayerSkin, so the rows must stay in the
    // order plain, damaged, reflecting. Both names of a row get the same picture.
    for (int i = 0; i < 3; i++) {
        skins.emplace_back(kPlayerSkins[i].model, DemoPlayerSkin(i));
        skins.emplace_back(kPlayerSkins[i].client, DemoPlayerSkin(i));
    }
    skins.emplace_back("models/monsters/demo/skin.m8", DemoCreatureSkin());
    for (auto &row : DemoObjectSkins())
        skins.push_back(std::move(row));
    for (auto &row : DemoCreatureSkins())
        skins.push_back(std::move(row));
    for (auto &item : DemoItemSkins())
        skins.push_back(std::move(item));
    for (auto &effect : DemoEffectSkins())
        skins.push_back(std::move(effect));
    return skins;
}

}  // namespace forge
