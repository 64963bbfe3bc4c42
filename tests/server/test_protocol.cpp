// The server's side of the protocol end to end over UDP on 127.0.0.1, with
// the test client: the handshake and signon, snapshots that decode to the
// server's states, several clients, time-outs, the connectionless commands
// and the remote console, downloads, and bad client data.
#include "protocol_fixture.h"
#include "support/spawn_thing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>

namespace {

using nvtest::Capture;
using nvtest::ProtocolTest;
using nvtest::SpawnThing;
using testclient::Client;
using testclient::state_e;

// The server's state as the client must have it after the wire.
void ExpectDecoded(const entstate_s &server, const entstate_s &client, int number)
{
    SCOPED_TRACE("entity " + std::to_string(number));
    EXPECT_EQ(client.entity_number, number);
    EXPECT_EQ(client.modelindex, server.modelindex);
    EXPECT_EQ(client.frame, server.frame);
    EXPECT_EQ(client.skinnum, server.skinnum);
    EXPECT_EQ(client.effect_flags, server.effect_flags);
    EXPECT_EQ(client.render_flags, server.render_flags);
    EXPECT_EQ(client.bbox_packed, server.bbox_packed);
    EXPECT_EQ(client.reuse_count, server.reuse_count);
    // The four colour bytes are compared in one go.
    EXPECT_EQ(0, memcmp(client.color, server.color, 4));
    for (int i = 0; i < 3; i++) {
        // Origins arrive in eighths of a unit, cut toward zero: 33.3 * 8 is 266.4, which becomes
        // 266 and then 33.25. The expected value is cut the same way, or an origin between two
        // eighths would fail here.
        EXPECT_FLOAT_EQ(client.origin[i], std::trunc(server.origin[i] * 8) / 8);
        EXPECT_FLOAT_EQ(client.angles[i], server.angles[i]);
    }
}

// What the server printed to its console log: redirected output (status,
// remote commands) takes the place of a capture while it lasts.
std::string ConsoleLog()
{
    // The file is read again on each call and in binary, so the length of the returned string is a
    // byte offset. Callers keep that length and later search only what was added after it. A test
    // that uses this has to start the server with logfile set.
    std::ifstream f(std::string(FS_Userdir()) + "/vqconsole.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST_F(ProtocolTest, TheHandshakeLeadsToSnapshotsThatDecodeToTheServersStates)
{
    StartServer();
    Client c(1111);
    // The camera position is given in eighths of a unit, so 64 * 8 stands for a height of 64.
    c.cmd.camera_origin[2] = 64 * 8;
    ASSERT_TRUE(Join(c)) << c.error;
    EXPECT_EQ(Slot(0)->state, cs_spawned);
    EXPECT_EQ(c.player_num, 0);
    EXPECT_EQ(c.spawn_count, svs.spawn_count);
    EXPECT_EQ(c.configstrings[CS_MODELS + 1], "maps/room.bsp");

    vec3_t   near_spot = {32, 0, 24}, far_spot = {200, 200, 24}, third = {-120, 40, 64};
    edict_s *mover = SpawnThing(near_spot, "models/objects/barrel/tris.fm");
    edict_s *still = SpawnThing(far_spot, "models/objects/pot/tris.fm");
    edict_s *gone = SpawnThing(third, "models/objects/pot/tris.fm");
    still->entstate.angles[1] = 90;
    // 70000 is above 65535, so a skin number sent in only 16 bits would come out wrong.
    still->entstate.skinnum = 70000;

    gameclient_s &player = game.clients[0];
    // Joining has already brought some snapshots, so the later count is taken from here.
    int           before = c.snapshots;
    for (int i = 0; i < 110; i++) {
        // Each step of 0.75 is six eighths, so no part of the movement is lost to the cut in
        // ExpectDecoded.
        mover->entstate.origin[0] = 32 + i * 0.75f;
        // The frame number climbs to 109 * 3 = 327. From i = 86, where it is 258, it no longer
        // fits in one byte, so both sizes are exercised.
        mover->entstate.frame = static_cast<short>(i * 3);
        // ExpectDecoded compares angles without any rounding, so they are kept to whole 256ths of
        // a turn. The mover goes from 0 to 63 steps and starts over; the still entity's 90 degrees
        // are 64 such steps.
        mover->entstate.angles[1] = (i % 64) * (360.0f / 256);
        player.ps.stats[40] = static_cast<short>(i);                      // a statistic the game leaves alone
        VectorSet(player.playerinfo.ground_plane.normal, 0.6f, 0, 0.8f);  // a slope that stays, sent from the record
        if (i == 50)
            G_FreeEdict(gone);
        Frames(1, {&c});
        ASSERT_TRUE(c.error.empty()) << c.error;
        ASSERT_NE(c.current, nullptr);
        // The snapshot must belong to the frame the server has just run; otherwise the comparisons
        // below would set the client's older state against newer server state.
        ASSERT_EQ(c.current->server_frame, sv.frame_num);

        // One entity changes in every frame and the other not at all, so both an update and a
        // state carried over from earlier snapshots must decode correctly.
        for (edict_s *e : {mover, still}) {
            int  n = NUM_FOR_EDICT(e);
            auto it = c.current->entities.find(n);
            ASSERT_NE(it, c.current->entities.end()) << "entity " << n << " frame " << i;
            ExpectDecoded(e->entstate, it->second, n);
        }
        int gone_number = NUM_FOR_EDICT(gone);
        // The entity is freed before frame 50 is run, so snapshots 0 to 49 hold it and the one for
        // frame 50 must already lack it.
        EXPECT_EQ(c.current->entities.count(gone_number), i < 50 ? 1u : 0u) << "frame " << i;

        EXPECT_EQ(c.current->ps.stats[40], i);
        EXPECT_FLOAT_EQ(c.current->ps.ground_normal[0], 0.6f);
        EXPECT_FLOAT_EQ(c.current->ps.ground_normal[2], 0.8f);
    }
    EXPECT_GE(c.snapshots - before, 100);
    // Most frames were coded against the previous one.
    EXPECT_GT(c.current->delta_frame, 0);
}

TEST_F(ProtocolTest, TwoClientsAreServedAndAThirdFindsTheServerFull)
{
    StartServer();
    Client a(1001), b(1002), late(1003);
    ASSERT_TRUE(Join(a, "\\name\\alpha"));
    ASSERT_TRUE(Join(b, "\\name\\beta"));
    Frames(20, {&a, &b});
    EXPECT_EQ(Slot(0)->state, cs_spawned);
    EXPECT_EQ(Slot(1)->state, cs_spawned);
    EXPECT_GE(a.snapshots, 20);
    EXPECT_GE(b.snapshots, 20);
    EXPECT_EQ(b.player_num, 1);

    // This client is opened and connected by hand rather than through Join, because here the
    // refusal is the expected result.
    ASSERT_TRUE(late.Open(port));
    late.Connect("\\name\\late");
    for (int i = 0; i < 5; i++)
        Frames(1, {&a, &b, &late});
    ASSERT_FALSE(late.oob.empty());
    // Only the last reply is compared, since the handshake may bring others before the refusal.
    EXPECT_EQ(late.oob.back(), "print\nServer is full.\n");

    // Connectionless commands need no slot, so the refused client can still ask for the status.
    std::string status = Ask(late, "status");
    EXPECT_NE(status.find("\"alpha\"\n"), std::string::npos) << status;
    EXPECT_NE(status.find("\"beta\"\n"), std::string::npos) << status;
    // The argument is the protocol version. The counts show two players in two slots, so the
    // refused client is not counted.
    EXPECT_EQ(Ask(late, "info 51"), "info\n        TestHost\n    room  2/ 2\n");
}

TEST_F(ProtocolTest, AClientThatStopsSendingTimesOut)
{
    StartServer({"+set", "timeout", "3"});
    Client quiet(2001), chatty(2002);
    ASSERT_TRUE(Join(quiet, "\\name\\quiet"));
    ASSERT_TRUE(Join(chatty, "\\name\\chatty"));
    Capture cap;
    // Forty frames of 100 ms make four seconds, one more than the timeout. The loop is written out
    // so that quiet can go on receiving without sending: only packets from a client keep its slot
    // alive.
    for (int i = 0; i < 40; i++) {
        chatty.Send();
        SV_Frame(100);
        chatty.Poll();
        quiet.Poll();
    }
    EXPECT_EQ(Slot(0)->state, cs_free);
    EXPECT_EQ(Slot(1)->state, cs_spawned);
    EXPECT_NE(cap.Text().find("Client Obituary #141: quiet and no one"), std::string::npos);
}

TEST_F(ProtocolTest, ConnectionlessCommandsAnswerWithTheirExactTexts)
{
    StartServer({"+set", "developer", "1", "+set", "logfile", "2"});
    Client c(3001);
    ASSERT_TRUE(Join(c));
    Client stranger(3002);
    // A second loopback address makes this client a different host to the server. It never asks
    // for a challenge, which is what its connect line below depends on.
    ASSERT_TRUE(stranger.Open(port, "127.0.0.2"));

    // An empty reply means that nothing may come back, while an empty printed text means that the
    // log is not checked. Asking for a challenge again must give the one from the join, and
    // flipping its lowest bit with ^ 1 gives a number that is sure to be wrong.
    struct {
        Client     *from;
        std::string line;
        std::string reply;
        std::string printed;  // on the server console
    } cases[] = {
        {&c, "ping", "ack", ""},
        {&c, "ack", "", "Ping acknowledge from 127.0.0.1:"},
        {&c, "info 51", "info\n        TestHost\n    room  1/ 2\n", ""},
        {&c, "info 50", "info\nTestHost: wrong version\n", ""},
        {&c, "getchallenge", "challenge " + std::to_string(c.challenge), ""},
        {&c, "connect 50 9 0 \"\\name\\x\"", "print\nServer is version 51.\n", "rejected connect from version 50"},
        {&c, "connect 51 9 " + std::to_string(c.challenge ^ 1) + " \"\\name\\x\"", "print\nBad challenge.\n", ""},
        {&stranger, "connect 51 9 1 \"\\name\\x\"", "print\nNo challenge for address.\n", ""},
        {&c, "rcon \"\" echo hi", "print\nBad rcon_password.\n", "Bad rcon from 127.0.0.1:"},
        {&c, "bogus words", "", "bad connectionless packet from 127.0.0.1:"},
    };
    for (auto &t : cases) {
        // The search starts at the log's present end, so a text left by an earlier case cannot
        // satisfy this one.
        size_t      seen = ConsoleLog().size();
        std::string reply = Ask(*t.from, t.line);
        EXPECT_EQ(reply, t.reply) << t.line;
        if (!t.printed.empty()) {
            EXPECT_NE(ConsoleLog().find(t.printed, seen), std::string::npos) << t.line;
        }
    }

    // Status: the server info, then one line per player.
    std::string status = Ask(c, "status");
    std::string head = std::string("print\n") + Cvar_Serverinfo() + "\n";
    ASSERT_EQ(status.compare(0, head.size(), head), 0) << status;
    // regex_match has to cover the whole remainder, so this also proves that there is exactly one
    // player line. The stranger never joined and must not be listed.
    EXPECT_TRUE(std::regex_match(status.substr(head.size()), std::regex("0 [0-9]+ \"tester\"\n"))) << status;
}

TEST_F(ProtocolTest, TheRemoteConsoleGuardsItsPassword)
{
    StartServer({"+set", "rcon_password", "secret", "+set", "logfile", "2"});
    Client c(4001);
    ASSERT_TRUE(c.Open(port));
    Client other(4002);
    ASSERT_TRUE(other.Open(port, "127.0.0.2"));

    // The reply is the command's redirected output behind the print header. The blank before the
    // line end comes from echo, which puts one after each word.
    EXPECT_EQ(Ask(c, "rcon secret echo hello"), "print\nhello \n");
    // One letter differs only in case, and that is enough to be refused.
    EXPECT_EQ(Ask(c, "rcon secreT echo hello"), "print\nBad rcon_password.\n");
    EXPECT_EQ(Ask(c, "rcon secret map nosuchmap"), "print\nBad map name.\n");

    // The change takes effect at once, so the next remote command has to use the new password. The
    // log keeps the command but not the value.
    Ask(c, "rcon secret set rcon_password fresh");
    std::string log = ConsoleLog();
    EXPECT_NE(log.find(":\nset rcon_password <hidden>\n"), std::string::npos) << log;
    // The whole log is searched, not just the line of the set command, so the new password may not
    // show up anywhere in it.
    EXPECT_EQ(log.find("fresh"), std::string::npos) << log;
    EXPECT_STREQ(rcon_password->string, "fresh");
    EXPECT_EQ(Ask(c, "rcon fresh echo again"), "print\nagain \n");

    // Five bad passwords use up an address's answers to wrong ones; the right
    // password is never refused, from that address or another, so a forged
    // address cannot keep the operator out.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Ask(other, "rcon guess" + std::to_string(i) + " echo x"), "print\nBad rcon_password.\n");
    size_t seen = ConsoleLog().size();
    // This is the sixth wrong password from that address, one more than the five that are
    // answered.
    EXPECT_EQ(Ask(other, "rcon guess5 echo x"), "") << "wrong ones are no longer answered";
    EXPECT_EQ(ConsoleLog().find("Bad rcon", seen), std::string::npos) << "nor logged";
    EXPECT_EQ(Ask(other, "rcon fresh echo x"), "print\nx \n");
    EXPECT_EQ(Ask(c, "rcon fresh echo still"), "print\nstill \n");

    // An empty password on the server refuses everyone.
    Cvar_Set("rcon_password", "");
    // The two empty strings are equal, yet the request is refused. This address has had only one
    // wrong password before, secreT, so the refusal is still within its five answers.
    EXPECT_EQ(Ask(c, "rcon \"\" echo x"), "print\nBad rcon_password.\n");
}

TEST_F(ProtocolTest, ARemoteCommandThatFailsStillEndsTheRedirection)
{
    StartServer({"+set", "rcon_password", "secret", "+set", "logfile", "2"});
    // Both commands print first and then leave through an error, so they never return to the code
    // that started the redirection. The text printed before the error must still reach the
    // operator.
    Cmd_AddCommand("zz_leave", [] {
        Com_Printf("leaving\n");
        Com_Error(ERR_DISCONNECT, "gone");
    });
    Cmd_AddCommand("zz_drop", [] {
        Com_Printf("dropping\n");
        Com_Error(ERR_DROP, "broken level");
    });
    Client c(4101);
    ASSERT_TRUE(c.Open(port));

    // Both errors end the level; the next case starts a new one.
    struct {
        const char *command;
        const char *answered;  // in the reply to the operator
    } cases[] = {
        {"zz_leave", "leaving\n"},
        {"zz_drop", "dropping\n"},
    };
    for (auto &t : cases) {
        SCOPED_TRACE(t.command);
        // If the previous case shut the server down, it is started again here. It has to come back
        // on the same port, because the client's socket still sends to the old one.
        if (!svs.initialized) {
            SV_InitGame();
            SV_SpawnServer("room", "", ss_game, false, false);
            ASSERT_EQ(NET_SocketPort(NS_SERVER), port);
        }
        c.SendOutOfBand(std::string("rcon secret ") + t.command);
        // The error comes out of SV_Frame as an exception, so the frame is run directly and the
        // reply is read by hand afterwards.
        EXPECT_THROW(SV_Frame(0), abortframe_s);
        auto reply = c.ReadOutOfBand();
        ASSERT_TRUE(reply.has_value());
        // A search with rfind from position 0 can only match at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(reply->rfind("print\n", 0), 0u) << *reply;
        EXPECT_NE(reply->find(t.answered), std::string::npos) << *reply;

        // Later prints are the console's, not the last sender's.
        std::string marker = std::string("after ") + t.command + ": rcon_password is " + rcon_password->string;
        Com_Printf("%s\n", marker.c_str());
        EXPECT_NE(ConsoleLog().find(marker), std::string::npos);
        // The marker carries the password. Were the redirection still in force, the text would go
        // to the last sender instead of the log, so nothing more may arrive at the client.
        EXPECT_FALSE(c.ReadOutOfBand().has_value());
    }
    Cmd_RemoveCommand("zz_leave");
    Cmd_RemoveCommand("zz_drop");
}

TEST_F(ProtocolTest, AddressesThatShareAHashSlotKeepTheirOwnBudgets)
{
    StartServer({"+set", "rcon_password", "secret"});
    // These two met in one slot of an earlier 256-slot table.
    Client a(4201), b(4202);
    ASSERT_TRUE(a.Open(port, "127.0.0.200"));
    ASSERT_TRUE(b.Open(port, "127.0.1.69"));

    // While one address uses up its five wrong answers, the other sends only right passwords and
    // must be answered each time.
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(Ask(a, "rcon guess" + std::to_string(i) + " echo x"), "print\nBad rcon_password.\n");
        EXPECT_EQ(Ask(b, "rcon secret echo open"), "print\nopen \n");
    }
    EXPECT_EQ(Ask(a, "rcon guess5 echo x"), "");
    // This is the second address's first wrong password. It gets its refusal although the first
    // address has no answers left.
    EXPECT_EQ(Ask(b, "rcon guess echo x"), "print\nBad rcon_password.\n");
    EXPECT_EQ(Ask(a, "rcon secret echo x"), "print\nx \n");

    // Taking turns, each spends its own burst of forty.
    auto start = std::chrono::steady_clock::now();
    int  replies[2] = {0, 0};
    // With one budget of forty for both, taking turns would leave each about twenty replies, well
    // below the thirty required.
    for (int i = 0; i < 100; i++) {
        a.SendOutOfBand("ping");
        b.SendOutOfBand("ping");
        SV_Frame(0);
        while (a.ReadOutOfBand())
            replies[0]++;
        while (b.ReadOutOfBand())
            replies[1]++;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int r : replies) {
        EXPECT_GE(r, 30);
        // The upper bound is the burst of forty, twenty more for each second of real time, and one
        // for rounding. A run of half a second allows 41 + 10 = 51. The lower bound stays under
        // forty because both addresses have already sent several commands.
        EXPECT_LE(r, 41 + static_cast<int>(20 * seconds));
    }
}

TEST_F(ProtocolTest, TheUserFolderIsNotInTheServerInfo)
{
    StartServer();
    Client c(4301);
    ASSERT_TRUE(c.Open(port));
    std::string status = Ask(c, "status\n");
    // This confirms that a real status came back; on an empty reply the two checks for absence
    // below would pass without proving anything.
    ASSERT_EQ(status.rfind("print\n\\", 0), 0u) << status;
    EXPECT_EQ(status.find("userdir"), std::string::npos) << status;
    // The folder's path is searched for as well as the name of its variable, in case the value
    // appears under another key.
    EXPECT_EQ(status.find(FS_Userdir()), std::string::npos) << status;
    EXPECT_EQ(std::string(Cvar_Serverinfo()).find("userdir"), std::string::npos);
}

TEST_F(ProtocolTest, ALongUserInfoArrivesWholeAtConnect)
{
    StartServer();
    const struct {
        const char *what;
        size_t      length;
    } cases[] = {
        {"just over a command word", 128},
        {"near the info limit", 480},
    };
    int slot = 0;
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        std::string userinfo = "\\name\\longone\\skin\\";
        // The skin is padded until the whole string has the wanted length. The fixed part has 19
        // characters, so 128 takes 109 letters and 480 takes 461.
        userinfo += std::string(t.length - userinfo.size(), 'k');
        Client c(4401 + slot);
        ASSERT_TRUE(Join(c, userinfo)) << c.error;
        // The text is searched for rather than compared, so other keys may stand beside it in the
        // server's copy.
        EXPECT_NE(std::string(Slot(slot)->userinfo).find(userinfo), std::string::npos) << Slot(slot)->userinfo;
        // The first case's client still occupies its slot, so the second case is found in the next
        // one.
        slot++;
    }
}

TEST_F(ProtocolTest, AFloodFromOneAddressDoesNotStopOtherClients)
{
    StartServer();
    Client c(5001);
    ASSERT_TRUE(Join(c));
    Client flood(5002);
    ASSERT_TRUE(flood.Open(port, "127.0.0.3"));

    auto start = std::chrono::steady_clock::now();
    int  before = c.snapshots, replies = 0;
    // The hundred pings are sent before the frame is run, so they are already waiting when the
    // player's own packet is due.
    for (int frame = 0; frame < 10; frame++) {
        for (int i = 0; i < 100; i++)
            flood.SendOutOfBand("ping");
        Frames(1, {&c});
        while (flood.ReadOutOfBand())
            replies++;
    }
    // The player must get one snapshot for each of the ten frames, however many pings arrive with
    // them.
    EXPECT_EQ(c.snapshots - before, 10);
    // A burst of forty, then twenty a second, of the thousand sent.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(replies, 40);
    EXPECT_LE(replies, 41 + static_cast<int>(20 * seconds));
    // The player has another address, so the flood has not used up its budget and its ping is
    // answered.
    EXPECT_EQ(Ask(c, "ping"), "ack");
}

TEST_F(ProtocolTest, AFloodOfOtherPacketsDoesNotKeepPlayersOfThatAddressFromJoining)
{
    StartServer();
    Client flood(5101);
    ASSERT_TRUE(flood.Open(port, "127.0.0.3"));
    // one joiner for each of the server's two slots, each in the middle of a flood
    std::vector<std::unique_ptr<Client>> joiners;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE("joiner " + std::to_string(round));
        auto  joiner = std::make_unique<Client>(5102 + round);
        auto *j = joiner.get();
        ASSERT_TRUE(j->Open(port, "127.0.0.3"));
        j->Connect("\\name\\joiner" + std::to_string(round));
        // Joining may take up to a hundred frames, and the loop ends as soon as the player has
        // spawned. Each frame brings twenty packets, pings and info requests in turn, all from the
        // joiner's own address.
        for (int frame = 0; frame < 100 && j->state != testclient::state_e::spawned; frame++) {
            for (int i = 0; i < 20; i++)
                flood.SendOutOfBand(i % 2 ? "ping" : "info 51");
            Frames(1, {j});
            // The replies are read and thrown away so that they do not pile up in the flooding
            // client's socket.
            while (flood.ReadOutOfBand()) {
            }
        }
        EXPECT_EQ(j->state, testclient::state_e::spawned) << j->error;
        // The missing answer proves that the budget was really spent, so the join did not succeed
        // merely because the flood was too weak.
        EXPECT_EQ(Ask(*j, "ping"), "") << "other packets still draw on the spent budget";
        // The joiner is kept after its round so that its connection stays open while the next one
        // joins.
        joiners.push_back(std::move(joiner));
    }
}

TEST_F(ProtocolTest, SignonStepsAreCheckedAndBeginNeedsTheWholeSignon)
{
    StartServer();
    Client c(6001);
    // The client would otherwise answer the signon steps by itself; here the test sends each one.
    c.auto_signon = false;
    ASSERT_TRUE(c.Open(port));
    c.Connect();
    Frames(3, {&c});
    ASSERT_EQ(c.state, state_e::connected);

    // A refused command gets no answer, so each goes in one message with a
    // command that does.
    c.Command("begin -1");
    c.Command("new");
    Frames(2, {&c});
    EXPECT_EQ(Slot(0)->state, cs_connected);
    // The answer to new brings the spawn count, which the following commands have to repeat.
    ASSERT_EQ(c.spawn_count, svs.spawn_count);
    std::string sc = std::to_string(c.spawn_count);

    // Start indexes from the client stay in range.
    c.stuffed.clear();
    // The count is right this time, but the signon has not been completed, so the client must
    // remain merely connected.
    c.Command("begin " + sc);
    c.Command("configstrings " + sc + " -5");
    Frames(2, {&c});
    EXPECT_EQ(Slot(0)->state, cs_connected);
    EXPECT_EQ(c.configstrings[CS_MODELS + 1], "maps/room.bsp");
    c.Command("configstrings " + sc + " 99999");
    c.Command("baselines " + sc + " -100000");
    Frames(2, {&c});
    ASSERT_GE(c.stuffed.size(), 3u);
    // The refused begin leaves no answer, so entry 0 belongs to the start of -5 and entry 1 to
    // 99999. A start past the last string counts as finished and leads straight on to the
    // baselines, from 0.
    EXPECT_EQ(c.stuffed[1], "cmd baselines " + sc + " 0");

    // The server hands out the baselines in parts and names the next request each time. Dropping
    // the four characters of "cmd " gives the command to send back, until precache marks the end.
    for (int i = 0; i < 20 && (c.stuffed.empty() || c.stuffed.back().rfind("precache", 0) != 0); i++) {
        std::string last = c.stuffed.back();
        if (last.rfind("cmd baselines", 0) == 0)
            c.Command(last.substr(4));
        Frames(1, {&c});
    }
    ASSERT_EQ(c.stuffed.back(), "precache " + sc);
    // This is the same command that was refused above; now that the signon is complete it lets the
    // player in.
    c.Command("begin " + sc);
    Frames(2, {&c});
    EXPECT_EQ(Slot(0)->state, cs_spawned);
}

// A userinfo message as the client sends it.
std::vector<byte> UserinfoMessage(const std::string &userinfo)
{
    // The vector starts out as zeros, so the last byte already ends the text. A userinfo of 7
    // characters makes a message of 9 bytes.
    std::vector<byte> m(userinfo.size() + 2, 0);  // the kind, the text, its end
    m[0] = clc_userinfo;
    std::copy(userinfo.begin(), userinfo.end(), m.begin() + 1);
    return m;
}

TEST_F(ProtocolTest, UserinfoChangesReachTheGameAtMostEveryTwoSecondsAndTheLastWins)
{
    StartServer();
    Client flooder(7201), watcher(7202);
    ASSERT_TRUE(Join(flooder, "\\name\\flood"));
    ASSERT_TRUE(Join(watcher, "\\name\\watcher"));
    // This points at the server's own string and sees every change to it, while last holds a copy
    // to compare with.
    const char *skin = sv.configstrings[CS_PLAYERSKINS + 0];
    std::string last = skin;
    int         changes = 0;
    // thirty frames of 100 ms, ten changes in each
    for (int frame = 0; frame < 30; frame++) {
        for (int i = 0; i < 10; i++) {
            // The names count up without repeating, from flood0 to flood299, so the final name
            // tells whether the last message won.
            auto m = UserinfoMessage("\\name\\flood" + std::to_string(frame * 10 + i));
            flooder.SendUnreliable(m.data(), static_cast<int>(m.size()));
        }
        Frames(1, {&flooder, &watcher});
        if (last != skin) {
            changes++;
            last = skin;
        }
    }
    EXPECT_GE(changes, 1);
    // With at least two seconds between changes, three seconds have room for two at the most.
    EXPECT_LE(changes, 2) << "three seconds of changes";
    // No more userinfo messages are sent here. The 21 frames take 2.1 seconds, just over the
    // interval, so the change that was held back must be applied by itself.
    Frames(21, {&flooder, &watcher});
    EXPECT_EQ(std::string(skin).rfind("flood299\\", 0), 0u) << skin;
    EXPECT_STREQ(Slot(0)->name, "flood299");
}

TEST_F(ProtocolTest, ControlCharactersAreStrippedFromNames)
{
    StartServer();
    Client c(7301), d(7302);
    ASSERT_TRUE(Join(c, "\\name\\ab\x1b[2Jc\\skin\\male/Aldwin"));
    // Only the escape character is removed. The printable characters that followed it stay in the
    // name.
    EXPECT_STREQ(Slot(0)->name, "ab[2Jc");
    EXPECT_EQ(std::string(sv.configstrings[CS_PLAYERSKINS + 0]).rfind("ab[2Jc\\", 0), 0u);

    ASSERT_TRUE(Join(d, "\\name\\d"));
    Frames(21, {&c, &d});  // past the interval between changes
    auto m = UserinfoMessage(std::string("\\name\\line\nbreak\x7f\tand\x01more\\skin\\male/Aldwin"));
    c.SendUnreliable(m.data(), static_cast<int>(m.size()));
    Frames(1, {&c, &d});
    // A newline, a delete character, a tab and a byte of value 1 are all gone, and the words close
    // up without blanks.
    EXPECT_STREQ(Slot(0)->name, "linebreakandmore");
    EXPECT_NE(std::string(Slot(0)->userinfo).find("\\skin\\male/Aldwin"), std::string::npos)
        << "other keys stay as they were";
    // The previous change has just been applied, so the interval must pass again before the next
    // one can take effect at once.
    Frames(21, {&c, &d});
    auto bare = UserinfoMessage(std::string("name\\no\x1bslash\\skin\\male/Aldwin"));
    c.SendUnreliable(bare.data(), static_cast<int>(bare.size()));
    Frames(1, {&c, &d});
    EXPECT_STREQ(Slot(0)->name, "noslash") << "without the leading backslash too";
    // Both the name in the slot and the string sent to all players are checked. The bytes are read
    // as unsigned, or those above 127 would look negative and fail.
    for (const char *text :
         {static_cast<const char *>(Slot(0)->name), static_cast<const char *>(sv.configstrings[CS_PLAYERSKINS + 0])})
        for (const char *p = text; *p; p++)
            EXPECT_GE(static_cast<unsigned char>(*p), ' ') << text;
}

TEST_F(ProtocolTest, BadClientDataDropsThatClientOnly)
{
    StartServer();
    Client good(7001);
    ASSERT_TRUE(Join(good, "\\name\\good"));

    // The first two payloads start with a command byte that is not accepted. The third ends before
    // its command is complete, and the text in the fourth lacks the zero that should end it.
    struct {
        std::vector<byte> payload;
        const char       *message;
    } cases[] = {
        {{99}, "SV_ReadClientMessage: unknown command char"},
        {{0}, "SV_ReadClientMessage: unknown command char"},
        {{2, 0, 1, 0}, "SV_ReadClientMessage: badread"},
        {{4, 'n', 'e', 'w'}, "SV_ReadClientMessage: badread"},
    };
    int qport = 7100;
    for (auto &t : cases) {
        SCOPED_TRACE(t.message);
        Client bad(qport++);
        ASSERT_TRUE(Join(bad, "\\name\\bad"));
        Capture cap;
        bad.SendUnreliable(t.payload.data(), static_cast<int>(t.payload.size()));
        // A single frame without elapsed time handles the packet, so the slot can be seen as a
        // zombie before it is freed.
        SV_Frame(0);
        EXPECT_NE(cap.Text().find(t.message), std::string::npos);
        EXPECT_EQ(Slot(1)->state, cs_zombie);
        // The dropped client is polled as well, so that it learns of its disconnection. Slot 1
        // must be free again for the next case, because the good player holds the other of the two
        // slots.
        Frames(30, {&good, &bad});  // the zombie time passes
        EXPECT_EQ(bad.state, state_e::disconnected);
        EXPECT_EQ(Slot(0)->state, cs_spawned);
        EXPECT_EQ(Slot(1)->state, cs_free);
    }
    EXPECT_TRUE(good.error.empty()) << good.error;
}

TEST_F(ProtocolTest, MovementBeyondTheTimeBudgetIsIgnoredWhenEnforced)
{
    StartServer({"+set", "sv_enforcetime", "1", "+set", "developer", "1"});
    Client c(8001);
    ASSERT_TRUE(Join(c));
    c.cmd.msec = 250;  // more than a tenth of a second's worth per frame
    Capture cap;
    // Sixteen frames claim 16 * 250 = 4000 ms of movement while only 1600 ms pass, which is enough
    // to exhaust the allowance.
    Frames(16, {&c});
    EXPECT_NE(cap.Text().find("commandMsec underflow from tester"), std::string::npos);
}

TEST_F(ProtocolTest, DownloadsComeOnlyFromTheGameFolders)
{
    StartServer(
        {"+set", "allow_download", "1", "+set", "allow_download_maps", "1", "+set", "allow_download_sounds", "0"});
    nvtest::WriteFile(data / "base" / "textures" / "a.txt", "0123456789");
    nvtest::WriteFile(data / "base" / "maps" / "loose.bsp", "BSP!");
    nvtest::WriteFile(data / "base" / "sound" / "s.wav", "RIFF");
    // These files exist, so their refusal below comes from the place they are in and not from a
    // missing file.
    nvtest::WriteFile(home / ".tarn" / "nightveil" / "save" / "secret.txt", "private");
    nvtest::WriteFile(home / ".tarn" / "nightveil" / "textures" / "mine.txt", "private");

    Client c(9001);
    ASSERT_TRUE(Join(c));
    // The size counts what is left from the requested start: from 4, a file of 10 bytes has 6
    // left. A start of -20 is raised to 0, and one past the end gives an empty block of size 0,
    // which is not the same as a refusal.
    struct {
        std::string line;
        int         size;  // first block, -1 refused
        std::string bytes;
    } cases[] = {
        {"download textures/a.txt", 10, "0123456789"},
        {"download textures/a.txt 4", 6, "456789"},
        {"download textures/a.txt -20", 10, "0123456789"},
        {"download textures/a.txt 99999", 0, ""},
        {"download maps/loose.bsp", 4, "BSP!"},
        {"download maps/room.bsp", -1, ""},  // inside a pack
        {"download sound/s.wav", -1, ""},    // sounds not allowed
        {"download ../base/textures/a.txt", -1, ""},
        {"download /etc/passwd", -1, ""},
        {"download \\etc\\passwd", -1, ""},
        {"download .hidden/x", -1, ""},
        {"download a.txt", -1, ""},
        {"download save/secret.txt", -1, ""},
        {"download textures/mine.txt", -1, ""},  // only in the user folder
        {"download textures/", -1, ""},
    };
    for (auto &t : cases) {
        c.downloads.clear();
        c.Command(t.line);
        Frames(2, {&c});
        // Each command must be answered with exactly one block, and that includes the refused
        // ones. The list is cleared before each case for this reason.
        ASSERT_EQ(c.downloads.size(), 1u) << t.line;
        EXPECT_EQ(c.downloads[0].first, t.size) << t.line;
        EXPECT_EQ(std::string(c.downloads[0].second.begin(), c.downloads[0].second.end()), t.bytes) << t.line;
    }
    EXPECT_EQ(Slot(0)->download, nullptr);  // each finished in its first block
}

}  // namespace
