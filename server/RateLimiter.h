/*
 * Refills a key's tokens from the time elapsed since its last call, so no timer is needed; one
 * mutex guards the whole map.
 */
#pragma once
#include "server/ServerOptions.h"

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace orbtangle::server {

// Token buckets per key (a client address, a device); thread-safe.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    explicit RateLimiter(RateLimit limit);
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    // Expects the caller to hold the mutex; locking it again here would deadlock.
    void forgetIdle(Clock::time_point now);

    RateLimit limit;
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
};

} // namespace orbtangle::server
