// The demo data set's effect files: every sprite the client effects name
// (glows, rings, drops, streaks, splats, the crosshair, flares and rope
// segments) with its pictures, the chunk models debris throws, the shadow
// blob, the fireball, the animated props the world emitters show, and the
// sounds the effects play.
#include "bytes.h"
#include "forge.h"

#include <cmath>

namespace forge {

namespace {

constexpr float kPi = 3.14159265f;

// Each value selects a case in Texel that computes opacity from the texel's position. A new look
// needs its own case there: opacity starts at 0, so without one its pictures come out fully
// transparent.
enum class Look { Glow, HardGlow, Ring, Drop, Streak, Splat, Cross, Circle, Symbol, Rope, Chain, Vine, Tendril, Star };

struct SpriteRow {
    // Names both the sprite file and its pictures, so it has to be unique within the table.
    const char *path;  // below "sprites/", without ".sp2"
    Look        look;
    // With more than one frame the pictures are numbered from 0, so fx/wfall gives wfall0 and
    // wfall1, while a single frame gets no number. The size is the side of a square picture in
    // texels, and half of it becomes the frame's origin.
    int         frames, size;
    // The brightest colour of the sprite. Texel multiplies it by a shade that stays between 0 and
    // 1, so the result fits a byte.
    uint8_t     r, g, b;
    // Drawn added over everything, which the renderer does from paletted
    // pictures only: black where the sprite adds nothing.
    bool paletted = false;
};

// clang-format off
constexpr SpriteRow kSprites[] = {
    {"fx/waterentryripple", Look::Ring, 1, 32, 200, 220, 255},
    {"fx/wfall", Look::Drop, 2, 16, 210, 230, 255},
    {"fx/wake_add", Look::Ring, 1, 32, 160, 200, 230},
    {"fx/bubble", Look::Ring, 1, 16, 220, 240, 255},
    {"fx/steamhalf", Look::Glow, 1, 32, 230, 230, 230},
    {"fx/steam", Look::HardGlow, 1, 32, 80, 80, 78},  // smoke and steam puffs: dark enough for light walls
    {"fx/waterdrop", Look::Drop, 1, 96, 190, 210, 255},  // drawn at a tenth
    {"fx/crosshair", Look::Cross, 3, 32, 255, 240, 200, true},
    {"fx/scorchmark", Look::Splat, 1, 32, 20, 16, 12},
    {"fx/ysplat", Look::Splat, 5, 32, 150, 170, 20},
    {"fx/bluestreak", Look::Streak, 1, 32, 90, 140, 255},
    {"fx/mist", Look::Glow, 1, 64, 200, 210, 220},
    {"fx/fire", Look::HardGlow, 1, 32, 255, 140, 30},
    {"fx/spark", Look::Star, 1, 16, 255, 220, 120},
    {"fx/ripple_add", Look::Ring, 1, 32, 160, 120, 255},
    {"fx/portal1", Look::HardGlow, 1, 32, 160, 120, 255},
    {"spells/patball", Look::Streak, 1, 32, 200, 160, 255},
    {"lens/halo1", Look::Glow, 1, 32, 255, 240, 200, true},
    {"lens/halo2", Look::HardGlow, 1, 32, 255, 255, 255, true},
    {"lens/halo3", Look::Glow, 1, 32, 255, 200, 160, true},
    {"lens/blind1", Look::Glow, 1, 64, 255, 255, 240, true},
    {"lens/flare1", Look::HardGlow, 1, 32, 255, 230, 170, true},
    {"lens/flare2", Look::Ring, 1, 32, 200, 255, 200, true},
    {"lens/flare3", Look::Glow, 1, 32, 170, 200, 255, true},
    {"lens/flare4", Look::Ring, 1, 32, 255, 180, 120, true},
    {"lens/flare5", Look::Glow, 1, 32, 255, 160, 255, true},
    {"lens/flare6", Look::HardGlow, 1, 32, 220, 160, 255, true},
    {"fx/segment_rope", Look::Rope, 1, 32, 150, 110, 60},
    {"fx/segment_chain", Look::Chain, 1, 32, 150, 150, 160},
    {"fx/segment_vine", Look::Vine, 1, 32, 60, 140, 40},
    {"fx/segment_tendril", Look::Tendril, 1, 32, 120, 60, 130},
    // The creatures' glows, blobs and puffs.
    {"fx/cwstar", Look::Star, 1, 32, 255, 255, 255},
    {"fx/impfireball", Look::HardGlow, 3, 32, 255, 150, 40},
    {"fx/moblur", Look::Glow, 1, 32, 200, 200, 220},
    {"fx/hp_halo", Look::Glow, 1, 32, 140, 140, 255},
    {"fx/spoo", Look::HardGlow, 1, 16, 150, 200, 60},
    {"fx/spoo2", Look::Drop, 1, 16, 120, 180, 40},
    {"fx/tbdust", Look::Glow, 1, 32, 160, 130, 90},
};
// clang-format on

// Texel at (x, y) of frame `frame` of a look, as r, g, b, a.
void Texel(const SpriteRow &row, int frame, int x, int y, uint8_t *p)
{
    const int   n = row.size;
    // Samples texel centres and maps them to -1..1. For a size of 32, x = 0 gives -0.96875, and x
    // = 15 and 16 give -0.03125 and 0.03125, so the picture is symmetric about its middle.
    const float u = (float(x) + 0.5f) / float(n) * 2 - 1, v = (float(y) + 0.5f) / float(n) * 2 - 1;
    // Distance from the middle. It passes 1 in the corners, which is why the glows test for that
    // before calling pow: a squared negative would brighten the corners again, and a negative base
    // with exponent 0.7 gives NaN.
    const float d = std::sqrt(u * u + v * v);
    float       a = 0, shade = 1;
    switch (row.look) {
    case Look::Glow:
        // Falls off quickly: halfway out (d = 0.5) the opacity is 0.25, against about 0.62 for the
        // hard glow below.
        a = d >= 1 ? 0 : std::pow(1 - d, 2.0f);
        break;
    case Look::HardGlow:
        a = d >= 1 ? 0 : std::pow(1 - d, 0.7f);
        break;
    case Look::Ring:
        // Peaks at distance 0.75 and reaches zero a sixth to either side, so the ring spans about
        // 0.58 to 0.92 and is not cut off by the picture's edge.
        a = std::fmax(0, 1 - std::fabs(d - 0.75f) * 6);
        break;
    case Look::Drop:
        a = d >= 0.6f ? 0 : 1 - d / 0.6f;
        break;
    case Look::Streak:
        // Brightest on the vertical centre line and gone at half the width. Along v the factor
        // drops from 1 at the first row's edge to 0.2 at the last, so the tail is dim but does not
        // vanish.
        a = std::fmax(0, 1 - std::fabs(u) * 2) * (1 - (v + 1) * 0.4f);
        break;
    case Look::Star:
        // The smaller of the two offsets is near zero close to either axis, which makes four arms
        // that end a sixth away from it; the second factor fades them towards the rim.
        a = std::fmax(0, 1 - std::fmin(std::fabs(u), std::fabs(v)) * 6) * std::fmax(0, 1 - d);
        break;
    case Look::Splat: {
        // A blot with a few lobes; each frame turns them.
        const float angle = std::atan2(v, u) + float(frame) * 1.3f;
        // The radius of the blot in this direction, between 0.35 and 0.85. The angle is multiplied
        // by whole numbers so that the outline closes without a seam where atan2 jumps from pi to
        // -pi. Adding the frame inside the cosine alters the outline as well as turning it.
        const float edge = 0.6f + 0.25f * std::sin(angle * 5) * std::cos(angle * 3 + float(frame));
        // A soft rim a quarter unit wide. Even the smallest radius gives 0.35 * 4 = 1.4 at the
        // middle, clamped to 1, so the centre is opaque in every frame.
        a = d >= edge ? 0 : std::fmin(1, (edge - d) * 4);
        shade = 0.7f + 0.3f * (1 - d);
        break;
    }
    case Look::Cross:
        // The three frames are different shapes, not an animation: a plus sign with an open
        // middle, a thin ring, and a diagonal cross with a dot in the centre. Any frame above 1
        // draws the last shape.
        if (frame == 0)
            a = (std::fabs(u) < 0.1f || std::fabs(v) < 0.1f) && d < 0.9f && d > 0.2f ? 1 : 0;
        else if (frame == 1)
            a = std::fmax(0, 1 - std::fabs(d - 0.6f) * 10);
        else
            a = (std::fabs(std::fabs(u) - std::fabs(v)) < 0.12f && d < 0.8f) || d < 0.12f ? 1 : 0;
        break;
    case Look::Rope:  // twisted strands across the width, repeating along it
        a = std::fabs(u) < 0.7f ? 1 : 0;
        // The absolute sine repeats each time its argument grows by pi, so v gives eight bands
        // over the height. A whole number of them lets segments join end to end, and adding u
        // slants the bands to look twisted.
        shade = 0.6f + 0.4f * std::fabs(std::sin((v * 4 + u) * kPi));
        break;
    case Look::Chain: {
        // Splits the height into four links; the value is 0 at a link's middle and 1 at its ends.
        // Adding 3 keeps the argument of fmod positive, since fmod keeps the sign of its input and
        // would spoil the links in the negative half of v.
        const float link = std::fabs(std::fmod(v * 2 + 3, 1.0f) - 0.5f) * 2;
        // Elliptical distance from the link's centre, with u scaled by 0.6 (0.36 is its square).
        // The band from 0.48 to 0.92 is the metal. At size 32 the rows nearest a link's end have
        // 0.875, inside the band, so neighbouring links touch.
        const float r = std::sqrt(u * u / 0.36f + link * link);
        a = std::fabs(r - 0.7f) < 0.22f ? 1 : 0;
        shade = 0.7f + 0.3f * (1 - std::fabs(u));
        break;
    }
    case Look::Vine:
        // The stem's centre line swings 0.25 to each side in two full waves over the height. With
        // a half width of 0.35 it stays within 0.6 of the middle, and it leaves and enters at the
        // same place, so segments join.
        a = std::fabs(u - 0.25f * std::sin(v * kPi * 2)) < 0.35f ? 1 : 0;
        shade = 0.7f + 0.3f * std::cos(v * kPi * 6);
        break;
    case Look::Tendril:
        // The half width swells and shrinks between 0.3 and 0.6, four times over the height, and
        // again matches at both ends.
        a = std::fabs(u) < 0.45f - 0.15f * std::sin(v * kPi * 4) ? 1 : 0;
        shade = 0.6f + 0.4f * (1 - std::fabs(u));
        break;
    case Look::Circle:
    case Look::Symbol:
        break;
    }
    p[0] = uint8_t(float(row.r) * shade);
    p[1] = uint8_t(float(row.g) * shade);
    p[2] = uint8_t(float(row.b) * shade);
    // The clamp comes before the conversion because turning an out-of-range float into a byte is
    // undefined. The fraction is cut off: 0.5 becomes 127. Colours are written unweighted by
    // opacity; DemoEffectFiles folds it in for the paletted sprites.
    p[3] = uint8_t(std::fmin(1, std::fmax(0, a)) * 255);
}

// ---------------------------------------------------------------------------
// Models

struct ChunkRow {
    const char *dir;  // below "models/debris/"
    // Half the length along x before the corners are pulled in; ChunkModel takes 0.7 of it for y
    // and 0.5 for z. A size of 3 starts as a box of 6 by 4.2 by 3.
    float       size;
    uint8_t     r, g, b;
};

// A row's position is the seed of its shape, so inserting or moving a row reshapes the chunks
// after it.
constexpr ChunkRow kChunks[] = {
    {"stone/schunk1", 3.0f, 130, 125, 115}, {"stone/schunk2", 4.0f, 120, 118, 110},
    {"stone/schunk3", 5.0f, 125, 120, 112}, {"stone/schunk4", 2.5f, 135, 128, 118},
    {"pottery/pot1", 3.0f, 170, 100, 60},   {"pottery/pot2", 4.0f, 160, 95, 55},
    {"pottery/pot3", 3.5f, 175, 105, 65},   {"pottery/pot4", 2.5f, 165, 98, 58},
    {"metal/mchunk1", 2.5f, 150, 150, 160}, {"metal/mchunk2", 3.0f, 140, 140, 150},
    {"metal/mchunk3", 3.5f, 145, 145, 155}, {"metal/mchunk4", 4.0f, 135, 135, 145},
    {"meat/chunk1", 2.5f, 150, 20, 20},     {"meat/chunk2", 3.0f, 140, 25, 20},
    {"meat/chunk3", 3.5f, 160, 30, 25},     {"meat/chunk4", 2.0f, 130, 20, 15},
    {"meat/chunk5", 4.0f, 145, 28, 22},     {"meat/chunk6", 3.0f, 110, 40, 20},
    {"wood/splinter1", 3.0f, 140, 95, 50},  {"wood/splinter2", 4.0f, 130, 88, 45},
    {"wood/splinter3", 3.5f, 145, 100, 55}, {"wood/splinter4", 2.5f, 135, 92, 48},
    {"insect/chunk1", 2.5f, 120, 140, 30},  {"insect/chunk2", 3.0f, 110, 130, 25},
    {"insect/chunk3", 3.5f, 125, 145, 35},  {"insect/chunk4", 2.0f, 115, 135, 28},
};

// An animated prop the world emitters show: a post with a cloth or body
// that sways through its frames.
struct PropRow {
    // The whole path, which must end in "tris.fm": PropModel and DemoEffectSkins cut off those
    // seven characters to get the folder for the skins.
    const char *path;
    int         frames;
    // The width is how far the panel reaches beyond the post along y; the height is the top of
    // both.
    float       width, height;
    uint8_t     r, g, b;
};

constexpr PropRow kProps[] = {
    {"models/objects/banner/wall/tris.fm", 16, 24, 64, 150, 30, 30},
    {"models/objects/lights/candelabrum/tris.fm", 8, 10, 40, 200, 170, 60},
    {"models/objects/chandelier/chan2/tris.fm", 8, 30, 30, 190, 160, 70},
    {"models/objects/banner/onpole/tris.fm", 21, 20, 72, 60, 60, 170},
    {"models/objects/flags/onpole/tris.fm", 80, 24, 80, 200, 200, 60},
    {"models/objects/labs/container1/tris.fm", 30, 16, 40, 90, 170, 120},
    {"models/objects/labs/tray/tris.fm", 15, 24, 8, 170, 170, 180},
    {"models/objects/labs/container2/tris.fm", 80, 18, 48, 80, 150, 170},
    {"models/objects/torture/ogle/tris.fm", 100, 20, 56, 120, 140, 90},
};

// The eight corners of a box, bit 0 the x bound, bit 1 y, bit 2 z.
void BoxCorners(std::vector<Vec3f> &verts, Vec3f lo, Vec3f hi)
{
    // Corners are appended, so a second box in the same list starts at index 8. The face table in
    // BoxTris and the edge test in PropModel both depend on this bit order.
    for (int i = 0; i < 8; i++)
        verts.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
}

// The twelve triangles of the box at `first`, wound so that front faces
// show from outside (their normals point into the box).
void BoxTris(FlexModel &m, int first, const std::vector<Vec3f> &verts)
{
    // Corner numbers of each side, listed around its perimeter so that splitting at the first
    // corner gives two triangles that cover it. Their direction need not agree, because the test
    // below corrects it.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // The mean of the eight corners serves as a point inside the box, from which outward is
    // judged. It is taken from the actual corners, so it also holds for the uneven boxes of
    // ChunkModel.
    Vec3f            centre = {0, 0, 0};
    for (int i = 0; i < 8; i++)
        for (int k = 0; k < 3; k++)
            centre[size_t(k)] += verts[size_t(first + i)][size_t(k)] / 8;
    for (const auto &f : kFaces)
        for (std::array<int, 3> t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            for (int &v : t)
                v += first;
            const Vec3f &p0 = verts[size_t(t[0])], &p1 = verts[size_t(t[1])], &p2 = verts[size_t(t[2])];
            Vec3f        e1 = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]},
                  e2 = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
            Vec3f n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
            Vec3f o = {p0[0] - centre[0], p0[1] - centre[1], p0[2] - centre[2]};
            // The cross product n is compared with the direction from the centre to the first
            // corner; a positive product means n points outwards, so two corners are swapped. On a
            // unit box, corners 0, 2, 3 give n = (0, 0, -1) and o = (-0.5, -0.5, -0.5), a product
            // of 0.5, and become 0, 3, 2.
            if (n[0] * o[0] + n[1] * o[1] + n[2] * o[2] > 0)
                std::swap(t[1], t[2]);
            // The same three indices serve for positions and for texture coordinates, which works
            // because AddSt adds exactly one coordinate per vertex in the same order.
            m.tris.push_back({t, t});
        }
}

// Starts a model with its skin size and skin names but no geometry. The base must end in a slash.
// The 16 by 16 size has to agree with PlainSkin and with the range used in AddSt.
FlexModel SkinnedShell(const std::string &base, int skins)
{
    FlexModel m;
    m.skin_width = m.skin_height = 16;
    // Three skins give skin.m8, skin2.m8 and skin3.m8; there is no skin1. DemoEffectSkins writes
    // the pictures under these same names, so the two must change together.
    for (int i = 0; i < skins; i++)
        m.skins.push_back(base + (i == 0 ? "skin.m8" : "skin" + std::to_string(i + 1) + ".m8"));
    return m;
}

// Scatters the coordinates over the skin, within 0 to 15: vertex 5 gets (15, 3). The first sixteen
// vertices all get different points, after which the pattern repeats. Call it once, with the final
// vertex count.
void AddSt(FlexModel &m, size_t verts)
{
    for (size_t i = 0; i < verts; i++)
        m.st.push_back({int(i * 3) % 16, int(i * 7) % 16});
}

// A lumpy chunk: a box with its corners pulled in by differing amounts.
FlexModel ChunkModel(const ChunkRow &row, int seed)
{
    FlexModel          m = SkinnedShell(std::string("models/debris/") + row.dir + "/", 3);
    std::vector<Vec3f> verts;
    const float        s = row.size;
    BoxCorners(verts, {-s, -s * 0.7f, -s * 0.5f}, {s, s * 0.7f, s * 0.5f});
    for (size_t i = 0; i < verts.size(); i++) {
        // The remainder runs from 0 to 8, so the factor lies between 0.6 and 1. For seed 0, corner
        // 1 gives 5 and thus 0.85. The eight corners of one chunk get eight different factors, and
        // the pattern returns after nine seeds.
        const float k = 0.6f + 0.4f * float((seed * 7 + int(i) * 5) % 9) / 8.0f;
        for (float &c : verts[i])
            c *= k;
    }
    AddSt(m, verts.size());
    // Done after the corners have moved, so that the winding is judged on the final shape.
    BoxTris(m, 0, verts);
    FmFrame f;
    f.name = "chunk1";
    f.verts = verts;
    m.frames.push_back(std::move(f));
    return m;
}

// A flat round blob lying on the ground.
FlexModel ShadowModel()
{
    FlexModel m = SkinnedShell("models/fx/shadow/", 1);
    FmFrame   f;
    f.name = "shadow";
    f.verts.push_back({0, 0, 0});
    constexpr int kRim = 12;
    for (int i = 0; i < kRim; i++) {
        // Vertex 0 is the centre and 1 to 12 are the rim, at radius 16, in counterclockwise order
        // seen from above.
        const float a = float(i) * 2 * kPi / kRim;
        f.verts.push_back({16 * std::cos(a), 16 * std::sin(a), 0});
    }
    AddSt(m, f.verts.size());
    for (int i = 0; i < kRim; i++) {
        // The remainder closes the fan: the last triangle is 0, 1, 12. Naming the next rim point
        // before the current one turns the normal down into the ground, which by the rule of
        // BoxTris makes the blob show from above.
        std::array<int, 3> t = {0, 1 + (i + 1) % kRim, 1 + i};
        m.tris.push_back({t, t});
    }
    m.frames.push_back(std::move(f));
    return m;
}

// A fireball: a many-sided ball (the inner one half the size).
FlexModel FireballModel(const char *folder, float radius)
{
    FlexModel     m = SkinnedShell(folder, 1);
    FmFrame       f;
    constexpr int kRings = 4, kSides = 8;
    f.name = "ball";
    f.verts.push_back({0, 0, radius});
    // Each pole is a single vertex, so just the three rings between them are made here, eight
    // points each; with the poles that is 26 vertices. Latitude is measured from the top, so ring
    // 2 is the equator.
    for (int r = 1; r < kRings; r++)
        for (int s = 0; s < kSides; s++) {
            const float lat = float(r) * kPi / kRings, lon = float(s) * 2 * kPi / kSides;
            f.verts.push_back({radius * std::sin(lat) * std::cos(lon), radius * std::sin(lat) * std::sin(lon),
                               radius * std::cos(lat)});
        }
    f.verts.push_back({0, 0, -radius});
    AddSt(m, f.verts.size());
    // Index of a point on ring 1 to 3, after the top pole at 0. The side wraps, so at(1, 8) is
    // at(1, 0), which closes the ball; at(3, 7) is 24, just before the bottom pole at 25.
    auto      at = [](int r, int s) { return 1 + (r - 1) * kSides + (s % kSides); };
    const int bottom = int(f.verts.size()) - 1;
    for (int s = 0; s < kSides; s++) {
        std::array<int, 3> top = {0, at(1, s + 1), at(1, s)};
        m.tris.push_back({top, top});
        // Joins ring 1 to 2 and 2 to 3 with two triangles per side; the poles get their own single
        // triangles. All of them are wound with normals pointing inwards, as in BoxTris.
        for (int r = 1; r + 1 < kRings; r++) {
            std::array<int, 3> a = {at(r, s), at(r, s + 1), at(r + 1, s + 1)},
                               b = {at(r, s), at(r + 1, s + 1), at(r + 1, s)};
            m.tris.push_back({a, a});
            m.tris.push_back({b, b});
        }
        std::array<int, 3> low = {bottom, at(kRings - 1, s), at(kRings - 1, s + 1)};
        m.tris.push_back({low, low});
    }
    m.frames.push_back(std::move(f));
    return m;
}

// A post and a panel whose free edge sways once over the frames.
FlexModel PropModel(const PropRow &row)
{
    const std::string  path = row.path;
    FlexModel          m = SkinnedShell(path.substr(0, path.size() - 7), 2);
    std::vector<Vec3f> rest;
    // The post takes vertices 0 to 7 and the panel 8 to 15. The panel starts at the post's face, y
    // = 2, and covers the upper 70 percent: for the wall banner, z from 19.2 to 64 and y from 2 to
    // 26.
    BoxCorners(rest, {-2, -2, 0}, {2, 2, row.height});
    BoxCorners(rest, {-1, 2, row.height * 0.3f}, {1, 2 + row.width, row.height});
    AddSt(m, rest.size());
    // The triangles come from the rest pose once and are shared by all frames, so every frame must
    // keep the same vertex order.
    BoxTris(m, 0, rest);
    BoxTris(m, 8, rest);
    for (int i = 0; i < row.frames; i++) {
        FmFrame f;
        f.name = "anim" + std::to_string(i + 1);
        // Dividing by the frame count, not by one less, stops the last frame one step short of the
        // full turn, so the loop does not show the same pose twice. With 16 frames, frame 4 leans
        // 6 units one way and frame 12 the other.
        const float t = float(i) / float(row.frames) * 2 * kPi;
        f.verts = rest;
        for (size_t v = 8; v < 16; v++)
            if (v & 2)  // the free edge
                f.verts[v][0] += 6 * std::sin(t);
        m.frames.push_back(std::move(f));
    }
    return m;
}

// A thrown dagger along +x: a thin blade and a short grip.
FlexModel DaggerModel()
{
    FlexModel          m = SkinnedShell("models/monsters/assassin/dagger/", 1);
    std::vector<Vec3f> verts;
    // The origin lies where blade and grip meet: the blade runs to x = 12 and the grip back to x =
    // -5.
    BoxCorners(verts, {0, -1.5f, -0.4f}, {12, 1.5f, 0.4f});
    BoxCorners(verts, {-5, -0.8f, -0.8f}, {0, 0.8f, 0.8f});
    AddSt(m, verts.size());
    BoxTris(m, 0, verts);
    BoxTris(m, 8, verts);
    FmFrame f;
    f.name = "dagger";
    f.verts = verts;
    m.frames.push_back(std::move(f));
    return m;
}

// Makes a 16 by 16 skin with a slanting pattern whose palette runs from dark to full colour. The
// variant changes the palette alone; the texels are the same for all skins.
FmSkin PlainSkin(uint8_t r, uint8_t g, uint8_t b, int variant)
{
    FmSkin s;
    s.width = s.height = 16;
    s.pixels.resize(16 * 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            s.pixels[size_t(y * 16 + x)] = uint8_t(1 + ((x * 3 + y * 5) & 15) * 15);
    for (int i = 1; i < 256; i++) {
        const float k = 0.55f + 0.45f * float(i) / 255.0f;
        uint32_t    cr = uint32_t(r * k), cg = uint32_t(g * k), cb = uint32_t(b * k);
        if (variant == 1)  // lighter (glass, the second stone)
            cr = (cr + 255) / 2, cg = (cg + 255) / 2, cb = (cb + 255) / 2;
        else if (variant == 2)  // insect shell
            cr = cr / 2, cg = (cg + 200) / 2, cb = cb / 3;
        // Packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. No channel can
        // spill into the next, since the factor is at most 1 and the variants average with at most
        // 255.
        s.palette[size_t(i)] = cb | cg << 8 | cr << 16;
    }
    return s;
}

// A sprite drawn added over everything (its alpha already folded into its
// colours) must add nothing where it is black: the palette's entries sit
// at the centres of their colour buckets, which would add a faint square.
PictureFile AddedSprite(const Image &img)
{
    PictureFile pic = MakeM8(img, false);
    // Finds the first black texel and blackens the palette entry it uses, then stops, which relies
    // on equal colours sharing one entry. Other dark texels that share that entry turn black too.
    // A picture without a black texel is left as it is.
    for (size_t i = 0; i < pic.texels.size(); i++)
        if (!img.rgba[i * 4] && !img.rgba[i * 4 + 1] && !img.rgba[i * 4 + 2]) {
            const size_t entry = size_t(pic.texels[i]) * 3;
            pic.palette[entry] = pic.palette[entry + 1] = pic.palette[entry + 2] = 0;
            break;
        }
    return pic;
}

}  // namespace

// Appends to out, with a sprite's pictures before the sprite file that names them. If a writer
// fails it returns false at once, and what was appended before that stays in out.
bool DemoEffectFiles(std::vector<std::pair<std::string, Bytes>> &out, std::string *error)
{
    for (const SpriteRow &row : kSprites) {
        std::vector<SpriteFrame> frames;
        for (int f = 0; f < row.frames; f++) {
            Image img(row.size, row.size);
            for (int y = 0; y < row.size; y++)
                for (int x = 0; x < row.size; x++)
                    Texel(row, f, x, y, img.At(x, y));
            const std::string picture = std::string(row.path) + (row.frames > 1 ? std::to_string(f) : "") +
                                        (row.paletted ? ".m8" : ".m32");
            if (row.paletted)
                for (size_t i = 0; i < img.rgba.size(); i += 4) {
                    // Folds opacity into the colours: 200 at opacity 128 becomes 100. This must
                    // come before the opacity is overwritten with 255, and before AddedSprite,
                    // which looks for the texels that became black.
                    for (int k = 0; k < 3; k++)
                        img.rgba[i + size_t(k)] = uint8_t(img.rgba[i + size_t(k)] * img.rgba[i + 3] / 255);
                    img.rgba[i + 3] = 255;
                }
            PictureFile made = row.paletted ? AddedSprite(img) : MakeM32(img, false);
            Bytes       pic;
            if (!WritePicture(made, pic, error))
                return false;
            out.emplace_back("sprites/" + picture, std::move(pic));
            // The sprite refers to its picture relative to the sprites folder, so the prefix is
            // added to the output path but not here.
            frames.push_back({row.size, row.size, row.size / 2, row.size / 2, picture});
        }
        Bytes file;
        if (!WriteSprite(frames, file, error))
            return false;
        out.emplace_back(std::string("sprites/") + row.path + ".sp2", std::move(file));
    }
    return true;
}

std::vector<std::pair<std::string, FlexModel>> DemoEffectModels()
{
    std::vector<std::pair<std::string, FlexModel>> models;
    int                                            seed = 0;
    // The seed counts rows, so the same table gives the same chunks on every run.
    for (const ChunkRow &row : kChunks)
        models.emplace_back(std::string("models/debris/") + row.dir + "/tris.fm", ChunkModel(row, seed++));
    models.emplace_back("models/fx/shadow/tris.fm", ShadowModel());
    models.emplace_back("models/fx/explosion/outer/tris.fm", FireballModel("models/fx/explosion/outer/", 16));
    models.emplace_back("models/fx/explosion/inner/tris.fm", FireballModel("models/fx/explosion/inner/", 8));
    models.emplace_back("models/monsters/assassin/dagger/tris.fm", DaggerModel());
    for (const PropRow &row : kProps)
        models.emplace_back(row.path, PropModel(row));
    return models;
}

// Supplies the pictures named by SkinnedShell: three for each chunk, two for each prop and one for
// each of the rest. A model that asks for more skins needs matching entries here.
std::vector<std::pair<std::string, FmSkin>> DemoEffectSkins()
{
    std::vector<std::pair<std::string, FmSkin>> skins;
    for (const ChunkRow &row : kChunks) {
        const std::string base = std::string("models/debris/") + row.dir + "/";
        skins.emplace_back(base + "skin.m8", PlainSkin(row.r, row.g, row.b, 0));
        skins.emplace_back(base + "skin2.m8", PlainSkin(row.r, row.g, row.b, 1));
        skins.emplace_back(base + "skin3.m8", PlainSkin(row.r, row.g, row.b, 2));
    }
    skins.emplace_back("models/fx/shadow/skin.m8", PlainSkin(10, 10, 10, 0));
    skins.emplace_back("models/fx/explosion/outer/skin.m8", PlainSkin(255, 150, 40, 0));
    skins.emplace_back("models/fx/explosion/inner/skin.m8", PlainSkin(255, 220, 90, 0));
    // Variant 1 mixes the steel colour halfway with white, so even its darkest red, 104, comes out
    // as 179.
    skins.emplace_back("models/monsters/assassin/dagger/skin.m8", PlainSkin(190, 195, 205, 1));
    for (const PropRow &row : kProps) {
        const std::string path = row.path, base = path.substr(0, path.size() - 7);
        skins.emplace_back(base + "skin.m8", PlainSkin(row.r, row.g, row.b, 0));
        skins.emplace_back(base + "skin2.m8", PlainSkin(row.r, row.g, row.b, 1));
    }
    return skins;
}

std::vector<std::pair<std::string, Wave>> DemoEffectSounds()
{
    struct effectsound_s {
        const char *name;
        Tone        tone;
        double      hertz, seconds;
    };
    // Noise rows give 0 as their pitch. Variants of a sound are told apart by pitch or length:
    // waterdrop1 to 3 rise from 900 to 1300, while splish1 to 3, being noise, last longer each
    // time.
    static const effectsound_s sounds[] = {
        // Water, drips and lava.
        {"misc/splish1.wav", Tone::Noise, 0, 0.30},
        {"misc/splish2.wav", Tone::Noise, 0, 0.35},
        {"misc/splish3.wav", Tone::Noise, 0, 0.40},
        {"ambient/waterdrop1.wav", Tone::Chirp, 900, 0.12},
        {"ambient/waterdrop2.wav", Tone::Chirp, 1100, 0.12},
        {"ambient/waterdrop3.wav", Tone::Chirp, 1300, 0.12},
        {"ambient/soliddrop1.wav", Tone::Square, 700, 0.08},
        {"ambient/soliddrop2.wav", Tone::Square, 800, 0.08},
        {"ambient/soliddrop3.wav", Tone::Square, 900, 0.08},
        {"ambient/lavadrop1.wav", Tone::Noise, 0, 0.20},
        {"ambient/lavadrop2.wav", Tone::Noise, 0, 0.22},
        {"ambient/lavadrop3.wav", Tone::Noise, 0, 0.25},
        {"misc/lavaburn.wav", Tone::Noise, 0, 0.50},
        // Hits and landings of debris.
        {"weapons/HellHit.wav", Tone::Chirp, 300, 0.30},
        {"weapons/PhoenixHit.wav", Tone::Noise, 0, 0.70},
        {"misc/dropthing.wav", Tone::Square, 200, 0.15},
        {"misc/boulder1.wav", Tone::Noise, 0, 0.30},
        {"misc/boulder2.wav", Tone::Noise, 0, 0.35},
        {"misc/dropmetal.wav", Tone::Square, 1200, 0.20},
        {"misc/dropmetal1.wav", Tone::Square, 1400, 0.20},
        {"misc/drophvmtl1.wav", Tone::Square, 500, 0.25},
        {"misc/drophvmtl2.wav", Tone::Square, 550, 0.25},
        {"misc/drophvmtl3.wav", Tone::Square, 600, 0.25},
        {"misc/fleshdrop1.wav", Tone::Chirp, 120, 0.20},
        {"misc/fleshdrop2.wav", Tone::Chirp, 140, 0.20},
        {"misc/fleshdrop3.wav", Tone::Chirp, 160, 0.20},
        {"misc/dropglass1.wav", Tone::Chirp, 2200, 0.20},
        {"misc/dropglass2.wav", Tone::Chirp, 2500, 0.20},
        {"misc/dropwood.wav", Tone::Square, 180, 0.15},
        {"misc/dropwood1.wav", Tone::Square, 220, 0.15},
        // The creatures' effects.
        {"monsters/elflord/weld.wav", Tone::Noise, 0, 0.40},
        {"monsters/elflord/impact.wav", Tone::Noise, 0, 0.35},
        {"monsters/mork/ppexplode.wav", Tone::Noise, 0, 0.80},
        {"monsters/assassin/throw1.wav", Tone::Chirp, 1800, 0.15},
        {"monsters/assassin/throw2.wav", Tone::Chirp, 2000, 0.15},
        {"monsters/assassin/smoke.wav", Tone::Noise, 0, 0.60},
        // Jets and smoke.
        {"objects/steamjet.wav", Tone::Noise, 0, 1.00},
        {"misc/flamethrow.wav", Tone::Noise, 0, 1.00},
        {"misc/fout.wav", Tone::Noise, 0, 0.60},
        // The ambient emitters' sounds.
        {"ambient/gull1.wav", Tone::Chirp, 1500, 0.40},
        {"ambient/gull2.wav", Tone::Chirp, 1700, 0.40},
        {"ambient/gull3.wav", Tone::Chirp, 1300, 0.40},
        {"ambient/bird1.wav", Tone::Chirp, 2400, 0.20},
        {"ambient/bird2.wav", Tone::Chirp, 2600, 0.20},
        {"ambient/bird3.wav", Tone::Chirp, 2800, 0.20},
        {"ambient/bird4.wav", Tone::Chirp, 3000, 0.20},
        {"ambient/bird5.wav", Tone::Chirp, 3200, 0.20},
        {"ambient/bird6.wav", Tone::Chirp, 2200, 0.25},
        {"ambient/bird7.wav", Tone::Chirp, 2000, 0.25},
        {"ambient/bird8.wav", Tone::Chirp, 1800, 0.25},
        {"ambient/bird9.wav", Tone::Chirp, 3400, 0.15},
        {"ambient/bird10.wav", Tone::Chirp, 3600, 0.15},
        {"ambient/cricket1.wav", Tone::Square, 4000, 0.30},
        {"ambient/cricket2.wav", Tone::Square, 4200, 0.30},
        {"ambient/cricket3.wav", Tone::Square, 4400, 0.30},
        {"ambient/frog.wav", Tone::Square, 150, 0.30},
        {"ambient/frog2.wav", Tone::Square, 170, 0.30},
        {"ambient/femcry1.wav", Tone::Sine, 500, 0.60},
        {"ambient/femcry2.wav", Tone::Sine, 520, 0.60},
        {"ambient/kidcry1.wav", Tone::Sine, 700, 0.50},
        {"ambient/kidcry2.wav", Tone::Sine, 750, 0.50},
        {"ambient/insects1.wav", Tone::Noise, 0, 0.80},
        {"ambient/insects2.wav", Tone::Noise, 0, 0.80},
        {"ambient/bubbles.wav", Tone::Chirp, 400, 0.50},
        {"ambient/bell.wav", Tone::Sine, 880, 1.00},
        {"ambient/runaway1.wav", Tone::Noise, 0, 0.50},
        {"ambient/runaway2.wav", Tone::Noise, 0, 0.50},
        {"ambient/sewerrun.wav", Tone::Noise, 0, 0.60},
        {"ambient/moan1.wav", Tone::Sine, 140, 0.80},
        {"ambient/moan2.wav", Tone::Sine, 120, 0.80},
        {"ambient/scream1.wav", Tone::Chirp, 900, 0.50},
        {"ambient/scream2.wav", Tone::Chirp, 1000, 0.50},
        {"ambient/coughing.wav", Tone::Noise, 0, 0.40},
        {"ambient/sewerdrop1.wav", Tone::Chirp, 800, 0.12},
        {"ambient/sewerdrop2.wav", Tone::Chirp, 850, 0.12},
        {"ambient/sewerdrop3.wav", Tone::Chirp, 950, 0.12},
        {"ambient/windchimes.wav", Tone::Sine, 1760, 0.80},
        {"ambient/gong.wav", Tone::Sine, 110, 1.20},
        {"ambient/rocks1.wav", Tone::Noise, 0, 0.40},
        {"ambient/rocks4.wav", Tone::Noise, 0, 0.45},
        {"ambient/rocks5.wav", Tone::Noise, 0, 0.50},
        {"ambient/cavecreak1.wav", Tone::Square, 90, 0.60},
    };
    std::vector<std::pair<std::string, Wave>> s;
    for (const effectsound_s &e : sounds)
        s.emplace_back(e.name, MakeTone(e.tone, e.hertz, e.seconds, 22050, 16, 0.4));
    return s;
}

}  // namespace forge
