#include "server/RateLimiter.h"

#include <algorithm>

namespace orbtangle::server {
namespace {

// Past this many keys the full buckets are dropped: a full bucket is what a new key gets anyway,
// so forgetting it changes nothing but the memory a flood of addresses could take.
constexpr std::size_t PruneAbove = 100000;

} // namespace

RateLimiter::RateLimiter(RateLimit l) : limit(l) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (limit.perSecond <= 0) {
        return true;
    }
    std::lock_guard guard(lock);
    if (buckets.size() > PruneAbove) {
        forgetIdle(now);
    }
    auto [entry, created] = buckets.try_emplace(key, Bucket{limit.burst, now});
    Bucket& bucket = entry->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    bucket.tokens = std::min(limit.burst, bucket.tokens + elapsed * limit.perSecond);
    bucket.last = now;
    if (bucket.tokens < 1) {
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    std::erase_if(buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        return entry.second.tokens + elapsed * limit.perSecond >= limit.burst;
    });
}

} // namespace orbtangle::server
