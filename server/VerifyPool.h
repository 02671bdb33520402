#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orbtangle::server {

// Threads of their own for playing replays again: a burst of ranked games takes neither the
// network's threads nor the store's, and a full queue is refused at once instead of growing.
class VerifyPool {
  public:
    using Task = std::function<void()>;

    VerifyPool(int threads, std::size_t maxQueued);
    // Finishes what was queued, then stops.
    ~VerifyPool();
    VerifyPool(const VerifyPool&) = delete;
    VerifyPool& operator=(const VerifyPool&) = delete;

    // False, running nothing, when `maxQueued` tasks are already waiting.
    bool tryRun(Task task);

  private:
    void serve();

    std::size_t maxQueued;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Task> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace orbtangle::server
