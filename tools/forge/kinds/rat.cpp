// The rat and the giant rat: one four-legged figure, the giant's skins with
// its dead look, every frame the rat's moves number, and the rat's sounds.
#include "tools/forge/fm_figure.h"

namespace forge {

namespace {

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
// One more than the last frame in the table, 184 + 1 = 185, because frames count from 0. A range
// added past 184 needs this raised with it. Frames 11, 113, 151 to 163 and 173 fall inside the
// count but belong to no range.
constexpr int kRatFrameCount = 185;

}  // namespace

forgekind_s ForgeKind_rat()
{
    // Built once and handed to both models below, so a frame number means the same pose for the
    // rat and the giant rat.
    auto        frames = FramesFor(kRatFrames, kRatFrameCount, true);
    forgekind_s k;
    k.models.emplace_back("models/monsters/rat/tris.fm", BuildFigure(kRat, {"models/monsters/rat/skin.m8"}, frames));
    // The same kRat boxes as the small rat, so nothing here makes the giant larger; only the path
    // and the skin list differ.
    k.models.emplace_back(
        "models/monsters/rat/superduperat/tris.fm",
        BuildFigure(kRat, {"models/monsters/rat/superduperat/skin.m8", "models/monsters/rat/superduperat/dead.m8"},
                    frames));
    // One colour is enough, since every box of kRat sits on node 0.
    k.skins.emplace_back("models/monsters/rat/skin.m8", CreatureSkin({0x6b5a4a}, false));
    k.skins.emplace_back("models/monsters/rat/superduperat/skin.m8", CreatureSkin({0x4a3a30}, false));
    // Same colour as the giant's live skin; only the flag differs, and it selects the dead look.
    // The path must match the one given to BuildFigure above.
    k.skins.emplace_back("models/monsters/rat/superduperat/dead.m8", CreatureSkin({0x4a3a30}, true));
    // The assignment replaces the whole list, so a sound appended earlier would be lost. Noise
    // rows carry 0 where the other tones have a pitch.
    k.sounds = {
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
    };
    return k;
}

}  // namespace forge
