#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/DisplaySettings.h"
#include "core/display/Stage.h"
#include "core/events/Event.h"
#include "core/events/IDispatcher.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace framework_test {

using Corvel::Core::Display::DisplayObject;
using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::InteractiveObject;
using Corvel::Core::Display::Stage;
using Corvel::Core::Events::Event;

// Records what it hears as "tag" (plain) or "tag:eventName" (data). Not an engine object, so
// its handlers are never considered dead.
struct Recorder {
    std::vector<std::string>* heard;
    std::string tag;
    void onPlain() { heard->push_back(tag); }
    void onData(Event& event) { heard->push_back(tag + ":" + event.name()); }
};

// Names a parameterised case after its label.
template <class Case> std::string labelOf(const ::testing::TestParamInfo<Case>& param) {
    return param.param.label;
}

// Runs a body when called, so tests can act in the middle of a dispatch.
struct Scripted {
    std::function<void()> body;
    std::function<void(Event&)> dataBody;
    void run() { body(); }
    void runData(Event& event) { dataBody(event); }
};

// Display settings a test sets by hand, installed while it lives.
struct TestDisplaySettings : Corvel::Core::Display::DisplaySettings {
    bool portraitMode = true;
    bool debugMode = false;
    TestDisplaySettings() { use(this); }
    ~TestDisplaySettings() override { release(this); }
    TestDisplaySettings(const TestDisplaySettings&) = delete;
    TestDisplaySettings& operator=(const TestDisplaySettings&) = delete;
    bool portrait() const override { return portraitMode; }
    bool debug() const override { return debugMode; }
    void recordScreenFit(bool, bool) override {}
};

// A headless world with a 480 x 800 screen mapped 1:1 onto the design stage, and a stage at
// its centre.
class FrameworkTest : public ::testing::Test {
  protected:
    FrameworkTest() {
        auto& camera = world.create("Camera").addComponent<engine::Camera>();
        camera.orthographicSize = 4;
        camera.aspect = 0.6f;
        stage = &world.create("Stage").addComponent<Stage>();
    }

    // Handlers of a test capture its locals, which are gone when the world is torn down.
    void TearDown() override {
        for (const auto& root : world.roots()) {
            silence(*root);
        }
    }
    static void silence(engine::SceneObject& object) {
        for (const auto& component : object.components()) {
            if (auto dispatcher = dynamic_cast<Corvel::Core::Events::IDispatcher*>(component.get())) {
                dispatcher->clearEvents();
            }
        }
        for (const auto& child : object.children()) {
            silence(*child);
        }
    }

    template <class T = DisplayObjectContainer> T& make(const std::string& name = "object") {
        return world.create(name).addComponent<T>();
    }
    template <class T = DisplayObjectContainer> T& makeWithCollider(const std::string& name = "object") {
        T& object = make<T>(name);
        object.sceneObject().template addComponent<engine::BoxCollider2D>();
        return object;
    }

    // Screen pixels have their origin at the bottom left; design pixels at the top left.
    void press(float flashX, float flashY) { world.pointerPress({flashX, 800 - flashY}); }
    void move(float flashX, float flashY) { world.pointerMove({flashX, 800 - flashY}); }
    void release(float flashX, float flashY) { world.pointerRelease({flashX, 800 - flashY}); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step();
        }
    }

    // Logs every listed event of `object` as "tag:eventName".
    void listen(DisplayObject& object, Recorder& recorder, std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) {
            object.addEventListener(
                name, Corvel::Core::Events::DataEventHandlerFunction::bind(&recorder, &Recorder::onData));
        }
    }

    // Handler owners live in the fixture: the world's teardown still dispatches to them.
    Recorder& recorder(std::string tag) { return recorders.emplace_back(Recorder{&heard, std::move(tag)}); }
    Scripted& scripted() { return scripts.emplace_back(); }

    std::vector<std::string> heard;
    std::deque<Recorder> recorders;
    std::deque<Scripted> scripts;
    TestDisplaySettings settings;
    engine::World world;
    Stage* stage = nullptr;
};

} // namespace framework_test
