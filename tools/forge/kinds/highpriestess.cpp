// The high priestess: a robed figure with a staff in her right hand whose
// head carries her reference point for the staff's trail of light, her
// skin, every frame her moves number, and her sounds (the staff's own come
// with the player's weapons).
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-24, -24, -36) .. (24, 24, 36), facing +x, y to her left. Nodes: 0
// robe, 1 skin, 2 staff, 3 the staff's head.
const Figure kPriestess = {
    {
        {0, {-9, -12, -6}, {9, 12, 20}, kBody},
        {0, {-12, -14, -36}, {12, 14, -6}, kBody},  // the robe's skirt
        {1, {-6, -6, 20}, {7, 6, 34}, kHead},
        {0, {-3, -9, -30}, {3, -3, -8}, kLegA},
        {0, {-3, 3, -30}, {3, 9, -8}, kLegB},
        {1, {-3, -17, -2}, {3, -12, 18}, kArmR},
        {1, {-3, 12, -2}, {3, 17, 18}, kArmL},
        {2, {5, -16, -34}, {8, -13, 34}, kArmR},
        {3, {3, -18, 34}, {10, -11, 41}, kArmR},
    },
    {{0, 0, 0}, {0, -6, -8}, {0, 6, -8}, {0, -14, 16}, {0, 14, 16}, {0, 0, 20}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -36},
    4,
    0,
    // Point 1 is just above the staff's head, where its light is not hidden
    // in the head; the trail draws 36 below the point.
    {{kArmL, {0, 14, 0}}, {kArmR, {6.5f, -14.5f, 46}}},
    36,
};

const FrameRange kPriestessFrames[] = {
    {6, 15, kCast, "volley"},     {16, 34, kSwing, "staff"},    {37, 48, kWalk, "backup"},
    {49, 118, kFall, "death"},    {119, 136, kStand, "stand"},  {137, 150, kLeap, "jump"},
    {151, 156, kPain, "pain"},    {157, 180, kStand, "pose"},   {182, 189, kCrouch, "shield"},
    {190, 211, kLeap, "dodge"},   {212, 227, kWalk, "walk"},    {252, 253, kCrouch, "pounce"},
    {254, 267, kSwing, "leap"},   {268, 279, kCast, "barrage"}, {280, 280, kWave, "cast"},
    {281, 283, kCast, "barrend"},
};
constexpr int kPriestessFrameCount = 284;

}  // namespace

forgekind_s ForgeKind_highpriestess()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/highpriestess/tris.fm",
                          BuildFigure(kPriestess, {"models/monsters/highpriestess/skin.m8"},
                                      FramesFor(kPriestessFrames, kPriestessFrameCount, false)));
    // robe, skin, staff, the staff's head
    k.skins.emplace_back("models/monsters/highpriestess/skin.m8",
                         CreatureSkin({0x5a2a78, 0xb8a070, 0x6a4a28, 0xe0d060}, false));
    k.sounds = {
        {"monsters/highpriestess/pain1.wav", Tone::Chirp, 520, 0.30},
        {"monsters/highpriestess/pain2.wav", Tone::Chirp, 600, 0.30},
        {"monsters/highpriestess/fall.wav", Tone::Chirp, 240, 0.80},
        {"monsters/highpriestess/3ballatk.wav", Tone::Chirp, 900, 0.25},
        {"monsters/highpriestess/ballhit.wav", Tone::Noise, 0, 0.20},
        {"monsters/seraph/guard/attack_miss.wav", Tone::Noise, 0, 0.15},
        {"monsters/highpriestess/bugs.wav", Tone::Square, 180, 0.50},
        {"monsters/highpriestess/bugbuzz.wav", Tone::Square, 220, 0.60},
        {"monsters/highpriestess/bughit.wav", Tone::Noise, 0, 0.25},
        {"monsters/highpriestess/zap.wav", Tone::Square, 1200, 1.50},
        {"monsters/highpriestess/zaphit.wav", Tone::Noise, 0, 0.15},
        {"monsters/highpriestess/homatk.wav", Tone::Chirp, 700, 0.40},
        {"monsters/highpriestess/homhit.wav", Tone::Noise, 0, 0.30},
        {"monsters/highpriestess/tportin.wav", Tone::Chirp, 400, 0.60},
        {"monsters/highpriestess/tpotout.wav", Tone::Chirp, 800, 0.60},
    };
    return k;
}

}  // namespace forge
