// The plague spreader: a stout figure with a gas tank on its back (four
// nodes thrown together when it bursts), a grenade in its right hand, every
// frame its moves number, its skin and the damaged look; its gas grenade;
// and its sounds. The landing sound is the plague elf's.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The spreader: box (-16, -16, -40) .. (16, 16, 24), facing +x, y to its
// left. Nodes: 0 hips, 1 neck, 2 torso, 3 the grenade in the right hand, 4
// right leg, 5 left arm, 6 left leg, 7 head, 8 right arm, 9 to 12 the tank,
// its cap, its hose and its valve.
const Figure kSpreader = {
    {
        {0, {-6, -8, -18}, {6, 8, -12}, kBody},
        {2, {-6, -9, -12}, {7, 9, 12}, kBody},
        {1, {-2, -2, 12}, {2, 2, 14}, kBody},
        {7, {-4, -5, 14}, {6, 5, 24}, kHead},
        {4, {-4, -8, -40}, {4, -2, -18}, kLegA},
        {6, {-4, 2, -40}, {4, 8, -18}, kLegB},
        {8, {-3, -14, -8}, {3, -9, 10}, kArmR},
        {3, {1, -15, -13}, {6, -10, -8}, kArmR},
        {5, {-3, 9, -8}, {3, 14, 10}, kArmL},
        {9, {-15, -7, -8}, {-7, 7, 10}, kBody},
        {10, {-13, -4, 10}, {-9, 4, 15}, kBody},
        {11, {-9, -11, 0}, {-6, -9, 10}, kBody},
        {12, {-14, -3, -12}, {-9, 3, -8}, kBody},
    },
    {{0, 0, 0}, {0, -5, -18}, {0, 5, -18}, {0, -11, 10}, {0, 11, 10}, {0, 0, 14}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -40},
    13,
};

// Model frames by the spreader's moves; the flight poses the pain frames.
const FrameRange kSpreaderFrames[] = {
    {0, 15, kCast, "throw"},      {16, 29, kSwing, "spray"},        {30, 42, kWalk, "backup"},
    {43, 55, kWalk, "backspray"}, {56, 72, kFall, "hurled"},        {74, 79, kCrouch, "duckspray"},
    {80, 86, kCrouch, "duck"},    {87, 97, kStand, "idle"},         {98, 104, kPain, "pain"},
    {105, 114, kStand, "pivot"},  {115, 122, kRun, "runspray"},     {123, 130, kRun, "run"},
    {131, 143, kWalk, "walk"},    {144, 155, kCrouch, "duckstill"}, {156, 172, kFall, "death"},
    {173, 187, kLeap, "jump"},    {188, 188, kLeap, "inair"},       {189, 195, kCrouch, "land"},
};
constexpr int kSpreaderFrameCount = 196;

std::vector<uint32_t> SpreaderColours()
{
    // by node: hips, neck, torso, grenade, right leg, left arm, left leg,
    // head, right arm, tank, cap, hose, valve
    const uint32_t robe = 0x4a4a2a, flesh = 0x8a8a60, brass = 0x9a7a30, gas = 0x60a040;
    return {robe, flesh, robe, gas, robe, flesh, robe, flesh, flesh, brass, gas, 0x303020, brass};
}

// The gas grenade: a small round canister, one frame.
const Figure kGrenade = {
    {{0, {-3, -3, -3}, {3, 3, 3}, kBody}, {0, {-1, -1, 3}, {1, 1, 5}, kBody}},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0},
    1,
};
const FrameRange kGrenadeFrames[] = {{0, 0, kStand, "bomb"}};

}  // namespace

forgekind_s ForgeKind_spreader()
{
    forgekind_s              k;
    std::vector<std::string> skins = {"models/monsters/spreader/skin.m8", "models/monsters/spreader/dmgskin.m8"};
    k.models.emplace_back("models/monsters/spreader/tris.fm",
                          BuildFigure(kSpreader, skins, FramesFor(kSpreaderFrames, kSpreaderFrameCount, false)));
    k.skins.emplace_back(skins[0], CreatureSkin(SpreaderColours(), false));
    k.skins.emplace_back(skins[1], CreatureSkin(SpreaderColours(), true));
    const std::string bomb_skin = "models/monsters/spreader/bomb/skin.m8";
    k.models.emplace_back("models/monsters/spreader/bomb/tris.fm",
                          BuildFigure(kGrenade, {bomb_skin}, FramesFor(kGrenadeFrames, 1, false)));
    k.skins.emplace_back(bomb_skin, CreatureSkin({0x60a040}, false));
    k.sounds = {
        {"monsters/spreader/spraystart.wav", Tone::Noise, 0, 0.30},
        {"monsters/spreader/sprayloop.wav", Tone::Noise, 0, 0.45},
        {"monsters/spreader/pain1.wav", Tone::Chirp, 320, 0.30},
        {"monsters/spreader/voice1.wav", Tone::Square, 140, 0.50},
        {"monsters/spreader/voice2.wav", Tone::Square, 170, 0.45},
        {"monsters/spreader/throw.wav", Tone::Chirp, 900, 0.15},
        {"monsters/spreader/death.wav", Tone::Chirp, 200, 0.80},
        {"monsters/spreader/gasbomb.wav", Tone::Noise, 0, 0.60},
    };
    return k;
}

}  // namespace forge
