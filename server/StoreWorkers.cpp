#include "server/StoreWorkers.h"

#include <algorithm>
#include <chrono>

namespace orbtangle::server {

StoreWorkers::StoreWorkers(Connect c, int workers, std::size_t batch, CommitObserver observer)
    : connect(std::move(c)), maxBatch(batch), committed(std::move(observer)) {
    Connection first = connectNow();
    threads.emplace_back([this, first = std::move(first)]() mutable { serve(std::move(first)); });
    for (int i = 1; i < workers; ++i) {
        threads.emplace_back([this] { serve(Connection{}); });
    }
}

StoreWorkers::~StoreWorkers() {
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void StoreWorkers::submit(Work work, Done done, std::string row) {
    {
        std::lock_guard guard(lock);
        queue.push_back({std::move(work), std::move(done), std::move(row)});
    }
    wake.notify_one();
}

StoreWorkers::Connection StoreWorkers::connectNow() {
    Connection connection;
    connection.db = connect();
    Records::migrate(*connection.db);
    connection.records = std::make_unique<Records>(*connection.db);
    return connection;
}

std::vector<StoreWorkers::Job> StoreWorkers::nextBatch() {
    std::unique_lock guard(lock);
    wake.wait(guard, [this] { return stopping || !queue.empty(); });
    std::vector<Job> batch;
    while (!queue.empty() && batch.size() < maxBatch) {
        batch.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    guard.unlock();
    std::stable_sort(batch.begin(), batch.end(), [](const Job& a, const Job& b) { return a.row < b.row; });
    return batch;
}

bool StoreWorkers::runInOneTransaction(Connection& connection, const std::vector<Job*>& jobs) {
    try {
        const auto start = std::chrono::steady_clock::now();
        connection.db->begin();
        for (Job* job : jobs) {
            job->work(*connection.records);
        }
        connection.db->commit();
        failures.ended();
        if (committed) {
            committed(jobs.size(),
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return true;
    } catch (const std::exception& error) {
        failures.occurred({{"why", error.what()}, {"batch", std::to_string(jobs.size())}});
        try {
            connection.db->rollback();
        } catch (const std::exception&) {
            // A connection that cannot even roll back is replaced below.
        }
        return false;
    }
}

void StoreWorkers::serve(Connection connection) {
    for (;;) {
        std::vector<Job> batch = nextBatch();
        if (batch.empty()) {
            return; // stopping, and nothing left
        }
        if (!connection.db) {
            try {
                connection = connectNow();
                unreachable.ended();
            } catch (const std::exception& error) {
                unreachable.occurred({{"why", error.what()}});
                for (Job& job : batch) {
                    job.done(false);
                }
                // Without a connection every request would fail at once; pause before the next try.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
        }
        std::vector<Job*> all;
        for (Job& job : batch) {
            all.push_back(&job);
        }
        if (runInOneTransaction(connection, all)) {
            for (Job& job : batch) {
                job.done(true);
            }
            continue;
        }
        bool anyFailed = false;
        for (Job& job : batch) {
            const bool stored = runInOneTransaction(connection, {&job});
            anyFailed = anyFailed || !stored;
            job.done(stored);
        }
        if (anyFailed) {
            // The connection may be the cause (a restarted database); the next batch reconnects.
            connection = Connection{};
        }
    }
}

} // namespace orbtangle::server
