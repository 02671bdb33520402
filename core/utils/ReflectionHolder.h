#pragma once
#include "core/utils/ReflectionController.h"
#include "engine/core/Component.h"

namespace Corvel::Core::Utils {

// Holds the one controller of the game; never attached to a scene object.
class ReflectionHolder : public engine::Component {
  public:
    static inline ReflectionController control;
    // Every class-wide value as a fresh process has it.
    static void reset() { control = ReflectionController{}; }

    static void doReflection(std::string_view nameSpace, engine::Component* classObject,
                             std::string_view className, std::string_view methodName,
                             const engine::Value& parameters = {});
};

} // namespace Corvel::Core::Utils
