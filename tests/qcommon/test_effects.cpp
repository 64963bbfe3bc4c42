// Effect arguments on the wire, and received effect blocks checked against
// the block they are appended to.
#include "net_fixture.h"
#include "qcommon/msg_effects.h"
#include "qcommon/msg_ents.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>

using nvtest::Capture;
using nvtest::Packet;

namespace {

// The net core is started again before each test body. Packets, blocks and effect buffers are
// locals of the tests, so nothing carries over between them through the fixture.
class EffectEncodingTest : public ::testing::Test {
protected:
    void SetUp() override { nvtest::StartNetCore(); }
};

TEST_F(EffectEncodingTest, ArgumentLettersWriteTheirFixedBytes)
{
    // Coordinates travel as 16-bit eighths, low byte first: 1 becomes 8 (08 00), 2 becomes 16 (10
    // 00) and 3 becomes 24 (18 00), the six position bytes of the first case.
    const vec3_t pos = {1, 2, 3};
    const vec3_t up = {0, 0, 1};
    struct Case {
        const char                     *what;
        // The writer takes a variable argument list, so a row wraps its whole call. In the "?b"
        // row the unknown letter must leave the 9 in the list, or b would fetch an argument that
        // was not passed.
        std::function<void(msgbuf_s *)> write;
        std::vector<byte>               bytes;
    } cases[] = {
        {"byte and position",
         [&](msgbuf_s *m) { ParseEffectToSizeBufArgs(m, "bv", 7, pos); },
         {0x07, 0x08, 0x00, 0x10, 0x00, 0x18, 0x00}},
        {"float taken as a double",
         [](msgbuf_s *m) { ParseEffectToSizeBufArgs(m, "f", 0.5); },
         {0x00, 0x00, 0x00, 0x3f}},
        {"short and long",
         [](msgbuf_s *m) { ParseEffectToSizeBufArgs(m, "si", 0x1234, 0x01020304); },
         {0x34, 0x12, 0x04, 0x03, 0x02, 0x01}},
        {"unknown letters take nothing", [](msgbuf_s *m) { ParseEffectToSizeBufArgs(m, "?b", 9); }, {0x09}},
        {"direction is one byte", [&](msgbuf_s *m) { ParseEffectToSizeBufArgs(m, "d", up); }, {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Packet p(64);
        c.write(&p.buf);
        EXPECT_EQ(p.Bytes(), c.bytes);
    }
}

// Turns plain arguments into the va_list that MSG_ReadEffectArgs takes. The caller must pass one
// pointer per letter, in the same order and of the matching type; the compiler does not check
// this.
int ReadBack(msgbuf_s *m, const char *format, ...)
{
    va_list out;
    va_start(out, format);
    int n = MSG_ReadEffectArgs(m, format, out);
    va_end(out);
    return n;
}

TEST_F(EffectEncodingTest, WhatTheWriterPutsTheReaderGetsBack)
{
    // These are multiples of one eighth, so the trip loses nothing: 250.5 travels as 2004 and -100
    // as -800. A coordinate such as 0.1 would come back changed.
    const vec3_t pos = {-100, 250.5f, 8};
    Packet       p(64);
    ParseEffectToSizeBufArgs(&p.buf, "bsifp", 200, -5, 123456, 2.25, pos);
    MSG_BeginReading(&p.buf);

    byte   b = 0;
    short  s = 0;
    int    i = 0;
    float  f = 0;
    vec3_t v;
    EXPECT_EQ(ReadBack(&p.buf, "bsifp", &b, &s, &i, &f, v), 5);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(s, -5);
    EXPECT_EQ(i, 123456);
    EXPECT_FLOAT_EQ(f, 2.25f);
    EXPECT_FLOAT_EQ(v[0], -100);
    EXPECT_FLOAT_EQ(v[1], 250.5f);
    EXPECT_FLOAT_EQ(v[2], 8);

    // Rewinds so the same bytes are read under another format. The result is 0, not 1, although b
    // comes first and its byte is there: a bad letter gives no partial count.
    MSG_BeginReading(&p.buf);
    EXPECT_EQ(ReadBack(&p.buf, "bq", &b), 0);  // stops at a letter outside the table
}

TEST_F(EffectEncodingTest, BlocksFromSeveralSnapshotsPileUpInOrder)
{
    std::array<byte, ENTITY_FX_BUF_BLOCK_SIZE> block{};
    effects_buffer_s                           fx{block.data(), 0, 0, 0};

    Packet p(64);
    // A block is an effect count, a length and that many bytes: here 2 effects in 3 bytes, then 1
    // effect in 1 byte. The second read continues in the message and appends to the buffer, so the
    // totals are 2 + 1 = 3 effects and 3 + 1 = 4 bytes.
    p.Set({2, 3, 'a', 'b', 'c', 1, 1, 'd'});
    MSG_ReadEffects(&p.buf, &fx);
    MSG_ReadEffects(&p.buf, &fx);
    EXPECT_EQ(fx.count, 3);
    EXPECT_EQ(fx.size, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(block.data()), 4), "abcd");

    short s = 0;
    fx.position = 1;
    block[1] = 0x34;
    block[2] = 0x12;
    EXPECT_EQ(FX_ReadBufferArgs(&fx, "s", &s), 1);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(fx.position, 3);  // the buffer's read position moved on
}

TEST_F(EffectEncodingTest, ALongBufferTravelsWithASixteenBitLength)
{
    std::array<byte, 300> data{};
    data[299] = 0x5a;
    effects_buffer_s out{data.data(), 300, 300, 3};
    Packet           p(400);
    MSG_WriteEffects(&p.buf, &out);
    std::vector<byte> bytes = p.Bytes();
    // One count byte, two length bytes and 300 bytes of data make 303. The top bit of the count
    // byte marks the wider length, so 3 effects give 0x80 | 3 = 0x83, and 300 goes out as 2c 01.
    ASSERT_EQ(bytes.size(), 303u);
    EXPECT_EQ(bytes[0], 0x83);
    EXPECT_EQ(bytes[1] | bytes[2] << 8, 300);

    std::array<byte, 512> block{};
    effects_buffer_s      in{block.data(), 0, 0, 0};
    MSG_BeginReading(&p.buf);
    // The size is passed because 300 bytes exceed the limit used without it; the next test has
    // even 100 + 100 bytes refused under that limit.
    MSG_ReadEffects(&p.buf, &in, static_cast<int>(block.size()));
    EXPECT_EQ(in.count, 3);
    EXPECT_EQ(in.size, 300);
    EXPECT_EQ(block[299], 0x5a);
}

TEST_F(EffectEncodingTest, BadBlocksDropTheConnectionBeforeAByteIsCopied)
{
    struct Case {
        const char       *what;
        // The two "do not fit" rows also promise more bytes than the message has, so they fix the
        // order of the checks: room in the block first, then the message. The sixteen-bit length
        // there is 0x7fff, 32767 bytes.
        std::vector<byte> bytes;
        int               already;  // bytes the buffer holds before
        const char       *message;
    } cases[] = {
        {"effects with no bytes", {1, 0}, 0, "bufSize not > 0"},
        {"more than the block holds", {1, 100, 1}, 100, "do not fit"},
        {"a sixteen-bit length past the block", {0x81, 0xff, 0x7f}, 0, "do not fit"},
        {"a length past the message", {1, 10, 1, 2}, 0, "cut short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The 16 spare bytes keep a short overrun inside the array, where the guard value reveals
        // it.
        std::array<byte, ENTITY_FX_BUF_BLOCK_SIZE + 16> block{};
        block[ENTITY_FX_BUF_BLOCK_SIZE] = 0xee;  // a guard past the block
        effects_buffer_s fx{block.data(), c.already, 0, 1};
        Packet           p(64);
        p.Set(c.bytes);
        Capture cap;
        EXPECT_THROW(MSG_ReadEffects(&p.buf, &fx), abortframe_s);
        EXPECT_NE(cap.Text().find(c.message), std::string::npos) << cap.Text();
        EXPECT_EQ(fx.size, c.already);
        EXPECT_EQ(block[ENTITY_FX_BUF_BLOCK_SIZE], 0xee);
    }
}

TEST_F(EffectEncodingTest, AZeroCountBlockReadsNothingMore)
{
    std::array<byte, ENTITY_FX_BUF_BLOCK_SIZE> block{};
    effects_buffer_s                           fx{block.data(), 0, 0, 0};
    Packet                                     p(16);
    // A count of 0 has no length byte after it. Were 42 taken as a length, whatever follows in the
    // message would be misread.
    p.Set({0, 42});
    MSG_ReadEffects(&p.buf, &fx);
    EXPECT_EQ(fx.count, 0);
    EXPECT_EQ(MSG_ReadByte(&p.buf), 42);
}

}  // namespace

namespace {

// Writes one argument of a letter, as the game's writers pass it.
void WriteOne(msgbuf_s *m, char letter)
{
    const vec3_t v = {1, 0, 0};
    // The letter decides the C type to pass: an int for b, s and i, a double for f, a vector for
    // the rest. The vector has unit length, so it also serves as a direction.
    if (strchr("bsi", letter))
        ParseEffectToSizeBufArgs(m, std::string(1, letter).c_str(), 1);
    else if (letter == 'f')
        ParseEffectToSizeBufArgs(m, "f", 1.0);
    else
        ParseEffectToSizeBufArgs(m, std::string(1, letter).c_str(), v);
}

}  // namespace

TEST_F(EffectEncodingTest, EveryEffectIdIsMeasuredAsItsWriterWritesIt)
{
    for (char letter : std::string("bsifpvdutx")) {
        SCOPED_TRACE(std::string("letter ") + letter);
        Packet p(64);
        WriteOne(&p.buf, letter);
        const char format[2] = {letter, 0};
        p.buf.read_pos = 0;
        EXPECT_EQ(MSG_SkipEffectArgs(&p.buf, format), 1);
        // Skipping must stop exactly where writing stopped; one byte off would shift everything
        // read after the effect.
        EXPECT_EQ(p.buf.read_pos, p.buf.cur_size);
    }
    for (int id = 0; id < NUM_EFFECT_TYPES; id++) {
        SCOPED_TRACE("effect " + std::to_string(id));
        const char *format = MSG_EffectFormat(id);
        ASSERT_NE(format, nullptr);
        // Nothing is written to this packet, because just the number of accepted letters is
        // compared here, not the bytes they cover.
        Packet p(64);
        EXPECT_EQ(MSG_SkipEffectArgs(&p.buf, format), static_cast<int>(strlen(format))) << "a letter outside the table";
    }
    EXPECT_EQ(MSG_EffectFormat(-1), nullptr);
    EXPECT_EQ(MSG_EffectFormat(NUM_EFFECT_TYPES), nullptr);
    // the player's and the damage code's own effects, as they write them
    const std::pair<int, const char *> written[] = {{0, "s"},    {10, ""},   {49, "bd"},
                                                    {51, "sbv"}, {82, "db"}, {91, "bbb"}};
    for (const auto &[id, format] : written)
        EXPECT_STREQ(MSG_EffectFormat(id), format) << "effect " << id;
}
