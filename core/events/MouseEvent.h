#pragma once
#include <string_view>

namespace Corvel::Core::Events {

// Names of the pointer events an interactive object sends.
class MouseEvent {
  public:
    static constexpr std::string_view MOUSE_DOWN = "mousedown";
    static constexpr std::string_view MOUSE_UP = "mouseup";
    // The system took the press away (a phone's gesture): no MOUSE_UP follows.
    static constexpr std::string_view MOUSE_CANCEL = "mousecancel";
    static constexpr std::string_view MOUSE_MOVE = "mouseDrag";
    static constexpr std::string_view DOUBLE_CLICK = "doubleClick";
};

} // namespace Corvel::Core::Events
