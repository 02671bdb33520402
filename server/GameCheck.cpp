#include "server/GameCheck.h"

#include "game/rules/Replay.h"

namespace orbtangle::server {

namespace rules = game::rules;

std::string tokenAgeRefusal(const SeedToken& token, std::int64_t nowSeconds) {
    if (token.issued > nowSeconds + ClockSkewSeconds || nowSeconds - token.issued > TokenLifetimeSeconds) {
        return "the seed token has expired";
    }
    return {};
}

std::string replayRefusal(const RankedSubmission& game, const SeedToken& token, std::int64_t nowSeconds) {
    if (game.replayHex.size() > 2 * rules::MaxReplayBytes) {
        return "the replay is malformed: longer than " + std::to_string(rules::MaxReplayBytes) + " bytes";
    }
    const auto bytes = rules::bytesOfHex(game.replayHex);
    if (!bytes) {
        return "the replay is malformed: not lowercase hex of whole bytes";
    }
    std::string why;
    const auto replay = rules::decodeReplay(*bytes, &why);
    if (!replay) {
        return "the replay is malformed: " + why;
    }
    if (replay->seed != token.seed) {
        return "the replay is refused: its seed is not the token's";
    }
    const rules::ReplayOutcome outcome = rules::playReplay(*replay);
    if (!outcome.valid) {
        return "the replay is refused: " + outcome.why;
    }
    if (outcome.ticks > (nowSeconds - token.issued + GameTimeSlackSeconds) * GameTicksPerSecond) {
        return "the game is longer than the time since its seed was issued";
    }
    if (outcome.score != game.score || outcome.level != game.level) {
        return "the replay does not give that score";
    }
    return {};
}

} // namespace orbtangle::server
