#pragma once
#include "engine/Random.h"
#include "game/rules/Board.h"
#include "game/rules/Clearing.h"
#include "game/rules/Level.h"
#include "game/rules/Roll.h"
#include "game/rules/Scoring.h"

#include <cstdint>
#include <vector>

namespace game::rules {

// Game ticks the display takes over one clearing step: the burst, the fall (20 pixels a frame
// at 60 frames a second) and the pause once everything has landed. The next step, or the end of
// the cascade, comes that many ticks after a step is credited.
inline constexpr int BurstTicks = 12;
inline constexpr int SettleTicks = 3;
int fallTicks(const DisInfoObj& fall);

// A roll as the rules take it: row `line` (1 at the top) or column `line` (1 at the left),
// moved by `step` cells to the right or downwards (1 to N - 1; a roll left or up by k is a roll
// by N - k).
struct RollMove {
    Dir dir = Dir::R;
    int line = 1;
    int step = 1;

    bool operator==(const RollMove&) const = default;
};

// A cell of the roll's line, and the board with the line rolled.
int cellOnLine(const RollMove& move);
prepareAdjObj rolledBy(const Board& board, const RollMove& move);

// The roll the rules take for a drag of the line of `cell` by `cells` whole cells (any sign).
RollMove rollOf(int cell, Dir dir, int cells);

// One clearing step of a roll's cascade, decided when the roll is made.
struct ClearStep {
    PassScore pass;           // the groups and their points
    std::vector<int> cleared; // every cell that bursts, blasted ones included: the meter's gain
    std::vector<int> bombs;   // the bombs that blast, for their effects
    DisInfoObj fall;          // where the faces land and how far they fall
    Board disposed;           // the board once the survivors have landed, before the refill
    Board landed;             // and with the refill's new faces
    std::int64_t tick = 0;    // the game tick its points and meter gain are credited at
};

// Ticks from a step's credit to the next step, or to the cascade's end.
int stepTicks(const ClearStep& step);

// What one game tick brought.
struct TickNews {
    bool credited = false; // the next step of the cascade was credited
    bool settled = false;  // the cascade ended: the board takes a roll again
    bool second = false;   // the clock shows one second less
    bool levelPassed = false;
    bool dealt = false;   // no roll could make a group: a new board was dealt
    bool timeOut = false; // the clock ran out: the game is over
};

enum class PlayState { Running, LevelPassed, Over };

// A whole game by the rules alone: the board, the cascades, the level's meter and clock, the
// score, from a seed and the rolls made at their game ticks. The game on screen animates what it
// decides and the game server plays a replay again with it, so both get the same game.
// Game time runs only while the game is played (24 ticks a second), not while it is paused or a
// window is open; between levels it stands still.
class Play {
  public:
    explicit Play(std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }
    PlayState state() const { return state_; }
    int level() const { return level_; }
    int score() const { return score_; }
    const Board& board() const { return board_; }
    const LevelParams& params() const { return params_; }
    float meter() const { return meter_.point; }
    // Ticks left in the level: the time bonus when it is passed.
    int ticksLeft() const { return meter_.timebonus; }
    // The clock's seconds, rounded up.
    int clockSeconds() const;
    // Ticks played since the game began, over every level.
    std::int64_t gameTick() const { return gameTick_; }
    // The bonus the last passed level earned.
    int lastBonus() const { return lastBonus_; }

    // A cascade is under way: no roll is taken until it ends.
    bool busy() const { return gameTick_ < cascadeEnd_; }
    // The steps of the last roll taken; the first is credited when the roll is made.
    const std::vector<ClearStep>& cascade() const { return cascade_; }
    // Steps credited so far of the last roll's cascade.
    std::size_t creditedSteps() const { return credited_; }

    // Takes a roll at the current tick: false, changing nothing, when it makes no group, the
    // board is busy or the level is not being played.
    bool roll(const RollMove& move);
    // One tick of play; nothing while the level is passed or the game over.
    TickNews tick();
    // After a passed level: the next one is dealt (the last level repeats).
    void nextLevel();

    // The board has a roll that makes a group; without one the next tick deals afresh.
    bool movable() const { return movable_; }
    // A position set up from outside (tests, the review sheet): such a game is never ranked.
    void arrange(const Board& board);
    void arrangeLevel(int level, float point, int ticksLeft);
    // Bursts the groups through `cells` of an arranged board as if a roll had just made them.
    bool burstArranged(const std::vector<int>& cells);
    bool arranged() const { return arranged_; }

  private:
    void startLevel(int level);
    void deal();
    void creditStep(const ClearStep& step);
    // The cascade of a board a roll has just changed, searched first through `search`.
    bool startCascade(const Board& rolled, const std::vector<int>& search);
    std::vector<ClearStep> cascadeOf(Board rolled, const std::vector<int>& firstSearch);
    void passLevel();

    std::uint64_t seed_;
    // The rules' own generator: effects never draw from it.
    engine::Random random_;
    PlayState state_ = PlayState::Running;
    int level_ = 1;
    int score_ = 0;
    int lastBonus_ = 0;
    LevelParams params_{};
    LevelMeter meter_;
    Board board_;
    bool movable_ = true;
    bool arranged_ = false;
    std::int64_t gameTick_ = 0;
    std::int64_t cascadeEnd_ = 0;
    std::vector<ClearStep> cascade_;
    std::size_t credited_ = 0;
};

} // namespace game::rules
