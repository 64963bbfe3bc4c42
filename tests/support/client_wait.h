// The wait a client test makes for a level it has started: frames, bounded
// in number, until the client is active and has prepared the level's
// refresh, so that what the test then checks is drawn and played. A wait
// that runs out fails with what was still missing.
#pragma once

#include "client/client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nvtest {

// What one wait asks beyond an active client with its refresh prepared.
struct play_wait_s {
    int limit = 100;  // frames at the most
    // A further condition of the test's, named by `what` in the failure.
    std::function<bool()> also;
    const char           *what = "the test's condition";
    // Called at every look, before the conditions are asked: a test that
    // keeps watch on the frames of the wait.
    std::function<void()> watch;
};

// Whether the client plays the level: active, with its refresh prepared.
// The message says which of the two holds.
inline ::testing::AssertionResult ClientPlays()
{
    const bool                 active = cls.state == ca_active, prepared = cl.refresh_prepared;
    ::testing::AssertionResult plays = active && prepared ? ::testing::AssertionSuccess()
                                                          : ::testing::AssertionFailure();
    return plays << "an active client (" << (active ? "yes" : "no, state " + std::to_string(cls.state))
                 << ") with the level's refresh prepared (" << (prepared ? "yes" : "no") << ")";
}

// Runs `frame` until the client plays the level and `wait.also` holds, at
// most `wait.limit` times.
inline ::testing::AssertionResult RunUntilPlaying(const std::function<void()> &frame, const play_wait_s &wait = {})
{
    auto look = [&] {
        if (wait.watch)
            wait.watch();
        const bool also = !wait.also || wait.also();
        return ClientPlays() && also;
    };
    for (int i = 0; i < wait.limit && !look(); i++)
        frame();
    if (look())
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failed = ::testing::AssertionFailure();
    failed << "waited " << wait.limit << " frames for " << ClientPlays().message();
    if (wait.also)
        failed << " and " << wait.what << " (" << (wait.also() ? "yes" : "no") << ")";
    return failed;
}

}  // namespace nvtest
