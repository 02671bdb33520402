// A display list on the framework alone, the way a small game starts: a stage, three cards on
// it, each listening for its own release and answering with a tween (a slide across and back).
// In a window it runs until closed; with --headless it runs a few frames, taps the middle card
// and writes the last frame to the PNG given with --screenshot.
#include "core/display/InteractiveObject.h"
#include "core/display/Stage.h"
#include "core/events/EventHandlerFunction.h"
#include "core/events/MouseEvent.h"
#include "engine/core/AppInfo.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/WindowBackend.h"
#include "engine/tween/Tween.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Corvel::Core::Display::InteractiveObject;
using Corvel::Core::Display::Stage;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;

constexpr engine::Vec2 Design{480, 800};

// A coloured card that slides aside when released, and back at the next release.
class Card : public InteractiveObject {
  public:
    std::string label;

    void listen() {
        addEventListener(MouseEvent::MOUSE_UP, EventHandlerFunction::bind(this, &Card::released));
    }

  private:
    void released() {
        aside = !aside;
        std::printf("%s released: sliding %s\n", label.c_str(), aside ? "aside" : "back");
        engine::Tween::moveBy(
            sceneObject(),
            engine::params({{"x", aside ? 1.2f : -1.2f}, {"time", 0.4f}, {"easetype", "easeInOutSine"}}));
    }
    bool aside = false;
};

Card& addCard(engine::World& world, Stage& stage, std::string label, engine::Color tint, float flashY) {
    engine::SceneObject& object = world.create(label);
    auto& face = object.addComponent<engine::SpriteRenderer>();
    face.size = engine::Vec2{1.6f, 1.0f};
    face.mainMaterial().mainColor = tint;
    object.addComponent<engine::BoxCollider2D>().size = *face.size;
    auto& card = object.addComponent<Card>();
    card.label = std::move(label);
    stage.addChild(&card);
    card.SetFlashPostion(Design.x / 2, flashY);
    card.listen();
    return card;
}

void buildScene(engine::World& world) {
    engine::SceneObject& cameraObject = world.create("Camera");
    cameraObject.setLocalPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.orthographicSize = Design.y / 100 / 2;
    camera.aspect = Design.x / Design.y;
    auto& stage = world.create("Stage").addComponent<Stage>();
    addCard(world, stage, "top card", {0.95f, 0.45f, 0.35f, 1}, 200);
    addCard(world, stage, "middle card", {0.35f, 0.75f, 0.45f, 1}, 400);
    addCard(world, stage, "bottom card", {0.35f, 0.55f, 0.95f, 1}, 600);
}

int runHeadless(engine::World& world, const std::optional<std::string>& screenshot) {
    engine::HeadlessBackend backend(world);
    // Screen pixels have their origin at the bottom left.
    const engine::Vec2 middle{Design.x / 2, Design.y / 2};
    backend.stepFrames(10);
    world.pointerPress(middle);
    backend.stepFrames(2);
    world.pointerRelease(middle);
    backend.stepFrames(12);
    if (!screenshot) {
        return 0;
    }
    backend.stepAndCapture();
    return backend.writePicture(*screenshot) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    bool headless = false;
    std::optional<std::string> screenshot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--headless") {
            headless = true;
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            screenshot = std::string(args[++i]);
        } else {
            std::fputs("usage: display-list-example [--headless [--screenshot FILE]]\n", stderr);
            return 2;
        }
    }
    engine::AppInfo::use({"display-list-example", "Display list", Design, "."});
    engine::World world;
    buildScene(world);
    if (headless) {
        return runHeadless(world, screenshot);
    }
    engine::WindowBackend window(world, {});
    if (!window.ready()) {
        return 1;
    }
    window.run(std::nullopt);
    return 0;
}
