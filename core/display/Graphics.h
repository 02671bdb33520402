#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "core/display/GraphicsLine.h"
#include "core/utils/Array.h"
#include "core/utils/Point.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class LineRenderer;
class MeshRenderer;
class SceneObject;
} // namespace engine

namespace Corvel::Core::Display {

// Flash's drawing API: polylines, circles and filled convex polygons. In group mode every
// segment is a GraphicsLine of its own, and cleared segments are kept in a pool for reuse.
//
// Coordinates of the drawing operations: EngineAxes true means world engine units; otherwise
// Flash pixels, of the stage when WorldAxes is true, relative to this object when it is false.
class Graphics : public DisplayObjectContainer {
  public:
    engine::Template<engine::LineRenderer> lineRenderer_link;
    engine::Template<GraphicsLine> GraphicsLine_link;
    // Carrier of filled polygons.
    engine::Template<engine::MeshRenderer> EmptyQuat_Link;

    // The polyline outside group mode.
    engine::Ref<engine::LineRenderer> lineRenderer;
    // The last filled polygon.
    engine::Ref<engine::SceneObject> FaceObject;
    GraphicsLineType lineType = GraphicsLineType::graphicsbitmapLine;
    // Engine units.
    float linethickness = 0.02f;
    engine::Color linecolor{};
    // Empty leaves the renderer's own sorting.
    std::string linesortinglayername;
    std::int32_t linesortingorder = 0;
    std::int32_t lineCount = 0;
    // Segments drawn since the last clear, and cleared ones kept for reuse.
    Utils::Array GroupLineArrs;
    Utils::Array GroupLinePool;
    engine::Vec3 GroupBeginPostion{};
    bool GroupBeginIsZero = true;

    bool GroupGraphics() const { return _groupGraphics; }
    void setGroupGraphics(bool value) { _groupGraphics = value; }

    // The colour's alpha is replaced by `alpha`.
    void lineStyle(engine::Color color, GraphicsLineType glineType, float thickness, float alpha,
                   const std::string& sortName, std::int32_t sortId);
    void LineSort(const std::string& sortName, std::int32_t sortId);
    void lineTo(float PosX, float PosY, bool WorldAxes, bool EngineAxes);
    // A closed polyline of 64 points; the centre is relative to this object unless EngineAxes.
    void drawCircle(float x, float y, float radius, bool EngineAxes);
    // A filled convex polygon; earlier fills stay where they are.
    void BeginFill(const std::vector<Utils::Point>& PosArr, bool WorldAxes, bool EngineAxes);
    void clear();
    // A new segment in the current style, added as a child.
    GraphicsLine* DrawGraphicsLine();

    void Dispose() override;

    // Triangles of a convex polygon of n points, as a strip taken alternately from both ends.
    static std::vector<int> stripTriangles(int n);

  private:
    engine::Vec3 toEngine(float PosX, float PosY, bool WorldAxes, bool EngineAxes, float z) const;
    void addPolylinePoint(engine::Vec3 point);
    void addGroupPoint(engine::Vec3 point);
    GraphicsLine* takeSegment();
    LineStyle style() const;
    static void disposeSegments(Utils::Array& segments);

    bool _groupGraphics = false;
};

} // namespace Corvel::Core::Display
