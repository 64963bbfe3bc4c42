// Paths, the disc's mount point, root rights and signals of the porting
// utility library.
#include "tarn.h"

#include <execinfo.h>
#include <mntent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The cap applies to the stored folders, which go through Cut, not to a file name joined on later.
// With its ending zero, a stored folder takes at most 4096 bytes.
constexpr size_t MAX_PATH_CHARS = 4095;

std::string datapath;
std::string cdrompath;
std::string prefpath;
// Depth of nested tarn_acquireroot calls. Only the outermost acquire asks for root, and rights
// drop again once the count is back at 0.
int         root_count;
// Set by the first signal handled, so that a second one raised during cleanup ends the process
// instead of starting cleanup again.
bool        exiting;
// True while the disc prompt runs, so a file lookup made from inside the prompt does not open
// another prompt.
bool        prompting;
void (*cleanup_function)();
int (*cdprompt)(const char *);

std::string Cut(const std::string &s) { return s.size() > MAX_PATH_CHARS ? s.substr(0, MAX_PATH_CHARS) : s; }

void CopyOut(const std::string &s, char *buffer, size_t size)
{
    // A size of 0 must stop here, because size - 1 below would wrap to a huge number.
    if (!buffer || !size)
        return;
    // Shortens rather than fails, and always leaves room for the zero: 10 characters into a buffer
    // of 8 copy 7 and put the zero at index 7.
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    memcpy(buffer, s.data(), n);
    buffer[n] = 0;
}

bool Readable(const std::string &path) { return access(path.c_str(), R_OK) == 0; }

// a folder is "executable" too, but it is not the program
bool IsProgram(const std::string &path)
{
    struct stat st;
    return access(path.c_str(), X_OK) == 0 && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

const char *tarn_gethomedir()
{
    // HOME wins over the password entry. The result belongs to the environment or to getpwuid's
    // own storage, so a caller that keeps it must copy it, as tarn_initpaths does.
    const char *home = getenv("HOME");
    if (home)
        return home;
    struct passwd *pw = getpwuid(getuid());
    if (pw && pw->pw_dir)
        return pw->pw_dir;
    return nullptr;
}

void tarn_initpaths(const char *argv0)
{
    const char *h = tarn_gethomedir();
    std::string home = h ? h : ".";
    if (!argv0)
        argv0 = "";
    // This has to come before the variable name and the preferences folder below, since both are
    // built from the game name.
    if (!tarn_getgamename()[0])
        tarn_setgamename(argv0);

    std::string exe;
    // A slash means argv0 is already a path, absolute or relative to the current folder. A bare
    // name has to be looked up along PATH, as the shell did.
    if (strchr(argv0, '/')) {
        exe = argv0;
    } else if (const char *path = getenv("PATH")) {
        std::string p = path;
        size_t      start = 0;
        // The test is <= so that an empty last entry counts: "a:" gives "a" at 0, then an empty
        // entry at 2, and start becomes 3, which ends the loop.
        while (start <= p.size()) {
            size_t end = p.find(':', start);
            if (end == std::string::npos)
                end = p.size();
            std::string entry = p.substr(start, end - start);
            start = end + 1;

            std::string candidate;
            if (!entry.empty() && entry[0] == '~') {
                candidate = home;
                entry.erase(0, 1);
            }
            // "/usr/bin" yields "/usr/bin/./tool" for a program called tool. An empty entry adds
            // nothing and yields "./tool", the current folder, which is what an empty PATH entry
            // means.
            if (entry.size() > 1)
                candidate += entry + "/";
            candidate += std::string("./") + argv0;
            if (IsProgram(candidate)) {
                exe = candidate;
                break;
            }
        }
    }

    char resolved[PATH_MAX];
    // Links are resolved first, so a link to the program in another folder still leads to the
    // folder of the real file.
    if (!exe.empty() && realpath(exe.c_str(), resolved)) {
        std::string r = resolved;
        size_t      slash = r.rfind('/');
        // "/opt/game/run" gives "/opt/game". For "/run" the slash is at 0, and the root itself is
        // kept instead of an empty string.
        datapath = Cut(slash == std::string::npos ? std::string(".") : (slash ? r.substr(0, slash) : "/"));
    } else {
        datapath = ".";
    }

    std::string envname;
    // toupper is undefined for negative values, hence the cast to unsigned char. A game called
    // "demo" reads DEMO_DATA, which overrides the folder found above.
    for (const char *g = tarn_getgamename(); *g; g++)
        envname += static_cast<char>(toupper(static_cast<unsigned char>(*g)));
    envname += "_DATA";
    if (const char *env = getenv(envname.c_str()))
        datapath = Cut(env);

    // The parent folder is made before the game's own one, because mkdir creates only the last
    // part of a path.
    std::string tarndir = home + "/.tarn/";
    if (access(tarndir.c_str(), W_OK) != 0) {
        fprintf(stderr, "Creating Tarn preferences directory: %s\n", tarndir.c_str());
        mkdir(tarndir.c_str(), 0700);
    }
    prefpath = Cut(tarndir + tarn_getgamename());
    if (access(prefpath.c_str(), W_OK) != 0) {
        fprintf(stderr, "Creating %s preferences directory: %s\n", tarn_getgamename(), prefpath.c_str());
        mkdir(prefpath.c_str(), 0700);
    }
}

// These getters return pointers into the stored strings, so a result goes stale when its path is
// next set.
const char *tarn_getprefpath() { return prefpath.c_str(); }
const char *tarn_getdatapath() { return datapath.c_str(); }
const char *tarn_getcdrompath() { return cdrompath.c_str(); }
bool        tarn_hascdrompath() { return !cdrompath.empty(); }
// Null or an empty path makes tarn_hascdrompath false, which turns off the disc lookup in the data
// file functions.
void        tarn_setcdrompath(const char *path) { cdrompath = Cut(path ? path : ""); }

void tarn_getdatafile(const char *name, char *buffer, size_t size)
{
    // The data folder wins over the disc. The second path is not tested, so the caller learns that
    // a file is missing only when opening it.
    std::string p = datapath + "/" + name;
    if (!Readable(p) && tarn_hascdrompath())
        p = cdrompath + "/" + name;
    CopyOut(p, buffer, size);
}

void tarn_promptdatafile(const char *name, char *buffer, size_t size)
{
    std::string p = datapath + "/" + name;
    if (!Readable(p) && tarn_hascdrompath()) {
        p = cdrompath + "/" + name;
        if (!Readable(p) && cdprompt && !prompting) {
            prompting = true;
            // The prompt is asked again until it returns nonzero. That answer alone ends the loop,
            // and the disc path already in p is what gets handed back.
            while (!cdprompt(name)) {
            }
            prompting = false;
        }
    }
    CopyOut(p, buffer, size);
}

void tarn_getpreffile(const char *name, char *buffer, size_t size) { CopyOut(prefpath + "/" + name, buffer, size); }

void tarn_getcdromfile(const char *name, char *buffer, size_t size) { CopyOut(cdrompath + "/" + name, buffer, size); }

void tarn_cdpromptfunction(int (*prompt)(const char *name)) { cdprompt = prompt; }

int tarn_getmountpoint(const char *device, char *buffer, size_t size)
{
    // Cleared first, so every failure leaves an empty string. The result is 1 for a match, 0 for
    // none and -1 when the device or the table cannot be read.
    if (buffer && size)
        buffer[0] = 0;
    if (!device)
        return -1;
    char devpath[PATH_MAX];
    if (!realpath(device, devpath)) {
        perror("realpath() on your CD-ROM failed");
        return -1;
    }
    // This table lists configured mounts, so a match tells where the device is meant to be
    // mounted, not that a disc is mounted now.
    FILE *mtab = setmntent("/etc/fstab", "r");
    if (!mtab)
        return -1;
    int found = 0;
    while (struct mntent *m = getmntent(mtab)) {
        std::string name = m->mnt_fsname ? m->mnt_fsname : "";
        // A supermount entry keeps its real device in the options: "fs=iso9660,dev=/dev/hdc,ro"
        // gives "/dev/hdc", cut at the comma or at the end of the text.
        if (m->mnt_type && !strcmp(m->mnt_type, "supermount")) {
            const char *opts = m->mnt_opts ? m->mnt_opts : "";
            const char *dev = strstr(opts, "dev=");
            if (!dev)
                continue;
            dev += 4;
            const char *end = strchr(dev, ',');
            name.assign(dev, end ? static_cast<size_t>(end - dev) : strlen(dev));
        }
        if (name.compare(0, 4, "/dev") != 0)
            continue;
        char entpath[PATH_MAX];
        // Both sides are compared with links resolved, so a link such as /dev/cdrom matches the
        // entry for the device it points to.
        if (!realpath(name.c_str(), entpath) || strcmp(entpath, devpath))
            continue;
        // a mount folder that does not fit is not a usable answer
        if (!m->mnt_dir || strlen(m->mnt_dir) >= size)
            continue;
        CopyOut(m->mnt_dir, buffer, size);
        found = 1;
        break;
    }
    endmntent(mtab);
    return found;
}

long tarn_getavailablespace(const char *path)
{
    struct statvfs st;
    // A failed query also gives 0, so callers cannot tell it from a full disk.
    if (!path || statvfs(path, &st))
        return 0;
    return static_cast<long>((static_cast<unsigned long long>(st.f_bsize) * st.f_bavail) / 1024);
}

void tarn_acquireroot()
{
    // A refusal is ignored: a program without the right to become root carries on as the user it
    // was.
    if (root_count == 0)
        (void)!seteuid(0);
    root_count++;
}

void tarn_releaseroot()
{
    // The test keeps an extra release from taking the count below 0, which would make the next
    // acquire skip its seteuid.
    if (root_count > 0)
        root_count--;
    if (root_count == 0)
        (void)!seteuid(getuid());
}

static void PrintGlibcLine() { fprintf(stderr, "Built with glibc-%d.%d\n", 2, 1); }

static void on_signal(int sig)
{
    if (exiting) {
        if (sig == SIGABRT)
            fprintf(stderr, "Failed assertion in cleanup -- aborting\n");
        else if (sig != SIGSEGV)
            fprintf(stderr, "Caught signal in cleanup -- aborting\n");
        // _exit skips the atexit handlers, which could run into the same trouble once more.
        _exit(-1);
    }
    exiting = true;
    fprintf(stderr, "\n");
    switch (sig) {
    case SIGHUP:
        fprintf(stderr, "Hangup signal caught, cleaning up.\n");
        break;
    case SIGQUIT:
        fprintf(stderr, "Interrupt signal caught, cleaning up.\n");
        break;
    case SIGABRT:
        fprintf(stderr, "BUG!  Assertion failed, cleaning up.\n");
        fprintf(stderr, "%s", game_version);
        PrintGlibcLine();
        fprintf(stderr, "Please report this failed assertion at the project's issue tracker.\n");
        break;
    case SIGSEGV: {
        fprintf(stderr, "BUG! (Segmentation Fault)  Going down hard...\n");
        fprintf(stderr, "%s", game_version);
        PrintGlibcLine();
        fprintf(stderr, "Stack dump:\n");
        fprintf(stderr, "{\n");
        void *frames[32];
        int   n = backtrace(frames, 32);
        for (int i = 0; i < n; i++)
            fprintf(stderr, "\t%p\n", frames[i]);
        fprintf(stderr, "}\n");
        fprintf(stderr, "Please report this crash, with the stack dump above, at the project's issue tracker.\n");
        // A segmentation fault leaves here without calling cleanup_function, while the cases that
        // break go on to it.
        _exit(-1);
    }
    default:
        fprintf(stderr, "Unknown signal (%d) caught, cleaning up.\n", sig);
        break;
    }
    if (cleanup_function)
        cleanup_function();
    // The exit status is the signal number, so the parent process can tell which signal ended the
    // program.
    _exit(sig);
}

void tarn_initsignals()
{
    signal(SIGHUP, on_signal);
    signal(SIGQUIT, on_signal);
    // assert ends in abort, which raises SIGABRT, so failed assertions reach on_signal this way.
    signal(SIGABRT, on_signal);
    signal(SIGSEGV, on_signal);
}

void tarn_signalcleanup(void (*cleanup)()) { cleanup_function = cleanup; }

void tarn_breakdebugger() { raise(SIGTRAP); }
