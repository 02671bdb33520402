/*
 * Checks how star and score records travel between "|"-separated strings in the store and the
 * per-level lists, and how the unlocked level follows from them. Strings seeded before startUp()
 * are parsed into the lists; finishing a level updates the lists, moves the level position and
 * writes both strings back. Levels count from 1 while the lists are indexed from 0. LevelConfig is
 * static and shares its position and total_level with the records.
 */
#include "data/LevelConfig.h"
#include "data/publicMethods.h"
#include "tests/data/DataTestSupport.h"

#include <vector>

using data::LevelConfig;
using data::publicMethods;

namespace datatest {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;

// Clamps the count to the list size, so a list that is too short fails the comparison instead of
// being read past its end.
std::vector<int> firstOf(const std::vector<int>& list, std::size_t count) {
    return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(count, list.size()))};
}

struct RecordCase {
    const char* name;
    const char* stars;
    const char* scores;
    std::vector<int> expectedStars; // leading entries
    std::vector<int> expectedScores;
    std::size_t listSize;
    int unlock;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelStringTest : public GameDataTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(LevelStringTest, RecordsAndLevelPositionAtStartUp) {
    const auto& c = GetParam();
    // An empty text in a case means that the key is not stored at all, not that an empty string is
    // stored.
    if (*c.stars) {
        prefs().setString("levelStarString", c.stars);
    }
    if (*c.scores) {
        prefs().setString("levelScoreString", c.scores);
    }

    startUp();

    EXPECT_THAT(firstOf(data().levelStarAry, c.expectedStars.size()), ElementsAreArray(c.expectedStars));
    EXPECT_THAT(firstOf(data().levelScoreAry, c.expectedScores.size()), ElementsAreArray(c.expectedScores));
    EXPECT_THAT(data().levelScoreAry, SizeIs(c.listSize));
    EXPECT_EQ(LevelConfig::unlock_level, c.unlock);
    EXPECT_EQ(LevelConfig::current_level, c.unlock);
}

// The unlocked level is one past the last non-zero field: "3|3|2|0|0|0" ends at level 3 and
// unlocks 4. Five fields are ignored while six are read. Unreadable, negative and oversized fields
// become 0 without shifting their neighbours. When both strings are present the scores decide: the
// stars alone would unlock 7, but "50|0|0|0|0|0" gives 2.
INSTANTIATE_TEST_SUITE_P(
    Strings, LevelStringTest,
    ::testing::Values(
        RecordCase{"StarsOnly", "3|3|2|0|0|0", "", {3, 3, 2, 0}, {0, 0, 0}, 20, 4},
        RecordCase{
            "TwentyFiveScores", "", "1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|9", {}, {1, 1}, 25, 26},
        RecordCase{"TwoFieldsAreIgnored", "3|3", "", {0, 0}, {}, 20, 1},
        RecordCase{"FiveFieldsAreIgnored", "3|3|3|3|3", "", {0, 0}, {}, 20, 1},
        RecordCase{
            "ScoreStringHasTheLastWord", "1|1|1|1|1|1", "50|0|0|0|0|0", {1, 1, 1, 1, 1, 1}, {50, 0}, 20, 2},
        RecordCase{"DamagedFieldReadsAsZero", "3|x|2|0|0|0", "", {3, 0, 2, 0}, {}, 20, 4},
        RecordCase{"BlanksNegativesAndEmptyFields", "3|-1|2| 4 ||", "", {3, 0, 2, 4, 0, 0}, {}, 20, 5},
        RecordCase{"NumberTooLargeReadsAsZero", "99999999999|1|0|0|0|0", "", {0, 1, 0}, {}, 20, 3},
        RecordCase{"AllZerosLeaveLevelOne", "0|0|0|0|0|0", "0|0|0|0|0|0", {0}, {0}, 20, 1}),
    CaseName{});

TEST_F(GameDataTest, UnknownRecordTypeChangesNothing) {
    startUp();
    data().levelStarAry[0] = 3;

    // The string itself is valid and would unlock level 7, so only the unknown type can be the
    // reason that nothing changes.
    data().InitLevelAry("1|1|1|1|1|1", "gems");

    EXPECT_EQ(data().levelStarAry[0], 3);
    EXPECT_EQ(LevelConfig::unlock_level, 1);
}

TEST_F(GameDataTest, RestoredRecordsReplaceHeldOnesAndAreSaved) {
    startUp();

    data().LoadGameData(0, "score", "10|x|30|0|0|0|0");

    EXPECT_THAT(firstOf(data().levelScoreAry, 4), ElementsAre(10, 0, 30, 0));
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(LevelConfig::current_level, 4);
    // The saved text is rebuilt from the parsed values: "x" is written back as 0, and the seven
    // fields received stay seven.
    EXPECT_EQ(onDisk()->getString("levelScoreString"), "10|0|30|0|0|0|0");
}

TEST_F(GameDataTest, RestoredStringTooShortKeepsHeldAndSavedRecords) {
    prefs().setString("levelStarString", "3|2|1|0|0|0");
    startUp();

    // Two fields are too few to be accepted, so neither the list nor the saved string may be
    // overwritten.
    data().LoadGameData(0, "star", "3|3");

    EXPECT_THAT(firstOf(data().levelStarAry, 3), ElementsAre(3, 2, 1));
    EXPECT_EQ(onDisk()->getString("levelStarString"), "3|2|1|0|0|0");
}

TEST_F(GameDataTest, FinishingALevelRecordsItAndUnlocksTheNext) {
    startUp();
    MockBridge bridge;
    data().setGameInterface(&bridge);
    EXPECT_CALL(bridge, SubmitScoreAuto(0));

    // Level 3 lands at index 2, the third field of both strings. The twenty fields written match
    // the length the lists have after start-up.
    data().SaveLeveStarAndScore(3, 2, 400);

    EXPECT_EQ(data().getScoreOflevel(3), 400);
    EXPECT_EQ(data().getStarOfLevel(3), 2);
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(LevelConfig::current_level, 4);
    EXPECT_EQ(LevelConfig::before_level, 3);
    EXPECT_THAT(data().CanSubmitToServer, ElementsAre(true));
    EXPECT_EQ(data().SaveTims, 1);
    const auto disk = onDisk();
    EXPECT_EQ(disk->getString("levelScoreString"), "0|0|400|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(disk->getString("levelStarString"), "0|0|2|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
}

TEST_F(GameDataTest, AWorseResultLeavesTheLevelRecordsAlone) {
    startUp();
    data().SaveLeveStarAndScore(1, 3, 900);

    data().SaveLeveStarAndScore(1, 1, 200);

    EXPECT_EQ(data().getScoreOflevel(1), 900);
    EXPECT_EQ(data().getStarOfLevel(1), 3);
    // Still 1 after the second call: a result that improves neither stars nor score does not count
    // as another save.
    EXPECT_EQ(data().SaveTims, 1);
}

TEST_F(GameDataTest, RecordsSavedWithoutALevelListSurviveARestart) {
    startUp();
    // Guards the premise of the test. With total_level at 0, a save that took its length from
    // there would write no fields, and the restart would lose both levels.
    ASSERT_EQ(LevelConfig::total_level, 0);
    data().SaveLeveStarAndScore(1, 3, 900);
    data().SaveLeveStarAndScore(2, 2, 700);

    restart();

    EXPECT_THAT(firstOf(data().levelStarAry, 3), ElementsAre(3, 2, 0));
    EXPECT_THAT(firstOf(data().levelScoreAry, 3), ElementsAre(900, 700, 0));
    EXPECT_EQ(LevelConfig::unlock_level, 3);
}

TEST_F(GameDataTest, RecordsReachTheLengthOfTheLevelList) {
    startUp();
    LevelConfig::total_level = 25;

    // The lists start with twenty entries, so both must grow before the 25th can be written.
    // Reading the saved string back gives 25 + 1 = 26.
    data().SaveLeveStarAndScore(25, 1, 10);

    EXPECT_THAT(data().levelStarAry, SizeIs(25));
    EXPECT_EQ(publicMethods::GetUnlockLevel(onDisk()->getString("levelStarString")), 26);
}

TEST_F(GameDataTest, ALevelBeyondTheListsGrowsThem) {
    startUp();

    // Here total_level is not raised first; the level number alone makes the lists grow, to
    // exactly thirty entries.
    data().SaveLeveStarAndScore(30, 1, 10);

    EXPECT_EQ(data().getStarOfLevel(30), 1);
    EXPECT_THAT(data().levelStarAry, SizeIs(30));
    EXPECT_EQ(LevelConfig::unlock_level, 31);
}

TEST_F(GameDataTest, LevelNumbersBelowOneAreIgnored) {
    startUp();

    data().SaveLeveStarAndScore(0, 3, 500);

    EXPECT_THAT(data().levelStarAry, Each(0));
    EXPECT_FALSE(onDisk()->hasKey("levelStarString"));
}

TEST_F(GameDataTest, ListsExtendToTheLevelCount) {
    startUp();
    LevelConfig::total_level = 24;

    data().ReInitLevelStarAry();
    data().ReInitLevelScoreAry();

    EXPECT_THAT(data().levelStarAry, SizeIs(24));
    EXPECT_THAT(data().levelScoreAry, SizeIs(24));
    // Level 25 lies past the 24 entries and level 0 before the first. Both read as 0 instead of
    // indexing outside the list.
    EXPECT_EQ(data().getStarOfLevel(25), 0);
    EXPECT_EQ(data().getScoreOflevel(0), 0);
}

struct UnlockCase {
    const char* text;
    int expected;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text));
}

class UnlockLevelTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockLevelTest, FromARecordString) {
    EXPECT_EQ(publicMethods::GetUnlockLevel(GetParam().text), GetParam().expected);
}

// The result is the position of the last field above zero, plus one: in "3|0|2|0" that is field 3,
// giving 4. Gaps before it do not matter, and unreadable fields count as zero. With no such field
// the result is -1, which differs from the level 1 that start-up settles on.
INSTANTIATE_TEST_SUITE_P(Strings, UnlockLevelTest,
                         ::testing::Values(UnlockCase{"0|0|0", -1}, UnlockCase{"", -1}, UnlockCase{"1", 2},
                                           UnlockCase{"3|0|2|0", 4}, UnlockCase{"x|1|y", 3},
                                           UnlockCase{"|||", -1}, UnlockCase{"0|0|0|0|0|0|0|7", 9}));

} // namespace
} // namespace datatest
