/*
 * Pins down the board's numbering, its face codes and its text form. Slot numbers climb each
 * column from the bottom, while rows count from the top, and the text form follows the rows; the
 * tests tie these views together so that a change to one cannot silently shift another.
 */
#include "game/rules/Board.h"

#include "RulesTestSupport.h"

#include <gtest/gtest.h>

namespace game::rules {
namespace {

using testing::board;

struct SlotCase {
    int row;
    int col;
    int no;
    float x;
    float y;
};

TEST(BoardNumbering, SlotsAreNumberedUpEachColumnFromTheBottomLeft) {
    // The number is (col - 1) * 7 + 8 - row, so row 4, column 4 gives 21 + 4 = 25. Columns lie 66
    // apart and rows 82, with y growing downwards: 3 * 66 = 198 and 3 * 82 = 246.
    const SlotCase cases[] = {
        {7, 1, 1, 0, 492}, {1, 1, 7, 0, 0}, {7, 2, 8, 66, 492}, {1, 7, 49, 396, 0}, {4, 4, 25, 198, 246},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.no);
        EXPECT_EQ(cellNumber(c.row, c.col), c.no);
        EXPECT_EQ(getRealBlock(c.row, c.col), c.no);
        const genlenUV home = slotHome(c.no);
        EXPECT_EQ(home.row, c.row);
        EXPECT_EQ(home.col, c.col);
        EXPECT_FLOAT_EQ(home.x, c.x);
        EXPECT_FLOAT_EQ(home.y, c.y);
    }
}

TEST(BoardNumbering, NoCellOutsideTheBoard) {
    // The range check must come before the arithmetic: the formula alone would turn row 0 of
    // column 1 into 8, a real slot in column 2.
    EXPECT_EQ(getRealBlock(0, 1), 0);
    EXPECT_EQ(getRealBlock(8, 1), 0);
    EXPECT_EQ(getRealBlock(1, 0), 0);
    EXPECT_EQ(getRealBlock(1, 8), 0);
}

TEST(BoardNumbering, ColumnEndsFollowTheNumbers) {
    for (int no = 1; no <= CellCount; ++no) {
        SCOPED_TRACE(no);
        EXPECT_EQ(isColumnTop(no), rowOf(no) == 1);
        EXPECT_EQ(isColumnBottom(no), rowOf(no) == N);
    }
}

struct FaceCase {
    int frame;
    int color;
    bool bomb;
};

TEST(BoardFaces, ColourAndBombFollowFromTheFrame) {
    // Bombs start at frame 10 and their colour is the frame minus 9, so 12 gives 3. Frame 9 has no
    // colour and is no bomb.
    const FaceCase cases[] = {{1, 1, false}, {6, 6, false}, {9, 0, false},
                              {10, 1, true}, {12, 3, true}, {15, 6, true}};
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.frame);
        Board b;
        b.setBlock(17, c.frame);
        EXPECT_EQ(b.color(17), c.color);
        EXPECT_EQ(b.bomb(17), c.bomb);
    }
}

TEST(BoardText, RowsRunFromTheTopAndBombsAreLetters) {
    const Board b = board(R"(
        1234561
        2......
        .......
        .......
        .......
        .......
        A.....F
    )");
    EXPECT_EQ(b.face(7), 1);  // row 1, column 1
    EXPECT_EQ(b.face(14), 2); // row 1, column 2
    EXPECT_EQ(b.face(6), 2);  // row 2, column 1
    EXPECT_EQ(b.face(1), 10); // bomb of colour 1, bottom left
    EXPECT_EQ(b.face(43), 15);
    EXPECT_TRUE(b.isEmpty(25));
    EXPECT_EQ(b.toText(), "1234561\n2......\n.......\n.......\n.......\n.......\nA.....F\n");
}

TEST(BoardText, RoundTripsEveryFace) {
    Board b;
    for (int no = 1; no <= CellCount; ++no) {
        // Cycles through the frames with 0 included, so the empty cell makes the round trip too.
        b.setBlock(no, no % (TotalFrames + 1));
    }
    // An empty optional never equals a board, so a failed parse fails here as well.
    EXPECT_EQ(Board::fromText(b.toText()), b);
}

TEST(BoardText, RejectsMalformedText) {
    const char* cases[] = {
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n",                   // six lines
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n123456\n",           // short line
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n12345678\n",         // long line
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n123456G\n",          // no such bomb
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n", // eight lines
        "1234567\n1234567\n1234567\n1234567\n1234567\n1234567\n0234567\n",          // no face 0
    };
    for (const char* c : cases) {
        EXPECT_FALSE(Board::fromText(c).has_value()) << c;
    }
}

} // namespace
} // namespace game::rules
