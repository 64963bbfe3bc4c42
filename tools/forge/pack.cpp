// Pack files: "PACK", the directory offset and length, the file data, then
// one entry per file (name, position, length); the layout is in qcommon/qfiles.h.
#include "bytes.h"

#include <algorithm>
#include <filesystem>

namespace forge {

namespace {

constexpr size_t kHeaderSize = PACK_HEADER_SIZE;
// Build and ReadPack both count the directory in this unit, so it must equal the name field plus
// two 32-bit numbers.
constexpr size_t kEntrySize = PACK_ENTRY_SIZE;

// Changes ASCII letters only, whatever the locale. The result serves for comparing names; entries
// keep the spelling they were given.
std::string Lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

// Returns the reason a name is refused, or an empty string when it is acceptable. The empty-name
// test has to come first, since front() and back() need at least one character.
std::string CheckPackName(const std::string &name)
{
    if (name.empty())
        return "empty name";
    if (name.size() > size_t(kPackNameLength))
        return "name longer than " + std::to_string(kPackNameLength) + " characters";
    if (name.front() == '/')
        return "absolute path";
    if (name.back() == '/')
        return "name ends in /";
    // Reading the bytes as unsigned keeps those above 127 from turning negative and being refused
    // as control characters.
    for (unsigned char c : name) {
        if (c < 32 || c == 127)
            return "control character in name";
        if (c == '\\')
            return "backslash in name (use /)";
    }
    // The file system looks names up with trailing blanks removed.
    if (name.back() == ' ')
        return "name ends in a blank";
    // Checks each part between slashes. "a/../b" yields "a" and then "..", which is refused;
    // "a//b" fails on its empty middle part.
    size_t start = 0;
    while (start <= name.size()) {
        size_t      end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty())
            return "empty path component";
        if (part == "." || part == "..")
            return "relative path component";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// All checks run before the entry is stored, so a refused file leaves the pack as it was.
bool PackWriter::Add(const std::string &name, Bytes data, std::string *error)
{
    std::string why = CheckPackName(name);
    if (!why.empty()) {
        SetError(error, "pack entry \"" + name + "\": " + why);
        return false;
    }
    std::string key = Lower(name);
    // Names differing only in case count as duplicates: "Maps/A" clashes with "maps/a". Each call
    // scans all the entries.
    for (auto &e : entries_)
        if (Lower(e.name) == key) {
            SetError(error, "pack entry \"" + name + "\" is already in the pack");
            return false;
        }
    if (entries_.size() >= size_t(kPackMaxFiles)) {
        SetError(error, "a pack holds at most " + std::to_string(kPackMaxFiles) + " files");
        return false;
    }
    entries_.push_back({name, std::move(data)});
    return true;
}

bool PackWriter::AddText(const std::string &name, std::string_view text, std::string *error)
{
    return Add(name, Bytes(text.begin(), text.end()), error);
}

// Stops at the first file that fails, but files added before it stay in the pack.
bool PackWriter::AddFolder(const std::string &folder, std::string *error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        SetError(error, folder + " is not a folder");
        return false;
    }
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Names are stored relative to the folder and with forward slashes, as CheckPackName
        // refuses backslashes.
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec) {
        SetError(error, "cannot list " + folder + ": " + ec.message());
        return false;
    }
    // Directory iteration has no fixed order; sorting makes the same set of files give the same
    // pack layout.
    std::sort(names.begin(), names.end());
    for (auto &n : names) {
        Bytes data;
        if (!ReadFile((fs::path(folder) / n).string(), data, error))
            return false;
        if (!Add(n, std::move(data), error))
            return false;
    }
    return true;
}

bool PackWriter::Build(Bytes &out, std::string *error) const
{
    // The sum is kept in 64 bits so that it cannot wrap before the limit is tested. The limit also
    // makes the 32-bit casts below lossless, and a refusal here leaves out untouched.
    uint64_t total = kHeaderSize + entries_.size() * kEntrySize;
    for (auto &e : entries_)
        total += e.data.size();
    if (total > 0x7FFFFFFF) {
        SetError(error, "pack larger than 2 GiB");
        return false;
    }
    out.clear();
    out.reserve(size_t(total));
    ByteWriter w(out);
    w.Tag(PACK_IDENT);
    w.U32(0);  // directory offset, patched below
    w.U32(uint32_t(entries_.size() * kEntrySize));
    // Each position is noted as the data is written, because the directory comes after it. With
    // files of 10 and 5 bytes behind the 12-byte header, the positions are 12 and 22 and the
    // directory starts at 27.
    std::vector<uint32_t> positions;
    for (auto &e : entries_) {
        positions.push_back(uint32_t(w.Size()));
        w.Raw(e.data.data(), e.data.size());
    }
    // Byte 4 is the offset field, just after the four-byte tag.
    w.PatchU32(4, uint32_t(w.Size()));
    for (size_t i = 0; i < entries_.size(); i++) {
        w.Fixed(entries_[i].name, kPackNameLength);
        w.U32(positions[i]);
        w.U32(uint32_t(entries_[i].data.size()));
    }
    return true;
}

bool PackWriter::Write(const std::string &path, std::string *error) const
{
    Bytes image;
    // The whole image is built in memory first, and a failed Build means WriteFile is never
    // called.
    return Build(image, error) && WriteFile(path, image, error);
}

// On failure out is left empty, never partly filled. A directory of length zero is valid and gives
// no entries.
bool ReadPack(const Bytes &image, std::vector<PackEntry> &out, std::string *error)
{
    out.clear();
    ByteReader r(image);
    if (!r.Tag(PACK_IDENT)) {
        SetError(error, "not a pack file (no PACK identification)");
        return false;
    }
    uint32_t dir_offset = r.U32();
    uint32_t dir_length = r.U32();
    if (!r.Ok()) {
        SetError(error, "pack header cut short");
        return false;
    }
    if (dir_length % kEntrySize) {
        SetError(error, "pack directory length is not a whole number of entries");
        return false;
    }
    uint32_t count = dir_length / kEntrySize;
    if (count > uint32_t(kPackMaxFiles)) {
        SetError(error, "pack has " + std::to_string(count) + " files (at most " + std::to_string(kPackMaxFiles) + ")");
        return false;
    }
    // Comparing by subtraction avoids a 32-bit wrap in offset plus length, and the first test
    // keeps the subtraction from going below zero. With 100 bytes and offset 90, a length of 64 is
    // refused because only 10 remain.
    if (dir_offset > image.size() || image.size() - dir_offset < dir_length) {
        SetError(error, "pack directory lies outside the file");
        return false;
    }
    r.Seek(dir_offset);
    for (uint32_t i = 0; i < count; i++) {
        PackEntry e;
        e.name = r.Fixed(kPackNameLength);
        uint32_t pos = r.U32();
        uint32_t len = r.U32();
        if (pos > image.size() || image.size() - pos < len) {
            SetError(error, "pack entry \"" + e.name + "\" lies outside the file");
            out.clear();
            return false;
        }
        // The data is copied straight from the image, so the reader stays in the directory, ready
        // for the next entry.
        e.data.assign(image.begin() + pos, image.begin() + pos + len);
        out.push_back(std::move(e));
    }
    return true;
}

bool ReadPackFile(const std::string &path, std::vector<PackEntry> &out, std::string *error)
{
    Bytes image;
    if (!ReadFile(path, image, error))
        return false;
    if (!ReadPack(image, out, error)) {
        // The caller may pass null for error, so it is tested before the path is put in front of
        // ReadPack's message.
        if (error)
            *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace forge
