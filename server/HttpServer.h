#pragma once
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orbtangle::server {

struct HttpLimits {
    // The whole request (headers and body) must arrive within this time, and an idle kept-alive
    // connection is closed after it: a client trickling one byte a second is dropped.
    double requestTimeoutSeconds = 10.0;
    std::size_t maxBodyBytes = 16u * 1024u;
    std::size_t maxHeaderBytes = 8u * 1024u;
    std::size_t maxConnections = 1024;
};

struct Header {
    std::string name;
    std::string value;
};

struct IncomingRequest {
    int listener = 0; // the id given to listen(), so one handler can serve several ports
    std::string method;
    std::string target;
    std::string contentType;
    std::string body;
    std::string client; // the peer's IP address
};

struct Reply {
    unsigned status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<Header> headers;
};

inline Reply makeReply(unsigned status, std::string contentType, std::string body,
                       std::vector<Header> headers = {}) {
    return Reply{status, std::move(contentType), std::move(body), std::move(headers)};
}

// Called exactly once per request, from any thread; the reply is written on the connection's
// own strand.
using Respond = std::function<void(Reply)>;
using RequestHandler = std::function<void(IncomingRequest&&, Respond)>;
// The reply to a request the HTTP layer refuses itself (too large, malformed), by status.
using RefusalReply = std::function<Reply(unsigned status, const std::string& why)>;

// HTTP/1.1 over Boost.Beast: parsing, keep-alive, timeouts and size caps are Beast's; this class
// adds the listeners, a connection cap, headers every reply carries, and a graceful stop.
class HttpServer {
  public:
    HttpServer(HttpLimits limits, RequestHandler handler, RefusalReply refusal,
               std::vector<Header> everyReply);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts accepting; port 0 picks a free one. Returns the port bound.
    unsigned short listen(const std::string& address, unsigned short port, int listener);
    // Serves on `threads` threads until stop() has let every connection finish.
    void run(int threads);
    // Stops accepting; requests being handled finish and get their reply, idle connections
    // close. Safe from any thread.
    void stop();

    class Session;

  private:
    friend class Session;
    void accept(const std::shared_ptr<boost::asio::ip::tcp::acceptor>& acceptor, int listener);
    void forget(std::list<std::weak_ptr<Session>>::iterator entry);

    boost::asio::io_context io;
    HttpLimits limits;
    RequestHandler handler;
    RefusalReply refusal;
    std::vector<Header> everyReply;
    std::vector<std::shared_ptr<boost::asio::ip::tcp::acceptor>> acceptors;
    std::mutex sessionsLock;
    std::list<std::weak_ptr<Session>> sessions;
    std::atomic<bool> stopping{false};
};

} // namespace orbtangle::server
