#include "engine/io/Http.h"

#include "engine/io/HttpTransfer.h"

namespace engine {

HttpRequest::HttpRequest(std::unique_ptr<Transfer> started) : transfer(std::move(started)) {}

HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

HttpRequest HttpRequest::get(std::string_view url, const HttpOptions& options) {
    return HttpRequest(Transfer::start(url, options, nullptr));
}

HttpRequest HttpRequest::postForm(std::string_view url, const HttpForm& fields, const HttpOptions& options) {
    return HttpRequest(Transfer::start(url, options, &fields));
}

void HttpRequest::poll() {
    if (!transfer->done) {
        transfer->poll();
    }
}

bool HttpRequest::isDone() const {
    return transfer->done;
}

const std::string& HttpRequest::text() const {
    return transfer->body;
}

std::span<const std::uint8_t> HttpRequest::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(transfer->body.data()), transfer->body.size()};
}

const std::string& HttpRequest::error() const {
    return transfer->error;
}

int HttpRequest::status() const {
    return transfer->status;
}

} // namespace engine
