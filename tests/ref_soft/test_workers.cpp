// The renderer's helper threads: once they have all gone to sleep, a job
// must still reach every one of them. The caller wakes one and the first
// awake wakes the rest, so a broken hand-on leaves helpers asleep and the
// job short of hands, which nothing but this would show (the work is done
// either way, by fewer threads).
#include "ref_soft/r_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct gathering_s {
    std::atomic<int> in{0}, seen{0};
    int              wanted = 0;
};

// Each thread of the job waits for all the others, as long as it must.
void Gather(void *arg, int worker)
{
    auto &g = *static_cast<gathering_s *>(arg);
    g.seen.fetch_or(1 << worker);
    g.in.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g.in.load() < g.wanted && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

TEST(Workers, EverySleepingHelperJoinsTheNextJob)
{
    for (int helpers : {1, 3, 6}) {
        R_SetWorkers(helpers);
        ASSERT_EQ(R_WorkerCount(), helpers);
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers, round " + std::to_string(round));
            // no lingering after the last job: by now they all sleep
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gathering_s g;
            g.wanted = helpers + 1;
            R_RunWorkers(Gather, &g, 0);
            EXPECT_EQ(g.in.load(), helpers + 1);
            EXPECT_EQ(g.seen.load(), (1 << (helpers + 1)) - 1);
        }
    }
    R_SetWorkers(0);
    EXPECT_EQ(R_WorkerCount(), 0);
}

}  // namespace
