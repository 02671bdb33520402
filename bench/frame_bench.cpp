// One headless frame of 500 moving 32 × 32 sprites, the update and the drawing measured apart.
#include "engine/Random.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace engine;

constexpr int SpriteCount = 500;

// Bounces around the design area.
class Drifter : public Component {
  public:
    Drifter(Vec2 velocity) : speed(velocity) {}
    // Tests the position after the move, so a sprite passes the limit for one frame before it
    // turns. With equal frame times the next step undoes the last: 2.235 goes to 2.245, the speed
    // flips, and it is back at 2.235.
    void onUpdate() override {
        SceneObject& o = sceneObject();
        Vec3 p = o.localPosition();
        p.x += speed.x * world().deltaTime();
        p.y += speed.y * world().deltaTime();
        // Both limits lie 0.16 inside the values of Scene's camera: 4 × 0.6 = 2.4 across and 4 up.
        if (std::abs(p.x) > 2.24f) {
            speed.x = -speed.x;
        }
        if (std::abs(p.y) > 3.84f) {
            speed.y = -speed.y;
        }
        o.setLocalPosition(p);
    }

  private:
    Vec2 speed;
};

std::shared_ptr<Texture> ballTexture() {
    Image image{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle of pixels 0 to 31. Pixel (15, 15) is about 0.7 away and opaque,
            // the corner (0, 0) about 21.9 away and transparent.
            const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            const std::size_t i = static_cast<std::size_t>(y * 32 + x) * 4;
            image.rgba[i] = 255;
            // The largest product is 31 × 6 = 186, so green runs from 255 down to 69 and blue from
            // 0 up to 186, both within a byte.
            image.rgba[i + 1] = static_cast<std::uint8_t>(255 - y * 6);
            image.rgba[i + 2] = static_cast<std::uint8_t>(x * 6);
            image.rgba[i + 3] = d < 15.5f ? 255 : 0;
        }
    }
    return Texture::fromImage(std::move(image));
}

// The world is declared before the backend, which is built on it and must be destroyed first.
struct Scene {
    World world;
    HeadlessBackend backend{world};

    Scene() {
        SceneObject& cam = world.create("Camera");
        cam.setLocalPosition({0, 0, -10});
        auto& camera = cam.addComponent<Camera>();
        camera.orthographicSize = 4;
        camera.aspect = 0.6f;
        auto texture = ballTexture();
        // The fixed seed gives both benchmarks the same positions and speeds.
        Random random(7);
        for (int i = 0; i < SpriteCount; ++i) {
            SceneObject& o = world.create("ball");
            o.setLocalPosition({random.range(-2.2f, 2.2f), random.range(-3.8f, 3.8f), 0});
            auto& r = o.addComponent<SpriteRenderer>();
            r.setTexture(texture);
            r.sortingOrder = i % 4;
            // Sprites 0, 3, 6 and so on up to 498 are tinted and partly transparent, 167 of the
            // 500; the others keep their material's colour.
            if (i % 3 == 0) {
                r.mainMaterial().mainColor = {1, 0.5f, 0.5f, 0.8f};
            }
            o.addComponent<Drifter>(Vec2{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)});
        }
        backend.stepFrames(2); // start hooks and first uploads out of the way
        backend.requestPicture();
        backend.step();
    }
};

void BM_FrameUpdate(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.backend.step();
    }
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMillisecond);

// The world is not stepped inside the loop, so the drawing is timed without the Drifter updates.
// Building the scene stays outside the timing here too.
void BM_FrameDrawSoftware480x800(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.backend.drawFrame(scene.world);
    }
}
BENCHMARK(BM_FrameDrawSoftware480x800)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
