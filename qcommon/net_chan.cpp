// The network channel: sequenced packets carrying one reliable message at a
// time, with unreliable data behind it; and connectionless packets.
//
// Packet header, little-endian:
//   32 bits  sequence, bit 31 set when the packet carries the reliable message
//   32 bits  acknowledged sequence, bit 31 the sender's in_reliable_bit
//   16 bits  port tag, only from the client end
#include "common.h"
#include "cvar.h"
#include "msg.h"
#include "net.h"
#include "sys.h"

#include <sys/random.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <random>

// Carries numbered packets between two peers and makes one message at a time reliable on top of
// them. Data gathered in the channel's message moves to reliable_data when that slot is free, goes
// out under a flipped bit, and stays there until the peer echoes that bit. Netchan_Transmit builds
// the header and decides on a resend; Netchan_Process checks an incoming header and updates the
// state that decision uses. Netchan_Setup must run before either. Connectionless packets bypass
// all channel state.
netaddr_s net_from;
msgbuf_s  net_message;

static cvar_s *showpackets;
static cvar_s *showdrop;
static cvar_s *qport_cvar;

// The port tag tells apart clients behind one address translator, so
// clients started together must not share one: it is drawn at random.
static int RandomPortTag()
{
    uint16_t tag;
    // A failed or short read falls back to the standard library's random source.
    if (getrandom(&tag, sizeof(tag), 0) != static_cast<ssize_t>(sizeof(tag)))
        tag = static_cast<uint16_t>(std::random_device{}());
    return tag;
}

void Netchan_Init()
{
    int port = RandomPortTag();

    showpackets = Cvar_Get("showpackets", "0", 0);
    showdrop = Cvar_Get("showdrop", "0", 0);
    qport_cvar = Cvar_Get("qport", va("%i", port), CVAR_NOSET);
    // The results are dropped: these calls only register the variables with their defaults.
    Cvar_Get("net_sendrate", "1", 0);
    Cvar_Get("net_receiverate", "1", 0);
    Cvar_Get("net_latency", "0", 0);
}

// The pointer is null until Netchan_Init has run, so the test lets a channel work before that.
static bool ShowPackets() { return showpackets && showpackets->value; }

static bool ShowDrop() { return showdrop && showdrop->value; }

void Netchan_OutOfBand(int socket_kind, netaddr_s adr, int length, const byte *data)
{
    // The four bytes held back are for the leading -1.
    if (length < 0 || length > MAX_MSGLEN - 4) {
        Com_Printf("Netchan_OutOfBand: %i bytes do not fit a packet, not sent\n", length);
        return;
    }
    byte     send_buf[MAX_MSGLEN];
    msgbuf_s send;
    SZ_Init(&send, send_buf, sizeof(send_buf));

    SZ_SETPLACE("qcommon/net_chan", 103);
    // Stands where a channel packet has its sequence and marks the packet as connectionless.
    MSG_WriteLong(&send, -1);
    SZ_Write(&send, data, length);

    NET_SendPacket(socket_kind, send.cur_size, send.data, adr);
}

void Netchan_OutOfBandPrint(int socket_kind, netaddr_s adr, const char *format, ...)
{
    // a cut text could be a different command, so a long one is not sent
    char    string[MAX_MSGLEN - 4];
    va_list argptr;
    va_start(argptr, format);
    int len = vsnprintf(string, sizeof(string), format, argptr);
    va_end(argptr);
    // vsnprintf returns the length the whole text needs, so a value at or above the buffer size
    // means it was cut. The length leaves out the closing zero, which is not sent.
    if (len < 0 || len >= static_cast<int>(sizeof(string))) {
        Com_Printf("Netchan_OutOfBandPrint: text of %i characters is too long, not sent\n", len);
        return;
    }
    Netchan_OutOfBand(socket_kind, adr, len, reinterpret_cast<const byte *>(string));
}

void Netchan_Setup(int socket_kind, netchan_s *chan, netaddr_s adr, int qport)
{
    memset(chan, 0, sizeof(*chan));
    chan->socket_kind = socket_kind;
    chan->remote_address = adr;
    chan->qport = qport;
    chan->last_received_time = Sys_CurrentMilliseconds();
    chan->in_sequence = 0;
    // The peer's in_sequence starts at 0 and it refuses anything not above that, so a first packet
    // numbered 0 would be dropped.
    chan->out_sequence = 1;

    // Has to follow the memset, which would wipe the buffer pointer and size.
    SZ_Init(&chan->message, chan->message_data, sizeof(chan->message_data));
    chan->message.allow_overflow = true;
}

qboolean Netchan_CanReliable(const netchan_s *chan) { return chan->reliable_length == 0; }

qboolean Netchan_NeedReliable(const netchan_s *chan)
{
    // the peer has answered a later packet without flipping its bit: lost
    if (chan->in_acked > chan->last_reliable_out && chan->in_reliable_acked != chan->out_reliable_bit)
        return true;
    // New data waits while an earlier message is still in flight.
    return !chan->reliable_length && chan->message.cur_size;
}

int Netchan_Transmit(netchan_s *chan, int length, const byte *data)
{
    if (chan->message.overflowed) {
        chan->failed = true;
        Com_Printf("%s:Outgoing message overflow\n", NET_AdrToString(chan->remote_address));
        return 0;
    }

    // Asked before the move below, which fills reliable_length and empties message; asked
    // afterwards, it would no longer report the new message.
    bool send_reliable = Netchan_NeedReliable(chan);
    if (!chan->reliable_length && chan->message.cur_size) {
        memcpy(chan->reliable_data, chan->message.data, chan->message.cur_size);
        chan->reliable_length = chan->message.cur_size;
        chan->message.cur_size = 0;
        // Flipped only for a new message. A resend keeps the bit, so the peer's echo still refers
        // to the same data.
        chan->out_reliable_bit ^= 1;
    }

    byte     send_buf[MAX_MSGLEN];
    msgbuf_s send;
    SZ_Init(&send, send_buf, sizeof(send_buf));

    // Sequence 5 with a reliable message becomes 0x80000005.
    uint32_t w1 = (static_cast<uint32_t>(chan->out_sequence) & 0x7fffffffu) | (send_reliable ? 0x80000000u : 0);
    uint32_t w2 = (static_cast<uint32_t>(chan->in_sequence) & 0x7fffffffu) | (chan->in_reliable_bit ? 0x80000000u : 0);
    chan->out_sequence++;
    chan->last_sent_time = Sys_CurrentMilliseconds();

    SZ_SETPLACE("qcommon/net_chan", 229);
    MSG_WriteLong(&send, static_cast<int>(w1));
    MSG_WriteLong(&send, static_cast<int>(w2));
    if (chan->socket_kind == NS_CLIENT)
        MSG_WriteShort(&send, qport_cvar ? static_cast<int>(qport_cvar->value) : chan->qport);

    if (send_reliable) {
        SZ_Write(&send, chan->reliable_data, chan->reliable_length);
        // out_sequence has already moved on, so a message sent in packet 5 stores 6, and a resend
        // waits for an acknowledgement of 7 or later.
        chan->last_reliable_out = chan->out_sequence;
    }

    if (length > 0) {
        // The reliable part is already in; unreliable data that does not fit is dropped whole, and
        // the packet still goes out.
        if (send.max_size - send.cur_size >= length)
            SZ_Write(&send, data, length);
        else
            Com_Printf("Netchan_Transmit: dumped unreliable\n");
    }

    NET_SendPacket(chan->socket_kind, send.cur_size, send.data, chan->remote_address);

    if (ShowPackets()) {
        if (send_reliable)
            Com_Printf("send %4i : s=%i reliable=%i ack=%i rack=%i\n", send.cur_size, chan->out_sequence - 1,
                       chan->out_reliable_bit, chan->in_sequence, chan->in_reliable_bit);
        else
            Com_Printf("send %4i : s=%i ack=%i rack=%i\n", send.cur_size, chan->out_sequence - 1, chan->in_sequence,
                       chan->in_reliable_bit);
    }
    return send.cur_size;
}

qboolean Netchan_Process(netchan_s *chan, msgbuf_s *msg)
{
    // Reading a short header would give -1 words, a sequence far ahead that
    // would make every real packet after it look stale.
    int header = chan->socket_kind == NS_SERVER ? 10 : 8;
    // Only packets from the client end carry the two-byte tag, hence ten bytes at the server and
    // eight elsewhere.
    if (msg->cur_size < header) {
        if (ShowDrop())
            Com_Printf("%s: Runt packet\n", NET_AdrToString(chan->remote_address));
        return false;
    }

    MSG_BeginReading(msg);
    uint32_t sequence = static_cast<uint32_t>(MSG_ReadLong(msg));
    uint32_t sequence_ack = static_cast<uint32_t>(MSG_ReadLong(msg));
    if (chan->socket_kind == NS_SERVER)
        MSG_ReadShort(msg);  // the server matched the tag before calling

    int reliable_message = sequence >> 31;
    int reliable_ack = sequence_ack >> 31;
    int seq = static_cast<int>(sequence & 0x7fffffffu);
    int ack = static_cast<int>(sequence_ack & 0x7fffffffu);

    if (ShowPackets()) {
        if (reliable_message)
            Com_Printf("recv %4i : s=%i reliable=%i ack=%i rack=%i\n", msg->cur_size, seq, chan->in_reliable_bit ^ 1,
                       ack, reliable_ack);
        else
            Com_Printf("recv %4i : s=%i ack=%i rack=%i\n", msg->cur_size, seq, ack, reliable_ack);
    }

    // Refuses late and duplicate packets before any state changes; a duplicate with a reliable
    // message would otherwise flip in_reliable_bit back.
    if (seq <= chan->in_sequence) {
        if (ShowDrop())
            Com_Printf("%s:Out of order packet %i at %i\n", NET_AdrToString(chan->remote_address), seq,
                       chan->in_sequence);
        return false;
    }

    // With in_sequence 7, packet 10 gives 2: packets 8 and 9 are missing.
    chan->dropped_count = seq - (chan->in_sequence + 1);
    if (chan->dropped_count > 0 && ShowDrop())
        Com_Printf("%s:Dropped %i packets at %i\n", NET_AdrToString(chan->remote_address), chan->dropped_count, seq);

    // The peer flips its bit on taking the message, so equal bits free the slot for the next one.
    if (reliable_ack == chan->out_reliable_bit)
        chan->reliable_length = 0;  // it arrived

    chan->in_sequence = seq;
    chan->in_acked = ack;
    chan->in_reliable_acked = reliable_ack;
    // The next outgoing header carries this bit back as the acknowledgement.
    if (reliable_message)
        chan->in_reliable_bit ^= 1;
    chan->last_received_time = Sys_CurrentMilliseconds();
    // The read position is now just behind the header, where the caller goes on with the contents.
    return true;
}
