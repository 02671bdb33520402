/*
 * Keeps dynamic values in one list, My, and gives it Flash-like indexing, cutting, copying and
 * sorting. Indexed access goes through grownAt, where check decides between growing with
 * defaultsvalue and throwing. Nested lists are shared by reference, so the constructors from
 * lists, slice and CopyTo copy them one level deep, while pop, shift and splice hand out the
 * stored elements themselves.
 */
#include "core/utils/Array.h"

#include "engine/Random.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvel::Core::Utils {

using engine::List;
using engine::Value;

namespace {

// Lists are shared by reference; copying an element that is a list makes a new list.
Value copiedOneLevel(const Value& element) {
    // Lists nested deeper than this level stay shared with the source.
    if (auto inner = element.list()) {
        return Value(List(*inner));
    }
    return element;
}

// The two lists must be different objects, because appending to the list being walked would
// invalidate the loop.
void appendCopies(List& target, const List& source) {
    for (const Value& element : source) {
        target.push_back(copiedOneLevel(element));
    }
}

// The elements a value stands for when it is inserted: a list's elements, else itself.
List insertedElements(const Value& value) {
    if (auto inner = value.list()) {
        return *inner;
    }
    return {value};
}

std::string textOf(const Value& value) {
    if (value.isFloat()) {
        return engine::shortestText(value.asFloat());
    }
    if (value.isBool()) {
        return value.asBool() ? "True" : "False";
    }
    return value.asString();
}

// Numbers by value before strings by content; anything else keeps its place among equals.
bool naturallyBefore(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        return a.asFloat() < b.asFloat();
    }
    if (a.isNumber() != b.isNumber()) {
        return a.isNumber();
    }
    return a.asString() < b.asString();
}

} // namespace

Array::Array(int row, int col, const Value& value) {
    if (!value.isEmpty()) {
        defaultsvalue = value;
    }
    if (row >= 1 && col >= 1) {
        for (int r = 0; r < row; ++r) {
            // Each row gets a list of its own, so writing to one row leaves the others unchanged.
            // Cells hold `value` as passed, even when it is empty; defaultsvalue only fills later
            // growth.
            My.push_back(Value(List(static_cast<std::size_t>(col), value)));
        }
    } else if (row >= 1 && col == 0) {
        My.assign(static_cast<std::size_t>(row), value);
    }
}

Array::Array(const List& Value) {
    appendCopies(My, Value);
}

// An unlisted type keeps the integer 0 filler. The type selects the filler only; args are not
// converted to it.
Array::Array(std::string_view type, const List& args) {
    if (type == "string") {
        defaultsvalue = "";
    } else if (type == "array") {
        defaultsvalue = {};
    } else if (type == "float") {
        defaultsvalue = 0.0f;
    }
    appendCopies(My, args);
}

// Growing stops just past the wanted index: with two elements and index 5, four fillers are added.
// The returned reference is good only until the list next changes size.
Value& Array::grownAt(List& list, int index, bool grow, const Value& filler) {
    if (index < 0) {
        throw std::out_of_range("Array: negative index");
    }
    const auto wanted = static_cast<std::size_t>(index);
    if (grow) {
        while (list.size() <= wanted) {
            list.push_back(filler);
        }
    }
    if (wanted >= list.size()) {
        throw std::out_of_range("Array: index past the end");
    }
    return list[wanted];
}

// Reading grows the array as well: with check set, a[10] on three elements leaves eleven.
Value& Array::operator[](int index) {
    return grownAt(My, index, check, defaultsvalue);
}

Value& Array::operator()(int row, int col) {
    // The outer list is never grown here, so a missing row throws even when check is set. `inner`
    // is the row's own shared list, so growth by column shows up in the array.
    auto inner = grownAt(My, row, false, defaultsvalue).list();
    if (!inner) {
        throw std::out_of_range("Array: row holds no list");
    }
    return grownAt(*inner, col, check, defaultsvalue);
}

bool Array::Contains(const Value& v) const {
    return IndexOf(v) >= 0;
}

// Duplicates give the first position, and no match gives -1.
int Array::IndexOf(const Value& v) const {
    const auto found = std::find(My.begin(), My.end(), v);
    return found == My.end() ? -1 : static_cast<int>(found - My.begin());
}

Value Array::pop() {
    if (My.empty()) {
        return {};
    }
    Value last = std::move(My.back());
    My.pop_back();
    return last;
}

Value Array::shift() {
    if (My.empty()) {
        throw std::out_of_range("Array: shift on an empty array");
    }
    Value first = std::move(My.front());
    My.erase(My.begin());
    return first;
}

// A list is spread into its elements: [1,2] put before [3] gives [1,2,3] and returns 3. They are
// gathered before the insert, so `v` may refer into this array.
int Array::unshift(const Value& v) {
    const List front = insertedElements(v);
    My.insert(My.begin(), front.begin(), front.end());
    return Count();
}

void Array::reverse() {
    std::reverse(My.begin(), My.end());
}

List Array::slice(int startIndex, int endIndex) const {
    const int count = Count();
    int from = 0;
    int to = 0;
    // An end above 9999 means "to the end", and only then does a negative start count from the
    // back: of five elements, (-2, 10000) gives the last two. From 0 to 9999 the range must fit
    // completely, so (2, 9) gives nothing. A negative end counts from the back, so (1, -1) gives
    // elements 1 to 3.
    if (endIndex > 9999) {
        from = startIndex >= 0 ? startIndex : std::max(count + startIndex, 0);
        to = count;
    } else if (endIndex >= 0) {
        if (startIndex >= 0 && startIndex < endIndex && endIndex <= count) {
            from = startIndex;
            to = endIndex;
        }
    } else if (startIndex >= 0) {
        from = startIndex;
        to = count + endIndex;
    }
    List result;
    for (int i = from; i < to && i < count; ++i) {
        result.push_back(copiedOneLevel(My[static_cast<std::size_t>(i)]));
    }
    return result;
}

List Array::splice(int startIndex, int deleteCount, const Value& Value) {
    List removed;
    const int count = Count();
    if (startIndex < 0) {
        startIndex = std::max(count + startIndex, 0);
    }
    const List inserted = Value.isEmpty() ? List{} : insertedElements(Value);
    // A start at or past the end removes nothing and appends.
    if (startIndex >= count) {
        My.insert(My.end(), inserted.begin(), inserted.end());
        return removed;
    }
    const auto start = My.begin() + startIndex;
    // Counts beyond the end are cut short; 0 and negative counts other than DELETE_END remove
    // nothing. For [1,2,3,4,5], splice(1, 2, [8,9]) returns [2,3] and leaves [1,8,9,4,5].
    std::ptrdiff_t taken = 0;
    if (deleteCount >= 1) {
        taken = std::min<std::ptrdiff_t>(deleteCount, My.end() - start);
    } else if (deleteCount == DELETE_END) {
        taken = My.end() - start;
    }
    removed.assign(std::make_move_iterator(start), std::make_move_iterator(start + taken));
    My.erase(start, start + taken);
    // The position is worked out again because the erase can invalidate `start`.
    My.insert(My.begin() + startIndex, inserted.begin(), inserted.end());
    return removed;
}

void Array::RandomOrder() {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::shared().range(0, n);
        if (j != i) {
            std::swap(My[static_cast<std::size_t>(i)], My[static_cast<std::size_t>(j)]);
        }
    }
}

// Appends, so elements already in the target stay in front.
void Array::CopyTo(Array& TarAry) const {
    appendCopies(TarAry.My, My);
}

Array Array::Clone() const {
    // Only elements are carried over; the copy starts with check set and the integer 0 filler.
    Array copy(0, 0, {});
    CopyTo(copy);
    return copy;
}

std::string Array::ToString() const {
    std::string text = "[";
    for (std::size_t i = 0; i < My.size(); ++i) {
        if (auto inner = My[i].list()) {
            text += "[";
            for (std::size_t k = 0; k < inner->size(); ++k) {
                text += (k ? "," : "") + textOf((*inner)[k]);
            }
            text += "]";
            continue;
        }
        text += textOf(My[i]);
        if (i + 1 < My.size()) {
            text += ",";
        }
    }
    return text + "]";
}

// Every sorttype but "asc" sorts descending. That is the ascending order reversed, so strings then
// precede numbers, and equal elements swap their original order: [2,"a",1] becomes ["a",2,1].
void Array::SortInteger(std::string_view sorttype) {
    std::stable_sort(My.begin(), My.end(), naturallyBefore);
    if (sorttype != ASC) {
        reverse();
    }
}

// Only a negative answer counts as "before", and ties keep their order. The comparer must be
// consistent, as std::stable_sort requires a strict weak ordering.
void Array::sortOn(const std::function<int(const Value&, const Value&)>& icomparer) {
    std::stable_sort(My.begin(), My.end(),
                     [&icomparer](const Value& a, const Value& b) { return icomparer(a, b) < 0; });
}

} // namespace Corvel::Core::Utils
