// The items' looks in the demo set: one small model for every item model the
// pickup effects register, each a gem, a box or a rod in its own colour with
// two skins (some items wear the second), and the sprites and the world-map
// book the effects and the loading screen name.
#include "bytes.h"
#include "forge.h"

#include <cmath>
#include <span>
#include <string>

namespace forge {

namespace {

// ShapeVerts and ShapeTris both switch on this, and a new shape needs matching entries in both.
enum class Shape { Gem, Box, Rod, Dart };

// One row yields a model and two skins. The colour is the full-brightness end of the ramp ItemSkin
// builds, and `size` is the half extent that ShapeVerts scales.
struct ItemLook {
    const char *dir;  // "models/items/<dir>/tris.fm"
    Shape       shape;
    float       size;
    uint8_t     r, g, b;
    int         frames = 1;  // each further frame spreads the shape sideways: a wing beat
};

constexpr ItemLook kItems[] = {
    {"mana/half", Shape::Gem, 6, 60, 90, 255},           {"mana/full", Shape::Gem, 9, 40, 70, 255},
    {"mana/combo", Shape::Gem, 9, 60, 220, 200},         {"ammo/hellstaff", Shape::Box, 6, 200, 40, 40},
    {"ammo/redrain", Shape::Box, 6, 230, 60, 20},        {"ammo/phoenix", Shape::Box, 6, 255, 140, 20},
    {"defense/repulsion", Shape::Gem, 8, 200, 200, 255}, {"defense/polymorph", Shape::Gem, 8, 200, 80, 220},
    {"defense/teleport", Shape::Gem, 8, 80, 220, 255},   {"health/healthsmall", Shape::Box, 5, 230, 40, 60},
    {"health/healthbig", Shape::Box, 8, 255, 60, 80},    {"weapons/hellstaff", Shape::Rod, 14, 160, 30, 30},
    {"weapons/array", Shape::Rod, 14, 120, 120, 255},    {"weapons/bow", Shape::Rod, 16, 150, 110, 60},
    {"puzzles/townkey", Shape::Rod, 8, 240, 200, 60},
};

// The spells' own models: "models/spells/<dir>/tris.fm".
constexpr ItemLook kSpells[] = {
    {"redrainarrow", Shape::Dart, 6, 230, 40, 30}, {"phoenixarrow", Shape::Dart, 7, 255, 150, 30, 8},
    {"maceball", Shape::Gem, 90, 120, 120, 130},   {"meteorbarrier", Shape::Gem, 8, 255, 120, 40},
    {"sphere", Shape::Gem, 10, 120, 150, 255},
};

// What the effects throw: "models/objects/<dir>/tris.fm".
constexpr ItemLook kEffectObjects[] = {
    {"eggs/chickenegg", Shape::Gem, 3, 240, 235, 210},
    {"feathers/feather1", Shape::Rod, 4, 250, 250, 245},
    {"feathers/feather2", Shape::Rod, 3, 230, 200, 160},
};

// `folder` must end in a slash, since `dir` is appended to it directly. Models and skins both walk
// kLookSets, so a row added to one of its tables gets its files from both.
struct look_set_s {
    const char               *folder;
    std::span<const ItemLook> looks;
};
constexpr look_set_s kLookSets[] = {{"models/items/", kItems},
                                    {"models/spells/", kSpells},
                                    {"models/objects/", kEffectObjects}};

// The vertex order is a contract with ShapeTris. Gem and Dart list the ends of x, y and z in pairs
// (0 and 1, 2 and 3, 4 and 5); Box and Rod list the bottom ring 0 to 3, then the top ring 4 to 7.
// All the shapes are centred on the origin, which ItemModel relies on.
std::vector<Vec3f> ShapeVerts(Shape shape, float s)
{
    switch (shape) {
    case Shape::Dart:
        return {{2.5f * s, 0, 0}, {-2.5f * s, 0, 0}, {0, s, 0}, {0, -s, 0}, {0, 0, 0.4f * s}, {0, 0, -0.4f * s}};
    case Shape::Gem:
        return {{s, 0, 0}, {-s, 0, 0}, {0, s, 0}, {0, -s, 0}, {0, 0, 1.5f * s}, {0, 0, -1.5f * s}};
    case Shape::Box:
        return {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}, {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}};
    case Shape::Rod: {
        // A rod is a fifth as wide as it is tall: size 14 spans 2.8 either side in x and y and 14
        // either way in z.
        const float w = s * 0.2f;
        return {{-w, -w, -s}, {w, -w, -s}, {w, w, -s}, {-w, w, -s}, {-w, -w, s}, {w, -w, s}, {w, w, s}, {-w, w, s}};
    }
    }
    return {};
}

std::vector<std::array<int, 3>> ShapeTris(Shape shape)
{
    // Eight faces joining the six points. The winding here need not be consistent, as ItemModel
    // turns each triangle as required.
    if (shape == Shape::Gem || shape == Shape::Dart)
        return {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    return {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
            {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
}

FlexModel ItemModel(const ItemLook &look, const std::string &base)
{
    FlexModel m;
    m.skin_width = m.skin_height = 16;
    m.skins = {base + "skin.m8", base + "skin2.m8"};
    const std::vector<Vec3f> verts = ShapeVerts(look.shape, look.size);
    // One texture point a vertex, spread over the 16 by 16 skin and wrapped to stay within 0 to
    // 15: vertex 7 gets 14 and 35 % 16 = 3. Because the two lists match one to one, a triangle can
    // use the same indices for both.
    for (size_t i = 0; i < verts.size(); i++)
        m.st.push_back({int(i * 2) % 16, int(i * 5) % 16});
    for (std::array<int, 3> t : ShapeTris(look.shape)) {
        // Front faces are kept with their normal pointing into the shape.
        const Vec3f &p0 = verts[size_t(t[0])], &p1 = verts[size_t(t[1])], &p2 = verts[size_t(t[2])];
        Vec3f e1 = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]}, e2 = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        Vec3f n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        Vec3f o = {p0[0] + p1[0] + p2[0], p0[1] + p1[1] + p2[1], p0[2] + p1[2] + p2[2]};
        // o is the sum of the corners, which points outwards from the origin for these convex,
        // centred shapes. For a gem of size 6, triangle 0, 2, 4 has n = (54, 54, 36) and o = (6,
        // 6, 9); the product is 972, so it is turned to 0, 4, 2.
        if (n[0] * o[0] + n[1] * o[1] + n[2] * o[2] > 0)
            std::swap(t[1], t[2]);
        m.tris.push_back({t, t});
    }
    for (int k = 0; k < look.frames; k++) {
        FmFrame f;
        f.name = k == 0 ? "idle1" : "flap" + std::to_string(k);
        // Each frame starts again from the unscaled shape, so the widening does not build up:
        // frame k is 1 + 0.25k times as wide in y, and the last of eight frames is 2.75 times.
        f.verts = verts;
        for (Vec3f &v : f.verts)
            v[1] *= 1 + 0.25f * float(k);
        m.frames.push_back(std::move(f));
    }
    return m;
}

// Paints diagonal stripes in eight steps. The first skin uses entries 1 to 113 and the second the
// same ones plus 128, so both can share one palette recipe with its two halves.
FmSkin ItemSkin(const ItemLook &look, bool second)
{
    FmSkin s;
    s.width = s.height = 16;
    s.pixels.resize(16 * 16);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            s.pixels[size_t(y * 16 + x)] = uint8_t(1 + ((x + y) & 7) * 16 + (second ? 128 : 0) % 256);
    for (int i = 1; i < 256; i++) {
        // i % 128 makes the ramp start again for the second half, so entry 129 is entry 1 moved
        // halfway to white. For mana/half (60, 90, 255) entry 1 is (33, 49, 141) and entry 129 is
        // (144, 152, 198).
        const float k = 0.55f + 0.45f * float(i % 128) / 127.0f;
        uint32_t    r = uint32_t(look.r * k), g = uint32_t(look.g * k), b = uint32_t(look.b * k);
        if (i >= 128)  // the second skin: brighter, towards white
            r = (r + 255) / 2, g = (g + 255) / 2, b = (b + 255) / 2;
        s.palette[size_t(i)] = b | g << 8 | r << 16;
    }
    return s;
}

}  // namespace

std::vector<std::pair<std::string, FlexModel>> DemoItemModels()
{
    std::vector<std::pair<std::string, FlexModel>> models;
    for (const look_set_s &set : kLookSets)
        for (const ItemLook &look : set.looks) {
            // The base path goes into the model too, which names its skins with it. DemoItemSkins
            // must build the same paths, or the models would name skins that were not made.
            const std::string base = std::string(set.folder) + look.dir + "/";
            models.emplace_back(base + "tris.fm", ItemModel(look, base));
        }
    return models;
}

std::vector<std::pair<std::string, FmSkin>> DemoItemSkins()
{
    std::vector<std::pair<std::string, FmSkin>> skins;
    for (const look_set_s &set : kLookSets)
        for (const ItemLook &look : set.looks) {
            const std::string base = std::string(set.folder) + look.dir + "/";
            skins.emplace_back(base + "skin.m8", ItemSkin(look, false));
            skins.emplace_back(base + "skin2.m8", ItemSkin(look, true));
        }
    return skins;
}

// ---------------------------------------------------------------------------
// Sprites and books

namespace {

// Shared by sprites and books: ident, version, frame count, then the page size when `page` is
// given, then the frames. Both kinds carry SPRITE_VERSION. On false `out` may hold part of a file
// and should not be used.
bool WriteFrames(const char *ident, const std::vector<SpriteFrame> &frames, const int *page, Bytes &out,
                 std::string *error)
{
    if (frames.size() > size_t(MAX_SPRITE_FRAMES)) {
        SetError(error, "more than " + std::to_string(MAX_SPRITE_FRAMES) + " frames");
        return false;
    }
    out.clear();
    ByteWriter w(out);
    w.Tag(ident);
    w.I32(SPRITE_VERSION);
    w.I32(int32_t(frames.size()));
    if (page) {
        w.I32(page[0]);
        w.I32(page[1]);
    }
    for (const SpriteFrame &f : frames) {
        // An overlong name is refused rather than cut, since a shortened one would name another
        // picture.
        if (f.name.size() > size_t(SPRITE_NAME_SIZE)) {
            SetError(error, "frame name longer than its field: " + f.name);
            return false;
        }
        w.I32(f.a);
        w.I32(f.b);
        w.I32(f.c);
        w.I32(f.d);
        w.Fixed(f.name, SPRITE_NAME_SIZE);
    }
    return true;
}

// A soft round glow: white, alpha falling from the middle.
Image Glow(int side, float hardness)
{
    Image img(side, side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            // Samples at pixel centres and maps the square to -1 to 1, so the glow is symmetric
            // for even and odd sides.
            float    dx = (x + 0.5f) / side * 2 - 1, dy = (y + 0.5f) / side * 2 - 1;
            float    d = std::sqrt(dx * dx + dy * dy);
            // The test for d >= 1 clears the corners and keeps a negative base out of pow. A
            // larger exponent draws the glow in: at d = 0.5 an exponent of 2 gives alpha 63, an
            // exponent of 1 gives 127.
            float    a = d >= 1 ? 0 : std::pow(1 - d, hardness);
            uint8_t *p = img.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    return img;
}

// A streak: bright along its middle column, fading to the sides and ends.
Image Streak(int w, int h)
{
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // `across` peaks at the middle column and `along` falls from row 0 to the last row. At
            // 8 by 32, column 3 of the top row has across 0.875 and along 0.984, which gives alpha
            // 192.
            float    across = 1 - std::fabs((x + 0.5f) / w * 2 - 1), along = 1 - (y + 0.5f) / h;
            uint8_t *p = img.At(x, y);
            p[0] = 255;
            p[1] = uint8_t(160 + 95 * across);
            p[2] = uint8_t(60 * across);
            p[3] = uint8_t(255 * across * across * along);
        }
    return img;
}

bool Put(std::vector<std::pair<std::string, Bytes>> &out, const std::string &path, const PictureFile &pic,
         std::string *error)
{
    // Nothing is added to `out` unless the picture was encoded.
    Bytes file;
    if (!WritePicture(pic, file, error))
        return false;
    out.emplace_back(path, std::move(file));
    return true;
}

}  // namespace

bool WriteSprite(const std::vector<SpriteFrame> &frames, Bytes &out, std::string *error)
{
    return WriteFrames(SPRITE_IDENT, frames, nullptr, out, error);
}

bool WriteBook(int page_width, int page_height, const std::vector<SpriteFrame> &frames, Bytes &out, std::string *error)
{
    const int page[2] = {page_width, page_height};
    return WriteFrames(BOOK_IDENT, frames, page, out, error);
}

bool DemoSprites(std::vector<std::pair<std::string, Bytes>> &out, std::string *error)
{
    // The halo's frames: a soft glow and a harder one.
    if (!Put(out, "sprites/fx/halo1.m32", MakeM32(Glow(32, 2.0f), false), error) ||
        !Put(out, "sprites/fx/halo2.m32", MakeM32(Glow(32, 1.0f), false), error) ||
        !Put(out, "sprites/fx/firestreak.m32", MakeM32(Streak(8, 32), false), error))
        return false;
    // One buffer serves several files: WriteFrames clears it each time, and it is copied into
    // `out`, not moved. The frames name pictures relative to "sprites/", so the names must match
    // the paths put above. Entries added before a failure stay in `out`.
    Bytes file;
    if (!WriteSprite({{32, 32, 16, 16, "fx/halo1.m32"}, {32, 32, 16, 16, "fx/halo2.m32"}}, file, error))
        return false;
    out.emplace_back("sprites/fx/halo.sp2", file);
    if (!WriteSprite({{8, 32, 4, 16, "fx/firestreak.m32"}}, file, error))
        return false;
    out.emplace_back("sprites/fx/firestreak.sp2", file);

    Image img;
    // The open book the menu pages are drawn on: two parchment pages in the
    // middle of the screen, with nothing around them, so that the demo or the
    // level behind the menus shows around the book.
    if (!MakeRecipe("conback", 256, 192, img, error, 91) ||
        !Put(out, "book/back/conback8.m8", MakeM8(img, false), error))
        return false;
    // 320 is the middle of the 640 wide page: one half starts at BOOK_PAGE_LEFT, the other at 320,
    // and both use the width 320 - BOOK_PAGE_LEFT, so the outer margins come out equal. Both show
    // the same picture, named relative to "book/".
    if (!WriteBook(640, 480,
                   {{BOOK_PAGE_LEFT, BOOK_PAGE_TOP, 320 - BOOK_PAGE_LEFT, 480 - 2 * BOOK_PAGE_TOP, "back/conback8.m8"},
                    {320, BOOK_PAGE_TOP, 320 - BOOK_PAGE_LEFT, 480 - 2 * BOOK_PAGE_TOP, "back/conback8.m8"}},
                   file, error))
        return false;
    out.emplace_back("book/back/b_conback8.bk", file);
    return true;
}

}  // namespace forge
