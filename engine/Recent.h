#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <vector>

namespace engine {

// The newest entries of a stream that lasts as long as the program does (sounds played, host
// calls, log lines): beyond its capacity the oldest entry goes and is counted, so a run of any
// length keeps its memory.
template <typename T> class Recent {
  public:
    explicit Recent(std::size_t most) : capacity(std::max<std::size_t>(most, 1)) {}

    void push(T entry) {
        if (kept.size() == capacity) {
            kept.pop_front();
            ++droppedCount;
        }
        kept.push_back(std::move(entry));
    }
    const std::deque<T>& entries() const { return kept; }
    std::deque<T>& entries() { return kept; }
    // Entries let go since the last take or clear.
    std::size_t dropped() const { return droppedCount; }

    std::vector<T> take() {
        std::vector<T> out(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
        clear();
        return out;
    }
    void clear() {
        kept.clear();
        droppedCount = 0;
    }

  private:
    std::size_t capacity;
    std::deque<T> kept;
    std::size_t droppedCount = 0;
};

} // namespace engine
