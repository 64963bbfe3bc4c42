// Runs the built programs (the engine, the forge) and collects their output.
#pragma once

#include "support/engine_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nvtest {

struct RunResult {
    int         status = -1;  // exit status, or -1 when it did not exit
    std::string out;          // standard output and standard error together
};

inline std::string BuildDir()
{
    const char *b = getenv("NV_BUILD_DIR");
    return b ? b : "build";
}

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
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    if (WIFEXITED(st))
        r.status = WEXITSTATUS(st);
    return r;
}

// Runs build/nightveil the same way.
inline RunResult RunProgram(const std::vector<std::string> &args, const std::string &input = "",
                            const std::string &env = "", int seconds = 20)
{
    return RunCommand(BuildDir() + "/nightveil", args, input, env, seconds);
}

}  // namespace nvtest
