/*
 * Provides easing curves that map progress from 0 to 1 onto a tween's position, and looks them up
 * by name regardless of case. The table wraps each raw curve in pinned(), so the functions handed
 * out give exactly 0 and 1 at the ends although some raw formulas only come close. Most in-out
 * forms are composed from an in and an out curve by inOut(). An unknown name gives null from
 * find(), but a logged fallback from byName().
 */
#include "engine/tween/Ease.h"

#include "engine/Log.h"
#include "engine/tween/CaseInsensitive.h"

#include <array>
#include <cmath>
#include <string>

namespace engine::ease {
namespace {

constexpr float Pi = 3.14159265358979f;
// Sets how far the back curves leave the range: with this value inBack() dips to about -0.1 near t
// = 0.42.
constexpr float BackOvershoot = 1.70158f;
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// The in-out forms run the in curve over the first half and the out curve over the second.
template <Function In, Function Out> float inOut(float t) {
    // Each half is squeezed to half the time and half the height, so they meet at 0.5. With the
    // quadratic pair, 0.25 gives 0.25 * 0.5 = 0.125 and 0.75 gives 0.75 * 0.5 + 0.5 = 0.875.
    return t < 0.5f ? In(2 * t) * 0.5f : Out(2 * t - 1) * 0.5f + 0.5f;
}

float linear(float t) {
    return t;
}

float inQuad(float t) {
    return t * t;
}
float outQuad(float t) {
    return -t * (t - 2);
}

float inCubic(float t) {
    return t * t * t;
}
float outCubic(float t) {
    const float u = t - 1;
    return u * u * u + 1;
}

float inQuart(float t) {
    return t * t * t * t;
}
float outQuart(float t) {
    const float u = t - 1;
    // An even power loses the sign of u, so it is subtracted here where the cubic and quintic
    // forms add theirs.
    return 1 - u * u * u * u;
}

float inQuint(float t) {
    return t * t * t * t * t;
}
float outQuint(float t) {
    const float u = t - 1;
    return u * u * u * u * u + 1;
}

float inSine(float t) {
    return 1 - std::cos(t * Pi / 2);
}
float outSine(float t) {
    return std::sin(t * Pi / 2);
}

float inExpo(float t) {
    // At t = 0 this is 2^-10, about 0.001, and not 0; pinned() removes that step.
    return std::exp2(10 * (t - 1));
}
float outExpo(float t) {
    return 1 - std::exp2(-10 * t);
}

float inCirc(float t) {
    // The root needs t within -1 to 1, which pinned() ensures for callers.
    return 1 - std::sqrt(1 - t * t);
}
float outCirc(float t) {
    const float u = t - 1;
    return std::sqrt(1 - u * u);
}

float inBack(float t) {
    return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
}
float outBack(float t) {
    const float u = t - 1;
    return u * u * ((BackOvershoot + 1) * u + BackOvershoot) + 1;
}
// The in-out back curve overshoots harder than its halves would.
float inOutBack(float t) {
    // At t = 0.25 this gives about -0.1, where inOut() over the plain halves would give about
    // -0.044.
    const float u = 2 * t;
    if (u < 1) {
        return 0.5f * (u * u * ((BackOvershootInOut + 1) * u - BackOvershootInOut));
    }
    const float v = u - 2;
    return 0.5f * (v * v * ((BackOvershootInOut + 1) * v + BackOvershootInOut) + 2);
}

// Four parabolic hops; the breakpoints are the ones the movie-clip easing of the game uses, the
// last one compared in double precision like there.
float outBounce(float t) {
    // Chosen so that the first arc reaches 1 at its breakpoint: 7.5625 * 0.3636^2 = 1. The later
    // arcs are the same parabola, centred in their interval and lifted to touch 1 at both ends;
    // the second bottoms out at 0.75 in the middle, at 0.5455.
    constexpr float K = 7.5625f;
    if (t < 0.36363637f) {
        return K * t * t;
    }
    if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        return K * u * u + 0.75f;
    }
    if (static_cast<double>(t) < 0.9090909090909091) {
        const float u = t - 0.8181818f;
        return K * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return K * u * u + 0.984375f;
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}

float inElastic(float t) {
    // A sine with a period of 0.3 in t under an exponential envelope. At t = 1 the sine's argument
    // is -pi/2, so the result is 1.
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
}
float outElastic(float t) {
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * Pi / 3)) + 1;
}

// Pins both ends so that a tween lands exactly on its target whatever the curve's rounding.
template <Function Curve> float pinned(float t) {
    // Also clamps progress outside the range, so the curves below see only what lies between the
    // ends.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return Curve(t);
}

// The size has to match the number of entries: a larger one would compile and leave blank entries
// at the end, which all() and find() would also walk over.
const std::array<Named, 32> curves{
    Named{"linear", &pinned<linear>},
    Named{"none", &pinned<linear>},
    Named{"easeInQuad", &pinned<inQuad>},
    Named{"easeOutQuad", &pinned<outQuad>},
    Named{"easeInOutQuad", &pinned<inOut<inQuad, outQuad>>},
    Named{"easeInCubic", &pinned<inCubic>},
    Named{"easeOutCubic", &pinned<outCubic>},
    Named{"easeInOutCubic", &pinned<inOut<inCubic, outCubic>>},
    Named{"easeInQuart", &pinned<inQuart>},
    Named{"easeOutQuart", &pinned<outQuart>},
    Named{"easeInOutQuart", &pinned<inOut<inQuart, outQuart>>},
    Named{"easeInQuint", &pinned<inQuint>},
    Named{"easeOutQuint", &pinned<outQuint>},
    Named{"easeInOutQuint", &pinned<inOut<inQuint, outQuint>>},
    Named{"easeInSine", &pinned<inSine>},
    Named{"easeOutSine", &pinned<outSine>},
    Named{"easeInOutSine", &pinned<inOut<inSine, outSine>>},
    Named{"easeInExpo", &pinned<inExpo>},
    Named{"easeOutExpo", &pinned<outExpo>},
    Named{"easeInOutExpo", &pinned<inOut<inExpo, outExpo>>},
    Named{"easeInCirc", &pinned<inCirc>},
    Named{"easeOutCirc", &pinned<outCirc>},
    Named{"easeInOutCirc", &pinned<inOut<inCirc, outCirc>>},
    Named{"easeInBack", &pinned<inBack>},
    Named{"easeOutBack", &pinned<outBack>},
    Named{"easeInOutBack", &pinned<inOutBack>},
    Named{"easeInBounce", &pinned<inBounce>},
    Named{"easeOutBounce", &pinned<outBounce>},
    Named{"easeInOutBounce", &pinned<inOut<inBounce, outBounce>>},
    Named{"easeInElastic", &pinned<inElastic>},
    Named{"easeOutElastic", &pinned<outElastic>},
    Named{"easeInOutElastic", &pinned<inOut<inElastic, outElastic>>},
};

} // namespace

std::span<const Named> all() {
    return curves;
}

Function find(std::string_view name) {
    for (const Named& curve : curves) {
        if (equalIgnoringCase(curve.name, name)) {
            return curve.function;
        }
    }
    return nullptr;
}

Function defaultFunction() {
    // byName() logs DefaultName while returning this curve, so the two have to change together.
    return &pinned<outExpo>;
}

Function byName(std::string_view name) {
    // Never returns null, so the result can be called unchecked; an unknown name is logged on each
    // call.
    if (Function f = find(name)) {
        return f;
    }
    Log::write("tween: unknown ease \"" + std::string(name) + "\", using " + std::string(DefaultName));
    return defaultFunction();
}

} // namespace engine::ease
