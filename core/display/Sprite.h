#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/IEaseTween.h"

#include <cstdint>

namespace Corvel::Core::Display {

// The container pages, windows, timers and movie clips derive from, with a selectable easing
// curve.
class Sprite : public DisplayObjectContainer, public IEaseTween {
  public:
    enum class EaseType : std::int32_t {
        none = 0,
        linear = 1,
        easeInBack = 2,
        easeOutBack = 3,
        easeInQuad = 4,
        easeOutQuad = 5,
        easeInBounce = 6,
        easeOutBounce = 7,
    };

    EaseType easetype() const { return _easetype; }
    void setEasetype(EaseType value);

    // Chooses the curve of the current ease type.
    void GetEasingFunction() override;
    float ApplyEasing(float start, float end, float value) override;

    // The curve of a type; values outside the enumeration ease linearly.
    static EasingFunction easingFunctionFor(EaseType type);

    // The curves, with c = end - start and t = value.
    static float linear(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);

  private:
    EaseType _easetype = EaseType::none;
    EasingFunction _ease = nullptr;
};

} // namespace Corvel::Core::Display
