#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine::iotest {

struct ReceivedRequest {
    std::string method;
    std::string target;
    std::string contentType;
    std::string body{};
};

struct CannedReply {
    int status = 200;
    std::string body{};
    // Without a length the body ends when the connection closes.
    bool announceLength = true;
    // False: keep the connection open and never say a word.
    bool answer = true;
    std::vector<std::pair<std::string, std::string>> headers{};
};

// A real HTTP/1.1 server on 127.0.0.1 at a free port, serving one request per connection from a
// thread of its own.
class TestHttpServer {
  public:
    using Handler = std::function<CannedReply(const ReceivedRequest&)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string url(std::string_view target = "/") const;
    std::vector<ReceivedRequest> received() const;

    // A port on which nothing listens.
    static int closedPort();

  private:
    void serve();
    void handle(int client);

    Handler handler;
    int listener = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> requests;
    std::vector<int> silentClients;
    std::thread thread;
};

} // namespace engine::iotest
