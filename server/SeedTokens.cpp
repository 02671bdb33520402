/*
 * Issues and verifies seed tokens without storing them: the text carries the seed, issue time and
 * day, and a keyed MAC binds these to a game and device the text does not name. Checking splits
 * the text, parses the numbers, signs them again and compares the whole result with what came in.
 * The day's seed is derived with the same key, while free seeds come from random bytes and need
 * none.
 */
#include "server/SeedTokens.h"

#include "server/Crypto.h"
#include "server/ServerClock.h"

#include <charconv>
#include <limits>
#include <vector>

namespace orbtangle::server {
namespace {

constexpr std::string_view Version = "v1";
constexpr std::string_view NoDay = "-";

// Empty parts are kept, so "a..b" gives "a", "" and "b", and an empty text gives one empty part.
// The views point into text and must not outlive it.
std::vector<std::string_view> partsOf(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

std::optional<std::uint64_t> unsignedOf(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without an error, so "12x" is caught only by
    // comparing end; a value past 64 bits does set error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view dayField(std::string_view day) {
    return day.empty() ? NoDay : day;
}

} // namespace

TokenSigner::TokenSigner(std::string key) : secret(std::move(key)) {}

std::string TokenSigner::mac(std::int64_t appId, std::string_view phoneId, std::uint64_t seed,
                             std::int64_t issued, std::string_view day) const {
    const std::string message = std::string(Version) + "|" + std::to_string(appId) + "|" +
                                std::string(phoneId) + "|" + std::to_string(seed) + "|" +
                                std::to_string(issued) + "|" + std::string(dayField(day));
    return lowerHex(hmacSha256(secret, message));
}

std::string TokenSigner::sign(std::int64_t appId, std::string_view phoneId, std::uint64_t seed,
                              std::int64_t issued, std::string_view day) const {
    return std::string(Version) + "." + std::to_string(seed) + "." + std::to_string(issued) + "." +
           std::string(dayField(day)) + "." + mac(appId, phoneId, seed, issued, day);
}

std::optional<SeedToken> TokenSigner::check(std::string_view text, std::int64_t appId,
                                            std::string_view phoneId) const {
    const auto parts = partsOf(text);
    if (parts.size() != 5 || parts[0] != Version) {
        return std::nullopt;
    }
    const auto seed = unsignedOf(parts[1]);
    const auto issued = unsignedOf(parts[2]);
    const bool dayHolds = parts[3] == NoDay || dayNumberOf(parts[3]).has_value();
    // The bound keeps the cast below from turning a huge time negative.
    if (!seed || !issued || *issued > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
        !dayHolds) {
        return std::nullopt;
    }
    SeedToken token{*seed, static_cast<std::int64_t>(*issued), parts[3] == NoDay ? "" : std::string(parts[3]),
                    std::string(parts[4])};
    // The numbers written back must give the same text: "007" and "7" are not one token twice.
    const std::string expected = sign(appId, phoneId, token.seed, token.issued, token.day);
    if (!sameSecretText(expected, text)) {
        return std::nullopt;
    }
    return token;
}

std::uint64_t TokenSigner::dailySeed(std::int64_t appId, std::string_view day) const {
    // The "daily" prefix keeps this message apart from those of mac(), which start with the
    // version.
    const Digest digest = hmacSha256(secret, "daily|" + std::to_string(appId) + "|" + std::string(day));
    std::uint64_t seed = 0;
    // Takes the first eight digest bytes lowest first: 01 02 followed by six zeros gives 0x0201,
    // or 513.
    for (int i = 7; i >= 0; --i) {
        seed = (seed << 8) | digest[static_cast<std::size_t>(i)];
    }
    return seed;
}

std::uint64_t freshSeed() {
    const std::string bytes = secureRandomBytes(8);
    std::uint64_t seed = 0;
    for (const char byte : bytes) {
        // Without the cast a negative char would be sign-extended and overwrite the bytes already
        // shifted in.
        seed = (seed << 8) | static_cast<unsigned char>(byte);
    }
    return seed;
}

} // namespace orbtangle::server
