// Flexible models in motion and on screen: frame blending, out-of-range
// frames from the network, joint rotations, and the forged player drawn
// into a memory frame buffer compared with a projection done here; single
// triangles drawn through the span set chosen at the frame start.
#include "support/fm_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using nvtest::FmFile;
using nvtest::FmTarget;

// Owns one loaded player for the length of a test. The destructor frees the model, so pass this by
// reference: a copy would free the same model a second time.
struct LoadedPlayer {
    fmodel_s model;
    LoadedPlayer()
    {
        std::string error;
        // A constructor cannot use the fatal assertions, since they return from the function. A
        // failed load is therefore reported here, and the test body still runs.
        EXPECT_TRUE(FM_LoadModel("players/male/tris.fm", FmFile(forge::DemoPlayerModel()).Bytes(), model, error))
            << error;
    }
    ~LoadedPlayer() { FM_FreeModel(model); }

    // Vertex i of frame f in model space, as stored.
    void Stored(int f, int i, vec3_t out) const
    {
        // Vertices are stored as small integers, and each frame has its own scale and offset to
        // bring them into model space. Compressed models have an empty frame list, so this works
        // for plain models alone.
        const fmframe_s &fr = model.frames[size_t(f)];
        for (int c = 0; c < 3; c++)
            out[c] = model.FrameVerts(f)[i].v[c] * fr.scale[c] + fr.translate[c];
    }

    // The first frame of a move.
    int FrameOf(const char *move) const
    {
        // The moves lie one after another in the frame list, so a move starts at the sum of the
        // lengths before it: after moves of 5 and 8 frames, the third starts at frame 13. An
        // unknown name gives -1, which the caller must not use as a frame.
        int f = 0;
        for (const auto &m : forge::DemoPlayerMoves()) {
            if (std::string(m.name) == move)
                return f;
            f += m.frames;
        }
        return -1;
    }
};

fmview_s NoView()
{
    // Everything but the blending switch stays zero. There is no joint table and no projection,
    // which is enough for computing vertices but not for drawing.
    fmview_s v{};
    v.lerpmodels = true;
    return v;
}

TEST(FlexModelLerp, BlendsTwoFramesByThePreviousWeight)
{
    LoadedPlayer p;
    const int    walk = p.FrameOf("walk");
    fmentity_s   e;
    // The two frames have to differ, or each weight would give the same vertices. The weight is
    // the share of the previous frame: 0 shows the current frame alone and 1 the previous one.
    e.frame = walk + 2;
    e.prev_frame = walk;
    fmview_s view = NoView();

    struct {
        float weight;
        float cur, prev;  // shares of the two frames
    } cases[] = {{0.0f, 1, 0}, {1.0f, 0, 1}, {0.5f, 0.5f, 0.5f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight);
        const fmlerp_s &fl = RSW_FrameLerp(p.model, e, view, c.weight);
        ASSERT_EQ(fl.num_verts, p.model.num_xyz);
        // Every fifth vertex is compared, which is enough because the blend treats each vertex
        // alike.
        for (int i = 0; i < fl.num_verts; i += 5) {
            vec3_t a, b;
            p.Stored(e.frame, i, a);
            p.Stored(e.prev_frame, i, b);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(fl.verts[i][k], a[k] * c.cur + b[k] * c.prev, 1e-3f) << "vertex " << i;
        }
    }
}

TEST(FlexModelLerp, AScaleOfTwoDoublesTheModelAboutItsOrigin)
{
    LoadedPlayer                      p;
    fmentity_s                        e;
    fmview_s                          view = NoView();
    std::vector<std::array<float, 3>> one;
    // The returned reference is to a result that the next call fills again. The vertices at scale
    // 1 are therefore copied into `one`, while `fl` is read once more after the second call
    // without being assigned.
    const fmlerp_s                   &fl = RSW_FrameLerp(p.model, e, view, 0);
    ASSERT_GT(fl.num_verts, 0);
    ASSERT_EQ(fl.num_verts, p.model.num_xyz);
    // If each vertex lay at the origin, doubling would change nothing and the comparison would
    // pass on any scale. At least one vertex has to lie more than 1 unit out.
    bool away = false;
    for (int i = 0; i < fl.num_verts; i++) {
        one.push_back({fl.verts[i][0], fl.verts[i][1], fl.verts[i][2]});
        away = away || std::fabs(fl.verts[i][0]) + std::fabs(fl.verts[i][1]) + std::fabs(fl.verts[i][2]) > 1;
    }
    ASSERT_TRUE(away) << "a model all at its origin shows no scaling";
    e.scale = 2.0f;
    ASSERT_EQ(RSW_FrameLerp(p.model, e, view, 0).num_verts, p.model.num_xyz);
    for (int i = 0; i < fl.num_verts; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fl.verts[i][k], 2 * one[size_t(i)][size_t(k)], 1e-3f);
}

TEST(FlexModelLerp, FrameNumbersFromTheNetworkAreHeldToTheModel)
{
    LoadedPlayer       p;
    fmview_s           view = NoView();
    fmentity_s         zero;
    std::vector<float> base;
    const fmlerp_s    &fl = RSW_FrameLerp(p.model, zero, view, 0);
    // The heights of frame 0 serve as the reference, copied because the calls below overwrite the
    // result.
    for (int i = 0; i < fl.num_verts; i++)
        base.push_back(fl.verts[i][2]);

    // 1768 is the first number past the last frame. A bad frame number goes to frame 0 and not to
    // the nearest valid one, so 1768 shows frame 0 rather than 1767. With both numbers held to 0,
    // the blend weight of 0.25 changes nothing.
    struct {
        const char *what;
        int         frame, prev, swap, prev_swap, swap_cluster, root;
    } cases[] = {
        {"a frame past the last", 1768, 1768, -1, -1, 0, -1},
        {"a negative frame", -5, -70000, -1, -1, 0, -1},
        {"swap frames past the last", 0, 0, 99999, -99999, 0, -1},
        {"a swap cluster past the skeleton", 0, 0, 5, 5, 77, -1},
        {"a root joint past the client's joints", 0, 0, -1, -1, 0, 4000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fmentity_s e;
        e.frame = c.frame;
        e.prev_frame = c.prev;
        e.swap_frame = c.swap;
        e.prev_swap_frame = c.prev_swap;
        e.swap_cluster = c.swap_cluster;
        e.root_joint = c.root;
        RSW_FrameLerp(p.model, e, view, 0.25f);
        // The rows with swap frames are not compared with frame 0, as a swap may move part of the
        // model. For them it is enough that the call returns without reading outside the model.
        if (c.swap == -1) {
            for (int i = 0; i < fl.num_verts; i++)
                EXPECT_NEAR(fl.verts[i][2], base[size_t(i)], 1e-4f) << "shows frame 0";
        }
    }
}

TEST(FlexModelLerp, CompressedFramesDecodeLikeTheirPlainForm)
{
    forge::FlexModel src = nvtest::SmallModel();
    fmodel_s         plain, packed;
    std::string      error;
    ASSERT_TRUE(FM_LoadModel("plain", FmFile(src).Bytes(), plain, error)) << error;
    // The same source is written twice with this one flag changed, so a difference in the vertices
    // can come from the storage form alone.
    src.compressed = true;
    ASSERT_TRUE(FM_LoadModel("packed", FmFile(src).Bytes(), packed, error)) << error;
    fmview_s   view = NoView();
    fmentity_s e;
    e.frame = 2;
    std::vector<float> want;
    const fmlerp_s    &fl = RSW_FrameLerp(plain, e, view, 0);
    for (int i = 0; i < fl.num_verts; i++)
        for (int k = 0; k < 3; k++)
            want.push_back(fl.verts[i][k]);
    // This call refills the result that `fl` refers to, so the checks below read the packed
    // model's vertices against the plain ones saved in `want`, where component k of vertex i sits
    // at i * 3 + k.
    RSW_FrameLerp(packed, e, view, 0);
    ASSERT_EQ(fl.num_verts, 8);
    for (int i = 0; i < fl.num_verts; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fl.verts[i][k], want[size_t(i * 3 + k)], 1e-4f);
    FM_FreeModel(plain);
    FM_FreeModel(packed);
}

// The client's joint table with one skeleton of `kind` at joint 0.
struct ClientJoints {
    std::vector<skeletaljoint_s> joints = std::vector<skeletaljoint_s>(NUM_CLIENT_JOINTS);
    std::vector<jointnode_s>     nodes = std::vector<jointnode_s>(MAX_JOINT_NODES);
    explicit ClientJoints(int kind)
    {
        // A child index of -1 means no children. The whole table has to be marked before the
        // creator links its own joints, or the zeroes left by the vector would read as links to
        // node 0.
        for (auto &j : joints)
            j.children = -1;
        // The creator writes into a table whose stride it is told, since joints may be embedded in
        // larger records. The final 0 makes the first joint the root, which is why the tests set
        // root_joint to 0.
        SkeletonCreators[kind](joints.data(), sizeof(skeletaljoint_s), nodes.data(), 0);
    }
    // The view holds bare pointers into the two vectors. This object must outlive any view that
    // uses them, and angles changed later are seen without taking a new view.
    fmclientjoints_s View() const { return {joints.data(), nodes.data()}; }
};

TEST(FlexModelSkeleton, ZeroAnglesLeaveEveryVertexWhereItWas)
{
    LoadedPlayer p;
    ClientJoints client(5);
    fmview_s     view = NoView();
    view.joints = client.View();
    fmentity_s         e;
    std::vector<float> base;
    // The base is taken while the entity has no root joint, so the skeleton plays no part in it.
    // Setting root_joint to 0 afterwards sends the same vertices through the joint code, which
    // must then leave them alone.
    const fmlerp_s    &fl = RSW_FrameLerp(p.model, e, view, 0);
    for (int i = 0; i < fl.num_verts; i++)
        for (int k = 0; k < 3; k++)
            base.push_back(fl.verts[i][k]);
    e.root_joint = 0;
    RSW_FrameLerp(p.model, e, view, 0);
    for (int i = 0; i < fl.num_verts; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fl.verts[i][k], base[size_t(i * 3 + k)], 1e-3f);
}

TEST(FlexModelSkeleton, AQuarterTurnOfAJointTurnsItsClusterAboutTheJoint)
{
    LoadedPlayer    p;
    const fmodel_s &m = p.model;
    fmview_s        view = NoView();
    ClientJoints    client(5);
    view.joints = client.View();
    fmentity_s                        e;
    std::vector<std::array<float, 3>> base;
    const fmlerp_s                   &fl = RSW_FrameLerp(m, e, view, 0);
    for (int i = 0; i < fl.num_verts; i++)
        base.push_back({fl.verts[i][0], fl.verts[i][1], fl.verts[i][2]});
    // The joint origins of frame 0, in model space.
    const fmframe_s &f0 = m.frames[0];
    // Joint origins are stored in the frame's own units, like its vertices, and need the same
    // scale and offset before they can serve as a centre of rotation.
    auto             origin = [&](int joint, int c) {
        return m.frame_joints[0].joints[joint].origin[c] * f0.scale[c] + f0.translate[c];
    };

    struct {
        const char *what;
        int         joint;
    } cases[] = {{"the waist turns the whole upper body", 0}, {"the neck turns the head alone", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The angles of the case before must go first. Otherwise the waist's turn would still be
        // in force when the neck is tested, and the head would turn twice.
        for (auto &j : client.joints)
            VectorClear(j.angles);
        client.joints[size_t(c.joint)].angles[YAW] = float(M_PI / 2);
        e.root_joint = 0;
        RSW_FrameLerp(m, e, view, 0);
        // A model's clusters lie one after another from root_cluster, in joint order, so the joint
        // number is added to find the vertices that this joint carries.
        const fmcluster_s &cl = SkeletalClusters[m.root_cluster + c.joint];
        std::vector<bool>  moved(size_t(fl.num_verts));
        for (int i = 0; i < cl.num_verts; i++)
            moved[size_t(cl.verts[i])] = true;
        float ox = origin(c.joint, 0), oy = origin(c.joint, 1);
        for (int i = 0; i < fl.num_verts; i++) {
            const auto &b = base[size_t(i)];
            // A yaw turn: forward (x) goes to left (y), left to backward.
            float want[3] = {b[0], b[1], b[2]};
            // A quarter turn about (ox, oy) takes a vertex at (ox + 1, oy) to (ox, oy + 1), and
            // one at (ox, oy + 1) to (ox - 1, oy). Height stays as it was. Vertices outside the
            // cluster must not move at all, which is what tells the neck case from the waist case.
            if (moved[size_t(i)]) {
                want[0] = ox - (b[1] - oy);
                want[1] = oy + (b[0] - ox);
            }
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(fl.verts[i][k], want[k], 2e-3f) << "vertex " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// On screen

struct Scene {
    static constexpr int kW = 160, kH = 120;
    LoadedPlayer         player;
    nvtest::FmTestSkin   skin{forge::DemoPlayerSkin(0)};
    // This array and the set below point at members of the same object. They depend on `skin`
    // being declared before them, and a copied scene would still point into the original, so
    // scenes are passed by reference.
    const fmskin_s      *skins[1] = {&skin.skin};
    fmskinset_s          set{skins, 1};
    FmTarget             target{kW, kH};
    fmview_s             view;
    fmentity_s           entity;

    Scene()
    {
        // The eye stands 90 units out on +x and looks back along -x at the model, which stands at
        // the origin. Smaller x is thus farther away, and negative y appears on the left.
        vec3_t eye = {90, 0, -4};
        view = nvtest::ViewFrom(eye, 180, kW, kH);
    }
    bool Draw(fmdrawstats_s *stats = nullptr)
    {
        return RSW_R_DrawFlexModel(target.fb, target.zb, view, player.model, set, entity, stats);
    }
};

// Pixel centres inside the front faces of the model's drawn nodes, projected here.
std::vector<bool> Silhouette(Scene &s, const std::vector<int> &hidden_nodes)
{
    const fmodel_s                    &m = s.player.model;
    std::vector<bool>                  mask(size_t(Scene::kW * Scene::kH));
    std::vector<std::array<double, 3>> proj(size_t(m.num_xyz));
    // Vertices come from frame 0 without the entity's origin, angles or scale, so the mask fits a
    // scene whose entity still has its defaults. Depth is divided by without a check, so each
    // vertex has to lie in front of the eye.
    for (int i = 0; i < m.num_xyz; i++) {
        vec3_t p;
        s.player.Stored(0, i, p);
        double d[3] = {p[0] - s.view.origin[0], p[1] - s.view.origin[1], p[2] - s.view.origin[2]};
        double x = d[0] * s.view.vright[0] + d[1] * s.view.vright[1] + d[2] * s.view.vright[2];
        // The sign is turned because screen rows count downward while the view's up vector points
        // up.
        double y = -(d[0] * s.view.vup[0] + d[1] * s.view.vup[1] + d[2] * s.view.vup[2]);
        double z = d[0] * s.view.vpn[0] + d[1] * s.view.vpn[1] + d[2] * s.view.vpn[2];
        proj[size_t(i)] = {x / z * s.view.xscale + s.view.xcenter, y / z * s.view.yscale + s.view.ycenter, z};
    }
    for (int n = 0; n < m.num_mesh_nodes; n++) {
        if (std::find(hidden_nodes.begin(), hidden_nodes.end(), n) != hidden_nodes.end())
            continue;
        for (short t : m.mesh_nodes[size_t(n)].tris) {
            const auto &a = proj[size_t(m.tris[size_t(t)].verts[0])], &b = proj[size_t(m.tris[size_t(t)].verts[1])],
                       &c = proj[size_t(m.tris[size_t(t)].verts[2])];
            // Twice the signed area of the projected triangle. The corners (10,10), (40,10),
            // (10,40) give 30 * 30 - 0 * 0 = 900, a front face; swapping the last two gives -900,
            // and the triangle is skipped.
            double area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            if (area <= 0)  // front faces run clockwise on a screen whose y grows downward
                continue;
            for (int y = 0; y < Scene::kH; y++)
                for (int x = 0; x < Scene::kW; x++) {
                    double px = x + 0.5, py = y + 0.5;
                    // Each value tells on which side of one edge the pixel centre lies, with the
                    // same sign as the area. Zero counts as inside, so a centre exactly on an edge
                    // shared by two triangles is not lost between them.
                    double w0 = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
                    double w1 = (c[0] - b[0]) * (py - b[1]) - (c[1] - b[1]) * (px - b[0]);
                    double w2 = (a[0] - c[0]) * (py - c[1]) - (a[1] - c[1]) * (px - c[0]);
                    if (w0 >= 0 && w1 >= 0 && w2 >= 0)
                        mask[size_t(y * Scene::kW + x)] = true;
                }
        }
    }
    return mask;
}

// Every drawn pixel lies within a pixel of the silhouette, and every pixel
// deep inside the silhouette is drawn.
void ExpectMatches(const FmTarget &t, const std::vector<bool> &mask, int at_least)
{
    // Positions outside the buffer count as outside the mask, so the neighbourhood test below can
    // step over the border without reading past the vector.
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < t.width && y < t.height && mask[size_t(y * t.width + x)];
    };
    int expected = 0, stray = 0, missing = 0;
    for (int y = 0; y < t.height; y++)
        for (int x = 0; x < t.width; x++) {
            // Over the 3x3 block around a pixel, `near` needs one pixel of the mask and `deep`
            // needs all nine. Pixels between the two may go either way, which allows the drawing
            // code's rounding to be off by one pixel along an edge. Border pixels are not deep,
            // since part of their block is outside.
            bool near = false, deep = true;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    near = near || in(x + dx, y + dy);
                    deep = deep && in(x + dx, y + dy);
                }
            expected += in(x, y);
            stray += t.Drawn(x, y) && !near;
            missing += deep && !t.Drawn(x, y);
        }
    // Without a minimum size an empty mask would agree with an empty picture.
    EXPECT_GT(expected, at_least) << "the silhouette fills a good part of the view";
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(missing, 0);
}

TEST(FlexModelDraw, TheStandingPlayerCoversItsProjectedSilhouette)
{
    Scene s;
    // The nodes the player shows with a staff-less, bow-less start.
    fmnodeinfo_s     nodes[16] = {};
    std::vector<int> hidden = {3, 4, 7, 8, 9, 12};
    for (int n : hidden)
        nodes[n].flags = FMNODE_HIDDEN;
    s.entity.mesh_nodes = nodes;
    fmdrawstats_s stats;
    ASSERT_TRUE(s.Draw(&stats));
    EXPECT_EQ(stats.models_drawn, 1);
    // The guards are memory around the buffers. They change when a span is written outside the
    // picture, which comparing the visible pixels would not reveal.
    EXPECT_TRUE(s.target.GuardsIntact());
    ExpectMatches(s.target, Silhouette(s, hidden), 600);
    // Depth is written where pixels are.
    for (int y = 0; y < Scene::kH; y++)
        for (int x = 0; x < Scene::kW; x++)
            if (s.target.Drawn(x, y)) {
                // A larger depth value is nearer to the eye, and 0 is what an undrawn pixel keeps,
                // so a drawn pixel must have gone above it.
                ASSERT_GT(s.target.Depth(x, y), 0) << x << "," << y;
            }
}

TEST(FlexModelDraw, HiddenNodesAreLeftOutAndOwnSkinsApplyToTheirNodeAlone)
{
    Scene        s;
    fmnodeinfo_s nodes[16] = {};
    for (auto &n : nodes)
        n.flags = FMNODE_HIDDEN;
    nodes[15].flags = 0;  // the head alone
    s.entity.mesh_nodes = nodes;
    ASSERT_TRUE(s.Draw());
    std::vector<int> hidden;
    // The list given to the silhouette has to name the same nodes as the flags above: 0 to 14,
    // leaving node 15.
    for (int n = 0; n < 15; n++)
        hidden.push_back(n);
    ExpectMatches(s.target, Silhouette(s, hidden), 60);

    // The head with the damaged skin: its pixels change colour, the legs' do not.
    Scene              t;
    nvtest::FmTestSkin damaged{forge::DemoPlayerSkin(1)};
    const fmskin_s    *two[2] = {&t.skin.skin, &damaged.skin};
    t.set = {two, 2};
    fmnodeinfo_s own[16] = {};
    own[15] = {{0, 0}, FMNODE_OWN_SKIN, 1};
    t.entity.mesh_nodes = own;
    ASSERT_TRUE(t.Draw());
    Scene plain;
    ASSERT_TRUE(plain.Draw());
    int head_changed = 0, legs_changed = 0;
    for (int y = 0; y < Scene::kH; y++)
        for (int x = 0; x < Scene::kW; x++) {
            // Apart from the node table and the second skin the two scenes are the same, so a
            // changed pixel comes from the skin. The middle third of the picture is left out of
            // both counts, because head and body may meet there.
            bool changed = t.target.Pixel(x, y) != plain.target.Pixel(x, y);
            if (y < Scene::kH / 3)
                head_changed += changed;
            else if (y > Scene::kH * 2 / 3)
                legs_changed += changed;
        }
    EXPECT_GT(head_changed, 20);
    EXPECT_EQ(legs_changed, 0);
}

TEST(FlexModelDraw, EntitiesThatShowNothingAreSkipped)
{
    // The eye is at x 90 and looks along -x, so an entity at x 300 is behind it, and one at y 400
    // is far beyond the side of the view. Each setup changes a new scene in one way.
    struct {
        const char                  *what;
        std::function<void(Scene &)> setup;
    } cases[] = {
        {"alpha 0", [](Scene &s) { s.entity.color[3] = 0; }},
        {"behind the eye", [](Scene &s) { VectorSet(s.entity.origin, 300, 0, 0); }},
        {"outside the view to the side", [](Scene &s) { VectorSet(s.entity.origin, 0, 400, 0); }},
        {"no skin",
         [](Scene &s) {
             s.set = {nullptr, 0};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        c.setup(s);
        fmdrawstats_s stats;
        // The return value, the statistics, the pixels and the guards are checked separately,
        // since a skipped entity must leave no trace in any of them.
        EXPECT_FALSE(s.Draw(&stats));
        EXPECT_EQ(stats.models_drawn, 0);
        EXPECT_EQ(s.target.DrawnCount(), 0);
        EXPECT_TRUE(s.target.GuardsIntact());
    }
}

TEST(FlexModelDraw, AModelCutByTheViewEdgesAndTheNearLimitStaysInsideTheBuffer)
{
    struct {
        const char *what;
        vec3_t      origin;
        vec3_t      angles;
    } cases[] = {
        {"half off the left edge", {0, -70, 0}, {0, 0, 0}},
        {"half off the top", {0, 0, -50}, {0, 0.7f, 0}},
        {"through the near limit", {75, 0, 0}, {0, 0, 0}},
        {"far out to the side and huge", {-20, 4000, 0}, {0, 0, 0}},
        {"at a number too large to project", {-1e30f, 1e30f, 3e30f}, {1e30f, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        VectorCopy(c.origin, s.entity.origin);
        // Both origins are set, so that blending between the previous and the current place cannot
        // pull the model away from the position under test.
        VectorCopy(c.origin, s.entity.prev_origin);
        VectorCopy(c.angles, s.entity.angles);
        // The result is ignored on purpose, as some of these cases may show something and others
        // nothing. What matters is the memory around the buffer. In the last case 1e30 fits a
        // float but its square does not, so infinities can arise on the way.
        s.Draw();
        EXPECT_TRUE(s.target.GuardsIntact());
    }
    // The loop above would also pass if nothing were drawn. This case requires pixels on the left
    // half and none in the last column.
    Scene s;
    VectorSet(s.entity.origin, 0, -70, 0);
    ASSERT_TRUE(s.Draw());
    EXPECT_GT(s.target.DrawnCount(), 100);
    for (int y = 0; y < Scene::kH; y++)
        EXPECT_FALSE(s.target.Drawn(Scene::kW - 1, y)) << "the model lies in the left half";
}

TEST(FlexModelDraw, NearDepthDrawsOverWhatLiesFurtherThanAThirdOfTheModelsDistance)
{
    Scene s;
    for (int y = 0; y < Scene::kH; y++)
        for (int x = 0; x < Scene::kW; x++)
            s.target.Depth(x, y) = int16_t(32768.0 / 60);  // a wall 60 units from the eye, nearer than the model
    // The call reports success although no pixel passes: it tells that the model was processed,
    // not that it can be seen. A wall at 60 units has depth 32768 / 60 = 546, while the model at
    // 90 has about 364 and loses.
    ASSERT_TRUE(s.Draw());
    EXPECT_EQ(s.target.DrawnCount(), 0);
    // With this flag the model's depth counts as if it stood at a third of its distance. At 90
    // units that is 30, so about 1092, which wins against the wall's 546.
    s.entity.flags = RF_NEAR_DEPTH;
    ASSERT_TRUE(s.Draw());
    EXPECT_GT(s.target.DrawnCount(), 500);
}

TEST(FlexModelDraw, CompressedModelsAreLitAndDrawnLikeTheirPlainForm)
{
    // Compressed frames have no per-frame normals; the light comes from the normals block.
    forge::FlexModel src = forge::DemoCreatureModel(12, 12);
    fmodel_s         plain, packed;
    std::string      error;
    ASSERT_TRUE(FM_LoadModel("plain", FmFile(src).Bytes(), plain, error)) << error;
    src.compressed = true;
    ASSERT_TRUE(FM_LoadModel("packed", FmFile(src).Bytes(), packed, error)) << error;
    // Makes sure that the second model took the compressed path. Had it been loaded as plain
    // frames, the comparison would set the same code against itself.
    ASSERT_TRUE(packed.frames.empty());

    nvtest::FmTestSkin skin{forge::DemoCreatureSkin()};
    const fmskin_s    *skins[1] = {&skin.skin};
    vec3_t             eye = {120, 0, 26};
    fmview_s           view = nvtest::ViewFrom(eye, 180, 160, 120);
    // A light that leaves room for the shading term.
    view.light_point = [](const vec3_t, vec3_t c, void *) { VectorSet(c, 0.15f, 0.15f, 0.15f); };
    FmTarget   a(160, 120), b(160, 120);
    fmentity_s ea, eb;
    ea.angles[PITCH] = eb.angles[PITCH] = -0.8f;  // so the first vertex's normal meets the light
    ASSERT_TRUE(RSW_R_DrawFlexModel(a.fb, a.zb, view, plain, {skins, 1}, ea));
    ASSERT_TRUE(RSW_R_DrawFlexModel(b.fb, b.zb, view, packed, {skins, 1}, eb));
    int differ = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++)
            differ += a.Pixel(x, y) != b.Pixel(x, y);
    EXPECT_GT(a.DrawnCount(), 500);
    // A few pixels may differ from rounding, up to one in fifty: with 1000 pixels drawn, fewer
    // than 20. The check before it makes sure that there is a picture to compare.
    EXPECT_LT(differ, a.DrawnCount() / 50);
    FM_FreeModel(plain);
    FM_FreeModel(packed);
}

// ---------------------------------------------------------------------------
// Single triangles

struct TriScene {
    FmTarget           target{64, 48};
    nvtest::FmTestSkin skin{forge::DemoCreatureSkin()};
    fmpolyset_s        ps{};

    TriScene()
    {
        ps.fb = target.fb;
        ps.zb = target.zb;
        R_PolysetSetSkin(ps, skin.skin);
        ps.d_pdrawspans = R_PolysetDrawSpans8_Opaque_16;
        ps.alpha_mult_plus = 255;
        ps.left = 0;
        ps.top = 0;
        // The bounds are inclusive, so a 64x48 target ends at column 63 and row 47.
        ps.right = 63;
        ps.bottom = 47;
        ps.depth_scale = 2147483648.0f;
    }
    // Each corner gets the same texel, (8, 8) in 16.16 fixed point, and the same depth. The
    // triangle then has no gradients, and the tests look at its shape alone.
    static modelvert_s V(int u, int v)
    {
        modelvert_s m{};
        m.u = u;
        m.v = v;
        m.s = 8 << 16;
        m.t = 8 << 16;
        m.zi = 1 << 28;
        return m;
    }
};

TEST(ModelTriangles, ClockwiseOnScreenIsDrawnAndTheOtherWindingIsNot)
{
    TriScene a;
    // The slanted edge runs where x + y is 50. Pixel (30, 30) with its sum of 60 is outside, and
    // about 30 * 30 / 2 = 450 pixels are expected, give or take a tenth.
    R_DrawTriangle(a.ps, TriScene::V(10, 10), TriScene::V(40, 10), TriScene::V(10, 40));
    // Spans run from the left edge up to, not over, the right edge.
    EXPECT_TRUE(a.target.Drawn(11, 11));
    EXPECT_TRUE(a.target.Drawn(10, 10));
    EXPECT_FALSE(a.target.Drawn(40, 10));
    EXPECT_FALSE(a.target.Drawn(30, 30));
    EXPECT_NEAR(a.target.DrawnCount(), 30 * 30 / 2, 45);
    TriScene b;
    // The same corners with the last two exchanged. Only the winding differs, so an empty picture
    // shows that back faces are dropped.
    R_DrawTriangle(b.ps, TriScene::V(10, 10), TriScene::V(10, 40), TriScene::V(40, 10));
    EXPECT_EQ(b.target.DrawnCount(), 0);
}

TEST(ModelTriangles, AnEdgeOfOneScanLineDrawsOneRow)
{
    TriScene s;
    R_DrawTriangle(s.ps, TriScene::V(5, 20), TriScene::V(30, 20), TriScene::V(5, 21));
    int rows = 0;
    for (int y = 0; y < 48; y++) {
        bool any = false;
        for (int x = 0; x < 64; x++)
            any = any || s.target.Drawn(x, y);
        rows += any;
    }
    EXPECT_EQ(rows, 1);
}

TEST(ModelTriangles, TwoTrianglesCutByTheLeftEdgeLeaveNoGapAlongTheirSharedEdge)
{
    TriScene    s;
    // The four corners form a rectangle from x -30 to 40, drawn as two triangles that share the
    // diagonal from a to c. The left edge of the screen cuts that diagonal in both.
    modelvert_s a = TriScene::V(-30, 5), b = TriScene::V(40, 5), c = TriScene::V(40, 40), d = TriScene::V(-30, 40);
    // The corners are given as finished screen positions and do not pass through the projection
    // that would set the flags. The clipper goes by the flags, so they are set by hand on the two
    // corners left of the screen.
    for (modelvert_s *v : {&a, &d})
        v->flags = ALIAS_LEFT_CLIP;
    R_AliasClipTriangle(s.ps, a, b, c);
    R_AliasClipTriangle(s.ps, a, c, d);
    EXPECT_TRUE(s.target.GuardsIntact());
    // The tested rows and columns keep a small margin inside the rectangle, so rounding on its
    // outer edges does not matter and a hole can come from the cut diagonal alone.
    for (int y = 6; y < 39; y++)
        for (int x = 0; x < 39; x++)
            EXPECT_TRUE(s.target.Drawn(x, y)) << x << "," << y;
}

TEST(ModelTriangles, ATriangleCrossingTheNearLimitIsCutThere)
{
    TriScene    s;
    modelvert_s v[3];
    // Two corners are 50 units away and the third is 1 unit from the eye, short of the near limit,
    // so both edges leading to it have to be cut.
    float       view[3][3] = {{-20, -10, 50}, {20, -10, 50}, {0, 10, 1}};
    for (int i = 0; i < 3; i++) {
        v[i] = {};
        for (int k = 0; k < 3; k++)
            v[i].view[k] = view[i][k];
        // The projection values must be in place before a corner is projected. With them a corner
        // at x -20 and depth 50 lands at -20 / 50 * 32 + 31.5 = 18.7, well inside the 64 columns.
        s.ps.xscale = 32;
        s.ps.yscale = 32;
        s.ps.xcenter = 31.5f;
        s.ps.ycenter = 23.5f;
        // A corner before the near limit is flagged and not projected, since dividing by so small
        // a depth gives no usable screen position. The clipper works from its view coordinates and
        // replaces it with points on the limit.
        if (view[i][2] < ALIAS_Z_CLIP_PLANE)
            v[i].flags = ALIAS_Z_CLIP;
        else
            R_FMProjectAndClipTestFinalVert(s.ps, v[i]);
    }
    R_AliasClipTriangle(s.ps, v[0], v[1], v[2]);
    EXPECT_GT(s.target.DrawnCount(), 100);
    EXPECT_TRUE(s.target.GuardsIntact());
}

TEST(ModelTriangles, SpansThatWouldStepOutsideTheSkinAreNotDrawn)
{
    TriScene    s;
    modelvert_s a = TriScene::V(10, 10), b = TriScene::V(40, 10), c = TriScene::V(10, 40);
    // From corner a to b, t climbs from row 8 to row 4000 over 30 pixels, about 133 rows with each
    // pixel.
    b.t = 4000 << 16;  // rows far past the skin
    R_DrawTriangle(s.ps, a, b, c);
    EXPECT_EQ(s.target.DrawnCount(), 0);
}

// ---------------------------------------------------------------------------
// Model triangles through the chosen set

struct OneColourSkin {
    std::vector<uint8_t>      texels;
    std::array<uint32_t, 256> palette{};
    fmskin_s                  skin{};
    // A width x height skin of index 1, followed in memory by index 2.
    OneColourSkin(int width, int height, uint32_t colour, uint32_t beyond) : texels(size_t(width * height) + 256, 2)
    {
        // The buffer starts out filled with index 2 and is 256 bytes longer than the skin.
        // Overwriting the skin's own part with index 1 leaves the 2s behind it, so a read past the
        // end shows as the second colour instead of touching foreign memory.
        std::fill(texels.begin(), texels.begin() + width * height, uint8_t(1));
        palette[1] = colour;
        palette[2] = beyond;
        // The skin points into this object's own texels and palette, so it is valid as long as the
        // object lives and stays where it is.
        skin = {texels.data(), palette.data(), width, height, false};
    }
};

// Takes s and t in 16.16 fixed point, so 8 << 16 is texel 8. The depth is the same for each
// corner, which keeps it out of these tests.
modelvert_s Vert(int u, int v, int s, int t)
{
    modelvert_s m{};
    m.u = u;
    m.v = v;
    m.s = s;
    m.t = t;
    m.zi = 1 << 28;
    return m;
}

// A full-alpha polygon set over the whole 64x48 target.
fmpolyset_s PolysetOver(nvtest::FmTarget &target, const fmskin_s *skin, polysetdrawspans_t spans)
{
    // Zeroing also sets the left and top bounds to 0. The set keeps pointers into the target and
    // the skin, so both must outlive it.
    fmpolyset_s ps{};
    ps.fb = target.fb;
    ps.zb = target.zb;
    R_PolysetSetSkin(ps, *skin);
    ps.d_pdrawspans = spans;
    ps.alpha_mult_plus = 255;
    ps.right = 63;
    ps.bottom = 47;
    return ps;
}

TEST(ModelSpans, TrianglesDrawWithTheSetChosenAtTheFrameStart)
{
    // The white each set produces tells which one did the drawing. The plain 5-6-5 white 0xF7BE is
    // red 30, green 61 and blue 30, a little short of the full 31, 63 and 31 that the MMX set
    // reaches as 0xFFFF. In 5-5-5 the plain 0x7BDE is 30 in each channel against 0x7FFF.
    struct Case {
        bool     mmx, is565;
        uint16_t white;
    };
    for (const Case &c :
         {Case{false, true, 0xF7BE}, Case{true, true, 0xFFFF}, Case{false, false, 0x7BDE}, Case{true, false, 0x7FFF}}) {
        SCOPED_TRACE(std::string((c.mmx ? "MMX" : "plain")) + (c.is565 ? " 5-6-5" : " 5-5-5"));
        nvtest::FmTarget target(64, 48, c.is565);
        // The choice is made before the triangle is drawn and reaches it through shared state: the
        // polygon set below names the same span function in all four cases.
        SetupSpanRoutines(c.mmx, c.is565);
        OneColourSkin skin(16, 16, 0xFFFFFF, 0xFF0000);
        fmpolyset_s   ps = PolysetOver(target, &skin.skin, R_PolysetDrawSpans8_Opaque_16);
        R_DrawTriangle(ps, Vert(10, 10, 0, 0), Vert(40, 10, 8 << 16, 0), Vert(10, 40, 0, 8 << 16));
        EXPECT_GT(target.DrawnCount(), 300);
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++)
                if (target.Drawn(x, y)) {
                    ASSERT_EQ(target.Pixel(x, y), c.white) << x << "," << y;
                }
        EXPECT_TRUE(target.GuardsIntact());
    }
}

// Along a row s runs past the skin's width while t falls a row: both ends of
// the span lie in the skin, but the pixels between would read past its end.
TEST(ModelSpans, SpansWhoseMiddleWouldLeaveTheSkinAreNotDrawn)
{
    for (bool mmx : {false, true}) {
        SCOPED_TRACE(mmx ? "MMX" : "plain");
        nvtest::FmTarget target(64, 48, true);
        SetupSpanRoutines(mmx, true);
        OneColourSkin skin(16, 3, 0xFFFFFF, 0xFF0000);
        fmpolyset_s   ps = PolysetOver(target, &skin.skin, R_PolysetDrawSpans8_Opaque_16);
        // The skin holds 16 * 3 = 48 texels. The longest row starts at row 2, texel 32, and would
        // end at row 1, s 30, texel 46, both inside. In between, t stays in row 2 until s is about
        // 27, which is texel 59 and past the end.
        const int     t0 = int(2.999 * 65536), t1 = int(1.9 * 65536);
        R_DrawTriangle(ps, Vert(10, 10, 0, t0), Vert(40, 10, 30 << 16, t1), Vert(10, 40, 0, t0));
        int inside = 0, beyond = 0;
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++) {
                // white has blue, the red beyond the skin has none
                inside += target.Drawn(x, y) && (target.Pixel(x, y) & 0x1F) != 0;
                beyond += target.Drawn(x, y) && (target.Pixel(x, y) & 0x1F) == 0;
            }
        // s advances one texel with each pixel, so rows of up to 16 pixels stay within row 2 of
        // the skin. These lie near the triangle's lower tip, and refusing them too would be wrong.
        EXPECT_GT(inside, 50) << "the short rows stay in the skin and are drawn";
        EXPECT_EQ(beyond, 0) << "texels past the skin were read";
    }
}

// An additive model reads palette indexes; a 32-bit skin has no palette.
TEST(ModelSpans, AnAdditiveModelWithAThirtyTwoBitSkinDrawsNothing)
{
    nvtest::FmTarget      target(64, 48, true);
    std::vector<uint32_t> texels(16 * 16, 0xFFFFFFFF);
    // The texels are passed as bytes, and the last flag says that each takes four. The palette is
    // null, so the additive set must give up before it looks up a colour.
    fmskin_s              skin{reinterpret_cast<const uint8_t *>(texels.data()), nullptr, 16, 16, true};
    fmpolyset_s           ps = PolysetOver(target, &skin, R_PolysetDrawSpans8_added_16);
    R_DrawTriangle(ps, Vert(10, 10, 0, 0), Vert(40, 10, 8 << 16, 0), Vert(10, 40, 0, 8 << 16));
    EXPECT_EQ(target.DrawnCount(), 0);
    ps.d_pdrawspans = R_PolysetDrawSpans8_mult_map_16;  // the same skin drawn as what it is
    // The same triangle and skin now have to appear. This shows that the empty picture above came
    // from the pairing of set and skin and not from the geometry.
    R_DrawTriangle(ps, Vert(10, 10, 0, 0), Vert(40, 10, 8 << 16, 0), Vert(10, 40, 0, 8 << 16));
    EXPECT_GT(target.DrawnCount(), 300);
}

}  // namespace
