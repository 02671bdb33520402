/*
 * Checks how the camera is fitted to screens of different shapes, how the current page draws after
 * rendering, and how the move helpers shift an object. A fit reads the static limits, the game
 * data's orientation and the world's screen size, then writes the camera, the clip values and
 * flags in the game data. Limits and screen size must therefore be set before Adaptation() is
 * called. Since much of this state is static or in a singleton, the fixture restores it on both
 * sides of each test.
 */
#include "core/FrameworkTestSupport.h"

#include "core/display/AdapteInterface.h"
#include "core/display/ScreenAdaptation.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCollector.h"

#include <gmock/gmock.h>

#include <string>

using data::Constant;
using data::GameData;

namespace {

using Corvel::Core::Display::AdapteInterface;
using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Utils::CoordinateSystem;

// Absolute tolerance in engine units. Checks on values a hundred times larger scale it by 100 to
// match.
constexpr float Tolerance = 1e-4f;

// The class-wide values as a process starts, restored around every test.
void restoreClassWideValues() {
    ScreenAdaptation::reset();
    CoordinateSystem::reset();
    // Puts back the 480 by 800 portrait design after the reset; tests that install no limits of
    // their own start from it.
    CoordinateSystem::Reinit(480, 800);
}

class ScreenAdaptationTest : public ::testing::Test {
  protected:
    ScreenAdaptationTest() {
        // The members declared below are built before this body runs, so the component is already
        // on the camera when the singleton is replaced and the orientation set.
        GameData::resetInstance();
        GameData::getInstance().ScreenMode = Constant::PORTRAIR;
        restoreClassWideValues();
        // Not the size a fit would choose, so that "left as set in the scene" shows.
        camera.orthographicSize = 5;
    }
    // The body runs before the members are destroyed, so the world and its components still exist
    // while the shared state is reset.
    ~ScreenAdaptationTest() override {
        restoreClassWideValues();
        GameData::resetInstance();
    }

    // Declared first because the references below are initialised from it in order. The world owns
    // the camera object and its components, so the references are valid only as long as it lives.
    engine::World world;
    engine::SceneObject& cameraObject = world.create("Camera");
    engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
    ScreenAdaptation& adaptation = cameraObject.addComponent<ScreenAdaptation>();
};

// --- camera fit --------------------------------------------------------------------------------

struct FitCase {
    std::string name;
    bool portrait;
    // The design size in pixels, at 100 per engine unit, and the largest screen ratio that the fit
    // may follow before it stops widening the view.
    float width, height, maxRatio;
    engine::Vec2 screen;
    bool showMainAd, adaptionMain;
    float orthographicSize, aspect;
    // What is cut on one side of the centre, in engine units, not the whole loss: a design 8 high
    // seen at a height of 6.4 gives 4 - 3.2 = 0.8.
    float clipEngineWidth, clipEngineHeight;
    // The part of the design that stays visible, in design pixels, such as 640 of 800.
    float flashClipWidth, flashClipHeight;
    // How far the camera rises; the top bar goes down and the bottom bar up by as much.
    float cameraRise;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenAdaptationFit : public ScreenAdaptationTest, public ::testing::WithParamInterface<FitCase> {};

// The limits the game data installs for each orientation.
void installLimits(const FitCase& c) {
    ScreenAdaptation::width = c.width;
    ScreenAdaptation::height = c.height;
    if (c.portrait) {
        ScreenAdaptation::min_width = 480;
        ScreenAdaptation::min_height = 800;
        ScreenAdaptation::min_main_ad_width = 480;
        ScreenAdaptation::min_main_ad_height = 800;
        // Read from the two values assigned just above, so it has to come after them. It is the
        // short side over the long side, 480 / 800 = 0.6, and the landscape branch swaps the
        // operands to keep that meaning.
        ScreenAdaptation::MainAdShowRatio =
            ScreenAdaptation::min_main_ad_width / ScreenAdaptation::min_main_ad_height;
    } else {
        ScreenAdaptation::min_width = 640;
        ScreenAdaptation::min_height = 480;
        ScreenAdaptation::min_main_ad_width = 800;
        ScreenAdaptation::min_main_ad_height = 480;
        ScreenAdaptation::MainAdShowRatio =
            ScreenAdaptation::min_main_ad_height / ScreenAdaptation::min_main_ad_width;
    }
    // Also the short side over the long side in both orientations; a 1024 by 768 landscape screen
    // gives 0.75.
    ScreenAdaptation::maxRatio = c.maxRatio;
    CoordinateSystem::Reinit(c.width, c.height);
}

TEST_P(ScreenAdaptationFit, FitsTheCameraAndRecordsTheClip) {
    const FitCase& c = GetParam();
    GameData::getInstance().ScreenMode = c.portrait ? Constant::PORTRAIR : Constant::LANDSCAPE;
    installLimits(c);
    world.setScreenSize(c.screen);
    engine::SceneObject& top = world.create("Kuang_Top");
    engine::SceneObject& bottom = world.create("Kuang_Buttom");
    // The bars start at 5 and -5, the bases from which the expected positions below are computed.
    // With a rise of 0.8 they end at 4.2 and -4.2.
    top.setLocalPosition({0, 5, 0});
    bottom.setLocalPosition({0, -5, 0});
    adaptation.Kuang_Top = &top;
    adaptation.Kuang_Buttom = &bottom;

    adaptation.Adaptation();

    EXPECT_EQ(GameData::getInstance().ShowMainAd, c.showMainAd);
    EXPECT_EQ(GameData::getInstance().AdaptionMain, c.adaptionMain);
    EXPECT_NEAR(camera.orthographicSize, c.orthographicSize, Tolerance);
    EXPECT_NEAR(camera.aspect, c.aspect, Tolerance);
    EXPECT_NEAR(ScreenAdaptation::clip_engine_width, c.clipEngineWidth, Tolerance);
    EXPECT_NEAR(ScreenAdaptation::clip_engine_height, c.clipEngineHeight, Tolerance);
    EXPECT_NEAR(ScreenAdaptation::clip_flash_width, c.clipEngineWidth * 100, 100 * Tolerance);
    EXPECT_NEAR(ScreenAdaptation::clip_flash_height, c.clipEngineHeight * 100, 100 * Tolerance);
    EXPECT_NEAR(CoordinateSystem::Flash_Clip_width, c.flashClipWidth, Tolerance);
    EXPECT_NEAR(CoordinateSystem::Flash_Clip_height, c.flashClipHeight, 100 * Tolerance);
    EXPECT_NEAR(cameraObject.worldPosition().y, c.cameraRise, Tolerance);
    EXPECT_NEAR(top.worldPosition().y, 5 - c.cameraRise, Tolerance);
    EXPECT_NEAR(bottom.worldPosition().y, -5 + c.cameraRise, Tolerance);
}

// In the wider-limit case the ratio 768 / 1024 = 0.75 is allowed, so the full width of 4.8 gives a
// height of 4.8 / 0.75 = 6.4 and a half height of 3.2. Raising the camera by 4 - 3.2 = 0.8 keeps
// the design's top edge at 4 and puts the whole loss of 1.6 at the bottom. In landscape the height
// is kept instead: 4.8 * 1024 / 768 = 6.4 of 8 units stay visible, 0.8 is lost on each side, and
// the camera does not rise.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAdaptationFit,
    ::testing::Values(
        // Taller than the design: only the aspect is set.
        FitCase{"TallPhone", true, 480, 800, 0.6f, {1080, 1920}, true, false, 5, 0.6f, 0, 0, 480, 800, 0},
        // Wider than the design, but the limit is the design ratio: the whole design shows.
        FitCase{"Tablet", true, 480, 800, 0.6f, {768, 1024}, false, true, 4, 0.6f, 0, 0, 480, 800, 0},
        // With a wider limit the bottom of the design is cut and the camera rises to keep the top.
        FitCase{"TabletWiderLimit",
                true,
                480,
                800,
                0.75f,
                {768, 1024},
                false,
                true,
                3.2f,
                0.75f,
                0,
                0.8f,
                480,
                640,
                0.8f},
        FitCase{"Landscape",
                false,
                800,
                480,
                0.75f,
                {1024, 768},
                false,
                true,
                2.4f,
                640.0f / 480,
                0.8f,
                0,
                640,
                480,
                0}),
    [](const ::testing::TestParamInfo<FitCase>& fit) { return fit.param.name; });

} // namespace

namespace engine {
// Lives in the engine namespace because GoogleTest finds PrintTo by argument-dependent lookup, in
// the namespace of the printed type.
void PrintTo(const Vec2& screen, std::ostream* out) {
    *out << screen.x << " x " << screen.y;
}
} // namespace engine

namespace {

class ScreenAdaptationGameLimits : public ScreenAdaptationTest,
                                   public ::testing::WithParamInterface<engine::Vec2> {};

// The game's portrait limit equals the design ratio, so no screen crops the design.
TEST_P(ScreenAdaptationGameLimits, EveryScreenShowsTheWholeDesign) {
    GameData::getInstance().InitAry(GetParam());
    world.setScreenSize(GetParam());
    // On a screen taller than the design the fit leaves this size alone, so it has to start at
    // half the design height of 8 for the view check below to hold there too.
    camera.orthographicSize = 4;
    adaptation.Adaptation();
    EXPECT_NEAR(camera.aspect, 0.6f, Tolerance);
    EXPECT_NEAR(ScreenAdaptation::clip_flash_height, 0, 100 * Tolerance);
    EXPECT_NEAR(cameraObject.worldPosition().y, 0, Tolerance);
    EXPECT_NEAR(camera.viewRect().height, 8, Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAdaptationGameLimits,
                         ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{768, 1024},
                                           engine::Vec2{1000, 1000}, engine::Vec2{1920, 1080}));

TEST_F(ScreenAdaptationTest, AdaptionMainIsNeverClearedHere) {
    // The same tall screen leaves the flag false when it starts false, so a true that survives
    // shows that the fit does not write it.
    GameData::getInstance().AdaptionMain = true;
    world.setScreenSize({1080, 1920});
    adaptation.init();
    EXPECT_TRUE(GameData::getInstance().AdaptionMain);
}

TEST_F(ScreenAdaptationTest, MissingFrameBarsAreSkipped) {
    // Same limit and screen as the wider-limit case above, but no bars are assigned. The camera
    // must still rise by the same 0.8.
    ScreenAdaptation::maxRatio = 0.75f;
    world.setScreenSize({768, 1024});
    adaptation.Adaptation();
    EXPECT_NEAR(cameraObject.worldPosition().y, 0.8f, Tolerance);
}

// --- post-render step --------------------------------------------------------------------------

class LinePage : public AdapteInterface {
  public:
    int draws = 0;
    // Answers "GLdraw" itself and hands every other name to the base class, so the page's normal
    // calls keep working.
    bool call(std::string_view name, const engine::Value& arg) override {
        if (name == "GLdraw") {
            ++draws;
            // The pen can be null, so it is checked before use; the call is counted either way,
            // which keeps the count independent of the drawing.
            if (engine::ImmediateDraw* pen = ScreenAdaptation::lineDraw()) {
                pen->line({0, 0}, {1, 1}, engine::Color{});
            }
            return true;
        }
        return AdapteInterface::call(name, arg);
    }
};

struct DrawCase {
    bool canDraw;
    bool hasPage;
    int expectedDraws;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << std::boolalpha << "can draw " << c.canDraw << ", page " << c.hasPage;
}

class ScreenAdaptationDraw : public ScreenAdaptationTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ScreenAdaptationDraw, LetsTheCurrentPageDrawOnlyWhenEnabled) {
    const DrawCase& c = GetParam();
    camera.aspect = 0.6f;
    LinePage& page = world.create("page").addComponent<LinePage>();
    world.step();
    ScreenAdaptation::canDraw = c.canDraw;
    if (c.hasPage) {
        // Without this line curPage keeps the value left by the fixture's reset, which stands for
        // having no page.
        ScreenAdaptation::curPage = &page;
    }
    engine::DrawList list;
    engine::collectFrame(world, list, {480, 800});
    EXPECT_EQ(page.draws, c.expectedDraws);
    // The page's line is the only thing in the scene that can add an item, so the list is empty
    // exactly when the page was not asked to draw.
    EXPECT_EQ(list.items().empty(), c.expectedDraws == 0);
    // The pen is lent only while the page draws; once the frame is collected it must be gone
    // again.
    EXPECT_EQ(ScreenAdaptation::lineDraw(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Switches, ScreenAdaptationDraw,
                         ::testing::Values(DrawCase{false, true, 0}, DrawCase{true, false, 0},
                                           DrawCase{true, true, 1}));

// --- transform helpers -------------------------------------------------------------------------

TEST(AdapteInterfaceTest, MovesInWorldOrLocalSpace) {
    engine::World world;
    engine::SceneObject& parent = world.create("parent");
    parent.setLocalPosition({1, 1, 0});
    parent.setLocalScale({2, 2, 1});
    engine::SceneObject& child = world.create("child", &parent);
    child.setLocalPosition({0.5f, 0.5f, 3});

    // The child starts at world (2, 2, 3): parent offset 1 plus 0.5 times scale 2. The x amount is
    // subtracted and the y amount added, giving (1.5, 3, 3).
    AdapteInterface::MoveBy(child, 0.5f, 1);
    EXPECT_EQ(child.worldPosition(), (engine::Vec3{1.5f, 3, 3}));
    // The world move left the local position at (0.25, 1, 3). The same signs apply here without
    // the parent's scale: 0.25 - 0.25 = 0 and 1 + 0.5 = 1.5. All these values are exact in binary,
    // so plain equality works.
    AdapteInterface::MoveLocalBy(child, 0.25f, 0.5f);
    EXPECT_EQ(child.localPosition(), (engine::Vec3{0, 1.5f, 3}));
}

} // namespace
