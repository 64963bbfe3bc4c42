// Benchmarks of the mixer's block: 32 looping channels painted and
// transferred into one 512-frame device block, 8-bit and 16-bit sounds.
#include "bench_engine.h"
#include "client/sound.h"
#include "qcommon/qcommon.h"
#include "snd_sdl/snd_local.h"
#include "support/startup.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The mixer on a block of our own, with one looping sound of each width.
bool StartMixer(sfx_s *sounds[2])
{
    // Kept across calls so both widths use the same sounds. When the start fails the caller's
    // array may be left unset, so the result must be checked first.
    static sfx_s *made[2];
    static int    started = -1;
    if (started < 0) {
        started = 0;
        if (!nvbench::StartEngine())
            return false;
        SND_Load();
        nvtest::StartMemoryMixer(0);
        const char *names[2] = {"bench8", "bench16"};
        for (int w = 0; w < 2; w++) {
            int   length = SND_SPEED;
            // One second of mono samples, w + 1 bytes each, behind the header.
            auto *sc = static_cast<sfxcache_s *>(Z_Malloc(SFXCACHE_HEADER + length * (w + 1)));
            sc->length = length;
            sc->loopstart = 0;
            sc->rate = SND_SPEED;
            sc->width = w + 1;
            uint32_t seed = 12345;
            for (int i = 0; i < length * (w + 1); i++) {
                // A fixed-seed generator that relies on unsigned wraparound; the top byte is used
                // because the low bits of such a sequence repeat quickly.
                seed = seed * 1664525u + 1013904223u;
                sc->Data()[i] = byte(seed >> 24);
            }
            made[w] = SND_FindName(names[w], true);
            made[w]->cache = sc;
        }
        started = 1;
    }
    sounds[0] = made[0];
    sounds[1] = made[1];
    return started == 1;
}

void BM_MixBlock(benchmark::State &state)
{
    sfx_s *sounds[2];
    if (!StartMixer(sounds)) {
        state.SkipWithError("engine start failed");
        return;
    }
    int width = int(state.range(0));
    for (int i = 0; i < MAX_CHANNELS; i++) {
        channel_s &ch = snd.channels[i];
        // Clears what an earlier run left in the channel.
        ch = channel_s{};
        ch.sfx = sounds[width - 1];
        // The volumes run in opposite directions, from 40 left and 230 right on channel 0 to 226
        // and 44 on channel 31.
        ch.leftvol = 40 + 6 * i;
        ch.rightvol = 230 - 6 * i;
        ch.pos = (i * 997) % SND_SPEED;
        // The time the sample runs out, counted from the mixer's present time: channel 1 starts
        // 997 samples in, so it loops 997 frames before channel 0.
        ch.end = snd.paintedtime + SND_SPEED - ch.pos;
        ch.entnum = i + 2;
    }
    std::vector<byte> block(SND_BLOCK_FRAMES * 4);
    for (auto _ : state) {
        SND_AudioCallback(nullptr, block.data(), int(block.size()));
        benchmark::DoNotOptimize(block.data());
    }
    // Items are output frames, not frames times channels.
    state.SetItemsProcessed(state.iterations() * SND_BLOCK_FRAMES);
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(2);

}  // namespace
