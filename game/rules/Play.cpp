/*
 * Runs a whole game by the rules, from a seed and the rolls made. An accepted roll works out its
 * full cascade at once and puts the final board in board_, while the points and meter gains wait
 * in cascade_ until tick() reaches the tick of their step. Until gameTick_ reaches cascadeEnd_ the
 * board is busy, and neither a roll nor a new deal happens. Boards and refills share one random_,
 * so repeating a game takes the same seed and the same rolls at the same ticks.
 */
#include "game/rules/Play.h"

#include "game/rules/Dealing.h"
#include "game/rules/Drag.h"
#include "game/rules/MoveFinder.h"

#include <algorithm>

namespace game::rules {
namespace {

constexpr int FallPixelsPerFrame = 20;
constexpr int FramesPerSecond = 60;

int nonNegativeMod(int a, int m) {
    return ((a % m) + m) % m;
}

} // namespace

// The longest fall decides. Both divisions round up so that the fall is not cut short: at 24 ticks
// a second, 110 pixels take 6 frames, and those take 3 ticks.
int fallTicks(const DisInfoObj& fall) {
    const int cells = *std::max_element(fall.fall.begin(), fall.fall.end());
    const int pixels = cells * static_cast<int>(BLOCK_HEIGHT);
    const int frames = (pixels + FallPixelsPerFrame - 1) / FallPixelsPerFrame;
    return (frames * TicksPerSecond + FramesPerSecond - 1) / FramesPerSecond;
}

int cellOnLine(const RollMove& move) {
    return move.dir == Dir::R ? cellNumber(move.line, 1) : cellNumber(1, move.line);
}

prepareAdjObj rolledBy(const Board& board, const RollMove& move) {
    return prepareAdjacent(board, cellOnLine(move), move.dir, move.step);
}

int stepTicks(const ClearStep& step) {
    return BurstTicks + fallTicks(step.fall) + SettleTicks;
}

// A drag backwards becomes the matching forward step: -2 on a line of 6 gives 4. A drag by whole
// line lengths gives step 0, which roll() refuses.
RollMove rollOf(int cell, Dir dir, int cells) {
    const genlenUV home = slotHome(cell);
    return {dir, dir == Dir::R ? home.row : home.col, nonNegativeMod(cells, N)};
}

Play::Play(std::uint64_t seed) : seed_(seed), random_(seed) {
    startLevel(1);
}

int Play::clockSeconds() const {
    return std::max(0, (meter_.timebonus + TicksPerSecond - 1) / TicksPerSecond);
}

void Play::startLevel(int level) {
    level_ = level;
    params_ = levelParams(level);
    meter_ = LevelMeter{};
    cascade_.clear();
    credited_ = 0;
    cascadeEnd_ = gameTick_;
    deal();
}

void Play::deal() {
    board_ = randomBoard(params_.playColor, random_);
    movable_ = getHint(board_).has_value();
}

bool Play::roll(const RollMove& move) {
    const bool onBoard = move.line >= 1 && move.line <= N && move.step >= 1 && move.step < N;
    if (state_ != PlayState::Running || busy() || !onBoard) {
        return false;
    }
    const std::array<int, N> search = startList(cellOnLine(move), move.dir);
    return startCascade(rolledBy(board_, move).blocks, {search.begin(), search.end()});
}

bool Play::burstArranged(const std::vector<int>& cells) {
    if (state_ != PlayState::Running || busy()) {
        return false;
    }
    arranged_ = true;
    return startCascade(board_, cells);
}

bool Play::startCascade(const Board& rolled, const std::vector<int>& search) {
    // Worked out before the other members change. The refill gets random_ only after a pass has
    // found cells, so a refused roll leaves the later boards as they were.
    std::vector<ClearStep> steps = cascadeOf(rolled, search);
    if (steps.empty()) {
        return false;
    }
    cascade_ = std::move(steps);
    board_ = cascade_.back().landed;
    cascadeEnd_ = cascade_.back().tick + stepTicks(cascade_.back());
    credited_ = 1;
    // The first step is due at the present tick. tick() counts up before it compares, so it would
    // miss this one.
    creditStep(cascade_.front());
    return true;
}

std::vector<ClearStep> Play::cascadeOf(Board rolled, const std::vector<int>& firstSearch) {
    std::vector<ClearStep> steps;
    std::vector<int> search = firstSearch;
    std::int64_t at = gameTick_;
    for (;;) {
        PassScore pass = scorePass(search, rolled);
        if (pass.all.empty()) {
            break;
        }
        ClearStep step;
        step.cleared = blazeTheBomb(rolled, pass.all);
        std::copy_if(step.cleared.begin(), step.cleared.end(), std::back_inserter(step.bombs),
                     [&rolled](int no) { return rolled.bomb(no); });
        step.pass = std::move(pass);
        step.disposed = rolled;
        step.fall = disposeBlock(step.disposed, step.cleared);
        step.landed = step.disposed;
        afterDispose(step.landed, step.fall.list, params_.playColor, random_);
        // Steps are spaced by their display time: one credited at tick 100 with a fall of 3 ticks
        // lasts 12 + 3 + 3, so the next is credited at 118.
        step.tick = at;
        at += stepTicks(step);
        search = step.fall.findBlock;
        rolled = step.landed;
        steps.push_back(std::move(step));
    }
    return steps;
}

void Play::creditStep(const ClearStep& step) {
    score_ += step.pass.points;
    // Blasted cells fill the meter too, though they earn no points.
    meter_.point += static_cast<float>(step.cleared.size());
}

TickNews Play::tick() {
    TickNews news;
    if (state_ != PlayState::Running) {
        return news;
    }
    ++gameTick_;
    if (credited_ < cascade_.size() && cascade_[credited_].tick == gameTick_) {
        creditStep(cascade_[credited_++]);
        news.credited = true;
    }
    if (!cascade_.empty() && gameTick_ == cascadeEnd_) {
        news.settled = true;
        movable_ = getHint(board_).has_value();
    }
    // Checked before the clock, so a level passed on this tick wins over a time-out on the same
    // tick.
    if (rules::gameTick(meter_, params_.pointTarget)) {
        passLevel();
        news.levelPassed = true;
        return news;
    }
    news.second = meter_.timebonus % TicksPerSecond == 0;
    if (meter_.timebonus <= 0) {
        state_ = PlayState::Over;
        news.timeOut = true;
        return news;
    }
    // While a cascade runs, movable_ still describes the board before it. It is renewed on the
    // settling tick, when busy() is already false, so a dead board is replaced on that same tick.
    if (!busy() && !movable_) {
        deal();
        news.dealt = true;
    }
    return news;
}

void Play::passLevel() {
    // A bonus below zero would read as a score reset.
    lastBonus_ = std::max(meter_.timebonus, 0);
    score_ += lastBonus_;
    state_ = PlayState::LevelPassed;
    // The rest of the cascade never comes: the level ends where it stands.
    cascade_.resize(credited_);
    // Ends busy() now that the steps it waited for are dropped.
    cascadeEnd_ = gameTick_;
}

void Play::arrange(const Board& board) {
    board_ = board;
    movable_ = getHint(board_).has_value();
    arranged_ = true;
}

void Play::arrangeLevel(int level, float point, int ticksLeft) {
    level_ = level;
    params_ = levelParams(level);
    meter_ = {ticksLeft, point};
    arranged_ = true;
}

void Play::nextLevel() {
    if (state_ != PlayState::LevelPassed) {
        return;
    }
    state_ = PlayState::Running;
    startLevel(levelAfter(level_));
}

} // namespace game::rules
