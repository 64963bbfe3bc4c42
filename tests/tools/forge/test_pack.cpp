// Pack files: layout, round trip, names the format or the file system
// cannot take, and damaged packs.
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads four bytes, lowest first, so 2C 01 00 00 gives 300. The caller must ensure that at + 3 is
// inside the buffer, as nothing here checks it.
uint32_t Le32(const forge::Bytes &b, size_t at)
{
    // Each byte is widened to unsigned before its shift; a plain int would overflow when a byte of
    // 0x80 or more moves up 24 bits.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(Pack, RoundTripAndLayout)
{
    forge::PackWriter w;
    std::string       long_name(52, 'a');
    long_name += ".txt";  // exactly fills the 56-byte field
    forge::Bytes binary;
    // 7 shares no factor with 256, so the first 256 steps give every byte value once, zero
    // included; a writer or reader that stopped at a zero byte would fail the comparison.
    for (int i = 0; i < 300; i++)
        binary.push_back(uint8_t(i * 7));
    ASSERT_TRUE(w.AddText("default.cfg", "exec autoexec.cfg\n"));
    ASSERT_TRUE(w.Add("maps/room.bsp", binary));
    ASSERT_TRUE(w.Add("empty.dat", {}));
    ASSERT_TRUE(w.Add(long_name, {1, 2, 3}));
    forge::Bytes image;
    ASSERT_TRUE(w.Build(image));

    ASSERT_EQ(std::memcmp(image.data(), "PACK", 4), 0);
    // The header holds the directory's position at byte 4 and its length in bytes at 8. Four files
    // at 64 bytes each make 256, and the directory must end the image exactly.
    uint32_t dir = Le32(image, 4), len = Le32(image, 8);
    EXPECT_EQ(len, 4u * 64);
    EXPECT_EQ(dir + len, image.size());
    // Second entry: name, then position and length of its data.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&image[dir + 64])), "maps/room.bsp");
    // A 64-byte entry is a 56-byte name, then the data's position at 56 and its length at 60.
    uint32_t pos = Le32(image, dir + 64 + 56);
    EXPECT_EQ(Le32(image, dir + 64 + 60), 300u);
    EXPECT_EQ(forge::Bytes(image.begin() + pos, image.begin() + pos + 300), binary);
    // A name that fills its field has no terminator.
    EXPECT_EQ(image[dir + 3 * 64 + 55], 't');

    std::vector<forge::PackEntry> back;
    std::string                   error;
    ASSERT_TRUE(forge::ReadPack(image, back, &error)) << error;
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].name, "default.cfg");
    EXPECT_EQ(std::string(back[0].data.begin(), back[0].data.end()), "exec autoexec.cfg\n");
    EXPECT_EQ(back[1].data, binary);
    EXPECT_TRUE(back[2].data.empty());
    EXPECT_EQ(back[3].name, long_name);
    EXPECT_EQ(back[3].data, (forge::Bytes{1, 2, 3}));
}

TEST(Pack, RefusesNamesItCannotHold)
{
    struct Case {
        std::string name;
        const char *why;
    };
    const Case cases[] = {
        {"", "empty"},
        {std::string(57, 'x'), "longer than 56"},
        {"/etc/passwd", "absolute"},
        {"maps/../../x", "relative path component"},
        {"./x", "relative path component"},
        {"maps\\room.bsp", "backslash"},
        {"maps//room.bsp", "empty path component"},
        {"maps/", "ends in /"},
        {"name ", "blank"},
        {std::string("a\nb"), "control"},
    };
    // A new writer for each name keeps one case from influencing the next.
    for (auto &c : cases) {
        forge::PackWriter w;
        std::string       error;
        EXPECT_FALSE(w.Add(c.name, {1}, &error)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // Names match without regard to case in the game, so these clash.
    forge::PackWriter w;
    std::string       error;
    ASSERT_TRUE(w.Add("Sound/Door.wav", {1}));
    EXPECT_FALSE(w.Add("sound/door.WAV", {2}, &error));
    EXPECT_NE(error.find("already"), std::string::npos);
}

TEST(Pack, HoldsAtMost6144Files)
{
    forge::PackWriter w;
    for (int i = 0; i < forge::kPackMaxFiles; i++)
        ASSERT_TRUE(w.Add("f" + std::to_string(i), {}));
    std::string error;
    EXPECT_FALSE(w.Add("one-more", {}, &error));
    // The refused file must leave the writer usable, with the 6144 accepted ones still in it.
    forge::Bytes image;
    ASSERT_TRUE(w.Build(image));
    std::vector<forge::PackEntry> back;
    ASSERT_TRUE(forge::ReadPack(image, back, &error)) << error;
    EXPECT_EQ(back.size(), 6144u);
}

TEST(Pack, ReaderRefusesDamagedPacks)
{
    forge::PackWriter w;
    ASSERT_TRUE(w.AddText("a.txt", "hello"));
    forge::Bytes good;
    ASSERT_TRUE(w.Build(good));

    // Copies the good pack and overwrites four bytes at the given offset, lowest first, so each
    // case carries a single damaged field.
    auto patch = [&](size_t at, uint32_t v) {
        forge::Bytes b = good;
        for (int i = 0; i < 4; i++)
            b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    uint32_t dir = Le32(good, 4);
    struct Case {
        const char  *what;
        forge::Bytes image;
        const char  *why;
    };
    forge::Bytes bad_id = good;
    bad_id[0] = 'Q';
    // The 6145-file directory would also overrun this small image, yet the error must give the
    // count. An entry starting two bytes before the end overruns because its data is five bytes
    // long. The length 0xFFFFFFF0 would wrap to a small end if added in 32 bits to a position of
    // 16 or more.
    const Case cases[] = {
        {"bad identification", bad_id, "PACK"},
        {"cut header", forge::Bytes(good.begin(), good.begin() + 6), "short"},
        {"directory past the end", patch(4, uint32_t(good.size())), "outside"},
        {"odd directory length", patch(8, 65), "whole number"},
        {"too many files", patch(8, 6145 * 64), "6145"},
        {"entry past the end", patch(dir + 56, uint32_t(good.size() - 2)), "outside"},
        {"entry length past the end", patch(dir + 60, 0xFFFFFFF0u), "outside"},
    };
    for (auto &c : cases) {
        std::vector<forge::PackEntry> out;
        std::string                   error;
        EXPECT_FALSE(forge::ReadPack(c.image, out, &error)) << c.what;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
        // A failed read must hand back no entries, even when the directory itself was sound and
        // only an entry was bad.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

}  // namespace
