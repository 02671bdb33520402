// The bound the game server's HTTP layer is measured against: about the least a Boost.Beast
// server can be (keep-alive, a parser per request, a fixed answer), on as many threads as
// server_hello, with no caps, timeouts or logging.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Each pending read or write handler holds a shared_ptr to its connection, so the object lives
// while an operation is outstanding; when a handler starts no other, the last reference goes and
// the socket closes.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}

    void read() {
        // Emptied so that nothing of the previous request on this connection carries over; buffer
        // is kept, as it may already hold bytes of the next one.
        request = {};
        http::async_read(stream, buffer, request,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec) {
                                 self->answer();
                             }
                         });
    }

  private:
    void answer() {
        response = {http::status::ok, request.version()};
        response.set(http::field::content_type, "application/json");
        response.body() = R"({"state":"success"})";
        response.keep_alive(request.keep_alive());
        // Comes after the body is set, since Content-Length is taken from it: 19 here.
        response.prepare_payload();
        http::async_write(stream, response, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec && self->response.keep_alive()) {
                self->read();
            }
        });
    }

    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::response<http::string_body> response;
};

void accept(tcp::acceptor& acceptor, asio::io_context& io) {
    // A strand per connection keeps its handlers from running at once, though several threads run
    // io.
    acceptor.async_accept(asio::make_strand(io), [&acceptor, &io](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) {
            return;
        }
        if (!ec) {
            std::make_shared<Connection>(std::move(socket))->read();
        }
        // Accepts again after other errors too, so one failed accept does not end the listening.
        accept(acceptor, io);
    });
}

} // namespace

int main() {
    asio::io_context io;
    // Port 0 lets the system pick a free port, printed below.
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    accept(acceptor, io);
    asio::signal_set stop(io, SIGTERM, SIGINT);
    stop.async_wait([&io](const beast::error_code&, int) { io.stop(); });
    std::fprintf(stderr, "listening on 127.0.0.1:%u\n", acceptor.local_endpoint().port());
    std::fflush(stderr);
    // hardware_concurrency may return 0, hence the lower limit; main's own thread counts, so 4
    // means three in the pool.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([&io] { io.run(); });
    }
    io.run();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return 0;
}
