#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace orbtangle::server {

// Bucket counts for the Prometheus text format: cumulative only when written out.
template <std::size_t N> struct Histogram {
    std::array<double, N> bounds;
    std::array<std::uint64_t, N + 1> counts{}; // the last is above every bound
    double sum = 0;

    void observe(double value);
    std::string text(std::string_view name, std::string_view help) const;
};

// What an operator scrapes from GET /metrics: requests by route (the exchange for a form) and
// status, their latency, rate-limit refusals, store batches and open connections. Safe from
// any thread.
class Metrics {
  public:
    Metrics();

    void countRequest(std::string_view route, unsigned status, double seconds);
    void countRateLimited(std::string_view scope);
    void observeCommit(std::size_t rows, double seconds);
    // Asked at each scrape; set before the server accepts.
    void readOpenConnectionsWith(std::function<std::size_t()> read);

    // The Prometheus text format (version 0.0.4).
    std::string text() const;

  private:
    mutable std::mutex lock;
    std::map<std::pair<std::string, unsigned>, std::uint64_t, std::less<>> requests;
    std::map<std::string, std::uint64_t, std::less<>> rateLimited;
    Histogram<12> latency;
    Histogram<10> batchRows;
    Histogram<12> commitTime;
    std::function<std::size_t()> openConnections;
};

} // namespace orbtangle::server
