// The real SDL output: under SDL's disk audio driver the device's blocks go
// to a file, which the test reads back to find the mixed sound in it.
#include "support/sound_fixture.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Runs the mixer behind a real SDL audio device instead of mixing by hand. SetUp names a driver
// and a stream file through environment variables, which must be in place before SND_Init opens
// the device; blocks then reach the file while the test goes on. The tone test therefore waits for
// the file to grow, shuts the sound down and then compares samples. The other test swaps in a
// driver that doesn't exist.
class SoundOutput : public nvtest::SoundTest {
protected:
    void SetUp() override
    {
        nvtest::SoundTest::SetUp();
        stream = home / "stream.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1);  // ms between blocks
    }

    // Waits, a bounded number of times, until the device has written `bytes`.
    bool WaitForStream(std::uintmax_t bytes)
    {
        // 4000 tries 2 ms apart give up after 8 seconds or a little more.
        for (int i = 0; i < 4000; i++) {
            std::error_code ec;
            // On an error, for example before the file exists, file_size returns the largest
            // possible value, which would pass the comparison; ec tells the two cases apart.
            if (std::filesystem::file_size(stream, ec) >= bytes && !ec)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::vector<int16_t> ReadStream()
    {
        std::ifstream        f(stream, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::vector<int16_t> out(bytes.size() / 2);
        for (size_t i = 0; i < out.size(); i++)
            out[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
        return out;
    }

    std::filesystem::path stream;
};

TEST_F(SoundOutput, TheDiskDriverReceivesTheMixedTone)
{
    StartEngine({"+set", "s_volume", "1", "+set", "s_loadas8bit", "0"});
    std::vector<int> tone;
    // The phase of 0.5 makes the first sample 5753, which comes out as 5730, so the first non-zero
    // value in the stream is the start of the tone.
    for (int i = 0; i < 2205; i++)
        tone.push_back(int(std::lround(12000 * std::sin(2 * M_PI * 440.0 * i / 22050 + 0.5))));
    AddSound("tone.wav", nvtest::MonoWav(22050, 16, tone));

    nvtest::Capture cap;
    SND_Init();
    ASSERT_TRUE(snd.started) << cap.Text();
    EXPECT_NE(cap.Text().find(" sound sampling rate is 22050 Hz\n"), std::string::npos);
    char driver[32] = "";
    SDL_AudioDriverName(driver, sizeof(driver));
    EXPECT_STREQ(driver, "disk");
    std::string info = Run("soundinfo\n");
    EXPECT_EQ(info.rfind("    1 stereo\n 1024 samples\n", 0), 0u) << info;
    EXPECT_NE(info.find("   16 samplebits\n    1 submission_chunk\n22050 speed\n"), std::string::npos) << info;

    SND_StartLocalSound("tone.wav");
    // Room for the tone, a quarter second of slack and eight blocks of 512 frames, at 4 bytes per
    // stereo frame: 47252 bytes.
    ASSERT_TRUE(WaitForStream((2205 + 22050 / 4) * 4 + 8 * 512 * 4));
    // Stops the device first, so the file no longer grows while it is read.
    SND_Shutdown();

    std::vector<int16_t> out = ReadStream();
    size_t               first = 0;
    while (first < out.size() && out[first] == 0)
        first++;
    ASSERT_LT(first + 2 * 2205, out.size()) << "the tone is in the stream";
    EXPECT_EQ(first % 2, 0u) << "it starts on a frame";
    for (size_t f = 0; f < 2205; f++) {
        int expect = tone[f] * 255 >> 8;
        ASSERT_EQ(out[first + 2 * f], expect) << "frame " << f;
        ASSERT_EQ(out[first + 2 * f + 1], expect) << "frame " << f;
    }
    for (size_t i = first + 2 * 2205; i < out.size(); i++)
        ASSERT_EQ(out[i], 0) << "silence after the tone, sample " << i;
}

TEST_F(SoundOutput, WithoutADeviceTheGameRunsSilent)
{
    // Overrides the disk driver that SetUp chose.
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    StartEngine();
    nvtest::Capture cap;
    SND_Init();
    EXPECT_FALSE(snd.started);
    EXPECT_NE(cap.Text().find("Couldn't open SDL audio"), std::string::npos) << cap.Text();
    EXPECT_EQ(Run("soundinfo\n"), "sound system not started\n");
    EXPECT_EQ(SND_StartSound(nullptr, 1, 0, SND_RegisterSound("x.wav"), 1, 1, 0), 0);
    SND_Shutdown();
    // Shutdown takes the console command away again.
    EXPECT_NE(Run("soundinfo\n").find("Unknown command"), std::string::npos);
}

}  // namespace
