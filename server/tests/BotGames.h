#pragma once
#include "game/rules/HintPlayer.h"

#include "server/tests/ServerTestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace servertest {

// A whole game on the rules as the hint player makes it, until the time runs out or the player
// leaves at `quitTick`.
struct BotGame : game::rules::HintGame {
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

// The secret every server of a test signs with, for several processes on one store to take each
// other's tokens, and the test to check them.
inline const std::string TestSecret = "the secret of the server tests alone";
// The server options that give it TestSecret, written into the store's folder.
std::vector<std::string> secretArgs(const TestStore& store);

// The server's clock as the test sets it (unix seconds), written into the store's folder:
// with it the day's seed, and so the day's games, are the same in every run.
class TestClock {
  public:
    // 2027-01-04 12:00 UTC.
    static constexpr std::int64_t Noon = 1799064000;
    static constexpr std::int64_t Day = 24 * 60 * 60;

    explicit TestClock(const TestStore& store, std::int64_t start = Noon);
    // The options for the server: its secret and this clock.
    std::vector<std::string> serverArgs() const;
    // Written whole and then renamed, so the server never reads half a time.
    void set(std::int64_t seconds);

  private:
    std::filesystem::path folder;
    std::vector<std::string> secret;
};

// A device's day's game, played from the seed the server gave it, with the fields that rank it.
struct PlayedDaily {
    nlohmann::json seed;
    BotGame game;
    Fields fields;
};
PlayedDaily playDaily(int port, const std::string& phoneId, std::int64_t quitTick);
std::uint64_t seedOf(const nlohmann::json& seedReply);

} // namespace servertest
