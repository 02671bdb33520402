#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

// Runs heavy work (decoding a downloaded image, writing a cache file) away from the frame loop,
// so one large file never stalls a frame. A job touches only the data it was given: no scene
// objects, no log. Its answer comes back as a Pending that the frame loop polls, usually from a
// routine. A backend without threads chooses InlineWork; everything else gets a worker thread.
class BackgroundWork {
  public:
    virtual ~BackgroundWork() = default;
    // Runs `job` later on another thread, or at once on this one; either way exactly once
    // unless the process ends first.
    virtual void run(std::function<void()> job) = 0;

    // The process's runner: a WorkerThread unless a backend installed another.
    static BackgroundWork& shared();
    // Null puts the worker thread back. An installed runner that is replaced goes with it (a
    // worker thread finishes its current job and drops the queued ones), so choose at start.
    static void use(std::unique_ptr<BackgroundWork> runner);
};

// One thread taking jobs in order: background work is rare and small, and jobs that touch the
// same file never overlap. Jobs still queued when it is destroyed are dropped.
class WorkerThread : public BackgroundWork {
  public:
    WorkerThread();
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void run(std::function<void()> job) override;

  private:
    struct Queue;
    std::unique_ptr<Queue> queue;
};

// For builds without threads: the job runs inside run(), on the frame loop.
class InlineWork : public BackgroundWork {
  public:
    void run(std::function<void()> job) override { job(); }
};

// The answer of one background job, read from the frame loop once ready().
template <typename T> class Pending {
  public:
    bool ready() const { return done.load(std::memory_order_acquire); }
    // Only once ready(); moves the answer out.
    T take() { return std::move(*value); }
    void fulfil(T answer) {
        value = std::move(answer);
        done.store(true, std::memory_order_release);
    }

  private:
    std::optional<T> value;
    std::atomic<bool> done{false};
};

// Runs `work` on the process's runner; its result arrives in the Pending.
template <typename Work> auto runInBackground(Work work) {
    using Result = decltype(work());
    auto pending = std::make_shared<Pending<Result>>();
    BackgroundWork::shared().run([pending, work = std::move(work)]() mutable { pending->fulfil(work()); });
    return pending;
}

} // namespace engine
