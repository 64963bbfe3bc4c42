// Made-up values for tests that check bytes against captures: a small fixed
// generator, so a stream of cases is the same on every machine, and a
// message's bytes as hexadecimal text.
#pragma once

#include "qcommon/msg.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace nvtest {

struct Lcg {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int   Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool  OneIn(int n) { return Below(n) == 0; }
    int   Int() { return static_cast<int>(Next()) - 0x400000; }
    float Real() { return static_cast<float>(Below(200000) - 100000) * 0.03125f; }
    byte  Byte() { return static_cast<byte>(Below(256)); }
    short Short() { return static_cast<short>(Below(65536) - 32768); }
};

inline std::string Hex(const msgbuf_s &m)
{
    std::string s;
    char        b[3];
    for (int i = 0; i < m.cur_size; i++) {
        snprintf(b, sizeof(b), "%02x", m.data[i]);
        s += b;
    }
    return s;
}

}  // namespace nvtest
