/*
 * Forwards a call by name to the one shared controller; a MissingMethodError raised there passes
 * on to the caller.
 */
#include "core/utils/ReflectionHolder.h"

namespace Corvel::Core::Utils {

void ReflectionHolder::doReflection(std::string_view nameSpace, engine::Component* classObject,
                                    std::string_view className, std::string_view methodName,
                                    const engine::Value& parameters) {
    control.Execute(nameSpace, classObject, className, methodName, parameters);
}

} // namespace Corvel::Core::Utils
