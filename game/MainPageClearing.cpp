/*
 * Plays back the clearing steps held by play, one at a time and never before play has credited
 * them. Each step is a chain: showNextStep scores and bursts, a timer leads to AfterDisposeEnd,
 * onBlockFall drops the cells frame by frame, a second timer leads to BlockFallCompleted, and
 * BlockFallFrame waits until another step is due or play has finished. shownSteps counts the steps
 * shown and disposeInfo holds the one in progress. resetGame can cut the chain at any link.
 */
#include "core/display/InteractiveObject.h"
#include "core/display/MovieClip.h"
#include "core/display/Stage.h"
#include "core/events/Event.h"
#include "core/events/TimerEvent.h"
#include "core/utils/Timer.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"
#include "engine/haptics/Haptics.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/Scoring.h"

#include <algorithm>
#include <chrono>
#include <utility>

using data::GameConfig;

namespace game {

using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::TimerEvent;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::Timer;

namespace {

// Pixels for each ENTER_FRAME, not for each second.
constexpr float FallPerFrame = 20;
constexpr int BurstRows = 2;
constexpr int BurstCols = 5;
// A blast felt in the hand where the device can buzz: short, so a chain of blasts stays apart.
constexpr std::chrono::milliseconds BlastBuzz{60};

} // namespace

// --- a step's points and bombs ---------------------------------------------------------------------------

void MainPage::calculate(const rules::ClearStep& step) {
    setScore(currentScore + step.pass.points);
    playSound(GameConfig::BombClip);
    showGroupPoints(step.pass);
    // The count starts from 0 in beginCascade, so a single pass shows no combo, while a cascade of
    // three shows 2 and then 3.
    if (++cascadePass >= 2) {
        showCombo(cascadePass);
    }
}

// One buzz covers the whole step, while the sound and the blast repeat for each bomb. This runs
// before disposeBlock because the blasts are placed at the cells' current positions, which
// disposeBlock changes.
void MainPage::blazeTheBomb(const rules::ClearStep& step) {
    // The buzz belongs with the blast's sound: off with the sound switch.
    if (!step.bombs.empty() && data::GameData::getInstance().sound) {
        engine::Haptics::buzz(BlastBuzz);
    }
    for (std::int32_t n : step.bombs) {
        playSound(GameConfig::ExpClip);
        if (gelenSatis* cell = cellOf(n)) {
            createBlastAt(*cell);
        }
    }
}

// --- the clearing step ------------------------------------------------------------------------------------

void MainPage::beginCascade() {
    // shownSteps is an index into play->cascade(), so starting from 0 assumes that the list begins
    // with the new cascade's first step.
    cascadePass = 0;
    shownSteps = 0;
    showNextStep();
}

// Shows one credited step if there is one. With none waiting, it ends the cascade once play is no
// longer busy; while play is busy it changes nothing.
void MainPage::showNextStep() {
    const std::vector<rules::ClearStep>& steps = play->cascade();
    if (shownSteps < play->creditedSteps()) {
        const rules::ClearStep& step = steps[shownSteps++];
        calculate(step);
        blazeTheBomb(step);
        disposeBlock(step);
        return;
    }
    if (!play->busy()) {
        disposeInfo.reset();
        cascadePass = 0;
    }
}

// True while a step is still on display although the rules have moved on, either by crediting
// another step or by finishing.
bool MainPage::displayBehind() const {
    return disposeInfo && (shownSteps < play->creditedSteps() || !play->busy());
}

// The bursts come first, because they read positions that moveCellsToFallStart is about to change.
// The faces are then switched to the step's disposed board and the cells raised in the same call,
// so no frame comes between the two.
void MainPage::disposeBlock(const rules::ClearStep& step) {
    for (std::int32_t n : step.cleared) {
        if (gelenSatis* cell = cellOf(n)) {
            createDisposeAt(*cell);
        }
    }
    for (int no = 1; no <= rules::CellCount; ++no) {
        if (blocks.face(no) != step.disposed.face(no)) {
            showBlock(no, step.disposed.face(no));
        }
    }
    moveCellsToFallStart(step.fall);
    // Only the cells in findBlock are handed to onBlockFall, so this list must cover each cell
    // that moveCellsToFallStart raises.
    DisposeStep shown{step.fall, {}};
    for (std::int32_t no : step.fall.findBlock) {
        shown.moveBlock.emplace_back(cellOf(no));
    }
    disposeInfo = std::move(shown);
    startStepTimer(static_cast<float>(rules::BurstTicks) / rules::TicksPerSecond, &MainPage::AfterDisposeEnd);
}

// Survivors stay where they are shown; the refill waits stacked above the board.
void MainPage::moveCellsToFallStart(const rules::DisInfoObj& info) {
    for (int no = 1; no <= rules::CellCount; ++no) {
        if (gelenSatis* cell = cellOf(no)) {
            // y grows downwards, so subtracting raises the cell. A fall of 2 starts two cell
            // heights above home, and a fall of 0 leaves the cell at home.
            cell->setY(cell->pos.y - static_cast<float>(info.fallOf(no)) * BLOCK_HEIGHT);
        }
    }
}

void MainPage::createDisposeAt(const gelenSatis& block) {
    if (!ExpMc_link) {
        return;
    }
    DisplayObjectContainer& layer = effectsLayer();
    Corvel::Core::Display::MovieClip& clip = ExpMc_link.instantiate(world());
    layer.addChild(&clip, true);
    // Cell positions are relative to the board. The holder already stands at the map position, so
    // the offset is added only when the clip goes straight on the page.
    const float offX = &layer == this ? GameConfig::mapX : 0;
    const float offY = &layer == this ? GameConfig::mapY : 0;
    clip.SetFlashPostion(offX + block.x(), offY + block.y());
    clip.init(BurstRows, BurstCols, true, false);
    clip.play();
}

void MainPage::AfterDisposeEnd(Event& e) {
    endStepTimer(e);
    // shownSteps was already raised when the step was shown, so the current step is at shownSteps
    // - 1. The test for 0 keeps that index from wrapping round.
    if (!disposeInfo || shownSteps == 0) {
        return;
    }
    afterDispose(play->cascade()[shownSteps - 1]);
    runOnPage(&MainPage::onBlockFall);
}

// Runs before the fall starts, so the cells in fall.list come down already wearing their landed
// faces.
void MainPage::afterDispose(const rules::ClearStep& step) {
    showFaces(step.landed, step.fall.list);
}

void MainPage::showFaces(const rules::Board& faces, const std::vector<std::int32_t>& numbers) {
    for (std::int32_t no : numbers) {
        showBlock(no, faces.face(no));
    }
}

// --- pauses between the steps -------------------------------------------------------------------------

void MainPage::startStepTimer(float seconds, TimerHandler onEnd) {
    // The timer travels in its own completion data so that endStepTimer can dispose of it.
    // stepTimer is a second way to reach it, used by resetGame when the pause has to end early.
    auto& timer = stage()->GetObject().addComponent<Timer>();
    addChild(&timer, true);
    timer.init(Timer::TIMER_ONELOOP_UPDATE, seconds, 1,
               paramTable({{"completePara", paramTable({{"timer", &timer}})}}));
    timer.addEventListener(TimerEvent::TIMER_COMPLETE, DataEventHandlerFunction::bind(this, onEnd));
    timer.start();
    stepTimer = &timer;
}

void MainPage::endStepTimer(Event& e) {
    if (auto* timer = TimerEvent::from(e.data()).TimePara["timer"].as<Timer>()) {
        timer->Dispose();
    }
    stepTimer = nullptr;
}

// Clearing both handlers first means that the fall and the wait after it never run together.
void MainPage::runOnPage(PageHandler handler) {
    stopPageFrames();
    addEventListener(Event::ENTER_FRAME, pageHandler(handler));
}

void MainPage::stopPageFrames() {
    // A new handler meant for runOnPage must be added to this list, or nothing here will remove
    // it.
    for (PageHandler handler : {&MainPage::onBlockFall, &MainPage::BlockFallFrame}) {
        removeEventListener(Event::ENTER_FRAME, pageHandler(handler));
    }
}

// --- falling and cascades -------------------------------------------------------------------------------

void MainPage::onBlockFall() {
    if (!disposeInfo) {
        stopPageFrames();
        return;
    }
    auto& falling = disposeInfo->moveBlock;
    // Walking from the end keeps erase simple: it returns the place after the removed cell, and
    // the next decrement moves on to the one before it.
    for (auto it = falling.end(); it != falling.begin();) {
        --it;
        gelenSatis* cell = it->get();
        if (cell) {
            // The last move is cut to the distance left, so a cell 50 pixels up moves 20, 20 and
            // then 10, without overshooting.
            cell->setY(cell->y() + std::min(cell->pos.y - cell->y(), FallPerFrame));
        }
        if (!cell || cell->y() == cell->pos.y) {
            it = falling.erase(it);
        }
    }
    // The landing sound and the settling pause wait for the slowest cell. A step with nothing to
    // move gets here on its first frame.
    if (!falling.empty()) {
        return;
    }
    playSound(GameConfig::DropClip);
    stopPageFrames();
    startStepTimer(static_cast<float>(rules::SettleTicks) / rules::TicksPerSecond,
                   &MainPage::BlockFallCompleted);
}

void MainPage::BlockFallCompleted(Event& e) {
    endStepTimer(e);
    if (!disposeInfo) {
        return;
    }
    runOnPage(&MainPage::BlockFallFrame);
}

void MainPage::BlockFallFrame() {
    if (!disposeInfo) {
        stopPageFrames();
        return;
    }
    // The handler stays registered during a pause and looks again on the next frame.
    if (gamepause) {
        return;
    }
    // The next step waits for the game tick the rules credit it at.
    if (shownSteps < play->creditedSteps() || !play->busy()) {
        // The wait ends before the next step begins, because that step sets up its own timer and
        // frame handler.
        stopPageFrames();
        showNextStep();
    }
}

// --- the move finder and the deal ----------------------------------------------------------------------

std::optional<rules::HintObj> MainPage::getHint() const {
    return rules::getHint(blocks);
}

// Drops the drag and the clearing step under way and returns the cells to rest. It leaves faces
// alone, so a new board still has to be shown separately. play must exist.
void MainPage::resetGame() {
    stopMouseBoardFrames();
    stopHearingTheDragEnd();
    moveInfo.reset();
    disposeInfo.reset();
    // A pause or a fall of the dropped step must not act on the new board.
    if (auto* timer = stepTimer.get()) {
        timer->Dispose();
    }
    stepTimer = nullptr;
    stopPageFrames();
    // Steps already credited count as shown, so none of them is played on the new board.
    shownSteps = play->creditedSteps();
    cascadePass = 0;
    resetBoard();
}

} // namespace game
