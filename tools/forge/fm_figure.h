// The creatures' forged figures: jointed boxes posed, frame by frame, by the
// model frame ranges of a kind's moves, their skins of one colour a mesh
// node, and their sounds. Each creature kind is one file under kinds/ whose
// row (ForgeKind_<file name>()) the kind table lists by itself.
#pragma once

#include "fm_build.h"

#include <span>

namespace forge {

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

struct RefPoint {
    Limb  limb;
    Vec3f at;
};

struct Figure {
    std::vector<BoxPart> parts;
    Vec3f                pivots[kNumLimbs];
    Vec3f                tilt_pivot;
    int                  nodes;
    // Reference points of `reference_kind` (-1: none) ride on their limbs;
    // points of the kind not listed stay at the origin. Each is stored
    // `ref_lift` above where it is posed, for effects that draw below it.
    int                   reference_kind = -1;
    std::vector<RefPoint> refs;
    float                 ref_lift = 0;
};

// What a frame does, by the model frame ranges of a creature's moves.
enum Action { kStand, kWalk, kRun, kSwing, kCast, kPain, kFall, kLie, kLeap, kEat, kWatch, kWave, kCrouch, kFly, kBow };

struct FrameRange {
    int         first, last;
    Action      action;
    const char *name;
};

// A figure's model: its boxes (eight corners each), one skin tile a node,
// and a frame for every pose.
FlexModel BuildFigure(const Figure &fig, const std::vector<std::string> &skins,
                      const std::vector<std::pair<std::string, Pose>> &frames);
// One frame for every number from 0 to `count` - 1, posed by the range it
// falls in; numbers no move names stand still.
std::vector<std::pair<std::string, Pose>> FramesFor(std::span<const FrameRange> ranges, int count, bool quadruped);
// Node colours of a creature's skin (0xRRGGBB), darker when damaged.
FmSkin CreatureSkin(const std::vector<uint32_t> &colours, bool damaged);

struct creaturesound_s {
    const char *name;
    Tone        tone;
    double      hertz, seconds;
};

// A kind's row of the forge: every model, skin and sound its class names.
struct forgekind_s {
    std::vector<std::pair<std::string, FlexModel>> models;
    std::vector<std::pair<std::string, FmSkin>>    skins;
    std::vector<creaturesound_s>                   sounds;
};

// Every kind's row, one per file under kinds/, in file-name order.
const std::vector<forgekind_s> &ForgeKinds();

}  // namespace forge
