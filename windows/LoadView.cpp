/*
 * Turns the mark's art by adding a step to the angle on each frame event. init places the view and
 * starts listening; Dispose drops the listener before the base class tears down.
 */
#include "windows/LoadView.h"

#include "core/events/Event.h"
#include "engine/core/SceneObject.h"

namespace windows {

namespace {
constexpr std::int32_t FullTurn = 360;
}

void LoadView::init(float tmp_x, float tmp_y) {
    SetFlashPostion(tmp_x, tmp_y);
    start();
}

void LoadView::start() {
    addEventListener(Corvel::Core::Events::Event::ENTER_FRAME,
                     Corvel::Core::Events::EventHandlerFunction::bind(this, &LoadView::DoHandle));
}

void LoadView::DoHandle() {
    angle += rotate_rate;
    // The test is strict, so 360 itself is kept: 348, 360, then 372 becomes 12.
    if (angle > FullTurn) {
        angle -= FullTurn;
    }
    if (auto* mark = Load_mc.get()) {
        mark->sceneObject().setLocalRotation(static_cast<float>(angle));
    }
}

void LoadView::Dispose() {
    clearEvents();
    DisplayObject::Dispose();
}

} // namespace windows
