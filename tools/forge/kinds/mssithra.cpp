// The mutant ssithra: a huge hunched reptile with a claw on its left arm
// and a great bow on its right, every frame its moves number, its skin and
// its sounds (the arrow is the plague ssithra's).
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-36, -36, 0) .. (36, 36, 96), facing +x, y to its left. Nodes: 0
// body, legs and tail, 1 head, 2 a second quiver kept hidden, 3 left arm
// with its claw, 4 right arm with the bow.
const Figure kMutant = {
    {
        {0, {-14, -18, 36}, {14, 18, 62}, kBody},
        {0, {-10, -22, 62}, {16, 22, 82}, kBody},
        {0, {-50, -5, 34}, {-14, 5, 44}, kTail},
        {0, {-8, 6, 0}, {8, 18, 38}, kLegA},
        {0, {-8, -18, 0}, {8, -6, 38}, kLegB},
        {1, {8, -9, 76}, {30, 9, 96}, kHead},
        {2, {-16, -6, 60}, {-10, 6, 84}, kBody},
        {3, {-4, 22, 40}, {6, 32, 80}, kArmL},
        {3, {6, 22, 34}, {20, 34, 42}, kArmL},
        {4, {-4, -32, 40}, {6, -22, 80}, kArmR},
        {4, {8, -36, 26}, {12, -28, 90}, kArmR},
    },
    {{0, 0, 0}, {0, 12, 38}, {0, -12, 38}, {0, -27, 78}, {0, 27, 78}, {10, 0, 78}, {-14, 0, 40}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0},
    5,
};

const FrameRange kMutantFrames[] = {
    {0, 6, kSwing, "claw"},      {10, 54, kFall, "death"},  {55, 75, kStand, "idle"},
    {76, 89, kLeap, "jump"},     {90, 113, kWave, "roar"},  {114, 136, kCast, "shoota"},
    {137, 158, kCast, "shootb"}, {159, 174, kWalk, "walk"}, {175, 183, kCast, "shoot"},
};
constexpr int kMutantFrameCount = 184;

}  // namespace

forgekind_s ForgeKind_mssithra()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/mutantsithra/tris.fm",
                          BuildFigure(kMutant, {"models/monsters/mutantsithra/skin.m8"},
                                      FramesFor(kMutantFrames, kMutantFrameCount, false)));
    // body, head, quiver, claw arm, bow arm
    k.skins.emplace_back("models/monsters/mutantsithra/skin.m8",
                         CreatureSkin({0x5a6a3a, 0x7a8a4a, 0x6a4a2a, 0x6a7a40, 0x7a5a30}, false));
    // The arrow's own sounds are the weapons': "weapons/RedRainPowerFire.wav",
    // "weapons/FlyingFistImpact.wav" and "weapons/staffhitwall.wav".
    k.sounds = {
        {"monsters/mssithra/pain1.wav", Tone::Chirp, 180, 0.50},
        {"monsters/mssithra/pain2.wav", Tone::Chirp, 160, 0.50},
        {"monsters/mssithra/death1.wav", Tone::Chirp, 110, 1.20},
        {"monsters/mssithra/swipe.wav", Tone::Noise, 0, 0.25},
        {"monsters/mssithra/swipehit.wav", Tone::Square, 300, 0.20},
        {"monsters/mssithra/growl1.wav", Tone::Square, 80, 0.70},
        {"monsters/mssithra/growl2.wav", Tone::Square, 70, 0.80},
        {"monsters/mssithra/growl3.wav", Tone::Square, 90, 0.60},
        {"monsters/mssithra/roar.wav", Tone::Square, 60, 1.20},
        {"monsters/mssithra/hit.wav", Tone::Noise, 0, 0.45},
    };
    return k;
}

}  // namespace forge
