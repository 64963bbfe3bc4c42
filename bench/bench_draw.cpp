// 2D drawing: a full console page of characters (80 x 60 at 640 x 480) with
// the forged console characters, into a memory frame buffer of each pixel
// format. The pictures are made and loaded once, outside the timing.
#include "tests/support/ref_import.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

bool StartDrawingOnce()
{
    static bool ok = [] {
        nvtest::StartRefData();
        std::vector<std::pair<std::string, forge::Bytes>> pics;
        if (!forge::DemoPictures(forge::kDemoFontDir, pics))
            return false;
        for (auto &[name, data] : pics)
            nvtest::RefFiles::Files()[name] = data;
        RSW_Draw_InitLocal();
        return draw_chars && draw_chars != r_notexture_mip;
    }();
    return ok;
}

void BM_DrawConsolePage(benchmark::State &state)
{
    if (!StartDrawingOnce()) {
        state.SkipWithError("the demo pictures did not load");
        return;
    }
    std::vector<uint16_t> frame(640 * 480);
    R_SetFrameBuffer(frame.data(), 640, 480, 640, state.range(0) != 0);
    for (auto _ : state) {
        for (int row = 0; row < 59; row++)
            for (int col = 0; col < 80; col++)
                RSW_Draw_Char(col * 8, row * 8, 33 + (row * 80 + col) % 94, 0xFFFFFFFFu);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * 59 * 80);
}
BENCHMARK(BM_DrawConsolePage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
