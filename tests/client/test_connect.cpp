// The client against the project's own server in the same process, once over
// the loopback and once over UDP on 127.0.0.1: the handshake, server data,
// configstrings with name tokens, baselines, prints, the map change, the
// time-out and leaving.
#include "client_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

enum class transport_e { loopback, udp };

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it in failure
// messages, so it has to stay in the enum's own namespace.
void PrintTo(transport_e t, std::ostream *os) { *os << (t == transport_e::loopback ? "loopback" : "udp"); }

class RealServer : public nvtest::ClientTest, public testing::WithParamInterface<transport_e> {
protected:
    bool Udp() const { return GetParam() == transport_e::udp; }

    // A server on the demo map and the client in its game, reading frames.
    // Besides the map's own movers the test gives the server baselines of
    // its own, one of them past entity 255.
    void Join()
    {
        // The settings differ by transport and the server-data test leans on that: it expects
        // server_deathmatch to equal Udp().
        if (Udp())
            Start({"+set", "deathmatch", "1", "+set", "maxclients", "2"});
        else
            Start();
        Run("map tworooms\n");
        ASSERT_NE(Com_ServerState(), 0);
        // Written once the server is up and before the client runs any frame towards joining, so
        // the values are there when it is sent its baselines.
        for (int e : {5, 300}) {
            entstate_s &b = sv.baselines[e];
            // The low bit keeps the index from ever being zero, which the baseline test would take
            // for an empty entry. Entity 5 gets 5; entity 300 gets 300 & 255 = 44, then 45.
            b.modelindex = static_cast<byte>(e & 0xff) | 1;
            b.frame = static_cast<short>(e + 7);
            VectorSet(b.origin, 10.0f * e, -20.5f, 30.125f);
        }
        if (Udp()) {
            int port = NET_SocketPort(NS_SERVER);
            ASSERT_GT(port, 0);
            cls.state = ca_connecting;  // what "connect" does, without stopping our own server
            Q_strncpyz(cls.servername, ("127.0.0.1:" + std::to_string(port)).c_str(), sizeof(cls.servername));
            // Puts the last attempt far in the past, so that a retry wait measured from it has
            // already run out.
            cls.connect_time = -99999;
        }
        // Being active is not enough: the tests start from a client that has read at least three
        // server frames.
        bool joined = FramesUntil([] { return cls.state == ca_active && cl.frames_read > 2; });
        ASSERT_TRUE(joined) << "state " << cls.state << ", frames " << cl.frames_read;
    }

    svclient_s *Slot() { return &svs.clients[0]; }
};

}  // namespace

TEST_P(RealServer, ConnectsAndReadsTheServerData)
{
    Join();
    EXPECT_STREQ(cls.servername, Udp() ? cls.servername : "localhost");
    EXPECT_EQ(cls.netchan.remote_address.kind, Udp() ? NA_IP : NA_LOOPBACK);
    EXPECT_EQ(cls.server_protocol, 51);
    EXPECT_EQ(cl.servercount, svs.spawn_count);
    EXPECT_EQ(cl.playernum, 0);
    EXPECT_EQ(cl.server_deathmatch, Udp());
    EXPECT_EQ(Slot()->state, cs_spawned);
    EXPECT_STREQ(cl.configstrings[CS_NAME], sv.configstrings[CS_NAME]);
    EXPECT_STREQ(cl.configstrings[CS_MODELS + 1], "maps/tworooms.bsp");
}

TEST_P(RealServer, DecodesTheNameTokensOfModelsAndSounds)
{
    Join();
    // Several names begin alike and part later, such as "misc/" and "miscellaneous/", or
    // "key/tris.fm" and "key/other.fm". A token put in or expanded at the wrong place gives a
    // different string.
    struct name_s {
        const char *name;
        bool        model;
    } names[] = {
        {"models/objects/barrel/tris.fm", true},
        {"models/monsters/rat/tris.fm", true},
        {"models/items/key/tris.fm", true},
        {"models/key.fm", true},
        {"misc/step1.wav", false},
        {"ambient/wind.wav", false},
        {"player/land.wav", false},
        {"miscellaneous/bell.wav", false},
        {"items/pickup.wav", false},
        {"models/items/key/other.fm", true},
    };
    std::vector<int> slots;
    // The index call returns a place within the model or sound block, so the block's base is added
    // to get the configstring slot. The names are registered while the client is already in the
    // game, and the frames after the loop carry them over.
    for (const name_s &n : names)
        slots.push_back(n.model ? CS_MODELS + SV_ModelIndex(n.name) : CS_SOUNDS + SV_SoundIndex(n.name));
    Frames(3);
    for (size_t i = 0; i < slots.size(); i++) {
        SCOPED_TRACE(names[i].name);
        EXPECT_STREQ(cl.configstrings[slots[i]], names[i].name);
    }
}

TEST_P(RealServer, KeepsTheBaselinesTheServerSent)
{
    Join();
    std::vector<int> compared;
    for (int e = 1; e < MAX_NETWORKABLE_EDICTS; e++) {
        const entstate_s &s = sv.baselines[e];
        // Entries with no model, sound or effect are passed over, so the list of compared entities
        // is checked at the end; without that, a loop that skipped everything would pass.
        if (!s.modelindex && !s.loop_sound && !s.effect_flags)
            continue;
        SCOPED_TRACE(e);
        const entstate_s &c = cl_entities[e].baseline;
        EXPECT_EQ(c.entity_number, e);
        EXPECT_EQ(c.modelindex, s.modelindex);
        EXPECT_EQ(c.frame, s.frame);
        // Coordinates may be rounded on the way, so an error of up to an eighth of a unit is
        // accepted.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.origin[i], s.origin[i], 0.125f);
        compared.push_back(e);
    }
    // The test's two and the map's door, which shows its brush model.
    int door = 0;
    // Entity 0 is never looked at, which leaves 0 free to mean that no door was found; the scan
    // ends at the first one.
    for (int e = 1; e < ge->entity_count && !door; e++)
        if (EDICT_NUM(e)->in_use && EDICT_NUM(e)->classname && !strcmp(EDICT_NUM(e)->classname, "func_door"))
            door = e;
    ASSERT_NE(door, 0);
    for (int e : {5, 300, door})
        EXPECT_NE(std::find(compared.begin(), compared.end(), e), compared.end()) << "entity " << e;
}

TEST_P(RealServer, ShowsPrintsAndCentrePrints)
{
    Join();
    nvtest::Capture cap;
    SV_BroadcastPrintf(PRINT_HIGH, "%s", "a broadcast print\n");
    SV_ClientPrintf(Slot(), PRINT_CHAT, "%s", "a chat line\n");
    SV_BroadcastCaption(PRINT_HIGH, 2);
    Frames(3);
    std::string out = cap.Text();
    EXPECT_NE(out.find("a broadcast print"), std::string::npos) << out;
    EXPECT_NE(out.find("a chat line"), std::string::npos) << out;
    EXPECT_STREQ(scr_centre.text, "Two Rooms and the Pool");
    EXPECT_EQ(scr_centre.mode, 1);
}

TEST_P(RealServer, FollowsTheServerToTheNextMap)
{
    Join();
    int         old_count = cl.servercount;
    std::string out = Run("map room\n");
    // Right after the command the client may still be active on the old level. Only a server count
    // equal to the server's own, with a frame read since, shows that it has arrived.
    bool        followed = FramesUntil(
        [&] { return cls.state == ca_active && cl.servercount == svs.spawn_count && cl.frames_read > 0; });
    ASSERT_TRUE(followed) << out;
    EXPECT_NE(cl.servercount, old_count);
    EXPECT_STREQ(cl.configstrings[CS_MODELS + 1], "maps/room.bsp");
    EXPECT_EQ(Slot()->state, cs_spawned);
}

TEST_P(RealServer, TimesOutOnTheSixthSilentFrame)
{
    Join();
    ClientFrame();  // what the server sent last
    ClientFrame();
    nvtest::Capture cap;
    for (int frame = 1; frame <= 6; frame++) {
        SCOPED_TRACE(frame);
        // Set back before each frame, so that a packet read in between can't make the connection
        // look fresh. Five such frames leave the client active and the sixth drops it; the state
        // after that may already be connecting again, hence the test for anything below connected.
        cls.netchan.last_received_time = Sys_Milliseconds() - 121000;  // the server stays silent
        ClientFrame();
        // against a local server the client asks to join again at once
        if (frame < 6)
            EXPECT_EQ(cls.state, ca_active);
        else
            EXPECT_LT(cls.state, ca_connected);
    }
    EXPECT_NE(cap.Text().find("Server connection timed out"), std::string::npos);
}

TEST_P(RealServer, LeavingTellsTheServer)
{
    Join();
    CL_Disconnect();
    EXPECT_EQ(cls.state, ca_disconnected);
    EXPECT_EQ(cl.servercount, 0) << "the level's record is cleared";
    // Only the server is stepped, so it reads the client's farewell before the client gets a frame
    // in which it could ask to join again.
    SV_Frame(100);
    EXPECT_EQ(Slot()->state, cs_zombie);
}

INSTANTIATE_TEST_SUITE_P(Transports, RealServer, testing::Values(transport_e::loopback, transport_e::udp),
                         [](const testing::TestParamInfo<transport_e> &info) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // each name must be unique within the suite.
                             return info.param == transport_e::loopback ? std::string("Loopback") : std::string("Udp");
                         });

using nvtest::ClientTest;
using ClientConnect = nvtest::ClientTest;

TEST_F(ClientConnect, DisconnectCommandStopsTheLocalServerToo)
{
    Start();
    Run("map tworooms\n");
    // Stops at connected, before the client is active, so the command arrives in the middle of
    // joining. CL_Disconnect alone leaves the server running, as the test above shows by stepping
    // it; the command must stop both.
    ASSERT_TRUE(FramesUntil([] { return cls.state == ca_connected; }));
    RunCaught("disconnect\n");
    EXPECT_EQ(cls.state, ca_disconnected);
    EXPECT_EQ(Com_ServerState(), 0);
}
