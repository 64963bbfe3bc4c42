// The imp: a small horned fire demon with bat wings and a tail, every frame
// its moves number (dying, throwing, flying, perching, diving), its skin
// and its sounds. The fleshbreak sound is the world objects'.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The imp: box (-16, -16, 0) .. (16, 16, 32), facing +x, y to its left.
// Nodes: 0 body and limbs, 1 wings, 2 head and horns.
const Figure kImp = {
    {
        {0, {-4, -5, 10}, {4, 5, 23}, kBody},
        {2, {-3, -4, 23}, {5, 4, 30}, kHead},
        {2, {-1, -4, 29}, {1, -2, 33}, kHead},
        {2, {-1, 2, 29}, {1, 4, 33}, kHead},
        {0, {-2, -5, 1}, {2, -2, 10}, kLegA},
        {0, {-2, 2, 1}, {2, 5, 10}, kLegB},
        {0, {-1, -8, 13}, {2, -5, 22}, kArmR},
        {0, {-1, 5, 13}, {2, 8, 22}, kArmL},
        {1, {-14, 4, 14}, {-3, 15, 30}, kWingL},
        {1, {-14, -15, 14}, {-3, -4, 30}, kWingR},
        {0, {-15, -1, 7}, {-4, 1, 9}, kTail},
    },
    {{0, 0, 0}, {0, -3, 10}, {0, 3, 10}, {0, -6, 21}, {0, 6, 21}, {0, 0, 23}, {-4, 0, 8}, {-3, 4, 22}, {-3, -4, 22}},
    {0, 0, 16},
    3,
};

// Model frames by the imp's moves.
const FrameRange kImpFrames[] = {
    {0, 13, kFall, "die"},     {14, 32, kCast, "fireball"}, {35, 54, kFly, "fly"},
    {55, 77, kFly, "takeoff"}, {78, 101, kStand, "perch"},  {102, 121, kFly, "dive"},
    {122, 125, kFly, "swoop"}, {126, 140, kFly, "pullup"},  {141, 155, kFly, "pullout"},
};
constexpr int kImpFrameCount = 156;

}  // namespace

forgekind_s ForgeKind_imp()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/imp/tris.fm", BuildFigure(kImp, {"models/monsters/imp/skin.m8"},
                                                                     FramesFor(kImpFrames, kImpFrameCount, false)));
    k.skins.emplace_back("models/monsters/imp/skin.m8", CreatureSkin({0xb03018, 0x601810, 0xd05020}, false));
    k.sounds = {
        {"monsters/imp/fly.wav", Tone::Noise, 0, 0.12},      {"monsters/imp/up.wav", Tone::Chirp, 600, 0.20},
        {"monsters/imp/swoop.wav", Tone::Chirp, 1600, 0.40}, {"monsters/imp/die.wav", Tone::Chirp, 900, 0.50},
        {"monsters/imp/swoophit.wav", Tone::Noise, 0, 0.20}, {"monsters/imp/fireball.wav", Tone::Noise, 0, 0.35},
        {"monsters/imp/fout.wav", Tone::Noise, 0, 0.40},     {"monsters/imp/fbfire.wav", Tone::Noise, 0, 0.30},
    };
    return k;
}

}  // namespace forge
