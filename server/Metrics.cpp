/*
 * Counts requests, rate-limit refusals and store commits as they happen, and renders them as
 * Prometheus text on demand. Recording and text() share one mutex, so a scrape never sees a
 * half-made update. Histograms keep separate bucket counts and add them up only while writing. The
 * open-connection gauge is not stored: text() asks the function handed over beforehand, and writes
 * 0 if there is none.
 */
#include "server/Metrics.h"

#include <algorithm>
#include <sstream>

namespace orbtangle::server {
namespace {

// Ascending, as the binary search in observe() needs; the sizes must match the Histogram members
// of Metrics.
constexpr std::array<double, 12> SecondsBounds{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                               0.05,   0.1,   0.25,   0.5,   1,    2.5};
constexpr std::array<double, 10> RowBounds{1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

void header(std::ostringstream& out, std::string_view name, std::string_view help, std::string_view type) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

} // namespace

template <std::size_t N> void Histogram<N>::observe(double value) {
    // Finds the first bound not below the value, since le is inclusive: 0.005 s lands in the
    // bucket of 0.005 (index 3), while 3 s, past the last bound of 2.5, gives index 12, the extra
    // slot.
    const auto above = std::lower_bound(bounds.begin(), bounds.end(), value);
    ++counts[static_cast<std::size_t>(above - bounds.begin())];
    sum += value;
}

template <std::size_t N> std::string Histogram<N>::text(std::string_view name, std::string_view help) const {
    std::ostringstream out;
    header(out, name, help, "histogram");
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < N; ++i) {
        cumulative += counts[i];
        out << name << "_bucket{le=\"" << bounds[i] << "\"} " << cumulative << '\n';
    }
    // Adding the values above every bound makes this the total, so it serves as both the +Inf
    // bucket and _count.
    cumulative += counts[N];
    out << name << "_bucket{le=\"+Inf\"} " << cumulative << '\n'
        << name << "_sum " << sum << '\n'
        << name << "_count " << cumulative << '\n';
    return out.str();
}

Metrics::Metrics() : latency{SecondsBounds}, batchRows{RowBounds}, commitTime{SecondsBounds} {}

void Metrics::countRequest(std::string_view route, unsigned status, double seconds) {
    std::lock_guard guard(lock);
    ++requests[{std::string(route), status}];
    latency.observe(seconds);
}

void Metrics::countRateLimited(std::string_view scope) {
    std::lock_guard guard(lock);
    ++rateLimited[std::string(scope)];
}

void Metrics::observeCommit(std::size_t rows, double seconds) {
    std::lock_guard guard(lock);
    batchRows.observe(static_cast<double>(rows));
    commitTime.observe(seconds);
}

void Metrics::readOpenConnectionsWith(std::function<std::size_t()> read) {
    std::lock_guard guard(lock);
    openConnections = std::move(read);
}

std::string Metrics::text() const {
    std::lock_guard guard(lock);
    std::ostringstream out;
    header(out, "orbtangle_requests_total",
           "Requests answered by the game service, by route (the exchange for a form) and status.",
           "counter");
    for (const auto& [key, count] : requests) {
        out << "orbtangle_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} "
            << count << '\n';
    }
    out << latency.text("orbtangle_request_duration_seconds", "Time from a request's arrival to its answer.");
    header(out, "orbtangle_rate_limited_total", "Requests refused by a rate limit, by what was limited.",
           "counter");
    // A fixed list, so both series read 0 before the first refusal; a new scope must be added here
    // to be written out.
    for (const std::string_view scope : {"address", "device"}) {
        const auto found = rateLimited.find(scope);
        out << "orbtangle_rate_limited_total{scope=\"" << scope << "\"} "
            << (found == rateLimited.end() ? 0 : found->second) << '\n';
    }
    out << batchRows.text("orbtangle_store_batch_rows", "Pieces of work committed in one store transaction.");
    out << commitTime.text("orbtangle_store_commit_seconds", "Time a store batch took, its commit included.");
    header(out, "orbtangle_open_connections", "Open client connections.", "gauge");
    // Called with the lock held: the function must not call back into Metrics, whose mutex is not
    // recursive.
    out << "orbtangle_open_connections " << (openConnections ? openConnections() : 0) << '\n';
    return out.str();
}

} // namespace orbtangle::server
