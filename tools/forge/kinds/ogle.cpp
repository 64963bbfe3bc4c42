// The ogle: a stocky figure with its spike, pick and hammer each on a mesh
// node of its own, its skin and damaged skin, every frame its moves number,
// and its work, song and fight sounds. Its moans are the hanging ogle's,
// which the world objects forge.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-16, -16, -24) .. (16, 16, 16), facing +x, y to its left. Nodes: 0
// hips, 1 chest, 2 head, 3 spike, 4 pick, 5 and 7 the tool arm (right), 6
// and 8 legs, 9 and 10 the spike arm (left), 11 hammer handle, 12 hammer
// head.
const Figure kOgle = {
    {
        {0, {-8, -11, -8}, {8, 11, 0}, kBody},
        {1, {-9, -13, 0}, {9, 13, 10}, kBody},
        {2, {-4, -6, 10}, {8, 6, 16}, kHead},
        {6, {-4, -10, -24}, {4, -3, -8}, kLegA},
        {8, {-4, 3, -24}, {4, 10, -8}, kLegB},
        {5, {-3, -16, -2}, {3, -13, 9}, kArmR},
        {7, {-3, -16, -12}, {3, -13, -2}, kArmR},
        {9, {-3, 13, -2}, {3, 16, 9}, kArmL},
        {10, {-3, 13, -12}, {3, 16, -2}, kArmL},
        {3, {2, 13, -14}, {16, 15, -12}, kArmL},
        {4, {0, -16, -14}, {22, -14, -12}, kArmR},
        {4, {18, -17, -22}, {22, -13, -6}, kArmR},
        {11, {0, -16, -15}, {16, -14, -13}, kArmR},
        {12, {13, -18, -19}, {20, -12, -9}, kArmR},
    },
    {{0, 0, 0}, {0, -6, -8}, {0, 6, -8}, {0, -14, 8}, {0, 14, 8}, {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -24},
    13,
};

// Model frames by the ogle's moves.
const FrameRange kOgleFrames[] = {
    {1, 21, kCrouch, "rest"},      {22, 27, kPain, "painc"},       {28, 69, kWave, "dance"},
    {70, 109, kRun, "charge"},     {110, 118, kSwing, "workc"},    {119, 123, kSwing, "worka"},
    {124, 132, kSwing, "workb"},   {133, 145, kCast, "wipec"},     {146, 149, kPain, "paina"},
    {150, 156, kSwing, "worke"},   {157, 163, kSwing, "workd"},    {164, 173, kCast, "wipeb"},
    {174, 197, kWalk, "push"},     {198, 205, kCrouch, "sit"},     {206, 213, kPain, "painb"},
    {214, 227, kCast, "wipea"},    {228, 233, kCrouch, "sitdown"}, {234, 241, kWalk, "walk"},
    {242, 249, kSwing, "attackb"}, {250, 257, kSwing, "attackc"},  {258, 285, kFall, "death"},
};
constexpr int kOgleFrameCount = 286;

std::vector<uint32_t> OgleColours()
{
    // hips, chest, head, spike, pick, tool arm, leg, tool arm, leg, spike arm x2, hammer, hammer head
    const uint32_t hide = 0x8a7a5a, cloth = 0x5a4a38, iron = 0x7a7a80, wood = 0x6a4a2a;
    return {cloth, hide, hide, iron, iron, hide, cloth, hide, cloth, hide, hide, wood, iron};
}

}  // namespace

forgekind_s ForgeKind_ogle()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/ogle/tris.fm",
                          BuildFigure(kOgle, {"models/monsters/ogle/skin.m8", "models/monsters/ogle/dead.m8"},
                                      FramesFor(kOgleFrames, kOgleFrameCount, false)));
    k.skins.emplace_back("models/monsters/ogle/skin.m8", CreatureSkin(OgleColours(), false));
    k.skins.emplace_back("models/monsters/ogle/dead.m8", CreatureSkin(OgleColours(), true));
    k.sounds = {
        {"monsters/ogle/pick1.wav", Tone::Noise, 0, 0.12},      {"monsters/ogle/pick2.wav", Tone::Noise, 0, 0.14},
        {"monsters/ogle/spike1.wav", Tone::Square, 1400, 0.08}, {"monsters/ogle/spike2.wav", Tone::Square, 1250, 0.08},
        {"monsters/ogle/hammer1.wav", Tone::Square, 700, 0.10}, {"monsters/ogle/hammer2.wav", Tone::Square, 640, 0.10},
        {"monsters/ogle/pickflesh.wav", Tone::Noise, 0, 0.20},  {"monsters/ogle/hammerflesh.wav", Tone::Noise, 0, 0.25},
        {"monsters/ogle/wipebrow.wav", Tone::Sine, 180, 0.60},  {"monsters/ogle/enrage1.wav", Tone::Chirp, 220, 0.70},
        {"monsters/ogle/enrage2.wav", Tone::Chirp, 200, 0.80},  {"monsters/ogle/death.wav", Tone::Chirp, 140, 0.90},
        {"monsters/ogle/cheer1.wav", Tone::Sine, 330, 0.50},    {"monsters/ogle/cheer2.wav", Tone::Sine, 370, 0.50},
        {"monsters/ogle/cheer3.wav", Tone::Sine, 415, 0.60},    {"monsters/ogle/chorus1.wav", Tone::Sine, 147, 3.00},
        {"monsters/ogle/chorus3.wav", Tone::Sine, 165, 2.50},   {"monsters/ogle/chorus5.wav", Tone::Sine, 131, 3.00},
        {"monsters/ogle/solo2.wav", Tone::Sine, 196, 3.00},     {"monsters/ogle/solo4.wav", Tone::Sine, 220, 3.00},
    };
    return k;
}

}  // namespace forge
