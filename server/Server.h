#pragma once
#include <string>
#include <vector>

namespace orbtangle::server {

// The program: reads the options, opens the store, listens, and serves until SIGTERM or SIGINT,
// then lets the requests in flight finish and closes the store. Returns the exit status.
int runServer(const std::vector<std::string>& args);

} // namespace orbtangle::server
