/*
 * Turns the engine's pointer callbacks into mouse events on a display object and ties its mouse
 * switch and hit area to the 2D collider. Listener calls pass through a drag rule that keeps one
 * flag in step with MOUSE_MOVE registration, and the drag callback reads that flag before
 * dispatching. Presses also feed a small timer state from which double clicks are recognised.
 */
#include "core/display/InteractiveObject.h"

#include "core/events/MouseEvent.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Corvel::Core::Display {

using Events::MouseEvent;

namespace {

constexpr double DoubleClickInterval = 0.1;

} // namespace

// Needs both the flag and the collider, so an object whose collider was switched off elsewhere, as
// by hiding it, reads as disabled although its flag is still set.
bool InteractiveObject::mouseEnabled() const {
    return interactive_mouseEnabled && colliderEnable();
}

void InteractiveObject::setMouseEnabled(bool value) {
    setColliderEnable(value);
    interactive_mouseEnabled = value;
}

// x and y hold the centre of the collider's world bounds, not a corner; without a box collider the
// result is a default Rectangle.
Rectangle InteractiveObject::InteractiveRect() const {
    const auto collider = sceneObject().getComponent<engine::BoxCollider2D>();
    if (!collider) {
        return {};
    }
    const engine::Rect bounds = collider->worldBounds();
    const engine::Vec2 centre = bounds.center();
    return {centre.x, centre.y, bounds.width, bounds.height};
}

void InteractiveObject::setInteractiveRect(const Rectangle& value) {
    auto collider = sceneObject().getComponent<engine::BoxCollider2D>();
    if (!collider) {
        collider = &sceneObject().addComponent<engine::BoxCollider2D>();
    }
    collider->offset = {value.x, value.y};
    collider->size = {value.width, value.height};
}

// Admits one MOUSE_MOVE listener at a time: while the flag is set, a further one is dropped
// silently. Other events pass straight through.
template <class Handler>
void InteractiveObject::addWithDragRule(std::string_view eventName, Handler handler) {
    if (eventName == MouseEvent::MOUSE_MOVE) {
        if (interactive_moving) {
            return;
        }
        interactive_moving = true;
    }
    DisplayObject::addEventListener(eventName, std::move(handler));
}

template <class Handler>
void InteractiveObject::removeWithDragRule(std::string_view eventName, const Handler& handler) {
    if (eventName == MouseEvent::MOUSE_MOVE) {
        interactive_moving = false;
    }
    DisplayObject::removeEventListener(eventName, handler);
}

void InteractiveObject::addEventListener(std::string_view eventName, Events::EventHandlerFunction handler) {
    addWithDragRule(eventName, std::move(handler));
}

void InteractiveObject::addEventListener(std::string_view eventName,
                                         Events::DataEventHandlerFunction handler) {
    addWithDragRule(eventName, std::move(handler));
}

void InteractiveObject::removeEventListener(std::string_view eventName,
                                            const Events::EventHandlerFunction& handler) {
    removeWithDragRule(eventName, handler);
}

void InteractiveObject::removeEventListener(std::string_view eventName,
                                            const Events::DataEventHandlerFunction& handler) {
    removeWithDragRule(eventName, handler);
}

void InteractiveObject::clearEvents() {
    // Without this reset, the next MOUSE_MOVE listener would be turned away as a duplicate.
    interactive_moving = false;
    DisplayObject::clearEvents();
}

void InteractiveObject::onPointerDown() {
    dispatchEvent(MouseEvent::MOUSE_DOWN);
    const double now = world().clock().now();
    // Zero means no earlier press is waiting for a partner. Presses at 2.00, 2.08 and 2.12 give
    // one double click: the second is 0.08 after the first and resets to zero, so the third starts
    // a new pair.
    if (downLastTime == 0) {
        downLastTime = now;
    } else if (now - downLastTime < DoubleClickInterval) {
        downLastTime = 0;
        dispatchEvent(MouseEvent::DOUBLE_CLICK);
    } else {
        // Too late to pair, so this press becomes the first of a possible next pair.
        downLastTime = now;
    }
}

void InteractiveObject::onPointerDrag() {
    if (interactive_moving) {
        dispatchEvent(MouseEvent::MOUSE_MOVE);
    }
}

void InteractiveObject::onPointerUp() {
    dispatchEvent(MouseEvent::MOUSE_UP);
}

void InteractiveObject::onPointerCancel() {
    dispatchEvent(MouseEvent::MOUSE_CANCEL);
}

} // namespace Corvel::Core::Display
