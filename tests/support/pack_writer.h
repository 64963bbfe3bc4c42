// Writes pack files for the tests, field by field, including damaged ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace nvtest {

struct PackEntry {
    std::string            name;  // written zero-padded into 56 bytes (cut at 56)
    std::string            data;
    std::optional<int64_t> pos;  // overrides of the directory fields
    std::optional<int64_t> len;
};

inline void PutLE32(std::string &out, int64_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++)
        out += static_cast<char>((u >> (8 * i)) & 0xff);
}

// The bytes of a pack: header, the entries' data, then the directory.
inline std::string PackBytes(const std::vector<PackEntry> &entries, const std::string &ident = "PACK")
{
    std::string data, dir;
    for (const auto &e : entries) {
        int64_t pos = 12 + static_cast<int64_t>(data.size());
        data += e.data;
        std::string name = e.name.substr(0, 56);
        name.resize(56, '\0');
        dir += name;
        PutLE32(dir, e.pos.value_or(pos));
        PutLE32(dir, e.len.value_or(static_cast<int64_t>(e.data.size())));
    }
    std::string out = ident.substr(0, 4);
    out.resize(4, '\0');
    PutLE32(out, 12 + static_cast<int64_t>(data.size()));
    PutLE32(out, static_cast<int64_t>(dir.size()));
    return out + data + dir;
}

inline void WritePack(const std::filesystem::path &p, const std::vector<PackEntry> &entries)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << PackBytes(entries);
}

}  // namespace nvtest
