/*
 * Checks the static helpers for the coarse clock, the earning interval, preference access, random
 * draws and list handling. The clock tests run on a pinned calendar, so the expected seconds are
 * exact. Saving an earning time stores the clock value under "LastEarnTimes", and the interval
 * check later compares that entry with the current clock. The random and list tests need no
 * fixture because they touch no stored state.
 */
#include "data/publicMethods.h"
#include "data/Constant.h"
#include "tests/data/DataTestSupport.h"

#include <string>
#include <vector>

using data::Constant;
using data::publicMethods;

namespace datatest {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST_F(GameDataTest, CoarseClockOfAFixedDate) {
    EXPECT_EQ(publicMethods::GetTimes(), FifthOfMarchTimes);
}

TEST_F(GameDataTest, CoarseClockCountsEveryUnit) {
    engine::Calendar::pin(engine::LocalDateTime{2023, 11, 30, 23, 59, 58, 334, 4});

    // Each month counts as 30 days, or 2592000 seconds, and the day and month are not reduced by
    // one. The year is not part of the sum, so the clock drops back at every new year.
    EXPECT_EQ(publicMethods::GetTimes(), 58 + 59 * 60 + 23 * 3600 + 30 * 86400 + 11 * 2592000);
}

struct EarnCase {
    const char* name;
    bool stored;
    int lastEarn;
    bool expected;
};

void PrintTo(const EarnCase& c, std::ostream* out) {
    *out << c.name;
}

class EarnTimeTest : public GameDataTest, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(EarnTimeTest, IntervalSinceTheLastEarning) {
    const auto& c = GetParam();
    if (c.stored) {
        prefs().setInt("LastEarnTimes", c.lastEarn);
    }

    EXPECT_EQ(publicMethods::CheckEarnTime(), c.expected);
}

// The limit is inclusive: exactly EarnTimes seconds is enough, one second less is not. The last
// case stores a value from late December, larger than the current clock; a plain difference would
// be negative and hold back the earning, so a time ahead of now counts as passed.
INSTANTIATE_TEST_SUITE_P(
    Stored, EarnTimeTest,
    ::testing::Values(EarnCase{"NeverEarned", false, 0, true},
                      EarnCase{"JustEarned", true, FifthOfMarchTimes, false},
                      EarnCase{"OneSecondShort", true, FifthOfMarchTimes - Constant::EarnTimes + 1, false},
                      EarnCase{"IntervalPassed", true, FifthOfMarchTimes - Constant::EarnTimes, true},
                      EarnCase{"NegativeCountsAsZero", true, -5000000, true},
                      EarnCase{"LaterThanNowAfterANewYear", true, 12 * 2592000 + 31 * 86400, true}),
    CaseName{});

TEST_F(GameDataTest, EarningTimeIsStored) {
    publicMethods::SaveEarnTime();

    EXPECT_EQ(onDisk()->getInt("LastEarnTimes"), FifthOfMarchTimes);
    EXPECT_FALSE(publicMethods::CheckEarnTime());
}

// A stored 0 or empty string cannot be told from a missing key, so a caller with another default
// never reads it back.
TEST_F(GameDataTest, StoreReadsTreatZeroAndEmptyAsAbsent) {
    prefs().setInt("zero", 0);
    prefs().setInt("seven", 7);
    prefs().setString("empty", "");
    prefs().setString("name", "Ann");

    EXPECT_EQ(publicMethods::ReadIntPrefs("zero", 3), 3);
    EXPECT_EQ(publicMethods::ReadIntPrefs("seven", 3), 7);
    EXPECT_EQ(publicMethods::ReadIntPrefs("absent", 3), 3);
    EXPECT_EQ(publicMethods::ReadStringPrefs("empty", "x"), "x");
    EXPECT_EQ(publicMethods::ReadStringPrefs("name", "x"), "Ann");
    EXPECT_EQ(publicMethods::ReadStringPrefs("absent", "x"), "x");
}

TEST_F(GameDataTest, StoreWritesReachTheFileAtOnce) {
    publicMethods::SaveIntPrefs("Rated", 1);
    publicMethods::SaveStringPrefs("RateAppId", "id42");

    const auto disk = onDisk();
    EXPECT_EQ(disk->getInt("Rated"), 1);
    EXPECT_EQ(disk->getString("RateAppId"), "id42");
}

TEST(PublicMethods, RandomBelowAOneWideRangeIsItsMinimum) {
    for (int draw = 0; draw < 100; ++draw) {
        // The upper bound is exclusive, which leaves 3 as the only possible value of the range 3
        // to 4.
        ASSERT_EQ(publicMethods::getRandom(3, 4), 3);
    }
}

TEST(PublicMethods, RandomStaysBelowItsMaximum) {
    for (int draw = 0; draw < 1000; ++draw) {
        const int value = publicMethods::getRandom(0, 10);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
    }
}

TEST(PublicMethods, RandomArrayKeepsEveryElementOnceAndEmptiesItsArgument) {
    std::vector<std::string> cards{"a", "b", "c", "d", "e"};

    // The elements are taken out of the argument, so a caller that still needs the original order
    // has to copy the list first.
    const auto shuffled = publicMethods::RandomArray(cards);

    EXPECT_THAT(shuffled, UnorderedElementsAre("a", "b", "c", "d", "e"));
    EXPECT_THAT(cards, IsEmpty());
}

TEST(PublicMethods, ConcatPutsTheSecondListAfterTheFirst) {
    const std::vector<int> first{1, 2};
    const std::vector<int> second{3};

    EXPECT_EQ(publicMethods::concat(first, second), (std::vector<int>{1, 2, 3}));
    // The result is a new list; the first input must not have been appended to.
    EXPECT_EQ(first.size(), 2u);
}

} // namespace
} // namespace datatest
