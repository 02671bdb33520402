/*
 * Plays a whole game without a display by feeding the move finder's rolls to the rules, and
 * records each accepted roll, pause and ending as a replay event at its game tick. Every pass of
 * the loop may roll once and then advances the game by one tick.
 */
#include "game/rules/HintPlayer.h"

#include "game/rules/MoveFinder.h"

namespace game::rules {
namespace {

using Kind = ReplayEvent::Kind;

// The move finder's roll as the rules take it: its step in whole cells along the hinted line.
RollMove moveOf(const HintObj& hint) {
    return rollOf(hint.no, hint.dir, hint.step);
}

} // namespace

HintGame playWithHints(std::uint64_t seed, const HintPlaying& how) {
    Play play(seed);
    HintGame game;
    game.replay.seed = seed;
    int waited = 0;
    int rolls = 0;
    for (;;) {
        if (play.state() == PlayState::LevelPassed) {
            play.nextLevel();
        }
        // Tested before the roll, so no move is made at or after quitAt.
        if (play.gameTick() >= how.quitAt) {
            game.replay.events.push_back({Kind::End, play.gameTick(), {}, 0, ReplayEvent::Ending::Quit});
            break;
        }
        if (!play.busy() && waited >= how.waitTicks) {
            if (const std::optional<HintObj> hint = getHint(play.board())) {
                // Only accepted rolls count: with pauseEvery 3, pauses precede the first, fourth
                // and seventh. Testing for 0 first avoids a division by zero.
                if (how.pauseEvery > 0 && rolls % how.pauseEvery == 0) {
                    game.replay.events.push_back({Kind::Pause, play.gameTick(), {}, how.pauseMs, {}});
                }
                const RollMove move = moveOf(*hint);
                if (play.roll(move)) {
                    game.replay.events.push_back({Kind::Roll, play.gameTick(), move, 0, {}});
                    ++rolls;
                    waited = 0;
                }
            }
        }
        const TickNews news = play.tick();
        // Any busy tick restarts the wait, so 40 means 40 idle ticks in a row.
        waited = play.busy() ? 0 : waited + 1;
        if (news.timeOut) {
            game.replay.events.push_back({Kind::End, play.gameTick(), {}, 0, ReplayEvent::Ending::TimeOut});
            break;
        }
    }
    game.score = play.score();
    game.level = play.level();
    game.ticks = play.gameTick();
    return game;
}

} // namespace game::rules
