// The part of the engine the message, socket and channel tests need: memory,
// commands, console variables, the list nodes, the network and the channel.
#pragma once

#include "qcommon/qcommon.h"
#include "qcommon/sllist.h"
#include "support/engine_fixture.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nvtest {

// A packet buffer that owns its storage.
struct Packet {
    explicit Packet(int size = MAX_MSGLEN) : storage(size) { SZ_Init(&buf, storage.data(), size); }
    Packet(const Packet &) = delete;
    Packet &operator=(const Packet &) = delete;

    std::vector<byte> Bytes() const { return std::vector<byte>(buf.data, buf.data + buf.cur_size); }
    void              Set(const std::vector<byte> &bytes)
    {
        SZ_Clear(&buf);
        SZ_Write(&buf, bytes.data(), static_cast<int>(bytes.size()));
        MSG_BeginReading(&buf);
    }

    std::vector<byte> storage;
    msgbuf_s          buf;
};

inline netaddr_s LoopbackAdr()
{
    netaddr_s a{};
    a.kind = NA_LOOPBACK;
    return a;
}

}  // namespace nvtest
