#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}
namespace Corvel::Core::Display {
class DisplayObject;
}

namespace orbtangle {

// The pressable controls of a page or a window that answer to a name: the field that holds
// the control (the display tree renames its objects, so the object's own name says nothing),
// or, on a popup, the name its button reports.
std::vector<Corvel::Core::Display::DisplayObject*> controlsNamed(engine::Component& owner,
                                                                 std::string_view name);
// The names of every pressable control the owner holds now, in the order of the table.
std::vector<std::string> controlNamesOf(engine::Component& owner);

} // namespace orbtangle
