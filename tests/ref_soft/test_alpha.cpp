// The translucent pass on the forged demo map: sprites, particles and the
// glass window drawn into a memory frame buffer over the world, each where a
// ray cast written here puts it, hidden by nearer walls and drawn far first;
// and sprite and book files from outside refused cleanly when damaged.
#include "ref_soft/r_poly_local.h"
#include "ref_soft/r_span.h"
#include "ref_soft/rw_local.h"
#include "support/ref_data_fixture.h"
#include "support/ref_raycast.h"
#include "support/ref_world.h"

#include "tools/forge/bytes.h"

#include <cmath>
#include <set>

namespace {

using nvtest::camera_s;
using nvtest::GuardedBuffer;
using nvtest::RayCamera;

// A frame buffer with its depth buffer, as the frame driver sets them up.
struct Screen {
    // Members are built in this order and before the constructor's body, which reads vid.buffer
    // and vid.rowpixels. Keep the frame buffer first.
    GuardedBuffer        fb;
    std::vector<int16_t> depth;
    Screen(int w, int h) : fb(w, h, true), depth(size_t(w) * h, 0)
    {
        R_SetDepthBuffer(depth.data());
        d_viewbuffer = vid.buffer;
        // The width counts depth samples and the row size counts bytes: a screen 160 wide has rows
        // of 320 bytes, as each sample is an int16_t.
        d_zwidth = w;
        d_zrowbytes = w * 2;
        for (int y = 0; y < h; y++)
            d_scantable[y] = y * vid.rowpixels;
    }
    // The depth samples belong to this object, so the renderer's pointer to them is dropped before
    // the vector is freed.
    ~Screen() { R_SetDepthBuffer(nullptr); }
};

// Pixels are 5-6-5: red and blue run from 0 to 31, green from 0 to 63. Thresholds in the tests
// below are on these scales, so a green of 48 is about as strong as a red of 24.
int Red(uint16_t p) { return p >> 11; }
int Green(uint16_t p) { return (p >> 5) & 63; }
int Blue(uint16_t p) { return p & 31; }

// Writes a sprite or book file whose header may lie. count is what the header claims and
// frames_written is how many frame records really follow, so 3 and 2 make a file one frame short.
// header_extra adds integers after the count; a book needs two there for its page size.
forge::Bytes SpriteFile(const char *ident, int version, int count, int frames_written, int header_extra = 0,
                        const std::string &name = "t/green.m32", int width = 16, int origin = 8)
{
    forge::Bytes      out;
    forge::ByteWriter w(out);
    w.Tag(ident);
    w.I32(version);
    w.I32(count);
    for (int i = 0; i < header_extra; i++)
        w.I32(640);
    for (int i = 0; i < frames_written; i++) {
        w.I32(width);
        w.I32(16);
        w.I32(origin);
        w.I32(8);
        // The name takes a field of fixed size whatever its length, so all frame records are
        // equally long and the last SPRITE_NAME_SIZE bytes of the file are the last frame's name.
        w.Fixed(name, SPRITE_NAME_SIZE);
    }
    return out;
}

// Loads the two-room demo map and a three-frame sprite into the renderer's globals for each test,
// and takes them down again. The tests make their own Screen, which must exist before Draw is
// called because the pass writes through the buffer pointers it sets.
class AlphaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rf.r_newrefdef = viewdef_s{};
        rf.currententity = nullptr;
        std::string why;
        ASSERT_TRUE(nvtest::LoadWorldMap("tworooms", nvtest::DemoMapSource("tworooms"), &why)) << why;
        // The caches are sized for 320 x 240, more than the 160 x 120 views the tests draw.
        R_InitCaches(320, 240);
        Cvar_Set("vid_mode", "3");
        SetupSpanRoutines(false, true);
        RSW_Draw_InitLocal();
        // Solid pictures for the test sprite's three frames.
        const uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        // The order matters: frame 0 is red, 1 green and 2 blue, and the tests tell the frames
        // apart by colour alone.
        const char   *names[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; i++) {
            forge::Image img(16, 16);
            for (int p = 0; p < 16 * 16; p++)
                for (int c = 0; c < 4; c++)
                    img.rgba[size_t(p) * 4 + size_t(c)] = c < 3 ? colours[i][c] : 255;
            forge::Bytes file;
            ASSERT_TRUE(forge::WritePicture(forge::MakeM32(img, false), file));
            // The pictures are stored under Sprites/, while the sprite's frame records name them
            // without that folder, as t/red.m32.
            nvtest::RefFiles::Files()[std::string("Sprites/t/") + names[i] + ".m32"] = file;
        }
        forge::Bytes sprite;
        ASSERT_TRUE(forge::WriteSprite(
            {{16, 16, 8, 8, "t/red.m32"}, {16, 16, 8, 8, "t/green.m32"}, {16, 16, 8, 8, "t/blue.m32"}}, sprite));
        nvtest::RefFiles::Files()["sprites/t/rgb.sp2"] = sprite;
    }
    // Undoes SetUp even when an assertion has stopped the test early. Models are freed while the
    // images their skins point to still exist.
    void TearDown() override
    {
        R_SetDepthBuffer(nullptr);
        D_FreeCaches();
        RSW_ShutdownFonts();
        RSW_Mod_FreeAll();
        R_ShutdownImages();
        R_WorldShutdown();
        rf.r_newrefdef = viewdef_s{};
        rf.currententity = nullptr;
    }

    // The world, then (unless world_only) the alpha pass and both particle
    // lists, as the frame driver runs them.
    void Draw(const viewparms_s &v, std::vector<rentity_s *> alpha = {}, std::vector<rparticle_s> parts = {},
              bool world_only = false)
    {
        // The world goes first: it fills the depth buffer that hides sprites and particles behind
        // walls, and it links the translucent faces in sight into r_alpha_surfaces for the pass
        // below.
        nvtest::DrawWorldView(v);
        VectorCopy(v.vieworg, rf.vieworg);
        rf.r_newrefdef = viewdef_s{};
        // The view borrows this call's own copy of the list, so the pass has to run before Draw
        // returns. The entities themselves belong to the caller, which can read back what drawing
        // changed in them.
        rf.r_newrefdef.alpha_entities = alpha.data();
        rf.r_newrefdef.alpha_entity_count = int(alpha.size());
        if (world_only) {
            // The faces the world pass linked are dropped undrawn. The picture then holds opaque
            // walls only, and no stale list is carried into the next view.
            r_alpha_surfaces = nullptr;
            return;
        }
        // Draws the listed faces and the entities together and leaves the face list empty.
        // Particles follow, so they land on top of any glass already drawn.
        sort_draw_surf_and_entities();
        R_DrawParticles(int(parts.size()), parts.data(), false);
    }

    // Makes an entity for the red, green and blue sprite at full colour and opacity. With scale 4
    // its 16 texels span 16 x 4 x 0.8 = 51.2 units.
    rentity_s Sprite(const vec3_t origin, int frame, float scale = 4)
    {
        rentity_s e{};
        slot = RSW_R_RegisterModel("sprites/t/rgb.sp2");
        // The entity holds a pointer to the slot, not to the model, so the slot must outlive it.
        // Several sprites may share the one slot because each call registers the same file.
        e.model = &slot;
        VectorCopy(origin, e.origin);
        e.frame = frame;
        e.scale = scale;
        e.color[0] = e.color[1] = e.color[2] = e.color[3] = 255;
        e.flags = RF_ALPHA;
        return e;
    }

    model_s *slot = nullptr;
};

// Room A looking east at the glass window north of the doorway.
const camera_s kAtWindow{"at the window", {-300, 160, 104}, {0, 0, 0}};

TEST_F(AlphaTest, ASpriteIsDrawnWhereTheRayMeetsItsQuadWithTheFrameHeldToItsFrames)
{
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    vec3_t            at = {-200, 120, 104};
    // Frame 7 is past the sprite's three frames and is expected to wrap: 7 modulo 3 is 1, the
    // green one. Drawing writes the wrapped number back into the entity.
    rentity_s         e = Sprite(at, 7);
    Draw(v);
    // The reference picture includes the glass, so any difference from it is the sprite's doing.
    const std::vector<uint16_t> without = s.fb.Pixels();
    Draw(v, {&e});
    EXPECT_EQ(e.frame, 1) << "frame 7 of three is frame 1";

    // The quad faces the viewer: 16 texels of 4 x 0.8 units, centred on its origin.
    const double half = 16 * 4 * 0.8 / 2;
    // half is 25.6 units. The sprite stands 100 units before the eye and 40 to its right, which at
    // 0.8 pixels per unit puts its centre 32 pixels right of the middle of the view.
    RayCamera    cam(v);
    int          inside = 0, outside = 0;
    for (int py = 0; py < 120; py += 2)
        for (int px = 0; px < 160; px += 2) {
            double dir[3];
            cam.Dir(px, py, dir);
            // The eye looks straight along x, so the quad lies in the plane x = -200. t stretches
            // the ray to that plane, and y and z are then the distances of the hit from the
            // sprite's centre.
            const double t = (at[0] - cam.eye[0]) / dir[0];
            const double y = std::fabs(cam.eye[1] + t * dir[1] - at[1]), z = std::fabs(cam.eye[2] + t * dir[2] - at[2]);
            const uint16_t p = s.fb.At(px, py);
            // The margin of 1.5 units is a little over one pixel here. Pixels in that band along
            // the border are not judged, since rounding may put the edge on either side.
            if (y < half - 1.5 && z < half - 1.5) {
                inside++;
                EXPECT_GT(Green(p), 48) << "the green frame at (" << px << ", " << py << ")";
                EXPECT_LT(Red(p), 8) << "(" << px << ", " << py << ")";
            } else if (y > half + 1.5 || z > half + 1.5) {
                outside++;
                EXPECT_EQ(p, without[size_t(py) * 160 + size_t(px)]) << "(" << px << ", " << py << ")";
            }
        }
    // These counts keep the test from passing with nothing compared, for instance if the sprite
    // were placed out of view.
    EXPECT_GT(inside, 30);
    EXPECT_GT(outside, 1000);
    EXPECT_TRUE(s.fb.GuardsIntact());
}

TEST_F(AlphaTest, ALineSpriteRunsFromItsStartToItsEndWhateverItsTileCount)
{
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    Draw(v);
    const std::vector<uint16_t> without = s.fb.Pixels();
    // A fraction, one, none, a negative count, not a number and a huge one: all must give the same
    // outline, so the tile count may change only how the picture repeats.
    const float                 counts[] = {2.5f, 1, 0, -3, std::nanf(""), 1e9f};
    for (float tiles : counts) {
        SCOPED_TRACE(tiles);
        vec3_t    at = {-200, 160, 104};
        rentity_s e = Sprite(at, 1, 8);
        // With this value the sprite is stretched between two points instead of standing as a
        // square round its origin.
        e.root_joint = 3;
        VectorSet(e.prev_origin, -200, 160, 84);  // the start, 20 below the middle
        // The end point is spread over three fields: prev_weight carries its y here. It lies at
        // (-200, 160, 124), 20 units above the middle.
        e.end_x = -200, e.prev_weight = 160, e.end_z = 124;
        // The same as the scale at the start, so the strip keeps one width along its whole length.
        e.end_scale = 8;
        e.tile_count = tiles;
        Draw(v, {&e});
        // 40 units tall and 8 wide, 100 units before the eye at 80 pixels per 100 units.
        EXPECT_GT(Green(s.fb.At(80, 60)), 48) << "its middle";
        // At 0.8 pixels per unit the strip reaches 16 pixels above the middle, so 14 is still
        // inside it and 20 is past it.
        EXPECT_GT(Green(s.fb.At(80, 60 - 14)), 48) << "towards its end";
        EXPECT_EQ(s.fb.At(80, 60 - 20), without[size_t(60 - 20) * 160 + 80]) << "past its end";
        // Half the width is 4 units, about 3 pixels, so 6 pixels to the side is clear of the
        // strip.
        EXPECT_EQ(s.fb.At(80 + 6, 60), without[size_t(60) * 160 + 86]) << "beside it";
        EXPECT_TRUE(s.fb.GuardsIntact());
        // Drawing tiles changes this global texture scale. It has to be 1 again afterwards, or the
        // next thing drawn would have its texture stretched.
        EXPECT_EQ(s_scaleS, 1.0f);
    }
}

TEST_F(AlphaTest, ASpriteBehindAWallIsHiddenAndNothingOutsideTheWindowChanges)
{
    Screen      s(160, 120);
    viewparms_s v = nvtest::ViewAt({"at the south wall", {-300, -160, 104}, {0, 0, 0}}, 0, 0, 160, 120);
    vec3_t      beyond = {-40, -160, 104};  // past room A's east wall
    rentity_s   e = Sprite(beyond, 1);
    // The reference is the world alone, without the translucent pass.
    Draw(v, {}, {}, true);
    const std::vector<uint16_t> world = s.fb.Pixels();
    Draw(v, {&e});
    // The second drawing ran the whole translucent pass, so equal pictures show two things: the
    // sprite lost every depth comparison against the wall, and the pass touched nothing else in a
    // view without the window.
    EXPECT_EQ(s.fb.Pixels(), world);
}

TEST_F(AlphaTest, TheWindowBlendsTheSideRoomBehindItExactlyWhereTheRayMeetsTheGlass)
{
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    Draw(v, {}, {}, true);
    const std::vector<uint16_t> world = s.fb.Pixels();
    Draw(v);
    const std::vector<uint16_t> glassed = s.fb.Pixels();

    std::vector<nvtest::polygon_s> opaque, glass;
    // Walls and glass go into separate lists, so that one ray can be measured against each and the
    // two distances compared.
    nvtest::AddModel(opaque, r_worldmodel, nullptr);
    nvtest::AddModel(glass, r_worldmodel, nullptr, true);
    ASSERT_FALSE(glass.empty());
    RayCamera cam(v);
    int       through = 0, changed = 0, elsewhere = 0;
    for (int py = 2; py < 118; py += 3)
        for (int px = 2; px < 158; px += 3) {
            double dir[3], near_wall = 0, near_glass = 0;
            cam.Dir(px, py, dir);
            const mapface_s *wall = nvtest::RayCast(opaque, cam.eye, dir, &near_wall);
            const mapface_s *pane = nvtest::RayCast(glass, cam.eye, dir, &near_glass);
            // Glass counts as seen only when it is more than one unit nearer than the wall, which
            // keeps surfaces that nearly touch from being decided by rounding.
            const bool       seen = pane && (!wall || near_glass < near_wall - 1);
            // An edge may fall a pixel either way.
            bool clear = true;
            // A pixel is judged only if the rays of all nine pixels around and including it agree
            // on whether glass is seen. Pixels at the window's border are thus skipped instead of
            // failing.
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    double d2[3], a = 0, b = 0;
                    cam.Dir(px + dx, py + dy, d2);
                    const mapface_s *w2 = nvtest::RayCast(opaque, cam.eye, d2, &a);
                    const mapface_s *g2 = nvtest::RayCast(glass, cam.eye, d2, &b);
                    clear = clear && ((g2 && (!w2 || b < a - 1)) == seen);
                }
            if (!clear)
                continue;
            const size_t i = size_t(py) * 160 + size_t(px);
            if (seen) {
                through++;
                // A blend can round to the very value that was there before, so an unchanged pixel
                // is not an error in itself; nine in ten have to change.
                changed += glassed[i] != world[i];
            } else {
                elsewhere += glassed[i] != world[i];
            }
        }
    EXPECT_GT(through, 100) << "the window fills part of the view";
    EXPECT_GT(changed, through * 9 / 10) << "glass over the side room";
    // Outside the window there is no such allowance: a single changed pixel means glass drawn over
    // a nearer wall or past its own edge.
    EXPECT_EQ(elsewhere, 0);
    // The side room still shows: the blend keeps its texture's variety.
    std::set<uint16_t> behind;
    for (int py = 0; py < 120; py++)
        for (int px = 0; px < 160; px++)
            if (glassed[size_t(py) * 160 + size_t(px)] != world[size_t(py) * 160 + size_t(px)])
                behind.insert(glassed[size_t(py) * 160 + size_t(px)]);
    // Glass painted without blending would leave few distinct colours; more than 20 show that the
    // textures behind it still come through.
    EXPECT_GT(behind.size(), 20u);
    EXPECT_TRUE(s.fb.GuardsIntact());
}

TEST_F(AlphaTest, ThingsBehindTheGlassAreDrawnBeforeItAndThingsBeforeItAfter)
{
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    Draw(v);
    // Two probe pixels, read here with the glass alone. The centre will lie under both sprites.
    // The ring, 15 pixels lower, will lie only under the rear one: the front sprite reaches about
    // 10 pixels from the centre and the rear one about 20.
    const uint16_t glass_centre = s.fb.At(80, 60), glass_ring = s.fb.At(80, 75);
    // A blue sprite in the side room and a smaller green one before the glass.
    vec3_t    behind_at = {-40, 160, 104}, front_at = {-220, 160, 104};
    // On screen the rear sprite is 16 x 10 x 0.8 = 128 units wide at a distance of 260, about 39
    // pixels, and the front one 19.2 units at 80, about 19 pixels.
    rentity_s behind = Sprite(behind_at, 2, 10), front = Sprite(front_at, 1, 1.5f);
    // The depths are the distances from the eye at x = -300: 260 to the rear sprite and 80 to the
    // front one, with the glass between them.
    behind.depth = 260;
    front.depth = 80;
    // The list is given far to near, and the glass has to be slotted in between the two.
    Draw(v, {&behind, &front});
    // Neither sprite has red: what red there is comes from the glass, a
    // large share when the glass lies over the sprite, a small one under it.
    const uint16_t centre = s.fb.At(80, 60), ring = s.fb.At(80, 75);
    SCOPED_TRACE(testing::Message() << "glass red " << Red(glass_centre) << " and " << Red(glass_ring) << ", drawn "
                                    << Red(centre) << " and " << Red(ring));
    EXPECT_GT(Green(centre), 50) << "the front sprite";
    EXPECT_GT(Blue(ring), 12) << "the rear sprite shows through";
    // At most 3/16 of the glass's red may remain, plus one step for rounding. Had the glass been
    // drawn last, its full share would be on top of the green.
    EXPECT_LE(Red(centre) * 16, Red(glass_centre) * 3 + 16) << "drawn over the glass";
    // At least 5/16 of the red must be present, which shows that the glass was blended over the
    // blue sprite and not hidden by it.
    EXPECT_GE(Red(ring) * 16, Red(glass_ring) * 5) << "under the glass";

    // The client's order holds even where its depths disagree with it.
    Draw(v, {&front, &behind});
    // The farther sprite can cover the nearer one only because a sprite leaves no depth of its own
    // behind; walls alone hide things in this pass.
    EXPECT_GT(Blue(s.fb.At(80, 60)), 20) << "the rear sprite drawn last covers the front one";
}

TEST_F(AlphaTest, PointParticlesAreSquaresAtTheirPlacesUnlessAWallIsNearer)
{
    // The count of four hits below rests on this setting, so the test stops here if it differs.
    ASSERT_EQ(particle_pixel, 1) << "640 x 480 draws 2 x 2 points";
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    rparticle_s       seen{{-200, 150, 110}, {255, 0, 255, 255}, 1, PARTICLE_POINT};
    rparticle_s       hidden{{0, 40, 104}, {255, 0, 255, 255}, 1, PARTICLE_POINT};  // past the wall
    // This one is 100 units to the left at a distance of 100, so it falls on the left border of
    // the view. It must draw nothing at all, not even the part of its square that would fit.
    rparticle_s       edge{{-200, 260, 104}, {255, 0, 255, 255}, 1, PARTICLE_POINT};
    Draw(v, {}, {seen, hidden, edge});

    // Point particles are written unblended, so an exact match with the packed colour finds them.
    const uint16_t                   magenta = R_PackRGB(255, 0, 255);
    std::vector<std::pair<int, int>> hits;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++)
            if (s.fb.At(x, y) == magenta)
                hits.emplace_back(x, y);
    ASSERT_EQ(hits.size(), 4u) << "one 2 x 2 square";
    // The ray cast's pixel of the particle.
    RayCamera cam(v);
    vec3_t    f, r, u;
    AngleVectors(v.viewangles, f, r, u);
    // Projects the particle by hand: its offset from the eye along the view's forward axis is the
    // depth that divides the offsets along right and up. Here that is 100 ahead, 10 right and 6
    // up, so about 8 pixels right of the centre and 5 above it.
    double rel[3] = {seen.origin[0] - cam.eye[0], seen.origin[1] - cam.eye[1], seen.origin[2] - cam.eye[2]};
    double z = rel[0] * f[0] + rel[1] * f[1] + rel[2] * f[2];
    double px = cam.xc + cam.scale * (rel[0] * r[0] + rel[1] * r[1] + rel[2] * r[2]) / z;
    double py = cam.yc - cam.scale * (rel[0] * u[0] + rel[1] * u[1] + rel[2] * u[2]) / z;
    // The scan runs row by row, so the first hit is the square's top left pixel. It may differ
    // from the exact position by a pixel of rounding.
    EXPECT_NEAR(hits[0].first, px, 1.01);
    EXPECT_NEAR(hits[0].second, py, 1.01);
    EXPECT_TRUE(s.fb.GuardsIntact());
}

TEST_F(AlphaTest, TexturedParticlesDrawTheirPictureAndAnAdditiveOneWithoutAlphaDrawsNothing)
{
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt(kAtWindow, 0, 0, 160, 120);
    Draw(v, {}, {}, true);
    const std::vector<uint16_t> world = s.fb.Pixels();
    // Fully transparent and drawn in the additive list, so it adds nothing and the picture must
    // stay exactly as it was.
    rparticle_s                 clear{{-200, 160, 104}, {255, 255, 255, 0}, 8, 20};
    R_DrawParticles(1, &clear, true);
    EXPECT_EQ(s.fb.Pixels(), world);
    // Opaque this time, so only the picture index can be what keeps it from being drawn.
    rparticle_s past_table{{-200, 160, 104}, {255, 255, 255, 255}, 8, 100};
    R_DrawParticles(1, &past_table, false);
    EXPECT_EQ(s.fb.Pixels(), world) << "picture index past the sheet";

    rparticle_s glow{{-200, 160, 104}, {255, 255, 255, 255}, 8, 21};
    R_DrawParticles(1, &glow, true);
    int changed = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++)
            changed += s.fb.At(x, y) != world[size_t(y) * 160 + size_t(x)];
    // A square of 2 x 8 / 1.28 units 100 units away: about 10 pixels across.
    EXPECT_GT(changed, 20);
    // The full square would be about 100 pixels. The loose bounds leave room for dark texels that
    // add nothing, yet would catch a particle drawn at the wrong size.
    EXPECT_LT(changed, 200);
    EXPECT_NE(s.fb.At(80, 60), world[60 * 160 + 80]);
    EXPECT_EQ(s.fb.At(10, 10), world[10 * 160 + 10]);
    EXPECT_EQ(s_scaleS, 1.0f);
}

TEST_F(AlphaTest, TheClearWaterShowsThePoolBasinAndWarpsWithTime)
{
    Screen         s(160, 120);
    // A pitch of 89 degrees looks almost straight down, so the water fills most of the view.
    const camera_s pool{"over the pool", {416, 0, 140}, {89, 0, 0}};
    viewparms_s    v = nvtest::ViewAt(pool, 0, 0, 160, 120);
    // Without the translucent pass the water is missing and the bare basin is the reference.
    Draw(v, {}, {}, true);
    const std::vector<uint16_t> basin = s.fb.Pixels();
    Draw(v);
    const std::vector<uint16_t> water = s.fb.Pixels();
    R_warp_tex();  // the water was drawn this frame: its texels move on
    // The time is set both for the warp step and in the view parameters, so the two agree. The
    // second warp step then moves the texels to where they are at 0.7 seconds.
    r_newrefdef.time = v.time = 0.7f;
    R_warp_tex();
    Draw(v);
    const std::vector<uint16_t> later = s.fb.Pixels();
    int                         covered = 0, moved = 0;
    std::set<uint16_t>          seen;
    for (size_t i = 0; i < basin.size(); i++) {
        // Any difference counts as covered, however small, since the water only tints the basin
        // beneath it.
        covered += water[i] != basin[i];
        moved += later[i] != water[i];
        seen.insert(water[i]);
    }
    EXPECT_GT(covered, int(basin.size()) / 2) << "the water lies over most of the view";
    EXPECT_GT(moved, int(basin.size()) / 8) << "and wobbles";
    EXPECT_GT(seen.size(), 20u) << "the basin's texture shows through";
    EXPECT_TRUE(s.fb.GuardsIntact());
}

TEST_F(AlphaTest, AViewDrawsAtMost511TranslucentFacesAndSaysSoWhenItDropsMore)
{
    // A room of floating glass cubes: six faces each.
    std::string glass;
    // A grid of ten by ten cubes, 40 units apart and 16 wide, so none touch. Their 600 faces are
    // more than the 512 the larger case needs.
    for (int i = 0; i < 100; i++) {
        const double x = -200 + 40 * (i % 10), y = -200 + 40 * (i / 10);
        glass += forge::BoxBrush({x, y, 40}, {x + 16, y + 16, 56}, "demo/glass", 2, 16);
    }
    std::string src = forge::Entity({{"classname", "worldspawn"}},
                                    forge::HollowRoom({-256, -256, 0}, {256, 256, 128}, 16) + glass);
    src += forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 64"}});
    std::string why;
    ASSERT_TRUE(nvtest::LoadWorldMap("glassbox", src, &why)) << why;
    Screen            s(160, 120);
    const viewparms_s v = nvtest::ViewAt({"above the cubes", {0, 0, 120}, {89, 0, 0}}, 0, 0, 160, 120);
    // 511 is the most that is drawn, and 512 is one too many.
    for (int held : {511, 512}) {
        SCOPED_TRACE(held);
        nvtest::DrawWorldView(v);
        VectorCopy(v.vieworg, rf.vieworg);
        rf.r_newrefdef = viewdef_s{};
        // The view's list, as long as the case asks, from the map's glass faces.
        r_alpha_surfaces = nullptr;
        // The list is linked by hand because the number of glass faces a view shows cannot be
        // chosen; this way it is exactly 511 or 512.
        int listed = 0;
        for (int f = 0; f < r_worldmodel->numsurfaces && listed < held; f++) {
            // An alpha of 255 marks an opaque face, which does not belong in the list.
            mapface_s *face = &r_worldmodel->surfaces[f];
            if (face->texinfo->alpha == 255)
                continue;
            face->nextalphasurface = r_alpha_surfaces;
            r_alpha_surfaces = face;
            listed++;
        }
        // Were the map to supply fewer glass faces, the larger case would never reach the limit
        // and would prove nothing.
        ASSERT_EQ(listed, held);
        nvtest::RefFiles::Printed().clear();
        sort_draw_surf_and_entities();
        const bool warned = nvtest::RefFiles::Printed().find("Attempting to draw too many alpha surfaces") !=
                            std::string::npos;
        EXPECT_EQ(warned, held > 511);
        // The list has to be emptied even when faces were dropped, or the leftovers would carry
        // over into the next view.
        EXPECT_EQ(r_alpha_surfaces, nullptr) << "the list is emptied";
        EXPECT_TRUE(s.fb.GuardsIntact());
    }
}

// ---------------------------------------------------------------------------
// Damaged files

class SpriteFileTest : public nvtest::RefDataTest {};

TEST_F(SpriteFileTest, DamagedSpritesAndBooksDropWithTheirReasonAndLeaveNoModel)
{
    // Each row damages one thing, so that the message can be traced to one check. The third row,
    // for example, claims 3 frames and writes 2. The book rows pass two extra header integers,
    // except the last, which passes one and so ends inside the header. The width 0x6c630020 is the
    // 1818427424 quoted in its message.
    struct {
        const char  *what;
        forge::Bytes file;
        const char  *error;
    } cases[] = {
        {"a sprite of another version", SpriteFile("IDS2", 3, 1, 1), "has wrong version number (3 should be 2)"},
        {"a sprite of 65 frames", SpriteFile("IDS2", 2, 65, 65), "has too many frames (65 > 64)"},
        {"a sprite shorter than its frames", SpriteFile("IDS2", 2, 3, 2), "is too short for 3 frames"},
        {"a sprite cut in its header", forge::Bytes{'I', 'D', 'S', '2', 2, 0, 0, 0}, "too short for its header"},
        {"a sprite of minus one frames", SpriteFile("IDS2", 2, -1, 0), "has a negative frame count"},
        {"a sprite frame wider than any picture", SpriteFile("IDS2", 2, 1, 1, 0, "t/green.m32", 0x6c630020),
         "frame 0 holds 1818427424 16 8 8, past the largest picture"},
        {"a sprite frame with its origin far outside", SpriteFile("IDS2", 2, 2, 2, 0, "t/green.m32", 16, -5000),
         "frame 0 holds 16 16 -5000 8"},
        {"a book page far to the left", SpriteFile("BOOK", 2, 2, 2, 2, "t/green.m32", 16, -2000000000),
         "frame 0 holds 16 16 -2000000000 8"},
        {"a book of another version", SpriteFile("BOOK", 1, 1, 1, 2), "has wrong version number (1 should be 2)"},
        {"a book of 70 frames", SpriteFile("BOOK", 2, 70, 0, 2), "has too many frames (70 > 64)"},
        {"a book shorter than its frames", SpriteFile("BOOK", 2, 2, 1, 2), "is too short for 2 frames"},
        {"a book without its page size", SpriteFile("BOOK", 2, 0, 0, 1), "too short for its header"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is stored under the same name. That works only because a refused file leaves
        // no model behind; otherwise the next case would find the old model instead of reading the
        // new file.
        AddFile("sprites/bad.sp2", c.file);
        int         kind = -1;
        std::string error = nvtest::RefErrorOf([] { RSW_Mod_ForName("sprites/bad.sp2", false); }, &kind);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(kind, ERR_DROP) << "dropped to the console, never fatal";
        // The slot's name must be cleared on failure. Registering looks models up by name, so a
        // name left there would hand out a half-loaded model.
        for (int i = 0; i < mod_numknown; i++)
            EXPECT_STRNE(mod_known[i].name, "sprites/bad.sp2");
    }
}

TEST_F(SpriteFileTest, FrameNamesAreReadWithinTheirFieldsAndMissingPicturesFallBack)
{
    StartDrawing();
    // The loader must not rely on a terminating zero. This name is followed by the end of the
    // file, so reading on would leave the data.
    const std::string full(SPRITE_NAME_SIZE, 'x');  // fills the field, no terminator
    forge::Bytes      file = SpriteFile("IDS2", 2, 2, 2, 0, "t/none.m32");
    // The second frame's name runs to the end of its field and of the file.
    std::copy(full.begin(), full.end(), file.end() - SPRITE_NAME_SIZE);
    AddFile("sprites/edge.sp2", file);
    model_s *mod = nullptr;
    EXPECT_EQ(nvtest::RefErrorOf([&] { mod = RSW_R_RegisterModel("sprites/edge.sp2"); }), "");
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->type, MODKIND_SPRITE);
    // A frame whose picture cannot be had gets the placeholder image, so the model still loads and
    // no frame is left without a picture.
    EXPECT_EQ(mod->skins[0], r_notexture_mip) << "a missing picture";
    EXPECT_EQ(mod->skins[1], r_notexture_mip) << "a name too long for a picture";

    forge::Bytes book;
    ASSERT_TRUE(forge::WriteBook(640, 480, {{0, 0, 320, 240, "t/page.m8"}}, book));
    AddFile("book/t.bk", book);
    model_s *b = RSW_R_RegisterModel("book/t.bk");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, MODKIND_BOOK);
    ClearPrinted();
    RSW_Draw_BookPic(0, 0, "book/none.bk", 1);
    EXPECT_NE(Printed().find("Can't find book: book/none.bk"), std::string::npos);
    ClearPrinted();
    // This book was already reported above, so three more tries stay silent, and the only text
    // printed comes from the other name.
    for (int frame = 0; frame < 3; frame++)
        RSW_Draw_BookPic(0, 0, "book/none.bk", 1);
    RSW_Draw_BookPic(0, 0, "book/other.bk", 1);
    EXPECT_EQ(Printed(), "Can't find book: book/other.bk\n") << "each missing book is told of once";
}

}  // namespace

namespace {

// The demo's menu book over a screen the level was drawn into: its pages
// cover the middle, where the menu pages put their text on either side, and
// the surround keeps the level, so that what is behind the menus shows.
TEST_F(SpriteFileTest, TheMenuBookCoversTheMiddleAndLeavesTheLevelAroundIt)
{
    StartDrawing();
    std::vector<std::pair<std::string, forge::Bytes>> sprites;
    std::string                                       error;
    ASSERT_TRUE(forge::DemoSprites(sprites, &error)) << error;
    for (auto &[name, data] : sprites)
        AddFile(name, data);
    // The whole screen starts as this one value, and a pixel counts as covered by the book when it
    // no longer holds it.
    constexpr uint16_t level = 0x1234;
    GuardedBuffer      fb(640, 480, true, level);
    RSW_Draw_BookPic(640, 480, "book/back/b_conback8.bk", 1);
    EXPECT_TRUE(fb.GuardsIntact());
    // The probes pair places that must stay free with places where menu text goes, so a book of
    // the wrong size or position fails on one kind or the other.
    const struct {
        int         x, y;
        bool        covered;
        const char *what;
    } points[] = {
        {2, 2, false, "the top left corner"},         {320, 10, false, "above the book"},
        {10, 240, false, "left of the book"},         {630, 240, false, "right of the book"},
        {320, 470, false, "below the book"},          {176, 100, true, "a left page's title"},
        {176, 400, true, "a left page's last lines"}, {464, 240, true, "the right page's middle"},
        {60, 60, true, "the left page's corner"},
    };
    for (const auto &p : points)
        EXPECT_EQ(fb.At(p.x, p.y) != level, p.covered) << p.what;
}

}  // namespace
