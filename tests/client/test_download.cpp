// The precache walk and downloads: a forged map fetched from the program
// running as a dedicated server that has it, byte for byte, ending with
// "begin"; and against the test server, names that are never checked or
// written, download blocks that are refused, and a model whose skin count
// claims more than its file holds.
#include "client_fixture.h"
#include "support/udp_peer.h"
#include "tools/forge/forge.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using nvtest::HostileTest;
using DownloadHostile = nvtest::HostileTest;
using nvtest::Message;

// Reads in binary mode, so the bytes come back unchanged. A file that cannot be opened gives an
// empty text, so a comparison with expected contents fails instead of throwing.
std::string FileText(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Joins the stored packets as raw bytes, headers and all, so callers search the result for a piece
// of text and do not compare it whole. It covers whatever was stored since sequenced was last
// cleared.
std::string SentText(const nvtest::HostileServer &h)
{
    std::string all;
    for (const auto &p : h.sequenced)
        all.append(reinterpret_cast<const char *>(p.data()), p.size());
    return all;
}

// The next search starts one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// The player start at 0 0 0 lies inside the room's bounds, which run from -64 to 192 in height.
std::string ForgedSource()
{
    std::string src = forge::Entity({{"classname", "worldspawn"}, {"message", "Forged"}},
                                    forge::HollowRoom({-256, -256, -64}, {256, 256, 192}, 16));
    src += forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 0"}});
    return src;
}

// The client runs inside the test process and the server in a process of its own, so the map has
// to cross the network to get from one data folder to the other.
class DownloadTest : public nvtest::ClientTest {
protected:
    // The program as a dedicated server on the forged map, with a data
    // folder of its own that holds the map loose.
    bool StartServer(const forge::Bytes &bsp)
    {
        server_home = nvtest::MakeTempDir("srvhome");
        server_data = nvtest::MakeTempDir("srvdata");
        std::filesystem::create_directories(server_home / ".tarn/nightveil");
        std::filesystem::create_directories(server_data / "base" / "maps");
        std::filesystem::copy_file(data / "base" / "vemro-0.pak", server_data / "base" / "vemro-0.pak");
        // The map goes into the server's data folder alone, so the client has no copy to find. A
        // failed write ends the start before a process is spawned.
        if (!forge::WriteFile((server_data / "base" / "maps" / "forged.bsp").string(), bsp))
            return false;
        port = nvtest::FreePort();
        // The values are copied into strings because a later setenv may overwrite the storage
        // getenv points into.
        std::string home_env = getenv("HOME"), data_env = getenv("NIGHTVEIL_DATA");
        // The environment names the server's folders just while its process is started. It is put
        // back whether or not the start worked, so later code in this process sees the client's
        // folders again.
        setenv("HOME", server_home.c_str(), 1);
        setenv("NIGHTVEIL_DATA", server_data.c_str(), 1);
        bool ok = server.StartLogged({"+set", "dedicated", "1", "+set", "port", std::to_string(port), "+set",
                                      "gamespyport", "0", "+set", "allow_download", "1", "+set", "allow_download_maps",
                                      "1", "+map", "forged"},
                                     (server_home / "server.log").string());
        setenv("HOME", home_env.c_str(), 1);
        setenv("NIGHTVEIL_DATA", data_env.c_str(), 1);
        return ok && port > 0;
    }

    // remove_all takes an error code, so a folder that cannot be deleted does not throw out of the
    // teardown. The paths are still empty if StartServer was not reached, and removing an empty
    // path does nothing.
    void TearDown() override
    {
        ClientTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(server_home, ec);
        std::filesystem::remove_all(server_data, ec);
    }

    std::filesystem::path server_home, server_data;
    nvtest::Spawned       server;
    int                   port = 0;
};

}  // namespace

TEST_F(DownloadTest, AMissingMapComesFromTheServerByteForByteAndTheClientBegins)
{
    forge::MapResult map = forge::CompileMap(ForgedSource(), "forged");
    ASSERT_TRUE(map.ok) << map.Log();
    ASSERT_TRUE(StartServer(map.bsp));
    Start({"+set", "game_downloadable_type", "1"});
    std::filesystem::path got = std::filesystem::path(FS_Userdir()) / "maps" / "forged.bsp";
    // The file must be absent now, or finding it later would prove nothing about the download.
    ASSERT_FALSE(std::filesystem::exists(got));

    nvtest::Capture cap;
    Cbuf_AddText(("connect 127.0.0.1:" + std::to_string(port) + "\n").c_str());
    Cbuf_Execute();
    // The server starts on its own clock; the wait is bounded, not measured.
    bool active = false;
    // 2000 rounds with a 5 ms sleep give the server process at least 10 s of real time to come up,
    // while the client is told that 100 ms passed in each round.
    for (int i = 0; i < 2000 && !active; i++) {
        ClientFrame(100);
        if (cls.state == ca_connecting)
            cls.connect_time = -99999;  // ask again at once until the server is up
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        active = cls.state == ca_active;
    }
    std::string out = cap.Text();
    ASSERT_TRUE(active) << "state " << cls.state << "\n" << out << FileText(server_home / "server.log");

    std::string want(map.bsp.begin(), map.bsp.end());
    EXPECT_EQ(FileText(got), want);
    // The part file must be gone once the map stands under its final name.
    EXPECT_FALSE(std::filesystem::exists(got.string() + ".tmp"));
    EXPECT_NE(out.find("Downloading maps/forged.bsp"), std::string::npos) << out;
    EXPECT_STREQ(cl.configstrings[CS_MODELS + 1], "maps/forged.bsp");
}

TEST_F(DownloadHostile, NamesOutsideTheWalksFoldersAreNeitherCheckedNorAskedFor)
{
    Connect();
    // A check result of 1 means there is nothing to wait for, which covers both a refused name and
    // a file that is already there; 0 means a download was started. The result alone cannot tell
    // the first two apart from a request, so asked is checked against the packets.
    struct case_s {
        const char *name;
        int         present;  // what the check says
        bool        asked;
    } cases[] = {
        {"../base/config.cfg", 1, false}, {"maps/../../x.bsp", 1, false}, {"maps\\x.bsp", 1, false},
        {"/etc/passwd", 1, false},        {"maps/x.cfg", 1, false},       {"models/evil.so", 1, false},
        {"autoexec.cfg", 1, false},       {"sound/a b.wav", 1, false},    {"maps/x.bsp;quit", 1, false},
        {"maps/$x.bsp", 1, false},        {"maps/x\"y.bsp", 1, false},    {"maps/c:x.bsp", 1, false},
        {"maps/tworooms.bsp", 1, false},  // in the pack: present
        {"maps/absent.bsp", 0, true},
    };
    // The one row that starts a download comes last, so no other row runs while a download is
    // pending.
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops earlier packets, so a request found below belongs to this name.
        hostile.sequenced.clear();
        EXPECT_EQ(CL_CheckOrDownloadFile(c.name), c.present);
        Message nop;
        nop.Byte(svc_nop);
        Deliver(nop);  // acknowledges what was in flight, so the next reliable command goes
        Deliver(nop);
        std::string sent = SentText(hostile);
        EXPECT_EQ(sent.find("download ") != std::string::npos, c.asked) << sent;
        if (c.asked) {
            EXPECT_NE(sent.find(std::string("download ") + c.name), std::string::npos) << sent;
        }
    }
}

TEST_F(DownloadHostile, DownloadBlocksAreWrittenOnlyWhenAskedForAndWhole)
{
    Connect();
    std::filesystem::path user = FS_Userdir();

    // a block nobody asked for is read past
    Message unasked;
    // The block declares 4 bytes and carries 4. If they were not skipped, the reader would take
    // 'e' for the next opcode and the print behind the block would be lost.
    unasked.Byte(svc_download).Short(4).Byte(100).Byte('e').Byte('v').Byte('i').Byte('l');
    unasked.Byte(svc_print).Byte(PRINT_HIGH).String("after the block\n");
    std::string out = Deliver(unasked);
    EXPECT_EQ(cls.state, ca_connected) << out;
    EXPECT_NE(out.find("after the block"), std::string::npos) << out;

    // an asked-for map arrives in two blocks
    ASSERT_EQ(CL_CheckOrDownloadFile("maps/Fresh.bsp"), 0);
    Message first, second;
    // A block is size, percentage, data: 3 bytes at 50 percent and 2 bytes at 100 make the 5 bytes
    // "BSP!!". The 100 marks the last block.
    first.Byte(svc_download).Short(3).Byte(50).Byte('B').Byte('S').Byte('P');
    second.Byte(svc_download).Short(2).Byte(100).Byte('!').Byte('!');
    out = Deliver(first);
    // The map was asked for as Fresh.bsp but is written in lower case, and it carries the .tmp
    // ending until the last block is in.
    EXPECT_TRUE(std::filesystem::exists(user / "maps" / "fresh.bsp.tmp")) << out;
    out += Deliver(second);
    EXPECT_EQ(FileText(user / "maps" / "fresh.bsp"), "BSP!!") << out;
    EXPECT_FALSE(std::filesystem::exists(user / "maps" / "fresh.bsp.tmp"));
    EXPECT_NE(SentText(hostile).find("nextdl"), std::string::npos);

    // size is what the block claims and carried is what it holds, so a row can claim 500 bytes and
    // bring 4. A size of -1 is no error: it is the server's answer that it lacks the file.
    struct bad_s {
        const char *what;
        int         size;
        int         percent;
        int         carried;  // bytes actually in the message
        const char *printed;
    } bad[] = {
        {"a negative size other than -1", -2, 0, 0, "bad block size -2"},
        {"a size beyond the message", 500, 10, 4, "bad block size 500"},
        {"a percentage past 100", 1, 101, 1, "bad percentage 101"},
    };
    for (const bad_s &b : bad) {
        SCOPED_TRACE(b.what);
        // A bad block disconnects the client, so the rows after the first have to connect again.
        if (cls.state != ca_connected) {
            Run("connect " + hostile.Address() + "\n");
            // The test server lives in this process and takes its packets when polled, so the poll
            // belongs inside the wait for the handshake.
            ASSERT_TRUE(FramesUntil([&] {
                hostile.Poll();
                return cls.state == ca_connected;
            }));
        }
        // A download has to be pending, or the block would be one that nobody asked for.
        ASSERT_EQ(CL_CheckOrDownloadFile("maps/other.bsp"), 0);
        Message m;
        m.Byte(svc_download).Short(b.size).Byte(b.percent);
        for (int i = 0; i < b.carried; i++)
            m.Byte('x');
        out = Deliver(m);
        EXPECT_EQ(cls.state, ca_disconnected) << out;
        EXPECT_NE(out.find(b.printed), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(user / "maps" / "other.bsp"));
    }
}

TEST_F(DownloadHostile, ADownloadThatOutgrowsTheLimitStopsAndLeavesNoPartBehind)
{
    Connect();
    std::filesystem::path user = FS_Userdir();
    Run("set cl_maxdownload 0.001\n");  // 1048 bytes
    ASSERT_EQ(CL_CheckOrDownloadFile("maps/endless.bsp"), 0);
    // The percentage stays at 10, so no block counts as the last one and the size limit is what
    // ends the download.
    auto block = [] {
        Message m;
        m.Byte(svc_download).Short(400).Byte(10);
        for (int i = 0; i < 400; i++)
            m.Byte('z');
        return m;
    };
    // Both blocks are the same, so it does not matter which side of the + is evaluated first.
    // Together they hold 800 bytes, still below 1048.
    std::string out = Deliver(block()) + Deliver(block());
    EXPECT_TRUE(std::filesystem::exists(user / "maps" / "endless.bsp.tmp")) << out;
    EXPECT_EQ(out.find("stopped"), std::string::npos) << out;
    // Forgets the requests that followed the first two blocks, so the search for nextdl sees just
    // what came after the third.
    hostile.sequenced.clear();
    // The third block would take the file to 1200 bytes, past the limit of 1048.
    out = Deliver(block());
    EXPECT_NE(out.find("Download of " + (user / "maps" / "endless.bsp").string() +
                       " stopped: larger than cl_maxdownload (0.001 MB).\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(std::filesystem::exists(user / "maps" / "endless.bsp.tmp"));
    EXPECT_FALSE(std::filesystem::exists(user / "maps" / "endless.bsp"));
    EXPECT_EQ(SentText(hostile).find("nextdl"), std::string::npos) << "no more blocks are asked for";
    out = Deliver(block());
    EXPECT_EQ(cls.state, ca_connected) << out;
    EXPECT_FALSE(std::filesystem::exists(user / "maps" / "endless.bsp.tmp")) << "a later block is read past";
    EXPECT_EQ(Cvar_Get("cl_maxdownload", "", 0)->flags & CVAR_ARCHIVE, CVAR_ARCHIVE);
}

TEST_F(DownloadHostile, AModelsSkinCountIsBoundedByItsFileAndTheWalkEndsWithBegin)
{
    // a model that claims a million skins and holds two names
    std::string model(120 + 2 * 64, '\0');
    // The skin count is a little-endian 32-bit number at offset 52: 1000000 is 0x000F4240, stored
    // as 40 42 0F 00. The names fill 64-byte slots from offset 120, the second at 120 + 64 = 184,
    // and the file ends at 248.
    uint32_t    claimed = 1000000;
    for (int i = 0; i < 4; i++)
        model[52 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
    model.replace(120, 13, "models/m/a.m8");
    model.replace(184, 13, "models/m/b.m8");
    nvtest::WriteFile(data / "base" / "models" / "m" / "tris.fm", model);

    Connect({"+set", "game_downloadable_type", "1", "+set", "allow_download_maps", "0"});
    unsigned checksum = 0;
    // Loads the level here to learn its checksum, which goes into the configstrings as a signed
    // decimal; 0xFFFFFFFF would be written as -1.
    CM_LoadMap("maps/tworooms.bsp", true, &checksum);
    Q_strncpyz(cl.configstrings[CS_MODELS + 1], "maps/tworooms.bsp", MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(cl.configstrings[CS_MODELS + 2], "models/m/tris.fm", MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(cl.configstrings[CS_MAPCHECKSUM], std::to_string(static_cast<int>(checksum)).c_str(),
               MAX_CONFIGSTRING_CHARS);

    // The number given to precache comes back in the "begin 1234" that ends the walk.
    Run("precache 1234\n");
    Message none;
    // Size -1 with no data tells the client the server lacks the file, which lets the walk go on
    // to the next name.
    none.Byte(svc_download).Short(-1).Byte(0);
    std::string out;
    // Ten rounds are plenty for two skins. A walk that believed the claimed million would not
    // reach "begin" in that time, and the test would fail instead of hanging.
    for (int i = 0; i < 10 && SentText(hostile).find("begin 1234") == std::string::npos; i++) {
        Frames(1);
        hostile.Poll();
        out += Deliver(none);
    }
    std::string sent = SentText(hostile);
    EXPECT_NE(sent.find("begin 1234"), std::string::npos) << out;
    EXPECT_EQ(Count(sent, "download models/m/a.m8"), 1u) << sent;
    EXPECT_EQ(Count(sent, "download models/m/b.m8"), 1u) << sent;
    // The total also catches a request for a third name, which could only come from beyond the
    // file's two slots.
    EXPECT_EQ(Count(sent, "download "), 2u) << "the two skins the file holds, nothing more";
    EXPECT_NE(out.find("Server does not have this file"), std::string::npos) << out;
}
