#pragma once
#include "game/rules/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::testing {

inline Board board(std::string_view text) {
    const std::optional<Board> parsed = Board::fromText(text);
    EXPECT_TRUE(parsed.has_value()) << "not a board:\n" << text;
    return parsed.value_or(Board{});
}

// The text of a board as toText writes it, for comparing boards written in a test.
inline std::string text(std::string_view boardText) {
    return board(boardText).toText();
}

// The numbers of the cells marked 'x' in a seven-by-seven picture, ascending.
inline std::vector<int> marked(std::string_view picture) {
    std::vector<int> cells;
    int row = 1;
    int col = 1;
    for (char c : picture) {
        if (c == 'x' || c == '.') {
            if (c == 'x') {
                cells.push_back(cellNumber(row, col));
            }
            if (++col > N) {
                col = 1;
                ++row;
            }
        }
    }
    EXPECT_EQ(row, N + 1) << "not a seven-by-seven picture:\n" << picture;
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline std::vector<int> sorted(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

} // namespace game::rules::testing
