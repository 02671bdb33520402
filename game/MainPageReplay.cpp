/*
 * Records the game under way as replay events, hands the finished recording to GameData, and
 * drives the page from a recording when one is being watched. Events are tied to play's game tick,
 * which is how playWatchedInputs knows when to repeat them. While watched is set, recordEvent
 * stores nothing.
 */
#include "core/display/Stage.h"
#include "data/GameData.h"
#include "engine/core/World.h"
#include "game/LevelChear.h"
#include "game/MainPage.h"

#include <algorithm>
#include <cmath>

using Corvel::Core::Display::Stage;
using data::GameData;

namespace game {

namespace {

constexpr int FastestWatch = 4;
// How long a watched game's level-cleared window stays before the next level.
constexpr double WatchedLevelSeconds = 2.5;

} // namespace

// --- the replay of the game under way -----------------------------------------------------------------

void MainPage::recordEvent(rules::ReplayEvent event) {
    if (!watched) {
        replay.events.push_back(event);
    }
}

void MainPage::recordPause() {
    if (!pausedSince || !play) {
        return;
    }
    // Taking the start time also clears it, so each pause is recorded once. A pause of 1.2346
    // seconds becomes 1235 ms, and longer ones are capped at MaxPauseMs.
    const double seconds = world().clock().now() - *std::exchange(pausedSince, std::nullopt);
    const double ms = std::clamp(std::round(seconds * 1000), 0.0, static_cast<double>(rules::MaxPauseMs));
    rules::ReplayEvent pause{rules::ReplayEvent::Kind::Pause, play->gameTick(), {}, 0, {}};
    pause.pauseMs = static_cast<std::uint32_t>(ms);
    recordEvent(pause);
}

// Needs a seed token and uses it up, so a second call for the same game does nothing. The End
// event is recorded before the replay is encoded and is therefore part of what is handed over.
void MainPage::finishGame(rules::ReplayEvent::Ending ending) {
    if (!play || !seedToken) {
        return;
    }
    rules::ReplayEvent end{rules::ReplayEvent::Kind::End, play->gameTick(), {}, 0, ending};
    recordEvent(end);
    // A position set up by hand was never played from the seed alone.
    if (!play->arranged()) {
        GameData::getInstance().finishRankedGame(
            {*seedToken, rules::encodeReplay(replay), play->score(), play->level()});
    }
    seedToken.reset();
}

// --- watching a replay ----------------------------------------------------------------------------------

void MainPage::playWatchedInputs() {
    // An event is taken only when play stands on exactly its tick, so this has to run on each
    // tick. If an event's tick were passed over, it and those behind it would stay waiting.
    while (watchNext < watched->events.size() && watched->events[watchNext].tick == play->gameTick() &&
           !busy() && play->state() == rules::PlayState::Running) {
        const rules::ReplayEvent& event = watched->events[watchNext++];
        if (event.kind == rules::ReplayEvent::Kind::Roll && !rollLine(event.roll)) {
            Stage::Trace("the watched replay's roll is refused; the replay ends here", true);
            // Moving the index to the end stops this loop and all later playback, as the following
            // events assume that the roll took place.
            watchNext = watched->events.size();
        }
        if (event.kind == rules::ReplayEvent::Kind::End && event.ending == rules::ReplayEvent::Ending::Quit) {
            levelTimeOut();
        }
    }
}

void MainPage::moveWatchOn() {
    LevelChear* window = LevelChearObject.get();
    // A window that is already closing is left alone.
    if (window && !window->closing() && world().clock().now() - levelClearedAt >= WatchedLevelSeconds) {
        window->NextLevelHandle();
    }
}

void MainPage::changeWatchSpeed() {
    // The speed goes 1, 2, 4 and back to 1.
    speed = speed >= FastestWatch ? 1 : speed * 2;
    world().clock().setRate(speed);
    showTip("Speed x" + std::to_string(speed), {});
}

// Only queues the same recording as the next game; starting it is left to the caller. watched must
// be set.
void MainPage::watchAgain() const {
    data::NextGame again;
    again.kind = data::GameKind::Watch;
    again.replay = rules::encodeReplay(*watched);
    GameData::getInstance().nextGame = std::move(again);
}

} // namespace game
