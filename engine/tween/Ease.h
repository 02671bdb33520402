#pragma once
#include <span>
#include <string_view>

namespace engine::ease {

// An ease curve over normalised time: f(0) = 0 and f(1) = 1 exactly; in between back and
// elastic curves may overshoot. Time outside [0, 1] is clamped.
using Function = float (*)(float);

struct Named {
    std::string_view name;
    Function function;
};

// The tweens' default, also used for names nobody knows.
inline constexpr std::string_view DefaultName = "easeOutExpo";

// Every known curve: "linear" and "none", then the in, out and inOut forms of quad, cubic,
// quart, quint, sine, expo, circ, back, bounce and elastic ("easeInQuad", "easeOutBack", ...).
std::span<const Named> all();

// The curve of that name (case does not matter), or null.
Function find(std::string_view name);
// The curve of that name; an unknown name logs a line and gives the default.
Function byName(std::string_view name);
Function defaultFunction();

} // namespace engine::ease
