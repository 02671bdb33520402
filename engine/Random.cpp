/*
 * Turns a 64-bit seed into four words of state and draws integers and floats from them. Each range
 * call advances that state through nextU32, so the order of calls decides which value a caller
 * gets for a given seed.
 */
#include "engine/Random.h"

namespace engine {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

void Random::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // splitmix64 maps different inputs to different outputs, so a and b cannot both be 0. An
    // all-zero state would make nextU32 return 0 for ever.
    std::uint64_t a = splitmix64(x);
    std::uint64_t b = splitmix64(x);
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-shift with rejection: unbiased for any span.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t m = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are drawn again. It is
        // below span, so the division can wait until low < span.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half of m lies in [0, span); adding in 64 bits keeps wide ranges from overflowing.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::range(float min, float max) {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    const float unit = static_cast<float>(nextU32() >> 8) / 16777215.0f;
    return min + (max - min) * unit;
}

Random& Random::shared() {
    static Random r;
    return r;
}

} // namespace engine
