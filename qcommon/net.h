// The network: addresses and sockets (platform/net_udp.cpp), and the channel
// that sequences packets and carries one reliable message at a time. Include
// it to send or receive packets; a peer keeps a netchan_s set up by
// Netchan_Setup and passes every packet from it through Netchan_Process.
#pragma once

#include "msg.h"
#include "q_shared.h"

enum netaddrtype_t { NA_LOOPBACK = 0, NA_BROADCAST = 1, NA_IP = 2, NA_IPX = 3, NA_BROADCAST_IPX = 4 };

// Socket kinds; a loopback packet from one of the first two reaches the other.
enum netsrc_t { NS_CLIENT = 0, NS_SERVER = 1, NS_QUERY = 2 };
constexpr int NS_COUNT = 3;

constexpr int PORT_ANY = -1;
constexpr int PORT_CLIENT = 28901;
constexpr int PORT_SERVER = 28910;
constexpr int PORT_QUERY = 28911;

struct netaddr_s {
    int      kind;     // netaddrtype_t
    byte     ip[4];    // network order
    byte     ipx[10];  // network number, then node
    uint16_t port;     // network order
};

void        NET_Init();
void        NET_Shutdown();
void        NET_TotalShutdown();
void        NET_Config(qboolean multiplayer);
qboolean    NET_GetPacket(int socket_kind, netaddr_s *from, msgbuf_s *message);
void        NET_SendPacket(int socket_kind, int length, const void *data, netaddr_s to);
qboolean    NET_CompareAdr(netaddr_s a, netaddr_s b);
qboolean    NET_CompareBaseAdr(netaddr_s a, netaddr_s b);
qboolean    NET_IsLocalAddress(netaddr_s adr);
const char *NET_AdrToString(netaddr_s a);
qboolean    NET_StringToAdr(const char *s, netaddr_s *a);
const char *NET_ErrorString();
// The port the kind's UDP socket is bound to, 0 when it is not open.
int NET_SocketPort(int socket_kind);
// A loopback packet is waiting for the kind (or may fall due at any moment).
qboolean NET_LoopbackWaiting(int socket_kind);
// The kind's open socket descriptors (UDP, IPX), for waiting on; the count.
int NET_SocketFds(int socket_kind, int fds[2]);

// The channel's reliable message, gathered and in flight.
constexpr int MAX_RELIABLE = MAX_MSGLEN - 16;

struct netchan_s {
    qboolean  failed;         // the reliable message overflowed; drop the peer
    int       socket_kind;    // netsrc_t: the client end writes the port tag
    int       dropped_count;  // packets lost just before the last accepted one
    int       last_received_time;
    int       last_sent_time;
    netaddr_s remote_address;
    int       qport;

    int in_sequence;
    int in_acked;
    int in_reliable_acked;  // 0 or 1
    int in_reliable_bit;    // 0 or 1

    int out_sequence;
    int out_reliable_bit;  // 0 or 1
    int last_reliable_out;

    msgbuf_s message;  // reliable data the owner is gathering
    byte     message_data[MAX_RELIABLE];

    int  reliable_length;  // 0 when nothing is in flight
    byte reliable_data[MAX_RELIABLE];
};

// The packet being handled and its sender, shared by the server and client.
extern netaddr_s net_from;
extern msgbuf_s  net_message;

void     Netchan_Init();
void     Netchan_Setup(int socket_kind, netchan_s *chan, netaddr_s adr, int qport);
qboolean Netchan_CanReliable(const netchan_s *chan);
qboolean Netchan_NeedReliable(const netchan_s *chan);
int      Netchan_Transmit(netchan_s *chan, int length, const byte *data);
qboolean Netchan_Process(netchan_s *chan, msgbuf_s *msg);
void     Netchan_OutOfBand(int socket_kind, netaddr_s adr, int length, const byte *data);
void     Netchan_OutOfBandPrint(int socket_kind, netaddr_s adr, const char *format, ...) PRINTF_LIKE(3, 4);
