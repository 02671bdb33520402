#pragma once
#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <string_view>

namespace engine {

class PostRenderHook;
class Renderer;
class SceneObject;
class SpriteMask;
class World;

// Behaviour attached to a scene object. The object owns it; the world calls its hooks in the
// frame order (start, update, late update, destroy) and routes pointer input to it.
class Component : public Object {
  public:
    ~Component() override = default;

    SceneObject& sceneObject() const { return *owner; }
    World& world() const;

    bool enabled() const { return isEnabled; }
    void setEnabled(bool value);
    // Enabled, not marked for destruction, and its object active in the hierarchy.
    bool isLive() const;

    // Marks this component; it is torn down at the end of the current frame phase.
    void destroy();
    bool isDestroying() const { return destroying; }

    // Call by name: answers the names this class knows and chains to its base for the rest.
    // Returns false when no class in the chain knows the name.
    virtual bool call(std::string_view name, const Value& arg);

    // What the frame walk looks for on every component of every drawn frame, without a
    // dynamic_cast each time (which compares class names all the way down the hierarchy).
    virtual const Renderer* asRenderer() const { return nullptr; }
    virtual const SpriteMask* asSpriteMask() const { return nullptr; }
    virtual PostRenderHook* asPostRenderHook() { return nullptr; }

    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDestroy() {}
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}
    // The press ended without a release; what it started is undone rather than completed.
    virtual void onPointerCancel() {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner = nullptr;
    bool isEnabled = true;
    bool started = false;
    bool destroying = false;
    bool destroyHookCalled = false;
};

} // namespace engine
