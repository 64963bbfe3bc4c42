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

void Run(const std::string &text)
{
    Cbuf_AddText(text.c_str());
    try {
        Cbuf_Execute();
    } catch (const abortframe_s &) {
        // a drop error ends the command, as it ends the engine frame
    }
}

void Frames(int n)
{
    for (int i = 0; i < n; i++) {
        try {
            Qcommon_Frame(100);
        } catch (const abortframe_s &) {
        }
    }
}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    std::string temp = nvtest::TempFolder("save-fuzz");
    if (temp.empty())
        abort();
    nvtest::UsePrivateFolders(temp + "/home", temp + "/data");
    std::error_code ec;
    fs::copy_file(NV_DEMO_DATA "/base/vemro-0.pak", temp + "/data/base/vemro-0.pak", ec);
    if (ec) {
        fprintf(stderr, "no demo pack in " NV_DEMO_DATA " (the demo_data target)\n");
        abort();
    }
    // The engine puts in its own crash handlers when it loads the game; the
    // fuzzer's and the address checker's must stay, so that a crash is
    // reported with its input.
    const int        kept[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGINT, SIGTERM};
    struct sigaction saved[sizeof(kept) / sizeof(kept[0])];
    for (size_t i = 0; i < sizeof(kept) / sizeof(kept[0]); i++)
        sigaction(kept[i], nullptr, &saved[i]);
    nvtest::StartProgram(
        {"save_fuzz", "+set", "dedicated",   "1", "+set", "ip",           "127.0.0.1", "+set", "port",
         "0",         "+set", "gamespyport", "0", "+set", "hideconprint", "1",         "+set", "maxclients",
         "2",         "+set", "coop",        "1", "+set", "deathmatch",   "0"});
    Run("map tworooms\n");
    Frames(20);
    Run("save fuzzbase\n");
    for (size_t i = 0; i < sizeof(kept) / sizeof(kept[0]); i++)
        sigaction(kept[i], &saved[i], nullptr);

    fs::path base = fs::path(SV_SavePath("fuzzbase", "x")).parent_path();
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
    Run("load fuzz\n");
    Frames(3);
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
