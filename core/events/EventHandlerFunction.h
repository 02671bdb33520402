#pragma once
#include "engine/core/Object.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Corvel::Core::Events {

class Event;

// The object a handler runs on behalf of. Engine objects are tracked through their liveness
// token, so a handler left registered after its owner was torn down is recognisably dead.
class HandlerOwner {
  public:
    HandlerOwner() = default;

    template <class T> static HandlerOwner of(const T* object) {
        HandlerOwner owner;
        if constexpr (std::is_polymorphic_v<T>) {
            owner.ptr = object ? dynamic_cast<const void*>(object) : nullptr;
        } else {
            owner.ptr = object;
        }
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (object) {
                owner.token = object->token();
                owner.tracked = true;
            }
        }
        return owner;
    }

    // Address of the most derived object; null for free functions.
    const void* address() const { return ptr; }
    // Owners that are not engine objects cannot be tracked and count as alive.
    bool alive() const { return !tracked || !token.expired(); }

    friend bool operator==(const HandlerOwner& a, const HandlerOwner& b) { return a.ptr == b.ptr; }

  private:
    const void* ptr = nullptr;
    std::weak_ptr<void> token;
    bool tracked = false;
};

// Which function a handler runs: a member or free function pointer, or a caller-chosen key
// for lambdas. Pointers of different types never compare equal.
class FunctionIdentity {
  public:
    FunctionIdentity() = default;

    template <class F>
    requires std::equality_comparable<F> && std::is_trivially_copyable_v<F>
    static FunctionIdentity of(F function) {
        FunctionIdentity identity;
        identity.kind = &kindTag<F>;
        identity.value = std::make_shared<const F>(function);
        identity.same = [](const void* a, const void* b) {
            return *static_cast<const F*>(a) == *static_cast<const F*>(b);
        };
        return identity;
    }
    static FunctionIdentity named(std::string key) {
        FunctionIdentity identity;
        identity.kind = &kindTag<std::string>;
        identity.value = std::make_shared<const std::string>(std::move(key));
        identity.same = [](const void* a, const void* b) {
            return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
        };
        return identity;
    }

    friend bool operator==(const FunctionIdentity& a, const FunctionIdentity& b) {
        if (a.kind != b.kind) {
            return false;
        }
        return a.kind == nullptr || a.same(a.value.get(), b.value.get());
    }

  private:
    template <class F> static constexpr char kindTag = 0;

    const void* kind = nullptr;
    std::shared_ptr<const void> value;
    bool (*same)(const void*, const void*) = nullptr;
};

// A callable bound to an owner. Two handlers are equal exactly when owner and function are
// the same, which is what duplicate detection, removal and the propagation rules compare.
template <class... Args> class Handler {
  public:
    Handler() = default;

    // Handler::bind(this, &Class::Method)
    template <class C, class M>
    requires std::derived_from<C, M>
    static Handler bind(C* object, void (M::*method)(Args...)) {
        return Handler(HandlerOwner::of(object), FunctionIdentity::of(method),
                       [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); });
    }
    template <class C, class M>
    requires std::derived_from<C, M>
    static Handler bind(const C* object, void (M::*method)(Args...) const) {
        return Handler(HandlerOwner::of(object), FunctionIdentity::of(method),
                       [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); });
    }
    // A free function has no owner.
    static Handler bind(void (*function)(Args...)) {
        return Handler(HandlerOwner{}, FunctionIdentity::of(function),
                       [function](Args... args) { function(std::forward<Args>(args)...); });
    }
    // A lambda run for `owner`; the key stands in for the function when comparing handlers.
    template <class T>
    static Handler keyed(const T* owner, std::string key, std::function<void(Args...)> body) {
        return Handler(HandlerOwner::of(owner), FunctionIdentity::named(std::move(key)), std::move(body));
    }

    const HandlerOwner& owner() const { return handlerOwner; }
    bool alive() const { return handlerOwner.alive(); }
    explicit operator bool() const { return static_cast<bool>(body); }
    void operator()(Args... args) const { body(std::forward<Args>(args)...); }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a.handlerOwner == b.handlerOwner && a.identity == b.identity;
    }

  private:
    Handler(HandlerOwner owner, FunctionIdentity function, std::function<void(Args...)> call)
        : handlerOwner(std::move(owner)), identity(std::move(function)), body(std::move(call)) {}

    HandlerOwner handlerOwner;
    FunctionIdentity identity;
    std::function<void(Args...)> body;
};

// Takes no argument.
using EventHandlerFunction = Handler<>;
// Takes the event record.
using DataEventHandlerFunction = Handler<Event&>;

} // namespace Corvel::Core::Events
