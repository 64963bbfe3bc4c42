// Benchmarks of the engine's hot paths.
#include "qcommon/cmd.h"
#include "qcommon/zone.h"

#include <benchmark/benchmark.h>

static void BM_TokenizeLine(benchmark::State &state)
{
    Z_Init();
    // Quotes, semicolons inside them and a trailing comment all occur in this one line.
    const char *line = "bind MOUSE1 \"+attack; wait; -attack\" // fire once";
    for (auto _ : state) {
        Cmd_TokenizeString(line, false);
        benchmark::DoNotOptimize(Cmd_Argc());
    }
}
BENCHMARK(BM_TokenizeLine);

static void BM_InfoSetValue(benchmark::State &state)
{
    char info[MAX_INFO_STRING] = "\\name\\player\\skin\\male/a\\rate\\25000\\msg\\1";
    for (auto _ : state) {
        // Writing back the value that rate already has keeps the string from growing, so later
        // iterations do the same work.
        Info_SetValueForKey(info, "rate", "25000");
        benchmark::DoNotOptimize(Info_ValueForKey(info, "skin"));
    }
}
BENCHMARK(BM_InfoSetValue);

BENCHMARK_MAIN();
