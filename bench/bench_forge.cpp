// Compile time of the map compiler on generated maps of growing size (a
// sealed room of N boxes, tests/support/box_maps.h); the source text is made
// once, outside the timing.
#include "tests/support/box_maps.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ForgeBoxField(benchmark::State &state)
{
    int         boxes = int(state.range(0));
    std::string source = nvtest::BoxFieldMap(boxes);
    for (auto _ : state) {
        forge::MapResult r = forge::CompileMap(source, "boxes");
        if (!r.ok) {
            state.SkipWithError(r.Log().c_str());
            return;
        }
        benchmark::DoNotOptimize(r.bsp.data());
    }
    state.SetItemsProcessed(state.iterations() * boxes);
}
BENCHMARK(BM_ForgeBoxField)->Arg(250)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
