// Demo playback reading its file block by block: the end marker, a file cut
// short, a block longer than a message, a missing file and pausing.
#include "server_fixture.h"

#include <fstream>

namespace {

using nvtest::ServerTest;

// Encodes the low byte first, so Le(10) is 0A 00 00 00. The shift is done on an unsigned value,
// which makes negatives well defined: Le(-1) gives four FF bytes, the end marker.
std::string Le(int v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; i++)
        s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
}

// The length counts the payload alone, not its own four bytes: Block("one") is 03 00 00 00
// followed by "one", seven bytes in all.
std::string Block(const std::string &payload) { return Le(static_cast<int>(payload.size())) + payload; }

class DemoPlayback : public ServerTest {
protected:
    // The ASSERT at the end returns from this helper only; the calling test carries on after a
    // failure.
    void Play(const std::string &file_bytes)
    {
        StartServer();
        std::filesystem::path p = std::filesystem::path(FS_Userdir()) / "demos" / "t.vqd";
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before SV_BeginDemoserver opens it.
        std::ofstream(p, std::ios::binary) << file_bytes;
        Q_strncpyz(sv.name, "t.vqd", sizeof(sv.name));
        sv.state = ss_demo;
        Cvar_Set("nextserver", "");
        SV_BeginDemoserver();
        ASSERT_NE(sv.demo_file, nullptr);
    }

    // The payloads read until the demo ends (at most `limit`).
    std::vector<std::string> ReadAll(int limit = 10)
    {
        std::vector<std::string> blocks;
        byte                     buf[MAX_MSGLEN];
        int                      length = 0;
        // The limit is tested before the read, so a demo that never ends stops the loop instead of
        // hanging the test.
        for (int i = 0; i < limit && SV_ReadDemoBlock(buf, &length); i++)
            blocks.emplace_back(reinterpret_cast<char *>(buf), static_cast<size_t>(length));
        return blocks;
    }
};

TEST_F(DemoPlayback, BlocksArriveInOrderUntilTheEndMarkerOrTheEndOfTheFile)
{
    // In the case with a cut length, the explicit size 2 keeps the zero byte, which a plain
    // literal would lose as its terminator.
    struct file_case_s {
        const char              *what;
        std::string              bytes;
        std::vector<std::string> blocks;
    } cases[] = {
        {"an end marker", Block("one") + Block("two") + Le(-1) + Block("after"), {"one", "two"}},
        {"no end marker", Block("one") + Block("two"), {"one", "two"}},
        {"a block cut short", Block("one") + Le(10) + "abc", {"one"}},
        {"a length cut short", Block("one") + std::string("\x05\x00", 2), {"one"}},
        {"an empty block", Block("") + Block("x"), {"", "x"}},
        {"an empty file", "", {}},
    };
    for (const file_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.bytes);
        EXPECT_EQ(ReadAll(), c.blocks);
        EXPECT_EQ(sv.demo_file, nullptr) << "the demo ended";
        // Play starts a server for each case, so the previous one is shut down first and its
        // queued commands are run.
        SV_Shutdown("done\n", false);
        Cbuf_Execute();
    }
}

TEST_F(DemoPlayback, TheEndOfADemoRunsTheNextServerCommand)
{
    Play(Block("one"));
    // Set after Play, which clears this variable.
    Cvar_Set("nextserver", "echo next demo");
    int before = svs.spawn_count;
    ReadAll();
    EXPECT_EQ(svs.spawn_count, before + 1);
    // The capture must exist before the command buffer runs, since that is when the echo prints.
    nvtest::Capture cap;
    Cbuf_Execute();
    EXPECT_NE(cap.Text().find("next demo"), std::string::npos);
}

TEST_F(DemoPlayback, ABlockLongerThanAMessageDropsTheServer)
{
    // The payload is present in full, so the drop comes from the length and not from a short file.
    Play(Block("one") + Le(MAX_MSGLEN + 1) + std::string(MAX_MSGLEN + 1, 'x'));
    byte buf[MAX_MSGLEN];
    int  length = 0;
    ASSERT_TRUE(SV_ReadDemoBlock(buf, &length));
    EXPECT_THROW(SV_ReadDemoBlock(buf, &length), abortframe_s);
}

TEST_F(DemoPlayback, ANegativeLengthOtherThanTheEndMarkerDropsTheServer)
{
    Play(Le(-5) + "xxxxx");
    byte buf[MAX_MSGLEN];
    int  length = 0;
    EXPECT_THROW(SV_ReadDemoBlock(buf, &length), abortframe_s);
}

TEST_F(DemoPlayback, PausingSendsEmptyBlocksAndPlayContinuesAfterwards)
{
    Play(Block("one") + Block("two") + Le(-1));
    byte buf[MAX_MSGLEN];
    // Starting from -1 shows that the call itself wrote the 0.
    int  length = -1;
    Cvar_Set("paused", "1");
    ASSERT_TRUE(SV_ReadDemoBlock(buf, &length));
    EXPECT_EQ(length, 0);
    Cvar_Set("paused", "0");
    // Getting "one" first shows that the paused read consumed nothing from the file.
    EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(DemoPlayback, AMissingDemoDropsTheServerWithItsPath)
{
    // Play is not used here because it would create the demo file.
    StartServer();
    Q_strncpyz(sv.name, "missing.vqd", sizeof(sv.name));
    sv.state = ss_demo;
    nvtest::Capture cap;
    EXPECT_THROW(SV_BeginDemoserver(), abortframe_s);
    EXPECT_NE(cap.Text().find("Couldn't open demos/missing.vqd"), std::string::npos);
}

}  // namespace
