// The fish: a long body with a jaw, fins and a tail, every frame its moves
// number (biting, dying, swimming), its two colourings each with a hurt look,
// and its sounds. The breaststroke splash is the player's.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The fish: box (-16, -16, -8) .. (16, 16, 8), facing +x, y to its left.
// Nodes: 0 body and jaw, 1 fins and tail.
const Figure kFish = {
    {
        {0, {-12, -5, -5}, {12, 5, 5}, kBody},
        {0, {12, -4, -4}, {16, 4, 3}, kHead},
        {1, {-20, -1, -5}, {-12, 1, 5}, kTail},
        {1, {-4, -1, 5}, {4, 1, 8}, kBody},
        {1, {0, 5, -2}, {5, 10, -1}, kWingL},
        {1, {0, -10, -2}, {5, -5, -1}, kWingR},
    },
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {12, 0, 0}, {-12, 0, 0}, {0, 5, -1}, {0, -5, -1}},
    {0, 0, 0},
    2,
};

// Model frames by the fish's moves.
const FrameRange kFishFrames[] = {
    {0, 20, kEat, "bite"},   {25, 57, kFall, "death"}, {58, 81, kWalk, "swim"},
    {82, 88, kPain, "pain"}, {90, 115, kRun, "dart"},  {116, 133, kWalk, "turn"},
};
constexpr int kFishFrameCount = 134;

}  // namespace

forgekind_s ForgeKind_fish()
{
    forgekind_s              k;
    std::vector<std::string> skins;
    for (int i = 0; i < 4; i++)
        skins.push_back("models/monsters/fish/skin" + std::to_string(i) + ".m8");
    k.models.emplace_back("models/monsters/fish/tris.fm",
                          BuildFigure(kFish, skins, FramesFor(kFishFrames, kFishFrameCount, true)));
    const std::vector<uint32_t> colourings[2] = {{0x5a7a6a, 0x8a9a50}, {0x7a6a9a, 0xb0a060}};
    for (int i = 0; i < 4; i++)
        k.skins.emplace_back(skins[size_t(i)], CreatureSkin(colourings[i / 2], i % 2 == 1));
    k.sounds = {
        {"monsters/fish/pain1.wav", Tone::Chirp, 1400, 0.20},
        {"monsters/fish/pain2.wav", Tone::Chirp, 1200, 0.20},
        {"monsters/fish/death1.wav", Tone::Chirp, 700, 0.50},
        {"monsters/fish/gib.wav", Tone::Noise, 0, 0.30},
        {"monsters/fish/meleehit1.wav", Tone::Noise, 0, 0.12},
        {"monsters/fish/meleehit2.wav", Tone::Noise, 0, 0.15},
        {"monsters/fish/meleemiss1.wav", Tone::Chirp, 900, 0.10},
        {"monsters/fish/meleemiss2.wav", Tone::Chirp, 800, 0.10},
        {"monsters/fish/growl1.wav", Tone::Square, 180, 0.30},
        {"monsters/fish/growl2.wav", Tone::Square, 160, 0.30},
        {"monsters/fish/growl3.wav", Tone::Square, 140, 0.30},
        {"monsters/fish/fishmov1.wav", Tone::Noise, 0, 0.20},
        {"monsters/fish/fishmov2.wav", Tone::Noise, 0, 0.25},
        {"monsters/fish/fishmov3.wav", Tone::Noise, 0, 0.15},
        {"monsters/fish/fishmov4.wav", Tone::Noise, 0, 0.18},
    };
    return k;
}

}  // namespace forge
