#pragma once
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

#include <functional>

namespace engine {

// Runs after the camera has drawn the scene, every drawn frame, in tree order with the other
// hooks; whatever it draws lies over the whole scene. Being a component of its own, it can sit
// on any object next to the behaviour that owns it and goes away with that object.
class PostRenderHook : public Component {
  public:
    std::function<void(ImmediateDraw&)> draw;

    PostRenderHook* asPostRenderHook() final { return this; }
};

} // namespace engine
