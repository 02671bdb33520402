#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/rules/MoveFinder.h"
#include "host/GameStateReader.h"

#include <deque>
#include <optional>
#include <string>

namespace orbtangle {

// The pointer path of a drag that makes a roll: press on the cell, move to `hold`, keep it
// there while the line follows, release. Design pixels.
struct DragPlan {
    engine::Vec2 press;
    engine::Vec2 hold;
};

// A drag that rolls the hint's line by its number of cells. Rolls wrap, so of the two drags
// that give the same roll it takes the one that keeps the pointer on the stage.
DragPlan planDrag(const game::rules::HintObj& hint);

// Frames the pointer is held at the end of a drag before the release, for frames of that many
// seconds: the line needs two frame events of its own to follow with the half-cell lead, frame
// events come at most 50 a second and a display faster than that sends one every few frames.
int dragHoldFrames(double frameSeconds);

// What the bot does next, read from the game as it stands.
struct BotChoice {
    enum class Kind { Wait, Tap, Drag, GameOver } kind = Kind::Wait;
    std::string control; // Tap
    DragPlan drag{};     // Drag
};
BotChoice chooseBotMove(const GameStateReader& game);

// Plays the game through the pointer like a person would: Play on the menu, the move finder's
// roll whenever the board takes a drag, "Next Level" when a level is passed, "Resume" when
// paused; it stops when the time-out window shows the game is over.
class AutoplayBot : public engine::Component {
  public:
    bool gameOver() const { return over; }
    int moves() const { return drags; }
    void onUpdate() override;

  private:
    // A step without an action is a frame of waiting.
    struct Step {
        std::optional<engine::PointerAction> action;
        engine::Vec2 at;
    };
    void schedule(const BotChoice& choice);

    std::deque<Step> steps;
    bool over = false;
    int drags = 0;
};

} // namespace orbtangle
