// Network addresses, UDP and IPX sockets, and the in-process loopback with
// its simulated latency and loss.
#include "net_ipx.h"
#include "qcommon/common.h"
#include "qcommon/cvar.h"
#include "qcommon/msg.h"
#include "qcommon/net.h"
#include "qcommon/sys.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Carries datagrams for each socket kind over an in-process loopback, UDP and IPX, and converts
// between netaddr_s, text and the system's address forms. NET_Config opens or closes the sockets;
// the loopback needs none and works in either state. NET_SendPacket picks the path from the kind
// of the target address, while NET_GetPacket tries loopback, UDP and IPX in that order and returns
// at most one packet. Loss can be simulated on both directions and all paths, latency on the
// loopback alone. Descriptors, loopback stores and settings are shared static state without
// locking.
constexpr int MAX_LOOPBACK = 4;  // ring slots per socket kind
// Delayed packets held per socket kind. Unlike the ring, these slots are taken wherever one is
// free, and a full set drops the new packet, not the oldest.
constexpr int MAX_LOOPBACK_LAT = 20;
constexpr int MAX_LATENCY = 2000;  // ms; latency is simulated strictly between 0 and this

struct loopmsg_s {
    byte data[MAX_MSGLEN];
    int  datalen;
};

struct loopback_s {
    loopmsg_s msgs[MAX_LOOPBACK];
    // send minus get is the number of packets waiting. It may exceed MAX_LOOPBACK after an
    // overrun, which GetLoopPacket corrects when it reads.
    int       get, send;  // only grow; slot = counter mod MAX_LOOPBACK
};

struct latmsg_s {
    byte data[MAX_MSGLEN];
    int  datalen;
    // A moment on the Sys_Milliseconds clock, not a duration.
    int  due;  // ms
    bool inuse;
};

// Indexed by the receiving kind: a sender writes into its peer's entry and a reader looks in its
// own.
loopback_s loopbacks[NS_COUNT];
latmsg_s   loopbacksLat[NS_COUNT][MAX_LOOPBACK_LAT];

// -1 = not open
int ip_sockets[NS_COUNT] = {-1, -1, -1};
// Each kind needs its own -1 here. An entry left out of the list would start as 0, which the tests
// for an open socket accept as a descriptor.
int ipx_sockets[NS_COUNT] = {-1, -1, -1};

cvar_s *noudp;
cvar_s *noipx;
cvar_s *ipxfix;
cvar_s *net_shownet;
cvar_s *net_sendrate;
cvar_s *net_receiverate;
cvar_s *net_latency;

// The state last requested through NET_Config. It says nothing about whether a socket was actually
// opened.
bool multiplayer_on;

// Loss and latency draws; a generator of our own so that the game's random
// sequence is not disturbed.
std::mt19937 net_random(0x4e564e54u);

// Uses the top 24 bits of the draw, which a float holds exactly, and scales them onto the range
// from 0 to about 1.
float RandomUnit() { return static_cast<float>(net_random() >> 8) * (1.0f / 16777215.0f); }

// The kind is used directly as an array index. The public functions check it, and the internal
// packet readers rely on that.
bool ValidKind(int socket_kind) { return socket_kind >= 0 && socket_kind < NS_COUNT; }

bool IsDedicated() { return dedicated && dedicated->value; }

void RegisterCvars()
{
    // noudp doubles as the "already registered" mark, so the public functions can call this on
    // every packet at little cost, whether or not NET_Init ran before.
    if (noudp)
        return;
    noudp = Cvar_Get("noudp", "0", CVAR_NOSET);
    noipx = Cvar_Get("noipx", "1", CVAR_NOSET);
    ipxfix = Cvar_Get("ipxfix", "1", 0);
    net_shownet = Cvar_Get("net_shownet", "0", 0);
    // the channel registers these too, with the same defaults
    net_sendrate = Cvar_Get("net_sendrate", "1", 0);
    net_receiverate = Cvar_Get("net_receiverate", "1", 0);
    net_latency = Cvar_Get("net_latency", "0", 0);
}

// The null test is needed because NET_LoopbackWaiting asks without registering the variables
// first. A value of 2000 or more turns the delay off instead of capping it.
bool LatencyOn() { return net_latency && net_latency->value > 0 && net_latency->value < MAX_LATENCY; }

// True when a rate between 0 and 1 (both excluded) says this packet is lost.
bool SimulatedLoss(const cvar_s *rate)
{
    // The rate is the share that gets through: 0.9 loses about one packet in ten. At the default
    // of 1 the earlier tests already fail, so no random number is drawn.
    return rate && rate->value > 0 && rate->value < 1 && RandomUnit() > rate->value;
}

// While this is on, IPX network numbers are left at zero in both directions and only the node
// tells machines apart. Address parsing can get here before the variables exist, and a missing one
// counts as on, like its default.
bool IpxFix() { return !ipxfix || ipxfix->value != 0; }

// ---------------------------------------------------------------------------
// Address conversion

void NetadrToSockadr(const netaddr_s &a, sockaddr_in *s)
{
    memset(s, 0, sizeof(*s));
    s->sin_family = AF_INET;
    // Copied without swapping: netaddr_s keeps its port in network order, and only parsing and
    // printing convert it.
    s->sin_port = a.port;
    if (a.kind == NA_BROADCAST)
        s->sin_addr.s_addr = INADDR_BROADCAST;
    else
        memcpy(&s->sin_addr.s_addr, a.ip, 4);
}

void NetadrToIpxadr(const netaddr_s &a, ipx_sockaddr_s *s)
{
    memset(s, 0, sizeof(*s));
    s->port = a.port;
    if (a.kind == NA_BROADCAST_IPX) {
        // All ones in the node addresses every station; the network number stays zero from the
        // memset.
        memset(s->node, 0xff, 6);
        return;
    }
    if (!IpxFix())
        memcpy(s->network, a.ipx, 4);
    // The ten ipx bytes are the network number in the first four and the node in the last six.
    memcpy(s->node, a.ipx + 4, 6);
}

netaddr_s SockadrToNetadr(const sockaddr_in &s)
{
    netaddr_s a{};
    a.kind = NA_IP;
    memcpy(a.ip, &s.sin_addr.s_addr, 4);
    a.port = s.sin_port;
    return a;
}

netaddr_s IpxadrToNetadr(const ipx_sockaddr_s &s)
{
    netaddr_s a{};
    a.kind = NA_IPX;
    // Dropping the network here, as NetadrToIpxadr does when sending, lets NET_CompareAdr match an
    // address that was typed in with one that was received.
    if (!IpxFix())
        memcpy(a.ipx, s.network, 4);
    memcpy(a.ipx + 4, s.node, 6);
    a.port = s.port;
    return a;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseHexBytes(const char *s, byte *out, int count)
{
    for (int i = 0; i < count; i++) {
        // Both characters of a pair are read before either is judged, so the caller must guarantee
        // 2 * count characters. "1f" gives 1 and 15, which combine to 31.
        int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<byte>(hi << 4 | lo);
    }
    return true;
}

// A decimal port of at most five digits; an empty text is port 0.
bool ParsePort(const char *s, uint16_t *port)
{
    long value = 0;
    int  digits = 0;
    for (; *s; s++, digits++) {
        // The sixth digit is refused before it is added, so value never exceeds 99999 and cannot
        // overflow. Numbers from 65536 to 99999 are caught after the loop.
        if (*s < '0' || *s > '9' || digits == 5)
            return false;
        value = value * 10 + (*s - '0');
    }
    if (value > 65535)
        return false;
    *port = htons(static_cast<uint16_t>(value));
    return true;
}

bool StringToIpx(const char *s, netaddr_s *a)
{
    ipx_sockaddr_s ipx{};
    // The fixed layout is 8 hex digits, a colon, 12 hex digits, a colon and the port, hence the
    // offsets 0, 9 and 22. NET_StringToAdr has already checked the length and both colons.
    // ParsePort reads to the end of the text, so trailing characters make the address invalid.
    if (!ParseHexBytes(s, ipx.network, 4) || !ParseHexBytes(s + 9, ipx.node, 6) || !ParsePort(s + 22, &ipx.port))
        return false;
    *a = IpxadrToNetadr(ipx);
    return true;
}

bool StringToIp(const char *s, netaddr_s *a)
{
    char copy[128];
    if (strlen(s) >= sizeof(copy))
        return false;  // too long to be an address; never cut it to one
    strcpy(copy, s);

    uint16_t port = 0;
    // Cutting at the colon leaves the host alone in copy. Without a colon the port stays 0.
    if (char *colon = strchr(copy, ':')) {
        *colon = 0;
        if (!ParsePort(colon + 1, &port))
            return false;
    }

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = port;
    // A leading digit means a numeric address, which must have all four parts. "10.0" is refused,
    // and so is a host name that begins with a digit; neither reaches the resolver.
    if (copy[0] >= '0' && copy[0] <= '9') {
        if (inet_pton(AF_INET, copy, &sa.sin_addr) != 1)
            return false;
    } else {
        addrinfo hints{};
        // Asking for IPv4 only is what makes the cast to sockaddr_in below correct. The lookup can
        // block while a name server answers.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo *res = nullptr;
        // The empty host, as in ":27910", is refused before the lookup.
        if (!copy[0] || getaddrinfo(copy, nullptr, &hints, &res) != 0 || !res)
            return false;
        // The address is copied out before the list that owns it is freed; only the first result
        // is used.
        sa.sin_addr = reinterpret_cast<sockaddr_in *>(res->ai_addr)->sin_addr;
        freeaddrinfo(res);
    }
    *a = SockadrToNetadr(sa);
    return true;
}

// ---------------------------------------------------------------------------
// Loopback

netaddr_s LoopbackAddress()
{
    netaddr_s a{};
    a.kind = NA_LOOPBACK;
    return a;
}

// Copies a stored packet out, or reports it when the message cannot hold it.
bool DeliverLoop(const byte *data, int datalen, netaddr_s *from, msgbuf_s *message)
{
    *from = LoopbackAddress();
    // A packet of exactly max_size is accepted here, because its true length is known. The caller
    // has already taken it out of its store, so one refused for size is gone.
    if (datalen > message->max_size) {
        Com_Printf("Oversize packet from %s\n", NET_AdrToString(*from));
        return false;
    }
    memcpy(message->data, data, datalen);
    message->cur_size = datalen;
    return true;
}

bool GetLoopPacket(int socket_kind, netaddr_s *from, msgbuf_s *message)
{
    if (LatencyOn()) {
        int now = Sys_Milliseconds();
        // Slots are searched by position and not by due time, so two packets that are both due can
        // arrive in a different order from the one they were sent in.
        for (latmsg_s &m : loopbacksLat[socket_kind]) {
            // Strictly later: a packet due at 100 is delivered at 101 at the earliest.
            if (m.inuse && m.due < now) {
                m.inuse = false;
                return DeliverLoop(m.data, m.datalen, from, message);
            }
        }
        return false;
    }

    loopback_s *loop = &loopbacks[socket_kind];
    // The sender overwrites old slots without looking at get, so a reader that fell behind skips
    // to the oldest packet still stored. With get 1 and send 7, six are pending, get becomes 3,
    // and packets 3 to 6 are read from slots 3, 0, 1 and 2.
    if (loop->send - loop->get > MAX_LOOPBACK)
        loop->get = loop->send - MAX_LOOPBACK;
    if (loop->get >= loop->send)
        return false;
    const loopmsg_s &m = loop->msgs[loop->get % MAX_LOOPBACK];
    loop->get++;
    return DeliverLoop(m.data, m.datalen, from, message);
}

void SendLoopPacket(int socket_kind, int length, const void *data)
{
    // Flipping the lowest bit pairs kinds 0 and 1 with each other, so what one sends the other
    // receives.
    int peer = socket_kind ^ 1;
    // the query socket has no loopback peer, and a slot holds one packet
    if (!ValidKind(peer) || socket_kind == NS_QUERY || length > MAX_MSGLEN)
        return;

    if (LatencyOn()) {
        for (latmsg_s &m : loopbacksLat[peer]) {
            if (m.inuse)
                continue;
            float lat = net_latency->value;
            // Varies the delay by up to a quarter either way: a latency of 100 gives delays from
            // 75 to about 125 ms.
            float jitter = (RandomUnit() * 2.0f - 1.0f) * lat * 0.25f;
            // An empty packet is still stored and delivered, but memcpy is skipped because data
            // may then be null.
            if (length > 0)
                memcpy(m.data, data, length);
            m.datalen = length;
            m.due = Sys_Milliseconds() + static_cast<int>(lat + jitter);
            m.inuse = true;
            return;
        }
        return;  // every slot busy: the packet is lost
    }

    loopback_s *loop = &loopbacks[peer];
    loopmsg_s  *m = &loop->msgs[loop->send % MAX_LOOPBACK];
    // Advances without checking for room; with four packets unread, the fifth replaces the oldest.
    loop->send++;
    if (length > 0)
        memcpy(m->data, data, length);
    m->datalen = length;
}

// ---------------------------------------------------------------------------
// Sockets

void CloseSocket(int *s, bool ipx)
{
    // The -1 stored after closing makes a second call harmless and tells the open functions that
    // this place is free again.
    if (*s < 0)
        return;
    if (ipx)
        IPXLayer_Close(*s);
    else
        close(*s);
    *s = -1;
}

// Has to be checked on the int, before the narrowing to 16 bits: 65536 would otherwise turn into
// port 0, which asks the system for any port.
bool ValidPort(int port) { return port == PORT_ANY || (port >= 0 && port <= 65535); }

// Returns a bound, non-blocking descriptor that may broadcast, or -1. A failure is printed before
// the descriptor is closed, because the message takes its text from errno and close may change it.
int UDP_OpenSocket(const char *net_interface, int port)
{
    int s = socket(PF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s < 0) {
        Com_Printf("WARNING: UDP_OpenSocket: socket: %s\n", NET_ErrorString());
        return -1;
    }
    int one = 1;
    // NET_GetPacket polls, so a read with nothing waiting must return at once instead of stalling
    // the caller.
    if (ioctl(s, FIONBIO, &one) == -1) {
        Com_Printf("WARNING: UDP_OpenSocket: ioctl FIONBIO: %s\n", NET_ErrorString());
        close(s);
        return -1;
    }
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof(one)) == -1) {
        Com_Printf("WARNING: UDP_OpenSocket: setsockopt SO_BROADCAST: %s\n", NET_ErrorString());
        close(s);
        return -1;
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    bool ok = ValidPort(port);
    // "localhost" means all interfaces here, not the loopback interface. It must be caught before
    // NET_StringToAdr, which would return an address of kind NA_LOOPBACK and so fail the NA_IP
    // test.
    if (!net_interface || !net_interface[0] || !Q_stricmp(net_interface, "localhost")) {
        address.sin_addr.s_addr = INADDR_ANY;
    } else {
        netaddr_s iface;
        if (NET_StringToAdr(net_interface, &iface) && iface.kind == NA_IP)
            memcpy(&address.sin_addr.s_addr, iface.ip, 4);
        else
            ok = false;
    }
    address.sin_port = port == PORT_ANY ? 0 : htons(static_cast<uint16_t>(port));

    // bind is not called for a bad port or interface, so errno is set by hand to give the message
    // below a fitting text.
    if (!ok)
        errno = EADDRNOTAVAIL;
    if (!ok || bind(s, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == -1) {
        Com_Printf("WARNING: UDP_OpenSocket: bind: %s\n", NET_ErrorString());
        close(s);
        return -1;
    }
    return s;
}

int IPX_Socket(int port)
{
    int s = IPXLayer_Open();
    // The IPX layer here always fails at this step with EAFNOSUPPORT; the steps below mirror
    // UDP_OpenSocket.
    if (s < 0) {
        Com_Printf("WARNING: IPX_Socket: socket: %s\n", NET_ErrorString());
        return -1;
    }
    if (IPXLayer_SetNonBlocking(s) == -1) {
        Com_Printf("WARNING: IPX_Socket: ioctl FIONBIO: %s\n", NET_ErrorString());
        IPXLayer_Close(s);
        return -1;
    }
    if (IPXLayer_AllowBroadcast(s) == -1) {
        Com_Printf("WARNING: IPX_Socket: setsockopt SO_BROADCAST: %s\n", NET_ErrorString());
        IPXLayer_Close(s);
        return -1;
    }
    ipx_sockaddr_s address{};
    address.port = port == PORT_ANY || !ValidPort(port) ? 0 : htons(static_cast<uint16_t>(port));
    if (!ValidPort(port) || IPXLayer_Bind(s, &address) == -1) {
        Com_Printf("WARNING: IPX_Socket: bind: %s\n", NET_ErrorString());
        IPXLayer_Close(s);
        return -1;
    }
    return s;
}

// The first non-zero of the named port variables, or `otherwise`.
int PortFrom(const char *first, const char *second, const char *third, const char *third_default, int otherwise)
{
    // A value of 0 counts as "not set". With ip_hostport at 0 and hostport at 28000, the result is
    // 28000 and the third variable is not looked up at all.
    int port = static_cast<int>(Cvar_Get(first, "0", CVAR_NOSET)->value);
    if (!port)
        port = static_cast<int>(Cvar_Get(second, "0", CVAR_NOSET)->value);
    if (!port)
        port = static_cast<int>(Cvar_Get(third, third_default, CVAR_NOSET)->value);
    return port ? port : otherwise;
}

void NET_OpenIP()
{
    cvar_s *ip = Cvar_Get("ip", "localhost", CVAR_NOSET);
    bool    ded = IsDedicated();

    // Only places that hold no descriptor are opened, so sockets already in use keep their port.
    if (ip_sockets[NS_SERVER] < 0) {
        int port = PortFrom("ip_hostport", "hostport", "port", va("%i", PORT_SERVER), 0);
        ip_sockets[NS_SERVER] = UDP_OpenSocket(ip->string, port);
        // A dedicated server is of no use without this port, so failure ends it. Otherwise the
        // place stays at -1 and sends on it are silently dropped.
        if (ip_sockets[NS_SERVER] < 0 && ded)
            Com_Error(ERR_FATAL, "Couldn't allocate dedicated server IP port");
    }
    if (ip_sockets[NS_QUERY] < 0) {
        int port = static_cast<int>(Cvar_Get("gamespyport", va("%i", PORT_QUERY), CVAR_NOSET)->value);
        ip_sockets[NS_QUERY] = UDP_OpenSocket(ip->string, port);
        if (ip_sockets[NS_QUERY] < 0 && ded)
            Com_Error(ERR_FATAL, "Couldn't allocate gamespy IP port");
    }
    // A dedicated server has no client side and gets no client socket.
    if (ded)
        return;
    if (ip_sockets[NS_CLIENT] < 0) {
        int port = PortFrom("ip_clientport", "clientport", "clientport", va("%i", PORT_CLIENT), PORT_ANY);
        ip_sockets[NS_CLIENT] = UDP_OpenSocket(ip->string, port);
        // If the preferred port is taken, for example by another client on the same machine, any
        // free port will do, since servers answer to the address a packet came from.
        if (ip_sockets[NS_CLIENT] < 0 && port != PORT_ANY)
            ip_sockets[NS_CLIENT] = UDP_OpenSocket(ip->string, PORT_ANY);
    }
}

// Follows NET_OpenIP, except that a failed socket is not fatal even on a dedicated server.
void NET_OpenIPX()
{
    if (ipx_sockets[NS_SERVER] < 0)
        ipx_sockets[NS_SERVER] = IPX_Socket(PortFrom("ipx_hostport", "hostport", "port", va("%i", PORT_SERVER), 0));
    if (ipx_sockets[NS_QUERY] < 0)
        ipx_sockets[NS_QUERY] = IPX_Socket(
            static_cast<int>(Cvar_Get("gamespyport", va("%i", PORT_QUERY), CVAR_NOSET)->value));
    if (IsDedicated())
        return;
    if (ipx_sockets[NS_CLIENT] < 0) {
        int port = PortFrom("ipx_clientport", "clientport", "clientport", va("%i", PORT_CLIENT), PORT_ANY);
        ipx_sockets[NS_CLIENT] = IPX_Socket(port);
        if (ipx_sockets[NS_CLIENT] < 0 && port != PORT_ANY)
            ipx_sockets[NS_CLIENT] = IPX_Socket(PORT_ANY);
    }
}

// The first two codes mean that nothing is waiting. ECONNREFUSED can report that an earlier
// datagram met a closed port, which is no fault of the socket itself.
bool IgnorableReceiveError() { return errno == EWOULDBLOCK || errno == EAGAIN || errno == ECONNREFUSED; }

void ReceiveError()
{
    // A dedicated server logs the error and keeps serving its other clients, while a client gives
    // up its current session through ERR_DROP.
    if (IsDedicated())
        Com_Printf("NET_GetPacket: %s\n", NET_ErrorString());
    else
        Com_Error(ERR_DROP, "NET_GetPacket: %s", NET_ErrorString());
}

// One datagram from the kind's UDP socket, if any waits.
bool GetIPPacket(int socket_kind, netaddr_s *from, msgbuf_s *message)
{
    int s = ip_sockets[socket_kind];
    if (s < 0)
        return false;
    sockaddr_in addr{};
    socklen_t   len = sizeof(addr);
    ssize_t     ret = recvfrom(s, message->data, message->max_size, 0, reinterpret_cast<sockaddr *>(&addr), &len);
    if (ret < 0) {
        if (!IgnorableReceiveError())
            ReceiveError();
        return false;
    }
    if (addr.sin_family != AF_INET)
        return false;
    *from = SockadrToNetadr(addr);
    // recvfrom cuts a longer datagram to the buffer without saying so, so a completely filled
    // buffer cannot be told from a cut one and is refused. The largest packet accepted is
    // therefore max_size - 1 bytes.
    if (ret >= message->max_size) {
        Com_Printf("Oversize packet from %s\n", NET_AdrToString(*from));
        return false;
    }
    message->cur_size = static_cast<int>(ret);
    return true;
}

bool GetIPXPacket(int socket_kind, netaddr_s *from, msgbuf_s *message)
{
    int s = ipx_sockets[socket_kind];
    if (s < 0)
        return false;
    ipx_sockaddr_s addr{};
    int            ret = IPXLayer_RecvFrom(s, message->data, message->max_size, &addr);
    if (ret < 0) {
        if (!IgnorableReceiveError())
            ReceiveError();
        return false;
    }
    *from = IpxadrToNetadr(addr);
    // The same limit as for UDP: a full buffer counts as oversize.
    if (ret >= message->max_size) {
        Com_Printf("Oversize packet from %s\n", NET_AdrToString(*from));
        return false;
    }
    message->cur_size = ret;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

qboolean NET_CompareAdr(netaddr_s a, netaddr_s b)
{
    // Addresses of different kinds never match. Broadcast kinds fall through to false, so a
    // broadcast address does not even equal itself.
    if (a.kind != b.kind)
        return false;
    if (a.kind == NA_LOOPBACK)
        return true;
    if (a.kind == NA_IP)
        return !memcmp(a.ip, b.ip, 4) && a.port == b.port;
    if (a.kind == NA_IPX)
        return !memcmp(a.ipx, b.ipx, 10) && a.port == b.port;
    return false;
}

// Leaves the port out, so two clients on one machine, or behind one shared address, compare as
// equal.
qboolean NET_CompareBaseAdr(netaddr_s a, netaddr_s b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == NA_LOOPBACK)
        return true;
    if (a.kind == NA_IP)
        return !memcmp(a.ip, b.ip, 4);
    if (a.kind == NA_IPX)
        return !memcmp(a.ipx, b.ipx, 10);
    return false;
}

qboolean NET_IsLocalAddress(netaddr_s adr) { return adr.kind == NA_LOOPBACK; }

const char *NET_AdrToString(netaddr_s a)
{
    // One buffer serves all calls: the next call overwrites the text, so two results cannot be
    // used in the same print and a result to be kept must be copied.
    static char s[64];
    if (a.kind == NA_LOOPBACK)
        Com_sprintf(s, sizeof(s), "loopback");
    else if (a.kind == NA_IP)
        Com_sprintf(s, sizeof(s), "%i.%i.%i.%i:%i", a.ip[0], a.ip[1], a.ip[2], a.ip[3], ntohs(a.port));
    else
        Com_sprintf(s, sizeof(s), "%02x%02x%02x%02x:%02x%02x%02x%02x%02x%02x:%i", a.ipx[0], a.ipx[1], a.ipx[2],
                    a.ipx[3], a.ipx[4], a.ipx[5], a.ipx[6], a.ipx[7], a.ipx[8], a.ipx[9], ntohs(a.port));
    return s;
}

// The target is written only on success, so a caller's earlier address survives a text that does
// not parse.
qboolean NET_StringToAdr(const char *s, netaddr_s *a)
{
    if (!s || !a)
        return false;
    // Only the bare word selects the in-process loopback; with a port added, "localhost:27910"
    // goes to the resolver and becomes an ordinary IP address.
    if (!strcmp(s, "localhost")) {
        *a = LoopbackAddress();
        return true;
    }
    // The length is tested first, so that positions 8 and 21 exist. 23 is 8 + 1 + 12 + 1 plus at
    // least one character of port.
    if (strlen(s) >= 23 && s[8] == ':' && s[21] == ':')
        return StringToIpx(s, a);
    return StringToIp(s, a);
}

// Describes the most recent failed system call, so it must be used before another call can change
// errno.
const char *NET_ErrorString() { return strerror(errno); }

int NET_SocketPort(int socket_kind)
{
    if (!ValidKind(socket_kind) || ip_sockets[socket_kind] < 0)
        return 0;
    sockaddr_in addr{};
    socklen_t   len = sizeof(addr);
    // The kernel is asked because a socket opened with PORT_ANY only gets its number at bind. 0
    // stands for "no socket" as well as for a failed query.
    if (getsockname(ip_sockets[socket_kind], reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

qboolean NET_LoopbackWaiting(int socket_kind)
{
    if (!ValidKind(socket_kind))
        return false;
    if (LatencyOn())
        return true;  // held packets fall due by the clock: keep looking every millisecond
    return loopbacks[socket_kind].get < loopbacks[socket_kind].send;
}

// Fills in the open descriptors, IP before IPX, and returns how many there are. Entries past that
// count are left untouched, and the result is 0 while networking is off.
int NET_SocketFds(int socket_kind, int fds[2])
{
    int n = 0;
    if (!ValidKind(socket_kind))
        return 0;
    for (int s : {ip_sockets[socket_kind], ipx_sockets[socket_kind]})
        if (s >= 0)
            fds[n++] = s;
    return n;
}

qboolean NET_GetPacket(int socket_kind, netaddr_s *from, msgbuf_s *message)
{
    if (!ValidKind(socket_kind))
        return false;
    RegisterCvars();

    // A later source is tried only when the earlier ones gave nothing, so local traffic goes
    // first. False does not prove that everything is empty, because a refused packet also counts
    // as none.
    bool got = GetLoopPacket(socket_kind, from, message) || GetIPPacket(socket_kind, from, message) ||
               GetIPXPacket(socket_kind, from, message);
    // The packet has already been taken from its source, so it is lost for good and the caller
    // sees the same result as for an empty queue.
    if (got && SimulatedLoss(net_receiverate)) {
        message->cur_size = 0;
        return false;
    }
    return got;
}

void NET_SendPacket(int socket_kind, int length, const void *data, netaddr_s to)
{
    if (!ValidKind(socket_kind) || length < 0)
        return;
    RegisterCvars();

    // Comes before the address is looked at, so loopback packets can be lost as well.
    if (SimulatedLoss(net_sendrate))
        return;

    if (to.kind == NA_LOOPBACK) {
        SendLoopPacket(socket_kind, length, data);
        return;
    }

    int  s;
    bool ipx;
    if (to.kind == NA_BROADCAST || to.kind == NA_IP) {
        s = ip_sockets[socket_kind];
        ipx = false;
    } else if (to.kind == NA_IPX || to.kind == NA_BROADCAST_IPX) {
        s = ipx_sockets[socket_kind];
        ipx = true;
    } else {
        // s and ipx have no value on this branch, so the code below depends on ERR_FATAL not
        // returning.
        Com_Error(ERR_FATAL, "NET_SendPacket: bad address type");
    }
    // The normal case while multiplayer is off or the protocol is disabled: the packet is dropped
    // without a message.
    if (s < 0)
        return;

    int ret;
    if (ipx) {
        ipx_sockaddr_s addr;
        NetadrToIpxadr(to, &addr);
        ret = IPXLayer_SendTo(s, data, length, &addr);
    } else {
        sockaddr_in addr;
        NetadrToSockadr(to, &addr);
        ret = static_cast<int>(sendto(s, data, length, 0, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)));
    }
    // The caller gets no result, so a failed send looks like a packet lost on the way. It is only
    // printed, and on a client only as a developer message.
    if (ret == -1) {
        if (IsDedicated())
            Com_Printf("NET_SendPacket ERROR: %s\n", NET_ErrorString());
        else
            Com_DPrintf("NET_SendPacket Warning: %s : %s\n", NET_ErrorString(), NET_AdrToString(to));
    }
}

void NET_Config(qboolean multiplayer)
{
    RegisterCvars();
    bool on = multiplayer != 0;
    // A repeated request does nothing. A socket that could not be opened is therefore tried again
    // only after multiplayer was switched off and on.
    if (on == multiplayer_on)
        return;
    multiplayer_on = on;

    if (!on) {
        // Only the sockets are closed; packets waiting in the loopback stores remain.
        for (int i = 0; i < NS_COUNT; i++) {
            CloseSocket(&ip_sockets[i], false);
            CloseSocket(&ipx_sockets[i], true);
        }
        return;
    }
    if (!noudp->value)
        NET_OpenIP();
    // noipx defaults to 1, so IPX is skipped unless it is switched on explicitly.
    if (!noipx->value)
        NET_OpenIPX();
}

// Opens no sockets; they wait for the first NET_Config(true).
void NET_Init()
{
    RegisterCvars();
    Com_Printf("NET Initialized\n");
}

// Does nothing when multiplayer is already off, so the two shutdown calls can come in either order
// or one after the other.
void NET_Shutdown() { NET_Config(false); }

void NET_TotalShutdown() { NET_Config(false); }
