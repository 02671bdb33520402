#include "tools/ReviewSheet.h"

#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "host/GameRuntime.h"
#include "host/tests/DriveProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using data::GameData;
using data::LevelConfig;

namespace {

struct Box {
    int left, top, right, bottom;
};

std::optional<engine::Image> picture(const std::filesystem::path& file) {
    const auto bytes = engine::Files::readBytes(file);
    return bytes ? engine::Png::decode(*bytes) : std::nullopt;
}

// The share of the box's pixels that differ clearly between the two pictures.
double changedShare(const engine::Image& a, const engine::Image& b, Box box) {
    int changed = 0;
    int all = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const auto at = static_cast<std::size_t>((y * a.width + x) * 4);
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                difference += std::abs(a.rgba[at + c] - b.rgba[at + c]);
            }
            changed += difference > 60 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0 : static_cast<double>(changed) / all;
}

// How much redder than blue the bright pixels of the box are, on average: white digits read
// about 0, warm ones well above.
double warmthOfBrightPixels(const engine::Image& image, Box box) {
    double warmth = 0;
    int bright = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
            const int r = image.rgba[at];
            const int g = image.rgba[at + 1];
            const int b = image.rgba[at + 2];
            if (std::max({r, g, b}) > 170) {
                warmth += r - b;
                ++bright;
            }
        }
    }
    return bright == 0 ? 0 : warmth / bright;
}

class ReviewSheet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const testsupport::ScratchFolder data("review-data");
        orbtangle::HostOptions options;
        options.headless = true;
        options.dataDir = data.path();
        options.seed = 5;
        orbtangle::prepareProcess(options);
        orbtangle::LoggingPresenter presenter;
        orbtangle::GameRuntime runtime(options, presenter);
        engine::HeadlessBackend backend(runtime.world(), {});
        // Start-up sets the level position and the records up first.
        backend.stepFrames(90);
        before = {LevelConfig::total_level, LevelConfig::unlock_level, LevelConfig::current_level};
        starsBefore = GameData::getInstance().levelStarAry;
        scoresBefore = GameData::getInstance().levelScoreAry;
        sheet.emplace("review-sheet");
        folder = sheet->path();
        written = orbtangle::writeReviewSheet(runtime, backend, folder);
        after = {LevelConfig::total_level, LevelConfig::unlock_level, LevelConfig::current_level};
        starsAfter = GameData::getInstance().levelStarAry;
        scoresAfter = GameData::getInstance().levelScoreAry;
    }

    static void TearDownTestSuite() { sheet.reset(); }

    static engine::Image shot(const std::string& name) {
        auto image = picture(folder / (name + ".png"));
        EXPECT_TRUE(image) << name;
        return image ? *image : engine::Image{};
    }

    static inline std::optional<testsupport::ScratchFolder> sheet;
    static inline std::filesystem::path folder;
    static inline bool written = false;
    static inline std::vector<int> before;
    static inline std::vector<int> after;
    static inline std::vector<int> starsBefore;
    static inline std::vector<int> starsAfter;
    static inline std::vector<int> scoresBefore;
    static inline std::vector<int> scoresAfter;
};

TEST_F(ReviewSheet, WritesOnePictureForEveryScreen) {
    EXPECT_TRUE(written);
    for (const char* name :
         {"01-MenuPage", "02-HelpPage", "03-HighPage", "04-LevelPage", "05-MainPage", "06-MainPage-score",
          "07-Tip", "08-PausedWin", "09-Nomorewin", "10-LevelChear", "11-TimeOutWin", "12-MainPage-blast",
          "13-MainPage-combo", "14-MainPage-hurry", "15-MenuPage", "16-Popup", "17-UpdateView", "18-Toast"}) {
        const engine::Image image = shot(name);
        EXPECT_EQ(image.width, 480) << name;
        EXPECT_EQ(image.height, 800) << name;
    }
}

// The level map's sample is only lent for its picture: the game's level position and records
// are what they were.
TEST_F(ReviewSheet, GivesTheGameItsOwnLevelsBack) {
    EXPECT_EQ(after, before);
    EXPECT_EQ(starsAfter, starsBefore);
    EXPECT_EQ(scoresAfter, scoresBefore);
}

// The sample map shows thumbs of played levels in the top rows, where an empty map shows nothing.
TEST_F(ReviewSheet, TheLevelMapShowsItsSampleLevels) {
    const engine::Image map = shot("04-LevelPage");
    const engine::Image menu = shot("01-MenuPage");
    ASSERT_FALSE(map.rgba.empty() || menu.rgba.empty());
    int bright = 0;
    // The first row of thumbs, between the title and the third row.
    for (int y = 140; y < 220; ++y) {
        for (int x = 30; x < 450; ++x) {
            const auto at = static_cast<std::size_t>((y * map.width + x) * 4);
            bright += map.rgba[at + 2] > 180 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 4000);
}

// The no-more-moves window goes by itself soon after opening; it is pictured while it stands over
// the middle of the board. Once it has gone a new deal changes under half of that area.
TEST_F(ReviewSheet, PicturesTheNoMoreMovesWindowOpen) {
    const engine::Image board = shot("06-MainPage-score");
    const engine::Image window = shot("09-Nomorewin");
    ASSERT_FALSE(board.rgba.empty() || window.rgba.empty());
    EXPECT_GT(changedShare(board, window, {120, 350, 360, 450}), 0.7);
}

// A bomb's blast flashes over its neighbourhood (the bomb in row 4, column 3), and the cleared
// group's points stand over the board.
TEST_F(ReviewSheet, PicturesABombBlastOverItsNeighbourhood) {
    const engine::Image board = shot("06-MainPage-score");
    const engine::Image blast = shot("12-MainPage-blast");
    ASSERT_FALSE(board.rgba.empty() || blast.rgba.empty());
    EXPECT_GT(changedShare(board, blast, {90, 320, 260, 510}), 0.6);
    // Outside it, beyond the shaken board's few pixels, the board is as it was.
    EXPECT_LT(changedShare(board, blast, {0, 720, 480, 800}), 0.05);
}

// In the last ten seconds the clock's digits turn warm.
TEST_F(ReviewSheet, PicturesTheClockWarmInTheLastSeconds) {
    const engine::Image calm = shot("06-MainPage-score");
    const engine::Image hurry = shot("14-MainPage-hurry");
    ASSERT_FALSE(calm.rgba.empty() || hurry.rgba.empty());
    // The digits only, inside the plate's golden rim.
    const Box clock{190, 738, 290, 766};
    EXPECT_GT(warmthOfBrightPixels(hurry, clock), warmthOfBrightPixels(calm, clock) + 60)
        << warmthOfBrightPixels(calm, clock) << " calm";
}

// The tip banner stands where the game page puts its banners, between the board and the clock.
TEST_F(ReviewSheet, PicturesTheTipWhereTheGameShowsIt) {
    const engine::Image board = shot("06-MainPage-score");
    const engine::Image tip = shot("07-Tip");
    ASSERT_FALSE(board.rgba.empty() || tip.rgba.empty());
    EXPECT_GT(changedShare(board, tip, {100, 700, 380, 728}), 0.3);
    EXPECT_LT(changedShare(board, tip, {0, 0, 200, 60}), 0.05);
}

} // namespace
