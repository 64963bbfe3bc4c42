// Runs the script fuzz entry point without libFuzzer: over the files named
// on the command line, or else over the demo scene script, damaged copies of
// it and statement soups, so that the normal test run keeps the loader's and
// the interpreter's checks exercised.
#include "replay.h"
#include "tools/forge/forge.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (nvfuzz::WriteSeeds("script_fuzz_replay", argc, argv, [] { return nvfuzz::PackSeeds({".os"}, 4); }) >= 0)
        return 0;
    if (nvfuzz::ReplayNamedFiles("script_fuzz_replay", argc, argv))
        return 0;
    forge::Bytes source, demo;
    std::string  error;
    if (!forge::ReadFile(NV_SOURCE_DIR "/data/ds/demo.ds", source, &error) ||
        !forge::CompileScript(std::string(source.begin(), source.end()), demo, &error)) {
        fprintf(stderr, "script_fuzz_replay: %s\n", error.c_str());
        return 1;
    }
    int runs = 0;
    LLVMFuzzerTestOneInput(demo.data(), demo.size());
    runs++;

    std::mt19937 rng(20000407);
    // the demo with bytes changed, cut short or grown
    for (; runs < 1500; runs++) {
        forge::Bytes b = demo;
        int          edits = 1 + rng() % 4;
        for (int e = 0; e < edits; e++) {
            size_t at = 4 + rng() % (b.size() - 4);
            switch (rng() % 4) {
            case 0:
                b[at] = static_cast<uint8_t>(rng());
                break;
            case 1:
                b[at] ^= static_cast<uint8_t>(1 << (rng() % 8));
                break;
            case 2:
                b.resize(at);
                break;
            default:
                b.insert(b.begin() + at, static_cast<uint8_t>(rng() % 40));
                break;
            }
            if (b.size() <= 4)
                break;
        }
        LLVMFuzzerTestOneInput(b.data(), b.size());
    }
    // soups of opcodes, push kinds and small numbers
    for (int i = 0; i < 1500; i++, runs++) {
        std::vector<uint8_t> bytes(rng() % 200);
        for (uint8_t &b : bytes)
            b = static_cast<uint8_t>(rng() % (i % 2 ? 256 : 40));
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    runs += nvfuzz::ReplayCases("script_fuzz");
    nvfuzz::ReportInputs("script_fuzz_replay", runs);
    return 0;
}
