/*
 * Maps an ease type to a curve function and applies it between two values. The chosen function is
 * cached in _ease, which setEasetype refreshes and ApplyEasing fills on first use. The curves take
 * progress as value, normally 0 to 1, and only linear clamps it.
 */
#include "core/display/Sprite.h"

#include <algorithm>

namespace Corvel::Core::Display {

void Sprite::setEasetype(EaseType value) {
    _easetype = value;
    GetEasingFunction();
}

void Sprite::GetEasingFunction() {
    _ease = easingFunctionFor(_easetype);
}

float Sprite::ApplyEasing(float start, float end, float value) {
    if (!_ease) {
        GetEasingFunction();
    }
    return _ease(start, end, value);
}

// The result is never null, which lets ApplyEasing call it without a further check.
EasingFunction Sprite::easingFunctionFor(EaseType type) {
    switch (type) {
    case EaseType::easeInBack:
        return &easeInBack;
    case EaseType::easeOutBack:
        return &easeOutBack;
    case EaseType::easeInQuad:
        return &easeInQuad;
    case EaseType::easeOutQuad:
        return &easeOutQuad;
    case EaseType::easeInBounce:
        return &easeInBounce;
    case EaseType::easeOutBounce:
        return &easeOutBounce;
    case EaseType::none:
    case EaseType::linear:
        break;
    }
    return &linear;
}

float Sprite::linear(float start, float end, float value) {
    return start + (end - start) * std::clamp(value, 0.0f, 1.0f);
}

float Sprite::easeInQuad(float start, float end, float value) {
    return (end - start) * value * value + start;
}

float Sprite::easeOutQuad(float start, float end, float value) {
    return -(end - start) * value * (value - 2) + start;
}

// Dips below start before rising: from 0 to 100, value 0.5 gives about -8.8. easeOutBack mirrors
// this and overshoots to about 108.8 at the same point.
float Sprite::easeInBack(float start, float end, float value) {
    return (end - start) * value * value * (2.70158f * value - 1.70158f) + start;
}

float Sprite::easeOutBack(float start, float end, float value) {
    const float u = value - 1;
    return (end - start) * (u * u * (2.70158f * u + 1.70158f) + 1) + start;
}

// Plays easeOutBounce backwards and upside down. The inner call starts from 0 because start is
// added once at the end.
float Sprite::easeInBounce(float start, float end, float value) {
    const float c = end - start;
    return c - easeOutBounce(0, c, 1 - value) + start;
}

// Four parabolas with the same steepness, joined where a reaches 1, the landing on end. The later
// ones dip only to 0.75, 0.9375 and 0.984375 of the way; from 0 to 100, value 0.5 falls in the
// second and gives about 76.6.
float Sprite::easeOutBounce(float start, float end, float value) {
    float a;
    if (value < 0.36363637f) {
        a = 7.5625f * value * value;
    } else if (value < 0.72727275f) {
        const float u = value - 0.54545456f;
        a = 7.5625f * u * u + 0.75f;
    } else if (static_cast<double>(value) < 0.9090909090909091) {
        const float u = value - 0.8181818f;
        a = 7.5625f * u * u + 0.9375f;
    } else {
        const float u = value - 0.95454544f;
        a = 7.5625f * u * u + 0.984375f;
    }
    return (end - start) * a + start;
}

} // namespace Corvel::Core::Display
