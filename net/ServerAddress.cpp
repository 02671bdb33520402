/*
 * Parses a server's base address into scheme, host, optional port and folder path, and rebuilds
 * the origin from those parts. Parsing cuts the text after the scheme at the first "/", "?" or
 * "#", checks the front part as host and port, and normalizes the remainder as the path.
 */
#include "net/ServerAddress.h"

#include <charconv>

namespace net {

namespace {

std::optional<int> portOf(std::string_view digits) {
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The whole text must be a number from 1 to 65535, so "80a", "0" and an empty port are
    // refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port < 1 ||
        port > 65535) {
        return std::nullopt;
    }
    return port;
}

// Host and port of "host:port", "[::1]:port" or a bare host; false when malformed.
bool splitAuthority(std::string_view authority, ServerAddress& address) {
    std::string_view rest;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        address.host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        // An unbracketed host ends at its first colon, so "::1" without brackets leaves an empty
        // host and fails.
        const auto colon = authority.find(':');
        address.host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (rest.empty()) {
        return !address.host.empty();
    }
    address.port = rest.starts_with(':') ? portOf(rest.substr(1)) : std::nullopt;
    return !address.host.empty() && address.port.has_value();
}

} // namespace

std::string ServerAddress::origin() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + (port ? ":" + std::to_string(*port) : "");
}

std::optional<ServerAddress> parseServerAddress(std::string_view base) {
    for (const std::string_view scheme : {"http", "https"}) {
        // The "://" is part of the prefix, so "http" can't match an https address. The comparison
        // is case-sensitive.
        const std::string prefix = std::string(scheme) + "://";
        if (!base.starts_with(prefix)) {
            continue;
        }
        std::string_view rest = base.substr(prefix.size());
        const auto end = rest.find_first_of("/?#");
        ServerAddress address;
        address.scheme = scheme;
        if (!splitAuthority(rest.substr(0, end), address)) {
            return std::nullopt;
        }
        std::string_view path = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        path = path.substr(0, path.find_first_of("?#"));
        address.path = std::string(path.empty() ? "/" : path);
        if (!address.path.ends_with('/')) {
            address.path += '/';
        }
        return address;
    }
    return std::nullopt;
}

} // namespace net
