#include "core/display/DisplayObjectContainer.h"
#include "game/MainPage.h"
#include "host/tests/DriveProcess.h"
#include "tools/InProcessGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The middle cell of the board (row 4, column 4), in design pixels: every way has room.
constexpr float CellX = 42 + 66 * 3;
constexpr float CellY = 170 + 82 * 3;
constexpr float PixelsPerFrame = 2;
constexpr int Frames = 70;

struct Way {
    const char* name;
    float dx, dy;
    // How far the pointer goes from the cell before the line moves (the dead zone reaches
    // 33 right, 13 left, 41 down and 71 up of the cell) and the half cell the line then leads by.
    float zoneReach;
    float lead;
};

void PrintTo(const Way& c, std::ostream* out) {
    *out << c.name;
}

class DragFollowTest : public ::testing::TestWithParam<Way> {};

// The shown line is read on every frame, not only on the pointer surface's frame events.
float shownOffset(game::MainPage& page, const Way& way) {
    return way.dx != 0 ? page.contRow1->x() : page.contCol1->y();
}

TEST_P(DragFollowTest, TheShownLineMovesWithThePointerOnEveryFrame) {
    const Way& way = GetParam();
    const testsupport::ScratchFolder folder(std::string("drag-") + way.name);
    orbtangle::InProcessGame game(folder, 4);
    game.step(60);
    ASSERT_EQ(game.send({{"cmd", "tap"}, {"name", "PlayButton"}})["ok"], true);
    game.step(120);
    game::MainPage* page = game.page();
    ASSERT_TRUE(page);

    game.send({{"cmd", "press"}, {"x", CellX}, {"y", CellY}});
    game.step(1);
    int checked = 0;
    for (int frame = 1; frame <= Frames; ++frame) {
        const float travel = PixelsPerFrame * static_cast<float>(frame);
        game.send({{"cmd", "move"}, {"x", CellX + way.dx * travel}, {"y", CellY + way.dy * travel}});
        game.step(1);
        // Two frame events of the surface after leaving the dead zone, the lead is in.
        if (travel < way.zoneReach + 4 * PixelsPerFrame) {
            continue;
        }
        const float expected = (travel - way.zoneReach + way.lead) * (way.dx + way.dy);
        EXPECT_NEAR(shownOffset(*page, way), expected, 0.01f) << "frame " << frame;
        ++checked;
    }
    EXPECT_GT(checked, 20);
    game.send({{"cmd", "release"}});
    game.step(1);
}

INSTANTIATE_TEST_SUITE_P(WholeGame, DragFollowTest,
                         ::testing::Values(Way{"Right", 1, 0, 33, 33}, Way{"Left", -1, 0, 13, 33},
                                           Way{"Down", 0, 1, 41, 41}, Way{"Up", 0, -1, 71, 41}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
