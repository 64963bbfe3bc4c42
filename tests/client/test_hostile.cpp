// A server that lies: indexes past their tables, a foreign protocol, bad
// names, stuffed commands the client must not run, and connectionless
// packets nobody asked for. The client stays up, refuses, and runs nothing.
#include "client_fixture.h"
#include "qcommon/fx_api.h"

using nvtest::HostileTest;
using nvtest::Message;

namespace {

// One bad message and what should come of it. A null printed means no particular text is expected.
struct hostile_case_s {
    const char *what;
    // A plain function pointer, so the lambdas in the table must not capture. The message is built
    // when the case runs, not when the table is initialised.
    Message (*message)();
    bool        stays_connected;
    const char *printed;  // a text the client prints about it
};

// The index travels as 16 bits, so -5 arrives as a negative number and tests the lower bound as
// well.
Message Configstring(int index, const std::string &text)
{
    Message m;
    m.Byte(svc_configstring).Short(index).String(text);
    return m;
}

// The entity word is written only when the SND_ENT flag announces it, or the reader would take it
// for the next opcode. It holds the entity number above three channel bits: 2000 << 3 names entity
// 2000, and 0x8000 read as a signed short is -32768, which gives entity -4096.
Message Sound(int flags, int sound, int entity_channel)
{
    Message m;
    m.Byte(svc_sound).Byte(flags).Short(sound);
    if (flags & SND_ENT)
        m.Short(entity_channel);
    return m;
}

// A frame with no area bits, an empty player state (the level time only)
// and the given packet-entities bytes.
Message Frame(const std::vector<int> &entity_bytes)
{
    Message m;
    // The frame number is 10, which a later test reads back as cl.serverframe. The last byte is
    // the count of area bytes, here none.
    m.Byte(svc_frame).Long(10).Long(0).Byte(0);
    m.Byte(svc_playerinfo).Byte(0).Byte(0).Byte(0).Float(1.0f);
    m.Byte(svc_packetentities);
    // The caller supplies the end of the list too: two zero bytes, no flags and entity number 0,
    // close it.
    for (int b : entity_bytes)
        m.Byte(b);
    return m;
}

const hostile_case_s hostile_cases[] = {
    {"a configstring index past the table", [] { return Configstring(1860, "x"); }, false,
     "configstring > MAX_CONFIGSTRINGS"},
    {"a negative configstring index", [] { return Configstring(-5, "x"); }, false, "configstring > MAX_CONFIGSTRINGS"},
    {"a baseline for entity 1024",
     [] {
         // The flag bytes 0x08 and 0x40 announce an entity number in two bytes, which 1024 needs.
         // The row after this one sets no flags and sends the number in one byte.
         Message m;
         m.Byte(svc_spawnbaseline).Byte(0x08).Byte(0x40).Short(1024);
         return m;
     },
     false, "bad entity number 1024"},
    {"a baseline for entity 0",
     [] {
         // In a frame the number 0 ends the entity list, but a baseline has to name a real entity,
         // so here it is refused.
         Message m;
         m.Byte(svc_spawnbaseline).Byte(0).Byte(0);
         return m;
     },
     false, "bad entity number 0"},
    {"a sound on entity 2000", [] { return Sound(SND_ENT, 1, 2000 << 3); }, false, "ent = 2000"},
    {"a sound on a negative entity", [] { return Sound(SND_ENT, 1, 0x8000); }, false, "ent = -4096"},
    {"a sound index past the table", [] { return Sound(0, 5000, 0); }, false, "sound = 5000"},
    {"a negative sound index", [] { return Sound(0, -2, 0); }, false, "sound = -2"},
    {"a sound naming predicted event 200 of 127",
     [] {
         // The event number is out of range but the message is well formed, so the client stays
         // connected.
         Message m;
         m.Byte(svc_sound).Byte(SND_EVENT).Short(1).Byte(200).Float(5.0f);
         return m;
     },
     true, nullptr},
    {"a foreign protocol", [] { return Message::ServerData(50); }, false, "Server protocol version 50, not 51"},
    {"a game folder that climbs out", [] { return Message::ServerData(51, "../evil"); }, false, "bad game folder"},
    {"a game folder that carries a command", [] { return Message::ServerData(51, "base;quit"); }, false,
     "bad game folder"},
    {"a game folder with a slash", [] { return Message::ServerData(51, "base/x"); }, false, "bad game folder"},
    {"a player slot past the table", [] { return Message::ServerData(51, "", 0, 40); }, false, "bad player number 40"},
    {"another effects library", [] { return Message::ServerData(51, "", 0, 0, "Other v9"); }, false,
     "Dropping Connect."},
    {"server data cut short",
     [] {
         // The protocol number is the right one, so the refusal comes from the missing rest and
         // not from the version check.
         Message m;
         m.Byte(svc_serverdata).Long(51);
         return m;
     },
     false, "cut short"},
    {"an unknown opcode",
     [] {
         Message m;
         m.Byte(200);
         return m;
     },
     false, "Illegible server message"},
    {"player state outside a frame",
     [] {
         Message m;
         m.Byte(svc_playerinfo);
         return m;
     },
     false, "Out of place frame data"},
    {"an effect block of negative length",
     [] {
         // The length -3 is the last thing in the message; it must be refused before it is used to
         // skip or copy data.
         Message m;
         m.Byte(svc_special_client_effect).Short(0).Byte(0x80).Short(-3);
         return m;
     },
     false, "negative effect length"},
    {"a frame with more area bytes than areas",
     [] {
         Message m;
         // No area bytes follow the count, so the count itself has to be what is refused.
         m.Byte(svc_frame).Long(1).Long(0).Byte(200);
         return m;
     },
     false, "bad area byte count 200"},
    {"a frame entity past the table",
     [] {
         // The same two flag bytes as in the baseline, then the number with its low byte first:
         // 2000 is 208 + 7 * 256.
         return Frame({0x08, 0x40, 2000 & 0xff, 2000 >> 8});
     },
     false, "bad entity number 2000"},
    {"an obituary naming slot 200",
     [] {
         // The slot number 200 is beyond the player table. The obituary is harmless to the
         // connection, so the client is expected to stay.
         Message m;
         m.Byte(svc_obituary).Short(5).Byte(200).Byte(1);
         return m;
     },
     true, nullptr},
    {"a name print from slot 99",
     [] {
         Message m;
         m.Byte(svc_nameprint).Byte(99).Byte(0).String("from nobody");
         return m;
     },
     true, nullptr},
    {"a layout longer than its store",
     [] {
         // 2000 characters are meant to overrun cl.layout. The client keeps the connection, and
         // the test checks that the stored text still ends inside its array.
         Message m;
         m.Byte(svc_layout).String(std::string(2000, 'a'));
         return m;
     },
     true, nullptr},
    {"a model name longer than its slot", [] { return Configstring(CS_MODELS + 8, std::string(200, 'm')); }, true,
     nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// hostile_case_s. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const hostile_case_s &c, std::ostream *os) { *os << c.what; }

class HostileMessage : public HostileTest, public testing::WithParamInterface<hostile_case_s> {};

}  // namespace

// Delivers one message to a connected client and compares the state it ends in: a refusal means a
// disconnect, while a tolerated message leaves ca_connected.
TEST_P(HostileMessage, LeavesTheClientRunningAndRefusesWhatIsWrong)
{
    const hostile_case_s &c = GetParam();
    SCOPED_TRACE(c.what);
    Connect();
    std::string out = Deliver(c.message());
    EXPECT_EQ(cls.state, c.stays_connected ? ca_connected : ca_disconnected) << out;
    if (c.printed) {
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    }
    // bounded copies: every text ends within its store
    EXPECT_LT(strlen(cl.layout), sizeof(cl.layout));
    // These two checks matter for the 200-character model name sent to slot 8: it must be cut to
    // fit, and slot 9 must stay empty, which shows that nothing ran over into the neighbour.
    EXPECT_LT(strlen(cl.configstrings[CS_MODELS + 8]), static_cast<size_t>(MAX_CONFIGSTRING_CHARS));
    EXPECT_EQ(cl.configstrings[CS_MODELS + 9][0], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileMessage, testing::ValuesIn(hostile_cases),
                         [](const testing::TestParamInfo<hostile_case_s> &info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores: "a foreign protocol" turns into
                             // a_foreign_protocol. Two cases whose texts differ only in
                             // punctuation would clash. The cast keeps isalnum away from negative
                             // values.
                             for (const char *p = info.param.what; *p; p++)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

namespace {

// What a stuffed line may have run.
std::string ran_commands;
// Stands in for the command under test and notes its name, so "quit" would leave "quit;" behind
// instead of ending the test program.
void        Recorder() { ran_commands += std::string(Cmd_Argv(0)) + ";"; }

// The command to watch is kept apart from the text because it need not come first: in "changing;
// quit" the recorder replaces quit.
struct stuff_case_s {
    const char *what;
    const char *text;
    const char *command;  // replaced by a recorder for the test; must not run
};

// The rows cover commands a server may not send, such commands hidden behind an allowed one by a
// semicolon or a new line, and allowed commands with arguments they should not have.
const stuff_case_s stuff_cases[] = {
    {"quit", "quit\n", "quit"},
    {"exit", "exit\n", "exit"},
    {"exec", "exec autoexec.cfg\n", "exec"},
    {"bind", "bind x quit\n", "bind"},
    {"unbindall", "unbindall\n", "unbindall"},
    {"alias", "alias boom quit\n", "alias"},
    {"set of a library variable", "set cl_fx_dll evil\n", "set"},
    {"savecfg", "savecfg\n", "savecfg"},
    {"connect", "connect 10.0.0.1\n", "connect"},
    {"quit behind an allowed command", "changing; quit\n", "quit"},
    {"exec on a second line", "precache 5\nexec evil.cfg\n", "exec"},
    {"precache with a command for an argument", "precache \"1;quit\"\n", "precache"},
    {"echo", "echo hello\n", "echo"},
    {"reconnect with a word after it", "reconnect x\n", "reconnect"},
    {"changing with a word after it", "changing x\n", "changing"},
    {"precache with two counts", "precache 5 6\n", "precache"},
};

void PrintTo(const stuff_case_s &c, std::ostream *os) { *os << c.what; }

class ForbiddenStuffText : public HostileTest, public testing::WithParamInterface<stuff_case_s> {};

}  // namespace

// Swaps the watched command for the recorder, sends the line as stuffed text, and expects a
// printed refusal with nothing recorded.
TEST_P(ForbiddenStuffText, IsRefusedAndDoesNotRun)
{
    const stuff_case_s &c = GetParam();
    SCOPED_TRACE(c.what);
    Connect();
    // The name has to be free before the recorder can be registered under it.
    Cmd_RemoveCommand(c.command);
    Cmd_AddCommand(c.command, Recorder);
    // The record is a global that outlives a case, so it is emptied before the line is delivered.
    ran_commands.clear();

    Message m;
    m.Byte(svc_stufftext).String(c.text);
    std::string out = Deliver(m);

    EXPECT_EQ(ran_commands, "") << out;
    EXPECT_NE(out.find("Refused a server command"), std::string::npos) << out;
    // Checks just that the connection was not dropped: in some rows an allowed command stands
    // before the refused one, so the exact state is left open.
    EXPECT_NE(cls.state, ca_disconnected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForbiddenStuffText, testing::ValuesIn(stuff_cases),
                         [](const testing::TestParamInfo<stuff_case_s> &info) {
                             std::string name;
                             for (const char *p = info.param.what; *p; p++)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// At the console a variable's name followed by a value sets it without the word set. This sends
// that form, such as "vid_ref evil", and expects the old value and a refusal.
TEST_F(HostileTest, StuffedVariableNamesLeaveTheLibraryVariablesAlone)
{
    Connect();
    for (const char *name : {"vid_ref", "cl_fx_dll", "player_dll", "snd_dll", "gl_driver"}) {
        SCOPED_TRACE(name);
        std::string before = Cvar_VariableString(name);
        Message     m;
        m.Byte(svc_stufftext).String(std::string(name) + " evil\n");
        std::string out = Deliver(m);
        EXPECT_EQ(Cvar_VariableString(name), before) << out;
        EXPECT_NE(out.find("Refused a server command"), std::string::npos) << out;
    }
}

namespace {

// The client's string commands in the packets the test server received.
std::string SentText(const nvtest::HostileServer &h)
{
    // These are whole packets with their headers, so the result is fit for searching and not for
    // an exact comparison.
    std::string all;
    for (const auto &p : h.sequenced)
        all.append(reinterpret_cast<const char *>(p.data()), p.size());
    return all;
}

}  // namespace

// A server can stuff "cmd" lines that the client sends back to it. If the client expanded
// $rcon_password on the way, the server would learn its value; the name must go back as literal
// text, in quotes.
TEST_F(HostileTest, SignonCommandsAreForwardedWithoutExpandingVariables)
{
    Connect();
    Cvar_Set("rcon_password", "hunter2");
    Message m;
    m.Byte(svc_stufftext).String("cmd configstrings 1234 0\ncmd say $rcon_password\n");
    std::string out = Deliver(m);
    std::string sent = SentText(hostile);
    EXPECT_NE(sent.find("configstrings 1234 0"), std::string::npos) << out;
    EXPECT_NE(sent.find("say \"$rcon_password\""), std::string::npos) << out;
    EXPECT_EQ(sent.find("hunter2"), std::string::npos);
}

TEST_F(HostileTest, ServerDataTakesTheByteAfterTheFolderAsTheDeathmatchFlag)
{
    Connect();
    // The third argument is the byte after the folder. It must set the deathmatch flag and leave
    // game_downloadable_type at 0. The 1234 checked below is the count ServerData sends by
    // default.
    std::string out = Deliver(Message::ServerData(51, "", 1));
    EXPECT_EQ(cls.state, ca_connected) << out;
    EXPECT_TRUE(cl.server_deathmatch);
    EXPECT_EQ(Cvar_VariableValue("game_downloadable_type"), 0);
    EXPECT_EQ(cl.servercount, 1234);
    EXPECT_NE(out.find("Hostile Level"), std::string::npos) << out;
}

TEST_F(HostileTest, AWholeFrameIsReadAndTheMessageGoesOn)
{
    Connect();
    Message m = Frame({0, 0});
    // The print behind the frame shows that the reader stopped exactly at the frame's end; one
    // byte too many or too few and the text would not appear.
    m.Byte(svc_print).Byte(PRINT_HIGH).String("after the frame\n");
    std::string out = Deliver(m);
    EXPECT_EQ(cls.state, ca_active) << out << "a whole frame is a valid first frame";
    EXPECT_EQ(cl.frames_read, 1);
    EXPECT_EQ(cl.serverframe, 10);
    EXPECT_NE(out.find("after the frame"), std::string::npos) << out;
}

// The steps build on each other over one connection. After each of them the client must still be
// connected but not active, since a valid frame alone does not mean there is a world to show.
TEST_F(HostileTest, SnapshotsBeforeTheLevelsMapNeverMakeTheClientActive)
{
    // Set before Connect, so that the fixture's connection starts without a map.
    map_loaded = false;
    Connect();
    struct step_s {
        const char *what;
        Message     message;
    } steps[] = {
        {"a valid frame before any server data", Frame({0, 0})},
        {"server data and its map name, then a frame without a precache",
         [] {
             // The map is named here but no precache follows, so the frame in the next step still
             // finds no prepared level.
             Message m = Message::ServerData();
             m.Byte(svc_configstring).Short(CS_MODELS + 1).String("maps/tworooms.bsp");
             return m;
         }()},
        {"the frame", Frame({0, 0})},
        {"a precache of a level that names no map, then a frame",
         [] {
             // The reverse case: the precache arrives, but this server data brings no map name
             // with it.
             Message m = Message::ServerData();
             m.Byte(svc_stufftext).String("precache 1\n");
             return m;
         }()},
        {"the frame", Frame({0, 0})},
    };
    for (step_s &s : steps) {
        SCOPED_TRACE(s.what);
        std::string out = Deliver(s.message);
        EXPECT_EQ(cls.state, ca_connected) << out;
        EXPECT_FALSE(cl.refresh_prepared) << out;
    }
    EXPECT_TRUE(cl.frame.valid) << "the frame itself was read";
    // the screen goes on being drawn, with no view of a world
    for (int i = 0; i < 3; i++)
        ClientFrame();
    EXPECT_EQ(cls.state, ca_connected);
}

TEST_F(HostileTest, GameMessageTextsAreNeverFormats)
{
    // The line has more format specifiers than the message has values, so passing it to a
    // printf-style call would read arguments that do not exist, and %n would even write through
    // one.
    nvtest::WriteFile(data / "base" / "formats.txt", "Lives %d %s %n %x 100%%\r\n");
    Connect({"+set", "file_gamemsg", "formats.txt"});
    Message m;
    m.Byte(svc_gamemsgvar_centerprint).Short(1).Long(3);
    std::string out = Deliver(m);
    ASSERT_GT(scr_centre.count, 0) << out;
    EXPECT_STREQ(scr_centre.text, "Lives 3 %s %n %x 100%");
}

TEST_F(HostileTest, ConnectionlessCommandsFromThisMachineDoNotRun)
{
    Connect();
    // The marker exists with the value 0 beforehand, so a command that did run would show as 1.
    Cvar_Get("oob_marker", "0", 0);
    nvtest::Capture cap;
    hostile.SendOutOfBand("cmd\nset oob_marker 1\n");
    for (int i = 0; i < 3; i++)
        ClientFrame();
    EXPECT_EQ(Cvar_VariableValue("oob_marker"), 0);
    EXPECT_NE(cap.Text().find("refused"), std::string::npos);
}

TEST_F(HostileTest, PrintsAndInfoAreTakenOnlyWhileAQueryWaits)
{
    Connect();
    // The order matters: both unasked packets come first, before a query has opened the way for a
    // reply.
    struct step_s {
        const char *what;
        const char *before;  // a command run first, or none
        const char *packet;
        bool        shown;
    } steps[] = {
        {"a print nobody asked for", nullptr, "print\nunasked print\n", false},
        {"info nobody asked for", nullptr, "info\nunasked info\n", false},
        {"info after pingservers", "pingservers\n", "info\nasked info\n", true},
        {"a print after rcon", "set rcon_password x; rcon status\n", "print\nasked print\n", true},
    };
    for (const step_s &s : steps) {
        SCOPED_TRACE(s.what);
        if (s.before)
            Run(s.before);
        // The capture starts after the query command, so what that command prints itself is not
        // mistaken for the reply.
        nvtest::Capture cap;
        hostile.SendOutOfBand(s.packet);
        for (int i = 0; i < 2; i++)
            ClientFrame();
        // Takes the payload out of the packet by cutting the first line and the final newline:
        // "print\nasked print\n" becomes "asked print".
        std::string text = std::string(s.packet).substr(std::string(s.packet).find('\n') + 1);
        text.pop_back();
        EXPECT_EQ(cap.Text().find(text) != std::string::npos, s.shown);
    }
}

TEST_F(HostileTest, HandshakeRepliesFromAStrangerAreIgnored)
{
    Start();
    // The server stays silent, so the client is left waiting in ca_connecting, the state in which
    // a handshake reply would count.
    hostile.answer_handshake = false;
    Run("connect " + hostile.Address() + "\n");
    Frames(2);
    ASSERT_FALSE(hostile.Poll().empty());  // the getchallenge

    // A second server has its own port, so its packets come from an address the client did not
    // call.
    nvtest::HostileServer stranger;
    stranger.Target(NET_SocketPort(NS_CLIENT));
    stranger.SendOutOfBand("challenge 99");
    stranger.SendOutOfBand("client_connect");
    Frames(2);
    // Had the stranger's challenge been accepted, the client would have sent its "connect " packet
    // to the server it called. The second packet is covered by the state check, which would no
    // longer find ca_connecting.
    for (const std::string &t : hostile.Poll())
        EXPECT_NE(t.rfind("connect ", 0), 0u) << t;
    EXPECT_EQ(cls.state, ca_connecting);
}

TEST_F(HostileTest, ASecondClientConnectKeepsTheChannel)
{
    Connect();
    int sequence = cls.netchan.out_sequence;
    // The sequence must be past its start, or a channel set up anew would look the same as one
    // that was kept.
    ASSERT_GT(sequence, 1);
    nvtest::Capture cap;
    hostile.SendOutOfBand("client_connect");
    ClientFrame();
    EXPECT_NE(cap.Text().find("Dup connect received.  Ignored."), std::string::npos);
    EXPECT_GE(cls.netchan.out_sequence, sequence);
    EXPECT_EQ(cls.state, ca_connected);
}

TEST_F(HostileTest, QueryCommandsSendTheirPacketsByteForByte)
{
    Start();
    hostile.answer_handshake = false;
    Run("set rcon_password pw; set rcon_address " + hostile.Address() + "; set adr0 " + hostile.Address() + "\n");
    struct case_s {
        // The expected bytes are a std::string because the rcon packets end in a zero byte, which
        // a C string comparison would miss.
        const char *command;
        std::string sent;  // after the four 0xFF bytes
    } cases[] = {
        {"rcon status\n", std::string("rcon pw status ") + '\0'},
        {"rcon\n", std::string("rcon pw ") + '\0'},
        {"packet 127.0.0.1:%PORT% \"one\\ntwo\"\n", "one\ntwo"},
        {"pingservers\n", "info 51"},
    };
    for (case_s &c : cases) {
        std::string command = c.command;
        // The server's port is known only at run time, so its six-character placeholder is
        // replaced here. Rows without it are run as they stand.
        size_t      at = command.find("%PORT%");
        if (at != std::string::npos)
            command.replace(at, 6, std::to_string(hostile.Port()));
        SCOPED_TRACE(command);
        // Empties the queue, so the single packet expected below is the one this command sent.
        hostile.Poll();
        Run(command);
        std::vector<std::string> got = hostile.Poll();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.sent);
    }
}

TEST_F(HostileTest, WithoutTheEffectsLibraryAnEffectWordsEventBitAloneStillSkipsItsEventByte)
{
    Connect();
    // The whole table is saved because fxe is global; it is put back before the checks, so later
    // frames and tests find the library's functions again.
    const fx_export_s library = fxe;
    fxe.ParseClientEffects = nullptr;
    // An event byte and no flag byte: the word, the event, the position.
    Message m;
    // One effect, whose word 0x4082 is effect 130 with the event bit 0x4000. If the event byte 5
    // were not skipped, the position would be read one byte early and its last byte taken for an
    // opcode, losing the print that follows.
    m.Byte(svc_client_effect).Byte(1).Short(130 | 0x4000).Byte(5).Short(8).Short(8).Short(8);
    m.Byte(svc_print).Byte(PRINT_HIGH).String("after the effect\n");
    std::string out = Deliver(m);
    fxe = library;
    EXPECT_EQ(cls.state, ca_connected) << out;
    EXPECT_NE(out.find("after the effect"), std::string::npos) << out;
}
