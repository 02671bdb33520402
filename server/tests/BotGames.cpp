/*
 * Plays games against a running server for the tests: it asks for a seed, plays the hint player's
 * game from it and fills in the form with the token that came along. playDaily stops there and
 * returns the unsent fields, while playRankedGame posts them and returns the reply. The secret and
 * the clock reach a server as files in the store's folder, named by the options returned here.
 */
#include "server/tests/BotGames.h"

#include "server/tests/ServerTestSupport.h"

#include <fstream>

namespace servertest {

BotGame playBotGame(std::uint64_t seed, std::int64_t quitTick) {
    return BotGame{game::rules::playWithHints(seed, {.quitAt = quitTick})};
}

nlohmann::json askSeed(int port, const std::string& phoneId, bool daily) {
    Fields fields{{"synctype", "seed"}, {"appid", "53"}, {"phoneid", phoneId}};
    if (daily) {
        fields.emplace_back("daily", "1");
    }
    return postForm(port, formOf(fields)).json();
}

Fields rankedFields(const std::string& phoneId, const std::string& token, const BotGame& game) {
    return {{"synctype", "ranked"},
            {"appid", "53"},
            {"phoneid", phoneId},
            {"token", token},
            {"score", std::to_string(game.score)},
            {"level", std::to_string(game.level)},
            {"replay", game.hex()}};
}

std::uint64_t seedOf(const nlohmann::json& seedReply) {
    // The seed travels as text. An error reply has no such key, so at() throws here instead of
    // letting a game start from a made-up seed.
    return std::stoull(seedReply.at("seed").get<std::string>());
}

std::vector<std::string> secretArgs(const TestStore& store) {
    const auto file = store.folder() / "secret";
    std::ofstream(file) << TestSecret << "\n";
    return {"--secret-file", file.string()};
}

// Writes both files at once, so they exist before a server starts with serverArgs.
TestClock::TestClock(const TestStore& store, std::int64_t start)
    : folder(store.folder()), secret(secretArgs(store)) {
    set(start);
}

std::vector<std::string> TestClock::serverArgs() const {
    std::vector<std::string> args = secret;
    args.insert(args.end(), {"--test-clock", (folder / "clock").string()});
    return args;
}

void TestClock::set(std::int64_t seconds) {
    const auto written = folder / "clock.new";
    // The temporary stream closes at the end of this statement, so the rename moves a finished
    // file.
    std::ofstream(written) << seconds << "\n";
    std::filesystem::rename(written, folder / "clock");
}

PlayedDaily playDaily(int port, const std::string& phoneId, std::int64_t quitTick) {
    PlayedDaily played{askSeed(port, phoneId, true), {}, {}};
    played.game = playBotGame(seedOf(played.seed), quitTick);
    played.fields = rankedFields(phoneId, played.seed.at("token").get<std::string>(), played.game);
    return played;
}

RankedPlay playRankedGame(int port, const std::string& phoneId, std::int64_t quitTick) {
    const nlohmann::json seed = askSeed(port, phoneId);
    RankedPlay played;
    played.game = playBotGame(seedOf(seed), quitTick);
    played.reply =
        postForm(port, formOf(rankedFields(phoneId, seed.at("token").get<std::string>(), played.game)))
            .json();
    return played;
}

} // namespace servertest
