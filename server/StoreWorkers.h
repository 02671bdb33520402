#pragma once
#include "server/Database.h"
#include "server/Records.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orbtangle::server {

// Runs store work off the network threads. Each worker owns one connection and takes whatever
// work has queued up (up to a batch) into one transaction: one commit, and on SQLite one disk
// sync, serves the whole batch, and each piece of work hears of its outcome only once the commit
// has returned. A failed batch is retried piece by piece, so one bad piece fails alone.
class StoreWorkers {
  public:
    using Connect = std::function<std::unique_ptr<Database>()>;
    using Work = std::function<void(Records&)>;
    using Done = std::function<void(bool stored)>;

    // Connects once at once (migrating the schema), so a wrong address fails here.
    StoreWorkers(Connect connect, int workers, std::size_t maxBatch);
    // Finishes the work queued so far, then closes every connection.
    ~StoreWorkers();
    StoreWorkers(const StoreWorkers&) = delete;
    StoreWorkers& operator=(const StoreWorkers&) = delete;

    void submit(Work work, Done done);

  private:
    struct Job {
        Work work;
        Done done;
    };
    struct Connection {
        std::unique_ptr<Database> db;
        std::unique_ptr<Records> records;
    };

    void serve(Connection connection);
    std::vector<Job> nextBatch();
    Connection connectNow();
    static bool runInOneTransaction(Connection& connection, const std::vector<Job*>& jobs);

    Connect connect;
    std::size_t maxBatch;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace orbtangle::server
