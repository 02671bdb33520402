#pragma once
#include "engine/io/Http.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What every backend's transfer keeps for the request to read. Each HTTP client (curl on the
// desktop, the browser's fetch) defines start() for its own kind of transfer.
struct HttpRequest::Transfer {
    // A GET, or with a form a POST of it; connecting starts at once.
    static std::unique_ptr<Transfer> start(std::string_view url, const HttpOptions& options,
                                           const HttpForm* form);

    Transfer() = default;
    virtual ~Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Advances every transfer in flight without blocking.
    virtual void poll() = 0;

    std::string body;
    std::string error;
    int status = 0;
    bool done = false;
};

} // namespace engine
