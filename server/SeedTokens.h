#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle::server {

// A seed the server handed out, as its token says: "v1.<seed>.<issued>.<day or ->.<mac>".
struct SeedToken {
    std::uint64_t seed = 0;
    std::int64_t issued = 0; // unix seconds
    std::string day;         // "YYYY-MM-DD" for the day's challenge, empty otherwise
    std::string mac;         // 64 lowercase hex digits; each token's own, so it names the game
};

// Signs and checks seed tokens with the server's secret (HMAC-SHA256 over the version, the game,
// the device, the seed, the issue time and the day), and derives the day's seed from it.
class TokenSigner {
  public:
    explicit TokenSigner(std::string secret);

    std::string sign(std::int64_t appId, std::string_view phoneId, std::uint64_t seed, std::int64_t issued,
                     std::string_view day) const;
    // The token, when the text is one this server signed for that game and device; a token in
    // any other spelling of the same numbers is refused too.
    std::optional<SeedToken> check(std::string_view text, std::int64_t appId, std::string_view phoneId) const;
    // The same for every player of the day, and unknown before the server gives it out.
    std::uint64_t dailySeed(std::int64_t appId, std::string_view day) const;

  private:
    std::string mac(std::int64_t appId, std::string_view phoneId, std::uint64_t seed, std::int64_t issued,
                    std::string_view day) const;

    std::string secret;
};

// 64 bits from the system's secure generator: a free game's seed.
std::uint64_t freshSeed();

} // namespace orbtangle::server
