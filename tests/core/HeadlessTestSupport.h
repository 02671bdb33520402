#pragma once
#include "core/display/Stage.h"
#include "core/utils/CoordinateSystem.h"
#include "engine/Random.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace headless_test {

inline constexpr double FrameStep = 1.0 / 60;

// A headless world on the virtual clock (1/60 s a frame) with a camera, a stage and the
// 480 x 800 visible area, in portrait without any clipped strip.
class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() {
        Corvel::Core::Utils::CoordinateSystem::Flash_Clip_width = 480;
        Corvel::Core::Utils::CoordinateSystem::Flash_Clip_height = 800;
        engine::Random::shared().reseed(7);
        world.clock().useVirtual(FrameStep);
        auto& camera = world.create("Camera").addComponent<engine::Camera>();
        camera.orthographicSize = 4;
        camera.aspect = 0.6f;
        stage = &world.create("Stage").addComponent<Corvel::Core::Display::Stage>();
    }

    template <class T> T& make(const std::string& name = "object") {
        return world.create(name).addComponent<T>();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.step();
        }
    }
    void seconds(double s) { steps(static_cast<int>(s / FrameStep + 0.5)); }

    engine::World world;
    Corvel::Core::Display::Stage* stage = nullptr;
};

} // namespace headless_test
