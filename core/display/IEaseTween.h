#pragma once

namespace Corvel::Core::Display {

// (start, end, value): the eased value between start and end at the fraction `value`.
using EasingFunction = float (*)(float start, float end, float value);

// Something that eases with a selectable curve (timers, windows).
class IEaseTween {
  public:
    virtual ~IEaseTween() = default;
    virtual void GetEasingFunction() = 0;
    virtual float ApplyEasing(float start, float end, float value) = 0;
};

} // namespace Corvel::Core::Display
