/*
 * Checks the static level map: the built-in page of slot positions, its extension to fit the
 * number of levels, and the reset to start values. Tests set total_level and then call
 * SetMapLength(), which adds pages and records the slot count in mapLength. All of this state is
 * static, so the fixture resets it before and after each test.
 */
#include "data/LevelConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using data::LevelConfig;

namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

class LevelConfigTest : public ::testing::Test {
  protected:
    LevelConfigTest() {
        LevelConfig::reset();
        // init() has to follow reset(), because reset() leaves the map empty and the tests count
        // on the built-in page.
        LevelConfig::init();
    }
    ~LevelConfigTest() override { LevelConfig::reset(); }
};

TEST_F(LevelConfigTest, BuiltInMapIsOnePageOfSixteenSlotsRowByRow) {
    ASSERT_THAT(LevelConfig::map, SizeIs(1));
    EXPECT_THAT(LevelConfig::map[0], ElementsAre("75|180", "182|180", "288|180", "395|180", //
                                                 "75|315", "182|315", "288|315", "395|315", //
                                                 "75|450", "182|450", "288|450", "395|450", //
                                                 "75|585", "182|585", "288|585", "395|585"));
    EXPECT_EQ(LevelConfig::GetMapTotalCount(), 16);
}

struct MapCase {
    int levels;
    std::size_t pages;
};

void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.levels << " levels";
}

class MapLengthTest : public LevelConfigTest, public ::testing::WithParamInterface<MapCase> {};

// Pages are rounded up to whole groups of sixteen: 17 levels need 2 pages, so mapLength is 2 * 16
// = 32. Zero levels still keep the built-in page.
TEST_P(MapLengthTest, PagesForTheLevels) {
    LevelConfig::total_level = GetParam().levels;

    LevelConfig::SetMapLength();

    EXPECT_THAT(LevelConfig::map, SizeIs(GetParam().pages));
    EXPECT_EQ(LevelConfig::mapLength, static_cast<int>(GetParam().pages) * 16);
}

INSTANTIATE_TEST_SUITE_P(Levels, MapLengthTest,
                         ::testing::Values(MapCase{0, 1}, MapCase{16, 1}, MapCase{17, 2}, MapCase{32, 2},
                                           MapCase{33, 3}));

TEST_F(LevelConfigTest, LevelSeventeenSitsInTheFirstSlotOfTheSecondPage) {
    LevelConfig::total_level = 17;

    LevelConfig::SetMapLength();

    EXPECT_EQ(LevelConfig::map[1][0], "75|180");
}

TEST_F(LevelConfigTest, MapIsExtendedOnlyOnce) {
    LevelConfig::total_level = 17;
    LevelConfig::SetMapLength();
    // Sixty levels would take four pages, but the map has already been extended and stays at two.
    LevelConfig::total_level = 60;

    LevelConfig::SetMapLength();

    EXPECT_THAT(LevelConfig::map, SizeIs(2));
    EXPECT_EQ(LevelConfig::mapLength, 32);
}

TEST_F(LevelConfigTest, MapWithoutSlotsStaysAsItIs) {
    // One page with no slots: there is no page size to divide the five levels by, so no page is
    // added.
    LevelConfig::map = {{}};
    LevelConfig::total_level = 5;

    LevelConfig::SetMapLength();

    EXPECT_THAT(LevelConfig::map, SizeIs(1));
    EXPECT_EQ(LevelConfig::mapLength, 0);
}

TEST_F(LevelConfigTest, AddingAPageOutsideTheMapAddsNothing) {
    // The only page has index 0, so 1 is just past the end and -1 just before the start.
    LevelConfig::AddToMap(1);
    LevelConfig::AddToMap(-1);

    EXPECT_THAT(LevelConfig::map, SizeIs(1));
}

TEST_F(LevelConfigTest, ResetBringsBackTheStartValues) {
    LevelConfig::unlock_level = 9;
    LevelConfig::min_level = 9;

    LevelConfig::reset();

    EXPECT_EQ(LevelConfig::unlock_level, -1);
    EXPECT_EQ(LevelConfig::current_level, -1);
    EXPECT_EQ(LevelConfig::before_level, -1);
    EXPECT_EQ(LevelConfig::min_level, 20);
    EXPECT_EQ(LevelConfig::total_level, 0);
    EXPECT_TRUE(LevelConfig::map.empty());
}

} // namespace
