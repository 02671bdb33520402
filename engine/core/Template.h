#pragma once
#include <concepts>
#include <functional>
#include <stdexcept>

namespace engine {

class World;

// A template is a factory: each instantiate() builds a fresh object tree whose component T is
// configured the way the scene set it up.
template <class T> class Template {
  public:
    using Factory = std::function<T&(World&)>;

    Template() = default;
    Template(Factory f) : factory(std::move(f)) {}
    // A template of a derived component serves where its base is asked for.
    template <class U>
    requires(std::derived_from<U, T> && !std::same_as<U, T>) Template(Template<U> derived) {
        if (derived) {
            factory = [derived = std::move(derived)](World& world) -> T& {
                return derived.instantiate(world);
            };
        }
    }

    explicit operator bool() const { return static_cast<bool>(factory); }
    T& instantiate(World& world) const {
        if (!factory) {
            throw std::logic_error("template not set");
        }
        return factory(world);
    }

  private:
    Factory factory;
};

} // namespace engine
