// Whole-file reading and writing.
#include "bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace forge {

// Loads a whole file into a byte buffer and saves a buffer or text as a whole file, returning
// false with a message through `error` on failure. The text form copies its characters into Bytes
// and goes through the byte form, so both share the write-then-rename steps.
bool ReadFile(const std::string &path, Bytes &out, std::string *error)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        SetError(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    out.clear();
    uint8_t buf[65536];
    size_t  n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on a failure, so ferror tells them apart, and must be
    // asked before fclose. After a failed read `out` keeps the bytes read so far.
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) {
        SetError(error, "cannot read " + path);
        return false;
    }
    return true;
}

bool WriteFile(const std::string &path, const Bytes &data, std::string *error)
{
    std::error_code       ec;
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    // Write beside the target and rename, so that a failed write never
    // leaves a half-written file under the real name.
    std::string tmp = path + ".tmp";
    FILE       *f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        SetError(error, "cannot create " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that it runs even after a short write; it also flushes, so a full
    // disk may only show here.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        SetError(error, "cannot write " + path);
    }
    return ok;
}

bool WriteFile(const std::string &path, std::string_view text, std::string *error)
{
    return WriteFile(path, Bytes(text.begin(), text.end()), error);
}

}  // namespace forge
