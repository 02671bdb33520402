#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as the same float, fixed or scientific ("0.1", "1e+10"),
// whichever is shorter, fixed on a tie: what std::to_chars writes, on every standard library.
std::string shortestText(float value);

// The decimal number at the start of the text ("12.5|3" gives 12.5), as std::from_chars reads
// one: no leading blanks or plus sign; none when the text does not start with a number.
std::optional<float> leadingFloat(std::string_view text);

} // namespace engine
