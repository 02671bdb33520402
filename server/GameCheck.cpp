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
    // The game's length is its end's tick (the rules refuse an end at any other), known before
    // playing: a game of hours that could not have been played since the seed was given costs
    // no playing.
    const std::int64_t possibleTicks =
        (nowSeconds - token.issued + GameTimeSlackSeconds) * GameTicksPerSecond;
    if (replay->events.back().tick > possibleTicks) {
        return "the game is longer than the time since its seed was issued";
    }
    const rules::ReplayOutcome outcome = rules::playReplay(*replay);
    if (!outcome.valid) {
        return "the replay is refused: " + outcome.why;
    }
    if (outcome.score != game.score || outcome.level != game.level) {
        return "the replay does not give that score";
    }
    return {};
}

} // namespace orbtangle::server
