#include "core/display/DisplayObjectContainer.h"
#include "core/display/InteractiveObject.h"
#include "core/display/Stage.h"
#include "core/events/Event.h"
#include "core/events/MouseEvent.h"
#include "data/GameConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/MainPage.h"
#include "game/gelenSatis.h"
#include "game/rules/Roll.h"

#include <utility>

using data::GameConfig;

namespace game {

using Corvel::Core::Display::InteractiveObject;
using Corvel::Core::Events::Event;
using Corvel::Core::Events::MouseEvent;
using rules::Dir;

namespace {

// The whole 480 x 800 stage, engine units, centred on the stage from the page's origin.
constexpr Corvel::Core::Display::Rectangle StageRect{2.4f, -4.0f, 4.8f, 8.0f};
// Behind the page's buttons and the windows' buttons, which are picked nearest first.
constexpr float SurfaceDepth = 0.01f;

} // namespace

// --- the pointer surface --------------------------------------------------------------------------

void MainPage::createMouseBoard() {
    engine::SceneObject& object = stage()->GetObject();
    auto& surface = object.addComponent<InteractiveObject>();
    addChild(&surface, true);
    object.setName("MouseBoard");
    surface.setZ(SurfaceDepth);
    surface.setInteractiveRect(StageRect);
    surface.setMouseEnabled(true);
    surface.addEventListener(MouseEvent::MOUSE_DOWN, pageHandler(&MainPage::startMove));
    MouseBoard = &surface;
}

void MainPage::stopMouseBoardFrames() {
    InteractiveObject* surface = MouseBoard.get();
    if (!surface) {
        return;
    }
    for (PageHandler handler :
         {&MainPage::onMoveInBlock, &MainPage::onMoveOutBlock, &MainPage::onRollBlockBack}) {
        surface->removeEventListener(Event::ENTER_FRAME, pageHandler(handler));
    }
    lineFollows = false;
}

void MainPage::runOnMouseBoard(PageHandler handler) {
    stopMouseBoardFrames();
    if (InteractiveObject* surface = MouseBoard.get()) {
        surface->addEventListener(Event::ENTER_FRAME, pageHandler(handler));
    }
}

// --- the drag -------------------------------------------------------------------------------------------

void MainPage::startMove() {
    if (watched) {
        changeWatchSpeed();
        return;
    }
    if (gamepause || moveInfo || disposeInfo) {
        return;
    }
    // Read against the board's home rather than its picture, which a blast may be shaking.
    gelenSatis* cell = FindBlockAtPostion(mouseX() - GameConfig::mapX, mouseY() - GameConfig::mapY);
    if (!cell) {
        return;
    }
    grab = cell;
    bound = getBounds(*cell);
    MouseBoard->addEventListener(MouseEvent::MOUSE_UP, pageHandler(&MainPage::MouseUpHandle));
    MouseBoard->addEventListener(MouseEvent::MOUSE_CANCEL, pageHandler(&MainPage::MouseCancelHandle));
    MouseBoard->setMouseEnabled(true);
    runOnMouseBoard(&MainPage::onMoveInBlock);
}

gelenSatis* MainPage::FindBlockAtPostion(float xx, float yy) const {
    return cellOf(rules::FindBlockAtPostion(xx, yy));
}

std::optional<rules::DirObj> MainPage::getDirection(const rules::Bound& b) const {
    return rules::getDirection(b, mouseX() - GameConfig::mapX, mouseY() - GameConfig::mapY);
}

// The release went to another control, pressed meanwhile, or never came: the drag ends here as
// if released, or it would hold the board for the rest of the level.
bool MainPage::letGoElsewhere() {
    if (world().pointerHeld()) {
        return false;
    }
    MouseUpHandle();
    return true;
}

void MainPage::onMoveInBlock() {
    if (letGoElsewhere()) {
        return;
    }
    const std::optional<rules::DirObj> d = getDirection(*bound);
    if (!d) {
        backToNormal();
        moveInfo.reset();
        return;
    }
    moveInfo = d;
    showDraggedLine(*d);
    runOnMouseBoard(&MainPage::onMoveOutBlock);
    lineFollows = true;
    lineLeads = false;
}

// Both copies start where the line stands; the real cells of the line give way to them.
void MainPage::showDraggedLine(const rules::DirObj& d) {
    const rules::genlenUV p = grab->pos;
    const bool row = d.dir == Dir::R;
    const std::vector<engine::Ref<DisplayObjectContainer>>& conts = row ? boardRowArr : boardColArr;
    for (const auto& cont : conts) {
        if (row) {
            cont->SetFlashPostion(0, p.y);
        } else {
            cont->SetFlashPostion(p.x, 0);
        }
    }
    const std::int32_t t = row ? p.row : p.col;
    traverse(d.dir, t, false);
    setContainerLine(d.dir, t, conts);
    for (const auto& cont : conts) {
        cont->setVisible(true);
    }
}

void MainPage::onMoveOutBlock() {
    if (letGoElsewhere()) {
        return;
    }
    const std::optional<rules::DirObj> d = getDirection(*bound);
    if (!d) {
        runOnMouseBoard(&MainPage::onMoveInBlock);
        return;
    }
    const rules::DirObj led = rules::withHalfCellLead(*d);
    // When the pointer turns to the other axis, the line that will roll is the one shown.
    if (moveInfo && moveInfo->dir != led.dir) {
        backToNormal();
        showDraggedLine(led);
    }
    moveInfo = led;
    lineFollows = true;
    lineLeads = true;
    updateMove();
}

// The surface's frame events come every 0.02 s, every second frame of a 60 Hz display; between
// them the line is shown where the latest pointer puts it, with the lead the drag has so far.
void MainPage::followPointer() {
    if (!lineFollows || !moveInfo || !bound) {
        return;
    }
    const std::optional<rules::DirObj> d = getDirection(*bound);
    // Back in the dead zone or turned to the other axis or side: the next frame event decides.
    if (!d || d->dir != moveInfo->dir || (d->step > 0) != (moveInfo->step > 0)) {
        return;
    }
    showLineAt(lineLeads ? rules::withHalfCellLead(*d) : *d);
}

void MainPage::onLateUpdate() {
    PageInterface::onLateUpdate();
    followPointer();
    updateShake();
    updateClockPulse();
}

void MainPage::updateMove() {
    showLineAt(*moveInfo);
}

void MainPage::showLineAt(const rules::DirObj& shown) {
    const auto [first, second] = rules::wrapOffsets(shown);
    if (shown.dir == Dir::C) {
        contCol1->setY(first);
        contCol2->setY(second);
    } else {
        contRow1->setX(first);
        contRow2->setX(second);
    }
}

// --- the release -----------------------------------------------------------------------------------------

void MainPage::stopHearingTheDragEnd() {
    MouseBoard->removeEventListener(MouseEvent::MOUSE_UP, pageHandler(&MainPage::MouseUpHandle));
    MouseBoard->removeEventListener(MouseEvent::MOUSE_CANCEL, pageHandler(&MainPage::MouseCancelHandle));
}

void MainPage::MouseCancelHandle() {
    stopHearingTheDragEnd();
    stopMouseBoardFrames();
    if (moveInfo) {
        runOnMouseBoard(&MainPage::onRollBlockBack);
    }
}

void MainPage::MouseUpHandle() {
    stopHearingTheDragEnd();
    stopMouseBoardFrames();
    if (!moveInfo) {
        return;
    }
    // Time ran out or the level ended while the line was held: the move no longer counts.
    if (gamepause) {
        runOnMouseBoard(&MainPage::onRollBlockBack);
        return;
    }
    if (!rollLine(rules::rollOf(grab->no, moveInfo->dir, rules::wholeCells(*moveInfo)))) {
        playSound(GameConfig::WrongClip);
        runOnMouseBoard(&MainPage::onRollBlockBack);
    }
}

bool MainPage::rollLine(const rules::RollMove& move) {
    const rules::RollEntries rolled = rules::rolledBy(blocks, move).roll;
    if (!play->roll(move)) {
        return false;
    }
    recordEvent({rules::ReplayEvent::Kind::Roll, play->gameTick(), move, 0, {}});
    for (auto entry = rolled.rbegin(); entry != rolled.rend(); ++entry) {
        showBlock(entry->no, entry->face);
    }
    if (moveInfo) {
        moveInfo->step = 0;
    }
    onRollBlockBack();
    beginCascade();
    return true;
}

bool MainPage::burstGroupsThrough(const std::vector<std::int32_t>& through) {
    if (!play->burstArranged(through)) {
        return false;
    }
    beginCascade();
    return true;
}

void MainPage::onRollBlockBack() {
    if (moveInfo && moveInfo->step != 0) {
        moveInfo->step = rules::glideBackStep(moveInfo->step);
        updateMove();
    }
    if (!moveInfo || moveInfo->step == 0) {
        backToNormal();
        moveInfo.reset();
        MouseBoard->removeEventListener(Event::ENTER_FRAME, pageHandler(&MainPage::onRollBlockBack));
    }
}

} // namespace game
