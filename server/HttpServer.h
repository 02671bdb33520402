#pragma once
#include "server/ServerLog.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbtangle::server {

struct HttpLimits {
    // The whole request (headers and body) must arrive within this time, and an idle kept-alive
    // connection is closed after it: a client trickling one byte a second is dropped.
    double requestTimeoutSeconds = 10.0;
    // A ranked game's replay (at most 16 KiB, sent as hex) fits with room to spare.
    std::size_t maxBodyBytes = 40u * 1024u;
    // Also the most a session buffers of what it has not parsed yet: the headers, one chunk-size
    // line and the trailer each fit in it or the request is refused.
    std::size_t maxHeaderBytes = 8u * 1024u;
    std::size_t maxConnections = 1024;
    // Open connections from one client address; keeps one client from taking them all.
    std::size_t maxConnectionsPerAddress = 128;
    // Front servers (nginx) whose X-Real-IP header names the client; nobody else's is believed.
    // Their connections carry many clients, so the per-address cap leaves them alone: the
    // front server caps its own clients.
    std::vector<std::string> trustedProxies;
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
    std::string client; // the peer's IP address, or the client a trusted proxy names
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

// HTTP/1.1 over Boost.Beast: parsing is Beast's; this class adds the listeners, timeouts, size
// caps that bound a session's memory, connection caps (in all and per client address), headers
// every reply carries, and a graceful stop. An exception in a session ends that session alone.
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

    // Serves a connection opened elsewhere (one end of a socket pair), under the same caps as an
    // accepted one. For a caller that drives context() itself on one thread.
    void adopt(int connectedSocket, int listener);
    boost::asio::io_context& context() { return io; }
    std::size_t openConnections();

    class Session;
    struct Listening;

  private:
    friend class Session;
    using SessionEntry = std::list<std::weak_ptr<Session>>::iterator;
    void accept(const std::shared_ptr<Listening>& port);
    void pauseAccepting(const std::shared_ptr<Listening>& port, const boost::system::error_code& why);
    void admit(boost::asio::ip::tcp::socket socket, int listener);
    void forget(SessionEntry entry, const std::string& client);
    void serveOnThisThread();

    boost::asio::io_context io;
    HttpLimits limits;
    RequestHandler handler;
    RefusalReply refusal;
    std::vector<Header> everyReply;
    std::vector<std::shared_ptr<Listening>> ports;
    std::mutex sessionsLock;
    std::list<std::weak_ptr<Session>> sessions;
    bool isTrustedProxy(const std::string& peer) const;

    // Open connections by the peer's address (a trusted proxy's are not counted).
    std::unordered_map<std::string, std::size_t> connectionsFrom;
    std::atomic<bool> stopping{false};
    EpisodeLog acceptFailures{"error", "accept_failed"};
    EpisodeLog refusedConnections{"warn", "connection_refused"};
};

} // namespace orbtangle::server
