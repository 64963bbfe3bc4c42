// Shared by the replay programs, which run a fuzz entry point without
// libFuzzer: the files named on the command line, the target's corpus of
// forged files and damaged copies of them, the inputs that once crashed it
// (fuzz/cases/<target>/), and the closing count. "--seeds DIR" writes the
// forged corpus out for the fuzzer to start from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef NV_DEMO_DATA
#include "tools/forge/forge.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace nvfuzz {

using Bytes = std::vector<uint8_t>;

inline void ReportInputs(const char *name, int runs) { printf("%s: %d inputs\n", name, runs); }

inline Bytes ReadBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Run(const Bytes &b) { LLVMFuzzerTestOneInput(b.data(), b.size()); }

// Feeds each file named on the command line to the entry point; true when
// there were any, and then the count has been printed.
inline bool ReplayNamedFiles(const char *name, int argc, char **argv)
{
    int runs = 0;
    for (int i = 1; i < argc; i++, runs++)
        Run(ReadBytes(argv[i]));
    if (argc <= 1)
        return false;
    ReportInputs(name, runs);
    return true;
}

// The inputs kept from crashes the fuzzer found, in name order; the count.
inline int ReplayCases(const char *target)
{
#ifdef NV_SOURCE_DIR
    std::filesystem::path dir = std::filesystem::path(NV_SOURCE_DIR) / "fuzz" / "cases" / target;
    std::error_code       ec;
    if (!std::filesystem::is_directory(dir, ec))
        return 0;
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto &f : files)
        Run(ReadBytes(f));
    return static_cast<int>(files.size());
#else
    (void)target;
    return 0;
#endif
}

// A copy of `b` with a few bytes changed, flipped, cut, doubled or grown, the
// kinds of damage a file takes on a disk or from a hostile server; the first
// `keep` bytes stay (a kind byte or a magic word that routes the input).
inline Bytes Damaged(const Bytes &b, std::mt19937 &rng, size_t keep = 0)
{
    Bytes out = b;
    int   edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && out.size() > keep; e++) {
        size_t at = keep + rng() % (out.size() - keep);
        switch (rng() % 7) {
        case 0:
            out[at] = static_cast<uint8_t>(rng());
            break;
        case 1:
            out[at] ^= static_cast<uint8_t>(1 << (rng() % 8));
            break;
        case 2:
            out.resize(at);
            break;
        case 3: {  // a 32-bit field made huge, negative or zero
            static const uint32_t words[] = {0xffffffffu, 0x80000000u, 0x7fffffffu, 0, 0x10000, 0xffff};
            uint32_t              w = words[rng() % 6];
            for (int k = 0; k < 4 && at + k < out.size(); k++)
                out[at + k] = static_cast<uint8_t>(w >> (8 * k));
            break;
        }
        case 4:
            out.insert(out.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
            break;
        case 5: {  // a stretch copied over another
            size_t from = keep + rng() % (out.size() - keep), n = std::min<size_t>(rng() % 64, out.size() - at);
            n = std::min(n, out.size() - from);
            std::memmove(out.data() + at, out.data() + from, n);
            break;
        }
        default:
            out[at] = static_cast<uint8_t>(out[at] + 1 - 2 * static_cast<int>(rng() % 2));
            break;
        }
    }
    return out;
}

#ifdef NV_DEMO_DATA
// The forged demo pack's files whose names end with one of `tails`: of each
// tail the `most` smallest, so that the replay stays quick, plus the largest.
inline std::vector<Bytes> PackSeeds(std::initializer_list<const char *> tails, size_t most)
{
    std::vector<forge::PackEntry> entries;
    std::string                   error;
    if (!forge::ReadPackFile(NV_DEMO_DATA "/base/vemro-0.pak", entries, &error)) {
        fprintf(stderr, "the demo pack: %s (the demo_data target)\n", error.c_str());
        return {};
    }
    std::vector<Bytes> out;
    for (const char *tail : tails) {
        std::vector<const forge::PackEntry *> kind;
        for (const forge::PackEntry &e : entries)
            if (e.name.size() >= strlen(tail) && !e.name.compare(e.name.size() - strlen(tail), strlen(tail), tail))
                kind.push_back(&e);
        std::stable_sort(kind.begin(), kind.end(), [](auto *a, auto *b) { return a->data.size() < b->data.size(); });
        for (size_t i = 0; i < kind.size(); i++)
            if (i < most || i + 1 == kind.size())
                out.push_back(kind[i]->data);
    }
    return out;
}
#endif

// With "--seeds DIR", writes the corpus there and answers how many files it
// wrote; otherwise -1.
inline int WriteSeeds(const char *name, int argc, char **argv, const std::function<std::vector<Bytes>()> &seeds)
{
    if (argc != 3 || strcmp(argv[1], "--seeds"))
        return -1;
    std::vector<Bytes> corpus = seeds();
    std::filesystem::create_directories(argv[2]);
    for (size_t i = 0; i < corpus.size(); i++) {
        std::ofstream out(std::filesystem::path(argv[2]) / ("seed-" + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char *>(corpus[i].data()), static_cast<std::streamsize>(corpus[i].size()));
    }
    printf("%s: %zu seeds in %s\n", name, corpus.size(), argv[2]);
    return static_cast<int>(corpus.size());
}

// The whole replay of a target whose corpus is `seeds()`: with "--seeds DIR"
// the corpus is written there; with files, those are replayed; otherwise the
// corpus, `damaged` damaged copies of each of its files (the first `keep`
// bytes left alone) and the kept crash cases.
inline int ReplayMain(const char *target, int argc, char **argv, const std::function<std::vector<Bytes>()> &seeds,
                      int damaged, size_t keep = 0)
{
    std::string name = std::string(target) + "_replay";
    int         written = WriteSeeds(name.c_str(), argc, argv, seeds);
    if (written >= 0)
        return written ? 0 : 1;
    if (ReplayNamedFiles(name.c_str(), argc, argv))
        return 0;
    std::vector<Bytes> corpus = seeds();
    if (corpus.empty()) {
        fprintf(stderr, "%s: no forged corpus\n", name.c_str());
        return 1;
    }
    int          runs = 0;
    std::mt19937 rng(20000407);
    for (const Bytes &b : corpus) {
        Run(b);
        runs++;
        for (int i = 0; i < damaged; i++, runs++)
            Run(Damaged(b, rng, keep));
    }
    runs += ReplayCases(target);
    ReportInputs(name.c_str(), runs);
    return 0;
}

}  // namespace nvfuzz
