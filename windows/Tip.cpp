/*
 * Shows a short text over a three-piece background and removes it after a fixed time. Init
 * attaches the pieces, lays out the text, stretches the background to its width and opens the
 * window. When the opening animation ends, WindowsIn starts the timer; its completion calls
 * WaitDissComplete, which starts the closing animation, and WindowsOut then disposes timer and
 * window.
 */
#include "windows/Tip.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/Stage.h"
#include "core/events/TimerEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/Timer.h"
#include "engine/core/SceneObject.h"

namespace Corvel::Core::Window {

namespace {
constexpr float BackgroundOpacity = 0.8f;
}

// Falls back to the current stage while the tip is not attached to one of its own.
Display::Stage* Tip::owningStage() const {
    if (Display::Stage* own = stage()) {
        return own;
    }
    return Display::Stage::current();
}

void Tip::Init(const std::string& fontName, std::string_view txtstr, const Utils::ParamTable& Para) {
    attachParts();
    // An existing timer is kept, so a repeated Init does not add a second one.
    if (!DimissTime) {
        makeDismissTimer();
    }
    fitBackground(layOutText(fontName, txtstr, Para));
    WindowsBase::Init(TipWindow_Id, {});
}

void Tip::attachParts() {
    if (auto* text = Text.get()) {
        addChild(text);
    }
    for (auto* piece : {leftObj.get(), centerObj.get(), rightObj.get()}) {
        if (piece) {
            addChild(piece);
            piece->setAlpha(BackgroundOpacity);
        }
    }
}

void Tip::makeDismissTimer() {
    Display::Stage* s = owningStage();
    if (!s) {
        return;
    }
    auto& timer = s->GetObject().addComponent<Utils::Timer>();
    addChild(&timer);
    // Only set up here, for a single run; counting begins in WindowsIn, so the opening animation
    // does not use up display time.
    timer.init(Utils::Timer::TIMER_ONELOOP_UPDATE, DisplaySeconds, 1);
    DimissTime = &timer;
}

float Tip::layOutText(const std::string& fontName, std::string_view txtstr, const Utils::ParamTable& Para) {
    Display::Stage* s = owningStage();
    auto* holder = Text.get();
    engine::SceneObject* copy = s ? s->GetInstantiateObject("Font") : nullptr;
    auto* text = copy ? copy->getComponent<Fonts::ImageText>() : nullptr;
    // Without a holder or a font object the width is 0, which scales the centre piece to nothing.
    if (!holder || !text) {
        return 0;
    }
    holder->addChild(text);
    // The text has to be laid out before its width can be read.
    text->Init(fontName, txtstr, Para);
    return text->FontWidth();
}

void Tip::fitBackground(float textWidth) {
    if (auto* center = centerObj.get()) {
        // For a text 200 wide the centre is scaled by 20 and each end piece moves out by 112.5:
        // half the text plus half its own width of 25.
        center->setScaleX(textWidth / center_width);
    }
    if (auto* left = leftObj.get()) {
        left->setX(left->x() - (textWidth / 2 + left_width / 2));
    }
    if (auto* right = rightObj.get()) {
        right->setX(right->x() + textWidth / 2 + right_width / 2);
    }
}

void Tip::WindowsIn(const std::string&) {
    if (auto* timer = DimissTime.get()) {
        timer->addEventListener(Events::TimerEvent::TIMER_COMPLETE, dismissHandler());
        timer->start();
    }
}

void Tip::WaitDissComplete() {
    if (auto* timer = DimissTime.get()) {
        timer->removeEventListener(Events::TimerEvent::TIMER_COMPLETE, dismissHandler());
    }
    // The name carries no meaning, as WindowsOut ignores its argument.
    HideWindow("test");
}

void Tip::WindowsOut(const std::string&) {
    if (auto* timer = DimissTime.get()) {
        timer->Dispose();
    }
    WindowsBase::Dispose();
}

// Adding and removing the listener both use this, so the removal names the same target and method
// as the registration.
Events::EventHandlerFunction Tip::dismissHandler() {
    return Events::EventHandlerFunction::bind(this, &Tip::WaitDissComplete);
}

} // namespace Corvel::Core::Window
