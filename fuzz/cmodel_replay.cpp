// Runs the map fuzz entry point without libFuzzer: over the files named on
// the command line, or else over a fixed set of generated edit lists and raw
// files, so that the normal test run keeps the loader's checks exercised.
#include "replay.h"

#include <cstdint>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    // the demo maps as they are, and the empty edit list (the forged room)
    auto seeds = [] {
        std::vector<nvfuzz::Bytes> out = nvfuzz::PackSeeds({".bsp"}, 6);
        out.push_back({});
        return out;
    };
    if (nvfuzz::WriteSeeds("cmodel_fuzz_replay", argc, argv, seeds) >= 0)
        return 0;
    if (nvfuzz::ReplayNamedFiles("cmodel_fuzz_replay", argc, argv))
        return 0;
    int runs = 0;
    // the unedited map first, then edit lists of growing length
    LLVMFuzzerTestOneInput(nullptr, 0);
    runs++;
    std::mt19937 rng(20000407);
    for (; runs < 1500; runs++) {
        std::vector<uint8_t> bytes(6 * (1 + rng() % (runs % 50 == 0 ? 200 : 6)));
        for (uint8_t &b : bytes)
            b = static_cast<uint8_t>(rng());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    // raw files: a header and noise
    for (int i = 0; i < 200; i++, runs++) {
        std::vector<uint8_t> bytes(160 + rng() % 4000);
        for (uint8_t &b : bytes)
            b = static_cast<uint8_t>(rng() % (i % 2 ? 256 : 4));
        bytes[0] = 'I', bytes[1] = 'B', bytes[2] = 'S', bytes[3] = 'P', bytes[4] = 38;
        bytes[5] = bytes[6] = bytes[7] = 0;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    runs += nvfuzz::ReplayCases("cmodel_fuzz");
    nvfuzz::ReportInputs("cmodel_fuzz_replay", runs);
    return 0;
}
