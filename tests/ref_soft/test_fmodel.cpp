// The flexible model loader: forged models load whole, blocks are found
// without regard to case, texture positions follow the skin picture, and
// every damaged model is refused with an error naming the file.
#include "support/engine_fixture.h"
#include "support/fm_fixture.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

using nvtest::FmFile;

// Runs the loader in memory under a fixed path, so tests can look for that path in the error text.
// The size callback and its context default to null, which lets a test load with no skin picture
// to measure; only the texture position test passes one.
bool Load(const std::vector<uint8_t> &bytes, fmodel_s &m, std::string &error, fmskinsize_fn size = nullptr,
          void *ctx = nullptr)
{
    return FM_LoadModel("models/test/tris.fm", bytes, m, error, size, ctx);
}

// Checks the loaded counts against the forged source rather than against constants where it can,
// so a change to the demo move list carries through to the expected frame count.
TEST(FlexModelLoader, ForgedPlayerModelLoadsWithTheNodesSkeletonAndFramesThePlayerUses)
{
    forge::FlexModel src = forge::DemoPlayerModel();
    FmFile           file(src);
    fmodel_s         m;
    std::string      error;
    ASSERT_TRUE(FM_LoadModel("players/male/tris.fm", file.Bytes(), m, error)) << error;

    int frames = 0;
    // The moves are laid end to end in the model, so the sum of their lengths is the frame total.
    // The skeleton must supply one joint entry for each of those frames too.
    for (const auto &move : forge::DemoPlayerMoves())
        frames += move.frames;
    EXPECT_EQ(m.num_frames, frames);
    EXPECT_EQ(m.num_mesh_nodes, 16);
    EXPECT_EQ(m.skeleton_kind, 5);
    // Just the sign is checked here, because the slot number depends on what else holds clusters
    // in the shared table.
    EXPECT_GE(m.root_cluster, 0);
    EXPECT_EQ(int(m.frame_joints.size()), frames);
    EXPECT_EQ(m.reference_kind, 0);
    // The source vertex list also holds the reference points, three vertices to each of the seven
    // points of kind 0, so 21 vertices come off the drawn count.
    EXPECT_EQ(m.num_xyz, int(src.frames[0].verts.size()) - 3 * 7) << "reference points are not drawn";
    EXPECT_EQ(m.num_skins, 3);
    EXPECT_EQ(m.skin_names[0], "players/male/corvus.m8");
    // Each node holds exactly the triangles the forge gave it.
    for (int n = 0; n < 16; n++)
        EXPECT_EQ(m.mesh_nodes[size_t(n)].tris.size(), src.mesh_nodes[size_t(n)].size()) << "node " << n;
    FM_FreeModel(m);
}

TEST(FlexModelLoader, FrameVerticesComeBackWithinTheirQuantisationStep)
{
    forge::FlexModel src = forge::DemoPlayerModel();
    fmodel_s         m;
    std::string      error;
    ASSERT_TRUE(Load(FmFile(src).Bytes(), m, error)) << error;
    // Sampling three frames spread over the model and every seventh vertex keeps the test quick
    // while still catching a wrong frame stride, which would show up in the later frames.
    for (int f : {0, 100, 1767}) {
        const fmframe_s &fr = m.frames[size_t(f)];
        for (int i = 0; i < m.num_xyz; i += 7) {
            for (int c = 0; c < 3; c++) {
                // Undoes the quantisation: stored component times the frame's scale for that axis,
                // plus the frame's translation.
                float got = m.FrameVerts(f)[i].v[c] * fr.scale[c] + fr.translate[c];
                // Rounding to the nearest step can be off by half a step, and the extra 0.01
                // absorbs float error. With a scale of 0.1 the allowed difference is 0.051.
                EXPECT_NEAR(got, src.frames[size_t(f)].verts[size_t(i)][size_t(c)], fr.scale[c] * 0.51f)
                    << "frame " << f << " vertex " << i;
            }
        }
    }
    FM_FreeModel(m);
}

TEST(FlexModelLoader, CompressedFramesLoadIntoGroups)
{
    forge::FlexModel src = nvtest::SmallModel();
    src.compressed = true;
    fmodel_s    m;
    std::string error;
    ASSERT_TRUE(Load(FmFile(src).Bytes(), m, error)) << error;
    // A compressed model leaves the plain frame list empty and fills the groups instead, so code
    // that reads frames has to check which form it was given. The normals still cover the
    // reference vertices, as their count matches the full source list.
    EXPECT_TRUE(m.frames.empty());
    EXPECT_EQ(m.comp_groups.size(), 4u);
    EXPECT_EQ(m.normals.size(), src.frames[0].verts.size());
    FM_FreeModel(m);
}

TEST(FlexModelLoader, BlockNamesMatchWithoutRegardToCaseAndUnknownBlocksAreSkipped)
{
    FmFile file(nvtest::SmallModel());
    file.Find("header")->name = "HEADER";
    file.Find("tris")->name = "Tris";
    // Both extra blocks go in at index 1, since a model must begin with its header. The second
    // insert pushes the first along, giving header, glcmds, mystery and then the rest. The glcmds
    // block has an odd version and just four bytes, yet it must not cause a refusal.
    file.blocks.insert(file.blocks.begin() + 1, {"mystery", 7, {1, 2, 3}});
    file.blocks.insert(file.blocks.begin() + 1, {"glcmds", 99, {1, 2, 3, 4}});
    nvtest::Capture cap;
    fmodel_s        m;
    std::string     error;
    ASSERT_TRUE(Load(file.Bytes(), m, error)) << error;
    EXPECT_NE(cap.Text().find("unknown block mystery"), std::string::npos);
    EXPECT_EQ(m.num_tris, 4);
    FM_FreeModel(m);
}

TEST(FlexModelLoader, ReferencesAsVerticesLeaveTheDrawnCount)
{
    // The small model has 23 vertices in all: 8 drawn ones at 0 to 7, then 15 reference vertices
    // at 8 to 22. The damage cases further down rely on these numbers.
    fmodel_s    m;
    std::string error;
    ASSERT_TRUE(Load(FmFile(nvtest::SmallModel()).Bytes(), m, error)) << error;
    EXPECT_EQ(m.reference_kind, 1);
    EXPECT_EQ(m.num_xyz, 8) << "kind 1 has 5 points: 15 vertices leave the drawn count";
    FM_FreeModel(m);
}

TEST(FlexModelLoader, SkeletonAndReferencesOfAnotherVersionAreSkippedNotRefused)
{
    FmFile file(nvtest::SmallModel());
    // A wrong version on these two blocks costs the model its skeleton and references but not the
    // load, unlike a wrong header version. Kind -1 marks the part as absent, and the message gives
    // the expected version first, then the one found.
    file.Find("skeleton")->version = 2;
    file.Find("references")->version = 3;
    nvtest::Capture cap;
    fmodel_s        m;
    std::string     error;
    ASSERT_TRUE(Load(file.Bytes(), m, error)) << error;
    EXPECT_EQ(m.skeleton_kind, -1);
    EXPECT_EQ(m.reference_kind, -1);
    std::string text = cap.Text();
    EXPECT_NE(text.find("invalid SKELETON version for block skeleton: 1 != 2"), std::string::npos) << text;
    EXPECT_NE(text.find("invalid REFERENCES version for block references: 1 != 3"), std::string::npos) << text;
    FM_FreeModel(m);
}

// Stands in for the skin lookup: it reports 128 by 128 whatever the name, so the scaling can be
// tested without a picture on disk.
bool PictureOf128(const char *, int *w, int *h, void *)
{
    *w = *h = 128;
    return true;
}

TEST(FlexModelLoader, TexturePositionsFollowTheSkinPictureAndAZeroSkinSizeLeavesThem)
{
    FmFile file(nvtest::SmallModel());
    file.Find("header")->SetInt(0, 64);
    file.Find("header")->SetInt(4, 64);
    // A texture position is two shorts, so byte offsets 4 and 6 are s and t of position 1.
    file.Find("st coord")->SetShort(4, 32);
    file.Find("st coord")->SetShort(6, 16);
    fmodel_s    m;
    std::string error;
    ASSERT_TRUE(Load(file.Bytes(), m, error, PictureOf128)) << error;
    // Positions scale by picture size over header skin size: 32 * 128 / 64 = 64 and 16 * 128 / 64
    // = 32.
    EXPECT_EQ(m.st[1].s, 64);
    EXPECT_EQ(m.st[1].t, 32);
    FM_FreeModel(m);

    // A header skin size of zero would be the divisor in that scaling, so the loader must leave
    // the positions at 32 and 16 even though the callback reports a picture.
    file.Find("header")->SetInt(0, 0);
    file.Find("header")->SetInt(4, 0);
    ASSERT_TRUE(Load(file.Bytes(), m, error, PictureOf128)) << error;
    EXPECT_EQ(m.st[1].s, 32);
    EXPECT_EQ(m.st[1].t, 16);
    FM_FreeModel(m);
}

// Clusters live in one global table, and a model owns a run of slots from its root_cluster until
// FM_FreeModel. This is why the tests here free what they load: a leftover model would shift the
// root slots expected below.
TEST(FlexModelLoader, ModelsOfOneSkeletonKindTakeConsecutiveClustersAndGiveThemBack)
{
    forge::FlexModel src = nvtest::SmallModel();
    src.skeleton_kind = 0;
    src.cluster_verts = {{0, 1}, {2, 3}, {4}};
    // The joint count has to agree with the cluster count, so each frame's joints are padded to
    // three with copies of the first.
    for (auto &j : src.joints)
        j.resize(3, j[0]);
    auto        bytes = FmFile(src).Bytes();
    fmodel_s    a, b;
    std::string error;
    ASSERT_TRUE(Load(bytes, a, error)) << error;
    ASSERT_TRUE(Load(bytes, b, error)) << error;
    EXPECT_EQ(a.root_cluster, 0);
    // The first model fills slots 0 to 2, so the next run begins at 3.
    EXPECT_EQ(b.root_cluster, 3);
    // The root's list gathers all three clusters, 2 + 2 + 1 = 5 vertices, while slot 2 keeps just
    // its own single vertex.
    EXPECT_EQ(SkeletalClusters[0].num_verts, 5) << "cluster 0 lists every cluster's vertices";
    EXPECT_EQ(SkeletalClusters[2].num_verts, 1);
    FM_FreeModel(a);
    EXPECT_EQ(SkeletalClusters[0].in_use, 0);
    fmodel_s c;
    ASSERT_TRUE(Load(bytes, c, error)) << error;
    // The freed run of three slots is taken again, although the second model still holds slots 3
    // to 5.
    EXPECT_EQ(c.root_cluster, 0);
    FM_FreeModel(b);
    FM_FreeModel(c);
}

// One way to break a good model: a label for the trace, an edit made to the blocks before they are
// turned into bytes, and text the refusal must contain.
struct DamageCase {
    const char                   *what;
    std::function<void(FmFile &)> damage;
    const char                   *error;  // a part of the message
};

// Offsets are bytes into a block's data. Index cases sit on the first bad value: vertex 23 of 23,
// texture position 4 of 4. The tris block is 48 bytes for 4 triangles, 12 each, with vertex
// indices from offset 0 and texture indices from offset 6. In the skeleton block, offset 0 is the
// kind, 4 the cluster count, 8 the first cluster's size and 12 its first vertex.
const DamageCase kDamaged[] = {
    {"2049 vertices", [](FmFile &f) { f.Find("header")->SetInt(16, 2049); }, "has too many vertices"},
    {"no vertices", [](FmFile &f) { f.Find("header")->SetInt(16, 0); }, "has no vertices"},
    {"a skin 481 texels high", [](FmFile &f) { f.Find("header")->SetInt(4, 481); }, "has a skin taller than 480"},
    {"65 skins", [](FmFile &f) { f.Find("header")->SetInt(12, 65); }, "has 65 skins"},
    {"no texture positions", [](FmFile &f) { f.Find("header")->SetInt(20, 0); }, "has no st vertices"},
    {"no triangles", [](FmFile &f) { f.Find("header")->SetInt(24, 0); }, "has no triangles"},
    {"no frames", [](FmFile &f) { f.Find("header")->SetInt(32, 0); }, "has no frames"},
    {"17 mesh nodes", [](FmFile &f) { f.Find("header")->SetInt(36, 17); }, "17 mesh nodes"},
    {"a frame size that is not the vertex count's", [](FmFile &f) { f.Find("header")->SetInt(8, 48); },
     "frame size of 48"},
    {"a header of another version", [](FmFile &f) { f.Find("header")->version = 3; },
     "invalid HEADER version for block header: 2 != 3"},
    {"a triangle on a vertex past the end", [](FmFile &f) { f.Find("tris")->SetShort(0, 23); }, "with vertex 23"},
    {"a triangle on a reference vertex", [](FmFile &f) { f.Find("tris")->SetShort(0, 9); }, "reference vertex 9"},
    {"a negative triangle vertex", [](FmFile &f) { f.Find("tris")->SetShort(2, -1); }, "with vertex -1"},
    {"a triangle on a texture position past the end", [](FmFile &f) { f.Find("tris")->SetShort(6, 4); },
     "with st vertex 4"},
    {"a tris block of the wrong size", [](FmFile &f) { f.Find("tris")->data.pop_back(); }, "tris block of 47 bytes"},
    {"a frames block one byte short", [](FmFile &f) { f.Find("frames")->data.pop_back(); }, "frames block"},
    {"a frame scale that is not a number", [](FmFile &f) { f.Find("frames")->SetFloat(0, std::nanf("")); },
     "out of range"},
    {"a huge frame offset", [](FmFile &f) { f.Find("frames")->SetFloat(12, 1e30f); }, "out of range"},
    {"a mesh node block of the wrong size", [](FmFile &f) { f.Find("mesh nodes")->data.resize(100); },
     "mesh nodes block"},
    {"a skeleton of unknown kind", [](FmFile &f) { f.Find("skeleton")->SetInt(0, 9); }, "unknown skeleton kind 9"},
    {"clusters that do not match the kind", [](FmFile &f) { f.Find("skeleton")->SetInt(4, 2); },
     "2 clusters for a skeleton of 1 joints"},
    {"a cluster vertex past the end", [](FmFile &f) { f.Find("skeleton")->SetInt(12, 500); }, "cluster vertex 500"},
    {"a cluster on a reference vertex", [](FmFile &f) { f.Find("skeleton")->SetInt(12, 20); },
     "cluster on reference vertex 20"},
    {"a cluster larger than the model", [](FmFile &f) { f.Find("skeleton")->SetInt(8, 100000); }, "cluster 0 of"},
    {"a reference kind of 4", [](FmFile &f) { f.Find("references")->SetInt(0, 4); }, "unknown reference kind 4"},
    {"a file cut inside a block", [](FmFile &f) { f.Find("references")->data.resize(2); }, "unknown reference kind"},
    {"no header first", [](FmFile &f) { std::swap(f.blocks[0], f.blocks[1]); }, "does not begin with a header"},
    {"two headers", [](FmFile &f) { f.blocks.insert(f.blocks.begin() + 1, f.blocks[0]); }, "second header"},
    {"no texture positions block", [](FmFile &f) { f.Remove("st coord"); }, "no st coord block"},
    {"no frame data", [](FmFile &f) { f.Remove("frames"); }, "no frame data"},
};

TEST(FlexModelLoader, EveryDamagedModelIsRefusedWithAnErrorNamingTheFile)
{
    for (const DamageCase &c : kDamaged) {
        SCOPED_TRACE(c.what);
        // A new file for each case keeps one damage from hiding behind another.
        FmFile file(nvtest::SmallModel());
        c.damage(file);
        fmodel_s    m;
        std::string error;
        EXPECT_FALSE(Load(file.Bytes(), m, error));
        EXPECT_NE(error.find("models/test/tris.fm"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(m.num_xyz, 0) << "a refused model is left empty";
    }
    // Some cases fail late, after other blocks have been read, so this catches a refusal that
    // leaves table slots taken. It also depends on earlier tests in the same process having freed
    // their models.
    for (int i = 0; i < MAX_SKELETAL_CLUSTERS; i++)
        EXPECT_EQ(SkeletalClusters[i].in_use, 0) << "a refused model keeps no clusters: " << i;
}

TEST(FlexModelLoader, CompressedGroupsAreHeldToTheirFrames)
{
    // Groups number 0 to 3, so 4 is the first index past the end. The last two cases edit the same
    // field to reach different checks: 1000 components is refused as a bad count, while 40 is
    // accepted as a count but needs more data than the block has.
    const DamageCase cases[] = {
        {"no groups", [](FmFile &f) { f.Find("comp data")->SetInt(0, 0); }, "0 compressed frame groups"},
        {"a frame in a group past the end", [](FmFile &f) { f.Find("comp data")->SetInt(4, 4); },
         "compressed group 4 of 4"},
        {"a frame in a group that does not hold it", [](FmFile &f) { f.Find("comp data")->SetInt(4, 1); },
         "does not hold it"},
        {"a group with too many components", [](FmFile &f) { f.Find("comp data")->SetInt(28, 1000); },
         "bad compressed group 0"},
        {"a group running past its block", [](FmFile &f) { f.Find("comp data")->SetInt(28, 40); },
         "running past its block"},
    };
    forge::FlexModel src = nvtest::SmallModel();
    src.compressed = true;
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.what);
        FmFile file(src);
        c.damage(file);
        fmodel_s    m;
        std::string error;
        EXPECT_FALSE(Load(file.Bytes(), m, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(FlexModelLoader, TruncatedFilesAreRefusedAtEveryLength)
{
    FmFile           file(nvtest::SmallModel());
    auto             bytes = file.Bytes();
    std::set<size_t> block_ends, cuts;
    size_t           at = 0;
    // Adds up block header and data sizes to get the offset at which each block ends.
    for (const auto &b : file.blocks)
        block_ends.insert(at += FM_BLOCK_HEADER_SIZE + b.data.size());
    // Steps of 13 bytes sample the whole file (1, 14, 27 and so on) without loading it at every
    // length.
    for (size_t n = 1; n < bytes.size(); n += 13)
        cuts.insert(n);
    for (size_t end : block_ends)
        for (size_t n : {end - 1, end + 1})
            if (n < bytes.size())
                cuts.insert(n);
    for (size_t n : cuts) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        fmodel_s             m;
        std::string          error;
        // Only a cut between whole blocks may still load.
        bool loaded = Load(cut, m, error);
        // A cut exactly on a block end leaves whole blocks, so either result is accepted there; if
        // it is refused, the error must still name the file.
        if (!block_ends.count(n)) {
            EXPECT_FALSE(loaded);
        }
        if (!loaded) {
            EXPECT_NE(error.find("models/test/tris.fm"), std::string::npos) << error;
        }
        // Called after refused loads as well, so FM_FreeModel has to cope with a model that was
        // left empty.
        FM_FreeModel(m);
    }
}

// Needs a running engine, because this path reports a bad model as an engine error that throws
// abortframe_s instead of returning false with a message.
class FlexModelDrop : public nvtest::EngineTest {};

TEST_F(FlexModelDrop, ABadModelIsADropErrorNamingTheFile)
{
    StartEngine();
    FmFile file(nvtest::SmallModel());
    file.Find("header")->SetInt(16, 5000);
    fmodel_s        m;
    // The capture has to be in place before the load, since the message is printed on the way to
    // the throw and the exception itself is not examined.
    nvtest::Capture cap;
    EXPECT_THROW(RSW_Mod_LoadFlexModel("models/bad/tris.fm", file.Bytes(), m), abortframe_s);
    EXPECT_NE(cap.Text().find("model models/bad/tris.fm has too many vertices"), std::string::npos);
}

}  // namespace
