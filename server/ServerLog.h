#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orbtangle::server {

using LogField = std::pair<std::string_view, std::string>;

// One structured line on standard error, safe from any thread:
//   time=2026-12-25T08:50:01.123Z level=info event=listening port=7538
// Values with spaces, quotes or "=" are quoted, so a line always splits back into its fields.
void logEvent(std::string_view level, std::string_view event, std::initializer_list<LogField> fields = {});

// The plain line that tells a supervisor (or a test) where the server can be reached.
void announceListening(std::string_view address, unsigned short port);

} // namespace orbtangle::server
