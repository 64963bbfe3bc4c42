// Procedural pictures for the demo set and for tests: tileable value noise
// shaped into stone, wood, water, lava, sky and the rest. Everything is
// integer-seeded, so a recipe always draws the same texels.
#include "bytes.h"

#include <cmath>

namespace forge {

namespace {

// Depends on its arguments alone and wraps in unsigned arithmetic, so any order of calls gives the
// same values. The shifts carry high bits down, which matters because Lattice keeps only the low
// 16.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

double Lattice(int x, int y, int period, uint32_t seed)
{
    // The second remainder brings negatives into range: with a period of 4, -1 % 4 is -1, then 3.
    // Cell 4 likewise becomes cell 0, and that wrap is what makes the noise tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (Hash(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.0;
}

// Value noise that repeats every `period` cells; u, v in cells.
double Noise(double u, double v, int period, uint32_t seed)
{
    // Floor, not a cast, so that the fraction stays within 0 to 1 for negative coordinates too.
    int    x0 = int(std::floor(u)), y0 = int(std::floor(v));
    double fx = u - x0, fy = v - y0;
    // Eases the blend so its slope is zero at the lattice points, which hides the grid: 0.25
    // becomes 0.15625, while 0, 0.5 and 1 stay put.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    double c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of noise over the picture, 0..1, tileable across its width
// (and its height when the sides are equal).
double Fbm(double x, double y, int width, int base_period, int octaves, uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    int    period = base_period;
    for (int o = 0; o < octaves; o++) {
        // Both axes are divided by the width, so cells stay square in a picture of any shape. Each
        // octave has its own seed, which keeps the finer ones from echoing the coarse one.
        sum += amp * Noise(x * period / width, y * period / width, period, seed + uint32_t(o) * 101);
        norm += amp;
        amp *= 0.5;
        // The period doubles along with the frequency, so every octave still wraps exactly at the
        // width. At width 64 and base period 4 the cells are 16, 8 and 4 texels.
        period *= 2;
    }
    // Dividing by the summed weights, 0.875 for three octaves, brings the range back to 0..1.
    return sum / norm;
}

// Rounds to nearest and holds the ends, so the recipes may let a tone run past 255 or below 0.
uint8_t Clamp(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5); }

void Put(Image &img, int x, int y, double r, double g, double b, double a = 255)
{
    uint8_t *p = img.At(x, y);
    p[0] = Clamp(r), p[1] = Clamp(g), p[2] = Clamp(b), p[3] = Clamp(a);
}

using Shade = void (*)(Image &, uint32_t);

// Courses of blocks with darker mortar between them.
void Blocks(Image &img, uint32_t seed, int bw, int bh, double r, double g, double b)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            int    row = y / bh;
            // Odd courses move half a block sideways. The column is wrapped at the width so that a
            // block cut by the right edge keeps its tone on the left: at width 64 and block 32, x
            // = 56 and x = 0 both fall in column 0.
            int    shift = (row & 1) ? bw / 2 : 0;
            int    col = ((x + shift) % img.width) / bw;
            bool   mortar = y % bh < 2 || (x + shift) % bw < 2;
            double n = Fbm(x, y, img.width, 4, 4, seed);
            // Smooth noise mottles the surface, and one lattice value per block shifts the whole
            // block by up to 0.06 either way, so neighbours differ.
            double tone = 0.75 + 0.35 * n + 0.12 * (Lattice(col, row, 64, seed + 7) - 0.5);
            if (mortar)
                tone = 0.45 + 0.1 * n;
            Put(img, x, y, r * tone, g * tone, b * tone);
        }
}

void Stone(Image &img, uint32_t seed) { Blocks(img, seed, img.width / 2, img.height / 4, 150, 146, 138); }
// The fixed number added to the seed gives this recipe its own noise, so a set drawn from one seed
// does not repeat a pattern. Many recipes below do the same.
void Wall(Image &img, uint32_t seed) { Blocks(img, seed + 3, img.width / 4, img.height / 8, 168, 150, 120); }
void Step(Image &img, uint32_t seed) { Blocks(img, seed + 5, img.width / 2, img.height / 2, 130, 130, 136); }

void Floor(Image &img, uint32_t seed)
{
    int tile = img.width / 4;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            bool   grout = x % tile < 1 || y % tile < 1;
            // Adding the tile's column and row and taking the low bit gives the chequer. Four
            // tiles each way, an even number, keep it alternating across a repeated edge.
            bool   dark = ((x / tile) + (y / tile)) & 1;
            double n = Fbm(x, y, img.width, 8, 3, seed);
            double tone = (dark ? 0.65 : 0.9) + 0.25 * (n - 0.5);
            if (grout)
                tone = 0.35;
            Put(img, x, y, 140 * tone, 120 * tone, 100 * tone);
        }
}

void Grain(Image &img, uint32_t seed, double r, double g, double b, int planks)
{
    int pw = img.width / planks;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            // Scaling y by a quarter stretches the noise along the upright planks, and the plank
            // number in the seed breaks the grain at each joint.
            double n = Fbm(x, y * 0.25, img.width, 4, 3, seed + uint32_t(x / pw));
            // The noise bends the phase of a sine across the plank, which turns straight stripes
            // into wavering rings.
            double rings = 0.5 + 0.5 * std::sin((x % pw) * 0.9 + n * 9.0);
            double tone = 0.65 + 0.3 * rings + 0.1 * (Lattice(x / pw, 0, 64, seed) - 0.5);
            if (x % pw == 0)
                tone = 0.3;
            Put(img, x, y, r * tone, g * tone, b * tone);
        }
}

void Wood(Image &img, uint32_t seed) { Grain(img, seed, 150, 100, 55, 4); }
void Ceiling(Image &img, uint32_t seed) { Grain(img, seed + 11, 90, 70, 50, 8); }

void Crate(Image &img, uint32_t seed)
{
    Grain(img, seed + 13, 170, 120, 60, 4);
    // Frame and brace scale with the width: under 10 texels there is no frame, and under 20 the
    // halved edge is 0, so the diagonal brace disappears.
    int edge = img.width / 10;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            bool frame = x < edge || y < edge || x >= img.width - edge || y >= img.height - edge ||
                         std::abs(x - y) < edge / 2;
            if (frame) {
                uint8_t *p = img.At(x, y);
                // Darkens the planks already drawn, so their grain shows in the frame. The
                // products are worked out before Put writes to the same texel.
                Put(img, x, y, p[0] * 0.6, p[1] * 0.6, p[2] * 0.6);
            }
        }
}

void Door(Image &img, uint32_t seed)
{
    Grain(img, seed + 17, 120, 80, 45, 4);
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            int band = img.height / 8;
            // Picks bands 1, 4 and 7 of the eight for iron. In a door 64 high these are rows 8 to
            // 15, 32 to 39 and 56 to 63.
            if ((y / band) % 3 == 1) {
                double n = Fbm(x, y, img.width, 8, 2, seed + 1);
                Put(img, x, y, 90 + 40 * n, 90 + 40 * n, 100 + 40 * n);
            }
        }
}

void Pillar(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 5, seed + 19);
            double vein = std::abs(std::sin((x + y) * 0.08 + n * 8.0));
            // Four whole waves across the width, so the flutes meet at the repeated edge.
            double flute = 0.8 + 0.2 * std::cos(x * 2 * M_PI * 4 / img.width);
            double tone = (0.75 + 0.25 * vein) * flute;
            Put(img, x, y, 220 * tone, 215 * tone, 205 * tone);
        }
}

// Warp textures are drawn with a sine wobble, so the pictures themselves
// only need soft tileable colour.
void Water(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 4, seed + 23);
            Put(img, x, y, 20 + 40 * n, 60 + 70 * n, 120 + 100 * n);
        }
}

void Lava(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 4, seed + 29);
            // Squaring holds green back, and blue further still, until the noise is high: 0.5
            // gives about 208, 73, 13, a dull red, and 1 gives 255, 200, 50.
            double h = n * n;
            Put(img, x, y, 160 + 95 * n, 30 + 170 * h, 10 + 40 * h * h);
        }
}

void Portal(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 3, seed + 31);
            // Taking the sine of the noise folds its range through nearly two waves, which draws
            // swirling bands instead of soft blotches.
            double s = 0.5 + 0.5 * std::sin(n * 12.0);
            Put(img, x, y, 120 + 100 * s, 40 + 40 * n, 160 + 90 * s);
        }
}

// Pale glass with a leaded frame and faint diagonal streaks.
void Glass(Image &img, uint32_t seed)
{
    // At least one texel, so pictures under 16 wide keep their leading.
    const int edge = img.width / 16 ? img.width / 16 : 1;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 2, seed + 37);
            bool   lead = x < edge || y < edge || x >= img.width - edge || y >= img.height - edge;
            double streak = ((x + y) % 16 < 2) ? 30 : 0;
            if (lead)
                Put(img, x, y, 50, 50, 60);
            else
                Put(img, x, y, 150 + 40 * n + streak, 200 + 30 * n + streak, 210 + 40 * n);
        }
}

// The fallback texture: a checkerboard nobody mistakes for a real one.
void NoTexture(Image &img, uint32_t)
{
    int cell = img.width / 8 ? img.width / 8 : 1;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            bool on = ((x / cell) + (y / cell)) & 1;
            Put(img, x, y, on ? 255 : 40, on ? 0 : 40, on ? 255 : 40);
        }
}

// Sky faces: a clouded blue, lighter toward the horizon; the top face
// has clouds only, the bottom face is haze.
void Sky(Image &img, uint32_t seed, int face)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 5, seed + 37 + uint32_t(face));
            // Side faces run from 0 at the top row to nearly 1 at the bottom, so their base colour
            // meets the fixed 0 of the top face and 1 of the bottom one.
            double h = face == 4 ? 0.0 : face == 5 ? 1.0 : double(y) / img.height;  // 0 = zenith
            // Noise below 0.45 leaves clear sky, and 0.7 gives cloud at half strength. The value
            // can reach 1.1, which Clamp in Put absorbs.
            double c = std::max(0.0, n - 0.45) * 2.0;
            if (face == 5)
                c = 0.15 + 0.2 * n;
            double r = 60 + 120 * h, g = 100 + 100 * h, b = 190 + 50 * h;
            Put(img, x, y, r + (255 - r) * c, g + (255 - g) * c, b + (255 - b) * c);
        }
}

// The recipe table holds plain function pointers of type Shade, which have no room for a face
// number, so each face gets a small wrapper.
void SkyRt(Image &img, uint32_t seed) { Sky(img, seed, 0); }
void SkyBk(Image &img, uint32_t seed) { Sky(img, seed, 1); }
void SkyLf(Image &img, uint32_t seed) { Sky(img, seed, 2); }
void SkyFt(Image &img, uint32_t seed) { Sky(img, seed, 3); }
void SkyUp(Image &img, uint32_t seed) { Sky(img, seed, 4); }
void SkyDn(Image &img, uint32_t seed) { Sky(img, seed, 5); }

// HUD and menu backgrounds.
void ConsoleBack(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 5, seed + 41);
            Put(img, x, y, 30 + 40 * n, 22 + 30 * n, 40 + 50 * n);
        }
}

// Old paper for the map pages: warm and light, blotched, darker toward its edges.
void Parchment(Image &img, uint32_t seed)
{
    // Edge distance is measured against half the shorter side. On a 640 x 480 page that is 240,
    // and the factor 5 below ends the darkening 48 pixels in.
    const double half = std::min(img.width, img.height) / 2.0;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            double n = Fbm(x, y, img.width, 4, 5, seed + 47);
            double edge = std::min(std::min(x, img.width - 1 - x), std::min(y, img.height - 1 - y)) / half;
            double v = 0.78 + 0.22 * std::min(1.0, edge * 5);
            Put(img, x, y, (206 + 36 * n) * v, (184 + 32 * n) * v, (138 + 28 * n) * v);
        }
}

void BackTile(Image &img, uint32_t seed) { Blocks(img, seed + 43, img.width / 2, img.height / 4, 70, 60, 55); }

// A round gem on a clear field: the generic icon, tinted per use.
void Icon(Image &img, uint32_t seed)
{
    double cx = (img.width - 1) / 2.0, cy = (img.height - 1) / 2.0, rad = img.width * 0.42;
    // Each channel lands between 80 and 255, so no tint is too dark to see. Seed 1 gives 133, 177,
    // 111.
    double r = 80 + (seed * 53 % 176), g = 80 + (seed * 97 % 176), b = 80 + (seed * 31 % 176);
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            // Distance in units of the radius: above 1 is outside the gem and fully clear, and the
            // last 8 percent is half clear to soften the rim.
            double d = std::hypot(x - cx, y - cy) / rad;
            if (d > 1) {
                Put(img, x, y, 0, 0, 0, 0);
                continue;
            }
            // Brightest toward the upper left, where both offsets are negative, and fading
            // outward. The centre has 1.2, so strong tints are clipped there by Clamp.
            double lit = 1.2 - 0.6 * d - 0.3 * ((x - cx) + (y - cy)) / rad;
            Put(img, x, y, r * lit, g * lit, b * lit, d > 0.92 ? 160 : 255);
        }
}

// A bar's empty track.
void Bar(Image &img, uint32_t seed)
{
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            bool rim = y == 0 || y == img.height - 1 || x == 0 || x == img.width - 1;
            Put(img, x, y, rim ? 200 : 40, rim ? 180 : 30, rim ? 120 : 30);
        }
}

struct Recipe {
    const char *name;
    Shade       draw;
};

// The names are the keys that MakeRecipe compares exactly, and RecipeNames returns them in this
// order. A new recipe needs only a drawing function and an entry here.
constexpr Recipe kRecipes[] = {
    {"stone", Stone},       {"wall", Wall},     {"step", Step},       {"floor", Floor},   {"wood", Wood},
    {"ceiling", Ceiling},   {"crate", Crate},   {"door", Door},       {"pillar", Pillar}, {"water", Water},
    {"lava", Lava},         {"portal", Portal}, {"notex", NoTexture}, {"sky_rt", SkyRt},  {"sky_bk", SkyBk},
    {"sky_lf", SkyLf},      {"sky_ft", SkyFt},  {"sky_up", SkyUp},    {"sky_dn", SkyDn},  {"conback", ConsoleBack},
    {"backtile", BackTile}, {"icon", Icon},     {"bar", Bar},         {"glass", Glass},   {"parchment", Parchment},
};

}  // namespace

std::vector<std::string> RecipeNames()
{
    std::vector<std::string> names;
    for (const Recipe &r : kRecipes)
        names.emplace_back(r.name);
    return names;
}

bool MakeRecipe(const std::string &recipe, int width, int height, Image &out, std::string *error, uint32_t seed)
{
    // The lower limit of 8 keeps divisors such as height / 8 in Wall and Door, and the plank width
    // in Ceiling, from becoming zero.
    if (width < 8 || height < 8 || width > PIC_MAX_SIDE || height > PIC_MAX_SIDE) {
        SetError(error, "recipe size " + std::to_string(width) + " x " + std::to_string(height) + " (sides 8 to " +
                            std::to_string(PIC_MAX_SIDE) + ")");
        return false;
    }
    for (const Recipe &r : kRecipes)
        if (recipe == r.name) {
            // The caller's picture is replaced only once a name matches, so an unknown recipe or a
            // bad size leaves it as it was.
            out = Image(width, height);
            r.draw(out, seed);
            return true;
        }
    SetError(error, "unknown recipe \"" + recipe + "\"");
    return false;
}

}  // namespace forge
