// Message buffers and the primitive encodings of every packet.
#include "msg.h"
#include "common.h"

#include <cmath>
#include <cstring>
#include <numbers>

// Fixed-size message buffers are filled and read back here a few bytes at a time. The writers
// reserve room through SZ_GetSpace, which handles overflow and moves cur_size, while the readers
// go through Take, which moves read_pos and refuses bytes beyond cur_size. The wire carries no
// type tags, so a reader must make the calls that mirror the writer's, in the same order and
// widths. Coordinates, angles and directions are quantised to one or two bytes, and user commands
// are sent as differences from a command both ends hold.
const char *sz_filename = "";
int         sz_line;

// Zeroing the whole struct also turns allow_overflow off, so a buffer that may overflow has to be
// marked after this call. The bytes stay the caller's storage; only the pointer is kept.
void SZ_Init(msgbuf_s *buf, byte *data, int length)
{
    memset(buf, 0, sizeof(*buf));
    buf->data = data;
    buf->max_size = length;
}

// Leaves read_pos, allow_overflow and the old bytes alone; only the write side starts over.
void SZ_Clear(msgbuf_s *buf)
{
    buf->cur_size = 0;
    buf->overflowed = false;
}

// Reserves length bytes at the end of the buffer and returns their start for the caller to fill.
// On a tolerated overflow everything written so far is dropped and the new bytes go to the front,
// so the overflowed flag is the only sign that earlier data was lost.
void *SZ_GetSpace(msgbuf_s *buf, int length)
{
    if (length < 0)
        Com_Error(ERR_FATAL, "SZ_GetSpace: %i is > full buffer size", length);
    // The sum is taken in 64 bits so that a huge length cannot wrap round and appear to fit.
    if (static_cast<long long>(buf->cur_size) + length > buf->max_size) {
        if (!buf->allow_overflow) {
            // A max_size of zero means the buffer has no storage set up, which gets its own
            // message.
            if (buf->max_size)
                Com_Error(ERR_FATAL, "SZ_GetSpace: overflow without allowoverflow set called from %s, line %d",
                          sz_filename, sz_line);
            Com_Error(ERR_FATAL, "SZ_GetSpace: buffer uninitialised !! called from %s, line %d", sz_filename, sz_line);
        }
        // Emptying the buffer would not help a request larger than the whole of it.
        if (length > buf->max_size)
            Com_Error(ERR_FATAL, "SZ_GetSpace: %i is > full buffer size", length);
        Com_Printf("SZ_GetSpace: overflow\n");
        SZ_Clear(buf);
        // Set after SZ_Clear, because SZ_Clear resets this flag.
        buf->overflowed = true;
    }
    void *data = buf->data + buf->cur_size;
    buf->cur_size += length;
    return data;
}

void SZ_Write(msgbuf_s *buf, const void *data, int length)
{
    // Returning here keeps a negative length from reaching the fatal check in SZ_GetSpace.
    if (length <= 0)
        return;
    memcpy(SZ_GetSpace(buf, length), data, length);
}

// Appends text so that successive prints form one string. After "ab" the buffer holds 3 bytes;
// printing "cd" reserves 2 more and copies 3 bytes starting at the old terminator, which leaves
// "abcd" and one terminator in 5 bytes.
void SZ_Print(msgbuf_s *buf, const char *data)
{
    int len = static_cast<int>(strlen(data)) + 1;
    // Only when the text fits does it go over the old terminator: an overflow
    // empties the buffer, and there is no byte before the start to write to.
    if (buf->cur_size && !buf->data[buf->cur_size - 1] &&
        static_cast<long long>(buf->cur_size) + len - 1 <= buf->max_size)
        memcpy(static_cast<byte *>(SZ_GetSpace(buf, len - 1)) - 1, data, len);
    else
        memcpy(SZ_GetSpace(buf, len), data, len);
}

// ---------------------------------------------------------------------------
// Bit arrays

byte GetB(const byte *bits, int n)
{
    // A missing array reads as all bits clear.
    if (!bits)
        return 0;
    // The result is the bit's mask and not 1: for n = 10 it is bit 2 of byte 1, so a set bit
    // returns 4. Test it against zero.
    return bits[n >> 3] & (1 << (n & 7));
}

// The array must exist and reach byte n >> 3; unlike GetB, neither this nor ClrB accepts null.
void SetB(byte *bits, int n) { bits[n >> 3] |= 1 << (n & 7); }

void ClrB(byte *bits, int n) { bits[n >> 3] &= ~(1 << (n & 7)); }

// ---------------------------------------------------------------------------
// Direction table: a four-way subdivided icosahedron, both ends alike.

const vec3_t bytedirs[NUMVERTEXNORMALS] = {
    {-0.525731f, 0.000000f, 0.850651f},   {-0.442863f, 0.238856f, 0.864188f},   {-0.295242f, 0.000000f, 0.955423f},
    {-0.309017f, 0.500000f, 0.809017f},   {0.000000f, 0.000000f, 1.000000f},    {0.295242f, 0.000000f, 0.955423f},
    {-0.162460f, -0.262866f, 0.951057f},  {0.162460f, -0.262866f, 0.951057f},   {0.162460f, 0.262866f, 0.951057f},
    {-0.162460f, 0.262866f, 0.951057f},   {-0.442863f, -0.238856f, 0.864188f},  {0.442863f, -0.238856f, 0.864188f},
    {0.442863f, 0.238856f, 0.864188f},    {0.000000f, -0.525731f, 0.850651f},   {0.525731f, 0.000000f, 0.850651f},
    {0.000000f, 0.525731f, 0.850651f},    {-0.309017f, -0.500000f, 0.809017f},  {0.309017f, -0.500000f, 0.809017f},
    {0.309017f, 0.500000f, 0.809017f},    {-0.681718f, -0.147621f, 0.716567f},  {0.681718f, -0.147621f, 0.716567f},
    {0.681718f, 0.147621f, 0.716567f},    {-0.681718f, 0.147621f, 0.716567f},   {-0.587785f, -0.425325f, 0.688191f},
    {0.587785f, -0.425325f, 0.688191f},   {0.587785f, 0.425325f, 0.688191f},    {-0.587785f, 0.425325f, 0.688191f},
    {-0.147621f, -0.716567f, 0.681718f},  {0.147621f, -0.716567f, 0.681718f},   {0.147621f, 0.716567f, 0.681718f},
    {-0.147621f, 0.716567f, 0.681718f},   {-0.425325f, -0.688191f, 0.587785f},  {0.425325f, -0.688191f, 0.587785f},
    {0.425325f, 0.688191f, 0.587785f},    {-0.425325f, 0.688191f, 0.587785f},   {0.000000f, -0.850651f, 0.525731f},
    {0.850651f, 0.000000f, 0.525731f},    {0.000000f, 0.850651f, 0.525731f},    {-0.850651f, 0.000000f, 0.525731f},
    {-0.809017f, -0.309017f, 0.500000f},  {0.809017f, -0.309017f, 0.500000f},   {0.809017f, 0.309017f, 0.500000f},
    {-0.809017f, 0.309017f, 0.500000f},   {-0.238856f, -0.864188f, 0.442863f},  {0.238856f, -0.864188f, 0.442863f},
    {0.238856f, 0.864188f, 0.442863f},    {-0.238856f, 0.864188f, 0.442863f},   {-0.688191f, -0.587785f, 0.425325f},
    {0.688191f, -0.587785f, 0.425325f},   {0.688191f, 0.587785f, 0.425325f},    {-0.688191f, 0.587785f, 0.425325f},
    {-0.500000f, -0.809017f, 0.309017f},  {0.500000f, -0.809017f, 0.309017f},   {0.500000f, 0.809017f, 0.309017f},
    {-0.500000f, 0.809017f, 0.309017f},   {0.000000f, -0.955423f, 0.295242f},   {0.000000f, 0.955423f, 0.295242f},
    {-0.951057f, -0.162460f, 0.262866f},  {0.951057f, -0.162460f, 0.262866f},   {0.951057f, 0.162460f, 0.262866f},
    {-0.951057f, 0.162460f, 0.262866f},   {-0.864188f, -0.442863f, 0.238856f},  {0.864188f, -0.442863f, 0.238856f},
    {0.864188f, 0.442863f, 0.238856f},    {-0.864188f, 0.442863f, 0.238856f},   {-0.262866f, -0.951057f, 0.162460f},
    {0.262866f, -0.951057f, 0.162460f},   {0.262866f, 0.951057f, 0.162460f},    {-0.262866f, 0.951057f, 0.162460f},
    {-0.716567f, -0.681718f, 0.147621f},  {0.716567f, -0.681718f, 0.147621f},   {0.716567f, 0.681718f, 0.147621f},
    {-0.716567f, 0.681718f, 0.147621f},   {-0.955423f, -0.295242f, 0.000000f},  {-0.850651f, -0.525731f, 0.000000f},
    {-0.525731f, -0.850651f, 0.000000f},  {0.000000f, -1.000000f, 0.000000f},   {0.525731f, -0.850651f, 0.000000f},
    {0.850651f, -0.525731f, 0.000000f},   {0.955423f, -0.295242f, 0.000000f},   {1.000000f, 0.000000f, 0.000000f},
    {0.955423f, 0.295242f, 0.000000f},    {0.850651f, 0.525731f, 0.000000f},    {0.525731f, 0.850651f, 0.000000f},
    {0.000000f, 1.000000f, 0.000000f},    {-0.525731f, 0.850651f, 0.000000f},   {-0.850651f, 0.525731f, 0.000000f},
    {-0.955423f, 0.295242f, 0.000000f},   {-1.000000f, 0.000000f, 0.000000f},   {-0.716567f, -0.681718f, -0.147621f},
    {0.716567f, -0.681718f, -0.147621f},  {0.716567f, 0.681718f, -0.147621f},   {-0.716567f, 0.681718f, -0.147621f},
    {-0.262866f, -0.951057f, -0.162460f}, {0.262866f, -0.951057f, -0.162460f},  {0.262866f, 0.951057f, -0.162460f},
    {-0.262866f, 0.951057f, -0.162460f},  {-0.864188f, -0.442863f, -0.238856f}, {0.864188f, -0.442863f, -0.238856f},
    {0.864188f, 0.442863f, -0.238856f},   {-0.864188f, 0.442863f, -0.238856f},  {-0.951057f, -0.162460f, -0.262866f},
    {0.951057f, -0.162460f, -0.262866f},  {0.951057f, 0.162460f, -0.262866f},   {-0.951057f, 0.162460f, -0.262866f},
    {0.000000f, -0.955423f, -0.295242f},  {0.000000f, 0.955423f, -0.295242f},   {-0.500000f, -0.809017f, -0.309017f},
    {0.500000f, -0.809017f, -0.309017f},  {0.500000f, 0.809017f, -0.309017f},   {-0.500000f, 0.809017f, -0.309017f},
    {0.688191f, -0.587785f, -0.425325f},  {0.688191f, 0.587785f, -0.425325f},   {-0.688191f, 0.587785f, -0.425325f},
    {-0.238856f, -0.864188f, -0.442863f}, {0.238856f, -0.864188f, -0.442863f},  {0.238856f, 0.864188f, -0.442863f},
    {-0.238856f, 0.864188f, -0.442863f},  {-0.809017f, -0.309017f, -0.500000f}, {0.809017f, -0.309017f, -0.500000f},
    {0.809017f, 0.309017f, -0.500000f},   {-0.809017f, 0.309017f, -0.500000f},  {0.000000f, -0.850651f, -0.525731f},
    {0.850651f, 0.000000f, -0.525731f},   {0.000000f, 0.850651f, -0.525731f},   {-0.850651f, 0.000000f, -0.525731f},
    {-0.425325f, -0.688191f, -0.587785f}, {0.425325f, -0.688191f, -0.587785f},  {0.425325f, 0.688191f, -0.587785f},
    {-0.425325f, 0.688191f, -0.587785f},  {-0.147621f, -0.716567f, -0.681718f}, {0.147621f, -0.716567f, -0.681718f},
    {0.147621f, 0.716567f, -0.681718f},   {-0.147621f, 0.716567f, -0.681718f},  {-0.587785f, -0.425325f, -0.688191f},
    {0.587785f, -0.425325f, -0.688191f},  {0.587785f, 0.425325f, -0.688191f},   {-0.587785f, 0.425325f, -0.688191f},
    {-0.681718f, -0.147621f, -0.716567f}, {0.681718f, -0.147621f, -0.716567f},  {0.681718f, 0.147621f, -0.716567f},
    {-0.681718f, 0.147621f, -0.716567f},  {-0.309017f, -0.500000f, -0.809017f}, {0.309017f, -0.500000f, -0.809017f},
    {0.309017f, 0.500000f, -0.809017f},   {-0.309017f, 0.500000f, -0.809017f},  {0.000000f, -0.525731f, -0.850651f},
    {0.525731f, 0.000000f, -0.850651f},   {0.000000f, 0.525731f, -0.850651f},   {-0.525731f, 0.000000f, -0.850651f},
    {-0.442863f, -0.238856f, -0.864188f}, {0.442863f, -0.238856f, -0.864188f},  {0.442863f, 0.238856f, -0.864188f},
    {-0.442863f, 0.238856f, -0.864188f},  {-0.162460f, -0.262866f, -0.951057f}, {0.162460f, -0.262866f, -0.951057f},
    {0.162460f, 0.262866f, -0.951057f},   {-0.162460f, 0.262866f, -0.951057f},  {0.295242f, 0.000000f, -0.955423f},
    {-0.295242f, 0.000000f, -0.955423f},  {0.000000f, 0.000000f, -1.000000f},   {-0.688191f, -0.587785f, -0.425325f},
};

// ---------------------------------------------------------------------------
// Writers

namespace {

// Truncation toward zero that keeps the low bits of any real, with no
// undefined conversion for huge values or NaN. A float of magnitude 2^62 or
// more is a multiple of 2^38, so its low 32 bits are zero anyway.
int TruncBits(double v)
{
    // Written as a negated "less than" so that NaN, which fails every such comparison, also takes
    // this return.
    if (!(std::fabs(v) < 4611686018427387904.0))
        return 0;
    // Going through int64_t and then uint32_t drops the high bits instead of saturating:
    // 4294967297.0 gives 1, and -1.5 gives -1.
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

// Stores the low count bytes of v, lowest first, whatever the host's byte order: 0x1234 with count
// 2 becomes 34 12. Count is at most 4, the width of v.
void PutBytes(msgbuf_s *sb, uint32_t v, int count)
{
    byte *buf = static_cast<byte *>(SZ_GetSpace(sb, count));
    for (int i = 0; i < count; i++)
        buf[i] = static_cast<byte>(v >> (8 * i));
}

// Picks the table entry with the largest dot product. The length of dir scales all the products
// alike, so it need not be a unit vector: (0, 0, 5) scores 5 against entry 4, which is (0, 0, 1),
// and gets index 4.
int NearestNormal(const vec3_t dir)
{
    // Starting from zero means that a zero or NaN vector beats nothing and yields index 0.
    float bestd = 0;
    int   best = 0;
    for (int i = 0; i < NUMVERTEXNORMALS; i++) {
        float d = dir[0] * bytedirs[i][0] + dir[1] * bytedirs[i][1] + dir[2] * bytedirs[i][2];
        // The strict comparison keeps the lowest index on a tie.
        if (d > bestd) {
            bestd = d;
            best = i;
        }
    }
    return best;
}

// Elevation (positive upward) and yaw in degrees; the zero vector gives 0, 0.
void DirToElevationYaw(const vec3_t dir, float *elevation, float *yaw)
{
    *elevation = *yaw = 0;
    if (dir[0] == 0 && dir[1] == 0 && dir[2] == 0)
        return;
    float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    // A vector this short in all three components is treated as zero: n stays at zero and both
    // angles come out as 0.
    if (std::fabs(dir[0]) < 0.0005f && std::fabs(dir[1]) < 0.0005f && std::fabs(dir[2]) < 0.0005f)
        len = 0;
    float n[3] = {0, 0, 0};
    if (len > 0) {
        float inv = 1.0f / len;
        n[0] = dir[0] * inv;
        n[1] = dir[1] * inv;
        n[2] = dir[2] * inv;
    }
    // Rounding can push a normalised component just past 1, which would make 1 - z * z negative
    // and its square root NaN.
    float z = Clamp(n[2], -1.0f, 1.0f);
    *yaw = static_cast<float>(std::atan2(n[1], n[0]) * 57.295776);
    *elevation = static_cast<float>(std::atan2(z, std::sqrt(1.0f - z * z)) * 57.295776);
}

// The inverse of DirToElevationYaw up to length: the result is a unit vector, so the original
// magnitude is lost. Elevation 0 with yaw 90 gives about (0, 1, 0).
void ElevationYawToDir(float elevation, float yaw, vec3_t dir)
{
    double e = elevation * (std::numbers::pi / 180.0);
    double y = yaw * (std::numbers::pi / 180.0);
    dir[0] = static_cast<float>(std::cos(y) * std::cos(e));
    dir[1] = static_cast<float>(std::sin(y) * std::cos(e));
    dir[2] = static_cast<float>(std::sin(e));
}

}  // namespace

// Puts the same byte on the wire as MSG_WriteByte; the sign is decided by the reader. For -1 the
// byte is 0xFF, which MSG_ReadChar returns as -1 and MSG_ReadByte as 255.
void MSG_WriteChar(msgbuf_s *sb, int c) { PutBytes(sb, static_cast<uint32_t>(c), 1); }

void MSG_WriteByte(msgbuf_s *sb, int c) { PutBytes(sb, static_cast<uint32_t>(c), 1); }

void MSG_WriteShort(msgbuf_s *sb, int c) { PutBytes(sb, static_cast<uint32_t>(c), 2); }

void MSG_WriteLong(msgbuf_s *sb, int c) { PutBytes(sb, static_cast<uint32_t>(c), 4); }

void MSG_WriteFloat(msgbuf_s *sb, float f)
{
    uint32_t bits;
    // Copies the bit pattern, so the value travels exactly, with no rounding.
    memcpy(&bits, &f, 4);
    PutBytes(sb, bits, 4);
}

// The terminator travels with the text because it is how MSG_ReadString finds the end. Null is
// sent as an empty string, so the reader still finds a field to read.
void MSG_WriteString(msgbuf_s *sb, const char *s)
{
    if (!s)
        SZ_Write(sb, "", 1);
    else
        SZ_Write(sb, s, static_cast<int>(strlen(s)) + 1);
}

// Eighths of a unit in 16 bits: 10.3 becomes 82 and reads back as 10.25. The range is -4096 to
// 4095.875; beyond it the value wraps, so 4096 reads back as -4096.
void MSG_WriteCoord(msgbuf_s *sb, float f) { MSG_WriteShort(sb, TruncBits(f * 8.0f)); }

void MSG_WritePos(msgbuf_s *sb, const vec3_t pos)
{
    MSG_WriteCoord(sb, pos[0]);
    MSG_WriteCoord(sb, pos[1]);
    MSG_WriteCoord(sb, pos[2]);
}

// A full turn is 256 steps, and keeping the low byte wraps whole turns away: both 90 and 450 are
// sent as 64. An angle of -90 is sent as 192, which the signed read turns back into -90.
void MSG_WriteAngle(msgbuf_s *sb, float f) { MSG_WriteByte(sb, TruncBits(f * 256.0f / 360.0f)); }

// The same wrapping with 65536 steps to the turn: 90 is sent as 16384, and 180 reads back as -180.
void MSG_WriteAngle16(msgbuf_s *sb, float f) { MSG_WriteShort(sb, TruncBits(f * 65536.0f / 360.0f)); }

void MSG_WriteDir(msgbuf_s *sb, const vec3_t dir)
{
    if (!dir) {
        Com_DPrintf("ERROR : NULL direction passed into MSG_WriteDir\n");
        // A byte is still written so that later fields keep their place; the receiver gets the
        // table's first normal.
        MSG_WriteByte(sb, 0);
        return;
    }
    MSG_WriteByte(sb, NearestNormal(dir));
}

// Two bytes: the index of the nearest normal, then the length in tens.
void MSG_WriteDirMag(msgbuf_s *sb, const vec3_t dir)
{
    if (!dir) {
        Com_DPrintf("ERROR : NULL direction passed into MSG_WriteDirMag\n");
        MSG_WriteByte(sb, 0);
        MSG_WriteByte(sb, 0);
        return;
    }
    MSG_WriteByte(sb, NearestNormal(dir));
    float mag = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]) * 0.1f;
    // A length of 100 is sent as 10 and restored as 100. The clamp makes anything under 10 come
    // back as 10 and caps the rest at 2550; it runs before the cast so that the value fits a byte.
    MSG_WriteByte(sb, static_cast<int>(Clamp(mag, 1.0f, 255.0f)));
}

// Elevation goes first, then yaw, each in eighths of a degree. A null direction sends two zeros,
// the same four bytes as a zero vector.
void MSG_WriteShortYawPitch(msgbuf_s *sb, const vec3_t dir)
{
    float elevation = 0, yaw = 0;
    if (!dir)
        Com_DPrintf("ERROR, null direction passed into MSG_WriteShortYawPitch");
    else
        DirToElevationYaw(dir, &elevation, &yaw);
    MSG_WriteShort(sb, TruncBits(elevation * 8.0f));
    MSG_WriteShort(sb, TruncBits(yaw * 8.0f));
}

// Yaw goes first here, the opposite order to MSG_WriteShortYawPitch, and MSG_ReadYawPitch depends
// on it.
void MSG_WriteYawPitch(msgbuf_s *sb, const vec3_t dir)
{
    if (!dir) {
        Com_DPrintf("ERROR, null direction passed into MSG_WriteYawPitch");
        // These zeros are the bottom of both ranges, so a null direction decodes as yaw -180,
        // elevation -90: straight down. A zero vector differs, sending 127 twice.
        MSG_WriteByte(sb, 0);
        MSG_WriteByte(sb, 0);
        return;
    }
    float elevation, yaw;
    DirToElevationYaw(dir, &elevation, &yaw);
    // Shifts -180..180 to 0..360 and scales it to 0..255. Yaw 0 gives 127.5, is cut to 127 and
    // reads back as about -0.7.
    MSG_WriteByte(sb, TruncBits((yaw + 180.0f) * 255.0f / 360.0f));
    MSG_WriteByte(sb, TruncBits((elevation + 90.0f) * 255.0f / 180.0f));
}

// ---------------------------------------------------------------------------
// Readers

void MSG_BeginReading(msgbuf_s *sb) { sb->read_pos = 0; }

namespace {

// True when `width` more bytes lie inside the message; read_pos moves on
// either way.
inline bool Take(msgbuf_s *sb, int width, const byte **at)
{
    int pos = sb->read_pos;
    // Moving on even when the read fails leaves read_pos beyond cur_size, which is how callers
    // learn that the message ran out.
    sb->read_pos = pos + width;
    // On failure the pointer is left unset, so each reader has to return before touching it.
    if (pos < 0 || static_cast<long long>(pos) + width > sb->cur_size)
        return false;
    *at = sb->data + pos;
    return true;
}

}  // namespace

// A stored 0xFF also reads as -1, so the result alone does not reveal the end of the message.
int MSG_ReadChar(msgbuf_s *sb)
{
    const byte *p;
    if (!Take(sb, 1, &p))
        return -1;
    return static_cast<signed char>(p[0]);
}

// Real bytes are 0 to 255, so here -1 can only mean the end of the message.
int MSG_ReadByte(msgbuf_s *sb)
{
    const byte *p;
    if (!Take(sb, 1, &p))
        return -1;
    return p[0];
}

int MSG_ReadShort(msgbuf_s *sb)
{
    const byte *p;
    if (!Take(sb, 2, &p))
        return -1;
    // The cast to 16 bits restores the sign: FE FF reads as -2. Callers that want an unsigned
    // value mask it with 0xffff.
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

int MSG_ReadLong(msgbuf_s *sb)
{
    const byte *p;
    if (!Take(sb, 4, &p))
        return -1;
    // The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
    // overflow a signed int.
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

float MSG_ReadFloat(msgbuf_s *sb)
{
    const byte *p;
    if (!Take(sb, 4, &p))
        return -1.0f;
    uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float    f;
    memcpy(&f, &bits, 4);
    return f;
}

namespace {

constexpr int MAX_READ_STRING = 2048;

// Copies up to 2047 characters and a terminator; out must hold MAX_READ_STRING bytes. The byte
// that ends the text is consumed but not stored. When the limit ends it, the rest stays in the
// message and the next read begins there.
void ReadText(msgbuf_s *sb, char *out, bool stop_at_newline)
{
    int l = 0;
    do {
        // Kept as an int so that a 0xFF character, 255, is not mistaken for the -1 of a finished
        // message.
        int c = MSG_ReadByte(sb);
        if (c == -1 || c == 0 || (stop_at_newline && c == '\n'))
            break;
        out[l++] = static_cast<char>(c);
    } while (l < MAX_READ_STRING - 1);
    out[l] = 0;
}

}  // namespace

char *MSG_ReadString(msgbuf_s *sb)
{
    static char string[MAX_READ_STRING];
    ReadText(sb, string, false);
    return string;
}

char *MSG_ReadStringLine(msgbuf_s *sb)
{
    static char string[MAX_READ_STRING];
    ReadText(sb, string, true);
    return string;
}

// Past the end this gives -0.125, the scaled -1, and not -1.
float MSG_ReadCoord(msgbuf_s *sb) { return MSG_ReadShort(sb) * 0.125f; }

void MSG_ReadPos(msgbuf_s *sb, vec3_t pos)
{
    pos[0] = MSG_ReadCoord(sb);
    pos[1] = MSG_ReadCoord(sb);
    pos[2] = MSG_ReadCoord(sb);
}

// The signed read puts the result between -180 and just under 180.
float MSG_ReadAngle(msgbuf_s *sb) { return MSG_ReadChar(sb) * (360.0f / 256); }

float MSG_ReadAngle16(msgbuf_s *sb) { return static_cast<int16_t>(MSG_ReadShort(sb)) * (360.0f / 65536); }

// Goes through MSG_ReadByte, so bytes past the end are filled with 0xFF and read_pos still moves
// by size.
void MSG_ReadData(msgbuf_s *sb, void *buffer, int size)
{
    byte *out = static_cast<byte *>(buffer);
    for (int i = 0; i < size; i++)
        out[i] = static_cast<byte>(MSG_ReadByte(sb));
}

void MSG_ReadDir(msgbuf_s *sb, vec3_t dir)
{
    int b = MSG_ReadByte(sb);
    // An index is one byte and can reach 255, while the table stops at 161.
    if (b >= NUMVERTEXNORMALS)
        Com_Error(ERR_DROP, "MSF_ReadDir: out of range");
    if (b < 0) {  // past the end: no table entry to give
        dir[0] = dir[1] = dir[2] = 0;
        return;
    }
    dir[0] = bytedirs[b][0];
    dir[1] = bytedirs[b][1];
    dir[2] = bytedirs[b][2];
}

void MSG_ReadDirMag(msgbuf_s *sb, vec3_t dir)
{
    int b = MSG_ReadByte(sb);
    if (b >= NUMVERTEXNORMALS)
        Com_Error(ERR_DROP, "MSF_ReadDirMag: out of range");
    // Read before the test on b, so that both bytes are stepped over even when the message has run
    // out.
    float mag = MSG_ReadByte(sb) * 10.0f;
    if (b < 0) {
        dir[0] = dir[1] = dir[2] = 0;
        return;
    }
    dir[0] = bytedirs[b][0] * mag;
    dir[1] = bytedirs[b][1] * mag;
    dir[2] = bytedirs[b][2] * mag;
}

void MSG_ReadShortYawPitch(msgbuf_s *sb, vec3_t dir)
{
    // Two separate statements fix the order of the reads: elevation, then yaw.
    float elevation = MSG_ReadShort(sb) / 8.0f;
    float yaw = MSG_ReadShort(sb) / 8.0f;
    ElevationYawToDir(elevation, yaw, dir);
}

void MSG_ReadYawPitch(msgbuf_s *sb, vec3_t dir)
{
    // Undoes the writer's scaling, yaw first: byte 0 is -180 and byte 255 is 180.
    float yaw = MSG_ReadByte(sb) * 360.0f / 255.0f - 180.0f;
    float elevation = MSG_ReadByte(sb) * 180.0f / 255.0f - 90.0f;
    ElevationYawToDir(elevation, yaw, dir);
}

// ---------------------------------------------------------------------------
// User commands

namespace {

// The mask bit of every 16-bit member, in the order they travel.
struct cmdfield_s {
    int    bit;
    size_t offset;
};

// Pairs a mask bit with the member's offset, so one loop can treat every field alike.
#define CMDF(bit, member)                                                                                              \
    {                                                                                                                  \
        bit, offsetof(usercmd_s, member)                                                                               \
    }
// The writer and the reader both walk this table, so its order is the wire order and its bits are
// the wire mask; a change here must reach both ends at once. The sixteen entries use up the 16-bit
// mask.
const cmdfield_s cmdfields[] = {
    CMDF(0x0001, angles[0]),        CMDF(0x0002, angles[1]),        CMDF(0x0004, angles[2]),
    CMDF(0x0008, aim_angles[0]),    CMDF(0x0010, aim_angles[1]),    CMDF(0x0020, aim_angles[2]),
    CMDF(0x0040, camera_origin[0]), CMDF(0x0080, camera_origin[1]), CMDF(0x0100, camera_origin[2]),
    CMDF(0x0200, camera_angles[0]), CMDF(0x0400, camera_angles[1]), CMDF(0x0800, camera_angles[2]),
    CMDF(0x1000, forward_move),     CMDF(0x2000, side_move),        CMDF(0x4000, up_move),
    CMDF(0x8000, buttons),
};
#undef CMDF

// Reaches a member by its offset and treats it as a short, so the table may list only 16-bit
// members.
inline short &Field(usercmd_s *cmd, const cmdfield_s &f)
{
    return *reinterpret_cast<short *>(reinterpret_cast<byte *>(cmd) + f.offset);
}

inline short Field(const usercmd_s *cmd, const cmdfield_s &f)
{
    return *reinterpret_cast<const short *>(reinterpret_cast<const byte *>(cmd) + f.offset);
}

}  // namespace

// Sends the fields of cmd that differ from from. If only forward_move and buttons changed, the
// mask is 0x9000 and the message is 8 bytes: mask, two shorts, msec and light_level. With no
// change it is 4 bytes.
void MSG_WriteDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, const usercmd_s *cmd)
{
    int bits = 0;
    for (const cmdfield_s &f : cmdfields)
        if (Field(cmd, f) != Field(from, f))
            bits |= f.bit;

    // The mask goes first because the reader needs it to know which shorts follow.
    MSG_WriteShort(sb, bits);
    for (const cmdfield_s &f : cmdfields)
        if (bits & f.bit)
            MSG_WriteShort(sb, Field(cmd, f));
    // These two have no mask bit and are sent whole every time.
    MSG_WriteByte(sb, cmd->msec);
    MSG_WriteByte(sb, cmd->light_level);
}

// The from given here must equal the one the writer compared against, since fields without a mask
// bit are taken from it.
int MSG_ReadDeltaUsercmd(msgbuf_s *sb, const usercmd_s *from, usercmd_s *move)
{
    *move = *from;
    // MSG_ReadShort extends the sign, so a mask with the buttons bit set arrives negative; the AND
    // leaves just the sixteen flags.
    int bits = MSG_ReadShort(sb) & 0xffff;
    for (const cmdfield_s &f : cmdfields)
        if (bits & f.bit)
            Field(move, f) = static_cast<short>(MSG_ReadShort(sb));
    move->msec = static_cast<byte>(MSG_ReadByte(sb));
    // Held as an int so the caller can see -1 when the message ran out; the stored byte would show
    // 255.
    int light = MSG_ReadByte(sb);
    move->light_level = static_cast<byte>(light);
    return light;
}
