// The real program: packs from NIGHTVEIL_DATA, options, signals, and the
// dedicated console's line handling.
#include "platform/sys_local.h"
#include "support/pack_writer.h"
#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using nvtest::RunProgram;

namespace {

// Runs the built program as a child process and judges it from outside, by its exit status, its
// printed text, the config file it leaves behind and, for the game, its processor time. Tests
// whose input is known beforehand use RunProgram. Tests that must act on a live server use
// StartAndSignal or RunServer, which read the output until "fully initialized" appears, then send
// signals or type. The child finds the fixture's folders through its environment, so a test fills
// `home` and `data` before starting it and reads the config only after it has ended.
class ProgramTest : public nvtest::EngineTest {
protected:
    std::string Env() const { return nvtest::FolderEnv(home, data); }

    // A missing file gives an empty string, so a test that looks for text in the config fails in
    // its own expectation and needs no separate check that the file exists.
    std::string ReadConfig() const
    {
        std::ifstream     in(home / ".tarn/nightveil/config.cfg");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Starts a dedicated server, waits until it is up, sends it the signal
    // and collects what it prints until it ends.
    nvtest::RunResult StartAndSignal(int sig)
    {
        nvtest::RunResult r;
        int               fds[2];
        if (pipe(fds))
            return r;
        std::string program = nvtest::BuildDir() + "/nightveil";
        pid_t       pid = fork();
        if (pid == 0) {
            // Both output streams share one pipe, so messages from either end up in the one text
            // that the tests search.
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            // The server gets an input that ends at once, so it can never read from the terminal
            // the tests were started in.
            int in = open("/dev/null", O_RDONLY);
            dup2(in, 0);
            setenv("HOME", home.c_str(), 1);
            setenv("NIGHTVEIL_DATA", data.c_str(), 1);
            // A pending alarm survives execl, so the limit holds for the server itself. If it
            // fires, the server dies by SIGALRM, its end of the pipe closes, the read loop below
            // finishes and the WIFEXITED expectation reports the signal.
            alarm(30);  // a program that does not end is ended
            execl(program.c_str(), program.c_str(), "+set", "dedicated", "1", "+set", "ip", "127.0.0.1",
                  static_cast<char *>(nullptr));
            // Reached only if execl fails. Plain exit would run the exit handlers and flush the
            // buffers that fork copied from the test runner.
            _exit(127);
        }
        // The parent must give up its writing end: while any copy is open, read would block
        // instead of returning 0 after the server has ended.
        close(fds[1]);
        bool    signalled = false;
        char    buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof(buf))) > 0) {
            r.out.append(buf, static_cast<size_t>(n));
            // The search covers all text so far, not just this chunk, because the marker may be
            // split between two reads. The flag keeps it to one signal: the marker stays in the
            // text, and a second signal during shutdown makes the server abort instead of
            // quitting.
            if (!signalled && r.out.find("fully initialized\n\n") != std::string::npos) {
                kill(pid, sig);
                signalled = true;
            }
        }
        close(fds[0]);
        int st = 0;
        // Waiting comes after the output has been read to its end. The other way round, a server
        // blocked on a full pipe would never exit.
        waitpid(pid, &st, 0);
        EXPECT_TRUE(signalled) << r.out;
        EXPECT_TRUE(WIFEXITED(st)) << "ended by signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0) << "\n" << r.out;
        if (WIFEXITED(st))
            r.status = WEXITSTATUS(st);
        return r;
    }

    struct Outcome {
        std::optional<int> status;  // the wait status; none if it had to be killed
        std::string        out;     // what it printed while its output was open
    };

    // Starts a dedicated server with pipes for its input and output and
    // waits until it is up. Then, in order: closes the reading end of its
    // output if asked (every later write meets a broken pipe), types the
    // text and sends the signals. Waits, within a limit, for it to end.
    Outcome RunServer(bool close_output, const std::string &typed, std::vector<int> signals)
    {
        Outcome o;
        int     in[2], out[2];
        // close-on-exec: the program must hold only its own ends
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC))
            return o;
        // typing into a server that has ended must fail here, not end the test
        struct sigaction ignore = {}, old = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &old);
        nvtest::Spawned server;
        bool started = server.Start({"+set", "dedicated", "1", "+set", "port", "0", "+set", "gamespyport", "0"}, in[0],
                                    out[1]);
        // The server now has its own copies. Keeping out[1] open here would hide the end of its
        // output, and keeping in[0] would let typing into an ended server seem to work.
        close(in[0]);
        close(out[1]);
        EXPECT_TRUE(started);
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Returns whether reading should go on. A quiet 100 ms counts as yes until the limit, new
        // text is appended and counts as yes, and end of output or an error counts as no. The 20
        // seconds start once, so waiting for startup and draining the output afterwards share
        // them.
        auto read_some = [&] {
            pollfd p = {out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                return std::chrono::steady_clock::now() < limit;
            char    buf[4096];
            ssize_t n = read(out[0], buf, sizeof(buf));
            if (n > 0)
                o.out.append(buf, static_cast<size_t>(n));
            return n > 0;
        };
        while (started && o.out.find("fully initialized\n\n") == std::string::npos && read_some()) {
        }
        if (close_output) {
            close(out[0]);
            // Marks the end as closed, so that the draining step below is skipped and the
            // descriptor is not closed twice.
            out[0] = -1;
        }
        if (!typed.empty() && write(in[1], typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            ADD_FAILURE() << "could not type into the server";
        for (int sig : signals)
            server.Signal(sig);
        if (out[0] >= 0) {
            // Drains the output before waiting for the exit, so the server cannot get stuck
            // writing its last messages into a full pipe.
            while (read_some()) {
            }
            close(out[0]);
        }
        o.status = server.WaitForExit(20);
        // The typing end stays open until the wait is over. Closed earlier, it would give the
        // server an end of input, and the test could no longer tell that the typed text or the
        // signals ended it.
        close(in[1]);
        sigaction(SIGPIPE, &old, nullptr);
        return o;
    }
};

TEST_F(ProgramTest, PacksFromTheDataFolderInSearchOrder)
{
    // Both packs hold maps/a.txt, so their order decides which copy is found. The expected listing
    // has the folder first, then vemro-1 before vemro-0: the higher number is searched first.
    nvtest::WritePack(data / "base/vemro-0.pak", {{"maps/a.txt", "zero"}, {"b.txt", "b"}});
    nvtest::WritePack(data / "base/vemro-1.pak", {{"maps/a.txt", "one"}});
    auto r = RunProgram({"+set", "dedicated", "1", "+path", "+quit"}, "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    std::string base = (data / "base").string();
    auto        added0 = r.out.find("Added packfile " + base + "/vemro-0.pak (2 files)\n");
    auto        added1 = r.out.find("Added packfile " + base + "/vemro-1.pak (1 files)\n");
    auto listing = r.out.find("Current search path:\n----------\n" + base + "\n" + base + "/vemro-1.pak (1 files)\n" +
                              base + "/vemro-0.pak (2 files)\n");
    EXPECT_NE(added0, std::string::npos) << r.out;
    EXPECT_NE(added1, std::string::npos) << r.out;
    EXPECT_NE(listing, std::string::npos) << r.out;
    // Packs are added during startup, before the +path command prints the list. The comparison
    // means something only after the checks above, since a text that was not found gives npos, the
    // largest position.
    EXPECT_LT(added1, listing);
}

TEST_F(ProgramTest, ProgramsStartedTogetherDrawTheirOwnPortTagsUnlessOneIsSet)
{
    constexpr int            PROGRAMS = 4;
    // Sized before the threads start: each thread writes only its own element and the vector never
    // grows, so no lock is needed. All of them are joined before the results are read.
    std::vector<std::string> outs(PROGRAMS);
    std::vector<std::thread> runs;
    std::string              env = Env();
    for (int i = 0; i < PROGRAMS; i++)
        runs.emplace_back([&, i] { outs[i] = RunProgram({"+set", "dedicated", "1", "+qport", "+quit"}, "", env).out; });
    for (auto &t : runs)
        t.join();
    std::set<std::string> tags;
    std::regex            shown("\"qport\" is \"([0-9]+)\"");
    for (const std::string &out : outs) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, shown)) << out;
        EXPECT_LT(std::stoi(m[1]), 65536);
        tags.insert(m[1]);
    }
    // A set drops duplicates, so four programs give four entries only if every tag differs. Two
    // equal tags would leave three.
    EXPECT_EQ(tags.size(), static_cast<size_t>(PROGRAMS)) << "two programs drew one tag";

    auto set = RunProgram({"+set", "qport", "4660", "+set", "dedicated", "1", "+qport", "+quit"}, "", env);
    EXPECT_NE(set.out.find("\"qport\" is \"4660\""), std::string::npos) << set.out;
}

// The processor time a running process has used so far, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string   stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // the fields after the name, which may hold spaces, in brackets
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string        skip;
    // After the last bracket and a space the text starts at field 3. Eleven words, fields 3 to 13,
    // are skipped, which leaves fields 14 and 15, the user and system time in clock ticks. At 100
    // ticks a second, 150 and 50 ticks make 2.0 seconds.
    for (int i = 3; i < 14; i++)
        fields >> skip;
    long long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// How long the main thread of a running process has been ready to run but
// kept waiting for a processor, in seconds; 0 where the kernel keeps no count.
double RunDelaySeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    // The kernel gives both times in nanoseconds, the time spent running first. A wait of 2500000
    // therefore becomes 0.0025 seconds.
    long long     running = 0, waiting = 0;
    if (!(in >> running >> waiting))
        return 0;
    return static_cast<double>(waiting) * 1e-9;
}

TEST_F(ProgramTest, TheGameIdlesBetweenItsFramesAndKeepsTheirTimes)
{
    UseDemoData();
    // The game prints into a file, not a pipe, so the test can read the whole text again at any
    // moment and the game never blocks on a reader.
    auto            log = home / "run.log";
    nvtest::Spawned game;
    ASSERT_TRUE(game.StartLogged({"+set", "vid_fullscreen", "0", "+set", "cl_maxfps", "10", "+set", "cl_frametime", "1",
                                  "+map", "tworooms"},
                                 log.string()));
    // Each frame's length in milliseconds, from its printed rate, from the
    // frame that loaded the level on: the frames before it only connect, and
    // the loading itself is one long frame.
    auto frames = [&] {
        std::ifstream    in(log);
        std::string      text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int> lengths;
        // The last point in the pattern ends the sentence and is not part of the number.
        // "Framerate = 10.0." yields 10.0 and so 100 ms, while a rate of 9.9 gives 101.01, rounded
        // to 101 ms.
        std::regex       rate("Framerate = ([0-9.]+)\\.");
        size_t           loaded = text.find("Map: tworooms");
        if (loaded == std::string::npos)
            return lengths;
        for (auto it = std::sregex_iterator(text.begin() + static_cast<long>(loaded), text.end(), rate);
             it != std::sregex_iterator(); ++it)
            lengths.push_back(static_cast<int>(std::lround(1000.0 / std::stod((*it)[1]))));
        return lengths;
    };
    // Waits, however slow the machine, until the log holds `count` frames.
    auto until = [&](size_t count) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (frames().size() < count && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return frames().size() >= count;
    };
    ASSERT_TRUE(until(5)) << "the game never loaded its level and played on";

    constexpr size_t PLAYED = 30;
    // Frames played before this point are left out of the measurement. The processor, waiting and
    // wall times are all sampled around the same stretch of at least 30 frames, so that they can
    // be compared.
    size_t           first = frames().size();
    double           cpu0 = CpuSeconds(game.Pid()), delay0 = RunDelaySeconds(game.Pid());
    auto             wall0 = std::chrono::steady_clock::now();
    bool             played_all = until(first + PLAYED);
    double           cpu = CpuSeconds(game.Pid()) - cpu0, delay = RunDelaySeconds(game.Pid()) - delay0;
    double           wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // Read before the signal goes out, so frames drawn during shutdown are not judged. The game is
    // then ended before the results are asserted.
    auto             lengths = frames();
    game.Signal(SIGINT);
    auto status = game.WaitForExit(20);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(played_all) << "the frames stopped";

    // A loop that read the clock again and again would use all of a core, or
    // all of what a loaded machine let it have.
    EXPECT_LT(cpu, 0.5 * (wall - delay)) << cpu << " s of processor time in " << wall << " s, " << delay
                                         << " s of it kept waiting";
    // Ten frames a second, each gated at 100 ms exactly as before: never
    // sooner, and later only by the time the machine kept the game from
    // running, a waking's fraction of a millisecond aside.
    std::vector<int> played(lengths.begin() + static_cast<long>(first), lengths.end());
    std::string      listed;
    int              late = 0;
    for (int ms : played) {
        listed += std::to_string(ms) + " ";
        late += ms - 100;
    }
    // The list cannot be empty here, because played_all has already been asserted.
    EXPECT_GE(*std::min_element(played.begin(), played.end()), 100) << listed;
    // Lateness is summed over all frames. Thirty frames without any delay may be 7.5 ms late
    // together, so a single frame of 108 ms fails; 20 ms spent waiting for a processor raises the
    // allowance to 27.5 ms.
    EXPECT_LE(late, 1000 * delay + 0.25 * static_cast<double>(played.size()))
        << listed << "ms; kept waiting " << 1000 * delay << " ms";
}

TEST_F(ProgramTest, Options)
{
    // Long options may be shortened as long as they stay unique: "--nocd" is accepted, but "--no"
    // fits more than one. The last two rows start the engine and need "+quit" to end; the other
    // rows end on the option alone.
    struct {
        std::vector<std::string> args;
        bool                     ok;
        const char              *text;
    } cases[] = {
        {{"--bogus"}, false, "Usage: "},
        {{"-x"}, false, "[-c | --nocdrom]\tDo not access the CD-ROM\n"},
        {{"--no"}, false, "is ambiguous"},
        {{"-v"}, true, "Nightveil 1.06a Linux Demo\nBuilt with glibc-2.1\n"},
        {{"--vers"}, true, "Nightveil 1.06a Linux Demo\nBuilt with glibc-2.1\n"},
        {{"--he"}, true, "Usage: "},
        {{"--nocd", "+set", "dedicated", "1", "+quit"}, true, "Nightveil fully initialized"},
        {{"-nosound", "+set", "dedicated", "1", "+quit"}, true, "Nightveil fully initialized"},
    };
    for (auto &c : cases) {
        auto r = RunProgram(c.args, "", Env());
        EXPECT_EQ(r.status == 0, c.ok) << c.args[0] << " ended with " << r.status;
        EXPECT_NE(r.out.find(c.text), std::string::npos) << c.args[0] << ":\n" << r.out;
        // A refused option must end the program before the engine starts, not merely change its
        // exit status.
        if (!c.ok) {
            EXPECT_EQ(r.out.find("fully initialized"), std::string::npos) << c.args[0];
        }
    }
}

TEST_F(ProgramTest, GracefulSignalsQuitAndSave)
{
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        // Written anew for each signal, because a graceful exit replaces it. Finding the generated
        // header afterwards proves that this very run saved.
        nvtest::WriteFile(home / ".tarn/nightveil/config.cfg", "// the user's own\n");
        auto r = StartAndSignal(sig);
        EXPECT_EQ(r.status, 0) << sig << "\n" << r.out;
        EXPECT_NE(r.out.find("Internal signal handler called...\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Nightveil Nightveil 1.06a Linux Demo\n Built with glibc-2.1\n"), std::string::npos);
        std::string name = Sys_SignalRow(sig)->name;
        EXPECT_NE(r.out.find(" ... received Signal " + std::to_string(sig) + " (" + name + "): "), std::string::npos)
            << r.out;
        auto graceful = r.out.find(name + ": attempting graceful exit...\n");
        auto bye = r.out.find("\nThanks for playing Nightveil!\n\n");
        EXPECT_NE(graceful, std::string::npos) << r.out;
        EXPECT_NE(bye, std::string::npos) << r.out;
        // The exit has to be announced before the farewell is printed. Both positions were checked
        // first, as npos would upset the comparison.
        EXPECT_LT(graceful, bye);
        EXPECT_NE(ReadConfig().find("// Generated by Nightveil, do not modify\n"), std::string::npos) << sig;
    }
}

TEST_F(ProgramTest, CrashSignalsFailWithoutSaving)
{
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        nvtest::WriteFile(home / ".tarn/nightveil/config.cfg", "// the user's own\n");
        auto r = StartAndSignal(sig);
        // StartAndSignal already expects a normal exit, so the server must catch the crash signal,
        // report it and leave with an error status instead of being killed by the signal itself.
        EXPECT_NE(r.status, 0) << sig << "\n" << r.out;
        EXPECT_NE(r.out.find("Internal signal handler called...\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" ... received Signal " + std::to_string(sig) + " ("), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("attempting graceful exit"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Thanks for playing"), std::string::npos) << r.out;
        // The user's text must survive byte for byte: after a crash the state in memory may be
        // damaged and must not replace a good file.
        EXPECT_EQ(ReadConfig(), "// the user's own\n") << sig;
        if (sig == SIGSEGV) {
            auto dump = r.out.find("Stack dump:\n{\n");
            EXPECT_NE(dump, std::string::npos) << r.out;
            EXPECT_NE(r.out.find("}\n", dump), std::string::npos);
        }
    }
}

TEST_F(ProgramTest, AClosedOutputNeitherSpinsNorStopsTheServerFromEnding)
{
    // In the first row the echo has to meet the broken pipe before "quit" is read, so the server
    // must survive the failed write. The last row keeps the output open, because only then can the
    // test see that SIGPIPE was not reported.
    const struct {
        const char      *what;
        bool             close_output;
        const char      *typed;
        std::vector<int> signals;
    } cases[] = {
        {"quit typed after a print into the closed output", true, "echo into the void\nquit\n", {}},
        {"a terminate signal while the output is closed", true, "", {SIGTERM}},
        {"a pipe signal is ignored, a terminate signal then ends it", false, "", {SIGPIPE, SIGTERM}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        nvtest::WriteFile(home / ".tarn/nightveil/config.cfg", "// the user's own\n");
        Outcome o = RunServer(c.close_output, c.typed, c.signals);
        // No status means that the server outlived the wait and had to be killed, as one caught in
        // an endless loop would be.
        ASSERT_TRUE(o.status.has_value()) << "still running, killed\n" << o.out;
        EXPECT_TRUE(WIFEXITED(*o.status) && WEXITSTATUS(*o.status) == 0) << "wait status " << *o.status << "\n"
                                                                         << o.out;
        EXPECT_NE(ReadConfig().find("// Generated by Nightveil, do not modify\n"), std::string::npos);
        if (!c.close_output) {
            EXPECT_EQ(o.out.find("(SIGPIPE)"), std::string::npos) << o.out;
            EXPECT_NE(o.out.find("SIGTERM: attempting graceful exit...\n"), std::string::npos) << o.out;
        }
    }
}

TEST_F(ProgramTest, ArchivedValuesReadBackAsTheSameSingleCommand)
{
    StartEngine();
    const std::string long_value(200, 'v');
    // The first value tries to close its quotes and add a second command, the second does the same
    // with a line break. Both come back as one word without those characters. The third is left
    // out of the file, so the new process shows its own value, "1".
    const struct {
        const char *name;
        std::string value, read_back;
    } cases[] = {
        {"allow_download", "a\";echo injected;\"b", "a;echo injected;b"},
        {"allow_download_maps", "x\necho \"injected", "xecho injected"},
        {"allow_download_models", long_value, "1"},  // too long for one word: not written
    };
    for (const auto &c : cases)
        Cvar_Set(c.name, c.value.c_str());
    auto path = home / ".tarn/nightveil/config.cfg";
    // Removed so that the file holds nothing but what Cvar_WriteVariables puts there.
    std::filesystem::remove(path);
    std::string warnings;
    {
        nvtest::Capture cap;
        Cvar_WriteVariables(path.c_str());
        warnings = cap.Text();
    }

    auto r = RunProgram({"+set", "dedicated", "1", "+allow_download", "+allow_download_maps", "+allow_download_models",
                         "+quit"},
                        "", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    // Echo prints a space after its last word, so this text appears only if an injected echo
    // really ran. The values themselves are printed with a closing quote after "injected".
    EXPECT_EQ(r.out.find("injected \n"), std::string::npos) << r.out;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(warnings.find(c.name), std::string::npos) << warnings;
        EXPECT_NE(r.out.find("\"" + std::string(c.name) + "\" is \"" + c.read_back + "\"\n"), std::string::npos)
            << r.out;
    }
}

TEST_F(ProgramTest, ConsoleLinesAreNeverCut)
{
    // The line has 323 characters before its end, well over 255. Cutting it would print part of
    // the z's or run the tail as a command of its own. It must vanish whole, while the next line
    // still works.
    std::string longline = "echo " + std::string(300, 'z') + ";echo cut_tail_ran\n";
    auto        r = RunProgram({"+set", "dedicated", "1"}, longline + "echo after\nquit\n", Env());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Console input line longer than 255 characters dropped\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("cut_tail_ran"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("zzz"), std::string::npos);
    EXPECT_NE(r.out.find("after \n"), std::string::npos) << r.out;
}

}  // namespace
