/*
 * Checks that what the server acknowledged is still there after a stop, after lost database
 * connections and with two server processes on one store. Each test sends uploads while noting
 * which ones were answered with success, and most then read the best score back through bestOf and
 * compare. The clients run on threads of their own, so they share only atomics or separate vector
 * elements, and results are compared after they have been joined.
 */
#include "server/tests/ServerFixture.h"

#include <atomic>
#include <csignal>
#include <random>

namespace servertest {
namespace {

// Gives -1 when the reply holds no score. That is below any score uploaded here, so a lost record
// cannot pass for a stored one.
int bestOf(int port, const std::string& phoneId) {
    const auto reply = postForm(port, formOf(progressFields(phoneId))).json();
    return reply.contains("score") ? std::stoi(reply["score"].get<std::string>()) : -1;
}

// A few devices send hundreds of uploads as fast as they can, so both rate options are set to 0.
const std::vector<std::string> Unlimited{"--device-rate", "0", "--ip-rate", "0"};

// One way to stop the server and the status expected from it: 128 plus the signal number when the
// signal kills it (137 for SIGKILL), 0 when it handles the signal and exits by itself.
struct StopCase {
    std::string label;
    int signal;
    int exitStatus;
};

// GoogleTest finds this by argument-dependent lookup and shows the label instead of the raw bytes.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.label;
}

class StopTest : public ServerTestBase, public ::testing::WithParamInterface<std::tuple<Backend, StopCase>> {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(std::get<0>(GetParam())); }
};

TEST_P(StopTest, EveryUploadTheServerAcknowledgedIsStoredAfterItStops) {
    const StopCase stop = std::get<1>(GetParam());
    start(Unlimited);
    const int serving = port();
    constexpr int Devices = 8;
    std::vector<int> acknowledged(Devices, 0);
    std::atomic<int> total{0};
    std::atomic<bool> over{false};
    // Lets the wait below end if all clients give up early; with the total alone, a server that
    // failed before 300 uploads would keep the test waiting forever.
    std::atomic<int> running{Devices};
    std::vector<std::thread> clients;
    for (int d = 0; d < Devices; ++d) {
        clients.emplace_back([&, d] {
            for (int score = 1; !over; ++score) {
                const auto reply =
                    postForm(serving, formOf(uploadFields("crash-" + std::to_string(d), score))).json();
                // value() throws on JSON that is not an object, and an exception leaving a thread
                // would end the whole test program, so the type is checked first.
                if (!reply.is_object() || reply.value("state", "") != "success") {
                    break; // the server is gone
                }
                // Each client writes only its own element, so the vector needs no lock.
                acknowledged[static_cast<std::size_t>(d)] = score;
                ++total;
            }
            --running;
        });
    }
    while (total < 300 && running > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(total.load(), 300) << server->log();
    // The clients are still uploading at this moment, so the signal can land in the middle of a
    // batch.
    EXPECT_EQ(server->stop(stop.signal), stop.exitStatus);
    over = true;
    for (auto& client : clients) {
        client.join();
    }
    // SIGKILL cannot be caught, so only a terminated server gets to log its end.
    if (stop.signal == SIGTERM) {
        EXPECT_NE(server->log().find("event=stopped"), std::string::npos) << server->log();
    }

    start();
    for (int d = 0; d < Devices; ++d) {
        SCOPED_TRACE(d);
        // At least, not equal: an upload may have been committed while its reply was lost in the
        // stop.
        EXPECT_GE(bestOf(port(), "crash-" + std::to_string(d)), acknowledged[static_cast<std::size_t>(d)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Values(StopCase{"Killed", SIGKILL, 128 + SIGKILL},
                                                              StopCase{"Terminated", SIGTERM, 0})),
                         [](const auto& param) {
                             // BackendName expects the info of a plain Backend, so the first half
                             // of the tuple is wrapped in one. Adding the label keeps the four
                             // test names distinct, as GoogleTest requires.
                             return BackendName{}(
                                        ::testing::TestParamInfo<Backend>(std::get<0>(param.param), 0)) +
                                    std::get<1>(param.param).label;
                         });

class PostgresReconnectTest : public ServerTestBase {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(Backend::Postgres); }
};

TEST_F(PostgresReconnectTest, AfterTheDatabaseDropsItsConnectionsUploadsAreStoredAgain) {
    start(Unlimited);
    ASSERT_EQ(postForm(port(), formOf(uploadFields("reconnect", 10))).json().value("state", ""), "success");
    // At least one dropped connection shows that the server really had one to lose.
    ASSERT_GE(store->dropOtherConnections(), 1);

    // The requests that meet a dropped connection fail, and say so; then the server is back.
    int acknowledged = 10, inARow = 0;
    // Five successes in a row count as recovered. If 11 and 12 fail and 13 to 17 are stored, the
    // loop ends with acknowledged at 17; a failure in between starts the count again.
    for (int score = 11; score < 60 && inARow < 5; ++score) {
        const auto reply = postForm(port(), formOf(uploadFields("reconnect", score))).json();
        const bool stored = reply.value("state", "") == "success";
        EXPECT_TRUE(stored || reply.value("state", "") == "error") << reply.dump();
        acknowledged = stored ? score : acknowledged;
        inARow = stored ? inARow + 1 : 0;
    }
    EXPECT_EQ(inARow, 5) << server->log();
    EXPECT_EQ(bestOf(port(), "reconnect"), acknowledged);
}

class SharedStoreTest : public ServerTest {};

TEST_P(SharedStoreTest, TwoServerProcessesOnOneStoreNeverLowerABestScore) {
    start(Unlimited);
    ServerProcess other(*store, Unlimited);
    std::atomic<int> highest{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; ++c) {
        clients.emplace_back([&, c] {
            const int target = c % 2 == 0 ? port() : other.port();
            // Seeding with the client's number gives each client its own sequence, repeated in
            // every run.
            std::mt19937 random(static_cast<unsigned>(c));
            for (int i = 0; i < 40; ++i) {
                const int score = std::uniform_int_distribution<int>(1, 1000000)(random);
                if (postForm(target, formOf(uploadFields("shared", score))).json().value("state", "") !=
                    "success") {
                    ++failed;
                    continue;
                }
                int seen = highest.load();
                // A failed exchange reloads seen, so the loop ends when this score is in or a
                // higher one is. With 500 seen and 700 to store, a rival's 900 makes seen 900 and
                // ends it.
                while (score > seen && !highest.compare_exchange_weak(seen, score)) {
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(bestOf(port(), "shared"), highest.load());
    EXPECT_EQ(bestOf(other.port(), "shared"), highest.load());
}

TEST_P(SharedStoreTest, BatchesOfTwoProcessesWritingTheSameDevicesNeverDeadlock) {
    start(Unlimited);
    ServerProcess other(*store, Unlimited);
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    // Twelve clients per process choose among the same twelve devices, so batches of the two
    // processes keep meeting on the same rows.
    for (int c = 0; c < 24; ++c) {
        clients.emplace_back([&, c] {
            const int target = c % 2 == 0 ? port() : other.port();
            std::mt19937 random(static_cast<unsigned>(c));
            for (int score = 1; score <= 100; ++score) {
                const std::string device = "busy-" + std::to_string(random() % 12);
                failed += postForm(target, formOf(uploadFields(device, score))).json().value("state", "") !=
                          "success";
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(failed.load(), 0);
    // The one-by-one retry after a failed batch could hide a deadlock from the clients, so the
    // logs, which record why a batch failed, are searched as well.
    for (const ServerProcess* process : {server.get(), &other}) {
        EXPECT_EQ(process->log().find("deadlock"), std::string::npos) << process->log();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName{});

} // namespace
} // namespace servertest
