#pragma once
#include "server/Database.h"
#include "server/Records.h"
#include "server/ServerLog.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orbtangle::server {

// Runs store work off the network threads. Each worker owns one connection and takes whatever
// work has queued up (up to a batch) into one transaction: one commit, and on SQLite one disk
// sync, serves the whole batch, and each piece of work hears of its outcome only once the commit
// has returned. A failed batch is retried piece by piece, so one bad piece fails alone.
// A batch runs its pieces in the order of the rows they write, so two batches on two connections
// (of this process or another) take their row locks in the same order and never deadlock.
// Reads run on readers of their own, each with its own connection and one read-only transaction
// a read, so they never wait for a write batch (nor a write batch for them).
class StoreWorkers {
  public:
    using Connect = std::function<std::unique_ptr<Database>()>;
    using Work = std::function<void(Records&)>;
    using Done = std::function<void(bool stored)>;
    // Told of each committed batch: its pieces and the seconds from begin to commit.
    using CommitObserver = std::function<void(std::size_t pieces, double seconds)>;

    // Connects once at once (migrating the schema), so a wrong address fails here.
    StoreWorkers(Connect connect, int workers, std::size_t maxBatch, int readers,
                 CommitObserver committed = {});
    // Finishes the work queued so far, then closes every connection.
    ~StoreWorkers();
    StoreWorkers(const StoreWorkers&) = delete;
    StoreWorkers& operator=(const StoreWorkers&) = delete;

    // `row` names the row the work writes (empty for a read); pieces of one row keep their order.
    void submit(Work work, Done done, std::string row = {});
    // Work that only reads; it sees every write whose reply has been sent.
    void read(Work work, Done done);

  private:
    struct Job {
        Work work;
        Done done;
        std::string row;
    };
    struct Connection {
        std::unique_ptr<Database> db;
        std::unique_ptr<Records> records;
    };

    void serve(Connection connection);
    void serveReads();
    std::vector<Job> nextBatch();
    std::optional<Job> nextRead();
    Connection connectNow();
    Connection connectForReading();
    bool runInOneTransaction(Connection& connection, const std::vector<Job*>& jobs);
    bool runRead(Connection& connection, Job& job);

    Connect connect;
    std::size_t maxBatch;
    CommitObserver committed;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::mutex readLock;
    std::condition_variable readWake;
    std::deque<Job> reads;
    bool readersStopping = false;
    bool stopping = false;
    // A full disk or a lost database fails every request: logged once an episode, with a count.
    EpisodeLog failures{"error", "store_failed"};
    EpisodeLog unreachable{"error", "store_unreachable"};
    EpisodeLog readFailures{"error", "store_read_failed"};
    std::vector<std::thread> threads;
    std::vector<std::thread> readers;
};

} // namespace orbtangle::server
