#pragma once
#include "engine/core/Object.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using Table = std::map<std::string, Value, std::less<>>;
using List = std::vector<Value>;

// The one dynamic value of the game: event data, parameter tables, property bags and the
// framework's arrays all hold these. Tables and lists are shared by reference, like the
// reference types they stand for.
class Value {
  public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, float, std::string, Ref<Object>,
                                 std::shared_ptr<Table>, std::shared_ptr<List>>;

    Value() = default;
    Value(bool v) : storage(v) {}
    Value(int v) : storage(static_cast<std::int32_t>(v)) {}
    Value(float v) : storage(v) {}
    Value(double v) : storage(static_cast<float>(v)) {}
    Value(const char* v) : storage(std::string(v)) {}
    Value(std::string v) : storage(std::move(v)) {}
    Value(std::string_view v) : storage(std::string(v)) {}
    Value(Object* v) : storage(Ref<Object>(v)) {}
    template <class T>
    requires std::is_base_of_v<Object, T> Value(const Ref<T>& v) : storage(Ref<Object>(v.get())) {}
    Value(std::shared_ptr<Table> v) : storage(std::move(v)) {}
    Value(std::shared_ptr<List> v) : storage(std::move(v)) {}
    Value(Table v) : storage(std::make_shared<Table>(std::move(v))) {}
    Value(List v) : storage(std::make_shared<List>(std::move(v))) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(storage); }
    bool isBool() const { return std::holds_alternative<bool>(storage); }
    bool isInt() const { return std::holds_alternative<std::int32_t>(storage); }
    bool isFloat() const { return std::holds_alternative<float>(storage); }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return std::holds_alternative<std::string>(storage); }
    bool isObject() const { return std::holds_alternative<Ref<Object>>(storage); }
    bool isTable() const { return std::holds_alternative<std::shared_ptr<Table>>(storage); }
    bool isList() const { return std::holds_alternative<std::shared_ptr<List>>(storage); }

    bool asBool(bool fallback = false) const;
    // Integers and floats convert into each other (floats truncate toward zero).
    std::int32_t asInt(std::int32_t fallback = 0) const;
    float asFloat(float fallback = 0) const;
    std::string asString(const std::string& fallback = {}) const;
    Object* asObject() const;
    template <class T> T* as() const { return dynamic_cast<T*>(asObject()); }
    // Null when the value is not a table (list).
    std::shared_ptr<Table> table() const;
    std::shared_ptr<List> list() const;

    // Member of a table value; empty when absent or not a table.
    Value operator[](std::string_view key) const;

    // Same kind and same content; tables and lists compare by identity, like the objects they mirror.
    friend bool operator==(const Value& a, const Value& b);

    const Storage& raw() const { return storage; }

  private:
    Storage storage;
};

// Builds a parameter table in one expression: params({{"time", 0.5f}, {"easetype", "linear"}}).
inline Value params(std::initializer_list<std::pair<const std::string, Value>> entries) {
    return Value(Table(entries));
}

} // namespace engine
