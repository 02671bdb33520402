/*
 * Turns drawing calls into engine line and mesh renderers. Points pass through toEngine into world
 * engine units and then into the local space of the scene object that carries the renderer.
 * Outside group mode lineTo extends a single polyline; in group mode it joins the previous point
 * to the new one with a GraphicsLine taken from the pool or newly made, and clear returns those
 * segments to the pool. The line style is kept in fields, so it can be set before a renderer
 * exists.
 */
#include "core/display/Graphics.h"

#include "core/utils/CoordinateSystem.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace Corvel::Core::Display {

using Utils::CoordinateSystem;

namespace {

constexpr float LineDepth = -1;
constexpr float FillDepth = 0;
constexpr float CircleStep = 0.1f;
constexpr float FullTurn = 6.2831855f;

} // namespace

void Graphics::lineStyle(engine::Color color, GraphicsLineType glineType, float thickness, float alpha,
                         const std::string& sortName, std::int32_t sortId) {
    lineType = glineType;
    linethickness = thickness;
    linecolor = color;
    linecolor.a = alpha;
    LineSort(sortName, sortId);
    // In group mode the style is just stored here; DrawGraphicsLine passes it to the segments it
    // creates.
    if (!_groupGraphics) {
        prepareLineRenderer(lineRenderer, sceneObject(), lineRenderer_link, style());
    }
}

// Records the values without touching a renderer; they take effect when the next one is created.
void Graphics::LineSort(const std::string& sortName, std::int32_t sortId) {
    linesortinglayername = sortName;
    linesortingorder = sortId;
}

void Graphics::lineTo(float PosX, float PosY, bool WorldAxes, bool EngineAxes) {
    const engine::Vec3 point = toEngine(PosX, PosY, WorldAxes, EngineAxes, LineDepth);
    if (_groupGraphics) {
        addGroupPoint(point);
    } else {
        addPolylinePoint(point);
    }
}

// Steps 0 to 62 give angles 0 to 6.2; step 63 would be 6.3, past a full turn, so the loop ends
// after 63 points and the final lineTo closes the gap at angle 0. The pen is not lifted first:
// without a preceding clear, the circle is joined to the last point drawn.
void Graphics::drawCircle(float x, float y, float radius, bool EngineAxes) {
    const engine::Vec3 centre = toEngine(x, y, false, EngineAxes, LineDepth);
    const float r = EngineAxes ? radius : CoordinateSystem::getRealPos(radius);
    for (int step = 0;; ++step) {
        const float angle = static_cast<float>(step) * CircleStep;
        if (angle >= FullTurn) {
            break;
        }
        // The centre and radius are already in engine units, so both flags are true to keep
        // toEngine from converting again.
        lineTo(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), true, true);
    }
    lineTo(centre.x + r, centre.y, true, true);
}

void Graphics::BeginFill(const std::vector<Utils::Point>& PosArr, bool WorldAxes, bool EngineAxes) {
    if (PosArr.size() < 3) {
        engine::Log::write("point number must max than 3");
        return;
    }
    engine::MeshRenderer& face = EmptyQuat_Link.instantiate(world());
    engine::SceneObject& carrier = face.sceneObject();
    // The carrier needs its parent before the vertices are computed, since worldToLocal uses the
    // carrier's world matrix.
    carrier.setParent(&sceneObject(), false);
    FaceObject = &carrier;
    engine::Mesh mesh;
    for (const Utils::Point& p : PosArr) {
        mesh.vertices.push_back(
            worldToLocal(carrier, toEngine(p.x(), p.y(), WorldAxes, EngineAxes, FillDepth)));
    }
    mesh.triangles = stripTriangles(static_cast<int>(PosArr.size()));
    face.mesh = std::move(mesh);
}

// Gives n - 2 triangles, or none below three points. For n = 5 they are {0,1,4}, {1,3,4} and
// {1,2,3}. Indices ascend within each triangle, so they all wind the same way as the polygon.
std::vector<int> Graphics::stripTriangles(int n) {
    std::vector<int> triangles;
    int lo = 0;
    int hi = n - 1;
    bool fromLow = true;
    while (hi - lo >= 2) {
        if (fromLow) {
            triangles.insert(triangles.end(), {lo, lo + 1, hi});
            ++lo;
        } else {
            triangles.insert(triangles.end(), {lo, hi - 1, hi});
            --hi;
        }
        fromLow = !fromLow;
    }
    return triangles;
}

// Erases lines but not fills. The polyline's renderer is kept with zero points; in group mode the
// start point is forgotten too, so the next lineTo draws nothing and just sets a new start.
void Graphics::clear() {
    if (!_groupGraphics) {
        lineCount = 0;
        if (lineRenderer) {
            lineRenderer->setPositionCount(0);
        }
        return;
    }
    GroupBeginIsZero = true;
    GroupBeginPostion = {};
    for (const engine::Value& entry : GroupLineArrs.My) {
        if (auto* segment = entry.as<GraphicsLine>()) {
            segment->clear();
        }
        if (!GroupLinePool.Contains(entry)) {
            GroupLinePool.Add(entry);
        }
    }
    GroupLineArrs = Utils::Array();
}

// A segment obtained by calling this directly is not entered in GroupLineArrs, so clear does not
// empty or pool it.
GraphicsLine* Graphics::DrawGraphicsLine() {
    GraphicsLine& segment = GraphicsLine_link.instantiate(world());
    addChild(&segment, true);
    segment.lineStyle(linecolor, lineType, linethickness, linesortinglayername, linesortingorder);
    return &segment;
}

void Graphics::Dispose() {
    if (deleted()) {
        return;
    }
    // Segments are disposed through their own Dispose, which also destroys their line carriers,
    // before the container deals with its children.
    disposeSegments(GroupLineArrs);
    disposeSegments(GroupLinePool);
    DisplayObjectContainer::Dispose();
}

void Graphics::disposeSegments(Utils::Array& segments) {
    for (const engine::Value& entry : segments.My) {
        if (auto* segment = entry.as<GraphicsLine>()) {
            segment->Dispose();
        }
    }
    segments.Dispose();
}

// EngineAxes takes precedence over WorldAxes and leaves x and y untouched. Relative pixels are
// first moved to stage coordinates: with worldX() at 100, a PosX of 20 becomes 120 before the axis
// and unit conversion.
engine::Vec3 Graphics::toEngine(float PosX, float PosY, bool WorldAxes, bool EngineAxes, float z) const {
    if (EngineAxes) {
        return {PosX, PosY, z};
    }
    if (!WorldAxes) {
        PosX += worldX();
        PosY += worldY();
    }
    return {CoordinateSystem::getRealPos(CoordinateSystem::FlashXToEngineX(PosX)),
            CoordinateSystem::getRealPos(CoordinateSystem::FlashYToEngineY(PosY)), z};
}

void Graphics::addPolylinePoint(engine::Vec3 point) {
    engine::LineRenderer& renderer =
        lineRenderer ? *lineRenderer
                     : prepareLineRenderer(lineRenderer, sceneObject(), lineRenderer_link, style());
    ++lineCount;
    // The count grows before the write so that the new index exists: the third point sets the
    // count to 3 and fills index 2.
    renderer.setPositionCount(lineCount);
    renderer.setPosition(lineCount - 1, worldToLocal(renderer.sceneObject(), point));
}

// Points A, B, C after a clear give two segments: A is only remembered, B draws AB, and C draws
// BC.
void Graphics::addGroupPoint(engine::Vec3 point) {
    if (GroupBeginIsZero) {
        GroupBeginPostion = point;
        GroupBeginIsZero = false;
        return;
    }
    GraphicsLine* segment = takeSegment();
    segment->DrawLine(GroupBeginPostion, point);
    const engine::Value entry(segment);
    if (!GroupLineArrs.Contains(entry)) {
        GroupLineArrs.Add(entry);
    }
    GroupBeginPostion = point;
}

// The segment cleared last, or a new one; a pooled segment disposed meanwhile is not reused.
GraphicsLine* Graphics::takeSegment() {
    while (GroupLinePool.Count() > 0) {
        // pop also takes disposed entries out of the pool, so the loop ends once it is empty.
        if (auto* pooled = GroupLinePool.pop().as<GraphicsLine>(); pooled && !pooled->deleted()) {
            return pooled;
        }
    }
    return DrawGraphicsLine();
}

LineStyle Graphics::style() const {
    return {lineType, linethickness, linecolor, linesortinglayername, linesortingorder};
}

} // namespace Corvel::Core::Display
