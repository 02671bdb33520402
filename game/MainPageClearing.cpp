#include "core/display/InteractiveObject.h"
#include "core/display/MovieClip.h"
#include "core/display/Stage.h"
#include "core/events/Event.h"
#include "core/events/TimerEvent.h"
#include "core/utils/Timer.h"
#include "data/GameConfig.h"
#include "engine/Random.h"
#include "engine/core/SceneObject.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/Scoring.h"

#include <algorithm>
#include <utility>

using data::GameConfig;

namespace game {

using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::TimerEvent;
using Corvel::Core::Utils::paramTable;
using Corvel::Core::Utils::Timer;

namespace {

constexpr float BurstPause = 0.5f;
constexpr float SettlePause = 0.1f;
constexpr float FallPerFrame = 20;
constexpr int BurstRows = 2;
constexpr int BurstCols = 5;

} // namespace

// --- scoring and bombs ---------------------------------------------------------------------------------

std::vector<std::int32_t> MainPage::calculate(std::vector<std::int32_t> find, const rules::Board& rolled) {
    rules::PassScore pass = rules::scorePass(std::move(find), rolled);
    if (!pass.all.empty()) {
        setScore(currentScore + pass.points);
        playSound(GameConfig::BombClip);
        showGroupPoints(pass);
        if (++cascadePass >= 2) {
            showCombo(cascadePass);
        }
    }
    return std::move(pass.all);
}

std::vector<std::int32_t> MainPage::blazeTheBomb(std::vector<std::int32_t> res) {
    std::vector<std::int32_t> blasted = rules::blazeTheBomb(blocks, std::move(res));
    for (std::int32_t n : blasted) {
        if (blocks.bomb(n)) {
            playSound(GameConfig::ExpClip);
            if (gelenSatis* cell = cellOf(n)) {
                createBlastAt(*cell);
            }
        }
    }
    return blasted;
}

// --- the clearing step ------------------------------------------------------------------------------------

void MainPage::disposeBlock(const std::vector<std::int32_t>& list1) {
    disposeResult(list1);
    for (std::int32_t n : list1) {
        if (gelenSatis* cell = cellOf(n)) {
            createDisposeAt(*cell);
        }
    }
    const rules::Board before = blocks;
    DisposeStep step{rules::disposeBlock(blocks, list1), {}};
    for (int no = 1; no <= rules::CellCount; ++no) {
        if (blocks.face(no) != before.face(no)) {
            setBlock(no, blocks.face(no));
        }
    }
    moveCellsToFallStart(step.info);
    for (std::int32_t no : step.info.findBlock) {
        step.moveBlock.emplace_back(cellOf(no));
    }
    disposeInfo = std::move(step);
    startStepTimer(BurstPause, &MainPage::AfterDisposeEnd);
}

// Survivors stay where they are shown; the refill waits stacked above the board.
void MainPage::moveCellsToFallStart(const rules::DisInfoObj& info) {
    for (int no = 1; no <= rules::CellCount; ++no) {
        if (gelenSatis* cell = cellOf(no)) {
            cell->setY(cell->pos.y - static_cast<float>(info.fallOf(no)) * BLOCK_HEIGHT);
        }
    }
}

void MainPage::disposeResult(const std::vector<std::int32_t>& list) {
    meter.point += static_cast<float>(list.size());
}

void MainPage::createDisposeAt(const gelenSatis& block) {
    if (!ExpMc_link) {
        return;
    }
    DisplayObjectContainer& layer = effectsLayer();
    Corvel::Core::Display::MovieClip& clip = ExpMc_link.instantiate(world());
    layer.addChild(&clip, true);
    const float offX = &layer == this ? GameConfig::mapX : 0;
    const float offY = &layer == this ? GameConfig::mapY : 0;
    clip.SetFlashPostion(offX + block.x(), offY + block.y());
    clip.init(BurstRows, BurstCols, true, false);
    clip.play();
}

void MainPage::AfterDisposeEnd(Event& e) {
    endStepTimer(e);
    if (!disposeInfo) {
        return;
    }
    afterDispose(disposeInfo->info.list);
    runOnPage(&MainPage::onBlockFall);
}

void MainPage::afterDispose(const std::vector<std::int32_t>& list) {
    rules::afterDispose(blocks, list, playColor, engine::Random::shared());
    showFaces(list);
}

void MainPage::showFaces(const std::vector<std::int32_t>& numbers) {
    for (std::int32_t no : numbers) {
        setBlock(no, blocks.face(no));
    }
}

// --- pauses between the steps -------------------------------------------------------------------------

void MainPage::startStepTimer(float seconds, TimerHandler onEnd) {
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

void MainPage::runOnPage(PageHandler handler) {
    stopPageFrames();
    addEventListener(Event::ENTER_FRAME, pageHandler(handler));
}

void MainPage::stopPageFrames() {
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
    for (auto it = falling.end(); it != falling.begin();) {
        --it;
        gelenSatis* cell = it->get();
        if (cell) {
            cell->setY(cell->y() + std::min(cell->pos.y - cell->y(), FallPerFrame));
        }
        if (!cell || cell->y() == cell->pos.y) {
            it = falling.erase(it);
        }
    }
    if (!falling.empty()) {
        return;
    }
    playSound(GameConfig::DropClip);
    stopPageFrames();
    startStepTimer(SettlePause, &MainPage::BlockFallCompleted);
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
    if (gamepause) {
        return;
    }
    stopPageFrames();
    std::vector<std::int32_t> burst = calculate(disposeInfo->info.findBlock, blocks);
    if (!burst.empty()) {
        disposeBlock(blazeTheBomb(std::move(burst)));
        return;
    }
    disposeInfo.reset();
    cascadePass = 0;
    movable = getHint().has_value();
}

// --- the move finder and the deal ----------------------------------------------------------------------

std::optional<rules::HintObj> MainPage::getHint() const {
    return rules::getHint(blocks);
}

void MainPage::EnterFrameHandle() {
    searchMovesIfPending();
}

void MainPage::searchMovesIfPending() {
    if (!moveSearchPending) {
        return;
    }
    moveSearchPending = false;
    MouseBoard->removeEventListener(Event::ENTER_FRAME, pageHandler(&MainPage::EnterFrameHandle));
    movable = getHint().has_value();
}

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
    moveSearchPending = true;
    cascadePass = 0;
    MouseBoard->addEventListener(Event::ENTER_FRAME, pageHandler(&MainPage::EnterFrameHandle));
    resetBoard();
}

} // namespace game
