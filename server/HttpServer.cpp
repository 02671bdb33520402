/*
 * Accepts TCP connections and takes each through a loop of reading a request, calling the handler
 * and writing the reply. A Session lives on its own strand and is kept alive by the references its
 * pending operations hold; the server lists it weakly, and its destructor removes the entry.
 * Replies may arrive on another thread and are posted back to the strand. listen comes before run,
 * since the pending accepts are what gives the io context work; after stop, run returns once the
 * last session has gone.
 */
#include "server/HttpServer.h"

#include "server/ServerLog.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <chrono>
#include <optional>
#include <thread>

namespace orbtangle::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
// Caps what is read and dropped after a refusal: 64 times 2^20, or 67108864 bytes.
constexpr std::size_t MaxDrainedBytes = 64u << 20;
} // namespace

class HttpServer::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(HttpServer& owner, tcp::socket socket, int listener)
        : keepServing(asio::make_work_guard(owner.io)), server(owner), stream(std::move(socket)),
          listenerId(listener) {}

    // Kept apart from the constructor because shared_from_this needs an owning shared_ptr, and the
    // list entry exists only after the session does. The dispatch moves the work from the
    // acceptor's strand to this session's.
    void start(std::list<std::weak_ptr<Session>>::iterator entry) {
        registry = entry;
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->readRequest(); });
    }

    // forget takes sessionsLock, so a last reference must never be dropped by a thread that holds
    // that lock.
    ~Session() { server.forget(registry); }

    // Called on the server's stop: an idle connection closes now, a busy one after its reply.
    void stopSoon() {
        // The flags below are used only on the session's strand, so the stopping thread posts
        // there and does not touch them itself.
        asio::post(stream.get_executor(), [self = shared_from_this()] {
            self->closeAfterReply = true;
            if (self->waitingForRequest) {
                beast::error_code ignored;
                // Closing makes the pending read finish with an error, and its handler then lets
                // go of its reference.
                self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->stream.close();
            }
        });
    }

  private:
    void readRequest() {
        // A Beast parser reads a single message, so each request needs a fresh one. The buffer is
        // kept, as it may already hold the start of the next request.
        parser.emplace();
        parser->body_limit(server.limits.maxBodyBytes);
        parser->header_limit(static_cast<std::uint32_t>(server.limits.maxHeaderBytes));
        // One deadline covers both the idle wait and the whole of the request. Going through
        // duration<double> lets the limit be a fraction of a second.
        stream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(server.limits.requestTimeoutSeconds)));
        waitingForRequest = true;
        http::async_read(
            stream, buffer, *parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        waitingForRequest = false;
        if (ec == http::error::body_limit) {
            refuse(413, "the request body is larger than " + std::to_string(server.limits.maxBodyBytes) +
                            " bytes");
            return;
        }
        if (ec == http::error::header_limit) {
            refuse(431, "the request headers are too large");
            return;
        }
        // Running out of time with no bytes received is just an idle kept-alive connection, so
        // only a request already begun is logged.
        if (ec == beast::error::timeout) {
            if (buffer.size() > 0 || parser->got_some()) {
                logEvent("warn", "request_timeout", {{"client", clientAddress()}});
            }
            close();
            return;
        }
        // The peer has left or the server closed the socket, so there is nobody to send an error
        // to.
        if (ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
            ec == asio::error::bad_descriptor) {
            close();
            return;
        }
        if (ec) {
            refuse(400, "malformed HTTP request: " + ec.message());
            return;
        }
        handle(parser->release());
    }

    void handle(http::request<http::string_body> request) {
        // Kept in members because the reply is written later, when the request no longer exists.
        keepAlive = request.keep_alive();
        version = request.version();
        IncomingRequest incoming{.listener = listenerId,
                                 .method = std::string(request.method_string()),
                                 .target = std::string(request.target()),
                                 .contentType = std::string(request[http::field::content_type]),
                                 .body = std::move(request.body()),
                                 .client = clientAddress()};
        // No deadline while the handler works (a store write may queue); the reply restarts it.
        stream.expires_never();
        // The handler may reply from any thread. The captured reference keeps the session alive
        // until then, and the post brings the write back to the strand.
        server.handler(std::move(incoming), [self = shared_from_this()](Reply reply) {
            asio::post(self->stream.get_executor(),
                       [self, reply = std::move(reply)]() mutable { self->write(std::move(reply)); });
        });
    }

    void refuse(unsigned status, const std::string& why) {
        logEvent("info", "refused",
                 {{"client", clientAddress()}, {"status", std::to_string(status)}, {"why", why}});
        // After a refusal, where the next request would begin in the byte stream is unknown, so
        // the connection can't be used again.
        keepAlive = false;
        drainAfterReply = true;
        write(server.refusal(status, why));
    }

    // A client still sending a refused body would get a reset, and lose the reply, if the
    // connection closed with its bytes unread; so they are read and dropped for a little while.
    void drainThenClose() {
        beast::error_code ignored;
        // Only the sending side is shut, which tells the client that the reply is complete while
        // its own bytes can still be read.
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Each chunk read starts the two seconds anew, so for a client that keeps sending it is
        // MaxDrainedBytes that ends the loop.
        stream.expires_after(std::chrono::seconds(2));
        stream.async_read_some(asio::buffer(scratch),
                               [self = shared_from_this()](beast::error_code ec, std::size_t got) {
                                   self->drained += got;
                                   if (ec || self->drained > MaxDrainedBytes) {
                                       self->stream.close();
                                   } else {
                                       self->drainThenClose();
                                   }
                               });
    }

    void write(Reply reply) {
        // async_write keeps only a reference to the message, so the completion handler shares
        // ownership of it until the write is done.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), version);
        response->set(http::field::server, "orbtangle-server");
        response->set(http::field::content_type, reply.contentType);
        // set replaces a field of the same name, so the reply's own headers, coming second, win
        // over these.
        for (const Header& header : server.everyReply) {
            response->set(header.name, header.value);
        }
        for (const Header& header : reply.headers) {
            response->set(header.name, header.value);
        }
        response->body() = std::move(reply.body);
        // stopping is read as well because the server may already be stopping while stopSoon still
        // waits in this strand's queue.
        response->keep_alive(keepAlive && !closeAfterReply && !server.stopping);
        // Computes Content-Length from the body, so it must follow the body's assignment.
        response->prepare_payload();
        stream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(server.limits.requestTimeoutSeconds)));
        http::async_write(stream, *response,
                          [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                              // Tested before keep_alive: a refusal also has keep_alive false and
                              // would otherwise close at once, without draining.
                              if (!ec && self->drainAfterReply) {
                                  self->drainThenClose();
                              } else if (ec || !response->keep_alive()) {
                                  self->close();
                              } else {
                                  self->readRequest();
                              }
                          });
    }

    void close() {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream.close();
    }

    std::string clientAddress() {
        beast::error_code ec;
        const auto peer = stream.socket().remote_endpoint(ec);
        return ec ? std::string("unknown") : peer.address().to_string();
    }

    // A live session is work: the server runs until the last one, wherever its last reference
    // goes (a pending store reply holds one), has left the server's list. Declared first, so it
    // is released last.
    asio::executor_work_guard<asio::io_context::executor_type> keepServing;
    HttpServer& server;
    beast::tcp_stream stream;
    int listenerId;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    // This session's own place in the server's list. List iterators stay valid while other entries
    // come and go.
    std::list<std::weak_ptr<Session>>::iterator registry;
    // True from the start of a read until onRead, so also while a request has only partly arrived.
    bool waitingForRequest = false;
    bool keepAlive = false;
    bool closeAfterReply = false;
    bool drainAfterReply = false;
    std::size_t drained = 0;
    std::array<char, 16384> scratch{};
    // HTTP/1.1 as Beast writes it, used when a refusal comes before any request has been read.
    unsigned version = 11;
};

HttpServer::HttpServer(HttpLimits l, RequestHandler h, RefusalReply r, std::vector<Header> headers)
    : limits(l), handler(std::move(h)), refusal(std::move(r)), everyReply(std::move(headers)) {}

HttpServer::~HttpServer() = default;

// Throws when the address is invalid or can't be bound. Port 0 lets the system choose, which is
// why the port really bound is returned.
unsigned short HttpServer::listen(const std::string& address, unsigned short port, int listener) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    auto acceptor = std::make_shared<tcp::acceptor>(asio::make_strand(io));
    acceptor->open(endpoint.protocol());
    // Has to be set before bind to have an effect on it.
    acceptor->set_option(asio::socket_base::reuse_address(true));
    acceptor->bind(endpoint);
    acceptor->listen(asio::socket_base::max_listen_connections);
    acceptors.push_back(acceptor);
    accept(acceptor, listener);
    return acceptor->local_endpoint().port();
}

void HttpServer::accept(const std::shared_ptr<tcp::acceptor>& acceptor, int listener) {
    // Each new socket gets a strand of its own: the handlers of one session never overlap, while
    // different sessions run in parallel on the pool.
    acceptor->async_accept(
        asio::make_strand(io), [this, acceptor, listener](beast::error_code ec, tcp::socket socket) {
            // The one way out of the accept loop. Other errors fall through to the next accept, so
            // one failed connection doesn't stop the port.
            if (ec == asio::error::operation_aborted || !acceptor->is_open()) {
                return;
            }
            if (!ec) {
                // Held from the count to the insertion, so that several ports accepting at once
                // can't pass the limit together.
                std::unique_lock guard(sessionsLock);
                if (sessions.size() >= limits.maxConnections) {
                    guard.unlock();
                    logEvent("warn", "connection_refused", {{"why", "too many connections"}});
                    beast::error_code ignored;
                    socket.close(ignored);
                } else {
                    auto session = std::make_shared<Session>(*this, std::move(socket), listener);
                    const auto entry = sessions.insert(sessions.end(), session);
                    // Released before start, because a session that ends takes this lock in its
                    // destructor.
                    guard.unlock();
                    session->start(entry);
                }
            }
            accept(acceptor, listener);
        });
}

void HttpServer::forget(std::list<std::weak_ptr<Session>>::iterator entry) {
    std::lock_guard guard(sessionsLock);
    sessions.erase(entry);
}

void HttpServer::run(int threads) {
    std::vector<std::thread> pool;
    // The calling thread serves too, so run(4) starts three more, and run(1) none.
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([this] { io.run(); });
    }
    io.run();
    for (std::thread& thread : pool) {
        thread.join();
    }
}

void HttpServer::stop() {
    asio::post(io, [this] {
        // The first call sets the flag and does the work; later ones find it set and return.
        if (stopping.exchange(true)) {
            return;
        }
        for (const auto& acceptor : acceptors) {
            // Each acceptor is closed on its own strand, where its accept handler runs, so the two
            // can't touch it at the same time.
            asio::post(acceptor->get_executor(), [acceptor] {
                beast::error_code ignored;
                acceptor->close(ignored);
            });
        }
        // Collected first: the last reference may go here, and a session leaves the list itself.
        std::vector<std::shared_ptr<Session>> live;
        {
            std::lock_guard guard(sessionsLock);
            for (const auto& weak : sessions) {
                // lock gives null for a session already being destroyed, which needs no telling.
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
