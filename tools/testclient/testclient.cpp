// The test client's socket, its end of the channel, the handshake and the
// reading of server messages.
#include "testclient.h"
#include "qcommon/msg_effects.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

namespace testclient {

namespace {

// Plays the client's side of a connection over a UDP socket, from the handshake to the decoding of
// snapshots. The caller opens the socket, calls Connect, and then alternates Poll and Send. Poll
// sorts datagrams into connectionless texts, which move the handshake along or are queued, and
// channel packets, which go through Netchan_Process to ParseServerMessage. Stuffed text drives the
// signon by queueing commands that later leave through Transmit. The state decides which packets
// are accepted and whether Send may send, and a read failure is left in error.
constexpr int PROTOCOL = 51;

// Server-to-client opcodes the client reads.
enum {
    // The values run on from 1 in wire order, so S_FRAME is 24, and an entry put in the middle
    // would renumber those after it. S_PLAYERINFO and S_PACKETENTITIES are accepted only inside a
    // frame, by ParseFrame.
    S_LAYOUT = 1,
    S_INVENTORY,
    S_CLIENT_EFFECT,
    S_NOP,
    S_DISCONNECT,
    S_RECONNECT,
    S_SOUND,
    S_PRINT,
    S_GAMEMSG_PRINT,
    S_STUFFTEXT,
    S_SERVERDATA,
    S_CONFIGSTRING,
    S_SPAWNBASELINE,
    S_CENTERPRINT,
    S_GAMEMSG_CENTERPRINT,
    S_GAMEMSGVAR_CENTERPRINT,
    S_LEVELMSG_CENTERPRINT,
    S_CAPTIONPRINT,
    S_OBITUARY,
    S_DOWNLOAD,
    S_PLAYERINFO,
    S_PACKETENTITIES,
    S_DELTAPACKETENTITIES,
    S_FRAME,
    S_REMOVEENTITIES,
    S_CHANGECDTRACK,
    S_FRAMENUM,
    S_DEMO_CLIENT_EFFECT,
    S_SPECIAL_CLIENT_EFFECT,
    S_GAMEMSGDUAL_CENTERPRINT,
    S_NAMEPRINT,
};

enum { C_NOP = 1, C_MOVE = 2, C_USERINFO = 3, C_STRINGCMD = 4 };

}  // namespace

Client::Client(int qport) : qport_(qport)
{
    // Sized once here so that baselines can be indexed by entity number before the server has sent
    // one.
    baselines.resize(MAX_NETWORKABLE_EDICTS);
    netaddr_s none{};
    // The channel gets a blank address for now; HandleOutOfBand sets it up again with the real one
    // once the server accepts.
    Netchan_Setup(NS_CLIENT, &chan, none, qport);
}

Client::~Client()
{
    // The client is the only owner of the socket, since copying is deleted, and -1 means that none
    // was opened.
    if (socket_ >= 0)
        close(socket_);
}

bool Client::Open(int server_port, const char *local_ip)
{
    socket_ = socket(AF_INET, SOCK_DGRAM, 0);
    if (socket_ < 0)
        return false;
    // The port stays zero, so bind picks a free one and several clients can share an address.
    // After a failure below, the socket stays in socket_ and the destructor closes it.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (inet_pton(AF_INET, local_ip, &a.sin_addr) != 1)
        return false;
    if (bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0)
        return false;
    // The address is kept in network byte order and the port in host order, so the port needs
    // htons wherever it is used.
    server_ip_ = htonl(INADDR_LOOPBACK);
    server_port_ = server_port;
    return true;
}

// Takes one datagram without waiting. The message points into in_buf_, so it holds good only until
// the next call.
bool Client::ReceiveRaw(msgbuf_s *msg)
{
    if (socket_ < 0)
        return false;
    sockaddr_in from{};
    socklen_t   len = sizeof(from);
    ssize_t n = recvfrom(socket_, in_buf_, sizeof(in_buf_), MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&from), &len);
    // The buffer is one byte longer than MAX_MSGLEN, so an oversized datagram shows up as too long
    // instead of being cut to a length that looks valid. It gives false, as an empty socket does,
    // which ends the caller's loop.
    if (n < 0 || n > MAX_MSGLEN)
        return false;
    SZ_Init(msg, in_buf_, MAX_MSGLEN);
    msg->cur_size = static_cast<int>(n);
    return true;
}

void Client::SendOutOfBand(const std::string &text)
{
    // Four 0xff bytes stand where a channel packet has its sequence number, which is how both ends
    // tell the two kinds apart.
    std::string packet = "\xff\xff\xff\xff" + text;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = server_ip_;
    to.sin_port = htons(static_cast<uint16_t>(server_port_));
    sendto(socket_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
}

std::optional<std::string> Client::ReadOutOfBand()
{
    // Texts that Poll set aside come first, as they arrived earlier than anything still in the
    // socket.
    if (!pending_oob_.empty()) {
        std::string t = pending_oob_.front();
        pending_oob_.erase(pending_oob_.begin());
        return t;
    }
    msgbuf_s msg;
    // Channel packets met during this search are dropped, not parsed.
    while (ReceiveRaw(&msg)) {
        if (msg.cur_size >= 4 && !memcmp(msg.data, "\xff\xff\xff\xff", 4))
            return std::string(reinterpret_cast<char *>(msg.data) + 4, msg.cur_size - 4);
    }
    return std::nullopt;
}

void Client::Connect(const std::string &userinfo)
{
    userinfo_ = userinfo;
    // The state changes before the request goes out, since the reply is accepted only while
    // challenging. The userinfo is kept until the challenge is answered.
    state = state_e::challenging;
    SendOutOfBand("getchallenge\n");
}

void Client::Command(const std::string &text)
{
    // This only queues the text; it leaves with a later Transmit, once no earlier reliable message
    // is outstanding.
    MSG_WriteByte(&chan.message, C_STRINGCMD);
    MSG_WriteString(&chan.message, text.c_str());
}

void Client::Transmit(const byte *data, int length)
{
    // Asked before the queue is emptied below, because a waiting message is one of the reasons to
    // send reliable data.
    bool send_reliable = Netchan_NeedReliable(&chan);
    // One reliable message is in flight at a time. New text moves into reliable_data only when
    // that is free, and flipping the bit lets the receiver tell a new message from a repeat of the
    // last.
    if (!chan.reliable_length && chan.message.cur_size) {
        memcpy(chan.reliable_data, chan.message.data, chan.message.cur_size);
        chan.reliable_length = chan.message.cur_size;
        chan.message.cur_size = 0;
        chan.out_reliable_bit ^= 1;
    }
    byte     buf[MAX_MSGLEN];
    msgbuf_s out;
    SZ_Init(&out, buf, sizeof(buf));
    // The top bit of the first word says that reliable data follows, and that of the second
    // acknowledges the last reliable message received. Packet 5 with reliable data starts with
    // 0x80000005.
    MSG_WriteLong(&out, static_cast<int>((chan.out_sequence & 0x7fffffff) | (send_reliable ? 0x80000000u : 0)));
    MSG_WriteLong(&out, static_cast<int>((chan.in_sequence & 0x7fffffff) | (chan.in_reliable_bit ? 0x80000000u : 0)));
    chan.out_sequence++;
    MSG_WriteShort(&out, qport_);
    if (send_reliable) {
        SZ_Write(&out, chan.reliable_data, chan.reliable_length);
        // The sequence has already been advanced, so this is one more than the number in the
        // packet: packet 5 stores 6.
        chan.last_reliable_out = chan.out_sequence;
    }
    // Reliable data goes first; an unreliable part that does not fit is left out whole.
    if (length > 0 && out.cur_size + length <= out.max_size)
        SZ_Write(&out, data, length);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = server_ip_;
    to.sin_port = htons(static_cast<uint16_t>(server_port_));
    sendto(socket_, out.data, out.cur_size, 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
}

void Client::Send()
{
    // This relies on the order of state_e: connected and spawned are the only states that pass.
    if (state < state_e::connected)
        return;
    byte     buf[MAX_MSGLEN];
    msgbuf_s m;
    SZ_Init(&m, buf, sizeof(buf));
    if (state == state_e::spawned && send_moves) {
        MSG_WriteByte(&m, C_MOVE);
        int checksum_at = m.cur_size;
        // Holds the place of the checksum, which can be worked out only after the bytes behind it
        // are written.
        MSG_WriteByte(&m, 0);
        // Names the snapshot the server may use as a delta base; -1 says there is none.
        MSG_WriteLong(&m, current ? current->server_frame : -1);
        // Three commands go in each move, oldest first, each coded against the one before and the
        // first against zeros. A server that lost one or two packets can still recover their
        // commands.
        usercmd_s nullcmd{};
        MSG_WriteDeltaUsercmd(&m, &nullcmd, &history_[0]);
        MSG_WriteDeltaUsercmd(&m, &history_[0], &history_[1]);
        MSG_WriteDeltaUsercmd(&m, &history_[1], &cmd);
        // The checksum covers the bytes after its own and depends on the sequence number. Transmit
        // puts that same number in the packet, so nothing may be sent between here and there.
        m.data[checksum_at] = COM_BlockSequenceCheckByte(m.data + checksum_at + 1, m.cur_size - checksum_at - 1,
                                                         chan.out_sequence);
        history_[0] = history_[1];
        history_[1] = cmd;
    } else {
        // A no-op still gives the packet a body, and the packet carries acknowledgements and
        // queued commands.
        MSG_WriteByte(&m, C_NOP);
    }
    Transmit(m.data, m.cur_size);
}

// Each reply counts only in the state that waits for it: a challenge is answered with a connect
// request, and the acceptance opens the channel. A repeated or unexpected reply falls through to
// oob.
void Client::HandleOutOfBand(const std::string &text)
{
    Cmd_TokenizeString(text.c_str(), false);
    std::string c = Cmd_Argv(0);
    if (c == "challenge" && state == state_e::challenging) {
        challenge = atoi(Cmd_Argv(1));
        std::ostringstream s;
        s << "connect " << PROTOCOL << " " << qport_ << " " << challenge << " \"" << userinfo_ << "\"\n";
        state = state_e::connecting;
        SendOutOfBand(s.str());
    } else if (c == "client_connect" && state == state_e::connecting) {
        netaddr_s adr{};
        adr.kind = NA_IP;
        memcpy(adr.ip, &server_ip_, 4);
        adr.port = htons(static_cast<uint16_t>(server_port_));
        // The setup starts the channel afresh, so the first command has to be queued after it.
        Netchan_Setup(NS_CLIENT, &chan, adr, qport_);
        state = state_e::connected;
        if (auto_signon)
            Command("new");
    } else {
        oob.push_back(text);
    }
}

void Client::Poll()
{
    msgbuf_s msg;
    while (ReceiveRaw(&msg)) {
        if (msg.cur_size >= 4 && !memcmp(msg.data, "\xff\xff\xff\xff", 4)) {
            std::string text(reinterpret_cast<char *>(msg.data) + 4, msg.cur_size - 4);
            // During the handshake connectionless texts are acted on at once; in other states they
            // wait for ReadOutOfBand.
            if (state == state_e::challenging || state == state_e::connecting)
                HandleOutOfBand(text);
            else
                pending_oob_.push_back(text);
            continue;
        }
        if (state < state_e::connected)
            continue;
        // Netchan_Process takes off the header and turns down stale or repeated packets, so these
        // are neither counted nor parsed.
        if (!Netchan_Process(&chan, &msg))
            continue;
        // Counted before parsing, so that effects are marked with the number of the packet they
        // came in.
        packets++;
        frame_in_packet_ = false;
        ParseServerMessage(&msg);
    }
}

void Client::StuffText(const std::string &text)
{
    std::istringstream lines(text);
    std::string        line;
    while (std::getline(lines, line)) {
        // The line is recorded whether or not the signon runs it.
        stuffed.push_back(line);
        if (!auto_signon)
            continue;
        Cmd_TokenizeString(line.c_str(), false);
        std::string c = Cmd_Argv(0);
        if (c == "cmd") {
            // Drops the four characters of "cmd " and sends the rest back as a client command.
            Command(line.substr(4));
        } else if (c == "precache") {
            // Hands the server's argument back with begin and counts as spawned at once, without
            // waiting for an answer, so the next Send may carry a move.
            Command(std::string("begin ") + Cmd_Argv(1));
            state = state_e::spawned;
        } else if (c == "changing") {
            // Falling back to connected stops the moves while the channel stays in use.
            state = state_e::connected;
        } else if (c == "reconnect") {
            state = state_e::connected;
            Command("new");
        }
    }
}

bool Client::ParseFrame(msgbuf_s *msg)
{
    int server_frame = MSG_ReadLong(msg);
    int delta_frame = MSG_ReadLong(msg);
    int area_bytes = MSG_ReadByte(msg);
    if (area_bytes < 0 || area_bytes > 32) {
        error = "bad area byte count";
        return false;
    }
    // The last 16 frames are kept by the low four bits of their number: frame 35 goes to slot 3.
    // The slot is cleared first, so a delta from frame 19, in the same slot, fails the check
    // below.
    frame_s &f = frames[server_frame & 15];
    f = frame_s{};
    f.server_frame = server_frame;
    f.delta_frame = delta_frame;
    f.area_bytes = area_bytes;
    MSG_ReadData(msg, f.area_bits, area_bytes);

    const frame_s *old = nullptr;
    if (delta_frame > 0) {
        old = &frames[delta_frame & 15];
        // The number is compared as well, because the slot may hold a newer or older frame than
        // the one asked for.
        if (!old->valid || old->server_frame != delta_frame) {
            error = "delta from a frame the client does not have";
            return false;
        }
    }

    if (MSG_ReadByte(msg) != S_PLAYERINFO) {
        error = "frame without player state";
        return false;
    }
    static const playerstate_s zero{};
    ReadPlayerstate(msg, old ? &old->ps : &zero, &f.ps);

    if (MSG_ReadByte(msg) != S_PACKETENTITIES) {
        error = "frame without packet entities";
        return false;
    }
    // The old entities and the list on the wire are merged, both in rising order of number. With
    // 3, 7 and 9 in the old frame and a list that changes 7 and removes 9, 3 is copied, 7 rebuilt
    // and 9 skipped.
    auto oldit = old ? old->entities.begin() : f.entities.end();
    auto oldend = old ? old->entities.end() : f.entities.end();
    for (;;) {
        byte bits[5];
        int  number = ReadEntityBits(msg, bits);
        // Has to come before the test for zero, since a message that ran out also gives number 0
        // and would pass for the end of the list.
        if (msg->read_pos > msg->cur_size) {
            error = "packet entities cut short";
            return false;
        }
        if (!number)
            break;
        while (oldit != oldend && oldit->first < number)
            f.entities.insert(*oldit++);
        bool have_old = oldit != oldend && oldit->first == number;
        // Header bit 14. No fields follow a removal; stepping past the old entry is what leaves it
        // out of the new frame.
        if (bits[1] & 0x40) {  // removal
            if (have_old)
                ++oldit;
            continue;
        }
        entstate_s     to{};
        delta_extras_s extras;
        if (have_old) {
            ReadDeltaEntity(msg, &oldit->second, &to, number, bits, &extras);
            ++oldit;
        } else {
            // An entity that was not in the old frame is built from its baseline. The remainder
            // keeps the index inside the array.
            ReadDeltaEntity(msg, &baselines[number % MAX_NETWORKABLE_EDICTS], &to, number, bits, &extras);
        }
        f.entities[number] = to;
        if (extras.effect_count && !ParseOwnedEffects(extras, number))
            return false;
    }
    // Old entities beyond the last number in the list are unchanged and carried over.
    while (oldit != oldend)
        f.entities.insert(*oldit++);

    if (msg->read_pos > msg->cur_size) {
        error = "frame cut short";
        return false;
    }
    // Set only after the whole frame has been read, so a broken one cannot become the base of a
    // later delta.
    f.valid = true;
    current = &f;
    snapshots++;
    return true;
}

int EffectArgBytes(char letter)
{
    switch (letter) {
    case 'b':
    case 'd':
        return 1;
    case 's':
    case 'u':
    case 'x':
        return 2;
    case 'i':
    case 'f':
    case 't':
        return 4;
    case 'p':
    case 'v':
        return 6;
    default:
        // For an unknown letter the loop in ParseEffects reads no bytes, as its index starts above
        // -1.
        return -1;
    }
}

bool Client::ParseEffects(msgbuf_s *msg, int count, bool demo)
{
    const bool reliable = !frame_in_packet_;  // the reliable part comes before the snapshot
    for (int n = 0; n < count; n++) {
        effect_s fx;
        fx.reliable = reliable;
        fx.demo = demo;
        fx.packet = packets;
        // The low 14 bits are the type. The top bit announces a flags byte, and both top bits
        // together an event byte before it: 0xC005 is type 5 with an event, then flags.
        int word = MSG_ReadShort(msg) & 0xffff;
        fx.type = word & 0x3fff;
        if ((word & 0xC000) == 0xC000)
            fx.event = MSG_ReadByte(msg);
        if (word & 0x8000)
            fx.flags = MSG_ReadByte(msg);
        // Either 0x02 or 0x08 brings an owner, one byte long, or two with 0x04.
        if (fx.flags & 0x0A)
            fx.owner = (fx.flags & 0x04) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
        // Flag 0x01 means that no origin is sent; without a flags byte the origin is always read.
        if (!(fx.flags & 0x01))
            MSG_ReadPos(msg, fx.origin);
        const char *format = MSG_EffectFormat(fx.type);
        // A format given by the test takes precedence over the shared table.
        if (auto f = effect_formats.find(fx.type); f != effect_formats.end())
            format = f->second.c_str();
        // Without a format the length of the arguments is unknown, so the rest of the message
        // cannot be read either.
        if (!format) {
            error = "effect " + std::to_string(fx.type) + " has no known format";
            return false;
        }
        for (const char *letter = format; *letter; letter++)
            for (int i = 0; i < EffectArgBytes(*letter); i++)
                fx.args.push_back(static_cast<byte>(MSG_ReadByte(msg)));
        if (msg->read_pos > msg->cur_size) {
            error = "effect block cut short";
            return false;
        }
        effects.push_back(std::move(fx));
    }
    return true;
}

// The effects an entity carried in its delta: each is the entity's own.
bool Client::ParseOwnedEffects(delta_extras_s &extras, int number)
{
    // The block borrows the bytes held in extras, which must therefore outlive the parsing.
    msgbuf_s block{};
    block.data = extras.effects.data();
    block.max_size = block.cur_size = static_cast<int>(extras.effects.size());
    const size_t first = effects.size();
    if (!ParseEffects(&block, extras.effect_count, false))
        return false;
    // Only effects added by this call are touched, and an owner named on the wire is kept.
    for (size_t i = first; i < effects.size(); i++) {
        effects[i].reliable = false;
        if (effects[i].owner < 0)
            effects[i].owner = number;
    }
    return true;
}

void Client::ParseServerMessage(msgbuf_s *msg)
{
    for (;;) {
        // A read past the end leaves read_pos beyond cur_size, which tells a truncated message
        // from one that ends exactly after its last opcode.
        if (msg->read_pos > msg->cur_size) {
            error = "message cut short";
            return;
        }
        int c = MSG_ReadByte(msg);
        if (c == -1)
            return;
        switch (c) {
        case S_NOP:
            break;
        case S_DISCONNECT:
            state = state_e::disconnected;
            return;
        case S_RECONNECT:
            state = state_e::connected;
            Command("new");
            break;
        case S_PRINT:
            MSG_ReadByte(msg);
            prints.emplace_back(MSG_ReadString(msg));
            break;
        case S_GAMEMSG_PRINT:
        case S_GAMEMSG_CENTERPRINT:
        case S_LEVELMSG_CENTERPRINT:
        case S_CAPTIONPRINT:
            // Messages that the client does not keep must still be read to their exact length,
            // because the next opcode follows directly.
            MSG_ReadShort(msg);
            break;
        case S_GAMEMSGVAR_CENTERPRINT:
            MSG_ReadShort(msg);
            MSG_ReadLong(msg);
            break;
        case S_GAMEMSGDUAL_CENTERPRINT:
            MSG_ReadShort(msg);
            MSG_ReadShort(msg);
            break;
        case S_OBITUARY:
            MSG_ReadShort(msg);
            MSG_ReadByte(msg);
            MSG_ReadByte(msg);
            break;
        case S_STUFFTEXT:
            StuffText(MSG_ReadString(msg));
            break;
        case S_SERVERDATA: {
            int protocol = MSG_ReadLong(msg);
            spawn_count = MSG_ReadLong(msg);
            MSG_ReadByte(msg);
            MSG_ReadString(msg);
            MSG_ReadByte(msg);
            MSG_ReadString(msg);
            player_num = MSG_ReadShort(msg);
            configstrings[0] = MSG_ReadString(msg);
            if (protocol != PROTOCOL) {
                error = "server speaks another protocol";
                return;
            }
            // Old snapshots cannot serve as delta bases after new server data, and current must
            // not go on pointing at a cleared one.
            for (frame_s &f : frames)
                f = frame_s{};
            current = nullptr;
            break;
        }
        case S_CONFIGSTRING: {
            int index = MSG_ReadShort(msg);
            configstrings[index] = MSG_ReadString(msg);
            break;
        }
        case S_SPAWNBASELINE: {
            byte       bits[5];
            int        number = ReadEntityBits(msg, bits);
            entstate_s zero{};
            // Zero is the end mark of entity lists and so no valid entity here; the upper limit
            // guards the index into baselines.
            if (number <= 0 || number >= MAX_NETWORKABLE_EDICTS) {
                error = "bad baseline number";
                return;
            }
            ReadDeltaEntity(msg, &zero, &baselines[number], number, bits);
            break;
        }
        case S_CENTERPRINT:
            MSG_ReadString(msg);
            break;
        case S_LAYOUT:
            layout = MSG_ReadString(msg);
            break;
        case S_INVENTORY:
            for (int i = 0; i < 256; i++)
                MSG_ReadShort(msg);
            break;
        case S_CHANGECDTRACK:
            MSG_ReadByte(msg);
            MSG_ReadByte(msg);
            break;
        case S_FRAMENUM:
            frame_numbers.push_back(MSG_ReadLong(msg));
            break;
        case S_CLIENT_EFFECT:
            if (!ParseEffects(msg, MSG_ReadByte(msg), false))
                return;
            break;
        case S_DEMO_CLIENT_EFFECT: {
            int length = MSG_ReadShort(msg);
            // The length counts from here, so it includes the byte holding the number of effects.
            int start = msg->read_pos;
            if (!ParseEffects(msg, MSG_ReadByte(msg), true))
                return;
            if (msg->read_pos != start + length) {
                error = "demo effect block length disagrees";
                return;
            }
            break;
        }
        case S_NAMEPRINT:
            MSG_ReadByte(msg);
            MSG_ReadByte(msg);
            prints.emplace_back(MSG_ReadString(msg));
            break;
        case S_DOWNLOAD: {
            int size = MSG_ReadShort(msg);
            MSG_ReadByte(msg);
            // A size of zero or less carries no bytes, but it is still recorded, so a test can see
            // a refusal.
            std::vector<byte> data(size > 0 ? size : 0);
            if (size > 0)
                MSG_ReadData(msg, data.data(), size);
            downloads.emplace_back(size, std::move(data));
            break;
        }
        case S_SOUND: {
            int flags = MSG_ReadByte(msg);
            MSG_ReadShort(msg);
            // The optional parts are not in the order of their flag values: 32 comes first, and
            // the position under 4 follows the second short.
            if (flags & 32) {
                MSG_ReadByte(msg);
                MSG_ReadFloat(msg);
            }
            if (flags & 1)
                MSG_ReadByte(msg);
            if (flags & 2)
                MSG_ReadByte(msg);
            if (flags & 16)
                MSG_ReadByte(msg);
            MSG_ReadShort(msg);
            if (flags & 4) {
                vec3_t v;
                MSG_ReadPos(msg, v);
            }
            break;
        }
        case S_FRAME:
            // Set before the frame is parsed, so the effects inside it and after it in the packet
            // count as unreliable.
            frame_in_packet_ = true;
            if (!ParseFrame(msg))
                return;
            break;
        default:
            // Opcodes carry no length, so an unknown one cannot be skipped and the rest of the
            // message is given up.
            error = "unknown server opcode " + std::to_string(c);
            return;
        }
    }
}

}  // namespace testclient
