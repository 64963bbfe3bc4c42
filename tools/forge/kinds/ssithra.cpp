// The plague ssithra: a reptile figure with a tail, claws on its left arm
// and a bow on its right, each part that can be cut off on its own mesh
// node, the caps shown where it is cut through the middle and the crests of
// its head; two skins (the tough one second), each followed by its damaged
// look; every frame its moves number; its sounds; and the arrow both kinds
// of ssithra shoot.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-16, -16, -26) .. (16, 16, 26), facing +x, y to its left. Nodes:
// 0 none, 1 hips and tail, 2 lower cap, 3 left leg, 4 right leg, 5 upper
// torso, 6 neck stump, 7 upper cap, 8 left arm with claws, 9 right arm with
// the bow, 10 head, 11-14 crests, 15 a spare kept hidden.
const Figure kSsithra = {
    {
        {1, {-6, -8, -9}, {6, 8, 0}, kBody},
        {1, {-22, -2, -7}, {-6, 2, -3}, kTail},
        {2, {-6, -8, 0}, {6, 8, 1}, kBody},
        {3, {-3, 3, -26}, {3, 8, -8}, kLegA},
        {4, {-3, -8, -26}, {3, -3, -8}, kLegB},
        {5, {-5, -9, 1}, {6, 9, 16}, kBody},
        {6, {-3, -3, 16}, {3, 3, 18}, kBody},
        {7, {-5, -9, 0}, {6, 9, 1}, kBody},
        {8, {-2, 9, -2}, {3, 13, 15}, kArmL},
        {8, {3, 9, -5}, {8, 13, -1}, kArmL},
        {9, {-2, -13, -2}, {3, -9, 15}, kArmR},
        {9, {4, -16, -10}, {6, -8, 16}, kArmR},
        {10, {-4, -5, 18}, {9, 5, 26}, kHead},
        {11, {-3, -1, 26}, {0, 1, 30}, kHead},
        {12, {0, -1, 26}, {3, 1, 29}, kHead},
        {13, {-5, -4, 23}, {-2, -2, 27}, kHead},
        {14, {-5, 2, 23}, {-2, 4, 27}, kHead},
        {15, {0, 0, 0}, {1, 1, 1}, kBody},
    },
    {{0, 0, 0}, {0, 5, -8}, {0, -5, -8}, {0, -11, 14}, {0, 11, 14}, {0, 0, 17}, {-6, 0, -5}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -26},
    16,
};

// Model frames by the ssithra's moves.
const FrameRange kSsithraFrames[] = {
    {2, 11, kWalk, "backpedal"},    {12, 19, kLeap, "bound"},        {20, 31, kFall, "death"},
    {32, 67, kFall, "deathb"},      {68, 93, kLeap, "dive"},         {94, 99, kCrouch, "duck"},
    {100, 107, kRun, "gallop"},     {108, 147, kStand, "idlebasic"}, {148, 167, kWatch, "left"},
    {168, 187, kWatch, "right"},    {188, 206, kStand, "idleright"}, {208, 247, kStand, "idle"},
    {248, 254, kSwing, "meleest"},  {255, 261, kSwing, "melee"},     {262, 286, kLeap, "breach"},
    {287, 288, kPain, "pain"},      {289, 296, kRun, "run"},         {297, 307, kCast, "shoot"},
    {308, 317, kLeap, "lunge"},     {318, 355, kWatch, "startle"},   {356, 370, kWalk, "swim"},
    {371, 384, kWalk, "walk"},      {385, 433, kFall, "waterdeath"}, {434, 453, kStand, "wateridle"},
    {454, 457, kPain, "waterpain"}, {458, 474, kCast, "watershoot"}, {475, 478, kCrouch, "trans"},
};
constexpr int kSsithraFrameCount = 479;

// The arrow lies along its own y axis, its head toward -y: it flies with
// its yaw turned by 90 degrees.
const Figure kArrow = {
    {
        {0, {-0.5f, -10, -0.5f}, {0.5f, 10, 0.5f}, kBody},
        {0, {-1.5f, -13, -1.5f}, {1.5f, -10, 1.5f}, kBody},
        {0, {-0.2f, 7, -2}, {0.2f, 10, 2}, kBody},
    },
    {},
    {0, 0, 0},
    1,
};
const FrameRange kArrowFrames[] = {{0, 0, kStand, "fly"}};

std::vector<uint32_t> SsithraColours(uint32_t scales, uint32_t belly)
{
    // none, hips, lower cap, legs, upper torso, neck stump, upper cap, arms, head, crests, spare
    return {0,      scales, 0x902020, scales,   scales,   belly,    0xa02828, 0x902020,
            scales, scales, scales,   0xc08030, 0xd09040, 0xb07028, 0xb07028, 0};
}

}  // namespace

forgekind_s ForgeKind_ssithra()
{
    forgekind_s              k;
    std::vector<std::string> skins;
    for (int i = 0; i < 4; i++)
        skins.push_back("models/monsters/ssithra/skin" + std::to_string(i) + ".m8");
    k.models.emplace_back("models/monsters/ssithra/tris.fm",
                          BuildFigure(kSsithra, skins, FramesFor(kSsithraFrames, kSsithraFrameCount, false)));
    // Skin 0 the common ssithra, 2 the tough one; each followed by its damaged look.
    const std::pair<uint32_t, uint32_t> looks[2] = {{0x4a7a50, 0x9aa870}, {0x5a5a7a, 0xa0a0b0}};
    for (int i = 0; i < 4; i++)
        k.skins.emplace_back(skins[size_t(i)],
                             CreatureSkin(SsithraColours(looks[i / 2].first, looks[i / 2].second), i % 2 == 1));
    k.models.emplace_back("models/objects/exarrow/tris.fm",
                          BuildFigure(kArrow, {"models/objects/exarrow/skin.m8"}, FramesFor(kArrowFrames, 1, false)));
    k.skins.emplace_back("models/objects/exarrow/skin.m8", CreatureSkin({0x8a6a40}, false));
    // "monsters/pssithra/land.wav" is the world objects' too, forged there.
    k.sounds = {
        {"monsters/pssithra/pain1.wav", Tone::Chirp, 420, 0.30},
        {"monsters/pssithra/pain2.wav", Tone::Chirp, 380, 0.30},
        {"monsters/pssithra/die.wav", Tone::Chirp, 260, 0.70},
        {"monsters/pssithra/gib.wav", Tone::Noise, 0, 0.35},
        {"monsters/pssithra/swipe.wav", Tone::Noise, 0, 0.15},
        {"monsters/pssithra/swipehit.wav", Tone::Square, 520, 0.15},
        {"monsters/pssithra/arrow1.wav", Tone::Chirp, 1400, 0.12},
        {"monsters/pssithra/arrow2.wav", Tone::Chirp, 1250, 0.12},
        {"monsters/pssithra/growl1.wav", Tone::Square, 140, 0.50},
        {"monsters/pssithra/growl2.wav", Tone::Square, 120, 0.60},
        {"monsters/pssithra/growl3.wav", Tone::Square, 160, 0.45},
        {"monsters/pssithra/inwater.wav", Tone::Noise, 0, 0.40},
        {"monsters/pssithra/breach.wav", Tone::Noise, 0, 0.50},
        {"monsters/pssithra/swim.wav", Tone::Noise, 0, 0.25},
        {"monsters/pssithra/swim2.wav", Tone::Noise, 0, 0.30},
        {"monsters/pssithra/ssithvoice1.wav", Tone::Sine, 210, 0.80},
        {"monsters/pssithra/ssithvoice2.wav", Tone::Sine, 230, 0.90},
        {"monsters/pssithra/ssithvoice3.wav", Tone::Sine, 190, 0.70},
        {"monsters/pssithra/ssithvoice4.wav", Tone::Sine, 250, 1.00},
        {"monsters/pssithra/ssithvoice5.wav", Tone::Sine, 200, 0.80},
        {"monsters/pssithra/ssithvoice6.wav", Tone::Sine, 240, 0.90},
        {"monsters/pssithra/guncharge.wav", Tone::Chirp, 200, 0.60},
        {"monsters/pssithra/gunfire.wav", Tone::Noise, 0, 0.30},
        {"monsters/pssithra/guntravel.wav", Tone::Square, 90, 0.20},
        {"weapons/SsithraArrowImpact.wav", Tone::Noise, 0, 0.25},
        // Every swimmer splashes with these, the dive too.
        {"player/Water Enter.wav", Tone::Noise, 0, 0.40},
        {"player/Water Exit.wav", Tone::Noise, 0, 0.30},
    };
    return k;
}

}  // namespace forge
