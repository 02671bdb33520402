#pragma once
#include "core/display/SimpleButton.h"

#include <cstdint>

namespace Corvel::Core::Display {

// A button that sinks a few pixels down the screen while held and rises back on release.
class TweenButton : public SimpleButton {
  public:
    enum class TweenButtonType : std::int32_t {
        none = 0,
        MoveToFromButtonToTop = 1,
        MoveToFromTopToButton = 2
    };

    // Ignored while the button is held.
    void setTweenButtonDowntype(TweenButtonType value);
    void setTweenButtonUptype(TweenButtonType value);

    void Dispose() override;

    void onStart() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onPointerCancel() override;

  private:
    // The one call into the tween facility: a move of the Flash y.
    void moveToFlashY(float target);
    void riseBack();

    float _tween_source_y = 0;
    TweenButtonType _tweenButtonDowntype = TweenButtonType::MoveToFromButtonToTop;
    TweenButtonType _tweenButtonUptype = TweenButtonType::MoveToFromTopToButton;
    bool _tweencansettype = true;
};

} // namespace Corvel::Core::Display
