// The brush map's drawing data: the forged demo maps load with their
// textures, leaves and visibility; inline models and registration rounds;
// and a table of damaged maps, each of which drops with its reason and the
// map's name, leaves nothing behind and lets a good map load after it.
#include "support/collision_fixture.h"
#include "support/ref_data_fixture.h"

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using nvtest::RefDataTest;
using nvtest::RefErrorOf;

// A map that cannot be opened gives an empty string, not an error; the trouble then shows when the
// text is compiled or searched.
std::string Source(const std::string &name)
{
    std::ifstream in(std::string(NV_SOURCE_DIR) + "/data/maps/" + name + ".map");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A function that returns a value cannot use the ASSERT macros, so a failed compile is reported
// with its log and the test goes on with whatever was made.
forge::Bytes Compile(const std::string &name)
{
    forge::MapResult m = forge::CompileMap(Source(name), name);
    EXPECT_TRUE(m.ok) << m.Log();
    return m.bsp;
}

// The byte position of record i in a lump of fixed-size records. The tests add a field's offset to
// it in order to patch that field in place.
size_t Rec(const forge::Bytes &b, int lump, int size, int i) { return nvtest::RecordPos(b, lump, size, i); }

// Each test gets a renderer ready to draw. Load stores a compiled map under maps/ and starts a
// registration round with its bare name, as the renderer is told of a new level.
class BrushTest : public RefDataTest {
protected:
    void SetUp() override
    {
        RefDataTest::SetUp();
        StartDrawing();
    }
    void Load(const std::string &name, const forge::Bytes &bsp)
    {
        AddFile("maps/" + name + ".bsp", bsp);
        RSW_R_BeginRegistration(name.c_str());
    }
};

TEST_F(BrushTest, TheDemoMapsLoadWithTheirTexturesLeavesAndVisibility)
{
    for (const char *name : {"room", "tworooms", "arena"}) {
        SCOPED_TRACE(name);
        forge::Bytes bsp = Compile(name);
        ClearPrinted();
        Load(name, bsp);
        RSW_R_EndRegistration();
        ASSERT_NE(r_worldmodel, nullptr);
        model_s *w = r_worldmodel;
        EXPECT_EQ(w, &mod_known[0]);
        EXPECT_EQ(w->type, MODKIND_BRUSH);
        EXPECT_EQ(std::string(w->name), std::string("maps/") + name + ".bsp");
        EXPECT_GT(w->numsurfaces, 0);
        EXPECT_GT(w->numleafs, 1);
        // The first letter is left out so that the message is caught with either a capital or a
        // small c.
        EXPECT_EQ(Printed().find("an't load"), std::string::npos) << Printed();
        for (int i = 0; i < w->numtexinfo; i++) {
            const maptexinfo_s &t = w->texinfo[i];
            ASSERT_NE(t.image, nullptr);
            EXPECT_NE(t.image, r_notexture_mip) << i;
            // Images carry the number of the round that last used them. One with an older number
            // would be freed at the end of the round while the map still points at it.
            EXPECT_EQ(t.image->registration, registration_sequence);
            EXPECT_EQ(t.image->type, t.flags & TEXFLAG_WARP ? IMGKIND_WARP : IMGKIND_WALL);
            EXPECT_EQ(t.numframes, 1);
        }
        for (int i = 0; i < w->numsurfaces; i++) {
            const mapface_s &f = w->surfaces[i];
            if (f.flags & FACE_TURBULENT) {
                // Turbulent faces do not get extents from their vertices but a fixed range centred
                // on zero, from -8192 to 8192.
                EXPECT_EQ(f.extents[0], 16384);
                EXPECT_EQ(f.texturemins[1], -8192);
            } else if (!(f.flags & FACE_SKY)) {
                // Lit faces must fit a light block, and even the smallest spans one step of 16
                // texels.
                EXPECT_LE(f.extents[0], MAX_LIGHT_EXTENT);
                EXPECT_GE(f.extents[0], 16);
            }
        }
        // The player start lies in an empty leaf that sees itself.
        std::smatch m;
        std::string src = Source(name);
        // The pattern needs the origin to follow directly after the class name in the source text.
        // The raw string has its own delimiter because the pattern itself contains a parenthesis
        // followed by a quote.
        ASSERT_TRUE(
            std::regex_search(src, m, std::regex(R"re("info_player_start"\s*"origin" "(-?\d+) (-?\d+) (-?\d+)")re")));
        vec3_t     at = {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
        mapleaf_s *leaf = RSW_Mod_PointInLeaf(at, w);
        EXPECT_EQ(leaf->contents, 0);
        ASSERT_GE(leaf->cluster, 0);
        byte *row = RSW_Mod_ClusterPVS(leaf->cluster, w);
        // A row holds one bit per cluster, low bit first: cluster 10 is bit 2 of byte 1.
        EXPECT_TRUE(row[leaf->cluster >> 3] & (1 << (leaf->cluster & 7)));
        // A point outside any cluster sees everything, so that nothing is wrongly left out.
        EXPECT_EQ(RSW_Mod_ClusterPVS(-1, w)[0], 0xFF);
    }
}

TEST_F(BrushTest, InlineModelsAreFoundByNumberWithinTheMap)
{
    Load("tworooms", Compile("tworooms"));
    // Submodel 0 is the world itself, so at least two are needed for there to be an inline model.
    ASSERT_GE(r_worldmodel->numsubmodels, 2);
    model_s *one = RSW_R_RegisterModel("*1");
    EXPECT_EQ(one, &mod_inline[1]);
    EXPECT_EQ(one->firstnode, r_worldmodel->submodels[1].headnode);
    EXPECT_EQ(one->nummodelsurfaces, r_worldmodel->submodels[1].numfaces);
    // With n submodels the valid numbers are 1 to n - 1, so n is the first one past the end.
    std::string last = "*" + std::to_string(r_worldmodel->numsubmodels);
    // The others are the world's own number, trailing text, no digits, a negative number and one
    // that does not fit an int. Each must be refused without touching the inline table.
    for (const char *bad : {"*0", last.c_str(), "*1x", "*", "*-1", "*99999999999"}) {
        int kind = -1;
        EXPECT_EQ(RefErrorOf([&] { RSW_R_RegisterModel(bad); }, &kind), "bad inline model number") << bad;
        EXPECT_EQ(kind, ERR_DROP);
    }
    EXPECT_EQ(RefErrorOf([] { RSW_Mod_ForName("", false); }), "Mod_ForName: NULL name");
    std::string too_long = "models/" + std::string(60, 'a') + ".fm";
    // An unusable or missing file name gives a null model and play goes on, unlike the bad inline
    // numbers above, which drop.
    EXPECT_EQ(RSW_R_RegisterModel(too_long.c_str()), nullptr);
    EXPECT_EQ(RSW_R_RegisterModel("models/missing.fm"), nullptr);
}

TEST_F(BrushTest, RegistrationRoundsKeepReloadAndFreeWhatTheyShould)
{
    forge::Bytes arena = Compile("arena"), room = Compile("room");
    Load("arena", arena);
    RSW_R_EndRegistration();
    // The pointer is kept across the rounds below, because the image's registration number shows
    // when it is released.
    image_s *lava = R_FindImage("textures/demo/lava.m8", IMGKIND_WARP);
    int      loads = nvtest::RefFiles::Loads();
    // The same map again: nothing is read.
    Load("arena", arena);
    EXPECT_EQ(nvtest::RefFiles::Loads(), loads);
    // Asking for the world by its file name finds the loaded one in slot 0.
    EXPECT_EQ(RSW_R_RegisterModel("maps/arena.bsp"), &mod_known[0]);
    // With "flushmap" set it is read again.
    Cvar_Set("flushmap", "1");
    Load("arena", arena);
    EXPECT_GT(nvtest::RefFiles::Loads(), loads);
    Cvar_Set("flushmap", "0");
    RSW_R_EndRegistration();
    // Another map: textures only the old one used go at the end of the round.
    Load("room", room);
    // Starting a round raises the sequence but frees nothing. The old map's lava still has the
    // previous number, and images the new map shares could still be taken over.
    EXPECT_EQ(lava->registration, registration_sequence - 1);
    RSW_R_EndRegistration();
    // Ending the round releases whatever was not used in it, and a registration of 0 marks the
    // image's slot as free.
    EXPECT_EQ(lava->registration, 0);
    EXPECT_EQ(std::string(mod_known[0].name), "maps/room.bsp");
    ClearPrinted();
    RSW_Mod_Modellist_f();
    EXPECT_NE(Printed().find(": maps/room.bsp"), std::string::npos) << Printed();
    EXPECT_EQ(RSW_GetReferencedID(r_worldmodel), -1);
}

TEST_F(BrushTest, AnimationChainsEndEvenWhenTheyCycleElsewhere)
{
    forge::Bytes bsp = Compile("room");
    int          n = nvtest::LumpLen(bsp, LUMP_TEXINFO) / BSP_TEXINFO_SIZE;
    ASSERT_GE(n, 4);
    auto next = [&](int i, int to) {
        // Byte 72 of a texture info record holds the number of the next animation frame.
        nvtest::SetInt(bsp, nvtest::RecordPos(bsp, LUMP_TEXINFO, BSP_TEXINFO_SIZE, i) + 72, to);
    };
    // 1 -> 2 -> 3 -> 2: never back to 1. (A next frame of 0 means none.)
    next(1, 2), next(2, 3), next(3, 2);
    Load("room", bsp);
    // From 1 the walk meets 1, 2 and 3, and then 2 again. A count that stops only on returning to
    // its start would run for ever here.
    EXPECT_EQ(r_worldmodel->texinfo[1].numframes, 3);
    // From 2 the chain is 2, 3 and back, so two frames, and the same holds from 3.
    EXPECT_EQ(r_worldmodel->texinfo[2].numframes, 2);
    EXPECT_EQ(r_worldmodel->texinfo[3].numframes, 2);
    EXPECT_EQ(r_worldmodel->texinfo[1].next, &r_worldmodel->texinfo[2]);
    // 1 -> 2 -> 3 -> 1: three frames each.
    next(3, 1);
    // The map keeps its name, so without this the second load would reuse the first one and the
    // changed chain would never be read.
    Cvar_Set("flushmap", "1");
    Load("room", bsp);
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(r_worldmodel->texinfo[i].numframes, 3) << i;
    EXPECT_EQ(r_worldmodel->texinfo[0].next, nullptr);
    EXPECT_EQ(r_worldmodel->texinfo[0].numframes, 1);
}

TEST_F(BrushTest, LightSamplesKeepTheirBrightestComponent)
{
    forge::Bytes bsp = Compile("room");
    ASSERT_GE(nvtest::LumpLen(bsp, LUMP_LIGHTING), 6);
    size_t        at = size_t(nvtest::LumpOfs(bsp, LUMP_LIGHTING));
    // Two samples of red, green and blue. Loading keeps one byte of each, the largest: 200 from
    // the first and 30 from the second.
    const uint8_t samples[6] = {200, 200, 10, 10, 20, 30};
    std::copy(samples, samples + 6, bsp.begin() + ptrdiff_t(at));
    Load("room", bsp);
    EXPECT_EQ(r_worldmodel->lightdata[0], 200);
    EXPECT_EQ(r_worldmodel->lightdata[1], 30);
}

TEST_F(BrushTest, TextureNamesThatFillTheirFieldAreReadWithinIt)
{
    forge::Bytes bsp = Compile("room");
    size_t       at = Rec(bsp, LUMP_TEXINFO, BSP_TEXINFO_SIZE, 0) + BSP_TEXNAME_OFFSET;
    std::fill_n(bsp.begin() + ptrdiff_t(at), BSP_TEXNAME_SIZE, 'q');  // no terminating zero
    ClearPrinted();
    Load("room", bsp);
    EXPECT_EQ(r_worldmodel->texinfo[0].image, r_notexture_mip);
    // The printed path must hold exactly as many letters as the field. A longer one would show
    // that the reader had run on into the next field.
    EXPECT_NE(Printed().find("Can't load textures/" + std::string(BSP_TEXNAME_SIZE, 'q') + ".m8"), std::string::npos)
        << Printed();
}

TEST(Visibility, RunsOfZerosAreCutAtTheRowAndShortDataLeavesTheRestVisible)
{
    struct Case {
        const char          *what;
        std::vector<uint8_t> data;
        std::vector<uint8_t> row;  // 48 clusters: 6 bytes
    };
    // A non-zero byte is copied as it is, and a zero is followed by the number of zero bytes it
    // stands for. So 5, 0, 3, 7, 9 unpacks to 5, three zeros, 7 and 9. The row is then full, and
    // the 1 after it is ignored. Missing data becomes 0xFF because drawing too much is harmless,
    // while hiding a visible cluster is not.
    const Case cases[] = {
        {"a run in the middle", {5, 0, 3, 7, 9, 1}, {5, 0, 0, 0, 7, 9}},
        {"a run past the row", {1, 0, 250}, {1, 0, 0, 0, 0, 0}},
        {"data that ends early", {4, 4}, {4, 4, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a zero without its count", {8, 0}, {8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model_s m{};
        m.numclusters = 48;
        // A copy, because the model's pointer to its data is not const while the case is.
        std::vector<uint8_t> data = c.data;
        m.visdata = data.data();
        // The size is what lets the unpacking stop at the end of the data and not merely at the
        // end of the row.
        m.vissize = int(data.size());
        byte *row = RSW_Mod_DecompressVis(data.data(), &m);
        EXPECT_EQ(std::vector<uint8_t>(row, row + 6), c.row);
    }
}

// One way to spoil a good map: change edits the bytes in place, and message is a part of the
// reason that must be given.
struct Damage {
    const char                         *what;
    std::function<void(forge::Bytes &)> change;
    const char                         *message;
};

TEST_F(BrushTest, DamagedMapsDropWithTheirNameAndLeaveNothingBehind)
{
    using nvtest::SetInt;
    using nvtest::SetShort;
    const forge::Bytes good = Compile("room");
    // The numbers added to a record's position are field offsets. In a face the plane is at 0, the
    // first edge at 4, the edge count at 8, the texture info at 10 and the light offset at 16. In
    // a node the plane is at 0 and the children at 4 and 8. A negative child names a leaf, counted
    // from -1, so -100000 is leaf 99999. The pattern 0x7FC00000 is a float that is not a number.
    const Damage       cases[] = {
              {"wrong version", [](forge::Bytes &b) { SetInt(b, 4, 37); }, "wrong version number (37 should be 38)"},
              {"header cut short", [](forge::Bytes &b) { b.resize(20); }, "too short for its header"},
              {"unknown identification", [](forge::Bytes &b) { b[0] = 'X'; }, "unknown fileid"},
              {"a lump past the end", [](forge::Bytes &b) { nvtest::SetLump(b, LUMP_FACES, int(b.size()) - 10, 40); },
               "lump 6 of maps/bad.bsp lies outside the file"},
              {"a lump at a negative offset", [](forge::Bytes &b) { nvtest::SetLump(b, LUMP_EDGES, -4, 8); },
               "lies outside the file"},
              {"faces of a funny size",
               [](forge::Bytes &b) {
             // One byte less, so the length is no longer a multiple of the 20 bytes a face takes.
             nvtest::SetLump(b, LUMP_FACES, nvtest::LumpOfs(b, LUMP_FACES), nvtest::LumpLen(b, LUMP_FACES) - 1);
         },
               "funny lump size in maps/bad.bsp"},
              {"a vertex that is no number", [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_VERTEXES, 12, 0), 0x7FC00000); },
               "not a number"},
              {"an edge with a bad vertex", [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_EDGES, 4, 1), 65535); },
               "has a bad vertex"},
              {"a surface edge past the edges", [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_SURFEDGES, 4, 0), 1 << 30); },
               "bad edge number"},
              {"a surface edge of the lowest int",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_SURFEDGES, 4, 0), INT32_MIN); }, "bad edge number"},
              {"a face with a bad plane", [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_FACES, 20, 0), 65000); },
               "has a bad plane"},
              {"a face with two edges", [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_FACES, 20, 0) + 8, 2); },
               "has 2 edges"},
              {"a face with more edges than the clip buffer",
               [](forge::Bytes &b) {
             // The first edge is moved to the start of the list, so that 65 edges do not also run
             // past its end and the count itself is what gets refused.
             SetInt(b, Rec(b, LUMP_FACES, 20, 0) + 4, 0);
             SetShort(b, Rec(b, LUMP_FACES, 20, 0) + 8, MAX_FACE_EDGES + 1);
         },
               "has 65 edges (at most 64)"},
              {"a face whose edges run past the list",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_FACES, 20, 0) + 4, nvtest::LumpLen(b, LUMP_SURFEDGES) / 4 - 2); },
               "bad surface edges"},
              {"a face with a bad texture info", [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_FACES, 20, 0) + 10, 9999); },
               "bad texture info"},
              {"light samples past the lump",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_FACES, 20, 0) + 16, nvtest::LumpLen(b, LUMP_LIGHTING)); },
               "light samples outside the lump"},
              {"light samples at a negative offset", [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_FACES, 20, 0) + 16, -7); },
               "light samples outside the lump"},
              {"extents wider than a light block",
               [](forge::Bytes &b) {
             // Every texture info gets the axis (10, 10, 10), ten texels per unit in each
             // direction, so the face that is checked comes out too wide whichever texture it
             // uses.
             for (int i = 0; i < nvtest::LumpLen(b, LUMP_TEXINFO) / BSP_TEXINFO_SIZE; i++)
                 for (int k = 0; k < 3; k++)
                     SetInt(b, Rec(b, LUMP_TEXINFO, BSP_TEXINFO_SIZE, i) + 4 * k, 0x41200000);  // 10.0
         },
         "bad surface extents"},
              {"a texture info naming a frame past the list",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_TEXINFO, BSP_TEXINFO_SIZE, 0) + 72, 5000); }, "names frame 5000"},
              {"a leaf face past the faces", [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_LEAFFACES, 2, 0), 65535); },
               "bad surface number in maps/bad.bsp"},
              {"a leaf whose faces run past the list",
               [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_LEAFS, BSP_LEAF_SIZE, 1) + 20, 65530); }, "has bad faces"},
              {"a leaf with a bad cluster",
               [](forge::Bytes &b) { SetShort(b, Rec(b, LUMP_LEAFS, BSP_LEAF_SIZE, 1) + 4, 30000); }, "has a bad cluster"},
              {"a node with a bad plane", [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_NODES, BSP_NODE_SIZE, 0), -1); },
               "has a bad plane"},
              {"a node with a child past the nodes",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_NODES, BSP_NODE_SIZE, 0) + 4, 1 << 20); }, "has a bad child"},
              {"a node with a child past the leaves",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_NODES, BSP_NODE_SIZE, 0) + 8, -100000); }, "has a bad child"},
              {"a node that is its own child",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_NODES, BSP_NODE_SIZE, 2) + 4, 2); }, "has a bad child"},
              {"a node tree that loops", [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_NODES, BSP_NODE_SIZE, 1) + 4, 0); },
               "Mod_LoadNodes: maps/bad.bsp has a node"},
              {"a model with a bad head node",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_MODELS, BSP_MODEL_SIZE, 0) + 36, 1 << 20); },
               "Inline model 0 has bad firstnode"},
              {"a model with faces past the list",
               [](forge::Bytes &b) { SetInt(b, Rec(b, LUMP_MODELS, BSP_MODEL_SIZE, 0) + 44, 1 << 20); }, "has bad faces"},
              {"no models", [](forge::Bytes &b) { nvtest::SetLump(b, LUMP_MODELS, nvtest::LumpOfs(b, LUMP_MODELS), 0); },
               "maps/bad.bsp has 0 models"},
              {"a cluster count past the lump",
               [](forge::Bytes &b) { SetInt(b, size_t(nvtest::LumpOfs(b, LUMP_VISIBILITY)), 1 << 24); }, "bad cluster count"},
              {"a visible set outside the lump",
               [](forge::Bytes &b) { SetInt(b, size_t(nvtest::LumpOfs(b, LUMP_VISIBILITY)) + 4, 1 << 24); },
               "has its set outside the lump"},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so no damage carries over to the next one.
        forge::Bytes bad = good;
        c.change(bad);
        int         kind = -1;
        std::string error = RefErrorOf([&] { Load("bad", bad); }, &kind);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(kind, ERR_DROP);
        // The world lives in slot 0. The name there must be empty and the world pointer null, or
        // later code could go on using the refused map.
        EXPECT_EQ(mod_known[0].name[0], 0);
        EXPECT_EQ(r_worldmodel, nullptr);
        // And a good map loads after it.
        Load("room", good);
        // The failed map had taken slot 0, so the good one is read from its file again in every
        // round. That would fail if the refusal had left counts or pointers behind.
        ASSERT_NE(r_worldmodel, nullptr);
        EXPECT_GT(r_worldmodel->numsurfaces, 0);
    }
}

}  // namespace
