#pragma once
#include "server/Exchanges.h"
#include "server/SeedTokens.h"

#include <cstdint>
#include <string>

namespace orbtangle::server {

inline constexpr std::int64_t TokenLifetimeSeconds = 24 * 60 * 60;
// Processes behind one balancer may disagree by a little on the time.
inline constexpr std::int64_t ClockSkewSeconds = 5;
// A game may start a moment before its seed's reply was timed.
inline constexpr std::int64_t GameTimeSlackSeconds = 10;
inline constexpr std::int64_t GameTicksPerSecond = 24;

// Each returns why the game is not ranked, empty when the check holds; the reasons are the
// reply's "error".
std::string tokenAgeRefusal(const SeedToken& token, std::int64_t nowSeconds);
// Plays the replay again by the game's own rules: its bytes, its seed, its length against the
// time since the seed was issued (read from its end before playing), its inputs, and the claimed
// score and level.
std::string replayRefusal(const RankedSubmission& game, const SeedToken& token, std::int64_t nowSeconds);

} // namespace orbtangle::server
