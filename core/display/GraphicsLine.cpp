/*
 * Draws one straight segment through a line renderer on a scene object of its own, and provides
 * the renderer setup and coordinate conversion that Graphics uses for its polyline. The renderer
 * is created on first need and then reused, with width and colour refreshed on later style calls.
 * End points arrive in world engine units and are stored relative to the carrier.
 */
#include "core/display/GraphicsLine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

namespace Corvel::Core::Display {

namespace {

engine::LineRenderer& createColorLine(engine::SceneObject& owner) {
    engine::SceneObject& carrier = owner.world().create("lineRenderer", &owner);
    auto& renderer = carrier.addComponent<engine::LineRenderer>();
    engine::Material material;
    material.shader = "Particles/Additive";
    renderer.materials().push_back(material);
    return renderer;
}

engine::LineRenderer& createBitmapLine(engine::SceneObject& owner,
                                       const engine::Template<engine::LineRenderer>& bitmapLink) {
    engine::LineRenderer& renderer = bitmapLink.instantiate(owner.world());
    renderer.sceneObject().setParent(&owner, false);
    return renderer;
}

engine::LineRenderer& createLineRenderer(engine::SceneObject& owner,
                                         const engine::Template<engine::LineRenderer>& bitmapLink,
                                         const LineStyle& style) {
    engine::LineRenderer& renderer = style.lineType == DisplayObject::GraphicsLineType::graphicscolorLine
                                         ? createColorLine(owner)
                                         : createBitmapLine(owner, bitmapLink);
    // Points are read in the carrier's local space, so a drawn line moves with its owner; callers
    // therefore convert with worldToLocal first.
    renderer.useWorldSpace = false;
    // With no layer name the order is ignored as well, and the renderer keeps the sorting it was
    // created with.
    if (!style.linesortinglayername.empty()) {
        renderer.sortingLayerName = style.linesortinglayername;
        renderer.sortingOrder = style.linesortingorder;
    }
    return renderer;
}

} // namespace

// Line type and sorting count only at creation. On a renderer that already exists, a changed style
// alters just width and colour.
engine::LineRenderer& prepareLineRenderer(engine::Ref<engine::LineRenderer>& renderer,
                                          engine::SceneObject& owner,
                                          const engine::Template<engine::LineRenderer>& bitmapLink,
                                          const LineStyle& style) {
    if (!renderer) {
        renderer = &createLineRenderer(owner, bitmapLink, style);
    }
    renderer->setWidth(style.linethickness);
    renderer->setColor(style.linecolor);
    return *renderer;
}

// Only x and y go through the inverse matrix; z is copied. For a carrier merely shifted to (10,
// 5), world point (12, 5, -1) becomes (2, 0, -1).
engine::Vec3 worldToLocal(const engine::SceneObject& object, engine::Vec3 point) {
    const engine::Vec2 local = object.worldMatrix().inverse().apply(point.xy());
    return {local.x, local.y, point.z};
}

void GraphicsLine::lineStyle(engine::Color color, GraphicsLineType glineType, float thickness,
                             const std::string& sortName, std::int32_t sortId) {
    linecolor = color;
    lineType = glineType;
    linethickness = thickness;
    linesortinglayername = sortName;
    linesortingorder = sortId;
    prepareLineRenderer(lineRenderer, sceneObject(), lineRenderer_link, style());
}

void GraphicsLine::DrawLine(engine::Vec3 beginPoint, engine::Vec3 endPoint) {
    // Allows drawing without a prior lineStyle call: a default style of width 0.02 and no sorting
    // layer creates the renderer, keeping the current line type.
    if (!lineRenderer) {
        lineStyle(engine::Color{}, lineType, 0.02f, "", 0);
    }
    const engine::SceneObject& carrier = lineRenderer->sceneObject();
    lineRenderer->setPositionCount(2);
    lineRenderer->setPosition(0, worldToLocal(carrier, beginPoint));
    lineRenderer->setPosition(1, worldToLocal(carrier, endPoint));
}

// Hides the segment but keeps its renderer, so a later DrawLine can reuse it.
void GraphicsLine::clear() {
    if (lineRenderer) {
        lineRenderer->setPositionCount(0);
    }
}

void GraphicsLine::Dispose() {
    // Destroys the whole carrier object, not just the renderer component on it.
    if (lineRenderer) {
        lineRenderer->sceneObject().destroy();
    }
    DisplayObject::Dispose();
}

LineStyle GraphicsLine::style() const {
    return {lineType, linethickness, linecolor, linesortinglayername, linesortingorder};
}

} // namespace Corvel::Core::Display
