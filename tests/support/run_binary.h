// Runs the built programs (the engine, the forge) and collects their output.
#pragma once

#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace nvtest {

struct RunResult {
    int         status = -1;  // exit status, or -1 when it did not exit
    std::string out;          // standard output and standard error together
};

inline std::string ShellQuote(const std::string &s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// The environment that gives the program a test's own home and data folders.
inline std::string FolderEnv(const std::filesystem::path &home, const std::filesystem::path &data)
{
    return "HOME=" + ShellQuote(home.string()) + " NIGHTVEIL_DATA=" + ShellQuote(data.string());
}

// Runs `program` with the arguments; `input` is piped to its standard input.
// A time limit guards against a program that does not end.
inline RunResult RunCommand(const std::string &program, const std::vector<std::string> &args,
                            const std::string &input = "", const std::string &env = "", int seconds = 20)
{
    std::string cmd = env + " timeout " + std::to_string(seconds) + " " + ShellQuote(program);
    for (auto &a : args)
        cmd += " " + ShellQuote(a);
    cmd += " 2>&1";
    if (input.empty())
        cmd += " </dev/null";
    else
        cmd = "printf '%s' " + ShellQuote(input) + " | " + cmd;

    RunResult r;
    FILE     *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char   buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    if (WIFEXITED(st))
        r.status = WEXITSTATUS(st);
    return r;
}

// Runs build/nightveil the same way, its sockets on the loopback address.
inline RunResult RunProgram(std::vector<std::string> args, const std::string &input = "", const std::string &env = "",
                            int seconds = 20)
{
    for (auto &a : LoopbackArgs())
        args.push_back(a);
    return RunCommand(BuildDir() + "/nightveil", args, input, env, seconds);
}

// build/nightveil started in the background on the loopback address, with
// the given files as its standard input and output (standard error goes
// with the output). It is killed if still running when this ends.
class Spawned {
public:
    bool Start(std::vector<std::string> args, int in_fd, int out_fd)
    {
        std::vector<std::string> all = {BuildDir() + "/nightveil"};
        all.insert(all.end(), args.begin(), args.end());
        for (auto &a : LoopbackArgs())
            all.push_back(a);
        std::vector<char *> argv;
        for (auto &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, in_fd, 0);
        posix_spawn_file_actions_adddup2(&files, out_fd, 1);
        posix_spawn_file_actions_adddup2(&files, out_fd, 2);
        // The program gets the system's action for a broken pipe even when
        // the test ignores it.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        int rc = posix_spawn(&pid_, argv[0], &files, &attr, argv.data(), environ);
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&files);
        if (rc)
            pid_ = -1;
        return rc == 0;
    }

    // Standard input from /dev/null, output to the file.
    bool StartLogged(std::vector<std::string> args, const std::string &log)
    {
        int  in = open("/dev/null", O_RDONLY);
        int  out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = in >= 0 && out >= 0 && Start(std::move(args), in, out);
        if (in >= 0)
            close(in);
        if (out >= 0)
            close(out);
        return ok;
    }

    pid_t Pid() const { return pid_; }

    void Signal(int sig)
    {
        if (pid_ > 0)
            kill(pid_, sig);
    }

    // The wait status once it has ended; nullopt when it is still running
    // after `seconds` (it is then killed). The limit only guards against a
    // program that does not end.
    std::optional<int> WaitForExit(int seconds)
    {
        if (pid_ <= 0)
            return std::nullopt;
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int  st = 0;
        while (waitpid(pid_, &st, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                Kill();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return st;
    }

    ~Spawned() { Kill(); }

private:
    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
};

// Sockets found, every one on the loopback address (other programs may hold
// the same port number on it too).
inline auto OnlyLoopback()
{
    return ::testing::AllOf(::testing::Not(::testing::IsEmpty()), ::testing::Each(std::string("127.0.0.1")));
}

// The local IPv4 addresses ("127.0.0.1", "0.0.0.0") that UDP sockets on the
// port are bound to, as the system lists them.
inline std::vector<std::string> UdpBoundAddresses(int port)
{
    std::vector<std::string> found;
    std::ifstream            in("/proc/net/udp");
    std::string              line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string        slot, local;
        fields >> slot >> local;
        unsigned addr = 0, p = 0;
        if (sscanf(local.c_str(), "%X:%X", &addr, &p) != 2 || static_cast<int>(p) != port)
            continue;
        // the address is printed in the machine's (little-endian) order
        found.push_back(std::to_string(addr & 0xff) + "." + std::to_string((addr >> 8) & 0xff) + "." +
                        std::to_string((addr >> 16) & 0xff) + "." + std::to_string(addr >> 24));
    }
    return found;
}

}  // namespace nvtest
