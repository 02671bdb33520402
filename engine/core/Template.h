#pragma once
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
