// build/nightveil as a dedicated coop server with pipes for its console,
// on the test's folders (the environment names them) and a port of its own;
// and a file-system fault it can be started with, to fail or stop it at a
// chosen rename.
#pragma once

#include "support/run_binary.h"
#include "support/udp_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace nvtest {

class ServerProcess {
public:
    bool Start(int port, std::vector<std::string> args)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC))
            return false;
        // two slots: a lone one plays without the network
        std::vector<std::string> all = {"+set", "dedicated",   "1", "+set", "coop", "1",
                                        "+set", "maxclients",  "2", "+set", "port", std::to_string(port),
                                        "+set", "gamespyport", "0"};
        all.insert(all.end(), args.begin(), args.end());
        bool started = server_.Start(all, in[0], out[1]);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
        return started;
    }

    // Reads the console output until `text` shows, within a limit.
    bool WaitFor(const std::string &text, int seconds = 20)
    {
        ReadUntil([&] { return log.find(text, seen_) != std::string::npos; }, seconds * 1000);
        size_t at = log.find(text, seen_);
        if (at == std::string::npos)
            return false;
        seen_ = at + text.size();
        return true;
    }

    // Reads the console output until `done` holds, within a limit in
    // milliseconds; whether it came to hold.
    template <typename F> bool ReadUntil(F done, int ms)
    {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            pollfd p = {out_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char    buf[4096];
            ssize_t n = read(out_, buf, sizeof(buf));
            if (n <= 0)
                break;
            log.append(buf, static_cast<size_t>(n));
        }
        return done();
    }

    void Type(const std::string &line) { EXPECT_EQ(write(in_, line.data(), line.size()), ssize_t(line.size())); }

    bool Quit()
    {
        Type("quit\n");
        WaitFor("never printed", 1);  // reads its last lines, so it never waits on a full pipe
        auto status = server_.WaitForExit(20);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

    // Asks it to end, as kill does; true when it then ended of itself.
    bool Terminate()
    {
        server_.Signal(SIGTERM);
        WaitFor("never printed", 1);  // reads its last lines, so it never waits on a full pipe
        auto status = server_.WaitForExit(20);
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

    // Ends it at once, as kill -9 does; true when the signal ended it.
    bool Kill()
    {
        server_.Signal(SIGKILL);
        auto status = server_.WaitForExit(20);
        return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    }

    ~ServerProcess()
    {
        close(in_);
        close(out_);
    }

    std::string log;

private:
    nvtest::Spawned server_;
    int             in_ = -1, out_ = -1;
    size_t          seen_ = 0;
};

// The environment of build/nightveil with the fault library loaded (see
// tests/support/file_faults.cpp): the `at`-th rename whose paths hold
// `match` fails ("fail") or stops the program before ("stop") or after
// ("stop-after") it, and a stopped program creates `mark`. In place while
// this lives, for the programs started meanwhile.
class FileFault {
public:
    FileFault(const std::string &match, int at, const std::string &kind, const std::string &mark)
    {
        Set("LD_PRELOAD", BuildDir() + "/tests/support/libnv_file_faults.so");
        Set("NV_FAULT_MATCH", match);
        Set("NV_FAULT_AT", std::to_string(at));
        Set("NV_FAULT_KIND", kind);
        Set("NV_FAULT_MARK", mark);
        // the sanitizer build's runtime would refuse a library loaded before it
        Set("ASAN_OPTIONS",
            std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "") + ":verify_asan_link_order=0");
    }
    ~FileFault()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }
    FileFault(const FileFault &) = delete;
    FileFault &operator=(const FileFault &) = delete;

private:
    struct saved_s {
        std::string name, value;
        bool        had;
    };
    void Set(const std::string &name, const std::string &value)
    {
        const char *old = getenv(name.c_str());
        saved_.push_back({name, old ? old : "", old != nullptr});
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<saved_s> saved_;
};

}  // namespace nvtest
