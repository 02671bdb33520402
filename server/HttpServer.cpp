#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace orbtangle::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// After an error answer the connection closes. What the client still sends meanwhile is read
// and dropped, so that it sees the answer rather than a reset, but only this long in all and
// only this much.
constexpr auto RefusalLinger = std::chrono::seconds(1);
constexpr std::size_t MaxLingerBytes = 16u << 20;

// The accept loop's pause after a failure (no file descriptor left), doubled while it lasts.
constexpr auto FirstAcceptPause = std::chrono::milliseconds(10);
constexpr auto LongestAcceptPause = std::chrono::milliseconds(1000);

std::chrono::steady_clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

std::string peerAddress(const tcp::socket& socket) {
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    return ec ? std::string("unknown") : peer.address().to_string();
}

// The client a trusted front server names in X-Real-IP, if it is an IP address.
std::optional<std::string> forwardedClient(const http::request<http::string_body>& request) {
    const auto named = request["X-Real-IP"];
    beast::error_code ec;
    const auto address = asio::ip::make_address(std::string(named), ec);
    return named.empty() || ec ? std::nullopt : std::optional<std::string>(address.to_string());
}

// No client of ours sends chunk extensions; refusing them keeps their bytes out of the session.
struct RefuseChunkExtensions {
    void operator()(std::uint64_t, beast::string_view extensions, beast::error_code& ec) const {
        if (!extensions.empty()) {
            ec = http::error::bad_chunk_extension;
        }
    }
};

} // namespace

struct HttpServer::Listening {
    explicit Listening(asio::io_context& io, int id)
        : acceptor(asio::make_strand(io)), pause(acceptor.get_executor()), listener(id) {}
    tcp::acceptor acceptor;
    asio::steady_timer pause;
    int listener;
    std::chrono::steady_clock::duration nextPause = FirstAcceptPause;
};

class HttpServer::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(HttpServer& owner, tcp::socket connection, int listener, std::string address)
        : keepServing(asio::make_work_guard(owner.io)), server(owner), socket(std::move(connection)),
          watchdog(socket.get_executor()), listenerId(listener), client(std::move(address)),
          buffer(owner.limits.maxHeaderBytes) {}

    void start(SessionEntry entry) {
        registry = entry;
        asio::dispatch(socket.get_executor(),
                       [self = shared_from_this()] { self->guarded([&] { self->readRequest(); }); });
    }

    ~Session() { server.forget(registry, client); }

    // Called on the server's stop: an idle connection closes now, a busy one after its reply.
    void stopSoon() {
        asio::post(socket.get_executor(), [self = shared_from_this()] {
            self->closeAfterReply = true;
            if (self->waitingForRequest) {
                beast::error_code ignored;
                self->socket.shutdown(tcp::socket::shutdown_both, ignored);
                self->socket.close(ignored);
            }
        });
    }

  private:
    using Clock = std::chrono::steady_clock;
    using Step = void (Session::*)(beast::error_code, std::size_t);

    // A completion handler that runs `step` on this session, guarded.
    auto resume(Step step) {
        return [self = shared_from_this(), step](beast::error_code ec, std::size_t bytes) {
            self->guarded([&] { ((*self).*step)(ec, bytes); });
        };
    }

    // Whatever throws in a step (Beast's parser, a handler, an allocation) ends this session
    // alone, logged once; the other sessions and the server go on.
    template <class Work> void guarded(Work&& work) {
        try {
            work();
        } catch (const std::exception& error) {
            logEvent("error", "session_failed", {{"client", client}, {"why", error.what()}});
            beast::error_code ignored;
            socket.close(ignored);
        }
    }

    void readRequest() {
        parser.emplace();
        parser->body_limit(server.limits.maxBodyBytes);
        parser->header_limit(static_cast<std::uint32_t>(server.limits.maxHeaderBytes));
        parser->on_chunk_header(refuseChunkExtensions);
        // One deadline for the whole request, however many reads it takes.
        expireIn(secondsOf(server.limits.requestTimeoutSeconds));
        waitingForRequest = true;
        parseBuffered();
    }

    // Parses what has arrived (a pipelining client may have sent the next request already), then
    // reads more until the request is complete.
    void parseBuffered() {
        beast::error_code ec;
        while (!parser->is_done() && buffer.size() > 0) {
            const std::size_t used = parser->put(buffer.data(), ec);
            buffer.consume(used);
            if (ec == http::error::need_more) {
                break;
            }
            if (ec) {
                onRequestEnd(ec);
                return;
            }
            if (used == 0) {
                break;
            }
        }
        if (parser->is_done()) {
            onRequestEnd({});
            return;
        }
        readMore();
    }

    // The buffer never grows past its limit: a request that needs more at once is refused.
    void readMore() {
        const std::size_t room = buffer.max_size() - buffer.size();
        if (room == 0) {
            onRequestEnd(http::error::buffer_overflow);
            return;
        }
        socket.async_read_some(buffer.prepare(room), resume(&Session::onBytes));
    }

    void onBytes(beast::error_code ec, std::size_t got) {
        buffer.commit(got);
        if (timedOut) {
            ec = beast::error::timeout;
        } else if (ec == asio::error::eof && requestStarted()) {
            ec = http::error::partial_message;
        }
        if (ec) {
            onRequestEnd(ec);
            return;
        }
        parseBuffered();
    }

    bool requestStarted() const { return buffer.size() > 0 || parser->got_some(); }

    void onRequestEnd(beast::error_code ec) {
        waitingForRequest = false;
        if (!ec) {
            handle(parser->release());
        } else if (ec == http::error::body_limit) {
            refuse(413, "the request body is larger than " + std::to_string(server.limits.maxBodyBytes) +
                            " bytes");
        } else if (ec == http::error::header_limit) {
            refuse(431, "the request headers are too large");
        } else if (ec == http::error::buffer_overflow) {
            refuse(431, "a chunk-size line or the trailer is larger than " +
                            std::to_string(server.limits.maxHeaderBytes) + " bytes");
        } else if (ec == http::error::bad_chunk_extension) {
            refuse(400, "chunk extensions are not accepted");
        } else if (ec == beast::error::timeout) {
            if (requestStarted()) {
                logEvent("warn", "request_timeout", {{"client", client}});
            }
            close();
        } else if (ec == asio::error::eof || ec == asio::error::operation_aborted ||
                   ec == asio::error::connection_reset || ec == asio::error::bad_descriptor) {
            close();
        } else {
            refuse(400, "malformed HTTP request: " + ec.message());
        }
    }

    std::string clientOf(const http::request<http::string_body>& request) const {
        if (!server.isTrustedProxy(client)) {
            return client;
        }
        return forwardedClient(request).value_or(client);
    }

    void handle(http::request<http::string_body> request) {
        keepAlive = request.keep_alive();
        version = request.version();
        IncomingRequest incoming{.listener = listenerId,
                                 .method = std::string(request.method_string()),
                                 .target = std::string(request.target()),
                                 .contentType = std::string(request[http::field::content_type]),
                                 .body = std::move(request.body()),
                                 .client = clientOf(request)};
        // No deadline while the handler works (a store write may queue); the reply restarts it.
        deadline = Clock::time_point::max();
        // A reply made at once (on this strand) is written at once; one from the store's thread
        // is queued to the strand.
        server.handler(std::move(incoming), [self = shared_from_this()](Reply reply) {
            asio::dispatch(self->socket.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->guarded([&] { self->write(std::move(reply)); });
            });
        });
    }

    void refuse(unsigned status, const std::string& why) {
        logEvent("info", "refused", {{"client", client}, {"status", std::to_string(status)}, {"why", why}});
        keepAlive = false;
        lingerAfterReply = true;
        write(server.refusal(status, why));
    }

    void write(Reply reply) {
        response.emplace(static_cast<http::status>(reply.status), version);
        response->set(http::field::server, "orbtangle-server");
        response->set(http::field::content_type, reply.contentType);
        for (const Header& header : server.everyReply) {
            response->set(header.name, header.value);
        }
        for (const Header& header : reply.headers) {
            response->set(header.name, header.value);
        }
        response->body() = std::move(reply.body);
        response->keep_alive(keepAlive && !closeAfterReply && !server.stopping);
        response->prepare_payload();
        expireIn(secondsOf(server.limits.requestTimeoutSeconds));
        http::async_write(socket, *response, resume(&Session::onWritten));
    }

    void onWritten(beast::error_code ec, std::size_t) {
        if (!ec && lingerAfterReply) {
            linger();
        } else if (ec || !response->keep_alive()) {
            close();
        } else {
            readRequest();
        }
    }

    // A client still sending a refused body would get a reset, and could lose the answer, if
    // the connection closed with its bytes unread.
    void linger() {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        expireIn(RefusalLinger);
        dropIncoming({}, 0);
    }

    void dropIncoming(beast::error_code ec, std::size_t got) {
        lingered += got;
        if (ec || lingered > MaxLingerBytes) {
            beast::error_code ignored;
            socket.close(ignored);
            return;
        }
        buffer.clear();
        socket.async_read_some(buffer.prepare(buffer.max_size()), resume(&Session::dropIncoming));
    }

    void close() {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        socket.close(ignored);
    }

    // The deadline is a time to compare with, not a timer set anew for every request and read:
    // the watchdog wakes at the deadline it was given, and if the deadline has moved on since,
    // sleeps again until the new one. Past the deadline it closes the socket, which ends
    // whatever the session was waiting for.
    void expireIn(Clock::duration timeout) {
        deadline = Clock::now() + timeout;
        if (!watching || deadline < watchedUntil) {
            watch();
        }
    }

    void watch() {
        watching = true;
        watchedUntil = deadline;
        watchdog.expires_at(deadline);
        watchdog.async_wait([weak = weak_from_this()](beast::error_code ec) {
            if (auto self = weak.lock(); self && !ec) {
                self->guarded([&] { self->onWatchdog(); });
            }
        });
    }

    void onWatchdog() {
        watching = false;
        if (Clock::now() >= deadline) {
            timedOut = true;
            beast::error_code ignored;
            socket.close(ignored);
        } else if (deadline != Clock::time_point::max()) {
            watch();
        }
    }

    // A live session is work: the server runs until the last one, wherever its last reference
    // goes (a pending store reply holds one), has left the server's list. Declared first, so it
    // is released last.
    asio::executor_work_guard<asio::io_context::executor_type> keepServing;
    HttpServer& server;
    tcp::socket socket;
    // Whose wait holds only a weak reference: a closed session is not kept for its deadline.
    asio::steady_timer watchdog;
    Clock::time_point deadline = Clock::time_point::max();
    Clock::time_point watchedUntil;
    bool watching = false;
    bool timedOut = false;
    int listenerId;
    std::string client;
    // Bytes read and not parsed yet, at most maxHeaderBytes (its max_size).
    beast::flat_buffer buffer;
    RefuseChunkExtensions refuseChunkExtensions;
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<http::response<http::string_body>> response;
    SessionEntry registry;
    bool waitingForRequest = false;
    bool keepAlive = false;
    bool closeAfterReply = false;
    bool lingerAfterReply = false;
    std::size_t lingered = 0;
    unsigned version = 11;
};

HttpServer::HttpServer(HttpLimits l, RequestHandler h, RefusalReply r, std::vector<Header> headers)
    : limits(l), handler(std::move(h)), refusal(std::move(r)), everyReply(std::move(headers)) {}

HttpServer::~HttpServer() = default;

unsigned short HttpServer::listen(const std::string& address, unsigned short port, int listener) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    auto listening = std::make_shared<Listening>(io, listener);
    tcp::acceptor& acceptor = listening->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    ports.push_back(listening);
    accept(listening);
    return acceptor.local_endpoint().port();
}

void HttpServer::accept(const std::shared_ptr<Listening>& port) {
    port->acceptor.async_accept(asio::make_strand(io),
                                [this, port](beast::error_code ec, tcp::socket socket) {
                                    if (ec == asio::error::operation_aborted || !port->acceptor.is_open()) {
                                        return;
                                    }
                                    if (ec) {
                                        pauseAccepting(port, ec);
                                        return;
                                    }
                                    acceptFailures.ended();
                                    port->nextPause = FirstAcceptPause;
                                    admit(std::move(socket), port->listener);
                                    accept(port);
                                });
}

// Out of file descriptors, accept fails again at once for as long as the shortage lasts: retried
// at once, it would spin. The open connections are served meanwhile.
void HttpServer::pauseAccepting(const std::shared_ptr<Listening>& port, const beast::error_code& why) {
    acceptFailures.occurred({{"why", why.message()}});
    port->pause.expires_after(port->nextPause);
    port->nextPause = std::min<std::chrono::steady_clock::duration>(port->nextPause * 2, LongestAcceptPause);
    port->pause.async_wait([this, port](beast::error_code ec) {
        if (!ec && port->acceptor.is_open()) {
            accept(port);
        }
    });
}

void HttpServer::admit(tcp::socket socket, int listener) {
    std::string client = peerAddress(socket);
    std::unique_lock guard(sessionsLock);
    const auto from = connectionsFrom.find(client);
    const char* full = sessions.size() >= limits.maxConnections ? "too many connections"
                       : !isTrustedProxy(client) && from != connectionsFrom.end() &&
                               from->second >= limits.maxConnectionsPerAddress
                           ? "too many connections from this address"
                           : nullptr;
    if (full) {
        guard.unlock();
        refusedConnections.occurred({{"why", full}, {"client", client}});
        beast::error_code ignored;
        socket.close(ignored);
        return;
    }
    ++connectionsFrom[client];
    auto session = std::make_shared<Session>(*this, std::move(socket), listener, std::move(client));
    const auto entry = sessions.insert(sessions.end(), session);
    guard.unlock();
    session->start(entry);
}

void HttpServer::adopt(int connectedSocket, int listener) {
    tcp::socket socket(asio::make_strand(io));
    socket.assign(tcp::v4(), connectedSocket);
    admit(std::move(socket), listener);
}

bool HttpServer::isTrustedProxy(const std::string& peer) const {
    return std::find(limits.trustedProxies.begin(), limits.trustedProxies.end(), peer) !=
           limits.trustedProxies.end();
}

std::size_t HttpServer::openConnections() {
    std::lock_guard guard(sessionsLock);
    return sessions.size();
}

void HttpServer::forget(SessionEntry entry, const std::string& client) {
    std::lock_guard guard(sessionsLock);
    sessions.erase(entry);
    const auto from = connectionsFrom.find(client);
    if (--from->second == 0) {
        connectionsFrom.erase(from);
    }
}

// A session catches its own exceptions; one from anywhere else (the accept loop) leaves run()
// and is logged, and the thread serves on.
void HttpServer::serveOnThisThread() {
    for (;;) {
        try {
            io.run();
            return;
        } catch (const std::exception& error) {
            logEvent("error", "handler_failed", {{"why", error.what()}});
        }
    }
}

void HttpServer::run(int threads) {
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([this] { serveOnThisThread(); });
    }
    serveOnThisThread();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

void HttpServer::stop() {
    asio::post(io, [this] {
        if (stopping.exchange(true)) {
            return;
        }
        for (const auto& port : ports) {
            asio::post(port->acceptor.get_executor(), [port] {
                beast::error_code ignored;
                port->acceptor.close(ignored);
                port->pause.cancel();
            });
        }
        // Collected first: the last reference may go here, and a session leaves the list itself.
        std::vector<std::shared_ptr<Session>> live;
        {
            std::lock_guard guard(sessionsLock);
            for (const auto& weak : sessions) {
                if (auto session = weak.lock()) {
                    live.push_back(std::move(session));
                }
            }
        }
        for (const auto& session : live) {
            session->stopSoon();
        }
    });
}

} // namespace orbtangle::server
