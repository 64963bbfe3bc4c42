// What a server sends, against the client: its message parser with the
// effect stream, the frames and the view passes that follow. Inputs have
// the layout of a recorded demo (a 32-bit length, then a message, until a
// length of -1). NV_CLIENT_KIND 0 plays the input as a demo file through
// "demomap", the server's demo reader feeding the client; 1 feeds each
// message straight to a client that is in a level of a local game, with a
// client frame (snapshots, effects, the view) after each. A hostile message
// drops the connection; it never crashes the client.
#include "client/client.h"
#include "qcommon/qcommon.h"
#include "server/server.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef NV_CLIENT_KIND
#define NV_CLIENT_KIND 0
#endif

namespace {

namespace fs = std::filesystem;

constexpr bool DEMO = NV_CLIENT_KIND == 0;

char redirect_buffer[8192];

void Discard(int, char *) {}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    nvtest::PrivateDemoFolders("client-fuzz", NV_DEMO_DATA);
    {
        nvtest::KeepCrashHandlers keep;
        nvtest::StartProgram({"client_fuzz", "+set", "ip",           "127.0.0.1", "+set", "port",
                              "0",           "+set", "clientport",   "0",         "+set", "gamespyport",
                              "0",           "+set", "vid_ref",      "soft",      "+set", "vid_mode",
                              "0",           "+set", "hideconprint", "1"});
    }
    std::error_code ec;
    fs::create_directories(std::string(FS_Userdir()) + "/demos", ec);
}

// The client in a level of a local game on `map`; the snapshots make it
// active, and until they do, this does.
bool InGame(const char *map)
{
    if (cls.state == ca_active && sv.state == ss_game && !strcmp(sv.name, map))
        return true;
    nvtest::RunText("killserver\n");
    nvtest::RunFrames(1);
    nvtest::RunText(std::string("map ") + map + "\n");
    for (int i = 0; i < 40 && !(cls.state >= ca_connected && cl.frames_read > 2); i++)
        nvtest::RunFrames(1);
    if (!(cls.state >= ca_connected && cl.frames_read > 2))
        return false;
    cls.state = ca_active;
    nvtest::RunFrames(5);  // the player is in the level
    return cls.state == ca_active;
}

// Each block of the input in turn as the message just read from the server.
void Feed(const uint8_t *data, size_t size)
{
    if (!InGame("tworooms"))
        return;
    size_t at = 0;
    for (int blocks = 0; at + 4 <= size && blocks < 64; blocks++) {
        int32_t length = static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                              static_cast<uint32_t>(data[at + 3]) << 24);
        at += 4;
        if (length < 0 || static_cast<size_t>(length) > size - at || length > MAX_MSGLEN)
            break;
        SZ_Clear(&net_message);
        SZ_Write(&net_message, data + at, length);
        net_message.read_pos = 0;
        at += static_cast<size_t>(length);
        try {
            CL_ParseServerMessage();
        } catch (const abortframe_s &) {
            return;  // the client dropped the connection
        }
        nvtest::RunFrames(1);
        if (cls.state < ca_connected)
            return;
    }
}

void PlayDemo(const uint8_t *data, size_t size)
{
    if (!forge::WriteFile(std::string(FS_Userdir()) + "/demos/fuzz.vqd", forge::Bytes(data, data + size)))
        abort();
    nvtest::RunText("demomap fuzz.vqd\n");
    for (int i = 0; i < 60 && sv.state == ss_demo; i++)
        nvtest::RunFrames(1);
    nvtest::RunText("killserver\n");
    nvtest::RunFrames(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    if (DEMO)
        PlayDemo(data, size);
    else
        Feed(data, size);
    Com_EndRedirect();
    return 0;
}

#ifndef NV_FUZZER
#include "replay.h"

namespace {

// Demos recorded in a local game on each map: the player turning, walking
// and attacking with every weapon he is given, so that the messages carry
// frames, sounds, effects and their owners.
std::vector<nvfuzz::Bytes> RecordedDemos()
{
    StartOnce();
    std::vector<nvfuzz::Bytes> out;
    for (const char *map : {"tworooms", "arena", "lair"}) {
        if (!InGame(map))
            continue;
        nvtest::RunText("record seed\n");
        nvtest::RunText("give all\n+forward\n+attack\n");
        for (int i = 0; i < 20; i++) {
            nvtest::RunFrames(1);
            if (i % 6 == 5)
                nvtest::RunText("weapnext\n");
        }
        nvtest::RunText("-forward\n-attack\n+right\n");
        nvtest::RunFrames(5);
        nvtest::RunText("-right\nstop\n");
        forge::Bytes demo;
        if (forge::ReadFile(std::string(FS_Userdir()) + "/demos/seed.vqd", demo))
            out.push_back(demo);
    }
    nvtest::RunText("disconnect\nkillserver\n");
    nvtest::RunFrames(1);
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    return nvfuzz::ReplayMain(DEMO ? "demo_fuzz" : "client_fuzz", argc, argv, RecordedDemos, DEMO ? 30 : 15);
}
#endif
