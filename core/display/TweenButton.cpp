/*
 * Adds a short vertical slide to the button's press and release, each enabled by its own type.
 * Both targets derive from the y stored in onStart, so an interrupted slide causes no drift. The
 * types are frozen while the button is held, and SimpleButton still handles frames, dimming and
 * the lock.
 */
#include "core/display/TweenButton.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Corvel::Core::Display {

namespace {

constexpr float SinkPixels = 10;
constexpr float SinkSeconds = 0.2f;

} // namespace

void TweenButton::setTweenButtonDowntype(TweenButtonType value) {
    if (_tweencansettype) {
        _tweenButtonDowntype = value;
    }
}

void TweenButton::setTweenButtonUptype(TweenButtonType value) {
    if (_tweencansettype) {
        _tweenButtonUptype = value;
    }
}

void TweenButton::onStart() {
    _tween_source_y = y();
    SimpleButton::onStart();
}

void TweenButton::onPointerDown() {
    _tweencansettype = false;
    if (_tweenButtonDowntype == TweenButtonType::MoveToFromButtonToTop) {
        // Aims from the resting y, not the present one: with rest at 200, each press targets 210
        // even if the button is still returning.
        moveToFlashY(_tween_source_y + SinkPixels);
    }
    SimpleButton::onPointerDown();
}

void TweenButton::onPointerUp() {
    riseBack();
    SimpleButton::onPointerUp();
}

void TweenButton::onPointerCancel() {
    riseBack();
    SimpleButton::onPointerCancel();
}

void TweenButton::riseBack() {
    _tweencansettype = true;
    if (_tweenButtonUptype == TweenButtonType::MoveToFromTopToButton) {
        moveToFlashY(_tween_source_y);
    }
}

void TweenButton::moveToFlashY(float target) {
    engine::Ref<TweenButton> self(this);
    // Each accessor checks the reference when called; without a button the read gives zero and the
    // write does nothing.
    engine::PositionAccess flashPosition{
        [self](const engine::SceneObject&) {
            TweenButton* button = self.get();
            return button ? engine::Vec3{button->x(), button->y(), 0} : engine::Vec3{};
        },
        [self](engine::SceneObject&, engine::Vec3 position) {
            if (TweenButton* button = self.get()) {
                button->SetFlashPostion(position.x, position.y);
            }
        }};
    engine::Tween::moveTo(sceneObject(), engine::params({{"y", target}, {"time", SinkSeconds}}),
                          flashPosition);
}

void TweenButton::Dispose() {
    if (deleted()) {
        return;
    }
    // The slide ends before the base class tears the button down.
    engine::Tween::stop(sceneObject());
    SimpleButton::Dispose();
}

} // namespace Corvel::Core::Display
