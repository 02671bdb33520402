/*
 * Feeds tasks from a bounded queue to a fixed set of threads, refusing new ones when the queue is
 * full and draining it before the destructor returns.
 */
#include "server/VerifyPool.h"

namespace orbtangle::server {

VerifyPool::VerifyPool(int threadCount, std::size_t queued) : maxQueued(queued) {
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([this] { serve(); });
    }
}

VerifyPool::~VerifyPool() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

bool VerifyPool::tryRun(Task task) {
    {
        std::lock_guard guard(lock);
        // Counts waiting tasks only: with 2 threads and a limit of 8, ten can be in hand.
        if (queue.size() >= maxQueued) {
            return false;
        }
        queue.push_back(std::move(task));
    }
    wake.notify_one();
    return true;
}

void VerifyPool::serve() {
    for (;;) {
        std::unique_lock guard(lock);
        wake.wait(guard, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            return;
        }
        Task task = std::move(queue.front());
        queue.pop_front();
        // Released before the task runs, or the threads would take turns and tryRun would block.
        guard.unlock();
        task();
    }
}

} // namespace orbtangle::server
