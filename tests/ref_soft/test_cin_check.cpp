// The film check on the forged demo film and on films damaged from it: cut,
// stripped of a stream its header announces, with random start codes, or
// with headers the MPEG library would trust.
#include "ref_soft/ref_soft.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A missing film yields an empty vector rather than an error, so both tests assert the size first.
// The damages below index straight into the film and need a whole one.
Bytes DemoFilm()
{
    std::ifstream in(std::filesystem::path(nvtest::BuildDir()) / "data/base/video/demo.mpg", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The film's units (pack headers, the system header, packets) in order.
struct unit_s {
    size_t  at, size;
    uint8_t code;
};
// Walks by sizes alone and never searches for a start code, so it needs a whole film. A pack
// header is 12 bytes and the end code 4. Other units carry a big-endian length after their first 6
// bytes: 0x01 0x02 gives 6 + 258 = 264.
std::vector<unit_s> Units(const Bytes &f)
{
    std::vector<unit_s> out;
    for (size_t at = 0; at + 4 <= f.size();) {
        uint8_t code = f[at + 3];
        size_t  size = code == 0xBA ? 12 : code == 0xB9 ? 4 : 6 + (size_t(f[at + 4]) << 8 | f[at + 5]);
        out.push_back({at, size, code});
        at += size;
    }
    return out;
}

// Kept units are copied byte for byte and no header is rewritten, so a system header still
// announces a stream whose packets were dropped.
Bytes Without(const Bytes &f, const std::function<bool(uint8_t)> &drop)
{
    Bytes out;
    for (const unit_s &u : Units(f))
        if (!drop(u.code))
            out.insert(out.end(), f.begin() + long(u.at), f.begin() + long(u.at + u.size));
    return out;
}

// The first packet of a stream: where its data begins, after the packet's header.
size_t FirstData(const Bytes &f, uint8_t code)
{
    for (const unit_s &u : Units(f))
        if (u.code == code) {
            // Skips what an MPEG-1 packet may carry before its data: 0xFF stuffing, a two-byte
            // buffer size, then time stamps of 10 or 5 bytes, or a single byte without them. With
            // FF FF 60 20 21 the steps are 2, 2 and 5, so data starts 15 bytes into the packet.
            size_t i = u.at + 6;
            while (f[i] == 0xFF)
                i++;
            if ((f[i] & 0xC0) == 0x40)
                i += 2;
            return i + ((f[i] >> 4) == 3 ? 10 : (f[i] >> 4) == 2 ? 5 : 1);
        }
    // Zero is also the film's first byte, so callers must pass a film that holds the stream.
    return 0;
}

Bytes RandomStartCodes(Bytes f, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < 400; i++) {
        uint8_t code = uint8_t(rng());
        // Braces evaluate left to right and mt19937 is fixed by the standard, so a seed gives the
        // same 3200 bytes on each run.
        Bytes   more = {0, 0, 1, code, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        f.insert(f.end(), more.begin(), more.end());
    }
    return f;
}

struct film_case_s {
    const char                 *what;
    // Takes the film by value, so a damage can edit it freely and the next case starts from the
    // whole film.
    std::function<Bytes(Bytes)> damage;
};

const film_case_s damaged_films[] = {
    {"the first 100 bytes", [](Bytes f) { return Bytes(f.begin(), f.begin() + 100); }},
    {"the first 100 bytes and random start codes",
     [](Bytes f) { return RandomStartCodes(Bytes(f.begin(), f.begin() + 100), 1); }},
    {"the headers and random start codes",
     [](Bytes f) { return RandomStartCodes(Bytes(f.begin(), f.begin() + long(Units(f)[2].at)), 2); }},
    {"the film cut inside its last packet", [](Bytes f) { return Bytes(f.begin(), f.end() - 40); }},
    {"its audio gone though the header announces it",
     [](Bytes f) { return Without(f, [](uint8_t c) { return c >= 0xC0 && c <= 0xDF; }); }},
    {"its video gone though the header announces it",
     [](Bytes f) { return Without(f, [](uint8_t c) { return c >= 0xE0 && c <= 0xEF; }); }},
    {"no system header", [](Bytes f) { return Without(f, [](uint8_t c) { return c == 0xBB; }); }},
    {"an MPEG-2 pack header",
     [](Bytes f) {
         // An MPEG-1 pack header has the bits 0010 here, MPEG-2 has 01; 0x44 begins with 01.
         f[4] = 0x44;
         return f;
     }},
    {"a video stream without its sequence header",
     [](Bytes f) {
         f[FirstData(f, 0xE0) + 3] = 0xB5;
         return f;
     }},
    {"a picture of no width",
     [](Bytes f) {
         size_t at = FirstData(f, 0xE0);
         // The width is 12 bits: this byte and the top half of the next. The mask keeps the lower
         // half, which belongs to the height.
         f[at + 4] = 0;
         f[at + 5] &= 0x0F;
         return f;
     }},
    {"a picture rate that does not exist",
     [](Bytes f) {
         // The low four bits are the rate code. They become 15, while MPEG-1 defines 1 to 8.
         f[FirstData(f, 0xE0) + 7] |= 0x0F;
         return f;
     }},
    {"audio without a frame sync",
     [](Bytes f) {
         f[FirstData(f, 0xC0)] = 0x12;
         return f;
     }},
    {"audio of a free bit rate",
     [](Bytes f) {
         // The top four bits are the bit rate index, where 0 means free.
         f[FirstData(f, 0xC0) + 2] &= 0x0F;
         return f;
     }},
    {"a stuffing run past the packet header",
     [](Bytes f) {
         const unit_s u = Units(f)[2];
         std::fill(f.begin() + long(u.at + 6), f.begin() + long(u.at + 6 + 20), 0xFF);
         return f;
     }},
    {"bytes after the end code",
     [](Bytes f) {
         f.push_back(0x47);
         return f;
     }},
    {"an empty file", [](Bytes) { return Bytes{}; }},
    {"a raw video stream", [](Bytes f) { return Bytes(f.begin() + long(FirstData(f, 0xE0)), f.end()); }},
};

}  // namespace

TEST(FilmCheck, TheForgedDemoFilmPasses)
{
    Bytes film = DemoFilm();
    ASSERT_GT(film.size(), 1000u) << "the demo_data target forges video/demo.mpg";
    // Starts as text so that the null expected below proves a passing check clears the reason.
    const char *why = "unset";
    EXPECT_TRUE(RSW_CheckFilm(film, &why)) << why;
    EXPECT_EQ(why, nullptr);
    EXPECT_TRUE(RSW_CheckFilm(film, nullptr));
}

TEST(FilmCheck, ADamagedFilmIsRefusedWithAReason)
{
    const Bytes film = DemoFilm();
    ASSERT_GT(film.size(), 1000u);
    for (const film_case_s &c : damaged_films) {
        SCOPED_TRACE(c.what);
        Bytes       damaged = c.damage(film);
        // Reset for each film, so a reason left by the previous one cannot satisfy the test.
        const char *why = nullptr;
        EXPECT_FALSE(RSW_CheckFilm(damaged, &why));
        ASSERT_NE(why, nullptr);
        EXPECT_GT(strlen(why), 0u);
    }
}
