/*
 * Turns command-line words into an answer made of texts and an exit status, and leaves the
 * printing to its caller. runRulesCommand picks the command by its name and exact argument count,
 * hands the remaining words to hint or deal, and falls back to the usage text. Status 0 stands for
 * a result, 1 for a board without a move, and 2 for arguments that could not be used.
 */
#include "examples/rules/RulesCommand.h"

#include "engine/Random.h"
#include "game/rules/Board.h"
#include "game/rules/Dealing.h"
#include "game/rules/Level.h"
#include "game/rules/MoveFinder.h"
#include "game/rules/Roll.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace examples {
namespace {

using namespace game::rules;

constexpr std::string_view Usage = "usage: orbtangle-rules hint BOARDTEXT | deal SEED LEVEL\n";

// The whole text has to be one number that fits the type: "7x", an empty text and an overflow give
// nothing, and so does "-1" for an unsigned type.
template <class Number> std::optional<Number> numberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

RulesAnswer failure(std::string message) {
    return {2, {}, std::move(message)};
}

// A board on one command-line line may give its rows as words: "1234567 2345671 ...".
std::string asLines(std::string_view text) {
    std::string lines(text);
    // One line break is enough to leave the text as it came, spaces included.
    if (lines.find('\n') == std::string::npos) {
        std::replace(lines.begin(), lines.end(), ' ', '\n');
    }
    return lines;
}

RulesAnswer hint(std::string_view text) {
    const std::optional<Board> board = Board::fromText(asLines(text));
    if (!board) {
        return failure("orbtangle-rules: a board is seven lines of seven faces (1-9, A-F, .)\n");
    }
    const std::optional<HintObj> move = getHint(*board);
    if (!move) {
        return {1, "none\n", {}};
    }
    const char* line = move->dir == Dir::R ? "row" : "column";
    return {0,
            "cell " + std::to_string(move->no) + ": roll its " + line + " by " + std::to_string(move->step) +
                "\n",
            {}};
}

RulesAnswer deal(std::string_view seedText, std::string_view levelText) {
    const auto seed = numberOf<std::uint64_t>(seedText);
    const auto level = numberOf<int>(levelText);
    if (!seed || !level || *level < 1 || *level > LastLevel) {
        return failure("orbtangle-rules: deal takes a seed (0 or more) and a level (1-" +
                       std::to_string(LastLevel) + ")\n");
    }
    // The generator is made anew from the seed in each call, so the board depends on the two
    // arguments alone.
    engine::Random random(*seed);
    return {0, randomBoard(levelParams(*level).playColor, random).toText(), {}};
}

} // namespace

RulesAnswer runRulesCommand(const std::vector<std::string_view>& args) {
    if (args.size() == 2 && args[0] == "hint") {
        return hint(args[1]);
    }
    if (args.size() == 3 && args[0] == "deal") {
        return deal(args[1], args[2]);
    }
    return failure(std::string(Usage));
}

} // namespace examples
