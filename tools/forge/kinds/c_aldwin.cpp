// The opening scene's stranger (the scene character "character_aldwin1"):
// an unarmed figure in the elf's build that walks, gestures and bows.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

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

}  // namespace

forgekind_s ForgeKind_c_aldwin()
{
    forgekind_s k;
    k.models.emplace_back("models/player/victim_scene/tris.fm",
                          BuildFigure(kStranger, {"models/player/victim_scene/skin.m8"},
                                      FramesFor(kStrangerFrames, kStrangerFrameCount, false)));
    // hips, upper body, head, legs, arms: a traveller's brown and green
    k.skins.emplace_back("models/player/victim_scene/skin.m8",
                         CreatureSkin({0x5a4630, 0x3e6a48, 0xd0a080, 0x4a3a2a, 0xc09070}, false));
    return k;
}

}  // namespace forge
