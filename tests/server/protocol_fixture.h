// A dedicated server on the demo map, started in the test process with its
// sockets on free ports, and test clients that talk to it over UDP on
// 127.0.0.1. The test drives the server frame by frame.
#pragma once

#include "game/g_local.h"
#include "server/server.h"
#include "support/engine_fixture.h"
#include "support/run_binary.h"
#include "tools/testclient/testclient.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace nvtest {

class ProtocolTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseDemoData();
    }

    void TearDown() override
    {
        SV_Shutdown("Server quit\n", false);
        EngineTest::TearDown();
    }

    // Extra "+set" pairs and commands go after the port settings.
    void StartServer(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"+set",       "port", "0",          "+set",     "gamespyport",
                                         "0",          "+set", "deathmatch", "1",        "+set",
                                         "maxclients", "2",    "+set",       "hostname", "TestHost"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartEngine(args);
        SV_InitGame();
        SV_SpawnServer("room", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        ASSERT_GT(port, 0);
        for (netsrc_t sock : {NS_SERVER, NS_QUERY}) {
            SCOPED_TRACE(sock == NS_SERVER ? "server socket" : "query socket");
            EXPECT_THAT(UdpBoundAddresses(NET_SocketPort(sock)), OnlyLoopback());
        }
    }

    // One server frame of 100 ms between the clients' sends and reads.
    void Frames(int n, std::initializer_list<testclient::Client *> clients)
    {
        for (int i = 0; i < n; i++) {
            for (auto *c : clients)
                c->Send();
            SV_Frame(100);
            for (auto *c : clients)
                c->Poll();
        }
    }

    // Runs frames until the client is in the game (or gives up).
    bool Join(testclient::Client &c, const std::string &userinfo = "\\name\\tester")
    {
        if (!c.Open(port))
            return false;
        c.Connect(userinfo);
        for (int i = 0; i < 100 && c.state != testclient::state_e::spawned; i++)
            Frames(1, {&c});
        Frames(2, {&c});
        return c.state == testclient::state_e::spawned;
    }

    // Sends a connectionless line and returns the reply text ("" for none).
    std::string Ask(testclient::Client &c, const std::string &text)
    {
        c.SendOutOfBand(text);
        SV_Frame(0);
        auto reply = c.ReadOutOfBand();
        return reply ? *reply : "";
    }

    svclient_s *Slot(int i) { return &svs.clients[i]; }

    int port = 0;
};

}  // namespace nvtest
