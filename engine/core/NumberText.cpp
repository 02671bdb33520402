/*
 * Writes a float as its shortest text and reads one from the front of a text. For writing,
 * shortestDecimal finds the fewest digits that read back as the same value, fixed and scientific
 * lay them out, and shortestText keeps the shorter. For reading, leadingFloat cuts off the run of
 * number characters and has strtof parse it.
 */
#include "engine/core/NumberText.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// The point stands after the first digit: 0.00125 is the digits 125 with exponent -3.
struct Decimal {
    bool negative = false;
    std::string digits; // significant digits, no leading zeros (one "0" for zero)
    int exponent = 0;   // of the first digit
};

// "%.Ne" text split into its parts.
Decimal decimalOf(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') {
            d.digits += text[i];
        }
    }
    d.exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
    // The size check leaves zero its one digit.
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

Decimal shortestDecimal(float value) {
    constexpr int MostDigits = 9; // always enough for a float
    std::array<char, 32> text{};
    for (int digits = 1;; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
        // For 0.1f the first try, 1e-01, already reads back, so one digit is enough. The digit
        // limit ends the loop in every case.
        if (digits == MostDigits || std::strtof(text.data(), nullptr) == value) {
            return decimalOf(text.data());
        }
    }
}

std::string fixed(const Decimal& d, float value) {
    std::string text = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // 0.00125 has exponent -3, so two zeros go between the point and the digits.
    if (d.exponent < 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
    // No digit falls behind the point: 1200 has two digits and exponent 3.
    if (count <= d.exponent + 1) {
        // A whole number: of the texts of this length that read back, the exact one (87061897216,
        // not 87061900000).
        std::array<char, 64> exact{};
        std::snprintf(exact.data(), exact.size(), "%.0f", static_cast<double>(value));
        // snprintf has written the sign itself, so the prefix in text is not added.
        return exact.data();
    }
    // 12.5 has the digits 125 and exponent 1, so the point goes in after two digits.
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    return text + d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string scientific(const Decimal& d) {
    std::string text = d.negative ? "-" : "";
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += "." + d.digits.substr(1);
    }
    const int magnitude = std::abs(d.exponent);
    // The exponent has at least two digits, as printf writes it, and this padding counts when the
    // lengths are compared.
    return text + (d.exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

} // namespace

std::string shortestText(float value) {
    // Nan and infinity have no digits or exponent to split, so they are answered before
    // shortestDecimal is called.
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    const Decimal d = shortestDecimal(value);
    std::string plain = fixed(d, value), exponent = scientific(d);
    // 100000 takes six characters against five for 1e+05, so the scientific form wins; 10000 ties
    // with 1e+04 and stays fixed.
    return plain.size() <= exponent.size() ? plain : exponent;
}

std::optional<float> leadingFloat(std::string_view text) {
    // Limits what strtof gets to see, since by itself it would also accept leading blanks,
    // hexadecimal and words such as inf.
    const auto numeric = [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    };
    std::size_t length = 0;
    while (length < text.size() && numeric(text[length])) {
        ++length;
    }
    // strtof needs a terminated string, which a string_view does not promise.
    const std::string number(text.substr(0, length));
    if (number.empty() || number[0] == '+') {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(number.c_str(), &end);
    // strtof stops where the number ends, so 1-2 gives 1. An end still at the start means nothing
    // was read, as for a lone minus sign.
    return end == number.c_str() ? std::nullopt : std::optional(value);
}

} // namespace engine
