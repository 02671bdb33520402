#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// A node of the scene: name, active flag, transform and components. It owns its children and
// its components; everybody else holds Refs.
class SceneObject : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return *home; }
    const std::string& name() const { return objectName; }
    void setName(std::string value) { objectName = std::move(value); }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void setActive(bool value);

    // Marks this object and everything below it; torn down at the end of the current phase.
    void destroy();
    bool isDestroying() const { return destroying; }

    // --- transform ---------------------------------------------------------------------
    SceneObject* parent() const { return parentObject; }
    // Moves the object under a new parent (null: a root of the world), appended last.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return childList; }
    int siblingIndex() const;
    SceneObject* findChild(std::string_view childName) const;
    // Depth-first search of this subtree (including this object).
    SceneObject* findInSubtree(std::string_view objectNameWanted);

    Vec3 localPosition() const { return position; }
    void setLocalPosition(Vec3 value) { position = value; }
    // Rotation about the z axis, degrees, counter-clockwise positive.
    float localRotation() const { return rotation; }
    void setLocalRotation(float degrees) { rotation = degrees; }
    Vec3 localScale() const { return scale; }
    void setLocalScale(Vec3 value) { scale = value; }

    Affine2 localMatrix() const { return Affine2::trs(position.xy(), rotation, scale.xy()); }
    Affine2 worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 value);
    float worldRotation() const;
    void setWorldRotation(float degrees);
    // Product of the scales up the chain (exact without rotations, an approximation with them).
    Vec3 lossyScale() const;
    void setWorldScale(Vec3 value);

    // --- components --------------------------------------------------------------------
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (auto& c : componentList) {
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> T* getComponentInChildren() {
        if (auto t = getComponent<T>()) {
            return t;
        }
        for (auto& child : childList) {
            if (auto t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // Calls `name` on every live component; true when at least one answered.
    bool sendMessage(std::string_view name, const Value& arg = {});

  private:
    friend class World;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void markDestroying();
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);

    World* home;
    std::string objectName;
    bool active = true;
    bool destroying = false;
    SceneObject* parentObject = nullptr;
    std::vector<std::unique_ptr<SceneObject>> childList;
    std::vector<std::unique_ptr<Component>> componentList;
    Vec3 position{};
    float rotation = 0;
    Vec3 scale{1, 1, 1};
};

} // namespace engine
