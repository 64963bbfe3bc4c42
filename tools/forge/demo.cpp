// The demo data set made by the forge itself: its sounds and its pictures
// (start-up pictures, fonts, world textures, sky faces, HUD pictures).
#include "bytes.h"

#include <cmath>
#include <span>

namespace forge {

namespace {

// A short tone by name.
struct named_s {
    const char *name;
    Tone        tone;
    int         hertz;
    double      seconds;
};

void AddNamed(std::vector<std::pair<std::string, Wave>> &s, std::span<const named_s> named)
{
    for (const named_s &n : named)
        s.emplace_back(n.name, MakeTone(n.tone, n.hertz, n.seconds, 22050, 16, 0.4));
}

// What the player's moves play: steps, rolls, vaults and landings on each
// ground material (each a little lower in pitch than the last), the water
// and climbing sounds, and the cries every player model falls back on.
void PlayerSounds(std::vector<std::pair<std::string, Wave>> &s)
{
    struct step_s {
        const char *suffix;
        Tone        tone;
        double      seconds;
    };
    static const step_s steps[] = {
        {"shuffle1.wav", Tone::Noise, 0.08}, {"shuffle2.wav", Tone::Noise, 0.07}, {"walk1.wav", Tone::Noise, 0.10},
        {"walk2.wav", Tone::Noise, 0.09},    {"run1.wav", Tone::Noise, 0.12},     {"run2.wav", Tone::Noise, 0.11},
        {"roll.wav", Tone::Chirp, 0.30},     {"vault.wav", Tone::Chirp, 0.25},    {"land1.wav", Tone::Square, 0.15},
        {"land2.wav", Tone::Square, 0.25},
    };
    static const char *const materials[] = {"gravel", "metal", "stone", "wood"};
    for (int m = 0; m < 4; m++)
        for (const step_s &st : steps)
            s.emplace_back(std::string("player/") + materials[m] + st.suffix,
                           MakeTone(st.tone, 160 - 30 * m, st.seconds, 22050, 16, 0.35));
    static const named_s named[] = {
        {"player/waterwalk1.wav", Tone::Noise, 0, 0.12},
        {"player/waterwalk2.wav", Tone::Noise, 0, 0.11},
        {"player/waterrun1.wav", Tone::Noise, 0, 0.14},
        {"player/waterrun2.wav", Tone::Noise, 0, 0.13},
        {"player/breaststroke.wav", Tone::Noise, 0, 0.40},
        {"player/Swim Backward.wav", Tone::Noise, 0, 0.40},
        {"player/SwimFreestyle1.wav", Tone::Noise, 0, 0.35},
        {"player/SwimFreestyle2.wav", Tone::Noise, 0, 0.30},
        {"player/swimunder.wav", Tone::Sine, 90, 0.50},
        {"player/swim idle.wav", Tone::Sine, 70, 0.60},
        {"player/pullup 1.wav", Tone::Chirp, 240, 0.30},
        {"player/pullup 2.wav", Tone::Chirp, 300, 0.30},
        {"player/ropegrab.wav", Tone::Square, 200, 0.15},
        {"player/slope.wav", Tone::Noise, 0, 0.50},
        {"player/idle buzz.wav", Tone::Square, 600, 0.40},
        {"player/idle slap.wav", Tone::Noise, 0, 0.10},
        {"player/scratch.wav", Tone::Noise, 0, 0.40},
        {"player/male/grab.wav", Tone::Chirp, 330, 0.20},
        {"player/male/fall.wav", Tone::Chirp, 500, 0.60},
        {"player/male/offwall.wav", Tone::Chirp, 420, 0.20},
        {"player/male/phew.wav", Tone::Sine, 280, 0.40},
        {"player/male/nomana.wav", Tone::Square, 220, 0.20},
        // the cries and breaths played from the player's own sound folder
        {"player/male/death1.wav", Tone::Chirp, 300, 0.70},
        {"player/male/death2.wav", Tone::Chirp, 260, 0.80},
        {"player/male/drowndeath.wav", Tone::Sine, 180, 0.90},
        {"player/male/chokedeath.wav", Tone::Noise, 0, 0.80},
        {"player/male/firedeath.wav", Tone::Noise, 0, 0.90},
        {"player/male/gib.wav", Tone::Noise, 0, 0.50},
        {"player/male/gasp1.wav", Tone::Sine, 350, 0.40},
        {"player/male/gasp2.wav", Tone::Sine, 320, 0.45},
        {"player/male/waterresurface.wav", Tone::Sine, 300, 0.50},
        {"player/male/drowning1.wav", Tone::Sine, 150, 0.40},
        {"player/male/drowning2.wav", Tone::Sine, 140, 0.45},
        {"player/male/gethealth.wav", Tone::Chirp, 600, 0.30},
    };
    AddNamed(s, named);
}

// What the staff, the spells and the weapon changes play: swings and twirls
// rise in pitch with the staff's level.
void WeaponSounds(std::vector<std::pair<std::string, Wave>> &s)
{
    static const named_s named[] = {
        {"weapons/staffswing.wav", Tone::Noise, 0, 0.20},
        {"weapons/staffswing_2.wav", Tone::Chirp, 260, 0.20},
        {"weapons/staffswing_3.wav", Tone::Chirp, 380, 0.20},
        {"weapons/stafftwirl.wav", Tone::Noise, 0, 0.35},
        {"weapons/stafftwirl_2.wav", Tone::Chirp, 240, 0.35},
        {"weapons/stafftwirl_3.wav", Tone::Chirp, 360, 0.35},
        {"weapons/staffhit.wav", Tone::Square, 110, 0.15},
        {"weapons/staffhit_2.wav", Tone::Square, 160, 0.15},
        {"weapons/staffhit_3.wav", Tone::Square, 220, 0.15},
        {"weapons/staffhitwall.wav", Tone::Noise, 0, 0.12},
        {"weapons/ArmorRic1.wav", Tone::Chirp, 900, 0.15},
        {"weapons/ArmorRic2.wav", Tone::Chirp, 1000, 0.15},
        {"weapons/ArmorRic3.wav", Tone::Chirp, 1100, 0.15},
        {"weapons/FlyingFistCast.wav", Tone::Chirp, 420, 0.30},
        {"weapons/FireballNoMana.wav", Tone::Square, 140, 0.25},
        {"weapons/FireballPowerCast.wav", Tone::Chirp, 620, 0.40},
        {"weapons/SpellChange.wav", Tone::Sine, 700, 0.20},
        {"weapons/Staff Ready.wav", Tone::Chirp, 300, 0.30},
        {"weapons/Staff2Ready.wav", Tone::Chirp, 360, 0.30},
        {"weapons/Staff3Ready.wav", Tone::Chirp, 420, 0.30},
        {"weapons/Staff Unready.wav", Tone::Sine, 260, 0.25},
        {"weapons/Staff2Unready.wav", Tone::Sine, 320, 0.25},
        {"weapons/Staff3Unready.wav", Tone::Sine, 380, 0.25},
        {"weapons/bowReady.wav", Tone::Sine, 180, 0.50},
        {"weapons/PhoenixReady.wav", Tone::Sine, 240, 0.50},
        {"weapons/bowdraw2.wav", Tone::Chirp, 200, 0.30},
    };
    AddNamed(s, named);
}

// What the hellstaff, the two bows and their storms and lightning play, and
// the thud of a vault kick.
void RangedWeaponSounds(std::vector<std::pair<std::string, Wave>> &s)
{
    static const named_s named[] = {
        {"weapons/HellFire.wav", Tone::Chirp, 520, 0.20},
        {"weapons/HellLaserFire.wav", Tone::Chirp, 880, 0.40},
        {"weapons/PhoenixFire.wav", Tone::Chirp, 300, 0.35},
        {"weapons/PhoenixPowerFire.wav", Tone::Chirp, 220, 0.50},
        {"weapons/PhoenixTravel.wav", Tone::Noise, 0, 1.00},
        {"weapons/RedRainFire.wav", Tone::Chirp, 340, 0.30},
        {"weapons/RedRainPowerFire.wav", Tone::Chirp, 260, 0.45},
        {"weapons/RedRainFall.wav", Tone::Noise, 0, 1.00},
        {"weapons/Lightning.wav", Tone::Square, 1200, 0.25},
        {"weapons/LightningPower.wav", Tone::Square, 900, 0.40},
        {"weapons/crow.wav", Tone::Chirp, 1100, 0.40},
        {"monsters/plagueElf/hamhit.wav", Tone::Noise, 0, 0.15},
    };
    AddNamed(s, named);
}

// The chicken's clucks, pecks, bites, cries and jumps, the super chicken's
// lower ones and the large beast's steps it borrows.
void ChickenSounds(std::vector<std::pair<std::string, Wave>> &s)
{
    static const char *const names[] = {"cluck1", "cluck2", "pain1", "pain2", "die",   "bite1",
                                        "bite2",  "peck1",  "peck2", "jump1", "jump2", "jump3"};
    int                      pitch = 900;
    for (const char *n : names) {
        s.emplace_back(std::string("monsters/chicken/") + n + ".wav",
                       MakeTone(Tone::Chirp, pitch, 0.15, 22050, 16, 0.4));
        s.emplace_back(std::string("monsters/superchicken/") + n + ".wav",
                       MakeTone(Tone::Chirp, pitch / 3, 0.25, 22050, 16, 0.4));
        pitch += 40;
    }
    s.emplace_back("monsters/tbeast/step1.wav", MakeTone(Tone::Noise, 0, 0.20, 22050, 16, 0.5));
    s.emplace_back("monsters/tbeast/step2.wav", MakeTone(Tone::Noise, 0, 0.18, 22050, 16, 0.5));
}

}  // namespace

std::vector<std::pair<std::string, Wave>> DemoSounds()
{
    std::vector<std::pair<std::string, Wave>> s;
    // Door set 1: a start and a stop.
    s.emplace_back("doors/gendoorstart.wav", MakeTone(Tone::Chirp, 180, 0.4, 22050, 16, 0.5));
    s.emplace_back("doors/gendoorstop.wav", MakeTone(Tone::Square, 90, 0.25, 11025, 8, 0.4));
    // Door set 2: its travel sound loops from its start.
    Wave loop = MakeTone(Tone::Noise, 0, 1.0, 11025, 8, 0.25, 0);
    loop.loop_start = 0;
    s.emplace_back("doors/stoneloop.wav", loop);
    s.emplace_back("doors/stonestart.wav", MakeTone(Tone::Noise, 0, 0.3, 22050, 16, 0.4));
    s.emplace_back("doors/stoneend.wav", MakeTone(Tone::Sine, 70, 0.3, 22050, 16, 0.6));
    s.emplace_back("misc/talk.wav", MakeTone(Tone::Sine, 880, 0.15, 44100, 16, 0.4));
    s.emplace_back("misc/menu1.wav", MakeTone(Tone::Sine, 660, 0.1, 22050, 16, 0.4));
    s.emplace_back("misc/menu2.wav", MakeTone(Tone::Sine, 990, 0.1, 22050, 8, 0.4));
    // Menu back and slider steps; a silent sound that ends looping sounds.
    s.emplace_back("misc/menu3.wav", MakeTone(Tone::Sine, 440, 0.1, 22050, 16, 0.4));
    s.emplace_back("misc/menu4.wav", MakeTone(Tone::Square, 1320, 0.05, 11025, 8, 0.3));
    s.emplace_back("misc/null.wav", MakeTone(Tone::Sine, 0, 0.05, 11025, 8, 0));
    s.emplace_back("player/picup.wav", MakeTone(Tone::Chirp, 520, 0.2, 44100, 16, 0.4));
    s.emplace_back("player/getweapon.wav", MakeTone(Tone::Chirp, 330, 0.3, 22050, 16, 0.4));
    s.emplace_back("player/useobject.wav", MakeTone(Tone::Chirp, 260, 0.25, 22050, 16, 0.4));
    // A hum whose loop covers its middle: cue at 0.25 s, one second looped.
    Wave hum = MakeTone(Tone::Sine, 110, 1.5, 22050, 16, 0.3, 0.02);
    hum.loop_start = 22050 / 4;
    hum.loop_length = 22050;
    s.emplace_back("ambient/hum.wav", hum);

    // What the world's movers, triggers and targets play: one short sound
    // each, told apart by kind and pitch.
    struct worldsound_s {
        const char *name;
        Tone        tone;
        double      hertz, seconds;
    };
    static const worldsound_s world[] = {
        {"doors/basicbutton.wav", Tone::Square, 60, 0.15},
        {"doors/bigcreak.wav", Tone::Noise, 0, 0.30},
        {"doors/clankybutton.wav", Tone::Chirp, 134, 0.50},
        {"doors/creak2.wav", Tone::Sine, 171, 0.15},
        {"doors/creak4.wav", Tone::Square, 208, 0.30},
        {"doors/doorclose1.wav", Tone::Noise, 0, 0.50},
        {"doors/doorshut1.wav", Tone::Chirp, 282, 0.15},
        {"doors/elevatormove.wav", Tone::Sine, 319, 0.30},
        {"doors/elevatorstart.wav", Tone::Square, 356, 0.50},
        {"doors/elevatorstop.wav", Tone::Noise, 0, 0.15},
        {"doors/fastdoor.wav", Tone::Chirp, 430, 0.30},
        {"doors/kchunk1.wav", Tone::Sine, 467, 0.50},
        {"doors/kchunk2.wav", Tone::Square, 504, 0.15},
        {"doors/kchunk3.wav", Tone::Noise, 0, 0.30},
        {"doors/kchunk5.wav", Tone::Chirp, 78, 0.50},
        {"doors/kchunk6.wav", Tone::Sine, 115, 0.15},
        {"doors/kchunk7.wav", Tone::Square, 152, 0.30},
        {"doors/metal1.wav", Tone::Noise, 0, 0.50},
        {"doors/steambutton.wav", Tone::Chirp, 226, 0.15},
        {"doors/stndoor.wav", Tone::Sine, 263, 0.30},
        {"doors/thud2.wav", Tone::Square, 300, 0.50},
        {"doors/thud3.wav", Tone::Noise, 0, 0.15},
        {"doors/thud4.wav", Tone::Chirp, 374, 0.30},
        {"doors/thud7.wav", Tone::Sine, 411, 0.50},
        {"misc/secret.wav", Tone::Square, 448, 0.15},
        {"objects/bam1.wav", Tone::Noise, 0, 0.30},
        {"objects/cratedown.wav", Tone::Chirp, 522, 0.50},
        {"objects/creak2a.wav", Tone::Sine, 559, 0.15},
        {"objects/globebottomend.wav", Tone::Square, 96, 0.30},
        {"objects/globebottomstart.wav", Tone::Noise, 0, 0.50},
        {"objects/hugewheel.wav", Tone::Chirp, 170, 0.15},
        {"objects/klang.wav", Tone::Sine, 207, 0.30},
        {"objects/oilpump.wav", Tone::Square, 244, 0.50},
        {"objects/piston.wav", Tone::Noise, 0, 0.15},
        {"objects/pizzawheel.wav", Tone::Chirp, 318, 0.30},
        {"objects/slabslide.wav", Tone::Sine, 355, 0.50},
        {"objects/spankers.wav", Tone::Square, 392, 0.15},
        {"objects/submerge.wav", Tone::Noise, 0, 0.30},
        {"objects/winch2.wav", Tone::Chirp, 466, 0.50},
        {"weapons/armorgone.wav", Tone::Sine, 503, 0.15},
        {"weapons/spellric.wav", Tone::Square, 540, 0.30},
        {"world/lightningloop.wav", Tone::Noise, 0, 0.50},
        {"world/quake.wav", Tone::Chirp, 114, 0.15},
        {"world/quakend.wav", Tone::Sine, 151, 0.30},
    };
    for (const worldsound_s &w : world)
        s.emplace_back(w.name, MakeTone(w.tone, w.hertz, w.seconds, 22050, 16, 0.4));
    PlayerSounds(s);
    WeaponSounds(s);
    RangedWeaponSounds(s);
    ChickenSounds(s);
    for (auto &object : DemoObjectSounds())
        s.push_back(std::move(object));
    for (auto &creature : DemoCreatureSounds())
        s.push_back(std::move(creature));
    for (auto &effect : DemoEffectSounds())
        s.push_back(std::move(effect));
    for (auto &spell : DemoSpellSounds())
        s.push_back(std::move(spell));
    return s;
}

}  // namespace forge

// ---------------------------------------------------------------------------
// The demo set's pictures.

namespace forge {

namespace {

using Out = std::vector<std::pair<std::string, Bytes>>;

struct TextureRow {
    const char *name;    // as the maps write it
    const char *recipe;  // how it is drawn
};

// Every texture the demo maps name. 64 x 64 with mips; the warped ones (water,
// lava) 128 x 128, powers of two as warp textures must be.
constexpr TextureRow kTextures[] = {
    {"demo/ceiling", "ceiling"}, {"demo/crate", "crate"},   {"demo/door", "door"},     {"demo/floor", "floor"},
    {"demo/lava", "lava"},       {"demo/pillar", "pillar"}, {"demo/portal", "portal"}, {"demo/ramp", "step"},
    {"demo/sky", "sky_up"},      {"demo/step", "step"},     {"demo/stone", "stone"},   {"demo/wall", "wall"},
    {"demo/trigger", "portal"},  {"demo/water", "water"},   {"demo/glass", "glass"},   {"demo/origin", "portal"},
};

// Sky faces by suffix, for the sky the game names when a map names none.
constexpr const char *kSkyNames[] = {"desert"};
constexpr const char *kSkySuffixes[] = {"rt", "bk", "lf", "ft", "up", "dn"};

// HUD icons (pics/icons/...): 8-bit, 32 x 32 unless named otherwise.
constexpr const char *kIcons[] = {
    "i_array",     "i_fball",      "i_fwall",   "i_health",   "i_health2",        "i_hell",          "i_mace",
    "i_meteor",    "i_morph",      "i_phoen",   "i_rain",     "i_ring",           "i_shield",        "i_sphere",
    "i_staff",     "i_tele",       "i_tome",    "i_tornado",  "p_canyonkey",      "p_cloudkey",      "p_cog",
    "p_crystal",   "p_dungeonkey", "p_hivekey", "p_jugfill",  "p_orerefined",     "p_oreunrefined",  "p_plazajug",
    "p_potion",    "p_queenkey",   "p_shield",  "p_spear",    "p_tavernkey",      "p_tcheckrikbust", "p_tcheckrikgem",
    "p_tomepower", "p_townkey",    "p_wheel",   "powerup",    "powerup2",         "breath",          "breath2",
    "green-mana",  "green-mana2",  "blue-mana", "blue-mana2", "i_ammo-hellstaff", "i_ammo-phoen",    "i_ammo-redrain",
};

// The software renderer draws a particle in its picture's own colours (the
// particle's colour word gives only its alpha), so each picture is drawn in
// the colour of its use: 28-30 and 58-60 are flames, 12/13/17/25/56 red
// blood, the insect pictures yellow-green, 26 the grey puff of smoke and
// dust, 31 blue, 32 red and 33/52 green sparks.
enum class Tint : uint8_t { White, Flame, Blood, Insect, Blue, Green, Water, Smoke };
constexpr int kTints = 8;
constexpr int kRampLevels = PIC_PALETTE_LEN / kTints;

// Each tint's colour at full strength and where a fading flame ends.
constexpr uint8_t kTintFull[kTints][3] = {{255, 255, 255}, {255, 160, 48}, {208, 16, 8},    {176, 208, 48},
                                          {96, 128, 255},  {64, 255, 96},  {176, 216, 255}, {176, 176, 168}};
constexpr uint8_t kFlameEdge[3] = {192, 40, 0};

constexpr Tint W = Tint::White, F = Tint::Flame, R = Tint::Blood, I = Tint::Insect, B = Tint::Blue, G = Tint::Green,
               A = Tint::Water, S = Tint::Smoke;
constexpr Tint kParticleTints[PARTICLE_SHEET_PICS] = {
    W, W, W, I, W, I, W, W, B, W, W, W,  // 0-11: sparks and specks
    R, R, I, I, A, R, I, I, A, I,        // 12-21: drops, bubbles, the mist cloud
    W, A, W, R, S, A, F, F, F, B,        // 22-31
    R, G, W, W, W, W, W, W, W, W,        // 32-41
    W, W, W, W, W, W, W, W, A, W,        // 42-51
    G, W, W, W, R, I, F, F, F, I,        // 52-61
};
static_assert(std::size(kParticleTints) == PARTICLE_SHEET_PICS);

// A tint's colour at blob strength a (0..1): a flame runs from a deep
// orange edge to a pale yellow core, the others keep their colour.
void TintAt(Tint tint, double a, uint8_t out[3])
{
    const uint8_t *full = kTintFull[int(tint)];
    for (int c = 0; c < 3; c++)
        out[c] = tint == Tint::Flame ? uint8_t(kFlameEdge[c] + (full[c] - kFlameEdge[c]) * a + 0.5) : full[c];
}

// Blob strength per texel of picture i's rectangle, in 0..1.
template <typename F> void ForEachBlobTexel(int i, F &&texel)
{
    const uint8_t *r = PARTICLE_SHEET_RECTS[i];
    double         cx = (r[0] + r[2]) / 2.0, cy = (r[1] + r[3]) / 2.0, rad = (r[2] - r[0]) / 2.0 + 0.5;
    for (int y = r[1]; y < r[3]; y++)
        for (int x = r[0]; x < r[2]; x++) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / rad;
            texel(x, y, d >= 1 ? 0 : (1 - d) * (1 - d));
        }
}

}  // namespace

Image ParticleSheet()
{
    Image sheet(256, 256);
    for (int i = 0; i < PARTICLE_SHEET_PICS; i++)
        ForEachBlobTexel(i, [&](int x, int y, double a) {
            uint8_t *p = sheet.At(x, y);
            TintAt(kParticleTints[i], a, p);
            p[3] = uint8_t(a * 255 + 0.5);
        });
    return sheet;
}

// The additive sheet: one ramp of the palette per tint, from black up to
// the tint at full strength, since its texels are added to the screen.
PictureFile ParticleSheet8()
{
    Palette pal{};
    for (int t = 0; t < kTints; t++)
        for (int k = 0; k < kRampLevels; k++) {
            const double a = double(k) / (kRampLevels - 1);
            uint8_t      c[3];
            TintAt(Tint(t), a, c);
            for (int ch = 0; ch < 3; ch++)
                pal[(t * kRampLevels + k) * 3 + ch] = uint8_t(c[ch] * a + 0.5);
        }
    Image       blank(256, 256);
    PictureFile pic = MakeM8(blank, false, &pal);
    std::fill(pic.texels.begin(), pic.texels.end(), uint8_t(0));
    for (int i = 0; i < PARTICLE_SHEET_PICS; i++)
        ForEachBlobTexel(i, [&](int x, int y, double a) {
            pic.texels[size_t(y) * 256 + x] = uint8_t(int(kParticleTints[i]) * kRampLevels +
                                                      int(a * (kRampLevels - 1) + 0.5));
        });
    return pic;
}

namespace {

// A console character's 8 x 8 cell, tinted: the status bar sets its digits
// 8 pixels apart and 8 high, 24 above the screen's bottom, so a taller
// picture would not fit there and would not be drawn.
Image CellPicture(const Image &chars, char c, const uint8_t tint[3])
{
    Image img(8, 8);
    int   x0 = (uint8_t(c) & 15) * 8, y0 = (uint8_t(c) >> 4) * 8;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t       *d = img.At(x, y);
            const uint8_t *s = chars.At(x0 + x, y0 + y);  // the glyph's dark rim stays dark
            for (int k = 0; k < 3; k++)
                d[k] = uint8_t(tint[k] * s[k] / 255);
            d[3] = s[3];
        }
    return img;
}

bool Add(Out &out, const std::string &path, const PictureFile &pic, std::string *error)
{
    Bytes file;
    if (!WritePicture(pic, file, error)) {
        SetError(error, path + ": " + (error ? *error : ""));
        return false;
    }
    out.emplace_back(path, std::move(file));
    return true;
}

bool Recipe(const std::string &recipe, int w, int h, Image &img, std::string *error, uint32_t seed = 1)
{
    return MakeRecipe(recipe, w, h, img, error, seed);
}

}  // namespace

bool DemoPictures(const std::string &font_dir, Out &out, std::string *error)
{
    Image img;
    // What the renderer loads at start-up.
    if (!Recipe("notex", 64, 64, img, error) || !Add(out, "textures/general/notex.m8", MakeM8(img, true), error))
        return false;
    if (!MakeConsoleChars(font_dir + "/DejaVuSansMono-Bold.ttf", img, error) ||
        !Add(out, "pics/misc/conchars.m32", MakeM32(img, false), error))
        return false;
    const Image chars = img;
    struct BigFont {
        const char *file;
        int         pixels;
    };
    constexpr BigFont kFonts[2] = {{"DejaVuSans-Bold.ttf", 16}, {"DejaVuSerif-Bold.ttf", 24}};
    ForgedFont        fonts[2];
    for (int i = 0; i < 2; i++) {
        if (!MakeBigFont(font_dir + "/" + kFonts[i].file, kFonts[i].pixels, fonts[i].sheet, fonts[i].table, error))
            return false;
        std::string base = "pics/misc/font" + std::to_string(i + 1);
        if (!Add(out, base + ".m32", MakeM32(fonts[i].sheet, false), error))
            return false;
        out.emplace_back(base + ".fnt", WriteFontTable(fonts[i].table));
    }
    if (!DemoMapPages(fonts, out, error))
        return false;
    Image particles = ParticleSheet();
    if (!Add(out, "pics/misc/particle.m32", MakeM32(particles, false), error) ||
        !Add(out, "pics/misc/aparticle.m8", ParticleSheet8(), error))
        return false;

    // World textures and sky faces.
    for (const TextureRow &t : kTextures) {
        // Translucent warped faces are drawn from 128 x 128 blocks that wrap.
        const std::string_view recipe = t.recipe;
        const int              side = recipe == "water" || recipe == "lava" ? 128 : 64;
        if (!Recipe(t.recipe, side, side, img, error) ||
            !Add(out, std::string("textures/") + t.name + ".m8", MakeM8(img, true), error))
            return false;
    }
    for (const char *sky : kSkyNames)
        for (const char *suffix : kSkySuffixes)
            if (!Recipe(std::string("sky_") + suffix, 256, 256, img, error) ||
                !Add(out, std::string("pics/skies/") + sky + suffix + ".m8", MakeM8(img, false), error))
                return false;

    // HUD and menu pictures.
    if (!Recipe("conback", 320, 240, img, error) || !Add(out, "pics/misc/conback.m8", MakeM8(img, false), error))
        return false;
    if (!Recipe("backtile", 128, 128, img, error) || !Add(out, "pics/misc/backtile.m8", MakeM8(img, false), error))
        return false;
    if (!Recipe("icon", 32, 32, img, error, 99) || !Add(out, "pics/misc/net.m8", MakeM8(img, false), error))
        return false;
    if (!Recipe("conback", 64, 64, img, error, 5))
        return false;
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 160;
    if (!Add(out, "pics/misc/textback.m32", MakeM32(img, false), error))
        return false;
    uint32_t seed = 1;
    for (const char *icon : kIcons)
        if (!Recipe("icon", 32, 32, img, error, seed++) ||
            !Add(out, std::string("pics/icons/") + icon + ".m8", MakeM8(img, false), error))
            return false;
    if (!Recipe("bar", 64, 8, img, error) || !Add(out, "pics/icons/lifebar_back.m8", MakeM8(img, false), error))
        return false;
    for (auto [name, s] : {std::pair{"arm_gold", 201u}, std::pair{"arm_silver", 202u}})
        if (!Recipe("icon", 32, 32, img, error, s) ||
            !Add(out, std::string("pics/icons/") + name + ".m32", MakeM32(img, false), error))
            return false;
    constexpr uint8_t kGold[3] = {255, 210, 90}, kRed[3] = {230, 40, 30};
    for (char d = '0'; d <= '9'; d++) {
        if (!Add(out, std::string("pics/menu/num_") + d + ".m32", MakeM32(CellPicture(chars, d, kGold), false),
                 error) ||
            !Add(out, std::string("pics/menu/num_red") + d + ".m32", MakeM32(CellPicture(chars, d, kRed), false),
                 error))
            return false;
    }
    if (!Add(out, "pics/menu/num_neg.m32", MakeM32(CellPicture(chars, '-', kGold), false), error))
        return false;
    return DemoSprites(out, error) && DemoWeaponEffectSprites(out, error);
}

}  // namespace forge
