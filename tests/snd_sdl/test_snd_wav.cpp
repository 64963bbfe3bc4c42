// Loading sounds: the formats the game plays converted to the output rate,
// loop points from the cue and label chunks, and damaged files refused each
// with its own message, never read past their end.
#include "support/sound_fixture.h"

#include <memory>

namespace {

using nvtest::MonoWav;
using nvtest::Samples16;
using nvtest::Samples8;
using nvtest::WavBuilder;

// Each test starts the mixer before its first load, then registers a file built in memory and
// judges the outcome by the cache entry left behind and by the text printed.
class SoundLoading : public nvtest::SoundTest {
protected:
    // Loads a file given as bytes under a fresh name; none when refused.
    sfxcache_s *Load(const std::string &bytes, std::string *printed = nullptr)
    {
        // The counter gives t0.wav, t1.wav and so on, so no row of a table can be answered by a
        // sound an earlier row registered.
        std::string name = "t" + std::to_string(count_++) + ".wav";
        AddSound(name, bytes);
        // The capture opens after the file is written and must still be alive when its text is
        // read, since its destructor ends the redirect.
        nvtest::Capture cap;
        sfx_s          *s = SND_RegisterSound(name.c_str());
        // A null sound and a sound without a cache both come back as null, so callers cannot tell
        // the two apart.
        sfxcache_s     *sc = s ? s->cache : nullptr;
        if (printed)
            *printed = cap.Text();
        return sc;
    }

    // Gives sample i as a signed number whatever the stored width. Two bytes are joined low byte
    // first: 0xE0, 0xB1 make 0xB1E0, which is -20000 as int16_t.
    static int Stored(const sfxcache_s *sc, int i)
    {
        const byte *d = sc->Data();
        if (sc->width == 1)
            return static_cast<signed char>(d[i]);
        return int16_t(uint16_t(d[2 * i] | d[2 * i + 1] << 8));
    }

    int count_ = 0;
};

// Ramp(3, 100, -20000) gives -20000, -19900, -19800. A distinct value at each place shows which
// input sample an output sample came from.
std::vector<int> Ramp(int n, int step, int base = 0)
{
    std::vector<int> s;
    for (int i = 0; i < n; i++)
        s.push_back(base + i * step);
    return s;
}

TEST_F(SoundLoading, EachFormatIsConvertedToTheOutputRate)
{
    StartMixer();
    // The expect functions capture nothing, which lets them be held as plain function pointers.
    // The upper-byte row relies on the right shift rounding down: for i = 1, -19800 >> 8 is -78,
    // not -77.
    struct row_s {
        const char *what;
        int         rate, bits;
        bool        as8bit;
        int         input_samples, length;
        int         width;
        // the stored sample i from input sample j
        int (*expect)(int i);
    };
    // 16-bit input ramps by 100 from -20000, 8-bit input by 1 from 28.
    const row_s rows[] = {
        {"8-bit 22050 is copied, shifted by 128", 22050, 8, true, 200, 200, 1, [](int i) { return 28 + i - 128; }},
        {"16-bit 44100 as 8-bit keeps every other sample's upper byte", 44100, 16, true, 400, 200, 1,
         [](int i) { return (-20000 + 2 * i * 100) >> 8; }},
        {"16-bit 44100 at 16 bits keeps every other sample", 44100, 16, false, 400, 200, 2,
         [](int i) { return -20000 + 2 * i * 100; }},
        {"16-bit 11025 doubles every sample", 11025, 16, false, 100, 200, 2,
         [](int i) { return -20000 + (i / 2) * 100; }},
        {"8-bit 11025 at 8 bits doubles every sample", 11025, 8, false, 100, 200, 1,
         [](int i) { return 28 + i / 2 - 128; }},
        {"8-bit 44100 stays 8-bit and keeps every other sample", 44100, 8, false, 400, 200, 1,
         [](int i) { return 28 + (2 * i) % 200 - 128; }},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // Set before the load, because the conversion it steers happens during registration.
        Cvar_SetValue("s_loadas8bit", r.as8bit);
        // The longest 16-bit ramp, 400 samples, ends at -20000 + 399 * 100 = 19900 and so stays
        // within 16 bits.
        std::vector<int> in = r.bits == 16 ? Ramp(r.input_samples, 100, -20000) : Ramp(r.input_samples, 1, 28);
        // A 400-sample ramp from 28 would reach 427, more than a byte holds, so it starts again
        // every 200 samples and stays within 28..227. The 8-bit 44100 row repeats this wrap in its
        // expected value.
        if (r.bits == 8)
            for (int &v : in)
                v = 28 + (v - 28) % 200;
        sfxcache_s *sc = Load(MonoWav(r.rate, r.bits, in));
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(sc->length, r.length);
        EXPECT_EQ(sc->width, r.width);
        EXPECT_EQ(sc->rate, 22050);
        EXPECT_EQ(sc->loopstart, -1);
        // An assertion rather than an expectation, so a wrong conversion reports its first bad
        // sample and not hundreds.
        for (int i = 0; i < sc->length; i++)
            ASSERT_EQ(Stored(sc, i), r.expect(i)) << "sample " << i;
    }
}

TEST_F(SoundLoading, LoopPointsComeFromTheCueAndLabelChunks)
{
    StartMixer();
    std::string samples = Samples16(Ramp(4000, 1));
    struct row_s {
        const char *what;
        std::string file;
        int         length, loopstart;
    };
    // Lengths and loop starts are in output samples: at 44100, 4000 samples become 2000 and the
    // cue at 1000 becomes 500. With a label the sound ends at cue plus label, 1000 + 500 = 1500.
    // The "abc" chunk has three bytes, so a reader that forgot the padding byte would look for the
    // next header one byte early.
    const row_s rows[] = {
        {"a cue point alone loops from it to the end (rate step 2)",
         WavBuilder().Fmt(1, 44100, 16).Cue(1000).Data(samples).File(), 2000, 500},
        {"a labelled length ends the sound after the loop",
         WavBuilder().Fmt(1, 22050, 16).Cue(1000).Label(500).Data(samples).File(), 1500, 1000},
        {"a label of another purpose is ignored",
         WavBuilder().Fmt(1, 22050, 16).Cue(1000).Label(500, "note").Data(samples).File(), 4000, 1000},
        {"an odd chunk before the data is read over its padding",
         WavBuilder().Fmt(1, 22050, 16).Chunk("junk", "abc").Cue(10).Data(samples).File(), 4000, 10},
        {"a loop start past the samples is no loop", WavBuilder().Fmt(1, 22050, 16).Cue(9000).Data(samples).File(),
         4000, -1},
        {"a negative loop start is no loop", WavBuilder().Fmt(1, 22050, 16).Cue(-5).Data(samples).File(), 4000, -1},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        sfxcache_s *sc = Load(r.file);
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(sc->length, r.length);
        EXPECT_EQ(sc->loopstart, r.loopstart);
    }
}

TEST_F(SoundLoading, DamagedFilesAreRefusedEachWithItsMessage)
{
    StartMixer();
    std::string pcm = Samples16(Ramp(100, 1));
    struct row_s {
        const char *what;
        std::string file;
        const char *message;
    };
    // The samples take 200 bytes, so a claimed 201 is the smallest overrun; likewise the fmt chunk
    // holds 16 bytes and claims 17. The length 0x80000000 is negative as a signed 32-bit number,
    // and the search must end there without reaching the good data chunk behind it.
    const row_s rows[] = {
        {"not a RIFF file", "JUNK" + nvtest::Le32(4) + "WAVE", "Missing RIFF/WAVE chunks\n"},
        {"a RIFF file of another kind", "RIFF" + nvtest::Le32(4) + "AVI ", "Missing RIFF/WAVE chunks\n"},
        {"no fmt chunk", WavBuilder().Data(pcm).File(), "Missing fmt chunk\n"},
        {"compressed samples", WavBuilder().Fmt(1, 22050, 16, 2).Data(pcm).File(), "Microsoft PCM format only\n"},
        {"a stereo file", WavBuilder().Fmt(2, 22050, 16).Data(pcm).File(), "is a stereo sample\n"},
        {"24-bit samples", WavBuilder().Fmt(1, 22050, 24).Data(pcm).File(), "has 24 bits per sample"},
        {"a zero rate", WavBuilder().Fmt(1, 0, 16).Data(pcm).File(), "has a sample rate of 0"},
        {"a short fmt chunk", WavBuilder().Chunk("fmt ", nvtest::Le16(1) + nvtest::Le16(1)).Data(pcm).File(),
         "has a short fmt chunk"},
        {"no data chunk", WavBuilder().Fmt(1, 22050, 16).File(), "Missing data chunk\n"},
        {"a data chunk longer than the file", WavBuilder().Fmt(1, 22050, 16).Data(pcm, 1 << 20).File(),
         "chunk \"data\" runs past the end of the file"},
        {"a data chunk one byte longer than the file", WavBuilder().Fmt(1, 22050, 16).Data(pcm, 201).File(),
         "chunk \"data\" runs past the end of the file"},
        {"a fmt chunk one byte longer than the file",
         WavBuilder()
             .Chunk("fmt ",
                    nvtest::Le16(1) + nvtest::Le16(1) + nvtest::Le32(22050) + nvtest::Le32(44100) + nvtest::Le16(2) +
                        nvtest::Le16(16),
                    17)
             .File(),
         "chunk \"fmt \" runs past the end of the file"},
        {"a chunk of negative length before the data",
         WavBuilder().Fmt(1, 22050, 16).Chunk("junk", "", 0x80000000LL).Data(pcm).File(), "Missing data chunk\n"},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        std::string printed;
        EXPECT_EQ(Load(r.file, &printed), nullptr);
        // A search, not a comparison, since the message may stand within a longer text.
        EXPECT_NE(printed.find(r.message), std::string::npos) << printed;
    }
    // The counterpart of the 201-byte row: a bounds check one byte too strict would refuse this
    // file.
    EXPECT_NE(Load(WavBuilder().Fmt(1, 22050, 16).Data(pcm).File()), nullptr) << "a chunk ending at the file's end";
}

TEST_F(SoundLoading, ALabelRunningPastTheDataIsADropErrorNamingTheSound)
{
    StartMixer();
    // The loop would end at 50 + 100 = 150, but there are only 100 samples.
    AddSound("long.wav", WavBuilder().Fmt(1, 22050, 16).Cue(50).Label(100).Data(Samples16(Ramp(100, 1))).File());
    // Declared outside the throwing call, so the text printed before the throw can still be read.
    nvtest::Capture cap;
    EXPECT_THROW(SND_RegisterSound("long.wav"), abortframe_s);
    EXPECT_NE(cap.Text().find("Sound long.wav has a bad loop length"), std::string::npos);
}

// Every cut of a good file, held in a block of exactly its size, so that the
// address sanitizer sees any read past it.
TEST_F(SoundLoading, EveryTruncationOfAFileIsReadInsideItsBytes)
{
    StartMixer();
    std::string     file = WavBuilder().Fmt(1, 22050, 16).Cue(3).Label(10).Data(Samples16(Ramp(20, 7))).File();
    nvtest::Capture cap;
    for (size_t n = 0; n <= file.size(); n++) {
        SCOPED_TRACE(n);
        std::unique_ptr<byte[]> copy(new byte[n ? n : 1]);
        memcpy(copy.get(), file.data(), n);
        // Called directly, so the test alone decides which block is read and what length is
        // claimed.
        wavinfo_s info = GetWavinfo("cut", copy.get(), int(n));
        if (info.channels == 1) {
            // Summed in 64 bits, so a huge offset or count cannot wrap round and pass.
            EXPECT_LE(int64_t(info.dataofs) + int64_t(info.samples) * info.width, int64_t(n));
        }
    }
    // A RIFF size past the file is bounded by the file, not refused.
    std::string lying = WavBuilder().Fmt(1, 22050, 16).Data(Samples16(Ramp(20, 7))).File(1 << 20);
    EXPECT_EQ(GetWavinfo("lying", reinterpret_cast<const byte *>(lying.data()), int(lying.size())).samples, 20);
    wavinfo_s whole = GetWavinfo("whole", reinterpret_cast<const byte *>(file.data()), int(file.size()));
    EXPECT_EQ(whole.channels, 1);
    // The cue at 3 plus the label of 10, not the 20 samples in the data chunk.
    EXPECT_EQ(whole.samples, 13);
}

TEST_F(SoundLoading, SoundPathsThatLeaveTheDataFoldersAreRefused)
{
    StartMixer();
    // A well-formed sound that really exists one level above the base folder, so a missing or
    // damaged file cannot explain the empty cache.
    nvtest::WriteFile(data / "secret.wav", MonoWav(22050, 16, {1, 2, 3}));
    for (const char *name : {"../secret.wav", "#../base/../secret.wav", "#/etc/passwd"}) {
        SCOPED_TRACE(name);
        nvtest::Capture cap;
        sfx_s          *s = SND_RegisterSound(name);
        // A refused path still yields a sound entry, only without a cache. Load would hide that
        // difference, so the test registers by itself.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->cache, nullptr);
        EXPECT_NE(cap.Text().find("Refused sound path"), std::string::npos);
    }
}

}  // namespace
