#pragma once
#include "game/rules/Replay.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace servertest {

// A whole game on the rules as a player would make it: the hint's roll whenever the board takes
// one, recorded at its tick, until the time runs out or the player leaves at `quitTick`.
struct BotGame {
    game::rules::Replay replay;
    int score = 0;
    int level = 0;
    std::int64_t ticks = 0;

    std::string hex() const { return game::rules::hexOf(game::rules::encodeReplay(replay)); }
    // Seconds of game time, rounded up.
    std::int64_t seconds() const { return (ticks + 23) / 24; }
};

BotGame playBotGame(std::uint64_t seed, std::int64_t quitTick);

using Fields = std::vector<std::pair<std::string, std::string>>;

// The seed exchange's reply for the device.
nlohmann::json askSeed(int port, const std::string& phoneId, bool daily = false);
Fields rankedFields(const std::string& phoneId, const std::string& token, const BotGame& game);

// A ranked game played at once from a fresh seed of the server: short enough (`quitTick`, at
// most ten seconds of game time) for the server's real clock. The reply and the game.
struct RankedPlay {
    nlohmann::json reply;
    BotGame game;
};
RankedPlay playRankedGame(int port, const std::string& phoneId, std::int64_t quitTick = 200);

} // namespace servertest
