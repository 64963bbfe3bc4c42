// A file-system fault for the tests, loaded into build/nightveil with
// LD_PRELOAD (tests/support/server_process.h sets it up): the n-th rename
// whose paths hold a given text fails as on a full disk, or stops the
// program just before or after it, so that a test can kill it at exactly
// that point. Without NV_FAULT_AT every rename is the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

enum class fault_e { none, fail, stop, stop_after };

std::atomic<int> matches{0};

// What to do about a rename of these paths.
fault_e Fault(const char *from, const char *to)
{
    const char *match = getenv("NV_FAULT_MATCH"), *at = getenv("NV_FAULT_AT"), *kind = getenv("NV_FAULT_KIND");
    if (!match || !at || !kind || !*match)
        return fault_e::none;
    if (!strstr(from, match) && !strstr(to, match))
        return fault_e::none;
    if (++matches != atoi(at))
        return fault_e::none;
    if (!strcmp(kind, "fail"))
        return fault_e::fail;
    return strcmp(kind, "stop-after") ? fault_e::stop : fault_e::stop_after;
}

[[noreturn]] void Stop()
{
    if (const char *mark = getenv("NV_FAULT_MARK")) {
        int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }
    for (;;)
        pause();
}

template <typename F> F Next(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" int rename(const char *from, const char *to)
{
    static auto real = Next<int (*)(const char *, const char *)>("rename");
    fault_e     f = Fault(from, to);
    if (f == fault_e::fail) {
        errno = ENOSPC;
        return -1;
    }
    if (f == fault_e::stop)
        Stop();
    int rc = real(from, to);
    if (f == fault_e::stop_after)
        Stop();
    return rc;
}

extern "C" int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags)
{
    static auto real = Next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    fault_e     f = Fault(from, to);
    if (f == fault_e::fail) {
        errno = ENOSPC;
        return -1;
    }
    if (f == fault_e::stop)
        Stop();
    int rc = real(from_dir, from, to_dir, to, flags);
    if (f == fault_e::stop_after)
        Stop();
    return rc;
}
