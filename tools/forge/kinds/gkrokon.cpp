// The gkrokon: a six-legged beetle with a shell, jaws, mandibles and chest
// plates on their own mesh nodes (the parts its wounds throw off), every
// frame its moves number, two colourings each with a wounded look, and its
// sounds. Its spit's burst is the rat's gib sound.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The gkrokon: box (-20, -20, 0) .. (20, 20, 32), facing +x, y to its left.
// Nodes: 0 abdomen, 1 thorax, 2 jaws, 3 mandibles, 4-7 chest plates, 8 left
// foreleg, 9 right foreleg, 10 shell, 11 left legs, 12 right legs, 13 head.
const Figure kGkrokon = {
    {
        {0, {-18, -12, 8}, {4, 12, 22}, kBody},
        {10, {-20, -14, 20}, {6, 14, 29}, kBody},
        {1, {4, -9, 8}, {14, 9, 21}, kBody},
        {13, {14, -7, 10}, {22, 7, 21}, kHead},
        {2, {22, -6, 10}, {26, 6, 14}, kHead},
        {3, {22, -9, 13}, {29, -6, 16}, kHead},
        {3, {22, 6, 13}, {29, 9, 16}, kHead},
        {4, {6, -10, 17}, {12, -6, 23}, kBody},
        {5, {6, 6, 17}, {12, 10, 23}, kBody},
        {6, {8, -4, 21}, {14, 4, 25}, kBody},
        {7, {2, -4, 24}, {8, 4, 28}, kBody},
        {8, {10, 9, 0}, {14, 13, 14}, kArmL},
        {9, {10, -13, 0}, {14, -9, 14}, kArmR},
        {11, {-12, 11, 0}, {-8, 15, 12}, kLegA},
        {11, {-3, 11, 0}, {1, 15, 12}, kLegB},
        {12, {-12, -15, 0}, {-8, -11, 12}, kLegB},
        {12, {-3, -15, 0}, {1, -11, 12}, kLegA},
    },
    {{0, 0, 0}, {-5, 0, 12}, {-5, 0, 12}, {12, 0, 14}, {12, 0, 14}, {14, 0, 14}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0},
    14,
};

// Model frames by the gkrokon's moves.
const FrameRange kGkrokonFrames[] = {
    {0, 11, kCrouch, "rise"},  {12, 25, kStand, "stand"}, {26, 38, kEat, "eat"},      {39, 44, kRun, "run"},
    {45, 67, kLeap, "jump"},   {68, 75, kPain, "pain"},   {76, 79, kRun, "scuttle"},  {80, 84, kWatch, "spit"},
    {85, 92, kStand, "ready"}, {93, 100, kWalk, "walk"},  {101, 116, kSwing, "bite"}, {117, 142, kFall, "death"},
};
constexpr int kGkrokonFrameCount = 143;

}  // namespace

forgekind_s ForgeKind_gkrokon()
{
    forgekind_s              k;
    std::vector<std::string> skins;
    for (int i = 0; i < 4; i++)
        skins.push_back("models/monsters/gkrokon/skin" + std::to_string(i) + ".m8");
    k.models.emplace_back("models/monsters/gkrokon/tris.fm",
                          BuildFigure(kGkrokon, skins, FramesFor(kGkrokonFrames, kGkrokonFrameCount, true)));
    // abdomen, thorax, jaws, mandibles, four plates, forelegs, shell, legs, head
    const uint32_t              brown = 0x5a4a20, green = 0x3a5a30;
    const std::vector<uint32_t> colourings[2] = {
        {brown, 0x6a5a28, 0x302010, 0x403018, 0x7a6a30, 0x7a6a30, 0x7a6a30, 0x7a6a30, 0x403018, 0x403018, 0x8a7030,
         0x403018, 0x403018, 0x6a5a28},
        {green, 0x4a6a38, 0x203018, 0x304020, 0x5a7a40, 0x5a7a40, 0x5a7a40, 0x5a7a40, 0x304020, 0x304020, 0x6a8a40,
         0x304020, 0x304020, 0x4a6a38},
    };
    for (int i = 0; i < 4; i++)
        k.skins.emplace_back(skins[size_t(i)], CreatureSkin(colourings[i / 2], i % 2 == 1));
    k.sounds = {
        {"monsters/beetle/pain1.wav", Tone::Chirp, 1100, 0.25},
        {"monsters/beetle/pain2.wav", Tone::Chirp, 1300, 0.25},
        {"monsters/beetle/death.wav", Tone::Chirp, 500, 0.60},
        {"monsters/insect/gib.wav", Tone::Noise, 0, 0.35},
        {"monsters/beetle/spoo.wav", Tone::Noise, 0, 0.30},
        {"monsters/beetle/idle1.wav", Tone::Square, 220, 0.30},
        {"monsters/beetle/idle2.wav", Tone::Square, 260, 0.30},
        {"monsters/beetle/sight.wav", Tone::Chirp, 800, 0.30},
        {"monsters/beetle/walk1.wav", Tone::Noise, 0, 0.08},
        {"monsters/beetle/walk2.wav", Tone::Noise, 0, 0.10},
        {"monsters/beetle/flee.wav", Tone::Chirp, 1600, 0.30},
        {"monsters/beetle/angry.wav", Tone::Square, 300, 0.40},
        {"monsters/beetle/eating.wav", Tone::Noise, 0, 0.40},
        {"monsters/beetle/meleehit1.wav", Tone::Noise, 0, 0.15},
        {"monsters/beetle/meleehit2.wav", Tone::Noise, 0, 0.18},
        {"monsters/beetle/meleemiss1.wav", Tone::Chirp, 700, 0.10},
        {"monsters/beetle/meleemiss2.wav", Tone::Chirp, 600, 0.10},
    };
    return k;
}

}  // namespace forge
