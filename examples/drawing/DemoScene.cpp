/*
 * Builds a scene from pictures computed in code, so no image file is loaded. buildDemoScene ranks
 * the sorting layers, paints one bubble texture and passes it to the helpers that need it; these
 * create their sprites through sprite(), which sets place, texture, tint and sorting in one go.
 * Movement comes from small components on the objects. Some work out their state from the world's
 * clock at each update, while others start a tween that calls them back by name when it ends, and
 * the callback starts the next one.
 */
#include "examples/drawing/DemoScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostRenderHook.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace orbtangle {
namespace {

using namespace engine;

constexpr float Pi = 3.14159265f;

// --- generated pictures -------------------------------------------------------------------

Image paint(int width, int height, const std::function<Color(float x, float y)>& shade) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Shades are sampled at pixel centres: in a row of 64 the first is taken at 0.5 and
            // the last at 63.5, so a shape centred on 32 comes out symmetric.
            const Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            auto byte = [](float v) {
                // The clamp has to come before the conversion, as a value outside 0 to 1 would not
                // fit the byte. A shade of 0.5 gives 127.5 and is rounded to 128.
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            image.rgba[i] = byte(c.r);
            image.rgba[i + 1] = byte(c.g);
            image.rgba[i + 2] = byte(c.b);
            image.rgba[i + 3] = byte(c.a);
        }
    }
    return image;
}

// Coverage of a disc edge, antialiased over one pixel.
float disc(float distance, float radius) {
    // With a radius of 31, a distance up to 30.5 gives 1, exactly 31 gives 0.5, and 31.5 or more
    // gives 0.
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

// A white glossy ball; tints colour it.
std::shared_ptr<Texture> bubbleTexture() {
    constexpr int Size = 64;
    return Texture::fromImage(paint(Size, Size, [](float x, float y) {
        // The radius is 31, so the soft edge, which ends at 31.5, still fits in the picture's half
        // width of 32.
        const float r = Size / 2.0f - 1;
        const float dx = x - Size / 2.0f, dy = y - Size / 2.0f;
        // Brightness is 1 at a point shifted from the centre towards low x and low y, and loses
        // 0.45 over a distance of 2 r. The far rim is about 1.5 r away from that point and so
        // keeps about 0.66.
        const float light = 1.0f - 0.45f * std::hypot(dx + r * 0.35f, dy + r * 0.35f) / (2 * r);
        const float gloss =
            std::clamp(1.0f - std::hypot(dx + r * 0.4f, dy + r * 0.4f) / (r * 0.3f), 0.0f, 1.0f);
        // Close to the highlight the two parts add up to more than 1, so the sum is capped to
        // plain white.
        const float v = std::min(1.0f, light + gloss);
        return Color{v, v, v, disc(std::hypot(dx, dy), r)};
    }));
}

std::shared_ptr<Texture> gradientTexture() {
    return Texture::fromImage(paint(4, 128, [](float, float y) {
        // Only the row matters, so four columns are enough. Blue, for one, runs from about 0.30 in
        // the first row to about 0.55 in the last.
        const float t = y / 128;
        return Color{0.10f + 0.15f * t, 0.12f + 0.25f * t, 0.30f + 0.25f * t, 1};
    }));
}

// 8 frames in 4 columns and 2 rows: a pie that fills one eighth more in every frame.
std::shared_ptr<Texture> pieSheet() {
    constexpr int Cell = 48;
    return Texture::fromImage(paint(Cell * 4, Cell * 2, [](float x, float y) {
        // The integer divisions pick the cell before the columns are counted in: the pixel at
        // (100, 60) lies in row 1 and column 2, which is frame 6.
        const int frame = static_cast<int>(y) / Cell * 4 + static_cast<int>(x) / Cell;
        // fmod starts the coordinates afresh in each cell: x = 100.5 becomes 4.5, which is -19.5
        // from the cell's centre.
        const float dx = std::fmod(x, static_cast<float>(Cell)) - Cell / 2.0f;
        const float dy = std::fmod(y, static_cast<float>(Cell)) - Cell / 2.0f;
        const float angle = std::atan2(dx, -dy) + Pi; // from the top, clockwise
        // Adding Pi has moved atan2's range from -Pi..Pi to 0..2 Pi, so the angle can be compared
        // with a share of the full turn: frame 1 fills up to Pi / 2.
        const bool filled = angle <= (frame + 1) * (2 * Pi / 8);
        // A radius of 22 in a half cell of 24 leaves clear pixels around the pie, which keeps
        // neighbouring frames apart in the sheet.
        const float edge = disc(std::hypot(dx, dy), Cell / 2.0f - 2);
        return filled ? Color{1, 0.8f, 0.2f, edge} : Color{0.3f, 0.3f, 0.35f, edge};
    }));
}

std::shared_ptr<Texture> panelTexture() {
    constexpr int W = 160, H = 96;
    return Texture::fromImage(paint(W, H, [](float x, float y) {
        // This is the distance to the nearest side. Samples at 0.5, 1.5, 2.5 and 3.5 fall under
        // the limit, so the solid border is four pixels wide.
        const float border = std::min({x, y, W - x, H - y});
        return border < 4 ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.75f};
    }));
}

// --- little behaviours --------------------------------------------------------------------

class Spinner : public Component {
  public:
    explicit Spinner(float degreesPerSecond) : speed(degreesPerSecond) {}
    void onUpdate() override {
        SceneObject& o = sceneObject();
        // Scaling by the frame's duration makes the turn independent of the frame rate: at -90
        // degrees per second, a step of 0.1 seconds turns by -9.
        o.setLocalRotation(o.localRotation() + speed * world().deltaTime());
    }

  private:
    float speed;
};

// Steps a sprite sheet through its frames by moving the main texture offset.
class SheetPlayer : public Component {
  public:
    SheetPlayer(int sheetColumns, int sheetRows, float secondsPerFrame)
        : columns(sheetColumns), rows(sheetRows), interval(secondsPerFrame) {}
    void onUpdate() override {
        // The frame is derived from the clock and not counted, so a slow update skips frames
        // instead of delaying them. With 8 frames of 0.15 seconds, time 0.5 shows frame 3 and time
        // 1.3 has wrapped to frame 0. The interval must be above zero.
        const int frame = static_cast<int>(world().time() / interval) % (columns * rows);
        // The object needs a SpriteRenderer beside this component.
        Material& m = sceneObject().getComponent<SpriteRenderer>()->mainMaterial();
        m.textureScale = {1.0f / columns, 1.0f / rows};
        // In a sheet of 4 columns and 2 rows, frame 6 is column 2 of row 1, so the offset becomes
        // 0.5 in both directions.
        m.textureOffset = {m.textureScale.x * (frame % columns), m.textureScale.y * (frame / columns)};
    }

  private:
    int columns, rows;
    float interval;
};

// Moves its object between two x positions for ever, one tween after the other.
class Swinger : public Component {
  public:
    Swinger(float start, float end, float duration) : from(start), to(end), seconds(duration) {}
    void onStart() override { swing(); }
    // The end of each tween arrives here under the name that swing() passes as "oncomplete", so
    // the two strings must stay equal. Other names go on to the base class.
    bool call(std::string_view name, const Value& arg) override {
        if (name == "Swing") {
            swing();
            return true;
        }
        return Component::call(name, arg);
    }

  private:
    void swing() {
        // The swap comes before the tween, so the first move heads for the constructor's start
        // value: with -1.2 and 1.2 the object goes to -1.2 first, then to 1.2.
        std::swap(from, to);
        Tween::moveTo(sceneObject(), params({{"x", to},
                                             {"time", seconds},
                                             {"easetype", "easeInOutSine"},
                                             {"islocal", true},
                                             {"oncomplete", "Swing"}}));
    }
    float from, to, seconds;
};

// Breathes in and out by scale tweens.
class Breather : public Component {
  public:
    void onStart() override { breathe(); }
    // Each finished tween comes back through this call and starts the opposite one, which keeps
    // the cycle going without an update method.
    bool call(std::string_view name, const Value& arg) override {
        if (name == "Breathe") {
            breathe();
            return true;
        }
        return Component::call(name, arg);
    }

  private:
    void breathe() {
        // The flag flips first, so the first tween grows the object to 1.4 and the second shrinks
        // it to 0.8.
        big = !big;
        Tween::scaleTo(sceneObject(), params({{"scale", big ? 1.4f : 0.8f},
                                              {"time", 0.8f},
                                              {"easetype", "easeInOutQuad"},
                                              {"oncomplete", "Breathe"}}));
    }
    bool big = false;
};

// A bubble that changes colour whenever it is pressed.
class ColourButton : public Component {
  public:
    void onPointerDown() override {
        static const Color palette[] = {
            {1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.4f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.9f, 0.3f, 1}};
        // The index moves on before it is used: on a button that starts red, the first press shows
        // green and the fourth comes back to red. The 4 is the palette's length and must change
        // with it.
        next = (next + 1) % 4;
        sceneObject().getComponent<SpriteRenderer>()->mainMaterial().mainColor = palette[next];
    }

  private:
    int next = 0;
};

// --- the scene ----------------------------------------------------------------------------

SpriteRenderer& sprite(World& world, const std::string& name, SceneObject* parent, Vec3 at,
                       const std::shared_ptr<Texture>& texture, Color tint, const char* layer, int order) {
    SceneObject& o = world.create(name, parent);
    // The position is local to the parent, so a sprite created under a moving object travels with
    // it.
    o.setLocalPosition(at);
    auto& r = o.addComponent<SpriteRenderer>();
    r.setTexture(texture);
    r.mainMaterial().mainColor = tint;
    r.sortingLayerName = layer;
    r.sortingOrder = order;
    return r;
}

const Color Red{1, 0.3f, 0.3f, 1}, Green{0.3f, 0.9f, 0.4f, 1}, Blue{0.3f, 0.6f, 1, 1},
    Yellow{1, 0.9f, 0.3f, 1}, Purple{0.8f, 0.4f, 1, 1};

void addCamera(World& world) {
    SceneObject& o = world.create("Main Camera");
    o.setLocalPosition({0, 0, -10});
    auto& camera = o.addComponent<Camera>();
    camera.orthographicSize = 4;
    // The half height of 4 makes the view 8 units high, and 0.6 of that makes it 4.8 wide. The 480
    // × 800 design thus has 100 pixels to the unit, and positions in this scene are chosen for
    // that view.
    camera.aspect = 0.6f;
    camera.background = {0, 0, 0, 1};
}

void addBackground(World& world) {
    SpriteRenderer& bg = sprite(world, "Background", nullptr, {0, 0, 5}, gradientTexture(), {}, "Default", 0);
    // An explicit size stretches the small gradient picture over the camera's whole view.
    bg.size = Vec2{4.8f, 8};
}

// Layers beat orders, orders beat depth: the panel on "win" covers all three bubbles although
// it is farther away, and the bubbles stack by order, not by tree position.
void addLayeredBubbles(World& world, const std::shared_ptr<Texture>& bubble) {
    sprite(world, "Blue", nullptr, {0.45f, 3.0f, 0}, bubble, Blue, "GroundLayer", 2);
    sprite(world, "Green", nullptr, {0, 3.0f, 0}, bubble, Green, "GroundLayer", 1);
    sprite(world, "Red", nullptr, {-0.45f, 3.0f, 0}, bubble, Red, "GroundLayer", 0);
    SpriteRenderer& panel = sprite(world, "Panel", nullptr, {1.3f, 2.6f, 1}, panelTexture(), {}, "win", 0);
    panel.mainMaterial().setColor("_TintColor", {0.9f, 0.5f, 1, 0.6f});
}

// A row of bubbles sliding under a mask window (inside), and another one shown only outside
// a second window.
void addMaskedRows(World& world, const std::shared_ptr<Texture>& bubble) {
    const Color colours[] = {Red, Green, Blue, Yellow, Purple};
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 1.5f : 0.4f;
        SceneObject& window = world.create(row == 0 ? "MaskInside" : "MaskOutside");
        window.setLocalPosition({0, y, 0});
        auto& mask = window.addComponent<SpriteMask>();
        mask.size = {2.8f, 0.8f};
        // The windows differ in this flag alone: the cells of both rows ask for VisibleInsideMask,
        // and the inversion turns that into outside for the second row.
        mask.inverted = row == 1;
        // The mask stays on the window while a child strip does the swinging, so the cells slide
        // past an opening that does not move.
        SceneObject& strip = world.create("Strip", &window);
        strip.addComponent<Swinger>(-1.2f, 1.2f, 2.5f);
        for (int i = 0; i < 9; ++i) {
            // Nine cells 0.75 apart reach from -3 to 3. Swung by 1.2 to either side they still
            // span -1.8 to 1.8, more than the window's half width of 1.4, so the row's ends stay
            // out of the opening.
            SpriteRenderer& r = sprite(world, "Cell", &strip, {-3.0f + 0.75f * i, 0, 0}, bubble,
                                       colours[(i + row) % 5], "GroundLayer", 0);
            r.maskInteraction = MaskInteraction::VisibleInsideMask;
        }
        SceneObject& outline = world.create("Outline", &window);
        auto& line = outline.addComponent<LineRenderer>();
        // Local points let the outline sit on its window in either row. The first corner is
        // repeated at the end to close the rectangle, which has the mask's 2.8 by 0.8.
        line.useWorldSpace = false;
        line.positions = {
            {-1.4f, -0.4f, 0}, {1.4f, -0.4f, 0}, {1.4f, 0.4f, 0}, {-1.4f, 0.4f, 0}, {-1.4f, -0.4f, 0}};
        line.setWidth(0.03f);
        line.setColor({1, 1, 1, 0.9f});
        line.sortingLayerName = "win";
    }
}

void addSheetTweenAndSpinner(World& world, const std::shared_ptr<Texture>& bubble) {
    SpriteRenderer& pie = sprite(world, "Pie", nullptr, {-1.5f, -0.9f, 0}, pieSheet(), {}, "GroundLayer", 0);
    pie.sceneObject().setLocalScale({1.5f, 1.5f, 1});
    // Columns and rows must match the layout painted by pieSheet. Eight frames of 0.15 seconds
    // make a round of 1.2 seconds.
    pie.sceneObject().addComponent<SheetPlayer>(4, 2, 0.15f);

    SpriteRenderer& breathing =
        sprite(world, "Breathing", nullptr, {0, -0.9f, 0}, bubble, Yellow, "GroundLayer", 0);
    breathing.sceneObject().addComponent<Breather>();

    SpriteRenderer& spinning =
        sprite(world, "Spinning", nullptr, {1.5f, -0.9f, 0}, pieSheet(), {}, "GroundLayer", 0);
    // One cell of the sheet is chosen once and kept, as no SheetPlayer runs here: by that class's
    // counting, an offset of two quarters in the first row is frame 2.
    spinning.mainMaterial().textureScale = {0.25f, 0.5f};
    spinning.mainMaterial().textureOffset = {0.5f, 0};
    spinning.sceneObject().setLocalScale({1.5f, 1.5f, 1});
    spinning.sceneObject().addComponent<Spinner>(-90.0f);
}

void addWaveAndPolygon(World& world) {
    SceneObject& wave = world.create("Wave");
    auto& line = wave.addComponent<LineRenderer>();
    // The end is included, so 49 points make 48 equal segments from x = -2 to x = 2.
    for (int i = 0; i <= 48; ++i) {
        const float x = -2.0f + 4.0f * static_cast<float>(i) / 48;
        line.positions.push_back({x, -2.2f + 0.3f * std::sin(x * 3), 0});
    }
    line.startWidth = 0.02f;
    line.endWidth = 0.12f;
    line.startColor = {0.3f, 1, 0.9f, 1};
    line.endColor = {1, 0.3f, 0.6f, 1};
    line.sortingLayerName = "GroundLayer";

    SceneObject& hexagon = world.create("Hexagon");
    hexagon.setLocalPosition({0, -3.2f, 0});
    hexagon.addComponent<Spinner>(30.0f);
    auto& mesh = hexagon.addComponent<MeshRenderer>();
    mesh.sortingLayerName = "GroundLayer";
    // Vertex 0 is the white centre of the fan. Vertices and colours are parallel lists, so each
    // vertex pushed needs its colour pushed too.
    mesh.mesh.vertices.push_back({0, 0, 0});
    mesh.mesh.colors.push_back({1, 1, 1, 1});
    const Color rim[] = {Red, Yellow, Green, Blue, Purple, {1, 0.5f, 0.2f, 1}};
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * Pi / 3;
        mesh.mesh.vertices.push_back({0.6f * std::cos(a), 0.6f * std::sin(a), 0});
        mesh.mesh.colors.push_back(rim[i]);
        // Triangle i joins the centre to rim corners i and i + 1. The modulo closes the fan: i = 5
        // gives 0, 6, 1.
        mesh.mesh.triangles.insert(mesh.mesh.triangles.end(), {0, 1 + i, 1 + (i + 1) % 6});
    }
}

void addButton(World& world, const std::shared_ptr<Texture>& bubble) {
    SpriteRenderer& r = sprite(world, "Button", nullptr, {1.6f, -3.2f, 0}, bubble, Red, "GroundLayer", 0);
    r.sceneObject().addComponent<BoxCollider2D>().size = {0.64f, 0.64f};
    r.sceneObject().addComponent<ColourButton>();
}

// A thin frame just inside the design area, drawn after the scene.
void addFrame(World& world) {
    auto& hook = world.create("Frame").addComponent<PostRenderHook>();
    hook.draw = [](ImmediateDraw& draw) {
        // The view reaches 2.4 and 4 units from its centre, so the frame lies 0.05 inside each
        // edge.
        const Vec2 corners[] = {{-2.35f, -3.95f}, {2.35f, -3.95f}, {2.35f, 3.95f}, {-2.35f, 3.95f}};
        for (int i = 0; i < 4; ++i) {
            draw.line(corners[i], corners[(i + 1) % 4], {1, 1, 1, 0.5f});
        }
    };
}

} // namespace

void buildDemoScene(World& world) {
    // The order of the names ranks the layers: "win" comes after "GroundLayer", which lets the
    // panel and the mask outlines cover the bubbles.
    world.setSortingLayers({"GroundLayer", "win", "winAd"});
    const auto bubble = bubbleTexture();
    addCamera(world);
    addBackground(world);
    addLayeredBubbles(world, bubble);
    addMaskedRows(world, bubble);
    addSheetTweenAndSpinner(world, bubble);
    addWaveAndPolygon(world);
    addButton(world, bubble);
    addFrame(world);
}

} // namespace orbtangle
