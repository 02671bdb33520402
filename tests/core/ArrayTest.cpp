/*
 * Covers the list wrapper's growth on writes past the end, in-place splicing, copying slices,
 * sorting, pushing and popping at both ends, and lookup by value. Most checks compare the text
 * from ToString, which puts commas between plain elements but none between nested rows. The splice
 * and slice tables build a new five-letter list for each case, so no case sees another's changes.
 */
#include "FrameworkTestSupport.h"

#include "core/utils/Array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Corvel::Core::Utils::Array;
using engine::List;
using engine::Value;
using framework_test::labelOf;

Array letters() {
    return Array(List{"a", "b", "c", "d", "e"});
}

// Wraps a plain list so that splice and slice results are compared in the same text form as the
// array itself.
std::string textOf(const List& list) {
    return Array(list).ToString();
}

TEST(ArrayTest, WritingPastTheEndFillsWithTheDefaultIntegerZero) {
    Array array(0, 0, {});
    // Writing index 3 of an empty array first fills indexes 0 to 2 with the filler, then stores
    // the value, giving four elements.
    array[3] = "x";

    EXPECT_EQ(array.ToString(), "[0,0,0,x]");
    EXPECT_TRUE(array[1].isInt());
}

TEST(ArrayTest, ATwoDimensionalArrayGrowsItsRowsWithItsFiller) {
    Array grid(2, 3, 7);
    // Only row 1 grows: it holds three 7s, so column 3 gets one more filler and column 4 the 5.
    // Row 0 keeps its length, so rows may differ in length.
    grid(1, 4) = 5;

    EXPECT_EQ(grid.ToString(), "[[7,7,7][7,7,7,7,5]]");
    EXPECT_EQ(grid.defaultsvalue, Value(7));
}

TEST(ArrayTest, RowsAreDistinctLists) {
    Array grid(2, 2, 0);
    grid(0, 0) = 1;

    EXPECT_EQ(grid.ToString(), "[[1,0][0,0]]");
}

TEST(ArrayTest, NegativeIndexesAndUncheckedGrowthAreErrors) {
    Array array(List{1, 2});
    EXPECT_THROW(array[-1], std::out_of_range);
    // With check off, index 2 of a two-element list throws instead of growing. Index -1 throws
    // even with check on.
    array.check = false;
    EXPECT_THROW(array[2], std::out_of_range);
    EXPECT_THROW(array(0, 0), std::out_of_range);
}

struct SpliceCase {
    const char* label;
    int start;
    int deleteCount;
    Value inserted;
    std::string removed;
    std::string left;
};

void PrintTo(const SpliceCase& c, std::ostream* out) {
    *out << c.label;
}

class SpliceTest : public ::testing::TestWithParam<SpliceCase> {};

TEST_P(SpliceTest, RemovesAndInsertsInPlace) {
    Array array = letters();
    const List removed = array.splice(GetParam().start, GetParam().deleteCount, GetParam().inserted);

    EXPECT_EQ(textOf(removed), GetParam().removed);
    EXPECT_EQ(array.ToString(), GetParam().left);
}

// A negative start counts from the end, so -2 of five letters is index 3. A start past the end
// appends, a count beyond the remainder stops at the last element, and an inserted list
// contributes its elements rather than one nested row.
INSTANTIATE_TEST_SUITE_P(
    Examples, SpliceTest,
    ::testing::Values(SpliceCase{"FirstTwo", 0, 2, {}, "[a,b]", "[c,d,e]"},
                      SpliceCase{"ToTheEndFromNegative", -2, Array::DELETE_END, {}, "[d,e]", "[a,b,c]"},
                      SpliceCase{"InsertOnly", 1, 0, "z", "[]", "[a,z,b,c,d,e]"},
                      SpliceCase{"PastTheEndAppends", 9, 1, "z", "[]", "[a,b,c,d,e,z]"},
                      SpliceCase{"MoreThanRemain", 3, 5, {}, "[d,e]", "[a,b,c]"},
                      SpliceCase{"ListElementsInserted", 1, 1, List{"x", "y"}, "[b]", "[a,x,y,c,d,e]"},
                      SpliceCase{"NegativeCountDeletesNothing", 2, -3, {}, "[]", "[a,b,c,d,e]"}),
    labelOf<SpliceCase>);

struct SliceCase {
    const char* label;
    int start;
    int end;
    std::string expected;
};

void PrintTo(const SliceCase& c, std::ostream* out) {
    *out << c.label;
}

class SliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SliceTest, CopiesARange) {
    Array array = letters();
    EXPECT_EQ(textOf(array.slice(GetParam().start, GetParam().end)), GetParam().expected);
    // The source must keep all five letters, which sets slice apart from splice.
    EXPECT_EQ(array.Count(), 5);
}

// A negative end also counts from the back: slice(2, -1) ends before index 4 and gives c and d.
// The end 10000 reaches the last element, yet 6, just past the count, gives an empty list, so an
// end is not simply clamped.
INSTANTIATE_TEST_SUITE_P(
    Examples, SliceTest,
    ::testing::Values(SliceCase{"Middle", 1, 3, "[b,c]"}, SliceCase{"LastTwo", -2, 10000, "[d,e]"},
                      SliceCase{"FromStartToEnd", 3, 10000, "[d,e]"},
                      SliceCase{"EndFromTheBack", 2, -1, "[c,d]"}, SliceCase{"Reversed", 3, 2, "[]"},
                      SliceCase{"EndPastCount", 1, 6, "[]"}, SliceCase{"EmptyFromTheBack", 4, -1, "[]"}),
    labelOf<SliceCase>);

TEST(ArrayTest, SliceCopiesInnerListsOneLevel) {
    Array grid(1, 2, 0);
    // The inner row must be copied too; if both lists shared it, the 9 written below would show up
    // in the grid.
    List copy = grid.slice(0, 10000);
    (*copy[0].list())[0] = 9;

    EXPECT_EQ(grid.ToString(), "[[0,0]]");
}

TEST(ArrayTest, SortIntegerSortsAscendingOrDescending) {
    Array ascending(List{3, 1, 2});
    Array descending(List{3, 1, 2});
    ascending.SortInteger(Array::ASC);
    descending.SortInteger(Array::DESC);

    EXPECT_EQ(ascending.ToString(), "[1,2,3]");
    EXPECT_EQ(descending.ToString(), "[3,2,1]");
}

TEST(ArrayTest, PopOnEmptyIsNothingAndShiftOnEmptyIsAnError) {
    Array array(0, 0, {});
    EXPECT_TRUE(array.pop().isEmpty());
    EXPECT_THROW(array.shift(), std::out_of_range);
}

TEST(ArrayTest, ShiftPopAndUnshiftWorkAtBothEnds) {
    Array array(List{1, 2, 3});
    EXPECT_EQ(array.shift(), Value(1));
    EXPECT_EQ(array.pop(), Value(3));
    // unshift returns the new length: one remaining element plus two makes 3. A list goes in front
    // in its own order, 7 before 8.
    EXPECT_EQ(array.unshift(List{7, 8}), 3);
    EXPECT_EQ(array.unshift(6), 4);
    EXPECT_EQ(array.ToString(), "[6,7,8,2]");
}

TEST(ArrayTest, CloneHasTheDefaultsAndItsOwnRows) {
    Array grid(1, 2, 5);
    grid.check = false;
    // Clone copies the elements but neither setting: check returns to true and the filler to 0,
    // although the source has false and 5.
    Array copy = grid.Clone();
    copy(0, 0) = 1;

    EXPECT_TRUE(copy.check);
    EXPECT_EQ(copy.defaultsvalue, Value(0));
    EXPECT_EQ(grid.ToString(), "[[5,5]]");
}

TEST(ArrayTest, IndexOfComparesByValue) {
    Array array(List{1, "two", 3.5f});
    EXPECT_EQ(array.IndexOf("two"), 1);
    EXPECT_EQ(array.IndexOf(3.5f), 2);
    EXPECT_EQ(array.IndexOf(4), -1);
    EXPECT_TRUE(array.Contains(1));
}

TEST(ArrayTest, TypedConstructionChoosesTheFiller) {
    Array strings("string", List{"a"});
    strings[2] = "c";
    Array floats("float", List{});
    // The right side is evaluated first, so floats[1] grows the empty list to two fillers before
    // floats[0] is taken.
    floats[0] = floats[1];

    EXPECT_EQ(strings.ToString(), "[a,,c]");
    EXPECT_TRUE(floats[0].isFloat());
}

TEST(ArrayTest, RandomOrderKeepsTheElements) {
    Array array(List{1, 2, 3, 4, 5, 6});
    array.RandomOrder();
    // Sorting afterwards makes the result independent of the shuffle, so this proves that no
    // element is lost or repeated, not that the order changed.
    array.SortInteger(Array::ASC);

    EXPECT_EQ(array.ToString(), "[1,2,3,4,5,6]");
}

TEST(ArrayTest, SortOnUsesTheComparison) {
    Array array(List{"bb", "a", "ccc"});
    array.sortOn([](const Value& l, const Value& r) {
        const auto a = l.asString().size();
        const auto b = r.asString().size();
        // A shorter left string returns 1 and so sorts later, which puts the longest first.
        return a < b ? 1 : (a > b ? -1 : 0);
    });

    EXPECT_EQ(array.ToString(), "[ccc,bb,a]");
}

} // namespace
