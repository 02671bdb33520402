#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;
class DrawList;

// What a renderer is drawn with: a texture region and colours. Named colour properties
// ("_TintColor", "_Color") and the main colour all tint the vertices.
struct Material {
    std::string shader = "Sprites/Default";
    Color mainColor{};
    std::map<std::string, Color, std::less<>> colorProperties;
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};

    bool hasColor(std::string_view name) const { return colorProperties.contains(name); }
    void setColor(std::string_view name, Color c) { colorProperties.insert_or_assign(std::string(name), c); }
    // The product of the main colour and every named colour: what the vertices are tinted with.
    Color tint() const;
};

// How a renderer reacts to the sprite masks above it in the tree.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Base of everything drawn. Draw order: sorting layer, order in layer, distance to the
// camera, then tree order.
class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

    std::vector<Material>& materials() { return materialList; }
    const std::vector<Material>& materials() const { return materialList; }
    // The first material, created on demand.
    Material& mainMaterial();

    // Adds this renderer's triangles to the frame's draw list.
    virtual void collect(DrawList& list) const = 0;

    const Renderer* asRenderer() const final { return this; }

  private:
    std::vector<Material> materialList;
};

} // namespace engine
