#pragma once
#include "core/display/InteractiveObject.h"

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Core::Display {

// A display object with an ordered list of display children. A child's scene object is a
// child of the container's scene object while it is in the list.
class DisplayObjectContainer : public InteractiveObject {
  public:
    int numChildren() const { return static_cast<int>(container_childsList.size()); }
    bool contains(const DisplayObject* child) const;
    bool mouseChildren() const { return container_mouseChildren; }
    // Handed down: container children get mouseChildren and mouseEnabled, other interactive
    // children mouseEnabled. Writing the current value changes nothing.
    void setMouseChildren(bool value);

    // Null when the child is already in the list. isParentPostion true keeps the stored Flash
    // position (re-applied in this frame); false keeps the child where it is on screen.
    DisplayObject* addChild(DisplayObject* child, bool isParentPostion = true);
    template <std::derived_from<DisplayObject> T> T* addChild(T* child, bool isParentPostion = true) {
        return addChild(static_cast<DisplayObject*>(child), isParentPostion) ? child : nullptr;
    }
    // The child must have a renderer; an empty sortName keeps its sorting layer.
    DisplayObject* addChildSort(DisplayObject* child, const std::string& sortName, int sortId,
                                bool isParentPostion = true);
    DisplayObject* addChildAdapte(DisplayObject* child, bool isParentPostion = true);
    DisplayObject* getChildByName(std::string_view name) const;
    // Throws std::out_of_range for an index outside the list.
    DisplayObject* getChildAt(int index) const;
    // remove false: detach and return the child; true: also dispose it, return null.
    DisplayObject* removeChild(DisplayObject* child, bool remove);
    DisplayObject* removeChildAt(int index, bool remove);
    void removeAllChild(bool remove);

    bool hitTest(const Utils::Point& point) const override;

    // Disposes every child, first to last, then itself.
    void Dispose() override;

  protected:
    void disposeAsChild() override;

  private:
    bool container_mouseChildren = true;
    std::vector<engine::Ref<DisplayObject>> container_childsList;
};

} // namespace Corvel::Core::Display
