/*
 * Keeps an ordered list of display children in step with the engine's scene hierarchy. Adding a
 * child numbers and names it, hands down the pointer settings, takes it out of its former
 * container, then links it to the new parent, page and stage before its transform is reset.
 * Removing a live child goes through removeChild, which detaches first and disposes on request;
 * Dispose takes the same path. List entries read as null once their object is gone, so code
 * walking the list tests an entry before using it.
 */
#include "core/display/DisplayObjectContainer.h"

#include "core/display/Stage.h"
#include "engine/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Corvel::Core::Display {

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    return child && std::any_of(container_childsList.begin(), container_childsList.end(),
                                [child](const auto& c) { return c.get() == child; });
}

// Recursion stops at a nested container that already has the value: its setMouseChildren returns
// early and its descendants are not visited, though its own mouseEnabled is still written.
void DisplayObjectContainer::setMouseChildren(bool value) {
    if (value == container_mouseChildren) {
        return;
    }
    container_mouseChildren = value;
    const auto children = container_childsList;
    for (const auto& ref : children) {
        DisplayObject* child = ref.get();
        if (auto container = dynamic_cast<DisplayObjectContainer*>(child)) {
            container->setMouseChildren(value);
            container->setMouseEnabled(value);
        } else if (auto interactive = dynamic_cast<InteractiveObject*>(child)) {
            interactive->setMouseEnabled(value);
        }
    }
}

namespace {

// The page a new child of `container` belongs to: the container itself when it is a page,
// else the container's page, else its parent's page.
DisplayObject* pageFor(DisplayObjectContainer& container) {
    if (container.asPage()) {
        return &container;
    }
    if (DisplayObject* page = container.rootObject(); page && page->asPage()) {
        return page;
    }
    if (DisplayObjectContainer* above = container.parent()) {
        if (DisplayObject* page = above->rootObject(); page && page->asPage()) {
            return page;
        }
    }
    return nullptr;
}

} // namespace

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child, bool isParentPostion) {
    if (contains(child)) {
        engine::Log::write("child had be add");
        return nullptr;
    }
    ++OBEJCT_ID;
    child->setObjectId(OBEJCT_ID);
    // Overwrites any name the scene object had, so getChildByName finds the child under this one
    // unless it is renamed after being added. The first child of a run gets id 1 and the name
    // "obejct1".
    child->sceneObject().setName("obejct" + std::to_string(OBEJCT_ID));
    if (auto container = dynamic_cast<DisplayObjectContainer*>(child)) {
        container->setMouseChildren(mouseChildren());
    } else if (auto interactive = dynamic_cast<InteractiveObject*>(child)) {
        interactive->setMouseEnabled(mouseEnabled());
    }
    // Must come before SetParent(this): removeChild sets the child's parent to null and would
    // otherwise wipe out the new link.
    if (DisplayObjectContainer* former = child->parent()) {
        former->removeChild(child, false);
    }
    child->SetParent(this);
    if (DisplayObject* page = pageFor(*this)) {
        child->SetRoot(page);
    }
    if (isStage()) {
        child->setStage(static_cast<Stage*>(this));
    }
    child->sceneObject().setParent(&sceneObject(), true);
    // Scale and position follow the change of scene parent, because the stored position is
    // relative to the display parent and has to be applied to, or read back from, the new one.
    child->ReSetScaleX();
    child->ReSetScaleY();
    child->ReSetPostion(isParentPostion);
    if (!contains(child)) {
        container_childsList.emplace_back(child);
    }
    return child;
}

// A child already in the list is not added twice, but it still gets the sorting and is returned.
// The order is written even when sortName is empty.
DisplayObject* DisplayObjectContainer::addChildSort(DisplayObject* child, const std::string& sortName,
                                                    int sortId, bool isParentPostion) {
    addChild(child, isParentPostion);
    auto& renderer = *child->sceneObject().getComponent<engine::Renderer>();
    if (!sortName.empty()) {
        renderer.sortingLayerName = sortName;
    }
    renderer.sortingOrder = sortId;
    return child;
}

DisplayObject* DisplayObjectContainer::addChildAdapte(DisplayObject* child, bool isParentPostion) {
    addChild(child, isParentPostion);
    child->Adapte();
    return child;
}

// The first match in list order wins.
DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& ref : container_childsList) {
        if (DisplayObject* child = ref.get(); child && child->sceneObject().name() == name) {
            return child;
        }
    }
    return nullptr;
}

// The result can be null for a valid index, when the object in that slot is gone; such slots still
// count in numChildren.
DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("getChildAt: no child at index " + std::to_string(index));
    }
    return container_childsList[static_cast<std::size_t>(index)].get();
}

DisplayObject* DisplayObjectContainer::removeChild(DisplayObject* child, bool remove) {
    if (deleted() || !child) {
        return nullptr;
    }
    auto found = std::find_if(container_childsList.begin(), container_childsList.end(),
                              [child](const auto& c) { return c.get() == child; });
    if (found != container_childsList.end()) {
        container_childsList.erase(found);
        child->SetParent(nullptr);
    }
    if (!remove) {
        return child;
    }
    // Reached even when the child was not in this list, so remove true disposes it either way.
    child->disposeAsChild();
    return nullptr;
}

// Unlike getChildAt, an index outside the list gives null and does not throw.
DisplayObject* DisplayObjectContainer::removeChildAt(int index, bool remove) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    const auto slot = container_childsList.begin() + index;
    DisplayObject* child = slot->get();
    if (!child) {
        container_childsList.erase(slot); // its object is gone; nothing left to detach
        return nullptr;
    }
    removeChild(child, remove);
    return remove ? nullptr : child;
}

void DisplayObjectContainer::removeAllChild(bool remove) {
    while (!container_childsList.empty()) {
        removeChildAt(0, remove);
    }
}

// Tests this object's own collider, then asks the children in list order and stops at the first
// hit. The call is virtual, so nested containers search their own children too.
bool DisplayObjectContainer::hitTest(const Utils::Point& point) const {
    if (DisplayObject::hitTest(point)) {
        return true;
    }
    return std::any_of(container_childsList.begin(), container_childsList.end(), [&point](const auto& ref) {
        const DisplayObject* child = ref.get();
        return child && child->hitTest(point);
    });
}

void DisplayObjectContainer::Dispose() {
    if (deleted()) {
        return;
    }
    // Iterates over a copy because removeChild erases from the list. It also refuses to work once
    // deleted() is true, so the children go before the base class disposes this object.
    const auto children = container_childsList;
    for (const auto& ref : children) {
        if (DisplayObject* child = ref.get()) {
            removeChild(child, true);
        }
    }
    container_childsList.clear();
    InteractiveObject::Dispose();
}

void DisplayObjectContainer::disposeAsChild() {
    // The qualified call bypasses virtual dispatch, so a subclass's Dispose override does not run
    // on this path.
    DisplayObjectContainer::Dispose();
}

} // namespace Corvel::Core::Display
