/*
 * Runs a backend without a window frame by frame, then checks the pure arithmetic that places the
 * picture and the window on a screen. In the first half a test changes the world, steps the
 * backend and reads pixels or counters back; pictures must be asked for before the step that draws
 * them. The second half needs no world: tables of cases feed the letterbox, the window's opening
 * size and its placement, each compared with exact numbers. The placement cases also check that
 * the whole frame stays in the usable area whenever it can fit there.
 */
#include "RenderTestSupport.h"

#include "engine/core/Collider.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/render/Letterbox.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>

using namespace engine;
using namespace engine::testing;

namespace {

TEST_F(RenderTest, ScreenshotIsADecodablePngOfTheFrame) {
    // The sprite covers world x -2 to -1 and y 1 to 2, which is the first ten pixels from the left
    // and from the top. A picture written upside down or mirrored would therefore fail at (2, 2).
    square("sprite", Red, {-1.5f, 1.5f, 0}, 1);
    backend.requestPicture();
    backend.step();
    const testsupport::ScratchFolder folder("render-shot");
    const auto file = folder / "shot.png";
    ASSERT_TRUE(backend.writePicture(file));
    auto bytes = Files::readBytes(file);
    ASSERT_TRUE(bytes);
    auto decoded = Png::decode(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, Size);
    EXPECT_EQ(decoded->height, Size);
    // The pixel helper reads the fixture's picture, so the decoded file takes its place and the
    // checks below look at what was written to disk.
    picture = std::move(*decoded);
    EXPECT_EQ(at(2, 2), Red) << "top left";
    EXPECT_EQ(at(37, 37), Black);
}

TEST_F(RenderTest, FramesNobodyAsksAPictureOfAreNotDrawn) {
    SpriteRenderer& r = square("sprite", Red, {0, 0, 0}, 1);
    draw();
    r.sceneObject().setLocalPosition({1.5f, 1.5f, 0});
    // Three frames run with the sprite moved but no picture asked for, so the backend must still
    // hold the one from before the move.
    backend.stepFrames(3);
    auto unchanged = backend.picture();
    ASSERT_TRUE(unchanged);
    picture = std::move(*unchanged);
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Red) << "the old picture stays";
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
    // The sprite now covers 1 to 2 on both axes: the old spot near the centre is bare and this
    // one, just off the sprite's middle, is red.
    EXPECT_EQ(atWorld({1.55f, 1.55f}), Red);
}

TEST_F(RenderTest, VirtualClockAdvancesOneStepPerFrame) {
    World other;
    // The third number is the frame rate: 15 steps of 1/30 second make exactly 0.5, however long
    // the test really takes.
    HeadlessBackend thirty(other, {8, 8, 30});
    thirty.stepFrames(15);
    EXPECT_DOUBLE_EQ(other.clock().now(), 0.5);
}

class PressCounter : public Component {
  public:
    int presses = 0, releases = 0;
    void onPointerDown() override { ++presses; }
    void onPointerUp() override { ++releases; }
};

TEST_F(RenderTest, ScriptedPointerArrivesInItsFrame) {
    SceneObject& target = square("target", Red, {0.5f, 0.5f, 0}, 1).sceneObject();
    target.addComponent<BoxCollider2D>();
    auto& counter = target.addComponent<PressCounter>();
    // Screen pixels from the bottom left: (25, 25) is world (0.5, 0.5).
    backend.schedulePointer(3, PointerAction::Press, {25, 25});
    // Frames count from 1. The two steps below run frames 1 and 2, the single step runs frame 3
    // with the press, and the last two run frames 4 and 5, the latter with the release.
    backend.schedulePointer(5, PointerAction::Release, {25, 25});
    backend.stepFrames(2);
    EXPECT_EQ(counter.presses, 0);
    backend.step();
    EXPECT_EQ(counter.presses, 1);
    backend.stepFrames(2);
    EXPECT_EQ(counter.releases, 1);
}

TEST_F(RenderTest, WorldWithoutCameraShowsNothing) {
    World empty;
    HeadlessBackend bare(empty, {8, 8, 60});
    // Larger than the whole 8 × 8 picture's usual needs on purpose: without a camera it must still
    // leave the first pixel opaque black, not transparent.
    empty.create("sprite").addComponent<SpriteRenderer>().size = Vec2{10, 10};
    auto shot = bare.stepAndCapture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->rgba[0], 0);
    EXPECT_EQ(shot->rgba[3], 255);
}

struct LetterboxCase {
    int outputWidth, outputHeight;
    Viewport expected;
};

void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.outputWidth << " x " << c.outputHeight;
}

class DesignFit : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(DesignFit, KeepsTheDesignShapeCentred) {
    const LetterboxCase& c = GetParam();
    EXPECT_EQ(letterbox(c.outputWidth, c.outputHeight, 480, 800), c.expected);
}

// The scale is the smaller of the two side ratios and the rest is split evenly. For 1920 × 1080
// the ratios are 4 and 1.35, so the view is 648 × 1080 and starts at (1920 - 648) / 2 = 636. An
// output with an empty side gives an empty view.
INSTANTIATE_TEST_SUITE_P(Windows, DesignFit,
                         ::testing::Values(LetterboxCase{480, 800, {0, 0, 480, 800}},
                                           LetterboxCase{960, 1600, {0, 0, 960, 1600}},
                                           LetterboxCase{1920, 1080, {636, 0, 648, 1080}},
                                           LetterboxCase{480, 1000, {0, 100, 480, 800}},
                                           LetterboxCase{0, 800, {0, 0, 0, 0}}));

TEST(WindowToScreen, HiDpiOutputAndBarsAreAccountedFor) {
    // A 960 × 500 point window with a 1920 × 1000 pixel output: the design sits 660 px in.
    const Viewport view = letterbox(1920, 1000, 480, 800);
    // The height decides here: 1000 / 800 = 1.25, so the design is 600 wide and (1920 - 600) / 2 =
    // 660 remains on each side. The checks below rest on these numbers.
    ASSERT_EQ(view, (Viewport{660, 0, 600, 1000}));
    const Vec2 window{960, 500}, output{1920, 1000};
    // Window points run down from the top, screen pixels up from the bottom. Doubled for the
    // denser output, (330, 500) is (660, 1000); less the bar that is x 0, and flipped it is y 0.
    EXPECT_EQ(windowToScreen({330, 500}, window, output, view), (Vec2{0, 0})) << "bottom left of the design";
    EXPECT_EQ(windowToScreen({630, 0}, window, output, view), (Vec2{600, 1000})) << "top right of the design";
    // Points over a bar are not clamped to the design: 100 × 2 - 660 = -460, so a caller can tell
    // that the pointer is outside.
    EXPECT_LT(windowToScreen({100, 250}, window, output, view).x, 0) << "over the left bar";
}

} // namespace

namespace {

using engine::openingSize;
using engine::WindowSize;

struct OpeningCase {
    const char* name;
    WindowSize area;
    WindowSize remembered;
    WindowSize expected;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WindowOpening, FitsTheUsableArea) {
    const OpeningCase& c = GetParam();
    // The arguments are the usable area, the design size, the remembered size and the minimum. An
    // empty remembered size lets the design's shape decide.
    EXPECT_EQ(openingSize(c.area, {480, 800}, c.remembered, {240, 400}), c.expected);
}

// Without a remembered size the window is the largest of the design's shape: 1080 wide gives 1800
// high, within 1850. A remembered size keeps its own shape and each side is cut by itself, so 480
// × 800 becomes 480 × 700. The minimum wins over the area, even when the window then sticks out.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowOpening,
    ::testing::Values(
        // A 1366 × 768 screen less its title bar and panel: the largest 3 : 5 window, not 480 × 800.
        OpeningCase{"LaptopScreen", {1366, 700}, {}, {420, 700}},
        OpeningCase{"TallScreen", {1080, 1850}, {}, {1080, 1800}},
        OpeningCase{"RememberedSizeKept", {1920, 1050}, {600, 900}, {600, 900}},
        OpeningCase{"RememberedSizeClamped", {1366, 700}, {480, 800}, {480, 700}},
        OpeningCase{"NeverBelowTheMinimum", {200, 300}, {}, {240, 400}}),
    [](const auto& param) { return std::string(param.param.name); });

using engine::FrameBorders;
using engine::placeWindow;
using engine::ScreenPoint;
using engine::ScreenRect;

// The expected rectangle is the window's content without its frame, while the usable area has to
// hold both. An empty place means the window is centred.
struct PlacementCase {
    const char* name;
    ScreenRect usable;
    FrameBorders frame;
    WindowSize remembered;
    std::optional<ScreenPoint> at;
    ScreenRect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, KeepsTheWholeFrameInsideTheUsableArea) {
    const PlacementCase& c = GetParam();
    const ScreenRect placed = placeWindow(c.usable, c.frame, {{480, 800}, {240, 400}, c.remembered, c.at});
    EXPECT_EQ(placed, c.expected);
    // A window held at its minimum size can be larger than the area with its frame added, and then
    // no place satisfies all four edges. The exact comparison above still covers that case.
    if (placed.width + c.frame.left + c.frame.right <= c.usable.width &&
        placed.height + c.frame.top + c.frame.bottom <= c.usable.height) {
        EXPECT_GE(placed.x - c.frame.left, c.usable.x);
        EXPECT_GE(placed.y - c.frame.top, c.usable.y);
        EXPECT_LE(placed.x + placed.width + c.frame.right, c.usable.x + c.usable.width);
        EXPECT_LE(placed.y + placed.height + c.frame.bottom, c.usable.y + c.usable.height);
    }
}

// Sizes come first, then the place. With borders of 30 above and 2 elsewhere, 740 leaves 708 of
// the remembered 800, and x is (1366 - 484) / 2 + 2 = 443. A place past the right edge moves to
// 1366 - 2 - 420 = 944. In the last case x moves back to 250 - 1 - 240 = 9, but the height cannot
// fit, so the top edge wins and y is 20.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowPlacement,
    ::testing::Values(
        // A 1366 x 768 screen with a 28-pixel panel at the top; the frame's title bar is 60 high.
        PlacementCase{"TitleBarCounted", {0, 28, 1366, 740}, {60, 1, 1, 1}, {}, {}, {479, 88, 407, 679}},
        PlacementCase{"NoFrame", {0, 0, 1366, 768}, {}, {}, {}, {452, 0, 461, 768}},
        PlacementCase{
            "RememberedSizeCentred", {0, 28, 1366, 740}, {30, 2, 2, 2}, {480, 800}, {}, {443, 58, 480, 708}},
        PlacementCase{"PlaceBeforeFullScreenKept",
                      {0, 28, 1366, 740},
                      {30, 2, 2, 2},
                      {420, 700},
                      ScreenPoint{300, 60},
                      {300, 60, 420, 700}},
        PlacementCase{"PlacePastTheRightEdgeMovedIn",
                      {0, 28, 1366, 740},
                      {30, 2, 2, 2},
                      {420, 700},
                      ScreenPoint{1200, 40},
                      {944, 58, 420, 700}},
        PlacementCase{"PlaceAboveTheAreaMovedDown",
                      {0, 28, 1366, 740},
                      {30, 2, 2, 2},
                      {420, 700},
                      ScreenPoint{-50, 0},
                      {2, 58, 420, 700}},
        PlacementCase{
            "SecondDisplayOffset", {1366, 0, 1920, 1050}, {30, 0, 0, 0}, {}, {}, {2020, 30, 612, 1020}},
        PlacementCase{"AreaSmallerThanTheMinimumKeepsTheCornerIn",
                      {0, 0, 250, 300},
                      {20, 1, 1, 1},
                      {},
                      ScreenPoint{40, 40},
                      {9, 20, 240, 400}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
