#pragma once
#include "engine/core/Value.h"

#include <cstdint>

namespace Corvel::Core::Utils {

// A small ordered association list: key, value, key, value, ... in insertion order. Keys are
// compared by value (integers by number, strings by content).
class DynamicObject {
  public:
    // Index of the first pair with this key, or -1.
    int ContainsKey(const engine::Value& key) const;
    // Index of the first pair whose key is an integer equal to `key`, or -1.
    int ContainsKey(std::int32_t key) const;

    // The value stored under `key`, or empty.
    engine::Value get(const engine::Value& key) const;
    // The same as Add.
    void set(const engine::Value& key, engine::Value value) { Add(key, std::move(value)); }
    // The value of pair `index`, or empty past the last pair.
    engine::Value operator[](int index) const;

    // Replaces an existing pair by moving it to the end with the new value.
    void Add(const engine::Value& key, engine::Value value);
    void RemoveAt(int index);
    void RemoveByKey(const engine::Value& key);
    void RemoveByKey(std::int32_t key);
    int Count() const { return static_cast<int>(ValueKey.size() / 2); }
    void Clear() { ValueKey = {}; }

    engine::List ValueKey;
};

} // namespace Corvel::Core::Utils
