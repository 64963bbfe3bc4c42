// The trial beast: a huge two-legged figure with a long head and jaw, short
// arms and a tail, every frame its moves number (0 to 318), and its sounds.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

// Box (-100, -100, -36) .. (100, 100, 150), facing +x. Nodes: 0 body,
// 1 head and jaw, 2 legs, 3 arms, 4 tail.
const Figure kBeast = {
    {
        {0, {-60, -38, 30}, {60, 38, 112}, kBody},
        {0, {-20, -30, 100}, {50, 30, 128}, kBody},
        {1, {50, -22, 96}, {148, 22, 140}, kHead},
        {1, {64, -16, 78}, {136, 16, 94}, kHead},
        {2, {-22, -52, -36}, {22, -20, 56}, kLegA},
        {2, {-22, 20, -36}, {22, 52, 56}, kLegB},
        {2, {-4, -56, -36}, {40, -16, -26}, kLegA},
        {2, {-4, 16, -36}, {40, 56, -26}, kLegB},
        {3, {50, -46, 48}, {72, -34, 92}, kArmR},
        {3, {50, 34, 48}, {72, 46, 92}, kArmL},
        {4, {-176, -14, 58}, {-56, 14, 90}, kTail},
    },
    {{0, 0, 0},
     {0, -36, 50},
     {0, 36, 50},
     {60, -40, 90},
     {60, 40, 90},
     {56, 0, 112},
     {-56, 0, 76},
     {0, 0, 0},
     {0, 0, 0}},
    {0, 0, -36},
    5,
};

// Model frames by the beast's moves.
const FrameRange kBeastFrames[] = {
    {0, 27, kSwing, "bite"},      {28, 37, kRun, "charge"},   {38, 68, kFall, "die"},      {69, 88, kFall, "dieb"},
    {94, 113, kEat, "snatch"},    {114, 140, kEat, "eat"},    {141, 156, kLeap, "jump"},   {157, 163, kPain, "land"},
    {164, 212, kWatch, "roar"},   {214, 232, kStand, "stun"}, {233, 246, kStand, "stand"}, {247, 264, kWalk, "walk"},
    {265, 282, kWalk, "walkatk"}, {283, 318, kWalk, "walkb"},
};
// One more than the last frame of the last move, since frames count from 0: walkb ends at 318,
// which gives 319. A move added past 318 needs this number raised with it. Frames 89 to 93 and 213
// belong to no move in the table but still count.
constexpr int kBeastFrameCount = 319;

}  // namespace

// Puts one model, its one skin and the sounds into a forgekind_s and returns it by value. Model
// and skin are tied together only by the skin's path, which is written out twice: a new name has
// to go into both places, or the model would name a skin that is not in the list.
forgekind_s ForgeKind_tbeast()
{
    forgekind_s k;
    // The figure uses nodes 0 to 4 and ends with 5, their count. The colour list below has five
    // entries in the same node order, so a sixth node would need a sixth colour as well.
    k.models.emplace_back("models/monsters/beast/tris.fm",
                          BuildFigure(kBeast, {"models/monsters/beast/skin.m8"},
                                      FramesFor(kBeastFrames, kBeastFrameCount, true)));
    // body, head, legs, arms, tail: a mottled hide
    k.skins.emplace_back("models/monsters/beast/skin.m8",
                         CreatureSkin({0x6a7a3a, 0x7a6a40, 0x5a6230, 0x6a7040, 0x58602e}, false));
    // The assignment sets the whole list at once, so a sound added to it earlier would be lost.
    // The Noise rows carry 0 as their third value, the other tones a number above 0. The last four
    // paths lie outside the beast's own folder.
    k.sounds = {
        {"monsters/tbeast/roar.wav", Tone::Chirp, 90, 1.40},    {"monsters/tbeast/roar2.wav", Tone::Chirp, 70, 1.80},
        {"monsters/tbeast/snort1.wav", Tone::Noise, 0, 0.35},   {"monsters/tbeast/snort2.wav", Tone::Noise, 0, 0.45},
        {"monsters/tbeast/step1.wav", Tone::Sine, 50, 0.30},    {"monsters/tbeast/step2.wav", Tone::Sine, 45, 0.30},
        {"monsters/tbeast/land.wav", Tone::Noise, 0, 0.60},     {"monsters/tbeast/growl1.wav", Tone::Square, 80, 0.80},
        {"monsters/tbeast/growl2.wav", Tone::Square, 70, 0.90}, {"monsters/tbeast/growl3.wav", Tone::Square, 60, 1.00},
        {"monsters/tbeast/slam.wav", Tone::Noise, 0, 0.50},     {"monsters/tbeast/snatch.wav", Tone::Chirp, 300, 0.25},
        {"monsters/tbeast/chomp.wav", Tone::Noise, 0, 0.20},    {"monsters/tbeast/tear1.wav", Tone::Noise, 0, 0.30},
        {"monsters/tbeast/tear2.wav", Tone::Noise, 0, 0.35},    {"monsters/tbeast/throw.wav", Tone::Chirp, 200, 0.40},
        {"monsters/tbeast/catch.wav", Tone::Noise, 0, 0.30},    {"monsters/tbeast/pain1.wav", Tone::Chirp, 110, 0.60},
        {"monsters/tbeast/pain2.wav", Tone::Chirp, 100, 0.70},  {"monsters/tbeast/die.wav", Tone::Chirp, 60, 2.00},
        {"aldwin/bdeath1.wav", Tone::Chirp, 500, 0.60},         {"aldwin/bdeath2.wav", Tone::Chirp, 450, 0.70},
        {"aldwin/bdeath3.wav", Tone::Chirp, 400, 0.80},         {"player/falldeath1.wav", Tone::Chirp, 600, 0.90},
    };
    return k;
}

}  // namespace forge
