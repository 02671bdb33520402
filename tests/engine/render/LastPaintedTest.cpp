/*
 * Counts how often a changing scene would need painting when frames that repeat the last picture
 * are skipped. The world steps, hands each frame to a drawer that collects it into a list, and the
 * drawer compares list and surround with the previous ones. Tests let the scene settle, change one
 * thing and expect one paint, then none. A tween checks that skipped paints do not disturb the
 * clock.
 */
#include "RenderTestSupport.h"

#include "engine/render/FrameCollector.h"
#include "engine/render/LastPainted.h"
#include "engine/tween/Tween.h"

#include <cctype>
#include <string>

using namespace engine;
using namespace engine::testing;

namespace {

// Draws as the page does: every frame collected, painted only when its picture changed.
class PaintOnChange : public FrameDrawer {
  public:
    void drawFrame(World& world) override {
        collectFrame(world, list, {40, 40});
        // The comparison also remembers what it was given, so it has to run once in each frame.
        // The first frame has nothing to repeat and counts as painted.
        if (!last.repeats(list, surround)) {
            ++painted;
        }
    }
    LastPainted::Surround surround{40, 40, {0, 0, 40, 40}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    int painted = 0;

  private:
    DrawList list;
    LastPainted last;
};

class PaintedFrames : public ::testing::Test {
  protected:
    PaintedFrames() : camera(squareCamera(world, {0, 0, 0, 1})) {
        world.setDrawEveryFrame(true);
        world.setDrawer(&drawer);
        SceneObject& o = world.create("sprite");
        sprite = &o.addComponent<SpriteRenderer>();
        sprite->setTexture(texture);
        sprite->pixelsPerUnit = 10;
    }
    // The drawer is declared after the world and so is destroyed before it; the world must not
    // keep a pointer to it.
    ~PaintedFrames() override { world.setDrawer(nullptr); }

    // Paints added by that many frames.
    int paintsOver(int frames) {
        // The counter runs on for the whole test, so only the difference belongs to these frames.
        const int before = drawer.painted;
        for (int i = 0; i < frames; ++i) {
            world.step();
        }
        return drawer.painted - before;
    }

    World world;
    Camera& camera;
    PaintOnChange drawer;
    std::shared_ptr<Texture> texture = solidTexture(Red);
    SpriteRenderer* sprite = nullptr;
};

TEST_F(PaintedFrames, AStillSceneIsPaintedOnce) {
    EXPECT_EQ(paintsOver(1), 1);
    EXPECT_EQ(paintsOver(60), 0);
}

// What a change may touch.
struct Stage {
    SpriteRenderer& sprite;
    Texture& texture;
    Camera& camera;
    PaintOnChange& drawer;
};

struct Change {
    const char* what;
    void (*make)(Stage&);
};

class ChangeOnScreen : public PaintedFrames, public ::testing::WithParamInterface<Change> {};

// Each change is painted in the frame it happens in, once.
TEST_P(ChangeOnScreen, IsPaintedOnceInItsFrame) {
    // The first frame paints and the second repeats it, so a paint counted after the change can
    // only come from the change.
    paintsOver(2);
    Stage stage{*sprite, *texture, camera, drawer};
    GetParam().make(stage);
    EXPECT_EQ(paintsOver(1), 1);
    EXPECT_EQ(paintsOver(10), 0);
}

// Two cases look alike to a careless comparison: new pixels arrive in the same texture object, and
// the other red texture has equal pixels but is a different object. Both must count as a change.
// The last two alter only the surround, with the draw list left as it was.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeOnScreen,
    ::testing::Values(Change{"a move",
                             [](Stage& s) {
                                 s.sprite.sceneObject().setLocalPosition({0.25f, 0, 0});
                             }},
                      Change{"a tint",
                             [](Stage& s) {
                                 s.sprite.mainMaterial().mainColor = {1, 1, 1, 0.5f};
                             }},
                      Change{"new pixels in the same texture",
                             [](Stage& s) { s.texture.setImage(solidTexture(Blue)->image()); }},
                      Change{"another texture of the same size",
                             [](Stage& s) { s.sprite.setTexture(solidTexture(Red)); }},
                      Change{"the sprite hidden", [](Stage& s) { s.sprite.sceneObject().setActive(false); }},
                      Change{"the camera's background",
                             [](Stage& s) {
                                 s.camera.background = {0, 0, 1, 1};
                                 // The surround belongs to the drawer and is not read from the
                                 // camera here, so the new colour has to be set in both.
                                 s.drawer.surround.background = s.camera.background;
                             }},
                      Change{"the output resized", [](Stage& s) { s.drawer.surround.outputWidth = 50; }},
                      Change{"the letterbox moved", [](Stage& s) { s.drawer.surround.area.x = 5; }}),
    [](const ::testing::TestParamInfo<Change>& named) {
        std::string name = named.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "a move"
        // becomes "amove". The cast is needed because isalnum is undefined for negative
        // characters.
        std::erase_if(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; });
        return name;
    });

// Paints follow the world's clock, not the other way round: a half-second move lands on its
// thirtieth frame as it would with every frame painted, and is painted on each of them.
TEST_F(PaintedFrames, ATweenLandsOnTimeAndIsPaintedWhileItMoves) {
    paintsOver(1);
    Tween::moveTo(sprite->sceneObject(), params({{"x", 1.0f}, {"time", 0.5f}, {"easetype", "linear"}}));
    // At 1/60 second a frame the sprite moves 1/30 unit each time, so each of the 29 frames
    // differs from the one before. The thirtieth lands on exactly 1, and the frames after it
    // repeat.
    EXPECT_EQ(paintsOver(29), 29);
    EXPECT_NE(sprite->sceneObject().worldPosition().x, 1.0f);
    EXPECT_EQ(paintsOver(1), 1);
    EXPECT_EQ(sprite->sceneObject().worldPosition().x, 1.0f);
    EXPECT_EQ(paintsOver(30), 0);
}

} // namespace
