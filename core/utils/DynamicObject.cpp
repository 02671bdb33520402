/*
 * Works on one flat list in which each even slot holds a key and the next slot its value. Searches
 * yield a pair index, doubled to reach the list. A missing key gives -1, which the range checks of
 * operator[] and RemoveAt turn into an empty value or no change.
 */
#include "core/utils/DynamicObject.h"

namespace Corvel::Core::Utils {

namespace {

template <class Matches> int findPair(const engine::List& valueKey, Matches matches) {
    for (std::size_t i = 0; i + 1 < valueKey.size(); i += 2) {
        if (matches(valueKey[i])) {
            return static_cast<int>(i / 2);
        }
    }
    return -1;
}

} // namespace

int DynamicObject::ContainsKey(const engine::Value& key) const {
    return findPair(ValueKey, [&key](const engine::Value& k) { return k == key; });
}

int DynamicObject::ContainsKey(std::int32_t key) const {
    return findPair(ValueKey, [key](const engine::Value& k) { return k.isInt() && k.asInt() == key; });
}

engine::Value DynamicObject::get(const engine::Value& key) const {
    return (*this)[ContainsKey(key)];
}

engine::Value DynamicObject::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        return {};
    }
    return ValueKey[static_cast<std::size_t>(index) * 2 + 1];
}

void DynamicObject::Add(const engine::Value& key, engine::Value value) {
    // Removing first keeps the key unique; a second pair would stay hidden, because findPair stops
    // at the first match.
    RemoveByKey(key);
    ValueKey.push_back(key);
    ValueKey.push_back(std::move(value));
}

void DynamicObject::RemoveAt(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    // Pair 2 starts at element 4; elements 4 and 5 go together, so keys stay on even slots.
    const auto first = ValueKey.begin() + static_cast<std::ptrdiff_t>(index) * 2;
    ValueKey.erase(first, first + 2);
}

void DynamicObject::RemoveByKey(const engine::Value& key) {
    RemoveAt(ContainsKey(key));
}

void DynamicObject::RemoveByKey(std::int32_t key) {
    RemoveAt(ContainsKey(key));
}

} // namespace Corvel::Core::Utils
