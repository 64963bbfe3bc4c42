// Riruravave: a tall robed sorcerer with a high collar, every frame his
// moves number (his attacks, floating, gliding, falling, lying, rising and
// his retort), his skin and his sounds, with the beam sounds he borrows.
// The missile's burst ("ppexplode") is the effects' sound.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Riruravave: box (-24, -24, -48) .. (24, 24, 40), facing +x, y to his left.
// Nodes: 0 robe, 1 hands and face, 2 collar and hood.
const Figure kRiruravave = {
    {
        {0, {-10, -12, -20}, {10, 12, 18}, kBody},
        {0, {-12, -14, -48}, {12, 14, -20}, kBody},
        {2, {-8, -16, 14}, {4, 16, 24}, kBody},
        {1, {-5, -5, 20}, {7, 5, 34}, kHead},
        {2, {-7, -6, 30}, {5, 6, 40}, kHead},
        {0, {-4, -9, -48}, {4, -3, -20}, kLegA},
        {0, {-4, 3, -48}, {4, 9, -20}, kLegB},
        {0, {-3, -20, -8}, {4, -14, 16}, kArmR},
        {0, {-3, 14, -8}, {4, 20, 16}, kArmL},
        {1, {-2, -20, -14}, {5, -14, -8}, kArmR},
        {1, {-2, 14, -14}, {5, 20, -8}, kArmL},
    },
    {{0, 0, 0}, {0, -6, -20}, {0, 6, -20}, {0, -17, 14}, {0, 17, 14}, {0, 0, 20}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -48},
    3,
};

// Model frames by his moves.
const FrameRange kRiruravaveFrames[] = {
    {0, 12, kSwing, "quake"},    {13, 29, kCast, "beam"},    {30, 50, kCast, "missile"}, {51, 71, kCast, "shield"},
    {72, 88, kCast, "track"},    {89, 103, kStand, "float"}, {105, 119, kRun, "glide"},  {120, 133, kCrouch, "rise"},
    {134, 167, kWave, "retort"}, {168, 184, kLie, "hurt"},   {185, 205, kFall, "fall"},  {206, 217, kWalk, "walk"},
};
// The last range ends at frame 217 and frames count from 0, so the count is 217 + 1 = 218. The
// ranges run on without a break except at frame 104, which lies between "float" and "glide" and is
// in neither. Keep the count in step when a range is added at the end.
constexpr int kRiruravaveFrameCount = 218;

}  // namespace

// Fills a fresh forgekind_s from the constant tables above and returns it by value, keeping
// nothing between calls. The model only names its skin by path; the skin itself is a separate
// entry in k.skins, so the two strings have to stay identical.
forgekind_s ForgeKind_riruravave()
{
    forgekind_s k;
    // A single skin is listed, so he has no damaged look to switch to.
    k.models.emplace_back("models/monsters/riruravave/tris.fm",
                          BuildFigure(kRiruravave, {"models/monsters/riruravave/skin.m8"},
                                      FramesFor(kRiruravaveFrames, kRiruravaveFrameCount, false)));
    // Colours go by node number: the first for the robe and arms (node 0), the second for the face
    // and hands (node 1), the third for the collar and hood (node 2). The order of the boxes in
    // kRiruravave does not matter here, as its third box is already on node 2. A fourth node would
    // need a fourth colour.
    k.skins.emplace_back("models/monsters/riruravave/skin.m8", CreatureSkin({0x302060, 0xa0a8b0, 0xc0a030}, false));
    // Most of these paths lie under monsters/mork, not under the riruravave folder that holds the
    // model and skin, so renaming one folder does not carry over to the other. The last two are
    // the borrowed beam sounds, under the seraph guard's folder. Each laugh has its own pitch,
    // from 120 to 160, which keeps the variants apart.
    k.sounds = {
        {"monsters/mork/quake.wav", Tone::Noise, 0, 0.80},
        {"monsters/mork/beam.wav", Tone::Square, 880, 0.40},
        {"monsters/mork/beamhit.wav", Tone::Noise, 0, 0.25},
        {"monsters/mork/homing.wav", Tone::Chirp, 700, 0.45},
        {"monsters/mork/homehit.wav", Tone::Noise, 0, 0.25},
        {"monsters/mork/ppcharge.wav", Tone::Chirp, 300, 0.90},
        {"monsters/mork/ppfire.wav", Tone::Chirp, 1200, 0.35},
        {"monsters/mork/lightning.wav", Tone::Noise, 0, 0.40},
        {"monsters/mork/lghtnghit.wav", Tone::Noise, 0, 0.20},
        {"monsters/mork/forcewall.wav", Tone::Sine, 150, 0.60},
        {"monsters/mork/makeshield.wav", Tone::Chirp, 400, 0.50},
        {"monsters/mork/shieldhit.wav", Tone::Square, 500, 0.15},
        {"monsters/mork/shieldpulse.wav", Tone::Sine, 220, 0.40},
        {"monsters/mork/shieldgone.wav", Tone::Chirp, 250, 0.40},
        {"monsters/mork/shieldbreak.wav", Tone::Noise, 0, 0.50},
        {"monsters/mork/rush.wav", Tone::Noise, 0, 0.30},
        {"monsters/mork/fall.wav", Tone::Chirp, 180, 0.80},
        {"monsters/mork/revive.wav", Tone::Chirp, 260, 0.90},
        {"monsters/mork/strafeon.wav", Tone::Sine, 330, 0.20},
        {"monsters/mork/strfswng.wav", Tone::Noise, 0, 0.20},
        {"monsters/mork/strafeoff.wav", Tone::Sine, 290, 0.20},
        {"monsters/mork/laugh.wav", Tone::Square, 140, 1.20},
        {"monsters/mork/laugh1.wav", Tone::Square, 150, 1.00},
        {"monsters/mork/laugh2.wav", Tone::Square, 130, 0.90},
        {"monsters/mork/laugh3.wav", Tone::Square, 160, 0.90},
        {"monsters/mork/laugh4.wav", Tone::Square, 120, 1.10},
        {"monsters/mork/belly.wav", Tone::Sine, 70, 1.00},
        {"monsters/mork/belly2.wav", Tone::Sine, 60, 1.00},
        {"monsters/mork/digest.wav", Tone::Sine, 80, 1.20},
        {"monsters/seraph/guard/spell.wav", Tone::Chirp, 1400, 0.30},
        {"monsters/seraph/guard/spellhit.wav", Tone::Noise, 0, 0.25},
    };
    return k;
}

}  // namespace forge
