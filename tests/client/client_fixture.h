// An engine with its client running, started in the test process on the
// demo data, and the frame loop the tests drive it with: engine frames of a
// fixed 100 ms, bounded in number, so nothing waits on the clock. Also a
// small server of the test's own on a UDP socket at 127.0.0.1 that speaks
// the channel and says whatever the test wants.
#pragma once

#include "client/client.h"
#include "platform/sys_local.h"
#include "server/server.h"
#include "support/client_wait.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nvtest {

class ClientTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseDemoData();
    }

    void TearDown() override
    {
        SV_Shutdown("Server quit\n", false);
        Sys_HoldClock(false);
        EngineTest::TearDown();
    }

    // The built-in renderer by name: the default one's failed load opens the
    // console, which would take the keys the tests press.
    bool builtin_renderer = true;
    int  clock_step = 0;  // held clock: milliseconds a frame

    // Every socket on a free port, so that tests side by side do not meet.
    void Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> a = {"+set", "port", "0", "+set", "clientport", "0", "+set", "gamespyport", "0"};
        if (builtin_renderer)
            a.insert(a.end(), {"+set", "vid_ref", "soft"});
        a.insert(a.end(), extra.begin(), extra.end());
        StartClientEngine(a);
        // A start without a level opens the main menu; the tests begin
        // where a player who closed it would be.
        if (cls.key_dest == key_menu)
            M_ForceMenuOff();
    }

    // From here on the engine's clock moves only with the frames, `step`
    // milliseconds each, whatever the machine's load does to the test.
    void HoldClock(int step)
    {
        Sys_HoldClock(true);
        clock_step = step;
    }

    void EngineFrame()
    {
        if (clock_step)
            Sys_StepClock(clock_step);
        Qcommon_Frame(100);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            EngineFrame();
    }

    // Runs engine frames until `done` holds, at most `limit` of them.
    bool FramesUntil(const std::function<bool()> &done, int limit = 100)
    {
        for (int i = 0; i < limit && !done(); i++)
            EngineFrame();
        return done();
    }

    // Engine frames until the client plays the level it was sent to
    // (support/client_wait.h says what a wait may ask beyond that).
    ::testing::AssertionResult FramesUntilPlaying(const play_wait_s &wait = {})
    {
        return RunUntilPlaying([this] { EngineFrame(); }, wait);
    }

    // The "map" command, then the wait until the client plays that map.
    ::testing::AssertionResult PlayMap(const std::string &map, const play_wait_s &wait = {})
    {
        Run("map " + map + "\n");
        ::testing::AssertionResult plays = FramesUntilPlaying(wait);
        if (!plays)
            return ::testing::AssertionFailure() << "map " << map << ": " << plays.message();
        return plays;
    }

    // Run, for commands that end the frame (disconnect, drops).
    std::string RunCaught(const std::string &text)
    {
        Capture cap;
        try {
            Cbuf_AddText(text.c_str());
            Cbuf_Execute();
        } catch (const abortframe_s &) {
        }
        return cap.Text();
    }

    // One client frame, with the engine frame's error recovery.
    void ClientFrame(int msec = 100)
    {
        try {
            CL_Frame(msec);
        } catch (const abortframe_s &) {
        }
    }
};

// Builds a server message with the engine's own writers.
struct Message {
    Message() { SZ_Init(&buf, data, sizeof(data)); }
    Message &Byte(int v) { return MSG_WriteByte(&buf, v), *this; }
    Message &Short(int v) { return MSG_WriteShort(&buf, v), *this; }
    Message &Long(int v) { return MSG_WriteLong(&buf, v), *this; }
    Message &Float(float v) { return MSG_WriteFloat(&buf, v), *this; }
    Message &String(const std::string &s) { return SZ_Write(&buf, s.c_str(), static_cast<int>(s.size() + 1)), *this; }
    std::vector<byte> Bytes() const { return std::vector<byte>(data, data + buf.cur_size); }
    // Server data as the server writes it, with the fields a case changes.
    static Message ServerData(int protocol = 51, const std::string &game = "", int deathmatch = 0, int player = 0,
                              const std::string &fx = "Nightveil v1.06")
    {
        Message m;
        m.Byte(svc_serverdata).Long(protocol).Long(1234).Byte(0).String(game).Byte(deathmatch).String(fx);
        m.Short(player).String("Hostile Level");
        return m;
    }

    byte     data[MAX_MSGLEN];
    msgbuf_s buf;
};

class HostileServer {
public:
    HostileServer()
    {
        socket_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0) {
            socklen_t len = sizeof(a);
            getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &len);
            port_ = ntohs(a.sin_port);
        }
    }
    ~HostileServer()
    {
        if (socket_ >= 0)
            close(socket_);
    }
    HostileServer(const HostileServer &) = delete;
    HostileServer &operator=(const HostileServer &) = delete;

    int         Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // Reads what waits: connectionless texts are returned in order and
    // answered as a server would answer the handshake; channel packets are
    // kept whole in `sequenced`.
    std::vector<std::string> Poll()
    {
        std::vector<std::string> texts;
        byte                     buf[MAX_MSGLEN];
        for (;;) {
            sockaddr_in from{};
            socklen_t   len = sizeof(from);
            ssize_t n = recvfrom(socket_, buf, sizeof(buf), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &len);
            if (n < 0)
                return texts;
            client_ = from;
            if (n >= 4 && !memcmp(buf, "\xff\xff\xff\xff", 4)) {
                std::string t(reinterpret_cast<char *>(buf) + 4, static_cast<size_t>(n - 4));
                texts.push_back(t);
                if (answer_handshake && t.rfind("getchallenge", 0) == 0)
                    SendOutOfBand("challenge 7");
                else if (answer_handshake && t.rfind("connect ", 0) == 0)
                    SendOutOfBand("client_connect");
            } else if (n >= 8) {
                // acknowledge as a channel does, so the client's reliable
                // commands keep coming
                uint32_t seq = static_cast<uint32_t>(buf[0] | buf[1] << 8 | buf[2] << 16) | uint32_t(buf[3]) << 24;
                if ((seq & 0x7fffffffu) > in_sequence_) {
                    in_sequence_ = seq & 0x7fffffffu;
                    if (seq >> 31)
                        in_reliable_bit_ ^= 1;
                }
                sequenced.emplace_back(buf, buf + n);
            }
        }
    }

    void SendOutOfBand(const std::string &text) { SendRaw("\xff\xff\xff\xff" + text); }

    // Aims the next packets at a port on 127.0.0.1 that never wrote to us.
    void Target(int port)
    {
        client_.sin_family = AF_INET;
        client_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        client_.sin_port = htons(static_cast<uint16_t>(port));
    }

    // One channel packet: the sequence and acknowledgement words, then the
    // message.
    void SendSequenced(const std::vector<byte> &payload)
    {
        Message m;
        m.Long(++sequence_).Long(static_cast<int>(in_sequence_ | (in_reliable_bit_ ? 0x80000000u : 0)));
        std::string packet(reinterpret_cast<const char *>(m.data), static_cast<size_t>(m.buf.cur_size));
        packet.append(reinterpret_cast<const char *>(payload.data()), payload.size());
        SendRaw(packet);
    }

    bool                           answer_handshake = true;
    std::vector<std::vector<byte>> sequenced;

private:
    void SendRaw(const std::string &packet)
    {
        sendto(socket_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(&client_), sizeof(client_));
    }

    int         socket_ = -1;
    int         port_ = 0;
    int         sequence_ = 0;
    uint32_t    in_sequence_ = 0;
    int         in_reliable_bit_ = 0;
    sockaddr_in client_{};
};

// A client engine whose server is the hostile one.
class HostileTest : public ClientTest {
protected:
    // Connects and runs the handshake up to the connected state.
    void Connect(std::vector<std::string> extra = {})
    {
        Start(std::move(extra));
        ASSERT_GT(hostile.Port(), 0);
        Run("connect " + hostile.Address() + "\n");
        bool connected = FramesUntil([&] {
            hostile.Poll();
            return cls.state == ca_connected;
        });
        ASSERT_TRUE(connected) << "the handshake with the test server";
        // The test server names no map; unless a case asks otherwise it
        // stands in for the precache, so its snapshots make the client active.
        cl.map_loaded = map_loaded;
    }

    bool map_loaded = true;

    // Sends one message and lets the client read it; returns what it printed.
    std::string Deliver(const Message &m)
    {
        Capture cap;
        hostile.SendSequenced(m.Bytes());
        for (int i = 0; i < 3; i++) {
            ClientFrame();
            hostile.Poll();
        }
        return cap.Text();
    }

    HostileServer hostile;
};

}  // namespace nvtest
