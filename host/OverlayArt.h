#pragma once
#include "core/display/DisplayObjectContainer.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
}
namespace Corvel::Core::Fonts {
class ImageText;
}

// How the leaderboard overlay and its parts draw: above the pages, their windows, the advert
// places and the floating widget.
namespace orbtangle::overlay {

inline constexpr const char* Layer = "FlowAd";
inline constexpr int BackdropOrder = 200;
inline constexpr int PanelOrder = 201;
inline constexpr int ContentOrder = 202;
inline constexpr int CaretOrder = 203;

inline const engine::Color Gold{1.0f, 0.83f, 0.35f, 1};

// Every renderer under the object draws on the overlay's layer at `order`.
void raise(engine::SceneObject& object, int order);
void tint(engine::SceneObject& object, engine::Color colour);
// An empty container at a Flash offset inside `parent`, in its display list.
Corvel::Core::Display::DisplayObjectContainer& holderIn(Corvel::Core::Display::DisplayObjectContainer& parent,
                                                        std::string name, engine::Vec2 flash);
// A plain rectangle of that design size, centred on the object, on the overlay's layer.
void fill(engine::SceneObject& object, engine::Vec2 designSize, engine::Color colour, int order);

struct CaptionStyle {
    std::string font = "font2";
    std::int32_t align = 2;
    engine::Color colour{1, 1, 1, 1};
};
// One line of the game's bitmap text in the holder; null when the scene has no text template.
Corvel::Core::Fonts::ImageText* caption(Corvel::Core::Display::DisplayObjectContainer& holder,
                                        const std::string& text, const CaptionStyle& style);

} // namespace orbtangle::overlay
