// The shared figure builder of the creature kinds (kinds/*.cpp): boxes on
// limbs, the pose of each move's frames, the skins, and the table of kinds
// made from the files the build found under kinds/.
#include "fm_figure.h"

#include "qcommon/qfiles_fm.h"

#include <cmath>

namespace forge {

namespace {

// Turns p about o in the x/z plane and leaves y alone. A positive angle carries +x towards +z: (1,
// 0, 0) turned a quarter about the origin gives (0, 0, 1). BuildFigure uses it for both the limb
// swings and the pitch.
Vec3f SwingXZ(const Vec3f &p, const Vec3f &o, float a)
{
    float x = p[0] - o[0], z = p[2] - o[2];
    return {o[0] + x * std::cos(a) - z * std::sin(a), p[1], o[2] + x * std::sin(a) + z * std::cos(a)};
}

// The same turn in the y/z plane: x stays, and a positive angle carries +y towards +z.
Vec3f RollYZ(const Vec3f &p, const Vec3f &o, float a)
{
    float y = p[1] - o[1], z = p[2] - o[2];
    return {p[0], o[1] + y * std::cos(a) - z * std::sin(a), o[2] + y * std::sin(a) + z * std::cos(a)};
}

// The pose of frame `i` of a range of `n` frames.
Pose PoseFor(Action a, int i, int n, bool quadruped)
{
    // t runs from 0 to 1 inclusive, for moves that end somewhere. ph stops one step short of a
    // full turn, so a looping move does not show its first pose twice. With 5 frames t is 0, 0.25,
    // 0.5, 0.75, 1. A lone frame takes t = 1, the end pose.
    const float t = n > 1 ? float(i) / float(n - 1) : 1.0f, ph = 2 * kPi * float(i) / float(std::max(n, 1));
    Pose        p;
    // The legs swing in opposition. A biped's arms move at 0.6 of that swing, the right one
    // against leg A. A quadruped's arms act as a second pair of legs, at full swing and a quarter
    // cycle ahead.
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
        // Goes from 0 to -2.2 over the first 0.4 of the range, then sweeps to +1.0 by t = 0.7 and
        // holds: at t = 0.55 it is -2.2 + 3.2 * 0.5 = -0.6. Both branches give -2.2 at t = 0.4, so
        // the arm does not jump.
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
        // A biped's pitch of -1.5 and sink of 10 equal the last frame of kFall, so the body stays
        // put when the lying frames follow; change them together.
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
        // Four beats over the range, the wings with opposite signs. With 16 frames one beat is 0,
        // 0.9, 0, -0.9. The negative sink below lifts the figure in the first half of the range
        // and lowers it in the second.
        p.limb[kWingL] = 0.9f * std::sin(4 * ph);
        p.limb[kWingR] = -0.9f * std::sin(4 * ph);
        p.sink = -2 * std::sin(ph);
        break;
    }
    return p;
}

}  // namespace

FlexModel BuildFigure(const Figure &fig, const std::vector<std::string> &skins,
                      const std::vector<std::pair<std::string, Pose>> &frames)
{
    FlexModel m;
    m.skins = skins;
    m.mesh_nodes.resize(size_t(fig.nodes));
    std::vector<Vec3f> rest;
    // Runs parallel to `rest`, one limb for each vertex: whatever is pushed to one must be pushed
    // to the other, as the frame loop indexes both with v.
    std::vector<Limb>  limb_of;
    for (const BoxPart &part : fig.parts) {
        int first = int(rest.size());
        for (int c = 0; c < 8; c++) {
            rest.push_back({(c & 1) ? part.maxs[0] : part.mins[0], (c & 2) ? part.maxs[1] : part.mins[1],
                            (c & 4) ? part.maxs[2] : part.mins[2]});
            limb_of.push_back(part.limb);
        }
        // A node owns one 8 by 8 tile, eight to a row, in the order CreatureSkin paints them. Node
        // 10 gets tx 16, ty 8 and so texels 17 to 23 by 9 to 15; starting one texel in skips the
        // tile's dark edge lines. The node also indexes mesh_nodes, so it must be below fig.nodes.
        int tx = (part.node % 8) * 8, ty = (part.node / 8) * 8, st = int(m.st.size());
        m.st.push_back({tx + 1, ty + 1});
        m.st.push_back({tx + 7, ty + 1});
        m.st.push_back({tx + 7, ty + 7});
        m.st.push_back({tx + 1, ty + 7});
        AddBox(m, &m.mesh_nodes[size_t(part.node)], rest, first, st);
    }
    // Reference points follow the boxes: their origin, direction and up.
    const size_t box_verts = rest.size();
    // The range test guards the FM_REFERENCE_POINTS lookup; a kind of -1 adds no points.
    if (fig.reference_kind >= 0 && fig.reference_kind < FM_NUM_REFERENCE_KINDS) {
        m.reference_kind = fig.reference_kind;
        for (int i = 0; i < FM_REFERENCE_POINTS[fig.reference_kind]; i++) {
            // A point missing from refs becomes a body point at the origin, so it still takes the
            // pitch, roll, sink and lift. Each point is stored as three vertices so that its
            // direction and up turn with the limb.
            const RefPoint r = size_t(i) < fig.refs.size() ? fig.refs[size_t(i)] : RefPoint{kBody, {0, 0, 0}};
            for (const Vec3f &p : {r.at, Vec3f{r.at[0] + 4, r.at[1], r.at[2]}, Vec3f{r.at[0], r.at[1], r.at[2] + 4}}) {
                rest.push_back(p);
                limb_of.push_back(r.limb);
            }
        }
    }
    for (const auto &[name, pose] : frames) {
        FmFrame f;
        f.name = name;
        for (size_t v = 0; v < rest.size(); v++) {
            Limb  l = limb_of[v];
            // The order matters. Pivots are given in the rest position, so the limb swings first,
            // then the whole figure pitches and rolls, and the sink comes last to lower it
            // straight down at any tilt. pose.limb[kBody] is not read.
            Vec3f p = l == kBody ? rest[v] : SwingXZ(rest[v], fig.pivots[l], pose.limb[l]);
            p = SwingXZ(p, fig.tilt_pivot, pose.pitch);
            p = RollYZ(p, fig.tilt_pivot, pose.roll);
            p[2] -= pose.sink;
            if (v >= box_verts)
                p[2] += fig.ref_lift;
            f.verts.push_back(p);
        }
        m.frames.push_back(std::move(f));
    }
    return m;
}

std::vector<std::pair<std::string, Pose>> FramesFor(std::span<const FrameRange> ranges, int count, bool quadruped)
{
    std::vector<std::pair<std::string, Pose>> frames;
    for (int f = 0; f < count; f++) {
        // The search does not stop at a match, so where ranges overlap the last one listed wins.
        // Both ends of a range are inclusive.
        const FrameRange *r = nullptr;
        for (const FrameRange &k : ranges)
            if (f >= k.first && f <= k.last)
                r = &k;
        if (!r) {
            frames.emplace_back("still" + std::to_string(f), Pose{});
            continue;
        }
        // The name carries the absolute frame number but the pose takes the offset: in a range 10
        // to 15, frame 12 is posed as i = 2 of n = 6.
        frames.emplace_back(std::string(r->name) + std::to_string(f),
                            PoseFor(r->action, f - r->first, r->last - r->first + 1, quadruped));
    }
    return frames;
}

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
            // Tile t uses palette entry 1 + 2t, or 2 + 2t on a speckle, so tile 3 uses 7 and 8.
            // Edge lines and tiles past the last colour fall to entry 0, the dark one. The palette
            // loop below must keep the same numbering.
            s.pixels[size_t(y * 64 + x)] = uint8_t(edge || tile >= int(colours.size()) ? 0
                                                                                       : 1 + tile * 2 + (spot ? 1 : 0));
        }
    s.palette[0] = 0x101010;
    for (size_t i = 0; i < colours.size(); i++) {
        uint32_t c = colours[i];
        // Damage adds 60 to red, capped so it cannot spill out of its byte, and halves green and
        // blue: 0x808080 becomes 0xBC4040, with 0x7D2A2A for its speckles.
        uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        if (damaged)
            r = std::min(255u, r + 60), g /= 2, b /= 2;
        s.palette[1 + i * 2] = b | g << 8 | r << 16;
        s.palette[2 + i * 2] = (b * 2 / 3) | (g * 2 / 3) << 8 | (r * 2 / 3) << 16;
    }
    return s;
}

// The kinds' rows, by the list the build writes from the files under kinds/.
#define FORGE_KIND(name) forgekind_s ForgeKind_##name();
#include "forge_kinds.inc"
#undef FORGE_KIND

// The build's list is expanded twice: above to declare each row function, here to call it. The
// rows are built once, on the first call, and the three functions below read that same vector.
const std::vector<forgekind_s> &ForgeKinds()
{
    static const std::vector<forgekind_s> kinds = {
#define FORGE_KIND(name) ForgeKind_##name(),
#include "forge_kinds.inc"
#undef FORGE_KIND
    };
    return kinds;
}

std::vector<std::pair<std::string, FlexModel>> DemoCreatureModels()
{
    std::vector<std::pair<std::string, FlexModel>> models;
    for (const forgekind_s &k : ForgeKinds())
        models.insert(models.end(), k.models.begin(), k.models.end());
    return models;
}

std::vector<std::pair<std::string, FmSkin>> DemoCreatureSkins()
{
    std::vector<std::pair<std::string, FmSkin>> skins;
    for (const forgekind_s &k : ForgeKinds())
        skins.insert(skins.end(), k.skins.begin(), k.skins.end());
    return skins;
}

std::vector<std::pair<std::string, Wave>> DemoCreatureSounds()
{
    std::vector<std::pair<std::string, Wave>> out;
    for (const forgekind_s &k : ForgeKinds())
        for (const creaturesound_s &s : k.sounds)
            out.emplace_back(s.name, MakeTone(s.tone, s.hertz, s.seconds, 22050, 16, 0.4, 0.05));
    return out;
}

}  // namespace forge
