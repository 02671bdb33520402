#pragma once
#include "server/Database.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

enum class Backend { Sqlite, Postgres };

// The PostgreSQL server the tests use: the URL in ORBTANGLE_TEST_POSTGRES_URL (CI starts one).
std::string postgresUrl();
// Skips the current test, saying why, when no PostgreSQL server was given.
bool skipWithoutPostgres(Backend backend);

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "Sqlite" : "Postgres");
}

struct BackendName {
    std::string operator()(const ::testing::TestParamInfo<Backend>& info) const {
        return ::testing::PrintToString(info.param);
    }
};

// An empty database for one test: an SQLite file in a fresh folder, or a schema of its own on
// the PostgreSQL server, dropped afterwards.
class TestStore {
  public:
    explicit TestStore(Backend backend);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // The server's --db value.
    const std::string& url() const { return dbUrl; }
    const std::filesystem::path& folder() const { return temp.path(); }
    std::unique_ptr<orbtangle::server::Database> open() const;
    // PostgreSQL only: ends every other connection to this store, as a restarted database does;
    // the number ended.
    int dropOtherConnections() const;
    // Every stored row, as text, to compare before and after.
    std::string snapshot() const;

  private:
    Backend backend;
    testsupport::ScratchFolder temp;
    std::string schema;
    std::string dbUrl;
};

// The real program on a free port of 127.0.0.1, ready once it has said where it listens;
// `openFiles` (when not 0) lowers its limit of open file descriptors.
class ServerProcess {
  public:
    ServerProcess(const TestStore& store, std::vector<std::string> extra = {}, int openFiles = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return listening; }
    std::string url(const std::string& target = "/") const;
    // Sends the signal and waits for the exit; the exit status, or 128 + signal when killed.
    int stop(int signal);
    std::string log() const;
    // True once the log holds `text`: the log is read as the server writes it, so a line it has
    // just written may still be on its way.
    bool waitForLog(const std::string& text, std::chrono::milliseconds within) const;
    // How many times the log holds `text` so far.
    std::size_t countInLog(const std::string& text) const;
    // The process's peak resident memory so far (VmHWM), in KiB.
    std::size_t peakMemoryKiB() const;

  private:
    void readLog(int fd);

    int pid = -1;
    int listening = 0;
    std::thread reader;
    mutable std::mutex lock;
    mutable std::condition_variable heard;
    std::string output;
    bool closed = false;
};

struct HttpAnswer {
    int status = 0; // 0: no answer (connection closed or refused)
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    nlohmann::json json() const;
    std::string header(const std::string& name) const;
};

// One request on a fresh connection, through Boost.Beast's client.
HttpAnswer request(int port, const std::string& method, const std::string& target,
                   const std::string& body = "",
                   const std::string& contentType = "application/x-www-form-urlencoded",
                   const std::vector<std::pair<std::string, std::string>>& headers = {});
HttpAnswer postForm(int port, const std::string& body);

// Form text from fields in order, percent-encoded.
std::string formOf(const std::vector<std::pair<std::string, std::string>>& fields);
std::vector<std::pair<std::string, std::string>> progressFields(const std::string& phoneId,
                                                                const std::string& name = "Ann");
std::vector<std::pair<std::string, std::string>> uploadFields(const std::string& phoneId, int score,
                                                              int gems = 0, const std::string& name = "Ann");

} // namespace servertest
