// The assassin: a lean figure with its body parts and both daggers on their
// own mesh nodes, its skin and the damaged look, every frame its moves
// number, and its sounds. The thrown dagger's model and the throwing sounds
// are the effects' (fm_effects.cpp).
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The assassin: box (-16, -16, -32) .. (16, 16, 48), facing +x, y to its
// left. Nodes: 0 hips, 1 and 2 front and back of the torso, 3 head, 4 and 5
// the left and right daggers, 6 and 7 right and left forearms, 8 neck, 9 and
// 10 left and right calves, 11 and 12 right and left thighs, 13 the spare
// knives on its back, 14 and 15 left and right upper arms.

const Figure kAssassin = {
    {
        {0, {-5, -8, -6}, {5, 8, 4}, kBody},
        {1, {0, -8, 4}, {5, 8, 28}, kBody},
        {2, {-5, -8, 4}, {0, 8, 28}, kBody},
        {8, {-2, -2, 28}, {2, 2, 31}, kBody},
        {3, {-5, -5, 31}, {5, 5, 45}, kHead},
        {15, {-2, -13, 14}, {3, -8, 28}, kArmR},
        {6, {-2, -13, 0}, {3, -8, 14}, kArmR},
        {5, {0, -12, -1}, {14, -10, 1}, kArmR},
        {14, {-2, 8, 14}, {3, 13, 28}, kArmL},
        {7, {-2, 8, 0}, {3, 13, 14}, kArmL},
        {4, {0, 10, -1}, {14, 12, 1}, kArmL},
        {11, {-3, -7, -14}, {3, -1, -5}, kLegA},
        {10, {-3, -7, -32}, {3, -1, -14}, kLegA},
        {12, {-3, 1, -14}, {3, 7, -5}, kLegB},
        {9, {-3, 1, -32}, {3, 7, -14}, kLegB},
        {13, {-7, -4, 10}, {-5, 4, 26}, kBody},
    },
    {{0, 0, 0}, {0, -4, -5}, {0, 4, -5}, {0, -10, 27}, {0, 10, 27}, {0, 0, 30}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -32},
    16,
};

// Model frames by the assassin's moves; where two moves share frames the
// later row poses them.
const FrameRange kAssassinFrames[] = {
    {2, 15, kSwing, "daggerl"},      {16, 30, kSwing, "daggerr"},     {31, 44, kCast, "daggerb"},
    {45, 57, kLeap, "backflip"},     {58, 60, kCrouch, "bfland"},     {62, 75, kFall, "deatha"},
    {76, 90, kFall, "deathb"},       {95, 100, kWalk, "dodgel"},      {106, 112, kWalk, "dodger"},
    {113, 123, kLeap, "frontflip"},  {124, 128, kCrouch, "ffland"},   {129, 140, kLeap, "jump"},
    {141, 145, kCrouch, "land"},     {146, 156, kSwing, "daggerc"},   {157, 171, kSwing, "newdagger"},
    {172, 188, kCast, "newdaggerb"}, {189, 203, kLeap, "backspring"}, {204, 268, kCrouch, "crouch"},
    {269, 280, kStand, "stand"},     {281, 292, kCrouch, "crouchl"},  {293, 306, kWalk, "walk"},
    {307, 311, kPain, "pain"},       {312, 335, kCrouch, "poke"},     {330, 339, kRun, "run"},
};
constexpr int kAssassinFrameCount = 340;

std::vector<uint32_t> AssassinColours()
{
    // by node: hips, torso front and back, head, two daggers, forearms, neck,
    // calves, thighs, spare knives, upper arms
    const uint32_t cloth = 0x2a2630, wrap = 0x4a3a4a, skin = 0x8a7060, steel = 0xb8c0c8;
    return {cloth, cloth, wrap, skin, steel, steel, wrap, wrap, skin, cloth, cloth, cloth, cloth, steel, wrap, wrap};
}

}  // namespace

forgekind_s ForgeKind_assassin()
{
    forgekind_s              k;
    std::vector<std::string> skins = {"models/monsters/assassin/skin.m8", "models/monsters/assassin/dmgskin.m8"};
    k.models.emplace_back("models/monsters/assassin/tris.fm",
                          BuildFigure(kAssassin, skins, FramesFor(kAssassinFrames, kAssassinFrameCount, false)));
    k.skins.emplace_back(skins[0], CreatureSkin(AssassinColours(), false));
    k.skins.emplace_back(skins[1], CreatureSkin(AssassinColours(), true));
    k.sounds = {
        {"monsters/assassin/pain1.wav", Tone::Chirp, 420, 0.25},
        {"monsters/assassin/pain2.wav", Tone::Chirp, 380, 0.30},
        {"monsters/assassin/death1.wav", Tone::Chirp, 260, 0.70},
        {"monsters/assassin/gib.wav", Tone::Noise, 0, 0.40},
        {"monsters/assassin/daghitf.wav", Tone::Noise, 0, 0.12},
        {"monsters/assassin/daghitw.wav", Tone::Square, 2400, 0.08},
        {"monsters/assassin/jump.wav", Tone::Chirp, 600, 0.15},
        {"monsters/assassin/flip.wav", Tone::Noise, 0, 0.20},
        {"monsters/assassin/land.wav", Tone::Noise, 0, 0.12},
        {"monsters/assassin/landf.wav", Tone::Square, 140, 0.20},
        {"monsters/assassin/slide.wav", Tone::Noise, 0, 0.25},
        {"monsters/assassin/slash1.wav", Tone::Chirp, 2600, 0.12},
        {"monsters/assassin/slash2.wav", Tone::Chirp, 2800, 0.12},
        {"monsters/assassin/growl1.wav", Tone::Square, 110, 0.50},
        {"monsters/assassin/growl2.wav", Tone::Square, 120, 0.55},
        {"monsters/assassin/growl3.wav", Tone::Square, 100, 0.60},
        {"monsters/assassin/cloak.wav", Tone::Sine, 900, 0.50},
        {"monsters/assassin/decloak.wav", Tone::Sine, 700, 0.50},
    };
    return k;
}

}  // namespace forge
