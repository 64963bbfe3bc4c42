// The sound module brought up inside a test: the engine started (dedicated,
// so the client stays out), the mixer running on a device description of the
// test's own, and blocks painted by calling the device callback directly.
// Also a builder for RIFF WAVE files, damaged ones included.
#pragma once

#include "client/sound.h"
#include "snd_sdl/snd_local.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace nvtest {

inline std::string Le16(int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string Le32(int64_t v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
}

inline std::string Samples16(const std::vector<int> &s)
{
    std::string out;
    for (int v : s)
        out += Le16(v);
    return out;
}

// 8-bit samples as the file holds them: unsigned, 128 is silence.
inline std::string Samples8(const std::vector<int> &s)
{
    std::string out;
    for (int v : s)
        out += char(v);
    return out;
}

// Chunks in the order they are added; a declared length may lie.
struct WavBuilder {
    std::string body;

    WavBuilder &Chunk(const char *tag, const std::string &content, int64_t declared = -1)
    {
        body += std::string(tag, 4) + Le32(declared >= 0 ? declared : int64_t(content.size())) + content;
        if (content.size() & 1)
            body += '\0';
        return *this;
    }
    WavBuilder &Fmt(int channels, int rate, int bits, int format = 1)
    {
        int width = bits / 8;
        return Chunk("fmt ", Le16(format) + Le16(channels) + Le32(rate) + Le32(int64_t(rate) * width * channels) +
                                 Le16(width * channels) + Le16(bits));
    }
    WavBuilder &Cue(int loopstart)
    {
        return Chunk("cue ", Le32(1) + Le32(1) + Le32(loopstart) + "data" + Le32(0) + Le32(0) + Le32(loopstart));
    }
    WavBuilder &Label(int length, const char *purpose = "mark")
    {
        return Chunk("LIST",
                     "adtl" + std::string("ltxt") + Le32(20) + Le32(1) + Le32(length) + purpose + std::string(8, '\0'));
    }
    WavBuilder &Data(const std::string &samples, int64_t declared = -1) { return Chunk("data", samples, declared); }

    std::string File(int64_t riff_declared = -1) const
    {
        return "RIFF" + Le32(riff_declared >= 0 ? riff_declared : int64_t(body.size() + 4)) + "WAVE" + body;
    }
};

// A plain mono file.
inline std::string MonoWav(int rate, int bits, const std::vector<int> &samples)
{
    return WavBuilder().Fmt(1, rate, bits).Data(bits == 16 ? Samples16(samples) : Samples8(samples)).File();
}

class SoundTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        snd_cl = snd_clstate_s{};
        snd_cls = snd_clstatic_s{};
    }

    void TearDown() override
    {
        if (snd.started) {
            snd.started = false;
            SND_FreeSounds();
        }
        EngineTest::TearDown();
    }

    // The engine, then the mixer on a 16-bit stereo 22050 Hz device of our own.
    void StartMixer(std::vector<std::string> extra = {})
    {
        StartEngine(extra);
        StartMemoryMixer(1);
        SetVolume(1);
    }

    void SetVolume(float v)
    {
        Cvar_SetValue("s_volume", v);
        SND_InitScaletable();
        s_volume->modified = false;
    }

    void AddSound(const std::string &name, const std::string &bytes) { WriteFile(data / "base/sound" / name, bytes); }

    // The listener at the origin looking along +x; its right is -y.
    void Listen(int state = SND_CA_ACTIVE, const vec3_t origin = vec3_origin)
    {
        snd_cls.state = state;
        static const vec3_t forward = {1, 0, 0}, right = {0, -1, 0}, up = {0, 0, 1};
        SND_Update(origin, forward, right, up);
    }

    // Paints the next `frames` frames through the device callback; left and
    // right samples interleaved.
    std::vector<int16_t> Mix(int frames)
    {
        std::vector<byte> block(size_t(frames) * 4);
        SND_AudioCallback(nullptr, block.data(), int(block.size()));
        std::vector<int16_t> out(size_t(frames) * 2);
        for (size_t i = 0; i < out.size(); i++)
            out[i] = int16_t(uint16_t(block[2 * i] | block[2 * i + 1] << 8));
        return out;
    }
};

}  // namespace nvtest
