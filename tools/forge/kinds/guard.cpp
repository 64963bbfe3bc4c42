// The seraph guard: a broad figure with its head, arms and hand weapon on
// their own mesh nodes, its skin and the damaged look, every frame its moves
// number, and its own sounds. Its pains and deaths are the overlord's, its
// spell sounds and the missed swing are forged with the creatures that
// share them.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-24, -24, -34) .. (24, 24, 34), facing +x, y to its left. Nodes: 0
// hips, 1, 5 and 15 extras it never shows, 2 neck, 3 head, 4 and 8 the left
// arm, 6 the right arm, 7 and 13 front and back of the torso, 9 and 11 the
// upper arms, 10 and 12 right and left legs, 14 the weapon.
const Figure kGuard = {
    {
        {0, {-8, -12, -4}, {8, 12, 4}, kBody},
        {7, {0, -13, 4}, {8, 13, 24}, kBody},
        {13, {-8, -13, 4}, {0, 13, 24}, kBody},
        {2, {-3, -3, 24}, {3, 3, 27}, kBody},
        {3, {-6, -6, 27}, {7, 6, 34}, kHead},
        {1, {-2, -2, 0}, {2, 2, 2}, kBody},
        {5, {-2, -2, 0}, {2, 2, 2}, kBody},
        {15, {-2, -2, 0}, {2, 2, 2}, kBody},
        {11, {-4, -19, 10}, {4, -13, 24}, kArmR},
        {6, {-4, -19, -6}, {4, -13, 10}, kArmR},
        {14, {0, -18, -8}, {34, -14, -4}, kArmR},
        {14, {28, -20, -12}, {36, -12, 0}, kArmR},
        {9, {-4, 13, 10}, {4, 19, 24}, kArmL},
        {8, {-4, 13, 2}, {4, 19, 10}, kArmL},
        {4, {-4, 13, -6}, {4, 19, 2}, kArmL},
        {10, {-5, -10, -34}, {5, -2, -4}, kLegA},
        {12, {-5, 2, -34}, {5, 10, -4}, kLegB},
    },
    {{0, 0, 0}, {0, -6, -4}, {0, 6, -4}, {0, -16, 22}, {0, 16, 22}, {0, 0, 26}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -34},
    16,
};

// Model frames by the guard's moves.
const FrameRange kGuardFrames[] = {
    {1, 11, kCast, "bolt"},    {12, 27, kWalk, "backup"},  {28, 40, kSwing, "melee"}, {41, 46, kSwing, "heavy"},
    {47, 56, kSwing, "sweep"}, {57, 80, kFall, "death"},   {81, 85, kLeap, "hurled"}, {86, 95, kFall, "landed"},
    {96, 96, kStand, "golem"}, {97, 125, kStand, "stand"}, {126, 130, kPain, "pain"}, {131, 138, kSwing, "runmelee"},
    {139, 146, kRun, "run"},   {147, 162, kWalk, "walk"},
};
constexpr int kGuardFrameCount = 163;

std::vector<uint32_t> GuardColours()
{
    // by node: hips, extras, neck, head, arms, torso, legs, weapon
    const uint32_t armour = 0x6a7078, skin = 0xa08878, cloth = 0x303848, steel = 0xc0c8d0;
    return {cloth, cloth,  skin,  skin,   skin,  cloth,  skin,  armour,
            skin,  armour, cloth, armour, cloth, armour, steel, cloth};
}

}  // namespace

forgekind_s ForgeKind_guard()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/guard/tris.fm",
                          BuildFigure(kGuard, {"models/monsters/guard/skin.m8", "models/monsters/guard/dead.m8"},
                                      FramesFor(kGuardFrames, kGuardFrameCount, false)));
    k.skins.emplace_back("models/monsters/guard/skin.m8", CreatureSkin(GuardColours(), false));
    k.skins.emplace_back("models/monsters/guard/dead.m8", CreatureSkin(GuardColours(), true));
    k.sounds = {
        {"monsters/seraph/guard/attack.wav", Tone::Square, 420, 0.15},
        {"monsters/seraph/guard/sight1.wav", Tone::Chirp, 200, 0.60},
        {"monsters/seraph/guard/sight2.wav", Tone::Chirp, 180, 0.60},
        {"monsters/seraph/guard/sight3.wav", Tone::Chirp, 220, 0.50},
        {"monsters/seraph/guard/sight4.wav", Tone::Chirp, 170, 0.70},
    };
    return k;
}

}  // namespace forge
