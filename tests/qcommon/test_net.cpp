// Addresses, the loopback queues with simulated loss and latency, and real
// UDP sockets on 127.0.0.1.
#include "net_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using nvtest::Capture;
using nvtest::LoopbackAdr;
using nvtest::Packet;

namespace {

// Each test gets a freshly started network core. TearDown also runs after a failed ASSERT, so
// networking is turned off even when a test stops halfway.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override { nvtest::StartNetCore(); }
    void TearDown() override { NET_Config(false); }
};

// The port is stored in network order, so tests that look at adr.port directly must pass it
// through ntohs. The rest of the struct is zeroed, which keeps unused bytes equal when addresses
// are compared.
netaddr_s IpAdr(byte a, byte b, byte c, byte d, int port)
{
    netaddr_s adr{};
    adr.kind = NA_IP;
    adr.ip[0] = a;
    adr.ip[1] = b;
    adr.ip[2] = c;
    adr.ip[3] = d;
    adr.port = htons(static_cast<uint16_t>(port));
    return adr;
}

void SendBytes(int kind, const std::vector<byte> &bytes, netaddr_s to)
{
    NET_SendPacket(kind, static_cast<int>(bytes.size()), bytes.data(), to);
}

// ---------------------------------------------------------------------------
// Addresses

TEST_F(NetTest, ParsingAddressTexts)
{
    struct Case {
        const char *text;
        bool        ok;
        int         kind;
        const char *printed;  // NET_AdrToString of the result
    };
    const std::string too_long = "1.2.3.4:" + std::string(130, '5');
    // A bare "localhost" means the loopback queues, while the same name with a port becomes an
    // ordinary IP address. For rejected texts the kind and printed columns are placeholders and
    // are not looked at.
    const Case        cases[] = {
               {"localhost", true, NA_LOOPBACK, "loopback"},
               {"192.168.0.5:28910", true, NA_IP, "192.168.0.5:28910"},
               {"127.0.0.1", true, NA_IP, "127.0.0.1:0"},
               {"10.0.0.1:", true, NA_IP, "10.0.0.1:0"},
               {"10.0.0.1:65535", true, NA_IP, "10.0.0.1:65535"},
               {"localhost:27000", true, NA_IP, "127.0.0.1:27000"},  // a name, looked up
               // the network number is zeroed while "ipxfix" is on (the default)
               {"0000000a:0123456789ab:28910", true, NA_IPX, "00000000:0123456789ab:28910"},
               {"0000000A:FFFFFFFFFFFF:1", true, NA_IPX, "00000000:ffffffffffff:1"},
               {"", false, 0, nullptr},
               {":28910", false, 0, nullptr},
               {"1.2.3", false, 0, nullptr},
               {"300.1.1.1", false, 0, nullptr},
               {"1abc", false, 0, nullptr},
               {"1.2.3.4:abc", false, 0, nullptr},
               {"1.2.3.4:70000", false, 0, nullptr},
               {"1.2.3.4:-1", false, 0, nullptr},
               {"1.2.3.4:28910x", false, 0, nullptr},
               {"0000000g:0123456789ab:1", false, 0, nullptr},
               {"00000001:0123456789ab:port", false, 0, nullptr},
               {too_long.c_str(), false, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        netaddr_s adr{};
        // A wrong verdict ends the whole test here, since the printed form of an address that
        // failed to parse would mean nothing.
        ASSERT_EQ(NET_StringToAdr(c.text, &adr), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(adr.kind, c.kind);
        EXPECT_STREQ(NET_AdrToString(adr), c.printed);
    }

    netaddr_s adr;
    EXPECT_FALSE(NET_StringToAdr(nullptr, &adr));

    // With the cvar off the network number survives, where the same text in the table above came
    // back with zeros.
    Cvar_Set("ipxfix", "0");
    ASSERT_TRUE(NET_StringToAdr("0000000a:0123456789ab:28910", &adr));
    EXPECT_STREQ(NET_AdrToString(adr), "0000000a:0123456789ab:28910");
}

TEST_F(NetTest, ParsedIpKeepsNetworkOrder)
{
    // The first number of the text lands in ip[0], and the port needs ntohs before it equals the
    // host's PORT_SERVER.
    netaddr_s adr;
    ASSERT_TRUE(NET_StringToAdr("192.168.0.5:28910", &adr));
    EXPECT_EQ(adr.ip[0], 192);
    EXPECT_EQ(adr.ip[3], 5);
    EXPECT_EQ(ntohs(adr.port), PORT_SERVER);
}

TEST_F(NetTest, ComparingAddresses)
{
    netaddr_s a = IpAdr(10, 0, 0, 1, 28910), other_port = IpAdr(10, 0, 0, 1, 28901),
              other_host = IpAdr(10, 0, 0, 2, 28910);
    netaddr_s bcast{}, ipx{}, ipx_other_port{};
    bcast.kind = NA_BROADCAST;
    ipx.kind = NA_IPX;
    ipx.ipx[9] = 7;
    ipx.port = htons(5);
    // Copying first and then changing the port makes the port the only difference between the two.
    ipx_other_port = ipx;
    ipx_other_port.port = htons(6);

    struct Case {
        const char *name;
        netaddr_s   a, b;
        bool        same, same_base;
    };
    const Case cases[] = {
        {"same ip", a, a, true, true},
        {"port differs", a, other_port, false, true},
        {"host differs", a, other_host, false, false},
        {"loopbacks", LoopbackAdr(), LoopbackAdr(), true, true},
        {"loopback and ip", LoopbackAdr(), a, false, false},
        {"broadcasts never match", bcast, bcast, false, false},
        {"same ipx", ipx, ipx, true, true},
        {"ipx port differs", ipx, ipx_other_port, false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NET_CompareAdr(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(NET_CompareBaseAdr(c.a, c.b), c.same_base) << c.name;
    }
    EXPECT_TRUE(NET_IsLocalAddress(LoopbackAdr()));
    EXPECT_FALSE(NET_IsLocalAddress(a));
}

// ---------------------------------------------------------------------------
// Loopback

TEST_F(NetTest, LoopbackCarriesPacketsBetweenClientAndServer)
{
    Packet    in;
    netaddr_s from;
    // What the client side sends is read by asking for NS_SERVER, and the other way round. Both
    // packets are queued before either is read, which shows that the two directions do not mix.
    SendBytes(NS_CLIENT, {1, 2, 3}, LoopbackAdr());
    SendBytes(NS_SERVER, {4}, LoopbackAdr());

    ASSERT_TRUE(NET_GetPacket(NS_SERVER, &from, &in.buf));
    EXPECT_EQ(in.Bytes(), (std::vector<byte>{1, 2, 3}));
    EXPECT_EQ(from.kind, NA_LOOPBACK);
    EXPECT_FALSE(NET_GetPacket(NS_SERVER, &from, &in.buf));

    ASSERT_TRUE(NET_GetPacket(NS_CLIENT, &from, &in.buf));
    EXPECT_EQ(in.Bytes(), (std::vector<byte>{4}));

    // the query socket has no loopback peer
    SendBytes(NS_QUERY, {5}, LoopbackAdr());
    for (int kind : {NS_CLIENT, NS_SERVER, NS_QUERY})
        EXPECT_FALSE(NET_GetPacket(kind, &from, &in.buf));
}

TEST_F(NetTest, LoopbackKeepsTheFourNewestPackets)
{
    // Five packets go into a queue that holds four, so packet 1 is lost and 2 to 5 come out in the
    // order they were sent.
    for (byte i = 1; i <= 5; i++)
        SendBytes(NS_CLIENT, {i}, LoopbackAdr());
    Packet    in;
    netaddr_s from;
    for (byte want = 2; want <= 5; want++) {
        ASSERT_TRUE(NET_GetPacket(NS_SERVER, &from, &in.buf));
        EXPECT_EQ(in.Bytes(), std::vector<byte>{want});
    }
    EXPECT_FALSE(NET_GetPacket(NS_SERVER, &from, &in.buf));
}

TEST_F(NetTest, LoopbackPacketsThatCannotFitAreDropped)
{
    // This one is larger than any message may be and never reaches the reader.
    std::vector<byte> huge(MAX_MSGLEN + 500, 0xab);
    SendBytes(NS_CLIENT, huge, LoopbackAdr());
    Packet    in;
    netaddr_s from;
    EXPECT_FALSE(NET_GetPacket(NS_SERVER, &from, &in.buf));

    Capture cap;
    // 200 bytes pass through the queue but not into the reader's 100. The packet is then dropped
    // at the read, with a message and an empty buffer, and is not cut short.
    SendBytes(NS_CLIENT, std::vector<byte>(200, 1), LoopbackAdr());
    Packet small(100);
    EXPECT_FALSE(NET_GetPacket(NS_SERVER, &from, &small.buf));
    EXPECT_EQ(cap.Text(), "Oversize packet from loopback\n");
    EXPECT_EQ(small.buf.cur_size, 0);
}

// The rate is the share of packets that get through; 0, 1 and values above 1 turn the simulation
// off. At 0.5 about 100 of 200 arrive with a standard deviation near 7, so 60 to 140 leaves over
// five deviations each way. At 0.9 about 180 arrive, and the upper limit of 199 demands at least
// one loss.
TEST_F(NetTest, SimulatedLossDropsOnlyForRatesBetweenZeroAndOne)
{
    struct Case {
        const char *var;
        const char *rate;
        int         min, max;  // of 200 packets received
    };
    const Case cases[] = {
        {"net_receiverate", "1", 200, 200},  {"net_receiverate", "0", 200, 200}, {"net_receiverate", "1.5", 200, 200},
        {"net_receiverate", "0.5", 60, 140}, {"net_sendrate", "0", 200, 200},    {"net_sendrate", "0.5", 60, 140},
        {"net_sendrate", "0.9", 160, 199},
    };
    for (const Case &c : cases) {
        Cvar_Set(c.var, c.rate);
        int       got = 0;
        Packet    in;
        netaddr_s from;
        // Each packet is read right after it is sent, so the four-packet queue cannot overflow and
        // add losses of its own.
        for (int i = 0; i < 200; i++) {
            SendBytes(NS_SERVER, {byte(i)}, LoopbackAdr());
            // A marker value: the zero checked below can then only come from NET_GetPacket itself.
            in.buf.cur_size = 99;
            if (NET_GetPacket(NS_CLIENT, &from, &in.buf))
                got++;
            else if (!strcmp(c.var, "net_receiverate")) {
                EXPECT_EQ(in.buf.cur_size, 0);  // what was received is thrown away
            }
        }
        EXPECT_GE(got, c.min) << c.var << " " << c.rate;
        EXPECT_LE(got, c.max) << c.var << " " << c.rate;
        // Back to no loss, or the next case would run with two simulated losses at once.
        Cvar_Set(c.var, "1");
    }
}

TEST_F(NetTest, SimulatedLatencyHoldsLoopbackPackets)
{
    Packet    in;
    netaddr_s from;
    // outside 0 < latency < 2000 the next read delivers
    for (const char *lat : {"0", "2000", "-5"}) {
        Cvar_Set("net_latency", lat);
        SendBytes(NS_CLIENT, {1}, LoopbackAdr());
        EXPECT_TRUE(NET_GetPacket(NS_SERVER, &from, &in.buf)) << lat;
    }

    // due at least 750 ms from now
    Cvar_Set("net_latency", "1000");
    Sys_Milliseconds();
    SendBytes(NS_CLIENT, {2}, LoopbackAdr());
    // The delay is the latency less at most a quarter, 1000 - 250 = 750 ms, so an immediate read
    // finds nothing.
    EXPECT_FALSE(NET_GetPacket(NS_SERVER, &from, &in.buf));

    // a short delay passes; the held packet above is still waiting behind it
    Cvar_Set("net_latency", "20");
    // Packet 2 keeps the due time it got under the old latency, so packet 3 overtakes it. A reader
    // that looked only at the oldest packet would not return 3 first.
    SendBytes(NS_CLIENT, {3}, LoopbackAdr());
    int  start = Sys_Milliseconds();
    bool got = false;
    // The time limit keeps a packet that never comes due from hanging the test.
    while (!got && Sys_Milliseconds() - start < 5000) {
        usleep(2000);
        got = NET_GetPacket(NS_SERVER, &from, &in.buf);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(in.Bytes(), std::vector<byte>{3});
    // 20 - 20 / 4 is 15, and one more millisecond is allowed because `start` is read after the
    // send and the clock counts whole milliseconds.
    EXPECT_GE(Sys_Milliseconds() - start, 14);  // at least latency - latency / 4, less rounding
}

// ---------------------------------------------------------------------------
// Sockets

int FreeUdpPort()
{
    // Binds to port 0, which makes the system choose a free port, reads the number back and closes
    // the socket so that the caller can bind it. Nothing reserves the port after that.
    int         s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Binds the socket on every address to a port the system chooses and tells
// that port; bind's result.
int BindAnyPort(int s, int *port)
{
    // The zeroed address means every interface and the zeroed port means the system's choice. The
    // socket stays open, so the port remains taken until the caller closes it.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    int       result = bind(s, reinterpret_cast<sockaddr *>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    *port = ntohs(a.sin_port);
    return result;
}

// Real sockets deliver with a delay, so this polls up to 2000 times with a pause of at least a
// millisecond, roughly two seconds or more before it gives up.
bool WaitPacket(int kind, netaddr_s *from, msgbuf_s *msg)
{
    for (int i = 0; i < 2000; i++) {
        if (NET_GetPacket(kind, from, msg))
            return true;
        usleep(1000);
    }
    return false;
}

// Adds live sockets on ports picked for each test, so that runs do not depend on the standard
// ports being free.
class UdpTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        server_port = FreeUdpPort();
        client_port = FreeUdpPort();
        // The port cvars have to exist before NET_Config(true), which opens the sockets on them.
        Cvar_Get("port", va("%i", server_port), CVAR_NOSET);
        Cvar_Get("gamespyport", va("%i", FreeUdpPort()), CVAR_NOSET);
        Cvar_Get("clientport", va("%i", client_port), CVAR_NOSET);
        NET_Config(true);
        server = IpAdr(127, 0, 0, 1, server_port);
    }

    int       server_port = 0, client_port = 0;
    netaddr_s server{};
};

TEST_F(UdpTest, PacketsTravelBothWays)
{
    SendBytes(NS_CLIENT, {'h', 'i'}, server);
    Packet    in;
    netaddr_s from;
    ASSERT_TRUE(WaitPacket(NS_SERVER, &from, &in.buf));
    EXPECT_EQ(in.Bytes(), (std::vector<byte>{'h', 'i'}));
    EXPECT_EQ(from.kind, NA_IP);
    EXPECT_STREQ(NET_AdrToString(from), va("127.0.0.1:%i", client_port));

    // The reply goes to the address the packet came from, as a server does that learns its
    // clients' addresses only from their packets.
    SendBytes(NS_SERVER, {'o', 'k'}, from);
    ASSERT_TRUE(WaitPacket(NS_CLIENT, &from, &in.buf));
    EXPECT_EQ(in.Bytes(), (std::vector<byte>{'o', 'k'}));
    EXPECT_TRUE(NET_CompareAdr(from, server));
}

TEST_F(UdpTest, OversizeDatagramIsReportedAndSkipped)
{
    // A plain system socket sends the datagram, so its size does not pass through the engine's own
    // sending code.
    int         raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(server_port));
    std::vector<byte> big(MAX_MSGLEN + 100, 7);
    ASSERT_EQ(sendto(raw, big.data(), big.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to)),
              static_cast<ssize_t>(big.size()));
    // The system gave `raw` a port during the sendto above, so its number can only be asked for
    // after that call. It is needed for the expected message.
    sockaddr_in mine{};
    socklen_t   len = sizeof(mine);
    getsockname(raw, reinterpret_cast<sockaddr *>(&mine), &len);

    Capture     cap;
    Packet      in;
    netaddr_s   from;
    bool        got = false;
    std::string text;
    // NET_GetPacket returns false both while nothing has arrived and when it skips the datagram,
    // so the printed text is what shows that it came.
    for (int i = 0; i < 2000 && text.empty() && !got; i++) {
        got = NET_GetPacket(NS_SERVER, &from, &in.buf);
        text = cap.Text();
        usleep(1000);
    }
    EXPECT_FALSE(got);
    EXPECT_EQ(text, va("Oversize packet from 127.0.0.1:%i\n", ntohs(mine.sin_port)));

    // a fitting datagram after it still arrives
    sendto(raw, "ok", 2, 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
    ASSERT_TRUE(WaitPacket(NS_SERVER, &from, &in.buf));
    EXPECT_EQ(in.buf.cur_size, 2);
    close(raw);
}

TEST_F(UdpTest, ChannelExchangesReliableMessages)
{
    netchan_s client_chan, server_chan;
    Netchan_Setup(NS_CLIENT, &client_chan, server, 1234);

    // The text goes into the channel's reliable buffer; the transmit itself adds no unreliable
    // data, hence the zero length and null pointer.
    MSG_WriteString(&client_chan.message, "connect me");
    Netchan_Transmit(&client_chan, 0, nullptr);

    Packet    in;
    netaddr_s from;
    ASSERT_TRUE(WaitPacket(NS_SERVER, &from, &in.buf));
    // The server's channel can be set up only now, because the client's address comes with the
    // first packet. Both ends are given the same 1234.
    Netchan_Setup(NS_SERVER, &server_chan, from, 1234);
    // Netchan_Process has to come before the read: it deals with the channel header and leaves the
    // buffer at the payload.
    ASSERT_TRUE(Netchan_Process(&server_chan, &in.buf));
    EXPECT_STREQ(MSG_ReadString(&in.buf), "connect me");

    MSG_WriteString(&server_chan.message, "welcome");
    // This one packet carries both the server's text and the acknowledgement that frees the
    // client's reliable slot.
    Netchan_Transmit(&server_chan, 0, nullptr);
    ASSERT_TRUE(WaitPacket(NS_CLIENT, &from, &in.buf));
    ASSERT_TRUE(Netchan_Process(&client_chan, &in.buf));
    EXPECT_TRUE(Netchan_CanReliable(&client_chan));  // the server acknowledged ours
    EXPECT_STREQ(MSG_ReadString(&in.buf), "welcome");
}

TEST_F(UdpTest, OutOfBandTextStartsWithMinusOne)
{
    Netchan_OutOfBandPrint(NS_CLIENT, server, "getchallenge %i\n", 7);
    Packet    in;
    netaddr_s from;
    ASSERT_TRUE(WaitPacket(NS_SERVER, &from, &in.buf));
    // No channel handles this packet, so the test starts the reading itself. The leading -1 marks
    // it as out of band, and the line is read back without its newline.
    MSG_BeginReading(&in.buf);
    EXPECT_EQ(MSG_ReadLong(&in.buf), -1);
    EXPECT_STREQ(MSG_ReadStringLine(&in.buf), "getchallenge 7");
}

TEST_F(NetTest, IpxReportsItselfUnavailable)
{
    Cvar_ForceSet("noipx", "0");
    // UDP is switched off so that only the IPX attempt is made. The test counts on a system where
    // opening an IPX socket fails.
    Cvar_ForceSet("noudp", "1");
    Capture cap;
    NET_Config(true);
    std::string text = cap.Text();
    EXPECT_NE(text.find("WARNING: IPX_Socket: socket: "), std::string::npos) << text;

    netaddr_s ipx;
    ASSERT_TRUE(NET_StringToAdr("00000000:0123456789ab:28910", &ipx));
    // With no socket open, sending to an IPX address or broadcast does nothing and prints nothing.
    // The last check sees only new output, as the warning was already taken by the earlier
    // cap.Text().
    SendBytes(NS_CLIENT, {1}, ipx);
    netaddr_s bcast{};
    bcast.kind = NA_BROADCAST_IPX;
    SendBytes(NS_CLIENT, {1}, bcast);
    Packet    in;
    netaddr_s from;
    EXPECT_FALSE(NET_GetPacket(NS_CLIENT, &from, &in.buf));
    EXPECT_EQ(cap.Text(), "");
}

TEST_F(NetTest, DedicatedServerNeedsItsPort)
{
    int busy = socket(AF_INET, SOCK_DGRAM, 0);
    int busy_port = 0;
    // The port is held open for the whole test, so the engine's own bind to it has to fail.
    ASSERT_EQ(BindAnyPort(busy, &busy_port), 0);

    Cvar_Get("port", va("%i", busy_port), CVAR_NOSET);
    dedicated = Cvar_Get("dedicated", "1", CVAR_NOSET);
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // program.
    EXPECT_EXIT(NET_Config(true), ::testing::ExitedWithCode(1), "Couldn't allocate dedicated server IP port");
    // `dedicated` is a global, and left set it would make later tests in this process run as a
    // dedicated server.
    dedicated = nullptr;
    close(busy);
}

TEST_F(NetTest, ClientFallsBackToAnyPort)
{
    int busy = socket(AF_INET, SOCK_DGRAM, 0);
    int busy_port = 0;
    ASSERT_EQ(BindAnyPort(busy, &busy_port), 0);

    int server_port = FreeUdpPort();
    Cvar_Get("port", va("%i", server_port), CVAR_NOSET);
    Cvar_Get("gamespyport", va("%i", FreeUdpPort()), CVAR_NOSET);
    // Only the client's port is already taken. Unlike the dedicated server, which exits, the
    // client prints a warning and carries on with another port.
    Cvar_Get("clientport", va("%i", busy_port), CVAR_NOSET);
    Capture cap;
    NET_Config(true);
    EXPECT_NE(cap.Text().find("WARNING: UDP_OpenSocket: bind: "), std::string::npos);

    SendBytes(NS_CLIENT, {9}, IpAdr(127, 0, 0, 1, server_port));
    Packet    in;
    netaddr_s from;
    ASSERT_TRUE(WaitPacket(NS_SERVER, &from, &in.buf));
    // The server sees the sender's real port, which proves that the client sent from a port other
    // than the busy one.
    EXPECT_NE(ntohs(from.port), busy_port);
    close(busy);
}

}  // namespace
