/*
 * Checks percent encoding on a table of pairs, among them a lone percent sign, which is escaped
 * too, and a zero byte, which needs an explicit string length to get into the input.
 */
#include "engine/io/Http.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(PercentEncoded, KeepsOnlyTheUnreservedCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"score=12&level=3", "score%3D12%26level%3D3"},
        {"100%", "100%25"},
        {"x+y/z?", "x%2By%2Fz%3F"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(percentEncoded(text), encoded) << text;
    }
}

} // namespace
} // namespace engine
