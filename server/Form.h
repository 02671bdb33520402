#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orbtangle::server {

// The fields of one application/x-www-form-urlencoded body or query string, decoded.
using Form = std::map<std::string, std::string, std::less<>>;

// Why a form was refused; empty when it was read.
struct FormResult {
    Form fields;
    std::string error;
};

// Every field name must be unique: a repeated name makes the form ambiguous, and which copy wins
// differs between programs, so it is refused rather than guessed.
FormResult parseForm(std::string_view body);

// One percent-encoded component ("+" is a space in forms only, so it is left alone here).
std::string percentDecode(std::string_view text);

// A decimal integer in [min, max]: digits only (no sign, no spaces, no exponent), so "-1",
// "1e9", " 5" and anything past the range are refused.
std::optional<std::int64_t> decimalIn(std::string_view text, std::int64_t min, std::int64_t max);

// Printable text of at most `maxBytes`: no control characters (NUL included) and valid UTF-8,
// because these values are stored and shown again on pages and in JSON.
bool isCleanText(std::string_view text, std::size_t maxBytes);

} // namespace orbtangle::server
