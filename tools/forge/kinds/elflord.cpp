// The elf lord: a robed winged figure, forged at half its drawn size (the
// game draws it twice as big), every frame its moves number (0 to 171),
// and the sounds of its own (its death cry and the sphere's sounds are
// forged with the scene's elf lord and the spells).
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-24, -24, -64) .. (24, 24, 16), facing +x, hovering. Nodes: 0 robe,
// 1 head, 2 arms, 3 wings.
const Figure kElfLord = {
    {
        {0, {-8, -10, -64}, {8, 10, -24}, kBody},
        {0, {-7, -12, -24}, {7, 12, 2}, kBody},
        {1, {-5, -5, 2}, {6, 5, 14}, kHead},
        {1, {2, -2, 13}, {4, 2, 16}, kHead},
        {2, {-3, -17, -14}, {3, -12, 2}, kArmR},
        {2, {-3, 12, -14}, {3, 17, 2}, kArmL},
        {3, {-10, 4, -10}, {-6, 24, 12}, kWingL},
        {3, {-10, -24, -10}, {-6, -4, 12}, kWingR},
    },
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, -14, 0}, {0, 14, 0}, {0, 0, 2}, {0, 0, 0}, {-8, 4, 0}, {-8, -4, 0}},
    {0, 0, -24},
    4,
};

// Model frames by the elf lord's moves.
const FrameRange kElfLordFrames[] = {
    {0, 14, kCast, "rise"},      {15, 34, kCast, "cast"},     {35, 47, kFly, "charge"},  {49, 64, kFall, "die"},
    {65, 78, kFly, "dodge"},     {79, 100, kFly, "fly"},      {101, 124, kFly, "hover"}, {125, 131, kPain, "pain"},
    {133, 155, kWave, "shield"}, {156, 171, kCast, "attack"},
};
constexpr int kElfLordFrameCount = 172;

}  // namespace

forgekind_s ForgeKind_elflord()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/elflord/tris.fm",
                          BuildFigure(kElfLord, {"models/monsters/elflord/skin.m8"},
                                      FramesFor(kElfLordFrames, kElfLordFrameCount, false)));
    // robe, head, arms, wings: white and gold with pale skin
    k.skins.emplace_back("models/monsters/elflord/skin.m8",
                         CreatureSkin({0xd8d8e8, 0xe0c8a0, 0xc8a850, 0xf0e070}, false));
    k.sounds = {
        {"monsters/elflord/pain1.wav", Tone::Chirp, 240, 0.40},
        {"monsters/elflord/pain2.wav", Tone::Chirp, 220, 0.45},
        {"monsters/elflord/shoot.wav", Tone::Chirp, 900, 0.25},
        {"monsters/elflord/beam.wav", Tone::Square, 160, 1.20},
    };
    return k;
}

}  // namespace forge
