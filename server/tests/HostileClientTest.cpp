// Clients that attack the HTTP layer itself. Whatever each one does, the server lives on, its
// memory stays near where it was, and a client from another address is served beside it.
#include "server/tests/ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace servertest {
namespace {

// A connection through plain sockets, to send what no HTTP client library would.
class RawConnection {
  public:
    RawConnection(int port, const std::string& from = "127.0.0.1") : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval fiveSeconds{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &fiveSeconds, sizeof fiveSeconds);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &fiveSeconds, sizeof fiveSeconds);
        sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in server{.sin_family = AF_INET,
                           .sin_port = htons(static_cast<std::uint16_t>(port)),
                           .sin_addr = {},
                           .sin_zero = {}};
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
                    ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() { ::close(fd); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes) {
        for (std::size_t sent = 0; connected && sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return connected;
    }
    // Sends `first`, then `block` again and again, until the server stops taking them or
    // `total` bytes have gone; the bytes sent.
    std::size_t flood(const std::string& first, const std::string& block, std::size_t total) {
        std::size_t sent = send(first) ? first.size() : 0;
        while (sent > 0 && sent < total && send(block)) {
            sent += block.size();
        }
        return sent;
    }
    // The status of the next answer; 0 when the connection closes first.
    int status() {
        std::string head;
        char c = 0;
        while (head.find("\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) {
            head += c;
        }
        return head.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(head.substr(9, 3)) : 0;
    }

  private:
    int fd;
    bool connected = false;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizers = true;
#else
constexpr bool UnderSanitizers = false;
#endif

const std::string ChunkedPost =
    "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "Transfer-Encoding: chunked\r\n\r\n";
const std::string Health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
// Well past any bound of the server's memory, small enough to send in a moment.
constexpr std::size_t FloodBytes = 64u << 20;
constexpr std::size_t MemoryGrowthBoundKiB = 32u << 10;

void expectStatus(RawConnection& connection, int status) {
    EXPECT_EQ(connection.status(), status);
}

struct HostileCase {
    std::string label;
    int openFiles; // 0: the usual limit
    std::function<void(ServerProcess& server)> attack;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.label;
}

std::vector<HostileCase> hostileCases() {
    return {
        {"LongTrailerField", 0,
         [](ServerProcess& server) {
             // Beast throws for a field over 64 KiB; that once ended the whole server.
             RawConnection attacker(server.port());
             attacker.send(ChunkedPost + "1\r\na\r\n0\r\nX-Long: " + std::string(70000, 'v') + "\r\n\r\n");
             expectStatus(attacker, 431);
         }},
        {"EndlessChunkExtensions", 0,
         [](ServerProcess& server) {
             RawConnection attacker(server.port());
             EXPECT_LT(attacker.flood(ChunkedPost + "1", std::string(4096, ';') + "a=b", FloodBytes),
                       FloodBytes);
             expectStatus(attacker, 431);
         }},
        {"ShortChunkExtension", 0,
         [](ServerProcess& server) {
             RawConnection attacker(server.port());
             attacker.send(ChunkedPost + "1;name=value\r\na\r\n0\r\n\r\n");
             expectStatus(attacker, 400);
         }},
        {"ManySmallTrailerFields", 0,
         [](ServerProcess& server) {
             RawConnection attacker(server.port());
             std::string fields;
             for (int i = 0; i < 512; ++i) {
                 fields += "X-T: v\r\n";
             }
             EXPECT_LT(attacker.flood(ChunkedPost + "1\r\na\r\n0\r\n", fields, FloodBytes), FloodBytes);
             expectStatus(attacker, 431);
         }},
        {"TrickleAfterTooLarge", 0,
         [](ServerProcess& server) {
             RawConnection attacker(server.port());
             attacker.send("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" +
                           std::string(20000, 'a'));
             expectStatus(attacker, 413);
             // A byte every 100 ms, each once restarting a timer: dropped within a second or
             // two now (sends fail once the server has closed), well before fifty bytes.
             int trickled = 0;
             while (trickled < 50 && attacker.send("a")) {
                 ++trickled;
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
             }
             EXPECT_LT(trickled, 50);
         }},
        {"OutOfFileDescriptors", 64,
         [](ServerProcess& server) {
             std::vector<std::unique_ptr<RawConnection>> held;
             for (int i = 0; i < 100; ++i) {
                 held.push_back(std::make_unique<RawConnection>(server.port()));
             }
             ASSERT_TRUE(server.waitForLog("event=accept_failed", std::chrono::seconds(5))) << server.log();
             // While the shortage lasts, the open connections are served and it is logged once.
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             held.front()->send(Health);
             expectStatus(*held.front(), 200);
             EXPECT_EQ(server.countInLog("event=accept_failed "), 1u) << server.log();
             held.clear();
             EXPECT_TRUE(server.waitForLog("event=accept_failed_ended", std::chrono::seconds(5)))
                 << server.log();
         }},
        {"OneAddressOpensAThousandConnections", 0,
         [](ServerProcess& server) {
             std::vector<std::unique_ptr<RawConnection>> held;
             for (int i = 0; i < 1024; ++i) {
                 held.push_back(std::make_unique<RawConnection>(server.port()));
             }
             ASSERT_TRUE(
                 server.waitForLog("too many connections from this address", std::chrono::seconds(5)));
             RawConnection other(server.port(), "127.0.0.2");
             other.send(Health);
             expectStatus(other, 200);
             EXPECT_EQ(server.countInLog("event=connection_refused"), 1u);
         }},
    };
}

class HostileClientTest : public ServerTestBase, public ::testing::WithParamInterface<HostileCase> {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(Backend::Sqlite); }
};

TEST_P(HostileClientTest, TheServerLivesOnInBoundedMemoryAndServesOthers) {
    const HostileCase& c = GetParam();
    if (c.openFiles > 0 && UnderSanitizers) {
        GTEST_SKIP() << "UndefinedBehaviorSanitizer opens a pipe to check a virtual call's object when its "
                        "cache misses; with no descriptor left that fails, and it aborts on a valid object";
    }
    start({}, c.openFiles);
    const std::size_t before = server->peakMemoryKiB();

    c.attack(*server);

    EXPECT_LT(server->peakMemoryKiB() - before, MemoryGrowthBoundKiB);
    RawConnection other(port(), "127.0.0.2");
    other.send(Health);
    expectStatus(other, 200);
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileClientTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& param) { return param.param.label; });

// The connections served of eight opened from `from`, each asking once.
int servedOfEight(int port, const std::string& from) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<RawConnection>(port, from));
    }
    int served = 0;
    for (auto& connection : held) {
        served += connection->send(Health) && connection->status() == 200 ? 1 : 0;
    }
    return served;
}

class ProxyConnectionsTest : public ServerTestBase {
  protected:
    void SetUp() override { SERVERTEST_USE_STORE(Backend::Sqlite); }
};

// A front server's connections carry many players: the per-address cap is for everyone else.
TEST_F(ProxyConnectionsTest, OnlyATrustedProxyMayHoldMoreThanTheCap) {
    start({"--max-connections-per-address", "4", "--trusted-proxies", "127.0.0.1"});
    EXPECT_EQ(servedOfEight(port(), "127.0.0.1"), 8);
    EXPECT_EQ(servedOfEight(port(), "127.0.0.2"), 4);
}

} // namespace
} // namespace servertest
