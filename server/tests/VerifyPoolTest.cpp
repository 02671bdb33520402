/*
 * Checks a bounded worker pool: with its one worker held busy and both queue places taken, a
 * further job is refused, yet destroying the pool still runs the queued ones.
 */
#include "server/VerifyPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace servertest {
namespace {

using orbtangle::server::VerifyPool;

TEST(VerifyPoolTest, AFullQueueRefusesAtOnceAndWhatWasQueuedStillRuns) {
    std::promise<void> release;
    std::promise<void> started;
    std::atomic<int> ran{0};
    {
        VerifyPool pool(1, 2);
        ASSERT_TRUE(pool.tryRun([&, hold = release.get_future().share()] {
            started.set_value();
            hold.wait();
            ++ran;
        }));
        // Once the first job is running, both queue places are free for the next two.
        started.get_future().wait();
        EXPECT_TRUE(pool.tryRun([&] { ++ran; }));
        EXPECT_TRUE(pool.tryRun([&] { ++ran; }));
        EXPECT_FALSE(pool.tryRun([&] { ran += 100; }));
        release.set_value();
    }
    EXPECT_EQ(ran.load(), 3);
}

} // namespace
} // namespace servertest
