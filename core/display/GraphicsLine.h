#pragma once
#include "core/display/DisplayObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <cstdint>
#include <string>

namespace engine {
class LineRenderer;
class SceneObject;
} // namespace engine

namespace Corvel::Core::Display {

// The style a drawing object hands to its line renderers.
struct LineStyle {
    DisplayObject::GraphicsLineType lineType = DisplayObject::GraphicsLineType::graphicsbitmapLine;
    float linethickness = 0.02f;
    engine::Color linecolor{};
    std::string linesortinglayername;
    std::int32_t linesortingorder = 0;
};

// Creates the renderer on first use, according to the line type, on a child of `owner` drawing in
// its own local space; then, new or not, applies the width and colour of the style.
engine::LineRenderer& prepareLineRenderer(engine::Ref<engine::LineRenderer>& renderer,
                                          engine::SceneObject& owner,
                                          const engine::Template<engine::LineRenderer>& bitmapLink,
                                          const LineStyle& style);

// A world point in the local space of `object`; the depth is kept as given.
engine::Vec3 worldToLocal(const engine::SceneObject& object, engine::Vec3 point);

// One straight segment with its own line renderer; Graphics draws with these in group mode.
class GraphicsLine : public DisplayObject {
  public:
    engine::Template<engine::LineRenderer> lineRenderer_link;
    engine::Ref<engine::LineRenderer> lineRenderer;
    float linethickness = 0.02f;
    engine::Color linecolor{};
    std::string linesortinglayername;
    std::int32_t linesortingorder = 0;
    GraphicsLineType lineType = GraphicsLineType::graphicsbitmapLine;

    void lineStyle(engine::Color color, GraphicsLineType glineType, float thickness,
                   const std::string& sortName, std::int32_t sortId);
    // Points in world engine units. Without a renderer yet, draws thin and white.
    void DrawLine(engine::Vec3 beginPoint, engine::Vec3 endPoint);
    // Zero points.
    void clear();
    void Dispose() override;

  private:
    LineStyle style() const;
};

} // namespace Corvel::Core::Display
