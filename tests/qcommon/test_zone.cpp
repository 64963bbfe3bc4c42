// Zone blocks, the hunk, the argument list and the checksums.
#include "qcommon/common.h"
#include "qcommon/zone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Zone, CountsAndTags)
{
    // Z_Init comes first so that z_count and z_bytes start from a known state; the figures below
    // are totals for the whole zone, not for this test's blocks alone.
    Z_Init();
    void *a = Z_Malloc(0);
    void *b = Z_Malloc(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(z_count, 2);
    // A request for zero bytes still yields a distinct block and is charged 144 bytes of overhead,
    // so two of them make 288.
    EXPECT_EQ(z_bytes, 288);

    auto *c = static_cast<unsigned char *>(Z_TagMalloc(100, TAG_LEVEL));
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(c[i], 0);
    Z_TagMalloc(10, TAG_LEVEL);
    Z_TagMalloc(10, TAG_GAME);
    EXPECT_EQ(z_count, 5);
    Z_FreeTags(TAG_LEVEL);
    EXPECT_EQ(z_count, 3);
    Z_Free(a);
    Z_Free(b);
    EXPECT_EQ(z_count, 1);
    // Only the TAG_GAME block is left: its 10 requested bytes plus 144 of overhead, with no
    // rounding of the request.
    EXPECT_EQ(z_bytes, 10 + 144);

    char *s = CopyString("copy me");
    EXPECT_STREQ(s, "copy me");
    Z_Free(s);
}

TEST(Zone, BadMagicIsFatal)
{
    // The statement runs in a child process, so the damaged block and the exit never reach the
    // other tests.
    EXPECT_EXIT(
        {
            Z_Init();
            auto *p = static_cast<unsigned char *>(Z_Malloc(8));
            p[-16] ^= 0xff;  // the header's magic
            Z_Free(p);
        },
        ::testing::ExitedWithCode(1), "Z_Free: bad magic");
}

TEST(Zone, MemSearch)
{
    const byte data[] = {1, 2, 3, 2};
    EXPECT_EQ(memsearch(data, 4, 2), 1);
    EXPECT_EQ(memsearch(data, 4, 9), -1);
    // A length of zero gives the same -1 as a value that is absent; otherwise the result is the
    // index of the first match, 1 rather than 3 above.
    EXPECT_EQ(memsearch(data, 0, 1), -1);
}

TEST(Hunk, AllocRoundsAndShrinks)
{
    byte *base = static_cast<byte *>(Hunk_Begin(1 << 20));
    byte *a = static_cast<byte *>(Hunk_Alloc(1));
    byte *b = static_cast<byte *>(Hunk_Alloc(40));
    EXPECT_EQ(a, base);
    // Requests round up to multiples of 32: 1 byte takes 32 and 40 bytes take 64, which gives the
    // total of 96 below.
    EXPECT_EQ(b - a, 32);
    // Offset 63 is the last byte of the second block after rounding, so the padding must be
    // writable too.
    b[63] = 7;
    EXPECT_EQ(Hunk_End(), 96);
    int32_t len;
    memcpy(&len, base - 4, 4);
    // The word in front of the base counts itself: 96 bytes handed out plus 4.
    EXPECT_EQ(len, 100);
    Hunk_Free(base);

    base = static_cast<byte *>(Hunk_Begin(4096));
    EXPECT_EQ(Hunk_End(), 0);
    Hunk_Free(base);
    Hunk_Free(nullptr);
}

TEST(Hunk, OverflowIsFatal)
{
    EXPECT_EXIT(
        {
            Hunk_Begin(100);
            Hunk_Alloc(64);
            Hunk_Alloc(64);
        },
        ::testing::ExitedWithCode(1), "Hunk_Alloc overflow");
}

TEST(Args, LimitsAndLookups)
{
    // An argument of 127 characters is the longest one kept; at 128 it is replaced by an empty
    // string.
    std::string ok(127, 'a'), toolong(128, 'b');
    char       *argv[] = {const_cast<char *>("prog"), ok.data(), toolong.data(), nullptr, const_cast<char *>("-x")};
    COM_InitArgv(5, argv);
    EXPECT_EQ(COM_Argc(), 5);
    EXPECT_EQ(std::string(COM_Argv(1)), ok);
    EXPECT_STREQ(COM_Argv(2), "");
    EXPECT_STREQ(COM_Argv(3), "");
    EXPECT_STREQ(COM_Argv(-1), "");
    EXPECT_STREQ(COM_Argv(50), "");
    // The result is the argument's index, and 0 means not found.
    EXPECT_EQ(COM_CheckParm("-x"), 4);
    EXPECT_EQ(COM_CheckParm("-X"), 0);
    EXPECT_EQ(COM_CheckParm("prog"), 0);  // the program name is not searched
    COM_ClearArgv(4);
    EXPECT_EQ(COM_CheckParm("-x"), 0);
    COM_AddParm("added");
    // Clearing argument 4 empties its place without lowering the count, so the new one lands at
    // index 5.
    EXPECT_EQ(COM_CheckParm("added"), 5);
}

TEST(Args, TooManyIsFatal)
{
    EXPECT_EXIT(
        {
            std::vector<char *> argv(51, const_cast<char *>("a"));
            COM_InitArgv(51, argv.data());
        },
        ::testing::ExitedWithCode(1), "argc > MAX_NUM_ARGVS");
    // Fifty arguments fill the table without failing, so the exit must come from the one added
    // after them. The pattern is a regular expression, hence the escaped parenthesis.
    EXPECT_EXIT(
        {
            std::vector<char *> argv(50, const_cast<char *>("a"));
            COM_InitArgv(50, argv.data());
            COM_AddParm("b");
        },
        ::testing::ExitedWithCode(1), "COM_AddParm: MAX_NUM\\)ARGS");
}

std::string Hex(const uint32_t d[4])
{
    std::string s;
    char        b[3];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            // Each word is printed from its low byte up, the order in which MD4 stores its digest:
            // 0xe0cfd631 gives 31d6cfe0.
            snprintf(b, sizeof(b), "%02x", (d[i] >> (8 * j)) & 0xff);
            s += b;
        }
    return s;
}

TEST(Checksum, Md4Vectors)
{
    struct Case {
        std::string in, digest;
    };
    // The last input has 80 characters, more than one 64-byte MD4 block, so the digest must carry
    // over from one block to the next.
    const Case cases[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (const auto &c : cases) {
        uint32_t d[4];
        Com_MD4(c.in.data(), static_cast<int>(c.in.size()), d);
        EXPECT_EQ(Hex(d), c.digest) << c.in;
    }
}

TEST(Checksum, SequenceCheckByteDependsOnDataAndSequence)
{
    byte packet[100];
    for (int i = 0; i < 100; i++)
        packet[i] = static_cast<byte>(i * 7);
    byte a = COM_BlockSequenceCheckByte(packet, 100, 1234);
    EXPECT_EQ(a, COM_BlockSequenceCheckByte(packet, 100, 1234));
    // only the first 60 bytes count
    packet[80] ^= 1;
    EXPECT_EQ(a, COM_BlockSequenceCheckByte(packet, 100, 1234));
    int differ = 0;
    for (int seq = 0; seq < 64; seq++)
        differ += COM_BlockSequenceCheckByte(packet, 100, seq) != COM_BlockSequenceCheckByte(packet, 100, seq + 1);
    // Two neighbouring sequence numbers may give the same byte by chance, so only more than 48 of
    // the 64 pairs have to differ.
    EXPECT_GT(differ, 48);
    COM_BlockSequenceCheckByte(packet, 0, -5);  // negative sequences stay inside the table
}

}  // namespace
