// A started engine with a server whose game module is the test's own export
// table, and client slots the test fills in itself.
#pragma once

#include "server/server.h"
#include "support/engine_fixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace nvtest {

struct FakeGame {
    int                       frames = 0;
    int                       disconnects = 0;
    std::function<void()>     on_frame;
    std::vector<edict_s>      entities;
    std::vector<gameclient_s> clients;
};

inline FakeGame &Fake()
{
    static FakeGame g;
    return g;
}

inline game_export_s &FakeExports()
{
    static game_export_s e;
    return e;
}

class ServerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Fake() = FakeGame{};
    }

    void TearDown() override
    {
        ge = nullptr;
        EngineTest::TearDown();
    }

    // The engine and a running server at level start: game time 200, real
    // time 0, no packets.
    void StartServer(std::vector<std::string> extra = {}, int entities = 64)
    {
        StartEngine(std::move(extra));
        FakeGame &g = Fake();
        g.entities.assign(entities, edict_s{});
        g.clients.assign(MAX_CLIENTS, gameclient_s{});
        game_export_s &e = FakeExports();
        memset(&e, 0, sizeof(e));
        e.api_version = GAME_API_VERSION;
        e.RunFrame = [] {
            Fake().frames++;
            if (Fake().on_frame)
                Fake().on_frame();
        };
        e.Shutdown = [] {};
        e.ClientUserinfoChanged = [](edict_s *, char *) {};
        e.ClientDisconnect = [](edict_s *) { Fake().disconnects++; };
        e.entities = g.entities.data();
        e.entity_size = sizeof(edict_s);
        e.entity_count = entities;
        e.entity_limit = entities;
        ge = &e;

        svs.initialized = true;
        sv.time = 200;
        svs.real_time = 0;
        sv.state = ss_game;
        SZ_Init(&sv.multicast, sv.multicast_buf, sizeof(sv.multicast_buf));
    }

    // Client slots 0..n-1, all free, each with its entity and channel.
    void MakeClients(int n)
    {
        Cvar_FullSet("maxclients", va("%i", n), CVAR_SERVERINFO | CVAR_LATCH);
        svs.clients = static_cast<svclient_s *>(Z_Malloc(static_cast<int>(sizeof(svclient_s)) * n));
        for (int i = 0; i < n; i++) {
            svclient_s *cl = &svs.clients[i];
            netaddr_s   adr{};
            adr.kind = NA_LOOPBACK;
            Netchan_Setup(NS_SERVER, &cl->netchan, adr, i);
            SZ_Init(&cl->datagram, cl->datagram_buf, sizeof(cl->datagram_buf));
            cl->datagram.allow_overflow = true;
            cl->edict = EDICT_NUM(i + 1);
            cl->edict->client = &Fake().clients[i];
        }
    }
};

}  // namespace nvtest
