/*
 * Passes the arguments after the program name to runServer and returns its result.
 */
#include "server/Server.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return orbtangle::server::runServer(std::vector<std::string>(argv + 1, argv + argc));
}
