// Mixing checked as numbers: forged sounds played through the channel and
// paint steps come out of the device block as the volume, side, distance,
// width and rate rules say.
#include "support/sound_fixture.h"

#include <cmath>

namespace {

using nvtest::MonoWav;

// A 16-bit tone of about 1 kHz at the given rate, `n` samples.
std::vector<int> Tone16(int n, int rate, int amplitude = 20000)
{
    // One cycle takes 22.05 samples at 22050 Hz, so neighbouring samples differ and a shift by one
    // frame shows. The phase of 0.3 makes the first sample 5910 instead of 0.
    std::vector<int> s;
    for (int i = 0; i < n; i++)
        s.push_back(int(std::lround(amplitude * std::sin(2 * M_PI * 1000.0 * i / rate + 0.3))));
    return s;
}

class SoundMixing : public nvtest::SoundTest {};

TEST_F(SoundMixing, AToneThroughTheChannelAndPaintStepsGivesTheExpectedSamples)
{
    StartMixer();
    snd_cl.playernum = 0;  // the listener is entity 1
    Listen();
    struct row_s {
        const char *what;
        int         rate, bits;
        bool        as8bit;
        float       volume;
        int         ent;          // 1: the listener's own sound
        vec3_t      origin;       // for other entities
        int         left, right;  // channel volumes
        int         step;         // output frames per input sample, as a fraction: input index = frame * step / 2
    };
    // The channel volumes are worked out by hand: half volume is 0.5 * 255, cut to 127, and 200
    // units to one side leaves 255 * (1 - 120 * 0.0005), cut to 239, in that ear.
    const row_s rows[] = {
        {"16-bit at full volume on the listener", 22050, 16, false, 1, 1, {}, 255, 255, 2},
        {"16-bit at half volume", 22050, 16, false, 0.5f, 1, {}, 127, 127, 2},
        {"a source 200 units to the right", 22050, 16, false, 1, 7, {0, -200, 0}, 0, 239, 2},
        {"a source 200 units to the left", 22050, 16, false, 1, 7, {0, 200, 0}, 239, 0, 2},
        {"a source ahead at 1080 units", 22050, 16, false, 1, 7, {1080, 0, 0}, 63, 63, 2},
        {"16-bit stored as 8-bit", 22050, 16, true, 1, 1, {}, 255, 255, 2},
        {"8-bit", 22050, 8, false, 1, 1, {}, 255, 255, 2},
        {"11025 Hz resampled", 11025, 16, false, 1, 1, {}, 255, 255, 1},
        {"44100 Hz resampled", 44100, 16, false, 1, 1, {}, 255, 255, 4},
        {"44100 Hz 8-bit resampled", 44100, 8, false, 1, 1, {}, 255, 255, 4},
    };
    int n = 0;
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // The sample width is settled when a sound loads, so the setting has to come before the
        // registration.
        Cvar_SetValue("s_loadas8bit", r.as8bit);
        std::vector<int> in = Tone16(2000, r.rate);
        if (r.bits == 8)
            for (int &v : in)
                v = 128 + (v >> 8);
        // A fresh name for each row: a known one would return its record, loaded with an earlier
        // row's data.
        std::string name = "tone" + std::to_string(n++) + ".wav";
        AddSound(name, MonoWav(r.rate, r.bits, in));
        sfx_s *s = SND_RegisterSound(name.c_str());
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->cache, nullptr);
        SND_StopAllSounds();
        SND_StartSound(r.ent == 1 ? nullptr : r.origin, r.ent, 1, s, r.volume, 1, 0);
        std::vector<int16_t> out = Mix(400);

        for (int f = 0; f < 400; f++) {
            // step counts half input samples per output frame: at 11025 Hz (step 1) frame 7 reads
            // sample 3, at 44100 Hz (step 4) it reads sample 14.
            int src = f * r.step / 2;
            // What the cache holds: 16 bits, or the upper 8 bits of it.
            int  stored16 = r.bits == 16 ? in[src] : (in[src] - 128) * 256;
            bool eight = r.bits == 8 || r.as8bit;
            int  left, right;
            // 8-bit sounds take their volume in steps of 8, so 255 acts as 248 and 239 as 232. A
            // stored 78 at full volume gives 78 * 248 = 19344.
            if (eight) {
                int s8 = stored16 >> 8;
                left = (s8 * (r.left / 8) * 8 * 256) >> 8;
                right = (s8 * (r.right / 8) * 8 * 256) >> 8;
            } else {
                // 16-bit sounds use the exact volume: 20000 * 255 >> 8 = 19921. The shift rounds
                // negative samples down where a division would round towards 0, so the two can't
                // be swapped here.
                left = (stored16 * r.left) >> 8;
                right = (stored16 * r.right) >> 8;
            }
            ASSERT_EQ(out[2 * f], left) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], right) << "frame " << f;
        }
    }
}

TEST_F(SoundMixing, AFullScaleSampleComesOutAtAlmostItsOwnLevel)
{
    StartMixer();
    AddSound("loud.wav", MonoWav(22050, 16, std::vector<int>(64, 32767)));
    Cvar_SetValue("s_loadas8bit", 0);
    SND_StartLocalSound("loud.wav");
    std::vector<int16_t> out = Mix(64);
    EXPECT_EQ(out[0], 32767 * 255 / 256);
    SetVolume(0.5f);
    SND_StartLocalSound("loud.wav");
    out = Mix(64);
    // Half volume is 128 of 256: the first shift leaves 4177792, the second 16319. The first play
    // ended with its 64 frames, so it adds nothing here.
    EXPECT_EQ(out[0], (int64_t(32767) * 255 * 128 >> 8) >> 8);
}

TEST_F(SoundMixing, ASoundWithATimeOffsetStartsAtItsFrameInsideTheBlock)
{
    StartMixer();
    Cvar_SetValue("s_loadas8bit", 0);
    AddSound("bed.wav", MonoWav(22050, 16, std::vector<int>(4000, 1000)));
    AddSound("late.wav", MonoWav(22050, 16, std::vector<int>(4000, 10000)));
    SND_StartLocalSound("bed.wav");
    Mix(100);
    // The clock ties server time 0 to the painted frame 100.
    SND_StartSound(nullptr, 1, 2, SND_RegisterSound("late.wav"), 1, 1, 0.01f);
    std::vector<int16_t> out = Mix(512);
    // 0.01 s is 220.5 frames, so the late sound enters at frame 220 of this block.
    int                  start = int(0.01f * 22050);  // frames after the tie
    for (int f = 0; f < 512; f++) {
        // From frame 220 on this is 11000 * 255 >> 8 = 10957. Scaling the two sounds apart would
        // give 996 + 9960 = 10956, so the check tells the two orders from each other.
        int expect = (1000 + (f >= start ? 10000 : 0)) * 255 >> 8;  // summed, then scaled
        ASSERT_EQ(out[2 * f], expect) << "frame " << f;
    }
}

TEST_F(SoundMixing, ALoopingSoundWrapsInsideAPassWithoutAGapOrOverlap)
{
    StartMixer();
    // The values 28 to 127 are all different and all below the 8-bit midpoint of 128, so no
    // expected output is 0: a gap shows as silence, and an overlap or skip as a wrong value.
    std::vector<int> ramp;
    for (int i = 0; i < 100; i++)
        ramp.push_back(28 + i);
    struct row_s {
        const char *what;
        int         loopstart;
    };
    for (const row_s r : {row_s{"from the start", 0}, row_s{"from its middle", 60}}) {
        SCOPED_TRACE(r.what);
        std::string name = "loop" + std::to_string(r.loopstart) + ".wav";
        AddSound(name, nvtest::WavBuilder().Fmt(1, 22050, 8).Cue(r.loopstart).Data(nvtest::Samples8(ramp)).File());
        SND_StopAllSounds();
        SND_StartLocalSound(name.c_str());
        std::vector<int16_t> out;
        for (int block : {37, 333, 512, 118}) {
            std::vector<int16_t> part = Mix(block);
            out.insert(out.end(), part.begin(), part.end());
        }
        for (int f = 0; f < 1000; f++) {
            // The first 100 frames play the whole sound, later ones the part from loopstart. With
            // loopstart 60, frame 139 is sample 99 and frame 140 is sample 60 again.
            int i = f < 100 ? f : r.loopstart + (f - 100) % (100 - r.loopstart);
            ASSERT_EQ(out[2 * f], (ramp[i] - 128) * 248) << "frame " << f;
        }
    }
}

TEST_F(SoundMixing, AChannelWhoseSoundEndsIsFreeFromTheNextPass)
{
    StartMixer();
    AddSound("blip.wav", MonoWav(22050, 16, std::vector<int>(100, 5000)));
    SND_StartLocalSound("blip.wav");
    std::vector<int16_t> out = Mix(512);
    EXPECT_NE(out[2 * 99], 0);
    EXPECT_EQ(out[2 * 100], 0);
    for (const channel_s &ch : snd.channels)
        EXPECT_EQ(ch.sfx, nullptr);
}

TEST_F(SoundMixing, VolumeChangesReach16BitSoundsAtOnceAnd8BitSoundsAtTheNextUpdate)
{
    StartMixer();
    AddSound("wide.wav", MonoWav(22050, 16, std::vector<int>(5000, 8192)));
    AddSound("narrow.wav", MonoWav(22050, 8, std::vector<int>(5000, 128 + 32)));
    Cvar_SetValue("s_loadas8bit", 0);
    SND_StartSound(nullptr, 1, 1, SND_RegisterSound("wide.wav"), 1, 1, 0);
    Mix(8);
    // Changed without an update in between, to see which width follows the volume while mixing.
    Cvar_SetValue("s_volume", 0.5f);
    EXPECT_EQ(Mix(8)[0], (8192 * 255 >> 8) / 2) << "16-bit: the next block";

    SND_StopAllSounds();
    SetVolume(1);
    SND_StartSound(nullptr, 1, 1, SND_RegisterSound("narrow.wav"), 1, 1, 0);
    Cvar_SetValue("s_volume", 0.5f);
    // A sample of 160 is 32 above the midpoint, and 32 * 248 = 7936. It drops to 3968 after Listen
    // has run the update.
    EXPECT_EQ(Mix(8)[0], 32 * 248) << "8-bit: not before the update";
    Listen();
    EXPECT_EQ(Mix(8)[0], 32 * 248 / 2);
}

TEST_F(SoundMixing, TheTestToneReplacesWhateverPlays)
{
    StartMixer();
    AddSound("bed.wav", MonoWav(22050, 16, std::vector<int>(4000, 1000)));
    SND_StartLocalSound("bed.wav");
    Mix(50);
    Cvar_Set("s_testsound", "1");
    std::vector<int16_t> out = Mix(300);
    for (int f = 0; f < 300; f++) {
        // The tone follows the painted time, which is 50 when this block starts, so its first
        // frame is taken from sin(5.0) and gives -19179. Nothing of the bed sound is added.
        int expect = int(sin((50 + f) * 0.1) * 20000 * 256) >> 8;
        ASSERT_EQ(out[2 * f], expect) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], expect) << "frame " << f;
    }
}

TEST_F(SoundMixing, StreamedSamplesAreResampledIntoTheOutput)
{
    StartMixer();
    struct row_s {
        const char      *what;
        int              rate, width, channels;
        std::vector<int> in;           // as the stream holds them
        std::vector<int> left, right;  // output frames
    };
    // Streamed samples come out without the 255 / 256 loss of channel sounds. 8-bit input is
    // centred and widened: (138 - 128) * 256 = 2560. At half the output rate each sample fills two
    // frames.
    const row_s rows[] = {
        {"16-bit stereo at the output rate", 22050, 2, 2, {100, -200, 300, -400}, {100, 300}, {-200, -400}},
        {"16-bit mono at half the rate", 11025, 2, 1, {1000, 2000}, {1000, 1000, 2000, 2000}, {1000, 1000, 2000, 2000}},
        {"8-bit mono", 22050, 1, 1, {138, 118}, {2560, -2560}, {2560, -2560}},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::string bytes = r.width == 2 ? nvtest::Samples16(r.in) : nvtest::Samples8(r.in);
        SND_RawSamples(int(r.in.size()) / r.channels, r.rate, r.width, r.channels,
                       reinterpret_cast<const byte *>(bytes.data()));
        std::vector<int16_t> out = Mix(int(r.left.size()) + 2);
        for (size_t f = 0; f < r.left.size(); f++) {
            EXPECT_EQ(out[2 * f], r.left[f]) << "frame " << f;
            EXPECT_EQ(out[2 * f + 1], r.right[f]) << "frame " << f;
        }
        EXPECT_EQ(out[2 * r.left.size()], 0) << "silence after the stream";
    }

    // More than the ring holds: the rest waits for the caller, nothing wraps.
    std::string slow = nvtest::Samples16(std::vector<int>(10000, 5));
    // At 100 Hz the 10000 samples would stretch to 2205000 output frames.
    SND_RawSamples(10000, 100, 2, 1, reinterpret_cast<const byte *>(slow.data()));
    EXPECT_EQ(snd.rawend - snd.paintedtime, MAX_RAW_SAMPLES);
}

}  // namespace

namespace {

// The audio thread neither prints nor touches files: its issue trace waits
// for the main thread's next update.
TEST_F(SoundMixing, TheIssueTraceIsPrintedByTheNextUpdateNotByTheMixer)
{
    StartMixer();
    AddSound("ping.wav", MonoWav(22050, 16, std::vector<int>(1000, 3000)));
    Cvar_Set("s_show", "1");
    SND_StartLocalSound("ping.wav");
    nvtest::Capture cap;
    Mix(16);
    EXPECT_EQ(cap.Text(), "");
    Listen();
    // One channel at volumes 255 and 255, and the 16 frames that Mix painted.
    EXPECT_EQ(cap.Text(), "Issue 0\n255 255 ping.wav\n----(1)---- painted: 16\n");
}

}  // namespace

namespace {

// The accumulators hold 32 full channels only up to a master volume of 2.
TEST_F(SoundMixing, AnOverlargeMasterVolumeClipsInsteadOfOverflowing)
{
    StartMixer();
    Cvar_SetValue("s_loadas8bit", 0);
    AddSound("wide.wav", MonoWav(22050, 16, std::vector<int>(100, 32767)));
    AddSound("narrow.wav", MonoWav(22050, 8, std::vector<int>(100, 0)));
    SetVolume(100000);
    struct row_s {
        const char *sound;
        int         clipped;
    };
    // One row for each direction: 32767 drives the sum up, and an 8-bit 0, which is -128 once
    // centred, drives it down.
    for (const row_s r : {row_s{"wide.wav", 32767}, row_s{"narrow.wav", -32768}}) {
        SCOPED_TRACE(r.sound);
        SND_StopAllSounds();
        // Each entity takes a channel of its own, filling the table, and attenuation 0 keeps them
        // at full volume on both sides.
        for (int ent = 2; ent < 2 + MAX_CHANNELS; ent++)
            SND_StartSound(nullptr, ent, 1, SND_RegisterSound(r.sound), 1, 0, 0);
        std::vector<int16_t> out = Mix(50);
        for (int16_t v : out)
            ASSERT_EQ(v, r.clipped);
    }
}

}  // namespace
