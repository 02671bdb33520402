/*
 * Runs store jobs on background threads, with writes and reads kept apart by their own queue, lock
 * and threads. A write goes from submit through nextBatch into runInOneTransaction; if the shared
 * transaction fails, serve runs the jobs again one at a time and reports each result. A read goes
 * through nextRead into runRead and gets a single attempt. Done callbacks run on these threads,
 * with no queue lock held, once the outcome is known. A failure empties the thread's Connection,
 * and the next job or batch opens a new one.
 */
#include "server/StoreWorkers.h"

#include <algorithm>
#include <chrono>

namespace orbtangle::server {

StoreWorkers::StoreWorkers(Connect c, int workers, std::size_t batch, int readerCount,
                           CommitObserver observer)
    : connect(std::move(c)), maxBatch(batch), committed(std::move(observer)) {
    // Connecting on the caller's thread, before any worker exists, lets a failure leave the
    // constructor as an exception with no thread left to join.
    Connection first = connectNow();
    threads.emplace_back([this, first = std::move(first)]() mutable { serve(std::move(first)); });
    // Counts from 1 because the worker above is the first: 4 workers add three here, and 0 or 1
    // leaves just that one. These start with an empty Connection and connect at their first batch.
    for (int i = 1; i < workers; ++i) {
        threads.emplace_back([this] { serve(Connection{}); });
    }
    for (int i = 0; i < readerCount; ++i) {
        readers.emplace_back([this] { serveReads(); });
    }
}

StoreWorkers::~StoreWorkers() {
    {
        std::lock_guard guard(readLock);
        // Set under the lock, so a reader that has just found nothing to do cannot fall asleep
        // between this change and the notify.
        readersStopping = true;
    }
    readWake.notify_all();
    for (std::thread& thread : readers) {
        thread.join();
    }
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

void StoreWorkers::read(Work work, Done done) {
    {
        std::lock_guard guard(readLock);
        reads.push_back({std::move(work), std::move(done), {}});
    }
    readWake.notify_one();
}

StoreWorkers::Connection StoreWorkers::connectNow() {
    Connection connection;
    connection.db = connect();
    Records::migrate(*connection.db);
    // This mode goes with the writeRankChanges call that runInOneTransaction makes just before its
    // commit.
    connection.records = std::make_unique<Records>(*connection.db, RankWrites::BeforeCommit);
    return connection;
}

// The first writer has migrated the schema before any reader starts.
StoreWorkers::Connection StoreWorkers::connectForReading() {
    Connection connection;
    connection.db = connect();
    connection.records = std::make_unique<Records>(*connection.db);
    return connection;
}

std::vector<StoreWorkers::Job> StoreWorkers::nextBatch() {
    std::unique_lock guard(lock);
    // Once stopping is set the wait no longer blocks, so workers keep draining the queue, and an
    // empty batch is what tells serve to end. For that reason maxBatch must be at least 1.
    wake.wait(guard, [this] { return stopping || !queue.empty(); });
    std::vector<Job> batch;
    while (!queue.empty() && batch.size() < maxBatch) {
        batch.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    guard.unlock();
    // Sorted after unlocking, so submitters don't wait for it. Stability keeps jobs of one row in
    // the order they were taken: rows b, a, b become a, b, b with the earlier b still first.
    std::stable_sort(batch.begin(), batch.end(), [](const Job& a, const Job& b) { return a.row < b.row; });
    return batch;
}

// Returns true once the commit is through; an exception from a job, the rank changes or the commit
// undoes the whole list. It leaves the done callbacks to serve, which may run the same jobs again,
// so a job's work must bear being called twice.
bool StoreWorkers::runInOneTransaction(Connection& connection, const std::vector<Job*>& jobs) {
    try {
        const auto start = std::chrono::steady_clock::now();
        connection.db->begin();
        for (Job* job : jobs) {
            job->work(*connection.records);
        }
        connection.records->writeRankChanges();
        connection.db->commit();
        failures.ended();
        if (committed) {
            committed(jobs.size(),
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return true;
    } catch (const std::exception& error) {
        failures.occurred({{"why", error.what()}, {"batch", std::to_string(jobs.size())}});
        // The same Records serves the next transaction, so what it gathered for the failed one
        // must not be carried over.
        connection.records->dropRankChanges();
        try {
            connection.db->rollback();
        } catch (const std::exception&) {
            // A connection that cannot even roll back is replaced below.
        }
        return false;
    }
}

std::optional<StoreWorkers::Job> StoreWorkers::nextRead() {
    std::unique_lock guard(readLock);
    readWake.wait(guard, [this] { return readersStopping || !reads.empty(); });
    if (reads.empty()) {
        return std::nullopt;
    }
    Job job = std::move(reads.front());
    reads.pop_front();
    return job;
}

bool StoreWorkers::runRead(Connection& connection, Job& job) {
    try {
        // Connecting inside the try turns a failed connection into a failed read, so its caller
        // still hears false.
        if (!connection.db) {
            connection = connectForReading();
        }
        connection.db->beginRead();
        job.work(*connection.records);
        connection.db->commit();
        readFailures.ended();
        return true;
    } catch (const std::exception& error) {
        readFailures.occurred({{"why", error.what()}});
        // A lost database leaves a connection that only fails; the next read connects afresh.
        connection = Connection{};
        return false;
    }
}

void StoreWorkers::serveReads() {
    Connection connection;
    while (std::optional<Job> job = nextRead()) {
        job->done(runRead(connection, *job));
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
                    // These jobs have already left the queue, so this is the last chance to answer
                    // them.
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
            // If the second of three jobs throws, the shared transaction stores none of them; here
            // the first and third are stored and the second alone reports false. A batch of one
            // gets a second attempt too.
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
