// Snapshots: building and writing the frames of 32 clients over 512
// entities, a quarter of them moving every frame. The full-server case is a
// grid of rooms whose doors are area portals, so each client sees one row of
// rooms; the overflow case puts everyone in one open arena.
#include "bench_engine.h"
#include "server/server.h"
#include "tools/forge/forge.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int CLIENTS = 32;
constexpr int ENTITIES = 512;

// The room grid: ROOMS x ROOMS rooms of ROOM_SIZE inside, walls WALL thick,
// a door in every wall between two rooms. Doors along x are open, so a row of
// rooms is one area group.
constexpr int ROOMS = 4;
constexpr int ROOM_SIZE = 512;
constexpr int WALL = 16;
constexpr int ROOM_HEIGHT = 256;
constexpr int DOOR_WIDTH = 128;
constexpr int DOOR_HEIGHT = 128;
constexpr int GRID_SPAN = ROOMS * ROOM_SIZE + (ROOMS + 1) * WALL;
constexpr int GRID_MIN = -GRID_SPAN / 2;

struct SnapshotWorld {
    game_export_s             exports{};
    std::vector<edict_s>      entities;
    std::vector<gameclient_s> players;
    std::vector<svclient_s>   clients;
    std::vector<entstate_s>   ring;
    size_t                    bytes = 0, frames = 0, sent = 0;
};

void Box(std::string &out, const char *texture, int x0, int y0, int z0, int x1, int y1, int z1)
{
    char buf[1024];
    snprintf(buf, sizeof(buf),
             "{\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s 0 0 0 1 1\n"
             "}\n",
             x1, y0, z1, x1, y1, z0, x1, y0, z0, texture,  //
             x0, y0, z0, x0, y1, z0, x0, y0, z1, texture,  //
             x0, y1, z0, x1, y1, z0, x0, y1, z1, texture,  //
             x0, y0, z1, x1, y0, z0, x0, y0, z0, texture,  //
             x0, y1, z1, x1, y0, z1, x0, y0, z1, texture,  //
             x0, y0, z0, x1, y0, z0, x0, y1, z0, texture);
    out += buf;
}

int RoomStart(int i) { return GRID_MIN + WALL + i * (ROOM_SIZE + WALL); }

// One inner wall at `at` across the other axis, a door in front of every
// room; the door brushes go to `portals` as func_areaportal entities.
void InnerWall(std::string &world, std::string &portals, bool across_x, int at)
{
    auto box = [&](std::string &out, const char *tex, int a0, int a1, int z0, int z1) {
        if (across_x)
            Box(out, tex, at, a0, z0, at + WALL, a1, z1);
        else
            Box(out, tex, a0, at, z0, a1, at + WALL, z1);
    };
    int from = GRID_MIN;
    for (int r = 0; r < ROOMS; r++) {
        int door0 = RoomStart(r) + (ROOM_SIZE - DOOR_WIDTH) / 2, door1 = door0 + DOOR_WIDTH;
        box(world, "demo/wall", from, door0, 0, ROOM_HEIGHT);
        box(world, "demo/wall", door0, door1, DOOR_HEIGHT, ROOM_HEIGHT);
        portals += "{\n\"classname\" \"func_areaportal\"\n";
        std::string brush;
        box(brush, "demo/portal", door0, door1, 0, DOOR_HEIGHT);
        // the portal brush draws nothing
        for (size_t p = brush.find("0 0 0 1 1\n"); p != std::string::npos; p = brush.find("0 0 0 1 1\n", p))
            brush.replace(p, 10, "0 0 0 1 1 0 128 0\n"), p += 18;
        portals += brush + "}\n";
        from = door1;
    }
    box(world, "demo/wall", from, GRID_MIN + GRID_SPAN, 0, ROOM_HEIGHT);
}

std::string GridMapSource()
{
    const int   lo = GRID_MIN, hi = GRID_MIN + GRID_SPAN;
    std::string world = "{\n\"classname\" \"worldspawn\"\n", portals;
    Box(world, "demo/floor", lo, lo, -WALL, hi, hi, 0);
    Box(world, "demo/wall", lo, lo, ROOM_HEIGHT, hi, hi, ROOM_HEIGHT + WALL);
    Box(world, "demo/wall", lo, lo, 0, lo + WALL, hi, ROOM_HEIGHT);
    Box(world, "demo/wall", hi - WALL, lo, 0, hi, hi, ROOM_HEIGHT);
    Box(world, "demo/wall", lo, lo, 0, hi, lo + WALL, ROOM_HEIGHT);
    Box(world, "demo/wall", lo, hi - WALL, 0, hi, hi, ROOM_HEIGHT);
    // doors across x first: they are portals 1 .. (ROOMS - 1) * ROOMS
    for (int i = 1; i < ROOMS; i++)
        InnerWall(world, portals, true, RoomStart(i) - WALL);
    for (int i = 1; i < ROOMS; i++)
        InnerWall(world, portals, false, RoomStart(i) - WALL);
    world += "}\n";
    char start[128];
    snprintf(start, sizeof(start), "{\n\"classname\" \"info_player_start\"\n\"origin\" \"%d %d 32\"\n}\n",
             RoomStart(0) + 64, RoomStart(0) + 64);
    return world + portals + start;
}

bool ForgeGrid(const char *name)
{
    static int forged = -1;
    if (forged >= 0)
        return forged == 1;
    forge::MapResult m = forge::CompileMap(GridMapSource(), name);
    if (!m.ok)
        fprintf(stderr, "%s", m.Log().c_str());
    forged = m.ok && forge::WriteFile(std::string(FS_Userdir()) + "/maps/" + name + ".bsp", m.bsp);
    return forged == 1;
}

void RandomOpenPoint(std::mt19937 &rng, bool in_rooms, vec3_t out)
{
    if (in_rooms) {
        std::uniform_int_distribution<int>    room(0, ROOMS - 1);
        std::uniform_real_distribution<float> in(40, ROOM_SIZE - 40), z(25, ROOM_HEIGHT - 40);
        VectorSet(out, RoomStart(room(rng)) + in(rng), RoomStart(room(rng)) + in(rng), z(rng));
        return;
    }
    const float                          *mins = sv.models[1]->mins, *maxs = sv.models[1]->maxs;
    std::uniform_real_distribution<float> x(mins[0], maxs[0]), y(mins[1], maxs[1]), z(mins[2], maxs[2]);
    do
        VectorSet(out, x(rng), y(rng), z(rng));
    while (CM_PointContents(out, 0) != 0);
}

// Loads the map, spreads the entities over it and links them; the clients
// stand on their own entities. Baselines are the spawn states, as a level
// start makes them.
SnapshotWorld *BuildWorld(const char *map, bool in_rooms, bool open_rows)
{
    auto    *w = new SnapshotWorld;
    unsigned checksum;
    sv.models[1] = CM_LoadMap((std::string("maps/") + map + ".bsp").c_str(), false, &checksum);
    if (open_rows)
        for (int p = 1; p <= (ROOMS - 1) * ROOMS; p++)
            CM_SetAreaPortalState(p, true);
    SV_ClearWorld();

    w->entities.assign(CLIENTS + ENTITIES + 1, edict_s{});
    w->players.assign(CLIENTS, gameclient_s{});
    w->clients.assign(CLIENTS, svclient_s{});
    w->ring.assign(CLIENTS * ENTITIES_PER_CLIENT * CLIENT_STATE_STORE, entstate_s{});
    w->exports.api_version = GAME_API_VERSION;
    w->exports.entities = w->entities.data();
    w->exports.entity_size = sizeof(edict_s);
    w->exports.entity_count = static_cast<int>(w->entities.size());
    ge = &w->exports;

    std::mt19937 rng(512);
    for (int i = 1; i < static_cast<int>(w->entities.size()); i++) {
        edict_s *e = &w->entities[i];
        RandomOpenPoint(rng, in_rooms, e->entstate.origin);
        e->in_use = true;
        e->solid = SOLID_BBOX;
        e->entstate.entity_number = static_cast<short>(i);
        e->entstate.modelindex = static_cast<byte>(1 + i % 40);
        e->entstate.frame = static_cast<short>(i % 20);
        if (in_rooms && i > CLIENTS && i % 16 == 0) {
            // a model-less effect, seen only within its distance
            e->entstate.modelindex = 0;
            e->entstate.effect_flags = EF_ON_FIRE;
            e->solid = SOLID_NOT;
        }
        if (in_rooms && i > CLIENTS && i % 32 == 1)
            e->owner = &w->entities[1 + i % CLIENTS];  // a player's missile
        VectorSet(e->box_min, -16, -16, -24);
        VectorSet(e->box_max, 16, 16, 32);
        SV_LinkEdict(e);
        sv.baselines[i] = in_rooms ? e->entstate : entstate_s{};
    }
    for (int c = 0; c < CLIENTS; c++) {
        svclient_s *cl = &w->clients[c];
        cl->state = cs_spawned;
        cl->edict = &w->entities[c + 1];
        cl->edict->client = &w->players[c];
        w->players[c].ps.remote_id = -1;
        for (int k = 0; k < 3; k++) {
            cl->last_cmd.camera_origin[k] = static_cast<short>(cl->edict->entstate.origin[k] * 8);
            w->players[c].ps.pmove.origin[k] = cl->last_cmd.camera_origin[k];
        }
        w->players[c].ps.ground_normal[2] = 1;
        w->players[c].ps.stats[0] = 100;
        cl->last_frame = -1;
    }
    return w;
}

// One server frame: a quarter of the entities move and animate, every
// client's frame is built and written, and acknowledged at once.
void RunFrames(benchmark::State &state, SnapshotWorld *w)
{
    ge = &w->exports;
    svs.clients = w->clients.data();
    svs.client_entities = w->ring.data();
    svs.num_client_entities = CLIENTS * ENTITIES_PER_CLIENT;

    byte     buf[MAX_MSGLEN];
    msgbuf_s msg;
    SZ_Init(&msg, buf, sizeof(buf));
    msg.allow_overflow = true;

    for (auto _ : state) {
        sv.frame_num++;
        for (int i = CLIENTS + 1; i < static_cast<int>(w->entities.size()); i += 4) {
            edict_s *e = &w->entities[i];
            e->entstate.origin[0] += (sv.frame_num & 1) ? 4 : -4;
            e->entstate.frame = static_cast<short>((e->entstate.frame + 1) % 20);
        }
        for (int c = 0; c < CLIENTS; c++)
            w->players[c].ps.level_time = sv.frame_num * 0.1f;
        for (svclient_s &cl : w->clients) {
            SZ_Clear(&msg);
            SV_BuildClientFrame(&cl);
            SV_WriteFrameToClient(&cl, &msg);
            cl.last_frame = sv.frame_num;
            w->bytes += msg.cur_size;
            w->sent += cl.frames[sv.frame_num & UPDATE_MASK].num_entities;
        }
        w->frames++;
    }
    double per_client = static_cast<double>(w->frames) * CLIENTS;
    state.counters["bytes_per_client"] = benchmark::Counter(w->bytes / per_client);
    state.counters["entities_per_client"] = benchmark::Counter(w->sent / per_client);
    svs.clients = nullptr;
    svs.client_entities = nullptr;
    ge = nullptr;
}

// A full server: each client sees its row of rooms, about a quarter of the
// entities, and its datagram stays within its size.
void BM_Snapshots32Clients512EntitiesInRooms(benchmark::State &state)
{
    if (!nvbench::StartEngine() || !ForgeGrid("snapgrid")) {
        state.SkipWithError("the room grid did not compile");
        return;
    }
    SnapshotWorld *w = BuildWorld("snapgrid", true, true);
    RunFrames(state, w);
    delete w;
}
BENCHMARK(BM_Snapshots32Clients512EntitiesInRooms);

// Everyone sees everything in one arena: the first frames overflow.
void BM_Snapshots32Clients512EntitiesAllInView(benchmark::State &state)
{
    if (!nvbench::StartEngine() || !nvbench::ForgeArena("snapbench")) {
        state.SkipWithError("the arena did not compile");
        return;
    }
    SnapshotWorld *w = BuildWorld("snapbench", false, false);
    RunFrames(state, w);
    delete w;
}
BENCHMARK(BM_Snapshots32Clients512EntitiesAllInView);

}  // namespace
