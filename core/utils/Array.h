#pragma once
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvel::Core::Utils {

// A Flash-style array of dynamic values that grows on demand. Elements may be lists
// themselves (the rows of a two-dimensional array).
class Array {
  public:
    static constexpr int DELETE_END = -100000;
    static constexpr std::string_view ASC = "asc";
    static constexpr std::string_view DESC = "desc";

    // An empty `value` keeps the default filler (integer 0).
    Array(int row = 0, int col = 0, const engine::Value& value = {});
    // Copies the elements; list elements become new lists with the same elements.
    explicit Array(const engine::List& Value);
    Array(std::string_view type, const engine::List& args);

    // Grows with `defaultsvalue` up to `index` when `check` is set; throws std::out_of_range
    // for a negative index or, with `check` cleared, one past the end.
    engine::Value& operator[](int index);
    // Element `col` of the list at `row`, growing that inner list.
    engine::Value& operator()(int row, int col);

    int Count() const { return static_cast<int>(My.size()); }
    int length() const { return Count(); }
    bool Contains(const engine::Value& v) const;
    int IndexOf(const engine::Value& v) const;
    void Add(engine::Value v) { My.push_back(std::move(v)); }
    void push(engine::Value v) { Add(std::move(v)); }
    // Empty when the array is empty.
    engine::Value pop();
    // Throws std::out_of_range when the array is empty.
    engine::Value shift();
    int unshift(const engine::Value& v);
    void reverse();
    engine::List slice(int startIndex, int endIndex) const;
    engine::List splice(int startIndex, int deleteCount, const engine::Value& Value);
    void RandomOrder();
    void CopyTo(Array& TarAry) const;
    engine::List CopyCoreTo() const { return My; }
    Array Clone() const;
    std::string ToString() const;
    void SortInteger(std::string_view sorttype);
    // `icomparer` answers -1, 0 or 1.
    void sortOn(const std::function<int(const engine::Value&, const engine::Value&)>& icomparer);
    void Dispose() { My = {}; }

    bool check = true;
    engine::Value defaultsvalue = 0;
    engine::List My;

  private:
    static engine::Value& grownAt(engine::List& list, int index, bool grow, const engine::Value& filler);
};

} // namespace Corvel::Core::Utils
