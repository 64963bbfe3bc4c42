// Runs the fuzz entry point without libFuzzer: over the files named on the
// command line, or else over a fixed set of generated inputs, so that the
// normal test run keeps the fuzz paths working.
#include "replay.h"

#include <cstdint>
#include <random>
#include <vector>

int main(int argc, char **argv)
{
    // packets with a header the channel accepts, then a few message bytes
    auto seeds = [] {
        std::vector<nvfuzz::Bytes> out;
        for (int i = 0; i < 8; i++) {
            nvfuzz::Bytes b = {1, 0, 0, uint8_t(i & 1 ? 0x80 : 0), 0, 0, 0, 0, 7, 0};
            for (int k = 0; k < 8 * i; k++)
                b.push_back(static_cast<uint8_t>(k * 37 + i));
            out.push_back(b);
        }
        return out;
    };
    if (nvfuzz::WriteSeeds("net_fuzz_replay", argc, argv, seeds) >= 0)
        return 0;
    if (nvfuzz::ReplayNamedFiles("net_fuzz_replay", argc, argv))
        return 0;
    int          runs = 0;
    std::mt19937 rng(20000407);
    for (; runs < 3000; runs++) {
        std::vector<uint8_t> bytes(rng() % (runs % 10 == 0 ? 3000 : 64));
        for (uint8_t &b : bytes)
            b = static_cast<uint8_t>(rng());
        // half of them with a header the channel accepts
        if (runs % 2 && bytes.size() >= 10) {
            const uint8_t header[10] = {1, 0, 0, uint8_t(runs & 0x80), 0, 0, 0, 0, 7, 0};
            std::copy(header, header + 10, bytes.begin());
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    runs += nvfuzz::ReplayCases("net_fuzz");
    nvfuzz::ReportInputs("net_fuzz_replay", runs);
    return 0;
}
