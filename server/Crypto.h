#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbtangle::server {

using Digest = std::array<std::uint8_t, 32>;

// OpenSSL's libcrypto underneath: the server signs what it hands out, and checks it back.
Digest hmacSha256(std::string_view key, std::string_view message);
std::string lowerHex(std::string_view bytes);
std::string lowerHex(const Digest& digest);
// Bytes from the system's secure generator; throws when it has none to give.
std::string secureRandomBytes(std::size_t count);
// Compares in a time that does not depend on where the texts first differ.
bool sameSecretText(std::string_view a, std::string_view b);

} // namespace orbtangle::server
