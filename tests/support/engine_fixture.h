// Brings the engine up inside a test process, with a private home and data
// folder, and captures what it prints.
#pragma once

#include "platform/tarn.h"
#include "qcommon/qcommon.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nvtest {

// Text printed while a capture is active.
inline std::string &Captured()
{
    static std::string text;
    return text;
}

inline void CaptureFlush(int, char *buffer) { Captured() += buffer; }

class Capture {
public:
    Capture() { Start(); }
    ~Capture() { Com_EndRedirect(); }
    // Everything printed so far; keeps capturing.
    std::string Text()
    {
        Com_EndRedirect();
        std::string t = Captured();
        Start();
        return t;
    }

private:
    void Start()
    {
        Captured().clear();
        Com_BeginRedirect(1, buffer_, sizeof(buffer_), CaptureFlush);
    }
    char buffer_[4096];
};

inline std::filesystem::path MakeTempDir(const char *tag)
{
    std::string       tmpl = (std::filesystem::temp_directory_path() / (std::string("nv-") + tag + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    char *d = mkdtemp(buf.data());
    return d ? std::filesystem::path(d) : std::filesystem::path();
}

inline void WriteFile(const std::filesystem::path &p, const std::string &text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The arguments that keep a test engine's sockets on the loopback address:
// a test server never serves other machines.
// The build tree the tests run from (CTest names it).
inline std::string BuildDir()
{
    const char *b = getenv("NV_BUILD_DIR");
    return b ? b : "build";
}

inline std::vector<std::string> LoopbackArgs() { return {"+set", "ip", "127.0.0.1"}; }

// A fresh home and data folder, the porting library started on them, and the
// engine initialised with the given extra arguments (a dedicated server on
// the loopback address, so no client work runs).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = MakeTempDir("home");
        data = MakeTempDir("data");
        UsePrivateFolders(home, data);
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        std::filesystem::remove_all(data, ec);
    }

    // The forged demo pack in this test's data folder (the demo_data target).
    void UseDemoData()
    {
        std::filesystem::path pak = std::filesystem::path(BuildDir()) / "data" / "base" / "vemro-0.pak";
        ASSERT_TRUE(std::filesystem::exists(pak)) << pak << " (the demo_data target)";
        std::filesystem::copy_file(pak, data / "base" / "vemro-0.pak");
    }

    void StartEngine(std::vector<std::string> extra = {}) { StartProgram(true, std::move(extra)); }

    // The same with the client running: no "+set dedicated 1".
    void StartClientEngine(std::vector<std::string> extra = {}) { StartProgram(false, std::move(extra)); }

    void StartProgram(bool dedicated_server, std::vector<std::string> extra)
    {
        args = {"nightveil"};
        if (dedicated_server)
            args.insert(args.end(), {"+set", "dedicated", "1"});
        for (auto &a : LoopbackArgs())
            args.push_back(a);
        for (auto &e : extra)
            args.push_back(e);
        nvtest::StartProgram(args);
    }

    // Queues the text, executes the buffer and returns what was printed.
    std::string Run(const std::string &text)
    {
        Capture cap;
        Cbuf_AddText(text.c_str());
        Cbuf_Execute();
        return cap.Text();
    }

    std::filesystem::path    home, data;
    std::vector<std::string> args;
};

}  // namespace nvtest
