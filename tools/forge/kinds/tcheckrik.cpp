// The tcheckrik and their mother: the male and the female insect warriors,
// one jointed figure of sixteen mesh nodes each (a build hides the other's
// parts), with the hands and weapon tips their effects follow; their skins
// with the damaged looks; the huge mother; and the insects' sounds.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-16, -16, -32) .. (16, 16, 32), facing +x, y to its left. Nodes:
// 0 thorax and abdomen, 1 left leg, 2 head, 3 and 4 the male's mask and
// mandibles, 5 the female's crown, 6 and 12 the male's arms, 7 his spear,
// 8 and 13 the female's arms, 9 his blade, 10 and 11 her staff and its head,
// 14 her wing cases, 15 right leg.
Figure InsectFigure(float slender)
{
    const float w = slender;  // a half-width scale for the female
    Figure      fig{
        {
                 {0, {-6, -7 * w, -4}, {6, 7 * w, 14}, kBody},
                 {0, {-15, -6 * w, -10}, {-5, 6 * w, 3}, kBody},
                 {1, {-3, 2, -32}, {3, 7, -4}, kLegB},
                 {15, {-3, -7, -32}, {3, -2, -4}, kLegA},
                 {2, {-4, -5, 14}, {6, 5, 24}, kHead},
                 {3, {4, -4, 16}, {9, 4, 22}, kHead},
                 {4, {6, -3, 11}, {12, 3, 15}, kHead},
                 {5, {-3, -3, 24}, {4, 3, 31}, kHead},
                 {6, {-2, 7, -2}, {3, 11, 14}, kArmL},
                 {12, {-2, -11, -2}, {3, -7, 14}, kArmR},
                 {7, {-10, -13, 0}, {26, -11, 2}, kArmR},
                 {9, {0, 10, -8}, {20, 12, -5}, kArmL},
                 {8, {-1, 6, 0}, {2, 9, 13}, kArmL},
                 {13, {-1, -9, 0}, {2, -6, 13}, kArmR},
                 {10, {1, -11, -24}, {3, -9, 26}, kArmR},
                 {11, {-1, -13, 26}, {5, -7, 32}, kArmR},
                 {14, {-12, -9, 4}, {-6, 9, 18}, kBody},
        },
        {{0, 0, 0}, {0, 5, -4}, {0, -5, -4}, {0, -9, 13}, {0, 9, 13}, {0, 0, 14}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {0, 0, -32},
        16,
    };
    // Reference kind 1, five points: the left hand, the right hand (the
    // blade's and the staff's swing), the staff's head, the spear's tip, the head.
    fig.reference_kind = 1;
    fig.refs = {
        {kArmL, {2, 10, -4}}, {kArmR, {2, -10, -4}}, {kArmR, {2, -10, 30}}, {kArmR, {26, -12, 1}}, {kHead, {4, 0, 20}},
    };
    return fig;
}

// Model frames by the insects' moves.
const FrameRange kInsectFrames[] = {
    {1, 22, kFall, "death"},     {24, 33, kWalk, "back"},      {34, 83, kStand, "idle"},
    {84, 92, kLeap, "jump"},     {93, 93, kLeap, "inair"},     {94, 99, kCrouch, "land"},
    {100, 106, kPain, "pain"},   {113, 122, kRun, "run"},      {123, 133, kSwing, "spear"},
    {134, 150, kCast, "spell"},  {151, 159, kSwing, "sword"},  {160, 179, kWalk, "walk"},
    {180, 194, kFall, "knock"},  {195, 198, kLie, "twitch"},   {199, 258, kWatch, "cidle"},
    {259, 267, kWalk, "cact"},   {268, 327, kWave, "cwave"},   {328, 331, kStand, "cstand"},
    {332, 341, kWave, "cwaveb"}, {342, 401, kWatch, "cwatch"},
};
constexpr int kInsectFrameCount = 402;

// The mother: box (-40, -40, -75) .. (40, 40, 75), a swollen abdomen on
// short legs with a small head; one node.
const Figure kMother = {
    {
        {0, {-38, -34, -30}, {20, 34, 40}, kBody},
        {0, {12, -22, 10}, {36, 22, 62}, kBody},
        {0, {28, -12, 52}, {40, 12, 75}, kHead},
        {0, {-10, -40, -75}, {4, -28, -28}, kLegA},
        {0, {-10, 28, -75}, {4, 40, -28}, kLegB},
        {0, {22, -30, 14}, {32, -22, 50}, kArmR},
        {0, {22, 22, 14}, {32, 30, 50}, kArmL},
    },
    {{0, 0, 0}, {0, -34, -30}, {0, 34, -30}, {28, -26, 48}, {28, 26, 48}, {30, 0, 56}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -75},
    1,
};
const FrameRange kMotherFrames[] = {{0, 60, kStand, "stand"}, {61, 80, kPain, "pain"}};
constexpr int    kMotherFrameCount = 81;

std::vector<uint32_t> InsectColours(uint32_t shell, uint32_t limbs, uint32_t weapon)
{
    // torso, left leg, head, mask, mandibles, crown, left arm, spear, female
    // left arm, blade, staff, staff head, right arm, female right arm, wing
    // cases, right leg
    return {shell, limbs,  shell,    0x30281c, 0x5a4a20, 0x8a3a6a, limbs,    weapon,
            limbs, weapon, 0x6a4a2a, 0x60a0e0, limbs,    limbs,    0x4a6a2a, limbs};
}

}  // namespace

forgekind_s ForgeKind_tcheckrik()
{
    forgekind_s       k;
    const auto        frames = FramesFor(kInsectFrames, kInsectFrameCount, false);
    const std::string male = "models/monsters/tcheckrik/male/", female = "models/monsters/tcheckrik/female/";
    // Skins 0 and 2 are the two kinds of male, each followed by its damaged look.
    k.models.emplace_back(male + "tris.fm",
                          BuildFigure(InsectFigure(1),
                                      {male + "skin0.m8", male + "skin1.m8", male + "skin2.m8", male + "skin3.m8"},
                                      frames));
    k.models.emplace_back(female + "tris.fm",
                          BuildFigure(InsectFigure(0.8f), {female + "skin0.m8", female + "skin1.m8"}, frames));
    k.skins.emplace_back(male + "skin0.m8", CreatureSkin(InsectColours(0x4a7a30, 0x3a5a24, 0xa0a0a8), false));
    k.skins.emplace_back(male + "skin1.m8", CreatureSkin(InsectColours(0x4a7a30, 0x3a5a24, 0xa0a0a8), true));
    k.skins.emplace_back(male + "skin2.m8", CreatureSkin(InsectColours(0x8a7a20, 0x6a5a18, 0xd0b060), false));
    k.skins.emplace_back(male + "skin3.m8", CreatureSkin(InsectColours(0x8a7a20, 0x6a5a18, 0xd0b060), true));
    k.skins.emplace_back(female + "skin0.m8", CreatureSkin(InsectColours(0x5a8a7a, 0x3a6a5a, 0xa0a0a8), false));
    k.skins.emplace_back(female + "skin1.m8", CreatureSkin(InsectColours(0x5a8a7a, 0x3a6a5a, 0xa0a0a8), true));
    k.models.emplace_back("models/monsters/mother/tris.fm",
                          BuildFigure(kMother, {"models/monsters/mother/skin.m8"},
                                      FramesFor(kMotherFrames, kMotherFrameCount, false)));
    k.skins.emplace_back("models/monsters/mother/skin.m8", CreatureSkin({0x7a6a3a}, false));
    k.sounds = {
        {"monsters/insect/painm.wav", Tone::Chirp, 900, 0.30},
        {"monsters/insect/painf.wav", Tone::Chirp, 1300, 0.30},
        {"monsters/insect/deathm.wav", Tone::Chirp, 700, 0.70},
        {"monsters/insect/deathf.wav", Tone::Chirp, 1100, 0.70},
        {"monsters/insect/gib.wav", Tone::Noise, 0, 0.40},
        {"monsters/insect/swipe.wav", Tone::Noise, 0, 0.20},
        {"monsters/insect/swipehitw.wav", Tone::Noise, 0, 0.15},
        {"monsters/insect/spellm.wav", Tone::Chirp, 500, 0.25},
        {"monsters/insect/spellm2.wav", Tone::Chirp, 420, 0.35},
        {"monsters/insect/splpwrupf.wav", Tone::Sine, 300, 0.90},
        {"monsters/insect/spellf.wav", Tone::Chirp, 1500, 0.25},
        {"monsters/insect/growlm1.wav", Tone::Square, 180, 0.50},
        {"monsters/insect/growlm2.wav", Tone::Square, 150, 0.60},
        {"monsters/insect/growlf1.wav", Tone::Square, 260, 0.50},
        {"monsters/insect/growlf2.wav", Tone::Square, 230, 0.60},
        {"monsters/insect/thud.wav", Tone::Noise, 0, 0.25},
    };
    return k;
}

}  // namespace forge
