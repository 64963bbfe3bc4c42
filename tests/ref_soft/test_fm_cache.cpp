// Flexible models in the model cache and the frame: the forged player and
// creature register once with their skins, a round that does not register a
// model frees it with its skins and skeleton clusters, a damaged model drops
// naming its file and leaves its slot free, and the frame's entity passes
// draw flexible models from both lists against this frame's depth only, lit
// by the world at their feet.
#include "support/fm_fixture.h"
#include "support/ref_data_fixture.h"
#include "support/ref_fixture.h"
#include "support/skin_pixels.h"

#include "ref_soft/r_fm_local.h"
#include "ref_soft/rw_local.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

using nvtest::RefDataTest;
using nvtest::RefErrorOf;

constexpr char kPlayer[] = "players/male/tris.fm";
constexpr char kCreature[] = "models/monsters/demo/tris.fm";

// A failed write is a non-fatal failure here, so the bytes written so far, perhaps none, still go
// back to the caller and the test carries on with them.
forge::Bytes ModelFile(const forge::FlexModel &m)
{
    forge::Bytes out;
    std::string  error;
    EXPECT_TRUE(forge::WriteFlexModel(m, out, &error)) << error;
    return out;
}

// Finds a record by comparing names over the first mod_numknown slots. The result points into
// mod_known itself, so it names a slot rather than a model: after a round that may free the model,
// look it up again. A null result is how the tests below recognise a freed or refused model.
model_s *Known(const std::string &name)
{
    for (int i = 0; i < mod_numknown; i++)
        if (name == mod_known[i].name)
            return &mod_known[i];
    return nullptr;
}

class FlexCacheTest : public RefDataTest {
protected:
    // The models and their skin pictures are added by name before the test body runs, because
    // registering a model also loads the skins it names. Nothing is registered yet, so each test
    // starts with neither model in the cache.
    void SetUp() override
    {
        RefDataTest::SetUp();
        StartDrawing();
        AddFile(kPlayer, ModelFile(forge::DemoPlayerModel()));
        AddFile(kCreature, ModelFile(forge::DemoCreatureModel()));
        for (auto &[name, skin] : forge::DemoModelSkins())
            AddPicture(name, forge::SkinPicture(skin));
    }
    // A round of registration on a map without a file: the world stays empty.
    void Round(std::initializer_list<const char *> models)
    {
        // The registrations must stand between these two calls. A model registered here is kept
        // for the round, and one left over from an earlier round that is not named again is gone
        // when the round is over. An empty list therefore frees both models.
        RSW_R_BeginRegistration("none");
        for (const char *m : models)
            RSW_R_RegisterModel(m);
        RSW_R_EndRegistration();
    }
};

TEST_F(FlexCacheTest, ThePlayersModelRegistersOnceWithItsSkinsAndReferencePoints)
{
    model_s *m = RSW_R_RegisterModel(kPlayer);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type, MODKIND_FLEX);
    EXPECT_EQ(m->is_flexible, 1);
    EXPECT_EQ(m->registration, registration_sequence);
    const fmodel_s *fm = R_FlexModelOf(m);
    ASSERT_NE(fm, nullptr);
    // The forged player's frames are numbered 0 to 1767. The draw tests use 1768 as the first
    // number out of range, so a change to the forged moves has to be followed there too.
    EXPECT_EQ(fm->num_frames, 1768);
    EXPECT_EQ(fm->mesh_nodes.size(), 16u);

    // The skins must land in the slots in this order, since mesh nodes pick a skin by its index.
    // Slot 3 staying null shows that the list stops after the three the model names.
    const char *skins[] = {"players/male/corvus.m8", "players/male/corvus_damaged.m8",
                           "players/male/corvus_reflect.m8"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(skins[i]);
        ASSERT_NE(m->skins[i], nullptr);
        EXPECT_STREQ(m->skins[i]->name, skins[i]);
        EXPECT_EQ(m->skins[i]->width, 64);
        EXPECT_EQ(m->skins[i]->texel_bytes, 1);
        EXPECT_EQ(m->skins[i]->registration, registration_sequence);
    }
    EXPECT_EQ(m->skins[3], nullptr);

    // The counter is taken after the first registration, so an unchanged value proves that the
    // second call was answered from the cache without opening a file.
    int loads = nvtest::RefFiles::Loads();
    EXPECT_EQ(RSW_R_RegisterModel(kPlayer), m) << "the same record";
    EXPECT_EQ(nvtest::RefFiles::Loads(), loads) << "the file is read once";

    EXPECT_EQ(RSW_GetReferencedID(m), 0) << "the player's reference points";
    EXPECT_EQ(RSW_GetReferencedID(RSW_R_RegisterModel(kCreature)), -1) << "the creature has none";

    ClearPrinted();
    RSW_Mod_Modellist_f();
    const std::string text = Printed();
    // The listing is searched for the separator and the name together, then backwards for the line
    // break before it. The size is the number at the start of that line.
    size_t            line = text.find(std::string(" : ") + kPlayer);
    ASSERT_NE(line, std::string::npos) << text;
    size_t start = text.rfind('\n', line);
    // On the first line of the text there is no earlier line break, so rfind gives npos and
    // reading starts at offset 0. Elsewhere it starts one past the break. atoi skips leading
    // blanks and stops at the first character that is not a digit.
    int    size = std::atoi(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    // The frames' vertices are held beside the hunk's record, and counted.
    EXPECT_GT(size, m->extradatasize + fm->num_frames * fm->frame_stride * 4) << text;
}

TEST_F(FlexCacheTest, AModelTheNextRoundDoesNotRegisterIsFreedWithItsSkins)
{
    Round({kPlayer, kCreature});
    model_s *player = Known(kPlayer);
    ASSERT_NE(player, nullptr);
    // The image pointers are taken before the next round because the model record that leads to
    // them is about to be freed. The image record itself can still be read afterwards, and a
    // registration of 0 marks it as free.
    image_s *body = player->skins[0];
    image_s *creature_skin = Known(kCreature)->skins[0];
    ASSERT_NE(body, nullptr);

    Round({kCreature});
    EXPECT_EQ(Known(kPlayer), nullptr) << "the player's slot is empty";
    EXPECT_EQ(body->registration, 0) << "its skin went with it";
    ASSERT_NE(Known(kCreature), nullptr);
    // A model that stays in the cache has to carry its skins into the new round as well. If only
    // the model were marked, its skins would keep the old sequence number and be freed from under
    // it.
    EXPECT_EQ(creature_skin->registration, registration_sequence);

    int loads = nvtest::RefFiles::Loads();
    Round({kPlayer});
    EXPECT_GT(nvtest::RefFiles::Loads(), loads) << "registered again, it is read again";
    EXPECT_NE(Known(kPlayer), nullptr);
}

TEST_F(FlexCacheTest, FreedModelsGiveBackTheirSkeletonClusters)
{
    // The player takes three of 255 clusters: rounds that leaked them would
    // run out long before the last.
    for (int i = 0; i < 120; i++) {
        // At three clusters a round, 85 leaking rounds would use up all 255, and the 86th would
        // find none left. 120 rounds go well past that point.
        Round({kPlayer});
        ASSERT_NE(Known(kPlayer), nullptr) << "round " << i;
        // The cluster index is checked apart from the record, because -1 means that the model has
        // no clusters, which a test for a null model would not show.
        ASSERT_NE(R_FlexModelOf(Known(kPlayer))->root_cluster, -1) << "round " << i;
        // The empty round frees the player. Without it the next round would find the model in the
        // cache and take no new clusters, and the loop would prove nothing.
        Round({});
    }
}

TEST_F(FlexCacheTest, ADamagedModelDropsNamingItsFileAndLeavesItsSlotFree)
{
    struct damage_s {
        const char                             *what;
        std::function<void(forge::FlexModel &)> model;
        std::function<void(nvtest::FmFile &)>   blocks;
        const char                             *error;
    };
    // Header fields are 32-bit integers, so the field number times 4 is the byte offset: field 4,
    // the vertex count, lies at byte 16, and field 1, the skin height, at byte 4.
    auto header = [](nvtest::FmFile &f, int field, int32_t v) { f.Find("header")->SetInt(size_t(field) * 4, v); };
    const damage_s cases[] = {
        {"no vertices", nullptr, [&](nvtest::FmFile &f) { header(f, 4, 0); }, "has no vertices"},
        {"too many vertices", nullptr, [&](nvtest::FmFile &f) { header(f, 4, 2049); }, "too many vertices"},
        {"a skin too tall", nullptr, [&](nvtest::FmFile &f) { header(f, 1, 481); }, "taller than"},
        {"a triangle past the vertices", nullptr, [](nvtest::FmFile &f) { f.Find("tris")->SetShort(0, 30000); },
         "players/male/tris.fm"},
        {"a wrong triangle version", nullptr, [](nvtest::FmFile &f) { f.Find("tris")->version = 9; },
         "invalid TRIS version"},
    };
    for (const damage_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a newly built file, so the damage of one case does not carry over into
        // the next and the error found belongs to this case alone.
        nvtest::FmFile file(forge::DemoPlayerModel());
        c.blocks(file);
        std::vector<uint8_t> bytes = file.Bytes();
        AddFile(kPlayer, forge::Bytes(bytes.begin(), bytes.end()));
        // The kind starts at -1, so a registration that raises no error fails the ERR_DROP check
        // below instead of passing on a leftover value.
        int         kind = -1;
        std::string error = RefErrorOf([] { RSW_R_RegisterModel(kPlayer); }, &kind);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(kPlayer), std::string::npos) << "names the file: " << error;
        EXPECT_EQ(kind, ERR_DROP);
        EXPECT_EQ(Known(kPlayer), nullptr) << "the slot is free again";
    }
    // The good file goes back under the same name. A record or a slot left behind by one of the
    // failed loads would show up here.
    AddFile(kPlayer, ModelFile(forge::DemoPlayerModel()));
    EXPECT_NE(RSW_R_RegisterModel(kPlayer), nullptr) << "a good model loads after the bad ones";
}

// The frame's entity passes on the full renderer, with the demo data.
class FlexFrameTest : public nvtest::RefTest {
protected:
    void SetUp() override
    {
        RefTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the renderer and the player without checking them again.
        ASSERT_EQ(StartRenderer(SdlDriver()), 1);
        re.BeginRegistration("none");
        player = re.RegisterModel(kPlayer);
        re.EndRegistration();
        ASSERT_NE(player, nullptr);
    }

    // The player 80 units ahead of a camera at the origin, facing it.
    rentity_s Player(float side)
    {
        rentity_s e{};
        // The entity holds the address of the fixture's pointer, not the model. A test that
        // registers the player again and stores the result in that pointer thereby changes what
        // its entities show, and the fixture must outlive them.
        e.model = &player;
        e.origin[0] = 80;
        e.origin[1] = side;
        // Entity angles are in radians, so pi turns the figure to face back along -x. The view
        // angles set further down are in degrees, where the same turn is 180.
        e.angles[1] = float(M_PI);
        e.scale = 1;
        e.color[0] = e.color[1] = e.color[2] = e.color[3] = 255;
        e.swap_frame = e.prev_swap_frame = -1;
        e.root_joint = -1;
        e.depth = 80;
        return e;
    }

    std::vector<uint16_t> Screen()
    {
        // The pixels are copied row by row, so index i is column i % width of row i / width. The
        // copy is needed because the next frame is drawn over the same surface.
        std::vector<uint16_t> px;
        SDL_Surface          *s = nvtest::DepthDriver::Frame();
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++)
                px.push_back(SurfacePixel(x, y));
        return px;
    }

    model_s *player = nullptr;
};

TEST_F(FlexFrameTest, BothEntityListsDrawFlexibleModelsAndSkipMissingOnes)
{
    rentity_s opaque = Player(-25), faded = Player(25), empty = Player(0);
    model_s  *none = nullptr;
    rentity_s hidden = Player(0);
    // The entries that must draw nothing differ in kind: a model pointer that leads to null, a
    // null model pointer, a null entity in each list, and an alpha of 0.
    empty.model = &none;
    hidden.color[3] = 0;
    rentity_s *entities[] = {&opaque, &empty, nullptr};
    rentity_s  unset = Player(0);
    unset.model = nullptr;
    rentity_s *alpha[] = {&faded, &hidden, &unset, nullptr};
    faded.color[3] = 128;

    viewdef_s v = ScreenView();
    Frame(v);
    const std::vector<uint16_t> bare = Screen();

    v.entities = entities;
    v.entity_count = 3;
    v.alpha_entities = alpha;
    v.alpha_entity_count = 4;
    // The statistics are switched on after the bare frame and off again after this one, so the
    // captured text holds the count of a single frame.
    Cvar_Set("sw_polymodelstats", "1");
    nvtest::Capture cap;
    Frame(v);
    Cvar_Set("sw_polymodelstats", "0");
    EXPECT_NE(cap.Text().find("  2 polygon model drawn\n"), std::string::npos)
        << "the opaque and the faded figure; not the empty slot, the unset model or the invisible one: " << cap.Text();

    const std::vector<uint16_t> drawn = Screen();
    std::vector<bool>           changed = nvtest::Differing(drawn, bare);
    SDL_Surface                *s = nvtest::DepthDriver::Frame();
    int                         left = 0, right = 0;
    for (size_t i = 0; i < changed.size(); i++)
        if (changed[i])
            (int(i % size_t(s->w)) < s->w / 2 ? left : right)++;
    // The camera looks along +x: the opaque figure at -y stands on the right.
    EXPECT_GT(left, 500) << "one figure on each side";
    EXPECT_GT(right, 500) << "one figure on each side";

    // The opaque figure is its skin, lit evenly.
    std::vector<int> entries(16);
    std::iota(entries.begin(), entries.end(), 1);
    std::vector<bool> opaque_side(changed.size()), faded_side(changed.size());
    // The changed pixels are split by screen half, so that the light of each figure is found on
    // its own. A single search over both could settle on one light only.
    for (size_t i = 0; i < changed.size(); i++) {
        bool right_half = int(i % size_t(s->w)) >= s->w / 2;
        opaque_side[i] = changed[i] && right_half;
        faded_side[i] = changed[i] && !right_half;
    }
    const uint32_t *palette = player->skins[0]->palette;
    auto            opaque_found = nvtest::FindSkinPixels(drawn, opaque_side, palette, entries, pixfmt.is565);
    auto            faded_found = nvtest::FindSkinPixels(drawn, faded_side, palette, entries, pixfmt.is565);
    EXPECT_GE(opaque_found.pixels, nvtest::Count(opaque_side) * 9 / 10);
    // Half-way over the black background, the faded figure is its skin at half the light.
    EXPECT_GE(faded_found.pixels, nvtest::Count(faded_side) / 2) << "rounding aside";
    // An alpha of 128 out of 255 over black leaves about half the light, so twice the faded
    // figure's value must come within 3 of the opaque one's.
    EXPECT_NEAR(faded_found.light * 2, opaque_found.light, 3);
}

}  // namespace

TEST_F(FlexFrameTest, AFigureFartherThanLastFramesIsStillDrawnOverTheWorld)
{
    // The demo map from its player start, looking along +x.
    re.BeginRegistration("tworooms");
    // The model is registered again inside the new round. Otherwise the round would free it, and
    // the pointer from SetUp would lead to an empty record.
    player = re.RegisterModel(kPlayer);
    re.EndRegistration();
    ASSERT_NE(r_worldmodel, nullptr);
    viewdef_s v = ScreenView();
    v.view_flags = 0;
    v.view_origin[0] = -400;
    v.view_origin[2] = 56;

    // A distance of 0 draws the view without the figure. The list is local to the call, so v
    // points to nothing usable once it returns. Draw further frames through this function, which
    // sets the list anew each time.
    auto shot = [&](float distance) {
        rentity_s  e = Player(0);
        rentity_s *list[] = {&e};
        e.origin[0] = v.view_origin[0] + distance;
        e.origin[2] = 32;
        v.entities = list;
        v.entity_count = distance > 0 ? 1 : 0;
        Frame(v);
        return Screen();
    };
    // An empty frame comes first, so the reference shot that follows has no figure's depth from
    // the frame before it.
    shot(0);
    const std::vector<uint16_t> fresh = shot(160);
    shot(40);  // near: its depth covers where the far figure will be
    const std::vector<uint16_t> after_near = shot(160);
    // This check gives the next one its meaning: two shots in which the figure is missing would
    // also be equal.
    EXPECT_GT(nvtest::Count(nvtest::Differing(fresh, shot(0))), 300) << "the far figure shows";
    EXPECT_EQ(nvtest::Count(nvtest::Differing(fresh, after_near)), 0)
        << "the last frame's depth does not hide the figure";
}

TEST_F(FlexFrameTest, MeshNodesHideOrReskinTheirPartsFromTheEntitysOwnTable)
{
    image_s *body = player->skins[0], *damaged = player->skins[1];
    ASSERT_NE(body, nullptr);
    ASSERT_NE(damaged, nullptr);
    // A table of two: only the entries the nodes name may be read.
    image_s     *table[2] = {body, damaged};
    fmnodeinfo_s nodes[MAX_FM_MESH_NODES] = {};
    nodes[15] = {{0, 0}, FMNODE_OWN_SKIN, 1};  // the head in the damaged skin
    nodes[13].flags = FMNODE_HIDDEN;           // the right leg
    rentity_s e = Player(0);
    e.skin = body;
    e.skin_table = table;
    e.mesh_nodes = nodes;
    rentity_s *list[] = {&e};

    viewdef_s v = ScreenView();
    v.entities = list;
    v.entity_count = 1;
    Frame(v);
    const std::vector<uint16_t> drawn = Screen();

    std::vector<int> entries(16);
    std::iota(entries.begin(), entries.end(), 1);
    std::vector<bool> all(drawn.size(), true);
    // The light is found once over the whole picture with the entity's skin. The exact colour of
    // any palette entry at that light can then be computed and counted, as one light holds for the
    // whole figure.
    const int         k = nvtest::FindSkinPixels(drawn, all, body->palette, entries, pixfmt.is565).light;
    auto              count = [&](const image_s *skin, int entry) {
        return int(std::count(drawn.begin(), drawn.end(), nvtest::LitSkinPixel(skin->palette[entry], k, pixfmt.is565)));
    };
    // Node n wears palette entry n + 1 of its skin.
    EXPECT_GT(count(damaged, 16), 50) << "the head in its own skin";
    EXPECT_EQ(count(body, 16), 0) << "not in the entity's";
    EXPECT_GT(count(body, 1), 50) << "the other nodes in the entity's skin";
    EXPECT_EQ(count(body, 14), 0) << "the hidden leg";
    EXPECT_GT(count(body, 15), 50) << "the other leg";
}

namespace {

// Mean brightness 0..255 of the pixels set in `only`.
double MeanBrightness(const std::vector<uint16_t> &px, const std::vector<bool> &only)
{
    // In 5-6-5 green has six bits and red starts at bit 11; in 5-5-5 green has five and red starts
    // at bit 10. Blue is the low five bits in both.
    const int gbits = pixfmt.is565 ? 6 : 5, rshift = pixfmt.is565 ? 11 : 10;
    double    sum = 0;
    int       n = 0;
    for (size_t i = 0; i < px.size(); i++) {
        if (!only[i])
            continue;
        const uint16_t p = px[i];
        // Each channel is scaled to 0..1 by its own maximum before averaging. In 5-6-5, white
        // 0xFFFF gives 255 and pure red 0xF800 gives 85.
        sum += (((p >> rshift) & 31) / 31.0 + ((p >> 5) & ((1 << gbits) - 1)) / ((1 << gbits) - 1.0) +
                (p & 31) / 31.0) /
               3 * 255;
        n++;
    }
    return n ? sum / n : 0;
}

}  // namespace

// Room A of the demo map has one light over its middle and dark corners.
TEST_F(FlexFrameTest, AFigureTakesTheWorldsLightAtItsFeetUnlessItsFlagsSayOtherwise)
{
    re.BeginRegistration("tworooms");
    player = re.RegisterModel(kPlayer);
    re.EndRegistration();
    ASSERT_NE(r_worldmodel, nullptr);

    struct Case {
        const char *what;
        float       x, y;
        int         flags;
        bool        dlight;  // a bright light beside the figure
        uint8_t     fixed;   // the entity's own light
    };
    // The camera stands 80 units on +x of the figure, looking back at it.
    auto brightness = [&](const Case &c) {
        viewdef_s v = ScreenView();
        v.view_flags = 0;
        VectorSet(v.view_origin, c.x + 80, c.y, 40);
        v.view_angles[1] = 180;
        rdlight_s light{{c.x + 40, c.y, 40}, {255, 255, 255, 255}, 300};
        if (c.dlight) {
            v.dlights = &light;
            v.dlight_count = 1;
        }
        // The bare frame already contains the dynamic light. What that light does to the walls is
        // then the same in both pictures, and the difference holds the figure alone.
        Frame(v);
        const std::vector<uint16_t> bare = Screen();
        rentity_s                   e = Player(0);
        rentity_s                  *list[] = {&e};
        VectorSet(e.origin, c.x, c.y, 24);
        e.angles[1] = 0;
        e.flags = c.flags;
        e.fixed_light[0] = c.fixed;
        v.entities = list;
        v.entity_count = 1;
        Frame(v);
        const std::vector<uint16_t> drawn = Screen();
        std::vector<bool>           figure = nvtest::Differing(drawn, bare);
        EXPECT_GT(nvtest::Count(figure), 300) << c.what << ": the figure shows";
        return MeanBrightness(drawn, figure);
    };
    const Case   lit{"under the light", -384, 0, 0, false, 0};
    const Case   corner{"in the corner", -600, -220, 0, false, 0};
    const double under = brightness(lit), dark = brightness(corner);
    EXPECT_LT(dark * 1.5, under) << "the corner figure is clearly darker";

    struct Brighter {
        Case        c;
        const char *than;
        double      reference;
    } cases[] = {
        {{"full light in the corner", corner.x, corner.y, RF_LIGHT_FULL, false, 0}, "in the corner", dark},
        {{"its own light in the corner", corner.x, corner.y, 0, false, 255}, "in the corner", dark},
        {{"a dynamic light beside it", corner.x, corner.y, 0, true, 0}, "in the corner", dark},
    };
    for (const Brighter &b : cases) {
        SCOPED_TRACE(b.c.what);
        // The factor of 1.2 keeps small differences in shading from passing as an effect of the
        // flag, the fixed light or the dynamic light.
        EXPECT_GT(brightness(b.c), b.reference * 1.2) << "than " << b.than;
    }
}
