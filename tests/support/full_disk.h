// A disk that fills up after a few bytes: while one of these lives, no file
// this process writes grows past the limit, and the writes past it fail as
// they would on a full file system.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace nvtest {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &old_action_);
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        struct rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    struct rlimit    old_limit_ = {};
    struct sigaction old_action_ = {};
};

}  // namespace nvtest
