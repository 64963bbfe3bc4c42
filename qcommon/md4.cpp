// MD4 message digest (RFC 1320) and the block checksum built on it.
#include "common.h"

#include <cstring>

namespace {

// Keep n between 1 and 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }

// Folds one 64-byte block into the running state, so blocks must arrive in message order.
void Md4Block(uint32_t state[4], const byte block[64])
{
    uint32_t x[16];
    // Building the words byte by byte, low byte first, gives the same result on any host byte
    // order and needs no alignment of the block.
    for (int i = 0; i < 16; i++)
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    static const int r1[4] = {3, 7, 11, 19};
    // The four variables shift roles each step, so after 16 steps each is back in its own place
    // for the next round.
    for (int i = 0; i < 16; i++) {
        uint32_t t = a + F(b, c, d) + x[i];
        a = d;
        d = c;
        c = b;
        b = rotl(t, r1[i % 4]);
    }
    static const int r2[4] = {3, 5, 9, 13};
    static const int o2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; i++) {
        uint32_t t = a + G(b, c, d) + x[o2[i]] + 0x5A827999u;
        a = d;
        d = c;
        c = b;
        b = rotl(t, r2[i % 4]);
    }
    static const int r3[4] = {3, 9, 11, 15};
    static const int o3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < 16; i++) {
        uint32_t t = a + H(b, c, d) + x[o3[i]] + 0x6ED9EBA1u;
        a = d;
        d = c;
        c = b;
        b = rotl(t, r3[i % 4]);
    }

    // Adding to the incoming state chains this block to those before it; sums wrap modulo 2^32.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

// The digest's four little-endian words.
void Com_MD4(const void *buffer, int length, uint32_t digest[4])
{
    uint32_t    state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    const byte *p = static_cast<const byte *>(buffer);
    // A zero or negative length is hashed as the empty message.
    size_t      len = length > 0 ? static_cast<size_t>(length) : 0;

    // Clears the low six bits: 130 bytes give 128 here and leave 2 for the tail.
    size_t whole = len & ~size_t(63);
    for (size_t i = 0; i < whole; i += 64)
        Md4Block(state, p + i);

    byte   tail[128] = {};
    size_t rest = len - whole;
    memcpy(tail, p + whole, rest);
    tail[rest] = 0x80;
    // The 0x80 marker and 8-byte length need 9 bytes: a rest of 55 just fills one block, 56 takes
    // two.
    size_t   tlen = rest < 56 ? 64 : 128;
    uint64_t bits = static_cast<uint64_t>(len) * 8;
    for (int i = 0; i < 8; i++)
        tail[tlen - 8 + i] = static_cast<byte>(bits >> (8 * i));
    Md4Block(state, tail);
    if (tlen == 128)
        Md4Block(state, tail + 64);

    for (int i = 0; i < 4; i++)
        digest[i] = state[i];
}

// XORs the digest down to 32 bits, so different data can share a checksum.
unsigned Com_BlockChecksum(const void *buffer, int length)
{
    uint32_t digest[4];
    Com_MD4(buffer, length, digest);
    return digest[0] ^ digest[1] ^ digest[2] ^ digest[3];
}
