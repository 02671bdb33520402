/*
 * Starts a transfer and holds sole ownership of it for the life of the request. Both factories go
 * through Transfer::start(), where a null form means GET and a form means POST. The accessors read
 * the transfer's own fields, so they can be called before it is done.
 */
#include "engine/io/Http.h"

#include "engine/io/HttpTransfer.h"

namespace engine {

std::string percentEncoded(std::string_view text) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; a negative value would index outside Hex. A space (0x20)
        // splits into 2 and 0 and becomes %20.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0f];
        }
    }
    return out;
}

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
    // The view points into the body itself, so take it afresh after polling: growth can move the
    // buffer.
    return {reinterpret_cast<const std::uint8_t*>(transfer->body.data()), transfer->body.size()};
}

const std::string& HttpRequest::error() const {
    return transfer->error;
}

int HttpRequest::status() const {
    return transfer->status;
}

} // namespace engine
