// The program itself as a dedicated server on the demo map: it answers the
// connectionless queries, and a test client connects and receives a stream
// of snapshots.
#include "protocol_fixture.h"
#include "support/udp_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

namespace {

using nvtest::ProtocolTest;
using Dedicated = nvtest::ProtocolTest;
using testclient::Client;

// Asks until an answer comes or the server has had long enough to start.
std::string AskProgram(Client &c, const std::string &line)
{
    for (int i = 0; i < 200; i++) {
        c.SendOutOfBand(line);
        for (int j = 0; j < 10; j++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (auto reply = c.ReadOutOfBand())
                return *reply;
        }
    }
    return "";
}

TEST_F(Dedicated, TheDedicatedProgramOnADemoMapAnswersAndSendsSnapshots)
{
    StartEngine();  // the test client uses the engine's message functions
    int game_port = nvtest::FreePort(), query_port = nvtest::FreePort();
    ASSERT_GT(game_port, 0);
    nvtest::Spawned server;
    std::string     log = (home / "server.log").string();
    ASSERT_TRUE(server.StartLogged({"+set", "dedicated", "1", "+set", "port", std::to_string(game_port), "+set",
                                    "gamespyport", std::to_string(query_port), "+map", "room"},
                                   log));

    Client c(31337);
    ASSERT_TRUE(c.Open(game_port));
    ASSERT_EQ(AskProgram(c, "ping"), "ack");
    for (int p : {game_port, query_port}) {
        SCOPED_TRACE("port " + std::to_string(p));
        EXPECT_THAT(nvtest::UdpBoundAddresses(p), nvtest::OnlyLoopback());
    }
    EXPECT_EQ(AskProgram(c, "info 51"), "info\nNightveil Server\n    room  0/ 8\n");

    c.cmd.camera_origin[2] = 64 * 8;
    c.Connect("\\name\\tester");
    for (int i = 0; i < 3000 && c.snapshots < 100; i++) {
        c.Poll();
        c.Send();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(c.error.empty()) << c.error;
    EXPECT_GE(c.snapshots, 100);

    std::string status = AskProgram(c, "status");
    ASSERT_EQ(status.rfind("print\n\\", 0), 0u) << status;
    EXPECT_NE(status.find("\\mapname\\room"), std::string::npos) << status;
    size_t players = status.find('\n', 6);
    ASSERT_NE(players, std::string::npos);
    EXPECT_TRUE(std::regex_match(status.substr(players + 1), std::regex("0 [0-9]+ \"tester\"\n"))) << status;
}

}  // namespace
