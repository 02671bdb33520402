/*
 * Runs a named operation on an object and raises an error when nothing answers. Execute installs a
 * handler bound to this controller and calls it at once, which leads through EventMethod to
 * ExecuteMethod. The namespace and class name travel along but play no part in finding the
 * operation.
 */
#include "core/utils/ReflectionController.h"

#include "engine/core/Component.h"

#include <string>

namespace Corvel::Core::Utils {

namespace {

// How the argument list reaches call(name, arg): nothing, the one argument, or the list.
engine::Value callArgument(const engine::Value& parameters) {
    // A value that is not a list goes through unchanged, so a single argument needs no wrapping.
    auto arguments = parameters.list();
    if (!arguments) {
        return parameters;
    }
    if (arguments->empty()) {
        return {};
    }
    return arguments->size() == 1 ? arguments->front() : parameters;
}

} // namespace

void ReflectionController::Execute(std::string_view nameSpace, engine::Component* classObject,
                                   std::string_view className, std::string_view functionName,
                                   const engine::Value& parameters) {
    // Set anew on every Execute, so a handler assigned from outside lasts only until the next
    // call.
    eventHandler = [this](std::string_view space, engine::Component* object, std::string_view type,
                          std::string_view function, const engine::Value& arguments) {
        EventMethod(space, object, type, function, arguments);
    };
    eventHandler(nameSpace, classObject, className, functionName, parameters);
}

void ReflectionController::EventMethod(std::string_view nameSpace, engine::Component* classObject,
                                       std::string_view className, std::string_view functionName,
                                       const engine::Value& parameters) {
    ExecuteMethod(nameSpace, classObject, className, functionName, parameters);
}

void ReflectionController::ExecuteMethod(std::string_view, engine::Component* classObject, std::string_view,
                                         std::string_view MethodName, const engine::Value& parameters) {
    // The null test comes first, so a missing object ends in the same exception as an unanswered
    // name.
    if (!classObject || !classObject->call(MethodName, callArgument(parameters))) {
        throw MissingMethodError(std::string(MethodName));
    }
}

} // namespace Corvel::Core::Utils
