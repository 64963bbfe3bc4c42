// The program itself as a dedicated server on the demo map: it answers the
// connectionless queries, and a test client connects and receives a stream
// of snapshots.
#include "protocol_fixture.h"
#include "support/server_process.h"
#include "support/udp_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <set>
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

// Someone who forges the operator's address floods the remote console with
// wrong passwords, a hundred a second; the operator's right ones come from
// another port of that address among them. Every right one is answered; the
// wrong ones get a few answers and are otherwise dropped, and the drops are
// summed up on the console rather than logged one by one.
TEST_F(Dedicated, TheRightRconPasswordIsAnsweredDuringAFloodOfWrongOnesFromItsAddress)
{
    const std::string oob = "\xff\xff\xff\xff";
    int               port = nvtest::FreePort();
    ASSERT_GT(port, 0);
    nvtest::ServerProcess server;
    ASSERT_TRUE(server.Start(port, {"+set", "rcon_password", "secret", "+map", "room"}));
    ASSERT_TRUE(server.WaitFor("Server initialized.")) << server.log;

    nvtest::UdpPeer flood, operator_peer;
    ASSERT_NE(flood.Port(), operator_peer.Port());
    std::set<std::string> answered;
    int                   wrong_answers = 0, other_answers = 0;
    auto                  collect = [&] {
        for (const auto &p : operator_peer.Receive()) {
            std::regex  right("print\nright([0-9]+) \n");
            std::smatch m;
            std::string text = p.data.substr(oob.size());
            if (p.data.compare(0, oob.size(), oob) == 0 && std::regex_match(text, m, right))
                answered.insert(m[1]);
            else
                other_answers++;
        }
        for (const auto &p : flood.Receive()) {
            if (p.data == oob + "print\nBad rcon_password.\n")
                wrong_answers++;
            else
                other_answers++;
        }
    };

    constexpr int WRONG = 600, RIGHT_EVERY = 60;
    auto          start = std::chrono::steady_clock::now();
    for (int i = 1; i <= WRONG; i++) {
        flood.SendTo(port, oob + "rcon guess" + std::to_string(i) + " echo wrong");
        if (i % RIGHT_EVERY == 0)
            operator_peer.SendTo(port, oob + "rcon secret echo right" + std::to_string(i / RIGHT_EVERY));
        std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * i));
        collect();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < 50 && answered.size() < WRONG / RIGHT_EVERY; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        collect();
    }

    std::set<std::string> all_right;
    for (int i = 1; i <= WRONG / RIGHT_EVERY; i++)
        all_right.insert(std::to_string(i));
    EXPECT_EQ(answered, all_right);
    EXPECT_EQ(other_answers, 0);
    // five wrong ones answered at once, then one each six seconds
    EXPECT_GE(wrong_answers, 5);
    EXPECT_LE(wrong_answers, 6 + static_cast<int>(seconds / 6));

    // The drops are told in one line each five seconds, which together count
    // every wrong one that got no answer.
    std::regex    tally("Dropped ([0-9]+) packets over their senders' budgets in [0-9]+ seconds \\(([0-9]+) rcon with "
                           "a wrong password\\), the last from 127\\.0\\.0\\.1:([0-9]+)\n");
    int           dropped = 0, dropped_rcon = 0, lines = 0;
    std::set<int> last_from;
    server.ReadUntil(
        [&] {
            dropped = dropped_rcon = lines = 0;
            last_from.clear();
            for (std::sregex_iterator it(server.log.begin(), server.log.end(), tally), end; it != end; ++it) {
                dropped += std::stoi((*it)[1]);
                dropped_rcon += std::stoi((*it)[2]);
                last_from.insert(std::stoi((*it)[3]));
                lines++;
            }
            return dropped >= WRONG - wrong_answers;
        },
        8000);
    EXPECT_EQ(dropped, WRONG - wrong_answers) << server.log;
    EXPECT_EQ(dropped_rcon, dropped);
    EXPECT_LE(lines, 3);
    EXPECT_EQ(last_from, std::set<int>{flood.Port()});
    size_t bad_lines = 0;
    for (size_t at = server.log.find("Bad rcon from"); at != std::string::npos;
         at = server.log.find("Bad rcon from", at + 1))
        bad_lines++;
    EXPECT_EQ(bad_lines, static_cast<size_t>(wrong_answers));
    EXPECT_TRUE(server.Quit()) << server.log;
}

}  // namespace
