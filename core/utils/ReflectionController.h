#pragma once
#include "engine/core/Value.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace Corvel::Core::Utils {

// Raised when an object answers no operation of the name asked for with the arguments given.
class MissingMethodError : public std::runtime_error {
  public:
    explicit MissingMethodError(const std::string& methodName)
        : std::runtime_error("no method " + methodName + " for these arguments") {}
};

// Calls an operation of an object by its name, through the object's call(name, arg): each class
// answers its own names and hands the rest to its base, so the most specific class wins.
// `parameters` is a list of arguments: none is passed as an empty Value, one as itself, more
// as the list.
class ReflectionController {
  public:
    using EventHandler = std::function<void(std::string_view nameSpace, engine::Component* classObject,
                                            std::string_view className, std::string_view functionName,
                                            const engine::Value& parameters)>;

    void Execute(std::string_view nameSpace, engine::Component* classObject, std::string_view className,
                 std::string_view functionName, const engine::Value& parameters);
    // Throws MissingMethodError when nothing answers (or the object is null).
    void ExecuteMethod(std::string_view Namespace, engine::Component* classObject, std::string_view className,
                       std::string_view MethodName, const engine::Value& parameters);

    EventHandler eventHandler;

  private:
    void EventMethod(std::string_view nameSpace, engine::Component* classObject, std::string_view className,
                     std::string_view functionName, const engine::Value& parameters);
};

} // namespace Corvel::Core::Utils
