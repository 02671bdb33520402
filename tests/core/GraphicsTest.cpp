/*
 * Checks the geometry, styling and object reuse of vector drawing by reading back the line and
 * mesh renderers it produces. The fixture gives each drawing object factories for its renderers
 * and segments, which have to be in place before anything is drawn. Lines then go either into one
 * renderer that gains a point per call or, in group mode, into separate two-point segments that
 * clear() moves to a pool for reuse. Fills create a mesh object instead. Points are converted to
 * world coordinates before comparison, so the checks hold whatever space a renderer stores them
 * in.
 */
#include "FrameworkTestSupport.h"

#include "core/display/Graphics.h"
#include "core/display/GraphicsLine.h"
#include "engine/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using namespace framework_test;
using Corvel::Core::Display::Graphics;
using Corvel::Core::Display::GraphicsLine;
using Corvel::Core::Utils::Point;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using LineType = DisplayObject::GraphicsLineType;

constexpr float Tolerance = 1e-4f;

// Compares axis by axis, not by distance. A NaN on any axis fails, since comparisons with NaN are
// false.
MATCHER_P2(IsNear, expected, tolerance, "") {
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
           std::abs(arg.z - expected.z) <= tolerance;
}

// The matrix works in two dimensions, so z is passed through as the local value and does not
// include the depth of any parent.
engine::Vec3 toWorld(const engine::SceneObject& object, engine::Vec3 local) {
    const engine::Vec2 p = object.worldMatrix().apply(local.xy());
    return {p.x, p.y, local.z};
}

// The points of a line renderer, in world coordinates.
std::vector<engine::Vec3> worldPoints(const engine::LineRenderer& renderer) {
    // Local points have to go through the renderer's own matrix, which includes the drawing
    // object's position; points already in world space must not be moved twice.
    std::vector<engine::Vec3> points;
    for (engine::Vec3 p : renderer.positions) {
        points.push_back(renderer.useWorldSpace ? p : toWorld(renderer.sceneObject(), p));
    }
    return points;
}

class GraphicsTest : public FrameworkTest {
  protected:
    // Counts calls of the segment factory, so a test can tell a reused segment from a new one.
    int segmentsMade = 0;

    // A drawing object on the stage at Flash (100, 100), i.e. world (-1.4, 3).
    Graphics& graphics() {
        Graphics& g = make<Graphics>("graphics");
        g.lineRenderer_link =
            engine::Template<engine::LineRenderer>([](engine::World& w) -> engine::LineRenderer& {
                return w.create("bitmapLine").addComponent<engine::LineRenderer>();
            });
        g.GraphicsLine_link = engine::Template<GraphicsLine>([this](engine::World& w) -> GraphicsLine& {
            // Counted through the captured fixture, which outlives the drawing object.
            ++segmentsMade;
            GraphicsLine& line = w.create("segment").addComponent<GraphicsLine>();
            line.lineRenderer_link =
                engine::Template<engine::LineRenderer>([](engine::World& inner) -> engine::LineRenderer& {
                    return inner.create("segmentLine").addComponent<engine::LineRenderer>();
                });
            return line;
        });
        g.EmptyQuat_Link =
            engine::Template<engine::MeshRenderer>([](engine::World& w) -> engine::MeshRenderer& {
                return w.create("face").addComponent<engine::MeshRenderer>();
            });
        stage->addChild(&g, true);
        // In world units x = (100 - 240) / 100 = -1.4 and y = (400 - 100) / 100 = 3.
        g.SetFlashPostion(100, 100);
        return g;
    }

    // Returns plain pointers in list order, so tests can compare identity and position. They do
    // not own the segments and are of no use once a segment has been destroyed.
    static std::vector<GraphicsLine*> segments(const Corvel::Core::Utils::Array& list) {
        std::vector<GraphicsLine*> found;
        for (const engine::Value& v : list.My) {
            found.push_back(v.as<GraphicsLine>());
        }
        return found;
    }
};

// --- polylines ---------------------------------------------------------------------------------

struct AxesCase {
    bool worldAxes;
    bool engineAxes;
    float x, y;
    engine::Vec3 expected;
};

void PrintTo(const AxesCase& c, std::ostream* out) {
    *out << std::boolalpha << "world axes " << c.worldAxes << ", engine axes " << c.engineAxes;
}

class GraphicsAxes : public GraphicsTest, public ::testing::WithParamInterface<AxesCase> {};

// A single lineTo is enough to create the renderer and store a point, so the conversion can be
// checked alone.
TEST_P(GraphicsAxes, PutsThePointWhereTheAxesSay) {
    const AxesCase& c = GetParam();
    Graphics& g = graphics();
    g.lineTo(c.x, c.y, c.worldAxes, c.engineAxes);
    ASSERT_TRUE(g.lineRenderer);
    EXPECT_THAT(worldPoints(*g.lineRenderer), ElementsAre(IsNear(c.expected, Tolerance)));
}

// For (10, 20) in pixels, the object's axes give -1.4 + 0.1 = -1.3 and 3 - 0.2 = 2.8. The stage's
// axes give (10 - 240) / 100 = -2.3 and (400 - 20) / 100 = 3.8. With engine axes the point is
// already in world units, so the object's position is not added and the first flag makes no
// difference. Lines lie at z -1 in each case.
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsAxes,
                         ::testing::Values(AxesCase{false, false, 10, 20, {-1.3f, 2.8f, -1}},
                                           AxesCase{true, false, 10, 20, {-2.3f, 3.8f, -1}},
                                           AxesCase{false, true, 0.5f, 0.25f, {0.5f, 0.25f, -1}},
                                           AxesCase{true, true, 0.5f, 0.25f, {0.5f, 0.25f, -1}}));

// The first call adds a point as well, so three calls give three points. The single child shows
// that they share one renderer.
TEST_F(GraphicsTest, ThreeLineTosMakeOneRendererWithThreePoints) {
    Graphics& g = graphics();
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    g.lineTo(1, 1, true, true);
    EXPECT_EQ(g.lineCount, 3);
    EXPECT_EQ(g.sceneObject().children().size(), 1u);
    EXPECT_THAT(worldPoints(*g.lineRenderer), ElementsAre(IsNear(engine::Vec3{0, 0, -1}, Tolerance),
                                                          IsNear(engine::Vec3{1, 0, -1}, Tolerance),
                                                          IsNear(engine::Vec3{1, 1, -1}, Tolerance)));
}

// Points are stored relative to the drawing object, so moving it by 50 pixels shifts the drawn
// point by 0.5, from -1.4 to -0.9.
TEST_F(GraphicsTest, LinesMoveWithTheDrawingObject) {
    Graphics& g = graphics();
    g.lineTo(0, 0, false, false);
    g.SetFlashPostion(150, 100);
    EXPECT_THAT(worldPoints(*g.lineRenderer), ElementsAre(IsNear(engine::Vec3{-0.9f, 3, -1}, Tolerance)));
}

// The renderer is kept and emptied. Because the count returns to zero, the next point becomes the
// first and no line is drawn from the old end.
TEST_F(GraphicsTest, ClearDropsThePointsAndStartsAgain) {
    Graphics& g = graphics();
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    g.clear();
    EXPECT_EQ(g.lineCount, 0);
    EXPECT_EQ(g.lineRenderer->positionCount(), 0);
    g.lineTo(2, 2, true, true);
    EXPECT_THAT(worldPoints(*g.lineRenderer), ElementsAre(IsNear(engine::Vec3{2, 2, -1}, Tolerance)));
}

struct StyleCase {
    LineType type;
    std::string sortName;
    std::string expectedShader;
    std::string expectedLayer;
};

void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << "line type " << static_cast<int>(c.type) << " on " << ::testing::PrintToString(c.sortName);
}

class GraphicsStyle : public GraphicsTest, public ::testing::WithParamInterface<StyleCase> {};

// Styling alone creates the renderer, before any point exists. The colour comes in with alpha 1
// and the separate alpha of 0.5 decides the result.
TEST_P(GraphicsStyle, StylesTheRendererItCreates) {
    const StyleCase& c = GetParam();
    Graphics& g = graphics();
    g.lineStyle(engine::Color{1, 0, 0, 1}, c.type, 0.05f, 0.5f, c.sortName, 4);
    ASSERT_TRUE(g.lineRenderer);
    const engine::LineRenderer& r = *g.lineRenderer;
    EXPECT_EQ(r.startColor, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(r.endColor, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(r.startWidth, 0.05f);
    EXPECT_FLOAT_EQ(r.endWidth, 0.05f);
    EXPECT_FALSE(r.useWorldSpace);
    EXPECT_EQ(r.sceneObject().parent(), &g.sceneObject());
    EXPECT_EQ(r.sortingLayerName, c.expectedLayer);
    // Without a layer name the order is ignored as well, so the 4 passed in does not arrive.
    EXPECT_EQ(r.sortingOrder, c.sortName.empty() ? 0 : 4);
    EXPECT_EQ(r.materials().empty() ? std::string() : r.materials().front().shader, c.expectedShader);
}

// The colour type brings its own material with a shader. The bitmap type adds none, which leaves
// the look to the material of the renderer that the factory supplies.
INSTANTIATE_TEST_SUITE_P(
    Types, GraphicsStyle,
    ::testing::Values(StyleCase{LineType::graphicscolorLine, "win", "Particles/Additive", "win"},
                      StyleCase{LineType::graphicscolorLine, "", "Particles/Additive", "Default"},
                      StyleCase{LineType::graphicsbitmapLine, "win", "", "win"}));

// Width and colour change in place. Keeping the renderer means that points drawn earlier are not
// lost when the style changes.
TEST_F(GraphicsTest, ASecondStyleRestylesTheSameRenderer) {
    Graphics& g = graphics();
    g.lineStyle(engine::Color{}, LineType::graphicsbitmapLine, 0.05f, 1, "", 0);
    engine::Ref<engine::LineRenderer> first = g.lineRenderer;
    g.lineStyle(engine::Color{0, 0, 1, 1}, LineType::graphicsbitmapLine, 0.1f, 1, "", 0);
    EXPECT_EQ(g.lineRenderer, first);
    EXPECT_FLOAT_EQ(first->startWidth, 0.1f);
    EXPECT_EQ(first->endColor, (engine::Color{0, 0, 1, 1}));
}

// The circle starts at angle zero, at 1 + 0.5 = 1.5, and the last point repeats the first to close
// it. The 64 points therefore make 63 sides.
TEST_F(GraphicsTest, ACircleIsAClosedPolylineOfSixtyFourPoints) {
    Graphics& g = graphics();
    g.drawCircle(1, 2, 0.5f, true);
    const auto points = worldPoints(*g.lineRenderer);
    ASSERT_EQ(points.size(), 64u);
    EXPECT_THAT(points.front(), IsNear(engine::Vec3{1.5f, 2, -1}, Tolerance));
    EXPECT_THAT(points.back(), IsNear(engine::Vec3{1.5f, 2, -1}, Tolerance));
    for (engine::Vec3 p : points) {
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 0.5f, Tolerance);
    }
}

// The centre goes through the object's axes, giving (-1.3, 2.8), and the radius of 50 pixels
// becomes 0.5 units, which is added to x for the first point.
TEST_F(GraphicsTest, ACircleInFlashPixelsIsCentredRelativeToTheObject) {
    Graphics& g = graphics();
    g.drawCircle(10, 20, 50, false);
    EXPECT_THAT(worldPoints(*g.lineRenderer).front(),
                IsNear(engine::Vec3{-1.3f + 0.5f, 2.8f, -1}, Tolerance));
}

// --- group mode --------------------------------------------------------------------------------

TEST_F(GraphicsTest, GroupModeDrawsOneSegmentPerStepAndReusesClearedOnes) {
    Graphics& g = graphics();
    g.setGroupGraphics(true);
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    g.lineTo(1, 1, true, true);
    ASSERT_EQ(g.GroupLineArrs.Count(), 2);
    EXPECT_FALSE(g.lineRenderer);
    const auto drawn = segments(g.GroupLineArrs);
    EXPECT_THAT(worldPoints(*drawn[1]->lineRenderer), ElementsAre(IsNear(engine::Vec3{1, 0, -1}, Tolerance),
                                                                  IsNear(engine::Vec3{1, 1, -1}, Tolerance)));

    g.clear();
    EXPECT_EQ(g.GroupLineArrs.Count(), 0);
    EXPECT_THAT(segments(g.GroupLinePool), ElementsAreArray(drawn));
    EXPECT_EQ(drawn[0]->lineRenderer->positionCount(), 0);
    // The next lineTo must set a new starting point; otherwise the first segment after a clear
    // would be joined to the old end.
    EXPECT_TRUE(g.GroupBeginIsZero);

    g.lineTo(2, 2, true, true);
    g.lineTo(3, 3, true, true);
    EXPECT_EQ(segmentsMade, 2);
    // The pool is taken from its end, so the segment cleared last is used first. Its old points
    // are replaced, not extended.
    EXPECT_THAT(segments(g.GroupLineArrs), ElementsAre(drawn[1]));
    EXPECT_THAT(segments(g.GroupLinePool), ElementsAre(drawn[0]));
    EXPECT_THAT(worldPoints(*drawn[1]->lineRenderer), ElementsAre(IsNear(engine::Vec3{2, 2, -1}, Tolerance),
                                                                  IsNear(engine::Vec3{3, 3, -1}, Tolerance)));
}

// In group mode the style is remembered and no shared renderer is made. It is applied when a
// segment is drawn, so lineStyle has to come before the lines it should affect.
TEST_F(GraphicsTest, GroupSegmentsTakeTheCurrentStyle) {
    Graphics& g = graphics();
    g.setGroupGraphics(true);
    g.lineStyle(engine::Color{0, 1, 0, 1}, LineType::graphicscolorLine, 0.07f, 0.25f, "win", 3);
    EXPECT_FALSE(g.lineRenderer);
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    GraphicsLine* segment = segments(g.GroupLineArrs).at(0);
    EXPECT_EQ(segment->parent(), &g);
    EXPECT_EQ(segment->lineRenderer->startColor, (engine::Color{0, 1, 0, 0.25f}));
    EXPECT_FLOAT_EQ(segment->lineRenderer->startWidth, 0.07f);
    EXPECT_EQ(segment->lineRenderer->sortingLayerName, "win");
    EXPECT_EQ(segment->lineRenderer->sortingOrder, 3);
}

// A disposed segment can still sit in the pool. The draw passes over it, drops it from the pool
// and takes the next one, so no new segment is made and the pool ends up empty.
TEST_F(GraphicsTest, ADisposedPooledSegmentIsNotReused) {
    Graphics& g = graphics();
    g.setGroupGraphics(true);
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    g.lineTo(2, 0, true, true);
    g.clear();
    const auto pooled = segments(g.GroupLinePool);
    // The last one cleared would be taken first.
    pooled.back()->Dispose();
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 0, true, true);
    EXPECT_EQ(segmentsMade, 2);
    EXPECT_THAT(segments(g.GroupLineArrs), ElementsAre(pooled.front()));
    EXPECT_TRUE(g.GroupLinePool.My.empty());
}

TEST_F(GraphicsTest, ASegmentDrawnWithoutAStyleIsThinAndWhite) {
    GraphicsLine& line = make<GraphicsLine>("segment");
    line.lineRenderer_link =
        engine::Template<engine::LineRenderer>([](engine::World& w) -> engine::LineRenderer& {
            return w.create("segmentLine").addComponent<engine::LineRenderer>();
        });
    line.DrawLine({0, 0, -1}, {1, 1, -1});
    ASSERT_TRUE(line.lineRenderer);
    EXPECT_FLOAT_EQ(line.lineRenderer->startWidth, 0.02f);
    EXPECT_EQ(line.lineRenderer->startColor, engine::Color{});
    EXPECT_EQ(line.lineRenderer->positionCount(), 2);
}

// --- fills -------------------------------------------------------------------------------------

TEST_F(GraphicsTest, AFillOfFivePointsIsAStripOfThreeTriangles) {
    Graphics& g = graphics();
    const std::vector<Point> pentagon{{0, 0}, {100, 0}, {150, 50}, {100, 100}, {0, 100}};
    g.BeginFill(pentagon, true, false);
    ASSERT_TRUE(g.FaceObject);
    EXPECT_EQ(g.FaceObject->parent(), &g.sceneObject());
    const auto* face = g.FaceObject->getComponent<engine::MeshRenderer>();
    EXPECT_THAT(face->mesh.triangles, ElementsAre(0, 1, 4, 1, 3, 4, 1, 2, 3));
    ASSERT_EQ(face->mesh.vertices.size(), 5u);
    // Vertices are local to the face object, so they need its matrix before they can be compared.
    // Unlike lines, fills lie at z 0.
    EXPECT_THAT(toWorld(*g.FaceObject, face->mesh.vertices[2]),
                IsNear(engine::Vec3{-0.9f, 3.5f, 0}, Tolerance));
}

struct StripCase {
    int points;
    std::vector<int> triangles;
};

void PrintTo(const StripCase& c, std::ostream* out) {
    *out << c.points << " points";
}

class GraphicsStrip : public ::testing::TestWithParam<StripCase> {};

// N points give N - 2 triangles. For six, the walk starts with the ends 0 and 5: (0, 1, 5) moves
// the low end to 1, (1, 4, 5) moves the high end to 4, (1, 2, 4) moves the low end to 2 and (2, 3,
// 4) closes the shape.
TEST_P(GraphicsStrip, AlternatesBetweenBothEnds) {
    EXPECT_THAT(Graphics::stripTriangles(GetParam().points), ElementsAreArray(GetParam().triangles));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GraphicsStrip,
                         ::testing::Values(StripCase{3, {0, 1, 2}}, StripCase{4, {0, 1, 3, 1, 2, 3}},
                                           StripCase{6, {0, 1, 5, 1, 4, 5, 1, 2, 4, 2, 3, 4}}));

// Three points are the minimum for a triangle. The refusal comes before anything is created, so no
// empty face object is left among the children.
TEST_F(GraphicsTest, AFillOfTwoPointsIsRefused) {
    engine::LogCapture log;
    Graphics& g = graphics();
    g.BeginFill({{0, 0}, {10, 10}}, true, false);
    EXPECT_TRUE(log.contains("point number must max than 3"));
    EXPECT_FALSE(g.FaceObject);
    EXPECT_TRUE(g.sceneObject().children().empty());
}

// Each fill makes a new face object and FaceObject follows the latest. The older one stays a child
// of the drawing and goes on being shown.
TEST_F(GraphicsTest, EarlierFillsStay) {
    Graphics& g = graphics();
    const std::vector<Point> triangle{{0, 0}, {1, 0}, {0, 1}};
    g.BeginFill(triangle, true, true);
    engine::Ref<engine::SceneObject> first = g.FaceObject;
    g.BeginFill(triangle, true, true);
    EXPECT_TRUE(first);
    EXPECT_NE(g.FaceObject, first);
    EXPECT_EQ(g.sceneObject().children().size(), 2u);
}

// The clear puts both segments in the pool and the next line takes one back, so at disposal one is
// drawn and one is pooled. Both lists must be covered or a segment would be left behind.
TEST_F(GraphicsTest, DisposingDisposesPooledAndDrawnSegments) {
    Graphics& g = graphics();
    g.setGroupGraphics(true);
    for (float x : {0.0f, 1.0f, 2.0f}) {
        g.lineTo(x, 0, true, true);
    }
    // Held as engine references because they turn empty when their object is destroyed, which a
    // plain pointer could not show.
    const std::vector<engine::Ref<GraphicsLine>> made{segments(g.GroupLineArrs)[0],
                                                      segments(g.GroupLineArrs)[1]};
    g.clear();
    g.lineTo(0, 0, true, true);
    g.lineTo(1, 1, true, true);
    g.Dispose();
    for (const auto& segment : made) {
        EXPECT_TRUE(segment->deleted());
    }
    // Disposing marks the segments at once, while they can still be asked; the objects themselves
    // are gone after the next step.
    steps(1);
    EXPECT_FALSE(made[0]);
    EXPECT_FALSE(made[1]);
}

} // namespace
