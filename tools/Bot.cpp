#include "tools/Bot.h"

#include "data/GameConfig.h"
#include "engine/core/World.h"
#include "game/rules/Board.h"
#include "host/DesignSpace.h"

#include <algorithm>
#include <cmath>

using data::GameConfig;

namespace orbtangle {
namespace {

namespace rules = game::rules;

// The pointer that gives a drag of exactly k cells from a cell at `at` along one axis. The dead
// zone leans 20 pixels left and 30 up, and the line leads by half a cell, so going left or up
// takes that lean back.
float pointerFor(float at, int k, float cell, float lean) {
    return at + static_cast<float>(k) * cell + (k < 0 ? lean : 0.0f);
}

bool onStage(float v, float side) {
    return v >= 1 && v <= side - 1;
}

// Of k and the same roll the other way round, the one whose pointer stays on the stage.
int stagedSteps(float at, int k, float cell, float lean, float side) {
    const int other = k > 0 ? k - rules::N : k + rules::N;
    const bool fits = onStage(pointerFor(at, k, cell, lean), side);
    const bool otherFits = onStage(pointerFor(at, other, cell, lean), side);
    if (fits != otherFits) {
        return fits ? k : other;
    }
    return std::abs(k) <= std::abs(other) ? k : other;
}

constexpr float LeftLean = 20;
constexpr float UpLean = -30;

// Frames left alone after a tap, for the button's lock and the window it opens or closes.
constexpr int TapSettleFrames = 12;

bool has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> playControlOf(std::string_view page) {
    if (page == "MenuPage" || page == "HighPage") {
        return "PlayButton";
    }
    if (page == "HelpPage") {
        return "PalyButtom";
    }
    return std::nullopt;
}

BotChoice onGamePage(const GameStateReader& game) {
    const auto windows = game.windowNames();
    if (has(windows, "TimeOutWin")) {
        return {BotChoice::Kind::GameOver, {}, {}};
    }
    if (has(windows, "LevelChear")) {
        return {BotChoice::Kind::Tap, "Next", {}};
    }
    if (has(windows, "PausedWin")) {
        return {BotChoice::Kind::Tap, "Resume", {}};
    }
    const auto state = game.game();
    if (!state || state->gamepause || state->busy) {
        return {};
    }
    rules::Board board;
    board.faces = state->board;
    const auto hint = rules::getHint(board);
    if (!hint) {
        return {};
    }
    return {BotChoice::Kind::Drag, {}, planDrag(*hint)};
}

} // namespace

DragPlan planDrag(const rules::HintObj& hint) {
    const rules::genlenUV home = rules::slotHome(hint.no);
    const engine::Vec2 cell{GameConfig::mapX + home.x, GameConfig::mapY + home.y};
    DragPlan plan{cell, cell};
    if (hint.dir == rules::Dir::R) {
        const int k = stagedSteps(cell.x, hint.step, rules::BLOCK_WIDTH, LeftLean, DesignWidth);
        plan.hold.x = pointerFor(cell.x, k, rules::BLOCK_WIDTH, LeftLean);
    } else {
        const int k = stagedSteps(cell.y, hint.step, rules::BLOCK_HEIGHT, UpLean, DesignHeight);
        plan.hold.y = pointerFor(cell.y, k, rules::BLOCK_HEIGHT, UpLean);
    }
    return plan;
}

int dragHoldFrames(double frameSeconds) {
    constexpr int AtLeast = 6;
    constexpr double HoldSeconds = 0.1;
    if (frameSeconds <= 0) {
        return AtLeast;
    }
    return std::max(AtLeast, static_cast<int>(std::ceil(HoldSeconds / frameSeconds)));
}

BotChoice chooseBotMove(const GameStateReader& game) {
    if (game.pageChanging()) {
        return {};
    }
    const std::string page = game.pageName();
    if (page == "MainPage") {
        return onGamePage(game);
    }
    if (auto play = playControlOf(page)) {
        return {BotChoice::Kind::Tap, *play, {}};
    }
    return {};
}

void AutoplayBot::schedule(const BotChoice& choice) {
    const GameStateReader game(world());
    switch (choice.kind) {
    case BotChoice::Kind::Wait:
        return;
    case BotChoice::Kind::GameOver:
        over = true;
        return;
    case BotChoice::Kind::Tap:
        if (const auto at = game.controlCentre(choice.control)) {
            steps.push_back({engine::PointerAction::Press, *at});
            steps.push_back({engine::PointerAction::Release, *at});
            steps.insert(steps.end(), TapSettleFrames, {std::nullopt, *at});
        }
        return;
    case BotChoice::Kind::Drag:
        ++drags;
        steps.push_back({engine::PointerAction::Press, choice.drag.press});
        steps.insert(steps.end(), static_cast<std::size_t>(dragHoldFrames(world().clock().step())),
                     {engine::PointerAction::Move, choice.drag.hold});
        steps.push_back({engine::PointerAction::Release, choice.drag.hold});
        // The release starts the clearing step in the next frame; look again after that.
        steps.push_back({std::nullopt, choice.drag.hold});
        return;
    }
}

void AutoplayBot::onUpdate() {
    if (over) {
        return;
    }
    if (steps.empty()) {
        schedule(chooseBotMove(GameStateReader(world())));
    }
    if (steps.empty()) {
        return;
    }
    const Step step = steps.front();
    steps.pop_front();
    if (step.action) {
        world().pointerInput(*step.action, designToScreen(world(), step.at));
    }
}

} // namespace orbtangle
