// Random bytes against the message readers, the channel's packet processing,
// the loopback queues and address parsing. Nothing here may crash or read
// outside a buffer; drop errors are the one allowed way out.
#include "qcommon/qcommon.h"
#include "qcommon/sllist.h"
#include "support/startup.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

char redirect_buffer[8192];

void Discard(int, char *) {}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    nvtest::StartNetCore();
    // the traces run over outside data too
    Cvar_Set("showpackets", "1");
    Cvar_Set("showdrop", "1");
}

netaddr_s Loopback()
{
    netaddr_s a{};
    a.kind = NA_LOOPBACK;
    return a;
}

// Each byte picks the next reader; the readers take their data from the
// same stream, so every reader meets every kind of end.
void ReadEverything(msgbuf_s *msg)
{
    usercmd_s from{}, cmd{};
    vec3_t    v;
    byte      data[256];
    for (int guard = 0; msg->read_pos <= msg->cur_size && guard < 4096; guard++) {
        switch (static_cast<unsigned>(MSG_ReadByte(msg)) % 18) {
        case 0:
            MSG_ReadChar(msg);
            break;
        case 1:
            MSG_ReadShort(msg);
            break;
        case 2:
            MSG_ReadLong(msg);
            break;
        case 3:
            MSG_ReadFloat(msg);
            break;
        case 4:
            MSG_ReadString(msg);
            break;
        case 5:
            MSG_ReadStringLine(msg);
            break;
        case 6:
            MSG_ReadCoord(msg);
            break;
        case 7:
            MSG_ReadPos(msg, v);
            break;
        case 8:
            MSG_ReadAngle(msg);
            break;
        case 9:
            MSG_ReadAngle16(msg);
            break;
        case 10: {
            int len = MSG_ReadByte(msg);
            MSG_ReadData(msg, data, len < 0 ? 0 : len);
            break;
        }
        case 11:
            MSG_ReadDir(msg, v);
            break;
        case 12:
            MSG_ReadDirMag(msg, v);
            break;
        case 13:
            MSG_ReadShortYawPitch(msg, v);
            break;
        case 14:
            MSG_ReadYawPitch(msg, v);
            break;
        case 15:
            MSG_ReadDeltaUsercmd(msg, &from, &cmd);
            from = cmd;
            break;
        case 16:
            GetB(data, MSG_ReadByte(msg) & 0xff);
            break;
        default:
            MSG_ReadByte(msg);
            break;
        }
    }
}

void Drain(int socket_kind, netchan_s *chan)
{
    byte      buf[MAX_MSGLEN];
    msgbuf_s  in;
    netaddr_s from;
    SZ_Init(&in, buf, sizeof(buf));
    while (NET_GetPacket(socket_kind, &from, &in))
        if (Netchan_Process(chan, &in))
            ReadEverything(&in);
}

void RunChannels(const uint8_t *data, size_t size)
{
    int length = size > MAX_MSGLEN ? MAX_MSGLEN : static_cast<int>(size);
    for (int kind : {NS_CLIENT, NS_SERVER}) {
        netchan_s chan, peer;
        Netchan_Setup(kind, &chan, Loopback(), 7);
        Netchan_Setup(kind ^ 1, &peer, Loopback(), 7);

        // the input as a received packet, fresh and after a first exchange
        for (int round = 0; round < 2; round++) {
            byte     buf[MAX_MSGLEN];
            msgbuf_s msg;
            SZ_Init(&msg, buf, sizeof(buf));
            SZ_Write(&msg, data, length);
            if (Netchan_Process(&chan, &msg))
                ReadEverything(&msg);
            chan.in_sequence = static_cast<int>(size % 5);
        }

        // the input as reliable and unreliable data going out and back in
        SZ_Write(&chan.message, data, length > MAX_RELIABLE ? MAX_RELIABLE : length);
        Netchan_Transmit(&chan, static_cast<int>(size), data);
        Drain(kind ^ 1, &peer);
        Netchan_Transmit(&peer, length / 2, data);
        Drain(kind, &chan);
    }
}

void RunLoopback(const uint8_t *data, size_t size)
{
    int       length = size > 4000 ? 4000 : static_cast<int>(size);
    byte      small[64];
    msgbuf_s  in;
    netaddr_s from;
    SZ_Init(&in, small, sizeof(small));
    NET_SendPacket(NS_CLIENT, length, data, Loopback());
    NET_SendPacket(NS_QUERY, length, data, Loopback());
    while (NET_GetPacket(NS_SERVER, &from, &in)) {
    }
}

void RunAddress(const uint8_t *data, size_t size)
{
    char   text[200];
    size_t n = size < sizeof(text) - 1 ? size : sizeof(text) - 1;
    if (n)
        memcpy(text, data, n);
    text[n] = 0;
    size_t len = strlen(text);
    // only texts that need no name look-up
    bool ipx_form = len >= 23 && text[8] == ':' && text[21] == ':';
    if (!ipx_form && !(text[0] >= '0' && text[0] <= '9'))
        return;
    netaddr_s a;
    if (NET_StringToAdr(text, &a))
        NET_AdrToString(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    try {
        byte     buf[MAX_MSGLEN];
        msgbuf_s msg;
        SZ_Init(&msg, buf, sizeof(buf));
        SZ_Write(&msg, data, size > MAX_MSGLEN ? MAX_MSGLEN : static_cast<int>(size));
        ReadEverything(&msg);
    } catch (const abortframe_s &) {
        // a drop error ends the message, as it ends the engine frame
    }
    try {
        RunChannels(data, size);
    } catch (const abortframe_s &) {
    }
    RunLoopback(data, size);
    RunAddress(data, size);
    Com_EndRedirect();
    return 0;
}
