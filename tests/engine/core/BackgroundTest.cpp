/*
 * Checks that background jobs run one after another on another thread, and that the inline worker
 * runs them inside the call instead. Each job hands back the id of the thread it ran on, which the
 * tests compare with their own.
 */
#include "engine/core/Background.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

template <typename T> bool waitFor(const Pending<T>& pending) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pending.ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a job finishing right at the deadline still counts.
    return pending.ready();
}

TEST(BackgroundTest, TheWorkerRunsJobsInOrderAwayFromTheCaller) {
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::shared_ptr<Pending<std::thread::id>>> answers;
    for (int i = 0; i < 5; ++i) {
        answers.push_back(runInBackground([&order, i] {
            order.push_back(i);
            return std::this_thread::get_id();
        }));
    }
    for (const auto& answer : answers) {
        ASSERT_TRUE(waitFor(*answer));
        EXPECT_NE(answer->take(), caller);
    }
    // The worker fills this vector without a lock, so it is read only after every answer was
    // ready.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A build without threads runs the job inside the call, on the frame loop.
TEST(BackgroundTest, InlineWorkAnswersAtOnceOnTheCallersThread) {
    BackgroundWork::use(std::make_unique<InlineWork>());
    auto answer = runInBackground([] { return std::this_thread::get_id(); });
    const bool readyAtOnce = answer->ready();
    // Taken out before the assertions, because a failed ASSERT returns at once and would leave the
    // inline worker in place for later tests.
    BackgroundWork::use(nullptr);

    ASSERT_TRUE(readyAtOnce);
    EXPECT_EQ(answer->take(), std::this_thread::get_id());
}

} // namespace
} // namespace engine
