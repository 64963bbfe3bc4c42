// RIFF WAVE writing: every format the game reads, with and without loop
// points, read back both by the forge's reader and field by field.
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes sounds to a memory image and checks the bytes at the offsets where the game looks, then
// reads the image back and compares it with the sound that went in. Le32 and FindChunk do the
// byte-level half of this without the forge's reader, so a mistake shared by writer and reader
// would still show. Other tests feed the writer sounds it must refuse, and the built-in demo
// sounds, which it must accept.
uint32_t Le32(const forge::Bytes &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Offset of a chunk found the way the game walks chunks (from offset 12).
long FindChunk(const forge::Bytes &b, const char *id)
{
    // The first 12 bytes are "RIFF", the size and "WAVE"; each chunk after them has an 8-byte
    // header of id and length.
    size_t p = 12;
    while (p + 8 <= b.size()) {
        uint32_t len = Le32(b, p + 4);
        if (std::memcmp(&b[p], id, 4) == 0)
            return long(p);
        // The stored length leaves out the pad byte, so the step rounds it up to even: 3 bytes of
        // data advance by 8 + 4 = 12.
        p += 8 + ((len + 1) & ~1u);
    }
    return -1;
}

TEST(Wave, EveryFormatRoundTrips)
{
    for (int rate : {11025, 22050, 44100})
        for (int bits : {8, 16})
            for (int loop : {-1, 100}) {
                SCOPED_TRACE(std::to_string(rate) + " Hz " + std::to_string(bits) + " bits loop " +
                             std::to_string(loop));
                forge::Wave w = forge::MakeTone(forge::Tone::Sine, 440, 0.05, rate, bits, 0.5);
                // The start of 100 has to lie inside even the shortest tone, or WriteWave would
                // refuse it; -1 stands for no loop.
                w.loop_start = loop;
                forge::Bytes image;
                std::string  error;
                ASSERT_TRUE(forge::WriteWave(w, image, &error)) << error;
                ASSERT_EQ(std::memcmp(image.data(), "RIFF", 4), 0);
                // The RIFF size does not count its own tag and size field, 8 bytes together.
                EXPECT_EQ(Le32(image, 4), image.size() - 8);
                ASSERT_EQ(std::memcmp(&image[8], "WAVE", 4), 0);
                long fmt = FindChunk(image, "fmt ");
                ASSERT_GE(fmt, 0);
                // Offsets count from the chunk's header, so the body starts at 8: format code at
                // 8, channels at 10, rate at 12, bits at 22.
                EXPECT_EQ(image[fmt + 8] | image[fmt + 9] << 8, 1);    // PCM
                EXPECT_EQ(image[fmt + 10] | image[fmt + 11] << 8, 1);  // mono
                EXPECT_EQ(Le32(image, fmt + 12), uint32_t(rate));
                EXPECT_EQ(image[fmt + 22] | image[fmt + 23] << 8, bits);
                long data = FindChunk(image, "data");
                ASSERT_GE(data, 0);
                EXPECT_EQ(Le32(image, data + 4), w.data.size());
                long cue = FindChunk(image, "cue ");
                if (loop < 0) {
                    EXPECT_LT(cue, 0);
                } else {
                    ASSERT_GE(cue, 0);
                    // 32 is the 8-byte header, the 4-byte cue count and 20 bytes into the first
                    // cue point, where its sample offset lies.
                    EXPECT_EQ(Le32(image, cue + 32), uint32_t(loop));  // where the game reads the loop start
                }

                forge::Wave back;
                ASSERT_TRUE(forge::ReadWave(image, back, &error)) << error;
                EXPECT_EQ(back.rate, rate);
                EXPECT_EQ(back.bits, bits);
                EXPECT_EQ(back.channels, 1);
                EXPECT_EQ(back.loop_start, loop);
                // A cue point gives only a start, so the length reads back as -1 even for the
                // looped cases.
                EXPECT_EQ(back.loop_length, -1);
                EXPECT_EQ(back.data, w.data);
            }
}

TEST(Wave, LabelledLoopLength)
{
    forge::Wave w = forge::MakeTone(forge::Tone::Square, 220, 0.1, 22050, 16);
    w.loop_start = 500;
    w.loop_length = 1000;
    forge::Bytes image;
    ASSERT_TRUE(forge::WriteWave(w, image));
    long list = FindChunk(image, "LIST");
    ASSERT_GE(list, 0);
    // The game takes the length at offset 24 when bytes 28..31 say "mark".
    EXPECT_EQ(Le32(image, list + 24), 1000u);
    EXPECT_EQ(std::memcmp(&image[list + 28], "mark", 4), 0);
    EXPECT_GT(FindChunk(image, "data"), list);  // found after the cue chunk
    forge::Wave back;
    ASSERT_TRUE(forge::ReadWave(image, back));
    EXPECT_EQ(back.loop_start, 500);
    EXPECT_EQ(back.loop_length, 1000);
}

TEST(Wave, OddLengthDataIsPadded)
{
    // Three 8-bit samples make an odd body of 3 bytes, which needs one pad byte.
    forge::Wave w;
    w.rate = 11025;
    w.bits = 8;
    w.data = {128, 200, 50};
    forge::Bytes image;
    ASSERT_TRUE(forge::WriteWave(w, image));
    EXPECT_EQ(image.size() % 2, 0u);
    // The length must stay 3, or a reader would take the pad byte for a fourth sample.
    EXPECT_EQ(Le32(image, FindChunk(image, "data") + 4), 3u);
    forge::Wave back;
    ASSERT_TRUE(forge::ReadWave(image, back));
    EXPECT_EQ(back.data, w.data);
}

TEST(Wave, RefusesWhatTheGameCannotPlay)
{
    forge::Wave base = forge::MakeTone(forge::Tone::Sine, 440, 0.01, 22050, 16);
    struct Case {
        const char *what;
        forge::Wave w;
        const char *why;
    };
    // Each case spoils one thing in a copy of a good tone, so that only the rule under test can
    // refuse it.
    std::vector<Case> cases;
    cases.push_back({"rate", base, "rate"});
    cases.back().w.rate = 8000;
    cases.push_back({"bits", base, "bits"});
    cases.back().w.bits = 24;
    cases.push_back({"stereo", base, "mono"});
    cases.back().w.channels = 2;
    cases.push_back({"loop start past the end", base, "loop start"});
    // Samples are numbered from 0, so a start equal to the count is already one past the last.
    cases.back().w.loop_start = base.Samples();
    cases.push_back({"loop length past the end", base, "loop length"});
    // A valid start is needed to reach the length check; 10 plus the full length then ends 10
    // samples too far.
    cases.back().w.loop_start = 10;
    cases.back().w.loop_length = base.Samples();
    cases.push_back({"half a sample", base, "whole number"});
    // One more byte leaves the last 16-bit sample incomplete.
    cases.back().w.data.push_back(0);
    for (auto &c : cases) {
        forge::Bytes image;
        std::string  error;
        EXPECT_FALSE(forge::WriteWave(c.w, image, &error)) << c.what;
        // Looking for the word in the message makes sure the refusal came from the intended rule
        // and not from another.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Wave, DemoSoundsAreWritable)
{
    auto sounds = forge::DemoSounds();
    ASSERT_GE(sounds.size(), 4u);
    bool eight = false, looped = false;
    for (auto &[name, w] : sounds) {
        forge::Bytes image;
        std::string  error;
        EXPECT_TRUE(forge::WriteWave(w, image, &error)) << name << ": " << error;
        // CheckPackName returns an empty string when it has no objection to the name.
        EXPECT_TRUE(forge::CheckPackName("sound/" + name).empty()) << name;
        // These flags collect over the loop, so one 8-bit and one looped sound anywhere in the set
        // are enough.
        eight = eight || w.bits == 8;
        looped = looped || w.loop_start >= 0;
    }
    EXPECT_TRUE(eight);
    EXPECT_TRUE(looped);
}

}  // namespace
