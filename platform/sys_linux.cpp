// The Linux system layer: clock, console, folders, modules, processor
// information, signals, and the two ways the process ends.
#include "sys_local.h"
#include "tarn.h"
#include "qcommon/common.h"
#include "qcommon/files.h"
#include "qcommon/host.h"
#include "qcommon/net.h"

#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Time

static int    curtime;
static bool   clock_started;
static time_t secbase;

// A held clock reads what the test that drives the frames has stepped it to;
// the offset keeps the readings running on, without a jump, once it lets go.
static std::atomic<bool>      clock_held;
static std::atomic<long long> held_ns, clock_offset_ns;

static long long SystemNs()
{
    // monotonic, so that a step of the wall clock cannot stall the main loop
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

static struct timespec ReadClock()
{
    long long ns = clock_held ? held_ns.load() : SystemNs() + clock_offset_ns;
    return {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
}

void Sys_HoldClock(bool hold)
{
    if (hold == clock_held)
        return;
    if (hold)
        held_ns = SystemNs() + clock_offset_ns;
    else
        clock_offset_ns = held_ns - SystemNs();
    clock_held = hold;
}

void Sys_StepClock(int msec) { held_ns += static_cast<long long>(msec) * 1000000LL; }

int Sys_Milliseconds()
{
    bool           &started = clock_started;
    struct timespec ts = ReadClock();
    if (!started) {
        started = true;
        secbase = ts.tv_sec;
        return static_cast<int>(ts.tv_nsec / 1000000);
    }
    curtime = static_cast<int>((ts.tv_sec - secbase) * 1000 + ts.tv_nsec / 1000000);
    return curtime;
}

int Sys_CurrentMilliseconds() { return curtime; }

unsigned timeGetTime()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<unsigned>(static_cast<unsigned long long>(tv.tv_sec) * 1000u + tv.tv_usec / 1000);
}

void Sleep(int msec)
{
    struct timeval tv;
    tv.tv_sec = msec / 1000;
    tv.tv_usec = (msec % 1000) * 1000;
    select(0, nullptr, nullptr, nullptr, &tv);
}

static bool stdin_active = true;

// ppoll sleeps at least its timeout, and the wake lands inside the
// millisecond asked for, where the old spin on the clock would have ended.
void Sys_WaitUntil(int msec, qboolean server_packets)
{
    if (!clock_started)
        Sys_Milliseconds();
    if (clock_held)
        return;  // nothing would ever wake it
    struct timespec now = ReadClock();
    long long       now_ns = static_cast<long long>(now.tv_sec - secbase) * 1000000000LL + now.tv_nsec;
    long long       left = static_cast<long long>(msec) * 1000000LL - now_ns;
    if (left <= 0)
        return;

    struct pollfd fds[2 * NS_COUNT + 1];
    nfds_t        n = 0;
    if (server_packets) {
        for (int kind : {NS_SERVER, NS_QUERY}) {
            int sockets[2];
            for (int i = 0, count = NET_SocketFds(kind, sockets); i < count; i++)
                fds[n++] = {sockets[i], POLLIN, 0};
        }
    }
    if (dedicated && dedicated->value && stdin_active)
        fds[n++] = {0, POLLIN, 0};
    struct timespec timeout = {static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
    ppoll(fds, n, &timeout, nullptr);  // a signal ends it early too; the loop looks again
}

void TIMING_ResetCount() {}

int TIMING_GetTime() { return 1; }

// ---------------------------------------------------------------------------
// Console

// Hands out one whole line per call. A read may end inside a line; the piece
// waits for the rest rather than running as a command of its own. A line
// longer than the buffer is dropped whole.
char *Sys_ConsoleInput()
{
    constexpr int LINE_CHARS = 256;
    static char   text[LINE_CHARS + 1];
    static char   pending[LINE_CHARS];
    static int    npending;
    static bool   dropping;

    if (!dedicated || !dedicated->value || !stdin_active)
        return nullptr;

    for (;;) {
        if (char *nl = static_cast<char *>(memchr(pending, '\n', npending))) {
            int len = static_cast<int>(nl - pending);
            memcpy(text, pending, len);
            text[len] = 0;
            npending -= len + 1;
            memmove(pending, nl + 1, npending);
            if (dropping) {
                dropping = false;
                continue;
            }
            return text;
        }
        if (npending == LINE_CHARS) {
            if (!dropping)
                Com_Printf("Console input line longer than %d characters dropped\n", LINE_CHARS - 1);
            dropping = true;
            npending = 0;
        }

        fd_set fdset;
        FD_ZERO(&fdset);
        FD_SET(0, &fdset);
        struct timeval timeout = {0, 0};
        if (select(1, &fdset, nullptr, nullptr, &timeout) <= 0 || !FD_ISSET(0, &fdset))
            return nullptr;

        ssize_t len = read(0, pending + npending, LINE_CHARS - npending);
        if (len < 0)
            return nullptr;
        if (len == 0) {
            Com_DPrintf("closing standard console input");
            stdin_active = false;
            // a last line without its newline still counts
            if (npending && !dropping) {
                memcpy(text, pending, npending);
                text[npending] = 0;
                npending = 0;
                return text;
            }
            return nullptr;
        }
        npending += static_cast<int>(len);
    }
}

// Standard output that has been closed (a reader that went away) is not
// written again: the broken pipe is ignored as a signal and ends the
// writing here.
static bool stdout_gone;

void Sys_ConsoleOutput(const char *string)
{
    if (stdout_gone)
        return;
    errno = 0;
    if ((fputs(string, stdout) < 0 || fflush(stdout) != 0) && errno == EPIPE) {
        stdout_gone = true;
        clearerr(stdout);
    }
}

// ---------------------------------------------------------------------------
// Ending the process

#ifdef NV_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

// _exit skips the sanitizer's own exit hooks, so a sanitizer build checks for
// leaks here; a report ends the process with the checker's status.
static void Sys_LeakCheck()
{
#ifdef NV_SANITIZE
    __lsan_do_leak_check();
#endif
}

void Sys_Quit()
{
    CL_Shutdown();
    fputs("\nThanks for playing " ENGINE_NAME "!\n\n", stdout);
    fflush(stdout);
    fflush(stderr);
    Sys_LeakCheck();
    _exit(0);
}

void Sys_Error(const char *error, ...)
{
    char    text[MAX_PRINT_MSG];
    va_list argptr;
    va_start(argptr, error);
    vsnprintf(text, sizeof(text), error, argptr);
    va_end(argptr);

    fflush(stdout);
    fputs(text, stderr);
    fputs("\nExiting " ENGINE_NAME "...\n", stderr);
    fflush(stderr);
    CL_Shutdown();
    fflush(stdout);
    Sys_LeakCheck();
    _exit(1);
}

// ---------------------------------------------------------------------------
// Start-up helpers

void Sys_Init() { Set_Com_Printf(Com_Printf); }

qboolean Sys_IgnoreCD() { return tarn_getconfig_bool("nocdrom"); }

void Sys_Mkdir(const char *path) { mkdir(path, 0777); }

void Sys_AppActivate() {}

char *Sys_GetClipboardData()
{
    Com_DPrintf("Sys_GetClipboardData called\n");
    return nullptr;
}

// ---------------------------------------------------------------------------
// Signals

static void Sys_SignalHandler(int s);

const sigrow_s sys_signals[] = {
    {0, "<bogus>", "invalid signal", nullptr, 0},
    {1, "SIGHUP", "Hangup (POSIX)", Sys_SignalHandler, 0},
    {2, "SIGINT", "Interrupt (ANSI)", Sys_SignalHandler, 0},
    {3, "SIGQUIT", "Quit (POSIX)", Sys_SignalHandler, 0},
    {4, "SIGILL", "Illegal instruction (ANSI)", Sys_SignalHandler, 0},
    {5, "SIGTRAP", "Trace trap (POSIX)", Sys_SignalHandler, 0},
    {6, "SIGIOT/SIGABRT", "IOT trap (4.2 BSD)/SIGABRT - Abort (ANSI)", Sys_SignalHandler, 0},
    {7, "SIGBUS", "BUS error (4.2 BSD)", Sys_SignalHandler, 0},
    {8, "SIGFPE", "Floating-point exception (ANSI)", Sys_SignalHandler, 0},
    {9, "SIGKILL", "Kill, unblockable (POSIX)", nullptr, SIGF_LEAVE},
    {10, "SIGUSR1", "User-defined signal 1 (POSIX)", nullptr, SIGF_LEAVE},
    {11, "SIGSEGV", "Segmentation violation (ANSI)", Sys_SignalHandler, 0},
    {12, "SIGUSR2", "User-defined signal 2 (POSIX)", nullptr, SIGF_LEAVE},
    {13, "SIGPIPE", "Broken pipe (POSIX)", nullptr, SIGF_IGNORE},
    {14, "SIGALRM", "Timer/Alarm clock (POSIX)", nullptr, SIGF_LEAVE},
    {15, "SIGTERM", "Termination (ANSI)", Sys_SignalHandler, 0},
    {16, "SIGSTKFLT", "signal 16", nullptr, 0},
    {17, "SIGCHLD/SIGCLD", "Child status changed (POSIX)/(System V)", nullptr, SIGF_LEAVE},
    {18, "SIGCONT", "Continue (POSIX)", nullptr, SIGF_LEAVE},
    {19, "SIGSTOP", "Stop, unblockable (POSIX)", nullptr, SIGF_LEAVE},
    {20, "SITSTP", "Keyboard stop (POSIX)", nullptr, SIGF_LEAVE},
    {21, "SIGTTIN", "Background read from tty (POSIX)", nullptr, SIGF_LEAVE},
    {22, "SIGTTOU", "Background write to tty (POSIX)", nullptr, SIGF_LEAVE},
    {23, "SIGURG", "Urgent condition on socket (4.2 BSD)", nullptr, SIGF_LEAVE},
    {24, "SIGXCPU", "CPU limit exceeded (4.2 BSD)", nullptr, SIGF_LEAVE},
    {25, "SIGXFSZ", "File size limit exceeded (4.2 BSD)", nullptr, SIGF_LEAVE},
    {26, "SIGVTALRM", "Timer/Virtual alarm clock (4.2 BSD)", nullptr, SIGF_LEAVE},
    {27, "SIGPROF", "Profiling alarm clock (4.2 BSD)", nullptr, SIGF_LEAVE},
    {28, "SIGWINCH", "Window size change (4.3 BSD, Sun)", nullptr, SIGF_LEAVE},
    {29, "SIGIO/SIGPOLL", "I/O possible (4.2 BSD)/Pollable event (System V)", nullptr, SIGF_LEAVE},
    {30, "SIGPWR", "Power failure restart (System V)", nullptr, SIGF_LEAVE},
    {31, "SIGUNUSED", "signal 31 (unused)", nullptr, SIGF_LEAVE},
    {-1, nullptr, nullptr, nullptr, 0},
};

const sigrow_s *Sys_SignalRow(int number)
{
    for (const sigrow_s *row = sys_signals; row->number != -1; row++)
        if (row->number == number)
            return row;
    return nullptr;
}

static volatile sig_atomic_t sig_exiting;
static volatile sig_atomic_t sig_quit_asked;  // a graceful signal the main loop has yet to act on

// Raw bytes to standard error: all a signal handler may safely do.
static void ErrWrite(const char *text)
{
    for (size_t len = strlen(text), done = 0; done < len;) {
        ssize_t w = write(2, text + done, len - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
}

// Formats straight to standard error: the handler keeps away from stdio's
// buffers, which the interrupted code may have been in the middle of.
static void ErrPrintf(const char *fmt, ...) PRINTF_LIKE(1, 2);
static void ErrPrintf(const char *fmt, ...)
{
    char    text[512];
    va_list argptr;
    va_start(argptr, fmt);
    int n = vsnprintf(text, sizeof(text), fmt, argptr);
    va_end(argptr);
    if (n < 0)
        return;
    ErrWrite(text);
}

// Prints the lookup line. A damaged process writes it to standard error only:
// the engine's print path takes a lock and touches the console and the log.
static const sigrow_s *LookupSignal(int s, bool damaged)
{
    const sigrow_s *row = Sys_SignalRow(s);
    if (row) {
        if (damaged)
            ErrPrintf(" ... received Signal %d (%s): %s ... \n", row->number, row->name, row->description);
        else
            Com_Printf(" ... received Signal %d (%s): %s ... \n", row->number, row->name, row->description);
        return row;
    }
    if (damaged)
        ErrPrintf("Signal %d (unknown)\n", s);
    else
        Com_Printf("Signal %d (unknown)\n", s);
    return &sys_signals[0];
}

static bool IsCrashSignal(int s) { return s == SIGSEGV || s == SIGBUS || s == SIGILL || s == SIGFPE || s == SIGABRT; }

static void StackDump()
{
    ErrPrintf("Stack dump:\n");
    ErrPrintf("{\n");
    void *frames[32];
    int   n = backtrace(frames, 32);
    for (int i = 0; i < n; i++) {
        char    where[256];
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname) {
            const char   *sym = info.dli_sname ? info.dli_sname : "";
            unsigned long off = reinterpret_cast<unsigned long>(frames[i]) -
                                reinterpret_cast<unsigned long>(info.dli_sname ? info.dli_saddr : info.dli_fbase);
            snprintf(where, sizeof(where), "%s(%s+0x%lx)", info.dli_fname, sym, off);
        } else {
            snprintf(where, sizeof(where), "??");
        }
        ErrPrintf("  %16p : %54s\n", frames[i], where);
    }
    ErrPrintf("}\n");
}

// A termination request is only recorded here: the handler may have cut
// into anything, a lock held or a buffer half written, so the shutdown runs
// in the main loop (Sys_CheckSignals). A crash cannot wait and ends here.
static void Sys_SignalHandler(int s)
{
    // A signal while exiting (a shutdown that hangs, a fault on the way out)
    // ends the process at once.
    if (sig_exiting) {
        const sigrow_s *row = Sys_SignalRow(s);
        ErrWrite(row ? row->name : "signal");
        ErrWrite(": had to abort during exit!\n");
        _exit(128 + s);
    }
    sig_exiting = 1;
    ErrWrite("Internal signal handler called...\n");

    if (!IsCrashSignal(s)) {
        sig_quit_asked = s;
        return;
    }

    ErrPrintf("Nightveil %s ", game_version);
    ErrPrintf("Built with glibc-%d.%d\n", 2, 1);
    const sigrow_s *row = LookupSignal(s, true);
    // Nothing of a damaged process is saved: its configuration may already
    // be garbage, and writing it would replace the good one.
    if (s == SIGSEGV) {
        StackDump();
        ErrPrintf("Please report this crash, with the stack dump above, at the project's issue tracker.\n");
    } else if (s == SIGABRT) {
        ErrPrintf("Please report this failed assertion at the project's issue tracker.\n");
    }
    ErrPrintf("%s: the process is damaged; ending without saving.\n", row->name);
    _exit(128 + s);
}

void Sys_CheckSignals()
{
    int s = sig_quit_asked;
    if (!s)
        return;
    ErrPrintf("Nightveil %s ", game_version);
    ErrPrintf("Built with glibc-%d.%d\n", 2, 1);
    const sigrow_s *row = LookupSignal(s, false);
    ErrPrintf("%s: attempting graceful exit...\n", row->name);
    Sys_Quit();
}

void Sys_InitSignals()
{
    static bool registered;

    // A fault in a deep recursion leaves no stack to run the handler on.
    static char *altstack;
    if (!altstack) {
        constexpr size_t ALTSTACK_BYTES = 256 * 1024;
        altstack = static_cast<char *>(malloc(ALTSTACK_BYTES));
        if (altstack) {
            stack_t ss = {};
            ss.ss_sp = altstack;
            ss.ss_size = ALTSTACK_BYTES;
            sigaltstack(&ss, nullptr);
        }
        // the first backtrace loads its unwinder; do that now, not in a crash
        void *frame[1];
        backtrace(frame, 1);
    }

    Com_DPrintf("Sys_InitSignals(): registering signal handlers\n");
    int count = 0;
    for (const sigrow_s *row = sys_signals; row->number != -1; row++) {
        if (row->handler) {
            Com_DPrintf("registering 0x%lx for %s (%d): %s\n", reinterpret_cast<unsigned long>(row->handler), row->name,
                        row->number, row->description);
            struct sigaction sa = {};
            sa.sa_handler = row->handler;
            sigemptyset(&sa.sa_mask);
            // a second signal while the handler runs must reach it at once
            sa.sa_flags = SA_NODEFER | SA_ONSTACK;
            if (sigaction(row->number, &sa, nullptr) == 0)
                count++;
            else
                Com_Printf("failed to register 0x%lx for %s (%d)\n", reinterpret_cast<unsigned long>(row->handler),
                           row->name, row->number);
        } else if (row->flags & SIGF_IGNORE) {
            signal(row->number, SIG_IGN);
        } else if ((row->flags & SIGF_DEFAULT) && !(row->flags & SIGF_LEAVE)) {
            Com_Printf("default for %s (%d): %s\n", row->name, row->number, row->description);
            signal(row->number, SIG_DFL);
        }
    }
    if (!registered) {
        registered = true;
        Com_Printf("Registered %d signal handlers\n", count);
    }
}

// ---------------------------------------------------------------------------
// Folder listing

bool Sys_WildcardMatch(const char *pattern, const char *name)
{
    const char *p = pattern, *n = name;
    const char *star_p = nullptr, *star_n = nullptr;

    while (*n) {
        bool        matched = false;
        const char *next_p = p;
        if (*p == '*') {
            star_p = ++p;
            star_n = n;
            continue;
        }
        if (*p == '?') {
            matched = true;
            next_p = p + 1;
        } else if (*p == '[') {
            const char *q = p + 1;
            bool        negate = *q == '!' || *q == '^';
            if (negate)
                q++;
            bool in_set = false, closed = false;
            bool first = true;
            while (*q) {
                if (*q == ']' && !first) {
                    closed = true;
                    break;
                }
                first = false;
                unsigned char lo = static_cast<unsigned char>(*q);
                if (*q == '\\' && q[1])
                    lo = static_cast<unsigned char>(*++q);
                q++;
                unsigned char hi = lo;
                if (*q == '-' && q[1] && q[1] != ']') {
                    q++;
                    hi = static_cast<unsigned char>(*q);
                    if (*q == '\\' && q[1])
                        hi = static_cast<unsigned char>(*++q);
                    q++;
                }
                unsigned char c = static_cast<unsigned char>(*n);
                if (c >= lo && c <= hi)
                    in_set = true;
            }
            if (closed) {
                matched = in_set != negate;
                next_p = q + 1;
            } else {
                // an unclosed bracket is an ordinary character
                matched = *n == '[';
                next_p = p + 1;
            }
        } else {
            const char *lit = p;
            if (*lit == '\\' && lit[1])
                lit++;
            matched = *lit && *lit == *n;
            next_p = lit + 1;
        }

        if (matched) {
            p = next_p;
            n++;
        } else if (star_p) {
            p = star_p;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (*p == '*')
        p++;
    return *p == 0;
}

static DIR *fdir;
static char findbase[MAX_OSPATH];
static char findpattern[MAX_OSPATH];
static char findpath[MAX_OSPATH];

static const char *NextMatch()
{
    while (struct dirent *d = readdir(fdir)) {
        if (!strcmp(d->d_name, ".") || !strcmp(d->d_name, ".."))
            continue;
        if (!Sys_WildcardMatch(findpattern, d->d_name))
            continue;
        // an entry whose path does not fit is left out, never cut short
        if (snprintf(findpath, sizeof(findpath), "%s/%s", findbase, d->d_name) >= static_cast<int>(sizeof(findpath)))
            continue;
        return findpath;
    }
    return nullptr;
}

const char *Sys_FindFirst(const char *path, unsigned musthave, unsigned canthave)
{
    if (fdir)
        Sys_Error("Sys_BeginFind without close");

    if (strlen(path) >= sizeof(findbase))
        return nullptr;
    Q_strncpyz(findbase, path, sizeof(findbase));
    if (char *slash = strrchr(findbase, '/')) {
        *slash = 0;
        Q_strncpyz(findpattern, slash + 1, sizeof(findpattern));
    } else {
        Q_strncpyz(findpattern, "*", sizeof(findpattern));
    }
    if (!strcmp(findpattern, "*.*"))
        Q_strncpyz(findpattern, "*", sizeof(findpattern));

    fdir = opendir(findbase);
    if (!fdir)
        return nullptr;
    return NextMatch();
}

const char *Sys_FindNext(unsigned musthave, unsigned canthave)
{
    if (!fdir)
        return nullptr;
    return NextMatch();
}

void Sys_FindClose()
{
    if (fdir)
        closedir(fdir);
    fdir = nullptr;
}

// ---------------------------------------------------------------------------
// Modules

void *Sys_LoadDLL(const char *path)
{
    if (path)
        Com_DPrintf("BEGIN Sys_LoadDLL(%s) ---------------\n", path);
    else
        Com_DPrintf("BEGIN Sys_LoadDLL(NULL) ---------------\n");
    void *handle = dlopen(path, RTLD_NOW);
    if (handle) {
        Com_Printf("Loaded DLL %s as 0x%lx\n", path ? path : "NULL", reinterpret_cast<unsigned long>(handle));
        // a loaded library may have put in handlers of its own
        Sys_InitSignals();
    } else {
        const char *err = dlerror();
        Com_Printf("Failed to load DLL %s:\n\t%s\n", path ? path : "NULL", err ? err : "");
    }
    Com_DPrintf("END Sys_LoadDLL() -------------------\n");
    return handle;
}

int Sys_UnloadDLL(void *handle)
{
    Com_DPrintf("BEGIN SysUnloadDLL(0x%lx)\n", reinterpret_cast<unsigned long>(handle));
    if (handle && dlclose(handle)) {
        Com_DPrintf("Failed to unload DLL 0x%lx:\n\t reference count %d", reinterpret_cast<unsigned long>(handle), 0);
        return 0;
    }
    return 1;
}

void *Sys_GetAddress(void *handle, const char *sym)
{
    if (!handle) {
        Com_DPrintf("NULL DLL handle to load %s from.\n", sym);
        return nullptr;
    }
    dlerror();
    void *p = dlsym(handle, sym);
    if (!p) {
        const char *err = dlerror();
        Com_Printf("Failed to load %s from DLL 0x%lx:\n\t%s\nAborting.\n", sym, reinterpret_cast<unsigned long>(handle),
                   err ? err : "");
    }
    return p;
}

void Sys_LoadGameDll(const char *name, void **handle)
{
    *handle = nullptr;
    for (const char *dir = FS_NextPath(nullptr); dir; dir = FS_NextPath(dir)) {
        char path[MAX_OSPATH];
        if (snprintf(path, sizeof(path), "%s/%s.so", dir, name) >= static_cast<int>(sizeof(path)))
            continue;
        if (access(path, R_OK) != 0)
            continue;
        *handle = Sys_LoadDLL(path);
        if (*handle)
            return;
    }
    Sys_Error("Failed to load any DLL %s\n", name);
}

void Sys_UnloadGameDll(const char *name, void **handle)
{
    if (*handle && !Sys_UnloadDLL(*handle))
        Com_DPrintf("%s stays loaded\n", name);
    *handle = nullptr;
}

// ---------------------------------------------------------------------------
// Processor information

int Sys_ReadCpuInfo(const char *path, cpuinfo_s *info)
{
    memset(info, 0, sizeof(*info));
    info->maker = info->type = info->speed = -1;
    FILE *f = fopen(path, "r");
    if (!f)
        return info->speed;

    static const struct {
        const char *name;
        unsigned    bit;
    } features[] = {
        {"fpu", 0x1},    {"vme", 0x2},     {"de", 0x4},       {"pse", 0x8},           {"tsc", 0x10},    {"msr", 0x20},
        {"pae", 0x40},   {"mce", 0x80},    {"cx8", 0x100},    {"apic", 0x200},        {"mtrr", 0x1000}, {"pge", 0x2000},
        {"mca", 0x4000}, {"cmov", 0x8000}, {"mmx", 0x800000}, {"3dnow", 0x80000000u},
    };

    bool have_vendor = false, have_flags = false, have_model = false, have_speed = false;
    char line[1001];
    info->maker = 3;
    info->type = 0;
    info->speed = 0;
    while (fgets(line, sizeof(line), f)) {
        const char *colon = strstr(line, ": ");
        if (!have_vendor && !strncmp(line, "vendor_id", 9)) {
            have_vendor = true;
            info->maker = strstr(line, "Intel") ? 0 : strstr(line, "AMD") ? 1 : strstr(line, "Cyrix") ? 2 : 3;
        }
        if (!have_flags && !strncmp(line, "flags", 5)) {
            have_flags = true;
            unsigned bits = 0;
            for (auto &ft : features)
                if (strstr(line, ft.name))
                    bits |= ft.bit;
            info->features = static_cast<int>(bits);
        }
        if (!have_model && !strncmp(line, "model", 5) && colon) {
            have_model = true;
            Q_strncpyz(info->model, colon + 2, sizeof(info->model));
        }
        if (!have_speed && !strncmp(line, "cpu M", 5) && colon) {
            have_speed = true;
            info->speed = atoi(colon + 2);
        }
    }
    fclose(f);
    // "cpuid" prints the model as a line of its own
    if (!have_model)
        Q_strncpyz(info->model, "unknown\n", sizeof(info->model));
    return info->speed;
}

int Sys_GetCpuInfo(cpuinfo_s *info) { return Sys_ReadCpuInfo("/proc/cpuinfo", info); }

// ---------------------------------------------------------------------------
// Game disc

const char *Sys_ScanForCD()
{
    static bool scanned;
    if (!scanned) {
        scanned = true;
        if (SDL_WasInit(SDL_INIT_CDROM) || SDL_InitSubSystem(SDL_INIT_CDROM) == 0) {
            int drives = SDL_CDNumDrives();
            for (int i = 0; i < drives; i++) {
                char mount[128];
                if (tarn_getmountpoint(SDL_CDName(i), mount, sizeof(mount)) != 1)
                    continue;
                char probe[128];
                // a mount point too long for the probe path cannot be the disc
                if (snprintf(probe, sizeof(probe), "%s/base/video/bumper.mpg", mount) >=
                    static_cast<int>(sizeof(probe)))
                    continue;
                if (access(probe, R_OK) == 0) {
                    tarn_setcdrompath(mount);
                    break;
                }
            }
        }
    }
    return tarn_hascdrompath() ? tarn_getcdrompath() : nullptr;
}

const char *Sys_GetDeviceForCD() { return nullptr; }
