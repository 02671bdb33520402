#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replies come from the network, so parsing never throws and refuses oversized or absurdly deep
// documents. The accessors take a pointer so lookups chain: jsonInt(jsonMember(reply, "type")).
constexpr std::size_t MaxJsonBytes = 4u * 1024u * 1024u;
constexpr int MaxJsonDepth = 64;

// A NUL byte anywhere makes the text invalid (the parser would stop reading there).
std::optional<nlohmann::json> parseJson(std::string_view text, std::size_t maxBytes = MaxJsonBytes);

// The same text with every byte sequence that is not UTF-8, and every \u escape of half a
// surrogate pair that lacks its other half, replaced by U+FFFD, so that one damaged string does
// not make a whole document unreadable. Anything else is left as it is.
std::string withRepairedStrings(std::string_view text);

// The same text with every number beyond the range of a double (1e400, -1e999) written as null,
// which the parser would otherwise refuse along with the whole document.
std::string withHugeNumbersAsNull(std::string_view text);

// The member, or nullptr when `object` is absent, not an object or has no such member.
const nlohmann::json* jsonMember(const nlohmann::json* object, std::string_view name);
const nlohmann::json* jsonMember(const nlohmann::json& object, std::string_view name);
// Only JSON integers that fit 32 bits; anything else (floats, strings, absent) gives nothing.
std::optional<std::int32_t> jsonInt(const nlohmann::json* value);
// Also a float with a whole value in range (123456.0 reads as 123456).
std::optional<std::int32_t> jsonWholeInt(const nlohmann::json* value);
std::optional<std::string> jsonString(const nlohmann::json* value);
// True only for a present null; an absent value is not null.
bool jsonIsNull(const nlohmann::json* value);

} // namespace engine
