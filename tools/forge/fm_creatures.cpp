// The demo data set's creatures: the rat (and the giant rat), the plague
// elf with its tool and body parts on their own mesh nodes, and the bee,
// each a jointed figure of boxes whose every frame, numbered as the
// creature's moves number them, takes the pose of the move it belongs to;
// their skins, one colour a mesh node; and every sound they play.
#include "fm_build.h"

#include <cmath>

namespace forge {

namespace {

constexpr float kPi = 3.14159265f;

// Limbs swing about their pivots in the forward / up plane; the body
// carries them and can pitch and sink as a whole.
enum Limb { kBody, kLegA, kLegB, kArmR, kArmL, kHead, kTail, kWingL, kWingR, kNumLimbs };

struct BoxPart {
    int   node;
    Vec3f mins, maxs;
    Limb  limb;
};

struct Pose {
    float limb[kNumLimbs] = {};  // radians about the limb's pivot
    float pitch = 0;             // the whole figure, about `tilt_pivot`
    float roll = 0;              // the whole figure about its forward axis
    float sink = 0;              // the whole figure lowered by this
};

struct Figure {
    std::vector<BoxPart> parts;
    Vec3f                pivots[kNumLimbs];
    Vec3f                tilt_pivot;
    int                  nodes;
};

Vec3f SwingXZ(const Vec3f &p, const Vec3f &o, float a)
{
    float x = p[0] - o[0], z = p[2] - o[2];
    return {o[0] + x * std::cos(a) - z * std::sin(a), p[1], o[2] + x * std::sin(a) + z * std::cos(a)};
}

Vec3f RollYZ(const Vec3f &p, const Vec3f &o, float a)
{
    float y = p[1] - o[1], z = p[2] - o[2];
    return {p[0], o[1] + y * std::cos(a) - z * std::sin(a), o[2] + y * std::sin(a) + z * std::cos(a)};
}

// A figure's model: its boxes (eight corners each), one skin tile a node,
// and a frame for every pose.
FlexModel BuildFigure(const Figure &fig, const std::vector<std::string> &skins,
                      const std::vector<std::pair<std::string, Pose>> &frames)
{
    FlexModel m;
    m.skins = skins;
    m.mesh_nodes.resize(size_t(fig.nodes));
    std::vector<Vec3f> rest;
    std::vector<Limb>  limb_of;
    for (const BoxPart &part : fig.parts) {
        int first = int(rest.size());
        for (int c = 0; c < 8; c++) {
            rest.push_back({(c & 1) ? part.maxs[0] : part.mins[0], (c & 2) ? part.maxs[1] : part.mins[1],
                            (c & 4) ? part.maxs[2] : part.mins[2]});
            limb_of.push_back(part.limb);
        }
        int tx = (part.node % 8) * 8, ty = (part.node / 8) * 8, st = int(m.st.size());
        m.st.push_back({tx + 1, ty + 1});
        m.st.push_back({tx + 7, ty + 1});
        m.st.push_back({tx + 7, ty + 7});
        m.st.push_back({tx + 1, ty + 7});
        AddBox(m, &m.mesh_nodes[size_t(part.node)], rest, first, st);
    }
    for (const auto &[name, pose] : frames) {
        FmFrame f;
        f.name = name;
        for (size_t v = 0; v < rest.size(); v++) {
            Limb  l = limb_of[v];
            Vec3f p = l == kBody ? rest[v] : SwingXZ(rest[v], fig.pivots[l], pose.limb[l]);
            p = SwingXZ(p, fig.tilt_pivot, pose.pitch);
            p = RollYZ(p, fig.tilt_pivot, pose.roll);
            p[2] -= pose.sink;
            f.verts.push_back(p);
        }
        m.frames.push_back(std::move(f));
    }
    return m;
}

// What a frame does, by the model frame ranges of a creature's moves.
enum Action { kStand, kWalk, kRun, kSwing, kCast, kPain, kFall, kLie, kLeap, kEat, kWatch, kWave, kCrouch, kFly, kBow };

struct FrameRange {
    int         first, last;
    Action      action;
    const char *name;
};

// The pose of frame `i` of a range of `n` frames.
Pose PoseFor(Action a, int i, int n, bool quadruped)
{
    const float t = n > 1 ? float(i) / float(n - 1) : 1.0f, ph = 2 * kPi * float(i) / float(std::max(n, 1));
    Pose        p;
    auto        stride = [&](float s) {
        p.limb[kLegA] = s * std::sin(ph);
        p.limb[kLegB] = -s * std::sin(ph);
        p.limb[kArmR] = quadruped ? s * std::sin(ph + kPi / 2) : -0.6f * s * std::sin(ph);
        p.limb[kArmL] = quadruped ? -s * std::sin(ph + kPi / 2) : 0.6f * s * std::sin(ph);
        p.limb[kTail] = 0.3f * std::sin(ph);
    };
    switch (a) {
    case kStand:
        p.limb[kHead] = 0.1f * std::sin(ph);
        p.limb[kTail] = 0.2f * std::sin(ph);
        break;
    case kWalk:
        stride(0.45f);
        break;
    case kRun:
        stride(0.8f);
        p.pitch = quadruped ? 0 : 0.15f;
        break;
    case kSwing:  // the tool arm raised, then brought down through the middle frames
        p.limb[kArmR] = t < 0.4f ? -2.2f * t / 0.4f : -2.2f + 3.2f * std::min(1.0f, (t - 0.4f) / 0.3f);
        p.limb[kHead] = quadruped ? 0.4f * std::sin(kPi * t) : 0;
        break;
    case kCast:
        p.limb[kArmR] = -1.4f * std::sin(kPi * t);
        p.limb[kArmL] = -1.0f * std::sin(kPi * t);
        break;
    case kPain:
        p.pitch = -0.3f * std::sin(kPi * t);
        p.limb[kHead] = -0.4f * std::sin(kPi * t);
        break;
    case kFall:  // over backwards, coming to lie flat
        p.pitch = -1.5f * t;
        p.sink = quadruped ? 0 : 10 * t;
        p.roll = quadruped ? kPi * t : 0;
        break;
    case kLie:
        p.pitch = quadruped ? 0 : -1.5f;
        p.roll = quadruped ? kPi : 0;
        p.sink = quadruped ? 0 : 10;
        p.limb[kArmR] = 0.2f * std::sin(ph);
        break;
    case kLeap:
        p.pitch = -0.5f * std::sin(kPi * t);
        stride(0.6f);
        break;
    case kEat:
        p.limb[kHead] = 0.5f + 0.2f * std::sin(2 * ph);
        break;
    case kWatch:
        p.pitch = quadruped ? -0.6f * std::sin(kPi * t) : 0;
        p.limb[kHead] = -0.3f * std::sin(kPi * t);
        break;
    case kWave:
        p.limb[kArmR] = -2.0f - 0.5f * std::sin(2 * ph);
        p.limb[kArmL] = -0.5f * std::sin(2 * ph);
        break;
    case kCrouch:
        p.sink = 6;
        p.pitch = 0.3f;
        p.limb[kArmR] = p.limb[kArmL] = -1.2f;
        break;
    case kBow:  // bent forward from the feet, head down, arms in
        p.pitch = 0.45f * std::sin(kPi * t);
        p.limb[kHead] = 0.6f * std::sin(kPi * t);
        p.limb[kArmR] = p.limb[kArmL] = 0.3f * std::sin(kPi * t);
        break;
    case kFly:
        p.limb[kWingL] = 0.9f * std::sin(4 * ph);
        p.limb[kWingR] = -0.9f * std::sin(4 * ph);
        p.sink = -2 * std::sin(ph);
        break;
    }
    return p;
}

// One frame for every number from 0 to `count` - 1, posed by the range it
// falls in; numbers no move names stand still.
std::vector<std::pair<std::string, Pose>> FramesFor(const FrameRange *ranges, size_t nranges, int count, bool quadruped)
{
    std::vector<std::pair<std::string, Pose>> frames;
    for (int f = 0; f < count; f++) {
        const FrameRange *r = nullptr;
        for (size_t k = 0; k < nranges; k++)
            if (f >= ranges[k].first && f <= ranges[k].last)
                r = &ranges[k];
        if (!r) {
            frames.emplace_back("still" + std::to_string(f), Pose{});
            continue;
        }
        frames.emplace_back(std::string(r->name) + std::to_string(f),
                            PoseFor(r->action, f - r->first, r->last - r->first + 1, quadruped));
    }
    return frames;
}

// ---------------------------------------------------------------------------
// The rat: box (-8, -8, 0) .. (8, 8, 16), facing +x.

const Figure kRat = {
    {
        {0, {-8, -4, 3}, {7, 4, 10}, kBody},
        {0, {7, -3, 4}, {13, 3, 9}, kHead},
        {0, {-16, -1, 4}, {-8, 1, 6}, kTail},
        {0, {4, -5, 0}, {6, -3, 4}, kArmR},
        {0, {4, 3, 0}, {6, 5, 4}, kArmL},
        {0, {-6, -5, 0}, {-4, -3, 4}, kLegA},
        {0, {-6, 3, 0}, {-4, 5, 4}, kLegB},
    },
    {{0, 0, 0}, {-5, 0, 4}, {-5, 0, 4}, {5, 0, 4}, {5, 0, 4}, {7, 0, 7}, {-8, 0, 5}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 6},
    1,
};

// Model frames by the rat's moves.
const FrameRange kRatFrames[] = {
    {0, 10, kLeap, "leap"},  {12, 17, kPain, "pain"},   {18, 31, kFall, "death"},    {32, 40, kFall, "deathb"},
    {41, 64, kEat, "eat"},   {65, 112, kStand, "idle"}, {114, 142, kWatch, "watch"}, {143, 150, kStand, "stand"},
    {164, 172, kRun, "run"}, {174, 178, kRun, "runb"},  {179, 184, kWalk, "walk"},
};
constexpr int kRatFrameCount = 185;

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// The bee: a small body with two wings.

const Figure kBee = {
    {
        {0, {-2, -1, -1}, {2, 1, 1}, kBody},
        {0, {2, -1, -1}, {3, 1, 1}, kHead},
        {1, {-1, 1, 0}, {1, 4, 0.3f}, kWingL},
        {1, {-1, -4, 0}, {1, -1, 0.3f}, kWingR},
    },
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, -1, 0}},
    {0, 0, 0},
    2,
};

const FrameRange kBeeFrames[] = {{0, 60, kFly, "fly"}};

// ---------------------------------------------------------------------------
// The scene's stranger: an unarmed figure in the elf's build, box
// (-16, -16, -34) .. (16, 16, 25). Frames by the scene character's moves.

const Figure kStranger = {
    {
        {0, {-5, -8, -10}, {5, 8, -2}, kBody},
        {1, {-5, -9, -2}, {5, 9, 15}, kBody},
        {2, {-5, -5, 15}, {6, 5, 25}, kHead},
        {3, {-3, -7, -34}, {3, -2, -10}, kLegA},
        {3, {-3, 2, -34}, {3, 7, -10}, kLegB},
        {4, {-2, -13, -4}, {2, -9, 14}, kArmR},
        {4, {-2, 9, -4}, {2, 13, 14}, kArmL},
    },
    {{0, 0, 0}, {0, -5, -10}, {0, 5, -10}, {0, -11, 12}, {0, 11, 12}, {0, 0, 15}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, -34},
    5,
};

const FrameRange kStrangerFrames[] = {
    {0, 22, kStand, "idle"},    {23, 30, kWalk, "walk"},     {31, 40, kCast, "gesture"}, {41, 60, kStand, "idleb"},
    {61, 64, kBow, "bow"},      {65, 86, kWave, "talk"},     {87, 96, kWalk, "strafe"},  {97, 112, kWalk, "walkb"},
    {113, 114, kWalk, "start"}, {115, 118, kStand, "pivot"}, {143, 182, kCast, "speak"},
};
constexpr int kStrangerFrameCount = 183;

// Node colours of a creature's skin (0xRRGGBB), darker when damaged.
FmSkin CreatureSkin(const std::vector<uint32_t> &colours, bool damaged)
{
    FmSkin s;
    s.width = s.height = 64;
    s.pixels.assign(64 * 64, 0);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            int  tile = (y / 8) * 8 + x / 8;
            bool edge = x % 8 == 0 || y % 8 == 0;
            // A speckle every few texels reads as fur, cloth or sores.
            bool spot = ((x * 7 + y * 13) % 11) == 0;
            s.pixels[size_t(y * 64 + x)] = uint8_t(edge || tile >= int(colours.size()) ? 0
                                                                                       : 1 + tile * 2 + (spot ? 1 : 0));
        }
    s.palette[0] = 0x101010;
    for (size_t i = 0; i < colours.size(); i++) {
        uint32_t c = colours[i];
        uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        if (damaged)
            r = std::min(255u, r + 60), g /= 2, b /= 2;
        s.palette[1 + i * 2] = b | g << 8 | r << 16;
        s.palette[2 + i * 2] = (b * 2 / 3) | (g * 2 / 3) << 8 | (r * 2 / 3) << 16;
    }
    return s;
}

std::vector<uint32_t> ElfColours(uint32_t skin, uint32_t cloth)
{
    // hips, handle, three heads, upper body, legs, arms, head
    return {cloth, 0x6a4a2a, 0x909098, 0x808088, 0x707078, cloth, cloth, cloth, skin, skin, skin};
}

}  // namespace

std::vector<std::pair<std::string, FlexModel>> DemoCreatureModels()
{
    auto rat = FramesFor(kRatFrames, std::size(kRatFrames), kRatFrameCount, true);
    auto elf = FramesFor(kElfFrames, std::size(kElfFrames), kElfFrameCount, false);
    auto bee = FramesFor(kBeeFrames, std::size(kBeeFrames), 61, true);
    std::vector<std::pair<std::string, FlexModel>> models;
    models.emplace_back("models/monsters/rat/tris.fm", BuildFigure(kRat, {"models/monsters/rat/skin.m8"}, rat));
    models.emplace_back(
        "models/monsters/rat/superduperat/tris.fm",
        BuildFigure(kRat, {"models/monsters/rat/superduperat/skin.m8", "models/monsters/rat/superduperat/dead.m8"},
                    rat));
    std::vector<std::string> elf_skins;
    for (int k = 0; k < 6; k++)
        elf_skins.push_back("models/monsters/plaguelf/skin" + std::to_string(k) + ".m8");
    models.emplace_back("models/monsters/plaguelf/tris.fm", BuildFigure(kElf, elf_skins, elf));
    models.emplace_back("models/monsters/bee/tris.fm", BuildFigure(kBee, {"models/monsters/bee/skin.m8"}, bee));
    models.emplace_back("models/player/victim_scene/tris.fm",
                        BuildFigure(kStranger, {"models/player/victim_scene/skin.m8"},
                                    FramesFor(kStrangerFrames, std::size(kStrangerFrames), kStrangerFrameCount,
                                              false)));
    return models;
}

std::vector<std::pair<std::string, FmSkin>> DemoCreatureSkins()
{
    std::vector<std::pair<std::string, FmSkin>> skins;
    skins.emplace_back("models/monsters/rat/skin.m8", CreatureSkin({0x6b5a4a}, false));
    skins.emplace_back("models/monsters/rat/superduperat/skin.m8", CreatureSkin({0x4a3a30}, false));
    skins.emplace_back("models/monsters/rat/superduperat/dead.m8", CreatureSkin({0x4a3a30}, true));
    // Skins 0 and 2 are the two kinds of elf, 4 the palace guard; each
    // followed by its damaged form.
    const std::pair<uint32_t, uint32_t> elves[3] = {{0x8aa060, 0x6a5a40}, {0x9a9a58, 0x504860}, {0x90a8a0, 0x803028}};
    for (int k = 0; k < 6; k++)
        skins.emplace_back("models/monsters/plaguelf/skin" + std::to_string(k) + ".m8",
                           CreatureSkin(ElfColours(elves[k / 2].first, elves[k / 2].second), k % 2 == 1));
    skins.emplace_back("models/monsters/bee/skin.m8", CreatureSkin({0xd0b020, 0xc0d0e0}, false));
    // hips, upper body, head, legs, arms: a traveller's brown and green
    skins.emplace_back("models/player/victim_scene/skin.m8",
                       CreatureSkin({0x5a4630, 0x3e6a48, 0xd0a080, 0x4a3a2a, 0xc09070}, false));
    return skins;
}

std::vector<std::pair<std::string, Wave>> DemoCreatureSounds()
{
    struct creaturesound_s {
        const char *name;
        Tone        tone;
        double      hertz, seconds;
    };
    // The plague elf's death cries, moans and some voices are made with the
    // world objects' sounds (the dying elf plays them too).
    static const creaturesound_s sounds[] = {
        {"monsters/rat/meleehit1.wav", Tone::Noise, 0, 0.15},
        {"monsters/rat/meleemiss1.wav", Tone::Chirp, 1800, 0.10},
        {"monsters/rat/meleemiss2.wav", Tone::Chirp, 1500, 0.10},
        {"monsters/rat/scratch.wav", Tone::Noise, 0, 0.25},
        {"monsters/rat/hiss.wav", Tone::Noise, 0, 0.40},
        {"monsters/rat/pain1.wav", Tone::Chirp, 2200, 0.20},
        {"monsters/rat/pain2.wav", Tone::Chirp, 2500, 0.20},
        {"monsters/rat/chatter1.wav", Tone::Square, 1900, 0.15},
        {"monsters/rat/chatter2.wav", Tone::Square, 2100, 0.15},
        {"monsters/rat/chatter3.wav", Tone::Square, 2300, 0.20},
        {"monsters/rat/chew1.wav", Tone::Noise, 0, 0.10},
        {"monsters/rat/chew2.wav", Tone::Noise, 0, 0.12},
        {"monsters/rat/chew3.wav", Tone::Noise, 0, 0.14},
        {"monsters/rat/swallow.wav", Tone::Chirp, 300, 0.20},
        {"monsters/rat/death1.wav", Tone::Chirp, 2800, 0.40},
        {"monsters/rat/gib.wav", Tone::Noise, 0, 0.30},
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
        {"monsters/bee/buzz1.wav", Tone::Square, 220, 0.50},
        {"monsters/bee/buzz2.wav", Tone::Square, 240, 0.50},
        {"monsters/bee/sting.wav", Tone::Chirp, 1200, 0.15},
        {"monsters/bee/gib.wav", Tone::Noise, 0, 0.15},
        {"misc/land.wav", Tone::Noise, 0, 0.20},
    };
    std::vector<std::pair<std::string, Wave>> out;
    for (const creaturesound_s &s : sounds)
        out.emplace_back(s.name, MakeTone(s.tone, s.hertz, s.seconds, 22050, 16, 0.4, 0.05));
    return out;
}

}  // namespace forge
