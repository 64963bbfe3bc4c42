// The helper threads. A job is open while the gate's top bit is set; a
// helper enters by raising the gate's count and leaves by lowering it, and
// the caller closes the gate and waits for the count to fall to zero, so
// the job's record is written only while no helper can read it. A helper
// that is not in a job spins for the time the last job asked, then sleeps
// on the wake counter.
#include "r_workers.h"

#include <emmintrin.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t OPEN = 0x80000000u;

struct pool_s {
    std::vector<std::thread> threads;
    std::atomic<uint32_t>    wake{0};
    std::atomic<uint32_t>    gate{0};
    std::atomic<bool>        stop{false};
    // written only while the gate is closed and empty
    workerjob_t job = nullptr;
    void       *arg = nullptr;
    int         linger_us = 0;

    ~pool_s() { Stop(); }

    void Stop()
    {
        if (threads.empty())
            return;
        stop.store(true, std::memory_order_release);
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_all();
        for (std::thread &t : threads)
            t.join();
        threads.clear();
        stop.store(false, std::memory_order_relaxed);
    }

    bool Enter()
    {
        uint32_t g = gate.load(std::memory_order_relaxed);
        while (g & OPEN)
            if (gate.compare_exchange_weak(g, g + 1, std::memory_order_acquire, std::memory_order_relaxed))
                return true;
        return false;
    }

    // `seen`: the wake counter as it stood when the helper was started
    void Helper(int index, uint32_t seen)
    {
        int linger = 0;
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(linger);
            bool       slept = false;
            // a spinning helper gives way now and then, so on a loaded
            // machine it does not keep the frame's own thread waiting
            for (int i = 0; wake.load(std::memory_order_relaxed) == seen; i++) {
                _mm_pause();
                if ((i & 63) != 63)
                    continue;
                if (std::chrono::steady_clock::now() >= until) {
                    wake.wait(seen, std::memory_order_acquire);
                    slept = true;
                } else {
                    std::this_thread::yield();
                }
            }
            seen = wake.load(std::memory_order_acquire);
            // the caller wakes one sleeper and the first awake wakes the
            // rest, so the frame's thread pays for one wake-up, not one a
            // helper
            if (slept)
                wake.notify_all();
            if (stop.load(std::memory_order_acquire))
                return;
            linger = 0;
            if (Enter()) {
                linger = linger_us;
                job(arg, index);
                gate.fetch_sub(1, std::memory_order_release);
            }
        }
    }
};

pool_s pool;

}  // namespace

void R_SetWorkers(int count)
{
    pool.Stop();
    const uint32_t seen = pool.wake.load(std::memory_order_relaxed);
    for (int k = 1; k <= count; k++)
        pool.threads.emplace_back([k, seen] { pool.Helper(k, seen); });
}

int R_WorkerCount() { return int(pool.threads.size()); }

void R_OpenWork(workerjob_t job, void *arg, int linger_us)
{
    if (pool.threads.empty())
        return;
    pool.job = job;
    pool.arg = arg;
    pool.linger_us = linger_us;
    pool.gate.store(OPEN, std::memory_order_release);
    pool.wake.fetch_add(1, std::memory_order_release);
    pool.wake.notify_one();
}

void R_CloseWork()
{
    pool.gate.fetch_and(~OPEN, std::memory_order_acq_rel);
    for (int i = 0; pool.gate.load(std::memory_order_acquire) != 0; i++)
        i < 4000 ? _mm_pause() : std::this_thread::yield();
}

void R_RunWorkers(workerjob_t job, void *arg, int linger_us)
{
    R_OpenWork(job, arg, linger_us);
    job(arg, 0);
    R_CloseWork();
}
