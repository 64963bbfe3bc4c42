// The client's side of snapshots: parsing one uncompressed frame of 256
// entities with their player state, as a client meets it after a level
// starts or a packet is lost.
#include "bench_engine.h"
#include "client/cl_local.h"
#include "qcommon/msg_ents.h"
#include "qcommon/msg_pstate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int ENTITIES = 256;
// Larger than one packet: a frame this full is what the parser is timed on.
constexpr int FRAME_BYTES = 1 << 16;

// One frame written as the server writes it, every entity from its baseline.
std::vector<byte> FullFrame()
{
    static byte data[FRAME_BYTES];
    msgbuf_s    msg;
    SZ_Init(&msg, data, sizeof(data));
    MSG_WriteByte(&msg, svc_frame);
    MSG_WriteLong(&msg, 100);
    MSG_WriteLong(&msg, 0);
    MSG_WriteByte(&msg, 0);
    MSG_WriteByte(&msg, svc_playerinfo);
    playerstate_s ps{};
    ps.pmove.origin[0] = 800;
    ps.stats[3] = 7;
    ps.fov = 75;
    MSG_WriteDeltaPlayerstate(nullptr, &ps, &msg);
    MSG_WriteByte(&msg, svc_packetentities);
    entstate_s base = CL_BlankEntityState();
    for (int n = 1; n <= ENTITIES; n++) {
        entstate_s s = base;
        s.entity_number = static_cast<short>(n * 3);  // numbers past 255 too
        s.modelindex = static_cast<byte>(n % 200 + 1);
        s.frame = static_cast<short>(n * 5);
        VectorSet(s.origin, n * 8.0f, -n * 4.0f, 24.5f);
        VectorSet(s.angles, 0, static_cast<float>(n % 360), 0);
        s.skinnum = static_cast<unsigned>(n % 3);
        s.render_flags = n % 2 ? 0x10 : 0;
        s.mesh_nodes[2].flags = n % 4 ? 0 : MESH_NODE_HIDDEN;
        MSG_WriteDeltaEntity(&base, &s, &msg, true);
    }
    MSG_WriteShort(&msg, 0);
    return std::vector<byte>(data, data + msg.cur_size);
}

void BM_ParseFullSnapshot(benchmark::State &state)
{
    if (!nvbench::StartEngine()) {
        state.SkipWithError("engine start-up failed");
        return;
    }
    cl_shownet = Cvar_Get("cl_shownet", "0", 0);
    CL_ClearState();
    cls.state = ca_connected;
    std::vector<byte> frame = FullFrame();
    static byte       work[FRAME_BYTES];
    msgbuf_s          saved = net_message;
    for (auto _ : state) {
        SZ_Init(&net_message, work, sizeof(work));
        SZ_Write(&net_message, frame.data(), static_cast<int>(frame.size()));
        net_message.read_pos = 1;  // past the opcode
        CL_ParseFrame();
        benchmark::DoNotOptimize(cl.frame.num_entities);
    }
    net_message = saved;
    if (cl.frame.num_entities != ENTITIES)
        state.SkipWithError("the frame did not decode to every entity");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_ParseFullSnapshot);

}  // namespace
