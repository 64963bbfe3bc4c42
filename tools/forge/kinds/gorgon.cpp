// The gorgon: a long, low four-legged reptile with a heavy head and tail,
// its scaly skin and the wounded look, every frame its moves number, and
// its roars, bites and footsteps.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The gorgon: box (-16, -16, -16) .. (16, 16, 16), facing +x. Nodes: 0 body,
// 1 head and jaws, 2 tail, 3 legs.

const Figure kGorgon = {
    {
        {0, {-14, -7, -4}, {10, 7, 8}, kBody},
        {0, {-4, -1, 8}, {6, 1, 11}, kBody},
        {1, {10, -5, 0}, {24, 5, 9}, kHead},
        {1, {12, -4, -3}, {22, 4, 0}, kHead},
        {2, {-30, -3, -1}, {-14, 3, 5}, kTail},
        {3, {6, -9, -16}, {10, -5, -2}, kArmR},
        {3, {6, 5, -16}, {10, 9, -2}, kArmL},
        {3, {-12, -9, -16}, {-8, -5, -2}, kLegA},
        {3, {-12, 5, -16}, {-8, 9, -2}, kLegB},
    },
    {{0, 0, 0}, {-10, 0, -2}, {-10, 0, -2}, {8, 0, -2}, {8, 0, -2}, {10, 0, 4}, {-14, 0, 2}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -16},
    4,
};

// Model frames by the gorgon's moves; where two moves share frames the
// later row poses them.
const FrameRange kGorgonFrames[] = {
    {0, 15, kSwing, "melee"},    {20, 38, kFall, "death"},   {58, 71, kEat, "eat"},       {72, 88, kSwing, "snatch"},
    {89, 99, kFall, "deathb"},   {101, 110, kLeap, "hop"},   {111, 131, kWatch, "look"},  {132, 145, kLeap, "leap"},
    {146, 148, kCrouch, "land"}, {149, 167, kLeap, "catch"}, {168, 209, kEat, "eatside"}, {211, 220, kWatch, "stand"},
    {221, 244, kPain, "pain"},   {245, 260, kRun, "run"},    {261, 291, kLie, "slide"},   {292, 298, kEat, "snap"},
    {299, 317, kWave, "roar"},   {318, 364, kFly, "swim"},   {365, 375, kStand, "idle"},  {376, 411, kWalk, "walk"},
};
constexpr int kGorgonFrameCount = 412;

}  // namespace

forgekind_s ForgeKind_gorgon()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/gorgon/tris.fm",
                          BuildFigure(kGorgon, {"models/monsters/gorgon/skin.m8", "models/monsters/gorgon/dead.m8"},
                                      FramesFor(kGorgonFrames, kGorgonFrameCount, true)));
    // by node: body, head, tail, legs
    const std::vector<uint32_t> scales = {0x4a6a3a, 0x5a7a42, 0x3e5a30, 0x36502c};
    k.skins.emplace_back("models/monsters/gorgon/skin.m8", CreatureSkin(scales, false));
    k.skins.emplace_back("models/monsters/gorgon/dead.m8", CreatureSkin(scales, true));
    k.sounds = {
        {"monsters/gorgon/pain1.wav", Tone::Chirp, 420, 0.35},
        {"monsters/gorgon/pain2.wav", Tone::Chirp, 380, 0.40},
        {"monsters/gorgon/gurgle.wav", Tone::Noise, 0, 0.30},
        {"monsters/gorgon/death1.wav", Tone::Chirp, 240, 0.80},
        {"monsters/gorgon/gib.wav", Tone::Noise, 0, 0.40},
        {"monsters/gorgon/meleehit1.wav", Tone::Noise, 0, 0.15},
        {"monsters/gorgon/meleehit2.wav", Tone::Noise, 0, 0.18},
        {"monsters/gorgon/meleemiss1.wav", Tone::Chirp, 900, 0.12},
        {"monsters/gorgon/meleemiss2.wav", Tone::Chirp, 700, 0.12},
        {"monsters/gorgon/footstep1.wav", Tone::Noise, 0, 0.06},
        {"monsters/gorgon/footstep2.wav", Tone::Noise, 0, 0.07},
        {"monsters/gorgon/footstep3.wav", Tone::Noise, 0, 0.06},
        {"monsters/gorgon/footstep4.wav", Tone::Noise, 0, 0.08},
        {"monsters/gorgon/growl1.wav", Tone::Square, 110, 0.50},
        {"monsters/gorgon/growl2.wav", Tone::Square, 95, 0.60},
        {"monsters/gorgon/growl3.wav", Tone::Square, 130, 0.45},
        {"monsters/gorgon/land.wav", Tone::Noise, 0, 0.20},
    };
    return k;
}

}  // namespace forge
