#pragma once
#include "core/display/DisplayObject.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <string>
#include <string_view>

namespace Corvel::Core::Display {
class DisplayObjectContainer;
}

// Building blocks of the page templates. Every control is placed by its Flash position relative
// to its scene parent (pixels, y down), stored in the display object, so a container's
// addChild(child, true) puts it back exactly there.
namespace scene {

// The sorting layer of the pages; windows and the widget draw above it.
inline constexpr std::string_view PageLayer = "GroundLayer";

// Draw orders within the page layer.
struct PageOrder {
    static constexpr int Background = 0;
    static constexpr int Art = 1;
    static constexpr int ButtonFace = 2;
    // Captions are laid out with sortId 3; marks over buttons share it.
    static constexpr int Caption = 3;
};

// A component T on a new scene object under `parent`, at a Flash position.
template <class T>
T& placed(engine::World& world, std::string name, engine::SceneObject* parent, engine::Vec2 flash = {}) {
    auto& component = world.create(std::move(name), parent).addComponent<T>();
    component.SetFlashPostion(flash.x, flash.y);
    return component;
}

// A display object showing a named image with its pivot at the Flash position.
Corvel::Core::Display::DisplayObject& picture(engine::World& world, std::string name, std::string_view image,
                                              engine::SceneObject* parent, engine::Vec2 flash, int order);

// A button of kind T (SimpleButton or TweenButton) whose face is the three-frame sheet `image`
// (up / down / over), pressable over the face's size.
template <class T>
T& button(engine::World& world, std::string name, std::string_view image, engine::SceneObject* parent,
          engine::Vec2 flash);

} // namespace scene
