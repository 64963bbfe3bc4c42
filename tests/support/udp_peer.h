// A bare UDP socket on 127.0.0.1 for tests that play a master server or a
// query tool: it sends raw packets and reads what arrived, with the port
// each packet came from.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace nvtest {

// A UDP port on 127.0.0.1 that nobody holds at the moment.
inline int FreePort()
{
    int         s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    int       port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

struct udp_packet_s {
    std::string data;
    int         from_port = 0;
};

class UdpPeer {
public:
    // On another loopback address (127.0.0.x) when asked: a source of its own.
    explicit UdpPeer(uint32_t host = INADDR_LOOPBACK)
    {
        socket_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(host);
        socklen_t len = sizeof(a);
        if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~UdpPeer()
    {
        if (socket_ >= 0)
            close(socket_);
    }
    UdpPeer(const UdpPeer &) = delete;
    UdpPeer &operator=(const UdpPeer &) = delete;

    int         Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    void SendTo(int port, const std::string &data) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port));
        sendto(socket_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    }

    // Everything waiting now, in order of arrival.
    std::vector<udp_packet_s> Receive() const
    {
        std::vector<udp_packet_s> packets;
        char                      buf[65536];
        for (;;) {
            sockaddr_in from{};
            socklen_t   len = sizeof(from);
            ssize_t n = recvfrom(socket_, buf, sizeof(buf), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 0)
                return packets;
            packets.push_back({std::string(buf, static_cast<size_t>(n)), ntohs(from.sin_port)});
        }
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace nvtest
