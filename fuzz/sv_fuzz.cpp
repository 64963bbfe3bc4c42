// Random client packets into a running server: a dedicated server on a
// forged room with a loopback client that has gone through the signon. Each
// input is a run of chunks, each sent as a connectionless line, a channel
// packet, a raw packet or a movement message, with server frames between.
// Client data may drop that client; it must never end the server or the
// program.
#include "platform/tarn.h"
#include "qcommon/qcommon.h"
#include "server/server.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string temp_dir;
netchan_s   chan;
int         qport;

netaddr_s Loopback()
{
    netaddr_s a{};
    a.kind = NA_LOOPBACK;
    return a;
}

// Reads what the server sent the client, so that its acknowledgements go
// back with the next packet.
void Drain()
{
    byte      buf[MAX_MSGLEN];
    msgbuf_s  in;
    netaddr_s from;
    SZ_Init(&in, buf, sizeof(buf));
    while (NET_GetPacket(NS_CLIENT, &from, &in))
        if (in.cur_size >= 4 && !(in.data[0] == 0xff && in.data[1] == 0xff && in.data[2] == 0xff && in.data[3] == 0xff))
            Netchan_Process(&chan, &in);
}

void Frame(int msec)
{
    SV_Frame(msec);
    Drain();
}

void SendCommand(const char *text)
{
    byte     buf[MAX_MSGLEN];
    msgbuf_s m;
    SZ_Init(&m, buf, sizeof(buf));
    MSG_WriteByte(&m, clc_stringcmd);
    MSG_WriteString(&m, text);
    Netchan_Transmit(&chan, m.cur_size, m.data);
    Frame(0);
}

svclient_s *Slot() { return svs.clients ? &svs.clients[0] : nullptr; }

// A connected, spawned loopback client in slot 0.
void EnsureClient()
{
    svclient_s *cl = Slot();
    if (cl && cl->state == cs_spawned)
        return;
    Netchan_OutOfBandPrint(NS_CLIENT, Loopback(), "connect 51 %i 0 \"\\name\\fuzz\"", qport);
    Frame(0);
    Netchan_Setup(NS_CLIENT, &chan, Loopback(), qport);
    SendCommand("new");
    SendCommand(va("baselines %i 1023", svs.spawn_count));
    SendCommand(va("begin %i", svs.spawn_count));
    cl = Slot();
    if (!cl || cl->state != cs_spawned) {
        fprintf(stderr, "sv_fuzz: the loopback client did not enter the game\n");
        abort();
    }
}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;

    temp_dir = nvtest::TempFolder("sv-fuzz");
    if (temp_dir.empty())
        abort();
    nvtest::UsePrivateFolders(temp_dir + "/home", temp_dir + "/data");
    std::filesystem::create_directories(temp_dir + "/data/base/maps");
    if (!nvtest::ForgeRoom(temp_dir + "/data"))
        abort();
    nvtest::StartProgram(
        {"sv_fuzz", "+set", "dedicated",          "1", "+set", "ip",           "127.0.0.1", "+set", "port",
         "0",       "+set", "gamespyport",        "0", "+set", "deathmatch",   "1",         "+set", "maxclients",
         "4",       "+set", "sv_reconnect_limit", "0", "+set", "hideconprint", "1"});
    SV_InitGame();
    SV_SpawnServer("room", "", ss_game, false, false);
    qport = static_cast<int>(Cvar_VariableValue("qport"));
}

void RunChunk(const uint8_t *data, int length)
{
    if (length < 1)
        return;
    int kind = data[0] % 4, msec = (data[0] >> 2) % 2 ? 100 : 0;
    data++;
    length--;

    byte     buf[MAX_MSGLEN];
    msgbuf_s m;
    SZ_Init(&m, buf, sizeof(buf));
    switch (kind) {
    case 0:  // a connectionless line
        MSG_WriteLong(&m, -1);
        SZ_Write(&m, data, length);
        NET_SendPacket(NS_CLIENT, m.cur_size, m.data, Loopback());
        break;
    case 1:  // client opcodes on the channel
        Netchan_Transmit(&chan, length, data);
        break;
    case 2:  // a packet as it is
        NET_SendPacket(NS_CLIENT, length, data, Loopback());
        break;
    default: {  // a movement message with its integrity byte right
        MSG_WriteByte(&m, clc_move);
        int at = m.cur_size;
        MSG_WriteByte(&m, 0);
        SZ_Write(&m, data, length);
        m.data[at] = COM_BlockSequenceCheckByte(m.data + at + 1, m.cur_size - at - 1, chan.out_sequence);
        Netchan_Transmit(&chan, m.cur_size, m.data);
        break;
    }
    }
    Frame(msec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    try {
        EnsureClient();
        // chunks: a length byte, then that many bytes
        size_t at = 0;
        for (int chunks = 0; at < size && chunks < 16; chunks++) {
            int length = data[at++];
            if (static_cast<size_t>(length) > size - at)
                length = static_cast<int>(size - at);
            RunChunk(data + at, length);
            at += length;
        }
    } catch (const abortframe_s &) {
        fprintf(stderr, "sv_fuzz: client data ended the server\n");
        abort();
    }
    return 0;
}
