#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace orbtangle::testing {

struct Outcome {
    int status = -1;
    std::string errors;
};

// The program as a player starts it from a terminal, with these environment entries
// ("NAME=value"), its standard error kept in a file.
Outcome runProgram(std::vector<std::string> arguments, std::vector<std::string> environment,
                   const std::filesystem::path& errorFile);

} // namespace orbtangle::testing
