// The plague elf and the palace guards: the figure with its work tool and
// body parts on their own mesh nodes, three kinds of skin each with its
// damaged look, every frame the elf's moves number, and the elf's sounds.
// Its death cries, moans and some voices are the world objects' sounds (the
// dying elf plays them too).
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// The plague elf: box (-16, -16, -32) .. (16, 16, 27), facing +x, y to its
// left. Nodes: 0 hips, 1 tool handle, 2-4 tool heads, 5 upper body, 6 and 7
// legs, 8 right arm, 9 left arm, 10 head.

const Figure kElf = {
    {
        {0, {-5, -8, -8}, {5, 8, 0}, kBody},
        {5, {-5, -9, 0}, {5, 9, 17}, kBody},
        {10, {-5, -5, 17}, {6, 5, 27}, kHead},
        {6, {-3, -7, -32}, {3, -2, -8}, kLegA},
        {7, {-3, 2, -32}, {3, 7, -8}, kLegB},
        {8, {-2, -13, -2}, {2, -9, 16}, kArmR},
        {9, {-2, 9, -2}, {2, 13, 16}, kArmL},
        {1, {0, -12, -3}, {22, -10, -1}, kArmR},
        {2, {18, -14, -5}, {24, -8, 1}, kArmR},
        {3, {20, -13, -7}, {23, -9, 3}, kArmR},
        {4, {16, -15, -4}, {26, -7, 0}, kArmR},
    },
    {{0, 0, 0}, {0, -5, -8}, {0, 5, -8}, {0, -11, 14}, {0, 11, 14}, {0, 0, 17}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -32},
    11,
};

const FrameRange kElfFrames[] = {
    {2, 8, kSwing, "melee"},      {9, 17, kSwing, "meleeb"}, {18, 40, kRun, "crazy"},
    {42, 102, kWave, "curse"},    {106, 118, kFall, "dieb"}, {119, 131, kFall, "diec"},
    {132, 144, kFall, "died"},    {145, 157, kFall, "die"},  {159, 164, kStand, "fist"},
    {174, 198, kStand, "lean"},   {208, 214, kPain, "pain"}, {215, 244, kCast, "point"},
    {245, 252, kSwing, "runatk"}, {253, 260, kRun, "run"},   {261, 299, kCrouch, "scared"},
    {300, 324, kStand, "shake"},  {325, 336, kWalk, "walk"}, {337, 341, kLie, "corpse"},
    {342, 361, kLeap, "jump"},    {362, 366, kPain, "land"}, {367, 430, kLie, "dying"},
};
constexpr int kElfFrameCount = 431;

std::vector<uint32_t> ElfColours(uint32_t skin, uint32_t cloth)
{
    // hips, handle, three heads, upper body, legs, arms, head
    return {cloth, 0x6a4a2a, 0x909098, 0x808088, 0x707078, cloth, cloth, cloth, skin, skin, skin};
}

}  // namespace

forgekind_s ForgeKind_plagueelf()
{
    forgekind_s              k;
    std::vector<std::string> skins;
    for (int i = 0; i < 6; i++)
        skins.push_back("models/monsters/plaguelf/skin" + std::to_string(i) + ".m8");
    k.models.emplace_back("models/monsters/plaguelf/tris.fm",
                          BuildFigure(kElf, skins, FramesFor(kElfFrames, kElfFrameCount, false)));
    // Skins 0 and 2 are the two kinds of elf, 4 the palace guard; each
    // followed by its damaged form.
    const std::pair<uint32_t, uint32_t> elves[3] = {{0x8aa060, 0x6a5a40}, {0x9a9a58, 0x504860}, {0x90a8a0, 0x803028}};
    for (int i = 0; i < 6; i++)
        k.skins.emplace_back(skins[size_t(i)],
                             CreatureSkin(ElfColours(elves[i / 2].first, elves[i / 2].second), i % 2 == 1));
    k.sounds = {
        {"monsters/plagueElf/pain2.wav", Tone::Chirp, 300, 0.30},
        {"monsters/plagueElf/pain3.wav", Tone::Chirp, 280, 0.30},
        {"monsters/plagueElf/hookhit.wav", Tone::Square, 600, 0.15},
        {"monsters/plagueElf/pelfgrn1.wav", Tone::Sine, 150, 0.50},
        {"monsters/plagueElf/pelfgron.wav", Tone::Sine, 130, 0.60},
        {"monsters/plagueElf/attack1.wav", Tone::Chirp, 400, 0.30},
        {"monsters/plagueElf/attack2.wav", Tone::Chirp, 450, 0.30},
        {"monsters/plagueElf/loselimb1.wav", Tone::Noise, 0, 0.30},
        {"monsters/plagueElf/loselimb2.wav", Tone::Noise, 0, 0.35},
        {"monsters/plagueElf/voices/eatfleshb.wav", Tone::Sine, 240, 1.30},
        {"monsters/plagueElf/voices/gethimb.wav", Tone::Sine, 260, 1.00},
        {"monsters/plagueElf/voices/gethimk.wav", Tone::Sine, 280, 0.50},
        {"monsters/plagueElf/voices/gethimm.wav", Tone::Sine, 300, 1.10},
        {"monsters/plagueElf/voices/theresonep.wav", Tone::Sine, 320, 1.30},
        {"monsters/plagueElf/voices/liverm.wav", Tone::Sine, 220, 1.10},
        {"monsters/plagueElf/voices/gonnadieb.wav", Tone::Sine, 200, 2.00},
        {"monsters/plagueElf/voices/yesb.wav", Tone::Sine, 340, 1.10},
        {"monsters/plagueelf/spell.wav", Tone::Chirp, 900, 0.40},
        {"monsters/plagueelf/spell2.wav", Tone::Chirp, 700, 0.40},
        {"monsters/plagueelf/spellhit.wav", Tone::Noise, 0, 0.30},
        {"monsters/plagueelf/spell2hit.wav", Tone::Noise, 0, 0.35},
        {"monsters/plagueelf/spell3hit.wav", Tone::Noise, 0, 0.40},
        {"misc/land.wav", Tone::Noise, 0, 0.20},
    };
    return k;
}

}  // namespace forge
