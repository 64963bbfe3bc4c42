// The sprites the weapons' and spells' effects draw: tinted glows, beams
// and blade ghosts, and the motes that circle the defensive spells lying in
// the world, each a few frames so that frame 1 differs from frame 0.
#include "forge.h"

#include <cmath>

namespace forge {

namespace {

// Colour only, one byte per channel. Alpha is not part of a tint, as Shaped works it out for each
// pixel.
struct tint_s {
    uint8_t r, g, b;
};

enum class Shape { Orb, Ring, Beam, Blade };

// A shape in one colour, with alpha falling to its edge; `hard` sharpens it.
Image Shaped(Shape shape, int w, int h, tint_s c, float hard)
{
    // `hard` is an exponent for Orb and Beam, so a larger value pulls the glow in towards the
    // middle. For Ring and Blade it is a multiplier, so a larger value widens the fully opaque
    // part.
    Image img(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Pixel centres are mapped to -1..1 on both axes, so the shapes are symmetric and
            // stretch with the image. At width 16, x = 0 gives -0.9375 and x = 15 gives 0.9375.
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            float       a = 0;
            switch (shape) {
            case Shape::Orb:
                // The corners lie beyond d = 1, where 1 - d is negative. Squaring that would light
                // them up again, so they are cut to 0 first. At d = 0.5 the alpha is 0.25 with
                // hard 2 and 0.5 with hard 1.
                a = d >= 1 ? 0 : std::pow(1 - d, hard);
                break;
            case Shape::Ring:
                // The band peaks at d = 0.7 and reaches zero at 0.45 and 0.95, so it closes just
                // inside the image's edges.
                a = std::fmax(0.0f, 1 - std::fabs(d - 0.7f) * 4) * hard;
                break;
            case Shape::Beam:
                // Only dx counts, so every row is alike and the beam runs at full strength to the
                // top and bottom edges.
                a = std::pow(std::fmax(0.0f, 1 - std::fabs(dx)), hard);
                break;
            case Shape::Blade:
                // Widest at mid-height, where it spans half the image, and narrowing to a point at
                // the top and bottom as dy squared nears 1.
                a = std::fmax(0.0f, 1 - std::fabs(dx) * 2 - std::fabs(dy) * std::fabs(dy)) * hard;
                break;
            }
            uint8_t *p = img.At(x, y);
            // The colour is written at full strength even where alpha is 0; only alpha carries the
            // falloff.
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            // Ring and Blade can reach 2 when hard is 2, and 510 does not fit a byte, hence the
            // cap at 1 before scaling.
            p[3] = uint8_t(std::fmin(a, 1.0f) * 255);
        }
    return img;
}

struct spriterow_s {
    const char *name;  // under sprites/, without the extension
    Shape       shape;
    int         w, h;
    tint_s      tint;
    // All zeros means "same as tint", so pure black cannot be chosen as a second colour.
    tint_s      second = {0, 0, 0};  // frame 1's colour where it differs (a powered look)
};

// Each row yields two pictures and one sprite, appended in table order. Names become output paths,
// so each must be unique.
constexpr spriterow_s kSprites[] = {
    {"spells/spark_red", Shape::Orb, 16, 16, {255, 60, 40}},
    {"spells/spark_green", Shape::Orb, 16, 16, {120, 255, 60}},
    {"spells/spark_blue", Shape::Orb, 16, 16, {90, 140, 255}},
    {"spells/spark_ind", Shape::Orb, 16, 16, {140, 80, 255}},
    {"spells/rsteam", Shape::Orb, 32, 32, {220, 60, 60}, {120, 230, 60}},
    {"fx/redraindrop", Shape::Beam, 8, 32, {255, 60, 60}, {130, 255, 40}},
    {"spells/bluering", Shape::Ring, 32, 32, {90, 140, 255}},
    {"fx/steam_add", Shape::Orb, 32, 32, {200, 200, 200}},
    {"spells/phoenix", Shape::Blade, 32, 48, {255, 160, 40}},
    {"fx/lightning", Shape::Beam, 16, 64, {160, 190, 255}},
    {"fx/rlightning", Shape::Beam, 16, 64, {255, 90, 90}},
    {"fx/plightning", Shape::Beam, 16, 64, {170, 255, 120}},
    {"spells/halo_ind", Shape::Orb, 32, 32, {150, 90, 255}},
    {"spells/indigostreak", Shape::Beam, 16, 64, {130, 80, 255}},
    {"spells/maceball", Shape::Orb, 32, 32, {255, 240, 120}},
    {"spells/maceballring", Shape::Beam, 8, 32, {255, 220, 90}},
    {"spells/maceballexp", Shape::Orb, 64, 64, {255, 180, 60}},
    {"spells/ripperbeam", Shape::Beam, 16, 64, {250, 120, 255}},
    {"spells/ripperghost", Shape::Blade, 32, 32, {220, 140, 255}},
    {"spells/wflame", Shape::Blade, 32, 48, {255, 110, 20}},
    {"spells/wflame2", Shape::Blade, 32, 32, {255, 150, 40}},
    {"fx/haloblue", Shape::Orb, 32, 32, {120, 150, 255}},
    {"fx/core_b", Shape::Orb, 32, 32, {17, 102, 255}},
    {"spells/flyingfist", Shape::Orb, 32, 32, {255, 150, 60}},
    {"spells/spellhands_red", Shape::Orb, 32, 32, {255, 60, 30}},
    {"spells/hellstafproj", Shape::Blade, 32, 32, {255, 110, 60}},
    {"fx/helllaser", Shape::Beam, 16, 64, {255, 70, 40}},
    {"spells/teleport_1", Shape::Ring, 64, 64, {255, 170, 170}},
    {"spells/teleport_2", Shape::Ring, 64, 64, {170, 255, 170}},
    {"spells/spheretrail", Shape::Orb, 32, 32, {90, 120, 255}},
    {"spells/sphere", Shape::Orb, 64, 64, {140, 170, 255}},
    {"spells/glowball", Shape::Orb, 16, 16, {170, 170, 255}},
    {"spells/spherecore", Shape::Orb, 64, 64, {200, 220, 255}},
    {"spells/sphereflash", Shape::Ring, 64, 64, {180, 200, 255}},
    {"spells/spherebeam", Shape::Beam, 16, 64, {120, 160, 255}},
    {"spells/beamglow", Shape::Orb, 64, 64, {150, 180, 255}},
    {"spells/spherespark", Shape::Orb, 8, 8, {220, 230, 255}},
    {"items/defense/repulsion", Shape::Ring, 16, 16, {170, 200, 255}},
    {"items/defense/meteor", Shape::Orb, 16, 16, {255, 140, 40}},
    {"items/defense/polymorph", Shape::Orb, 16, 16, {120, 255, 120}},
    {"items/defense/teleport", Shape::Ring, 16, 16, {200, 120, 255}},
    {"items/defense/shield", Shape::Orb, 16, 16, {140, 220, 255}},
    {"items/defense/tornado", Shape::Blade, 16, 16, {230, 230, 210}},
    // The creatures' beams, trails, lightning and quake rings, and the buoy paths.
    {"fx/segment_trail", Shape::Beam, 16, 64, {220, 225, 255}},
    {"fx/segment_trail_wt", Shape::Beam, 16, 64, {255, 255, 255}},
    {"fx/segment_trail_buoy", Shape::Beam, 16, 64, {110, 255, 140}, {255, 230, 90}},
    {"fx/mlightning", Shape::Beam, 16, 64, {190, 205, 255}, {140, 160, 255}},
    {"fx/quakering", Shape::Beam, 16, 32, {200, 165, 110}, {170, 140, 95}},
    // The high priestess's bug bursts, staff puffs, bug trails and lightning.
    {"fx/hpproj1_1", Shape::Orb, 16, 16, {230, 250, 90}},
    {"fx/hpproj1_2", Shape::Orb, 16, 16, {150, 170, 255}},
    {"fx/segment_trail_y", Shape::Beam, 16, 64, {229, 250, 88}},
    {"fx/hp_lightning", Shape::Beam, 16, 64, {200, 210, 255}, {160, 180, 255}},
    // The insect warriors' globe trail, spear sparks and glow.
    {"spells/shboom", Shape::Ring, 32, 32, {110, 130, 255}},
    {"spells/spark_yellow", Shape::Orb, 16, 16, {255, 230, 90}},
    {"fx/neon", Shape::Beam, 16, 64, {120, 255, 200}},
};

}  // namespace

// Appends to `out` without clearing it. On a failed write it returns false at once, and the
// entries already added stay there.
bool DemoWeaponEffectSprites(std::vector<std::pair<std::string, Bytes>> &out, std::string *error)
{
    for (const spriterow_s &s : kSprites) {
        std::vector<SpriteFrame> frames;
        for (int f = 0; f < 2; f++) {
            const std::string picture = std::string(s.name) + std::to_string(f) + ".m32";
            Bytes             file;
            // Frame 0 keeps the main tint. For spells/rsteam, frame 0 is {220, 60, 60} and frame 1
            // {120, 230, 60}.
            const bool        own = f && (s.second.r || s.second.g || s.second.b);
            const tint_s      tint = own ? s.second : s.tint;
            // Hardness 2 then 1 makes the frames differ even when both share one tint.
            if (!WritePicture(MakeM32(Shaped(s.shape, s.w, s.h, tint, f ? 1.0f : 2.0f), false), file, error))
                return false;
            out.emplace_back("sprites/" + picture, std::move(file));
            // Half the size puts the frame's origin at its centre: 8 and 32 for a 16 by 64 beam.
            frames.push_back({s.w, s.h, s.w / 2, s.h / 2, picture});
        }
        Bytes sprite;
        if (!WriteSprite(frames, sprite, error))
            return false;
        out.emplace_back(std::string("sprites/") + s.name + ".sp2", std::move(sprite));
    }
    return true;
}

}  // namespace forge
