#pragma once
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace engine::testing {

struct Pixel {
    int r, g, b, a;
    friend bool operator==(Pixel, Pixel) = default;
    friend std::ostream& operator<<(std::ostream& out, Pixel p) {
        return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }
};

inline const Pixel Black{0, 0, 0, 255};
inline const Pixel Red{255, 0, 0, 255};
inline const Pixel Green{0, 255, 0, 255};
inline const Pixel Blue{0, 0, 255, 255};
inline const Pixel White{255, 255, 255, 255};

inline Color toColor(Pixel p) {
    return {static_cast<float>(p.r) / 255, static_cast<float>(p.g) / 255, static_cast<float>(p.b) / 255,
            static_cast<float>(p.a) / 255};
}

inline bool near(Pixel p, Pixel q, int tolerance = 2) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

// Texture pixels filled by a function of the pixel position.
template <class Shade> std::shared_ptr<Texture> paintedTexture(int width, int height, Shade shade) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Pixel p = shade(x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            image.rgba[i] = static_cast<std::uint8_t>(p.r);
            image.rgba[i + 1] = static_cast<std::uint8_t>(p.g);
            image.rgba[i + 2] = static_cast<std::uint8_t>(p.b);
            image.rgba[i + 3] = static_cast<std::uint8_t>(p.a);
        }
    }
    auto texture = Texture::fromImage(std::move(image));
    texture->smooth = false;
    return texture;
}

inline std::shared_ptr<Texture> solidTexture(Pixel p, int size = 10) {
    return paintedTexture(size, size, [p](int, int) { return p; });
}

// The camera of these pictures: the world square from (-2, -2) to (2, 2), 4 units tall.
inline Camera& squareCamera(World& world, Color background) {
    SceneObject& o = world.create("Camera");
    o.setLocalPosition({0, 0, -10});
    auto& camera = o.addComponent<Camera>();
    camera.orthographicSize = 2;
    camera.aspect = 1;
    camera.background = background;
    return camera;
}

// A 40 × 40 pixel picture of the world square from (-2, -2) to (2, 2): 10 pixels per unit,
// on black. Pixel (20, 20) is just above and right of the world origin.
class RenderTest : public ::testing::Test {
  protected:
    static constexpr int Size = 40;

    RenderTest() : backend(world, {Size, Size, 60}) { squareCamera(world, {0, 0, 0, 1}); }

    // A square sprite of `side` world units in one colour (10 texture pixels per unit).
    SpriteRenderer& square(const std::string& name, Pixel colour, Vec3 at, float side = 1,
                           SceneObject* parent = nullptr) {
        SceneObject& o = world.create(name, parent);
        o.setLocalPosition(at);
        o.setLocalScale({side, side, 1});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setTexture(solidTexture(colour));
        r.pixelsPerUnit = 10;
        return r;
    }

    // Draws one frame and keeps its picture.
    void draw() {
        auto captured = backend.stepAndCapture();
        ASSERT_TRUE(captured);
        picture = std::move(*captured);
    }

    // Pixel of the last picture, counted from the top left.
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
        return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]};
    }
    // Pixel under a world point.
    Pixel atWorld(Vec2 p) const {
        return at(static_cast<int>((p.x + 2) * 10), static_cast<int>((2 - p.y) * 10));
    }

    World world;
    HeadlessBackend backend;
    Image picture;
};

} // namespace engine::testing
