// The seraph overlord: a tall figure with its body parts and whip on their
// own mesh nodes, its skin and the damaged look, every frame its moves
// number, and the sounds the seraphs share with their overlord's own.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-24, -24, -34) .. (24, 24, 34), facing +x, y to its left. Nodes: 0
// hips, 1 head, 2-4 and 8 and 14 extras it never shows, 5 left lower arm, 6
// right lower arm (the whip arm), 7 and 13 front and back of the torso, 9
// and 11 left and right upper arms, 10 and 12 right and left legs, 15 whip.
const Figure kOverlord = {
    {
        {0, {-7, -10, -4}, {7, 10, 2}, kBody},
        {7, {0, -11, 2}, {7, 11, 24}, kBody},
        {13, {-7, -11, 2}, {0, 11, 24}, kBody},
        {1, {-5, -5, 24}, {6, 5, 34}, kHead},
        {2, {-6, -6, 30}, {-4, 6, 33}, kHead},
        {3, {-8, -12, 20}, {-7, -6, 24}, kBody},
        {4, {-8, 6, 20}, {-7, 12, 24}, kBody},
        {8, {-2, -2, 0}, {2, 2, 2}, kBody},
        {14, {-2, -2, 0}, {2, 2, 2}, kBody},
        {11, {-3, -16, 10}, {3, -11, 23}, kArmR},
        {6, {-3, -16, -4}, {3, -11, 10}, kArmR},
        {15, {0, -15, -5}, {30, -13, -3}, kArmR},
        {9, {-3, 11, 10}, {3, 16, 23}, kArmL},
        {5, {-3, 11, -4}, {3, 16, 10}, kArmL},
        {10, {-4, -9, -34}, {4, -2, -4}, kLegA},
        {12, {-4, 2, -34}, {4, 9, -4}, kLegB},
    },
    {{0, 0, 0}, {0, -5, -4}, {0, 5, -4}, {0, -13, 22}, {0, 13, 22}, {0, 0, 24}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -34},
    16,
};

// Model frames by the overlord's moves.
const FrameRange kOverlordFrames[] = {
    {1, 114, kWatch, "look"},    {115, 134, kStand, "stand"},  {135, 155, kCast, "point"},
    {156, 166, kStand, "ready"}, {167, 181, kPain, "startle"}, {182, 197, kWalk, "walk"},
    {198, 214, kSwing, "whip"},  {215, 222, kRun, "run"},      {223, 230, kSwing, "runwhip"},
    {231, 235, kPain, "pain"},   {236, 240, kSwing, "slap"},   {243, 268, kWave, "yell"},
    {269, 284, kWalk, "backup"}, {285, 318, kFall, "death"},   {319, 323, kLeap, "hurled"},
    {324, 333, kFall, "landed"},
};
constexpr int kOverlordFrameCount = 334;

std::vector<uint32_t> OverlordColours()
{
    // by node: hips, head, extras, arms, torso, legs, whip
    const uint32_t robe = 0x70283a, skin = 0xb09a88, belt = 0x3a2a20, leather = 0x5a3a22;
    return {belt, skin, robe, robe, robe, skin, skin, robe, belt, robe, robe, robe, robe, robe, belt, leather};
}

}  // namespace

forgekind_s ForgeKind_overlord()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/overlord/tris.fm",
                          BuildFigure(kOverlord,
                                      {"models/monsters/overlord/skin.m8", "models/monsters/overlord/dead.m8"},
                                      FramesFor(kOverlordFrames, kOverlordFrameCount, false)));
    k.skins.emplace_back("models/monsters/overlord/skin.m8", CreatureSkin(OverlordColours(), false));
    k.skins.emplace_back("models/monsters/overlord/dead.m8", CreatureSkin(OverlordColours(), true));
    k.sounds = {
        {"monsters/seraph/overlord/attack.wav", Tone::Noise, 0, 0.12},
        {"monsters/seraph/overlord/scold1.wav", Tone::Chirp, 240, 0.70},
        {"monsters/seraph/overlord/scold2.wav", Tone::Chirp, 210, 0.80},
        {"monsters/seraph/overlord/scold3.wav", Tone::Chirp, 190, 0.90},
        {"monsters/seraph/overlord/startle.wav", Tone::Chirp, 420, 0.30},
        {"monsters/seraph/overlord/slap.wav", Tone::Noise, 0, 0.10},
        {"monsters/seraph/overlord/scare.wav", Tone::Square, 160, 0.60},
        {"monsters/seraph/overlord/sight1.wav", Tone::Chirp, 260, 0.50},
        {"monsters/seraph/overlord/sight2.wav", Tone::Chirp, 230, 0.50},
        // The seraphs' own cries, the guards' too.
        {"monsters/seraph/death1.wav", Tone::Chirp, 150, 0.90},
        {"monsters/seraph/death2.wav", Tone::Chirp, 130, 1.00},
        {"monsters/seraph/wimpdeath1.wav", Tone::Sine, 260, 0.60},
        {"monsters/seraph/wimpdeath2.wav", Tone::Sine, 240, 0.70},
        {"monsters/seraph/pain1.wav", Tone::Chirp, 320, 0.25},
        {"monsters/seraph/pain2.wav", Tone::Chirp, 300, 0.25},
        {"monsters/seraph/pain3.wav", Tone::Chirp, 280, 0.30},
        {"monsters/seraph/pain4.wav", Tone::Chirp, 340, 0.30},
    };
    return k;
}

}  // namespace forge
