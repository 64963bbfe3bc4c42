// Benchmarks of user-command coding and the channel's per-packet work.
#include "bench_engine.h"
#include "qcommon/msg.h"
#include "qcommon/net.h"
#include "qcommon/sllist.h"

#include <benchmark/benchmark.h>

namespace {

// Times delta coding of user commands in both directions, and a packet's trip from one channel end
// to the other. The coding cases share one set of three commands and need only a message buffer.
// The packet case first brings up the engine and network layer, once per process, and then sends
// and receives in strict turn.
bool StartNetCore()
{
    // Holds -1 before the first call, 0 after a failed start and 1 when ready. It is set to 0
    // before the attempt, so a failure is remembered and not retried.
    static int started = -1;
    if (started >= 0)
        return started == 1;
    started = 0;
    if (!nvbench::StartEngine())
        return false;
    InitNodeMngr();
    NET_Init();
    Netchan_Init();
    started = 1;
    return true;
}

// The client's three commands of one movement message, each against the last.
void MakeCommands(usercmd_s cmds[3])
{
    // Yaw runs 1000, 1037, 1074 and the camera origin 800, 803, 806, while msec, forward_move and
    // light_level change only against the null command.
    for (int i = 0; i < 3; i++) {
        cmds[i] = usercmd_s{};
        cmds[i].msec = 16;
        cmds[i].buttons = static_cast<short>(i & 1);
        cmds[i].angles[1] = static_cast<short>(1000 + 37 * i);
        cmds[i].aim_angles[1] = static_cast<short>(1000 + 37 * i);
        cmds[i].camera_origin[0] = static_cast<short>(800 + 3 * i);
        cmds[i].camera_angles[1] = static_cast<short>(1000 + 30 * i);
        cmds[i].forward_move = 200;
        cmds[i].light_level = 120;
    }
}

void BM_UsercmdEncode(benchmark::State &state)
{
    usercmd_s cmds[3], nullcmd{};
    MakeCommands(cmds);
    byte     data[64];
    msgbuf_s msg;
    SZ_Init(&msg, data, sizeof(data));
    for (auto _ : state) {
        // Rewinds the buffer, since the 64 bytes are meant for one message of three commands.
        SZ_Clear(&msg);
        MSG_WriteDeltaUsercmd(&msg, &nullcmd, &cmds[0]);
        MSG_WriteDeltaUsercmd(&msg, &cmds[0], &cmds[1]);
        MSG_WriteDeltaUsercmd(&msg, &cmds[1], &cmds[2]);
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_UsercmdEncode);

void BM_UsercmdDecode(benchmark::State &state)
{
    usercmd_s cmds[3], nullcmd{};
    MakeCommands(cmds);
    byte     data[64];
    msgbuf_s msg;
    SZ_Init(&msg, data, sizeof(data));
    MSG_WriteDeltaUsercmd(&msg, &nullcmd, &cmds[0]);
    MSG_WriteDeltaUsercmd(&msg, &cmds[0], &cmds[1]);
    MSG_WriteDeltaUsercmd(&msg, &cmds[1], &cmds[2]);
    usercmd_s got[3];
    for (auto _ : state) {
        MSG_BeginReading(&msg);
        MSG_ReadDeltaUsercmd(&msg, &nullcmd, &got[0]);
        // Each command is decoded against the one just decoded, the same chain of bases the writer
        // used.
        MSG_ReadDeltaUsercmd(&msg, &got[0], &got[1]);
        MSG_ReadDeltaUsercmd(&msg, &got[1], &got[2]);
        benchmark::DoNotOptimize(got);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_UsercmdDecode);

// One 1400-byte packet from the server end through loopback into the client
// end: header, copy into the queue, receive and sequence checks.
void BM_NetchanTransmitProcess(benchmark::State &state)
{
    if (!StartNetCore()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    netaddr_s loop{};
    loop.kind = NA_LOOPBACK;
    netchan_s server, client;
    Netchan_Setup(NS_SERVER, &server, loop, 1);
    Netchan_Setup(NS_CLIENT, &client, loop, 1);
    byte payload[1400];
    for (int i = 0; i < 1400; i++)
        payload[i] = static_cast<byte>(i * 7);
    byte      in_data[MAX_MSGLEN];
    msgbuf_s  in;
    netaddr_s from;
    SZ_Init(&in, in_data, sizeof(in_data));
    for (auto _ : state) {
        Netchan_Transmit(&server, sizeof(payload), payload);
        // Taking each packet out before the next is sent keeps the loopback queue from filling.
        if (!NET_GetPacket(NS_CLIENT, &from, &in) || !Netchan_Process(&client, &in)) {
            state.SkipWithError("packet lost");
            break;
        }
        benchmark::DoNotOptimize(in.read_pos);
    }
    // Counts payload bytes only, without the channel's header.
    state.SetBytesProcessed(state.iterations() * sizeof(payload));
}
BENCHMARK(BM_NetchanTransmitProcess);

}  // namespace
