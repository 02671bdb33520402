/*
 * Draws lines, meshes and a post-render line over the scene, and checks single pixels of the
 * captured picture. Each fixture's helper puts one renderer into the world and returns it, so a
 * test can still change it before draw() takes the frame. Coordinates such as 0.05 are pixel
 * centres: atWorld() truncates, and a point on a pixel border could fall to either side.
 */
#include "RenderTestSupport.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostRenderHook.h"

using namespace engine;
using namespace engine::testing;

namespace {

class LineDrawing : public RenderTest {
  protected:
    LineRenderer& line(std::vector<Vec3> points, float width, Color colour) {
        auto& r = world.create("line").addComponent<LineRenderer>();
        r.positions = std::move(points);
        r.setWidth(width);
        r.setColor(colour);
        return r;
    }
};

TEST_F(LineDrawing, HorizontalLineCoversItsWidth) {
    // Half of 0.4 on either side gives y from -0.2 to 0.2, so 0.15 is covered and 0.25 is not. The
    // line stops at its end point, so x 1.55 stays black.
    line({{-1.5f, 0, 0}, {1.5f, 0, 0}}, 0.4f, toColor(Red));
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.15f}), Red);
    EXPECT_EQ(atWorld({-1.45f, -0.15f}), Red);
    EXPECT_EQ(atWorld({0.05f, 0.25f}), Black);
    EXPECT_EQ(atWorld({1.55f, 0.05f}), Black);
}

TEST_F(LineDrawing, PolylineJointsKeepTheStripClosed) {
    // An L: across, then up; the corner itself must be covered by the mitre.
    line({{-1.5f, -1, 0}, {1, -1, 0}, {1, 1.5f, 0}}, 0.4f, toColor(Green));
    draw();
    EXPECT_EQ(atWorld({0.05f, -0.95f}), Green);
    EXPECT_EQ(atWorld({1.05f, 0.05f}), Green);
    // The first arm ends at x 1 and the second begins at y -1; only the mitre, which reaches (1.2,
    // -1.2), covers this point.
    EXPECT_EQ(atWorld({1.15f, -1.15f}), Green) << "outer corner of the joint";
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
}

TEST_F(LineDrawing, ColourAndWidthRunFromStartToEnd) {
    LineRenderer& r = line({{-1.8f, 0, 0}, {1.8f, 0, 0}}, 0, toColor(White));
    r.startColor = toColor(Red);
    r.endColor = toColor(Blue);
    r.startWidth = 0.1f;
    r.endWidth = 1.0f;
    draw();
    // At x -1.65 the line has run 0.15 of its 3.6 units, about 4 %: an even blend gives a width
    // near 0.14 and red near 244. The right sample mirrors this, with a width near 0.96.
    const Pixel left = atWorld({-1.65f, 0.05f});
    const Pixel right = atWorld({1.65f, 0.05f});
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 55);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 55);
    EXPECT_EQ(atWorld({-1.65f, 0.35f}), Black) << "thin at the start";
    EXPECT_NE(atWorld({1.65f, 0.35f}), Black) << "wide at the end";
}

TEST_F(LineDrawing, LocalSpaceFollowsTheObject) {
    LineRenderer& r = line({{-1, 0, 0}, {1, 0, 0}}, 0.2f, toColor(Red));
    r.sceneObject().setLocalPosition({0, 1, 0});
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Red) << "world space ignores the object";
    r.useWorldSpace = false;
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
    EXPECT_EQ(atWorld({0.05f, 1.05f}), Red);
}

TEST_F(LineDrawing, MaterialTintColoursTheLine) {
    LineRenderer& r = line({{-1, 0, 0}, {1, 0, 0}}, 0.4f, toColor(White));
    // The tint multiplies the line's colour, and white leaves it unchanged.
    r.mainMaterial().setColor("_TintColor", toColor(Green));
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Green);
}

TEST_F(LineDrawing, FewerThanTwoPointsDrawNothing) {
    line({{0, 0, 0}}, 1, toColor(Red));
    draw();
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
}

class MeshDrawing : public RenderTest {
  protected:
    // `Mesh` takes vertices, indices, colours and texture coordinates, in that order. The last two
    // may be empty; otherwise they need one entry per vertex.
    MeshRenderer& mesh(Mesh m) {
        auto& r = world.create("mesh").addComponent<MeshRenderer>();
        r.mesh = std::move(m);
        return r;
    }
};

TEST_F(MeshDrawing, TrianglesFillInTheObjectsSpace) {
    // A square from two triangles, moved and scaled by its object.
    MeshRenderer& r = mesh({{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}, {}, {}});
    r.mainMaterial().mainColor = toColor(Blue);
    // Scaled, then moved, the unit square spans x -1 .. 1 and y -1 .. 0. The two black samples lie
    // just right of it and just above it.
    r.sceneObject().setLocalPosition({-1, -1, 0});
    r.sceneObject().setLocalScale({2, 1, 1});
    draw();
    EXPECT_EQ(atWorld({-0.95f, -0.95f}), Blue);
    EXPECT_EQ(atWorld({0.95f, -0.05f}), Blue);
    EXPECT_EQ(atWorld({1.05f, -0.5f}), Black);
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Black);
}

TEST_F(MeshDrawing, VertexColoursBlendAcrossTheTriangle) {
    mesh({{{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}},
          {0, 1, 2},
          {toColor(Red), toColor(Green), toColor(Blue)},
          {}});
    draw();
    // Each sample gives its own corner a weight above 0.92. For red that is 0.925 × 255, about
    // 236, which clears the limit of 220 with room for rounding.
    const Pixel nearRed = atWorld({-1.85f, -1.85f});
    const Pixel nearGreen = atWorld({1.75f, -1.95f});
    const Pixel nearBlue = atWorld({-1.95f, 1.75f});
    EXPECT_GT(nearRed.r, 220);
    EXPECT_GT(nearGreen.g, 220);
    EXPECT_GT(nearBlue.b, 220);
    EXPECT_EQ(atWorld({0.5f, 0.5f}), Black) << "beyond the hypotenuse";
}

TEST_F(MeshDrawing, TexturedMeshSamplesItsCoordinates) {
    auto texture = paintedTexture(20, 10, [](int x, int) { return x < 10 ? Red : Green; });
    MeshRenderer& r = mesh({{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                            {0, 1, 2, 0, 2, 3},
                            {},
                            {{0, 1}, {1, 1}, {1, 0}, {0, 0}}});
    r.mainMaterial().mainTexture = texture;
    draw();
    // Here u is 0.225, column 4 of 20, in the red half; at x 0.55 it is 0.775, column 15, in the
    // green half.
    EXPECT_EQ(atWorld({-0.55f, 0.05f}), Red);
    EXPECT_EQ(atWorld({0.55f, 0.05f}), Green);
}

struct BadMesh {
    const char* description;
    Mesh mesh;
};

std::ostream& operator<<(std::ostream& out, const BadMesh& b) {
    return out << b.description;
}

class InvalidMesh : public MeshDrawing, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(InvalidMesh, DrawsNothing) {
    EXPECT_FALSE(GetParam().mesh.valid());
    // The mesh is handed over although invalid, because the renderer has to turn it away without
    // help from the caller.
    mesh(GetParam().mesh).mainMaterial().mainColor = toColor(Red);
    draw();
    EXPECT_EQ(atWorld({-0.5f, -0.5f}), Black);
}

// The half of the view below the diagonal x + y = 0. The sample at (-0.5, -0.5) lies in it and
// would turn red if the triangle were drawn.
const std::vector<Vec3> Corners{{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}};

// Three corners allow indices 0 to 2 and call for three colours or coordinates, if there are any.
// Each case breaks one rule and keeps the others.
INSTANTIATE_TEST_SUITE_P(
    Meshes, InvalidMesh,
    ::testing::Values(BadMesh{"index past the vertices", {Corners, {0, 1, 3}, {}, {}}},
                      BadMesh{"negative index", {Corners, {0, -1, 2}, {}, {}}},
                      BadMesh{"not whole triangles", {Corners, {0, 1}, {}, {}}},
                      BadMesh{"colours do not fit", {Corners, {0, 1, 2}, {{1, 1, 1, 1}}, {}}},
                      BadMesh{"coordinates do not fit", {Corners, {0, 1, 2}, {}, {{0, 0}}}}));

TEST_F(RenderTest, PostRenderLinesLieOverTheWholeScene) {
    world.setSortingLayers({"win"});
    SpriteRenderer& top = square("top", Red, {0, 0, -5}, 3);
    // Layer, order and depth all bring the sprite forward, so green on top of it has to come from
    // drawing after the scene.
    top.sortingLayerName = "win";
    top.sortingOrder = 100;
    auto& hook = world.create("hook").addComponent<PostRenderHook>();
    int calls = 0;
    // The hook keeps a reference to `calls` and stays in the world after this body ends, so frames
    // may be drawn only while the body runs.
    hook.draw = [&calls](ImmediateDraw& d) {
        ++calls;
        d.line({-1, 0.05f}, {1, 0.05f}, toColor(Green));
    };
    draw();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(atWorld({0.05f, 0.05f}), Green);
    EXPECT_EQ(atWorld({0.05f, 0.25f}), Red);
}

} // namespace
