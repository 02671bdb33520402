/*
 * Checks that the JSON parser gives nothing for text that is malformed, too deep or too large, and
 * that the typed accessors convert nothing silently. Lookups return a pointer that is null for an
 * absent member, and every accessor accepts that null, so lookups can be chained without checks in
 * between.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds balanced brackets, such as "[[]]" for 2, which is valid JSON; depth is then the only
// ground for refusing it.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTest, GarbageAndHostileTextGiveNothing) {
    // The explicit length of 8 keeps a zero byte after the 7 characters of {"a":1}, so trailing
    // data is tested. The last text is valid JSON, but its two quotes take it 2 bytes over
    // MaxJsonBytes.
    for (const std::string& text :
         {std::string(""), std::string("{"), std::string("nul"), std::string("[1,]"), std::string("{\"a\":}"),
          std::string("\"unterminated"), std::string("{} extra"), std::string("{\"a\":\"\xff\"}"),
          std::string("{\"a\":1}\0", 8), nested(MaxJsonDepth + 1), nested(100000),
          "\"" + std::string(MaxJsonBytes, 'x') + "\""}) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(parseJson(text));
    }
}

TEST(JsonTest, DepthLimitCountsOnlyRealNesting) {
    EXPECT_TRUE(parseJson(nested(MaxJsonDepth)));
    // Brackets inside a string are plain text. The escaped quote does not end the string, so the
    // braces after it must not count as nesting either.
    EXPECT_TRUE(parseJson("{\"a\":\"" + std::string(500, '[') + "\\\"{{\"}"));
}

TEST(JsonTest, TypedAccessTakesOnlyTheRightType) {
    auto reply =
        parseJson(R"({"state":"success","type":2,"neg":-5,"big":4294967296,"huge":18446744073709551615,
                               "float":2.5,"whole":2.0,"IAd_Unit":null,"score":"1200","obj":{"x":1}})");
    ASSERT_TRUE(reply);

    EXPECT_EQ(jsonString(jsonMember(*reply, "state")), "success");
    EXPECT_EQ(jsonInt(jsonMember(*reply, "type")), 2);
    EXPECT_EQ(jsonInt(jsonMember(*reply, "neg")), -5);
    EXPECT_EQ(jsonInt(jsonMember(jsonMember(*reply, "obj"), "x")), 1);
    EXPECT_EQ(jsonString(jsonMember(*reply, "score")), "1200");
    // "big" is 2 to the power 32 and does not fit a 32-bit integer; "whole" is 2.0, refused
    // because it is written as a float; "score" is digits in a string.
    for (const char* notInt : {"big", "huge", "float", "whole", "score", "IAd_Unit", "obj", "absent"}) {
        SCOPED_TRACE(notInt);
        EXPECT_FALSE(jsonInt(jsonMember(*reply, notInt)));
    }
    for (const char* notString : {"type", "IAd_Unit", "obj", "absent"}) {
        SCOPED_TRACE(notString);
        EXPECT_FALSE(jsonString(jsonMember(*reply, notString)));
    }
}

TEST(JsonTest, NullIsTellableFromAbsent) {
    auto reply = parseJson(R"({"IAd_Unit":null,"empty":""})");
    ASSERT_TRUE(reply);

    EXPECT_TRUE(jsonIsNull(jsonMember(*reply, "IAd_Unit")));
    EXPECT_FALSE(jsonIsNull(jsonMember(*reply, "empty")));
    // An absent member is not null in the JSON sense, although the lookup returns a null pointer
    // for it.
    EXPECT_FALSE(jsonIsNull(jsonMember(*reply, "absent")));
}

TEST(JsonTest, MembersOfNonObjectsAreAbsent) {
    auto list = parseJson("[1,2]");
    ASSERT_TRUE(list);

    // A list is not searched by position, even when the name looks like an index.
    EXPECT_EQ(jsonMember(*list, "0"), nullptr);
    EXPECT_EQ(jsonMember(nullptr, "state"), nullptr);
}

} // namespace
} // namespace engine
