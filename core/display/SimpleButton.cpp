/*
 * Turns pointer events into face frames, dimming and a short input lock. Each pointer handler
 * changes the look first, then hands over to InteractiveObject, which sends the mouse events. With
 * _button_needwait set, a release also disables the pointer and counts ENTER_FRAME events until
 * the wait computed in onStart has run out. Frames change only while the type is simple and the
 * face is a MovieClip.
 */
#include "core/display/SimpleButton.h"

#include "core/display/MovieClip.h"

namespace Corvel::Core::Display {

using Events::Event;

void SimpleButton::onStart() {
    InteractiveObject::onStart();
    // The wait becomes whole frames once, with the fraction dropped: 0.3 s at 25 frames per second
    // gives 7.5, so 7.
    _button_waittotalframes = static_cast<std::int32_t>(_button_waittime * static_cast<float>(framerate()));
    if (auto face = dynamic_cast<MovieClip*>(_button_display.get())) {
        setButtontype(ButtonType::simple);
        face->init(1, _button_movie_col, false, false);
    }
}

void SimpleButton::onPointerDown() {
    showFaceFrameBeyond(_button_downframe, 1);
    if (_button_downalpha != 1) {
        setAlpha(_button_downalpha);
    }
    InteractiveObject::onPointerDown();
}

void SimpleButton::onPointerDrag() {
    showFaceFrameBeyond(_button_overframe, 2);
    InteractiveObject::onPointerDrag();
}

// The lock is on before MOUSE_UP goes out, so the page's handler runs with the button locked.
void SimpleButton::onPointerUp() {
    showUpLook();
    if (_button_needwait) {
        lockInput();
    }
    InteractiveObject::onPointerUp();
}

void SimpleButton::onPointerCancel() {
    showUpLook();
    InteractiveObject::onPointerCancel();
}

void SimpleButton::showUpLook() {
    if (MovieClip* face = faceClip()) {
        face->gotoAndStop(_button_upframe);
    }
    if (alpha() != 1) {
        setAlpha(1);
    }
}

void SimpleButton::setHovered(bool over) {
    if (over) {
        showFaceFrameBeyond(_button_overframe, 2);
    } else if (MovieClip* face = faceClip()) {
        face->gotoAndStop(_button_upframe);
    }
}

MovieClip* SimpleButton::faceClip() const {
    return _buttontype == ButtonType::simple ? dynamic_cast<MovieClip*>(_button_display.get()) : nullptr;
}

// The limit keeps short sheets off frames they lack: with the default frame numbers, a two-frame
// sheet shows down frame 2 but skips over frame 3.
void SimpleButton::showFaceFrameBeyond(std::int32_t frame, std::int32_t fewerFrames) {
    if (MovieClip* face = faceClip(); face && face->totalFrames() > fewerFrames) {
        face->gotoAndStop(frame);
    }
}

Events::EventHandlerFunction SimpleButton::waitHandler() {
    return Events::EventHandlerFunction::bind(this, &SimpleButton::ButtonWaitFrameHandle);
}

void SimpleButton::lockInput() {
    setMouseEnabled(false);
    _button_waitcurrentframe = 0;
    addEventListener(Event::ENTER_FRAME, waitHandler());
}

void SimpleButton::ButtonWaitFrameHandle() {
    ++_button_waitcurrentframe;
    // Counting comes before the test, so even a total of 0 holds the lock until one frame event.
    if (_button_waitcurrentframe >= _button_waittotalframes) {
        removeEventListener(Event::ENTER_FRAME, waitHandler());
        setMouseEnabled(true);
    }
}

void SimpleButton::Dispose() {
    // A repeated call must not dispose the face again.
    if (deleted()) {
        return;
    }
    if (DisplayObject* face = _button_display.get()) {
        face->Dispose();
    }
    _button_display = nullptr;
    removeEventListener(Event::ENTER_FRAME, waitHandler());
    InteractiveObject::Dispose();
}

} // namespace Corvel::Core::Display
