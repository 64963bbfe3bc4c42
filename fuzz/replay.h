// Shared by the replay programs, which run a fuzz entry point without
// libFuzzer: the files named on the command line, and the closing count.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace nvfuzz {

inline void ReportInputs(const char *name, int runs) { printf("%s: %d inputs\n", name, runs); }

// Feeds each file named on the command line to the entry point; true when
// there were any, and then the count has been printed.
inline bool ReplayNamedFiles(const char *name, int argc, char **argv)
{
    int runs = 0;
    for (int i = 1; i < argc; i++, runs++) {
        std::ifstream     in(argv[i], std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    if (argc <= 1)
        return false;
    ReportInputs(name, runs);
    return true;
}

}  // namespace nvfuzz
