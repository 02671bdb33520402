#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace examples {

// What the rules tool prints for its arguments, and its exit status.
struct RulesAnswer {
    int status = 0;
    std::string out;
    std::string err;
};

// "hint BOARDTEXT": the move finder's roll for a board in its text form (seven lines of seven
// faces, or on one line seven words), or "none" on a dead board. "deal SEED LEVEL": the board a level deals
// from a generator with that seed.
RulesAnswer runRulesCommand(const std::vector<std::string_view>& args);

} // namespace examples
