/*
 * Calls runRulesCommand directly and compares the status and texts it returns. A table of cases
 * covers hints on fixed boards and arguments that must be refused, each with its whole expected
 * output. Deals are held to properties instead: every level is dealt from one seed, read back,
 * checked cell by cell and dealt again, so no dealt board is written down here.
 */
#include "examples/rules/RulesCommand.h"

#include "game/rules/Board.h"
#include "game/rules/GroupFinder.h"
#include "game/rules/Level.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace examples {
namespace {

using namespace game::rules;

struct CommandCase {
    std::string label;
    std::vector<std::string_view> args;
    int status;
    // The whole of standard output; for failures standard error is only required to say something.
    std::string out;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.label;
}

class RulesCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RulesCommandTest, AnswersWithTheRulesOwnResult) {
    const CommandCase& c = GetParam();
    const RulesAnswer answer = runRulesCommand(c.args);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.out, c.out);
    // Statuses 0 and 1 must leave standard error empty and 2 must fill it, so a dead board counts
    // as an answer and not as a failure.
    EXPECT_EQ(answer.err.empty(), c.status < 2) << answer.err;
}

// In the first board, rolling the top row by 2 puts the last of its three 2s right above the lone
// 2. In the second, the 1 in the sixth row moves down by 3, wraps past the seventh and fills the
// gap in the second row.
INSTANTIATE_TEST_SUITE_P(
    Commands, RulesCommandTest,
    ::testing::Values(
        CommandCase{"HintOnTheTopRow",
                    {"hint", "222.... ....2.. ....... ....... ....... ....... ......."},
                    0,
                    "cell 7: roll its row by 2\n"},
        CommandCase{"HintOnAColumn",
                    {"hint", "....... 111.1.. ....... ....... ....... ...1... ......."},
                    0,
                    "cell " + std::to_string(cellNumber(1, 4)) + ": roll its column by 3\n"},
        CommandCase{"DeadBoard",
                    {"hint", "5126451\n5645416\n2162241\n3535536\n5643261\n6263411\n3636235\n"},
                    1,
                    "none\n"},
        CommandCase{"ShortBoard", {"hint", "12345"}, 2, ""},
        CommandCase{
            "UnknownFace", {"hint", "222...X ....2.. ....... ....... ....... ....... ......."}, 2, ""},
        CommandCase{"SeedNotANumber", {"deal", "seven", "3"}, 2, ""},
        CommandCase{"LevelBelowTheFirst", {"deal", "7", "0"}, 2, ""},
        CommandCase{"LevelAfterTheLast", {"deal", "7", std::to_string(LastLevel + 1)}, 2, ""},
        CommandCase{"UnknownCommand", {"roll", "1"}, 2, ""}, CommandCase{"NoArguments", {}, 2, ""}),
    [](const ::testing::TestParamInfo<CommandCase>& c) { return c.param.label; });

TEST(RulesDeal, DealsTheLevelsColoursWithoutAGroupTheSameForTheSameSeed) {
    for (int level = 1; level <= LastLevel; ++level) {
        SCOPED_TRACE(level);
        const std::string levelText = std::to_string(level);
        const RulesAnswer answer = runRulesCommand({"deal", "2024", levelText});
        ASSERT_EQ(answer.status, 0) << answer.err;
        const std::optional<Board> board = Board::fromText(answer.out);
        // A fatal check is needed here, because the loop below dereferences the board.
        ASSERT_TRUE(board) << answer.out;
        for (int no = 1; no <= CellCount; ++no) {
            EXPECT_GE(board->color(no), 1);
            EXPECT_LE(board->color(no), levelParams(level).playColor);
            EXPECT_FALSE(board->bomb(no));
            // Starting from any cell, the group found must stay below MIN_BLOCK, so no finished
            // group lies on the board before the first roll.
            EXPECT_LT(findAdjacent(no, *board, MIN_BLOCK).size(), static_cast<std::size_t>(MIN_BLOCK));
        }
        // The second call must repeat the first, which would fail if the generator kept state
        // between calls.
        EXPECT_EQ(runRulesCommand({"deal", "2024", levelText}).out, answer.out);
    }
    EXPECT_NE(runRulesCommand({"deal", "1", "9"}).out, runRulesCommand({"deal", "2", "9"}).out);
}

} // namespace
} // namespace examples
