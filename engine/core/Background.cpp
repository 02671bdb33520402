/*
 * Feeds jobs to a single thread through a queue guarded by one mutex. run() pushes a job and wakes
 * the thread, work() pops and runs it, and the destructor raises the stop flag, wakes the thread
 * and joins it. shared() prefers an installed runner and falls back to the worker thread.
 */
#include "engine/core/Background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

struct WorkerThread::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;

    void work() {
        std::unique_lock lock(mutex);
        while (true) {
            // The condition is tested under the lock before sleeping, so a job pushed before the
            // thread first gets here is not missed.
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;
            }
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // The lock is released while the job runs, so run() never waits for a job to finish
            // and a job may itself queue another.
            lock.unlock();
            job();
            lock.lock();
        }
    }
};

WorkerThread::WorkerThread() : queue(std::make_unique<Queue>()) {
    // The thread holds a plain pointer to the queue, which stays valid because the destructor
    // joins the thread before the queue is freed.
    queue->thread = std::thread([q = queue.get()] { q->work(); });
}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(queue->mutex);
        queue->stopping = true;
    }
    queue->wake.notify_one();
    queue->thread.join();
}

void WorkerThread::run(std::function<void()> job) {
    {
        std::lock_guard lock(queue->mutex);
        queue->jobs.push_back(std::move(job));
    }
    queue->wake.notify_one();
}

namespace {

std::unique_ptr<BackgroundWork>& installed() {
    static std::unique_ptr<BackgroundWork> runner;
    return runner;
}

// Started on first use, so a run that never needs it has no extra thread.
BackgroundWork& workerThread() {
    static WorkerThread worker;
    return worker;
}

} // namespace

BackgroundWork& BackgroundWork::shared() {
    auto& runner = installed();
    return runner ? *runner : workerThread();
}

void BackgroundWork::use(std::unique_ptr<BackgroundWork> runner) {
    installed() = std::move(runner);
}

} // namespace engine
