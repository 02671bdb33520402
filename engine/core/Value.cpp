/*
 * Reads a dynamic value as the type the caller wants. Each reader tries the stored kinds it
 * accepts and otherwise returns the fallback, or null for objects, tables and lists, so a mismatch
 * does not throw.
 */
#include "engine/core/Value.h"

namespace engine {

bool Value::asBool(bool fallback) const {
    if (auto b = std::get_if<bool>(&storage)) {
        return *b;
    }
    // Floats are not converted: 0.5 read as a bool gives the fallback.
    if (auto i = std::get_if<std::int32_t>(&storage)) {
        return *i != 0;
    }
    return fallback;
}

std::int32_t Value::asInt(std::int32_t fallback) const {
    if (auto i = std::get_if<std::int32_t>(&storage)) {
        return *i;
    }
    if (auto f = std::get_if<float>(&storage)) {
        // Casting a float outside the int range is undefined, so NaN, infinities and values such
        // as 3e9 end at the fallback; -2.7 gives -2.
        if (std::isfinite(*f) && *f > -2147483648.0f && *f < 2147483648.0f) {
            return static_cast<std::int32_t>(*f);
        }
    }
    if (auto b = std::get_if<bool>(&storage)) {
        return *b ? 1 : 0;
    }
    return fallback;
}

float Value::asFloat(float fallback) const {
    if (auto f = std::get_if<float>(&storage)) {
        return *f;
    }
    if (auto i = std::get_if<std::int32_t>(&storage)) {
        return static_cast<float>(*i);
    }
    return fallback;
}

std::string Value::asString(const std::string& fallback) const {
    if (auto s = std::get_if<std::string>(&storage)) {
        return *s;
    }
    // Only integers are turned into text; floats and bools give the fallback.
    if (auto i = std::get_if<std::int32_t>(&storage)) {
        return std::to_string(*i);
    }
    return fallback;
}

Object* Value::asObject() const {
    if (auto r = std::get_if<Ref<Object>>(&storage)) {
        return r->get();
    }
    return nullptr;
}

std::shared_ptr<Table> Value::table() const {
    if (auto t = std::get_if<std::shared_ptr<Table>>(&storage)) {
        return *t;
    }
    return nullptr;
}

std::shared_ptr<List> Value::list() const {
    if (auto l = std::get_if<std::shared_ptr<List>>(&storage)) {
        return *l;
    }
    return nullptr;
}

Value Value::operator[](std::string_view key) const {
    auto t = table();
    if (!t) {
        return {};
    }
    auto it = t->find(key);
    // Returns a copy, so assigning to the result leaves the table unchanged. An absent key looks
    // the same as a stored empty value.
    return it == t->end() ? Value{} : it->second;
}

bool operator==(const Value& a, const Value& b) {
    // The stored kind counts, so integer 1 and float 1.0 are unequal.
    return a.storage == b.storage;
}

} // namespace engine
