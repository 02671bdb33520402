#pragma once
#include "core/display/DisplayObject.h"

namespace Corvel::Core::Display {

// Engine units; x and y are the centre.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A display object that takes pointer input: the engine's press, drag and release on its
// collider become MouseEvent.MOUSE_DOWN, MOUSE_MOVE, MOUSE_UP and DOUBLE_CLICK, and a cancelled
// press MOUSE_CANCEL. Nothing is forwarded to parents or children.
class InteractiveObject : public DisplayObject {
  public:
    // Reads true only while input is wanted and the collider is enabled.
    bool mouseEnabled() const;
    void setMouseEnabled(bool value);
    // The 2D collider's world bounds; writing adds a box collider when there is none.
    Rectangle InteractiveRect() const;
    void setInteractiveRect(const Rectangle& value);

    // --- listeners: one MouseEvent.MOUSE_MOVE listener at most, which turns drags on ------
    using DisplayObject::addEventListener;
    using DisplayObject::removeEventListener;
    void addEventListener(std::string_view eventName, Events::EventHandlerFunction handler) override;
    void addEventListener(std::string_view eventName, Events::DataEventHandlerFunction handler) override;
    void removeEventListener(std::string_view eventName,
                             const Events::EventHandlerFunction& handler) override;
    void removeEventListener(std::string_view eventName,
                             const Events::DataEventHandlerFunction& handler) override;
    void clearEvents() override;

    // Subclasses run their own reaction first, then these.
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;
    void onPointerCancel() override;

  private:
    template <class Handler> void addWithDragRule(std::string_view eventName, Handler handler);
    template <class Handler> void removeWithDragRule(std::string_view eventName, const Handler& handler);

    bool interactive_moving = false;
    double downLastTime = 0;
    bool interactive_mouseEnabled = true;
};

} // namespace Corvel::Core::Display
