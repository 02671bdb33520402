/*
 * Wraps OpenSSL's libcrypto for keyed digests, random bytes and secret comparison, with a hex
 * encoder beside them; a failed HMAC or random draw becomes an exception.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace orbtangle::server {

Digest hmacSha256(std::string_view key, std::string_view message) {
    Digest digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(),
              &length) ||
        length != digest.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return digest;
}

std::string lowerHex(std::string_view bytes) {
    constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // A plain char may be signed: without the cast, byte 0xA5 would be negative and index
        // before the table.
        const auto byte = static_cast<unsigned char>(c);
        // High nibble first, so byte 0x3F gives "3f".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

std::string lowerHex(const Digest& digest) {
    return lowerHex(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    return bytes;
}

bool sameSecretText(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes from both texts, so the sizes must match before it runs.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace orbtangle::server
