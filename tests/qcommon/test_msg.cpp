// Message buffers, the primitive encodings and reading past the end.
#include "net_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using nvtest::Capture;
using nvtest::Packet;

namespace {

// Writes values into message buffers, compares the raw bytes, then reads them back and compares
// the values. The bytes matter as much as the round trip, because both ends of a connection must
// agree on them. A buffer keeps a write size and a separate read position; reading past the end
// returns a mark, usually -1, and still moves the position on, so a caller can find a short
// message by comparing the two. Writing past the end either empties the buffer and sets a flag or
// ends the program, depending on allow_overflow. The fixture starts the net core before each test.
class MsgTest : public ::testing::Test {
protected:
    void SetUp() override { nvtest::StartNetCore(); }
};

// ---------------------------------------------------------------------------
// Buffers

TEST_F(MsgTest, PrintJoinsTextsIntoOneString)
{
    Packet p(16);
    SZ_Print(&p.buf, "ab");
    // The second text overwrites the zero that ended the first, so one string with one terminator
    // remains.
    SZ_Print(&p.buf, "cd");
    EXPECT_EQ(p.Bytes(), (std::vector<byte>{'a', 'b', 'c', 'd', 0}));

    // after raw bytes that do not end in a zero the text is simply appended
    MSG_WriteByte(&p.buf, 'x');
    SZ_Print(&p.buf, "y");
    // The last byte was x, not a zero, so nothing is overwritten; the zero before x stays and two
    // strings result.
    EXPECT_EQ(p.Bytes(), (std::vector<byte>{'a', 'b', 'c', 'd', 0, 'x', 'y', 0}));
}

TEST_F(MsgTest, AllowedOverflowKeepsOnlyTheNewData)
{
    Capture cap;
    Packet  p(10);
    p.buf.allow_overflow = true;
    SZ_Write(&p.buf, "12345678", 8);
    // 8 + 4 bytes do not fit into 10, so the buffer is emptied first and the earlier eight bytes
    // are lost as a whole.
    SZ_Write(&p.buf, "abcd", 4);
    EXPECT_TRUE(p.buf.overflowed);
    EXPECT_EQ(p.Bytes(), (std::vector<byte>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(cap.Text(), "SZ_GetSpace: overflow\n");

    SZ_Clear(&p.buf);
    // Clearing resets the flag as well as the size; otherwise the next message would still look
    // overflowed.
    EXPECT_FALSE(p.buf.overflowed);
    EXPECT_EQ(p.buf.cur_size, 0);
}

TEST_F(MsgTest, PrintThatOverflowsStartsAfreshInsideTheBuffer)
{
    // storage with guard bytes on both sides of a 6-byte buffer
    byte storage[10];
    memset(storage, 0xee, sizeof(storage));
    msgbuf_s buf;
    // The buffer covers storage[2] to storage[7], which leaves two guard bytes on either side.
    SZ_Init(&buf, storage + 2, 6);
    buf.allow_overflow = true;
    SZ_Print(&buf, "abc");
    // Alone the text needs 5 bytes and fits. Joining replaces the byte before the write position,
    // and once the buffer has been emptied that byte would be storage[1], outside the buffer.
    SZ_Print(&buf, "defg");  // joined it would need 8 bytes
    EXPECT_TRUE(buf.overflowed);
    EXPECT_EQ(buf.cur_size, 5);
    EXPECT_STREQ(reinterpret_cast<char *>(buf.data), "defg");
    EXPECT_EQ(storage[0], 0xee);
    EXPECT_EQ(storage[1], 0xee);
    EXPECT_EQ(storage[9], 0xee);
}

TEST_F(MsgTest, OverflowWithoutPermissionNamesTheWriter)
{
    // EXPECT_EXIT runs the block in a child process, as the error ends the program with code 1.
    // The long fills all 4 bytes, so the single byte after it overflows, and the message names the
    // place set last.
    EXPECT_EXIT(
        {
            byte     data[4];
            msgbuf_s buf;
            SZ_Init(&buf, data, sizeof(data));
            SZ_SETPLACE("server/sv_ents", 1164);
            MSG_WriteLong(&buf, 1);
            MSG_WriteByte(&buf, 1);
        },
        ::testing::ExitedWithCode(1),
        "SZ_GetSpace: overflow without allowoverflow set called from server/sv_ents, line 1164");
    // A zeroed buffer has no storage, which is reported as its own error and not as an overflow.
    EXPECT_EXIT(
        {
            msgbuf_s buf{};
            SZ_SETPLACE("qcommon/net_chan", 103);
            MSG_WriteByte(&buf, 1);
        },
        ::testing::ExitedWithCode(1), "SZ_GetSpace: buffer uninitialised !! called from qcommon/net_chan, line 103");
    // Permission to overflow does not help here: 5 bytes would not fit into a 4-byte buffer even
    // after it was emptied.
    EXPECT_EXIT(
        {
            byte     data[4];
            msgbuf_s buf;
            SZ_Init(&buf, data, sizeof(data));
            buf.allow_overflow = true;
            SZ_GetSpace(&buf, 5);
        },
        ::testing::ExitedWithCode(1), "SZ_GetSpace: 5 is > full buffer size");
}

// ---------------------------------------------------------------------------
// Encodings

struct EncodingCase {
    const char                                   *name;
    std::function<void(msgbuf_s *)>               write;
    // Left empty when the case does not compare the raw bytes.
    std::vector<byte>                             bytes;
    // Null when the value is not read back.
    std::function<void(msgbuf_s *, const char *)> check;
};

std::function<void(msgbuf_s *, const char *)> ReadsInt(int (*reader)(msgbuf_s *), int expected)
{
    // Captures by copy, because the returned function runs long after the arguments of this call
    // are gone.
    return [=](msgbuf_s *m, const char *name) { EXPECT_EQ(reader(m), expected) << name; };
}

std::function<void(msgbuf_s *, const char *)> ReadsFloat(float (*reader)(msgbuf_s *), float expected)
{
    return [=](msgbuf_s *m, const char *name) { EXPECT_FLOAT_EQ(reader(m), expected) << name; };
}

TEST_F(MsgTest, EveryEncodingRoundTrips)
{
    // Holds both ends of the coordinate range: in eighths these are 9, -32768 and 32767, the last
    // two being the limits of a short.
    const vec3_t       pos = {1.125f, -4096.0f, 4095.875f};
    // Numbers go low byte first. A coordinate is a short in eighths: -1.13 x 8 = -9.04 becomes -9,
    // read as -1.125, and 4096 x 8 = 32768 wraps to -32768. An angle byte is angle x 256 / 360,
    // cut toward zero and read as signed: 45 gives 32, while 359 gives 255, which reads as -1 step
    // or -1.40625 degrees. The 16-bit angle does the same with 65536 steps, so 90 gives 0x4000 and
    // 180 comes back as -180.
    const EncodingCase cases[] = {
        {"char -128", [](msgbuf_s *m) { MSG_WriteChar(m, -128); }, {0x80}, ReadsInt(MSG_ReadChar, -128)},
        {"char 127", [](msgbuf_s *m) { MSG_WriteChar(m, 127); }, {0x7f}, ReadsInt(MSG_ReadChar, 127)},
        {"char 255 reads as -1", [](msgbuf_s *m) { MSG_WriteChar(m, 255); }, {0xff}, ReadsInt(MSG_ReadChar, -1)},
        {"byte 255", [](msgbuf_s *m) { MSG_WriteByte(m, 255); }, {0xff}, ReadsInt(MSG_ReadByte, 255)},
        {"byte 256 keeps the low bits", [](msgbuf_s *m) { MSG_WriteByte(m, 256); }, {0x00}, ReadsInt(MSG_ReadByte, 0)},
        {"short -32768", [](msgbuf_s *m) { MSG_WriteShort(m, -32768); }, {0x00, 0x80}, ReadsInt(MSG_ReadShort, -32768)},
        {"short 0x1234", [](msgbuf_s *m) { MSG_WriteShort(m, 0x1234); }, {0x34, 0x12}, ReadsInt(MSG_ReadShort, 0x1234)},
        {"short 65535", [](msgbuf_s *m) { MSG_WriteShort(m, 65535); }, {0xff, 0xff}, ReadsInt(MSG_ReadShort, -1)},
        {"long min",
         [](msgbuf_s *m) { MSG_WriteLong(m, std::numeric_limits<int>::min()); },
         {0, 0, 0, 0x80},
         ReadsInt(MSG_ReadLong, std::numeric_limits<int>::min())},
        {"long 0x12345678",
         [](msgbuf_s *m) { MSG_WriteLong(m, 0x12345678); },
         {0x78, 0x56, 0x34, 0x12},
         ReadsInt(MSG_ReadLong, 0x12345678)},
        {"float 1.5",
         [](msgbuf_s *m) { MSG_WriteFloat(m, 1.5f); },
         {0, 0, 0xc0, 0x3f},
         ReadsFloat(MSG_ReadFloat, 1.5f)},
        {"float -2", [](msgbuf_s *m) { MSG_WriteFloat(m, -2.0f); }, {0, 0, 0, 0xc0}, ReadsFloat(MSG_ReadFloat, -2.0f)},
        {"coord 1.125", [](msgbuf_s *m) { MSG_WriteCoord(m, 1.125f); }, {9, 0}, ReadsFloat(MSG_ReadCoord, 1.125f)},
        {"coord -1.13 truncates toward zero",
         [](msgbuf_s *m) { MSG_WriteCoord(m, -1.13f); },
         {0xf7, 0xff},
         ReadsFloat(MSG_ReadCoord, -1.125f)},
        {"coord 4096 wraps",
         [](msgbuf_s *m) { MSG_WriteCoord(m, 4096.0f); },
         {0x00, 0x80},
         ReadsFloat(MSG_ReadCoord, -4096.0f)},
        {"coord huge keeps low bits",
         [](msgbuf_s *m) { MSG_WriteCoord(m, 1e30f); },
         {0, 0},
         ReadsFloat(MSG_ReadCoord, 0)},
        {"angle 45", [](msgbuf_s *m) { MSG_WriteAngle(m, 45); }, {32}, ReadsFloat(MSG_ReadAngle, 45)},
        {"angle 359", [](msgbuf_s *m) { MSG_WriteAngle(m, 359); }, {255}, ReadsFloat(MSG_ReadAngle, -1.40625f)},
        {"angle 360", [](msgbuf_s *m) { MSG_WriteAngle(m, 360); }, {0}, ReadsFloat(MSG_ReadAngle, 0)},
        {"angle -1", [](msgbuf_s *m) { MSG_WriteAngle(m, -1); }, {0}, ReadsFloat(MSG_ReadAngle, 0)},
        {"angle byte 200", [](msgbuf_s *m) { MSG_WriteByte(m, 200); }, {200}, ReadsFloat(MSG_ReadAngle, -78.75f)},
        {"angle16 90", [](msgbuf_s *m) { MSG_WriteAngle16(m, 90); }, {0x00, 0x40}, ReadsFloat(MSG_ReadAngle16, 90)},
        {"angle16 180", [](msgbuf_s *m) { MSG_WriteAngle16(m, 180); }, {0x00, 0x80}, ReadsFloat(MSG_ReadAngle16, -180)},
        {"angle16 -90", [](msgbuf_s *m) { MSG_WriteAngle16(m, -90); }, {0x00, 0xc0}, ReadsFloat(MSG_ReadAngle16, -90)},
        {"string",
         [](msgbuf_s *m) { MSG_WriteString(m, "hi"); },
         {'h', 'i', 0},
         [](msgbuf_s *m, const char *n) { EXPECT_STREQ(MSG_ReadString(m), "hi") << n; }},
        {"null string",
         [](msgbuf_s *m) { MSG_WriteString(m, nullptr); },
         {0},
         [](msgbuf_s *m, const char *n) { EXPECT_STREQ(MSG_ReadString(m), "") << n; }},
        {"pos",
         [&](msgbuf_s *m) { MSG_WritePos(m, pos); },
         {9, 0, 0x00, 0x80, 0xff, 0x7f},
         [](msgbuf_s *m, const char *n) {
             vec3_t v;
             MSG_ReadPos(m, v);
             EXPECT_FLOAT_EQ(v[0], 1.125f) << n;
             EXPECT_FLOAT_EQ(v[1], -4096.0f) << n;
             EXPECT_FLOAT_EQ(v[2], 4095.875f) << n;
         }},
        {"dir magnitude 25 comes back as 20",
         [](msgbuf_s *m) {
             const vec3_t up = {0, 0, 25};
             // The second byte holds the magnitude in tens: 25 / 10 is cut to 2 and read as 2 x 10
             // = 20.
             MSG_WriteDirMag(m, up);
         },
         {4, 2},
         [](msgbuf_s *m, const char *n) {
             vec3_t v;
             MSG_ReadDirMag(m, v);
             EXPECT_FLOAT_EQ(v[2], 20.0f) << n;
             EXPECT_FLOAT_EQ(v[0], 0) << n;
         }},
        {"dir magnitude below 10 is clamped to 1",
         [](msgbuf_s *m) {
             const vec3_t v = {-3, 0, 0};
             // 3 / 10 would be 0, which would lose the direction on reading, so 1 is sent.
             MSG_WriteDirMag(m, v);
         },
         {},
         [](msgbuf_s *m, const char *n) {
             // Steps over the direction byte; only the magnitude byte matters in this case.
             MSG_ReadByte(m);
             EXPECT_EQ(MSG_ReadByte(m), 1) << n;
         }},
        {"dir magnitude above 2550 is clamped to 255",
         [](msgbuf_s *m) {
             const vec3_t v = {0, 5000, 0};
             // 5000 / 10 = 500 does not fit into a byte and is held at 255 instead of wrapping.
             MSG_WriteDirMag(m, v);
         },
         {},
         [](msgbuf_s *m, const char *n) {
             MSG_ReadByte(m);
             EXPECT_EQ(MSG_ReadByte(m), 255) << n;
         }},
        {"null dir magnitude", [](msgbuf_s *m) { MSG_WriteDirMag(m, nullptr); }, {0, 0}, nullptr},
        {"null dir", [](msgbuf_s *m) { MSG_WriteDir(m, nullptr); }, {0}, nullptr},
        {"zero dir",
         [](msgbuf_s *m) {
             const vec3_t zero = {0, 0, 0};
             // A vector without a direction is sent as index 0, the same as a null pointer.
             MSG_WriteDir(m, zero);
         },
         {0},
         nullptr},
        {"short yaw pitch of +y",
         [](msgbuf_s *m) {
             const vec3_t v = {0, 2, 0};
             // The yaw is 90 x 8 = 720 = 0x02d0, low byte first. The length 2 is not sent, so the
             // reader returns a vector of length 1.
             MSG_WriteShortYawPitch(m, v);
         },
         {0, 0, 0xd0, 0x02},  // elevation 0, yaw 90 x 8
         [](msgbuf_s *m, const char *n) {
             vec3_t v;
             MSG_ReadShortYawPitch(m, v);
             EXPECT_NEAR(v[0], 0, 1e-6) << n;
             EXPECT_NEAR(v[1], 1, 1e-6) << n;
             EXPECT_NEAR(v[2], 0, 1e-6) << n;
         }},
        {"short yaw pitch of null", [](msgbuf_s *m) { MSG_WriteShortYawPitch(m, nullptr); }, {0, 0, 0, 0}, nullptr},
        {"yaw pitch of -x",
         [](msgbuf_s *m) {
             const vec3_t v = {-1, 0, 0};
             MSG_WriteYawPitch(m, v);
         },
         {255, 127},  // (180 + 180) x 255 / 360, (0 + 90) x 255 / 180
         [](msgbuf_s *m, const char *n) {
             vec3_t v;
             MSG_ReadYawPitch(m, v);
             EXPECT_NEAR(v[0], -1, 1e-3) << n;
             // The pitch 127.5 is cut to 127, which reads back about a third of a degree below
             // level; z is then near -0.006, hence the wider tolerance.
             EXPECT_NEAR(v[2], 0, 0.01) << n;
         }},
        {"yaw pitch of null", [](msgbuf_s *m) { MSG_WriteYawPitch(m, nullptr); }, {0, 0}, nullptr},
    };

    for (const EncodingCase &c : cases) {
        Packet p;
        c.write(&p.buf);
        if (!c.bytes.empty()) {
            EXPECT_EQ(p.Bytes(), c.bytes) << c.name;
        }
        if (c.check) {
            MSG_BeginReading(&p.buf);
            c.check(&p.buf, c.name);
            // The reader must use exactly the bytes the writer made; one byte more or less would
            // shift every value after it in a real message.
            EXPECT_EQ(p.buf.read_pos, p.buf.cur_size) << c.name;
        }
    }
}

TEST_F(MsgTest, EveryTableNormalIsItsOwnNearest)
{
    // Stays -1 if no entry is straight up, which the assertion after the loop reports.
    int up = -1;
    for (int i = 0; i < NUMVERTEXNORMALS; i++) {
        const float *n = bytedirs[i];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5) << i;
        if (n[0] == 0 && n[1] == 0 && n[2] == 1)
            up = i;

        Packet p;
        MSG_WriteDir(&p.buf, n);
        vec3_t scaled = {n[0] * 7, n[1] * 7, n[2] * 7};  // length does not matter
        MSG_WriteDir(&p.buf, scaled);
        // The index itself is the byte sent. Two equal entries in the table would also show here,
        // since one of them would come out under the other's index.
        EXPECT_EQ(p.Bytes(), (std::vector<byte>{byte(i), byte(i)}));
        MSG_BeginReading(&p.buf);
        vec3_t back;
        MSG_ReadDir(&p.buf, back);
        // Compared exactly, because the reader must return the table entry itself and not a
        // recomputed direction.
        EXPECT_EQ(back[0], n[0]);
        EXPECT_EQ(back[1], n[1]);
        EXPECT_EQ(back[2], n[2]);
    }
    ASSERT_GE(up, 0) << "the table holds straight up";
    Packet       p;
    const vec3_t z = {0, 0, 1};
    MSG_WriteDir(&p.buf, z);
    EXPECT_EQ(p.Bytes(), std::vector<byte>{byte(up)});

    // the ends both sides must agree on
    EXPECT_FLOAT_EQ(bytedirs[0][0], -0.525731f);
    EXPECT_FLOAT_EQ(bytedirs[3][1], 0.5f);
    EXPECT_FLOAT_EQ(bytedirs[161][1], -0.587785f);
}

TEST_F(MsgTest, DirectionsSurviveTheAngleFormsWithinTheirPrecision)
{
    // Every seventh normal is enough of a sample to cover the sphere.
    for (int i = 0; i < NUMVERTEXNORMALS; i += 7) {
        const float *n = bytedirs[i];
        Packet       p;
        MSG_WriteShortYawPitch(&p.buf, n);
        MSG_WriteYawPitch(&p.buf, n);
        MSG_BeginReading(&p.buf);
        vec3_t fine, coarse;
        // Nothing in the buffer marks the forms, so they must be read in the order they were
        // written.
        MSG_ReadShortYawPitch(&p.buf, fine);
        MSG_ReadYawPitch(&p.buf, coarse);
        // For vectors of length 1 the dot product is the cosine of the angle between them; a
        // larger value means a smaller error, so the checks below ask for more than the cosine of
        // the limit.
        float dfine = fine[0] * n[0] + fine[1] * n[1] + fine[2] * n[2];
        float dcoarse = coarse[0] * n[0] + coarse[1] * n[1] + coarse[2] * n[2];
        EXPECT_GT(dfine, std::cos(0.25f * 3.14159f / 180)) << i;   // within a quarter degree
        // One byte step is 360 / 255 = 1.41 degrees of yaw and 180 / 255 = 0.71 degrees of pitch,
        // which together stay below two degrees.
        EXPECT_GT(dcoarse, std::cos(2.0f * 3.14159f / 180)) << i;  // within two degrees
    }
}

// ---------------------------------------------------------------------------
// Reading past the end

TEST_F(MsgTest, ReadersPastTheEndReturnTheirMarkAndKeepCounting)
{
    struct Case {
        const char                     *name;
        std::vector<byte>               data;
        std::function<void(msgbuf_s *)> read;
        // Position expected after the read, counting the bytes asked for and not only those
        // present.
        int                             read_pos;
    };
    // A value cut short is not built from the bytes that are there: a short with one byte left
    // reads -1 and moves on by 2. A coordinate is such a short in eighths, hence -0.125. A string
    // takes its two characters and one failed read, which makes 3.
    const Case cases[] = {
        {"byte", {}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadByte(m), -1); }, 1},
        {"char", {}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadChar(m), -1); }, 1},
        {"short with one byte left", {0x12}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadShort(m), -1); }, 2},
        {"long with three bytes left", {1, 2, 3}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadLong(m), -1); }, 4},
        {"float", {1}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadFloat(m), -1.0f); }, 4},
        {"coord", {}, [](msgbuf_s *m) { EXPECT_EQ(MSG_ReadCoord(m), -0.125f); }, 2},
        {"string without terminator", {'a', 'b'}, [](msgbuf_s *m) { EXPECT_STREQ(MSG_ReadString(m), "ab"); }, 3},
        {"line stops at a newline",
         {'a', '\n', 'b'},
         [](msgbuf_s *m) {
             // The newline is consumed but not returned; the second line ends at the end of the
             // data, and that failed read brings the position to 4.
             EXPECT_STREQ(MSG_ReadStringLine(m), "a");
             EXPECT_STREQ(MSG_ReadStringLine(m), "b");
         },
         4},
        {"data",
         {7},
         [](msgbuf_s *m) {
             byte out[3];
             // Missing bytes are stored as the mark -1, which is 0xff in a byte; the bytes that
             // were present are kept.
             MSG_ReadData(m, out, 3);
             EXPECT_EQ(out[0], 7);
             EXPECT_EQ(out[1], 0xff);
             EXPECT_EQ(out[2], 0xff);
         },
         3},
        {"dir gives no table entry",
         {},
         [](msgbuf_s *m) {
             // Starts from 5 so that the zeros below must have been written. The mark -1 gives a
             // zero vector, whereas an index beyond the table raises an error.
             vec3_t v = {5, 5, 5};
             MSG_ReadDir(m, v);
             EXPECT_EQ(v[0], 0);
             EXPECT_EQ(v[2], 0);
         },
         1},
        {"dir with magnitude",
         {4},
         [](msgbuf_s *m) {
             vec3_t v;
             MSG_ReadDirMag(m, v);
             EXPECT_FLOAT_EQ(v[2], -10.0f);  // magnitude byte -1
         },
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Packet p;
        p.Set(c.data);
        c.read(&p.buf);
        EXPECT_EQ(p.buf.read_pos, c.read_pos);
        // A returned -1 can also be real data, as the char 255 is, so the position beyond the size
        // is what tells a short read apart.
        EXPECT_GT(p.buf.read_pos, p.buf.cur_size);
    }
}

TEST_F(MsgTest, LongStringsAreCutAt2047Characters)
{
    Packet      p(4000);
    std::string longtext(3000, 'x');
    MSG_WriteString(&p.buf, longtext.c_str());
    MSG_BeginReading(&p.buf);
    EXPECT_EQ(strlen(MSG_ReadString(&p.buf)), 2047u);
    // The cut happens without losing a character: the position stands right behind the 2047
    // returned, and the next read goes on with the other 3000 - 2047 = 953.
    EXPECT_EQ(p.buf.read_pos, 2047);
    EXPECT_EQ(strlen(MSG_ReadString(&p.buf)), 953u);  // the rest and its terminator
    EXPECT_EQ(p.buf.read_pos, p.buf.cur_size);
}

TEST_F(MsgTest, DirectionIndexOutOfRangeDropsTheConnection)
{
    for (auto reader : {MSG_ReadDir, MSG_ReadDirMag}) {
        Capture cap;
        Packet  p;
        // 162 is the first index beyond the table, whose last entry is 161; the second byte is a
        // magnitude for the reader that wants one.
        p.Set({162, 1});
        vec3_t v;
        // The error prints its text and then leaves by an exception, so no direction is returned
        // to the caller.
        EXPECT_THROW(reader(&p.buf, v), abortframe_s);
        EXPECT_NE(cap.Text().find(reader == MSG_ReadDir ? "ERROR: MSF_ReadDir: out of range"
                                                        : "ERROR: MSF_ReadDirMag: out of range"),
                  std::string::npos);
    }
}

TEST_F(MsgTest, BitArrays)
{
    // Five bytes hold bits 0 to 39.
    byte bits[5] = {};
    for (int n : {0, 7, 8, 21, 39})
        SetB(bits, n);
    // Bit n lies in byte n / 8 at place n % 8, counted from the lowest: 0 and 7 give 0x81 here, 21
    // gives 0x20 in byte 2, and 39 gives 0x80 in byte 4.
    EXPECT_EQ(bits[0], 0x81);
    EXPECT_EQ(bits[1], 0x01);
    EXPECT_EQ(bits[2], 0x20);
    EXPECT_EQ(bits[4], 0x80);
    // The result is the bit in its place and not 1, so callers must test it against zero.
    EXPECT_EQ(GetB(bits, 21), 0x20);
    EXPECT_EQ(GetB(bits, 22), 0);
    ClrB(bits, 7);
    // Only bit 7 goes; bit 0 in the same byte stays.
    EXPECT_EQ(bits[0], 0x01);
    // A null array reads as if no bit were set.
    EXPECT_EQ(GetB(nullptr, 3), 0);
}

}  // namespace
