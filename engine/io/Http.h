#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Limits that keep a slow, silent or hostile server from stalling or flooding the game. The clocks
// run inside the transfer, so they hold even while nobody polls.
struct HttpOptions {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 15.0;
    std::size_t maxBodyBytes = 4u * 1024u * 1024u;
};

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX, as form fields and query
// values are sent.
std::string percentEncoded(std::string_view text);

// Form fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// One HTTP transfer (http, https or file addresses), driven from the frame loop: start it, call
// poll() each frame until isDone(). Destroying an unfinished request cancels it. A moved-from
// request may only be destroyed or assigned to.
class HttpRequest {
  public:
    static HttpRequest get(std::string_view url, const HttpOptions& options = {});
    // Body application/x-www-form-urlencoded; names and values are percent-encoded.
    static HttpRequest postForm(std::string_view url, const HttpForm& fields,
                                const HttpOptions& options = {});

    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    ~HttpRequest();

    // Advances every transfer in flight without blocking.
    void poll();
    bool isDone() const;

    // The body received so far; complete once isDone() and error() is empty.
    const std::string& text() const;
    std::span<const std::uint8_t> bytes() const;
    // Empty on success; otherwise why the transfer failed: an HTTP status of 400 or more, a
    // refused connection, a timeout, a body over the limit.
    const std::string& error() const;
    // The HTTP status, or 0 when none was received (also for file addresses).
    int status() const;

    // One transfer of the backend's HTTP client (engine/io/HttpTransfer.h).
    struct Transfer;

  private:
    explicit HttpRequest(std::unique_ptr<Transfer> started);
    std::unique_ptr<Transfer> transfer;
};

} // namespace engine
