/*
 * Checks the float-to-text and text-to-float helpers against fixed tables and against the standard
 * library's to_chars and from_chars. Writing must give the shortest text that reads back as the
 * same float, and reading must accept and reject the same beginnings as from_chars.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The standard library's own answer, where it has one (not in every library the game builds with).
std::string standardText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the length comes from the end pointer it returns.
    return std::string(buffer, result.ptr);
}

TEST(NumberText, ShortestTextOfChosenValues) {
    // The shorter of plain and exponent form wins, and plain wins a tie: 1e+10 beats eleven
    // digits, while 0.001 and 1e-03 both take five characters. Exponents have at least two digits,
    // and negative zero keeps its sign.
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, "0"},       {-0.0f, "-0"},
        {1.0f, "1"},       {0.1f, "0.1"},
        {1.5f, "1.5"},     {-2.25f, "-2.25"},
        {100.0f, "100"},   {123456.0f, "123456"},
        {1e10f, "1e+10"},  {1.5e-7f, "1.5e-07"},
        {0.001f, "0.001"}, {3.4028235e38f, "3.4028235e+38"},
        {0.3f, "0.3"},     {16777216.0f, "16777216"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortestText(value), text) << value;
    }
    EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortestText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Every kind of float, from denormals to the largest, reads back exactly and matches to_chars.
TEST(NumberText, ShortestTextMatchesToCharsAcrossTheFloats) {
    std::uint32_t bits = 1;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps, which gives a repeatable walk through the bit patterns. No
        // pattern comes twice, as this generator only repeats after 2^32 steps.
        bits = bits * 1664525u + 1013904223u;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // A NaN never equals itself, so it would fail the read-back check. The test above covers
        // infinities and NaN.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = shortestText(value);
        ASSERT_EQ(text, standardText(value)) << "bits " << bits;
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(NumberText, LeadingFloatReadsAsFromChars) {
    // Reading stops at the first character that cannot continue the number, so "12.5|3" gives
    // 12.5. A leading plus or space is refused, although strtof would accept both.
    const std::vector<std::pair<std::string, std::optional<float>>> cases{
        {"12.5|3", 12.5f},    {"-0.25", -0.25f},   {"7", 7.0f},           {"1e3x", 1000.0f},
        {".5", 0.5f},         {"", std::nullopt},  {"abc", std::nullopt}, {"+1", std::nullopt},
        {" 1", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(leadingFloat(text), expected) << '"' << text << '"';
        float standard = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), standard);
        // The table itself is held against from_chars, so a wrong expectation shows up as well as
        // a wrong helper.
        EXPECT_EQ(error == std::errc{}, expected.has_value()) << '"' << text << '"';
        if (expected) {
            EXPECT_EQ(standard, *expected) << '"' << text << '"';
        }
    }
}

} // namespace
} // namespace engine
