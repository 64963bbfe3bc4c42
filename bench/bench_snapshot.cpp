// Snapshots: building and writing the frames of 32 clients over 512
// entities spread through the arena, a quarter of them moving every frame.
#include "bench_engine.h"
#include "server/server.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int CLIENTS = 32;
constexpr int ENTITIES = 512;

struct SnapshotWorld {
    game_export_s             exports{};
    std::vector<edict_s>      entities;
    std::vector<gameclient_s> players;
    std::vector<svclient_s>   clients;
    std::vector<entstate_s>   ring;
};

void RandomOpenPoint(std::mt19937 &rng, vec3_t out)
{
    const float *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]);
    do
        VectorSet(out, x(rng), y(rng), z(rng));
    while (CM_PointContents(out, 0) != 0);
}

SnapshotWorld *BuildWorld()
{
    static SnapshotWorld *w;
    if (w)
        return w;
    w = new SnapshotWorld;
    unsigned checksum;
    sv.models[1] = CM_LoadMap("maps/snapbench.bsp", false, &checksum);
    SV_ClearWorld();

    w->entities.assign(CLIENTS + ENTITIES + 1, edict_s{});
    w->players.assign(CLIENTS, gameclient_s{});
    w->clients.assign(CLIENTS, svclient_s{});
    w->ring.assign(CLIENTS * ENTITIES_PER_CLIENT, entstate_s{});
    w->exports.api_version = GAME_API_VERSION;
    w->exports.entities = w->entities.data();
    w->exports.entity_size = sizeof(edict_s);
    w->exports.entity_count = static_cast<int>(w->entities.size());
    ge = &w->exports;

    std::mt19937 rng(512);
    for (int i = 1; i < static_cast<int>(w->entities.size()); i++) {
        edict_s *e = &w->entities[i];
        RandomOpenPoint(rng, e->entstate.origin);
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->entstate.entity_number = static_cast<short>(i);
        e->entstate.modelindex = static_cast<byte>(1 + i % 40);
        e->entstate.frame = static_cast<short>(i % 20);
        VectorSet(e->box_min, -16, -16, -24);
        VectorSet(e->box_max, 16, 16, 32);
        SV_LinkEdict(e);
    }
    for (int c = 0; c < CLIENTS; c++) {
        svclient_s *cl = &w->clients[c];
        cl->state = cs_spawned;
        cl->edict = &w->entities[c + 1];
        cl->edict->client = &w->players[c];
        w->players[c].ps.remote_id = -1;
        for (int k = 0; k < 3; k++)
            cl->last_cmd.camera_origin[k] = static_cast<short>(cl->edict->entstate.origin[k] * 8);
        cl->last_frame = -1;
    }
    svs.clients = w->clients.data();
    svs.client_entities = w->ring.data();
    svs.num_client_entities = static_cast<int>(w->ring.size());
    return w;
}

void BM_Snapshots32Clients512Entities(benchmark::State &state)
{
    if (!nvbench::StartEngine() || !nvbench::ForgeArena("snapbench")) {
        state.SkipWithError("the arena did not compile");
        return;
    }
    SnapshotWorld *w = BuildWorld();
    ge = &w->exports;
    svs.clients = w->clients.data();
    svs.client_entities = w->ring.data();
    svs.num_client_entities = static_cast<int>(w->ring.size());

    byte     buf[MAX_MSGLEN];
    msgbuf_s msg;
    SZ_Init(&msg, buf, sizeof(buf));
    msg.allow_overflow = true;

    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        sv.frame_num++;
        for (int i = CLIENTS + 1; i < static_cast<int>(w->entities.size()); i += 4) {
            edict_s *e = &w->entities[i];
            e->entstate.origin[0] += (sv.frame_num & 1) ? 4 : -4;
            e->entstate.frame = static_cast<short>((e->entstate.frame + 1) % 20);
        }
        for (svclient_s &cl : w->clients) {
            SZ_Clear(&msg);
            SV_BuildClientFrame(&cl);
            SV_WriteFrameToClient(&cl, &msg);
            cl.last_frame = sv.frame_num;  // acknowledged at once
            bytes += msg.cur_size;
        }
        frames++;
    }
    state.counters["bytes_per_client"] = benchmark::Counter(static_cast<double>(bytes) / (frames * CLIENTS));
    svs.clients = nullptr;
    svs.client_entities = nullptr;
    ge = nullptr;
}
BENCHMARK(BM_Snapshots32Clients512Entities);

}  // namespace
