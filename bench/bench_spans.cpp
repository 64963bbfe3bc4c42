// The span drawers: each of the seven routines of the plain and the MMX set
// in 5-6-5 over spans of a turbulent segment (16), a polygon segment (64)
// and a model or screen row (320), lit below full light and half
// translucent so the longest path of each routine is timed.
#include "ref_soft/r_span.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

struct Target {
    std::vector<uint16_t>     pixels = std::vector<uint16_t>(2048, 0x39E7);
    std::vector<int16_t>      depth = std::vector<int16_t>(2048, 0);
    std::vector<uint8_t>      tex8 = std::vector<uint8_t>(256 * 256);
    std::vector<uint32_t>     tex32 = std::vector<uint32_t>(256 * 256);
    std::vector<uint16_t>     tex16 = std::vector<uint16_t>(128 * 128);
    std::array<uint32_t, 256> palette{};

    Target()
    {
        for (size_t i = 0; i < tex8.size(); i++) {
            tex8[i] = uint8_t(i * 7);
            tex32[i] = uint32_t(i * 2654435761u);
        }
        for (size_t i = 0; i < tex16.size(); i++)
            tex16[i] = uint16_t(i * 40503u);
        for (size_t i = 0; i < palette.size(); i++)
            palette[i] = uint32_t(i * 0x010203u);
    }
};

spanroutine_t *const kPointers[] = {&psOpaquePal,        &psConstAlphaPal,    &psConstAlpha32,
                                    &psConstAlpha16Wrap, &psConstAlphaAddPal, &psConstAlphaAddPalNoDepth,
                                    &psOpaque16Wrap};
const char *const    kNames[] = {"OpaquePal",        "ConstAlphaPal",           "ConstAlpha32", "ConstAlpha16Wrap",
                                 "ConstAlphaAddPal", "ConstAlphaAddPalNoDepth", "Opaque16Wrap"};

// range(0) routine, range(1) MMX, range(2) span length
void BM_SpanDrawer(benchmark::State &state)
{
    static Target t;
    SetupSpanRoutines(state.range(1) != 0, true);
    const spanroutine_t routine = *kPointers[state.range(0)];
    const int           count = int(state.range(2));
    state.SetLabel(std::string(kNames[state.range(0)]) + (state.range(1) ? " MMX" : " plain"));
    int32_t izi = 0x10000;
    for (auto _ : state) {
        drawspan_s ds{};
        ds.dest = t.pixels.data();
        ds.zdest = t.depth.data();
        ds.s = 3 << 16;
        ds.t = 5 << 16;
        ds.sstep = 0x13579;
        ds.tstep = 0x2468;
        ds.izi = izi;
        ds.izistep = 0x10;
        ds.count = count;
        ds.texwidth = 256;
        ds.tex8 = t.tex8.data();
        ds.palette = t.palette.data();
        ds.tex16 = t.tex16.data();
        ds.tex32 = t.tex32.data();
        ds.light = 200;
        ds.alpha = 128;
        routine(&ds);
        // nearer each time, so the depth-tested routines keep drawing
        izi = izi < 0x7F000000 ? izi + 0x10000 : 0x10000;
        benchmark::DoNotOptimize(t.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpanDrawer)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}, {16, 64, 320}});

}  // namespace
