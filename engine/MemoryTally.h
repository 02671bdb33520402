#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

// What the big allocations are kept for, so a memory benchmark can say where the bytes go.
enum class MemoryUse { DrawnTextures, Originals, Sound, Count };

// Bytes held now and at most, per use, over the whole process. Safe on any thread.
class MemoryTally {
  public:
    static std::size_t now(MemoryUse use);
    static std::size_t peak(MemoryUse use);

    // One holder's share: counted while it lives, a copy counts again.
    class Share {
      public:
        explicit Share(MemoryUse use, std::size_t bytes = 0);
        ~Share();
        Share(const Share& other);
        Share& operator=(const Share& other);
        void set(std::size_t bytes);
        std::size_t bytes() const { return held; }

      private:
        MemoryUse use;
        std::size_t held = 0;
    };

  private:
    static void change(MemoryUse use, std::size_t from, std::size_t to);
    struct Counter {
        std::atomic<std::size_t> now{0};
        std::atomic<std::size_t> peak{0};
    };
    static std::array<Counter, static_cast<std::size_t>(MemoryUse::Count)>& counters();
};

} // namespace engine
