#pragma once
#include <cstdint>

namespace engine {

// The one random generator of the game: xoshiro128** seeded through splitmix64, with our own
// range mapping so that a seed gives the same sequence on every platform and library build.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint32_t nextU32();
    // Uniform integer in [min, max); returns min when the range is empty.
    int range(int min, int max);
    // Uniform float in [min, max].
    float range(float min, float max);

    // The process-wide generator the game draws from; the host seeds it.
    static Random& shared();

  private:
    std::uint32_t s[4];
};

} // namespace engine
