// The harpy: a winged bird-woman whose chest, wings, back, legs and talons
// are mesh nodes of their own (the parts its wounds cut off) with a few
// optional feathers and crests, every frame its moves number (dying,
// diving, flying, hovering, perching, taking off), its skin with its wounded
// look, and its sounds. The fleshbreak sound is the world objects'.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The harpy: box (-16, -16, -12) .. (16, 16, 12), facing +x, y to its left.
// Nodes: 0 body and head, 1 chest, 2 and 3 chest feathers, 4 crest, 5 ruff,
// 6-8 left thigh, shin and talons, 9-11 the right ones, 12 tail feathers,
// 13 right wing, 14 left wing, 15 back.
const Figure kHarpy = {
    {
        {0, {-8, -5, -4}, {6, 5, 6}, kBody},
        {0, {6, -3, 4}, {13, 3, 10}, kHead},
        {0, {13, -1, 5}, {16, 1, 7}, kHead},
        {1, {2, -5, -6}, {8, 5, 4}, kBody},
        {2, {4, -6, -3}, {7, -5, 2}, kBody},
        {3, {4, 5, -3}, {7, 6, 2}, kBody},
        {4, {7, -1, 10}, {11, 1, 13}, kHead},
        {5, {4, -4, 6}, {7, 4, 8}, kHead},
        {15, {-10, -4, 2}, {2, 4, 7}, kBody},
        {12, {-16, -3, 0}, {-8, 3, 2}, kTail},
        {14, {-6, 5, 2}, {4, 16, 4}, kWingL},
        {13, {-6, -16, 2}, {4, -5, 4}, kWingR},
        {6, {-2, 2, -8}, {2, 5, -4}, kLegA},
        {7, {-1, 2, -11}, {1, 4, -8}, kLegA},
        {8, {-1, 1, -12}, {3, 5, -11}, kLegA},
        {9, {-2, -5, -8}, {2, -2, -4}, kLegB},
        {10, {-1, -4, -11}, {1, -2, -8}, kLegB},
        {11, {-1, -5, -12}, {3, -1, -11}, kLegB},
    },
    {{0, 0, 0}, {0, 3, -4}, {0, -3, -4}, {0, 0, 0}, {0, 0, 0}, {6, 0, 6}, {-8, 0, 1}, {0, 5, 3}, {0, -5, 3}},
    {0, 0, 0},
    16,
};

// Model frames by the harpy's moves.
const FrameRange kHarpyFrames[] = {
    {0, 14, kFall, "die"},   {15, 43, kFly, "dive"},   {45, 62, kFly, "fly"},       {63, 74, kFly, "glide"},
    {75, 98, kFly, "hover"}, {99, 106, kPain, "pain"}, {108, 197, kStand, "perch"}, {198, 212, kFly, "takeoff"},
};
constexpr int kHarpyFrameCount = 213;

}  // namespace

forgekind_s ForgeKind_harpy()
{
    forgekind_s                    k;
    const std::vector<std::string> skins = {"models/monsters/harpy/skin.m8", "models/monsters/harpy/hurt.m8"};
    k.models.emplace_back("models/monsters/harpy/tris.fm",
                          BuildFigure(kHarpy, skins, FramesFor(kHarpyFrames, kHarpyFrameCount, false)));
    // body, chest, feathers, crest, ruff, left leg, right leg, tail, wings, back
    const std::vector<uint32_t> colours = {0x9a7a60, 0xa88a70, 0x605040, 0x605040, 0xb03020, 0x705840,
                                           0x7a6050, 0x7a6050, 0x303030, 0x7a6050, 0x7a6050, 0x303030,
                                           0x504030, 0x4a3a2a, 0x4a3a2a, 0x5a4838};
    k.skins.emplace_back(skins[0], CreatureSkin(colours, false));
    k.skins.emplace_back(skins[1], CreatureSkin(colours, true));
    k.sounds = {
        {"monsters/harpy/flap.wav", Tone::Noise, 0, 0.15},       {"monsters/harpy/scream.wav", Tone::Chirp, 2400, 0.60},
        {"monsters/harpy/flap_quick.wav", Tone::Noise, 0, 0.10}, {"monsters/harpy/dive.wav", Tone::Chirp, 1800, 0.50},
        {"monsters/harpy/death.wav", Tone::Chirp, 1000, 0.70},   {"monsters/harpy/pain1.wav", Tone::Chirp, 2000, 0.25},
        {"monsters/harpy/pain2.wav", Tone::Chirp, 2200, 0.25},   {"monsters/harpy/attack.wav", Tone::Square, 900, 0.30},
    };
    return k;
}

}  // namespace forge
