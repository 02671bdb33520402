#pragma once
#include <memory>

namespace engine {

// Base of everything the engine can hand out weak references to. The liveness token dies with
// the object, so a Ref taken earlier reads as null afterwards instead of dangling.
class Object {
  public:
    Object() : liveness(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> token() const { return liveness; }

  private:
    std::shared_ptr<char> liveness;
};

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), alive(object ? object->token() : std::weak_ptr<void>{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return alive.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T* ptr = nullptr;
    std::weak_ptr<void> alive;
};

} // namespace engine
