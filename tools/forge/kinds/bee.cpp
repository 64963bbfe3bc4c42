// The bee: a small body with two wings, one flight of frames, and its sounds.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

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

}  // namespace

forgekind_s ForgeKind_bee()
{
    forgekind_s k;
    k.models.emplace_back("models/monsters/bee/tris.fm",
                          BuildFigure(kBee, {"models/monsters/bee/skin.m8"}, FramesFor(kBeeFrames, 61, true)));
    k.skins.emplace_back("models/monsters/bee/skin.m8", CreatureSkin({0xd0b020, 0xc0d0e0}, false));
    k.sounds = {
        {"monsters/bee/buzz1.wav", Tone::Square, 220, 0.50},
        {"monsters/bee/buzz2.wav", Tone::Square, 240, 0.50},
        {"monsters/bee/sting.wav", Tone::Chirp, 1200, 0.15},
        {"monsters/bee/gib.wav", Tone::Noise, 0, 0.15},
    };
    return k;
}

}  // namespace forge
