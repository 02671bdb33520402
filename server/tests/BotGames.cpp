#include "server/tests/BotGames.h"

#include "game/rules/MoveFinder.h"
#include "server/tests/ServerTestSupport.h"

namespace servertest {

namespace rules = game::rules;
using Event = rules::ReplayEvent;

BotGame playBotGame(std::uint64_t seed, std::int64_t quitTick) {
    BotGame game;
    game.replay.seed = seed;
    rules::Play play(seed);
    while (play.state() != rules::PlayState::Over && play.gameTick() < quitTick) {
        if (play.state() == rules::PlayState::LevelPassed) {
            play.nextLevel();
            continue;
        }
        if (!play.busy()) {
            if (const auto hint = rules::getHint(play.board())) {
                const rules::RollMove move = rules::rollOf(hint->no, hint->dir, hint->step);
                if (play.roll(move)) {
                    game.replay.events.push_back({.kind = Event::Kind::Roll, .tick = play.gameTick(), .roll = move});
                }
            }
        }
        play.tick();
    }
    const bool timeOut = play.state() == rules::PlayState::Over;
    game.replay.events.push_back({.kind = Event::Kind::End,
                                  .tick = play.gameTick(),
                                  .ending = timeOut ? Event::Ending::TimeOut : Event::Ending::Quit});
    game.score = play.score();
    game.level = play.level();
    game.ticks = play.gameTick();
    return game;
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

RankedPlay playRankedGame(int port, const std::string& phoneId, std::int64_t quitTick) {
    const nlohmann::json seed = askSeed(port, phoneId);
    RankedPlay played;
    played.game = playBotGame(std::stoull(seed.at("seed").get<std::string>()), quitTick);
    played.reply =
        postForm(port, formOf(rankedFields(phoneId, seed.at("token").get<std::string>(), played.game))).json();
    return played;
}

} // namespace servertest
