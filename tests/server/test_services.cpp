// The server's services on the demo map: heartbeats to masters on 127.0.0.1,
// the query service on the query and the game port, and the address filters
// of the "sv" command refusing a test client.
#include "protocol_fixture.h"
#include "support/full_disk.h"
#include "support/udp_peer.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using nvtest::ProtocolTest;
using Services = nvtest::ProtocolTest;
using nvtest::UdpPeer;
using testclient::Client;

// Four 0xff bytes open a packet of the game's own protocol, while the query service's texts go
// without them. Joining with + keeps the last hex escape from swallowing a following letter such
// as the "a" of "abc".
const std::string OOB = "\xff\xff\xff\xff";

// A reverse search that starts at position 0 can match only there, so the rest of the text is
// never scanned. An empty prefix matches any text.
bool StartsWith(const std::string &s, const std::string &prefix) { return s.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------------------
// Masters

TEST_F(Services, SetmasterPingsTheMasterAndTheNextFrameSendsTheHeartbeat)
{
    StartServer();
    UdpPeer     master;
    std::string out = Run("setmaster " + master.Address() + "\n");
    EXPECT_NE(out.find("Master server at " + master.Address()), std::string::npos) << out;

    // The ping has to come from the command itself, since no server frame has run yet. Receive()
    // hands over what came in since the last call, so the counts below start again from nothing.
    auto pings = master.Receive();
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].data, OOB + "ping");
    EXPECT_EQ(pings[0].from_port, port);

    Frames(3, {});  // the first game tick is due at 200 ms
    auto beats = master.Receive();
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_TRUE(StartsWith(beats[0].data, OOB + "heartbeat\n")) << beats[0].data;
    EXPECT_NE(beats[0].data.find("\\hostname\\TestHost"), std::string::npos) << beats[0].data;

    // Five minutes between heartbeats.
    for (int i = 0; i < 20; i++)
        Frames(3, {});  // the first game tick is due at 200 ms
    // One heartbeat was taken out above, so anything found here would be a second one sent too
    // early.
    EXPECT_TRUE(master.Receive().empty());

    // Capturing starts only now, after the real heartbeat, so the "Sending heartbeat to" line
    // looked for below must come from the shut-down, which prints that wording although the packet
    // says "shutdown".
    nvtest::Capture cap;
    SV_Shutdown("Server quit\n", false);
    auto notice = master.Receive();
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].data, OOB + "shutdown");
    EXPECT_NE(cap.Text().find("Sending heartbeat to " + master.Address()), std::string::npos);
}

TEST_F(Services, QueryServiceMastersGetTheServicesHeartbeatFromTheQueryPort)
{
    StartServer();
    UdpPeer master;
    Run("setgamespymaster " + master.Address() + "\n");
    EXPECT_TRUE(master.Receive().empty()) << "no ping is defined for these masters";

    Frames(3, {});  // the first game tick is due at 200 ms
    int  query_port = NET_SocketPort(NS_QUERY);
    auto beats = master.Receive();
    ASSERT_EQ(beats.size(), 1u);
    // No 0xff bytes come first here, and the port is written into the text: with query port 40000
    // the packet reads \heartbeat\40000\gamename\nightveil. It must name the query port and not
    // the game port, and the packet must leave from that same socket.
    EXPECT_EQ(beats[0].data, "\\heartbeat\\" + std::to_string(query_port) + "\\gamename\\nightveil");
    EXPECT_EQ(beats[0].from_port, query_port);

    SV_Shutdown("Server quit\n", false);
    EXPECT_TRUE(master.Receive().empty()) << "query-service masters get no shut-down notice";
}

TEST_F(Services, MastersFromSettingsGetHeartbeatsWithoutTheirNamesBeingPrinted)
{
    UdpPeer game_master, query_master;
    StartServer({"+set", "public", "1", "+set", "sv_master1", "localhost:" + std::to_string(game_master.Port()), "+set",
                 "sv_gamespymaster", "localhost:" + std::to_string(query_master.Port())});
    // Starting the capture after the server start keeps whatever the start prints about the
    // settings out of the search.
    nvtest::Capture cap;
    Run("heartbeat\n");  // at once rather than 200 s after the game start
    Frames(3, {});
    EXPECT_EQ(game_master.Receive().size(), 1u);
    EXPECT_EQ(query_master.Receive().size(), 1u);
    std::string printed = cap.Text();
    EXPECT_EQ(printed.find("localhost"), std::string::npos) << printed;

    // The fixed masters are told of the shut-down without a line each.
    SV_Shutdown("Server quit\n", false);
    auto notice = game_master.Receive();
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].data, OOB + "shutdown");
}

TEST_F(Services, NoMasterIsBuiltIn)
{
    StartServer({"+set", "public", "1"});
    nvtest::Capture cap;
    Run("heartbeat\n");
    Frames(3, {});  // the first game tick is due at 200 ms
    EXPECT_EQ(cap.Text().find("Sending heartbeat"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The query service

class QueryTest : public ProtocolTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the server starts, and the query port can be read only
        // after that, because it is asked of the open socket.
        ProtocolTest::SetUp();
        StartServer();
        query_port = NET_SocketPort(NS_QUERY);
        // A fatal failure in SetUp keeps the test body from running, so no test sends its
        // questions to port 0.
        ASSERT_GT(query_port, 0);
    }

    // Each question from a source of its own: one source gets about one
    // reply a second after a small burst.
    std::vector<nvtest::udp_packet_s> Ask(const std::string &text, int to = 0)
    {
        UdpPeer from(INADDR_LOOPBACK + 10 + asked++);
        // Zero stands for the query port, because a default argument cannot name a non-static
        // member.
        from.SendTo(to ? to : query_port, text);
        // A frame of 0 ms makes the server read its sockets and answer without moving its clock.
        // The reply must be fetched before the peer goes out of scope.
        SV_Frame(0);
        return from.Receive();
    }

    // Counts payload only, without the UDP and IP headers, so the sum can be held against the byte
    // budget for replies.
    static size_t Bytes(const std::vector<nvtest::udp_packet_s> &packets)
    {
        size_t n = 0;
        for (const auto &p : packets)
            n += p.data.size();
        return n;
    }

    // The packets' texts with the query id replaced by "Q".
    static std::string Plain(const std::string &reply)
    {
        // Ids depend on how many queries came before, so they are masked, but the packet number
        // after the dot stays: \queryid\12.1 becomes \queryid\Q.1. The pattern needs its
        // backslashes escaped for C++ and again for the regex, the replacement text only for C++.
        return std::regex_replace(reply, std::regex("\\\\queryid\\\\[0-9]+\\."), "\\queryid\\Q.");
    }

    int      query_port = 0;
    // Grows with each question and starts at 0 in each test, since the fixture object is made
    // anew.
    uint32_t asked = 0;
};

TEST_F(QueryTest, EveryQueryIsAnsweredInOnePacketEndingWithTheFinalMarkerAndItsId)
{
    // Values that depend on the settings are read from the running server, so a changed default
    // does not break the comparison.
    std::string basic = "\\gamename\\nightveil\\gamever\\" + std::string(Cvar_VariableString("gamename")) +
                        "\\location\\0";
    std::string info = "\\hostname\\TestHost\\hostport\\0\\mapname\\room\\gametype\\deathmatch\\numplayers\\0"
                       "\\maxplayers\\2\\gamemode\\openplaying";
    std::string rules = "\\fraglimit\\0\\timelimit\\0\\dmflags\\" + std::string(Cvar_VariableString("dmflags")) +
                        "\\skill\\" + Cvar_VariableString("skill");
    // The doubled backslash is the empty value of "final", after which the next key begins. The 1
    // is the packet's number within the reply.
    const std::string end = "\\final\\\\queryid\\Q.1";
    struct query_case_s {
        const char *what;
        std::string query;
        std::string reply;
    } cases[] = {
        {"basic", "\\basic\\", basic + end},
        {"basic in capitals", "\\BASIC\\", basic + end},
        {"info", "\\info\\", info + end},
        {"rules", "\\rules\\", rules + end},
        {"players with nobody in", "\\players\\", end},
        {"status", "\\status\\", basic + info + rules + end},
        {"two keys", "\\basic\\\\rules\\", basic + rules + end},
        {"echo", "\\echo\\abc", "\\echo\\abc" + end},
        {"echo then basic", "\\echo\\abc\\basic\\", "\\echo\\abc" + basic + end},
        {"no keys", "status", end},
        {"an unknown key", "\\whatever\\", end},
        {"a key without its closing backslash", "\\basic", end},
    };
    // The whole text is compared, so the order of the parts counts too: a status query gives
    // basic, info and rules in that order, and its player part is empty while nobody is in.
    // Requests that name no usable key still get the closing marker and id.
    for (const query_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = Ask(c.query);
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(Plain(reply[0].data), c.reply);
        EXPECT_EQ(reply[0].from_port, query_port);
    }
}

TEST_F(QueryTest, QueryIdsCountEveryQuery)
{
    // The two questions come from different addresses, so consecutive ids show one counter for the
    // whole server and not one per source.
    auto first = Ask("\\basic\\");
    auto second = Ask("\\basic\\");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    std::smatch m1, m2;
    std::regex  id("\\\\queryid\\\\([0-9]+)\\.1$");
    // The match results point into the searched string, so they are taken from the stored packets,
    // which outlive them, and not from a temporary.
    ASSERT_TRUE(std::regex_search(first[0].data, m1, id));
    ASSERT_TRUE(std::regex_search(second[0].data, m2, id));
    EXPECT_EQ(std::stoi(m2[1]), std::stoi(m1[1]) + 1);
}

TEST_F(QueryTest, SpawnedPlayersAreListedWithFragsAndPing)
{
    Client c(7001);
    ASSERT_TRUE(Join(c, "\\name\\tester"));
    auto reply = Ask("\\players\\");
    ASSERT_EQ(reply.size(), 1u);
    // The ping varies from run to run, so a pattern accepts any number there. The match must cover
    // the whole reply, which rules out a second player's keys.
    EXPECT_TRUE(
        std::regex_match(Plain(reply[0].data), std::regex("\\\\player_0\\\\tester\\\\frags_0\\\\0\\\\ping_0\\\\[0-9]+"
                                                          "\\\\final\\\\\\\\queryid\\\\Q\\.1")))
        << reply[0].data;
    auto info = Ask("\\info\\");
    ASSERT_EQ(info.size(), 1u);
    // The closing backslash belongs to the search, as without it a count of 10 would pass for 1.
    EXPECT_NE(info[0].data.find("\\numplayers\\1\\"), std::string::npos) << info[0].data;
}

TEST_F(QueryTest, ALongReplyIsSplitAndOnlyTheLastPacketIsFinal)
{
    // A value of 1000 characters stays below the cut at 1023, so it comes back whole and together
    // with the status parts overflows one packet.
    std::string long_value(1000, 'x');
    auto        reply = Ask("\\status\\\\echo\\" + long_value);
    ASSERT_EQ(reply.size(), 2u);
    std::string first = Plain(reply[0].data), second = Plain(reply[1].data);
    // The text \queryid\Q.1 is 12 characters long. The size is tested first because size() - 12
    // would wrap round on a shorter packet and make substr throw.
    EXPECT_TRUE(first.size() >= 12 && first.substr(first.size() - 12) == "\\queryid\\Q.1") << first;
    EXPECT_EQ(first.find("\\final\\"), std::string::npos);
    // The split falls between keys: the echo moves to the second packet as a whole and is not torn
    // apart at the size limit.
    EXPECT_EQ(second, "\\echo\\" + long_value + "\\final\\\\queryid\\Q.2");
    for (const auto &p : reply)
        EXPECT_LT(p.data.size(), 1400u);
}

TEST_F(QueryTest, EchoedTextIsCutAt1023Characters)
{
    // With its six characters of key the request is 2406 bytes long and fits a packet. Of the 2400
    // echoed characters 1377 are dropped, not carried over into a second packet.
    auto reply = Ask("\\echo\\" + std::string(2400, 'e'));  // a packet holds at most 2500 bytes
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(Plain(reply[0].data), "\\echo\\" + std::string(1023, 'e') + "\\final\\\\queryid\\Q.1");
}

TEST_F(QueryTest, SecureAnswersWithTheValidationOfTheConfiguredKey)
{
    // Known answers worked out apart from the server's code.
    struct secure_case_s {
        const char *what;
        // Null picks the key the server started with.
        const char *key;
        const char *challenge;
        const char *validate;
    } cases[] = {
        {"a test key", "testky", "ABCDEF", "xv5Skxip"},
        {"a short challenge padded with zero bytes", "testky", "abc", "7vThG0vV"},
        {"the default key", nullptr, "ABCDEF", "090eHfVq"},
        {"only the first six characters count", "testky", "ABCDEFGHIJ", "xv5Skxip"},
    };
    // Copied before the loop, because the cases overwrite the variable and the text it returned
    // may not survive that.
    std::string default_key = Cvar_VariableString("sv_gamespy_key");
    for (const secure_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("sv_gamespy_key", c.key ? c.key : default_key.c_str());
        nvtest::Capture cap;
        auto            reply = Ask(std::string("\\secure\\") + c.challenge);
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(Plain(reply[0].data), std::string("\\validate\\") + c.validate + "\\final\\\\queryid\\Q.1");
        // Looks for the key in force in this case, so answering a challenge must not print it on
        // the console.
        EXPECT_EQ(cap.Text().find(Cvar_VariableString("sv_gamespy_key")), std::string::npos);
    }
    // The flags are looked at after the loop, so setting the key must not have added either of
    // them.
    cvar_s *key = Cvar_Get("sv_gamespy_key", "", 0);
    EXPECT_FALSE(key->flags & (CVAR_SERVERINFO | CVAR_ARCHIVE)) << "the key is neither announced nor archived";
}

TEST_F(QueryTest, TheGamePortAnswersQueriesFromItsOwnSocket)
{
    // The same question as on the query port, sent to the game port. The reply has to leave from
    // the port that was asked, or the asker could not match it to its request.
    auto reply = Ask("\\basic\\", port);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_TRUE(StartsWith(reply[0].data, "\\gamename\\nightveil")) << reply[0].data;
    EXPECT_EQ(reply[0].from_port, port);

    // and the game port still serves its own protocol
    Client c(7002);
    EXPECT_TRUE(Join(c));
}

TEST_F(QueryTest, AFloodOfStatusQueriesFromOneAddressIsCutShort)
{
    struct flood_case_s {
        const char *what;
        std::string request;
        bool        game_port;
    } cases[] = {
        {"on the query port", "\\status\\", false},
        {"on the game port", OOB + "status 23\n", true},
    };
    for (const flood_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        UdpPeer from(INADDR_LOOPBACK + 2 + (c.game_port ? 1 : 0));
        // The clock starts before the first packet is sent, because the allowance refills with
        // real time and the upper bound must cover all of it.
        auto    began = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; i++)
            from.SendTo(c.game_port ? port : query_port, c.request);
        // All 100 requests are waiting by now, and this single frame has to deal with them.
        SV_Frame(0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        int    answered = static_cast<int>(from.Receive().size());
        EXPECT_GE(answered, 5) << "a small burst";
        // A run of 0.2 s allows 5 + 1 = 6 replies, one of 1.5 s allows 5 + 2 = 7. The added second
        // covers a reply earned by a part of one.
        EXPECT_LE(answered, 5 + static_cast<int>(seconds + 1)) << "then about one a second";
    }
}

TEST_F(QueryTest, EachPartIsAnsweredOncePerQueryHoweverOftenItIsNamed)
{
    std::string repeated;
    while (repeated.size() < 320)
        repeated += "\\status\\";
    auto status = Ask("\\status\\");
    // Basic and players are already parts of the status and must not appear again. Echo and secure
    // are named twice with different values, to show which one is answered.
    auto many = Ask(repeated + "\\basic\\\\players\\\\echo\\a\\echo\\b\\secure\\ABCDEF\\secure\\XYZ");
    ASSERT_EQ(status.size(), 1u);
    ASSERT_EQ(many.size(), 1u);
    std::string once = Plain(status[0].data);
    // The ending is cut off, since in the long request the echo and validate parts come before it.
    std::string body = once.substr(0, once.find("\\final\\"));
    std::string got = Plain(many[0].data);
    EXPECT_EQ(got.substr(0, got.find("\\echo\\")), body);
    // The first echo wins and is followed directly by the validation, so nothing stands between
    // them.
    EXPECT_NE(got.find("\\echo\\a\\validate\\"), std::string::npos) << got;
    EXPECT_EQ(got.find("\\echo\\b"), std::string::npos) << got;
    // Finding the same place from both ends means there is a single validation. The check above
    // already ruled out that there is none.
    EXPECT_EQ(got.find("\\validate\\"), got.rfind("\\validate\\")) << got;
}

// The requests as the common browsers send them, byte for byte, from a
// source that has never joined: each gets the whole answer.
TEST_F(QueryTest, TheRequestsOfCommonBrowsersGetTheWholeAnswer)
{
    Client c(7003);
    ASSERT_TRUE(Join(c));
    // Taken after the join, so it holds the server info as it stands when the requests arrive.
    // Player lines follow it in the real reply.
    const std::string status = OOB + "print\n" + Cvar_Serverinfo() + "\n";
    const struct {
        const char *what;
        std::string request;
        bool        game_port;
        std::string starts;
    } cases[] = {
        {"a status line with a number", OOB + "status 23\n", true, status},
        {"a plain status line", OOB + "status\n", true, status},
        {"a status without a line end", OOB + "status", true, status},
        {"a status query", "\\status\\", false, "\\gamename\\nightveil\\"},
        {"a status query on the game port", "\\status\\", true, "\\gamename\\nightveil\\"},
        {"a players query", "\\players\\", false, "\\player_0\\tester\\"},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        // Asking from a new address each time gives the requests the standing of a browser that
        // never joined.
        auto reply = Ask(t.request, t.game_port ? port : 0);
        ASSERT_EQ(reply.size(), 1u);
        const std::string &got = reply[0].data;
        EXPECT_TRUE(StartsWith(got, t.starts)) << got;
        // The two protocols list players differently. The game's own status ends with a line such
        // as 0 23 "tester", and the match over the whole remainder allows exactly one of them. The
        // query service uses numbered keys.
        if (StartsWith(t.request, OOB)) {
            EXPECT_TRUE(std::regex_match(got.substr(t.starts.size()), std::regex("0 [0-9]+ \"tester\"\n"))) << got;
        } else {
            EXPECT_NE(got.find("\\player_0\\tester\\"), std::string::npos) << got;
            EXPECT_NE(Plain(got).find("\\final\\\\queryid\\Q.1"), std::string::npos) << got;
        }
    }
}

TEST_F(QueryTest, AllQueryRepliesTogetherKeepToOneByteBudget)
{
    const std::string request = "\\status\\\\echo\\" + std::string(1000, 'e');
    size_t            received = 0;
    auto              began = std::chrono::steady_clock::now();
    for (uint32_t source = 2; source < 60; source++) {
        UdpPeer from(INADDR_LOOPBACK + source);
        for (int i = 0; i < 10; i++)
            from.SendTo(query_port, request);
        SV_Frame(0);
        received += Bytes(from.Receive());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Without this a server that answers nobody would pass the limit below.
    EXPECT_GT(received, 0u);
    // A run of one second may bring 65536 + 32768 * 1.5 = 114688 bytes, while the limits per
    // source alone would let about 348000 through.
    EXPECT_LE(received, 65536 + 32768 * (seconds + 0.5)) << "the sources' rates alone allow " << 58 * 5 * 1200;
}

// ---------------------------------------------------------------------------
// Address filters and the "sv" command

class FilterTest : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        StartServer();
    }
    std::string Filters() { return Run("sv listip\n"); }
};

TEST_F(FilterTest, FilterbanDecidesWhetherTheListBansOrAllows)
{
    struct filter_case_s {
        const char *what;
        const char *filters;  // one "sv addip" each, separated by spaces
        // With 1 a matching address is refused, with 0 only matching addresses get in.
        int         filterban;
        const char *address;
        bool        refused;
    } cases[] = {
        {"banned part of a ban list", "10.0.0.0", 1, "10.1.2.3:28901", true},
        {"another address than the ban", "10.0.0.0", 1, "11.1.2.3:28901", false},
        {"allowed by an allow list", "10.0.0.0", 0, "10.1.2.3:5", false},
        {"not on the allow list", "10.0.0.0", 0, "11.1.2.3:5", true},
        {"an empty allow list", "", 0, "10.1.2.3:5", true},
        {"an empty ban list", "", 1, "10.1.2.3:5", false},
        {"a filter of zeros matches everyone", "0.0.0.0", 1, "200.1.2.3:5", true},
        {"a short filter covers its prefix", "192.168", 1, "192.168.7.7:1", true},
        {"a short filter spares others", "192.168", 1, "192.169.7.7:1", false},
        {"an exact address", "1.2.3.4", 1, "1.2.3.4:1", true},
        {"an exact address spares its neighbour", "1.2.3.4", 1, "1.2.3.5:1", false},
        {"the local player is never filtered", "0.0.0.0", 1, "loopback", false},
    };
    for (const filter_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // Filters outlast a case, so the list is emptied before the next one fills it.
        SV_ClearIPFilters();
        std::istringstream filters(c.filters);
        // Reading word by word gives no filter at all for an empty text, which makes the two cases
        // with an empty list.
        for (std::string f; filters >> f;)
            Run("sv addip " + f + "\n");
        Run("set filterban " + std::to_string(c.filterban) + "\n");
        EXPECT_EQ(SV_FilterPacket(c.address) != 0, c.refused);
    }
}

TEST_F(FilterTest, ABadFilterLeavesAFreeSlotThatFiltersNothingAndIsFilledNext)
{
    std::string out = Run("sv addip x.1.2.3\n");
    EXPECT_NE(out.find("Bad filter address: x.1.2.3"), std::string::npos) << out;
    // The refused address still takes up a slot, and the listing shows it with the marker for a
    // free one.
    EXPECT_EQ(Filters(), "Filter list:\n255.255.255.255\n");
    EXPECT_FALSE(SV_FilterPacket("255.255.255.255:1")) << "a free slot is not a filter";

    Run("sv addip 10.0.0.0\n");
    // The new filter goes into the free slot and not behind it, so the list has one entry again.
    EXPECT_EQ(Filters(), "Filter list:\n 10.  0.  0.  0\n");
}

TEST_F(FilterTest, TheFreeSlotMarkerIsNotAcceptedAsAFilter)
{
    std::string out = Run("sv addip 255.255.255.255\n");
    EXPECT_NE(out.find("Bad filter address"), std::string::npos) << out;
    // Stored as a filter, this address could not be told from a free slot, so it is turned down
    // and still filters nothing.
    EXPECT_FALSE(SV_FilterPacket("255.255.255.255:1"));
}

TEST_F(FilterTest, RemoveipRemovesOnlyTheFirstCopy)
{
    Run("sv addip 10.0.0.0\nsv addip 10.0.0.0\nsv addip 11.0.0.0\n");
    EXPECT_EQ(Run("sv removeip 10.0.0.0\n"), "Removed.\n");
    EXPECT_EQ(Filters(), "Filter list:\n 10.  0.  0.  0\n 11.  0.  0.  0\n");
    EXPECT_EQ(Run("sv removeip 12.0.0.0\n"), "Didn't find 12.0.0.0.\n");
}

TEST_F(FilterTest, WriteipWritesUnderTheUserFolderAndExecRebuildsTheList)
{
    // The bad address leaves a free slot that the next addip fills, so two filters remain.
    Run("sv addip 10.0.0.0\nsv addip bad\nsv addip 192.168.1.0\nset filterban 0\n");
    std::string           out = Run("sv writeip\n");
    std::filesystem::path file = std::filesystem::path(FS_Userdir()) / "listip.cfg";
    EXPECT_NE(out.find("Writing " + file.string()), std::string::npos) << out;
    std::ifstream in(file);
    // The extra parentheses round the first argument keep this from being read as the declaration
    // of a function.
    std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "set filterban 0\nsv addip 10.0.0.0\nsv addip 192.168.1.0\n");

    SV_ClearIPFilters();
    // The list is empty and filterban set to the opposite value, so what the checks below find can
    // come only from the file.
    Run("set filterban 1\nexec listip.cfg\n");
    EXPECT_EQ(Filters(), "Filter list:\n 10.  0.  0.  0\n192.168.  1.  0\n");
    EXPECT_EQ(Cvar_VariableValue("filterban"), 0);
}

TEST_F(FilterTest, WriteipOnAFullDiskKeepsTheOldListAndSaysSo)
{
    // Forty lines of 18 or 19 characters make about 750, far more than the full disk is meant to
    // take.
    for (int i = 0; i < 40; i++)
        Run("sv addip 10.0.0." + std::to_string(i) + "\n");
    std::filesystem::path file = std::filesystem::path(FS_Userdir()) / "listip.cfg";
    nvtest::WriteFile(file, "sv addip 1.2.3.4\n");
    std::string out;
    {
        // The block ends the simulated full disk before the file is read back.
        nvtest::FullDisk full(64);
        out = Run("sv writeip\n");
    }
    EXPECT_NE(out.find("Couldn't write " + file.string() + ".\n"), std::string::npos) << out;
    std::ifstream in(file);
    std::string   text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The old list must survive whole, so the command may not empty the file before it knows that
    // the new one can be written.
    EXPECT_EQ(text, "sv addip 1.2.3.4\n");
}

TEST_F(FilterTest, TheOtherSubcommandsAnswerAsTheyShould)
{
    struct command_case_s {
        const char *what;
        const char *command;
        const char *printed;
    } cases[] = {
        {"test", "sv test\n", "Svcmd_Test_f()\n"},
        {"test in capitals", "sv TEST\n", "Svcmd_Test_f()\n"},
        {"unknown", "sv frobnicate\n", "Unknown server command \"frobnicate\"\n"},
        {"addip without an address", "sv addip\n", "Usage:  addip <ip-mask>\n"},
        {"removeip without an address", "sv removeip\n", "Usage:  sv removeip <ip-mask>\n"},
    };
    for (const command_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // The complete output is compared, so a command may not print anything besides its answer.
        // Names are matched without regard to case.
        EXPECT_EQ(Run(c.command), c.printed);
    }
}

TEST_F(FilterTest, ABannedAddressCannotConnectUntilRemoveip)
{
    Run("sv addip 127.0.0.2\n");

    Client banned(7101);
    ASSERT_TRUE(banned.Open(port, "127.0.0.2"));
    banned.Connect();
    // There is no early way out of this loop, as the client is expected not to get in during any
    // of the 30 rounds.
    for (int i = 0; i < 30; i++)
        Frames(1, {&banned});
    EXPECT_NE(banned.state, testclient::state_e::spawned);
    // The refusal can be any of the connectionless texts received, so all of them are searched.
    bool refused = false;
    for (const std::string &t : banned.oob)
        refused |= t.find("Connection refused.") != std::string::npos;
    EXPECT_TRUE(refused);

    Client other(7102);
    EXPECT_TRUE(Join(other)) << "127.0.0.1 is not banned";

    EXPECT_EQ(Run("sv removeip 127.0.0.2\n"), "Removed.\n");
    Client again(7103);
    ASSERT_TRUE(again.Open(port, "127.0.0.2"));
    again.Connect();
    // Stops as soon as the client is in the game, and gives up after 100 rounds so that a failure
    // cannot hang the test.
    for (int i = 0; i < 100 && again.state != testclient::state_e::spawned; i++)
        Frames(1, {&again});
    EXPECT_EQ(again.state, testclient::state_e::spawned);
}

}  // namespace
