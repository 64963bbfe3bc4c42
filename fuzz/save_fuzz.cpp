// Saved games against the server and the game: a cooperative dedicated
// server on the demo map saves a slot once; each input then replaces one
// file of a copy of that slot (the first byte picks which, the rest is its
// content) and the copy is loaded with "load" and played for a few frames.
// A damaged slot is refused or its level dropped; the program never
// crashes and never reads outside what it loaded.
#include "qcommon/qcommon.h"
#include "server/server.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct slot_file_s {
    std::string  name;
    forge::Bytes bytes;
};
std::vector<slot_file_s> slot;  // the saved slot, in name order
std::string              slot_dir;
char                     redirect_buffer[8192];

void Discard(int, char *) {}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    nvtest::PrivateDemoFolders("save-fuzz", NV_DEMO_DATA);
    nvtest::KeepCrashHandlers keep;
    nvtest::StartProgram(
        {"save_fuzz", "+set", "dedicated",   "1", "+set", "ip",           "127.0.0.1", "+set", "port",
         "0",         "+set", "gamespyport", "0", "+set", "hideconprint", "1",         "+set", "maxclients",
         "2",         "+set", "coop",        "1", "+set", "deathmatch",   "0"});
    nvtest::RunText("map tworooms\n");
    nvtest::RunFrames(20);
    nvtest::RunText("save fuzzbase\n");

    std::error_code ec;
    fs::path        base = fs::path(SV_SavePath("fuzzbase", "x")).parent_path();
    for (const auto &e : fs::directory_iterator(base, ec)) {
        slot_file_s f{e.path().filename().string(), {}};
        if (e.is_regular_file() && forge::ReadFile(e.path().string(), f.bytes))
            slot.push_back(f);
    }
    std::sort(slot.begin(), slot.end(), [](auto &a, auto &b) { return a.name < b.name; });
    if (slot.size() < 3) {
        fprintf(stderr, "save_fuzz: the demo map did not save (%zu files in %s)\n", slot.size(), base.string().c_str());
        abort();
    }
    slot_dir = fs::path(SV_SavePath("fuzz", "x")).parent_path().string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    if (size < 1)
        return 0;
    const size_t    damaged = data[0] % slot.size();
    std::error_code ec;
    fs::remove_all(slot_dir, ec);
    fs::create_directories(slot_dir, ec);
    for (size_t i = 0; i < slot.size(); i++) {
        forge::Bytes bytes = i == damaged ? forge::Bytes(data + 1, data + size) : slot[i].bytes;
        if (!forge::WriteFile(slot_dir + "/" + slot[i].name, bytes))
            abort();
    }
    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    nvtest::RunText("load fuzz\n");
    nvtest::RunFrames(3);
    Com_EndRedirect();
    return 0;
}

#ifndef NV_FUZZER
#include "replay.h"

int main(int argc, char **argv)
{
    auto seeds = [] {
        StartOnce();
        std::vector<nvfuzz::Bytes> out;
        for (size_t i = 0; i < slot.size(); i++) {
            nvfuzz::Bytes b = {static_cast<uint8_t>(i)};
            b.insert(b.end(), slot[i].bytes.begin(), slot[i].bytes.end());
            out.push_back(b);
        }
        return out;
    };
    return nvfuzz::ReplayMain("save_fuzz", argc, argv, seeds, 20, 1);
}
#endif
