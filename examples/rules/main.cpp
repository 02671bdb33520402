#include "examples/rules/RulesCommand.h"

#include <cstdio>
#include <string_view>
#include <vector>

// The rules of play from the command line: the move finder's answer for a board, or a deal.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const examples::RulesAnswer answer = examples::runRulesCommand(args);
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.status;
}
